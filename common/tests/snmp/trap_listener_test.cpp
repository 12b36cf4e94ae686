/*
 * Sends real notifications over loopback to listening requests and checks what reaches their
 * callbacks. Most tests send with the snmptrap tool, and OnTrap stores copies in g_traps, which
 * the test waits on and then inspects. The burst tests send from a raw socket, and CountSequence
 * ticks off sequence numbers in the Burst that g_burst points to. The program session delivers on
 * a polling thread of its own, the plug-in session on the thread that turns the event loop, so
 * shared results are locked or atomic.
 */
#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "common/snmp/plugin_snmp_session.h"
#include "fake_agents.h"
#include "snmp_test_support.h"

#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <vector>
#include <unistd.h>

namespace {

// A trap as the callback saw it, copied so that a test can look at it after the callback has
// returned.
struct Trap
{
    SnmpTrapRecord record;
    QStringList variables;   // "name syntax oid=value"
};

// Guards g_traps, which the listener's thread appends to while the test thread counts. It is not
// recursive: a test that holds it must not call TrapCount or WaitForTraps.
std::mutex g_mutex;
QList<Trap> g_traps;

void OnTrap(SnmpTrapRecord *record, CSnmpVarList *variables, void *user)
{
    EXPECT_EQ(user, nullptr);
    Trap trap;
    trap.record = *record;
    for (int i = 0; i < variables->GetCount(); ++i) {
        const SnmpVarEntry *e = variables->GetAt(i);
        // Instance and value go in through one arg call, so a percent sign in the instance can't
        // be taken for a place marker.
        trap.variables << QStringLiteral("%1 %2 %3=%4").arg(e->NameText()).arg(e->syntax)
                              .arg(e->instance, e->value);
    }
    // Taken only once the copy is complete, so the lock is held just for the append.
    std::lock_guard guard(g_mutex);
    g_traps.append(trap);
}

qsizetype TrapCount()
{
    std::lock_guard guard(g_mutex);
    return g_traps.size();
}

// Each test listens on a port of its own (ctest runs them side by side).
class TrapListenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list is global and would otherwise still hold the traps of an earlier test in the
        // same process.
        g_traps.clear();
        ASSERT_TRUE(InitSnmpSession(home.Path(), QString()));
    }
    // Runs after the test body, whose receivers are gone by then, and before the home folder is
    // removed with the fixture.
    void TearDown() override { ExitSnmpSession(); }

    // For a plain trap, exit code 0 means only that it was sent; arrival has to be checked with
    // WaitForTraps.
    int Send(const QStringList &arguments)
    {
        int exitCode = -1;
        snmptest::RunTool(QStringLiteral("snmptrap"), arguments, &exitCode);
        return exitCode;
    }
    // Waits for at least this many. A test that must rule out extra traps checks the list size as
    // well.
    bool WaitForTraps(qsizetype count)
    {
        return snmptest::SpinUntil([count] { return TrapCount() >= count; }, 5000);
    }

    awtest::TempHome home;
};

// SNMPv1 traps carry no trap OID, so it is derived. Generic trap 0 becomes 1.3.6.1.6.3.1.1.5.1,
// the last part being the generic number plus 1. Generic 6 means enterprise-specific: enterprise
// 1.3.6.1.4.1.8072.4 and number 17 give 1.3.6.1.4.1.8072.4.0.17.
TEST_F(TrapListenerTest, V1ColdStartAndEnterpriseTraps)
{
    CSnmpRequest receiver;
    receiver.ListenTraps(16201, &OnTrap, &receiver);
    ASSERT_EQ(Send({"-v1", "-c", "public", "127.0.0.1:16201", "1.3.6.1.4.1.8072.4", "127.0.0.9",
                    "0", "0", "12345"}),
              0);
    ASSERT_EQ(Send({"-v1", "-c", "public", "127.0.0.1:16201", "1.3.6.1.4.1.8072.4", "", "6", "17",
                    "", "1.3.6.1.4.1.8072.4.1", "c", "5", "1.3.6.1.4.1.8072.4.2", "x", "0A0B"}),
              0);
    ASSERT_TRUE(WaitForTraps(2));
    const SnmpTrapRecord &cold = g_traps[0].record;
    EXPECT_EQ(cold.status, 0);
    EXPECT_EQ(cold.trapOid, QStringLiteral("1.3.6.1.6.3.1.1.5.1"));
    EXPECT_EQ(cold.enterprise, QStringLiteral("1.3.6.1.4.1.8072.4"));
    EXPECT_EQ(cold.version, 0);
    // 0xA4 is the tag of the SNMPv1 trap message; the next test meets 0xA7 for an SNMPv2 trap and
    // 0xA6 for an inform.
    EXPECT_EQ(cold.pduType, 0xA4);
    EXPECT_TRUE(cold.senderAddress.startsWith(QStringLiteral("127.0.0.1/")));
    EXPECT_EQ(cold.message, QStringLiteral("(SNMPClass) Received SNMP Notification (trap or inform)!"));
    EXPECT_TRUE(g_traps[0].variables.isEmpty());
    EXPECT_EQ(g_traps[1].record.trapOid, QStringLiteral("1.3.6.1.4.1.8072.4.0.17"));
    EXPECT_EQ(g_traps[1].variables,
              QStringList({"Int32 71 1.3.6.1.4.1.8072.4.1=5", "Hex 4 1.3.6.1.4.1.8072.4.2=0A 0B"}));
}

