#include "app/core/main_frame.h"
#include "app/core/syslog_receiver.h"

#include "app/core/action_log.h"
#include "app/core/app_options.h"
#include "app/core/frame_areas.h"
#include "app/core/taskline_driver.h"
#include "app/core/user_texts.h"
#include "app/core/view_base.h"
#include "app/core/view_registry.h"
#include "app/core/view_switcher.h"
#include "app/core/workspace_tree.h"
#include "app/widgets/color_list_box.h"
#include "app/widgets/my_control_bar.h"
#include "app_test_support.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "platform/profile.h"
#include "platform/ftp_server.h"

#include <QMenu>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QTcpSocket>
#include <QTcpServer>
#include <QUdpSocket>
#include <QToolBar>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

namespace {

// A view that records what the frame tells it.
class RecordingView : public CViewBase
{
public:
    // The class name is stored and also used as object name, so that a test can tell which entry
    // of the view table was asked for.
    RecordingView(const QString &className, QWidget *parent) : CViewBase(parent), className(className)
    {
        setObjectName(className);
    }
    // Counted because it runs when a view is made and, for some views, again when they are shown
    // again.
    void OnInitialUpdate() override { ++initialUpdates; }
    qintptr OnViewMessage(const WindowMessage &message) override
    {
        // Keeps the numbers of the message only. An lParam that is a pointer may be compared later
        // but not followed, as the sender's object can be gone by then.
        messages << message;
        if (message.message == WM_COPYDATA)
            selections << QStringLiteral("%1:%2").arg(message.copyData.dwData).arg(message.copyData.Text());
        return 0;
    }
    // Stands for the question about unsaved work; a test sets allowClose to false to keep the
    // frame open.
    bool QueryFrameClose() override { return allowClose; }

    QString className;
    int initialUpdates = 0;
    QList<WindowMessage> messages;
    // WM_COPYDATA texts as "number:text", for example "4001:Group" for a choice in the tree and
    // "0:Group" for one in the menu.
    QStringList selections;
    bool allowClose = true;
};

// Guarded pointers: a view deleted with its frame turns to null here and does not dangle. Emptied
// by SetUp.
QList<QPointer<RecordingView>> g_created;

void RegisterRecordingViews()
{
    for (const ViewTableEntry &entry : ViewTable()) {
        const QString name = QLatin1String(entry.className);
        // The lambda copies the name, since it runs long after the loop has ended. Registering
        // replaces the core view of the same name.
        CViewRegistry::Instance().Register(name, [name](QWidget *parent) {
            auto *view = new RecordingView(name, parent);
            g_created << view;
            return view;
        });
    }
}

// The frame's tests link no area: stand-ins register the commands of the
// device view's and the fault views' toolbars as those areas do.
void RegisterStandInAreas()
{
    FrameArea devices;
    devices.name = QStringLiteral("inventory");
    // A range of command numbers with both ends included. 32874, 32852 and 32894 fall inside it
    // and are passed to the view; 33180 and 33181 lie outside and only carry menus.
    devices.viewCommands = {{32852, 32902}};
    devices.toolBarCategory = kNavGroup;
    devices.toolBar = {{32874, "Delete "},
                       {33180, "Config", -1, {{32852, "Set IP"}}},
                       {33181, "View", -1, {{32894, "Show Active"}}}};
    CFrameAreas::Instance().Register(devices);
    FrameArea faults;
    faults.name = QStringLiteral("monitoring");
    // Covers 503, 508, 511 and 500, so every button and menu entry of this bar is a command for
    // the view.
    faults.viewCommands = {{500, 511}};
    faults.toolBarCategory = kNavFault;
    faults.toolBar = {{503, "Sign UnRead"},
                      {508, "Export", -1, {{511, "PDF"}}, true},
                      {500, "Watch List", -1, {{500, "Create Watchlist"}}, true, true}};
    CFrameAreas::Instance().Register(faults);
}

int CreatedCount(const QString &className)
{
    int n = 0;
    // Counts the views still alive; null entries of deleted ones are skipped.
    for (const auto &view : std::as_const(g_created))
        n += view && view->className == className;
    return n;
}

// Supplies what the frame asks of the program, with members that tests set and read directly. It
// must outlive the frame, which is created on a reference to it.
class FakeHost : public CFrameHost
{
public:
    const AppOptions &Options() const override { return options; }
    void ReloadOptions() override
    {
        ++reloads;
        // Reads the profile again, so values a test has written with WriteOption take effect and
        // values set directly on options are lost.
        options = ReadOptions(Profile(QString()));
    }
    // The cast gives the frame a mutable database from a const method; the object stays owned by
    // the host.
    CADODatabase *Database() const override { return const_cast<CADODatabase *>(&db); }
    CActionLog &Log() override { return log; }
    QString UserName() const override { return user; }
    int UserLevel() const override { return level; }
    QString ProgramFolder() const override { return programFolder; }
    // Kept so that tests can check that the host hears of each switch.
    void SetCurrentView(CViewBase *view) override { current = view; }

    AppOptions options;
    CADODatabase db;
    CActionLog log;
    QString user = QStringLiteral("admin");
    // 0 is the administrator; the guest case sets 2 before creating the frame.
    int level = 0;
    QString programFolder;
    CViewBase *current = nullptr;
    int reloads = 0;
};

// The frame with its poll answers counted.
class CountingFrame : public CMainFrame
{
public:
    using CMainFrame::CMainFrame;
    int clientPolls = 0;
    int trapStarts = 0;
    int basicPolls = 0;
    int devicePolls = 0;

protected:
    // None of these overrides calls the base class. No poll goes out and no trap port is opened,
    // so the cases can run side by side with whatever uses the network.
    void OnClientPoll() override { ++clientPolls; }
    void OnStartTrapListener() override { ++trapStarts; }
    void OnBasicConfigPoll() override { ++basicPolls; }
    void PollDevices() override { ++devicePolls; }
};

// Owns the host, the recorder and the frame. A test prepares options, areas and files first and
// then calls Create, because later changes to the profile are not read until the options are
// reloaded.
class MainFrameTest : public ::testing::Test
{
protected:
    // The core views come first and the recording ones replace them entry by entry. The areas must
    // be known before the frame builds its toolbars. A free FTP port keeps a server on the usual
    // one from disturbing the cases.
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        g_created.clear();
        RegisterCoreViews(CViewRegistry::Instance());
        RegisterRecordingViews();
        RegisterStandInAreas();
        host.db.Open(CADODatabase::EmbeddedConnectionText());
        EnsureEmbeddedSchema(host.db);
        host.programFolder = program.Path();
        ftpPort = apptest::UseFreeFtpPort();
    }
    // The frame goes first, while the areas and views it was built from are still registered. The
    // other calls undo what would leak into the next case, such as the discovery flag set by the
    // poll timer's test.
    void TearDown() override
    {
        frame.reset();
        CFrameAreas::Instance().Clear();
        RegisterCoreViews(CViewRegistry::Instance());
        SetDiscoveryRunning(false);
    }

    // Creates the frame; the options are read from the profile first.
    bool Create()
    {
        // Overwrites host.options, so a test that wants a value at start-up must write it to the
        // profile; one set on the host beforehand is lost. User name and level are no options and
        // are kept.
        host.options = ReadOptions(Profile(QString()));
        frame = std::make_unique<CountingFrame>(host);
        return frame->Create();
    }
    // The cast is right only while the recording views are registered. The picture test puts the
    // core views back and must not use this.
    RecordingView *Current() const { return static_cast<RecordingView *>(frame->CurrentView()); }
    RecordingView *View(const char *className) const
    {
        return static_cast<RecordingView *>(frame->Views()->View(QLatin1String(className)));
    }
    qintptr SendNav(int kind, int index, const QString &name, bool category, quintptr wParam = kNavSelectionWParam)
    {
        // Lives on the stack, which is enough because SendMessage returns only after the frame has
        // handled it. The result is the frame's answer: 1 when it took the selection, 0 when it
        // did not.
        NavSelection selection{kind, index, name, category};
        return MessageWindows::SendMessage(FindMainFrameWindow(), WM_NAV_SELECTION, wParam,
                                           reinterpret_cast<qintptr>(&selection));
    }
    QString VisibleCategoryBar() const
    {
        // Joins the names of the bars not hidden, so two bars shown together give a text no test
        // expects. isHidden is asked and not isVisible because most cases never show the frame,
        // and nothing in it would count as visible.
        QString shown;
        for (QToolBar *bar : {frame->GroupToolBar(), frame->ConfigToolBar(), frame->FaultToolBar()})
            if (!bar->isHidden())
                shown += bar->objectName();
        return shown;
    }
    CColorListBox *Messages() const { return frame->MessageBar()->MessageList(); }
    // Lines wait in the model until the next batch; tests call this before they count or read
    // them.
    void FlushMessages() const { Messages()->Model()->Flush(); }

