/*
 * Runs the main window and routes control through it. Create builds the bars, servers, driver and
 * timers in a fixed order, and Shutdown takes them down in another. Between the two, menu and
 * toolbar actions end in OnCommand, and messages sent or posted to the frame's message window end
 * in OnMessage; both either act here or pass the matter on to the current view. m_views holds
 * which view is current, m_actions finds an action by its command id, and the polling service is
 * made when it is first needed. Writers on other threads reach the message bar through
 * AddMessageLine, which takes g_barMutex.
 */
#include "app/core/main_frame.h"

#include "app/core/action_log.h"
#include "app/core/app_icons.h"
#include "app/core/app_options.h"
#include "app/core/client_poll.h"
#include "app/core/frame_areas.h"
#include "app/core/polling_service.h"
#include "app/core/syslog_receiver.h"
#include "app/core/taskline_driver.h"
#include "app/core/user_guide.h"
#include "app/core/user_texts.h"
#include "app/core/view_base.h"
#include "app/core/view_registry.h"
#include "app/core/view_switcher.h"
#include "app/widgets/color_list_box.h"
#include "app/widgets/my_control_bar.h"
#include "common/controls/modal_seam.h"
#include "common/snmp/snmp_request.h"
#include "platform/ado_database.h"
#include "platform/app_paths.h"
#include "platform/data_folder_save_file.h"
#include "platform/ftp_server.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <atomic>
#include <cstdio>

namespace {

constexpr char kCategory[] = "MainForm";
constexpr char kDriverFolder[] = "driver";
constexpr char kFtpFolder[] = "ftp";
constexpr char kMessageBarTitle[] = "MessageBox";
constexpr char kWorkspaceBarTitle[] = "WorkSpace";
// FTP callback types the message bar does not show (transfer statistics).
constexpr int kFtpQuietType1 = 3;
constexpr int kFtpQuietType2 = 4;
// The running server's refusals (logins, commands) and failed transfers:
// kept in the log file too, as the message bar scrolls away. A failed start
// has lines of its own.
constexpr int kFtpRefusalType = 6;
constexpr char kFtpCategory[] = "FTP";
// Firmware copies of a device-list upgrade in the FTP home (QTemporaryDir names).
constexpr char kUpgradeCopies[] = "upgrade-*";

// Shared through the two functions below; while it is true, OnPollTimer skips its round. It is
// atomic, so it may be set from another thread.
std::atomic<bool> g_discoveryRunning{false};

// The message bar of the running frame, for writers on any thread.
QMutex g_barMutex;
CMyControlBar *g_messageBar = nullptr;
// Where the running FTP server's refusals go; set while it serves.
std::atomic<CActionLog *> g_ftpLog{nullptr};

void SetMessageBar(CMyControlBar *bar)
{
    // Taking the lock waits for a writer that is inside AddMessage. Once SetMessageBar(nullptr)
    // has returned, no AddMessageLine call still uses the old bar, and it may be deleted.
    QMutexLocker locker(&g_barMutex);
    g_messageBar = bar;
}

QHash<int, CMainFrame::DialogRunner> &DialogRunners()
{
    // A static inside the function exists from its first use, so areas can register their dialogs
    // before any frame is made. The table has no lock, so its callers have to stay on one thread.
    static QHash<int, CMainFrame::DialogRunner> runners;
    return runners;
}

void OnFtpActivity(int type, int, const char *text)
{
    if (type == kFtpQuietType1 || type == kFtpQuietType2)
        return;
    // A null text becomes an empty line. The log is loaded once into a local, so the test and the
    // write use the same pointer even if Shutdown clears g_ftpLog in between.
    const QString line = QString::fromUtf8(text ? text : "");
    if (CActionLog *log = g_ftpLog.load(); log && type == kFtpRefusalType)
        log->WriteLogFile(QLatin1String(kFtpCategory), line);
    CMainFrame::AddMessageLine(line, QColor(CMyControlBar::kInfoColor));
}

} // namespace

bool IsDiscoveryRunning()
{
    return g_discoveryRunning.load();
}

void SetDiscoveryRunning(bool running)
{
    g_discoveryRunning.store(running);
}

CMainFrame::CMainFrame(CFrameHost &host, QWidget *parent)
    // The frame's window belongs to the frame: a plug-in finds the frame's
    // on-screen window through it, to keep its own window above it.
    : QMainWindow(parent), m_host(host), m_frameWindow(std::make_unique<MessageWindow>(QString(), this)),
      m_stack(new QStackedWidget(this)), m_views(new CViewSwitcher(m_stack, this))
{
    setWindowTitle(QStringLiteral("Airwarden"));
    setWindowIcon(MakeAppIcon(AppIcon::AppLogo));
    setCentralWidget(m_stack);
    // The handler captures this frame, so the message window must not outlive it. Shutdown
    // releases the window explicitly, and messages are routed in OnMessage until then.
    m_frameWindow->SetHandler([this](const WindowMessage &m) { return OnMessage(m); });
    m_views->SetCurrentViewListener([this](CViewBase *view) { m_host.SetCurrentView(view); });
    m_views->SetSecurityReportListener([this] {
        if (m_messageBar)
            m_messageBar->update();
    });
    // The timers are only connected here. Create starts the first two, and not for a guest; the
    // input watch runs just while another window holds the frame's input.
    connect(&m_pollTimer, &QTimer::timeout, this, &CMainFrame::OnPollTimer);
    connect(&m_reopenTimer, &QTimer::timeout, this, &CMainFrame::OnReopenTimer);
    connect(&m_inputWatch, &QTimer::timeout, this, &CMainFrame::OnInputWatch);
}

CMainFrame::~CMainFrame()
{
    // Covers a frame that was never shut down explicitly, and one whose Create failed half way,
    // for example with the FTP server already running. After an earlier Shutdown this call returns
    // at once.
    Shutdown();
}

WindowHandle CMainFrame::FrameWindow() const
{
    // 0 stands for no window. That is the answer after Shutdown, so callers that fetch the handle
    // late must expect it.
    return m_frameWindow ? m_frameWindow->Handle() : 0;
}