TEST_F(TrapListenerTest, V2TrapVariablesAndInformAcknowledgement)
{
    CSnmpRequest receiver;
    receiver.ListenTraps(16202, &OnTrap, nullptr);
    ASSERT_EQ(Send({"-v2c", "-c", "public", "127.0.0.1:16202", "4242", "1.3.6.1.4.1.8072.4.0.3",
                    "1.3.6.1.4.1.8072.4.1", "i", "-3", "1.3.6.1.4.1.8072.4.2", "s", "Door open",
                    "1.3.6.1.4.1.8072.4.3", "a", "10.1.2.3", "1.3.6.1.4.1.8072.4.4", "u", "9",
                    "1.3.6.1.4.1.8072.4.5", "o", "1.3.6.1.4.1", "1.3.6.1.4.1.8072.4.6", "x", "00FF",
                    "1.3.6.1.4.1.8072.4.7", "n", ""}),
              0);
    // snmptrap -Ci (an inform) succeeds only when the listener acknowledges.
    ASSERT_EQ(Send({"-v2c", "-Ci", "-t", "2", "-r", "0", "-c", "public", "127.0.0.1:16202", "",
                    "1.3.6.1.6.3.1.1.5.3"}),
              0);
    ASSERT_TRUE(WaitForTraps(2));
    const Trap &trap = g_traps[0];
    EXPECT_EQ(trap.record.version, 1);
    EXPECT_EQ(trap.record.pduType, 0xA7);
    EXPECT_EQ(trap.record.trapOid, QStringLiteral("1.3.6.1.4.1.8072.4.0.3"));
    // An SNMPv2c trap has no enterprise field of its own, so this stays empty.
    EXPECT_EQ(trap.record.enterprise, QString());
    // Uptime and trap OID are ordinary bindings here and lead the list. The uptime 4242 is in
    // hundredths of a second, hence 0:00:42.42. Octet strings show as text when printable, like
    // Door open, and as hex bytes otherwise, like 00 FF.
    EXPECT_EQ(trap.variables,
              QStringList({"TimeTicks 67 1.3.6.1.2.1.1.3.0=0:00:42.42",
                           "Oid 6 1.3.6.1.6.3.1.1.4.1.0=1.3.6.1.4.1.8072.4.0.3",
                           "Int 2 1.3.6.1.4.1.8072.4.1=-3",
                           "Hex 4 1.3.6.1.4.1.8072.4.2=Door open",
                           "IPaddr 64 1.3.6.1.4.1.8072.4.3=10.1.2.3",
                           "Gauge32 71 1.3.6.1.4.1.8072.4.4=9",
                           "Oid 6 1.3.6.1.4.1.8072.4.5=1.3.6.1.4.1",
                           "Hex 4 1.3.6.1.4.1.8072.4.6=00 FF"}));   // the null binding is left out
    EXPECT_EQ(g_traps[1].record.pduType, 0xA6);
    EXPECT_EQ(g_traps[1].record.trapOid, QStringLiteral("1.3.6.1.6.3.1.1.5.3"));
}

TEST_F(TrapListenerTest, FloodOfJunkFromUnknownSendersLeavesTheListenerWorking)
{
    CSnmpRequest receiver;
    receiver.ListenTraps(16203, &OnTrap, nullptr);
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(16203);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // 0x30 is the tag that opens every SNMP message, so the junk gets past a check of the first
    // byte and into the parsing of lengths and fields.
    QByteArray junk(1400, '\x30');
    for (int i = 0; i < 3000; ++i) {
        junk[1] = char(i);   // lengths that run past the datagram, garbage tags
        // Changes one byte at positions 2 to 101. For i = 150 that is position 52, set to 1050 cut
        // to a byte, 26. The datagram sizes run from 1 to 1400 bytes and start over.
        junk[i % 100 + 2] = char(i * 7);
        ::sendto(fd, junk.constData(), size_t(1 + i % junk.size()), 0,
                 reinterpret_cast<sockaddr *>(&to), sizeof to);
    }
    ::close(fd);
    EXPECT_EQ(Send({"-v2c", "-c", "public", "127.0.0.1:16203", "", "1.3.6.1.6.3.1.1.5.1"}), 0);
    ASSERT_TRUE(WaitForTraps(1));
    // The real trap was sent after the junk, so it is looked for at the end of the list.
    EXPECT_EQ(g_traps.last().record.trapOid, QStringLiteral("1.3.6.1.6.3.1.1.5.1"));
}