    awtest::TempHome home;
    apptest::ProgramFolder program;
    apptest::ModalRecorder modal;
    FakeHost host;
    // Declared after the host, so it is also destroyed before it when a case ends early.
    std::unique_ptr<CountingFrame> frame;
    quint16 ftpPort = 0;
};

// Nineteen characters of date and time and one blank, then the text itself as the only captured
// group.
const QRegularExpression kStamped(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d (.*)$"));

QString WithoutStamp(const QString &line)
{
    const QRegularExpressionMatch m = kStamped.match(line);
    // A line without a stamp fails the case here and gives an empty text, so the comparison that
    // follows fails too.
    EXPECT_TRUE(m.hasMatch()) << line.toStdString();
    return m.captured(1);
}

} // namespace

TEST_F(MainFrameTest, CreationFinishesStartUp)
{
    ASSERT_TRUE(Create());
    // The hidden window others look for, with the frame as its parent.
    const WindowHandle hidden = MessageWindows::FindWindow(QStringLiteral("Airwarden"));
    // Senders find the hidden window by its title and take its parent as their target, so both
    // links have to hold.
    EXPECT_EQ(hidden, frame->HiddenWindow());
    EXPECT_EQ(MessageWindows::GetParent(hidden), frame->FrameWindow());
    ASSERT_NE(frame->Taskline(), nullptr);
    EXPECT_TRUE(frame->Taskline()->IsLoaded());
    EXPECT_NE(frame->Taskline()->Queue(), nullptr);
    EXPECT_NE(frame->Poller(), nullptr);
    EXPECT_NE(frame->TrapReceiver(), nullptr);
    EXPECT_EQ(frame->CurrentViewName(), QStringLiteral("CGeneralForm"));
    EXPECT_EQ(host.current, frame->CurrentView());
    EXPECT_EQ(VisibleCategoryBar(), QString());
    EXPECT_TRUE(frame->AdminCommandsEnabled());
    EXPECT_FALSE(frame->IsGuest());
    // Neither started nor stopped: the user has given no trap command yet, and the overridden
    // listener start only counts.
    EXPECT_FALSE(frame->IsTrapStarted());
    EXPECT_FALSE(frame->IsTrapStopped());
    EXPECT_TRUE(frame->PollTimer().isActive());
    // The interval in milliseconds when the profile names none, thus 30 seconds. The reopen timer
    // runs every 240 minutes, 14,400,000 ms.
    EXPECT_EQ(frame->PollTimer().interval(), 30000);
    EXPECT_EQ(frame->ReopenTimer().interval(), 240 * 60 * 1000);
    // The start-up polls are posted, and each runs once the loop turns.
    EXPECT_EQ(frame->clientPolls + frame->trapStarts + frame->basicPolls, 0);
    // The posted messages are handled only when the event loop runs, so the counters move from 0
    // to 1 during this wait.
    awtest::PumpFor(50);
    EXPECT_EQ(frame->clientPolls, 1);
    EXPECT_EQ(frame->trapStarts, 1);
    EXPECT_EQ(frame->basicPolls, 1);
    // Devices are not polled at start-up; that waits for the timer or for a request.
    EXPECT_EQ(frame->devicePolls, 0);
    // The complete log of a start that went well, in order: the FTP server comes before the driver
    // and its queue.
    EXPECT_EQ(apptest::LogLines(CActionLog::LogFilePath()),
              (QStringList{QStringLiteral("MainForm|FTP Server Strat success"),
                           QStringLiteral("MainForm|Load ZEMP Driver"),
                           QStringLiteral("MainForm|initial the ZEMP CmdQueue "),
                           QStringLiteral("MainForm|The initial complete")}));
}

TEST_F(MainFrameTest, ClientTableOfTheLastRunIsEmptied)
{
    // Put in before the frame exists, as a row left over from an earlier run would be.
    host.db.Execute(QStringLiteral("INSERT INTO TempStationTable (MacAddress) VALUES (?)"), {QStringLiteral("00AA")});
    ASSERT_TRUE(Create());
    CADORecordset rs(&host.db);
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM TempStationTable"));
    EXPECT_EQ(rs.GetFieldValue(0).toInt(), 0);
}

// The FTP server does not start in this build: the frame says so, logs it,
// and runs on without one.
TEST_F(MainFrameTest, TheFtpServerServesTheDevicesUserAndReportsItsActivity)
{
    ASSERT_TRUE(Create());
    // The server does start here: it exists and no message box was opened.
    ASSERT_NE(frame->FtpServer(), nullptr);
    EXPECT_TRUE(modal.Messages().isEmpty());
    QString user, password;
    // The account offered to the devices must be the one from the options, as it is what they are
    // told to log in with.
    frame->FtpServer()->GetCurrentUser(user, password);
    EXPECT_EQ(user, host.options.ftpUserName);
    EXPECT_EQ(password, host.options.ftpPassword);

    // A device logs in: its login reaches the message bar as an information
    // line; the statistics and traffic reports stay out of it.
    QTcpSocket device;
    device.connectToHost(QHostAddress::LocalHost, ftpPort);
    ASSERT_TRUE(device.waitForConnected(5000));
    // Both commands go out in one write; the server has to work through them line by line.
    device.write(QStringLiteral("USER %1\r\nPASS %2\r\n").arg(user, password).toUtf8());
    QByteArray replies;
    ASSERT_TRUE(awtest::PumpUntil([&] {
        // The short wait lets the socket take in data while PumpUntil keeps the event loop
        // turning, which the server's side needs as well.
        device.waitForReadyRead(10);
        replies += device.readAll();
        // 230 is the FTP reply for a completed login. The line break before it makes sure that the
        // code starts a reply and is not part of some other text; the greeting comes earlier, so
        // there is always a line before.
        return replies.contains("\n230");
    }, 5000)) << replies.toStdString();
    awtest::PumpFor(50);
    FlushMessages();
    QStringList lines;
    for (int i = 0; i < Messages()->GetCount(); ++i) {
        lines << WithoutStamp(Messages()->GetText(i));
        EXPECT_EQ(Messages()->Model()->LineColor(i), QColor(64, 64, 64));
        // The password went over the connection in this case, so a report that repeated the
        // received command would show it.
        EXPECT_FALSE(lines.last().contains(password)) << lines.last().toStdString();
        EXPECT_FALSE(lines.last().startsWith(QStringLiteral("FTP statistics")));
    }
    EXPECT_TRUE(lines.filter(user).size() >= 1) << lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainFrameTest, AnFtpServerThatDoesNotStartIsReported)
{
    QTcpServer holder;
    // Listens on the very port the options name, so the frame's server cannot bind it.
    ASSERT_TRUE(holder.listen(QHostAddress::Any, ftpPort));
    ASSERT_TRUE(Create());
    // Create still succeeds: a missing FTP server leaves a null pointer and one message box, but
    // does not end the start-up.
    EXPECT_EQ(frame->FtpServer(), nullptr);
    EXPECT_EQ(modal.Messages(), QStringList{UserText(UserTextId::FtpServerFailed)});
    const QStringList log = apptest::LogLines(CActionLog::LogFilePath());
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[0], QStringLiteral("MainForm|FTP Server Strat failure"));
    // The server's own reason follows, in the log and as an error line.
    EXPECT_TRUE(log[1].contains(QString::number(ftpPort))) << log[1].toStdString();
    FlushMessages();
    QStringList errorLines;
    // Red marks an error line. The prefix "MainForm|" is added so that the text can be compared
    // with the log's second entry, which carries it.
    for (int i = 0; i < Messages()->GetCount(); ++i)
        if (Messages()->Model()->LineColor(i) == QColor(255, 0, 0))
            errorLines << QStringLiteral("MainForm|") + WithoutStamp(Messages()->GetText(i));
    EXPECT_EQ(errorLines, QStringList{log[1]});
}

