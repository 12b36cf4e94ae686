// The TRV-4610 pages made on their own (no window), over simulated devices in
// a device network (tests/apsim/in-device-network): what each page shows
// after a refresh, what its applies send (the simulator's set record), its
// checks, a device that stops answering, and the System page's commands with
// the waits this test build's identity shortens (test_identity.cpp).

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/plugin_module.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/shell/console_page.h"
#include "plugins/trv4610/pages/device_info_page.h"
#include "plugins/trv4610/pages/grouping_page.h"
#include "plugins/trv4610/pages/info_page.h"
#include "plugins/shell/input_edits.h"
#include "plugins/trv4610/pages/lan_page.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/trv4610/pages/sntp_page.h"
#include "plugins/trv4610/pages/stats_page.h"
#include "plugins/shell/system_page.h"
#include "plugins/shell/wait_dlg.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QThread>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QtEndian>

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The address the simulator gives its first device, and the default target of the fixture's
// helpers. A device that takes a new address, as in the static LAN test, must afterwards be asked
// for by that one.
constexpr char kDevice[] = "10.77.1.1";
constexpr char kTrv[] = "1.3.6.1.4.1.38517.10.37.25.";

QString Trv(const char *rest)
{
    return QLatin1String(kTrv) + QLatin1String(rest);
}

// The folder for the pages' pictures, a path fixed at build time. mkpath makes missing parents too
// and is content when the folder is already there, so each caller may simply ask for it.
QString OutputFolder()
{
    const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    return folder;
}

// The session and the model's connection test; the daylight-saving file
// lies beside the pages' module (here: this test program).
void PrepareModule()
{
    trvtest::PreparePageModule();
    // The build put the file beside this program as beside the plug-in.
    ASSERT_TRUE(QFile::exists(CSntpPage::DaylightFilePath())) << CSntpPage::DaylightFilePath().toStdString();
}

// One simulated device, one main window and at most one page at a time. SetUp starts the device
// and points the module's settings at it; a test then makes its page with Make, acts on its
// fields, and compares what the page shows with what the simulator recorded.
class PageTest : public ::testing::Test
{
protected:
    // The simulator must be running before AimAt, which takes the SNMP port from it. A failed
    // ASSERT here skips the test body, but TearDown still runs. The one-second reboot keeps the
    // tests that restart the device short.
    void SetUp() override
    {
        PrepareModule();
        apsim::SimulatorOptions options(1, {QStringLiteral("TRV-4610")});
        options.firstAddress = QLatin1String(kDevice);
        options.rebootSeconds = 1;
        sim = std::make_unique<apsim::SimulatorProcess>(options);
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        AimAt(QLatin1String(kDevice));
        host.resize(760, 620);
        host.statusBar()->setObjectName(QStringLiteral("statusPane"));
    }

    // The page goes first and the events are drained next, so that whatever it left queued is
    // delivered while the simulator still exists.
    void TearDown() override
    {
        page.reset();
        awtest::DrainEvents();
        sim.reset();
    }

    // Points the module-wide SNMP settings at one device. The address goes in as an IPv4 number in
    // network byte order, hence the qToBigEndian around Qt's host-order value. The settings are
    // shared by the whole program, so each test sets them anew through SetUp.
    void AimAt(const QString &ip)
    {
        CPluginSettings::Module().SetSnmp(qToBigEndian(QHostAddress(ip).toIPv4Address()), QStringLiteral("public"),
                                          QStringLiteral("private"), sim->SnmpPort(), 50);
    }

    // Makes a page, shows it in the host window and records its status texts. A page made earlier
    // is deleted by the first reset. The host becomes the parent of the new page while the
    // fixture's pointer also deletes it; this works because a deleted widget takes itself off its
    // parent, and the page goes before the host. The window is shown because isVisible() is false
    // for children of a hidden window.
    template <class Page> Page *Make()
    {
        auto *made = trvtest::NewPage<Page>();
        page.reset(made);
        host.setCentralWidget(nullptr);
        made->SetStatusBar(host.statusBar());
        connect(made, &CSettingsPage::StatusText, &host, [this](const QString &text) { statusTexts << text; });
        host.setCentralWidget(made);
        page.release();
        page.reset(made);
        host.show();
        return made;
    }

    // Hides QObject::connect inside the fixture, so that Make can connect a signal of the base
    // class whatever the page's own type. The cast back gives null for an object that is not a
    // CSettingsPage, and then nothing is connected.
    static void connect(QObject *from, void (CSettingsPage::*signal)(const QString &), QObject *context,
                        std::function<void(const QString &)> slot)
    {
        QObject::connect(qobject_cast<CSettingsPage *>(from), signal, context, std::move(slot));
    }

    // Refreshes and waits until the page has ended its reads.
    bool RefreshAndWait(CPluginPage *p)
    {
        // The result of Refresh is not looked at: if it refuses to start, the page is not busy and
        // the wait ends at once with true. A true result therefore means that the reads have
        // ended, not that they succeeded; tests check the fields or the status for that.
        p->Refresh();
        return awtest::PumpUntil([p] { return !p->IsBusy(); }, 10000);
    }

