// The network helpers against the system. Each case runs in a network
// namespace of its own (OWN_NETNS), where it may add interfaces and change
// the namespace's ICMP settings; a case refuses to touch a namespace that
// has more than loopback before it starts.
#include "common/local_adapter_address.h"
#include "common/network_helpers.h"
#include "common/tests/network/own_namespace.h"
#include "tests/support/test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Gives the exit code of the ip command, and -1 when it cannot start, crashes or runs past 10
// seconds, so callers test for 0 alone. In the cases where the wait fails, `output` keeps what it
// held.
int RunIp(const QStringList &arguments, QString *output = nullptr)
{
    QProcess ip;
    ip.start(QStringLiteral("ip"), arguments);
    if (!ip.waitForFinished(10000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(ip.readAllStandardOutput());
    // Qt defines the exit code only after a normal exit, so a crash is mapped to -1 rather than
    // read as a result.
    return ip.exitStatus() == QProcess::NormalExit ? ip.exitCode() : -1;
}

// The QFile closes as the function returns, which flushes its buffer, so the value is written out
// before the caller's next step.
bool WriteSetting(const QString &path, const QByteArray &value)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(value) == value.size();
}

const QString kPingGroups = QStringLiteral("/proc/sys/net/ipv4/ping_group_range");
const QString kEchoIgnoreAll = QStringLiteral("/proc/sys/net/ipv4/icmp_echo_ignore_all");

// The fixture for the cases that touch the system. gtest builds a new object for each case, so the
// record of what to remove starts empty and TearDown deletes just what this case tried to add.
class NetworkHelpers : public ::testing::Test
{
protected:
    // A skip here keeps the test body from running, but TearDown still runs; it then finds the
    // flag false and the list empty and does nothing.
    void SetUp() override
    {
        if (!InOwnNetworkNamespace())
            GTEST_SKIP() << "runs only in a namespace of its own (scripts/test, OWN_NETNS)";
    }

    void TearDown() override
    {
        // Deleting one end of a veth pair removes its peer too, so aw1 needs no command. Exit
        // codes are ignored, since a setup that stopped halfway may have left nothing to delete.
        // An interface left behind would make a later case in the same namespace skip.
        if (m_addedNetwork)
            RunIp({"link", "del", "aw0"});
        for (const QString &bridge : std::as_const(m_bridges))
            RunIp({"link", "del", bridge});
    }

    // A pair of virtual Ethernet interfaces, the first with 192.0.2.1/24:
    // an address of a local network where nobody else answers.
    bool AddQuietNetwork()
    {
        // Set before the commands run, so that TearDown also removes a pair whose later steps
        // failed.
        m_addedNetwork = true;
        // The order matters: the link must exist before it can take an address. Both ends are
        // brought up, because a veth end has a carrier only while its peer is up too.
        return RunIp({"link", "add", "aw0", "type", "veth", "peer", "name", "aw1"}) == 0
               && RunIp({"addr", "add", "192.0.2.1/24", "dev", "aw0"}) == 0
               && RunIp({"link", "set", "aw0", "up"}) == 0
               && RunIp({"link", "set", "aw1", "up"}) == 0;
    }

    // A bridge (Ethernet to the system, with no port) with `addresses`.
    bool AddBridge(const QString &name, const QStringList &addresses)
    {
        // Noted before the bridge exists, for the same reason as m_addedNetwork: a failure further
        // down still gets cleaned up.
        m_bridges << name;
        if (RunIp({"link", "add", name, "type", "bridge"}) != 0 || RunIp({"link", "set", name, "up"}) != 0)
            return false;
        for (const QString &address : addresses) {
            if (RunIp({"addr", "add", address, "dev", name}) != 0)
                return false;
        }
        return true;
    }

private:
    bool m_addedNetwork = false;
    QStringList m_bridges;
};

// The interface names in the order the system lists its links.
QStringList LinkOrder()
{
    QString links;
    // The -o option prints each link on one line, which lets the pattern below match once per
    // link. A failed command gives an empty list.
    if (RunIp({"-o", "link", "show"}, &links) != 0)
        return {};
    QStringList names;
    // The name ends at a colon or an at sign, so a line starting "3: aw0@aw1:" gives "aw0" without
    // the peer's name.
    const QRegularExpression name(QStringLiteral("^\\d+: ([^:@]+)"), QRegularExpression::MultilineOption);
    for (auto match = name.globalMatch(links); match.hasNext();)
        names << match.next().captured(1);
    return names;
}

using AddressList = QList<QPair<QString, QString>>;

// The first sum traced: 0001 + f203 + f4f5 + f6f7 = 2ddf0; the carry folds back to ddf2, whose
// complement is 220d. With the odd length, the last byte f2 counts as the word f200, so the sum is
// f201.
TEST(IcmpEchoMessage, ChecksumFollowsRfc1071AndARequestSumsToZero)
{
    // The example of RFC 1071, section 3.
    EXPECT_EQ(IcmpEcho::Checksum(QByteArray::fromHex("0001f203f4f5f6f7")), 0x220d);
    // An odd length pads with a zero byte.
    EXPECT_EQ(IcmpEcho::Checksum(QByteArray::fromHex("0001f2")), quint16(~0xf201));

    const QByteArray request = IcmpEcho::BuildRequest(0x1234, 0xfffe, 0xa0b0c0d0);
    ASSERT_EQ(request.size(), IcmpEcho::kRequestSize);
    EXPECT_EQ(request.left(2), QByteArray::fromHex("0800"));
    // Identifier, sequence and payload follow in network byte order. Bytes 2 and 3, the checksum,
    // are left out here and proved by the next check.
    EXPECT_EQ(request.mid(4), QByteArray::fromHex("1234fffea0b0c0d0"));
    // Summing a message together with its own correct checksum gives ffff, and the complement of
    // that is 0.
    EXPECT_EQ(IcmpEcho::Checksum(request), 0);
}

// A reply counts when it has at least 8 bytes, type 0, code 0, our identifier and a sequence from
// the sent list. The accepted samples carry a zero checksum field, so the match does not depend on
// the checksum.
TEST(IcmpEchoMessage, OnlyAnEchoReplyToOurIdentifierAndSequencesCounts)
{
    struct Case
    {
        const char *what;
        QByteArray message;
        bool counts;
    };
    // Two sequences, because a late reply to the first request must still count after the second
    // has gone out.
    const QList<quint16> sent = {7, 8};
    const Case cases[] = {
        {"reply to the first request", QByteArray::fromHex("0000000012340007aabbccdd"), true},
        {"reply to the second request", QByteArray::fromHex("000000001234000800"), true},
        {"echo request, not a reply", QByteArray::fromHex("0800000012340007"), false},
        {"destination unreachable", QByteArray::fromHex("0301000012340007"), false},
        {"another identifier", QByteArray::fromHex("0000000012350007"), false},
        {"a sequence not sent", QByteArray::fromHex("0000000012340009"), false},
        {"a reply with a code", QByteArray::fromHex("0001000012340007"), false},
        {"too short", QByteArray::fromHex("00000000123400"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IcmpEcho::IsReplyTo(c.message, 0x1234, sent), c.counts) << c.what;
}

TEST_F(NetworkHelpers, LoopbackAnswersAtOnce)
{
    // Starts with a text so that the check below proves that success clears it.
    QString error = QStringLiteral("unchanged");
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(PingHost(QStringLiteral("127.0.0.1"), 100, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(PingHost(QStringLiteral("localhost"), 100));
}

TEST_F(NetworkHelpers, AnUnusedAddressGivesFalseAfterTwoWaits)
{
    if (!AddQuietNetwork())
        GTEST_SKIP() << "virtual Ethernet pairs are not available here";
    QString error;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(PingHost(QStringLiteral("192.0.2.77"), 20, &error));
    // The wait argument is in units of 10 ms: 20 means 200 ms, and two requests without an answer
    // take about 400 ms. The 20 ms taken off leaves room for timer rounding.
    EXPECT_GE(clock.elapsed(), 2 * 200 - 20);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(error.contains(QStringLiteral("192.0.2.77"))) << error.toStdString();
    // The workstation's own address on that network answers.
    EXPECT_TRUE(PingHost(QStringLiteral("192.0.2.1"), 100));
}

TEST_F(NetworkHelpers, AHostThatIgnoresEchoRequestsDoesNotCount)
{
    // With this setting the kernel drops echo requests, so loopback is reachable yet silent and
    // both waits run out.
    ASSERT_TRUE(WriteSetting(kEchoIgnoreAll, "1"));
    QString error;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(PingHost(QStringLiteral("127.0.0.1"), 10, &error));
    EXPECT_GE(clock.elapsed(), 2 * 100 - 10);
    EXPECT_EQ(error, QStringLiteral("No reply from 127.0.0.1"));
    // Put back inside the case, as TearDown does not touch the setting. The checks in between are
    // EXPECTs, which do not leave the body, so a failed one cannot skip this line.
    ASSERT_TRUE(WriteSetting(kEchoIgnoreAll, "0"));
    EXPECT_TRUE(PingHost(QStringLiteral("127.0.0.1"), 10));
}

// These hosts fail before there is anything to wait for. With the wait at 100, two full waits
// would take about 2 seconds, so the 1 second limit shows that none was made.
TEST_F(NetworkHelpers, UnknownHostsAndUnroutableAddressesFailWithoutWaiting)
{
    struct Case
    {
        QString host;
        QString errorPart;
    };
    const Case cases[] = {
        {QStringLiteral("no-such-host.invalid"), QStringLiteral("Unknown host")},
        {QStringLiteral(""), QStringLiteral("Unknown host")},
        {QStringLiteral("10.255.255.1"), QStringLiteral("10.255.255.1:")},   // no route in here
    };
    for (const Case &c : cases) {
        QString error;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(PingHost(c.host, 100, &error)) << c.host.toStdString();
        EXPECT_TRUE(error.contains(c.errorPart)) << error.toStdString();
        EXPECT_LT(clock.elapsed(), 1000) << c.host.toStdString();
    }
}

TEST_F(NetworkHelpers, ForbiddenEchoSocketsGiveAClearError)
{
    QFile groups(kPingGroups);
    ASSERT_TRUE(groups.open(QIODevice::ReadOnly));
    // The old range is kept for the restore; simplified() drops the trailing newline and leaves
    // one space between the two numbers.
    const QByteArray allowed = groups.readAll().simplified().replace('\t', ' ');
    groups.close();
    // A range whose lower end is above its upper end holds no group, so the kernel refuses to open
    // echo sockets.
    ASSERT_TRUE(WriteSetting(kPingGroups, "1 0"));   // nobody
    QString error;
    // The result is stored and checked after the old range is back, so a failed expectation cannot
    // leave the setting changed.
    const bool answered = PingHost(QStringLiteral("127.0.0.1"), 10, &error);
    ASSERT_TRUE(WriteSetting(kPingGroups, allowed));
    EXPECT_FALSE(answered);
    EXPECT_TRUE(error.contains(QStringLiteral("net.ipv4.ping_group_range"))) << error.toStdString();
    EXPECT_TRUE(PingHost(QStringLiteral("127.0.0.1"), 10));
}

TEST_F(NetworkHelpers, LocalAddressesAndMacsComeFromTheSystem)
{
    QStringList addresses;
    GetLocalAddresses(&addresses);
    // With loopback alone its address is still listed, while the MAC list below stays empty.
    EXPECT_EQ(addresses, QStringList{QStringLiteral("127.0.0.1")});
    QStringList macs;
    GetMacListFromIpconfig(&macs);
    EXPECT_TRUE(macs.isEmpty()) << "loopback has no MAC address";

    if (!AddQuietNetwork())
        GTEST_SKIP() << "virtual Ethernet pairs are not available here";
    addresses.clear();
    GetLocalAddresses(&addresses);
    EXPECT_TRUE(addresses.contains(QStringLiteral("192.0.2.1")));
    QString links;
    ASSERT_EQ(RunIp({"-o", "link", "show"}, &links), 0);
    QStringList expected;
    // Loopback prints link/loopback and so does not match, which leaves the two ends of the pair.
    // The expected form has no colons and is upper case: 02:ab:cd:00:00:01 becomes 02ABCD000001.
    const QRegularExpression ether(QStringLiteral("link/ether ([0-9a-f:]{17})"));
    for (auto match = ether.globalMatch(links); match.hasNext();)
        expected << match.next().captured(1).remove(u':').toUpper();
    ASSERT_EQ(expected.size(), 2);
    macs.clear();
    GetMacListFromIpconfig(&macs);
    EXPECT_EQ(macs, expected);
}

// Loading appends to the list and fills one entry per interface, with the interface name as
// instanceId. The return value is no count: it is 1 both when nothing is found and when three
// adapters are added.
TEST_F(NetworkHelpers, EthernetAdaptersComeWithDriverAddressesAndDefaultGateway)
{
    // Loopback is no Ethernet adapter; what the list held stays.
    QList<EthernetAdapter> adapters{EthernetAdapter{}};
    adapters[0].instanceId = QStringLiteral("kept");
    EXPECT_EQ(LoadEthernetAdapters(&adapters), 1);
    ASSERT_EQ(adapters.size(), 1);

    if (!AddQuietNetwork())
        GTEST_SKIP() << "virtual Ethernet pairs are not available here";
    // A second address on aw0, to show that ipAddress and subnetMask take the first one while
    // `addresses` lists both. The prefix 25 becomes the mask 255.255.255.128.
    ASSERT_EQ(RunIp({"addr", "add", "198.51.100.7/25", "dev", "aw0"}), 0);
    ASSERT_EQ(RunIp({"route", "add", "default", "via", "192.0.2.254", "dev", "aw0"}), 0);
    // A route to half of all addresses, as tunnels add, is no default route.
    ASSERT_EQ(RunIp({"route", "add", "0.0.0.0/1", "via", "203.0.113.1", "dev", "aw1", "onlink"}), 0);
    ASSERT_TRUE(AddBridge(QStringLiteral("awbr0"), {QStringLiteral("10.9.0.1/16")}));

    ASSERT_EQ(LoadEthernetAdapters(&adapters), 1);
    // The entry put in by hand plus aw0, aw1 and awbr0.
    ASSERT_EQ(adapters.size(), 4);
    EXPECT_EQ(adapters[0].instanceId, QStringLiteral("kept"));
    QStringList order;
    QHash<QString, EthernetAdapter> byName;
    for (const EthernetAdapter &adapter : adapters.mid(1)) {
        order << adapter.instanceId;
        byName.insert(adapter.instanceId, adapter);
    }
    // Adapters must come in the system's link order, compared with what ip prints instead of a
    // fixed list.
    QStringList expectedOrder = LinkOrder();
    expectedOrder.removeAll(QStringLiteral("lo"));
    EXPECT_EQ(order, expectedOrder);

    struct Expected
    {
        QString name;
        QString description;
        QString address;
        QString mask;
        QString gateway;
        AddressList addresses;
    };
    const Expected expected[] = {
        {"aw0", "veth", "192.0.2.1", "255.255.255.0", "192.0.2.254",
         {{"192.0.2.1", "255.255.255.0"}, {"198.51.100.7", "255.255.255.128"}}},
        {"aw1", "veth", "", "", "", {}},
        {"awbr0", "bridge", "10.9.0.1", "255.255.0.0", "", {{"10.9.0.1", "255.255.0.0"}}},
    };
    for (const Expected &e : expected) {
        ASSERT_TRUE(byName.contains(e.name)) << e.name.toStdString();
        // value() returns a copy; binding it to a const reference keeps that copy alive to the end
        // of the loop body.
        const EthernetAdapter &a = byName.value(e.name);
        EXPECT_EQ(a.description, e.description) << e.name.toStdString();
        EXPECT_EQ(a.ipAddress, e.address) << e.name.toStdString();
        EXPECT_EQ(a.subnetMask, e.mask) << e.name.toStdString();
        EXPECT_EQ(a.defaultGateway, e.gateway) << e.name.toStdString();
        EXPECT_EQ(a.addresses, e.addresses) << e.name.toStdString();
    }
}

// The workstation address for a device elsewhere: the adapter with the
// default route gives it, and a tunnel's half route makes no adapter the
// one with the gateway, so the last adapter's first address is chosen.
TEST_F(NetworkHelpers, TheLocalAdapterAddressFollowsOnlyTheDefaultRoute)
{
    ASSERT_TRUE(AddBridge(QStringLiteral("awbr1"), {QStringLiteral("10.66.0.6/16")}));
    ASSERT_TRUE(AddBridge(QStringLiteral("awbr2"), {QStringLiteral("10.88.0.5/16")}));
    ASSERT_EQ(RunIp({"route", "add", "0.0.0.0/1", "via", "10.66.0.1", "dev", "awbr1"}), 0);
    EXPECT_EQ(SelectLocalAdapterAddress(), QStringLiteral("10.88.0.5"));
    ASSERT_EQ(RunIp({"route", "add", "default", "via", "10.66.0.1", "dev", "awbr1"}), 0);
    // The same call now gives the other address, so the routes are read afresh on each call.
    EXPECT_EQ(SelectLocalAdapterAddress(), QStringLiteral("10.66.0.6"));
}

} // namespace
