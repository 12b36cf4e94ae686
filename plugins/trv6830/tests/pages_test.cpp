// The TRV-6830 window and its pages through the plug-in's exports, against
// a simulated device in the test's own device network (10.77.1.1): every page reads
// what the device holds, the menus and the bar reach every page with its
// title, the LAN page's applies (the simulator's set record), a device that
// stops answering, and the close guard while a reply is held back.

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/settings_page.h"
#include "platform/message_window.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trv6830/tests/page_fixture.h"
#include "plugins/trv6830/tests/trv6830_test_support.h"
#include "tests/support/list_headers.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBox>
#include <QTreeWidget>

namespace trvtest {
namespace {

TEST_F(Trv6830Pages, EveryPageReadsTheDevice)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(Title(), QStringLiteral("Information"));
    EXPECT_EQ(Text(QStringLiteral("Information"), "Model Name"), SimModel());
    EXPECT_EQ(Text(QStringLiteral("Information"), "IP address"), Device());
    EXPECT_EQ(Text(QStringLiteral("Information"), "System Time"), QStringLiteral("2009/03/14 15:09:26"));
    EXPECT_EQ(Text(QStringLiteral("Information"), "Firmware Version"), QStringLiteral("v2.10r0009"));
    EXPECT_EQ(Text(QStringLiteral("LAN"), "addressSource"), QStringLiteral("Static (Manual)"));
    EXPECT_EQ(Text(QStringLiteral("LAN"), "ipAddress"), Device());
    Grab(QStringLiteral("trv6830_page_information.png"));

    MenuItem(QStringLiteral("&Status"), QStringLiteral("&Device Information"))->trigger();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    const QString page = QStringLiteral("Device Information");
    const QString mac = DeviceValue(Device(), Trv(QStringLiteral("5.1.2.1.1.5.1"))).toUpper();
    EXPECT_EQ(Text(page, "ethernetMac"), mac);
    EXPECT_EQ(Text(page, "wlan0Primary"), mac);
    EXPECT_FALSE(Text(page, "wlan0Secondary").isEmpty());
    EXPECT_EQ(Text(page, "firmwareVersion"), QStringLiteral("v2.10r0009"));
    EXPECT_EQ(Text(page, "getIpFrom"), QStringLiteral("Manual"));
    EXPECT_EQ(Text(page, "ssidA"), QStringLiteral("Norvale-6830a"));
    EXPECT_EQ(Text(page, "ssidG"), QStringLiteral("Norvale-6830g"));
    EXPECT_EQ(Text(page, "authenticationG"), QStringLiteral("WPA2-Personal"));
    EXPECT_EQ(Text(page, "superModeA"), QStringLiteral("Enabled"));
    EXPECT_EQ(Text(page, "superModeG"), QStringLiteral("Disabled"));
    EXPECT_EQ(Text(page, "cpuUtilization"), QStringLiteral("12"));
    EXPECT_EQ(Text(page, "memoryUtilization"), QStringLiteral("37"));
    Grab(QStringLiteral("trv6830_page_device_information.png"));

    MenuItem(QStringLiteral("&Status"), QStringLiteral("&Stats"))->trigger();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    // A counter of each radio and the second port beside its own labels.
    EXPECT_EQ(Text(QStringLiteral("Stats"), "stat0"), QStringLiteral("97"));
    EXPECT_EQ(Text(QStringLiteral("Stats"), "stat6"), QStringLiteral("7340122"));
    EXPECT_EQ(Text(QStringLiteral("Stats"), "stat39"), QStringLiteral("3"));
    EXPECT_EQ(Text(QStringLiteral("Stats"), "port5"), QStringLiteral("314"));
    EXPECT_EQ(Text(QStringLiteral("Stats"), "port6"), QStringLiteral("0"));
    Grab(QStringLiteral("trv6830_page_stats.png"));

