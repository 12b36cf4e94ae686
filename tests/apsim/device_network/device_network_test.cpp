// Simulated access points on a network besides loopback: the namespace of
// tests/apsim/in-device-network, where 10.77.0.0/16 belongs to this host.
// The simulator accepts only addresses of that network (or loopback), the
// device view discovers the devices there, and Set IP through its dialog
// moves one to another 10.77 address where it answers SNMP again.

#include "app/inventory/device_commands.h"
#include "app/inventory/device_discovery.h"
#include "app/inventory/device_table_view.h"
#include "app/inventory/group_view.h"
#include "app/inventory/set_ip_dlg.h"
#include "common/snmp/snmp_session.h"
#include "app/inventory/tests/inventory_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QProcess>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

// Brings both sides of a comparison to one form: "02:4e:56:00:00:01" becomes "024E56000001", which
// is how the test looks up the text of the view's MAC column. Text that already has this form
// passes through unchanged.
QString MacKey(const QString &mac)
{
    QString key = mac.toUpper();
    key.remove(QLatin1Char(':'));
    return key;
}

// sysName.0 of an agent through net-snmp's snmpget; "" without an answer.
QString SnmpGetName(const QString &ip, int port)
{
    QProcess get;
    // No retry (-r0) and a two second timeout (-t2) let a silent agent fail in about two seconds,
    // well within the ten second wait below. -Oqv prints the value alone, so only the quotes
    // around a string are left to strip.
    get.start(QStringLiteral("snmpget"),
              {QStringLiteral("-v2c"), QStringLiteral("-c"), QStringLiteral("public"), QStringLiteral("-r0"),
               QStringLiteral("-t2"), QStringLiteral("-Oqv"), QStringLiteral("%1:%2").arg(ip).arg(port),
               QStringLiteral("1.3.6.1.2.1.1.5.0")});
    // An agent that does not answer makes snmpget exit with a non-zero code. A tool that cannot be
    // started ends here too, so an empty result alone does not tell the two apart.
    if (!get.waitForFinished(10000) || get.exitCode() != 0)
        return QString();
    return QString::fromUtf8(get.readAllStandardOutput()).trimmed().remove(QLatin1Char('"'));
}

} // namespace

// Tries the edges of the address check: private addresses that lie on no interface here must fail
// just as public and multicast ones do.
TEST(DeviceNetworkTest, FirstAddressMustBeLoopbackOrTheLocalPrivateNetwork)
{
    struct Case
    {
        const char *first;
        bool starts;
    } cases[] = {
        {"127.1.0.1", true},
        {"10.77.1.1", true},
        {"10.77.255.1", true},
        {"10.78.0.1", false},      // private, but on no interface here
        {"192.168.77.1", false},
        {"8.8.8.8", false},        // not private
        {"224.0.0.1", false},
    };
    // Each case gets a simulator of its own, which goes out of scope before the next one starts. A
    // refused case has no devices to look at, so the address is compared only after an expected
    // start.
    for (const Case &c : cases) {
        apsim::SimulatorOptions options(1, {QStringLiteral("TRV-4610")});
        options.firstAddress = QLatin1String(c.first);
        apsim::SimulatorProcess sim(options);
        EXPECT_EQ(sim.Start(), c.starts) << c.first << ": " << sim.LastError().toStdString();
        if (c.starts) {
            EXPECT_EQ(sim.Devices().value(0).Ip(), QLatin1String(c.first));
        }
    }
}

TEST(DeviceNetworkTest, GeneratedDevicesStayInsideTheNetwork)
{
    apsim::SimulatorOptions options(3, {QStringLiteral("TRV-6830")});
    options.firstAddress = QStringLiteral("10.77.255.253");
    apsim::SimulatorProcess sim(options);
    // .253, .254, then the network ends (10.77.255.255 is its broadcast).
    EXPECT_FALSE(sim.Start());

    apsim::SimulatorOptions inside(2, {QStringLiteral("TRV-6830")});
    inside.firstAddress = QStringLiteral("10.77.1.1");
    apsim::SimulatorProcess fits(inside);
    ASSERT_TRUE(fits.Start()) << fits.LastError().toStdString();
    // Added later: an address of the network (or loopback) is taken, one
    // outside both refused.
    EXPECT_EQ(fits.AddDevices(1, QStringLiteral("TRV-6830"), {QStringLiteral("ip=127.3.0.1")}).value(0),
              QStringLiteral("127.3.0.1"));
    EXPECT_EQ(fits.AddDevices(1, QStringLiteral("TRV-6830"), {QStringLiteral("ip=10.77.3.1")}).value(0),
              QStringLiteral("10.77.3.1"));
    EXPECT_TRUE(fits.AddDevices(1, QStringLiteral("TRV-6830"), {QStringLiteral("ip=10.78.3.1")}).isEmpty());
    EXPECT_TRUE(fits.AddDevices(1, QStringLiteral("TRV-6830"), {QStringLiteral("ip=172.16.0.1")}).isEmpty());
}