    // What a field shows, whichever kind of widget it is. An address field left blank gives an
    // empty string. A missing name, or a kind not handled here such as a check box, gives a marker
    // text with the name in it, so that a failed comparison tells which field was meant.
    QString Text(const char *name) const
    {
        QWidget *field = page->Field(name);
        if (auto *label = qobject_cast<QLabel *>(field))
            return label->text();
        if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(field))
            return address->IsBlank() ? QString() : address->Address();
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            return edit->text();
        if (auto *combo = qobject_cast<QComboBox *>(field))
            return combo->currentText();
        return QStringLiteral("<no field %1>").arg(QLatin1String(name));
    }

    // The status bar's present text only; for texts that came and went, use statusTexts.
    QString Status() const { return host.statusBar()->currentMessage(); }

    // Saves the whole host window as a picture. A failed save fails the test but does not stop it.
    void Grab(const QString &name)
    {
        const QString path = QDir(OutputFolder()).filePath(name);
        EXPECT_TRUE(host.grab().save(path)) << path.toStdString();
    }

    // The device's set record as "REQUEST OID=VALUE" lines.
    QStringList SetLines(const QString &ip = QLatin1String(kDevice))
    {
        QStringList lines;
        // The number in front tells which set request a binding came in: equal numbers mean one
        // request, while "1 ..." followed by "2 ..." means two, in that order. OID and value are
        // filled in by one arg() call, so a percent sign in the OID cannot be taken for the
        // value's place marker.
        for (const apsim::SetRecord &set : sim->Sets(ip))
            lines << QStringLiteral("%1 %2=%3").arg(set.request).arg(set.oid, set.value);
        return lines;
    }

    // The value the simulator holds now, read from the simulator itself and not through the page.
    // An object that cannot be read gives an empty string, the same as one with an empty value.
    QString DeviceValue(const QString &oid)
    {
        QChar type;
        QString value;
        return sim->GetValue(QLatin1String(kDevice), oid, &type, &value) ? value : QString();
    }

    std::unique_ptr<apsim::SimulatorProcess> sim;
    // Declared before the page so that it is destroyed after it, which keeps the window from
    // deleting a page that the fixture's pointer still holds.
    QMainWindow host;
    std::unique_ptr<CPluginPage> page;
    // The page's status texts in order, since Make or the last clear(). The status bar forgets
    // earlier texts, so the checks that "Get OK." never appeared need this list.
    QStringList statusTexts;
    // Answers the message boxes, so that a click which opens one returns without a user. The texts
    // add up until a test clears them; tests that compare the whole list after a second click
    // clear it first.
    shelltest::AnsweredBoxes boxes;
};

TEST_F(PageTest, InformationShowsTheDeviceAndItsSupportValues)
{
    auto *info = Make<CInfoPage>();
    // Refresh returns with the reads still under way, so the check right after it shows that
    // success is not announced early. The fields are compared only once the page is no longer
    // busy.
    info->Refresh();
    EXPECT_FALSE(statusTexts.contains(QStringLiteral("Get OK."))) << "no success before the device answered";
    ASSERT_TRUE(awtest::PumpUntil([&] { return !info->IsBusy(); }, 10000));
    EXPECT_EQ(Text("Model Name"), QStringLiteral("TRV-9150"));
    EXPECT_EQ(Text("System Time"), QStringLiteral("2009/03/14 15:09:26"));
    EXPECT_EQ(Text("Firmware Version"), QStringLiteral("v3.20r0010"));
    EXPECT_EQ(Text("IP address"), QLatin1String(kDevice));
    EXPECT_FALSE(Text("Up Time").isEmpty());
    EXPECT_EQ(Status(), QStringLiteral("Get OK."));

    EXPECT_EQ(info->LoadCountryCode(), 1);
    EXPECT_EQ(info->LoadMssidWdsSupport(), 1);
    // Two reads of their own: either may end first.
    EXPECT_TRUE(awtest::PumpUntil([&] { return info->CountryCode() == QLatin1String("US"); }, 5000));
    EXPECT_TRUE(awtest::PumpUntil([&] { return info->MssidWdsSupport() == 1; }, 5000));

    // Older firmware without the support object: taken as supported (1).
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv("6.1.1.1.41.1"), 'i', QStringLiteral("0")));
    // The value is first brought to 0 and waited for. Without that step the final 1 could be left
    // over from the first read, and would not show that a missing object is taken as supported.
    info->LoadMssidWdsSupport();
    ASSERT_TRUE(awtest::PumpUntil([&] { return info->MssidWdsSupport() == 0; }, 5000));
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Trv("6.1.1.1.41")}));
    info->LoadMssidWdsSupport();
    EXPECT_TRUE(awtest::PumpUntil([&] { return info->MssidWdsSupport() == 1; }, 5000));
    Grab(QStringLiteral("trv4610_page_information.png"));
}

// Leaving out the whole private subtree while sysDescr still answers lets the connection test
// pass, so the failure falls in the reads that follow it. The status must then hold some text, and
// a field that was not read stays empty.
TEST_F(PageTest, AFailedReadShowsItsErrorNeverGetOk)
{
    auto *info = Make<CInfoPage>();
    // The device answers sysDescr but not its private objects.
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Trv("1")}));
    ASSERT_TRUE(RefreshAndWait(info));
    EXPECT_FALSE(statusTexts.contains(QStringLiteral("Get OK."))) << statusTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(Status().isEmpty());
    EXPECT_EQ(Text("Firmware Version"), QString());
}

// Each page with a refresh, made by its factory.
struct PageCase
{
    const char *name;
    std::function<CPluginPage *(PageTest &)> make;
};

class PageCases : public PageTest, public ::testing::WithParamInterface<const char *>
{
protected:
    // Makes the page for a parameter of the suite. The name is a QByteArray, so == compares the
    // characters and not the pointers. A name without a branch here gives the grouping page, so a
    // new entry in the suite's list needs a branch as well.
    CPluginPage *MakeNamed(const QByteArray &name)
    {
        if (name == "Information")
            return Make<CInfoPage>();
        if (name == "Device Information")
            return Make<CDeviceInfoPage>();
        if (name == "LAN")
            return Make<CLanPage>();
        if (name == "SNTP")
            return Make<CSntpPage>();
        if (name == "Stats")
            return Make<CStatsPage>();
        return Make<CGroupingPage>();
    }
};

