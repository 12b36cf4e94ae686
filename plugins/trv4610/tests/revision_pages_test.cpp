// The TRV-4610 family's settings pages under the TRV-9150 build's record,
// made on their own over a simulated device of the family's data in a device
// network: what the earlier revision reads, checks, writes and shows
// otherwise (the simulator's set and read records).

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "plugins/shell/access_list_page.h"
#include "plugins/shell/log_page.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/shell/wlan_partition_page.h"
#include "plugins/trv4610/pages/admin_page.h"
#include "plugins/trv4610/pages/device_info_page.h"
#include "plugins/trv4610/pages/dhcp_server_form.h"
#include "plugins/trv4610/pages/filter_page.h"
#include "plugins/trv4610/pages/info_page.h"
#include "plugins/trv4610/pages/sntp_page.h"
#include "plugins/trv4610/pages/status_pages.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "tests/apsim/line_syntax.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks how settings pages behave against a simulated device, by comparing what the user would
// see with what the device was asked. The fixture puts the pages in tabs of one window, with one
// status bar between them, and collects their status texts in a list. A test prepares the device,
// then refreshes a page or presses a button, pumps events until the page is idle, and looks at the
// fields, message boxes, status texts and the simulator's records of reads and writes. Those
// records keep growing until they are cleared, so a test clears them just before the step it wants
// to judge.
constexpr char kRevisionDevice[] = "10.77.1.1";
constexpr char kRevisionPassword[] = "admin1234";

QString RevisionOid(const QString &rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.") + rest;
}

// The object the device is told to refuse in the console test, which makes an Apply fail part of
// the way through its writes.
const QString kUserName = RevisionOid(QStringLiteral("4.1.1.1.3.1"));
const QString kTelnetOid = RevisionOid(QStringLiteral("4.4.1.0"));
const QString kSshOid = RevisionOid(QStringLiteral("4.4.2.0"));
const QString kConsoleTimeoutOid = RevisionOid(QStringLiteral("4.4.3.0"));
// Written as 1 or 0 with the state of the limit box on a passing Apply, also when the limit is
// off.
const QString kLimitStatus = RevisionOid(QStringLiteral("4.10.1.0"));
// The two single addresses; a field left blank while the limit is on is written as 0.0.0.0.
const QString kSingle1 = RevisionOid(QStringLiteral("4.10.2.1.2.1"));
const QString kSingle2 = RevisionOid(QStringLiteral("4.10.2.1.2.2"));

// Every page of this build's record in tabs of one window over one device
// (the Admin page, made by the shared fixture, the first).
class Trv9150Pages : public trvtest::PageOnDeviceTest<CAdminPage>
{
protected:
    Trv9150Pages() : PageOnDeviceTest(kRevisionDevice, {760, 820}) {}

    void SetUp() override
    {
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for here; otherwise the steps below would run on a simulator or page that may not
        // exist.
        PageOnDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        // The device's read record starts before the pages are made: the
        // Information page reads as it is made.
        ASSERT_TRUE(sim->ClearGets(QLatin1String(kRevisionDevice)));
        // Setting a new central widget disposes of the old one. Taking it out first hands it back
        // undeleted, so the shared fixture's page can move into the tabs.
        host.takeCentralWidget();
        tabs = new QTabWidget;
        host.setCentralWidget(tabs);
        // The first tab added becomes the current one, so the Admin page is in front when a test
        // starts. The other pages count as hidden until their tab is chosen, which matters to
        // checks made with isVisible().
        admin = Add(page);
        clients = Add(new CClientInfoPage);
        info = Add(new CInfoPage);
        sntp = Add(new CSntpPage);
        deviceInfo = Add(new CDeviceInfoPage);
        indication = Add(new CIndicationPage);
        log = Add(trvtest::NewPage<CLogPage>());
        filter = Add(new CFilterPage);
        dhcp = Add(new CDhcpServerFormPage);
        // The window is shown already: the new centre is shown by hand.
        tabs->show();
        // The log page's two inner pages send status texts of their own, which the log tests wait
        // for. The casts give the braced list one element type. Tests look for a text with
        // contains(), so one that arrives twice does no harm.
        for (CPluginPage *part : {static_cast<CPluginPage *>(log->ViewPage()),
                                  static_cast<CPluginPage *>(log->SettingsPage())})
            NoteStatusTexts(part);
        // The Information page reads the country code as it is made: its
        // answer lands before any test looks at the device's read record.
        ASSERT_TRUE(awtest::PumpUntil([this] { return !CountryField()->text().isEmpty(); }, 10000));
    }

    QLabel *CountryField() const { return info->findChild<QLabel *>(QStringLiteral("countryCode")); }
    // Matches the column anywhere in the OID, whatever instance was asked for. The count runs from
    // the ClearGets in SetUp, so it takes in the read made during construction; a test that relies
    // on it must not clear the reads first.
    int CountryReads()
    {
        return int(ReadOids().filter(RevisionOid(QStringLiteral("6.1.1.1.6"))).size());
    }

