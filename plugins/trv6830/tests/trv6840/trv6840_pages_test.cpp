// The TRV-6840 window and the pages it changes, through the plug-in's
// exports against a simulated TRV-6840 in the test's own device network
// (10.77.1.1): the bar and menus without the WDS page, the first refresh
// without a connection test, the close guard, the clients of the one radio,
// and each changed page's reads and writes in the simulator's logs. Pictures go to
// build/test-output/trv6840_page_*.png.

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/settings_page.h"
#include "common/text_cipher.h"
#include "platform/profile.h"
#include "plugins/shell/tests/remote_ftp_peer.h"
#include "plugins/trv6830/tests/page_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QTreeWidget>
#include <QUdpSocket>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>
#include <QPointer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace trvtest {
namespace {

// The standard system description lies outside the device's own object tree. The first test looks
// for it in the read log to show that no connection test was made.
constexpr char kSysDescr[] = "1.3.6.1.2.1.1.1.0";
// The workstation's address in the device network, where the device's FTP
// and TFTP clients go.
constexpr char kTrv6840Workstation[] = "10.77.0.1";
// The login is used at both ends: the FTP server accepts it, and the profile passes it to the
// device, whose received user name a test compares with it.
constexpr char kTrv6840RemoteUser[] = "remote";
constexpr char kTrv6840RemotePassword[] = "remote-pw";

// Adds to the base fixture the device's FTP port, helpers that read the simulator's logs and the
// navigation bar, and a remote FTP server for the test that needs one. The logs grow until they
// are cleared, so a test clears them just before the action it checks.
class Trv6840Pages : public Trv6830Pages
{
protected:
    void ConfigureSimulator() override
    {
        // The base runs first so that the values set below stand over its own.
        Trv6830Pages::ConfigureSimulator();
        // A restart the LAN page asks for is over before the next case.
        options.rebootSeconds = 0.2;
        // One free port is chosen for both sides: the simulated device connects to it, and
        // UseRemoteServer() listens on it. If the two differed, the device would not find the
        // server.
        ftpPort = shelltest::FreeTcpPort();
        options.ftpPort = ftpPort;
    }

    // The OIDs come in the order they were read, repeats included, so indexOf() on the list gives
    // an object's first read.
    QStringList ReadOids()
    {
        QStringList oids;
        for (const apsim::ObjectReadRecord &read : sim->Gets(Device()))
            oids << read.oid;
        return oids;
    }
    // The sets of objects under these roots, "OID=value" in order, of the
    // device at `at` (where it is now).
    QStringList SetsUnder(const QStringList &roots, const QString &at = Device())
    {
        // Roots are compared as text, so a root that stands for a subtree needs its final dot:
        // "4.1" would also take in 4.10.1.0. A full OID such as the restart object may be given
        // too. A set that matches two roots is listed twice.
        QStringList sets;
        for (const apsim::SetRecord &set : sim->Sets(at)) {
            for (const QString &root : roots) {
                if (set.oid.startsWith(root))
                    sets << set.oid + u'=' + set.value;
            }
        }
        return sets;
    }
    // Returns the item texts of one folder in bar order, or an empty list when the bar has no such
    // folder.
    QStringList BarItems(const QString &folder) const
    {
        QStringList items;
        auto *bar = frame->findChild<QToolBox *>(QStringLiteral("navigationBar"));
        for (int i = 0; i < bar->count(); ++i) {
            auto *list = qobject_cast<QListWidget *>(bar->widget(i));
            // The loop's condition also does the filtering: a widget that is no list, or a folder
            // of another name, ends it before its first row.
            for (int row = 0; list && bar->itemText(i) == folder && row < list->count(); ++row)
                items << list->item(row)->text();
        }
        return items;
    }
    QStringList Folders() const
    {
        QStringList folders;
        auto *bar = frame->findChild<QToolBox *>(QStringLiteral("navigationBar"));
        for (int i = 0; i < bar->count(); ++i)
            folders << bar->itemText(i);
        return folders;
    }
    // Whether the form row of `field` is shown on its page.
    static bool RowShown(QWidget *field) { return field && !field->isHidden(); }

    // The profile's remote FTP server: pyftpdlib on the workstation's
    // address and the port the device uses, serving `root` to one login.
    void UseRemoteServer(const QString &root)
    {
        // Created by the tests that call this helper; in the others the pointer stays null.
        remote = std::make_unique<shelltest::RemoteFtpPeer>(root, QLatin1String(kTrv6840RemoteUser),
                                                             QLatin1String(kTrv6840RemotePassword),
                                                             QLatin1String(kTrv6840Workstation));
        // The port must be set before Start(), which begins to listen.
        remote->SetPort(ftpPort);
        ASSERT_TRUE(remote->Start()) << remote->LastError().toStdString();
        Profile &profile = Profile::Application();
        const QString section = QStringLiteral("AdvanceSystem");
        // FtpMethod 1 makes the page use the remote server described by the entries that follow.
        ASSERT_TRUE(profile.WriteProfileInt(section, QStringLiteral("FtpMethod"), 1));
        ASSERT_TRUE(profile.WriteProfileString(section, QStringLiteral("RemoteFtpIpAddress"),
                                               QLatin1String(kTrv6840Workstation)));
        ASSERT_TRUE(profile.WriteProfileString(section, QStringLiteral("FtpUserName"),
                                               QLatin1String(kTrv6840RemoteUser)));
        // Unlike the user name, the password is stored enciphered with the suite's key table, so
        // the plain text must not be written here.
        ASSERT_TRUE(profile.WriteProfileString(
            section, QStringLiteral("FtpPassword"),
            EncryptString(QLatin1String(kTrv6840RemotePassword), SuiteCipherKeyTable())));
    }
    // Goes through the whole log, so a later set of the same object wins. An empty result can mean
    // either that no set was made or that an empty value was set.
    QString LastSet(const QString &relative)
    {
        QString value;
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            if (set.oid == Trv(relative))
                value = set.value;
        }
        return value;
    }
    // The wait dialog gone and the window usable again.
    bool TransferEnded()
    {
        // All three conditions are needed: the dialog may be gone while the window is still
        // disabled or a page still waits for a reply. The limit is 20 seconds because a file
        // transfer and its dialogs lie in between.
        return WaitFor([this] {
            return !frame->findChild<QDialog *>(QStringLiteral("waitDialog")) && frame->isEnabled() && !AnyBusy();
        }, 20000);
    }

