// The family's Stats, System, WDS Information, Grouping, LAN and Filter
// pages as a build makes them, over a simulated device of the family's data
// in a device network. The same cases run in the TRV-4610's program and in
// the TRV-9150's; each program says what its build shows where the builds
// differ (settings_build.h), so a case checks one build against the other.

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/shell/access_list_page.h"
#include "plugins/shell/system_page.h"
#include "plugins/shell/wait_dlg.h"
#include "plugins/shell/wlan_partition_page.h"
#include "plugins/trv4610/pages/filter_page.h"
#include "plugins/trv4610/pages/grouping_page.h"
#include "plugins/trv4610/pages/info_page.h"
#include "plugins/trv4610/pages/lan_page.h"
#include "plugins/trv4610/pages/stats_page.h"
#include "plugins/trv4610/pages/status_pages.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "plugins/trv4610/tests/settings_build.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr char kSettingsDevice[] = "10.77.1.7";
constexpr char kSettingsMask[] = "255.255.0.0";
constexpr char kSettingsGateway[] = "10.77.0.1";
const QString kSysDescr = QStringLiteral("1.3.6.1.2.1.1.1.0");

QString SettingsOid(const QString &rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.") + rest;
}

// The status lines a binder writes itself name their operation first; a
// connection test's failure is the bare error text.
bool IsRequestLine(const QString &line)
{
    return line.startsWith(QLatin1String("Get: ")) || line.startsWith(QLatin1String("Set: "));
}

// The pages in tabs of one window over one device (the LAN page, made by
// the shared fixture, the first).
class TRVTEST_SETTINGS_SUITE : public trvtest::PageOnDeviceTest<CLanPage>
{
protected:
    TRVTEST_SETTINGS_SUITE() : PageOnDeviceTest(kSettingsDevice, {760, 900}) {}

    void SetUp() override
    {
        PageOnDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        host.takeCentralWidget();
        tabs = new QTabWidget;
        host.setCentralWidget(tabs);
        lan = Add(page);
        system = Add(trvtest::NewPage<CSystemPage>());
        stats = Add(new CStatsPage);
        grouping = Add(new CGroupingPage);
        wds = Add(new CWdsInfoPage);
        filter = Add(new CFilterPage);
        tabs->show();
        QObject::connect(host.statusBar(), &QStatusBar::messageChanged, &host, [this](const QString &line) {
            if (!line.isEmpty())
                statusLines << line;
        });
        ASSERT_TRUE(sim->ClearGets(QLatin1String(kSettingsDevice)));
    }

    template <class Page> Page *Add(Page *added)
    {
        added->SetStatusBar(host.statusBar());
        tabs->addTab(added, added->Title());
        return added;
    }
    // Starts the page's refresh (the filter's shown sub-page through the
    // filter, as its radio buttons do) and waits for its end.
    bool RefreshAndWait(CPluginPage *shown, int ms = 20000)
    {
        tabs->setCurrentWidget(shown);
        shown->Refresh();
        return awtest::PumpUntil([shown] { return !shown->IsBusy(); }, ms);
    }
    bool ShowFilter(CFilterPage::Kind kind)
    {
        tabs->setCurrentWidget(filter);
        filter->SelectKind(kind);
        return awtest::PumpUntil([this] { return !filter->IsBusy(); }, 20000);
    }
    void Click(QWidget *on, const char *button)
    {
        on->findChild<QPushButton *>(QLatin1String(button))->click();
    }
    QStringList SetLines() { return trvtest::DeviceSetLines(*sim, kSettingsDevice); }
    QStringList ReadOids() { return trvtest::DeviceReadOids(*sim, kSettingsDevice); }
    int ReadsOf(const QString &oid) { return int(ReadOids().count(oid)); }
    bool ReadUnder(const QString &prefix)
    {
        const QStringList oids = ReadOids();
        return std::any_of(oids.begin(), oids.end(), [&](const QString &oid) { return oid.startsWith(prefix); });
    }
    void Grab(QWidget *shown, const QString &name)
    {
        tabs->setCurrentWidget(shown);
        // Values set by a synchronous read have their width once the
        // layout requests they posted are handled.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(host.grab().save(QDir(folder).filePath(trvtest::BuildName() + QLatin1Char('_') + name)));
    }
    // A line shown again after the bar is cleared is a line of its own.
    void ClearStatus()
    {
        host.statusBar()->clearMessage();
        statusLines.clear();
    }
    void FillStaticLan()
    {
        auto *source = lan->FieldAs<CNotifyComboBox>("addressSource");
        source->setCurrentIndex(0);
        emit source->SelectionChanged(0);
        lan->FieldAs<CNotifyIPAddressCtrl>("ipAddress")->SetAddress(QLatin1String(kSettingsDevice));
        lan->FieldAs<CNotifyIPAddressCtrl>("subnetMask")->SetAddress(QLatin1String(kSettingsMask));
        lan->FieldAs<CNotifyIPAddressCtrl>("gateway")->SetAddress(QLatin1String(kSettingsGateway));
        lan->FieldAs<CNotifyIPAddressCtrl>("dns1")->ClearAddress();
        lan->FieldAs<CNotifyIPAddressCtrl>("dns2")->ClearAddress();
    }
    // The radios' groups: the page's group boxes named after a band.
    static QList<QGroupBox *> RadioGroups(QWidget *page)
    {
        QList<QGroupBox *> groups;
        for (QGroupBox *box : page->findChildren<QGroupBox *>()) {
            if (box->title().startsWith(QLatin1String("WLAN 802.11")))
                groups << box;
        }
        return groups;
    }