TEST_F(TrapListenerTest, PortInUseIsRefusedAndStoppingEndsReception)
{
    CSnmpRequest first;
    first.ListenTraps(16204, &OnTrap, nullptr);
    CSnmpRequest second;
    try {
        second.ListenTraps(16204, &OnTrap, nullptr);
        FAIL() << "the port is taken";
    } catch (const CNVException &e) {
        // The same code that MapNetSnmpStatus gives for SNMPERR_BAD_LOCPORT.
        EXPECT_EQ(e.GetCode(), -421);
        EXPECT_EQ(e.GetErrorText(), QStringLiteral("(SNMPClass) Transport is in use!"));
    }
    first.StopTraps();
    second.ListenTraps(16204, &OnTrap, nullptr);   // free again
    EXPECT_EQ(Send({"-v2c", "-c", "public", "127.0.0.1:16204", "", "1.3.6.1.6.3.1.1.5.2"}), 0);
    ASSERT_TRUE(WaitForTraps(1));
    // The stopped receiver shares the callback with the new one, so a second entry would mean it
    // still listens.
    EXPECT_EQ(g_traps.size(), 1);
}

// SNMPv3 notifications reach net-snmp's USM, which knows no user for a
// sender's engine that no SNMPv3 exchange has met: they are dropped, with or
// without authentication, and an inform gets no acknowledgement. An SNMPv2c
// trap sent after them arrives alone.
TEST_F(TrapListenerTest, Snmpv3TrapsAndInformsOfUnknownUsersAreDropped)
{
    CSnmpRequest receiver;
    receiver.ListenTraps(16207, &OnTrap, nullptr);
    // The sender's engine id is given outright, as a trap gets no reply from which the tool could
    // learn one.
    const QStringList engine = {"-e", "0x8000000001020304"};
    const QStringList coldStart = {"127.0.0.1:16207", "", "1.3.6.1.6.3.1.1.5.1"};
    EXPECT_EQ(Send(QStringList{"-v3", "-l", "noAuthNoPriv", "-u", "watcher"} + engine + coldStart), 0);
    EXPECT_EQ(Send(QStringList{"-v3", "-l", "authNoPriv", "-u", "watcher", "-a", "SHA", "-A", "watcher-pass"} +
                   engine + coldStart),
              0);
    // Unlike the two traps above, an inform waits for an answer, so here the tool itself reports
    // that none came. One try of a second keeps the wait short.
    EXPECT_NE(Send(QStringList{"-v3", "-Ci", "-t", "1", "-r", "0", "-l", "noAuthNoPriv", "-u", "watcher"} +
                   coldStart),
              0)
        << "an SNMPv3 inform was acknowledged";
    ASSERT_EQ(Send({"-v2c", "-c", "public", "127.0.0.1:16207", "", "1.3.6.1.6.3.1.1.5.4"}), 0);
    ASSERT_TRUE(WaitForTraps(1));
    // Locked only after the wait, because WaitForTraps takes the same mutex.
    std::lock_guard guard(g_mutex);
    ASSERT_EQ(g_traps.size(), 1);
    EXPECT_EQ(g_traps[0].record.version, 1);
    EXPECT_EQ(g_traps[0].record.trapOid, QStringLiteral("1.3.6.1.6.3.1.1.5.4"));
}

// Sequence numbers of the traps of a burst (the Integer binding of
// V2cTrap), and on which thread they arrived.
struct Burst
{
    explicit Burst(size_t count) : seen(count, 0) {}
    std::mutex mutex;
    // Deliveries per sequence number: 0 is a lost trap, 2 a duplicate.
    std::vector<int> seen;
    // Counts duplicates too, so reaching the target doesn't prove that each number came; the tests
    // also count the ones in seen.
    std::atomic<int> received{0};
    std::atomic<int> strays{0};
    // The thread of the latest callback.
    std::thread::id thread;
};
// Has to be set before listening starts and may be cleared only after the receiver has stopped,
// since the callback uses it unchecked.
Burst *g_burst = nullptr;