    // Zero until ConfigureSimulator() picks the port, which must happen before UseRemoteServer()
    // reads it.
    quint16 ftpPort = 0;
    // Owned by the fixture, so the server lives until the test's end and can serve transfers
    // started long after the helper returned.
    std::unique_ptr<shelltest::RemoteFtpPeer> remote;
};

TEST_F(Trv6840Pages, TheWindowOffersItsPagesAndReadsInformationThenLanWithoutATest)
{
    // Set before Open(), whose refresh already reads from the device.
    ASSERT_TRUE(sim->SetValue(Device(), Trv(QStringLiteral("2.1.3.3.1.1.1.23.1")), u'i', QStringLiteral("4")));
    ASSERT_TRUE(sim->ClearGets(Device()));  // starts the device's read log
    ASSERT_TRUE(Open());
    EXPECT_EQ(Title(), QStringLiteral("Information"));
    EXPECT_EQ(ShownPage()->objectName(), QStringLiteral("Information"));
    EXPECT_EQ(Text(QStringLiteral("Information"), "Model Name"), QStringLiteral("TRV-6840"));
    // The LAN page holds its address although the Information page is the one shown, because the
    // first refresh reads both.
    EXPECT_EQ(Text(QStringLiteral("LAN"), "ipAddress"), Device());

    // The first refresh: the Information page's objects, then the LAN
    // page's; never sysDescr, never the AP modes.
    const QStringList first = ReadOids();
    // indexOf() gives -1 for an object that was not read. The check for 0 or more is therefore
    // needed beside the order check: with model at -1, a LAN read at 0 would pass as "later".
    const int model = first.indexOf(Trv(QStringLiteral("1.8.0")));
    const int lan = first.indexOf(Trv(QStringLiteral("2.1.1.1.1.1.1")));
    EXPECT_GE(model, 0) << first.join(u' ').toStdString();
    EXPECT_GT(lan, model) << first.join(u' ').toStdString();
    EXPECT_TRUE(first.contains(Trv(QStringLiteral("2.1.1.1.1.8.1")))) << "the port type is asked";
    // The final dot limits the search to one column; without it, 6.1.1.1.10 would match as well.
    EXPECT_FALSE(first.join(u' ').contains(Trv(QStringLiteral("6.1.1.1.1."))));

    EXPECT_EQ(Folders(), (QStringList{QStringLiteral("Home"), QStringLiteral("Basic"), QStringLiteral("Advanced"),
                                      QStringLiteral("Tools"), QStringLiteral("Status"), QStringLiteral("System")}));
    // The bar and the menu hold the same four pages in different orders, with Stats before Client
    // Information here and after it in the menu, so each is compared with its own list.
    EXPECT_EQ(BarItems(QStringLiteral("Status")),
              (QStringList{QStringLiteral("Device Information"), QStringLiteral("Stats"),
                           QStringLiteral("Client Information"), QStringLiteral("Log")}));
    EXPECT_EQ(MenuItems(QStringLiteral("&Status")),
              (QStringList{QStringLiteral("&Device Information"), QStringLiteral("&Client Information"),
                           QStringLiteral("&Stats"), QStringLiteral("&Log")}));
    EXPECT_EQ(MenuItems(QStringLiteral("&Advanced")),
              (QStringList{QStringLiteral("&Performance"), QStringLiteral("&DHCP Server"), QStringLiteral("&Filter"),
                           QStringLiteral("&Grouping"), QStringLiteral("&Multi-SSID"), QStringLiteral("&Rogue AP")}));
    // Grouping is listed in the menu but must be disabled.
    EXPECT_FALSE(MenuItem(QStringLiteral("&Advanced"), QStringLiteral("&Grouping"))->isEnabled());
    // The page must not exist at all; hiding it would not satisfy this check.
    EXPECT_EQ(Page(QStringLiteral("WDS Information")), nullptr);

    // Names the page this build does not have and the start of the picture names.
    WalkEveryPage(QStringLiteral("WDS Information"), QStringLiteral("trv6840_page_"));
    // Checked after the walk, so it covers the opening as well as the visit to each page, all
    // logged since ClearGets().
    EXPECT_FALSE(ReadOids().contains(QLatin1String(kSysDescr))) << "no page tests the connection";
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    // The simulated device holds every object the pages asked for.
    EXPECT_EQ(sim->Misses(Device()), QStringList());
}

// The console page is made, after the Configuration File page, and never
// offered: no bar item, no menu command leads to it, and walking every page
// leaves it hidden.
TEST_F(Trv6840Pages, TheConsolePageIsMadeButNoBarItemOrCommandLeadsToIt)
{
    ASSERT_TRUE(Open());
    // A QPointer turns null when its object is deleted, which the end of the test uses to show
    // that the page goes with the window.
    QPointer<CSettingsPage> console = Page(QStringLiteral("Misc."));
    ASSERT_FALSE(console.isNull());
    // The page host holds the pages in the order they were made.
    auto *stack = frame->findChild<QStackedWidget *>(QStringLiteral("pageStack"));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->indexOf(console), stack->indexOf(Page(QStringLiteral("Configuration File"))) + 1);
    // Searching for "Misc" without the page name's dot also finds a label such as "&Misc".
    for (const QString &folder : Folders())
        EXPECT_FALSE(BarItems(folder).join(u'|').contains(QStringLiteral("Misc"))) << folder.toStdString();
    for (QAction *menu : frame->menuBar()->actions())
        EXPECT_FALSE(MenuItems(menu->text()).join(u'|').contains(QStringLiteral("Misc"))) << menu->text().toStdString();
    WalkEveryPage(QStringLiteral("WDS Information"));
    EXPECT_FALSE(console->isVisible());
    EXPECT_FALSE(console->IsBusy());
    // Closes through the export, as a host would. The pages are deleted by the event loop, so the
    // pointer is examined after the events have run.
    Plugin().exit();
    awtest::DrainEvents();   // the window's pages go with it
    EXPECT_TRUE(console.isNull());
}

