/*
 * Measures how many SNMPv2c traps a receiver takes in at given rates. RunBursts probes a started
 * receiver until it counts something, then plays the bursts: each starts this program again as the
 * sender, waits for the receiver's count to settle and takes the difference from the count before.
 * The sender, SendTrapsMain, encodes one trap, sends it over and over in batches paced by the
 * monotonic clock, and reports on standard output, which SendBurst parses. Counts only run up and
 * are not reset between bursts: the layer has one counter for the whole process, snmptrapd the
 * lines of its log file.
 */
#include "trap_bench.h"

#include "bench_support.h"

#include "common/snmp/snmp_request.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace snmpbench {

namespace {

constexpr int kSliceNs = 1000000;           // the sender's pacing slice
// Also the size of the message array in SendTrapsMain. At 200,000 traps a second a slice owes 200,
// which go out as batches of 64, 64, 64 and 8.
constexpr int kMaxBatch = 64;               // datagrams per sendmmsg
// Has to be longer than any pause of a receiver still working through its queue: traps counted
// after that would fall to the next burst.
constexpr int kDrainQuietMs = 500;          // no new trap for this long: drained
constexpr int kDrainLimitMs = 20000;
constexpr int kStartLimitMs = 10000;
// Count compares whole log lines with this text, and Start passes it to snmptrapd as the format
// with a line end added.
const char kTrapdLine[] = "T";              // what snmptrapd logs per trap

// A device's linkDown notification (built in the sender process: the
// receiving process leaves net-snmp to the layer): sysUpTime.0, snmpTrapOID.0, ifIndex,
// ifDescr, ifPhysAddress (an SNMPv2c trap of about 130 octets).
QByteArray EncodedTrap()
{
    init_snmp("snmpbench");
    netsnmp_pdu *pdu = snmp_pdu_create(SNMP_MSG_TRAP2);
    pdu->version = SNMP_VERSION_2c;
    // On the heap because snmp_free_pdu frees the community along with the PDU. The length leaves
    // out the closing zero.
    pdu->community = reinterpret_cast<u_char *>(strdup("public"));
    pdu->community_len = 6;
    const oid upTime[] = {1, 3, 6, 1, 2, 1, 1, 3, 0};
    const oid trapOid[] = {1, 3, 6, 1, 6, 3, 1, 1, 4, 1, 0};
    const oid linkDown[] = {1, 3, 6, 1, 6, 3, 1, 1, 5, 3};
    const oid ifIndex[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 1, 2};
    const oid ifDescr[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 2, 2};
    const oid ifPhys[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 6, 2};
    const u_long ticks = 123456;
    const long index = 2;
    const char descr[] = "wlan0";
    const u_char mac[] = {0x02, 0x4E, 0x56, 0x00, 0x00, 0x01};
    // An SNMPv2 trap must carry sysUpTime.0 first and snmpTrapOID.0 second. Name lengths count
    // sub-identifiers (OID_LENGTH), while value lengths count bytes (sizeof), also for the OID
    // value of the second variable.
    snmp_pdu_add_variable(pdu, upTime, OID_LENGTH(upTime), ASN_TIMETICKS, &ticks, sizeof ticks);
    snmp_pdu_add_variable(pdu, trapOid, OID_LENGTH(trapOid), ASN_OBJECT_ID, linkDown,
                          sizeof linkDown);
    snmp_pdu_add_variable(pdu, ifIndex, OID_LENGTH(ifIndex), ASN_INTEGER, &index, sizeof index);
    snmp_pdu_add_variable(pdu, ifDescr, OID_LENGTH(ifDescr), ASN_OCTET_STR, descr, strlen(descr));
    snmp_pdu_add_variable(pdu, ifPhys, OID_LENGTH(ifPhys), ASN_OCTET_STR, mac, sizeof mac);
    netsnmp_session session;
    snmp_sess_init(&session);
    size_t size = 2048;
    size_t offset = 0;
    auto *buffer = static_cast<u_char *>(malloc(size));
    QByteArray message;
    // The message is built backwards from the end of the buffer: with a size of 2048 and 130
    // octets written it starts at 1918. Buffer and size are passed by address because the buffer
    // may be reallocated while building. A failed build leaves the result empty.
    if (snmp_build(&buffer, &size, &offset, &session, pdu) == 0)
        message = QByteArray(reinterpret_cast<char *>(buffer + size - offset), qsizetype(offset));
    free(buffer);
    snmp_free_pdu(pdu);
    return message;
}

void AddNs(timespec *t, long ns)
{
    // Carries whole seconds, since clock_nanosleep rejects nanoseconds of 1,000,000,000 or more:
    // 999,500,000 + 1,000,000 becomes one second more and 500,000 ns.
    t->tv_nsec += ns;
    while (t->tv_nsec >= 1000000000) {
        t->tv_nsec -= 1000000000;
        ++t->tv_sec;
    }
}

// ------------------------------------------------------------ receivers

std::atomic<quint64> g_layerTraps{0};

void CountTrap(SnmpTrapRecord *record, CSnmpVarList *variables, void *)
{
    // Look at what a trap handler reads: the trap's identity and values.
    qsizetype characters = record->trapOid.size();
    for (int i = 0; i < variables->GetCount(); ++i)
        characters += variables->GetAt(i)->value.size();
    // Using the sum keeps the reads above from being dropped as unused. Relaxed order is enough,
    // as the counter guards no other data.
    if (characters > 0)
        g_layerTraps.fetch_add(1, std::memory_order_relaxed);
}

class Layer : public TrapReceiver
{
public:
    QString Name() const override { return QStringLiteral("ListenTraps"); }
    bool Start(quint16 port, QString *error) override
    {
        // Whatever is thrown becomes a plain false, so that RunTraps can report it and go on with
        // the other receivers.
        try {
            m_request = std::make_unique<CSnmpRequest>(SnmpSessionKind::Program);
            m_request->ListenTraps(port, &CountTrap, nullptr);
            return true;
        } catch (...) {
            *error = QStringLiteral("ListenTraps failed");
            return false;
        }
    }
    quint64 Count() override { return g_layerTraps.load(); }

private:
    std::unique_ptr<CSnmpRequest> m_request;
};

class Trapd : public TrapReceiver
{
public:
    explicit Trapd(bool notificationLog) : m_notificationLog(notificationLog) {}
    ~Trapd() override
    {
        // Asks first and kills after five seconds; the last wait collects the process. This body
        // runs before the members go, so snmptrapd has been dealt with before its folder is
        // deleted.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QString Name() const override
    {
        return m_notificationLog ? QStringLiteral("snmptrapd") : QStringLiteral("snmptrapd, no notification log");
    }
    bool Start(quint16 port, QString *error) override
    {
        const QString config = m_dir.filePath(QStringLiteral("snmptrapd.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot write the snmptrapd configuration");
            return false;
        }
        file.write("disableAuthorization yes\n");
        if (!m_notificationLog)
            file.write("disableNotificationLogging yes\n");
        file.close();
        m_log = m_dir.filePath(QStringLiteral("traps.log"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SNMP_PERSISTENT_DIR"), m_dir.filePath(QStringLiteral("persist")));
        environment.insert(QStringLiteral("MIBS"), QString());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // With -f it stays in the foreground as a direct child, which the destructor can then end.
        // -C keeps the default configuration files out, so that only the one written above
        // applies.
        m_process.start(QStringLiteral("snmptrapd"),
                        {QStringLiteral("-f"), QStringLiteral("-C"), QStringLiteral("-c"), config,
                         QStringLiteral("-Lf"), m_log, QStringLiteral("-F"),
                         QString::fromLatin1(kTrapdLine) + QStringLiteral("\\n"),
                         QStringLiteral("udp:127.0.0.1:%1").arg(port)});
        // True means only that the process runs, not that it listens yet; WaitUntilReceiving
        // covers that gap.
        if (!m_process.waitForStarted(kStartLimitMs)) {
            *error = QStringLiteral("snmptrapd did not start");
            return false;
        }
        return true;
    }
    quint64 Count() override
    {
        // Reads the whole log again on each call, so the cost grows with the traps logged so far.
        // A log not yet there counts as 0, and lines other than the trap line, such as start-up
        // messages, are left out.
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        quint64 count = 0;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line == kTrapdLine)
                ++count;
        }
        return count;
    }

private:
    bool m_notificationLog;
    QTemporaryDir m_dir;
    QString m_log;
    QProcess m_process;
};

// Waits until no trap has arrived for kDrainQuietMs; the count then.
quint64 Drained(TrapReceiver &receiver)
{
    quint64 last = receiver.Count();
    const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(kDrainLimitMs);
    Clock::time_point changed = Clock::now();
    // Each change of the count restarts the quiet period: if the last trap is seen at 1.2 s, this
    // ends at about 1.7 s. The overall limit ends it even while traps keep coming.
    while (Clock::now() < limit && Clock::now() - changed < std::chrono::milliseconds(kDrainQuietMs)) {
        QThread::msleep(50);
        const quint64 now = receiver.Count();
        if (now != last) {
            last = now;
            changed = Clock::now();
        }
    }
    return last;
}

quint64 SendBurst(quint16 port, const Burst &burst, double *sendSeconds)
{
    QProcess sender;
    sender.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--send-traps"), QString::number(port), QString::number(burst.rate),
                  QString::number(burst.seconds)});
    // Blocks until the sender is done, with 30 s on top of the burst's length: 32,000 ms for a
    // burst of 2 s.
    sender.waitForFinished(int(burst.seconds * 1000) + 30000);
    const QList<QByteArray> words = sender.readAllStandardOutput().simplified().split(' ');
    // The sender prints, for example, "sent 2000 in 1.999 s": word 1 is the count, word 3 the
    // time. Fewer words mean that no report came, which counts as nothing sent.
    if (words.size() < 4)
        return 0;
    if (sendSeconds)
        *sendSeconds = words[3].toDouble();
    return words[1].toULongLong();
}

