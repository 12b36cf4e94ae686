/*
 * Runs ZEMP requests and device discovery over loopback against simulated devices and checks that
 * the answers come out as Qt signals. A test hands the adapter's static Callback() and its
 * UserData() to the client or the command queue, then pumps events until the signal has come. The
 * fixture binds the responder socket and adds one device before each test. The tests also cover a
 * receiver, and an adapter, destroyed between the request and its reply.
 */
#include "app/core/taskline_adapter.h"
#include "app/core/zemp_adapter.h"

#include "app_test_support.h"
#include "tests/zemp_responder/zemp_responder.h"
#include "zemp/zemp_value_codec.h"
#include "zemp/zemp_wire.h"

#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

ZempDeviceSettings Device(const QString &mac, const QString &ip)
{
    ZempDeviceSettings s;
    s.mac = mac;
    s.ipAddress = ip;
    s.netmask = QStringLiteral("255.255.255.0");
    s.gateway = QStringLiteral("10.0.0.254");
    s.description = QStringLiteral("Access point");
    s.modelName = QStringLiteral("TRV-4610");
    s.firmwareVersion = QStringLiteral("3.20");
    s.location = QStringLiteral("Lobby");
    return s;
}

// Each test runs in a network namespace of its own with only loopback up.
class ZempAdapterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        ASSERT_TRUE(responders.Bind());
        device = std::make_unique<ZempResponder>(Device(QStringLiteral("001122334455"), QStringLiteral("10.0.0.5")));
        responders.AddDevice(device.get());
    }

    // A get request for one item, the gateway address. The list goes out without a value, and the
    // reply is written into the same list, so it has to outlive the request.
    static ZEMPVarlist GatewayGet()
    {
        ZEMPVarlist list;
        list.Append(1, QStringLiteral("000a"), QStringLiteral("GateWay Address"), ZempValue::IpAddress, 3);
        list.SetCommand(ZempWire::kGet);
        return list;
    }

    ZempResponderSocket responders;
    std::unique_ptr<ZempResponder> device;
};

} // namespace

TEST_F(ZempAdapterTest, RepliesArriveAsQueuedSignals)
{
    AlZEMPClient client;
    client.SetRequestMode(AlZEMPClient::Broadcast, QStringLiteral("127.0.0.1"));
    CZempAdapter adapter;
    QList<NvZEMPError> results;
    QList<QStringList> values;
    // Connected without a context object, so the lambda runs directly where the signal is emitted,
    // and the locals it fills must outlive the adapter's last signal.
    QObject::connect(&adapter, &CZempAdapter::ReplyReceived, [&](const NvZEMPError &r, const QStringList &v) {
        results << r;
        values << v;
    });
    ZEMPVarlist list = GatewayGet();
    client.SendRequest(QStringLiteral("001122334455"), &list, CZempAdapter::Callback(), 100, adapter.UserData());
    ASSERT_TRUE(awtest::PumpUntil([&] { return !results.isEmpty(); }, 5000));
    EXPECT_EQ(results[0].code, 0);
    EXPECT_EQ(results[0].mac, QStringLiteral("001122334455"));
    EXPECT_EQ(values[0], QStringList{QStringLiteral("10.0.0.254")});
}

TEST_F(ZempAdapterTest, AWindowClosedMeanwhileReceivesNothing)
{
    AlZEMPClient client;
    client.SetRequestMode(AlZEMPClient::Broadcast, QStringLiteral("127.0.0.1"));
    auto adapter = std::make_unique<CZempAdapter>();
    int received = 0;
    int emitted = 0;
    auto *window = new QObject;
    QObject::connect(adapter.get(), &CZempAdapter::ReplyReceived, window, [&] { ++received; });
    // Hears the same signal, so it shows when the window would have.
    QObject::connect(adapter.get(), &CZempAdapter::ReplyReceived, [&] { ++emitted; });
    ZEMPVarlist first = GatewayGet();
    client.SendRequest(QStringLiteral("001122334455"), &first, CZempAdapter::Callback(), 100, adapter->UserData());
    // Deleted right after sending, before events are pumped. Qt drops the connection that has the
    // window as its context, so the count in `received` has to stay 0.
    delete window;
    EXPECT_TRUE(awtest::PumpUntil([&] { return emitted == 1; }, 5000));
    EXPECT_EQ(received, 0);
    // The adapter itself gone before the reply.
    ZEMPVarlist second = GatewayGet();
    client.SendRequest(QStringLiteral("001122334455"), &second, CZempAdapter::Callback(), 100, adapter->UserData());
    // The request still holds this adapter's user data, so the reply calls back with a token whose
    // adapter is gone.
    adapter.reset();
    // No signal can tell of the reply now. The gateway value appearing in the list shows that it
    // came in and was handled.
    awtest::PumpUntil([&] { return second.GetItemValue(0) == QStringLiteral("10.0.0.254"); }, 5000);
    EXPECT_EQ(second.GetItemValue(0), QStringLiteral("10.0.0.254"));
}

TEST_F(ZempAdapterTest, DiscoveredDevicesArriveAsQueuedSignals)
{
    // Together with the fixture's own device this makes the two that discovery has to find.
    auto second = std::make_unique<ZempResponder>(Device(QStringLiteral("0011223344AA"), QStringLiteral("10.0.0.6")));
    responders.AddDevice(second.get());
    CDeviceCmdQueue *queue = CmdQueue_Init("127.0.0.1");
    ASSERT_NE(queue, nullptr);
    CTasklineAdapter adapter;
    QList<QList<DiscoveredValue>> devices;
    QObject::connect(&adapter, &CTasklineAdapter::DeviceDiscovered,
                     [&](int status, const QList<DiscoveredValue> &values) {
                         EXPECT_EQ(status, 0);
                         devices << values;
                     });
    CmdQueue_SendDiscover(queue, CTasklineAdapter::Callback(), 30, 0, adapter.UserData());
    ASSERT_TRUE(awtest::PumpUntil([&] { return devices.size() == 2; }, 5000));
    QStringList addresses;
    for (const auto &values : devices) {
        // Checked before the indexing below: value 1 is the model name, value 4 the IP address.
        ASSERT_EQ(values.size(), 7);
        addresses << values[4].value;
        EXPECT_EQ(values[1].value, QStringLiteral("TRV-4610"));
    }
    // The devices may answer in either order, so the addresses are sorted before they are
    // compared.
    addresses.sort();
    EXPECT_EQ(addresses, (QStringList{QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.6")}));
    CmdQueue_Exit(queue);   // drops the discovery's request still due
}