TEST_F(Trv6840Pages, TheCloseGuardHoldsWhileAReplyIsOutstanding)
{
    ASSERT_TRUE(Open());
    // A reply held back for 400 ms keeps the page busy long enough for the close to arrive in
    // between.
    sim->SetReplyDelay(Device(), 400);
    MenuItem(QStringLiteral("&Home"), QStringLiteral("&Information"))->trigger();
    // Fatal, because without an outstanding request the close below would succeed and the guard
    // would not be exercised.
    ASSERT_TRUE(AnyBusy());
    boxes.texts.clear();
    frame->close();
    // The text is compared exactly as the program shows it, spelling included.
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Packet transmiting, Please close window later.")});
    EXPECT_FALSE(frame.isNull());
    // The host was disabled once, when the window opened. The refused close must not enable it
    // again; the 1 follows after the real close.
    EXPECT_EQ(host.enables, QList<int>{0});

    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    frame->close();
    // The window is deleted through deleteLater(). Such deletions are not carried out by ordinary
    // event processing outside a running loop, so they are sent by type here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(host.enables, (QList<int>{0, 1}));
}

TEST_F(Trv6840Pages, TheMultiSsidMarkerHoldsTheDevicesValueAndKeepsItWhenAReadFails)
{
    ASSERT_TRUE(sim->SetValue(Device(), Trv(QStringLiteral("2.1.3.3.1.1.1.23.1")), u'i', QStringLiteral("4")));
    ASSERT_TRUE(Open());
    const QString support = Trv(QStringLiteral("6.1.1.1.41.1"));
    // The label belongs to the Information page although the Wireless page's refresh fills it, so
    // it is looked up once and read after each visit.
    auto *marker = Page(QStringLiteral("Information"))->findChild<QLabel *>(QStringLiteral("mssidWdsSupport"));
    ASSERT_NE(marker, nullptr);
    // The Wireless page's refresh asks the Information page for the value.
    for (const char *value : {"0", "1"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(sim->SetValue(Device(), support, u'i', QLatin1String(value)));
        ASSERT_NE(Show("&Basic", "&Wireless", "Wireless"), nullptr);
        EXPECT_EQ(marker->text(), QLatin1String(value));
    }
    // The object now fails to read. The loop ended with 1, so the label must still say 1 and
    // neither go blank nor fall back to 0.
    ASSERT_TRUE(sim->Omit(Device(), {support}));
    ASSERT_NE(Show("&Basic", "&Wireless", "Wireless"), nullptr);
    EXPECT_EQ(marker->text(), QStringLiteral("1")) << "a failed read leaves the last value";
}

// LAN applies: what the device takes and whether it restarts. A new
// address is the device's from its restart: the restart is asked for, and
// answered, at the old one.
struct Trv6840LanCase
{
    // Goes to SCOPED_TRACE, so a failure names its case.
    const char *name;
    bool toDhcp;
    bool withPortType;     // the device has lanIfEthPortType
    bool refusePortType;   // and refuses its set
    // False for the refused port type alone: that refusal must stop the address writes and the
    // restart as well.
    bool writesLan;
    const char *newAddress = nullptr;   // typed into the page; none: the device's own
};

// Each case starts from a device with a static address at Device() and compares the sets, the
// status texts and the boxes with what the case's flags predict. One window serves all cases, so
// each pass undoes what it changed on the device.
TEST_F(Trv6840Pages, LanAppliesWriteThePortTypeFirstAndRestartTheDevice)
{
    const QString reboot = QStringLiteral(
        "Set IP address is success! Device will reboot. Please close module,\n Waiting for 30 seconds and discover "
        "again!");
    const QString confirm = QStringLiteral("Device will reboot and Airwarden Module will be disconnected,continue?");
    const QString portType = Trv(QStringLiteral("2.1.1.1.1.8.1"));
    const QString restart = Trv(QStringLiteral("4.2.1.0"));
    const Trv6840LanCase cases[] = {
        {"static", false, true, false, true},
        {"dhcp", true, true, false, true},
        {"static without the port type", false, false, false, true},
        {"refused port type", false, true, true, false},
        {"static at a new address", false, true, false, true, "10.77.1.50"},
    };
    ASSERT_TRUE(Open());
    for (const Trv6840LanCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The word "clear" brings back the objects omitted earlier. It must come before this
        // case's own Omit(), or the port type missing in the third case would still be missing in
        // the fourth.
        ASSERT_TRUE(sim->Omit(Device(), {QStringLiteral("clear")}));
        ASSERT_TRUE(sim->ClearRefusals(Device()));
        if (!c.withPortType) {
            ASSERT_TRUE(sim->Omit(Device(), {portType}));
        }
        if (c.refusePortType) {
            ASSERT_TRUE(sim->Refuse(Device(), {portType}));
        }
        // Showing the page reads the device again, so the port type's row follows the omission
        // just made.
        CSettingsPage *page = Show("&Basic", "&LAN", "LAN");
        ASSERT_NE(page, nullptr);
        auto *type = page->FieldAs<CNotifyComboBox>("portType");
        ASSERT_NE(type, nullptr);
        // The row depends on whether the device answered for the object. A set that will be
        // refused leaves the row shown, because reading still works.
        EXPECT_EQ(RowShown(type), c.withPortType);
        if (c.withPortType) {
            // Five entries, written by index: entry 2, chosen below, must reach the device as
            // "=2".
            ASSERT_EQ(type->count(), 5);
            type->setCurrentIndex(2);
        }
        auto *source = page->FieldAs<CNotifyComboBox>("addressSource");
        source->setCurrentIndex(c.toDhcp ? 1 : 0);
        // The signal is emitted by hand so that the page reacts to the new source as it does to a
        // user's choice.
        emit source->SelectionChanged(source->currentIndex());
        if (c.newAddress)
            page->FieldAs<CNotifyIPAddressCtrl>("ipAddress")->SetAddress(QLatin1String(c.newAddress));
        // Where the device's log is found once Apply is done: the restart moves the device to a
        // new address, and its records go with it.
        const QString after = c.newAddress ? QLatin1String(c.newAddress) : Device();
        QStringList expected;
        if (c.withPortType && !c.refusePortType)
            expected << portType + QStringLiteral("=2");
        if (c.writesLan) {
            // The device counts from 1 where the list counts from 0: static, index 0, is written
            // as 1 and DHCP, index 1, as 2.
            expected << Trv(QStringLiteral("2.1.1.1.1.1.1=%1").arg(c.toDhcp ? 2 : 1));
            if (!c.toDhcp) {
                for (const auto &[oid, field] : {std::pair{"2.1.1.1.1.2.1", "ipAddress"},
                                                 std::pair{"2.1.1.1.1.3.1", "subnetMask"},
                                                 std::pair{"2.1.1.1.1.4.1", "gateway"}})
                    expected << Trv(QLatin1String(oid)) + u'=' + Text(QStringLiteral("LAN"), field);
            }
            // The restart comes last: sent earlier, it could take the device away before the
            // address values arrive.
            expected << restart + QStringLiteral("=1");
        }
        // Cleared after the page was shown and filled, so the log holds what Apply sent.
        sim->ClearSets(Device());
        boxes.texts.clear();
        // Each status text with what had reached the device when it showed.
        QStringList statuses;
        // The handler reads the device's log while the text is being shown, so each entry pairs a
        // success message with the sets made by then. A message shown too early has a shorter
        // list.
        const QMetaObject::Connection heard =
            QObject::connect(page, &CSettingsPage::StatusText, page, [&](const QString &text) {
                if (text == QLatin1String("Setting Successful.") || text == QLatin1String("Set OK."))
                    statuses << text + u' ' + SetsUnder({Trv(QStringLiteral("2.1.1.1.1."))}).join(u',');
            });
        QStringList lines;
        // Each message is kept, because a time-out notice could be replaced by a later text before
        // the test looks at the status line.
        const QMetaObject::Connection shown = QObject::connect(
            frame->statusBar(), &QStatusBar::messageChanged, frame, [&lines](const QString &text) { lines << text; });
        page->FieldAs<QPushButton>("lanApply")->click();
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        // Both handlers write to lists local to this pass, while the page and the status bar live
        // on, so they must be disconnected before the lists go out of scope.
        QObject::disconnect(heard);
        QObject::disconnect(shown);
        // The restart was answered where it was sent: no time-out, on the
        // status line or in a box.
        const QString said = (lines + boxes.texts).join(u'|');
        EXPECT_FALSE(said.contains(QLatin1String("timed out"))) << said.toStdString();
        EXPECT_EQ(SetsUnder({Trv(QStringLiteral("2.1.1.1.1.")), restart}, after), expected);
        // The port type's success shows once the device took it, before the
        // LAN set is sent; the LAN set's once the device took that.
        QStringList told;
        if (c.withPortType && !c.refusePortType)
            told << QStringLiteral("Setting Successful. ") + expected.first();
        // Leaves out the last expected set, the restart, which is not an object of the LAN group.
        // For a static case with a port type, that keeps the first five of six sets.
        if (c.writesLan)
            told << QStringLiteral("Set OK. ") + QStringList(expected.mid(0, expected.size() - 1)).join(u',');
        EXPECT_EQ(statuses, told);
        QStringList boxesExpected;
        // DHCP asks before it starts, so its question stands before the reboot notice. A static
        // address is applied without asking.
        if (c.toDhcp)
            boxesExpected << confirm;
        if (c.writesLan)
            boxesExpected << reboot;
        EXPECT_EQ(boxes.texts, boxesExpected);
        // Compares two truth values: the line must read "Set OK." when the LAN values were
        // written, and must read something else when they were not.
        EXPECT_EQ(Status() == QStringLiteral("Set OK."), c.writesLan) << Status().toStdString();
        // Back to a static address on a device that answers again, where
        // the restart took it.
        ASSERT_TRUE(WaitFor([this, &after] {
            // Asks the device directly, past the window, until it answers again. Without this wait
            // the next case could meet a device that is still restarting.
            return !trv6830test::SnmpGet(sim->SnmpPort(), after, Trv(QStringLiteral("1.8.0"))).isEmpty();
        }));
        if (c.newAddress) {
            // The old address must be silent, which shows that the device moved and does not
            // answer at both.
            EXPECT_TRUE(trv6830test::SnmpGet(sim->SnmpPort(), Device(), Trv(QStringLiteral("1.8.0"))).isEmpty());
            // Puts the device back, because the following steps and cases use Device().
            ASSERT_TRUE(sim->Configure(after, {QStringLiteral("ip=") + Device()}));
        }
        // Undoes the DHCP case on the device, so that the next case finds a static source again.
        ASSERT_TRUE(sim->SetValue(Device(), Trv(QStringLiteral("2.1.1.1.1.1.1")), u'i', QStringLiteral("1")));
    }
    Grab(QStringLiteral("trv6840_page_lan_port_type.png"));
}

// Every check runs before the first write: a gateway the page refuses sends
// nothing, not even the port type shown above it, and the status line never
// tells of a success.
TEST_F(Trv6840Pages, ARefusedGatewaySendsNothingNotEvenThePortType)
{
    ASSERT_TRUE(Open());
    CSettingsPage *page = Show("&Basic", "&LAN", "LAN");
    ASSERT_NE(page, nullptr);
    auto *type = page->FieldAs<CNotifyComboBox>("portType");
    ASSERT_TRUE(RowShown(type));
    // A port type other than the device's would be the first thing written, so it shows whether
    // the checks come before that write.
    type->setCurrentIndex(3);
    auto *gateway = page->FieldAs<CNotifyIPAddressCtrl>("gateway");
    gateway->ClearAddress();
    gateway->setFocus();
    // Typed key by key, because the invalid text has to get into the field the way a user enters
    // it.
    QTest::keyClicks(gateway, "1.2.3.999");
    // The field must keep the 999 as typed; had it corrected the number, Apply would have nothing
    // to refuse.
    ASSERT_EQ(gateway->text(), QStringLiteral("1.2.3.999"));
    QStringList statuses;
    QObject::connect(page, &CSettingsPage::StatusText, page, [&](const QString &text) { statuses << text; });
    sim->ClearSets(Device());
    boxes.texts.clear();
    page->FieldAs<QPushButton>("lanApply")->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    awtest::DrainEvents();   // a status the refusal queued
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please input valid Gateway.")});
    // The check covers each set of the device, not just the LAN group. The bare root in the
    // message lists whatever was sent.
    EXPECT_TRUE(sim->Sets(Device()).isEmpty()) << SetsUnder({Trv(QString())}).join(u'|').toStdString();
    for (const char *success : {"Setting Successful.", "Set OK."})
        EXPECT_FALSE(statuses.contains(QLatin1String(success))) << statuses.join(u'|').toStdString();
    EXPECT_NE(Status(), QStringLiteral("Setting Successful."));
}

TEST_F(Trv6840Pages, StatsShowsTheRadiosCountersWithTheExtendedRowsOrThePort)
{
    ASSERT_TRUE(Open());
    CSettingsPage *stats = Page(QStringLiteral("Stats"));
    ASSERT_NE(stats, nullptr);
    const auto value = [stats](const QString &name) {
        auto *label = stats->findChild<QLabel *>(name);
        return label ? label->text() : QStringLiteral("<none>");
    };
    // Nothing read yet: the counters show nothing.
    for (const char *name : {"stat0", "stat6", "extended0", "port0"})
        EXPECT_EQ(value(QLatin1String(name)), QString()) << name;
    EXPECT_EQ(value(QStringLiteral("stat20")), QStringLiteral("<none>")) << "no second radio";

    // Starts the log anew, so that the reads examined below are those of showing the Stats page.
    sim->ClearGets(Device());
    ASSERT_NE(Show("&Status", "&Stats", "Stats"), nullptr);
    EXPECT_TRUE(stats->findChild<QRadioButton *>(QStringLiteral("statsWlan"))->isChecked());
    EXPECT_EQ(value(QStringLiteral("stat0")), QStringLiteral("97"));
    EXPECT_EQ(value(QStringLiteral("stat6")), QStringLiteral("7340122"));
    EXPECT_EQ(value(QStringLiteral("extended0")), QStringLiteral("41"));
    EXPECT_EQ(value(QStringLiteral("extended5")), QStringLiteral("1"));
    // The association counter is judged by its parent widget. isVisibleTo(stats) asks whether it
    // would show within the page, whatever the state of the page itself.
    auto *associations = stats->findChild<QLabel *>(QStringLiteral("extended2"))->parentWidget();
    EXPECT_TRUE(associations->isVisibleTo(stats));
    const QString reads = ReadOids().join(u' ');
    EXPECT_FALSE(reads.contains(Trv(QStringLiteral("5.2.1.")))) << "the port is read only when chosen";
    // Looks for instance 2 in each counter column: 5.2.2.1.1.1.5.2 would match, 5.2.2.1.1.1.22.1
    // does not. The root is escaped because its dots would otherwise match any character.
    EXPECT_FALSE(QRegularExpression(QRegularExpression::escape(Trv(QStringLiteral("5.2.2.1.1.1."))) +
                                    QStringLiteral("\\d+\\.2\\b"))
                     .match(reads)
                     .hasMatch())
        << reads.toStdString();
    Grab(QStringLiteral("trv6840_page_stats_wlan.png"));

    // Choosing the port starts a read of its own, so the counters are compared after the page is
    // idle.
    stats->findChild<QRadioButton *>(QStringLiteral("statsEthernet"))->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    for (int entry = 0; entry < 4; ++entry) {
        // Label port0 belongs to column 1 and port3 to column 4. The expected values are read from
        // the device, so the simulator's figures are not repeated here.
        const QString oid = Trv(QStringLiteral("5.2.1.1.1.1.%1.1").arg(entry + 1));
        EXPECT_EQ(value(QStringLiteral("port%1").arg(entry)), DeviceValue(Device(), oid)) << oid.toStdString();
    }
    EXPECT_FALSE(stats->findChild<QLabel *>(QStringLiteral("stat0"))->isVisibleTo(stats));
    Grab(QStringLiteral("trv6840_page_stats_ethernet.png"));

    // Older firmware: the extended rows go, without a word; the rest stays.
    QStringList extended;
    // Columns 22 to 27 are six objects, one for each of the labels extended0 to extended5.
    for (int column = 22; column <= 27; ++column)
        extended << Trv(QStringLiteral("5.2.2.1.1.1.%1.1").arg(column));
    // Omitted while the window is open, so the page has to hide rows it has already shown and
    // filled.
    ASSERT_TRUE(sim->Omit(Device(), extended));
    stats->findChild<QRadioButton *>(QStringLiteral("statsWlan"))->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(value(QStringLiteral("stat0")), QStringLiteral("97"));
    EXPECT_FALSE(associations->isVisibleTo(stats));
    EXPECT_FALSE(stats->findChild<QLabel *>(QStringLiteral("extended0"))->isVisibleTo(stats));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
}

// Client Information asks the one radio to refresh (the device has no
// second refresh object, and a set naming one fails whole), then lists
// every station of the device with the radio's count; no error is said.
TEST_F(Trv6840Pages, ClientInformationRefreshesTheOneRadioAndListsItsStations)
{
    // A third station in the row the device held free.
    const std::pair<const char *, const char *> station[] = {
        {"3", "00125B000002"}, {"4", "2"}, {"5", "3"}, {"6", "-55"}, {"7", "0"}, {"8", "1"}};
    // Each pair is a column and its value in row 2 of radio 1. Column 3 holds the MAC and is set
    // as hexadecimal ('x'); the others are integers.
    for (const auto &[column, value] : station) {
        ASSERT_TRUE(sim->SetValue(Device(), Trv(QStringLiteral("2.1.3.3.4.2.1.%1.1.2").arg(QLatin1String(column))),
                                  QLatin1String(column) == QLatin1String("3") ? u'x' : u'i', QLatin1String(value)));
    }
    ASSERT_TRUE(Open());
    QStringList statusTexts;
    // Listens to every message, because an error text could be replaced before the test reads the
    // status line.
    QObject::connect(frame->statusBar(), &QStatusBar::messageChanged, frame,
                     [&](const QString &text) { statusTexts << text; });
    sim->ClearSets(Device());
    boxes.texts.clear();
    MenuItem(QStringLiteral("&Status"), QStringLiteral("&Client Information"))->trigger();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    CSettingsPage *page = Page(QStringLiteral("Client Information"));
    ASSERT_NE(page, nullptr);
    auto *clients = page->findChild<QTreeWidget *>(QStringLiteral("stationList"));
    // The device's two stations and the one added above.
    ASSERT_EQ(clients->topLevelItemCount(), 3);
    QStringList macs;
    for (int row = 0; row < clients->topLevelItemCount(); ++row)
        macs << clients->topLevelItem(row)->text(0);
    // The list follows the device's rows: the added station sits in row 2 and so appears between
    // the other two.
    EXPECT_EQ(macs, (QStringList{QStringLiteral("00125B000001"), QStringLiteral("00125B000002"),
                                 QStringLiteral("00125B000003")}));
    // The -55 stored in column 6 above, shown with the sign kept and a percent mark added.
    EXPECT_EQ(clients->topLevelItem(1)->text(3), QStringLiteral("-55 %"));
    // One count, the 802.11b/g radio's.
    EXPECT_EQ(Text(QStringLiteral("Client Information"), "countA"), QStringLiteral("3"));
    EXPECT_EQ(page->FindField("countG"), nullptr);
    const QList<apsim::SetRecord> sets = sim->Sets(Device());
    ASSERT_EQ(sets.size(), 1) << SetLines().join(u'|').toStdString();
    EXPECT_EQ(sets[0].oid, Trv(QStringLiteral("2.1.3.3.4.1.1.2.1")));
    EXPECT_EQ(sets[0].value, QStringLiteral("1"));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    // Searched without regard to case and by a fragment, so that differently worded notices of a
    // missing object are found too.
    EXPECT_TRUE(statusTexts.filter(QStringLiteral("not exist"), Qt::CaseInsensitive).isEmpty())
        << statusTexts.join(u'|').toStdString();
    Grab(QStringLiteral("trv6840_page_clients.png"));

    // Its own Refresh asks again, the one radio alone.
    sim->ClearSets(Device());
    page->findChild<QPushButton *>(QStringLiteral("refreshList"))->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(SetLines().size(), 1) << SetLines().join(u'|').toStdString();
    // Still three: a second refresh must replace the rows, not append to them.
    EXPECT_EQ(clients->topLevelItemCount(), 3);
}

TEST_F(Trv6840Pages, AdminKeepsTheAddressPairAndPingAndChecksThePairWhenLimiting)
{
    // Firmware without the management VLAN and without ping control.
    ASSERT_TRUE(sim->Omit(Device(), {Trv(QStringLiteral("4.12")), Trv(QStringLiteral("4.11.1"))}));
    ASSERT_TRUE(Open());
    CSettingsPage *admin = Show("&Tools", "&Admin", "Admin");
    ASSERT_NE(admin, nullptr);
    // Some of these controls are registered as fields of the page and others are found by object
    // name alone, so both ways are tried.
    for (const char *name : {"limitAdministratorIp", "adminIp1", "adminIp2", "pingControl"})
        EXPECT_TRUE(admin->Field(name) ? admin->Field(name)->isVisibleTo(admin)
                                       : admin->findChild<QWidget *>(QLatin1String(name))->isVisibleTo(admin))
            << name;
    // The range list gives way to the address pair when the device has no 4.12 objects.
    EXPECT_FALSE(admin->findChild<QWidget *>(QStringLiteral("rangeList"))->isVisibleTo(admin));
    Grab(QStringLiteral("trv6840_page_admin_pair.png"));

    auto *limit = admin->findChild<QCheckBox *>(QStringLiteral("limitAdministratorIp"));
    auto *apply = admin->findChild<QPushButton *>(QStringLiteral("adminApply"));
    // The final dots keep the two groups apart from others that begin with the same digits.
    const QStringList roots{Trv(QStringLiteral("4.10.")), Trv(QStringLiteral("4.11."))};
    // Limiting with no address: refused, nothing written.
    limit->setChecked(true);
    // Both fields must be blank, since one address is enough for Apply to go ahead.
    for (const char *name : {"adminIp1", "adminIp2"})
        admin->findChild<CNotifyIPAddressCtrl *>(QLatin1String(name))->ClearAddress();
    sim->ClearSets(Device());
    boxes.texts.clear();
    apply->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("You at least must input one IP address!")});
    EXPECT_TRUE(SetsUnder(roots).isEmpty()) << SetsUnder(roots).join(u'|').toStdString();

    // Limiting with one address: the pair goes out, then ping control,
    // which this device refuses: the failure is shown.
    admin->findChild<CNotifyIPAddressCtrl *>(QStringLiteral("adminIp1"))->SetAddress(QStringLiteral("10.77.1.20"));
    sim->ClearSets(Device());
    apply->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    // The switch goes first, then both rows of the pair; the field left blank is written as
    // 0.0.0.0. The refused ping control set leaves no entry in this log.
    EXPECT_EQ(SetsUnder(roots),
              (QStringList{Trv(QStringLiteral("4.10.1.0=1")), Trv(QStringLiteral("4.10.2.1.2.1=10.77.1.20")),
                           Trv(QStringLiteral("4.10.2.1.2.2=0.0.0.0"))}));
    EXPECT_EQ(Status(), QStringLiteral("Setting Error."));

    // A device with ping control: limiting off writes the status and ping, no pair.
    ASSERT_TRUE(sim->Omit(Device(), {QStringLiteral("clear")}));
    // The clear above brought back everything, so 4.12 is omitted again to stay with the address
    // pair; ping control remains available.
    ASSERT_TRUE(sim->Omit(Device(), {Trv(QStringLiteral("4.12"))}));
    // Shown again so that the page reads the device anew and finds ping control.
    ASSERT_NE(Show("&Tools", "&Admin", "Admin"), nullptr);
    limit->setChecked(false);
    sim->ClearSets(Device());
    apply->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    // Checked entry by entry instead of as a whole list, because the value sent for ping control
    // is the one the page happens to hold.
    const QStringList sets = SetsUnder(roots);
    EXPECT_TRUE(sets.contains(Trv(QStringLiteral("4.10.1.0=0")))) << sets.join(u'|').toStdString();
    EXPECT_FALSE(sets.join(u'|').contains(Trv(QStringLiteral("4.10.2.")))) << sets.join(u'|').toStdString();
    EXPECT_TRUE(sets.join(u'|').contains(Trv(QStringLiteral("4.11.1.0=")))) << sets.join(u'|').toStdString();
}