WindowHandle CMainFrame::HiddenWindow() const
{
    return m_hiddenWindow ? m_hiddenWindow->Handle() : 0;
}

void CMainFrame::AddMessageLine(const QString &text, const QColor &color)
{
    // The lock is held through AddMessage, not just for the test, so the bar cannot be withdrawn
    // between the two. Without a running frame the line is dropped.
    QMutexLocker locker(&g_barMutex);
    if (g_messageBar)
        g_messageBar->AddMessage(text, color);
}

void CMainFrame::RegisterDialog(int commandId, DialogRunner runner)
{
    // An empty runner takes the registration back. The menu entries do not follow by themselves:
    // UpdateUserFlags greys or enables them the next time it runs.
    if (runner)
        DialogRunners().insert(commandId, std::move(runner));
    else
        DialogRunners().remove(commandId);
}

// The bars come first, because the FTP and syslog start-up report failures into the message bar
// and UpdateUserFlags needs the actions and the user pane. Only missing bars, a missing first view
// or an unloadable driver make it return false; a failed FTP or syslog server is reported and the
// frame runs on. What was already started at a failure is released by Shutdown.
bool CMainFrame::Create()
{
    CActionLog &log = m_host.Log();
    if (!CreateBars())
        return false;
    // Method 0 is the one for which the program runs its own FTP server; with any other value
    // m_ftpServer stays null.
    if (m_host.Options().ftpMethod == 0)
        StartFtpServer();

    log.WriteLogFile(QLatin1String(kCategory), QStringLiteral("Load ZEMP Driver"));
    if (!LoadTaskline()) {
        ModalSeam::Error(this, UserText(UserTextId::LoadDriverFailed));
        log.WriteLogFile(QLatin1String(kCategory), QStringLiteral("Load Driver failure"));
        return false;
    }
    // A null queue means the driver could not open its ZEMP socket and has
    // said why; the frame runs on without discovery.
    if (!m_taskline->Entries().missing.isEmpty())
        log.WriteLogFile(QLatin1String(kCategory), QStringLiteral("The ZEMP driver lacks %1")
                                                       .arg(m_taskline->Entries().missing.join(QStringLiteral(", "))));
    m_taskline->Init();
    log.WriteLogFile(QLatin1String(kCategory), QStringLiteral("initial the ZEMP CmdQueue "));

    m_hiddenWindow = std::make_unique<MessageWindow>(QLatin1String(kMessageWindowTitle));
    m_hiddenWindow->SetParentWindow(FrameWindow());
    log.SetNoticeWindow(FrameWindow());

    // Sets m_guest, which the block below tests, so it must run before that. A guest gets no
    // timers and none of the four start-up messages.
    UpdateUserFlags();
    m_poller = std::make_unique<CSnmpRequest>(SnmpSessionKind::Program);
    m_trapReceiver = std::make_unique<CSnmpRequest>(SnmpSessionKind::Program);

    if (!m_guest) {
        StartPollTimer();
        m_reopenTimer.start(kDatabaseReopenMinutes * 60 * 1000);
        // The table is emptied before the first client poll runs. A failure is shown, but start-up
        // goes on.
        if (CADODatabase *db = m_host.Database()) {
            try {
                db->Execute(QStringLiteral("delete from tempStationTable"));
            } catch (const CADOException &e) {
                ModalSeam::Error(this, e.GetErrorText());
            }
        }
        // Posted rather than called, so the handlers run from the event loop after the start-up
        // code here, in this order. WM_START_POLLS has no case of its own in OnMessage and ends
        // there in the default.
        for (const quint32 message : {WM_START_POLLS, WM_CLIENT_POLL, WM_START_TRAP_LISTENER, WM_BASIC_CONFIG_POLL})
            MessageWindows::PostMessage(FrameWindow(), message);
    }
    log.WriteLogFile(QLatin1String(kCategory), QStringLiteral("The initial complete"));
    // Outside the guest test, so the syslog receiver starts for every user level, provided there
    // is a database and the port is not 0.
    StartSysLogServer();
    return true;
}

// Menus must be made before the toolbars: the main toolbar takes its actions from m_actions, and
// the message bar takes its context menu from CreateMenus. The first view is switched to last,
// when the bars it may need already exist, and its success is the result of the whole method.
bool CMainFrame::CreateBars()
{
    CreateMenus();
    CreateToolBars();
    CreateStatusBar();

    m_workspaceBar = new CMyControlBar(QLatin1String(kWorkspaceBarTitle), this);
    CViewBase *tree = CViewRegistry::Instance().Create(QLatin1String(kWorkspaceViewClass), m_workspaceBar);
    // The registry creates by class name and promises just a CViewBase. If nothing was made, or
    // the view is not a workspace tree, the cast gives null; the view is deleted (deleting null
    // does nothing) and Create fails, as later code uses m_workspace without a test.
    m_workspace = qobject_cast<CWorkspaceViewBase *>(tree);
    if (!m_workspace) {
        delete tree;
        return false;
    }
    m_workspaceBar->CreateView(m_workspace);
    m_workspace->OnInitialUpdate();
    m_workspaceBar->setMinimumWidth(220);

    m_messageBar = new CMyControlBar(QLatin1String(kMessageBarTitle), this);
    m_messageBar->EnableMessageList();
    m_messageBar->SetContextMenu(m_messageMenu);
    m_messageBar->setMinimumHeight(100);
    // From here on AddMessageLine can write into the bar from any thread, so this comes after the
    // message list has been enabled.
    SetMessageBar(m_messageBar);

    addDockWidget(Qt::LeftDockWidgetArea, m_workspaceBar);
    addDockWidget(Qt::BottomDockWidgetArea, m_messageBar);
    resizeDocks({m_workspaceBar}, {220}, Qt::Horizontal);
    resizeDocks({m_messageBar}, {160}, Qt::Vertical);

    QAction *workspace = m_workspaceBar->toggleViewAction();
    QAction *messages = m_messageBar->toggleViewAction();
    workspace->setText(tr("&Workspace"));
    messages->setText(tr("&Message Space"));
    // These two actions belong to the docks and show or hide them directly. They are entered in
    // m_actions by id but are not connected to OnCommand, unlike those from MakeAction.
    m_actions.insert(Cmd::ViewWorkspace, workspace);
    m_actions.insert(Cmd::ViewMessageSpace, messages);
    if (m_viewMenu) {
        m_viewMenu->addSeparator();
        m_viewMenu->addAction(workspace);
        m_viewMenu->addAction(messages);
    }

    // The first view: the dashboard.
    return m_views->SwitchView(QStringLiteral("CGeneralForm"));
}

