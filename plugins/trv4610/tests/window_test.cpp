// The plug-in window under a bare host (offscreen): navigation, the page
// host, the close guard while a page talks to the device, the host's frame
// disabled while the window is open and enabled again on every way out, and
// pictures of it for people to look at.

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/settings_page.h"
#include "platform/message_window.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trv4610/tests/window_test_support.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QToolBox>
#include <QTreeWidget>

namespace trvtest {
namespace {

// Adds nothing to the family fixture but a suite name, and is the base on which the apply fixtures
// further down build. Each test starts with no window and calls Open itself.
class Trv4610Window : public FamilyWindowTest
{
};

TEST_F(Trv4610Window, OpensOverTheHostAndReadsTheFirstPages)
{
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("TRV-9150"));
    // enables keeps the wParam of every WM_ENABLE the host's frame got, in order, so {0} means
    // disabled once and not yet enabled.
    EXPECT_EQ(host.enables, QList<int>{0});
    EXPECT_EQ(Title(frame), QStringLiteral("Information"));
    EXPECT_EQ(VisiblePage(frame), Page(frame, QStringLiteral("Information")));
    ASSERT_TRUE(WaitUntilValue(frame, QStringLiteral("Firmware Version"), QStringLiteral("v3.20r0010")));
    ASSERT_TRUE(WaitUntilValue(frame, QStringLiteral("ipAddress"), QStringLiteral("127.1.0.1")))
        << "the LAN page is read with the first";
    EXPECT_TRUE(frame->statusBar()->currentMessage().startsWith(QStringLiteral("Get:")));
    Grab(frame, QStringLiteral("trv4610_information.png"));

    EXPECT_EQ(Plugin().exit(), 1);
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_EQ(host.enables, (QList<int>{0, 1}));
    // With the window already gone, exit must still report 1 and send the host no second enabling.
    // TearDown relies on this, as it calls exit whether or not a window is open.
    EXPECT_EQ(Plugin().exit(), 1) << "no window: nothing to close";

    // A fresh window after the last one has gone.
    QMainWindow *again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Title(again), QStringLiteral("Information"));
}

// Reads an object that no page asks for, with net-snmp's snmpget started
// by `get`, and returns once the device has logged it, without turning this
// thread's event loop: the pages send nothing meanwhile, so every request
// they sent before is logged before it. Its place in the log after
// `after`, or -1.
qsizetype MarkDeviceLog(apsim::SimulatorProcess &sim, const QString &ip, QProcess &get, qsizetype after = -1)
{
    const QString marker = QStringLiteral("1.3.6.1.4.1.38517.99.1.0");
    // start returns without waiting for the program. With "-r 0" a request is never resent, so one
    // call leaves one marker in the log even when the reply is slow, and the five-second timeout
    // is well above the 600 ms delay the caller sets. The object is given by number, so no MIB
    // files are needed.
    get.start(QStringLiteral("snmpget"), {QStringLiteral("-v2c"), QStringLiteral("-c"), QStringLiteral("public"),
                                          QStringLiteral("-t"), QStringLiteral("5"), QStringLiteral("-r"),
                                          QStringLiteral("0"), QStringLiteral("-M"), QStringLiteral("/dev/null"),
                                          QStringLiteral("%1:%2").arg(ip).arg(sim.SnmpPort()), marker});
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        const QList<apsim::ObjectReadRecord> reads = sim.Gets(ip);
        // The search begins past `after`: -1 starts at record 0, and a second call given the first
        // marker's place can't find that same marker again.
        for (qsizetype k = after + 1; k < reads.size(); ++k) {
            if (reads[k].oid == marker)
                return k;
        }
        // Sleeps the thread instead of waiting through Qt, because a turn of the event loop here
        // would let the pages handle replies and send their next reads.
        QThread::msleep(5);
    }
    return -1;
}