// The pool size as typed and after leaving the field, and Apply's answer.
struct Trv6840PoolSizeCase
{
    const char *typed;
    const char *kept;
    // Null where Apply would accept the value; such cases end after the field's own correction.
    const char *refusal;
};

TEST_F(Trv6840Pages, ThePoolSizeFieldLetsBlankAndZeroStandForApplyToRefuse)
{
    ASSERT_TRUE(Open());
    CSettingsPage *dhcp = Show("&Advanced", "&DHCP Server", "DHCP Server");
    ASSERT_NE(dhcp, nullptr);
    auto *size = dhcp->findChild<QLineEdit *>(QStringLiteral("poolRange"));
    ASSERT_NE(size, nullptr);
    // Blank and 0 are refused with messages that differ in their last character, so each has its
    // own text here. 300 is lowered to 255 when the field is left, and 1 is kept.
    const Trv6840PoolSizeCase cases[] = {
        {"", "", "Please input a number between 1 and 255."},
        {"0", "0", "Please input a number between 1 and 255!"},
        {"300", "255", nullptr},
        {"1", "1", nullptr},
    };
    for (const Trv6840PoolSizeCase &c : cases) {
        SCOPED_TRACE(c.typed);
        size->setText(QLatin1String(c.typed));
        // The field corrects its value when it loses the focus. Sending the event directly brings
        // that about without depending on which widget really has the focus.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(size, &leave);
        EXPECT_EQ(size->text(), QLatin1String(c.kept));
        // Accepted values stop here, because pressing Apply would write them to the device.
        if (!c.refusal)
            continue;
        sim->ClearSets(Device());
        boxes.texts.clear();
        dhcp->findChild<QPushButton *>(QStringLiteral("poolApply"))->click();
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.refusal)});
        EXPECT_TRUE(SetsUnder({Trv(QStringLiteral("3.1."))}).isEmpty());
    }
}

