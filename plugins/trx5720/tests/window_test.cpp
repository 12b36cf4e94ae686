// The TRX-5720 window offscreen, opened through the exports by a bare host
// and by the main program's loader: the menu and the bar, navigation by
// every bar item and menu command with the banner following, the page host's
// banner and wheel, the status pane from another thread, closing with and
// without a host window; with the build whose pages read the simulated
// device (test-plugins/trx5720), the close guard while a page talks to the
// device and the DHCP Server item taken away. Pictures go to
// build/test-output/trx5720_*.png.

#include "app/core/app_options.h"
#include "app/core/plugin_loader.h"
#include "common/controls/modal_seam.h"
#include "common/controls/settings_page.h"
#include "platform/message_window.h"
#include "platform/profile.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trx5720/tests/trx5720_test_support.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QAbstractButton>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QToolBox>
#include <QWheelEvent>

#include <iterator>
#include <ostream>
#include <string>
#include <thread>

namespace trxtest {
namespace {

QMainWindow *PluginWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *frame = qobject_cast<QMainWindow *>(widget);
        if (frame && frame->windowTitle() == QLatin1String("TRX-4873") && frame->isVisible())
            return frame;
    }
    return nullptr;
}

QMainWindow *Open(const PluginExports &api, const QString &agent = QStringLiteral("127.1.0.1"), int port = 16199)
{
    api.setSnmpParameter(plughost::NetworkAddress(agent), "public", "private", port, 100);
    if (api.init("", 0, 0, nullptr) != 0 || api.setAsIndividual() != 0 || api.show() != 0)
        return nullptr;
    return PluginWindow();
}

// The menus as "Title: item|item|-|item".
QStringList Menus(QMainWindow *frame)
{
    QStringList menus;
    for (QAction *menu : frame->menuBar()->actions()) {
        QStringList items;
        for (QAction *action : menu->menu()->actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        menus << menu->text() + QStringLiteral(": ") + items.join(u'|');
    }
    return menus;
}

QToolBox *Bar(QMainWindow *frame)
{
    return frame->findChild<QToolBox *>();
}

// The bar as "Folder: item|item".
QStringList BarFolders(QMainWindow *frame)
{
    QStringList folders;
    QToolBox *bar = Bar(frame);
    for (int i = 0; i < bar->count(); ++i) {
        auto *list = qobject_cast<QListWidget *>(bar->widget(i));
        QStringList items;
        for (int row = 0; list && row < list->count(); ++row)
            items << list->item(row)->text();
        folders << bar->itemText(i) + QStringLiteral(": ") + items.join(u'|');
    }
    return folders;
}

// Clicks the item of that text in the folder, as the mouse would.
bool ClickItem(QMainWindow *frame, int folder, const QString &text)
{
    QToolBox *bar = Bar(frame);
    bar->setCurrentIndex(folder);
    auto *list = qobject_cast<QListWidget *>(bar->widget(folder));
    if (!list)
        return false;
    QApplication::processEvents();
    const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
    if (items.isEmpty())
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    return true;
}

QAction *MenuAction(QMainWindow *frame, const QString &menuTitle, const QString &item)
{
    for (QAction *menu : frame->menuBar()->actions()) {
        if (menu->text() != menuTitle)
            continue;
        for (QAction *action : menu->menu()->actions()) {
            if (action->text() == item)
                return action;
        }
    }
    return nullptr;
}

bool AnyPageBusy(QMainWindow *frame)
{
    const QList<CSettingsPage *> pages = frame->findChildren<CSettingsPage *>();
    return std::any_of(pages.cbegin(), pages.cend(), [](const CSettingsPage *page) { return page->IsBusy(); });
}

QWidget *CurrentPage(QMainWindow *frame)
{
    auto *stack = frame->findChild<QStackedWidget *>(QStringLiteral("pageStack"));
    return stack ? stack->currentWidget() : nullptr;
}

QWidget *PageNamed(QMainWindow *frame, const QString &title)
{
    auto *stack = frame->findChild<QStackedWidget *>(QStringLiteral("pageStack"));
    return stack ? stack->findChild<QWidget *>(title, Qt::FindDirectChildrenOnly) : nullptr;
}

QLabel *Banner(QMainWindow *frame)
{
    for (QLabel *label : frame->findChildren<QLabel *>()) {
        if (QLatin1String(label->metaObject()->className()) == QLatin1String("CPageTitle"))
            return label;
    }
    return nullptr;
}

// The pages the user can see.
QStringList VisiblePages(QMainWindow *frame)
{
    QStringList visible;
    auto *stack = frame->findChild<QStackedWidget *>(QStringLiteral("pageStack"));
    for (int i = 0; stack && i < stack->count(); ++i) {
        if (stack->widget(i)->isVisible())
            visible << stack->widget(i)->objectName();
    }
    return visible;
}

void Grab(QMainWindow *frame, const QString &name)
{
    const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(frame->grab().save(folder + u'/' + name));
}

using shelltest::HostFrame;

class Trx5720Window : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(Plugin().module, nullptr); }
    void TearDown() override
    {
        Plugin().exit();
        awtest::DrainEvents();
    }
    shelltest::AnsweredBoxes boxes;
};