// Ties a command id to an action: triggering it calls OnCommand with that id, and m_actions finds
// it again. A negative icon means none. The hash keeps one action per id, so making a second one
// for the same id hides the first from lookups, though both still trigger.
QAction *CMainFrame::MakeAction(int id, const QString &text, int icon)
{
    auto *action = new QAction(text, this);
    if (icon >= 0)
        action->setIcon(MakeAppIcon(AppIcon(icon)));
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_actions.insert(id, action);
    return action;
}

void CMainFrame::CreateMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->addAction(MakeAction(Cmd::Exit, tr("&Exit"), int(AppIcon::Exit)));

    QMenu *view = menuBar()->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("viewMenu"));
    m_viewMenu = view;
    view->addAction(MakeAction(Cmd::ViewGeneral, tr("&General"), int(AppIcon::Dashboard)));
    view->addAction(MakeAction(Cmd::ViewGroup, tr("G&roup"), int(AppIcon::Devices)));
    view->addAction(MakeAction(Cmd::ViewConfiguration, tr("&Configuration"), int(AppIcon::Templates)));
    view->addAction(MakeAction(Cmd::ViewFault, tr("&Fault"), int(AppIcon::Fault)));
    view->addAction(MakeAction(Cmd::ViewReport, tr("Re&port"), int(AppIcon::Report)));
    view->addAction(MakeAction(Cmd::ViewTool, tr("&Tool"), int(AppIcon::Tool)));

    QMenu *system = menuBar()->addMenu(tr("&System"));
    system->addAction(MakeAction(Cmd::UserManagement, tr("&User Management"), int(AppIcon::Users)));
    system->addAction(MakeAction(Cmd::SystemLog, tr("&System Log"), int(AppIcon::SystemLog)));
    system->addSeparator();
    system->addAction(MakeAction(Cmd::Options, tr("&Options"), int(AppIcon::Options)));

    QMenu *tools = menuBar()->addMenu(tr("&Tools"));
    tools->addAction(MakeAction(Cmd::TrapStart, tr("&Trap Start"), int(AppIcon::TrapStart)));
    tools->addAction(MakeAction(Cmd::TrapStop, tr("T&rap Stop"), int(AppIcon::TrapStop)));
    tools->addSeparator();
    tools->addAction(MakeAction(Cmd::Scan, tr("S&can"), int(AppIcon::Scan)));
    tools->addAction(MakeAction(Cmd::SysLogServer, tr("&SysLog Server")));

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    QAction *topics = MakeAction(Cmd::HelpTopics, tr("&Help Topics"));
    // F1 wherever the frame takes input; the program's CHelpKey serves the
    // windows the frame's shortcut cannot reach (device windows, dialogs).
    topics->setShortcut(QKeySequence::HelpContents);
    // With the application as context the shortcut works in the program's other windows too, not
    // only while the frame is active.
    topics->setShortcutContext(Qt::ApplicationShortcut);
    help->addAction(topics);
    help->addSeparator();
    help->addAction(MakeAction(Cmd::About, tr("&About Airwarden..."), int(AppIcon::About)));

    m_messageMenu = new QMenu(this);
    m_messageMenu->addAction(MakeAction(Cmd::ClearAllMessages, tr("Clear All")));
    m_messageMenu->addAction(MakeAction(Cmd::ClearMessage, tr("Clear this Item")));
    m_messageMenu->addAction(MakeAction(Cmd::SaveMessages, tr("Save to File"), int(AppIcon::Save)));
}

void CMainFrame::CreateToolBars()
{
    const QSize iconSize(32, 32);
    m_mainToolBar = addToolBar(QStringLiteral("Main"));
    m_mainToolBar->setObjectName(QStringLiteral("Main"));
    m_mainToolBar->setIconSize(iconSize);
    m_mainToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const int id : {Cmd::ViewGeneral, Cmd::ViewGroup, Cmd::ViewConfiguration, Cmd::ViewFault,
                         Cmd::ViewReport, Cmd::ViewTool})
        m_mainToolBar->addAction(m_actions.value(id));
    m_mainToolBar->addSeparator();
    m_mainToolBar->addAction(m_actions.value(Cmd::Options));
    m_mainToolBar->addAction(m_actions.value(Cmd::Scan));
    m_mainToolBar->addSeparator();
    m_mainToolBar->addAction(m_actions.value(Cmd::About));
    m_actions.value(Cmd::About)->setIconText(tr("About"));

    // A button that drops a menu down; with a command of its own a click on
    // the button runs it, else the click opens the menu.
    const auto dropDown = [this](QToolBar *bar, int id, const QString &text, int icon,
                                 const QList<std::pair<int, QString>> &items, bool command) {
        auto *menu = new QMenu(this);
        // An item whose id already has an action reuses it, so the same command is greyed or
        // enabled in every menu that shows it. Only an id seen for the first time gets a new
        // action with the item's text.
        for (const auto &[itemId, itemText] : items)
            menu->addAction(m_actions.value(itemId) ? m_actions.value(itemId) : MakeAction(itemId, itemText));
        // Commands for one device are greyed while the device view has
        // several selected (it tells the frame its count by notice).
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            const bool several = m_selectedDevices > 1 && CurrentViewName() == QLatin1String(kDeviceViewClass);
            for (const int single : kSingleDeviceCommands) {
                QAction *command = m_actions.value(single);
                if (command && menu->actions().contains(command))
                    command->setEnabled(!several);
            }
        });
        QAction *action = MakeAction(id, text, icon);
        action->setMenu(menu);
        bar->addAction(action);
        // MenuButtonPopup gives the button a separate arrow for the menu, so a click beside it
        // triggers the action; InstantPopup opens the menu on the click and the action is not
        // triggered.
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
            button->setPopupMode(command ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    };
    const auto categoryBar = [this, iconSize](int textId, const char *name) {
        QToolBar *bar = addToolBar(UserText(textId));
        bar->setObjectName(QLatin1String(name));
        bar->setIconSize(iconSize);
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Hidden until ShowCategoryToolBar picks it; all three category bars start this way.
        bar->hide();
        return bar;
    };

    // Each category's bar holds what the areas registered for it.
    const auto fill = [this, &dropDown](QToolBar *bar, int category) {
        // ToolBar returns a copy of the buttons at this moment. An area registered after the frame
        // was made therefore adds nothing to the bars.
        for (const AreaToolButton &button : CFrameAreas::Instance().ToolBar(category)) {
            if (button.separatorBefore)
                bar->addSeparator();
            if (button.menu.isEmpty()) {
                bar->addAction(MakeAction(button.id, tr(button.text), button.icon));
                continue;
            }
            QList<std::pair<int, QString>> items;
            for (const AreaMenuCommand &item : button.menu)
                items.append({item.id, tr(item.text)});
            dropDown(bar, button.id, tr(button.text), button.icon, items, button.clickRuns);
        }
    };
    m_groupToolBar = categoryBar(UserTextId::Group, "GroupBar");
    fill(m_groupToolBar, kNavGroup);
    m_configToolBar = categoryBar(UserTextId::MultiConfiguration, "ConfigBar");
    fill(m_configToolBar, kNavTemplates);
    m_faultToolBar = categoryBar(UserTextId::FaultManage, "FaultBar");
    fill(m_faultToolBar, kNavFault);
}

