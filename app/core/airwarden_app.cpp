#include "app/core/airwarden_app.h"

#include "app/core/airwarden_doc.h"
#include "app/core/login_dlg.h"
#include "common/login_check.h"
#include "app/core/template_library.h"
#include "app/core/user_guide.h"
#include "app/core/user_texts.h"
#include "app/core/view_switcher.h"
#include "common/controls/modal_seam.h"
#include "common/nv_exception.h"
#include "common/process_ending.h"
#include "common/snmp/snmp_session.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/app_paths.h"
#include "platform/main_instance.h"
#include "platform/profile.h"
#include "platform/transfer_staging.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <dlfcn.h>

namespace {

constexpr char kSystem[] = "System";
constexpr char kLogIn[] = "LogIn";
constexpr char kLanguageFolder[] = "language";
constexpr char kPluginFolder[] = "plugins";
constexpr char kTemplateLibrary[] = "libmoldwork.so";
// How long shut-down gives the template runs' jobs that are inside a plug-in
// (a device that does not answer ends its job within the SNMP time-outs).
constexpr int kDeviceJobsBoundMs = 30000;

CAirwardenApp *g_app = nullptr;

// Tables that Tablehand set aside while it replaced the database's content
// and never got back mean that a restore or update did not end: the tables
// under the real names may hold only part of a load. The program runs on,
// but the user is told where the whole database waits. Returns the warning
// (empty: none) for the log.
QString KeptTablesWarning(CADODatabase &database, QString *lookupError)
{
    QStringList kept;
    try {
        kept = KeptTables(database);
    } catch (const CADOException &e) {
        *lookupError = QStringLiteral("Set-aside tables not looked for: ") + e.GetErrorText();
        return QString();
    }
    if (kept.isEmpty())
        return QString();
    return QStringLiteral("The database holds %1 table(s) that Tablehand set aside during a restore or update that "
                          "did not finish (%2...). The other tables may hold only part of what that run loaded. Start "
                          "Tablehand to put the set-aside tables back.")
        .arg(kept.size())
        .arg(QLatin1String(kKeptTablePrefix));
}

QMutex g_copiesMutex;
QString g_programFolder;
QString g_userName;

} // namespace

QString ProgramFolderPath()
{
    QMutexLocker locker(&g_copiesMutex);
    return g_programFolder;
}

QString LoggedInUserName()
{
    QMutexLocker locker(&g_copiesMutex);
    return g_userName;
}

CAirwardenApp *CAirwardenApp::Instance()
{
    return g_app;
}

CAirwardenApp::CAirwardenApp()
{
    g_app = this;
    // The log writes from any thread; its boxes show on the user-interface thread.
    m_log.SetErrorSink([this](const QString &text) {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ShowError(text);
        else
            QMetaObject::invokeMethod(QCoreApplication::instance(), [this, text] { ShowError(text); }, Qt::QueuedConnection);
    });
}

CAirwardenApp::~CAirwardenApp()
{
    ExitInstance();
    g_app = nullptr;
}

void CAirwardenApp::ShowError(const QString &text)
{
    ModalSeam::Error(m_frame.get(), text);
}