TEST_F(Trx5720Window, TheMenuAndTheBarHoldEveryEntryInTheirOrder)
{
    QMainWindow *frame = Open(Plugin());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Menus(frame),
              (QStringList{
                  "&Home: &Information|-|&Close",
                  "&Basic: &Wireless|&LAN",
                  "&Advanced: &Performance|&DHCP Server|&Filter|&Multi-SSID|&Intrusion|&VLAN|&QoS|&Schedule",
                  "&Maintenance: &Admin|&Firmware and SSL|&Configuration File|&Date and Time",
                  "&Status: &Device Information|&Client Information|&WDS Information|&Stats|&Log",
                  "&System: &System",
                  "H&elp: &About",
              }));
    EXPECT_EQ(BarFolders(frame),
              (QStringList{
                  "Home: Information",
                  "Basic: Wireless|LAN",
                  "Advanced: Performance|Filters|DHCP Server|Multi-SSID|Intrusion|VLAN|QoS|Schedule",
                  "Maintenance: Admin|Firmware and SSL|Configuration File|Date and Time",
                  "Status: Device Information|Stats|Client Information|WDS Information|Log",
                  "System: System",
              }));
    EXPECT_EQ(Bar(frame)->currentIndex(), 0);
    // The window grows (and maximises); the bar takes a seventh of the width.
    EXPECT_LT(frame->minimumSize().width(), frame->maximumSize().width());
    EXPECT_LT(frame->minimumSize().height(), frame->maximumSize().height());
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_NEAR(Bar(frame)->width(), frame->width() / 7, 8);
    // The information page shows first, under its banner.
    EXPECT_EQ(VisiblePages(frame), QStringList{QStringLiteral("Information")});
    EXPECT_EQ(Banner(frame)->text(), QStringLiteral("Information"));
    Grab(frame, QStringLiteral("trx5720_window.png"));
}

// Every entry: the bar item and the menu command, the page each shows and
// the banner each sets (the menu's own titles with their spelling).
struct MenuEntry
{
    int folder;
    const char *item;
    const char *menu;
    const char *menuItem;
    const char *menuBanner;
};
const MenuEntry kEntries[] = {
    {0, "Information", "&Home", "&Information", "Information"},
    {1, "Wireless", "&Basic", "&Wireless", "Wireless"},
    {1, "LAN", "&Basic", "&LAN", "LAN"},
    {2, "Performance", "&Advanced", "&Performance", "Performance"},
    {2, "Filters", "&Advanced", "&Filter", "Filters"},
    {2, "DHCP Server", "&Advanced", "&DHCP Server", "DHCP Server"},
    {2, "Multi-SSID", "&Advanced", "&Multi-SSID", "Multi-SSID"},
    {2, "Intrusion", "&Advanced", "&Intrusion", "Intrusion"},
    {2, "VLAN", "&Advanced", "&VLAN", "VLAN"},
    {2, "QoS", "&Advanced", "&QoS", "QoS"},
    {2, "Schedule", "&Advanced", "&Schedule", "Schedule"},
    {3, "Admin", "&Maintenance", "&Admin", "Admin"},
    {3, "Firmware and SSL", "&Maintenance", "&Firmware and SSL", "Firmware and SSL"},
    {3, "Configuration File", "&Maintenance", "&Configuration File", "Configuration File"},
    {3, "Date and Time", "&Maintenance", "&Date and Time", "SNTP"},
    {4, "Device Information", "&Status", "&Device Information", "Device Informatoin"},
    {4, "Stats", "&Status", "&Stats", "Stats"},
    {4, "Client Information", "&Status", "&Client Information", "Client Information"},
    {4, "WDS Information", "&Status", "&WDS Information", "WDS Information"},
    {4, "Log", "&Status", "&Log", "Log"},
    {5, "System", "&System", "&System", "System"},
};