void CMainFrame::CreateStatusBar()
{
    auto *label = new QLabel(QStringLiteral("LogUser"), this);
    label->setMinimumWidth(40);
    m_userPane = new QLabel(this);
    statusBar()->addPermanentWidget(label);
    statusBar()->addPermanentWidget(m_userPane);
    statusBar()->showMessage(tr("Ready"));
}

// Level 0 is the administrator and level 2 the guest; level 1, for example, sets neither flag, so
// that user polls but cannot open user management or the system log. Run it again after anything
// it reads has changed, as the trap commands and OnOptions do: the actions do not update
// themselves.
void CMainFrame::UpdateUserFlags()
{
    const int level = m_host.UserLevel();
    m_adminCommands = level == 0;
    m_guest = level == 2;
    m_userPane->setText(m_host.UserName());
    for (const int id : {Cmd::UserManagement, Cmd::SystemLog})
        m_actions.value(id)->setEnabled(m_adminCommands && DialogRunners().contains(id));
    m_actions.value(Cmd::Options)->setEnabled(DialogRunners().contains(Cmd::Options));
    // Each command is greyed while its own state holds: after Trap Start only Trap Stop can be
    // chosen, and the other way round.
    m_actions.value(Cmd::TrapStart)->setEnabled(!m_trapStart);
    m_actions.value(Cmd::TrapStop)->setEnabled(!m_trapStop);
}

QString CMainFrame::FtpHomeFolder()
{
    return AppPaths::DataFile(QLatin1String(kFtpFolder));
}

void CMainFrame::StartFtpServer()
{
    const AppOptions &options = m_host.Options();
    CActionLog &log = m_host.Log();
    // The devices see the server's home folder: a folder of its own in the
    // data folder, never the program or data folder themselves.
    const QString home = FtpHomeFolder();
    AppPaths::MakePrivateFolder(home);
    // Copies a killed run left there go before any device logs in.
    const QDir homeDir(home);
    for (const QString &name : homeDir.entryList({QLatin1String(kUpgradeCopies)}, QDir::Dirs | QDir::Hidden))
        QDir(homeDir.filePath(name)).removeRecursively();
    // A port beyond 16 bits would be cut to another port that then "works".
    if (options.ftpPort < 1 || options.ftpPort > 65535) {
        ReportFtpServerFailure(QStringLiteral("FTP port %1 in the profile is not a port (1 to 65535)")
                                   .arg(options.ftpPort));
        return;
    }
    auto *server = new CFTPServer(this);
    server->Initialize();
    server->SetStatisticsInterval(kFtpStatisticsIntervalMs);
    server->SetFtpCallBack(&OnFtpActivity);
    server->SetHomeDir(home);
    server->SetPort(quint16(options.ftpPort));
    // The standing login: read-only, and only for a client on this
    // workstation (the devices get one-shot logins of their transfers).
    server->AddUser(options.ftpUserName, options.ftpPassword);
    // Start() returns 0 for a failure, the reverse of the common convention. Until it has
    // succeeded the server stays in the local pointer, so m_ftpServer is only set for a running
    // one.
    if (server->Start() != 0) {
        log.WriteLogFile(QLatin1String(kCategory), QStringLiteral("FTP Server Strat success"));
        g_ftpLog = &log;
        m_ftpServer = server;
        return;
    }
    // The reason has to be fetched before the delete, since it comes from the server object.
    const QString reason = server->LastError();
    delete server;
    ReportFtpServerFailure(reason);
}

// Tells a failure in three places: a box with a general text, the log, and the message bar with
// the exact reason. It uses m_messageBar without a test, so it may only run after CreateBars.
void CMainFrame::ReportFtpServerFailure(const QString &reason)
{
    CActionLog &log = m_host.Log();
    ModalSeam::Error(this, UserText(UserTextId::FtpServerFailed));
    log.WriteLogFile(QLatin1String(kCategory), QStringLiteral("FTP Server Strat failure"));
    log.WriteLogFile(QLatin1String(kCategory), reason);
    m_messageBar->AddMessage(reason, QColor(CMyControlBar::kErrorColor));
}