    void NoteStatusTexts(CPluginPage *from)
    {
        // The window is the connection's context object, so the connection ends with the window,
        // and texts from pages sharing it land in the list in the order they were sent.
        QObject::connect(from, &CSettingsPage::StatusText, &host,
                         [this](const QString &text) { statusTexts << text; });
    }
    // Returns the pointer it was given, with its own type, so a page can be made, wired and stored
    // in one step. The tab widget takes ownership; the fixture's pointers are only for looking and
    // must not be deleted.
    template <class Page> Page *Add(Page *added)
    {
        added->SetStatusBar(host.statusBar());
        NoteStatusTexts(added);
        tabs->addTab(added, added->Title());
        return added;
    }
    // True only when the page accepted the refresh and became idle within ms. It says nothing of
    // whether the reads succeeded, so a test checks the fields or the status text as well. A
    // refused refresh returns at once without waiting.
    bool Refresh(CPluginPage *shown, int ms = 10000)
    {
        tabs->setCurrentWidget(shown);
        return shown->Refresh() && awtest::PumpUntil([shown] { return !shown->IsBusy(); }, ms);
    }
    // Empties the write record, the boxes and the status texts before the press, so what they hold
    // afterwards comes from this press. The read record is left alone. A page still busy after 10
    // s is not reported here; the caller's checks have to show it. The button must exist under the
    // given page.
    void Click(CPluginPage *on, const char *button)
    {
        sim->ClearSets(QLatin1String(kRevisionDevice));
        boxes.clear();
        statusTexts.clear();
        on->findChild<QPushButton *>(QLatin1String(button))->click();
        awtest::PumpUntil([on] { return !on->IsBusy(); }, 10000);
    }
    // Each entry has the form oid=value, in the order of the writes, so whole lists can be
    // compared.
    QStringList SetLines() { return trvtest::DeviceSetLines(*sim, kRevisionDevice); }
    QStringList ReadOids() { return trvtest::DeviceReadOids(*sim, kRevisionDevice); }
    // Asks the simulator rather than a page, so it shows what the device really holds after a
    // write. An unknown object fails the test without stopping it and gives an empty text.
    QString DeviceValue(const QString &oid)
    {
        QChar type;
        QString value;
        EXPECT_TRUE(sim->GetValue(QLatin1String(kRevisionDevice), oid, &type, &value));
        return value;
    }
    // Searches the whole tree below the widget by object name and type, and gives null when either
    // does not match. Asking for QWidget finds a control of whatever kind, which lets one loop go
    // through mixed names.
    template <class T> T *Child(QWidget *in, const char *name) const
    {
        return in->findChild<T *>(QLatin1String(name));
    }
    static void SetAddressText(CNotifyIPAddressCtrl *field, const char *text)
    {
        if (*text)
            field->SetAddress(QLatin1String(text));
        else
            field->ClearAddress();
    }
    // The user's pick of a zone in the list.
    static void PickZone(CNotifyComboBox *zones, int index)
    {
        zones->setCurrentIndex(index);
        // Changing the index in code does not send activated(), which a combo box keeps for a
        // choice by the user, so the signal is sent by hand for the page to react as it would to a
        // real pick.
        emit zones->activated(index);
    }
    // The bar is shared by the pages, so this is the latest message from whichever page wrote
    // last.
    QString Status() const { return host.statusBar()->currentMessage(); }
    void SetModuleTimeout(int hundredths) { trvtest::SetModuleTimeout(*sim, kRevisionDevice, hundredths); }
    // Saves a picture of the whole window with the given tab in front, replacing an earlier one of
    // that name. The picture is not compared with anything; only a failed save fails the test. The
    // widget must be one of the tabs, or the picture shows the tab already in front.
    void Grab(QWidget *shown, const QString &name)
    {
        tabs->setCurrentWidget(shown);
        const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(host.grab().save(QDir(folder).filePath(name)));
    }

    QTabWidget *tabs = nullptr;
    CAdminPage *admin = nullptr;
    CClientInfoPage *clients = nullptr;
    CInfoPage *info = nullptr;
    CSntpPage *sntp = nullptr;
    CDeviceInfoPage *deviceInfo = nullptr;
    CIndicationPage *indication = nullptr;
    CLogPage *log = nullptr;
    CFilterPage *filter = nullptr;
    CDhcpServerFormPage *dhcp = nullptr;
    // Status texts in order of arrival since the last clear; unlike the status bar it keeps the
    // earlier ones too.
    QStringList statusTexts;
};

// ------------------------------------------------------------ Information

// The country code is read once, when the page is made (the fixture waits
// for it), into a field the user never sees; the page's refreshes read the
// system values only.
TEST_F(Trv9150Pages, InformationReadsTheCountryCodeOnceWhenMade)
{
    EXPECT_EQ(CountryField()->text(), QStringLiteral("US"));
    // Asked relative to the page, since its tab is not in front and isVisible() would be false for
    // a shown field as well.
    EXPECT_FALSE(CountryField()->isVisibleTo(info));
    EXPECT_EQ(CountryReads(), 1);
    // The device's value changes after the first read, so a second read would show twice over: in
    // the count, and as GB in the field.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kRevisionDevice), RevisionOid(QStringLiteral("6.1.1.1.6.0")),
                              QLatin1Char('s'), QStringLiteral("GB")));
    for (int refresh = 0; refresh < 2; ++refresh) {
        ASSERT_TRUE(Refresh(info));
        // A filled model name shows that the refresh did read the device, so the unchanged count
        // below is not just the result of a refresh that asked nothing.
        EXPECT_FALSE(info->FieldAs<QLabel>("Model Name")->text().isEmpty());
    }
    EXPECT_EQ(CountryReads(), 1);
    EXPECT_EQ(CountryField()->text(), QStringLiteral("US"));
}