    const trvtest::SettingsBuild &build = trvtest::ThisSettingsBuild();
    QTabWidget *tabs = nullptr;
    CLanPage *lan = nullptr;
    CSystemPage *system = nullptr;
    CStatsPage *stats = nullptr;
    CGroupingPage *grouping = nullptr;
    CWdsInfoPage *wds = nullptr;
    CFilterPage *filter = nullptr;
    QStringList statusLines;
};

// ------------------------------------------------------------------ Stats

// Both radios' groups stand under their titles before any read; a read
// fills both radios' eighteen counters.
TEST_F(TRVTEST_SETTINGS_SUITE, StatsShowsBothRadiosGroupsAndTheirCounters)
{
    QStringList titles;
    for (const QGroupBox *group : RadioGroups(stats)) {
        titles << group->title();
        EXPECT_TRUE(group->isVisibleTo(stats)) << group->title().toStdString();
    }
    EXPECT_EQ(titles, QStringList({QStringLiteral("WLAN 802.11A Traffic Statistics"), build.statsSecondTitle}));
    ASSERT_TRUE(RefreshAndWait(stats));
    // Row 1 of the device's table is the 802.11a radio, row 2 the 802.11g.
    const std::pair<int, const char *> counters[] = {{0, "97"}, {5, "2"}, {17, "1"}, {18, "92"}, {24, "884120"},
                                                      {35, "3"}};
    for (const auto &[entry, value] : counters)
        EXPECT_EQ(stats->findChild<QLabel *>(QStringLiteral("stat%1").arg(entry))->text(), QLatin1String(value))
            << entry;
    Grab(stats, QStringLiteral("settings_stats.png"));
}

// -------------------------------------------------------- WDS information

// Both radios are refreshed and counted; the fifth column, the link's
// signal, carries the build's caption.
TEST_F(TRVTEST_SETTINGS_SUITE, WdsListsBothRadiosLinksUnderTheBuildsCaptions)
{
    sim->ClearSets(QLatin1String(kSettingsDevice));
    ASSERT_TRUE(RefreshAndWait(wds));
    EXPECT_EQ(SetLines(), QStringList({SettingsOid(QStringLiteral("5.5.1.1.1.1=1")),
                                       SettingsOid(QStringLiteral("5.5.1.1.1.2=1"))}));
    const QTreeWidget *list = wds->VisibleList();
    QStringList captions;
    for (int column = 0; column < list->columnCount(); ++column)
        captions << list->headerItem()->text(column);
    EXPECT_EQ(captions, QStringList({QStringLiteral("SSID"), QStringLiteral("MAC"), QStringLiteral("Band"),
                                     QStringLiteral("Authentication"), build.wdsSignalCaption,
                                     QStringLiteral("Channel")}));
    // The links with an address that are connected: two of the first radio,
    // one of the second.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("00115A00A001"));
    EXPECT_EQ(list->topLevelItem(0)->text(4), QStringLiteral("80 %"));
    EXPECT_EQ(list->topLevelItem(2)->text(1), QStringLiteral("00115A00B002"));
    EXPECT_EQ(wds->Count(0), 2);
    EXPECT_EQ(wds->Count(1), 1);
    QStringList labels;
    for (const QLabel *label : wds->findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Station association with 11A :")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Station association with 11B/G : ")));
    Grab(wds, QStringLiteral("settings_wds.png"));
}