// Sends a few traps until the receiver counts them (it may still be
// starting); false when it never does.
bool WaitUntilReceiving(TrapReceiver &receiver, quint16 port)
{
    const quint64 before = receiver.Count();
    for (int i = 0; i < kStartLimitMs / 100; ++i) {
        // Two traps per try (100/s for 0.02 s), for up to 100 tries.
        SendBurst(port, Burst{100, 0.02}, nullptr);
        QThread::msleep(100);
        if (receiver.Count() > before) {
            // Lets the remaining probe traps come in now, so that they are not credited to the
            // first burst.
            Drained(receiver);
            return true;
        }
    }
    return false;
}

BurstFigures RunBurst(TrapReceiver &receiver, quint16 port, const Burst &burst)
{
    BurstFigures figures;
    figures.rate = burst.rate;
    figures.seconds = burst.seconds;
    // Has to be read before the sender starts, as the count still holds all earlier bursts.
    const quint64 before = receiver.Count();
    figures.sent = SendBurst(port, burst, &figures.sendSeconds);
    figures.received = Drained(receiver) - before;
    return figures;
}

} // namespace

int SendTrapsMain(quint16 port, int rate, double seconds)
{
    const QByteArray trap = EncodedTrap();
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int bytes = 4 * 1024 * 1024;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to);
    // All messages of a batch point to this one buffer, as each datagram is the same trap. The
    // socket is connected, so the messages need no address and stay zero there.
    iovec vector{const_cast<char *>(trap.constData()), size_t(trap.size())};
    mmsghdr messages[kMaxBatch];
    std::memset(messages, 0, sizeof messages);
    for (mmsghdr &message : messages) {
        message.msg_hdr.msg_iov = &vector;
        message.msg_hdr.msg_iovlen = 1;
    }
    const quint64 total = quint64(double(rate) * seconds);
    // May be a fraction; the running sum in `due` evens it out. At 1,500/s it is 1.5, and the
    // slices send 1, 2, 1, 2 traps.
    const double perSlice = double(rate) * kSliceNs / 1e9;
    quint64 sent = 0;
    double due = 0;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const Clock::time_point start = Clock::now();
    while (sent < total) {
        due += perSlice;
        while (double(sent) + 1 <= due && sent < total) {
            const unsigned count = unsigned(std::min<double>({double(kMaxBatch), due - double(sent),
                                                              double(total - sent)}));
            const int done = ::sendmmsg(fd, messages, count, 0);
            // Ends only this slice. What was not sent stays owed, and the next slice tries again.
            if (done <= 0)
                break;
            sent += quint64(done);
        }
        // Sleeps until an absolute time, so delays do not add up: after a late wake-up the next
        // sleeps return at once until the schedule is met again.
        AddNs(&next, kSliceNs);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    std::printf("sent %llu in %.3f s\n", static_cast<unsigned long long>(sent),
                Seconds(Clock::now() - start));
    ::close(fd);
    return 0;
}