void CMainFrame::StartSysLogServer()
{
    CADODatabase *db = m_host.Database();
    if (!db)
        return;
    const int port = m_host.Options().syslogPort;
    if (port == 0)
        return;   // the profile turned the receiver off
    // The receiver is made once and kept, even when Start fails, so a later try from the menu
    // starts the same object again.
    if (!m_sysLog) {
        // The lambda gets a copy of the handle instead of the frame itself, so announcing a row
        // does not touch members of the frame.
        const WindowHandle frame = FrameWindow();
        // Each row is announced once committed; the notices stay in this
        // process and keep their order.
        auto announce = [frame](int id, int countBefore) {
            MessageWindows::PostMessage(frame, WM_SYSLOG_ROW, quintptr(id), qintptr(countBefore));
        };
        // Its reports (storing stopped or resumed, messages dropped) go to the
        // message bar and, from the receiver itself, to "log.txt".
        auto errorLine = [](const QString &text) { AddMessageLine(text, QColor(CMyControlBar::kErrorColor)); };
        m_sysLog = std::make_unique<CSysLogReceiver>(db, announce, errorLine, &m_host.Log());
    }
    // Both ways to fail, a port out of range and a Start that refuses, leave their text here and
    // share the report below. A successful start returns before it.
    QString error;
    if (port < 1 || port > 65535)
        error = QStringLiteral("SysLog server: port %1 in the profile is not a port (1 to 65535)").arg(port);
    else if (m_sysLog->Start(quint16(port), &error))
        return;
    m_host.Log().WriteLogFile(QLatin1String(kCategory), error);
    m_messageBar->AddMessage(error, QColor(CMyControlBar::kErrorColor));
}

// The menu command does one of three things: with port 0 it says that the receiver is off, with a
// stopped or missing receiver it tries to start it, and with a running one it shows the counts. It
// never stops the receiver.
void CMainFrame::OnSysLogServer()
{
    if (m_host.Options().syslogPort == 0) {
        m_messageBar->AddMessage(QStringLiteral("SysLog server: off (AdvanceSystem\\SyslogPort is 0)"),
                                 QColor(CMyControlBar::kInfoColor));
        return;
    }
    if (!m_sysLog || !m_sysLog->IsRunning()) {
        StartSysLogServer();
        return;
    }
    m_messageBar->AddMessage(QStringLiteral("SysLog server: UDP port %1, %2 messages received, %3 stored, %4 dropped")
                                 .arg(m_sysLog->Port())
                                 .arg(m_sysLog->Received())
                                 .arg(m_sysLog->Stored())
                                 .arg(m_sysLog->Lost()),
                             QColor(CMyControlBar::kInfoColor));
}

bool CMainFrame::LoadTaskline()
{
    m_taskline = std::make_unique<CTasklineDriver>();
    return m_taskline->Load(QDir(m_host.ProgramFolder()).filePath(QLatin1String(kDriverFolder)));
}

void CMainFrame::StartPollTimer()
{
    // An interval option below the floor, 0 included, is raised to kMinPollIntervalMs; a QTimer
    // with 0 would fire on every turn of the event loop. Starting a running timer begins its
    // interval again.
    m_pollTimer.start(qMax(kMinPollIntervalMs, m_host.Options().PollingIntervalMs()));
}

// The timers stop first so that no new round begins, then the producers of messages go, and the
// frame's own window goes last, because the syslog receiver and the polling service may still send
// to it while they finish. The flag makes a second call harmless and also keeps EnsurePolling from
// making a new service for a late message.
void CMainFrame::Shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_pollTimer.stop();
    m_reopenTimer.stop();
    m_inputWatch.stop();
    if (m_ftpServer) {
        m_ftpServer->Stop();
        delete m_ftpServer.data();
    }
    // Cleared after the server has stopped, so refusals reported up to its end still reach the
    // log.
    g_ftpLog = nullptr;
    m_hiddenWindow.reset();
    // Stores what was received before the frame's window goes.
    m_sysLog.reset();
    m_trapStop = true;
    m_trapStart = false;
    if (m_polling)
        m_polling->SetTrapStarted(false);
    if (m_taskline)
        m_taskline->Unload();
    m_poller.reset();
    m_trapReceiver.reset();
    // Waits for the poll's replies and stores what is queued.
    m_polling.reset();
    // The receiver and the polling service are gone by now, so their last lines could still be
    // shown. It must happen before the frame's child widgets, the bar among them, are deleted.
    SetMessageBar(nullptr);
    // The log was given this window's handle in Create; it is withdrawn before the window goes.
    m_host.Log().SetNoticeWindow(0);
    m_frameWindow.reset();
}

bool CMainFrame::SwitchView(const QString &name)
{
    return m_views->SwitchView(name);
}

CViewBase *CMainFrame::CurrentView() const
{
    return m_views->CurrentView();
}

QString CMainFrame::CurrentViewName() const
{
    return m_views->CurrentViewName();
}

// The single entry for messages to the frame's window. Syslog rows and configuration commands
// return the current view's answer, an accepted tree selection returns 1, and everything else
// returns 0, including messages without a case. It uses the message bar and views directly, so it
// belongs on the user-interface thread.
qintptr CMainFrame::OnMessage(const WindowMessage &message)
{
    switch (message.message) {
    case WM_COPYDATA:
        OnCopyData(message.copyData);
        return 0;
    case WM_MAINFRAME_NOTICE:
        OnMainFrameNotice(message.wParam, message.lParam);
        return 0;
    case WM_SYSLOG_ROW:
    case WM_CONFIG_COMMAND:
        return PassToCurrentView(message.message, message.wParam, message.lParam);
    case WM_CLIENT_POLL:
        OnClientPoll();
        return 0;
    case WM_START_TRAP_LISTENER:
        OnStartTrapListener();
        return 0;
    case WM_BASIC_CONFIG_POLL:
        OnBasicConfigPoll();
        return 0;
    case WM_DEVICE_POLL_NOW:
        PollDevices();
        return 0;
    case WM_NAV_SELECTION:
        // lParam is a pointer that is read during this call and not kept. The marker in wParam and
        // the null test are checked before it is cast.
        if (message.wParam != kNavSelectionWParam || !message.lParam)
            return 0;
        OnNavSelection(*reinterpret_cast<const NavSelection *>(message.lParam));
        return 1;
    case WM_COMMAND:
        OnCommand(int(message.wParam));
        return 0;
    case WM_ENABLE:
        SetInputTaken(message.wParam == 0);
        return 0;
    default:
        return 0;
    }
}