    // Clients: the free row left out, ifIndex 3 listed but counted nowhere;
    // the table is read only after both refresh objects were set to "get".
    sim->ClearSets(Device());
    MenuItem(QStringLiteral("&Status"), QStringLiteral("&Client Information"))->trigger();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    auto *clients = Page(QStringLiteral("Client Information"))->findChild<QTreeWidget *>(QStringLiteral("stationList"));
    ASSERT_EQ(clients->topLevelItemCount(), 3);
    EXPECT_EQ(clients->topLevelItem(0)->text(0), QStringLiteral("00125B000001"));
    EXPECT_EQ(clients->topLevelItem(1)->text(3), QStringLiteral("-63 %"));
    EXPECT_EQ(clients->topLevelItem(1)->text(5), QStringLiteral("2"));
    EXPECT_EQ(Text(QStringLiteral("Client Information"), "countA"), QStringLiteral("1"));
    EXPECT_EQ(Text(QStringLiteral("Client Information"), "countG"), QStringLiteral("1"));
    const QStringList refreshSets = SetLines();
    EXPECT_EQ(refreshSets.size(), 2) << refreshSets.join(u'|').toStdString();
    for (const char *radio : {"2.1.3.3.4.1.1.2.1", "2.1.3.3.4.1.1.2.2"})
        EXPECT_TRUE(refreshSets.join(u'|').contains(Trv(QLatin1String(radio)) + QStringLiteral("=1"))) << radio;
    Grab(QStringLiteral("trv6830_page_clients.png"));

