// Taskline over a device list, against ZEMP responders. Each test case runs
// in a network namespace of its own (loopback only).

#include "taskline/device_list_host.h"
#include "tests/zemp_responder/zemp_responder.h"
#include "zemp/tests/zemp_test_support.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>

using zemptest::FakeDevice;
using zemptest::Finish;
using zemptest::Hex;
using zemptest::ReplyTo;
namespace Col = DeviceListColumn;

namespace {

// The host's device list: rows of nine texts, a selection and a record each.
class DeviceList : public DeviceListHost
{
public:
    struct Row
    {
        QStringList cells = QStringList(9, QString());
        bool selected = false;
        DeviceRowAccess access;
    };

    // Returns the new row's index. By default the row is a managed device with no access name, so
    // its reset key is just "pw".
    int Add(const QString &ip, const QString &mac, bool selected, int type = 1,
            const QString &name = QString(), const QString &password = "pw")
    {
        Row row;
        row.cells[Col::IpAddress] = ip;
        row.cells[Col::MacAddress] = mac;
        row.cells[Col::Netmask] = "255.255.255.0";
        row.selected = selected;
        row.access = {type, name, password};
        rows.append(row);
        return int(rows.size()) - 1;
    }

    QString Cell(int row, int column) const { return rows[row].cells[column]; }

    int RowCount() const override { return int(rows.size()); }
    QString ItemText(int row, int column) const override { return rows[row].cells[column]; }
    // The hook runs after the text is stored, so a test can change the list in the middle of a
    // request.
    void SetItemText(int row, int column, const QString &text) override
    {
        rows[row].cells[column] = text;
        if (onSet)
            onSet(row, column, text);
    }
    bool IsRowSelected(int row) const override { return rows[row].selected; }
    DeviceRowAccess RowAccess(int row) const override { return rows[row].access; }
    void ShowMessage(const QString &text) override { messages.append(text); }
    void SendInfoLine(const QString &text) override { lines.append(text); }

    QList<Row> rows;
    QStringList messages;
    QStringList lines;
    std::function<void(int, int, const QString &)> onSet;
};

// Texts are derived from the MAC so that devices can be told apart: one ending in A1 gives "Access
// point A1", "2.0.1" and "Floor 1".
ZempDeviceSettings Device(const QString &mac, const QString &ip, const QString &password = "pw")
{
    ZempDeviceSettings s;
    s.mac = mac;
    s.ipAddress = ip;
    s.netmask = "255.255.255.0";
    s.gateway = "10.0.0.254";
    s.description = "Access point " + mac.right(2);
    s.modelName = "TRV-4610";
    s.firmwareVersion = "2.0." + mac.right(1);
    s.location = "Floor " + mac.right(1);
    s.password = password;
    s.securityLevel = 2;
    return s;
}

// What the discovery callback copied of each device.
struct Discovered
{
    QList<QList<DiscoverValue>> devices;

    // Copies each value, as Taskline frees the list when this returns; next is left null because
    // it would point at freed nodes.
    static void Callback(int status, DiscoverValue *list, void *user)
    {
        EXPECT_EQ(status, 0);
        QList<DiscoverValue> copy;
        for (DiscoverValue *v = list; v; v = v->next)
            copy.append({v->index, v->status, v->value, nullptr});
        static_cast<Discovered *>(user)->devices.append(copy);
    }

    QStringList Values(int index) const
    {
        QStringList values;
        for (const auto &device : devices)
            values.append(device.value(index).value);
        // Sorted, so that the order in which the devices answered does not matter.
        values.sort();
        return values;
    }
};

// Gives a case a queue bound to loopback, with an empty device list attached and responders that
// the case adds itself. The queue keeps a plain pointer to the list, so TearDown ends it before
// the members are destroyed.
class Taskline : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zemptest::EnsureApp(); }

    void SetUp() override
    {
        ASSERT_TRUE(responders.Bind());
        queue = CmdQueue_Init("127.0.0.1");
        ASSERT_NE(queue, nullptr);
        CmdQueue_AttachCtrl(queue, &list);
    }

    // Drops a discovery's request still due (see ExitRightAfterADiscoveryEndsAtOnce).
    void TearDown() override { CmdQueue_Exit(queue); }

    ZempResponder &AddResponder(const ZempDeviceSettings &settings)
    {
        devices.push_back(std::make_unique<ZempResponder>(settings));
        responders.AddDevice(devices.back().get());
        return *devices.back();
    }

    // Addresses from `start` for the selected rows, then their reboot.
    int SetIp(const char *start)
    {
        // In 10 ms units: rows get up to 50 + 30, or 800 ms, to answer, then up to 600 ms in the
        // second wait, and the final wait is 500 ms.
        return CmdQueue_SetIP(queue, start, "255.255.0.0", 50, 30, 30, 50);
    }

    DeviceList list;
    ZempResponderSocket responders;
    std::vector<std::unique_ptr<ZempResponder>> devices;
    CDeviceCmdQueue *queue = nullptr;
};