void CMainFrame::SetInputTaken(bool taken)
{
    // A plug-in's window takes the frame's input while it is open.
    setEnabled(!taken);
    if (taken) {
        m_inputWatch.start(kInputWatchMs);
        // A disabled frame hears no clicks; its window on screen still does.
        if (QWindow *own = windowHandle())
            own->installEventFilter(this);
    } else {
        m_inputWatch.stop();
    }
}

bool CMainFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::MouseButtonPress && !isEnabled()) {
        // The frame would come to the top, dead, over the window that holds
        // its input: that window comes forward instead.
        BringOtherWindowsForward();
        // True swallows the press, so it does not go on to the disabled frame's window.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::OnInputWatch()
{
    // A plug-in window that went without giving the input back (it failed
    // or forgot) must not leave the frame dead: with no other window of the
    // program shown, the frame takes input again.
    if (OtherShownWindows().isEmpty())
        SetInputTaken(false);
}

QList<QWidget *> CMainFrame::OtherShownWindows() const
{
    QList<QWidget *> others;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window == this)
            continue;
        // The frame's own floating bars and dialogs are not other windows.
        const QWidget *owner = window->parentWidget();
        // Climbs the parents until it meets this frame or runs out. A dialog whose parent is a
        // floating bar of the frame ends at the frame and is left out; a window without a parent,
        // or under a different top-level window, ends at null and is counted.
        while (owner && owner != this)
            owner = owner->parentWidget();
        if (!owner)
            others << window;
    }
    return others;
}

void CMainFrame::BringOtherWindowsForward()
{
    // The windows that belong to the frame (a plug-in's keeps above it) come
    // first; without such a window, every other window of the program.
    const QList<QWidget *> others = OtherShownWindows();
    QList<QWidget *> owned;
    for (QWidget *window : others) {
        // The transient parent is the window system's owner relation, which can exist without a
        // QWidget parent. That is why a window can be owned here and still be listed by
        // OtherShownWindows.
        if (window->windowHandle() && window->windowHandle()->transientParent() == windowHandle())
            owned << window;
    }
    // Every chosen window is raised and activated in turn, so the last one in the list ends up
    // active. A minimized one has to be restored first, as raising alone would not show it.
    for (QWidget *window : owned.isEmpty() ? others : owned) {
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        window->activateWindow();
    }
}

void CMainFrame::OnCopyData(const CopyDataRecord &data)
{
    switch (data.dwData) {
    case kCopyDataInfoShort:
    case kCopyDataInfoLine:
        m_messageBar->AddMessage(data.Text(), QColor(CMyControlBar::kInfoColor));
        break;
    case kCopyDataErrorLine:
        m_messageBar->AddMessage(data.Text(), QColor(CMyControlBar::kErrorColor));
        break;
    case kCopyDataRepaint:
        m_messageBar->update();
        break;
    default:
        break;
    }
}

// Known types read the record, and each tests it for null. Events and device states are unpacked
// into two numbers for the current view, so a device state arrives there with the state in wParam
// and the device id in lParam. An unknown type goes on with the record as it came, still a pointer
// or number that only the view can interpret.
void CMainFrame::OnMainFrameNotice(quintptr type, qintptr record)
{
    const auto *notice = reinterpret_cast<const MainFrameNotice *>(record);
    switch (type) {
    case kNoticeTextLine:
        if (notice)
            m_messageBar->AddMessage(notice->text, QColor(CMyControlBar::kInfoColor));
        break;
    case kNoticeNewEvent:
        if (notice)
            PassToCurrentView(WM_NEW_EVENT, quintptr(notice->first), notice->second);
        break;
    case kNoticeDeviceSelection:
        if (notice)
            m_selectedDevices = notice->first;
        break;
    case kNoticeDeviceState:
        if (notice)
            PassToCurrentView(WM_DEVICE_STATE, quintptr(notice->first), notice->second);
        break;
    default:
        PassToCurrentView(WM_VIEW_NOTICE, type, record);
        break;
    }
}

// Calls the view directly and returns its answer, so the view has finished with any pointer in
// lParam when this returns. Without a current view the message is lost and the answer is 0.
qintptr CMainFrame::PassToCurrentView(quint32 message, quintptr wParam, qintptr lParam)
{
    CViewBase *view = m_views->CurrentView();
    if (!view)
        return 0;
    WindowMessage m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return view->OnViewMessage(m);
}

// Dresses the selection as a copy-data message, with the kind as its number and the name as its
// text. It goes to whichever view is current now, so the switch to the target view has to come
// before the call.
void CMainFrame::SendSelectionToView(qintptr kind, const QString &text)
{
    CViewBase *view = m_views->CurrentView();
    if (!view)
        return;
    WindowMessage m;
    m.message = WM_COPYDATA;
    m.copyData = CopyDataRecord::FromText(kind, text);
    m.sender = FrameWindow();
    view->OnViewMessage(m);
}

void CMainFrame::ShowCategoryToolBar(QToolBar *toolBar)
{
    // At most one bar ends up visible. A null argument matches none of the three and so hides them
    // all.
    for (QToolBar *bar : {m_groupToolBar, m_configToolBar, m_faultToolBar})
        bar->setVisible(bar == toolBar);
}