// ------------------------------------------------------------------ Admin

// The device's VLAN and range objects exist, yet this revision reads none of
// them: the single addresses, no ping, WLAN or VID controls.
TEST_F(Trv9150Pages, AdminShowsTheSingleAddressesAndNothingOfTheLaterObjects)
{
    // Drops the reads made while the pages were being set up, leaving those of this refresh to be
    // examined.
    sim->ClearGets(QLatin1String(kRevisionDevice));
    ASSERT_TRUE(Refresh(admin));
    EXPECT_FALSE(admin->RangeMode());
    EXPECT_FALSE(admin->PingReadable());
    EXPECT_FALSE(admin->WlanReadable());
    for (const char *hidden : {"pingControl", "adminWithWlan", "limitVid", "rangeList"})
        EXPECT_FALSE(Child<QWidget>(admin, hidden)->isVisibleTo(admin)) << hidden;
    EXPECT_TRUE(Child<QWidget>(admin, "adminIp1")->isVisibleTo(admin));
    for (const QString &oid : ReadOids()) {
        // Prefixes of the VLAN and range objects, each closed with a dot so that only objects
        // below that very number match.
        for (const char *later : {"4.11.", "4.12.", "4.10.3."})
            EXPECT_FALSE(oid.startsWith(RevisionOid(QLatin1String(later)))) << oid.toStdString();
    }
    EXPECT_TRUE(Child<QRadioButton>(admin, "consoleTelnet")->isChecked());
    Grab(admin, QStringLiteral("trv9150_admin.png"));
}