// The entries in four runs of a few pages each: every page waits out its
// reads of the absent device, so one run over all of them would be long.
struct MenuEntryRun
{
    int first;
    int end;
    QStringList boxes;   // the message boxes the run's pages show

    friend void PrintTo(const MenuEntryRun &run, std::ostream *out)
    {
        *out << "entries " << run.first << " to " << run.end - 1;
    }
};

class Trx5720WindowEntries : public Trx5720Window, public ::testing::WithParamInterface<MenuEntryRun>
{
};

TEST_P(Trx5720WindowEntries, EveryBarItemAndMenuCommandShowsItsPageUnderItsBanner)
{
    QMainWindow *frame = Open(Plugin());
    ASSERT_NE(frame, nullptr);
    for (int i = GetParam().first; i < GetParam().end; ++i) {
        const MenuEntry &e = kEntries[i];
        const QString item = QLatin1String(e.item);
        ASSERT_TRUE(ClickItem(frame, e.folder, item)) << e.item;
        EXPECT_EQ(CurrentPage(frame)->objectName(), item) << e.item;
        EXPECT_EQ(VisiblePages(frame), QStringList{item}) << e.item;
        EXPECT_EQ(Banner(frame)->text(), item) << e.item;
        // Nothing of the window shows cut.
        EXPECT_EQ(shelltest::CutTexts(frame), QStringList()) << e.item;

        // From a page of another folder, the menu command opens the item's
        // folder.
        QAction *action = MenuAction(frame, QLatin1String(e.menu), QLatin1String(e.menuItem));
        ASSERT_NE(action, nullptr) << e.menuItem;
        ASSERT_TRUE(ClickItem(frame, e.folder == 1 ? 0 : 1,
                              e.folder == 1 ? QStringLiteral("Information") : QStringLiteral("LAN")));
        action->trigger();
        EXPECT_EQ(CurrentPage(frame)->objectName(), item) << e.menuItem;
        EXPECT_EQ(VisiblePages(frame), QStringList{item}) << e.menuItem;
        EXPECT_EQ(Banner(frame)->text(), QLatin1String(e.menuBanner)) << e.menuItem;
        EXPECT_EQ(Bar(frame)->currentIndex(), e.folder) << e.menuItem;
    }
    // A read the run's last page started may still be waiting for its
    // time-out: its box comes then.
    awtest::PumpUntil([&] { return boxes.texts.size() >= GetParam().boxes.size(); }, 30000);
    EXPECT_EQ(boxes.texts, GetParam().boxes) << boxes.texts.join(u'\n').toStdString();
}

// The only boxes: the DHCP Server's pool read, started by its item, reports
// that the absent device never answered (its command finds the read still
// running and starts none); the Log view (shown by its item, then by its
// command) finds no address of this computer for the device to send its log
// to (this namespace has loopback only, and no FTP server is lent).
INSTANTIATE_TEST_SUITE_P(
    Runs, Trx5720WindowEntries,
    ::testing::Values(MenuEntryRun{0, 6, {QStringLiteral("(SNMPClass) SNMP request timed out!")}},
                      MenuEntryRun{6, 11, {}}, MenuEntryRun{11, 16, {}},
                      MenuEntryRun{16, int(std::size(kEntries)),
                                   {QStringLiteral("Get Server IP fail."), QStringLiteral("Get Server IP fail.")}}),
    [](const ::testing::TestParamInfo<MenuEntryRun> &info) { return "From" + std::to_string(info.param.first); });