// Each row links a command to a text and a tree category. The text serves as the view's name for
// SwitchView and as the selection told to the view, so Fault, for example, switches to the fault
// view, highlights the fault category, sends kSelectedFromMenu and shows the fault toolbar. The
// general view is told nothing.
void CMainFrame::OnViewMenu(int commandId)
{
    static const struct
    {
        int command;
        int textId;
        int kind;
    } kMenu[] = {
        {Cmd::ViewGeneral, UserTextId::General, kNavGeneral},
        {Cmd::ViewGroup, UserTextId::Group, kNavGroup},
        {Cmd::ViewConfiguration, UserTextId::MultiConfiguration, kNavTemplates},
        {Cmd::ViewFault, UserTextId::FaultManage, kNavFault},
        {Cmd::ViewReport, UserTextId::Report, kNavReport},
        {Cmd::ViewTool, UserTextId::Tool, kNavTool},
    };
    for (const auto &item : kMenu) {
        if (item.command != commandId)
            continue;
        const QString text = UserText(item.textId);
        // A refused switch leaves the highlight and the toolbars alone, so they keep matching the
        // view still on screen.
        if (!m_views->SwitchView(text))
            return;
        m_workspace->DropHighlightCategory(item.kind);
        if (item.kind != kNavGeneral)
            SendSelectionToView(kSelectedFromMenu, text);
        ShowCategoryToolBar(item.kind == kNavGroup       ? m_groupToolBar
                            : item.kind == kNavTemplates ? m_configToolBar
                            : item.kind == kNavFault     ? m_faultToolBar
                                                         : nullptr);
        return;
    }
}

// Works out three things from a click in the tree: the view to switch to, the selection to tell
// it, and the toolbar to show. Clicking a group at index 3 goes to the group view with
// kSelectedGroup and the group's name; index 0 sends kSelectedAllGroups instead. A category or an
// unlisted kind uses its own name as the view's name.
void CMainFrame::OnNavSelection(const NavSelection &selection)
{
    QString target = selection.name;
    qintptr dataKind = -1;     // -1: the view is told nothing
    QToolBar *toolBar = nullptr;
    if (selection.isCategory) {
        switch (selection.kind) {
        case kNavGroup:
            dataKind = kSelectedGroupCategory;
            toolBar = m_groupToolBar;
            break;
        case kNavFault:
            dataKind = kSelectedFault;
            toolBar = m_faultToolBar;
            break;
        // dataKind stays -1 here: the templates category switches the view and shows its toolbar,
        // but the view receives no selection.
        case kNavTemplates:
            toolBar = m_configToolBar;
            break;
        default:
            break;
        }
    } else {
        switch (selection.kind) {
        case kNavGroup:
            target = UserText(UserTextId::Group);
            dataKind = selection.index == 0 ? kSelectedAllGroups : kSelectedGroup;
            toolBar = m_groupToolBar;
            break;
        case kNavTemplates:
            target = UserText(UserTextId::MultiConfiguration);
            // For a template the index itself is the kind sent to the view: index 2 sends kind 2
            // with the template's name.
            dataKind = selection.index;
            toolBar = m_configToolBar;
            break;
        case kNavFault:
            target = UserText(UserTextId::FaultManage);
            dataKind = kSelectedFault;
            toolBar = m_faultToolBar;
            break;
        case kNavReport:
            // The item at index 0 opens the report view; the others are looked up as views under
            // their own names. Both are told kSelectedReport.
            if (selection.index == 0)
                target = UserText(UserTextId::Report);
            dataKind = kSelectedReport;
            break;
        default:
            break;
        }
    }
    // An item that names no view leaves the view, the toolbars and the view's
    // selection as they were.
    if (!m_views->SwitchView(target))
        return;
    if (dataKind != -1)
        SendSelectionToView(dataKind, selection.name);
    ShowCategoryToolBar(toolBar);
}

void CMainFrame::OnCommand(int id)
{
    // The areas' ranges are asked first, so an id that lies in one of them goes to the view even
    // if the switch below has a case for it.
    if (CFrameAreas::Instance().IsViewCommand(id)) {
        PassToCurrentView(WM_COMMAND, quintptr(id), 0);
        return;
    }
    switch (id) {
    case Cmd::ViewGeneral:
    case Cmd::ViewGroup:
    case Cmd::ViewConfiguration:
    case Cmd::ViewFault:
    case Cmd::ViewReport:
    case Cmd::ViewTool:
        OnViewMenu(id);
        break;
    case Cmd::UserManagement:
    case Cmd::SystemLog:
        // The greyed menu entry is not enough, because a command can also arrive as WM_COMMAND
        // without passing through an action. The flag and the registration are therefore tested
        // again here.
        if (m_adminCommands && DialogRunners().contains(id))
            DialogRunners().value(id)(this);
        break;
    case Cmd::Options:
        OnOptions();
        break;
    case Cmd::TrapStart:
        m_trapStart = true;
        m_trapStop = false;
        // Without a polling service only the two flags change. OnStartTrapListener relies on this
        // case too, so a listener that has started and the menu command leave the same state.
        if (m_polling)
            m_polling->SetTrapStarted(true);
        UpdateUserFlags();
        break;
    case Cmd::TrapStop:
        m_trapStop = true;
        m_trapStart = false;
        if (m_polling)
            m_polling->SetTrapStarted(false);
        UpdateUserFlags();
        break;
    case Cmd::Exit:
        close();
        break;
    case Cmd::SysLogServer:
        OnSysLogServer();
        break;
    case Cmd::Scan:
        StartProgram(QStringLiteral("probewave"));
        break;
    case Cmd::Mapwright:
        StartProgram(QStringLiteral("mapwright"));
        break;
    case Cmd::Floorcast:
        StartProgram(QStringLiteral("floorcast"));
        break;
    case Cmd::HelpTopics:
        OnHelpTopics();
        break;
    case Cmd::About:
        ModalSeam::Message(this, ModalSeam::Icon::Information,
                           QStringLiteral("Airwarden Version %1").arg(QApplication::applicationVersion()),
                           QMessageBox::Ok, tr("About Airwarden"));
        break;
    case Cmd::ClearAllMessages:
        m_messageBar->MessageList()->ResetContent();
        break;
    case Cmd::ClearMessage:
        m_messageBar->MessageList()->DeleteSelected();
        break;
    case Cmd::SaveMessages:
        OnSaveMessages();
        break;
    default:
        break;
    }
}