TEST(TasklineDriver, ExportsItsEntryPointsByName)
{
    // Loads the built library as the host does, so a name that hidden visibility or C++ mangling
    // changed would not be found.
    void *driver = dlopen(AW_DIST_DIR "/driver/libtaskline.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(driver, nullptr) << dlerror();
    for (const char *name : {"CmdQueue_Init", "CmdQueue_Exit", "CmdQueue_GetCmdCAPS",
                             "CmdQueue_AttachCtrl", "CmdQueue_SendDiscover", "CmdQueue_SetIP"})
        EXPECT_NE(dlsym(driver, name), nullptr) << name;
    auto caps = reinterpret_cast<CmdQueueGetCmdCapsFn>(dlsym(driver, "CmdQueue_GetCmdCAPS"));
    char scratch[64] = {};
    caps(scratch);
    dlclose(driver);
}

TEST(TasklineDriver, InitWithoutAUsableAddressGivesNoQueue)
{
    zemptest::EnsureApp();
    EXPECT_EQ(CmdQueue_Init("10.77.0.1"), nullptr);
}

TEST_F(Taskline, DiscoveryReportsEveryDeviceWithSevenValues)
{
    AddResponder(Device("0000000000A1", "10.0.0.11"));
    AddResponder(Device("0000000000A2", "10.0.0.12"));
    AddResponder(Device("0000000000A3", "10.0.0.13"));
    Discovered found;
    QElapsedTimer clock;
    clock.start();
    // 30 units are 300 ms; the 10 ms below that allows for timer tolerance. The queue looks at its
    // timer every 100 ms, so the call may end a slice late.
    CmdQueue_SendDiscover(queue, &Discovered::Callback, 30, 0, &found);
    EXPECT_GE(clock.elapsed(), 290);
    EXPECT_LT(clock.elapsed(), 1500);

    ASSERT_EQ(found.devices.size(), 3);
    for (const auto &device : found.devices) {
        ASSERT_EQ(device.size(), 7);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(device[i].index, i);
            EXPECT_EQ(device[i].status, 0);
        }
    }
    EXPECT_EQ(found.Values(0), QStringList({"Access point A1", "Access point A2", "Access point A3"}));
    EXPECT_EQ(found.Values(1), QStringList({"TRV-4610", "TRV-4610", "TRV-4610"}));
    EXPECT_EQ(found.Values(2), QStringList({"2.0.1", "2.0.2", "2.0.3"}));
    EXPECT_EQ(found.Values(3), QStringList({"0000000000A1", "0000000000A2", "0000000000A3"}));
    EXPECT_EQ(found.Values(4), QStringList({"10.0.0.11", "10.0.0.12", "10.0.0.13"}));
    EXPECT_EQ(found.Values(5), QStringList({"255.255.255.0", "255.255.255.0", "255.255.255.0"}));
    EXPECT_EQ(found.Values(6), QStringList({"Floor 1", "Floor 2", "Floor 3"}));
}

// Closing the queue right after a discovery does not wait for the
// discovery's request to run out: no event is handled during the exit.
TEST_F(Taskline, ExitRightAfterADiscoveryEndsAtOnce)
{
    AddResponder(Device("0000000000A1", "10.0.0.11"));
    Discovered found;
    // The wait is 200 ms but the request lives for 1.2 s, so about 1 s of it is still due at the
    // exit.
    CmdQueue_SendDiscover(queue, &Discovered::Callback, 20, 0, &found);
    ASSERT_EQ(found.devices.size(), 1);
    bool eventHandled = false;
    // Fires in the first event loop that runs, so it would give away one started by the exit.
    QTimer::singleShot(0, [&eventHandled] { eventHandled = true; });
    CmdQueue_Exit(queue);
    // TearDown exits the queue again, and deleting null does nothing.
    queue = nullptr;
    EXPECT_FALSE(eventHandled) << "the exit ran an event loop while waiting";
    EXPECT_TRUE(zemptest::PumpUntil([&eventHandled] { return eventHandled; }, 5000));
    EXPECT_EQ(found.devices.size(), 1);
}

