// The client against the ZEMP responder that the access-point simulator
// builds on: security levels, address changes, reboots, discovery of several
// devices. Each test case runs in a network namespace of its own.

#include "tests/zemp_responder/zemp_responder.h"
#include "zemp/al_zemp_client.h"
#include "zemp/tests/zemp_test_support.h"
#include "zemp/zemp_messages.h"
#include "zemp/zemp_value_codec.h"
#include "zemp/zemp_wire.h"

#include <gtest/gtest.h>

using zemptest::PumpUntil;

namespace {

// The location ends in the last digit of the MAC, so a MAC ending in A gives "Hall A" and a test
// can tell whose reply it has read.
ZempDeviceSettings Device(const QString &mac, const QString &ip, int level = 1,
                          const QString &password = QString())
{
    ZempDeviceSettings s;
    s.mac = mac;
    s.ipAddress = ip;
    s.netmask = "255.255.255.0";
    s.gateway = "10.0.0.254";
    s.description = "Access point";
    s.modelName = "TRV-4610";
    s.firmwareVersion = "1.2.3";
    s.location = "Hall " + mac.right(1);
    s.password = password;
    s.securityLevel = level;
    return s;
}

const NvZEMPVar kSetIpTemplate[] = {
    {1, "0008", "IP Address", ZempValue::IpAddress, 3, nullptr, nullptr, {}},
    {1, "0009", "IP Netmask", ZempValue::IpAddress, 3, nullptr, nullptr, {}},
    {1, "000a", "GateWay Address", ZempValue::IpAddress, 3, nullptr, nullptr, {}},
    {10, "0103", "Save Config", ZempValue::Int8, 3, nullptr, nullptr, {}},
    {10, "0104", "Apply", ZempValue::Int8, 3, nullptr, nullptr, {}},
    {},
};

class ZempResponderPeer : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zemptest::EnsureApp(); }

    void SetUp() override
    {
        ASSERT_TRUE(socket.Bind());
        client.SetRequestMode(AlZEMPClient::Broadcast, "127.0.0.1");
    }

    // Sends one request and returns the code of its callback.
    int Exchange(const QString &mac, ZEMPVarlist &list, unsigned long timeout = 50)
    {
        // Callback codes are 0 or negative, so 1 means that no callback has come yet.
        int code = 1;
        client.SendRequest(mac, &list,
                           [](NvZEMPError *result, basicVarList *, void *user) {
                               *static_cast<int *>(user) = result->code;
                           },
                           timeout, &code);
        // The callback writes into a local of this method, so the request must have ended before
        // the return. The default of 50 units is 500 ms; a longer timeout has to stay below 300
        // units, the 3000 ms waited here.
        EXPECT_TRUE(PumpUntil([&] { return code != 1; }, 3000));
        return code;
    }

    static ZEMPVarlist SetIp(const QString &address, int level, const QString &password)
    {
        ZEMPVarlist list(kSetIpTemplate);
        // The indexes follow the order of kSetIpTemplate; an entry moved there must be moved here
        // too, or values go out under the wrong variables.
        list[0].value = address;
        list[1].value = "255.255.0.0";
        list[2].value = "10.0.1.254";
        list[3].value = "1";
        list[4].value = "1";
        list.SetSecurityMode(ZEMPVarlist::SecurtyLevel(level), password);
        list.SetCommand(ZempWire::kSet);
        return list;
    }

    ZempResponderSocket socket;
    AlZEMPClient client;
};

TEST_F(ZempResponderPeer, SetIpAtEachSecurityLevel)
{
    // The first three rows succeed because the levels agree and the password is right or, at level
    // 1, not asked for. The others differ from the device in password or level; the last two show
    // that a lower client level is refused.
    struct Case {
        int deviceLevel;
        int clientLevel;
        const char *password;
        int code;
    } cases[] = {
        {1, 1, "", 0},
        {2, 2, "s3cret", 0},
        {3, 3, "s3cret", 0},
        {3, 3, "", ZempCode::PasswordError},
        {2, 2, "wrong", ZempCode::PasswordError},
        {3, 3, "wrong", ZempCode::PasswordError},
        {3, 2, "s3cret", ZempCode::PasswordError},
        {2, 1, "", ZempCode::PasswordError},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Pads the counter to two digits, so case 3 gets 001122334403. A MAC and a device for each
        // case keep the changes of one out of the next.
        const QString mac = QString("0011223344%1").arg(++n, 2, 10, QChar('0'));
        ZempResponder device(Device(mac, "10.0.0.5", c.deviceLevel, "s3cret"));
        socket.AddDevice(&device);
        ZEMPVarlist list = SetIp("10.0.9.9", c.clientLevel, QString::fromUtf8(c.password));
        EXPECT_EQ(Exchange(mac, list), c.code) << "case " << n;
        const ZempDeviceSettings &now = device.Settings();
        EXPECT_EQ(now.ipAddress, c.code == 0 ? "10.0.9.9" : "10.0.0.5") << "case " << n;
        EXPECT_EQ(now.netmask, c.code == 0 ? "255.255.0.0" : "255.255.255.0") << "case " << n;
        EXPECT_EQ(now.gateway, c.code == 0 ? "10.0.1.254" : "10.0.0.254") << "case " << n;
    }
}