TEST_F(MainFrameTest, AnFtpPortOutsideSixteenBitsIsRefusedNotCut)
{
    // 70000 would be cut to 4464 and "start"; 0 and -1 are no ports either.
    for (const int port : {70000, 65536, 0, -1}) {
        // Names the port of the round in any failure message, as all rounds run the same lines.
        SCOPED_TRACE(port);
        apptest::WriteOption(QStringLiteral("AdvanceSystem"), QStringLiteral("FtpPort"), port);
        // The log is removed so that its first entry belongs to this round. The recorder cannot be
        // emptied the same way, hence the count taken next and the comparison of only what was
        // added after it.
        QFile::remove(CActionLog::LogFilePath());
        const int boxesBefore = modal.Messages().size();
        ASSERT_TRUE(Create());
        EXPECT_EQ(frame->FtpServer(), nullptr);
        EXPECT_EQ(modal.Messages().mid(boxesBefore), QStringList{UserText(UserTextId::FtpServerFailed)});
        const QStringList log = apptest::LogLines(CActionLog::LogFilePath());
        ASSERT_GE(log.size(), 2);
        EXPECT_EQ(log[0], QStringLiteral("MainForm|FTP Server Strat failure"));
        EXPECT_TRUE(log[1].contains(QString::number(port))) << log[1].toStdString();
        // The old frame is gone before the next is created; two at once would both own a hidden
        // window of the same title.
        frame.reset();
    }
}

TEST_F(MainFrameTest, WithTheRemoteFtpMethodNoServerRuns)
{
    // With this method the null server is intended, so unlike a failed start it gives neither a
    // message box nor a log line.
    apptest::WriteOption(QStringLiteral("AdvanceSystem"), QStringLiteral("FtpMethod"), 1);
    ASSERT_TRUE(Create());
    EXPECT_EQ(frame->FtpServer(), nullptr);
    EXPECT_TRUE(modal.Messages().isEmpty());
    EXPECT_FALSE(apptest::LogLines(CActionLog::LogFilePath()).contains(QStringLiteral("MainForm|FTP Server Strat failure")));
}

TEST_F(MainFrameTest, WithoutADriverTheFrameIsRefused)
{
    // A program folder made without the driver; everything else is as in the cases that succeed.
    apptest::ProgramFolder empty(false);
    host.programFolder = empty.Path();
    // The driver is the one part the frame cannot do without: Create gives false, where a failed
    // FTP server still gave true.
    EXPECT_FALSE(Create());
    EXPECT_EQ(modal.Count(UserText(UserTextId::LoadDriverFailed)), 1);
    EXPECT_EQ(apptest::LogLines(CActionLog::LogFilePath()).last(), QStringLiteral("MainForm|Load Driver failure"));
}

// Timer 1 comes every PollingInterval seconds.
TEST_F(MainFrameTest, ThePollTimerFollowsTheOption)
{
    apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("PollingInterval"), 7);
    ASSERT_TRUE(Create());
    // The option is in seconds and the timer in milliseconds: 7 becomes 7000.
    EXPECT_EQ(frame->PollTimer().interval(), 7000);
    // The frame shows its timer as const, so the cast is needed to fire it. Calling timeout by
    // name gives a tick at once and spares the case a wait of seven seconds.
    QTimer *timer = const_cast<QTimer *>(&frame->PollTimer());
    // PollingMethod 0: the timer runs, the tick polls nothing.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(frame->devicePolls, 0);
    // Changed on the host after creation and seen at the next tick, so the frame reads the method
    // each time and keeps no copy of it.
    host.options.pollingMethod = 1;
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(frame->devicePolls, 1);
    // While a discovery runs the tick is skipped, and the count stays at 1. The flag is global;
    // TearDown clears it.
    SetDiscoveryRunning(true);
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(frame->devicePolls, 1);
}

TEST_F(MainFrameTest, AGuestGetsNoTimersAndNoStartUpPolls)
{
    // Set before Create, since timers, start-up polls and administrator commands are decided
    // there.
    host.level = 2;
    host.user = QStringLiteral("visitor");
    ASSERT_TRUE(Create());
    EXPECT_TRUE(frame->IsGuest());
    EXPECT_FALSE(frame->AdminCommandsEnabled());
    EXPECT_FALSE(frame->PollTimer().isActive());
    EXPECT_FALSE(frame->ReopenTimer().isActive());
    // Gives posted messages their chance to run; checking without this wait would pass even if
    // polls had been posted.
    awtest::PumpFor(50);
    EXPECT_EQ(frame->clientPolls + frame->trapStarts + frame->basicPolls, 0);
    // The trap commands stay on offer.
    EXPECT_TRUE(frame->Action(Cmd::TrapStart)->isEnabled());
    EXPECT_TRUE(frame->Action(Cmd::TrapStop)->isEnabled());
}

TEST_F(MainFrameTest, PollMessagesReachTheirHandlers)
{
    ASSERT_TRUE(Create());
    // Lets the three start-up polls run first. Each of their counters stands at 1 afterwards, so
    // one more message brings it to 2, whereas the device poll starts from 0.
    awtest::PumpFor(30);
    const WindowHandle window = FindMainFrameWindow();
    MessageWindows::SendMessage(window, WM_CLIENT_POLL);
    MessageWindows::SendMessage(window, WM_START_TRAP_LISTENER);
    MessageWindows::SendMessage(window, WM_BASIC_CONFIG_POLL);
    MessageWindows::SendMessage(window, WM_DEVICE_POLL_NOW);
    // Adds to none of the four counters; the totals below come from the messages before it and
    // from the start-up.
    MessageWindows::SendMessage(window, WM_START_POLLS);
    EXPECT_EQ(frame->clientPolls, 2);
    EXPECT_EQ(frame->trapStarts, 2);
    EXPECT_EQ(frame->basicPolls, 2);
    EXPECT_EQ(frame->devicePolls, 1);
}

// Libraries and callbacks on other threads write the message bar by
// WM_COPYDATA: 1 and 3005 information, 3006 error, -1 repaint.
TEST_F(MainFrameTest, APluginWindowTakesTheFramesInputWhileItIsOpen)
{
    ASSERT_TRUE(Create());
    const WindowHandle window = FindMainFrameWindow();
    // wParam 0 takes the input away and 1 gives it back, which is how a modal plug-in window locks
    // the frame behind it.
    MessageWindows::SendMessage(window, WM_ENABLE, 0);
    EXPECT_FALSE(frame->isEnabled());
    MessageWindows::SendMessage(window, WM_ENABLE, 1);
    EXPECT_TRUE(frame->isEnabled());
}

// A click on the frame while a device window holds its input does not leave
// the frame dead on top: the device window comes forward.
TEST_F(MainFrameTest, AClickOnTheDisabledFrameBringsTheDeviceWindowForward)
{
    ASSERT_TRUE(Create());
    frame->show();
    auto device = std::make_unique<QWidget>();
    device->setWindowTitle(QStringLiteral("TRV-6830"));
    // Kept above the frame, as a plug-in keeps its window.
    device->winId();
    // windowHandle() is null until the native window exists, which is why winId() is called just
    // before.
    device->windowHandle()->setTransientParent(frame->windowHandle());
    device->show();
    MessageWindows::SendMessage(FindMainFrameWindow(), WM_ENABLE, 0);
    ASSERT_FALSE(frame->isEnabled());
    frame->windowHandle()->requestActivate();
    // The click only means something once the frame's window has the focus; otherwise the device
    // window might be in front already.
    ASSERT_TRUE(awtest::PumpUntil([&] { return QGuiApplication::focusWindow() == frame->windowHandle(); }, 2000));

    // Sent to the native window and not to a widget, so that it takes the path of a real click on
    // a disabled frame.
    QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_TRUE(awtest::PumpUntil([&] { return device->isActiveWindow(); }, 2000));
    // Bringing the other window forward must not give the frame its input back; that is for the
    // device window to do.
    EXPECT_FALSE(frame->isEnabled());

    // Once the input is back a click is the frame's own again.
    MessageWindows::SendMessage(FindMainFrameWindow(), WM_ENABLE, 1);
    frame->windowHandle()->requestActivate();
    ASSERT_TRUE(awtest::PumpUntil([&] { return frame->isActiveWindow(); }, 2000));
    QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, QPoint(40, 40));
    awtest::PumpFor(50);
    // The device window is still shown, yet it is no longer brought forward, because the frame has
    // its input again.
    EXPECT_TRUE(frame->isActiveWindow());
}