// Counts the device's requests to show that a refresh stops at its connection test. With sysDescr
// left out, the counter may rise by exactly one, Refresh returns false, and no set is sent. The
// events are drained before counting, so that a read queued for later would have its chance to
// show.
TEST_P(PageCases, ADeviceWithoutSysDescrGetsOnlyTheConnectionTest)
{
    CPluginPage *p = MakeNamed(GetParam());
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {QStringLiteral("1.3.6.1.2.1.1.1")}));
    const quint64 before = sim->Counters(QLatin1String(kDevice)).value(QStringLiteral("snmp-requests"));
    EXPECT_FALSE(p->Refresh());
    awtest::DrainEvents();
    EXPECT_FALSE(p->IsBusy()) << "nothing under way";
    const QHash<QString, quint64> after = sim->Counters(QLatin1String(kDevice));
    EXPECT_EQ(after.value(QStringLiteral("snmp-requests")), before + 1) << "one get of sysDescr, nothing else";
    EXPECT_EQ(after.value(QStringLiteral("snmp-sets")), 0u);
    EXPECT_FALSE(Status().isEmpty());
    EXPECT_FALSE(statusTexts.contains(QStringLiteral("Get OK.")));
}

// A device that is down must make Refresh return false with no read started. The error goes to the
// status bar alone; a message box would be caught by the empty list at the end.
TEST_P(PageCases, ASilentDeviceShowsTheTimeOutTextAndNothingElse)
{
    CPluginPage *p = MakeNamed(GetParam());
    ASSERT_TRUE(sim->Down(QLatin1String(kDevice)));
    EXPECT_FALSE(p->Refresh());
    EXPECT_FALSE(p->IsBusy()) << "no read was started";
    ASSERT_FALSE(statusTexts.isEmpty());
    EXPECT_TRUE(statusTexts.last().contains(QStringLiteral("timed out"), Qt::CaseInsensitive)
                || statusTexts.last().contains(QStringLiteral("time"), Qt::CaseInsensitive))
        << statusTexts.last().toStdString();
    EXPECT_FALSE(statusTexts.contains(QStringLiteral("Get OK.")));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, PageCases,
                         ::testing::Values("Information", "Device Information", "LAN", "SNTP", "Stats", "Grouping"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "Device Information" becomes "DeviceInformation".
                             QString name = QLatin1String(info.param);
                             return name.remove(QLatin1Char(' ')).toStdString();
                         });

// The ranges are counted up from the Ethernet MAC. From ...00:FC, wlan1's secondary addresses are
// +1 to +7, that is ...00:FD to ...01:03, and wlan0's are +8 to +14, ...01:04 to ...01:0A. A sum
// that did not carry into the fifth byte would fail here.
TEST_F(PageTest, DeviceInformationShowsBothRadiosAndTheMacRanges)
{
    // An Ethernet MAC whose ranges cross byte boundaries.
    ASSERT_TRUE(sim->Configure(QLatin1String(kDevice), {QStringLiteral("mac=02:4E:56:00:00:FC")}));
    auto *info = Make<CDeviceInfoPage>();
    ASSERT_TRUE(RefreshAndWait(info));
    EXPECT_EQ(Text("firmwareVersion"), QStringLiteral("v3.20r0010"));
    EXPECT_EQ(Text("getIpFrom"), QStringLiteral("Manual"));
    EXPECT_EQ(Text("ipAddress"), QLatin1String(kDevice));
    EXPECT_EQ(Text("ssid1"), QStringLiteral("Norvale-A"));
    EXPECT_EQ(Text("ssid2"), QStringLiteral("Norvale-G"));
    EXPECT_EQ(Text("channel2"), QStringLiteral("6"));
    EXPECT_EQ(Text("authentication2"), QStringLiteral("WPA2-Personal"));
    const QString mac = Text("ethernetMac");
    ASSERT_EQ(mac.toUpper().remove(QLatin1Char(':')), QStringLiteral("024E560000FC")) << mac.toStdString();
    EXPECT_EQ(Text("wlan0Primary"), mac);
    EXPECT_EQ(Text("wlan1Primary"), mac);
    // Gives the expected digits colons only if the page shows the MAC with them. Inserting from
    // position 10 down to 2 keeps the places still to come unshifted: 024E56000104 becomes
    // 02:4E:56:00:01:04.
    const auto form = [&](const char *digits) {
        // The range in the form the device's MAC came in.
        QString text = QLatin1String(digits);
        if (mac.contains(QLatin1Char(':'))) {
            for (int i = 10; i > 0; i -= 2)
                text.insert(i, QLatin1Char(':'));
        }
        return text;
    };
    EXPECT_EQ(Text("wlan0Secondary"), form("024E56000104") + QStringLiteral("    ~    ") + form("024E5600010A"));
    EXPECT_EQ(Text("wlan1Secondary"), form("024E560000FD") + QStringLiteral("    ~    ") + form("024E56000103"));
    EXPECT_TRUE(boxes.texts.isEmpty());
    Grab(QStringLiteral("trv4610_page_device_information.png"));

    // At the top of the address space the ranges cannot be given.
    ASSERT_TRUE(sim->Configure(QLatin1String(kDevice), {QStringLiteral("mac=FF:FF:FF:FF:FF:FD")}));
    // From FF:FF:FF:FF:FF:FD only two higher addresses are left, too few for either range. The
    // page is expected to show zeros in place of the range and to give one message, not one for
    // each radio.
    ASSERT_TRUE(RefreshAndWait(info));
    EXPECT_EQ(Text("wlan0Secondary"), QStringLiteral("000000000000"));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Invalid MAC!")});
}

// Adds to PageTest the steps the LAN tests share. Each test calls Ready first, since the other
// helpers work on the page it makes.
class LanTest : public PageTest
{
protected:
    // Makes the page and fills it from the device, then empties the set record and the status
    // texts, so that later checks see only what the test's own clicks caused. It uses EXPECT
    // because a fatal ASSERT cannot stand in a function that returns a value.
    CLanPage *Ready()
    {
        auto *lan = Make<CLanPage>();
        EXPECT_TRUE(RefreshAndWait(lan));
        sim->ClearSets(QLatin1String(kDevice));
        statusTexts.clear();
        return lan;
    }
    void SetAddress(const char *field, const char *value)
    {
        page->FieldAs<CNotifyIPAddressCtrl>(field)->SetAddress(QLatin1String(value));
    }
    void ClickApply() { page->FieldAs<QPushButton>("lanApply")->click(); }
};