TEST_F(ZempResponderPeer, GetReadsTheGatewayAndUnknownVariablesAreNotDone)
{
    ZempResponder device(Device("001122334455", "10.0.0.5", 3, "pw"));
    socket.AddDevice(&device);
    ZEMPVarlist get;
    get.Append(1, "000a", "GateWay Address", ZempValue::IpAddress, 3);
    get.Append(1, "0005", "Model Name", ZempValue::RawText, 3);
    get.SetSecurityMode(ZEMPVarlist::SecurityHmacMd5, "pw");
    get.SetCommand(ZempWire::kGet);
    EXPECT_EQ(Exchange("001122334455", get), 0);
    EXPECT_EQ(get.GetItemValue(0), "10.0.0.254");
    EXPECT_EQ(get.GetItemValue(1), "TRV-4610");

    // One variable that the device does not know makes the whole request fail, although the two
    // before it can be read.
    get.Append(1, "0077", "Unknown", ZempValue::Int8, 3);
    EXPECT_EQ(Exchange("001122334455", get), ZempCode::NotDone);
}

TEST_F(ZempResponderPeer, ValuesOfTheWrongLengthAreRefusedAndChangeNothing)
{
    ZempResponder device(Device("001122334455", "10.0.0.5"));
    socket.AddDevice(&device);
    ZEMPVarlist set;
    // The list declares the address variable as Int8, so "7" goes out as one byte where an address
    // has four.
    set.Append(1, "0008", "IP Address as one byte", ZempValue::Int8, 3);
    set[0].value = "7";
    set.SetCommand(ZempWire::kSet);
    EXPECT_EQ(Exchange("001122334455", set), ZempCode::NotDone);
    EXPECT_EQ(device.Settings().ipAddress, "10.0.0.5");
}

TEST_F(ZempResponderPeer, RebootGoesSilentForItsRebootTime)
{
    ZempDeviceSettings settings = Device("001122334455", "10.0.0.5", 2, "pw");
    // Much longer than the 200 ms that the second request below waits, so that request falls into
    // the silent time.
    settings.rebootMs = 1500;
    ZempResponder device(settings);
    socket.AddDevice(&device);
    ZEMPVarlist reboot;
    reboot.Append(10, "0101", "System Reboot", ZempValue::Int8, 3);
    reboot[0].value = "1";
    reboot.SetSecurityMode(ZEMPVarlist::SecurityMd5, "pw");
    reboot.SetCommand(ZempWire::kSet);
    // The device answers the reboot request before it goes silent.
    EXPECT_EQ(Exchange("001122334455", reboot), 0);
    EXPECT_EQ(device.RebootCount(), 1);
    EXPECT_EQ(Exchange("001122334455", reboot, 20), ZempCode::Timeout) << "still rebooting";
    EXPECT_EQ(device.RebootCount(), 1);
}

TEST_F(ZempResponderPeer, RequestsForAnotherMacGoUnanswered)
{
    ZempResponder device(Device("001122334455", "10.0.0.5"));
    socket.AddDevice(&device);
    ZEMPVarlist set = SetIp("10.0.0.6", 1, QString());
    // The MACs differ in the last byte, 66 against 55. The request is broadcast, so it is up to
    // the responder to ignore it, and the 30 units end it after 300 ms.
    EXPECT_EQ(Exchange("001122334466", set, 30), ZempCode::Timeout);
    EXPECT_EQ(device.Settings().ipAddress, "10.0.0.5");
}

