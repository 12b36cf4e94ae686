// The device view against simulated access points (tests/apsim): discovery
// over ZEMP and over an SNMP address range, address changes and reboots over
// ZEMP at each security level, the Set IP dialog's gateway, and the
// Properties dialog's location. Each case runs in a network namespace of its
// own (ZEMP broadcasts).

#include "common/text_cipher.h"
#include "app/core/airwarden_app.h"
#include "app/core/main_frame.h"
#include "app/core/view_registry.h"
#include "app/inventory/adv_discover_dlg.h"
#include "app/inventory/device_properties_dlg.h"
#include "app/core/main_frame_protocol.h"
#include "app/inventory/device_commands.h"
#include "app/inventory/device_discovery.h"
#include "app/inventory/device_table_view.h"
#include "app/inventory/group_view.h"
#include "app/inventory/inventory_area.h"
#include "app/inventory/inventory_texts.h"
#include "app/inventory/plugin_entries.h"
#include "app/inventory/set_ip_dlg.h"
#include "app/inventory/set_ip_request.h"
#include "app/inventory/up_firmware_dlg.h"
#include "app/widgets/list_ctrl_ex.h"
#include "app/widgets/wait_dlg.h"
#include "common/controls/settings_page.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_session.h"
#include "platform/ftp_server.h"
#include "platform/app_paths.h"
#include "platform/profile.h"
#include "inventory_test_support.h"
#include "tests/apsim/simulator_process.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using invtest::DeviceValue;

namespace {

// The simulator writes a MAC with colons, while the list and DeviceTable hold twelve upper-case
// digits without them. For example 02:4e:56:00:00:02 becomes 024E56000002. Comparisons between a
// simulated device and a row go through this form, since a raw device MAC would match no row.
QString MacKey(const QString &mac)
{
    QString key = mac.toUpper();
    key.remove(QLatin1Char(':'));
    return key;
}

class InventoryDeviceTest : public ::testing::Test
{
protected:
    // The application object has to exist before a widget is made, so it comes first. The SNMP
    // session is kept under the test's own home folder. A failed assertion here makes GoogleTest
    // skip the test body, but TearDown still runs.
    void SetUp() override
    {
        invtest::EnsureGuiApp();
        ASSERT_TRUE(InitSnmpSession(host.home.Path(), QString()));
    }

    void TearDown() override
    {
        // The view goes while the SNMP session is still open, because its discovery and commands
        // work over that session. A test that stopped before Prepare leaves the pointer null, and
        // reset does nothing then.
        view.reset();
        ExitSnmpSession();
    }

    // Starts the simulator with ZEMP; the view comes with Prepare.
    void StartSimulator(int count, const QStringList &models)
    {
        apsim::SimulatorOptions options(count, models);
        options.zemp = true;
        options.rebootSeconds = 2;
        sim = std::make_unique<apsim::SimulatorProcess>(options);
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        // The clock starts once the simulator is up. SetIpAndRebootAtEachSecurityLevel compares
        // device uptimes with it to tell a restarted device from one that ran on.
        simStarted.start();
    }

    // TRV-6830 speaks ZEMP with MD5; TRX-4873 authenticates with the login
    // name and the password together.
    void Prepare()
    {
        // The port is known only after the simulator has started, so StartSimulator must come
        // before Prepare. The tests that change other host options, such as discoveryRetry or
        // rebootTime, do it before this call as well. Rows that a test wants in the list from the
        // start are stored beforehand, and the view shows them once it is built.
        host.options.snmpPort = sim->SnmpPort();
        host.LoadPlugins({QStringLiteral("TRV-6830/ZEMPAuthentication=md5"),
                          QStringLiteral("TRX-4873/AuthMethod=both")});
        host.LoadTaskline();
        view = std::make_unique<CGroupView>(host);
    }

    // Asks the simulator anew on each call, so a call after an address change gives the new
    // addresses. A SimulatedDevice taken earlier keeps the address it had then, and several tests
    // use that as the old value.
    QHash<QString, apsim::SimulatedDevice> DevicesByMac()
    {
        QHash<QString, apsim::SimulatedDevice> devices;
        for (const apsim::SimulatedDevice &device : sim->Devices())
            devices.insert(MacKey(device.Mac()), device);
        return devices;
    }

    // Counts rows instead of looking one up, because a lookup by MAC would hide a duplicate. A
    // result of 1 shows that a device seen twice was merged into its row; 0 means it is missing
    // and 2 means it was added again.
    int CountMac(const QString &mac) const
    {
        int n = 0;
        for (int row = 0; row < view->Model()->rowCount(); ++row)
            n += view->Model()->Text(row, DeviceColumn::MacAddress) == mac;
        return n;
    }

    // A DeviceTable row for a simulated device with its access password.
    int StoreDevice(const apsim::SimulatedDevice &device, const QString &accessName, const QString &password,
                    const QString &location = QStringLiteral("Lab"))
    {
        // The model stored is the name the device reports, which can differ from the simulator's
        // model: a simulated TRV-4610 reports TRV-9150. The password is passed in plain and stored
        // in the form StoredSecret gives. The return value is the one InsertDevice gives, the new
        // row's DeviceID.
        invtest::DeviceRow row;
        row.model = device.Value(QStringLiteral("model-name"));
        row.mac = MacKey(device.Mac());
        row.ip = device.Ip();
        row.mask = device.Value(QStringLiteral("mask"));
        row.accessName = accessName;
        row.accessPassword = StoredSecret(password);
        row.location = location;
        return invtest::InsertDevice(*host.db, row);
    }

    // An SNMP range discovery of 127.1.0.1 to .4, with a short pause per address.
    bool DiscoverRange()
    {
        // The modal handler has to be in place before AdvancedDiscover opens the range dialog, and
        // it casts without a check because this is the one dialog expected. Unlike
        // DiscoverDevices, AdvancedDiscover returns while the search is still running, so the
        // event loop is pumped until it ends. The result is false if it still runs after 20
        // seconds.
        view->Discovery().SetAddressPause(50);
        invtest::Modal modal([](QDialog *dialog) {
            auto *range = static_cast<CAdvDiscoverDlg *>(dialog);
            range->SetRange(QStringLiteral("127.1.0.1"), QStringLiteral("127.1.0.4"));
            range->accept();
            return range->result();
        });
        view->Discovery().AdvancedDiscover();
        return awtest::PumpUntil([this] { return !view->Discovery().IsDiscovering(); }, 20000);
    }

    // Waits until no address change is pending, whether the changes ended well or not, so the
    // caller still has to check the Action column. The count is also zero before a change was
    // started, so this belongs after SetIPForDevices.
    bool WaitForSetIp(int ms = 20000)
    {
        return awtest::PumpUntil([this] { return view->Commands().PendingSetIpCount() == 0; }, ms);
    }

    // Looks the row up each time, because a sort or a refill can move a device to another row
    // number.
    int Row(const QString &mac) const { return view->Model()->FindRowByMac(mac); }

    // Members are destroyed in reverse order, so the view goes before the frame capture, the
    // simulator and the host it was built on. Keep the view last when adding members.
    invtest::TestHost host;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    QElapsedTimer simStarted;
    invtest::FrameCapture frame;
    std::unique_ptr<CGroupView> view;
};

} // namespace

TEST_F(InventoryDeviceTest, DiscoversFiftyDevicesOfThreeModels)
{
    // The models are dealt out in turn: 50 is 3 times 16 plus 2, so the first two models get 17
    // devices and the third gets 16.
    StartSimulator(50, {QStringLiteral("TRV-4610"), QStringLiteral("TRV-6830"), QStringLiteral("TRX-5720")});
    Prepare();
    bool runningMeanwhile = false;
    // DiscoverDevices runs the event loop itself and returns when the discovery is over, so this
    // timer fires inside the call. The flag would stay false if the call blocked the event loop or
    // ended within 300 ms.
    QTimer::singleShot(300, [&] { runningMeanwhile = IsDiscoveryRunning(); });
    view->Discovery().DiscoverDevices();
    EXPECT_TRUE(runningMeanwhile);
    EXPECT_FALSE(IsDiscoveryRunning());

    const auto devices = DevicesByMac();
    // An ASSERT, not an EXPECT, because the loop below reads 50 rows by number.
    ASSERT_EQ(view->Model()->rowCount(), 50);
    EXPECT_EQ(invtest::CountRows(*host.db, QStringLiteral("SELECT * FROM DeviceTable")), 50);
    QHash<QString, int> models;
    for (int row = 0; row < 50; ++row) {
        const QString mac = view->Model()->Text(row, DeviceColumn::MacAddress);
        // Checked first because the operator on a const QHash gives back a default-made device for
        // a missing key. The comparisons below would then run against an empty device and hide the
        // real cause.
        ASSERT_TRUE(devices.contains(mac)) << mac.toStdString();
        const apsim::SimulatedDevice &device = devices[mac];
        ++models[view->Model()->Text(row, DeviceColumn::ModelName)];
        EXPECT_EQ(view->Model()->Text(row, DeviceColumn::IpAddress), device.Ip());
        EXPECT_EQ(view->Model()->Row(row).smallPicture, SmallPicture::ActiveUnmanaged);
        EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("IPAddress")).toString(), device.Ip());
        EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("ModelName")).toString(),
                  device.Value(QStringLiteral("model-name")));
        EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("FirmwareVer")).toString(),
                  device.Value(QStringLiteral("firmware")));
        EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("NetMask")).toString(), QStringLiteral("255.0.0.0"));
        EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("Location")).toString(), QStringLiteral("Test Lab"));
        EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("AccessName")).toString(), QStringLiteral("admin"));
        // A device new to the table gets Type 0, which the list shows with the active but
        // unmanaged picture. AKnownDeviceKeepsItsRowWhenItsAddressChanged has the counterpart,
        // where Type 1 stays and the picture is the managed one.
        EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("Type")).toInt(), 0);
        EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("IsActive")).toInt(), 1);
        // Loopback is a local subnet.
        EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("IsNoSubNet")).toInt(), 0);
        // The record behind the row carries the DeviceID of the stored row, so later commands on
        // the row reach the right entry.
        EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("DeviceID")).toInt(), view->Model()->Record(row).deviceId);
    }
    // The counts are by reported name, so the simulated TRV-4610 devices are found under TRV-9150
    // and the TRX-5720 devices under TRX-4873.
    EXPECT_EQ(models.value(QStringLiteral("TRV-9150")), 17);
    EXPECT_EQ(models.value(QStringLiteral("TRV-6830")), 17);
    EXPECT_EQ(models.value(QStringLiteral("TRX-4873")), 16);
    EXPECT_TRUE(frame.lines.contains(QStringLiteral("1|Discover Completed!")));
    EXPECT_TRUE(frame.messages.contains(WM_DEVICE_POLL_NOW));
    EXPECT_TRUE(host.history.contains(QStringLiteral("Group|Do discover")));
}