// The links the device has when the page refreshes: one the second radio
// gained since, and one the first radio lost, show at the next refresh.
TEST_F(TRVTEST_SETTINGS_SUITE, WdsShowsTheLinksTheDeviceHasAtEachRefresh)
{
    ASSERT_TRUE(RefreshAndWait(wds));
    ASSERT_EQ(wds->Count(1), 1);
    const QString device = QLatin1String(kSettingsDevice);
    ASSERT_TRUE(sim->SetEntries(device, QStringLiteral("wds-g"),
                                {{{"mac", "00115A00B002"}, {"band", "2"}, {"authentication", "6"}, {"rssi", "66"},
                                  {"channel", "6"}, {"ssid", "Norvale-G"}, {"connected", "1"}},
                                 {{"mac", "00115A00B0F3"}, {"band", "2"}, {"rssi", "47"}, {"channel", "6"},
                                  {"ssid", "Norvale-G"}, {"connected", "1"}}}));
    ASSERT_TRUE(sim->SetEntries(device, QStringLiteral("wds-a"),
                                {{{"mac", "00115A00A001"}, {"rssi", "80"}, {"channel", "36"}, {"ssid", "Norvale-A"},
                                  {"connected", "1"}}}));
    ASSERT_TRUE(RefreshAndWait(wds));
    const QTreeWidget *list = wds->VisibleList();
    QStringList macs;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        macs << list->topLevelItem(row)->text(1);
    EXPECT_EQ(macs, (QStringList{QStringLiteral("00115A00A001"), QStringLiteral("00115A00B002"),
                                 QStringLiteral("00115A00B0F3")}));
    EXPECT_EQ(wds->Count(0), 1);
    EXPECT_EQ(wds->Count(1), 2);
}

// ------------------------------------------------------------ Information

// The Information page's binder of rogueApSupported is made with the page
// and its other binders, holds that one object on a hidden holder, and is
// gone with the page; neither the page's refresh nor the reads it does for
// other pages (country code, Multi-SSID and WDS support) ever reads it.
TEST_F(TRVTEST_SETTINGS_SUITE, TheInformationPagesRogueApBinderIsMadeWithItAndNeverRead)
{
    auto *info = Add(trvtest::NewPage<CInfoPage>());
    QPointer<CPageBinder> rogue = info->RogueApSupportBinder();
    ASSERT_FALSE(rogue.isNull());
    ASSERT_EQ(rogue->VarList().GetCount(), 1);
    EXPECT_EQ(QLatin1String(rogue->VarList().GetAt(0)->oid), SettingsOid(QStringLiteral("6.1.1.1.10")));
    EXPECT_EQ(QLatin1String(rogue->VarList().GetAt(0)->name), QLatin1String("rogueApSupported"));
    EXPECT_FALSE(info->Binders().contains(rogue.data())) << "not one the page's refresh reads";
    QPointer<QLabel> holder = info->findChild<QLabel *>(QStringLiteral("rogueApSupported"));
    ASSERT_FALSE(holder.isNull());
    EXPECT_FALSE(holder->isVisibleTo(info));
    QSignalSpy busy(rogue.data(), &CPageBinderBase::BusyChanged);

    ASSERT_TRUE(RefreshAndWait(info));
    EXPECT_EQ(info->LoadCountryCode(), 1);
    EXPECT_EQ(info->LoadMssidWdsSupport(), 1);
    // The device's other support objects beside it are read; this one never.
    ASSERT_TRUE(awtest::PumpUntil(
        [&] { return info->CountryCode() == QLatin1String("US") && ReadUnder(SettingsOid(QStringLiteral("6.1.1.1.41."))); },
        10000));
    ASSERT_TRUE(awtest::PumpUntil([info] { return !info->IsBusy(); }, 10000));
    EXPECT_FALSE(ReadUnder(SettingsOid(QStringLiteral("6.1.1.1.10."))))
        << ReadOids().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(busy.count(), 0);
    EXPECT_TRUE(holder->text().isEmpty());

    delete info;
    EXPECT_TRUE(rogue.isNull()) << "deleted with the page";
    EXPECT_TRUE(holder.isNull());
}