TEST_F(ZempResponderPeer, DiscoveryHearsEveryDeviceOnEverySocket)
{
    // The three devices have different levels, and two have passwords, yet the discovery below
    // sets no security mode and expects all of them to answer.
    ZempResponder a(Device("00000000000A", "10.0.0.10", 3, "x"));
    ZempResponder b(Device("00000000000B", "10.0.0.11", 2, "y"));
    ZempResponder c(Device("00000000000C", "10.0.0.12"));
    socket.AddDevice(&a);
    socket.AddDevice(&b);
    // The client sends one broadcast to one port, so both sockets must be bound to that port and
    // each get a copy.
    ZempResponderSocket second;
    ASSERT_TRUE(second.Bind());
    second.AddDevice(&c);

    // The order here fixes the second index of GetResponseItemValue below: 0 is the MAC, 1 the IP
    // address, 2 the location.
    const ZEMResponseVar replies[] = {
        {1, "0007", "System MAC Address", ZempValue::MacAddress, 3, nullptr, {}},
        {1, "0008", "System IP (v4) Address", ZempValue::IpAddress, 3, nullptr, {}},
        {1, "000D", "Location Description", ZempValue::RawText, 3, nullptr, {}},
        {},
    };
    const ZEMPResponseVarList replyList(replies);
    ZEMPVarlist discovery;
    discovery.Append(0, "00", "Discovery", 0, ZempAccess::Readable, nullptr, &replyList);
    discovery.SetCommand(ZempWire::kDiscover);

    struct Seen {
        QStringList devices;
        bool ended = false;
    } seen;
    client.SendRequest("FFFFFFFFFFFF", &discovery,
                       [](NvZEMPError *result, basicVarList *list, void *user) {
                           auto *s = static_cast<Seen *>(user);
                           // Replies leave the discovery pending, so Timeout is the sign that no
                           // more callbacks will come.
                           if (result->code == ZempCode::Timeout) {
                               s->ended = true;
                               return;
                           }
                           // The values are taken inside the callback, because the next reply is
                           // read into the same list.
                           s->devices.append(list->GetResponseItemValue(0, 0) + " "
                                             + list->GetResponseItemValue(0, 1) + " "
                                             + list->GetResponseItemValue(0, 2));
                       },
                       30, &seen);
    ASSERT_TRUE(PumpUntil([&] { return seen.ended; }, 3000));
    seen.devices.sort();
    EXPECT_EQ(seen.devices, QStringList({"00000000000A 10.0.0.10 Hall A", "00000000000B 10.0.0.11 Hall B",
                                         "00000000000C 10.0.0.12 Hall C"}));
}

// Calls the responder directly, without a socket or a client. The unchanged request is answered
// first, so each refusal below comes from the one thing altered in it.
TEST(ZempResponderCore, MalformedDatagramsGetNoReply)
{
    ZempResponder device(Device("001122334455", "10.0.0.5"));
    const QByteArray get = zemptest::Hex("092B1338 0507 002A 0000 0000 00000000000000000000000000000000"
                                         "001122334455 0200 0301000A0006");
    const QByteArray reply = device.HandleDatagram(get);
    // The reply is four address bytes longer than the request: the total goes from 42 to 46, or
    // 002E, and the item's length from 0006 to 000A.
    EXPECT_EQ(reply.toHex(), zemptest::Hex("092B1338 0507 002E 0000 0000 00000000000000000000000000000000"
                                           "001122334455 0200 0301000A000A 0A0000FE")
                                 .toHex());
    QByteArray shortLength = get;
    // 29 in hex is 41, one less than the 42 bytes given.
    shortLength[7] = 0x29;
    EXPECT_TRUE(device.HandleDatagram(shortLength).isEmpty());
    // Here the length field still says 42 while only 40 bytes come.
    EXPECT_TRUE(device.HandleDatagram(get.left(40)).isEmpty());
    QByteArray itemPastEnd = get;
    // Offset 41 is the low byte of the item's length. With 7 the item would end at 36 + 7 = 43,
    // one byte past the datagram.
    itemPastEnd[41] = 0x07;
    EXPECT_TRUE(device.HandleDatagram(itemPastEnd).isEmpty());
    QByteArray unknownCommand = get;
    unknownCommand[4] = 4;
    // An unknown command is answered, unlike the malformed datagrams: the status at offset 10 is
    // 3, which the client reports as BadCommand.
    EXPECT_EQ(device.HandleDatagram(unknownCommand).at(10), 3);
}

} // namespace