void CountSequence(SnmpTrapRecord *record, CSnmpVarList *variables, void *)
{
    Burst &burst = *g_burst;
    std::lock_guard guard(burst.mutex);
    burst.thread = std::this_thread::get_id();
    bool ok = false;
    // A trap from V2cTrap has three bindings: the two leading ones of SNMPv2 and then the number.
    // With another count, ok stays false and the trap is a stray.
    const qsizetype sequence = variables->GetCount() == 3 ? variables->GetAt(2)->value.toLongLong(&ok) : -1;
    if (!ok || record->status != 0 || sequence < 0 || size_t(sequence) >= burst.seen.size()) {
        ++burst.strays;
        return;
    }
    ++burst.seen[size_t(sequence)];
    // Raised last, so a test that sees the full count also finds seen filled in.
    ++burst.received;
}

// Sends traps 0 .. count-1 to the port, `perMillisecond` of them each
// millisecond (0: all at once).
void SendBurst(quint16 port, size_t count, size_t perMillisecond)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timespec next{};
    // Pauses are measured from this start and not from each wake-up, so a late wake-up doesn't
    // slow the overall rate.
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (size_t i = 0; i < count; ++i) {
        const QByteArray trap = snmptest::V2cTrap(qint64(i));
        ::sendto(fd, trap.constData(), size_t(trap.size()), 0, reinterpret_cast<sockaddr *>(&to),
                 sizeof to);
        // With 20 per millisecond the first pause follows trap 19, and 20,000 traps take about a
        // second.
        if (perMillisecond && (i + 1) % perMillisecond == 0) {
            next.tv_nsec += 1000000;
            // Carries into the seconds, as tv_nsec must stay below one billion: 999,500,000 plus
            // 1,000,000 becomes 500,000 and one second more.
            if (next.tv_nsec >= 1000000000) {
                next.tv_nsec -= 1000000000;
                ++next.tv_sec;
            }
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        }
    }
    ::close(fd);
}

TEST_F(TrapListenerTest, BurstAtARateArrivesWholeAndInOnePiece)
{
    // 20,000 traps at 20,000 a second: every one arrives, once.
    constexpr size_t kCount = 20000;
    Burst burst(kCount);
    g_burst = &burst;
    CSnmpRequest receiver;
    receiver.ListenTraps(16205, &CountSequence, nullptr);
    std::thread sender([] { SendBurst(16205, kCount, 20); });
    // This thread turns no event loop until the sender is done, so the traps must be taken in
    // elsewhere meanwhile.
    sender.join();
    const bool all = snmptest::SpinUntil([&] { return burst.received.load() == int(kCount); }, 30000);
    // Stopped before g_burst is cleared, so that no callback meets a null pointer. The results are
    // read after that.
    receiver.StopTraps();
    g_burst = nullptr;
    ASSERT_TRUE(all) << burst.received.load() << " of " << kCount;
    EXPECT_EQ(burst.strays.load(), 0);
    EXPECT_EQ(std::count(burst.seen.begin(), burst.seen.end(), 1), qsizetype(kCount));
    EXPECT_NE(burst.thread, std::this_thread::get_id());   // the polling thread
}

TEST(PluginTrapListener, EveryTrapQueuedIsDeliveredWithoutWaitingForTicks)
{
    // Sent all at once; the plug-ins' session hands each wake-up's whole
    // backlog to the callback on this thread (not one trap per timer tick).
    snmptest::App();
    awtest::TempHome home;
    ASSERT_TRUE(InitPluginSnmpSession(home.Path(), QString()));
    constexpr size_t kCount = 3000;
    Burst burst(kCount);
    g_burst = &burst;
    {
        // The inner block ends the receiver before g_burst is cleared and the session is closed.
        CSnmpRequest receiver(SnmpSessionKind::Plugin);
        receiver.ListenTraps(16206, &CountSequence, nullptr);
        // Sends from this thread before the event loop turns, so the backlog is waiting when
        // SpinUntil starts.
        SendBurst(16206, kCount, 0);
        EXPECT_TRUE(snmptest::SpinUntil([&] { return burst.received.load() == int(kCount); }, 10000))
            << burst.received.load() << " of " << kCount;
    }
    g_burst = nullptr;
    ExitPluginSnmpSession();
    EXPECT_EQ(std::count(burst.seen.begin(), burst.seen.end(), 1), qsizetype(kCount));
    // The opposite of the program session: the callback ran inside SpinUntil, on the test's own
    // thread.
    EXPECT_EQ(burst.thread, std::this_thread::get_id());
}

} // namespace