// The empty second server is stored in the device as 0.0.0.0. The field must show it blank yet
// stay visible, as the row is hidden only when the address source is DHCP.
TEST_F(LanTest, ShowsTheDeviceKeepsItsMaskAndBlanksAnEmptyDns)
{
    Ready();
    EXPECT_EQ(Text("addressSource"), QStringLiteral("Static (Manual)"));
    EXPECT_EQ(Text("ipAddress"), QLatin1String(kDevice));
    EXPECT_EQ(Text("subnetMask"), QStringLiteral("255.255.0.0"));
    EXPECT_EQ(Text("gateway"), QStringLiteral("10.77.0.1"));
    EXPECT_EQ(Text("dns1"), QStringLiteral("168.95.1.1"));
    EXPECT_EQ(Text("dns2"), QString()) << "0.0.0.0 shows as no server";
    EXPECT_TRUE(page->Field("dns2")->isVisible());
    Grab(QStringLiteral("trv4610_page_lan.png"));
}

TEST_F(LanTest, AStaticChangeSendsEveryFieldAndAsksForTheNewAddress)
{
    Ready();
    SetAddress("ipAddress", "10.77.1.9");
    SetAddress("dns1", "10.77.0.53");
    ClickApply();
    ASSERT_TRUE(awtest::PumpUntil([&] { return !page->IsBusy() && !boxes.texts.isEmpty(); }, 10000));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please connect with new IP address!.")});
    EXPECT_TRUE(statusTexts.contains(QStringLiteral("Set OK.")));
    // The device took them in one request, and moved.
    EXPECT_EQ(SetLines(QStringLiteral("10.77.1.9")),
              (QStringList{QStringLiteral("1 %1=1").arg(Trv("2.1.1.1.1.1.1")),
                           QStringLiteral("1 %1=10.77.1.9").arg(Trv("2.1.1.1.1.2.1")),
                           QStringLiteral("1 %1=255.255.0.0").arg(Trv("2.1.1.1.1.3.1")),
                           QStringLiteral("1 %1=10.77.0.1").arg(Trv("2.1.1.1.1.4.1")),
                           QStringLiteral("1 %1=10.77.0.53").arg(Trv("2.1.1.1.1.6.1")),
                           QStringLiteral("1 %1=0.0.0.0").arg(Trv("2.1.1.1.1.7.1"))}));
}

// Choosing DHCP hides the address rows before anything is applied. Cancel must send nothing. OK
// sends the source (entry 1 of the list is value 2 in the device) and then, in a second request,
// the restart, so that the new source is stored before the device goes down. The box texts are
// cleared between the two clicks so that each is checked alone.
TEST_F(LanTest, AChangeToDhcpAsksSendsOnlyTheSourceAndRestarts)
{
    Ready();
    auto *source = page->FieldAs<CNotifyComboBox>("addressSource");
    source->setCurrentIndex(1);
    // The test raises the signal itself after moving the index, as the page hides its rows on
    // SelectionChanged.
    emit source->SelectionChanged(1);
    EXPECT_FALSE(page->Field("ipAddress")->isVisible()) << "the address rows go at once";
    EXPECT_FALSE(page->Field("dns2")->isVisible());

    boxes.answer = QMessageBox::Cancel;
    ClickApply();
    ASSERT_TRUE(awtest::PumpUntil([&] { return !page->IsBusy(); }, 10000));   // nothing under way
    EXPECT_EQ(boxes.texts,
              QStringList{QStringLiteral("Device will reboot and Airwarden Module will be disconnected,continue?")});
    EXPECT_TRUE(SetLines().isEmpty());

    boxes.texts.clear();
    boxes.answer = QMessageBox::Ok;
    ClickApply();
    // Waits for the second request, not for the page, because the restart may follow the source a
    // little later.
    ASSERT_TRUE(awtest::PumpUntil([&] { return SetLines().size() == 2; }, 10000)) << SetLines().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(SetLines(), (QStringList{QStringLiteral("1 %1=2").arg(Trv("2.1.1.1.1.1.1")),
                                       QStringLiteral("2 %1=1").arg(Trv("4.2.1.0"))}));
    EXPECT_TRUE(statusTexts.contains(QStringLiteral("Set OK.")));
}

// One bad value, the field it is put in and the message it must bring.
struct LanCheck
{
    const char *field;
    const char *value;
    const char *message;
};

// Runs one refused value at a time with the other fields as read from the device, so that exactly
// one message can be expected.
class LanChecks : public LanTest, public ::testing::WithParamInterface<LanCheck> {};

TEST_P(LanChecks, RefuseInOrderAndSendNothing)
{
    const LanCheck &c = GetParam();
    Ready();
    SetAddress(c.field, c.value);
    ClickApply();
    ASSERT_TRUE(awtest::PumpUntil([&] { return !page->IsBusy(); }, 10000));   // nothing under way
    EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)});
    EXPECT_TRUE(page->FieldAs<CNotifyIPAddressCtrl>(c.field)->IsBlank()) << "the refused field is cleared";
    EXPECT_TRUE(SetLines().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Fields, LanChecks, ::testing::Values(
    LanCheck{"ipAddress", "127.0.0.5", "Please input valid IP Address."},
    LanCheck{"subnetMask", "255.0.255.0", "Please input valid Subnet Mask."},
    LanCheck{"gateway", "10.77.0.255", "Please input valid Gateway."},
    LanCheck{"dns1", "0.1.2.3", "Please input valid DNS."},
    LanCheck{"dns2", "224.0.0.1", "Please input valid DNS."}));