// ----------------------------------------------------------------- System

// Restart and factory reset each ask, write their command and wait under
// the dialog with the build's words while the device reboots.
TEST_F(TRVTEST_SETTINGS_SUITE, SystemWaitsUnderTheBuildsRebootingWords)
{
    struct Case
    {
        const char *button;
        const char *question;
        const char *command;  // the first set
    };
    const Case cases[] = {
        {"restart", "Device will reboot, continue?", "4.2.1.0=1"},
        {"restore", "Device will reboot and module will be disconnected, continue?", "4.2.2.0=1"},
    };
    Grab(system, QStringLiteral("settings_system.png"));
    bool grabbed = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        // The device is up again after the reboot of the case before.
        ASSERT_TRUE(sim->Reboot(QLatin1String(kSettingsDevice), 0));
        sim->ClearSets(QLatin1String(kSettingsDevice));
        boxes.clear();
        tabs->setCurrentWidget(system);
        Click(system, c.button);
        EXPECT_EQ(boxes, QStringList{QLatin1String(c.question)});
        CWaitDlg *wait = system->WaitDialog();
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(wait->windowTitle(), QStringLiteral("Please wait..."));
        QStringList texts;
        for (const QLabel *label : wait->findChildren<QLabel *>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(build.rebootingText)) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(host.isEnabled());
        if (!grabbed) {
            grabbed = true;
            wait->grab().save(QDir(QStringLiteral(AW_TEST_OUTPUT_DIR))
                                  .filePath(trvtest::BuildName() + QStringLiteral("_settings_rebooting.png")));
        }
        ASSERT_TRUE(awtest::PumpUntil([this] { return !SetLines().isEmpty(); }, 5000));
        EXPECT_EQ(SetLines().first(), SettingsOid(QLatin1String(c.command)));
        ASSERT_TRUE(awtest::PumpUntil([this] { return system->WaitDialog() == nullptr; }, 5000));
        EXPECT_TRUE(host.isEnabled());
    }
}

// -------------------------------------------------- Without a connection test

