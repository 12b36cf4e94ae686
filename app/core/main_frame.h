#pragma once

#include "app/core/main_frame_protocol.h"
#include "platform/ftp_server.h"
#include "platform/message_window.h"

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class CActionLog;
class CADODatabase;
class CMyControlBar;
class CPluginRegistry;
class CPollingService;
class CSnmpRequest;
class CTasklineDriver;
class CViewBase;
class CViewSwitcher;
class CWorkspaceViewBase;
class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolBar;
class QUrl;
struct AppOptions;

// What the frame needs of the application object.
class CFrameHost
{
public:
    virtual ~CFrameHost() = default;
    virtual const AppOptions &Options() const = 0;
    // Reads the options again (after the option sheet closed with OK).
    virtual void ReloadOptions() = 0;
    virtual CADODatabase *Database() const = 0;
    virtual CActionLog &Log() = 0;
    virtual QString UserName() const = 0;
    virtual int UserLevel() const = 0;
    virtual QString ProgramFolder() const = 0;
    virtual void SetCurrentView(CViewBase *view) = 0;
    // Asked when the frame closes, after the current view agreed; false
    // keeps the frame open.
    virtual bool CanCloseFrame() { return true; }
    // The model plug-ins the device poll asks for their poll settings; null:
    // none, so no device is polled.
    virtual const CPluginRegistry *PluginRegistry() const { return nullptr; }
};

// The program's one top-level window and its switchboard: menus, toolbars,
// the workspace and message bars, the views in its centre, and the window to
// which every library, plug-in and callback reports (platform/message_window.h).
// Create() finishes start-up (FTP server, Taskline, the hidden message window
// "Airwarden", the SNMP objects, timers, the first polls); Shutdown() stops
// what it started.
class CSysLogReceiver;
class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    // Timer 3: the database connection is opened afresh this often.
    static constexpr int kDatabaseReopenMinutes = 240;
    // Whatever PollingInterval says, timed polls come at most this often.
    static constexpr int kMinPollIntervalMs = 1000;
    static constexpr int kFtpStatisticsIntervalMs = 10000;
    // While a plug-in window has taken the frame's input, the frame looks
    // this often whether that window is still there.
    static constexpr int kInputWatchMs = 500;

    explicit CMainFrame(CFrameHost &host, QWidget *parent = nullptr);
    ~CMainFrame() override;

    // The creation steps; false refuses the frame (start-up ends).
    bool Create();
    // Stops timers, the FTP server, Taskline and the SNMP objects, in that
    // order; the frame then receives no more messages.
    void Shutdown();

    // The frame's own window and the hidden "Airwarden" window whose parent
    // it is.
    WindowHandle FrameWindow() const;
    WindowHandle HiddenWindow() const;

    // Any thread: a line for the message bar of the running frame
    // (prefixed with the time); nothing when no frame runs.
    static void AddMessageLine(const QString &text, const QColor &color);

    // Dialogs that other parts of the program provide, by the command that
    // opens them (user management, the system log, the option sheet). A
    // runner returns QDialog::Accepted or Rejected. Commands without one stay
    // disabled.
    using DialogRunner = std::function<int(QWidget *parent)>;
    static void RegisterDialog(int commandId, DialogRunner runner);

    // The user guide the program ships (UserGuide): "&Help Topics" and F1
    // open it with the desktop's viewer (HelpViewer); a file that is missing
    // or that no viewer takes is named in a message.
    QString HelpFile() const;
    // Opens a file URL; true when a viewer took it. Tests set another one;
    // an empty one restores the desktop's (QDesktopServices).
    using HelpViewer = std::function<bool(const QUrl &)>;
    static void SetHelpViewer(HelpViewer viewer);

    // The view switch by display text or class name (CViewSwitcher).
    bool SwitchView(const QString &name);
    CViewSwitcher *Views() const { return m_views; }
    CViewBase *CurrentView() const;
    QString CurrentViewName() const;

    CMyControlBar *MessageBar() const { return m_messageBar; }
    CMyControlBar *WorkspaceBar() const { return m_workspaceBar; }
    CWorkspaceViewBase *Workspace() const { return m_workspace; }
    QToolBar *GroupToolBar() const { return m_groupToolBar; }
    QToolBar *ConfigToolBar() const { return m_configToolBar; }
    QToolBar *FaultToolBar() const { return m_faultToolBar; }
    // The action of a menu or toolbar command, or null.
    QAction *Action(int commandId) const { return m_actions.value(commandId); }

    const QTimer &PollTimer() const { return m_pollTimer; }
    const QTimer &ReopenTimer() const { return m_reopenTimer; }
    CFTPServer *FtpServer() const { return m_ftpServer; }
    // The home folder of the program's FTP server: a folder of its own in
    // the data folder.
    static QString FtpHomeFolder();
    CTasklineDriver *Taskline() const { return m_taskline.get(); }
    CSnmpRequest *Poller() const { return m_poller.get(); }
    CSnmpRequest *TrapReceiver() const { return m_trapReceiver.get(); }
    // The system-log receiver; null until it was started once.
    CSysLogReceiver *SysLogReceiver() const { return m_sysLog.get(); }
    // The device poll, trap events and their recorder (made on first use).
    CPollingService *Polling() const { return m_polling.get(); }
    bool IsTrapStarted() const { return m_trapStart; }
    bool IsTrapStopped() const { return m_trapStop; }
    bool AdminCommandsEnabled() const { return m_adminCommands; }
    bool IsGuest() const { return m_guest; }