// An address part above 255 typed into an address field stays as typed
// ("999", never "99") and is refused with the field's message.
TEST_F(LanTest, ATypedPartAbove255IsRefusedNotCut)
{
    Ready();
    auto *dns = page->FieldAs<CNotifyIPAddressCtrl>("dns1");
    // Emptied first, so that the typed characters are not added to the server read from the
    // device.
    dns->ClearAddress();
    dns->setFocus();
    QTest::keyClicks(dns, "999.1.1.1");
    EXPECT_EQ(dns->text(), QStringLiteral("999.1.1.1"));
    ClickApply();
    ASSERT_TRUE(awtest::PumpUntil([&] { return !page->IsBusy(); }, 10000));   // nothing under way
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please input valid DNS.")});
    EXPECT_EQ(page->focusWidget(), dns);
    EXPECT_TRUE(SetLines().isEmpty()) << SetLines().join(u'|').toStdString();
    Grab(QStringLiteral("trv4610_page_lan_refused_dns.png"));
}

// The gateway must be given; a name server may be left out. After the refusal the gateway is put
// back and the first server blanked, and the apply sends all six values. The device's address is
// unchanged this time, so the record is still found under kDevice, and the message about the new
// address comes all the same.
TEST_F(LanTest, AnEmptyGatewayIsRefusedAndEmptyDnsServersAreNot)
{
    Ready();
    page->FieldAs<CNotifyIPAddressCtrl>("gateway")->ClearAddress();
    ClickApply();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please input valid Gateway.")});
    boxes.texts.clear();
    SetAddress("gateway", "10.77.0.1");
    page->FieldAs<CNotifyIPAddressCtrl>("dns1")->ClearAddress();
    ClickApply();
    ASSERT_TRUE(awtest::PumpUntil([&] { return !boxes.texts.isEmpty(); }, 10000));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please connect with new IP address!.")});
    EXPECT_EQ(SetLines().size(), 6);
}

class SystemTest : public PageTest
{
protected:
    // Presses a button of the page by its field name. The click runs the page's handler, message
    // box included, before it returns.
    void Click(const char *button) { page->FieldAs<QPushButton>(button)->click(); }
};

// Follows the wait from start to end: Cancel opens no dialog; OK disables the window and shows the
// dialog with nothing written yet; then the restart is recorded, the dialog goes and the window
// can be used again. A restart written at once would fail the check for an empty record.
TEST_F(SystemTest, RestartWaitsWithTheWindowDisabledAndWritesTheRestartLater)
{
    auto *system = Make<CSystemPage>();
    boxes.answer = QMessageBox::Cancel;
    Click("restart");
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Device will reboot, continue?")});
    EXPECT_EQ(system->WaitDialog(), nullptr);

    boxes.answer = QMessageBox::Ok;
    Click("restart");
    ASSERT_NE(system->WaitDialog(), nullptr);
    EXPECT_FALSE(host.isEnabled());
    EXPECT_TRUE(system->WaitDialog()->isVisible());
    EXPECT_TRUE(SetLines().isEmpty()) << "the restart is written after the short delay";
    ASSERT_TRUE(awtest::PumpUntil([&] { return !SetLines().isEmpty(); }, 5000));
    EXPECT_EQ(SetLines(), QStringList{QStringLiteral("1 %1=1").arg(Trv("4.2.1.0"))});
    ASSERT_TRUE(awtest::PumpUntil([&] { return system->WaitDialog() == nullptr; }, 5000));
    EXPECT_TRUE(host.isEnabled());
}

// Unlike the restart, the factory default is written during the click itself, so it is already
// recorded when the click returns. The exact comparison also shows that no restart has gone out
// with it at that moment. The dialog's picture must be taken now, while it exists.
TEST_F(SystemTest, RestoreWritesTheFactoryDefaultThenTheRestart)
{
    auto *system = Make<CSystemPage>();
    Click("restore");
    EXPECT_EQ(boxes.texts,
              QStringList{QStringLiteral("Device will reboot and module will be disconnected, continue?")});
    EXPECT_EQ(SetLines(), QStringList{QStringLiteral("1 %1=1").arg(Trv("4.2.2.0"))});
    ASSERT_NE(system->WaitDialog(), nullptr);
    system->WaitDialog()->grab().save(QDir(OutputFolder()).filePath(QStringLiteral("trv4610_wait_dialog.png")));
    ASSERT_TRUE(awtest::PumpUntil([&] { return system->WaitDialog() == nullptr; }, 5000));
    EXPECT_TRUE(host.isEnabled());
}

// The write fails during the click, so the page must not begin its wait: no dialog, the window
// still enabled, and an error in the status bar.
TEST_F(SystemTest, RestoreOnASilentDeviceShowsTheErrorAndNoWait)
{
    auto *system = Make<CSystemPage>();
    ASSERT_TRUE(sim->Down(QLatin1String(kDevice)));
    Click("restore");
    EXPECT_EQ(system->WaitDialog(), nullptr);
    EXPECT_TRUE(host.isEnabled());
    EXPECT_FALSE(Status().isEmpty());
}

// The change is made by a simulator command and not by SNMP, so it does not appear in the set
// record, where only the page's own write is expected. The value is checked before the click as
// well, since a change that never took hold would make the last check pass for nothing.
TEST_F(SystemTest, DiscardForgetsTheUnsavedChanges)
{
    Make<CSystemPage>();
    ASSERT_TRUE(sim->Command(QStringLiteral("set %1 %2 s Changed").arg(QLatin1String(kDevice), Trv("2.1.3.3.1.1.1.2.1"))));
    ASSERT_EQ(DeviceValue(Trv("2.1.3.3.1.1.1.2.1")), QStringLiteral("Changed"));
    Click("discard");
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("All of your changes will be discarded, continue?")});
    EXPECT_EQ(SetLines(), QStringList{QStringLiteral("1 %1=1").arg(Trv("4.3.4.0"))});
    EXPECT_EQ(Status(), QStringLiteral("Discard changes success."));
    EXPECT_EQ(DeviceValue(Trv("2.1.3.3.1.1.1.2.1")), QStringLiteral("Norvale-A"));
    Grab(QStringLiteral("trv4610_page_system.png"));
}