// A window closed while its pages read: the pages go one after another,
// each binder waiting for its own reply on the way out. Replies that arrive
// meanwhile must not carry the Wireless page's chain of reads on into pages
// already half gone: nothing more is asked of the device.
TEST_F(Trv4610Window, ClosingWhilePagesReadAsksNothingMore)
{
    // Cleared before the window opens, so the counts below take in only what this window asks.
    ASSERT_TRUE(sim->ClearGets(Ip(0)));
    ASSERT_TRUE(sim->SetReplyDelay(Ip(0), 30));
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    ClickItem(frame, 1, QStringLiteral("Wireless"));
    // More than three logged reads show that the Wireless page's chain is under way before the
    // test moves on to another page.
    ASSERT_TRUE(WaitFor([&] { return sim->Gets(Ip(0)).size() > 3; }));
    ClickItem(frame, 0, QStringLiteral("Information"));
    // The device slows down: what the pages asked so far reaches it, and
    // their replies are still on the way when the window closes.
    ASSERT_TRUE(sim->SetReplyDelay(Ip(0), 600));
    // Counted after the delay has been raised, so the next wait can only end on a read logged
    // later than this count.
    const qsizetype beforeSlow = sim->Gets(Ip(0)).size();
    ASSERT_TRUE(WaitFor([&] { return sim->Gets(Ip(0)).size() > beforeSlow; })) << "a read the slow device answers";
    QProcess first;
    const qsizetype asked = MarkDeviceLog(*sim, Ip(0), first);
    // The marker must be in the log before the window closes: reads up to this place were sent by
    // the open window and are allowed.
    ASSERT_GE(asked, 0);
    Plugin().exit();
    EXPECT_EQ(Frame(), nullptr);
    awtest::DrainEvents();   // what the exit left queued
    QProcess last;
    // Taken after the drain, so a read sent by an event left over from closing stands before this
    // second marker.
    const qsizetype end = MarkDeviceLog(*sim, Ip(0), last, asked);
    // asked is at least 0 here, so this also catches the -1 of a marker that never reached the
    // log.
    ASSERT_GT(end, asked);
    const QList<apsim::ObjectReadRecord> after = sim->Gets(Ip(0));
    // Looks strictly between the two markers. With asked at 12 and end at 13 nothing is reported;
    // with end at 15, records 13 and 14 each add a failure naming what was read.
    for (qsizetype k = asked + 1; k < end; ++k)
        ADD_FAILURE() << "asked after closing: " << after[k].kind.toStdString() << " " << after[k].oid.toStdString();
    // The device answers late, so both programs may still be running, and a QProcess destroyed
    // before its program ends kills it.
    first.waitForFinished(10000);
    last.waitForFinished(10000);
}

TEST_F(Trv4610Window, EveryBarItemShowsAPictureOfItsOwn)
{
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    auto *bar = frame->findChild<QToolBox *>(QStringLiteral("navigationBar"));
    ASSERT_NE(bar, nullptr);
    QStringList items;
    QList<QImage> pictures;
    for (int folder = 0; folder < bar->count(); ++folder) {
        auto *list = qobject_cast<QListWidget *>(bar->widget(folder));
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem *item = list->item(row);
            EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();
            items << item->text();
            // Renders each icon at the size the list shows it and brings the images to one pixel
            // format, so that the comparison below is about the picture and not about how it is
            // stored.
            pictures << item->icon().pixmap(list->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
        }
    }
    // Every page of the window but the console has its bar item.
    EXPECT_EQ(items.size(), 20);
    // Compares each pair once, since j starts after i: 20 pictures make 190 comparisons. A failure
    // names both items.
    for (int i = 0; i < pictures.size(); ++i) {
        for (int j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << items[i].toStdString() << " and " << items[j].toStdString();
    }
    for (int folder : {2, 3, 4}) {
        bar->setCurrentIndex(folder);
        Grab(frame, QStringLiteral("trv4610_bar_folder%1.png").arg(folder));
    }
}

// Each bar item's page, read from the device, shows no text cut.
TEST_F(Trv4610Window, NoPageShowsACutText)
{
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    auto *bar = frame->findChild<QToolBox *>(QStringLiteral("navigationBar"));
    ASSERT_NE(bar, nullptr);
    for (int folder = 0; folder < bar->count(); ++folder) {
        auto *list = qobject_cast<QListWidget *>(bar->widget(folder));
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->count(); ++row) {
            const QString item = list->item(row)->text();
            ClickItem(frame, folder, item);
            // The texts are checked only once the page has finished reading, because values from
            // the device can be longer than what an empty page shows. A page that is not a
            // CSettingsPage has no busy state and passes at once.
            EXPECT_TRUE(WaitFor([&] {
                const auto *page = qobject_cast<const CSettingsPage *>(VisiblePage(frame));
                return !page || !page->IsBusy();
            }, 20000)) << item.toStdString();
            // An empty list means no text was found cut. The whole frame is checked again for each
            // item, and the loop goes on after a failure, so one run names every affected page.
            EXPECT_EQ(shelltest::CutTexts(frame), QStringList()) << item.toStdString();
        }
    }
}