// Apply's checks in their order, each a refusal with nothing sent, or the
// writes a passing form makes (never an object of the later revision).
TEST_F(Trv9150Pages, AdminChecksAndWrites)
{
    struct Case
    {
        const char *name;
        bool limit;
        const char *ip1;
        const char *ip2;
        const char *oldPassword;
        const char *newPassword;
        const char *confirm;
        const char *message;      // the refusal; null: the page writes
        QStringList addressSets;  // the single addresses written
    };
    const Case cases[] = {
        {"both blank", true, "", "", "", "", "", "You at least must input one IP address!", {}},
        {"same twice", true, "10.0.0.5", "10.0.0.5", "", "", "",
         "Limit Administrator IP 1 is the same as Limit Administrator IP 2.", {}},
        {"loopback first", true, "127.0.0.1", "", "", "", "", "Invalid IP address!", {}},
        {"broadcast second", true, "10.0.0.5", "10.0.0.255", "", "", "", "Invalid IP address!", {}},
        {"wrong old password", false, "", "", "nope", "abc", "abc", "Old password is wrong!Please input again", {}},
        {"confirmation differs", false, "", "", kRevisionPassword, "abc", "abd",
         "The Password is not match!Please enter again!", {}},
        {"second only", true, "", "10.0.0.9", "", "", "", nullptr,
         {kSingle1 + QStringLiteral("=0.0.0.0"), kSingle2 + QStringLiteral("=10.0.0.9")}},
        {"limit off, unchecked", false, "10.0.0.255", "", "", "", "", nullptr, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the device's own values, so what an earlier case left in the form,
        // refused or written, does not carry over.
        ASSERT_TRUE(Refresh(admin));
        auto *limit = Child<QCheckBox>(admin, "limitAdministratorIp");
        // A click toggles, so it is made only when the box differs from the case. Clicking rather
        // than setting the state lets the page run its own reaction to the user.
        if (limit->isChecked() != c.limit)
            limit->click();
        SetAddressText(Child<CNotifyIPAddressCtrl>(admin, "adminIp1"), c.ip1);
        SetAddressText(Child<CNotifyIPAddressCtrl>(admin, "adminIp2"), c.ip2);
        Child<QLineEdit>(admin, "oldPassword")->setText(QLatin1String(c.oldPassword));
        Child<QLineEdit>(admin, "newPassword")->setText(QLatin1String(c.newPassword));
        Child<QLineEdit>(admin, "confirmPassword")->setText(QLatin1String(c.confirm));
        Click(admin, "adminApply");
        const QStringList sets = SetLines();
        // A refusal must show this one message and no other, and leave the write record empty; the
        // checks for a passing form do not apply to it.
        if (c.message) {
            EXPECT_EQ(boxes, QStringList{QLatin1String(c.message)});
            EXPECT_TRUE(sets.isEmpty()) << sets.join(QLatin1Char(' ')).toStdString();
            continue;
        }
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(statusTexts.contains(QStringLiteral("Setting Success.")))
            << statusTexts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(sets.contains(kLimitStatus + (c.limit ? QStringLiteral("=1") : QStringLiteral("=0"))));
        QStringList addressSets;
        for (const QString &set : sets) {
            // Gathers the address writes in the order they were made. The comparison below
            // therefore fails on a missing or extra write and on the second address going before
            // the first, and with the limit off it demands that there is none.
            if (set.startsWith(RevisionOid(QStringLiteral("4.10.2."))))
                addressSets << set;
            for (const char *later : {"4.11.", "4.12.", "4.10.3."})
                EXPECT_FALSE(set.startsWith(RevisionOid(QLatin1String(later)))) << set.toStdString();
        }
        EXPECT_EQ(addressSets, c.addressSets);
    }
}

// A refused user write comes after the console's reset (both protocols
// off): the console the device had at the last refresh goes back before the
// error is shown, so the device keeps a way in.
TEST_F(Trv9150Pages, AdminARefusedUserWriteRestoresTheConsoleReadAtTheRefresh)
{
    ASSERT_TRUE(Refresh(admin));
    ASSERT_EQ(DeviceValue(kTelnetOid), QStringLiteral("1"));
    // Noted before the Apply, so the restored time-out is compared with what this device held and
    // not with a fixed number.
    const QString timeout = DeviceValue(kConsoleTimeoutOid);
    ASSERT_TRUE(sim->Refuse(QLatin1String(kRevisionDevice), {kUserName}));
    // Picks the protocol the device does not have on. The restored state (Telnet 1, SSH 0) then
    // differs both from the reset and from the user's choice, so the checks can tell the three
    // apart.
    Child<QRadioButton>(admin, "consoleSsh")->click();
    Click(admin, "adminApply");
    EXPECT_EQ(Status(), QStringLiteral("Setting Error."));
    const QStringList sets = SetLines();
    // Fatal, because the first entry is taken next and a list without entries has none. The first
    // write has to be the reset that turns Telnet off; the device's values then prove that it was
    // undone.
    ASSERT_GE(sets.size(), 2);
    EXPECT_EQ(sets.first(), kTelnetOid + QStringLiteral("=0"));
    EXPECT_EQ(DeviceValue(kTelnetOid), QStringLiteral("1"));
    EXPECT_EQ(DeviceValue(kSshOid), QStringLiteral("0"));
    EXPECT_EQ(DeviceValue(kConsoleTimeoutOid), timeout);
    // The refresh after the failure shows what the device holds again.
    EXPECT_TRUE(Child<QRadioButton>(admin, "consoleTelnet")->isChecked());
}

// ----------------------------------------------------- Client information

TEST_F(Trv9150Pages, ClientsShowTheActiveTextAsReadUnderTheSingleCaption)
{
    // Gives one client an address of zeros. The list is then expected to hold two rows,
    // 00115A000001 and 00115A000003, with no row for the zeros.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kRevisionDevice), RevisionOid(QStringLiteral("2.1.3.3.4.2.1.3.2.1")),
                              QLatin1Char('x'), QStringLiteral("000000000000")));
    ASSERT_TRUE(Refresh(clients));
    const QTreeWidget *list = clients->VisibleList();
    EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("Single"));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("00115A000001"));
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("-45 %"));
    // 1:02:03 as the device's time ticks read, not 3723 seconds.
    EXPECT_TRUE(list->topLevelItem(0)->text(6).startsWith(QStringLiteral("1:02:03")))
        << list->topLevelItem(0)->text(6).toStdString();
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("00115A000003"));
    EXPECT_EQ(clients->Count(0), 1);
    EXPECT_EQ(clients->Count(1), 1);
    Grab(clients, QStringLiteral("trv9150_client_information.png"));
}

// ------------------------------------------- Information, SNTP: time-outs

// The host's time-out is shorter than the device's answer; the Information
// and SNTP reads wait their own 10 s, a page without that rule gives up.
TEST_F(Trv9150Pages, InformationAndSntpWaitTheirOwnTimeOutForASlowDevice)
{
    // The module's own requests give up after two tries of 1 s; the device
    // answers later than that.
    constexpr int kShortHostTimeout = 30;
    // Falls between the two limits: later than the 2 s the module's tries last, well inside the 10
    // s of the two pages that wait longer.
    constexpr int kSlowReplyMs = 2300;
    SetModuleTimeout(kShortHostTimeout);
    ASSERT_TRUE(sim->SetReplyDelay(QLatin1String(kRevisionDevice), kSlowReplyMs));
    // The longer wait leaves room for several slow answers in a row: the default 10 s would hold
    // only four of them (4 x 2.3 s = 9.2 s).
    ASSERT_TRUE(Refresh(info, 30000));
    EXPECT_EQ(Child<QLabel>(info, "Model Name")->text().isEmpty(), false);
    EXPECT_EQ(Status(), QStringLiteral("Get OK."));
    ASSERT_TRUE(Refresh(sntp, 30000));
    EXPECT_EQ(Child<QLabel>(sntp, "serverShown")->text(), QStringLiteral("192.168.1.254"));
    tabs->setCurrentWidget(deviceInfo);
    // Called directly, so that false is the page's own answer; the fixture's helper also returns
    // false when its wait runs out.
    EXPECT_FALSE(deviceInfo->Refresh());
    EXPECT_TRUE(Child<QLabel>(deviceInfo, "firmwareVersion")->text().isEmpty());
    EXPECT_FALSE(Status().isEmpty());
}