bool CAirwardenApp::InitInstance()
{
    m_programFolder = QDir::cleanPath(AppPaths::ProgramFolder());
    {
        QMutexLocker locker(&g_copiesMutex);
        g_programFolder = m_programFolder;
    }
    m_languageLoaded = LoadLanguage();
    m_helpKey = std::make_unique<CHelpKey>(m_programFolder);
    // Before anything is written: a second program on the same data folder
    // must leave the first one's files alone.
    if (!IsOnlyInstance()) {
        ShowError(UserText(UserTextId::AlreadyRunning));
        return false;
    }
    // The data folder is ours alone now: close what an older run left open
    // and drop the staging folders of a run that was killed.
    AppPaths::TightenDataFolder();
    CTransferStaging::RemoveLeftovers();
    m_log.DeleteLogFile();
    // The suite's tools take the profile for the installation: the first
    // start makes it, as an installation would. It holds stored secrets, so
    // every start keeps it its owner's only, also outside the data folder.
    const QString profilePath = Profile::Application().FilePath();
    if (!QFileInfo::exists(profilePath) && !Profile::Application().EnsureFile())
        WriteLogFile(QLatin1String(kSystem), QStringLiteral("The profile %1 cannot be made").arg(profilePath));
    else
        AppPaths::KeepFilePrivate(profilePath);

    WriteLogFile(QLatin1String(kSystem), QStringLiteral("LoadParam"));
    LoadParam();
    if (StartUpCut())
        return false;
    WriteLogFile(QLatin1String(kSystem), QStringLiteral("Init database"));
    if (!OpenDatabase())
        return false;
    AppLog(QLatin1String(kSystem), QStringLiteral("System startup"));
    WriteLogFile(QLatin1String(kSystem), QStringLiteral("System startup"));
    // The SNMP session binds to every local address; no adapter is chosen.
    WriteLogFile(QLatin1String(kSystem), QStringLiteral("InitNetAdapter"));
    WriteLogFile(QLatin1String(kSystem), QStringLiteral("Init snmplibrary"));
    if (!StartSnmp())
        return false;
    WriteLogFile(QLatin1String(kSystem), QStringLiteral("Ready logIn"));
    if (!LogIn()) {
        StartUpCut();
        return false;
    }
    if (StartUpCut())
        return false;

    WriteLogFile(QLatin1String(kLogIn), QStringLiteral("Login Success"));
    AppLog(QLatin1String(kLogIn), QStringLiteral("Load Module"));
    WriteLogFile(QLatin1String(kLogIn), QStringLiteral("Load Module"));
    LoadPlugins();
    if (StartUpCut())
        return false;
    WriteLogFile(QLatin1String(kLogIn), QStringLiteral("Load config templates"));
    LoadTemplateLibrary();
    if (StartUpCut() || !CreateMainFrame() || StartUpCut())
        return false;
    // The template view's windows carry the templates' schedule timers: they
    // are made now, hidden, so that a schedule runs without the view having
    // been opened first.
    if (m_templateLibrary)
        m_frame->Views()->Prepare(QStringLiteral("CConfigView"));
    m_frame->showMaximized();
    return true;
}

bool CAirwardenApp::StartUpCut()
{
    if (m_startUpCut || !ProcessEnding::HasBegun())
        return m_startUpCut;
    m_startUpCut = true;
    WriteLogFile(QLatin1String(kSystem), QStringLiteral("Start-up ended by a termination signal"));
    return true;
}

bool CAirwardenApp::LoadLanguage()
{
    const int language = Profile::Application().GetProfileInt(
        QLatin1String(OptionKey::AdvanceSystem), QLatin1String(OptionKey::Language), 0);
    if (language != 0)
        return false;
    return LoadUserTextCatalogue(QDir(m_programFolder).filePath(QLatin1String(kLanguageFolder)));
}

// Held in the data folder while a program runs on it: a second program on
// the same data folder stops at start-up.
bool CAirwardenApp::IsOnlyInstance()
{
    auto lock = std::make_unique<QLockFile>(MainInstance::LockFilePath());
    // Only a lock whose program has ended counts as stale, however old.
    lock->setStaleLockTime(0);
    bool taken = false;
    {
        // QLockFile takes no mode: the lock is the owner's only from its creation.
        AppPaths::OwnerOnlyCreation ownerOnly;
        taken = lock->tryLock(0);
    }
    if (!taken)
        return false;
    m_instanceLock = std::move(lock);
    return true;
}

int CAirwardenApp::LoadParam()
{
    OptionProblems problems;
    m_options = ReadOptions(Profile::Application(), &problems);
    // Defaults in place of a profile that cannot be read: said in the log
    // now and in the message bar once the frame stands.
    m_profileProblem = problems.unreadableProfile;
    if (!m_profileProblem.isEmpty())
        WriteLogFile(QLatin1String(kSystem), m_profileProblem);
    for (const QString &value : std::as_const(problems.undecipherable))
        WriteLogFile(QLatin1String(kSystem),
                     QStringLiteral("%1 cannot be deciphered and is cleared").arg(value));
    if (!problems.undecipherable.isEmpty())
        ModalSeam::Message(m_frame.get(), ModalSeam::Icon::Warning, UserText(UserTextId::ResetSecrets));
    m_log.SetCountLimit(m_options.appLogCountNotice);
    return 1;
}

void CAirwardenApp::ReloadOptions()
{
    LoadParam();
    SetUser(m_userName, m_userLevel);
}