TEST_F(InventoryDeviceTest, TheRepeatedPassFindsADeviceAddedMeanwhile)
{
    StartSimulator(5, {QStringLiteral("TRV-6830")});
    // One retry means a second broadcast pass after the first. It has to be set before Prepare
    // builds the view.
    host.options.discoveryRetry = 1;
    Prepare();
    // Filled by the timer with the address of the new device. It stays empty if the timer never
    // fired or the simulator refused, which the ASSERT after the discovery catches.
    QString added;
    // The first broadcast is out by then; only the second pass can find it.
    QTimer::singleShot(500, [&] { added = sim->AddDevices(1, QStringLiteral("TRV-6830")).value(0); });
    view->Discovery().DiscoverDevices();
    ASSERT_FALSE(added.isEmpty());
    ASSERT_EQ(view->Model()->rowCount(), 6);
    // The first five devices can answer both passes, so this checks that a second answer updates
    // the row and adds none.
    for (const auto &[key, device] : DevicesByMac().asKeyValueRange())
        EXPECT_EQ(CountMac(key), 1) << key.toStdString();
    EXPECT_GE(view->FindRowByIp(added), 0);
    EXPECT_EQ(invtest::CountRows(*host.db, QStringLiteral("SELECT * FROM DeviceTable")), 6);
}

TEST_F(InventoryDeviceTest, AKnownDeviceKeepsItsRowWhenItsAddressChanged)
{
    StartSimulator(3, {QStringLiteral("TRV-6830")});
    const apsim::SimulatedDevice first = sim->Devices().value(0);
    const QString mac = MacKey(first.Mac());
    // Kept in a variable so that the check at the end compares the stored text itself, showing
    // that a discovery leaves the access password untouched.
    const QString stored = StoredSecret(QStringLiteral("pw"));
    // The row has the MAC of a simulated device but an old address, an old location, no activity
    // and Type 1. The discovery has to match it by MAC, since the address cannot match, and then
    // refresh what the device reports while it keeps DeviceID, Type and password.
    const int id = invtest::InsertDevice(*host.db, {.model = "TRV-6830", .mac = mac, .ip = "127.9.9.9",
                                                    .location = "Old place", .accessPassword = stored,
                                                    .active = 0, .type = 1});
    // No simulated device has this MAC, so nothing answers for this row during the discovery.
    invtest::InsertDevice(*host.db, {.model = "TRV-6830", .mac = "0011223344AA", .ip = "127.8.8.8",
                                     .location = "Gone", .type = 1});
    Prepare();
    // A trap reports the silent device down while the discovery runs.
    QTimer::singleShot(300, [&] {
        // Written straight to the table, behind the list model, while DiscoverDevices runs the
        // event loop. If the discovery wrote back its own older copy of the silent row, IsActive
        // would be 1 again and the check below would fail.
        host.db->Execute(QStringLiteral("UPDATE DeviceTable SET IsActive=0 WHERE MacAddress='0011223344AA'"));
    });
    view->Discovery().DiscoverDevices();

    // Three simulated devices, one of them in the row it already had, plus the silent one make
    // four rows.
    EXPECT_EQ(view->Model()->rowCount(), 4);
    EXPECT_EQ(CountMac(mac), 1);
    EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("DeviceID")).toInt(), id);
    EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("IPAddress")).toString(), first.Ip());
    EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("Location")).toString(), QStringLiteral("Test Lab"));
    EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("Type")).toInt(), 1);
    EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("IsActive")).toInt(), 1);
    EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("AccessPassword")).toString(), stored);
    EXPECT_EQ(view->Model()->Row(Row(mac)).smallPicture, SmallPicture::Managed);
    // The silent device keeps what the table says, the trap's news included.
    EXPECT_EQ(DeviceValue(*host.db, QStringLiteral("0011223344AA"), QStringLiteral("IsActive")).toInt(), 0);
    EXPECT_EQ(DeviceValue(*host.db, QStringLiteral("0011223344AA"), QStringLiteral("Location")).toString(),
              QStringLiteral("Gone"));
}

TEST_F(InventoryDeviceTest, AnSnmpRangeDiscoveryAsksThePlugins)
{
    StartSimulator(3, {QStringLiteral("TRV-4610"), QStringLiteral("TRV-6830")});
    Prepare();
    // The range covers four addresses but there are three devices, so the last address has nobody
    // to answer and must add no row.
    ASSERT_TRUE(DiscoverRange());

    const auto devices = DevicesByMac();
    ASSERT_EQ(view->Model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const QString mac = view->Model()->Text(row, DeviceColumn::MacAddress);
        ASSERT_TRUE(devices.contains(mac)) << mac.toStdString();
        const apsim::SimulatedDevice &device = devices[mac];
        EXPECT_EQ(view->Model()->Text(row, DeviceColumn::IpAddress), device.Ip());
        EXPECT_EQ(view->Model()->Text(row, DeviceColumn::ModelName), device.Value(QStringLiteral("model-name")));
        EXPECT_EQ(view->Model()->Text(row, DeviceColumn::Firmware), device.Value(QStringLiteral("firmware")));
        EXPECT_EQ(view->Model()->Text(row, DeviceColumn::NetMask), QStringLiteral("255.0.0.0"));
        EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("Location")).toString(), QStringLiteral("Test Lab"));
        EXPECT_GT(view->Model()->Record(row).deviceId, 0);
    }
    // Each address is announced, the empty fourth one included. The contains call compares whole
    // lines, while the filter call below matches a part of a line.
    for (int host4 = 1; host4 <= 4; ++host4)
        EXPECT_TRUE(frame.lines.contains(QStringLiteral("1|Search Device:127.1.0.%1").arg(host4)));
    EXPECT_EQ(frame.lines.filter(QStringLiteral("1|Find devices:127.1.0.4")).size(), 1) << frame.lines.join("\n").toStdString();
    EXPECT_TRUE(frame.lines.contains(QStringLiteral("1|Discover Completed!")));
    // A completed discovery leaves the searched range in the discovery object, both ends as they
    // were entered. The cancelled one further down leaves a different end.
    EXPECT_EQ(view->Discovery().RangeStart(), QStringLiteral("127.1.0.1"));
    EXPECT_EQ(view->Discovery().RangeEnd(), QStringLiteral("127.1.0.4"));
    EXPECT_TRUE(host.history.contains(QStringLiteral("Group|Do discover")));
}

// The shipped plug-ins side by side: the TRX-5720 one fills firmware, MAC
// and mask of its devices (PlugGetSystemInfo) in an SNMP range discovery.
TEST_F(InventoryDeviceTest, AnSnmpRangeDiscoveryFillsTrx5720DevicesThroughTheirPlugIn)
{
    StartSimulator(4, {QStringLiteral("TRV-4610"), QStringLiteral("TRX-5720")});
    // Gives the fourth device a firmware and a mask unlike the second one's, though both are the
    // same model. Values taken from a default or from another device would show up in the rows
    // below.
    ASSERT_TRUE(sim->Command(QStringLiteral("config 127.1.0.4 firmware=v1.00r0042 mask=255.255.240.0")));
    QTemporaryDir pluginFolder;
    // Prepare is not used here, because it loads the plug-ins with test settings from their usual
    // place. This case links the two built ones into a folder of its own and sets the port and the
    // communities by hand.
    for (const QString &file : {QStringLiteral("trv4610.plx"), QStringLiteral("trx5720.plx")})
        ASSERT_TRUE(QFile::link(QStringLiteral(AW_DIST_DIR "/plugins/") + file, pluginFolder.filePath(file)));
    host.options.snmpPort = sim->SnmpPort();
    host.options.publicString = QStringLiteral("public");
    host.options.privateString = QStringLiteral("private");
    host.LoadPlugins({}, pluginFolder.path());
    host.LoadTaskline();
    view = std::make_unique<CGroupView>(host);
    ASSERT_TRUE(DiscoverRange());

    ASSERT_EQ(view->Model()->rowCount(), 4);
    // Keyed by address, so the checks do not depend on the order in which the answers came. Each
    // value lists model, MAC, firmware and mask in that order.
    QHash<QString, QStringList> rows;
    for (int row = 0; row < 4; ++row) {
        rows.insert(view->Model()->Text(row, DeviceColumn::IpAddress),
                    {view->Model()->Text(row, DeviceColumn::ModelName), view->Model()->Text(row, DeviceColumn::MacAddress),
                     view->Model()->Text(row, DeviceColumn::Firmware), view->Model()->Text(row, DeviceColumn::NetMask)});
    }
    EXPECT_EQ(rows.value(QStringLiteral("127.1.0.2")),
              (QStringList{"TRX-4873", "024E56000002", "v1.00r0011", "255.0.0.0"}));
    EXPECT_EQ(rows.value(QStringLiteral("127.1.0.4")),
              (QStringList{"TRX-4873", "024E56000004", "v1.00r0042", "255.255.240.0"}));
    EXPECT_EQ(rows.value(QStringLiteral("127.1.0.1")).value(0), QStringLiteral("TRV-9150"));
}