TEST_F(MainFrameTest, AWindowThatWentWithoutGivingTheInputBackDoesNotLeaveTheFrameDead)
{
    ASSERT_TRUE(Create());
    frame->show();
    // Shown before the input is taken away, so that the frame has a window to wait for.
    auto window = std::make_unique<QWidget>();
    window->show();
    MessageWindows::SendMessage(FindMainFrameWindow(), WM_ENABLE, 0);
    // While the window is shown the frame waits for it.
    awtest::PumpFor(CMainFrame::kInputWatchMs * 2 + 100);
    // More than two watch periods have passed, so the watch has looked at least once and found the
    // window still there.
    EXPECT_FALSE(frame->isEnabled());
    // Gone without WM_ENABLE 1: the frame takes input again by itself.
    window.reset();
    // Four periods leave room for a slow machine; the frame must recover without any further
    // message.
    EXPECT_TRUE(awtest::PumpUntil([&] { return frame->isEnabled(); }, CMainFrame::kInputWatchMs * 4));
}

TEST_F(MainFrameTest, MessageBarLinesFromAnotherThread)
{
    ASSERT_TRUE(Create());
    // Removes the lines of the start-up so that the indexes below begin at 0.
    Messages()->ResetContent();
    std::unique_ptr<QThread> worker(QThread::create([] {
        const WindowHandle window = FindMainFrameWindow();
        MessageWindows::SendTextLine(window, kCopyDataInfoLine, QStringLiteral("Device: 10.0.0.5 SNMP Ping Ok!"));
        MessageWindows::SendTextLine(window, kCopyDataInfoShort, QStringLiteral("short form"));
        MessageWindows::SendTextLine(window, kCopyDataErrorLine, QStringLiteral("Device: 10.0.0.6 SNMP Ping TimeOut!"));
        MessageWindows::SendCopyData(window, CopyDataRecord::FromBytes(kCopyDataRepaint, nullptr, 0));
        // 42 is a number the frame does not know, and the repaint request before it carries no
        // text. Six records are sent in total and four lines come of them.
        MessageWindows::SendTextLine(window, 42, QStringLiteral("not for the bar"));
        // Only the first 8 bytes belong to the record, and there is no closing zero after them.
        // The line must read "cut here"; a handler that looked for the end of the string would
        // read on.
        MessageWindows::SendCopyData(window, CopyDataRecord::FromBytes(kCopyDataInfoLine, "cut here|not this", 8));
    }));
    worker->start();
    // Waits by pumping events and not by blocking, because the main thread has to handle the
    // messages the worker sends.
    ASSERT_TRUE(awtest::PumpUntil([&] { return worker->isFinished(); }, 10000));
    FlushMessages();
    ASSERT_EQ(Messages()->GetCount(), 4);
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts << WithoutStamp(Messages()->GetText(i));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Device: 10.0.0.5 SNMP Ping Ok!"), QStringLiteral("short form"),
                                  QStringLiteral("Device: 10.0.0.6 SNMP Ping TimeOut!"), QStringLiteral("cut here")}));
    const CMessageListModel *model = Messages()->Model();
    EXPECT_EQ(model->LineColor(0), QColor(64, 64, 64));
    EXPECT_EQ(model->LineColor(1), QColor(64, 64, 64));
    EXPECT_EQ(model->LineColor(2), QColor(255, 0, 0));
}

// A flood of lines keeps the newest ones within the bound and costs a few
// repaints, not one per line.
TEST_F(MainFrameTest, AFloodOfLinesIsBounded)
{
    ASSERT_TRUE(Create());
    CMessageListModel *model = Messages()->Model();
    // A bound far below the 20,000 lines to come, so most of them have to be dropped.
    model->SetMaxLines(1000);
    int batches = 0;
    QObject::connect(model, &CMessageListModel::LinesAdded, [&batches] { ++batches; });
    constexpr int kPerThread = 10000;
    QList<QThread *> threads;
    for (int t = 0; t < 2; ++t) {
        // The number of the thread is copied, as the loop has moved on by the time the thread
        // runs.
        threads << QThread::create([t] {
            for (int i = 0; i < kPerThread; ++i)
                CMainFrame::AddMessageLine(QStringLiteral("t%1 line %2").arg(t).arg(i), QColor(64, 64, 64));
        });
        threads.last()->start();
    }
    ASSERT_TRUE(awtest::PumpUntil([&] { return threads[0]->isFinished() && threads[1]->isFinished(); }, 20000));
    // Two batch periods and a little more, so that the last waiting lines have reached the model
    // before it is counted.
    awtest::PumpFor(2 * CMessageListModel::kBatchMs + 20);
    qDeleteAll(threads);
    EXPECT_EQ(model->rowCount(), 1000);
    // 20,000 lines in fewer than 200 batches means more than 100 lines each on average.
    EXPECT_LT(batches, 200);
    const QStringList lines = model->Lines();
    // The threads mix in any order, but each keeps its own; whichever ends last, its final line is
    // number 9999.
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("line 9999")));
}

TEST_F(MainFrameTest, NoticesAreWrittenOrPassedToTheCurrentView)
{
    ASSERT_TRUE(Create());
    Messages()->ResetContent();
    RecordingView *view = Current();
    ASSERT_NE(view, nullptr);
    // Forgets what the view received during creation, so that the count of five below is exact.
    view->messages.clear();
    const WindowHandle window = FindMainFrameWindow();
    // The first two fields become wParam and lParam of what the view receives: {2, 917} arrives as
    // WM_NEW_EVENT with 2 and 917. The notices are plain locals, which the worker may use because
    // the test waits for it to finish.
    MainFrameNotice line{0, 0, QStringLiteral("Event records reach to max")};
    MainFrameNotice event{2, 917, QString()};
    MainFrameNotice state{1, 44, QString()};
    MainFrameNotice other{3, 4, QStringLiteral("x")};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        EXPECT_EQ(MessageWindows::SendMessage(window, WM_MAINFRAME_NOTICE, kNoticeTextLine, qintptr(&line)), 0);
        MessageWindows::SendMessage(window, WM_MAINFRAME_NOTICE, kNoticeNewEvent, qintptr(&event));
        MessageWindows::SendMessage(window, WM_MAINFRAME_NOTICE, kNoticeDeviceState, qintptr(&state));
        // A notice of a kind the frame does not handle itself is handed on as WM_VIEW_NOTICE with
        // the same kind and the same pointer.
        MessageWindows::SendMessage(window, WM_MAINFRAME_NOTICE, 1, qintptr(&other));
        MessageWindows::SendMessage(window, WM_SYSLOG_ROW, 12, 34);
        // The negative lParam checks that the sign survives the way through the frame.
        MessageWindows::SendMessage(window, WM_CONFIG_COMMAND, kConfigApply, -3);
    }));
    worker->start();
    ASSERT_TRUE(awtest::PumpUntil([&] { return worker->isFinished(); }, 10000));
    FlushMessages();
    ASSERT_EQ(Messages()->GetCount(), 1);
    EXPECT_EQ(WithoutStamp(Messages()->GetText(0)), QStringLiteral("Event records reach to max"));
    // Six messages were sent; the text line stayed in the message bar and the other five reached
    // the view in the order of sending.
    ASSERT_EQ(view->messages.size(), 5);
    const auto check = [&](int i, quint32 message, quintptr wParam, qintptr lParam) {
        EXPECT_EQ(view->messages[i].message, message) << i;
        EXPECT_EQ(view->messages[i].wParam, wParam) << i;
        EXPECT_EQ(view->messages[i].lParam, lParam) << i;
    };
    check(0, WM_NEW_EVENT, 2, 917);
    check(1, WM_DEVICE_STATE, 1, 44);
    check(2, WM_VIEW_NOTICE, 1, qintptr(&other));
    check(3, WM_SYSLOG_ROW, 12, 34);
    check(4, WM_CONFIG_COMMAND, kConfigApply, -3);
}