TEST_F(Trx5720Window, OnlyTheFilterCommandTurnsThePageToTheWirelessMacList)
{
    QMainWindow *frame = Open(Plugin());
    ASSERT_NE(frame, nullptr);
    QWidget *filters = PageNamed(frame, QStringLiteral("Filters"));
    ASSERT_NE(filters, nullptr);
    constexpr int kWirelessMacAcl = 1;
    constexpr int kWlanPartition = 3;
    ASSERT_TRUE(ClickItem(frame, 2, QStringLiteral("Filters")));
    EXPECT_EQ(filters->property("selection").toInt(), kWirelessMacAcl);
    auto *partition = filters->findChild<QAbstractButton *>(QStringLiteral("filterPartition"));
    ASSERT_NE(partition, nullptr);
    partition->click();
    EXPECT_EQ(filters->property("selection").toInt(), kWlanPartition);
    ASSERT_TRUE(ClickItem(frame, 0, QStringLiteral("Information")));
    ASSERT_TRUE(ClickItem(frame, 2, QStringLiteral("Filters")));
    EXPECT_EQ(filters->property("selection").toInt(), kWlanPartition) << "the bar item keeps the last choice";
    MenuAction(frame, QStringLiteral("&Advanced"), QStringLiteral("&Filter"))->trigger();
    EXPECT_EQ(filters->property("selection").toInt(), kWirelessMacAcl);
    ASSERT_TRUE(ClickItem(frame, 0, QStringLiteral("Information")));
    ASSERT_TRUE(ClickItem(frame, 2, QStringLiteral("Filters")));
    EXPECT_EQ(filters->property("selection").toInt(), kWirelessMacAcl);
    EXPECT_EQ(CurrentPage(frame), filters);
}

TEST_F(Trx5720Window, TheBannerAndThePageAreaShareTheViewAndTheWheelScrollsByLines)
{
    QMainWindow *frame = Open(Plugin());
    ASSERT_NE(frame, nullptr);
    QLabel *banner = Banner(frame);
    auto *scroller = frame->findChild<QScrollArea *>(QStringLiteral("pageScroller"));
    ASSERT_NE(scroller, nullptr);
    QWidget *view = banner->parentWidget();
    EXPECT_EQ(banner->geometry(), QRect(0, 0, view->width(), 20));
    EXPECT_EQ(scroller->geometry(), QRect(0, 20, view->width(), view->height() - 20));

    // A page taller than the view; the wheel moves it 60 pixels a notch
    // (three system lines a notch make one page line).
    ASSERT_TRUE(ClickItem(frame, 1, QStringLiteral("LAN")));
    QWidget *page = CurrentPage(frame);
    auto *tall = new QWidget(page);
    tall->setFixedHeight(2000);
    page->layout()->addWidget(tall);
    QScrollBar *bar = scroller->verticalScrollBar();
    // The layout settles in posted events; a loaded machine needs more than a moment.
    ASSERT_TRUE(awtest::PumpUntil([&] { return bar->maximum() > 300; }, 10000)) << bar->maximum();
    ASSERT_EQ(QApplication::wheelScrollLines(), 3);
    const auto wheel = [&](int delta) {
        const QPointF at(10, 10);
        QWheelEvent event(at, scroller->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroller->viewport(), &event);
        return bar->value();
    };
    EXPECT_EQ(wheel(-120), 60);
    EXPECT_EQ(wheel(-240), 180);
    EXPECT_EQ(wheel(120), 120);
    EXPECT_EQ(wheel(-60), 120) << "half a notch waits for the other half";
    EXPECT_EQ(wheel(-60), 180);
    Grab(frame, QStringLiteral("trx5720_scrolled.png"));

    // Another page starts at its top.
    ASSERT_TRUE(ClickItem(frame, 1, QStringLiteral("Wireless")));
    awtest::PumpUntil([&] { return bar->maximum() == 0 && banner->geometry() == QRect(0, 0, view->width(), 20); },
                      5000);
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(banner->geometry(), QRect(0, 0, view->width(), 20));
}