bool CAirwardenApp::OpenDatabase()
{
    const QString connection = m_options.enableMySQL == 1
                                   ? QStringLiteral("dsn=") + m_options.dataSource
                                   : CADODatabase::EmbeddedConnectionText();
    auto database = std::make_unique<CADODatabase>();
    try {
        database->Open(connection);
        if (database->GetBackend() == CADODatabase::Backend::Embedded)
            EnsureEmbeddedSchema(*database);
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
        return false;
    }
    m_database = std::move(database);
    m_log.SetDatabase(m_database.get());
    return true;
}

bool CAirwardenApp::StartSnmp()
{
    try {
        // The engine's boot counter lives in the data folder.
        InitSnmpSession(QString(), QString());
    } catch (const CNVException &e) {
        ShowError(e.GetErrorText());
        return false;
    }
    m_snmpStarted = true;
    return true;
}

bool CAirwardenApp::LogIn()
{
    // Automatic login needs a stored user: without one the program would run
    // as a nameless user that no password ever let in.
    if (m_options.enableLog != 0 && !m_options.defaultUser.trimmed().isEmpty()) {
        SetUser(m_options.defaultUser, m_options.defaultUserLevel);
    } else {
        CLoginDlg dialog({m_database.get(), m_options.loginPassword, &m_log});
        if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
            return false;
        SetUser(dialog.UserName(), dialog.UserLevel());
    }
    QString lookupError;
    const QString warning = KeptTablesWarning(*m_database, &lookupError);
    if (!lookupError.isEmpty())
        WriteLogFile(QLatin1String(kLogIn), lookupError);
    if (!warning.isEmpty()) {
        WriteLogFile(QLatin1String(kLogIn), warning);
        ModalSeam::Message(m_frame.get(), ModalSeam::Icon::Warning, warning);
    }
    return true;
}


void CAirwardenApp::SetUser(const QString &name, int level)
{
    m_userName = name;
    m_userLevel = name == QLatin1String(kAdminUserName) ? kLevelAdministrator : level;
    m_log.SetUserName(name);
    QMutexLocker locker(&g_copiesMutex);
    g_userName = name;
}

void CAirwardenApp::LoadPlugins()
{
    CPluginRegistry::Reporter reporter;
    reporter.loadFailed = [this](const QString &fileName) {
        ShowError(UserText(UserTextId::LoadModuleFailed).replace(QLatin1String("%s"), fileName));
    };
    reporter.log = [this](const QString &line) { WriteLogFile(QLatin1String(kLogIn), line); };
    reporter.missingExports = reporter.log;
    const Profile modelFile(ModelOptionsFilePath());
    m_plugins.LoadPlugins(QDir(m_programFolder).filePath(QLatin1String(kPluginFolder)), m_options,
                          modelFile, reporter);
}

// The template library is optional: without it the program runs without the
// configuration templates.
void CAirwardenApp::LoadTemplateLibrary()
{
    const QString path = QDir(m_programFolder).filePath(QLatin1String(kTemplateLibrary));
    if (!QFile::exists(path))
        return;
    m_templateLibrary = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (m_templateLibrary) {
        const TemplateLibraryEntries entries = ResolveTemplateLibraryEntries(m_templateLibrary);
        if (!entries.missing.isEmpty())
            WriteLogFile(QLatin1String(kLogIn), QStringLiteral("The template library lacks %1")
                                                    .arg(entries.missing.join(QStringLiteral(", "))));
        return;
    }
    WriteLogFile(QLatin1String(kLogIn), QString::fromLocal8Bit(dlerror()));
    ShowError(UserText(UserTextId::LoadTemplatesFailed));
}

// The document comes before the frame. Without a session bus the program
// runs on without its automation object.
void CAirwardenApp::CreateDocument()
{
    m_document = std::make_unique<CAirwardenDoc>();
    QString problem;
    if (!m_document->RegisterActiveObject(&problem))
        WriteLogFile(QLatin1String(kSystem), QStringLiteral("Automation not registered: ") + problem);
    else if (m_document->IsWaitingForName())
        WriteLogFile(QLatin1String(kSystem),
                     QStringLiteral("Automation waits for the bus name %1, which another program holds")
                         .arg(QLatin1String(CAirwardenDoc::kAutomationService)));
}

bool CAirwardenApp::CanCloseFrame()
{
    return !m_document || m_document->CanCloseFrame();
}

bool CAirwardenApp::CreateMainFrame()
{
    CreateDocument();
    m_frame = std::make_unique<CMainFrame>(*this);
    if (m_frame->Create()) {
        if (!m_profileProblem.isEmpty())
            MessageWindows::SendTextLine(m_frame->FrameWindow(), kCopyDataErrorLine, m_profileProblem);
        return true;
    }
    m_frame.reset();
    return false;
}