TEST_F(MainFrameTest, TheViewMenuSwitchesAndTellsTheView)
{
    ASSERT_TRUE(Create());
    // A menu command with the view, the toolbar and the text it must lead to. An empty selection
    // means that the view is told nothing, an empty toolbar that no category bar is shown.
    struct Case
    {
        int command;
        const char *className;
        const char *toolBar;
        QString selection;
        int kind;
    };
    const QList<Case> cases = {
        {Cmd::ViewGroup, "CGroupView", "GroupBar", QStringLiteral("0:Group"), kNavGroup},
        {Cmd::ViewConfiguration, "CConfigView", "ConfigBar", QStringLiteral("0:MultiConfiguration"), kNavTemplates},
        {Cmd::ViewFault, "CFaultForm", "FaultBar", QStringLiteral("0:Fault Manage"), kNavFault},
        {Cmd::ViewReport, "CReportAssociateForm", "", QStringLiteral("0:Report"), kNavReport},
        {Cmd::ViewTool, "CToolTabSDIView", "", QStringLiteral("0:Tool"), kNavTool},
        {Cmd::ViewGeneral, "CGeneralForm", "", QString(), kNavGeneral},
    };
    auto *tree = static_cast<CWorkspaceTree *>(frame->Workspace());
    for (const Case &c : cases) {
        frame->Action(c.command)->trigger();
        EXPECT_EQ(frame->CurrentViewName(), QLatin1String(c.className));
        EXPECT_EQ(Current()->className, QLatin1String(c.className));
        EXPECT_EQ(host.current, frame->CurrentView());
        EXPECT_EQ(VisibleCategoryBar(), QLatin1String(c.toolBar)) << c.className;
        // The number before the colon is 0 for a choice in the menu; the same categories chosen in
        // the tree carry numbers such as 4001.
        EXPECT_EQ(Current()->selections, c.selection.isEmpty() ? QStringList() : QStringList{c.selection});
        // The tree marks the category without asking the frame again.
        EXPECT_EQ(tree->Tree()->currentItem(), tree->CategoryItem(c.kind));
        const WorkspaceSelection chosen = frame->Workspace()->CurrentSelection();
        EXPECT_EQ(chosen.kind, c.kind);
        EXPECT_TRUE(chosen.isCategory);
        EXPECT_EQ(chosen.text, tree->CategoryItem(c.kind)->text(0));
        // The view lives on after the switch, so its list is emptied for any later check.
        Current()->selections.clear();
    }
    // Six switches went by, and no class may have been made twice for them. Views never shown
    // count 0.
    for (const ViewTableEntry &entry : ViewTable())
        EXPECT_LE(CreatedCount(QLatin1String(entry.className)), 1) << entry.className;
}

// The tree's choice: the table of category items and items below them.
TEST_F(MainFrameTest, TreeSelectionsSwitchAndTellTheView)
{
    ASSERT_TRUE(Create());
    struct Case
    {
        int kind;
        int index;
        QString name;
        bool category;
        const char *className;
        QString selection;   // empty: the view is told nothing
        const char *toolBar;
    };
    // For items below a category the index chooses the report or tool view: index 0 gives the
    // associate form even with the name "Anything", index 2 the security form. The name is only
    // passed on. Some categories, among them Report and General, switch the view without telling
    // it anything.
    const QList<Case> cases = {
        {kNavGroup, 0, QStringLiteral("Group"), true, "CGroupView", QStringLiteral("4001:Group"), "GroupBar"},
        {kNavFault, 0, QStringLiteral("Fault Manage"), true, "CFaultForm", QStringLiteral("4003:Fault Manage"), "FaultBar"},
        {kNavTemplates, 0, QStringLiteral("MultiConfiguration"), true, "CConfigView", QString(), "ConfigBar"},
        {kNavReport, 0, QStringLiteral("Report"), true, "CReportAssociateForm", QString(), ""},
        {kNavGeneral, 0, QStringLiteral("General"), true, "CGeneralForm", QString(), ""},
        {kNavGroup, 0, QStringLiteral("All Devices"), false, "CGroupView", QStringLiteral("4004:All Devices"), "GroupBar"},
        {kNavGroup, 3, QStringLiteral("Lobby"), false, "CGroupView", QStringLiteral("4005:Lobby"), "GroupBar"},
        {kNavTemplates, 0, QStringLiteral("Template"), false, "CConfigView", QStringLiteral("0:Template"), "ConfigBar"},
        {kNavFault, 1, QStringLiteral("Watch list 1"), false, "CFaultForm", QStringLiteral("4003:Watch list 1"), "FaultBar"},
        {kNavReport, 0, QStringLiteral("Anything"), false, "CReportAssociateForm", QStringLiteral("4006:Anything"), ""},
        {kNavReport, 2, QStringLiteral("Security"), false, "CReportSecurityForm", QStringLiteral("4006:Security"), ""},
        {kNavReport, 5, QStringLiteral("SysLog"), false, "CReportSysLogView", QStringLiteral("4006:SysLog"), ""},
        {kNavTool, 1, QStringLiteral("Topology"), false, "CToolTabSDIView", QString(), ""},
        {kNavTool, 2, QStringLiteral("Floorcast"), false, "CToolFloorcastView", QString(), ""},
    };
    for (const Case &c : cases) {
        // Emptied for every view and not just the shown one, since several rows lead to the same
        // view and would otherwise find the text of an earlier row.
        for (const auto &view : std::as_const(g_created))
            if (view)
                view->selections.clear();
        EXPECT_EQ(SendNav(c.kind, c.index, c.name, c.category), 1);
        EXPECT_EQ(frame->CurrentViewName(), QLatin1String(c.className)) << c.name.toStdString();
        EXPECT_EQ(Current()->selections, c.selection.isEmpty() ? QStringList() : QStringList{c.selection})
            << c.name.toStdString();
        EXPECT_EQ(VisibleCategoryBar(), QLatin1String(c.toolBar)) << c.name.toStdString();
    }
}

TEST_F(MainFrameTest, ATreeItemThatNamesNoViewChangesNothing)
{
    ASSERT_TRUE(Create());
    // Moves away from the dashboard first; a wrong jump to the start view would otherwise go
    // unnoticed.
    SendNav(kNavFault, 0, QStringLiteral("Fault Manage"), true);
    Current()->selections.clear();
    // The answer is 1 even though nothing changes: the frame took the message, the item merely has
    // no view.
    EXPECT_EQ(SendNav(kNavReport, 3, QStringLiteral("Custom"), false), 1);
    EXPECT_EQ(SendNav(kNavTool, 4, QStringLiteral("No such tool"), false), 1);
    EXPECT_EQ(frame->CurrentViewName(), QStringLiteral("CFaultForm"));
    EXPECT_TRUE(Current()->selections.isEmpty());
    EXPECT_EQ(VisibleCategoryBar(), QStringLiteral("FaultBar"));
    // Only wParam 2 carries a selection.
    EXPECT_EQ(SendNav(kNavGroup, 0, QStringLiteral("Group"), true, 1), 0);
    EXPECT_EQ(frame->CurrentViewName(), QStringLiteral("CFaultForm"));
}

TEST_F(MainFrameTest, ViewsAreMadeOnceAndOnlySomeRefreshWhenShownAgain)
{
    ASSERT_TRUE(Create());
    RecordingView *general = Current();
    // The first showing counts as the first update.
    ASSERT_EQ(general->initialUpdates, 1);
    // The view already shown: not made again, not refreshed.
    EXPECT_TRUE(frame->SwitchView(QStringLiteral("General")));
    EXPECT_EQ(general->initialUpdates, 1);

    ASSERT_TRUE(frame->SwitchView(QStringLiteral("Group")));
    RecordingView *group = Current();
    ASSERT_TRUE(frame->SwitchView(QStringLiteral("SysLog")));
    RecordingView *sysLog = Current();
    ASSERT_TRUE(frame->SwitchView(QStringLiteral("Topology")));
    RecordingView *topology = Current();
    EXPECT_EQ(topology->initialUpdates, 1);
    ASSERT_TRUE(frame->SwitchView(QStringLiteral("CGeneralForm")));
    EXPECT_EQ(general->initialUpdates, 2);   // the dashboard refreshes
    ASSERT_TRUE(frame->SwitchView(QStringLiteral("Group")));
    EXPECT_EQ(Current(), group);
    EXPECT_EQ(group->initialUpdates, 1);     // the others keep their state
    ASSERT_TRUE(frame->SwitchView(QStringLiteral("SysLog")));
    EXPECT_EQ(sysLog->initialUpdates, 2);
    topology->messages.clear();
    // "Tool" and "Topology" lead to the same view. It is not updated again but gets a message that
    // it is back, so that it can keep its contents and still react.
    ASSERT_TRUE(frame->SwitchView(QStringLiteral("Tool")));
    EXPECT_EQ(topology->initialUpdates, 1);
    ASSERT_EQ(topology->messages.size(), 1);
    EXPECT_EQ(topology->messages[0].message, WM_VIEW_SHOWN_AGAIN);
    EXPECT_EQ(topology->messages[0].wParam, 1u);
    EXPECT_EQ(CreatedCount(QStringLiteral("CGroupView")), 1);
    // An unknown name is refused and the view shown before stays.
    EXPECT_FALSE(frame->SwitchView(QStringLiteral("Nothing")));
    EXPECT_EQ(Current(), topology);
}