protected:
    // The frame's answers to the poll messages and the poll timer. Their work
    // belongs to device polling, trap events and the client and
    // basic-configuration polls.
    virtual void OnClientPoll();
    virtual void OnStartTrapListener();
    virtual void OnBasicConfigPoll();
    virtual void PollDevices();

    void closeEvent(QCloseEvent *event) override;
    // A click on the frame while a plug-in window holds its input brings
    // that window forward.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qintptr OnMessage(const WindowMessage &message);
    void OnCopyData(const CopyDataRecord &data);
    void OnMainFrameNotice(quintptr type, qintptr record);
    qintptr PassToCurrentView(quint32 message, quintptr wParam, qintptr lParam);
    void OnNavSelection(const NavSelection &selection);
    void OnCommand(int id);
    void OnViewMenu(int commandId);
    void OnOptions();
    void OnSaveMessages();
    void OnPollTimer();
    void OnReopenTimer();
    // WM_ENABLE from a plug-in window: false while the window is open.
    void SetInputTaken(bool taken);
    void OnInputWatch();
    // Shown top-level windows that are not the frame's own (a plug-in's).
    QList<QWidget *> OtherShownWindows() const;
    void BringOtherWindowsForward();
    void StartProgram(const QString &fileName);
    void OnHelpTopics();
    void SendSelectionToView(qintptr kind, const QString &text);
    void ShowCategoryToolBar(QToolBar *toolBar);
    void UpdateUserFlags();
    void StartPollTimer();
    CPollingService *EnsurePolling();

    bool CreateBars();
    void CreateMenus();
    void CreateToolBars();
    void CreateStatusBar();
    void StartFtpServer();
    // The box, the log lines and the message-bar line of a server that did not start.
    void ReportFtpServerFailure(const QString &reason);
    bool LoadTaskline();
    // Starts the system-log receiver on the profile's port; a port it cannot
    // have gives one line in the message bar and the program runs on.
    void StartSysLogServer();
    void OnSysLogServer();
    QAction *MakeAction(int id, const QString &text, int icon = -1);

    CFrameHost &m_host;
    std::unique_ptr<MessageWindow> m_frameWindow;
    std::unique_ptr<MessageWindow> m_hiddenWindow;
    QStackedWidget *m_stack;
    CViewSwitcher *m_views;
    CMyControlBar *m_workspaceBar = nullptr;
    CMyControlBar *m_messageBar = nullptr;
    CWorkspaceViewBase *m_workspace = nullptr;
    QMenu *m_messageMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QToolBar *m_mainToolBar = nullptr;
    QToolBar *m_groupToolBar = nullptr;
    QToolBar *m_configToolBar = nullptr;
    QToolBar *m_faultToolBar = nullptr;
    QLabel *m_userPane = nullptr;
    QHash<int, QAction *> m_actions;

    QTimer m_pollTimer;     // timer 1
    QTimer m_reopenTimer;   // timer 3
    QTimer m_inputWatch;
    QPointer<CFTPServer> m_ftpServer;
    std::unique_ptr<CTasklineDriver> m_taskline;
    std::unique_ptr<CSnmpRequest> m_poller;
    std::unique_ptr<CSnmpRequest> m_trapReceiver;
    std::unique_ptr<CPollingService> m_polling;
    std::unique_ptr<CSysLogReceiver> m_sysLog;

    bool m_adminCommands = true;
    bool m_guest = false;
    // The device view's selected device count, as it last told the frame.
    int m_selectedDevices = 0;
    bool m_trapStart = false;
    bool m_trapStop = false;
    bool m_shutDown = false;
};

// True while a discovery runs: the timed device poll waits.
bool IsDiscoveryRunning();
void SetDiscoveryRunning(bool running);