TEST_F(Trv6840Pages, TheMacListServesTheOneRadioIntoItsFirstFreeRow)
{
    // The last two numbers are the radio and the row, so row(2) ends in 1.2: radio 1, second row.
    const auto row = [](int n) { return Trv(QStringLiteral("2.1.3.3.2.3.3.1.3.1.%1").arg(n)); };
    // Occupies the first row before the page reads the table, which makes row 2 the first free
    // one.
    ASSERT_TRUE(sim->SetValue(Device(), row(1), u'x', QStringLiteral("00A0C9112233")));
    ASSERT_TRUE(Open());
    sim->ClearGets(Device());
    CSettingsPage *filter = Show("&Advanced", "&Filter", "Filter");
    ASSERT_NE(filter, nullptr);
    auto *band = filter->FieldAs<CNotifyComboBox>("band");
    ASSERT_NE(band, nullptr);
    // With one radio there is nothing to choose: the list has a single entry and is disabled.
    EXPECT_EQ(band->count(), 1);
    EXPECT_EQ(band->currentText(), QStringLiteral("IEEE 802.11g"));
    EXPECT_FALSE(band->isEnabled());
    // A walk of the radio's rows ends on the first object past them; nothing
    // else of the second radio's rows or access control is read.
    const QString secondRows = Trv(QStringLiteral("2.1.3.3.2.3.3.1.3.2."));
    for (const apsim::ObjectReadRecord &read : sim->Gets(Device())) {
        // An entry whose kind is not "get" comes from a walk, and the first object behind radio
        // 1's rows is where that walk notices its end. A plain get of the same object still counts
        // as a fault.
        const bool walkEnd = read.kind != QLatin1String("get") && read.oid == secondRows + u'1';
        EXPECT_FALSE((read.oid.startsWith(secondRows) && !walkEnd) ||
                     read.oid == Trv(QStringLiteral("2.1.3.3.2.3.2.1.2.2")))
            << read.kind.toStdString() << ' ' << read.oid.toStdString();
    }
    Grab(QStringLiteral("trv6840_page_filter.png"));

    auto *access = filter->FieldAs<CNotifyComboBox>("accessControl");
    access->setCurrentIndex(0);
    // Emitted by hand so that the page follows the new access control choice before an address is
    // applied.
    emit access->SelectionChanged(0);
    sim->ClearSets(Device());
    filter->FieldAs<QLineEdit>("macAddress")->setText(QStringLiteral("00A0C9778899"));
    filter->FieldAs<QPushButton>("macApply")->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    // One set and nothing more: row 1 stays as it is and the new address goes into row 2.
    EXPECT_EQ(SetsUnder({Trv(QStringLiteral("2.1.3.3.2.3.3."))}), QStringList{row(2) + QStringLiteral("=00A0C9778899")});

    // A full table: refused with its message, nothing written.
    for (int n = 3; n <= 4; ++n)
        ASSERT_TRUE(sim->SetValue(Device(), row(n), u'x', QStringLiteral("00A0C955660%1").arg(n)));
    // Rows 3 and 4 were filled on the device behind the page's back, so the page must be shown
    // again to learn that all four rows are taken.
    ASSERT_NE(Show("&Advanced", "&Filter", "Filter"), nullptr);
    sim->ClearSets(Device());
    boxes.texts.clear();
    filter->FieldAs<QLineEdit>("macAddress")->setText(QStringLiteral("00A0C9AABBCC"));
    filter->FieldAs<QPushButton>("macApply")->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The MAC Address list is full.")});
    EXPECT_TRUE(SetsUnder({Trv(QStringLiteral("2.1.3.3.2.3.3."))}).isEmpty());
}