// After a refresh the daylight box keeps its state whatever the zone read;
// only a zone the user picks brings it in line.
TEST_F(Trv9150Pages, SntpDaylightBoxKeepsItsStateUntilTheZoneIsPicked)
{
    QList<int> daylight;
    ASSERT_TRUE(CSntpSettingsPage::ReadDaylightTable(CSntpPage::DaylightFilePath(), CSntpSettingsPage::kZones,
                                                     &daylight));
    // The table has an entry for each zone, 0 where picking the zone disables the box and 1 where
    // it leaves it enabled. The zone is looked up in the file the page uses, so the test does not
    // depend on a certain place in the list.
    const int zone = daylight.indexOf(0);
    ASSERT_GE(zone, 0);
    // The device counts zones from 1 and the list from 0, so list index 0 is stored as "1".
    ASSERT_TRUE(sim->SetValue(QLatin1String(kRevisionDevice), RevisionOid(QStringLiteral("4.8.2.0")),
                              QLatin1Char('i'), QString::number(zone + 1)));
    auto *box = Child<QCheckBox>(sntp, "daylightSaving");
    // Puts the box in the state opposite to what this zone calls for. A refresh that applied the
    // zone's rule would disable it, and the check below would notice.
    box->setEnabled(true);
    ASSERT_TRUE(Refresh(sntp));
    EXPECT_EQ(Status(), QStringLiteral("Get OK."));
    EXPECT_TRUE(box->isEnabled());
    auto *zones = Child<CNotifyComboBox>(sntp, "timeZone");
    const int kept = daylight.indexOf(1);
    ASSERT_GE(kept, 0);
    // A zone with daylight saving first, then the one without: the box must stay enabled and then
    // turn disabled, so the change can come only from the second pick.
    PickZone(zones, kept);
    EXPECT_TRUE(box->isEnabled());
    PickZone(zones, zone);
    EXPECT_FALSE(box->isEnabled());
    Grab(sntp, QStringLiteral("trv9150_sntp.png"));
}

// ---------------------------------------------------- Device information

// The interface is read first: when it fails nothing else is asked, and its
// error is the page's only report. The MAC ranges come from what the fields
// hold.
TEST_F(Trv9150Pages, DeviceInformationStopsAtAFailedInterfaceRead)
{
    // Leaves the interface column out of the simulated device's data, which makes the page's first
    // read fail.
    ASSERT_TRUE(sim->Omit(QLatin1String(kRevisionDevice), {RevisionOid(QStringLiteral("5.1.2.1.1"))}));
    sim->ClearGets(QLatin1String(kRevisionDevice));
    tabs->setCurrentWidget(deviceInfo);
    // The return value is not used, since the failure may be known at once or only later; the wait
    // for an idle page covers both.
    deviceInfo->Refresh();
    ASSERT_TRUE(awtest::PumpUntil([this] { return !deviceInfo->IsBusy(); }, 10000));
    for (const QString &oid : ReadOids())
        EXPECT_TRUE(oid.startsWith(RevisionOid(QStringLiteral("5.1.2.1.1")))) << oid.toStdString();
    EXPECT_FALSE(Status().isEmpty());
    EXPECT_EQ(Child<QLabel>(deviceInfo, "wlan0Secondary")->text(), QStringLiteral("000000000000"));
    EXPECT_TRUE(boxes.isEmpty());
}

// The second radio is called 802.11g on both pages. The texts are compared exactly, including the
// blank before the closing bracket and those at the end of the RSSI titles.
TEST_F(Trv9150Pages, DeviceInformationAndIndicationNameTheSecondRadio11g)
{
    ASSERT_TRUE(Refresh(deviceInfo));
    // Gathers the titles of all group boxes on the page, because the radio's box is found by its
    // title and not by an object name.
    const QStringList titles = [this] {
        QStringList t;
        for (const QGroupBox *box : deviceInfo->findChildren<QGroupBox *>())
            t << box->title();
        return t;
    }();
    EXPECT_TRUE(titles.contains(QStringLiteral("Wireless (802.11g )"))) << titles.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Child<QLabel>(deviceInfo, "ssid2")->isVisibleTo(deviceInfo));
    EXPECT_FALSE(Child<QLabel>(deviceInfo, "ssid2")->text().isEmpty());
    // The indication page is not refreshed in this test, so its titles have to be right from the
    // time it is made.
    EXPECT_EQ(indication->RssiGroup(1)->title(), QStringLiteral("WLAN 802.11G RSSI Indication "));
    EXPECT_EQ(indication->RssiGroup(0)->title(), QStringLiteral("WLAN 802.11A RSSI Indication "));
    Grab(deviceInfo, QStringLiteral("trv9150_device_information.png"));
    Grab(info, QStringLiteral("trv9150_information.png"));
}

// -------------------------------------------------------------------- Log