TEST_F(Trv4610Window, OpensCentredOverTheProgramsWindow)
{
    // A plain window stands for the program's own, shown and made active before the plug-in window
    // opens.
    QMainWindow program;
    program.setGeometry(30, 20, 1100, 800);
    program.show();
    program.activateWindow();
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    // manhattanLength adds the offsets in x and y. One pixel is allowed for, since halving odd
    // sizes rounds. The geometry set above has its centre at (579, 419), so a frame centred at
    // (580, 419) passes and one at (580, 420) does not.
    EXPECT_LE((frame->geometry().center() - program.geometry().center()).manhattanLength(), 1)
        << frame->geometry().x() << "," << frame->geometry().y();
}

TEST_F(Trv4610Window, NavigationChoosesAndRefreshesPages)
{
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    ClickItem(frame, 1, QStringLiteral("Wireless"));
    EXPECT_EQ(Title(frame), QStringLiteral("Wireless"));
    EXPECT_EQ(VisiblePage(frame), Page(frame, QStringLiteral("Wireless")));
    // The field ids are object names, and the search covers the whole window rather than one
    // radio's part of the page.
    ASSERT_TRUE(WaitUntilValue(frame, QStringLiteral("1162"), QStringLiteral("Norvale-A")));
    Grab(frame, QStringLiteral("trv4610_wireless.png"));

    ClickItem(frame, 4, QStringLiteral("Client Information"));
    EXPECT_EQ(Title(frame), QStringLiteral("Client Information"));
    auto *clients = Page(frame, QStringLiteral("Client Information"))->findChild<QTreeWidget *>(
        QStringLiteral("stationList"));
    ASSERT_NE(clients, nullptr);
    // The rows come with the device's reply, after the page is already in front, so the count has
    // to be waited for.
    ASSERT_TRUE(WaitFor([&] { return clients->topLevelItemCount() == 3; }));
    Grab(frame, QStringLiteral("trv4610_clients.png"));

    TriggerMenu(frame, QStringLiteral("&Status"), QStringLiteral("Device Information"));
    EXPECT_EQ(Title(frame), QStringLiteral("Device Informatoin"));
    EXPECT_EQ(VisiblePage(frame), Page(frame, QStringLiteral("Device Information")));
    auto *bar = frame->findChild<QToolBox *>(QStringLiteral("navigationBar"));
    EXPECT_EQ(bar->currentIndex(), 4) << "the menu opens the page's folder";

    TriggerMenu(frame, QStringLiteral("&Tools"), QStringLiteral("&SNTP"));
    EXPECT_EQ(Title(frame), QStringLiteral("SNTP"));
    ASSERT_TRUE(WaitUntilValue(frame, QStringLiteral("time"), QStringLiteral("2009/03/14 15:09:26")));
    Grab(frame, QStringLiteral("trv4610_sntp.png"));

    // The action is looked for in all the menus, since it must be present and yet disabled.
    // TriggerMenu would not do: it triggers what it finds and says nothing about whether the
    // action is enabled.
    QAction *grouping = nullptr;
    for (QAction *menu : frame->menuBar()->actions())
        for (QAction *action : menu->menu()->actions())
            if (action->text() == QStringLiteral("&Grouping"))
                grouping = action;
    ASSERT_NE(grouping, nullptr);
    EXPECT_FALSE(grouping->isEnabled());

    TriggerMenu(frame, QStringLiteral("H&elp"), QStringLiteral("&About"));
    // Boxes accepts the dialog, so the trigger returns without anyone closing it, and the title it
    // recorded shows which dialog was asked for.
    EXPECT_EQ(boxes.dialogs, QStringList{QStringLiteral("About TRV-9150")});
}