TEST_F(InventoryDeviceTest, CancellingAnSnmpRangeDiscoveryStopsBeforeTheNextAddress)
{
    StartSimulator(3, {QStringLiteral("TRV-6830")});
    Prepare();
    // A long pause per address leaves time to cancel between two addresses, and a range of twenty
    // makes sure the search is far from done by then.
    view->Discovery().SetAddressPause(300);
    invtest::Modal modal([](QDialog *dialog) {
        auto *range = static_cast<CAdvDiscoverDlg *>(dialog);
        range->SetRange(QStringLiteral("127.1.0.1"), QStringLiteral("127.1.0.20"));
        range->accept();
        return range->result();
    });
    view->Discovery().AdvancedDiscover();
    // Waits for the second address to be announced, so the first one has been dealt with before
    // the cancel. The comparison is with the whole line, so an address ending in .20 could not
    // match by accident.
    ASSERT_TRUE(awtest::PumpUntil([&] { return frame.lines.contains(QStringLiteral("1|Search Device:127.1.0.2")); },
                                  10000));
    auto *wait = view->findChild<CWaitDlg *>();
    ASSERT_NE(wait, nullptr);
    // RequestCancel asks for the stop, and the search ends later from the event loop, hence the
    // wait that follows. The check on the address ending in .5 leaves room for the one or two that
    // may still be announced meanwhile.
    wait->RequestCancel();
    ASSERT_TRUE(awtest::PumpUntil([this] { return !view->Discovery().IsDiscovering(); }, 10000));
    EXPECT_TRUE(frame.lines.contains(QStringLiteral("1|User abort this operation!")));
    EXPECT_FALSE(frame.lines.contains(QStringLiteral("1|Discover Completed!")));
    EXPECT_TRUE(frame.lines.filter(QStringLiteral("Search Device:127.1.0.5")).isEmpty());
    EXPECT_EQ(view->Discovery().RangeStart(), QStringLiteral("127.1.0.1"));
    // After a cancel the discovery does not keep the requested end of the range, because the
    // addresses up to it were not searched.
    EXPECT_NE(view->Discovery().RangeEnd(), QStringLiteral("127.1.0.20"));
    // What was found before the cancel is stored.
    EXPECT_EQ(invtest::CountRows(*host.db, QStringLiteral("SELECT * FROM DeviceTable")), view->Model()->rowCount());
    EXPECT_GE(view->Model()->rowCount(), 1);
}