// Any sender and recipient that are not empty go to the device; a blank
// log server writes remote logging off and 0.0.0.0.
TEST_F(Trv9150Pages, LogSettingsSendUnusualMailTextsAsTyped)
{
    // Choosing the settings view may start a read; the wait lets it end before anything is typed,
    // since a late answer could overwrite the fields.
    log->findChild<QRadioButton *>(QStringLiteral("logSettingsRadio"))->click();
    CLogSettingsPage *settings = log->SettingsPage();
    ASSERT_TRUE(awtest::PumpUntil([settings] { return !settings->IsBusy(); }, 10000));
    // No at sign, two of them, one alone, and blanks at both ends. The last case shows that
    // nothing is trimmed: " a b " has to reach the device with its outer blanks.
    const std::pair<const char *, const char *> cases[] = {{"x", "y"}, {"ap@@office", "x..y@z"}, {" a b ", "@"}};
    for (const auto &[sender, recipient] : cases) {
        SCOPED_TRACE(sender);
        settings->FieldAs<CNotifyIPAddressCtrl>("logServer")->ClearAddress();
        settings->FieldAs<QCheckBox>("smtpEnable")->setChecked(true);
        settings->FieldAs<CNotifyIPAddressCtrl>("smtpServer")->SetAddress(QStringLiteral("10.77.0.25"));
        settings->FieldAs<QLineEdit>("smtpSender")->setText(QLatin1String(sender));
        settings->FieldAs<QLineEdit>("smtpRecipient")->setText(QLatin1String(recipient));
        // Cleared for each case, because the two log server writes are the same every time and
        // those of an earlier case would satisfy the checks.
        sim->ClearSets(QLatin1String(kRevisionDevice));
        statusTexts.clear();
        boxes.clear();
        settings->FieldAs<QPushButton>("logApply")->click();
        // Waits for the success text and not just for an idle page, which would be idle after a
        // failed write as well.
        ASSERT_TRUE(awtest::PumpUntil([&] { return statusTexts.contains(QStringLiteral("Set Success.")); }, 10000))
            << statusTexts.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(awtest::PumpUntil([settings] { return !settings->IsBusy(); }, 10000));
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        const QStringList sets = SetLines();
        EXPECT_TRUE(sets.contains(RevisionOid(QStringLiteral("4.9.3.0=")) + QLatin1String(sender)));
        EXPECT_TRUE(sets.contains(RevisionOid(QStringLiteral("4.9.4.0=")) + QLatin1String(recipient)));
        EXPECT_TRUE(sets.contains(RevisionOid(QStringLiteral("5.4.8.0=0"))));
        EXPECT_TRUE(sets.contains(RevisionOid(QStringLiteral("5.4.9.0=0.0.0.0"))));
    }
    Grab(log, QStringLiteral("trv9150_log_settings.png"));
}

// The device sends its log by TFTP to the workstation's address that faces
// it, without a connection test first.
TEST_F(Trv9150Pages, LogViewFetchesTheLogWithoutAConnectionTest)
{
    // The log line has blanks and a tab in it, so it is quoted to reach the simulator as one word
    // of the command. Both texts are filled in by a single arg() call, so a percent sign in one
    // would not be taken for a place marker.
    ASSERT_TRUE(sim->Command(QStringLiteral("files %1 log-line %2")
                                 .arg(QLatin1String(kRevisionDevice),
                                      apsim::QuoteWord(QStringLiteral("Mar 14 15:09:26\t[SYSTEM] System start")))));
    CLogViewPage *view = log->ViewPage();
    PageHelpers::SetDeviceSubnetMask(QStringLiteral("255.255.0.0"));
    statusTexts.clear();
    sim->ClearGets(QLatin1String(kRevisionDevice));
    view->RequestLog();
    ASSERT_TRUE(awtest::PumpUntil([&] { return statusTexts.contains(QStringLiteral("Get OK.")); }, 20000))
        << statusTexts.join(QLatin1Char('|')).toStdString();
    auto *list = view->findChild<QTreeWidget *>(QStringLiteral("logList"));
    ASSERT_GE(list->topLevelItemCount(), 1);
    // The last row is examined, so other entries may come before the planted one. Its [SYSTEM]
    // mark is shown without the brackets.
    EXPECT_EQ(list->topLevelItem(list->topLevelItemCount() - 1)->text(1), QStringLiteral("SYSTEM"));
    EXPECT_TRUE(SetLines().contains(RevisionOid(QStringLiteral("5.4.5.0=LogFile.RD"))));
    // No sysDescr before the request.
    EXPECT_FALSE(ReadOids().contains(QStringLiteral("1.3.6.1.2.1.1.1.0")));
    Grab(log, QStringLiteral("trv9150_log_view.png"));
}

// ------------------------------------------------------------------- DHCP