// First checks the shown values, then goes through the whole zone list. Line n of the file,
// counted from 0, belongs to entry n of the list, and a line starting with '1' marks a zone that
// keeps daylight saving.
TEST_F(PageTest, SntpShowsTheDeviceAndOffersDaylightSavingOnlyWhereTheZoneKeepsIt)
{
    auto *sntp = Make<CSntpPage>();
    ASSERT_TRUE(RefreshAndWait(sntp));
    EXPECT_EQ(Text("timeServer"), QStringLiteral("192.168.1.254"));
    EXPECT_EQ(Text("serverShown"), QStringLiteral("192.168.1.254"));
    EXPECT_EQ(Text("timeZoneShown"), QStringLiteral("(GMT-08:00) Pacific Time (US & Canada); Tijuana"));
    EXPECT_EQ(Text("time"), QStringLiteral("2009/03/14 15:09:26"));
    EXPECT_EQ(Status(), QStringLiteral("Get OK."));
    Grab(QStringLiteral("trv4610_page_sntp.png"));

    // The rule over every zone, the last one included, from the shipped file.
    QFile file(QStringLiteral(AW_TRV4610_FILES "/SNTPFile.RD"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<QByteArray> lines = file.readAll().split('\n');
    auto *zones = page->FieldAs<CNotifyComboBox>("timeZone");
    auto *daylight = page->FieldAs<QCheckBox>("daylightSaving");
    ASSERT_EQ(zones->count(), 75);
    int keeping = 0;
    for (int zone = 0; zone < zones->count(); ++zone) {
        // Put back to enabled and ticked before every zone, so that a state left by the zone
        // before cannot pass for this one's.
        daylight->setEnabled(true);
        daylight->setChecked(true);
        zones->setCurrentIndex(zone);
        emit zones->SelectionChanged(zone);
        const bool keeps = lines.value(zone).startsWith('1');
        keeping += keeps;
        EXPECT_EQ(daylight->isEnabled(), keeps) << zones->currentText().toStdString();
        EXPECT_EQ(daylight->isChecked(), keeps) << "a zone without daylight saving unticks it";
    }
    // Guards against a check that proves nothing: an empty or misread file would make all zones
    // alike, and the loop above could still agree with the page.
    EXPECT_GT(keeping, 0);
    EXPECT_LT(keeping, 75);
}

TEST_F(PageTest, TheDaylightFileIsReadForAllSeventyFiveZones)
{
    awtest::TempHome folder;
    QFile file(folder.FilePath(QStringLiteral("SNTPFile.RD")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int zone = 1; zone <= 76; ++zone)
        file.write(zone == 75 ? "1\n" : "0\n");
    file.close();
    QList<int> table;
    ASSERT_TRUE(CSntpPage::ReadDaylightTable(file.fileName(), 75, &table));
    ASSERT_EQ(table.size(), 75);
    EXPECT_EQ(table[74], 1);
    EXPECT_EQ(table.count(1), 1);
    EXPECT_FALSE(CSntpPage::ReadDaylightTable(folder.FilePath(QStringLiteral("missing")), 75, &table));
}

TEST_F(PageTest, SntpWritesAnEmptyServerAsNoneAndRefusesABadOne)
{
    auto *sntp = Make<CSntpPage>();
    ASSERT_TRUE(RefreshAndWait(sntp));
    sim->ClearSets(QLatin1String(kDevice));
    auto *server = page->FieldAs<CNotifyIPAddressCtrl>("timeServer");
    server->SetAddress(QStringLiteral("0.1.2.3"));
    page->FieldAs<QPushButton>("sntpApply")->click();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please input valid IP address")});
    EXPECT_TRUE(server->IsBlank());
    EXPECT_TRUE(SetLines().isEmpty());
    page->FieldAs<QPushButton>("sntpApply")->click();
    ASSERT_TRUE(awtest::PumpUntil([&] { return statusTexts.contains(QStringLiteral("Setting Success")); }, 10000));
    EXPECT_TRUE(SetLines().contains(QStringLiteral("1 %1=0.0.0.0").arg(Trv("4.8.1.0"))))
        << SetLines().join(QLatin1Char('|')).toStdString();
}

// Fields stat0 to stat17 hold the first radio's counters and stat18 to stat35 the second's, in the
// same order. The 100 in stat0 is what the page shows before it has read anything, so the 97
// afterwards must come from the device.
TEST_F(PageTest, StatsShowsTheThirtySixCounters)
{
    auto *stats = Make<CStatsPage>();
    EXPECT_EQ(Text("stat0"), QStringLiteral("100")) << "before the first read";
    ASSERT_TRUE(RefreshAndWait(stats));
    const QStringList radio1 = {"97", "3", "95", "1", "410", "2", "120345", "3310", "6",
                                "4021", "377", "99870", "2870", "12", "45", "31", "4", "1"};
    const QStringList radio2 = {"92", "8", "90", "2", "1207", "11", "884120", "10422", "28",
                                "70211", "5304", "610247", "12011", "57", "203", "166", "9", "3"};
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(Text(QStringLiteral("stat%1").arg(i).toLatin1().constData()), radio1[i]) << i;
        EXPECT_EQ(Text(QStringLiteral("stat%1").arg(18 + i).toLatin1().constData()), radio2[i]) << 18 + i;
    }
    EXPECT_FALSE(statusTexts.contains(QStringLiteral("Get OK.")));
    Grab(QStringLiteral("trv4610_page_stats.png"));
}

// Turning load balance off disables the limit, but the limit is still checked and sent: left empty
// it stops the apply, and 64, the top of its range, goes out with load balance 0. All three values
// go in one request, the third one as it was read.
TEST_F(PageTest, GroupingEnablesTheLimitWithLoadBalanceAndWritesAllThree)
{
    auto *grouping = Make<CGroupingPage>();
    ASSERT_TRUE(RefreshAndWait(grouping));
    EXPECT_EQ(Text("loadBalance"), QStringLiteral("Enable"));
    EXPECT_EQ(Text("userLimit"), QStringLiteral("32"));
    EXPECT_TRUE(page->Field("userLimit")->isEnabled());
    auto *balance = page->FieldAs<CNotifyComboBox>("loadBalance");
    balance->setCurrentIndex(0);
    emit balance->SelectionChanged(0);
    EXPECT_FALSE(page->Field("userLimit")->isEnabled());
    Grab(QStringLiteral("trv4610_page_grouping.png"));

    sim->ClearSets(QLatin1String(kDevice));
    auto *limit = page->FieldAs<CNumberEdit>("userLimit");
    limit->clear();
    page->FieldAs<QPushButton>("groupingApply")->click();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please input a number between 0 and 64.")});
    EXPECT_TRUE(SetLines().isEmpty());

    limit->setText(QStringLiteral("64"));
    page->FieldAs<QPushButton>("groupingApply")->click();
    EXPECT_EQ(Status(), QStringLiteral("OK."));
    EXPECT_EQ(SetLines(), (QStringList{QStringLiteral("1 %1=0").arg(Trv("3.2.1.1.2.1")),
                                       QStringLiteral("1 %1=64").arg(Trv("3.2.1.1.3.1")),
                                       QStringLiteral("1 %1=0").arg(Trv("3.2.1.1.4.1"))}));
}

// The time-out can be edited only while a remote protocol is chosen, and None takes it away again.
// The page is not refreshed, so these are its own defaults and reactions. The buttons are found by
// object name and used without a null check, so a renamed button would crash the test.
TEST_F(PageTest, TheConsoleTimeoutFollowsTheProtocol)
{
    auto *console = Make<CConsolePage>();
    EXPECT_FALSE(console->Field("timeout")->isEnabled());
    console->findChild<QRadioButton *>(QStringLiteral("Telnet"))->click();
    EXPECT_TRUE(console->Field("timeout")->isEnabled());
    console->findChild<QRadioButton *>(QStringLiteral("SSH"))->click();
    EXPECT_TRUE(console->Field("timeout")->isEnabled());
    console->findChild<QRadioButton *>(QStringLiteral("None"))->click();
    EXPECT_FALSE(console->Field("timeout")->isEnabled());
    Grab(QStringLiteral("trv4610_page_console.png"));
}

} // namespace

namespace {

// Runs `ip` with the arguments; true when it succeeded.
bool Ip(const QStringList &arguments)
{
    // False also when the program cannot be started or takes longer than five seconds. It must run
    // where interfaces may be changed, such as a network namespace of the test's own.
    QProcess ip;
    ip.start(QStringLiteral("ip"), arguments);
    return ip.waitForFinished(5000) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
}

// An Ethernet-like interface of this namespace with the addresses given
// (a dummy, or an empty bridge where the kernel has no dummies).
bool AddInterface(const QString &name, const QStringList &addresses)
{
    // The bridge is tried only if the dummy fails. A name already in use makes both fail, and
    // nothing here removes an interface again; tests that add the same names therefore each need a
    // fresh namespace.
    if (!Ip({QStringLiteral("link"), QStringLiteral("add"), name, QStringLiteral("type"), QStringLiteral("dummy")})
        && !Ip({QStringLiteral("link"), QStringLiteral("add"), name, QStringLiteral("type"), QStringLiteral("bridge")}))
        return false;
    for (const QString &address : addresses) {
        if (!Ip({QStringLiteral("addr"), QStringLiteral("add"), address, QStringLiteral("dev"), name}))
            return false;
    }
    // Brought up only after the addresses are in place. The kernel adds the routes to their
    // networks then, and a default route through a gateway in one of them needs those.
    return Ip({QStringLiteral("link"), QStringLiteral("set"), name, QStringLiteral("up")});
}

// The address the pages would offer as their own server for this device and mask, or "-" when none
// is chosen, so that one comparison covers both outcomes.
QString Chosen(const char *device, const char *mask)
{
    QString address;
    return PluginPages::SelectLocalServerIpFor(&address, QLatin1String(device), QLatin1String(mask)) ? address
                                                                                                   : QStringLiteral("-");
}

} // namespace

TEST(WorkstationAddress, TheLaterOfTwoInterfacesInTheDevicesNetworkWins)
{
    ASSERT_TRUE(AddInterface(QStringLiteral("awt1"), {QStringLiteral("10.88.0.5/16")}));
    ASSERT_TRUE(AddInterface(QStringLiteral("awt2"), {QStringLiteral("10.88.0.6/16")}));
    EXPECT_EQ(Chosen("10.88.3.3", "255.255.0.0"), QStringLiteral("10.88.0.6"));
    EXPECT_EQ(Chosen("10.77.9.9", "255.255.0.0"), QStringLiteral("10.77.0.1"));
    // No interface in the device's network, no Ethernet gateway: the first
    // address of the last Ethernet interface.
    EXPECT_EQ(Chosen("192.168.200.1", "255.255.255.0"), QStringLiteral("10.88.0.6"));
}

TEST(WorkstationAddress, TheFallbackTakesTheAddressInTheGatewaysNetwork)
{
    ASSERT_TRUE(AddInterface(QStringLiteral("awt1"), {QStringLiteral("10.88.0.5/16"), QStringLiteral("10.99.0.7/16")}));
    ASSERT_TRUE(AddInterface(QStringLiteral("awt2"), {QStringLiteral("10.66.0.6/16")}));
    // The gateway of awt1's default route is in the network of its second
    // address.
    ASSERT_TRUE(Ip({QStringLiteral("route"), QStringLiteral("add"), QStringLiteral("default"), QStringLiteral("via"),
                    QStringLiteral("10.99.0.1"), QStringLiteral("dev"), QStringLiteral("awt1"), QStringLiteral("metric"),
                    QStringLiteral("500")}));
    EXPECT_EQ(PluginPages::SelectLocalAdapterAddress(), QStringLiteral("10.99.0.7"));
    EXPECT_EQ(Chosen("192.168.200.1", "255.255.255.0"), QStringLiteral("10.99.0.7"));
}

TEST(WorkstationAddress, ThePagesUseTheMaskTheLanPageRead)
{
    ASSERT_TRUE(AddInterface(QStringLiteral("awt1"), {QStringLiteral("10.88.0.5/16")}));
    ASSERT_TRUE(AddInterface(QStringLiteral("awt2"), {QStringLiteral("10.88.1.6/24")}));
    // Only the address matters here: the test starts no agent, and choosing the local address
    // needs no answer from one.
    CPluginSettings::Module().SetSnmp(qToBigEndian(QHostAddress(QStringLiteral("10.88.1.40")).toIPv4Address()),
                                      QStringLiteral("public"), QStringLiteral("private"), 161, 50);
    QLineEdit field;
    PageHelpers::SetDeviceSubnetMask(QStringLiteral("255.255.0.0"));
    ASSERT_TRUE(PageHelpers::SelectLocalServerIp(&field));
    EXPECT_EQ(field.text(), QStringLiteral("10.88.0.5"));
    PageHelpers::SetDeviceSubnetMask(QStringLiteral("255.255.255.0"));
    ASSERT_TRUE(PageHelpers::SelectLocalServerIp(&field));
    EXPECT_EQ(field.text(), QStringLiteral("10.88.1.6"));
}

namespace {

// Above 1023, so that snmpd can open it without special rights. The number is fixed, so two runs
// in one network namespace would collide.
constexpr int kSnmpdPort = 16161;

// Runs the same pages against net-snmp's agent in place of the simulator, so that an error shared
// by the module and the simulator cannot hide. There is no main window: the pages write to a bare
// status bar and are never shown, so these tests check contents and enabled states, not
// visibility.
class SnmpdPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrepareModule();
        QString error;
        ASSERT_TRUE(peer.StartAsModuleAgent(&error)) << error.toStdString();
    }

    // Makes a page, refreshes it and hands it over once its reads have ended. The caller owns it
    // and, holding it in a local variable, deletes it before the fixture's status bar goes.
    template <class Page> std::unique_ptr<Page> Refreshed()
    {
        auto page = std::make_unique<Page>();
        page->SetStatusBar(&status);
        EXPECT_TRUE(page->Refresh());
        EXPECT_TRUE(awtest::PumpUntil([&] { return !page->IsBusy(); }, 10000));
        return page;
    }

    // Tries a label, then a combo box, and takes anything else for a line edit without checking.
    // Pass only names of these three kinds; unlike PageTest's helper, it has no marker text for a
    // wrong name.
    static QString Text(CPluginPage *page, const char *name)
    {
        if (auto *label = page->FieldAs<QLabel>(name))
            return label->text();
        if (auto *combo = page->FieldAs<QComboBox>(name))
            return combo->currentText();
        return page->FieldAs<QLineEdit>(name)->text();
    }

    trvtest::SnmpdPeer peer{kSnmpdPort};
    QStatusBar status;
    shelltest::AnsweredBoxes boxes;
};