TEST_F(Trv6840Pages, TheConfigurationFileKeepsLocalFilesAndGivesTheRemoteServerTheBareName)
{
    // Two directories keep the server's files and the user's apart, so the place where a file
    // turns up tells who put it there.
    QTemporaryDir served;
    QTemporaryDir local;
    ASSERT_TRUE(served.isValid() && local.isValid());
    // Called before Open(), so that the window finds the remote server in the profile when it
    // builds its pages.
    UseRemoteServer(served.path());
    const QByteArray settings = "80211g_ssid=remote-ssid\n";
    {
        // The inner block closes the file, and so writes it out completely, before the device can
        // fetch it.
        QFile file(served.filePath(QStringLiteral("site.dcf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(settings);
    }
    ASSERT_TRUE(Open());
    CSettingsPage *page = Show("&Tools", "&Configuration File", "Configuration File");
    ASSERT_NE(page, nullptr);
    // The local-file layout without the host's FTP server.
    EXPECT_TRUE(page->findChild<QPushButton *>(QStringLiteral("updateBrowse"))->isVisibleTo(page));
    EXPECT_EQ(page->findChild<QLineEdit *>(QStringLiteral("downloadName")), nullptr);
    Grab(QStringLiteral("trv6840_page_configuration_file_remote.png"));

    // Stands in for the file dialogs. While no file is chosen, a dialog ends as if cancelled.
    shelltest::AnsweredDialogs dialogs;
    page->findChild<QPushButton *>(QStringLiteral("updateBrowse"))->click();
    // The open dialog's filters have a blank before the parenthesis and the save dialog's below
    // have none; both are compared exactly.
    EXPECT_EQ(dialogs.filters,
              (QStringList{QStringLiteral("Configuration Files (*.dcf)"), QStringLiteral("All Files (*.*)")}));
    // Cancelled save dialog: nothing starts.
    sim->ClearSets(Device());
    page->findChild<QPushButton *>(QStringLiteral("downloadOk"))->click();
    // The count runs on from the first dialog: one to open and one to save. It shows that the save
    // dialog did appear before it was cancelled.
    EXPECT_EQ(dialogs.dialogs, 2);
    EXPECT_EQ(dialogs.filters,
              (QStringList{QStringLiteral("Configuration Files(*.dcf)"), QStringLiteral("All Files(*.*)")}));
    EXPECT_TRUE(sim->Sets(Device()).isEmpty());

    // The download: the device puts the bare name there; nothing lands locally.
    dialogs.chosen = local.filePath(QStringLiteral("saved.dcf"));
    page->findChild<QPushButton *>(QStringLiteral("downloadOk"))->click();
    ASSERT_TRUE(TransferEnded());
    // The dialog returned a full local path, yet the device must get the last part alone, because
    // the name is resolved in the server's directory.
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.5.0")), QStringLiteral("saved.dcf"));
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.3.0")), QLatin1String(kTrv6840RemoteUser));
    EXPECT_TRUE(QFileInfo::exists(served.filePath(QStringLiteral("saved.dcf"))));
    EXPECT_FALSE(QFileInfo::exists(dialogs.chosen)) << "the page copies no file itself";
    EXPECT_TRUE(dialogs.texts.isEmpty()) << dialogs.texts.join(u'|').toStdString();

    // The upload: the device fetches the bare name from the remote server
    // and loads it (the window then waits out the device's restart).
    sim->ClearSets(Device());
    // The path names a file that does not exist in the local directory; site.dcf lies on the
    // server alone. The upload can thus succeed only if the page takes the bare name and leaves
    // the fetching to the device.
    page->findChild<QLineEdit *>(QStringLiteral("updatePath"))->setText(local.filePath(QStringLiteral("site.dcf")));
    page->findChild<QPushButton *>(QStringLiteral("updateOk"))->click();
    // The restart request marks the point where the device has loaded the file, so the test waits
    // for it and not for the wait dialog to go.
    ASSERT_TRUE(WaitFor([this] { return LastSet(QStringLiteral("4.2.1.0")) == QLatin1String("1"); }, 20000));
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.5.0")), QStringLiteral("site.dcf"));
    EXPECT_EQ(LastSet(QStringLiteral("4.3.3.7.0")), QStringLiteral("2"));
}

TEST_F(Trv6840Pages, TheLogComesTwiceByTftpAndPort69IsFreeOnceTheWindowCloses)
{
    ASSERT_TRUE(Open());
    CSettingsPage *log = Show("&Status", "&Log", "Log");
    ASSERT_NE(log, nullptr);
    auto *view = log->findChild<QRadioButton *>(QStringLiteral("logViewRadio"));
    ASSERT_NE(view, nullptr);
    // The second fetch shows that the first one released what it needed for receiving. The first
    // is started by the radio button, the second by the menu command.
    for (int fetch = 0; fetch < 2; ++fetch) {
        SCOPED_TRACE(fetch);
        // The "Get OK." of the first fetch would end the second wait at once if it were left on
        // the status line.
        frame->statusBar()->clearMessage();
        // Likewise, the names and addresses checked below must come from this fetch and not from
        // the one before.
        sim->ClearSets(Device());
        if (fetch == 0)
            view->click();
        else
            MenuItem(QStringLiteral("&Status"), QStringLiteral("&Log"))->trigger();
        ASSERT_TRUE(WaitFor([this] { return Status() == QLatin1String("Get OK."); }, 20000))
            << Status().toStdString();
        EXPECT_EQ(LastSet(QStringLiteral("5.4.5.0")), QStringLiteral("LogFile.RD"));
        // The device sends the file itself, so it must be told the workstation's address in its
        // own network.
        EXPECT_EQ(LastSet(QStringLiteral("5.4.4.0")), QLatin1String(kTrv6840Workstation));
        auto *list = frame->findChild<QTreeWidget *>(QStringLiteral("logList"));
        ASSERT_NE(list, nullptr);
        EXPECT_GT(list->topLevelItemCount(), 0);
    }
    Grab(QStringLiteral("trv6840_page_log_view.png"));
    // The close guard refuses while a reply is outstanding, so the pages must be idle before
    // close().
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frame.isNull());
    QUdpSocket probe;
    // Binding succeeds only if no other socket holds the TFTP port exclusively. Ports below 1024
    // are privileged on Linux, so the test process needs the right to bind them.
    EXPECT_TRUE(probe.bind(QHostAddress::AnyIPv4, 69));
}

} // namespace
} // namespace trvtest