// A form: two pool kinds, the switch enabling both, and an Apply that asks
// the window for its apply without a request of its own.
TEST_F(Trv9150Pages, DhcpFormAppliesThroughTheWindowWithoutTouchingTheDevice)
{
    tabs->setCurrentWidget(dhcp);
    // Both records are cleared before the refresh, so the empty lists checked near the end cover
    // the refresh and every change to the form as well as the Apply.
    sim->ClearGets(QLatin1String(kRevisionDevice));
    sim->ClearSets(QLatin1String(kRevisionDevice));
    dhcp->Refresh();
    awtest::PumpUntil([this] { return !dhcp->IsBusy(); }, 5000);
    auto *dynamicKind = Child<QRadioButton>(dhcp, "dynamicPoolKind");
    auto *staticKind = Child<QRadioButton>(dhcp, "staticPoolKind");
    EXPECT_TRUE(dynamicKind->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(dhcp, "currentPoolsKind")->isVisibleTo(dhcp));
    EXPECT_FALSE(Child<QPushButton>(dhcp, "poolApply")->isVisibleTo(dhcp));
    EXPECT_TRUE(Child<QWidget>(dhcp, "poolStart")->isVisible());
    staticKind->click();
    // The second click lands on a button that is already checked; the static list has to stay in
    // view and not switch back.
    staticKind->click();
    EXPECT_TRUE(Child<QWidget>(dhcp, "staticList")->isVisible());
    EXPECT_FALSE(Child<QWidget>(dhcp, "poolStart")->isVisible());
    dynamicKind->click();
    EXPECT_TRUE(Child<QWidget>(dhcp, "poolStart")->isVisible());

    auto *state = Child<CNotifyComboBox>(dhcp, "state");
    ASSERT_EQ(state->count(), 2);
    // Entry 1 turns the server on and entry 0 turns it off. Both pool kinds follow the switch,
    // including the one not in view at the time.
    state->setCurrentIndex(1);
    emit state->activated(1);
    EXPECT_TRUE(Child<QWidget>(dhcp, "poolStart")->isEnabled());
    EXPECT_TRUE(Child<QWidget>(dhcp, "staticList")->isEnabled());
    Child<CNotifyIPAddressCtrl>(dhcp, "poolStart")->SetAddress(QStringLiteral("192.168.1.100"));
    Child<CNotifyIPAddressCtrl>(dhcp, "poolMask")->SetAddress(QStringLiteral("255.255.255.0"));
    Child<CNotifyIPAddressCtrl>(dhcp, "poolGateway")->SetAddress(QStringLiteral("192.168.1.254"));
    Child<CNotifyIPAddressCtrl>(dhcp, "poolWins")->SetAddress(QStringLiteral("192.168.1.2"));
    Child<CNotifyIPAddressCtrl>(dhcp, "poolDns")->SetAddress(QStringLiteral("192.168.1.3"));

    int asked = 0;
    QStringList collected;
    // Plays the window's part: on the page's request it runs the check and collects the keys only
    // if that passes. A refused form leaves the list empty, and the two key checks below then
    // fail.
    QObject::connect(dhcp, &CSettingsPage::ApplyRequested, dhcp, [&] {
        ++asked;
        const PageCheck check = dhcp->Check();
        if (check.Passed())
            collected = dhcp->ConfigKeys();
    });
    statusTexts.clear();
    Child<QPushButton>(dhcp, "dhcpFormApply")->click();
    awtest::PumpUntil([&] { return asked > 0; }, 5000);
    EXPECT_FALSE(dhcp->IsBusy()) << "nothing under way";
    // Lets events still waiting be handled before the count is compared, so a second request from
    // the same press would be seen.
    awtest::DrainEvents();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(collected.contains(QStringLiteral("config/dhcps_status")));
    EXPECT_TRUE(collected.contains(QStringLiteral("config/dhcps_dynamic/dhcp_dynamic_entry/from_ip")));
    EXPECT_TRUE(SetLines().isEmpty()) << SetLines().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(ReadOids().isEmpty()) << ReadOids().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(SetLines().isEmpty()) << SetLines().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(statusTexts.isEmpty()) << statusTexts.join(QLatin1Char('|')).toStdString();

    state->setCurrentIndex(0);
    emit state->activated(0);
    EXPECT_FALSE(Child<QWidget>(dhcp, "poolStart")->isEnabled());
    EXPECT_FALSE(Child<QWidget>(dhcp, "staticList")->isEnabled());
    // Turned on again only so that the saved picture shows the form with its fields enabled.
    state->setCurrentIndex(1);
    emit state->activated(1);
    Grab(dhcp, QStringLiteral("trv9150_dhcp_server.png"));
}

// ----------------------------------------------------------------- Filter

// Without a connection test the page's refresh is the choice of a filter:
// a device that does not answer still gets the shown filter's read, whose
// error is the only report.
TEST_F(Trv9150Pages, FilterRefreshReadsTheShownFilterOfASilentDevice)
{
    tabs->setCurrentWidget(filter);
    // With 0 the device answers nothing from this moment on; the pages were made while it still
    // answered.
    ASSERT_TRUE(sim->SilenceAfter(QLatin1String(kRevisionDevice), 0));
    statusTexts.clear();
    filter->SelectKind(CFilterPage::Partition);
    EXPECT_TRUE(filter->PartitionPage()->isVisibleTo(filter));
    // The read may still be under way or may already have failed and reported, depending on
    // timing; either one shows that it was started.
    EXPECT_TRUE(filter->PartitionPage()->IsBusy() || !Status().isEmpty());
    ASSERT_TRUE(awtest::PumpUntil([this] { return !filter->IsBusy(); }, 15000));
    EXPECT_FALSE(Status().isEmpty());
}