TEST(DeviceNetworkTest, TrapsReachTheNetworkButGoNowhereElse)
{
    apsim::SimulatorOptions options(1, {QStringLiteral("TRV-4610")});
    options.firstAddress = QStringLiteral("10.77.2.1");
    apsim::SimulatorProcess sim(options);
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    const apsim::SimulatedDevice device = sim.Devices().value(0);
    EXPECT_EQ(device.Value(QStringLiteral("mask")), QStringLiteral("255.255.0.0"));
    EXPECT_EQ(device.Value(QStringLiteral("gateway")), QStringLiteral("10.77.0.1"));

    QUdpSocket manager;
    // Port 0 lets the system choose a free port, so the test needs no privilege for port 162 and
    // meets no other listener. The target text can therefore be built only after the bind.
    ASSERT_TRUE(manager.bind(QHostAddress(QStringLiteral("10.77.0.1")), 0));
    const QString target = QStringLiteral("10.77.0.1:%1").arg(manager.localPort());
    ASSERT_TRUE(sim.SendTrap(device.Ip(), QStringLiteral("v2c"), target, QStringLiteral("coldStart")));
    // This must be an ASSERT: without a waiting datagram pendingDatagramSize() is -1, which is no
    // size for the buffer below.
    ASSERT_TRUE(awtest::PumpUntil([&] { return manager.hasPendingDatagrams(); }, 5000));
    QHostAddress from;
    QByteArray datagram(static_cast<int>(manager.pendingDatagramSize()), '\0');
    manager.readDatagram(datagram.data(), datagram.size(), &from);
    // The sender has to be the device's own address, not merely some address of this host, since a
    // manager tells devices apart by it.
    EXPECT_EQ(from.toString(), device.Ip());

    for (const char *elsewhere : {"10.78.0.1:162", "192.168.1.1:162", "8.8.8.8:162"}) {
        EXPECT_FALSE(sim.SendTrap(device.Ip(), QStringLiteral("v2c"), QLatin1String(elsewhere),
                                  QStringLiteral("coldStart")))
            << elsewhere;
    }
    // Only the one delivered trap counts; the three refused targets leave the counter as it was.
    EXPECT_EQ(sim.Counters().value(QStringLiteral("traps")), 1u);
}

class DeviceNetworkViewTest : public ::testing::Test
{
protected:
    // The GUI application has to exist before the test builds its view, and the SNMP session
    // before anything is sent. A failed ASSERT here makes gtest skip the test body but still run
    // TearDown.
    void SetUp() override
    {
        invtest::EnsureGuiApp();
        ASSERT_TRUE(InitSnmpSession(host.home.Path(), QString()));
    }

    void TearDown() override
    {
        // The view goes first, while the SNMP session it works with is still open. Left to the
        // fixture's destructor, it would outlive the session.
        view.reset();
        ExitSnmpSession();
    }

    invtest::TestHost host;
    invtest::FrameCapture frame;
    // Empty until the test has set the SNMP port and loaded the plugins on the host, then built
    // from that host.
    std::unique_ptr<CGroupView> view;
};