// A view made ahead (the template view at start-up) is made once, hidden;
// the shown view stays, and switching to it later makes nothing new.
TEST_F(MainFrameTest, AViewPreparedAheadIsMadeOnceAndStaysHidden)
{
    ASSERT_TRUE(Create());
    RecordingView *general = Current();
    // Asked for twice on purpose: the second call must report success without making another view.
    EXPECT_TRUE(frame->Views()->Prepare(QStringLiteral("CConfigView")));
    EXPECT_TRUE(frame->Views()->Prepare(QStringLiteral("CConfigView")));
    EXPECT_FALSE(frame->Views()->Prepare(QStringLiteral("Nothing")));
    RecordingView *config = View("CConfigView");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(CreatedCount(QStringLiteral("CConfigView")), 1);
    // The preparation includes the first update, so the view is complete before anybody sees it.
    EXPECT_EQ(config->initialUpdates, 1);
    EXPECT_EQ(Current(), general);
    EXPECT_TRUE(config->isHidden());
    ASSERT_TRUE(frame->SwitchView(QStringLiteral("CConfigView")));
    EXPECT_EQ(Current(), config);
    EXPECT_EQ(CreatedCount(QStringLiteral("CConfigView")), 1);
}

// Choosing a category in the workspace tree reaches the frame the way every
// sender does: as the parent of the window "Airwarden".
TEST_F(MainFrameTest, TheWorkspaceTreeSwitchesTheView)
{
    ASSERT_TRUE(Create());
    auto *tree = static_cast<CWorkspaceTree *>(frame->Workspace());
    ASSERT_EQ(tree->Tree()->topLevelItemCount(), 6);
    QStringList texts;
    for (int i = 0; i < 6; ++i)
        texts << tree->Tree()->topLevelItem(i)->text(0);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("General"), QStringLiteral("Group"), QStringLiteral("MultiConfiguration"),
                                  QStringLiteral("Fault Manage"), QStringLiteral("Report"), QStringLiteral("Tool")}));
    // Set from code, this has the same effect as a click: the tree sends its selection to the
    // frame, and the handler has finished when the call returns.
    tree->Tree()->setCurrentItem(tree->CategoryItem(kNavFault));
    EXPECT_EQ(frame->CurrentViewName(), QStringLiteral("CFaultForm"));
    EXPECT_EQ(Current()->selections, QStringList{QStringLiteral("4003:Fault Manage")});
    EXPECT_EQ(VisibleCategoryBar(), QStringLiteral("FaultBar"));
}

TEST_F(MainFrameTest, TheViewsCommandsArePassedToTheCurrentView)
{
    ASSERT_TRUE(Create());
    frame->Action(Cmd::ViewGroup)->trigger();
    Current()->messages.clear();
    for (const int id : {32874, 32852, 32894})
        frame->Action(id)->trigger();
    frame->Action(Cmd::ViewFault)->trigger();
    RecordingView *fault = Current();
    fault->messages.clear();
    for (const int id : {503, 511, 500})
        frame->Action(id)->trigger();
    // Only WM_COMMAND is collected, as a view can receive other messages on its way to the front.
    QList<quintptr> faultCommands;
    for (const WindowMessage &m : fault->messages)
        if (m.message == WM_COMMAND)
            faultCommands << m.wParam;
    EXPECT_EQ(faultCommands, (QList<quintptr>{503, 511, 500}));
    QList<quintptr> groupCommands;
    // The group view is hidden by now. Its list shows that it got its own three commands and none
    // of those triggered while the fault view was shown.
    for (const WindowMessage &m : View("CGroupView")->messages)
        if (m.message == WM_COMMAND)
            groupCommands << m.wParam;
    EXPECT_EQ(groupCommands, (QList<quintptr>{32874, 32852, 32894}));
}

// A new area brings its views, commands and toolbar buttons in one
// registration; the frame passes on only the commands some area claims.
TEST_F(MainFrameTest, AnAreaRegistersItsViewsCommandsAndToolBar)
{
    FrameArea reports;
    reports.name = QStringLiteral("reports");
    // The view calls itself "channels" and not by the registered class name, which proves below
    // that the area's own factory made it.
    reports.views = {{QStringLiteral("CReportChanForm"), [](QWidget *parent) {
                          auto *view = new RecordingView(QStringLiteral("channels"), parent);
                          g_created << view;
                          return view;
                      }}};
    reports.viewCommands = {{700, 701}};
    reports.toolBarCategory = kNavGroup;
    // 702 gets a button but lies outside the claimed range 700 to 701, so pressing it must not
    // reach the view.
    reports.toolBar = {{700, "Channels"}, {702, "Not a view command"}};
    // Before Create, because the frame builds actions and toolbars from the areas known at that
    // moment.
    CFrameAreas::Instance().Register(reports);
    ASSERT_TRUE(Create());

    ASSERT_NE(frame->Action(700), nullptr);
    ASSERT_NE(frame->Action(702), nullptr);
    // After the device view's buttons, in registration order.
    const QList<QAction *> buttons = frame->GroupToolBar()->actions();
    // Guards the index below, which would be out of range on a shorter bar.
    ASSERT_GE(buttons.size(), 2);
    EXPECT_EQ(buttons.at(buttons.size() - 2), frame->Action(700));
    EXPECT_EQ(buttons.last(), frame->Action(702));

    ASSERT_TRUE(frame->SwitchView(QStringLiteral("CReportChanForm")));
    RecordingView *view = Current();
    EXPECT_EQ(view->className, QStringLiteral("channels"));
    view->messages.clear();
    frame->Action(700)->trigger();
    frame->Action(702)->trigger();
    QList<quintptr> commands;
    for (const WindowMessage &m : view->messages)
        if (m.message == WM_COMMAND)
            commands << m.wParam;
    EXPECT_EQ(commands, QList<quintptr>{700});

    // A second registration under the same name replaces the first.
    reports.viewCommands = {{702, 702}};
    // The new range replaces the old one of the same name, so 700 is no longer claimed while 702
    // is, the range having equal ends. 32874 belongs to another area and stays.
    CFrameAreas::Instance().Register(reports);
    EXPECT_FALSE(CFrameAreas::Instance().IsViewCommand(700));
    EXPECT_TRUE(CFrameAreas::Instance().IsViewCommand(702));
    EXPECT_TRUE(CFrameAreas::Instance().IsViewCommand(32874));
}

TEST_F(MainFrameTest, TrapCommandsSetTheirFlags)
{
    ASSERT_TRUE(Create());
    // The flag is set although the overridden listener start only counts, so it follows the
    // command itself. Of the two commands the one just used is disabled, which leaves exactly one
    // to choose.
    frame->Action(Cmd::TrapStart)->trigger();
    EXPECT_TRUE(frame->IsTrapStarted());
    EXPECT_FALSE(frame->IsTrapStopped());
    EXPECT_FALSE(frame->Action(Cmd::TrapStart)->isEnabled());
    EXPECT_TRUE(frame->Action(Cmd::TrapStop)->isEnabled());
    frame->Action(Cmd::TrapStop)->trigger();
    EXPECT_FALSE(frame->IsTrapStarted());
    EXPECT_TRUE(frame->IsTrapStopped());
    EXPECT_TRUE(frame->Action(Cmd::TrapStart)->isEnabled());
    EXPECT_FALSE(frame->Action(Cmd::TrapStop)->isEnabled());
}