TEST_F(InventoryDeviceTest, SetIpAndRebootAtEachSecurityLevel)
{
    // Starts empty, since each device below needs a security level and a password of its own.
    StartSimulator(0, {});
    // One row per way of signing a ZEMP request. In the last one the plug-in joins login name and
    // password, so root and bothpw must reach the device as rootbothpw. The level 1 case has an
    // empty password on both sides.
    struct Case
    {
        const char *model;
        int level;
        const char *accessName;
        const char *password;
        const char *devicePassword;   // what the device checks
    } cases[] = {
        {"TRV-4610", 3, "admin", "hmacpw", "hmacpw"},
        {"TRV-6830", 2, "admin", "md5pw", "md5pw"},
        {"TRV-4610", 1, "admin", "", ""},
        {"TRX-5720", 3, "root", "bothpw", "rootbothpw"},
    };
    QStringList macs;
    for (const Case &c : cases) {
        ASSERT_FALSE(sim->AddDevices(1, QLatin1String(c.model),
                                     {QStringLiteral("zemp-level=%1").arg(c.level),
                                      QStringLiteral("zemp-password=%1").arg(QLatin1String(c.devicePassword))})
                         .isEmpty());
    }
    // The code below pairs devices[i] with cases[i], so it relies on the simulator listing devices
    // in the order they were added.
    const QList<apsim::SimulatedDevice> devices = sim->Devices();
    for (int i = 0; i < 4; ++i) {
        StoreDevice(devices[i], QLatin1String(cases[i].accessName), QLatin1String(cases[i].password));
        macs << MacKey(devices[i].Mac());
    }
    // Another device shows the second address already.
    invtest::InsertDevice(*host.db, {.mac = "0011223344BB", .ip = "127.2.0.11"});
    Prepare();
    // The list has five rows; the first four are the simulated devices and the fifth is the one
    // that holds the second address.
    invtest::SelectRows(*view, {0, 1, 2, 3});
    // Addresses are handed out upwards from the given one, leaving out those that another row
    // already shows. Starting at .10 with .11 taken, the four devices get .10, .12, .13 and .14.
    view->Commands().SetIPForDevices(QStringLiteral("127.2.0.10"), QStringLiteral("255.0.0.0"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(view->Commands().PendingSetIpCount(), 4);
    // A refill while the changes run keeps them busy; a sort moves the rows.
    view->OnReloadList();
    // The reload reads the table, which does not have the new address yet. The pending flag and
    // the new address must survive it, otherwise the running change would lose its row.
    EXPECT_TRUE(view->Model()->Record(Row(macs[0])).setIpPending);
    EXPECT_EQ(view->Model()->Text(Row(macs[0]), DeviceColumn::IpAddress), QStringLiteral("127.2.0.10"));
    // Sorting moves rows while changes are under way, so results must find their device by MAC and
    // not by the row number they started with.
    view->OnColumnClick(DeviceColumn::IpAddress);
    ASSERT_TRUE(WaitForSetIp());

    const QStringList expected = {"127.2.0.10", "127.2.0.12", "127.2.0.13", "127.2.0.14"};
    // A fresh look at the simulator, to compare where the devices really are with what the list
    // and the table say.
    const auto now = DevicesByMac();
    for (int i = 0; i < 4; ++i) {
        const int row = Row(macs[i]);
        EXPECT_EQ(view->Model()->Text(row, DeviceColumn::Action), QStringLiteral("OK")) << i;
        EXPECT_EQ(view->Model()->Text(row, DeviceColumn::IpAddress), expected[i]) << i;
        // A progress of -1 means that the row shows no progress bar any more.
        EXPECT_EQ(view->Model()->Row(row).progress, -1);
        EXPECT_FALSE(view->Model()->Record(row).setIpPending);
        EXPECT_EQ(DeviceValue(*host.db, macs[i], QStringLiteral("IPAddress")).toString(), expected[i]) << i;
        EXPECT_EQ(now[macs[i]].Ip(), expected[i]) << i;
        // The device rebooted: its uptime starts again after the silence.
        QChar type;
        QString uptime;
        ASSERT_TRUE(sim->GetValue(expected[i], QStringLiteral("1.3.6.1.2.1.1.3.0"), &type, &uptime));
        // Uptime is counted in hundredths of a second, so the elapsed milliseconds are divided by
        // 10. With 8000 ms gone the limit is 800 - 100 = 700. A device that never restarted would
        // report close to 800 and fail, while one that was silent for two seconds stays well
        // below. The margin of one second also covers the devices having been added a little after
        // the clock started.
        EXPECT_LT(uptime.toLongLong(), simStarted.elapsed() / 10 - 100) << i;
    }
    EXPECT_EQ(frame.lines.count(QStringLiteral("3005|: Set IP  OK!")), 4);
    EXPECT_TRUE(host.history.contains(QStringLiteral("Group|Setting IP Address for devices")));
}

TEST_F(InventoryDeviceTest, AWrongPasswordEndsUnsuccessfulAfterOneRetry)
{
    StartSimulator(0, {});
    // The device checks for a different password than the one stored below, and level 3 makes it
    // check.
    sim->AddDevices(1, QStringLiteral("TRV-4610"), {QStringLiteral("zemp-level=3"), QStringLiteral("zemp-password=right")});
    const apsim::SimulatedDevice device = sim->Devices().value(0);
    StoreDevice(device, QStringLiteral("admin"), QStringLiteral("wrong"));
    Prepare();
    const QString mac = MacKey(device.Mac());
    invtest::SelectRows(*view, {0});
    view->Commands().SetIPForDevices(QStringLiteral("127.2.0.10"), QStringLiteral("255.0.0.0"), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(WaitForSetIp());
    EXPECT_EQ(view->Model()->Text(0, DeviceColumn::Action), QStringLiteral("Unsuccess!"));
    EXPECT_FALSE(view->Model()->Record(0).setIpPending);
    // Two requests are refused but the error line appears once, so the first refusal leads to a
    // quiet retry and only the end of the change is reported.
    EXPECT_EQ(frame.lines.filter(mac + QStringLiteral(" Zemp Ack: Set IP (NvZEMP) Password Error!")).size(), 1)
        << frame.lines.join("\n").toStdString();
    EXPECT_EQ(frame.lines.count(QStringLiteral("3005|: Set IP  Error!")), 1);
    // One request and one retry make two. The counters are read at the old address because the
    // device never moved.
    EXPECT_EQ(sim->Counters(device.Ip()).value(QStringLiteral("zemp-requests")), 2u);
    EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("IPAddress")).toString(), device.Ip());
    // The list, the table and the device itself have to agree that nothing changed.
    EXPECT_EQ(DevicesByMac()[mac].Ip(), device.Ip());
}

TEST_F(InventoryDeviceTest, ADeviceThatNeverAnswersIsNotReportedOk)
{
    StartSimulator(1, {QStringLiteral("TRV-4610")});
    const apsim::SimulatedDevice device = sim->Devices().value(0);
    StoreDevice(device, QStringLiteral("admin"), QString());
    // The progress span is shorter than the reply time-out.
    host.options.rebootTime = 10;
    Prepare();
    // The device goes silent after the view was built and before the change starts, so the request
    // gets no answer of any kind. A row whose progress simply ran to its end must not count that
    // as success.
    ASSERT_TRUE(sim->Down(device.Ip()));
    invtest::SelectRows(*view, {0});
    view->Commands().SetIPForDevices(QStringLiteral("127.2.0.10"), QStringLiteral("255.0.0.0"), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(WaitForSetIp());
    EXPECT_EQ(view->Model()->Text(0, DeviceColumn::Action), QStringLiteral("Unsuccess!"));
    EXPECT_EQ(frame.lines.filter(QStringLiteral(" Zemp Ack: Set IP (NvZEMP) Timeout!")).size(), 1);
    EXPECT_EQ(frame.lines.count(QStringLiteral("3005|: Set IP  Error!")), 1);
    EXPECT_FALSE(frame.lines.contains(QStringLiteral("3005|: Set IP  OK!")));
    EXPECT_EQ(DeviceValue(*host.db, MacKey(device.Mac()), QStringLiteral("IPAddress")).toString(), device.Ip());
}

// The device took the new address, then the change failed: the row goes
// back to what DeviceTable holds, and a refill shows the same.
TEST_F(InventoryDeviceTest, AFailedChangeShowsTheStoredAddress)
{
    StartSimulator(1, {QStringLiteral("TRV-4610")});
    const apsim::SimulatedDevice device = sim->Devices().value(0);
    StoreDevice(device, QStringLiteral("admin"), QString());
    Prepare();
    const QString mac = MacKey(device.Mac());
    const int row = Row(mac);
    CDeviceListModel *model = view->Model();
    // Taken from the list before the row is touched, to compare with what the failed change
    // restores.
    const QString storedMask = model->Text(row, DeviceColumn::NetMask);
    // The request is built by hand and its result is reported directly, without any traffic. This
    // reaches the state between the device's acceptance and the final failure, which would be hard
    // to time against a real exchange.
    CSetIPRequest request(model, row, QString(), QStringLiteral("127.2.0.10"), QStringLiteral("255.0.0.0"),
                          QStringLiteral("127.0.0.1"), 1, 0, host.ZempLocalAddress());
    // What the row shows once the device has accepted the address.
    model->SetText(row, DeviceColumn::IpAddress, QStringLiteral("127.2.0.10"));
    model->SetText(row, DeviceColumn::NetMask, QStringLiteral("255.0.0.0"));
    // The false marks the change as failed. The handler has to put back the address and the mask
    // from DeviceTable, since the row already shows the new ones.
    view->Commands().OnSetIPResult(request, false, row, QStringLiteral(" Error!"));

    EXPECT_EQ(model->Text(row, DeviceColumn::Action), QStringLiteral("Unsuccess!"));
    EXPECT_EQ(model->Text(row, DeviceColumn::IpAddress), DeviceValue(*host.db, mac, QStringLiteral("IPAddress")).toString());
    // The line above shows that row and table agree; this one shows that they agree on the old
    // address and not on the new one.
    EXPECT_EQ(model->Text(row, DeviceColumn::IpAddress), device.Ip());
    EXPECT_EQ(model->Text(row, DeviceColumn::NetMask), storedMask);
    view->OnReloadList();
    EXPECT_EQ(model->Text(Row(mac), DeviceColumn::IpAddress), device.Ip());
    EXPECT_EQ(model->Text(Row(mac), DeviceColumn::NetMask), storedMask);
}

TEST_F(InventoryDeviceTest, TheSetIpDialogReadsTheGatewayFirst)
{
    StartSimulator(0, {});
    sim->AddDevices(1, QStringLiteral("TRV-6830"), {QStringLiteral("zemp-level=2"), QStringLiteral("zemp-password=md5pw"),
                                                   QStringLiteral("gateway=127.0.0.254")});
    sim->AddDevices(1, QStringLiteral("TRV-4610"));
    const QList<apsim::SimulatedDevice> devices = sim->Devices();
    StoreDevice(devices[0], QStringLiteral("admin"), QStringLiteral("md5pw"));
    StoreDevice(devices[1], QStringLiteral("admin"), QString());
    Prepare();
    // Taken down after its row was stored, so its dialog opens normally but its gateway request
    // gets no answer.
    ASSERT_TRUE(sim->Down(devices[1].Ip()));

    struct Seen
    {
        QString gateway;
        QString status;
        // Whether the dialog was already waiting for the gateway when the handler first saw it.
        bool buttonsWaited = false;
    };
    QList<Seen> seen;
    QStringList refusals;
    // Runs once for each of the two dialogs. The waiting state must be read before the loop is
    // pumped, because the answer arrives during the pumping.
    invtest::Modal modal([&](QDialog *dialog) {
        auto *setIp = static_cast<CSetIPDlg *>(dialog);
        Seen s;
        s.buttonsWaited = setIp->IsWaiting();
        awtest::PumpUntil([&] { return !setIp->IsWaiting(); }, 5000);
        s.gateway = setIp->GatewayField();
        s.status = setIp->StatusText();
        seen << s;
        // Both entries are refused with a message, and a refused accept leaves the dialog open, so
        // the second attempt can follow in the same dialog. The gateway just read is passed back
        // in, so the address and the mask are what differs between the attempts.
        setIp->SetFields(QStringLiteral("127.0.0.1"), QStringLiteral("255.0.0.0"), s.gateway);
        setIp->accept();
        setIp->SetFields(QStringLiteral("10.1.2.3"), QStringLiteral("255.255.255.255"), s.gateway);
        setIp->accept();
        return setIp->result();
    });
    invtest::SelectRows(*view, {0});
    view->Commands().OnSetIp();
    invtest::SelectRows(*view, {1});
    view->Commands().OnSetIp();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].buttonsWaited);
    EXPECT_EQ(seen[0].gateway, QStringLiteral("127.0.0.254"));
    EXPECT_EQ(seen[0].status, QStringLiteral("Get gateway done"));
    // No answer within the model's get time-out.
    EXPECT_EQ(seen[1].gateway, QStringLiteral("0.0.0.0"));
    // Two dialogs with two refused entries each make four messages, all with the same text. Since
    // nothing was accepted, no change was started either.
    EXPECT_EQ(modal.messages, QStringList(4, InventoryText(InventoryTextId::AddressIncorrect)));
    EXPECT_EQ(view->Commands().PendingSetIpCount(), 0);
}