void CAirwardenApp::AppLog(const QString &category, const QString &action, const QString &user)
{
    m_log.AppLog(category, action, user);
}

void CAirwardenApp::WriteLogFile(const QString &category, const QString &action)
{
    m_log.WriteLogFile(category, action);
}

// No template job starts any more; those inside a plug-in get the bound to
// end. Each run cut short is named in the log and the action log. False
// when a job still runs inside a plug-in.
bool CAirwardenApp::StopTemplateRuns()
{
    if (!m_templateLibrary)
        return true;
    const LibMoldworkStopFn stop = ResolveTemplateLibraryEntries(m_templateLibrary).stop;
    if (!stop)
        return true;
    MoldworkStopReport report;
    const bool joined = stop(kDeviceJobsBoundMs, &report) == 1 && report.joined;
    for (const MoldworkCutRun &run : std::as_const(report.cut)) {
        const QString line = QStringLiteral("Template run \"%1\" cut by shut-down: %2 of %3 device(s) reached")
                                 .arg(run.name)
                                 .arg(run.reached)
                                 .arg(run.total);
        LogEnding(line);
    }
    if (!joined)
        WriteLogFile(QLatin1String(kSystem),
                     QStringLiteral("Template jobs still inside a plug-in after %1 s: the plug-ins stay loaded")
                         .arg(kDeviceJobsBoundMs / 1000));
    return joined;
}

int CAirwardenApp::CancelFirmwareUpgrades()
{
    int cancelled = 0;
    for (const PluginRecord &record : m_plugins.Records()) {
        const PlugUpFirCallBackFn cancel = record.exports.upFirCallBack;
        if (!cancel || cancel() != 1)
            continue;
        ++cancelled;
        const QString line = QStringLiteral("Firmware upgrade of the %1 devices cut by shut-down").arg(record.model);
        LogEnding(line);
    }
    return cancelled;
}

void CAirwardenApp::LogEnding(const QString &line)
{
    WriteLogFile(QLatin1String(kSystem), line);
    if (!m_log.AppLog(QLatin1String(kSystem), line))
        WriteLogFile(QLatin1String(kSystem), QStringLiteral("The action log could not store \"%1\"").arg(line));
}

int CAirwardenApp::ExitInstance()
{
    // First, while the database and the frame still stand: every thread that
    // may run plug-in code ends before any plug-in is freed (the frame's
    // shut-down ends the polls, the command queue and the kick-off).
    if (!m_deviceJobsLeftRunning)
        m_deviceJobsLeftRunning = !StopTemplateRuns();
    if (m_frame) {
        m_frame->Shutdown();
        m_frame.reset();
    }
    m_helpKey.reset();
    m_document.reset();
    m_currentView = nullptr;
    // A program that stopped at the instance test owns none of the files.
    if (m_instanceLock) {
        // The last line of the log, after what the action log could not store.
        // A start-up a signal cut writes nothing more to the database: it
        // may hold only part of a load (the log-in's warning of set-aside
        // tables was open).
        if (!m_startUpCut && !m_log.AppLog(QLatin1String(kSystem), QStringLiteral("System close")))
            WriteLogFile(QLatin1String(kSystem), QStringLiteral("The action log could not store \"System close\""));
        WriteLogFile(QLatin1String(kSystem), QStringLiteral("System close"));
        QFile::remove(QDir(AppPaths::DataFile(QLatin1String(kPluginFolder)))
                          .filePath(QLatin1String(kSnmpBootCounterFile)));
    }
    m_log.SetDatabase(nullptr);
    if (m_database) {
        m_database->Close();
        m_database.reset();
    }
    if (m_deviceJobsLeftRunning) {
        // A job inside a plug-in would crash on its freed code; the process
        // ends without unloading anything (main).
        m_plugins.Abandon();
        m_templateLibrary = nullptr;
    }
    // The template library holds the plug-ins' handles: it goes first, in
    // the reverse order of loading.
    if (m_templateLibrary) {
        dlclose(m_templateLibrary);
        m_templateLibrary = nullptr;
    }
    m_plugins.Unload();
    if (m_snmpStarted) {
        ExitSnmpSession();
        m_snmpStarted = false;
    }
    if (m_languageLoaded) {
        UnloadUserTextCatalogue();
        m_languageLoaded = false;
    }
    m_instanceLock.reset();
    return 0;
}