TEST_F(Taskline, RepliesInTheSecondAfterTheCallStillReachTheHost)
{
    FakeDevice device;
    device.answer = [&device](const QByteArray &request) {
        // The call lasts about 200 to 300 ms and the request 1.2 s, so a reply at 400 ms falls
        // between the two. The request is captured by value because it is used after the answer
        // function has returned.
        QTimer::singleShot(400, &device.socket, [&device, request] {
            device.Send(Finish(ReplyTo(request, 0, Hex("0000000000A1")) + Hex("03010005 0009 545256")));
        });
        return QList<QByteArray>();
    };
    Discovered found;
    CmdQueue_SendDiscover(queue, &Discovered::Callback, 20, 0, &found);
    EXPECT_TRUE(found.devices.isEmpty());
    zemptest::PumpUntil([&found] { return !found.devices.isEmpty(); }, 5000);
    ASSERT_EQ(found.devices.size(), 1);
    EXPECT_EQ(found.devices[0][1].value, "TRV");
}

TEST_F(Taskline, RepeatedPassesNameTheManagedDevices)
{
    AddResponder(Device("0000000000A1", "10.0.0.11"));
    AddResponder(Device("0000000000A2", "10.0.0.12"));
    FakeDevice sniffer;
    // None of the rows is selected: what names a device in the second pass is a type other than 0,
    // so 1 and 4 count and B0 does not.
    list.Add("10.0.0.11", "0000000000A1", false, 1);
    list.Add("10.0.0.50", "0000000000B0", false, 0);
    list.Add("10.0.0.12", "0000000000A2", false, 4);

    Discovered found;
    for (int pass = 0; pass < 2; ++pass)
        CmdQueue_SendDiscover(queue, &Discovered::Callback, 20, pass > 0, &found);
    EXPECT_EQ(found.devices.size(), 4) << "both devices answer both passes";

    ASSERT_EQ(sniffer.requests.size(), 2);
    EXPECT_EQ(sniffer.requests[0].size(), 36);
    EXPECT_EQ(sniffer.requests[1].mid(36),
              Hex("03 01 0007 000C 0000000000A1  03 01 0007 000C 0000000000A2"));
    // Two MAC variables of 12 bytes on top of 36 make 60, or 003C in the length field.
    EXPECT_EQ(sniffer.requests[1].mid(6, 2), Hex("003C"));
}

TEST_F(Taskline, AValueADeviceLeftOutIsMissingNotTheLastDevicesValue)
{
    FakeDevice device;
    device.answer = [](const QByteArray &request) {
        const QByteArray common = Hex("03010005 0009 545256") + Hex("03010008 000A 0A000001");
        // Both replies carry the model name and address, but just the first has a location. Its
        // "Hall" would show up for the second device if the values were not cleared between
        // replies.
        return QList<QByteArray>{
            Finish(ReplyTo(request, 0, Hex("0000000000A1")) + common + Hex("0301000D 000A 48616C6C")),
            Finish(ReplyTo(request, 0, Hex("0000000000A2")) + common)};
    };
    Discovered found;
    CmdQueue_SendDiscover(queue, &Discovered::Callback, 20, 0, &found);
    ASSERT_EQ(found.devices.size(), 2);
    EXPECT_EQ(found.devices[0][6].status, 0);
    EXPECT_EQ(found.devices[0][6].value, "Hall");
    EXPECT_EQ(found.devices[1][6].status, 1);
    EXPECT_EQ(found.devices[1][6].value, QString());
    EXPECT_EQ(found.devices[1][1].value, "TRV");
}