    // WDS: a link not connected and the empty row are neither listed nor counted.
    MenuItem(QStringLiteral("&Status"), QStringLiteral("&WDS Information"))->trigger();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    auto *links = Page(QStringLiteral("WDS Information"))->findChild<QTreeWidget *>(QStringLiteral("stationList"));
    ASSERT_EQ(links->topLevelItemCount(), 2);
    EXPECT_EQ(links->topLevelItem(0)->text(0), QStringLiteral("Norvale-6830a"));
    EXPECT_EQ(links->topLevelItem(1)->text(2), QStringLiteral("N"));
    EXPECT_EQ(Text(QStringLiteral("WDS Information"), "countA"), QStringLiteral("1"));
    EXPECT_EQ(Text(QStringLiteral("WDS Information"), "countG"), QStringLiteral("1"));
    Grab(QStringLiteral("trv6830_page_wds.png"));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
}

// The station lists as a user reads them: each value under its column's
// heading, the last column's too (it widens to the list's edge), in every
// row the device gives.
TEST_F(Trv6830Pages, TheStationListsShowEachValueUnderItsHeading)
{
    ASSERT_TRUE(Open());
    const struct
    {
        const char *item;
        const char *page;
        int rows;
    } cases[] = {{"&Client Information", "Client Information", 3}, {"&WDS Information", "WDS Information", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        CSettingsPage *page = Show("&Status", c.item, c.page);
        ASSERT_NE(page, nullptr);
        auto *list = page->findChild<QTreeWidget *>(QStringLiteral("stationList"));
        ASSERT_EQ(list->topLevelItemCount(), c.rows);
        list->clearSelection();
        list->setCurrentItem(nullptr);
        ASSERT_TRUE(awtest::SettleLayouts(frame));
        for (int row = 0; row < c.rows; ++row)
            EXPECT_EQ(awtest::ValuesBesideTheirHeadings(list, row), QStringList()) << "row " << row;
        // The last column reaches the list's edge, so its values are far
        // from where a caption at its left end would be.
        QHeaderView *header = list->header();
        const int last = header->count() - 1;
        EXPECT_GT(header->sectionSize(last), list->header()->sectionSize(0));
        Grab(QStringLiteral("trv6830_station_list_%1.png").arg(QString::fromLatin1(c.page).remove(u' ')));
    }
}

TEST_F(Trv6830Pages, GetOkOnlyAfterTheReply)
{
    ASSERT_TRUE(Open());
    sim->SetReplyDelay(Device(), 300);
    QStringList texts;
    QObject::connect(frame->statusBar(), &QStatusBar::messageChanged, frame,
                     [&](const QString &text) { texts << text; });
    MenuItem(QStringLiteral("&Home"), QStringLiteral("&Information"))->trigger();
    EXPECT_FALSE(texts.contains(QStringLiteral("Get OK."))) << "nothing has come back yet";
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_TRUE(texts.contains(QStringLiteral("Get OK.")));

    // The device answers sysDescr but not the page's objects: its error, never "Get OK.".
    texts.clear();
    ASSERT_TRUE(sim->Omit(Device(), {Trv(QStringLiteral("1.8"))}));
    MenuItem(QStringLiteral("&Home"), QStringLiteral("&Information"))->trigger();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_FALSE(texts.contains(QStringLiteral("Get OK."))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(Status().isEmpty());
}

TEST_F(Trv6830Pages, EveryMenuCommandAndBarItemShowsItsPage)
{
    // The device runs VLANs, hence Multi-SSID on both radios; a device doing
    // so has super mode off (otherwise the Multi-SSID page rightly warns that
    // enabling Multi-SSID turns it off).
    ASSERT_TRUE(sim->SetValue(Device(), Trv(QStringLiteral("3.3.2.1.1.1")), u'i', QStringLiteral("1")));
    ASSERT_TRUE(sim->SetValue(Device(), Trv(QStringLiteral("2.1.3.3.1.1.1.23.1")), u'i', QStringLiteral("4")));
    ASSERT_TRUE(Open());
    // The menus in their order (the bar's order differs in two of them).
    EXPECT_EQ(MenuItems(QStringLiteral("&Home")),
              (QStringList{QStringLiteral("&Information"), QStringLiteral("-"), QStringLiteral("&Close")}));
    EXPECT_EQ(MenuItems(QStringLiteral("&Advanced")),
              (QStringList{QStringLiteral("&Performance"), QStringLiteral("&DHCP Server"), QStringLiteral("&Filter"),
                           QStringLiteral("&Grouping"), QStringLiteral("&Multi-SSID"), QStringLiteral("&Rogue AP")}));
    EXPECT_EQ(MenuItems(QStringLiteral("&Status")),
              (QStringList{QStringLiteral("&Device Information"), QStringLiteral("&Client Information"),
                           QStringLiteral("&WDS Information"), QStringLiteral("&Stats"), QStringLiteral("&Log")}));
    EXPECT_FALSE(MenuItem(QStringLiteral("&Advanced"), QStringLiteral("&Grouping"))->isEnabled());
    EXPECT_NE(MenuItem(QStringLiteral("H&elp"), QStringLiteral("&About")), nullptr);

    WalkEveryPage();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
}

// A static address that fails a check: its message, the field cleared and
// focused, nothing sent.
struct LanCheckCase
{
    const char *ip;
    const char *mask;
    const char *gateway;
    const char *message;
    const char *field;
};

const LanCheckCase kLanChecks[] = {
    {"127.0.0.1", "255.255.255.0", "10.0.0.254", "Please input valid IP Address.", "ipAddress"},
    {"10.0.0.0", "255.255.255.0", "10.0.0.254", "Please input valid IP Address.", "ipAddress"},
    {"10.0.0.5", "128.0.0.0", "10.0.0.254", "Please input valid Subnet Mask.", "subnetMask"},
    {"10.0.0.5", "255.0.255.0", "10.0.0.254", "Please input valid Subnet Mask.", "subnetMask"},
    {"10.0.0.5", "255.255.255.255", "10.0.0.254", "Please input valid Subnet Mask.", "subnetMask"},
    {"10.0.0.5", "255.255.255.0", "", "Please input valid Gateway.", "gateway"},
    {"10.0.0.5", "255.255.255.0", "224.0.0.1", "Please input valid Gateway.", "gateway"},
};

TEST_F(Trv6830Pages, LanStaticAndDhcpApplies)
{
    ASSERT_TRUE(Open());
    MenuItem(QStringLiteral("&Basic"), QStringLiteral("&LAN"))->trigger();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    CSettingsPage *lan = Page(QStringLiteral("LAN"));
    auto *source = lan->FieldAs<CNotifyComboBox>("addressSource");
    auto *apply = lan->FieldAs<QPushButton>("lanApply");
    const auto address = [lan](const char *name) { return lan->FieldAs<CNotifyIPAddressCtrl>(name); };
    sim->ClearSets(Device());

    for (const LanCheckCase &c : kLanChecks) {
        SCOPED_TRACE(c.message);
        boxes.texts.clear();
        source->setCurrentIndex(0);
        address("ipAddress")->SetAddress(QLatin1String(c.ip));
        address("subnetMask")->SetAddress(QLatin1String(c.mask));
        if (*c.gateway)
            address("gateway")->SetAddress(QLatin1String(c.gateway));
        else
            address("gateway")->ClearAddress();
        apply->click();
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(address(c.field)->IsBlank());
        EXPECT_TRUE(address(c.field)->hasFocus() || address(c.field)->isAncestorOf(QApplication::focusWidget()));
    }
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));   // nothing under way
    EXPECT_TRUE(SetLines().isEmpty()) << SetLines().join(u'|').toStdString();

    // A static address: the four objects, no restart.
    boxes.texts.clear();
    address("ipAddress")->SetAddress(Device());
    address("subnetMask")->SetAddress(QStringLiteral("255.255.0.0"));
    address("gateway")->SetAddress(QStringLiteral("10.77.1.254"));
    apply->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please connect with new IP address!.")});
    QStringList sets = SetLines();
    EXPECT_EQ(sets.size(), 4) << sets.join(u'|').toStdString();
    EXPECT_TRUE(sets.join(u'|').contains(Trv(QStringLiteral("2.1.1.1.1.3.1")) + QStringLiteral("=255.255.0.0")));
    EXPECT_FALSE(sets.join(u'|').contains(Trv(QStringLiteral("4.2.1"))));
    EXPECT_EQ(Status(), QStringLiteral("Set OK."));

    // DHCP, cancelled: nothing.
    sim->ClearSets(Device());
    boxes.texts.clear();
    boxes.answer = QMessageBox::Cancel;
    source->setCurrentIndex(1);
    apply->click();
    EXPECT_EQ(boxes.texts,
              QStringList{QStringLiteral("Device will reboot and Airwarden Module will be disconnected,continue?")});
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));   // nothing under way
    EXPECT_TRUE(SetLines().isEmpty());

    // DHCP: only the source, then the restart, even when the selector has
    // been turned back to static before the reply came.
    boxes.answer = QMessageBox::Ok;
    sim->SetReplyDelay(Device(), 300);
    apply->click();
    source->setCurrentIndex(0);
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    sim->SetReplyDelay(Device(), 0);
    sets = SetLines();
    ASSERT_EQ(sets.size(), 2) << sets.join(u'|').toStdString();
    // Two requests, the source first.
    const QList<apsim::SetRecord> records = sim->Sets(Device());
    ASSERT_EQ(records.size(), 2);
    EXPECT_LT(records.at(0).request, records.at(1).request);
    EXPECT_EQ(records.at(0).oid + u'=' + records.at(0).value, Trv(QStringLiteral("2.1.1.1.1.1.1")) + QStringLiteral("=2"));
    EXPECT_EQ(records.at(1).oid + u'=' + records.at(1).value, Trv(QStringLiteral("4.2.1.0")) + QStringLiteral("=1"));
}