// The agent's values differ from the simulator's, for instance v3.21r0002 against v3.20r0010, so
// the page must have read this peer.
TEST_F(SnmpdPageTest, InformationAndStatsReadAnotherAgent)
{
    auto info = Refreshed<CInfoPage>();
    EXPECT_EQ(Text(info.get(), "Model Name"), QStringLiteral("TRV-9150"));
    EXPECT_EQ(Text(info.get(), "Firmware Version"), QStringLiteral("v3.21r0002"));
    EXPECT_EQ(Text(info.get(), "System Time"), QStringLiteral("2010/01/02 03:04:05"));
    EXPECT_EQ(Text(info.get(), "IP address"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(status.currentMessage(), QStringLiteral("Get OK."));

    auto stats = Refreshed<CStatsPage>();
    for (int radio = 1; radio <= 2; ++radio) {
        for (int column = 2; column <= 19; ++column) {
            // Columns 2 to 19 of each radio map to 18 fields in a row: radio 1, column 2 is entry
            // 0 and must show 1002; radio 2, column 19 is entry 35 and must show 2019. Each
            // counter has a value of its own, so a swapped column or radio shows.
            const int entry = (radio - 1) * 18 + column - 2;
            EXPECT_EQ(Text(stats.get(), QStringLiteral("stat%1").arg(entry).toLatin1().constData()),
                      QString::number(1000 * radio + column))
                << entry;
        }
    }
}

// Starts from load balance off, the reverse of the simulator's case, so the limit must come up
// disabled and be enabled by the choice. The results are fetched with snmpget, outside the
// module's own session, and so show what the agent stored. Link integrity was not touched and must
// still be 1.
TEST_F(SnmpdPageTest, GroupingReadsAndWritesAnotherAgent)
{
    auto grouping = Refreshed<CGroupingPage>();
    EXPECT_EQ(Text(grouping.get(), "loadBalance"), QStringLiteral("Disable"));
    EXPECT_EQ(Text(grouping.get(), "userLimit"), QStringLiteral("17"));
    EXPECT_EQ(Text(grouping.get(), "linkIntegrate"), QStringLiteral("Enable"));
    EXPECT_FALSE(grouping->Field("userLimit")->isEnabled());

    auto *balance = grouping->FieldAs<CNotifyComboBox>("loadBalance");
    balance->setCurrentIndex(1);
    emit balance->SelectionChanged(1);
    EXPECT_TRUE(grouping->Field("userLimit")->isEnabled());
    grouping->FieldAs<QLineEdit>("userLimit")->setText(QStringLiteral("48"));
    grouping->FieldAs<QPushButton>("groupingApply")->click();
    EXPECT_EQ(status.currentMessage(), QStringLiteral("OK."));
    EXPECT_EQ(peer.Get(QStringLiteral(".1.3.6.1.4.1.38517.10.37.25.3.2.1.1.2.1")), QStringLiteral("1"));
    EXPECT_EQ(peer.Get(QStringLiteral(".1.3.6.1.4.1.38517.10.37.25.3.2.1.1.3.1")), QStringLiteral("48"));
    EXPECT_EQ(peer.Get(QStringLiteral(".1.3.6.1.4.1.38517.10.37.25.3.2.1.1.4.1")), QStringLiteral("1"));
}

} // namespace