// Both radios are offered: the 802.11a radio at the first instance of the
// device's tables, the 802.11g radio at the second; the band shown is the
// one read and written.
TEST_F(Trv9150Pages, FilterOffersBothRadiosInItsBandLists)
{
    const auto items = [](const QComboBox *band) {
        QStringList texts;
        for (int item = 0; item < band->count(); ++item)
            texts << band->itemText(item);
        return texts;
    };
    const auto choose = [](QComboBox *combo, int index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    };
    // Both prefixes end in a dot and take the radio's instance next, 1 for 802.11a and 2 for
    // 802.11g. The row prefix then takes the entry's number as well, so "2.1" is the first address
    // of the second radio.
    const QString macState = RevisionOid(QStringLiteral("2.1.3.3.2.3.2.1.2."));
    const QString macRows = RevisionOid(QStringLiteral("2.1.3.3.2.3.3.1.3."));
    tabs->setCurrentWidget(filter);
    filter->SelectKind(CFilterPage::WirelessMac);
    ASSERT_TRUE(awtest::PumpUntil([this] { return !filter->IsBusy(); }, 10000));
    CAccessListPage *macs = filter->AccessList(CFilterPage::WirelessMac);
    auto *macBand = macs->FieldAs<CNotifyComboBox>("band");
    EXPECT_EQ(items(macBand), QStringList({QStringLiteral("IEEE802.11a"), QStringLiteral("IEEE802.11g")}));
    EXPECT_TRUE(macBand->isEnabled());

    // Choosing the filter has already caused reads for the band shown first. They are dropped
    // here, so a read of instance 1 found below could only come from the band change.
    sim->ClearGets(QLatin1String(kRevisionDevice));
    choose(macBand, 1);
    ASSERT_TRUE(awtest::PumpUntil([this] { return !filter->IsBusy(); }, 10000));
    const QStringList reads = ReadOids();
    EXPECT_TRUE(reads.contains(macState + QLatin1String("2"))) << reads.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(reads.contains(macState + QLatin1String("1"))) << reads.join(QLatin1Char('|')).toStdString();
    // The choice at index 1 is written as 2, as the expected write for the second radio shows.
    choose(macs->FieldAs<CNotifyComboBox>("accessControl"), 1);
    macs->findChild<QLineEdit *>(QStringLiteral("wirelessMacAddress"))->setText(QStringLiteral("00a0c9123456"));
    Click(macs, "wirelessMacApply");
    // Compared in capitals, so the test does not depend on the case in which the address typed in
    // small letters is sent.
    EXPECT_EQ(SetLines().join(QLatin1Char('|')).toUpper(),
              QStringList({macState + QLatin1String("2=2"), macRows + QLatin1String("2.1=00A0C9123456")})
                  .join(QLatin1Char('|')));

    const QString partition = RevisionOid(QStringLiteral("2.1.3.3.2.3.1.1."));
    filter->SelectKind(CFilterPage::Partition);
    ASSERT_TRUE(awtest::PumpUntil([this] { return !filter->IsBusy(); }, 10000));
    CWlanPartitionPage *partitionPage = filter->PartitionPage();
    auto *partitionBand = partitionPage->FieldAs<CNotifyComboBox>("partitionBand");
    EXPECT_EQ(items(partitionBand), QStringList({QStringLiteral("IEEE 802.11a"), QStringLiteral("IEEE 802.11g")}));
    EXPECT_TRUE(partitionBand->isEnabled());
    choose(partitionBand, 1);
    // Each radio has its own box, numbered from 1, and only that of the chosen band is shown.
    auto *internal = partitionPage->FieldAs<QCheckBox>("internalStation2");
    EXPECT_TRUE(internal->isVisibleTo(partitionPage));
    EXPECT_FALSE(partitionPage->FieldAs<QCheckBox>("internalStation1")->isVisibleTo(partitionPage));
    internal->setChecked(false);
    Click(partitionPage, "partitionApply");
    // The Apply writes three columns of the second instance, though only one box was changed: that
    // one goes out as 0, the other two with the values they had in the form.
    EXPECT_EQ(SetLines(), QStringList({partition + QLatin1String("2.2=0"), partition + QLatin1String("3.2=1"),
                                       partition + QLatin1String("4.2=0")}));
    // The first radio still holds 1 in the column just written as 0 for the second, so the write
    // did not reach the other band.
    EXPECT_EQ(DeviceValue(partition + QLatin1String("2.1")), QStringLiteral("1"));
}

// Goes through four filter kinds and saves a picture of each, named by the kind's number. Beyond
// that it checks only that each page becomes idle in time and that the pictures can be saved; what
// the pages show is left to whoever looks at them.
TEST_F(Trv9150Pages, FilterShowsItsPagesUnderThisBuild)
{
    for (CFilterPage::Kind kind : {CFilterPage::EthernetMac, CFilterPage::WirelessMac, CFilterPage::WirelessIp,
                                   CFilterPage::Partition}) {
        tabs->setCurrentWidget(filter);
        filter->SelectKind(kind);
        ASSERT_TRUE(awtest::PumpUntil([this] { return !filter->IsBusy(); }, 10000));
        Grab(filter, QStringLiteral("trv9150_filter_%1.png").arg(int(kind)));
    }
    // The result is not checked, since this refresh only fills the page for its picture.
    Refresh(indication);
    Grab(indication, QStringLiteral("trv9150_indication.png"));
}

} // namespace