// What the page host adds to its scrolling: the bars' arrows step by the
// model's line, and a page that fits leaves the wheel untaken.
struct ScrollCase
{
    const char *what;
    int wheelLines;     // the system's setting
    int pageHeight;     // the page's contents
    int delta;          // one wheel event; 0: the bar's arrow (a line down)
    int expected;       // the bar's value after it, from 0
    bool taken;         // the wheel event was accepted by the host
};
const ScrollCase kScrollCases[] = {
    {"three lines a notch make one line", 3, 2000, -120, 60, true},
    {"one line a notch still scrolls a line", 1, 2000, -120, 60, true},
    {"six lines a notch make two lines", 6, 2000, -120, 120, true},
    {"the bar's arrow steps one line", 3, 2000, 0, 60, true},
    {"a page that fits takes no wheel", 3, 10, -120, 0, false},
};

TEST_F(Trx5720Window, ThePageHostScrollsByTheModelsLinesAndPages)
{
    QMainWindow *frame = Open(Plugin());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(ClickItem(frame, 2, QStringLiteral("Performance")));
    QWidget *page = CurrentPage(frame);
    auto *tall = new QWidget(page);
    page->layout()->addWidget(tall);
    auto *scroller = frame->findChild<QScrollArea *>(QStringLiteral("pageScroller"));
    QScrollBar *bar = scroller->verticalScrollBar();
    const int systemLines = QApplication::wheelScrollLines();
    for (const ScrollCase &c : kScrollCases) {
        tall->setFixedHeight(c.pageHeight);
        const bool scrolls = c.pageHeight > scroller->viewport()->height();
        ASSERT_TRUE(awtest::PumpUntil([&] { return (bar->maximum() > 300) == scrolls; }, 10000)) << c.what;
        bar->setValue(0);
        QApplication::setWheelScrollLines(c.wheelLines);
        EXPECT_EQ(bar->singleStep(), 60) << c.what;
        bool taken = true;
        if (c.delta == 0) {
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        } else {
            const QPointF at(10, 10);
            QWheelEvent event(at, scroller->viewport()->mapToGlobal(at), QPoint(), QPoint(0, c.delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(scroller->viewport(), &event);
            taken = event.isAccepted();
        }
        EXPECT_EQ(bar->value(), c.expected) << c.what;
        EXPECT_EQ(taken, c.taken) << c.what;
    }
    QApplication::setWheelScrollLines(systemLines);
    // A page step at the end stops at the end; the thumb is followed as it moves.
    tall->setFixedHeight(2000);
    ASSERT_TRUE(awtest::PumpUntil([&] { return bar->maximum() > 300; }, 10000));
    bar->setValue(bar->maximum() - 10);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(bar->hasTracking());
    EXPECT_EQ(scroller->horizontalScrollBar()->singleStep(), 60);
}

TEST_F(Trx5720Window, StatusTextsFromAnyThreadReplaceThePaneCutToTheirLength)
{
    QMainWindow *frame = Open(Plugin());
    ASSERT_NE(frame, nullptr);
    std::thread worker([frame] {
        QMetaObject::invokeMethod(frame, "ShowStatusText", Qt::DirectConnection,
                                  Q_ARG(QString, QStringLiteral("Get OK. and more")), Q_ARG(int, 7));
    });
    worker.join();
    EXPECT_TRUE(awtest::PumpUntil([&] { return frame->statusBar()->currentMessage() == QLatin1String("Get OK."); },
                                  5000));
    QMetaObject::invokeMethod(frame, "ShowStatusText", Qt::DirectConnection,
                              Q_ARG(QString, QStringLiteral("Set OK.")), Q_ARG(int, -1));
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Set OK."));
}

// The pages read the device as the window shows and the close guard waits
// for them: a simulated device answers, and each close follows those reads.
TEST_F(Trx5720Window, CloseEnablesTheHostAndClosesWithoutOne)
{
    apsim::SimulatorProcess sim(apsim::SimulatorOptions(1, {QStringLiteral("TRX-5720")}));
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    const auto openRead = [&] {
        QMainWindow *frame = Open(Plugin(), QStringLiteral("127.1.0.1"), sim.SnmpPort());
        return frame && awtest::PumpUntil([frame] { return !AnyPageBusy(frame); }, 20000) ? frame : nullptr;
    };
    {
        HostFrame host;
        QPointer<QMainWindow> frame = openRead();
        ASSERT_FALSE(frame.isNull());
        EXPECT_EQ(host.enables, QList<int>{0});
        MenuAction(frame, QStringLiteral("&Home"), QStringLiteral("&Close"))->trigger();
        awtest::DrainEvents();   // the closed window goes
        EXPECT_TRUE(frame.isNull());
        EXPECT_EQ(host.enables, (QList<int>{0, 1}));
    }
    // No host window: the window still closes, by the menu and by the
    // window's own close.
    QPointer<QMainWindow> frame = openRead();
    ASSERT_FALSE(frame.isNull());
    MenuAction(frame, QStringLiteral("&Home"), QStringLiteral("&Close"))->trigger();
    awtest::DrainEvents();
    EXPECT_TRUE(frame.isNull());
    frame = openRead();
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(frame->close());
    awtest::DrainEvents();
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(Trx5720Window, TheMainProgramsLoaderOpensTheWindow)
{
    awtest::TempHome home;
    AppOptions options;
    CPluginRegistry registry;
    registry.LoadPlugins(QFileInfo(PluginPath()).absolutePath(), options,
                         Profile(home.FilePath(QStringLiteral("options.ini"))), {});
    const auto records = registry.Records();
    const auto record = std::find_if(records.cbegin(), records.cend(),
                                     [](const PluginRecord &r) { return r.model == QLatin1String("TRX-4873"); });
    ASSERT_NE(record, records.cend());
    QMainWindow *frame = Open(record->exports);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(ClickItem(frame, 4, QStringLiteral("Client Information")));
    EXPECT_EQ(Banner(frame)->text(), QStringLiteral("Client Information"));
    EXPECT_EQ(record->exports.exit(), 1);
    awtest::DrainEvents();
    EXPECT_EQ(PluginWindow(), nullptr);
}

// Opens the window on the simulated device and waits for the information
// page's refused read, which takes the DHCP Server entry away.
QMainWindow *OpenWithoutDhcp(const PluginExports &api, quint16 port)
{
    QMainWindow *frame = Open(api, QStringLiteral("127.1.0.1"), port);
    if (!frame
        || !awtest::PumpUntil([&] { return !BarFolders(frame).value(2).contains(QLatin1String("DHCP")); }, 10000))
        return nullptr;
    return frame;
}

// The build whose Admin, Stats and Information pages read the simulated
// device; each case in its own network namespace.
class Trx5720ReadingWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shelltest::App();
        static awtest::TempHome home;
        QString error;
        api = plughost::LoadPlugin(QStringLiteral(TRX5720_TEST_PLUGIN_DIR "/trx5720_reading.plx"), &error);
        ASSERT_NE(api.module, nullptr) << error.toStdString();
        sim = std::make_unique<apsim::SimulatorProcess>(
            apsim::SimulatorOptions(1, {QStringLiteral("TRX-5720")}));
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
    }
    void TearDown() override
    {
        if (api.exit)
            api.exit();
        awtest::DrainEvents();
        sim.reset();
    }
    // Opens the window, silences the device and chooses the page, whose
    // read then waits for the device; null when a step fails.
    QMainWindow *ChooseWithTheDeviceSilent(int folder, const QString &item)
    {
        QMainWindow *frame = OpenWithoutDhcp(api, sim->SnmpPort());
        if (!frame || !sim->Down(QStringLiteral("127.1.0.1")) || !ClickItem(frame, folder, item))
            return nullptr;
        return frame;
    }

    plughost::PluginApi api;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    shelltest::AnsweredBoxes boxes;
};

TEST_F(Trx5720ReadingWindow, ADeviceWithoutADhcpServerLosesItsEntryAndKeepsTheOthers)
{
    QMainWindow *frame = OpenWithoutDhcp(api, sim->SnmpPort());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(BarFolders(frame).value(2),
              QStringLiteral("Advanced: Performance|Filters|Multi-SSID|Intrusion|VLAN|QoS|Schedule"));
    EXPECT_EQ(Menus(frame).value(2),
              QStringLiteral("&Advanced: &Performance|&Filter|&Multi-SSID|&Intrusion|&VLAN|&QoS|&Schedule"));
    ASSERT_TRUE(ClickItem(frame, 2, QStringLiteral("Multi-SSID")));
    EXPECT_EQ(Banner(frame)->text(), QStringLiteral("Multi-SSID"));
    ASSERT_TRUE(ClickItem(frame, 2, QStringLiteral("Schedule")));
    EXPECT_EQ(CurrentPage(frame)->objectName(), QStringLiteral("Schedule"));
    MenuAction(frame, QStringLiteral("&Advanced"), QStringLiteral("&Filter"))->trigger();
    EXPECT_EQ(CurrentPage(frame)->objectName(), QStringLiteral("Filters"));
    EXPECT_EQ(Bar(frame)->count(), 6);
}

TEST_F(Trx5720ReadingWindow, AGuardedPageTalkingToTheDeviceHoldsTheWindowOpen)
{
    HostFrame host;
    QPointer<QMainWindow> frame = ChooseWithTheDeviceSilent(3, QStringLiteral("Admin"));
    ASSERT_FALSE(frame.isNull());
    // The window's own close and the menu's Close both meet the guard.
    EXPECT_FALSE(frame->close());
    MenuAction(frame, QStringLiteral("&Home"), QStringLiteral("&Close"))->trigger();
    awtest::DrainEvents();   // a window let go would be gone now
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(boxes.texts, (QStringList(2, QStringLiteral("Packet transmiting, Please close window later."))));
    EXPECT_EQ(host.enables, QList<int>{0});
    Grab(frame, QStringLiteral("trx5720_busy.png"));

    // Once the read has given up the window closes and the host takes
    // input again.
    ASSERT_TRUE(awtest::PumpUntil([&] { return frame.isNull() || frame->close(); }, 20000));
    awtest::DrainEvents();
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(host.enables, (QList<int>{0, 1}));
}

TEST_F(Trx5720ReadingWindow, AnUnguardedPageTalkingToTheDeviceLetsTheWindowClose)
{
    HostFrame host;
    QPointer<QMainWindow> frame = ChooseWithTheDeviceSilent(4, QStringLiteral("Stats"));
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(frame->close());
    awtest::DrainEvents();
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    EXPECT_EQ(host.enables, (QList<int>{0, 1}));
}

// Message files beside the plug-in ("<folder>/TRX-4873/errMSg/") replace the
// texts the pages show: a copy of the reading build in a folder of its own
// with its own "snmp.err".
TEST(Trx5720MessageFiles, TheFilesBesideThePlugInChangeAnErrorText)
{
    shelltest::App();
    awtest::TempHome home;
    const QString folder = home.FilePath(QStringLiteral("plugins"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/TRX-4873/errMSg")));
    const QString copy = folder + QStringLiteral("/trx5720_copy.plx");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TRX5720_TEST_PLUGIN_DIR "/trx5720_reading.plx"), copy));
    QFile errors(folder + QStringLiteral("/TRX-4873/errMSg/snmp.err"));
    ASSERT_TRUE(errors.open(QIODevice::WriteOnly));
    errors.write("(SNMP) Far too big\n(SNMP) This device has no such object\n");
    errors.close();

    QString error;
    const plughost::PluginApi api = plughost::LoadPlugin(copy, &error);
    ASSERT_NE(api.module, nullptr) << error.toStdString();
    apsim::SimulatorProcess sim(apsim::SimulatorOptions(1, {QStringLiteral("TRX-5720")}));
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    // The information page's read of an object the device lacks fails with
    // the file's text.
    QMainWindow *frame = Open(api, QStringLiteral("127.1.0.1"), sim.SnmpPort());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(awtest::PumpUntil(
        [&] { return frame->statusBar()->currentMessage().contains(QLatin1String("This device has no such object")); },
        10000))
        << frame->statusBar()->currentMessage().toStdString();
    api.exit();
    awtest::DrainEvents();
}

} // namespace
} // namespace trxtest