TEST_F(Trv4610Window, CloseWaitsWhileAPageTalksToTheDevice)
{
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    // Becomes null by itself when the window is destroyed, which tells a deleted window from one
    // that is only hidden.
    QPointer<QMainWindow> guard(frame);
    ASSERT_TRUE(WaitUntilValue(frame, QStringLiteral("Firmware Version"), QStringLiteral("v3.20r0010")));
    // Every page asks the device for sysDescr first, so the device goes
    // silent once the page's read is out: a read that waits for a silent
    // device.
    ClickItem(frame, 3, QStringLiteral("SNTP"));
    sim->Down(Ip(0));
    // close returns false when the window turns the close event down. The refusal must also leave
    // the window visible and the host's frame disabled, or the user could work in the program
    // behind an open plug-in window.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Packet transmiting, Please close window later.")});
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(host.enables, QList<int>{0});
    Grab(frame, QStringLiteral("trv4610_busy.png"));

    // Once the read has given up the window closes.
    ASSERT_TRUE(WaitFor([&] { return frame->close(); }, 8000));
    // The wait above calls close again and again until one call is accepted. Every refusal on the
    // way may add a box text, so the texts are not compared after this point.
    awtest::DrainEvents();   // the closed window goes
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(host.enables, (QList<int>{0, 1}));
}

TEST_F(Trv4610Window, TheHostsPollsLeaveTheWindowOnItsDevice)
{
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitUntilValue(frame, QStringLiteral("Firmware Version"), QStringLiteral("v3.20r0010")));
    // A client poll names no device: it passes each device with its call.
    Plugin().setSnmpParameter(0, "public", "private", sim->SnmpPort(), 100);
    // The Wireless page is read only after the host's call, so the value can appear only if that
    // call left the window's own connection as it was.
    ClickItem(frame, 1, QStringLiteral("Wireless"));
    EXPECT_TRUE(WaitUntilValue(frame, QStringLiteral("1162"), QStringLiteral("Norvale-A")))
        << frame->statusBar()->currentMessage().toStdString();
}

TEST_F(Trv4610Window, CopyDataLinesGoToTheStatusPane)
{
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    const WindowHandle window = MessageWindows::FindWindow(QStringLiteral("TRV-9150"));
    // A handle of 0 means that no window with this title is registered.
    ASSERT_NE(window, 0u);
    // Only the first 5 bytes of the text belong to the record, so the pane must show "Hello" and
    // not run on into " world".
    MessageWindows::SendCopyData(window, CopyDataRecord::FromBytes(kCopyDataInfoLine, "Hello world", 5));
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Hello"));
}

TEST_F(Trv4610Window, TheCloseCommandAndANewWindowGiveTheHostItsInputBack)
{
    QPointer<QMainWindow> first(Open());
    ASSERT_FALSE(first.isNull());
    // A second window replaces the first: one window, one disabling at a time.
    QMainWindow *second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first.isNull());
    // The first window disables the frame (0), its replacement enables it again (1), and the
    // second window disables it (0). A missing 1 would mean two disablings stacked.
    EXPECT_EQ(host.enables, (QList<int>{0, 1, 0}));
    QPointer<QMainWindow> guard(second);
    // Both values are waited for so that the pages' reads are over. Closing during a read is
    // refused with a message box, and the checks below expect no box and a window that is gone.
    ASSERT_TRUE(WaitUntilValue(second, QStringLiteral("ipAddress"), QStringLiteral("127.1.0.1")));
    ASSERT_TRUE(WaitUntilValue(second, QStringLiteral("Firmware Version"), QStringLiteral("v3.20r0010")));
    TriggerMenu(second, QStringLiteral("&Home"), QStringLiteral("&Close"));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    // No event loop runs in the test body, so the window's deferred deletion has to be delivered
    // by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(host.enables, (QList<int>{0, 1, 0, 1}));
}