TEST_F(InventoryDeviceTest, ALocationWithAnApostropheAnd255Characters)
{
    StartSimulator(1, {QStringLiteral("TRV-6830")});
    const apsim::SimulatedDevice device = sim->Devices().value(0);
    const QString mac = MacKey(device.Mac());
    StoreDevice(device, QStringLiteral("admin"), QString());
    Prepare();
    // The quotes, the semicolon and the comment dashes would end or alter an SQL statement if the
    // text were pasted into it, so they show that the value is passed on as data. The text is
    // plain ASCII and is padded to 255, which makes characters and octets the same number.
    QString location = QStringLiteral("O'Brien's lab, rack 'B'; DROP TABLE DeviceTable; -- ");
    while (location.size() < 255)
        location += QLatin1Char('x');
    ASSERT_EQ(location.size(), 255);

    QStringList statuses;
    QStringList fields;
    // Opens the Properties dialog anew for each call and presses Set or Query in it. The handler
    // closes it with Rejected, so whatever changed was stored by the button itself and not by
    // closing the dialog with OK. The status and the location field are noted before the dialog
    // goes.
    const auto run = [&](bool set, const QString &value) {
        invtest::Modal modal([&](QDialog *dialog) {
            auto *properties = static_cast<CDevicePropertiesDlg *>(dialog);
            if (set) {
                properties->SetLocationField(value);
                properties->OnSet();
            } else {
                properties->OnQuery();
            }
            awtest::PumpUntil([&] { return !properties->IsBusy(); }, 5000);
            statuses << properties->StatusText();
            fields << properties->Location();
            return int(QDialog::Rejected);
        });
        invtest::SelectRows(*view, {0});
        view->Commands().ShowProperties();
    };

    run(true, location);
    EXPECT_EQ(statuses.last(), QStringLiteral("Set Ok"));
    QChar type;
    QString onDevice;
    // Reads the standard SNMP object sysLocation from the device itself, past the program.
    ASSERT_TRUE(sim->GetValue(device.Ip(), QStringLiteral("1.3.6.1.2.1.1.6.0"), &type, &onDevice));
    EXPECT_EQ(onDevice, location);
    // The location is held in three places: the table, the cell of the list and the record behind
    // the row. A successful set has to update them together, or a later dialog would start from an
    // old text.
    EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("Location")).toString(), location);
    EXPECT_EQ(view->Model()->Text(0, DeviceColumn::Location), location);
    EXPECT_EQ(view->Model()->Record(0).location, location);

    // The same text comes back over ZEMP and is stored as it is.
    view->Discovery().DiscoverDevices();
    EXPECT_EQ(invtest::CountRows(*host.db, QStringLiteral("SELECT * FROM DeviceTable")), 1);
    EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("Location")).toString(), location);

    // Changed on the device behind the program's back, so the new text can only come from the
    // query, which also writes it to the table.
    ASSERT_TRUE(sim->Configure(device.Ip(), {QStringLiteral("location=Roof")}));
    run(false, QString());
    EXPECT_EQ(statuses.last(), QStringLiteral("Get Ok"));
    EXPECT_EQ(fields.last(), QStringLiteral("Roof"));
    EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("Location")).toString(), QStringLiteral("Roof"));

    // A device that does not answer: the time-out text, nothing changes.
    ASSERT_TRUE(sim->Down(device.Ip()));
    run(false, QString());
    EXPECT_NE(statuses.last(), QStringLiteral("Get Ok"));
    EXPECT_FALSE(statuses.last().isEmpty());
    // Each run opens a new dialog that starts from the list, so the field shows the last location
    // known although the device is silent.
    EXPECT_EQ(fields.last(), QStringLiteral("Roof"));
    EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("Location")).toString(), QStringLiteral("Roof"));
}

