#pragma once

#include "app/core/action_log.h"
#include "app/core/app_options.h"
#include "app/core/main_frame.h"
#include "app/core/plugin_loader.h"

#include "app/core/view_base.h"

#include <QLockFile>
#include <QPointer>
#include <QString>

#include <memory>

class CADODatabase;
class CAirwardenDoc;
class CHelpKey;
class CViewBase;

// The application object: brings the program up in a fixed order, owns what
// the whole program shares (folders, the logged-in user, the options, the
// database connection, the plug-ins, the current view) and takes it all down
// again.
class CAirwardenApp : public CFrameHost
{
public:
    // The one application object of the process (null before and after).
    static CAirwardenApp *Instance();

    CAirwardenApp();
    ~CAirwardenApp() override;
    CAirwardenApp(const CAirwardenApp &) = delete;
    CAirwardenApp &operator=(const CAirwardenApp &) = delete;

    // Start-up; false ends the program (ExitInstance still runs). A
    // termination signal that came while a start-up question was open (the
    // log-in, a warning) ends start-up at the step it came in: the program
    // neither logs in, nor loads its modules, nor writes the action log.
    bool InitInstance();
    // Shut-down; undoes whatever start-up got to. Returns the exit code.
    int ExitInstance();
    // Before a shut-down the user did not choose (a termination signal):
    // cancels the firmware upgrades running in the plug-ins' command queues,
    // whose calls keep the user-interface thread until they end; each is
    // named in the log and the action log. Returns how many were running.
    int CancelFirmwareUpgrades();

    // Reads the options from the profile; returns 1. A stored secret that
    // cannot be deciphered is cleared, logged and reported once.
    int LoadParam();

    // HistoryTable row (user "" is the logged-in user).
    void AppLog(const QString &category, const QString &action, const QString &user = QString());
    // "log.txt" line.
    void WriteLogFile(const QString &category, const QString &action);

    CViewBase *GetCurrentView() const { return m_currentView; }

    // CFrameHost
    const AppOptions &Options() const override { return m_options; }
    void ReloadOptions() override;
    CADODatabase *Database() const override { return m_database.get(); }
    CActionLog &Log() override { return m_log; }
    QString UserName() const override { return m_userName; }
    int UserLevel() const override { return m_userLevel; }
    QString ProgramFolder() const override { return m_programFolder; }
    void SetCurrentView(CViewBase *view) override { m_currentView = view; }
    bool CanCloseFrame() override;

    // The program's document (loaded surveys, the automation object); null
    // before the frame is created and after shut-down.
    CAirwardenDoc *GetDocument() const { return m_document.get(); }

    CPluginRegistry &Plugins() { return m_plugins; }
    const CPluginRegistry *PluginRegistry() const override { return &m_plugins; }
    CMainFrame *MainFrame() const { return m_frame.get(); }
    bool IsSnmpStarted() const { return m_snmpStarted; }
    // The template library's dlopen handle, or null.
    void *TemplateLibrary() const { return m_templateLibrary; }
    // After shut-down: a template job was still inside a plug-in when its
    // bound ran out, so nothing was unloaded; the process must end without
    // running the libraries' destructors (_exit).
    bool DeviceJobsLeftRunning() const { return m_deviceJobsLeftRunning; }

private:
    bool LoadLanguage();
    bool IsOnlyInstance();
    bool OpenDatabase();
    bool StartSnmp();
    bool LogIn();
    // Whether a termination signal has come: start-up ends here (logged).
    bool StartUpCut();
    void LoadPlugins();
    void LoadTemplateLibrary();
    void CreateDocument();
    bool CreateMainFrame();
    void SetUser(const QString &name, int level);
    bool StopTemplateRuns();
    // A line of the program's ending: "log.txt" first, where a second
    // signal that ends the process at once finds it already written, then
    // the action log; a row the database refused (locked by another
    // program) is said in "log.txt".
    void LogEnding(const QString &line);
    void ShowError(const QString &text);

    QString m_programFolder;
    QString m_userName;
    int m_userLevel = 2;
    AppOptions m_options;
    CActionLog m_log;
    std::unique_ptr<CADODatabase> m_database;
    CPluginRegistry m_plugins;
    void *m_templateLibrary = nullptr;
    bool m_languageLoaded = false;
    bool m_snmpStarted = false;
    bool m_startUpCut = false;
    bool m_deviceJobsLeftRunning = false;
    std::unique_ptr<QLockFile> m_instanceLock;
    std::unique_ptr<CAirwardenDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    // F1 in every window, the login dialog's on.
    std::unique_ptr<CHelpKey> m_helpKey;
    QPointer<CViewBase> m_currentView;
    // Why the profile could not be read at start-up; empty when it could.
    QString m_profileProblem;
};

// Copies for code that does not reach the application object.
QString ProgramFolderPath();
QString LoggedInUserName();