TEST_F(Trv6830Pages, ADeviceThatStopsAnsweringGetsNothingMore)
{
    SetSnmp(Device(), 30);
    ASSERT_TRUE(Open());
    sim->Down(Device());
    for (const char *item : {"Stats", "Device Information", "Client Information", "LAN"}) {
        SCOPED_TRACE(item);
        frame->statusBar()->clearMessage();
        const quint64 before = sim->Counters().value(QStringLiteral("snmp-silent"));
        ASSERT_TRUE(ClickBar(QLatin1String(item)));
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        EXPECT_FALSE(Status().isEmpty());
        EXPECT_NE(Status(), QStringLiteral("Get OK."));
        // The connection test's get and its retries, nothing else.
        const quint64 asked = sim->Counters().value(QStringLiteral("snmp-silent")) - before;
        EXPECT_GE(asked, 1u);
        EXPECT_LE(asked, 4u);
    }
}

TEST_F(Trv6830Pages, TheCloseGuardHoldsWhileAReplyIsOutstanding)
{
    ASSERT_TRUE(Open());
    sim->SetReplyDelay(Device(), 400);
    ASSERT_TRUE(ClickBar(QStringLiteral("WDS Information")));
    ASSERT_TRUE(AnyBusy());
    boxes.texts.clear();
    frame->close();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Packet transmiting, Please close window later.")});
    EXPECT_FALSE(frame.isNull());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(host.enables, QList<int>{0});

    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(host.enables, (QList<int>{0, 1}));
}

} // namespace
} // namespace trvtest