// The apply's fields: the device's radios read, the LAN fields made valid.
class Trv4610Apply : public Trv4610Window
{
protected:
    // Gives null when no window opened, which callers must assert on. The checks inside are EXPECT
    // ones because gtest's ASSERT macros can only be used in functions that return void.
    QMainWindow *OpenReady()
    {
        QMainWindow *frame = Open();
        if (!frame)
            return nullptr;
        // Both pages are opened and waited for before a test changes a field. A reply arriving
        // later would put the device's values back over those under test.
        ClickItem(frame, 1, QStringLiteral("Wireless"));
        EXPECT_TRUE(WaitUntilValue(frame, QStringLiteral("1103"), QStringLiteral("green field 42")));
        ClickItem(frame, 1, QStringLiteral("LAN"));
        EXPECT_TRUE(WaitUntilValue(frame, QStringLiteral("ipAddress"), QStringLiteral("127.1.0.1")));
        // Callers compare the whole list of box texts, so it has to start empty.
        boxes.texts.clear();
        // The device's own address is a loopback one, and a loopback gateway is among the values
        // refused below. These three replace what was read, so a test starts with LAN fields that
        // pass.
        const QList<QPair<const char *, const char *>> lan = {
            {"ipAddress", "192.168.1.20"}, {"subnetMask", "255.255.255.0"}, {"gateway", "192.168.1.1"}};
        for (const auto &[name, value] : lan)
            frame->findChild<CNotifyIPAddressCtrl *>(QLatin1String(name))->SetAddress(QLatin1String(value));
        return frame;
    }

    // The click runs its handler before returning, so callers can check boxes and host straight
    // after it.
    static void Apply(QMainWindow *frame)
    {
        auto *apply = frame->findChild<QPushButton *>(QStringLiteral("apply"));
        ASSERT_NE(apply, nullptr);
        apply->click();
    }

    // Gives the widget of one radio, 0 for 802.11a and any other number for 802.11g, so that a
    // field id is looked up within that radio alone.
    static QWidget *Band(QMainWindow *frame, int radio)
    {
        return Page(frame, QStringLiteral("Wireless"))->findChild<QWidget *>(radio == 0 ? QStringLiteral("802.11a")
                                                                                       : QStringLiteral("802.11g"));
    }
};

TEST_F(Trv4610Apply, HandsTheHostTheApplyAndGivesItItsInputBack)
{
    QMainWindow *frame = OpenReady();
    ASSERT_NE(frame, nullptr);
    QPointer<QMainWindow> guard(frame);
    Apply(frame);
    // The window goes by deleteLater, as a window handler must; no event
    // loop runs here, so the test delivers it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    // Exactly one WM_CONFIG_COMMAND may reach the host, and the pair holds its wParam and lParam.
    EXPECT_EQ(host.applies, (QList<QPair<int, int>>{{1131, 1}}));
    EXPECT_EQ(host.enables, (QList<int>{0, 1}));
    EXPECT_TRUE(guard.isNull());
}

// One refused apply: where the bad value goes, what the user is told and which page must come to
// the front.
struct ApplyCase
{
    const char *radio;       // "802.11a" or "802.11g"; null: the LAN page
    const char *field;       // the control's id on its radio page
    const char *value;
    // The full text of the only box expected.
    const char *message;
    // The title shown after the refusal, though another page was in front when apply was clicked.
    const char *page;
};