TEST_F(MainFrameTest, TheMessageBarsMenuClearsAndSaves)
{
    ASSERT_TRUE(Create());
    Messages()->ResetContent();
    for (const char *text : {"first", "second", "third"})
        frame->MessageBar()->AddString(QLatin1String(text), QColor(64, 64, 64));
    FlushMessages();
    // Index 1 is "second", the line that ClearMessage takes away; the others keep their order.
    Messages()->setCurrentIndex(Messages()->Model()->index(1));
    frame->Action(Cmd::ClearMessage)->trigger();
    EXPECT_EQ(Messages()->Lines(), (QStringList{QStringLiteral("first"), QStringLiteral("third")}));

    const QString path = home.FilePath(QStringLiteral("messages.log"));
    {
        // An older file of that name, readable by all.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old lines\r\n");
    }
    // Gives the old file the mode 0644, so that a save which merely wrote into it would keep it
    // readable for others.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
    // Plays the user in the file dialog: picks the path and accepts. Should the command open some
    // other dialog, the check for null reports it.
    modal.SetDialogAnswer([&path](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        EXPECT_NE(files, nullptr);
        files->selectFile(path);
        return int(QDialog::Accepted);
    });
    frame->Action(Cmd::SaveMessages)->trigger();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The old text is gone, every line ends in CR LF, and the lines have no stamp because
    // AddString was given bare text.
    EXPECT_EQ(saved.readAll(), QByteArray("first\r\nthird\r\n"));
    EXPECT_EQ(awtest::ModeBits(path), 0600) << "in the data folder the owner's only, replacing or not";

    frame->Action(Cmd::ClearAllMessages)->trigger();
    EXPECT_EQ(Messages()->GetCount(), 0);
}

TEST_F(MainFrameTest, TheOptionSheetStopsThePollTimerAndAsksForARestart)
{
    int runs = 0;
    bool timerWasStopped = false;
    int answer = QDialog::Rejected;
    // The function holds references to locals of this test, so it must be taken out again at the
    // end. It looks at the timer while the sheet is open, which cannot be seen from outside.
    CMainFrame::RegisterDialog(Cmd::Options, [&](QWidget *) {
        ++runs;
        timerWasStopped = !frame->PollTimer().isActive();
        if (answer == QDialog::Accepted) {
            // Written only when the sheet is accepted, as the real one would do: a new adapter, a
            // new language and a new interval.
            apptest::WriteOption(QStringLiteral("System"), QStringLiteral("NetAdapters"), QStringLiteral("eth1"));
            apptest::WriteOption(QStringLiteral("AdvanceSystem"), QStringLiteral("Language"), 1);
            apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("PollingInterval"), 12);
        }
        return answer;
    });
    apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("PollingMethod"), 1);
    // No FTP server runs in this case, so no message box of its own can mix with those counted
    // below.
    apptest::WriteOption(QStringLiteral("AdvanceSystem"), QStringLiteral("FtpMethod"), 1);
    ASSERT_TRUE(Create());
    ASSERT_TRUE(frame->Action(Cmd::Options)->isEnabled());

    frame->Action(Cmd::Options)->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(timerWasStopped);
    EXPECT_TRUE(frame->PollTimer().isActive());
    // After Cancel the timer runs again, but the options are not read anew.
    EXPECT_EQ(host.reloads, 0);
    EXPECT_TRUE(modal.Messages().isEmpty());

    answer = QDialog::Accepted;
    frame->Action(Cmd::Options)->trigger();
    EXPECT_EQ(host.reloads, 1);
    EXPECT_TRUE(frame->PollTimer().isActive());
    // The new interval of 12 seconds is taken over at once, while adapter and language only ask
    // for a restart.
    EXPECT_EQ(frame->PollTimer().interval(), 12000);
    // Once for the adapter, once more for the language.
    EXPECT_EQ(modal.Count(UserText(UserTextId::RestartForChanges)), 2);
    // An empty function removes the dialog. Left in place, it would refer to variables that no
    // longer exist and would also enable the command in other cases.
    CMainFrame::RegisterDialog(Cmd::Options, {});
}

TEST_F(MainFrameTest, DialogsOfOtherPartsStayDisabledUntilProvided)
{
    ASSERT_TRUE(Create());
    // A command that needs a dialog is enabled only if one was registered before the frame was
    // created; none is in this case.
    EXPECT_FALSE(frame->Action(Cmd::UserManagement)->isEnabled());
    EXPECT_FALSE(frame->Action(Cmd::SystemLog)->isEnabled());
    EXPECT_FALSE(frame->Action(Cmd::Options)->isEnabled());
}

TEST_F(MainFrameTest, AViewWithUnsavedWorkKeepsTheFrameOpen)
{
    ASSERT_TRUE(Create());
    frame->show();
    Current()->allowClose = false;
    // The view refuses, so close() reports false and the window stays.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    Current()->allowClose = true;
    EXPECT_TRUE(frame->close());
}

// A view the frame no longer shows is asked too: its changes were made
// before the user switched away.
TEST_F(MainFrameTest, AHiddenViewWithUnsavedWorkKeepsTheFrameOpen)
{
    ASSERT_TRUE(Create());
    frame->show();
    ASSERT_TRUE(frame->SwitchView(QStringLiteral("Topology")));
    RecordingView *topology = Current();
    ASSERT_TRUE(frame->SwitchView(QStringLiteral("CGeneralForm")));
    // The dashboard in front would allow the closing; only the hidden view objects, so asking the
    // current view alone would not be enough.
    topology->allowClose = false;
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    topology->allowClose = true;
    EXPECT_TRUE(frame->close());
}

TEST_F(MainFrameTest, ShutdownStopsEverythingAndTheFrameHearsNoMore)
{
    ASSERT_TRUE(Create());
    // Handle and path are fetched beforehand, because the window and the loaded driver are gone
    // after Shutdown.
    const WindowHandle window = frame->FrameWindow();
    const QByteArray driver = QFile::encodeName(frame->Taskline()->FilePath());
    frame->Shutdown();
    EXPECT_FALSE(frame->PollTimer().isActive());
    EXPECT_FALSE(frame->ReopenTimer().isActive());
    EXPECT_TRUE(frame->IsTrapStopped());
    EXPECT_FALSE(frame->IsTrapStarted());
    EXPECT_EQ(frame->Poller(), nullptr);
    EXPECT_EQ(frame->TrapReceiver(), nullptr);
    EXPECT_FALSE(frame->Taskline()->IsLoaded());
    // With RTLD_NOLOAD the call loads nothing and gives a handle only if the library is still in
    // the process. Null therefore proves that the driver was really unloaded.
    EXPECT_EQ(dlopen(driver.constData(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(MessageWindows::FindWindow(QStringLiteral("Airwarden")), 0u);
    EXPECT_FALSE(MessageWindows::IsWindow(window));
    // A sender may still hold the old handle; its message has to be answered with 0.
    EXPECT_EQ(MessageWindows::SendTextLine(window, kCopyDataInfoLine, QStringLiteral("late")), 0);
    // Has no check of its own: a line that comes after the end must simply not crash the program.
    CMainFrame::AddMessageLine(QStringLiteral("late"), QColor(64, 64, 64));
}

// "&Help Topics" and F1 open the user guide the build ships in the program
// folder with the desktop's viewer; a guide that is missing, or that no
// viewer takes, is named in a message.
TEST_F(MainFrameTest, HelpOpensTheShippedUserGuideOrNamesTheFile)
{
    QList<QUrl> opened;
    bool viewerTakes = true;
    CMainFrame::SetHelpViewer([&](const QUrl &url) {
        opened << url;
        return viewerTakes;
    });
    // Takes the viewer out on every way out of the test, also when an ASSERT returns early.
    // Declared after opened and viewerTakes, it is destroyed before them, so the viewer never
    // refers to dead variables.
    struct ViewerReset
    {
        ~ViewerReset() { CMainFrame::SetHelpViewer({}); }
    } reset;
    // The program folder holds the guide the build made.
    const QString shipped = QStringLiteral(AW_DIST_DIR "/help");
    ASSERT_TRUE(QFileInfo(shipped + QStringLiteral("/index.html")).isFile());
    // The guide is linked and not copied, and removing the link later makes it missing without
    // touching the built files.
    ASSERT_TRUE(QFile::link(shipped, program.FilePath(QStringLiteral("help"))));
    ASSERT_TRUE(Create());
    const QString guide = program.FilePath(QStringLiteral("help/index.html"));
    EXPECT_EQ(frame->HelpFile(), guide);
    QFile page(guide);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    // The guide for the people who run the access points, with pictures of
    // the windows; no developer page.
    EXPECT_TRUE(html.contains("<title>Airwarden user guide</title>"));
    EXPECT_TRUE(html.contains("href=\"devices.html\""));
    EXPECT_TRUE(html.contains("src=\"images/main-window.png\""));
    EXPECT_FALSE(html.contains("plugins.html"));

    QAction *topics = frame->Action(Cmd::HelpTopics);
    ASSERT_NE(topics, nullptr);
    EXPECT_EQ(topics->text(), QStringLiteral("&Help Topics"));
    topics->trigger();
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(guide)});
    frame->show();
    QApplication::setActiveWindow(frame.get());
    // The F1 shortcut works only in an active window, so the key is sent after the window has
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame.get(), Qt::Key_F1);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(modal.Messages().isEmpty());

    // From here on the viewer refuses; the address is still offered to it, which makes the third
    // entry in opened.
    viewerTakes = false;
    topics->trigger();
    EXPECT_EQ(modal.Messages(), QStringList{QStringLiteral("No viewer could be started for the help file %1.").arg(guide)});
    ASSERT_TRUE(QFile::remove(program.FilePath(QStringLiteral("help"))));
    topics->trigger();
    // Still three: one from the menu, one from F1, one refused. A file that is missing is noticed
    // before any viewer is asked.
    EXPECT_EQ(opened.size(), 3);
    EXPECT_EQ(modal.Messages().value(1), QStringLiteral("The help file %1 does not exist.").arg(guide));
}