TEST_F(Taskline, SetIpGivesConsecutiveAddressesAndRebootsEachDevice)
{
    ZempResponder &a = AddResponder(Device("0000000000A1", "10.0.0.11"));
    ZempResponder &b = AddResponder(Device("0000000000A2", "10.0.0.12"));
    const int rowA = list.Add("10.0.0.11", "0000000000A1", true);
    list.Add("10.0.0.21", "0000000000C0", false);
    // From .20 the first row gets .20; .21 is in the list, though not selected, so this row gets
    // .22.
    const int rowB = list.Add("10.0.0.12", "0000000000A2", true);

    EXPECT_EQ(SetIp("10.0.0.20"), 1);
    EXPECT_EQ(a.Settings().ipAddress, "10.0.0.20");
    EXPECT_EQ(b.Settings().ipAddress, "10.0.0.22") << ".21 belongs to another row";
    EXPECT_EQ(b.Settings().netmask, "255.255.0.0");
    EXPECT_EQ(a.RebootCount(), 1);
    EXPECT_EQ(b.RebootCount(), 1);
    for (int row : {rowA, rowB}) {
        EXPECT_EQ(list.Cell(row, Col::Progress), "OK");
        EXPECT_EQ(list.Cell(row, Col::Operation), "Reset");
        EXPECT_EQ(list.Cell(row, Col::Retries), "0");
        EXPECT_EQ(list.Cell(row, Col::Netmask), "255.255.0.0");
    }
    EXPECT_EQ(list.Cell(rowA, Col::IpAddress), "10.0.0.20");
    EXPECT_EQ(list.Cell(rowB, Col::IpAddress), "10.0.0.22");
    EXPECT_TRUE(list.messages.isEmpty()) << list.messages.join('\n').toStdString();
}

TEST_F(Taskline, TakenAddressesAreSkippedAndTheRangeWrapsWithoutPassing254)
{
    ZempResponder &a = AddResponder(Device("0000000000A1", "10.0.0.11"));
    ZempResponder &b = AddResponder(Device("0000000000A2", "10.0.0.12"));
    ZempResponder &c = AddResponder(Device("0000000000A3", "10.0.0.13"));
    list.Add("10.0.0.11", "0000000000A1", true);
    list.Add("10.0.0.12", "0000000000A2", true);
    list.Add("10.0.0.254", "0000000000C0", false);
    list.Add("10.0.0.13", "0000000000A3", true);

    // The walk is .253 for the first row, .254 taken, then .1 and .2 for the others.
    EXPECT_EQ(SetIp("10.0.0.253"), 1);
    EXPECT_EQ(a.Settings().ipAddress, "10.0.0.253");
    EXPECT_EQ(b.Settings().ipAddress, "10.0.0.1");
    EXPECT_EQ(c.Settings().ipAddress, "10.0.0.2");

    // Moves the listed addresses out of the way, so that .254, held by the third row until now, is
    // free for a second run.
    list.rows[0].cells[Col::IpAddress] = "10.0.0.5";
    list.rows[1].cells[Col::IpAddress] = "10.0.0.6";
    list.rows[2].cells[Col::IpAddress] = "10.0.0.7";
    list.rows[3].selected = false;
    // The first row gets .254 and the number becomes 255, which turns into 1 for the next row.
    EXPECT_EQ(SetIp("10.0.0.254"), 1);
    EXPECT_EQ(a.Settings().ipAddress, "10.0.0.254");
    EXPECT_EQ(b.Settings().ipAddress, "10.0.0.1") << "after .254 comes .1, never .255";
}

TEST_F(Taskline, AnExhaustedRangeStopsBeforeAnythingIsSent)
{
    FakeDevice sniffer;
    for (int n = 1; n <= 254; ++n)
        list.Add(QString("10.0.0.%1").arg(n), QString("0000000001%1").arg(n, 2, 16, QChar('0')), false);
    // The one selected row lies outside the range, since a row's own address would count as free
    // for it.
    list.Add("192.168.0.1", "0000000000A1", true);

    // Tries .20 to .254, then .1 to .19 and .20 again before giving up.
    EXPECT_EQ(SetIp("10.0.0.20"), 0);
    ASSERT_EQ(list.messages.size(), 1);
    EXPECT_TRUE(list.messages[0].startsWith("Error: No free IP address left"))
        << list.messages[0].toStdString();
    EXPECT_EQ(list.rows.last().cells[Col::Progress], QString());
    // A request sent meanwhile would reach the sniffer before one sent now.
    Discovered found;
    CmdQueue_SendDiscover(queue, &Discovered::Callback, 20, 0, &found);
    ASSERT_TRUE(zemptest::PumpUntil([&sniffer] { return !sniffer.requests.isEmpty(); }, 5000));
    EXPECT_EQ(sniffer.requests.size(), 1);
    EXPECT_EQ(sniffer.requests[0].size(), 36) << "the discovery's request";
}