// A location the device holds in ISO 8859-1 goes back octet for octet while
// nobody changes it: from the list (read first), after a query; a typed
// one goes as UTF-8, and one longer than 255 octets is refused unsent.
TEST_F(InventoryDeviceTest, ALocationGoesBackAsTheDeviceHoldsIt)
{
    StartSimulator(1, {QStringLiteral("TRV-6830")});
    const apsim::SimulatedDevice device = sim->Devices().value(0);
    const QString sysLocation = QStringLiteral("1.3.6.1.2.1.1.6.0");
    const QString cafe = QString::fromUtf8("Café");
    StoreDevice(device, QStringLiteral("admin"), QString(), cafe);
    Prepare();
    // Expected octets: the untouched text keeps its single octet E9, so four octets go out. The
    // typed one has five characters and takes six octets in UTF-8, C3 A9 standing for the accented
    // letter. The last is 128 characters of two octets, 256 in all and one over the limit, so its
    // list of sets is empty.
    const struct
    {
        const char *what;
        bool query;           // "Query" before "Set"
        QString typed;        // null: the field left as it is
        QList<QByteArray> sent;
        QString status;
    } cases[] = {
        {"the list's location", false, QString(), {QByteArray("Caf\xE9")}, QStringLiteral("Set Ok")},
        {"the location queried", true, QString(), {QByteArray("Caf\xE9")}, QStringLiteral("Set Ok")},
        {"a location typed", false, QString::fromUtf8("Cafés"), {QByteArray("Caf\xC3\xA9s")}, QStringLiteral("Set Ok")},
        {"256 octets", false, QString::fromUtf8("é").repeated(128), {},
         QStringLiteral("The Location can not be longer than 255 bytes.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The type x passes the value as hexadecimal digits: 43 61 66 are C, a, f and E9 is the
        // accented letter in ISO 8859-1. On its own E9 is not valid UTF-8, so decoding and
        // encoding it again would change it. It is written again for each case because the case
        // before may have set another location.
        ASSERT_TRUE(sim->SetValue(device.Ip(), sysLocation, QLatin1Char('x'), QStringLiteral("436166E9")));
        // Empties the record of sets, so the comparison below sees those of this case alone.
        ASSERT_TRUE(sim->ClearSets(device.Ip()));
        QString status;
        invtest::Modal modal([&](QDialog *dialog) {
            auto *properties = static_cast<CDevicePropertiesDlg *>(dialog);
            // The user sees the accented letter, whichever encoding the device uses.
            EXPECT_EQ(properties->Location(), cafe);
            if (c.query) {
                properties->OnQuery();
                awtest::PumpUntil([&] { return !properties->IsBusy(); }, 5000);
                EXPECT_EQ(properties->Location(), cafe);
            }
            // A null QString means that the field is not touched. That differs from typing an
            // empty text, which would be a change.
            if (!c.typed.isNull())
                properties->SetLocationField(c.typed);
            properties->OnSet();
            awtest::PumpUntil([&] { return !properties->IsBusy(); }, 5000);
            status = properties->StatusText();
            return int(QDialog::Rejected);
        });
        invtest::SelectRows(*view, {0});
        view->Commands().ShowProperties();
        QList<QByteArray> sent;
        for (const apsim::SetRecord &set : sim->Sets(device.Ip())) {
            // Other objects may be set as well and are passed over. The simulator's record gives
            // raw octets for some values and text for others, so text is turned into UTF-8 when
            // there are no octets.
            if (set.oid == sysLocation)
                sent << (set.octets.isEmpty() ? set.value.toUtf8() : set.octets);
        }
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(status, c.status);
        // The list keeps the text shown for the next case.
        view->Model()->SetText(0, DeviceColumn::Location, cafe);
        view->Model()->Record(0).location = cafe;
    }
}

// ---------------------------------------------------------------- firmware upgrade

constexpr char kFtpUser[] = "fwuser";
constexpr char kFtpPassword[] = "fw-pass-77";
// Becomes the first line of the firmware file. The simulated devices report that line as their
// version after flashing, which is how the tests recognise a finished upgrade.
constexpr char kNewFirmware[] = "v3.30r0002";

// A model plug-in and the devices it serves: its file, the simulator's
// model, the name the devices report.
struct ModelPlugin
{
    const char *plugin;
    const char *simulatorModel;
    const char *modelName;
};

// GoogleTest picks this overload by argument type when it prints a ModelPlugin parameter. Without
// it the output would be the raw bytes of the struct, which are pointers.
void PrintTo(const ModelPlugin &model, std::ostream *out)
{
    *out << model.simulatorModel;
}

// A case's name: the simulated model without its dash.
std::string ModelCaseName(const ModelPlugin &model)
{
    // GoogleTest allows letters, digits and underscores in a case name, so the dash has to go. It
    // is removed by position: TRV-4610 becomes TRV4610. A model name with its dash elsewhere would
    // lose a different character.
    return std::string(model.simulatorModel).erase(3, 1);
}

// A model whose devices the upgrade runs on, with the objects of the FTP
// login the plug-in gives them, and the firmware text a row and the store
// hold afterwards: the plug-in's mark, or, from a plug-in that leaves the
// column as it was, the version the device reports (null).
struct UpgradedModel : ModelPlugin
{
    // TakeDeviceLogin reads these two objects back from the device to learn which login the
    // plug-in gave it.
    const char *userObject;
    const char *passwordObject;
    // A null here makes the upgrade test expect kNewFirmware instead of a fixed text.
    const char *storedFirmware;
};

// The model's plug-in alone in `folder`, loaded by the host with the
// simulator's port and communities.
void InstallAlone(invtest::TestHost &host, const QTemporaryDir &folder, const ModelPlugin &model, quint16 snmpPort)
{
    // The port must be that of a running simulator, and the options are set before the plug-ins
    // are loaded. The folder must not hold the file yet, since QFile::copy does not overwrite.
    // Loading one plug-in alone matters because trv4610.plx and trv9150.plx both serve devices
    // that report TRV-9150.
    const QString plugin = QLatin1String(model.plugin);
    ASSERT_TRUE(QFile::copy(QStringLiteral(AW_DIST_DIR "/plugins/") + plugin, folder.filePath(plugin)));
    host.options.snmpPort = snmpPort;
    host.options.publicString = QStringLiteral("public");
    host.options.privateString = QStringLiteral("private");
    host.options.snmpResponseTimeOut = 100;
    host.LoadPlugins({}, folder.path());
}

// A row of the device list for each simulated device, under the model name
// the devices report, on the loopback network the workstation faces them
// with (its servers listen on every address); their MAC keys.
QStringList InsertDeviceRows(invtest::TestHost &host, const QList<apsim::SimulatedDevice> &devices,
                             const ModelPlugin &model)
{
    // The MACs come back in the order of the devices passed in. The rows must be in the table
    // before the view shows them, so both fixtures call this ahead of building it.
    QStringList macs;
    for (const apsim::SimulatedDevice &device : devices) {
        invtest::DeviceRow row;
        row.mac = MacKey(device.Mac());
        row.ip = device.Ip();
        row.model = QLatin1String(model.modelName);
        row.mask = QStringLiteral("255.0.0.0");
        row.firmware = device.Value(QStringLiteral("firmware"));
        invtest::InsertDevice(*host.db, row);
        macs << row.mac;
    }
    return macs;
}

// Upgrades of simulated devices through the model's own plug-in and the
// program's FTP server, from a folder that holds more than the firmware.
class FirmwareUpgradeTest : public ::testing::TestWithParam<UpgradedModel>
{
protected:
    void SetUp() override
    {
        invtest::EnsureGuiApp();
        ASSERT_TRUE(InitSnmpSession(host.home.Path(), QString()));
        // Port 0 lets the system choose a free port. The probe is closed again right away because
        // the number is needed twice below, first for the simulator's options and then for the
        // server that listens on it.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        ftpPort = probe.serverPort();
        probe.close();

        apsim::SimulatorOptions options(2, {QLatin1String(GetParam().simulatorModel)});
        options.ftpPort = ftpPort;
        options.rebootSeconds = 1;
        options.flashSeconds = 0.3;
        sim = std::make_unique<apsim::SimulatorProcess>(options);
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();

        // Comes after the simulator's start, which decides the SNMP port.
        InstallAlone(host, pluginFolder, GetParam(), sim->SnmpPort());
        host.options.fwDownloadTime = 300;
        host.options.fwFlashUpdateTime = 200;
        host.options.timingTolerance = 100;
        host.options.rebootTime = 150;
        host.options.ftpMethod = 0;

        // The folder is created before the server is given it as its home. The upgrade puts its
        // copies there, and the test later expects to find it empty.
        QDir().mkpath(CMainFrame::FtpHomeFolder());
        server.Initialize();
        server.SetHomeDir(CMainFrame::FtpHomeFolder());
        server.SetPort(ftpPort);
        server.AddUser(QLatin1String(kFtpUser), QLatin1String(kFtpPassword));
        // Start returns a value other than 0 on success. The host gets the pointer only after
        // that, and before the view is built.
        ASSERT_NE(server.Start(), 0) << server.LastError().toStdString();
        host.ftpServer = &server;

        // The version text ends at the first line break, followed by 64 KiB of filler so that
        // there is something to transfer.
        firmware = awtest::WriteFile(picked, QStringLiteral("trv-330.bin"),
                                     QByteArray(kNewFirmware) + '\n' + QByteArray(64 * 1024, '\xA5'));
        // Lies next to the chosen file. The upgrade test asks for it with the devices' login and
        // must not get it.
        awtest::WriteFile(picked, QStringLiteral("secret.txt"), "not for the devices");

        macs = InsertDeviceRows(host, sim->Devices(), GetParam());
        view = std::make_unique<CGroupView>(host);
        view->ShowAllDevices();
    }

    void TearDown() override
    {
        // The view holds commands that use the server through the host, so it goes first. The SNMP
        // session is closed last.
        view.reset();
        server.Stop();
        ExitSnmpSession();
    }

    // The login the plug-in gave the device (empty until its set came).
    bool TakeDeviceLogin(const QString &ip)
    {
        QChar type;
        loginFrom = ip;
        // The chain stops at the first failure: the password is not read until the user object can
        // be read and is not empty. The caller can therefore try again on a timer until the
        // plug-in has set the login. The values stay in the fixture, where Fetch takes them up.
        return sim->GetValue(ip, QLatin1String(GetParam().userObject), &type, &login) && !login.isEmpty()
               && sim->GetValue(ip, QLatin1String(GetParam().passwordObject), &type, &loginPassword);
    }

    // What the devices' login gets from the server, asked from the device's
    // own address (the login is taken from nowhere else): the exit code of
    // curl and what it printed.
    int Fetch(const QString &path, QByteArray *output = nullptr)
    {
        // An empty path asks for the listing of the login's folder. The result is 0 on success,
        // curl's own error code otherwise, and -1 if curl could not be run to its end. curl gives
        // up after 10 seconds, earlier than the 15 waited here. The wait blocks this thread, so
        // the server has to answer without the test's event loop.
        QProcess curl;
        curl.start(QStringLiteral("curl"),
                   {QStringLiteral("-s"), QStringLiteral("--max-time"), QStringLiteral("10"),
                    QStringLiteral("--interface"), loginFrom, QStringLiteral("-u"),
                    QStringLiteral("%1:%2").arg(login, loginPassword),
                    QStringLiteral("ftp://127.0.0.1:%1/%2").arg(ftpPort).arg(path)});
        if (!curl.waitForFinished(15000))
            return -1;
        if (output)
            *output = curl.readAllStandardOutput();
        return curl.exitCode();
    }

    // Answers the upgrade dialog with the test's firmware file for every
    // model it lists.
    std::function<int(QDialog *)> ChooseTheFirmwareForEveryModel()
    {
        // Any other dialog is closed with Rejected, so an unexpected one cannot hold up the run.
        // The file name goes into column 1 of each model's line. The function captures the fixture
        // and must not outlive it.
        return [this](QDialog *d) {
            auto *dialog = qobject_cast<CUpFirmwareDlg *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            for (int row = 0; row < dialog->ModelList()->topLevelItemCount(); ++row)
                dialog->ModelList()->SetItemText(row, 1, firmware);
            dialog->accept();
            return dialog->result();
        };
    }

    // Every text of every row but the command and its result, by MAC.
    QMap<QString, QStringList> StoredColumns() const
    {
        // Keyed by MAC, so two snapshots compare equal even if a refill changes the order of the
        // rows. The order of the columns inside matters: the upgrade test takes the firmware as
        // element 3, so a new column belongs at the end.
        QMap<QString, QStringList> rows;
        for (int row = 0; row < view->Model()->rowCount(); ++row) {
            QStringList texts;
            for (int column : {DeviceColumn::IpAddress, DeviceColumn::ModelName, DeviceColumn::NetMask,
                               DeviceColumn::Firmware, DeviceColumn::Location})
                texts << view->Model()->Text(row, column);
            rows.insert(view->Model()->Text(row, DeviceColumn::MacAddress), texts);
        }
        return rows;
    }

    invtest::TestHost host;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    QTemporaryDir pluginFolder;
    QTemporaryDir picked;
    QString firmware;
    quint16 ftpPort = 0;
    CFTPServer server;
    QStringList macs;
    QString login;
    QString loginPassword;
    QString loginFrom;
    std::unique_ptr<CGroupView> view;
};

TEST_P(FirmwareUpgradeTest, TheDevicesReachOnlyTheChosenFileAndTheListShowsWhatIsStored)
{
    invtest::Modal modal(ChooseTheFirmwareForEveryModel());
    // While the devices are told where to fetch the file, look at what
    // their login reaches.
    bool probed = false;
    // Listing and exit codes are filled in by the timer and checked after the run. They start at
    // -1, so a probe that never took place cannot look like a success.
    QByteArray listing;
    int listed = -1;
    int secret = -1;
    QTimer watch;
    // OnDeviceCommand runs the event loop until the upgrade is over, so this fires in the middle
    // of it. The flag makes the probe happen once, for the first device that has a login; until
    // then each tick tries the rows again.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (probed)
            return;
        for (int row = 0; row < view->Model()->rowCount(); ++row) {
            // The run's login lasts until the model's queue has run out: it
            // is probed as soon as a device was given it.
            if (TakeDeviceLogin(view->Model()->Text(row, DeviceColumn::IpAddress))) {
                // Set before the fetches, so that a further tick finds the probe already done.
                probed = true;
                listed = Fetch(QString(), &listing);
                secret = Fetch(QStringLiteral("secret.txt"));
                // The list as the user sees it mid-run.
                const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
                QDir().mkpath(folder);
                view->resize(1000, 300);
                view->grab().save(QDir(folder).filePath(
                    QStringLiteral("firmware_upgrade_%1.png").arg(QLatin1String(GetParam().simulatorModel))));
                return;
            }
        }
    });
    // Started before the command, because the call below does not return until the run has ended.
    watch.start(20);
    invtest::SelectRows(*view, {0, 1});
    view->OnDeviceCommand(DeviceCmd::UpgradeFirmware);
    watch.stop();
    ASSERT_TRUE(modal.messages.isEmpty()) << modal.messages.join(QLatin1Char('\n')).toStdString();

    ASSERT_TRUE(probed);
    EXPECT_NE(login, QLatin1String(kFtpUser)) << "the devices get a login of their own";
    EXPECT_EQ(listed, 0);
    EXPECT_FALSE(listing.contains("secret.txt")) << listing.constData();
    EXPECT_TRUE(listing.contains("trv-330.bin")) << listing.constData();
    // curl ends with an error code when it cannot get the file, so anything but 0 is right here.
    EXPECT_NE(secret, 0);
    // The upgrade worked, and its copies are gone with it.
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(view->Model()->Text(row, DeviceColumn::Result), QStringLiteral("OK")) << row;
    // The command counts an upgrade as done before each device is back from its restart, so the
    // simulator is polled until both report the new version. A time-out is not checked here; the
    // loop below then names the device that lags behind.
    awtest::PumpUntil([this] {
        for (const apsim::SimulatedDevice &device : sim->Devices()) {
            if (device.Value(QStringLiteral("firmware")) != QLatin1String(kNewFirmware))
                return false;
        }
        return true;
    }, 10000);
    for (const apsim::SimulatedDevice &device : sim->Devices())
        EXPECT_EQ(device.Value(QStringLiteral("firmware")), QLatin1String(kNewFirmware)) << device.Ip().toStdString();
    // Hidden entries are counted too, so leftovers of the run cannot go unnoticed.
    EXPECT_TRUE(QDir(CMainFrame::FtpHomeFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << QDir(CMainFrame::FtpHomeFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
    EXPECT_NE(Fetch(QStringLiteral("secret.txt")), 0);
    // The run deletes its own copies, not the file the user picked.
    EXPECT_TRUE(QFile::exists(firmware));

    // A refill shows what the rows showed.
    const QMap<QString, QStringList> shown = StoredColumns();
    view->OnReloadList();
    EXPECT_EQ(StoredColumns(), shown);
    // Two plug-ins leave their mark in the column and one leaves it alone, in which case the
    // version is the one the device reports after the upgrade.
    const QString stored = GetParam().storedFirmware ? QLatin1String(GetParam().storedFirmware)
                                                     : QLatin1String(kNewFirmware);
    for (const QString &mac : std::as_const(macs)) {
        EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("FirmwareVer")).toString(),
                  shown.value(mac).value(3)) << mac.toStdString();
        // Never the version the device ran before.
        EXPECT_EQ(shown.value(mac).value(3), stored) << mac.toStdString();
    }
}

// A device that does not come back from the upgrade's restart cannot say
// which version it runs now: the plug-in that leaves the list's versions as
// they were still counts it done, and its row and the store hold no
// version, never the one it ran before; the device that came back holds its
// new one.
class FirmwareUpgradeOfADeviceThatStaysDown : public FirmwareUpgradeTest
{
};

TEST_P(FirmwareUpgradeOfADeviceThatStaysDown, StoresNoVersionForIt)
{
    invtest::Modal modal(ChooseTheFirmwareForEveryModel());
    // Remembers the address and not the row, so the check after the run still finds the right
    // device if the rows have moved.
    const QString down = view->Model()->Text(1, DeviceColumn::IpAddress);
    QString reply;
    // Tells the simulator that this device stays silent after the restart that ends its upgrade.
    // It still takes the file, so the upgrade itself runs as usual.
    ASSERT_TRUE(sim->Command(QStringLiteral("files %1 knob stay-down on").arg(down), &reply)) << reply.toStdString();
    invtest::SelectRows(*view, {0, 1});
    view->OnDeviceCommand(DeviceCmd::UpgradeFirmware);
    ASSERT_TRUE(modal.messages.isEmpty()) << modal.messages.join(QLatin1Char('\n')).toStdString();
    for (int row = 0; row < 2; ++row) {
        const QString mac = view->Model()->Text(row, DeviceColumn::MacAddress);
        const bool stayedDown = view->Model()->Text(row, DeviceColumn::IpAddress) == down;
        EXPECT_EQ(view->Model()->Text(row, DeviceColumn::Result), QStringLiteral("OK")) << row;
        // Empty for the device that cannot be asked, the new version for the other one. The list
        // and the table are compared with the same value, so the two cannot differ.
        const QString expected = stayedDown ? QString() : QLatin1String(kNewFirmware);
        EXPECT_EQ(view->Model()->Text(row, DeviceColumn::Firmware), expected) << row;
        EXPECT_EQ(DeviceValue(*host.db, mac, QStringLiteral("FirmwareVer")).toString(), expected) << row;
    }
}

// Runs for the plug-in that leaves the firmware column alone. The others write a fixed mark, so
// for them no version has to be asked from the device after the restart.
INSTANTIATE_TEST_SUITE_P(
    Models, FirmwareUpgradeOfADeviceThatStaysDown,
    ::testing::Values(UpgradedModel{{"trv9150.plx", "TRV-9150", "TRV-9150"}, "1.3.6.1.4.1.38517.10.37.25.4.3.3.3.0",
                                    "1.3.6.1.4.1.38517.10.37.25.4.3.3.4.0", nullptr}),
    [](const ::testing::TestParamInfo<UpgradedModel> &info) { return ModelCaseName(info.param); });

// The first two plug-ins share the reported name and the login objects and differ in what they
// leave in the firmware column, so both are worth a run.
INSTANTIATE_TEST_SUITE_P(
    Models, FirmwareUpgradeTest,
    ::testing::Values(UpgradedModel{{"trv4610.plx", "TRV-4610", "TRV-9150"}, "1.3.6.1.4.1.38517.10.37.25.4.3.3.3.0",
                                    "1.3.6.1.4.1.38517.10.37.25.4.3.3.4.0", "UpdatedFW"},
                      // Its queue knows no firmware column in the list.
                      UpgradedModel{{"trv9150.plx", "TRV-9150", "TRV-9150"}, "1.3.6.1.4.1.38517.10.37.25.4.3.3.3.0",
                                    "1.3.6.1.4.1.38517.10.37.25.4.3.3.4.0", nullptr},
                      UpgradedModel{{"trx5720.plx", "TRX-5720", "TRX-4873"}, "1.3.6.1.4.1.38517.10.37.36.4.3.3.2.0",
                                    "1.3.6.1.4.1.38517.10.37.36.4.3.3.3.0", "UpdatedFW"}),
    [](const ::testing::TestParamInfo<UpgradedModel> &info) { return ModelCaseName(info.param); });

// Each model plug-in, installed alone in the program's plug-in folder,
// against a device of its model as the simulator ships it: the plug-in's
// own configuration file of the device, with the SSID changed, goes back to
// the device (PlugSetConfigFile, as a template run hands it), and Update
// Config opens the plug-in's window on its Information page with the
// device's values; the device never had to answer for an object it lacks.
class ShippedModelTest : public ::testing::TestWithParam<ModelPlugin>
{
protected:
    void SetUp() override
    {
        invtest::EnsureGuiApp();
        ASSERT_TRUE(InitSnmpSession(host.home.Path(), QString()));
        apsim::SimulatorOptions options(1, {QLatin1String(GetParam().simulatorModel)});
        sim = std::make_unique<apsim::SimulatorProcess>(options);
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        device = sim->Devices().value(0);
        // Clears the record of reads after the start, so the misses checked at the end of the test
        // come from the plug-in's own requests.
        ASSERT_TRUE(sim->ClearGets(device.Ip()));

        InstallAlone(host, pluginFolder, GetParam(), sim->SnmpPort());
        host.ftpServer = &server;
        // Searched by the name the device reports, as the list does it. The record belongs to the
        // host's plug-in collection, and the fixture merely points to it.
        record = host.plugins.FindPlugin(QLatin1String(GetParam().modelName));
        ASSERT_NE(record, nullptr);
        InsertDeviceRows(host, {device}, GetParam());
        view = std::make_unique<CGroupView>(host);
        view->ShowAllDevices();
    }

    void TearDown() override
    {
        // The record is null when SetUp stopped early, and the export may be absent. The plug-in
        // is told to end and the events it left behind are run before the view and the SNMP
        // session go.
        if (record && record->exports.exit)
            record->exports.exit();
        awtest::DrainEvents();
        view.reset();
        ExitSnmpSession();
    }

    // The plug-in's visible window.
    static QWidget *PluginWindow()
    {
        // The window belongs to the plug-in, so it is found among the application's top-level
        // windows by its object name. A hidden one is passed over, and the result is null when
        // none is open.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("pluginFrame") && widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    // Every text the page shows in its labels and edits.
    static QStringList Texts(const QWidget *page)
    {
        QStringList texts;
        for (const QLabel *label : page->findChildren<QLabel *>())
            texts << label->text();
        for (const QLineEdit *edit : page->findChildren<QLineEdit *>())
            texts << edit->text();
        return texts;
    }

    invtest::TestHost host;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    apsim::SimulatedDevice device;
    QTemporaryDir pluginFolder;
    QTemporaryDir files;
    CFTPServer server;
    const PluginRecord *record = nullptr;
    std::unique_ptr<CGroupView> view;
};

TEST_P(ShippedModelTest, TakesItsConfigurationFileAndOpensOnInformationWithTheDevicesValues)
{
    const PluginExports &plugin = record->exports;
    // The exports are function pointers that a plug-in may leave null, so the three used here are
    // checked before the first call.
    ASSERT_TRUE(plugin.setSnmpParameter && plugin.getConfigFile && plugin.setConfigFile);
    // Gives the plug-in address, communities, port and time-out, and must come before the file
    // calls, which then talk to the device with them.
    plugin.setSnmpParameter(PluginAgentAddress(device.Ip()), "public", "private", sim->SnmpPort(), 100);
    const QByteArray ip = device.Ip().toLatin1();
    const QByteArray path = QFile::encodeName(files.filePath(QStringLiteral("device.dcf")));
    // The same value is used for reading and for writing, so what is sent back covers the groups
    // the file was made with.
    constexpr int kAllGroups = 7;
    // The plug-in can report a failure in two ways, by a return value other than 0 or by an
    // exception, and the test tells them apart.
    try {
        EXPECT_EQ(plugin.getConfigFile(ip.constData(), path.constData(), kAllGroups), 0);
    } catch (const CNVException &e) {
        FAIL() << "the device's configuration file: " << e.GetErrorText().toStdString();
    }
    QFile file(QString::fromLocal8Bit(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    file.close();
    const QString ssid = QStringLiteral("Shipped %1").arg(QLatin1String(GetParam().simulatorModel));
    // Finds the first SSID line, whether it belongs to the 11a or the 11g radio, since models
    // differ in what they have. The result is -1 if there is none, and the joined lines are
    // printed then.
    const qsizetype ssidLine = lines.indexOf(QRegularExpression(QStringLiteral("^80211[ag]_ssid=.*")));
    ASSERT_GE(ssidLine, 0) << lines.join(u'|').toStdString();
    // Keeps the key and replaces the value: 80211g_ssid=old becomes 80211g_ssid=Shipped TRV-4610.
    // The rest of the file stays as the plug-in wrote it.
    lines[ssidLine] = lines[ssidLine].section(u'=', 0, 0) + u'=' + ssid;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    file.close();
    // Clears earlier sets, so that the new SSID found below was sent by setConfigFile.
    ASSERT_TRUE(sim->ClearSets(device.Ip()));
    try {
        EXPECT_EQ(plugin.setConfigFile(ip.constData(), path.constData(), kAllGroups), 0);
    } catch (const CNVException &e) {
        FAIL() << "the file back to the device: " << e.GetErrorText().toStdString();
    }
    QStringList sent;
    for (const apsim::SetRecord &set : sim->Sets(device.Ip()))
        sent << set.value;
    EXPECT_TRUE(sent.contains(ssid)) << sent.join(u'|').toStdString();

    // Without a handler it just collects messages; opening the window must not bring up any.
    invtest::Modal modal;
    invtest::SelectRows(*view, {0});
    view->OnDeviceCommand(DeviceCmd::UpdateConfig);
    EXPECT_TRUE(modal.messages.isEmpty()) << modal.messages.join(u'|').toStdString();
    QWidget *window = PluginWindow();
    ASSERT_NE(window, nullptr);
    QWidget *information = window->findChild<QWidget *>(QStringLiteral("Information"));
    ASSERT_NE(information, nullptr);
    EXPECT_TRUE(information->isVisible()) << "the window opens on its Information page";
    const QString firmware = device.Value(QStringLiteral("firmware"));
    // The page fills after the window has opened, so the firmware version is awaited. It serves as
    // the sign that real values from the device have arrived.
    EXPECT_TRUE(awtest::PumpUntil([&] { return Texts(information).contains(firmware); }, 10000))
        << Texts(information).join(u'|').toStdString();
    // The window's other reads have ended too, so that a miss among them counts.
    EXPECT_TRUE(awtest::PumpUntil(
        [window] {
            const QList<CSettingsPage *> pages = window->findChildren<CSettingsPage *>();
            return std::none_of(pages.cbegin(), pages.cend(), [](const CSettingsPage *page) { return page->IsBusy(); });
        },
        10000));
    // A miss is a read of an object the device does not have, and the simulator lists them. The
    // list is empty only if the plug-in asks for what its model really offers.
    EXPECT_EQ(sim->Misses(device.Ip()), QStringList());
    window->resize(900, 640);
    window->grab().save(QDir(QStringLiteral(AW_TEST_OUTPUT_DIR))
                            .filePath(QStringLiteral("shipped_%1_information.png")
                                          .arg(QLatin1String(GetParam().simulatorModel))));
}

INSTANTIATE_TEST_SUITE_P(
    Models, ShippedModelTest,
    ::testing::Values(ModelPlugin{"trv4610.plx", "TRV-4610", "TRV-9150"},
                      ModelPlugin{"trv9150.plx", "TRV-9150", "TRV-9150"},
                      ModelPlugin{"trv6830.plx", "TRV-6830", "TRV-6830"},
                      ModelPlugin{"trv6840.plx", "TRV-6840", "TRV-6840"},
                      ModelPlugin{"trx5720.plx", "TRX-5720", "TRX-4873"}),
    [](const ::testing::TestParamInfo<ModelPlugin> &info) { return ModelCaseName(info.param); });

// The whole program: start-up with automatic login, the device view made by
// the view registry, the frame's Discover command, an address change.
TEST(InventoryProgramTest, TheProgramDiscoversAndReaddressesSimulatedAccessPoints)
{
    invtest::EnsureGuiApp();
    awtest::TempHome home;
    // The program's ZEMP sockets are bound to any address: broadcasts need a
    // route, which this private namespace gets over loopback.
    ASSERT_EQ(QProcess::execute(QStringLiteral("ip"), {"route", "add", "default", "dev", "lo"}), 0);
    // A program folder made for this test: the driver folder is linked from the built program and
    // the plug-ins from the test set, so the program finds its files without touching the real
    // installation.
    QTemporaryDir program;
    QDir folder(program.path());
    ASSERT_TRUE(QFile::link(QDir(QStringLiteral(AW_DIST_DIR)).filePath(QStringLiteral("driver")),
                            folder.filePath(QStringLiteral("driver"))));
    folder.mkdir(QStringLiteral("plugins"));
    const QDir plugins(QStringLiteral(AW_INV_TEST_PLUGIN_DIR));
    for (const QString &file : plugins.entryList({QStringLiteral("*.plx")}))
        ASSERT_TRUE(QFile::link(plugins.filePath(file), folder.filePath(QStringLiteral("plugins/") + file)));
    // The setting holds for the whole process, so it is made before the program starts and undone
    // at the end of the test.
    AppPaths::SetProgramFolder(program.path());

    apsim::SimulatorOptions options(10, {QStringLiteral("TRV-4610"), QStringLiteral("TRV-6830")});
    options.zemp = true;
    options.rebootSeconds = 1;
    apsim::SimulatorProcess sim(options);
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();

    // The braces matter: with round brackets this line would declare a function instead of an
    // object. The settings are written before InitInstance, so the program starts with them:
    // automatic login, the simulator's SNMP port and short waiting times.
    Profile profile(QString{});
    profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("EnableLog"), 1);
    profile.WriteProfileString(QStringLiteral("Option"), QStringLiteral("DefaultUser"), QStringLiteral("admin"));
    profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("DefaultUserLevel"), 0);
    profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("SNMPPort"), sim.SnmpPort());
    profile.WriteProfileInt(QStringLiteral("System"), QStringLiteral("DiscoveryTimeout"), 1);
    profile.WriteProfileInt(QStringLiteral("System"), QStringLiteral("DiscoveryRetry"), 0);
    profile.WriteProfileInt(QStringLiteral("AdvanceSystem"), QStringLiteral("VoraSetTimeout"), 1);
    profile.WriteProfileInt(QStringLiteral("AdvanceSystem"), QStringLiteral("RebootTime"), 1);
    // Finds a free port for the program's FTP server, as the upgrade fixture does.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    profile.WriteProfileInt(QStringLiteral("AdvanceSystem"), QStringLiteral("FtpPort"), probe.serverPort());
    probe.close();

    // The views have to be registered before the program starts, because SwitchView below gets the
    // device view by name from the registry.
    RegisterCoreViews(CViewRegistry::Instance());
    RegisterInventoryArea();
    invtest::Modal modal;
    {
        // The inner block makes the program object go away while the simulator, the temporary
        // folders and the modal handler still exist.
        CAirwardenApp app;
        ASSERT_TRUE(app.InitInstance()) << modal.messages.join(QLatin1Char('\n')).toStdString();
        CMainFrame *frame = app.MainFrame();
        ASSERT_TRUE(frame->SwitchView(QStringLiteral("Group")));
        auto *view = qobject_cast<CGroupView *>(frame->CurrentView());
        ASSERT_NE(view, nullptr);
        // SendMessage returns when the command has been handled, and Discover does not end before
        // the discovery is over, so the rows can be counted on the next line.
        MessageWindows::SendMessage(frame->FrameWindow(), WM_COMMAND, DeviceCmd::Discover);
        ASSERT_EQ(view->Model()->rowCount(), 10) << modal.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(invtest::CountRows(*app.Database(), QStringLiteral("SELECT * FROM DeviceTable")), 10);

        const QString mac = view->Model()->Text(0, DeviceColumn::MacAddress);
        invtest::SelectRows(*view, {0});
        view->Commands().SetIPForDevices(QStringLiteral("127.3.0.7"), QStringLiteral("255.0.0.0"), QStringLiteral("127.0.0.1"));
        ASSERT_TRUE(awtest::PumpUntil([&] { return view->Commands().PendingSetIpCount() == 0; }, 15000));
        // The row is looked up by MAC again, since it may have moved since the address changed.
        EXPECT_EQ(view->Model()->Text(view->FindRowByMac(mac), DeviceColumn::Action), QStringLiteral("OK"));
        EXPECT_EQ(DeviceValue(*app.Database(), mac, QStringLiteral("IPAddress")).toString(), QStringLiteral("127.3.0.7"));
        QChar type;
        QString uptime;
        // The uptime itself is not compared. That a read at the new address succeeds shows that
        // the device really answers there after its restart.
        EXPECT_TRUE(sim.GetValue(QStringLiteral("127.3.0.7"), QStringLiteral("1.3.6.1.2.1.1.3.0"), &type, &uptime));
        // Ends the program in order before its object is destroyed at the end of the block.
        app.ExitInstance();
    }
    AppPaths::SetProgramFolder(QString());
}