// A picture of the frame for people to look at; it must show something.
TEST_F(MainFrameTest, ThePictureOfTheFrame)
{
    // Replaces the recording views that SetUp registered, because they would show empty areas in
    // the picture.
    RegisterCoreViews(CViewRegistry::Instance());   // the views as the program shows them now
    ASSERT_TRUE(Create());
    frame->resize(1280, 800);
    frame->show();
    frame->Action(Cmd::ViewGroup)->trigger();
    frame->MessageBar()->AddMessage(QStringLiteral("Device: 192.168.1.20 SNMP Ping Ok!"), QColor(64, 64, 64));
    frame->MessageBar()->AddMessage(QStringLiteral("Device: 192.168.1.31 SNMP Ping TimeOut!"), QColor(255, 0, 0));
    // Two batch periods, so that both lines are in the list when the picture is taken.
    awtest::PumpFor(2 * CMessageListModel::kBatchMs + 50);
    const QImage image = frame->grab().toImage();
    const QString path = apptest::OutputFolder() + QStringLiteral("/main_frame.png");
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    QSet<QRgb> colours;
    // Every fourth pixel each way is enough: at 1280 by 800 that makes 320 times 200, or 64,000
    // samples. A blank or half drawn frame has far fewer than 50 colours.
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 50);
}

// "Update Config" and "Web Management" are greyed in the toolbar's menu
// while the device view has told the frame of more than one selected
// device; other views, and one device, leave them enabled.
TEST_F(MainFrameTest, OneDeviceCommandsAreGreyedWhileSeveralAreSelected)
{
    FrameArea config;
    config.name = QStringLiteral("one-device commands");
    config.toolBarCategory = kNavGroup;
    config.toolBar = {{33182, "Device", -1, {{32856, "Update Config"}, {32881, "Web Management"}, {32857, "Upgrade Firmware"}}}};
    CFrameAreas::Instance().Register(config);
    ASSERT_TRUE(Create());
    QMenu *menu = nullptr;
    for (QAction *action : frame->GroupToolBar()->actions()) {
        if (action->text() == QLatin1String("Device"))
            menu = action->menu();
    }
    ASSERT_NE(menu, nullptr);
    // Reports a selection of the given size, then announces the menu as a click on it would. The
    // frame sets the commands when the menu is about to open, so the notice alone is not enough.
    const auto enabledAfterOpening = [&](int count) {
        MainFrameNotice notice{count, 0, QString()};
        MessageWindows::SendMessage(FindMainFrameWindow(), WM_MAINFRAME_NOTICE, kNoticeDeviceSelection, qintptr(&notice));
        emit menu->aboutToShow();
        return QList<bool>{frame->Action(32856)->isEnabled(), frame->Action(32881)->isEnabled(),
                           frame->Action(32857)->isEnabled()};
    };
    frame->Action(Cmd::ViewGroup)->trigger();
    ASSERT_EQ(frame->CurrentViewName(), QStringLiteral("CGroupView"));
    struct Case
    {
        int selected;
        QList<bool> enabled;
    };
    // The order matters: after 2 the commands must come back for 1 and stay for 0, then go again
    // for 5. "Upgrade Firmware" works on several devices and is enabled throughout.
    for (const Case &c : {Case{2, {false, false, true}}, Case{1, {true, true, true}}, Case{0, {true, true, true}},
                          Case{5, {false, false, true}}})
        EXPECT_EQ(enabledAfterOpening(c.selected), c.enabled) << c.selected;
    frame->Action(Cmd::ViewFault)->trigger();
    // Three devices are reported, but another view is shown, so the count has no effect.
    EXPECT_EQ(enabledAfterOpening(3), (QList<bool>{true, true, true}));
    // The notice is the frame's own: it reaches no view.
    EXPECT_TRUE(std::none_of(Current()->messages.cbegin(), Current()->messages.cend(),
                             [](const WindowMessage &m) { return m.message == WM_VIEW_NOTICE && m.wParam == kNoticeDeviceSelection; }));
}

// The system-log receiver starts with the frame on the profile's port; a
// port another socket holds gives one error line and the program runs on;
// "&SysLog Server" then starts it, and once it runs reports port and count.
TEST_F(MainFrameTest, SysLogServerOnATakenPortThenStartedByItsCommand)
{
    QUdpSocket holder;
    // Port 0 lets the system choose a free port, which the socket then keeps; the receiver is
    // pointed at that one.
    ASSERT_TRUE(holder.bind(QHostAddress::Any, 0));
    const quint16 port = holder.localPort();
    apptest::WriteOption(QStringLiteral("AdvanceSystem"), QStringLiteral("SyslogPort"), port);
    ASSERT_TRUE(Create());
    // The receiver exists even though it could not bind, which is what allows the command to start
    // it later.
    ASSERT_NE(frame->SysLogReceiver(), nullptr);
    EXPECT_FALSE(frame->SysLogReceiver()->IsRunning());
    FlushMessages();
    QStringList errorLines;
    for (int i = 0; i < Messages()->GetCount(); ++i)
        if (Messages()->Model()->LineColor(i) == QColor(255, 0, 0))
            errorLines << WithoutStamp(Messages()->GetText(i));
    ASSERT_EQ(errorLines.size(), 1);
    EXPECT_TRUE(errorLines[0].contains(QStringLiteral("UDP port %1").arg(port))) << errorLines[0].toStdString();
    EXPECT_TRUE(errorLines[0].contains(QStringLiteral("another program"))) << errorLines[0].toStdString();

    // Frees the port; without this the command would run into the same failure again.
    holder.close();
    frame->Action(Cmd::SysLogServer)->trigger();
    ASSERT_TRUE(frame->SysLogReceiver()->IsRunning());
    EXPECT_EQ(frame->SysLogReceiver()->Port(), port);

    // A message reaches the current view as its row's notice.
    ASSERT_TRUE(frame->SwitchView(QStringLiteral("SysLog")));
    RecordingView *view = Current();
    view->messages.clear();
    QUdpSocket device;
    // The number in angle brackets is the syslog priority: 134 is 16 times 8 plus 6, facility
    // local0 with severity informational.
    const QByteArray datagram("<134>Dec 14 14:12:06 ap-1 hostapd: up");
    ASSERT_EQ(device.writeDatagram(datagram, QHostAddress::LocalHost, port), datagram.size());
    ASSERT_TRUE(awtest::PumpUntil([&] { return !view->messages.isEmpty(); }, 10000));
    EXPECT_EQ(view->messages[0].message, WM_SYSLOG_ROW);
    // wParam is the ID of the stored row and so must be above 0; the view reads the text from the
    // database.
    EXPECT_GT(view->messages[0].wParam, 0u);
    EXPECT_EQ(view->messages[0].lParam, 0);

    const int before = Messages()->GetCount();
    // The receiver is running by now, so the same command starts nothing and writes one line of
    // figures. The single datagram accounts for 1 received and 1 stored.
    frame->Action(Cmd::SysLogServer)->trigger();
    FlushMessages();
    ASSERT_EQ(Messages()->GetCount(), before + 1);
    EXPECT_EQ(WithoutStamp(Messages()->GetText(before)),
              QStringLiteral("SysLog server: UDP port %1, 1 messages received, 1 stored, 0 dropped").arg(port));
}