// Trv4610Apply is already a gtest fixture, so the parameter comes in through WithParamInterface,
// which adds GetParam without bringing in a second Test base.
class Trv4610ApplyChecks : public Trv4610Apply, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(Trv4610ApplyChecks, RefusesWithTheOffendingPageInFront)
{
    const ApplyCase &c = GetParam();
    QMainWindow *frame = OpenReady();
    ASSERT_NE(frame, nullptr);
    // A radio's field is searched inside that radio's widget, a LAN field in the whole LAN page.
    QWidget *scope = c.radio ? Page(frame, QStringLiteral("Wireless"))->findChild<QWidget *>(QLatin1String(c.radio))
                             : Page(frame, QStringLiteral("LAN"));
    ASSERT_NE(scope, nullptr);
    auto *field = scope->findChild<QLineEdit *>(QLatin1String(c.field));
    ASSERT_NE(field, nullptr);
    // Address controls are line edits too, so the lookup above finds both kinds, but an address
    // has to be set through the control's own SetAddress.
    if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(field))
        address->SetAddress(QLatin1String(c.value));
    else
        field->setText(QLatin1String(c.value));
    // Puts an unrelated page in front, so the title checked below can only come from the refusal
    // switching pages.
    ClickItem(frame, 0, QStringLiteral("Information"));
    Apply(frame);
    // One text and no more: the checks stop at the first value they refuse.
    EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)});
    EXPECT_EQ(Title(frame), QLatin1String(c.page));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(host.applies.isEmpty());
    EXPECT_EQ(host.enables, QList<int>{0});
    // Showing the Wireless page is not enough: its band selector must also stand on the radio at
    // fault, 0 for 802.11a and 1 for 802.11g.
    if (c.radio) {
        auto *band = Page(frame, QStringLiteral("Wireless"))->findChild<CNotifyComboBox *>(QStringLiteral("band"));
        EXPECT_EQ(band->currentIndex(), QLatin1String(c.radio) == QLatin1String("802.11a") ? 0 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, Trv4610ApplyChecks, ::testing::Values(
    ApplyCase{"802.11a", "1162", " lead", "The first character can't be blank.", "Wireless"},
    ApplyCase{"802.11a", "1162", "abcdefghijklmnopqrstuvwxyz0123456", "The Max Length of SSID is 32 in 11a!", "Wireless"},
    ApplyCase{"802.11g", "1008", "", "Please Input SSID in 11g!", "Wireless"},
    ApplyCase{"802.11g", "1103", "short", "The length of 802.11g PassPhrase is between 8 and 63.", "Wireless"},
    ApplyCase{"802.11g", "1100", "299", "The range of 'Group Key Update Interval' is 300 to 18000.", "Wireless"},
    ApplyCase{nullptr, "subnetMask", "255.0.255.0", "Please input valid Subnet Mask.", "LAN"},
    ApplyCase{nullptr, "gateway", "127.0.0.1", "Please input valid Gateway.", "LAN"}));

TEST_F(Trv4610Apply, AnSsidOfThirtyTwoCharactersPasses)
{
    QMainWindow *frame = OpenReady();
    ASSERT_NE(frame, nullptr);
    // Exactly at the limit, the counterpart of the 33 characters refused above.
    Band(frame, 0)->findChild<QLineEdit *>(QStringLiteral("1162"))->setText(QString(32, QLatin1Char('s')));
    Apply(frame);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(host.applies.size(), 1);
}

TEST_F(Trv4610Apply, AnEnabledDhcpServerNeedsAValidPoolAndLeavesThePageInFront)
{
    QMainWindow *frame = OpenReady();
    ASSERT_NE(frame, nullptr);
    QWidget *dhcp = Page(frame, QStringLiteral("DHCP Server"));
    ASSERT_NE(dhcp, nullptr);
    auto *state = dhcp->findChild<CNotifyComboBox *>(QStringLiteral("state"));
    ASSERT_NE(state, nullptr);
    // Switches the server on; the pool's addresses matter to the apply only in this state.
    state->setCurrentIndex(1);
    // Only the mask is bad, so the single message expected below can come from no other field.
    const QList<QPair<const char *, const char *>> pool = {{"poolStart", "192.168.1.100"},
                                                           {"poolMask", "255.0.255.0"},
                                                           {"poolGateway", "192.168.1.1"},
                                                           {"poolWins", "192.168.1.2"},
                                                           {"poolDns", "192.168.1.3"}};
    for (const auto &[name, value] : pool)
        dhcp->findChild<CNotifyIPAddressCtrl *>(QLatin1String(name))->SetAddress(QLatin1String(value));
    ClickItem(frame, 0, QStringLiteral("Information"));
    Apply(frame);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please input valid SubMask.")});
    // Unlike the Wireless and LAN refusals, this one leaves the page that was in front where it
    // is.
    EXPECT_EQ(Title(frame), QStringLiteral("Information"));
    EXPECT_TRUE(host.applies.isEmpty());

    // Boxes only ever adds to its list, so the first refusal's text has to go before the second
    // apply is judged.
    boxes.texts.clear();
    dhcp->findChild<CNotifyIPAddressCtrl *>(QStringLiteral("poolMask"))->SetAddress(QStringLiteral("255.255.255.0"));
    Apply(frame);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    // Correcting the one field is enough for the same window to apply: the refusal left it open
    // and usable, and had sent the host nothing.
    EXPECT_EQ(host.applies.size(), 1);
}

} // namespace
} // namespace trvtest