// Polling pauses while the dialog is open, so every way out after the stop must decide whether the
// timer runs again. A guest never gets it back, and neither does a polling method of 0.
void CMainFrame::OnOptions()
{
    const DialogRunner runner = DialogRunners().value(Cmd::Options);
    if (!runner)
        return;
    m_pollTimer.stop();
    // A copy, because ReloadOptions changes what the host's reference shows; with a reference the
    // comparisons below would find no difference.
    const AppOptions before = m_host.Options();
    if (runner(this) != QDialog::Accepted) {
        if (before.pollingMethod != 0 && !m_guest)
            StartPollTimer();
        return;
    }
    m_host.ReloadOptions();
    UpdateUserFlags();
    const AppOptions &after = m_host.Options();
    // The recorder takes the event-count limit at once, polling on or off.
    if (m_polling)
        m_polling->Recorder().SetEventCountNotice(after.eventCountNotice);
    // Started only after the reload, so that a changed interval takes effect at once.
    if (after.pollingMethod != 0 && !m_guest)
        StartPollTimer();
    if (after.netAdapters != before.netAdapters || after.ftpMethod != before.ftpMethod)
        ModalSeam::Information(this, UserText(UserTextId::RestartForChanges));
    if (after.language != before.language)
        ModalSeam::Information(this, UserText(UserTextId::RestartForChanges));
}

void CMainFrame::OnSaveMessages()
{
    QFileDialog dialog(this, tr("Save to File"), QString(), QStringLiteral("Log Files(*.*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    // Into the data folder the file is the owner's only, new or replaced.
    CDataFolderSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ModalSeam::Error(this, tr("%1 cannot be written: %2").arg(path, file.errorString()));
        return;
    }
    // Each line is written as UTF-8 and ends with CR and LF, on every platform.
    for (const QString &line : m_messageBar->MessageList()->Lines())
        file.write((line + QLatin1String("\r\n")).toUtf8());
    // A save that fails only at this point is reported with the file's own reason.
    if (!file.commit())
        ModalSeam::Error(this, tr("%1 cannot be written: %2").arg(path, file.errorString()));
}

void CMainFrame::StartProgram(const QString &fileName)
{
    const QString path = QDir(m_host.ProgramFolder()).filePath(fileName);
    // Detached, the program goes on running when this one ends. It is looked up in the program
    // folder and also gets that as its working folder.
    if (!QProcess::startDetached(path, {}, m_host.ProgramFolder()))
        ModalSeam::Error(this, tr("%1 cannot be started.").arg(path));
}

QString CMainFrame::HelpFile() const
{
    return UserGuide::File(m_host.ProgramFolder());
}

void CMainFrame::SetHelpViewer(HelpViewer viewer)
{
    UserGuide::SetViewer(std::move(viewer));
}

void CMainFrame::OnHelpTopics()
{
    UserGuide::Open(m_host.ProgramFolder(), this);
}

void CMainFrame::OnPollTimer()
{
    // The option is read at each tick, so a method other than 1 makes the tick do nothing even
    // while the timer runs. A tick during a discovery is skipped, not made up for later; the next
    // one comes a full interval after it.
    if (m_host.Options().pollingMethod == 1 && !IsDiscoveryRunning())
        PollDevices();
}

void CMainFrame::OnReopenTimer()
{
    CADODatabase *db = m_host.Database();
    if (!db)
        return;
    try {
        // Opens with the connection string the object already holds, so the settings stay the
        // same. A failure shows a box and leaves the timer running, so the next interval tries
        // again.
        db->Open(db->GetConnectionString());
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
    }
}

void CMainFrame::OnClientPoll()
{
    InfoPolls::RunClientPoll(m_host, *this);
}

// On success it goes through OnCommand, which sets the flags, tells the polling service and
// updates the menu in one place. On failure none of these change, and Trap Start stays available.
void CMainFrame::OnStartTrapListener()
{
    m_host.Log().WriteLogFile(QLatin1String(kCategory), QStringLiteral("Start trap event"));
    CPollingService *polling = EnsurePolling();
    if (!polling || !m_trapReceiver)
        return;
    if (polling->StartTrapListener(*m_trapReceiver, m_host.Options(), kTrapPort)) {
        OnCommand(Cmd::TrapStart);
        return;
    }
    // Nobody may be looking at the message bar (an unattended run): the
    // reason also goes to the log and to standard error.
    const QString problem = polling->LastTrapProblem();
    m_host.Log().WriteLogFile(QLatin1String(kCategory), problem);
    fprintf(stderr, "airwarden: %s\n", qPrintable(problem));
}

void CMainFrame::OnBasicConfigPoll()
{
    InfoPolls::RunBasicConfigPoll(m_host, *this);
}

void CMainFrame::PollDevices()
{
    if (CPollingService *polling = EnsurePolling())
        polling->PollDevices(m_host.Options(), m_host.PluginRegistry());
}

// Makes the service at the first call that needs it and hands out the same one afterwards. The
// result is null without a database or once Shutdown has begun, so every caller tests it. The
// options passed here are those of that first call; OnOptions hands over a later event-count limit
// by itself.
CPollingService *CMainFrame::EnsurePolling()
{
    if (!m_polling && !m_shutDown && m_host.Database())
        m_polling = std::make_unique<CPollingService>(m_host.Database(), FrameWindow(), this, m_host.Options(),
                                                      &m_host.Log());
    return m_polling.get();
}

// The current view is asked first, then the other views made so far, skipping the current one so
// that it does not ask twice. The first refusal ends the questions, and the host is asked only
// when every view has agreed. Accepting only lets the window close; the release of servers and
// timers happens in Shutdown.
void CMainFrame::closeEvent(QCloseEvent *event)
{
    CViewBase *view = m_views->CurrentView();
    bool agreed = !view || view->QueryFrameClose();
    // A hidden view may hold unsaved work too (the topology workspace).
    const QList<CViewBase *> made = m_views->MadeViews();
    for (auto it = made.begin(); agreed && it != made.end(); ++it)
        agreed = *it == view || (*it)->QueryFrameClose();
    if (!agreed || !m_host.CanCloseFrame()) {
        event->ignore();
        return;
    }
    event->accept();
}