// The device answers everything but its sysDescr. A build that tests the
// connection first reads and writes nothing of a page's; a build without
// that test starts the page's own requests at once.
TEST_F(TRVTEST_SETTINGS_SUITE, PagesAskTheDeviceAtOnceOrAfterItsDescription)
{
    ASSERT_TRUE(sim->Omit(QLatin1String(kSettingsDevice), {kSysDescr}));
    struct Case
    {
        const char *name;
        std::function<bool()> run;
        const char *prefix;  // under the private MIB: what the page reads (or writes)
        bool writes;
    };
    const Case cases[] = {
        {"LAN", [this] { return RefreshAndWait(lan); }, "2.1.1.1.1.", false},
        {"Stats", [this] { return RefreshAndWait(stats); }, "5.2.2.1.1.1.", false},
        {"Grouping", [this] { return RefreshAndWait(grouping); }, "3.2.1.1.", false},
        {"WDS", [this] { return RefreshAndWait(wds); }, "5.5.", true},
        {"Ethernet MAC", [this] { return ShowFilter(CFilterPage::EthernetMac); }, "2.1.2.3.2.1.", false},
        {"Wireless MAC", [this] { return ShowFilter(CFilterPage::WirelessMac); }, "2.1.3.3.2.3.2.", false},
        {"Partition", [this] { return ShowFilter(CFilterPage::Partition); }, "2.1.3.3.2.3.1.1.", false},
        {"Grouping apply",
         [this] {
             tabs->setCurrentWidget(grouping);
             grouping->findChild<QLineEdit *>(QStringLiteral("userLimit"))->setText(QStringLiteral("20"));
             Click(grouping, "groupingApply");
             return awtest::PumpUntil([this] { return !grouping->IsBusy(); }, 10000);
         },
         "3.2.1.1.", true},
        {"LAN apply",
         [this] {
             tabs->setCurrentWidget(lan);
             FillStaticLan();
             Click(lan, "lanApply");
             return awtest::PumpUntil([this] { return !lan->IsBusy(); }, 10000);
         },
         "2.1.1.1.1.", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sim->ClearGets(QLatin1String(kSettingsDevice));
        sim->ClearSets(QLatin1String(kSettingsDevice));
        boxes.clear();
        ClearStatus();
        ASSERT_TRUE(c.run());
        const QString prefix = SettingsOid(QLatin1String(c.prefix));
        const QStringList sets = SetLines();
        const bool reached = c.writes ? std::any_of(sets.begin(), sets.end(),
                                                    [&](const QString &set) { return set.startsWith(prefix); })
                                      : ReadUnder(prefix);
        EXPECT_EQ(reached, !build.testsConnection) << ReadOids().join(QLatin1Char(' ')).toStdString() << " / "
                                                   << SetLines().join(QLatin1Char(' ')).toStdString() << " / "
                                                   << (boxes + statusLines).join(QLatin1Char('|')).toStdString();
    }
}

// A device that answers nothing: the build without a connection test shows
// the error line of the page's own first request (the LAN read, the WDS
// refresh order); the other shows its connection test's text, and no
// request of the page's is made.
TEST_F(TRVTEST_SETTINGS_SUITE, ASilentDeviceShowsTheErrorOfThePagesOwnRequest)
{
    ASSERT_TRUE(sim->Down(QLatin1String(kSettingsDevice)));
    struct Case
    {
        CPluginPage *page;
        const char *request;  // the failing line's request part ("" for none)
    };
    const Case cases[] = {{lan, " Request:LAN."}, {wds, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page->Title().toStdString());
        ClearStatus();
        boxes.clear();
        ASSERT_TRUE(RefreshAndWait(c.page, 30000));
        // Errors go to the status line only (a box would come with the
        // events ready now).
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        QStringList errors;
        for (const QString &line : std::as_const(statusLines)) {
            if (!line.startsWith(QLatin1String("Refresh")))
                errors << line;
        }
        ASSERT_FALSE(errors.isEmpty());
        const QString joined = errors.join(QLatin1Char('|'));
        EXPECT_EQ(IsRequestLine(errors.first()), !build.testsConnection) << joined.toStdString();
        if (!build.testsConnection)
            EXPECT_TRUE(errors.first().contains(QLatin1String(c.request))) << joined.toStdString();
        else
            EXPECT_FALSE(std::any_of(errors.begin(), errors.end(), IsRequestLine)) << joined.toStdString();
    }
}

// -------------------------------------------------------------------- LAN

// The device answers after 2.3 s, later than the host's time-out and the
// module's tries: the build with the LAN page's own 5 s reads and writes
// the settings; the other gives up. The Grouping page keeps the module's
// time-out in both.
TEST_F(TRVTEST_SETTINGS_SUITE, LanWaitsItsOwnTimeOutForASlowDevice)
{
    constexpr int kShortHostTimeout = 30;
    constexpr int kSlowReplyMs = 2300;
    trvtest::SetModuleTimeout(*sim, kSettingsDevice, kShortHostTimeout);
    ASSERT_TRUE(sim->SetReplyDelay(QLatin1String(kSettingsDevice), kSlowReplyMs));
    ASSERT_TRUE(RefreshAndWait(lan, 40000));
    const QString address = lan->FieldAs<CNotifyIPAddressCtrl>("ipAddress")->Address();
    EXPECT_EQ(address == QLatin1String(kSettingsDevice), build.lanWaitsFiveSeconds) << address.toStdString();
    if (build.lanWaitsFiveSeconds) {
        // The write waits as long: the same address again, a success.
        boxes.clear();
        sim->ClearSets(QLatin1String(kSettingsDevice));
        Click(lan, "lanApply");
        ASSERT_TRUE(awtest::PumpUntil([this] { return !lan->IsBusy(); }, 40000));
        EXPECT_EQ(boxes, QStringList{QStringLiteral("Please connect with new IP address!.")});
        EXPECT_EQ(SetLines().size(), 6);
    }
    ClearStatus();
    RefreshAndWait(grouping, 40000);
    EXPECT_FALSE(statusLines.isEmpty());
    EXPECT_NE(grouping->findChild<QLineEdit *>(QStringLiteral("userLimit"))->text(), QStringLiteral("32"));
}

// ----------------------------------------------------------------- Filter

// Clearing "Ethernet to WLAN Access" of each radio offered: a warning in
// one build, nothing in the other; Apply writes the cleared box.
TEST_F(TRVTEST_SETTINGS_SUITE, PartitionEthernetBoxesClearWithTheBuildsWarning)
{
    ASSERT_TRUE(ShowFilter(CFilterPage::Partition));
    CWlanPartitionPage *partition = filter->PartitionPage();
    auto *band = partition->FieldAs<CNotifyComboBox>("partitionBand");
    ASSERT_EQ(band->count(), build.filterBothBands ? 2 : 1);
    for (int radio = 0; radio < band->count(); ++radio) {
        SCOPED_TRACE(radio);
        band->setCurrentIndex(radio);
        emit band->SelectionChanged(radio);
        auto *box = partition->findChild<QCheckBox *>(QStringLiteral("ethernetToWlan%1").arg(radio + 1));
        ASSERT_TRUE(box->isVisibleTo(partition));
        ASSERT_TRUE(box->isChecked());
        boxes.clear();
        box->click();
        EXPECT_FALSE(box->isChecked());
        if (build.partitionWarns)
            EXPECT_EQ(boxes, QStringList{QStringLiteral(
                                 "AP will block all multicast/broadcast packets from Ethernet to Wireless,except DHCP's.")});
        else
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        sim->ClearSets(QLatin1String(kSettingsDevice));
        Click(partition, "partitionApply");
        EXPECT_TRUE(SetLines().contains(SettingsOid(QStringLiteral("2.1.3.3.2.3.1.1.3.%1=0").arg(radio + 1))))
            << SetLines().join(QLatin1Char(' ')).toStdString();
    }
}

// A second refresh while the list of the first is still walked: one build
// reads the mode and the list again (the list once the first walk has
// ended), the other reads nothing more. Either way the list ends as the
// device holds it.
TEST_F(TRVTEST_SETTINGS_SUITE, MacListRefreshWhileItsListIsRead)
{
    struct Case
    {
        CFilterPage::Kind kind;
        const char *mode;      // the access-control object of the list shown
        const char *firstRow;  // the list's address of row 1
        const char *list;      // object name of the visible list
        int used;              // the rows holding an address
    };
    const Case cases[] = {
        {CFilterPage::EthernetMac, "2.1.2.3.2.1.1.1.2.1", "2.1.2.3.2.1.2.1.3.1", "ethernetMacList", 3},
        {CFilterPage::WirelessMac, "2.1.3.3.2.3.2.1.2.1", "2.1.3.3.2.3.3.1.3.1.1", "wirelessMacList", 1},
    };
    ASSERT_TRUE(sim->SetValue(QLatin1String(kSettingsDevice), SettingsOid(QStringLiteral("2.1.3.3.2.3.3.1.3.1.2")),
                              QLatin1Char('x'), QStringLiteral("00A0C9123456")));
    constexpr int kSlowWalkMs = 40;
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        ASSERT_TRUE(ShowFilter(c.kind));
        CAccessListPage *macs = filter->AccessList(c.kind);
        ASSERT_TRUE(sim->SetReplyDelay(QLatin1String(kSettingsDevice), kSlowWalkMs));
        sim->ClearGets(QLatin1String(kSettingsDevice));
        macs->Refresh();
        ASSERT_TRUE(macs->IsBusy());
        macs->Refresh();
        ASSERT_TRUE(awtest::PumpUntil([macs] { return !macs->IsBusy(); }, 20000));
        ASSERT_TRUE(sim->SetReplyDelay(QLatin1String(kSettingsDevice), 0));
        const int refreshes = build.macListRereads ? 2 : 1;
        EXPECT_EQ(ReadsOf(SettingsOid(QLatin1String(c.mode))), refreshes);
        // Each read of a list walks it twice: every row, and the rows shown.
        EXPECT_EQ(ReadsOf(SettingsOid(QLatin1String(c.firstRow))), 2 * refreshes);
        auto *list = macs->findChild<CNotifyListCtrl *>(QLatin1String(c.list));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->RowCount(), c.used);
        EXPECT_TRUE(macs->findChild<QPushButton *>(QStringLiteral("%1Delete").arg(macs->Model().names))->isEnabled());
    }
}

} // namespace