// Follows one device through the whole path: found by discovery, moved through the dialog, then
// checked in the view's row, in the database, in the simulator and on the wire.
TEST_F(DeviceNetworkViewTest, DiscoveryAndSetIpOnTheDeviceNetwork)
{
    apsim::SimulatorOptions options(4, {QStringLiteral("TRV-4610"), QStringLiteral("TRV-6830")});
    options.firstAddress = QStringLiteral("10.77.1.1");
    options.zemp = true;
    // A one second reboot keeps the move well inside the 20 and 10 second waits further down.
    options.rebootSeconds = 1;
    apsim::SimulatorProcess sim(options);
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    host.options.snmpPort = sim.SnmpPort();
    host.LoadPlugins({QStringLiteral("TRV-6830/ZEMPAuthentication=md5")});
    host.LoadTaskline();
    view = std::make_unique<CGroupView>(host);

    view->Discovery().DiscoverDevices();
    // The loop below reads rows 0 to 3, so a wrong count has to stop the test here.
    ASSERT_EQ(view->Model()->rowCount(), 4);
    QHash<QString, QString> ipByMac;
    // Keyed by MAC address because the rows need not come in the simulator's order, and because
    // the MAC address stays the same when the IP address changes.
    for (const apsim::SimulatedDevice &device : sim.Devices())
        ipByMac.insert(MacKey(device.Mac()), device.Ip());
    for (int row = 0; row < 4; ++row) {
        const QString mac = view->Model()->Text(row, DeviceColumn::MacAddress);
        // Checked before the lookup, since operator[] on this hash would quietly insert an empty
        // address for an unknown MAC.
        ASSERT_TRUE(ipByMac.contains(mac)) << mac.toStdString();
        EXPECT_EQ(view->Model()->Text(row, DeviceColumn::IpAddress), ipByMac[mac]);
        EXPECT_EQ(view->Model()->Text(row, DeviceColumn::NetMask), QStringLiteral("255.255.0.0"));
    }

    // Set IP through the dialog, as a user does it: the dialog reads the
    // gateway, and the new address is one of the device network.
    const int row = 0;
    const QString mac = view->Model()->Text(row, DeviceColumn::MacAddress);
    const QString oldIp = ipByMac[mac];
    const QString newIp = QStringLiteral("10.77.5.10");
    QString gatewaySeen;
    // The handler has to be in place before OnSetIp() opens the dialog, because it is what fills
    // in and closes it.
    invtest::Modal modal([&](QDialog *dialog) {
        auto *setIp = static_cast<CSetIPDlg *>(dialog);
        // The gateway field is read only once the dialog has stopped waiting. A timeout is not
        // checked here; it would show up as a wrong gatewaySeen below.
        awtest::PumpUntil([&] { return !setIp->IsWaiting(); }, 5000);
        gatewaySeen = setIp->GatewayField();
        setIp->SetFields(newIp, QStringLiteral("255.255.0.0"), gatewaySeen);
        setIp->accept();
        return setIp->result();
    });
    invtest::SelectRows(*view, {row});
    view->Commands().OnSetIp();
    EXPECT_TRUE(modal.messages.isEmpty()) << modal.messages.join(u'\n').toStdString();
    EXPECT_EQ(gatewaySeen, QStringLiteral("10.77.0.1"));
    // The change is still pending when OnSetIp() returns; pumping events lets it finish before the
    // row is checked.
    ASSERT_TRUE(awtest::PumpUntil([&] { return view->Commands().PendingSetIpCount() == 0; }, 20000));

    // The row is looked up again by MAC address instead of reusing the old row number.
    const int moved = view->Model()->FindRowByMac(mac);
    EXPECT_EQ(view->Model()->Text(moved, DeviceColumn::Action), QStringLiteral("OK"));
    EXPECT_EQ(view->Model()->Text(moved, DeviceColumn::IpAddress), newIp);
    EXPECT_EQ(invtest::DeviceValue(*host.db, mac, QStringLiteral("IPAddress")).toString(), newIp);
    QString simIp;
    for (const apsim::SimulatedDevice &device : sim.Devices()) {
        if (MacKey(device.Mac()) == mac)
            simIp = device.Ip();
    }
    EXPECT_EQ(simIp, newIp);
    // Reachable at the new address once the reboot is over; silent at the old.
    EXPECT_TRUE(awtest::PumpUntil([&] { return !SnmpGetName(newIp, sim.SnmpPort()).isEmpty(); }, 10000));
    // Comes after the new address has answered, so an empty name here means that the old address
    // is silent, not that snmpget does not work.
    EXPECT_TRUE(SnmpGetName(oldIp, sim.SnmpPort()).isEmpty());
}