TEST_F(Taskline, WrongPasswordIsRetriedOnceThenShownWithoutTheTag)
{
    ZempResponder &a = AddResponder(Device("0000000000A1", "10.0.0.11", "right"));
    FakeDevice sniffer;
    const int row = list.Add("10.0.0.11", "0000000000A1", true);

    // The list has "pw" where the device wants "right". The first refusal lowers Retries from "1"
    // to "0" and sends again; the second ends the row, which is then not pending, so its reset is
    // skipped.
    EXPECT_EQ(SetIp("10.0.0.30"), 1);
    EXPECT_EQ(sniffer.requests.size(), 2) << "one Set IP and its retry; no reset";
    EXPECT_EQ(list.Cell(row, Col::Progress), " Password Error!");
    EXPECT_EQ(list.Cell(row, Col::Operation), "Set IP");
    EXPECT_EQ(list.Cell(row, Col::IpAddress), "10.0.0.11");
    // Two spaces: one ends the prefix, the other follows the tag that was cut off.
    EXPECT_EQ(list.lines, QStringList({"0000000000A1 Zemp Ack: Set IP  Password Error!"}));
    EXPECT_EQ(a.Settings().ipAddress, "10.0.0.11");
    EXPECT_EQ(a.RebootCount(), 0);
}

TEST_F(Taskline, AFailedResetShowsItsResultNotOk)
{
    // The reset is keyed with the access name followed by the password.
    ZempResponder &a = AddResponder(Device("0000000000A1", "10.0.0.11", "pw"));
    // Set IP is keyed with "pw" and accepted; the reset is keyed with "adminpw" and refused, at
    // the retry as well. The result text takes the place of "..", so the later "OK" mark does not
    // apply.
    const int row = list.Add("10.0.0.11", "0000000000A1", true, 1, "admin", "pw");

    EXPECT_EQ(SetIp("10.0.0.30"), 1);
    EXPECT_EQ(a.Settings().ipAddress, "10.0.0.30");
    EXPECT_EQ(a.RebootCount(), 0);
    EXPECT_EQ(list.Cell(row, Col::Operation), "Reset");
    EXPECT_EQ(list.Cell(row, Col::Progress), " Password Error!");
}

TEST_F(Taskline, ASilentDeviceEndsWithNoResponse)
{
    const int row = list.Add("10.0.0.11", "0000000000A9", true);
    // No responder has this MAC. After the 800 ms wait the row ends as unanswered, nothing is
    // pending, and the queue drops its remaining entries. The return is still 1, as an address was
    // free.
    EXPECT_EQ(SetIp("10.0.0.40"), 1);
    EXPECT_EQ(list.Cell(row, Col::Progress), "No Response!");
    EXPECT_EQ(list.Cell(row, Col::IpAddress), "10.0.0.11");
}

TEST_F(Taskline, AReplyForARowNoLongerSelectedIsAnUnknownDevice)
{
    AddResponder(Device("0000000000A1", "10.0.0.11"));
    const int row = list.Add("10.0.0.11", "0000000000A1", true);
    // SendSetIp writes the Operation cell before it sends, so the row is deselected by the time
    // the reply is matched against the selected rows.
    list.onSet = [&](int r, int column, const QString &text) {
        if (r == row && column == Col::Operation && text == "Set IP")
            list.rows[r].selected = false;
    };
    EXPECT_EQ(SetIp("10.0.0.30"), 1);
    EXPECT_EQ(list.messages, QStringList({"Error: Unknown device: 0000000000A1"}));
    EXPECT_EQ(list.Cell(row, Col::IpAddress), "10.0.0.11");
}

TEST_F(Taskline, AMalformedMacIsShownAndMarkedUnsuccessful)
{
    // Ten digits instead of twelve: the send throws, the message box gets the text with its tag,
    // and the row is marked at once without a wait for a reply.
    const int row = list.Add("10.0.0.11", "00000000A1", true);
    EXPECT_EQ(SetIp("10.0.0.30"), 1);
    EXPECT_EQ(list.messages.value(0), "(NvZEMP) Bad MAC address!");
    EXPECT_EQ(list.Cell(row, Col::Progress), "Unsuccess!");
}

} // namespace