std::unique_ptr<TrapReceiver> LayerReceiver()
{
    return std::make_unique<Layer>();
}

std::unique_ptr<TrapReceiver> TrapdReceiver(bool notificationLog)
{
    return std::make_unique<Trapd>(notificationLog);
}

std::vector<BurstFigures> RunBursts(TrapReceiver &receiver, quint16 port,
                                    const std::vector<Burst> &bursts, int stopAfterLosses)
{
    std::vector<BurstFigures> all;
    if (!WaitUntilReceiving(receiver, port))
        return all;
    int lossesInARow = 0;
    for (const Burst &burst : bursts) {
        all.push_back(RunBurst(receiver, port, burst));
        const bool lossy = all.back().received < all.back().sent;
        // A clean burst resets the count, so one chance loss does not end the series: with a limit
        // of 2, losses at 10,000 and 50,000 with a clean 20,000 between them still let 100,000
        // run.
        lossesInARow = lossy ? lossesInARow + 1 : 0;
        if (lossesInARow >= stopAfterLosses)
            break;
    }
    return all;
}

int LossFreeRate(const std::vector<BurstFigures> &figures)
{
    int rate = 0;
    for (const BurstFigures &f : figures) {
        // Expects the bursts in rising order and stops at the first loss: clean at 1,000, 2,000
        // and 5,000, lossy at 10,000 and clean at 20,000 gives 5,000. A burst with nothing sent
        // ends it too, as 0 of 0 would otherwise pass as free of loss.
        if (f.sent == 0 || f.received < f.sent)
            break;
        rate = f.rate;
    }
    return rate;
}

} // namespace snmpbench
