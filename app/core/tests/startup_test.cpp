#include "app/core/airwarden_app.h"

#include "common/login_check.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/user_texts.h"
#include "app/core/view_registry.h"
#include "app/core/main_frame.h"
#include "app/widgets/color_list_box.h"
#include "app/widgets/my_control_bar.h"
#include "app_test_support.h"
#include "common/password_hash.h"
#include "common/snmp/snmp_session.h"
#include "common/text_cipher.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/app_paths.h"
#include "platform/profile.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QUdpSocket>
#include <QTimer>

#include <algorithm>
#include <csignal>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

const QString kStartupAdminPassword = QStringLiteral("Adm1n-pw");

// The log lines of a start-up with automatic login, up to the running frame.
const QStringList kStartupLines = {
    QStringLiteral("System|LoadParam"),
    QStringLiteral("System|Init database"),
    QStringLiteral("System|System startup"),
    QStringLiteral("System|InitNetAdapter"),
    QStringLiteral("System|Init snmplibrary"),
    QStringLiteral("System|Ready logIn"),
    QStringLiteral("LogIn|Login Success"),
    QStringLiteral("LogIn|Load Module"),
    QStringLiteral("LogIn|Load config templates"),
    QStringLiteral("System|Automation not registered: no session bus"),
    QStringLiteral("MainForm|FTP Server Strat success"),
    QStringLiteral("MainForm|Load ZEMP Driver"),
    QStringLiteral("MainForm|initial the ZEMP CmdQueue "),
    QStringLiteral("MainForm|The initial complete"),
};

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        RegisterCoreViews(CViewRegistry::Instance());
        apptest::UseFreeFtpPort();
        apptest::WriteOption(QStringLiteral("Database"), QStringLiteral("LoginPassword"),
                             EncryptString(kStartupAdminPassword, SuiteCipherKeyTable()));
    }

    void AutoLogin(const QString &user, int level)
    {
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("EnableLog"), 1);
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUser"), user);
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUserLevel"), level);
    }

    QStringList Log() const { return apptest::LogLines(home.FilePath(QStringLiteral("log.txt"))); }

    // A server database of the suite's tables on the peer, opened on `db`,
    // and the profile's data source naming it (the program uses it when
    // bEnableMySQL is 1).
    static void MakeServerDatabase(const QString &dsn, const QString &name, CADODatabase &db)
    {
        {
            CADODatabase server;
            server.Open(QStringLiteral("dsn=") + dsn);
            server.Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
            server.Execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(name));
        }
        db.Open(QStringLiteral("dsn=%1;Database=%2").arg(dsn, name));
        apptest::LoadServerSchema(db);
        apptest::WriteOption(QStringLiteral("Database"), QStringLiteral("DataSource"),
                             QStringLiteral("%1;Database=%2").arg(dsn, name));
    }
    static void DropServerDatabase(const QString &dsn, const QString &name)
    {
        CADODatabase server;
        server.Open(QStringLiteral("dsn=") + dsn);
        server.Execute(QStringLiteral("DROP DATABASE `%1`").arg(name));
    }
    // Two tables as a restore by Tablehand that did not finish leaves them:
    // set aside, and new ones under their names.
    static void SetTwoTablesAside(CADODatabase &db)
    {
        db.Execute(QStringLiteral(
            "RENAME TABLE DeviceTable TO `~kept~DeviceTable`, bigGroupTable TO `~kept~bigGroupTable`"));
        db.Execute(QStringLiteral("CREATE TABLE DeviceTable LIKE `~kept~DeviceTable`"));
        db.Execute(QStringLiteral("CREATE TABLE bigGroupTable LIKE `~kept~bigGroupTable`"));
    }
    QProcessEnvironment ProgramEnvironment() const { return apptest::ProgramEnvironment(home.Path()); }

    awtest::TempHome home;
    apptest::ProgramFolder program;
    // The same start-up wherever the tests run; the automation tests bring
    // their own bus.
    apptest::NoSessionBus noBus;
};

// Types a name and password into the login dialog until one is accepted.
std::function<int(QDialog *)> LoginWith(QList<std::pair<QString, QString>> attempts)
{
    return [attempts](QDialog *dialog) {
        for (const auto &[name, password] : attempts) {
            dialog->findChild<QLineEdit *>(QStringLiteral("userNameEdit"))->setText(name);
            dialog->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(password);
            dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
            if (dialog->result() == QDialog::Accepted)
                return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
}

} // namespace

TEST_F(StartupTest, AFreshDataFolderStartsAndShutsDownInOrder)
{
    AutoLogin(QStringLiteral("admin"), 2);
    apptest::ModalRecorder modal;
    {
        CAirwardenApp app;
        ASSERT_TRUE(app.InitInstance()) << modal.Messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Log(), kStartupLines);
        EXPECT_EQ(apptest::HistoryRows(*app.Database()),
                  (QStringList{QStringLiteral("System||System startup"), QStringLiteral("LogIn|admin|Load Module")}));
        // DefaultUserLevel does not count for "admin".
        EXPECT_EQ(app.UserName(), QStringLiteral("admin"));
        EXPECT_EQ(app.UserLevel(), kLevelAdministrator);
        EXPECT_EQ(LoggedInUserName(), QStringLiteral("admin"));
        EXPECT_EQ(ProgramFolderPath(), QDir::cleanPath(program.Path()));
        ASSERT_NE(app.MainFrame(), nullptr);
        EXPECT_TRUE(app.MainFrame()->isVisible());
        EXPECT_TRUE(app.MainFrame()->windowState() & Qt::WindowMaximized);
        EXPECT_NE(app.GetCurrentView(), nullptr);
        EXPECT_EQ(app.GetCurrentView(), app.MainFrame()->CurrentView());
        EXPECT_TRUE(app.IsSnmpStarted());
        EXPECT_TRUE(IsSnmpSessionRunning());
        EXPECT_EQ(FindMainFrameWindow(), app.MainFrame()->FrameWindow());
        EXPECT_TRUE(modal.Messages().isEmpty()) << modal.Messages().join(QLatin1Char('\n')).toStdString();
        ASSERT_NE(app.MainFrame()->FtpServer(), nullptr);

        app.ExitInstance();
        EXPECT_EQ(Log(), kStartupLines + QStringList{QStringLiteral("System|System close")});
        CADODatabase db;
        db.Open(CADODatabase::EmbeddedConnectionText());
        EXPECT_EQ(apptest::HistoryRows(db).last(), QStringLiteral("System|admin|System close"));
        EXPECT_EQ(app.MainFrame(), nullptr);
        EXPECT_EQ(FindMainFrameWindow(), 0u);
        EXPECT_FALSE(IsSnmpSessionRunning());
        EXPECT_EQ(app.Database(), nullptr);
    }
    // The data folder is free again.
    CAirwardenApp again;
    EXPECT_TRUE(again.InitInstance());
}

TEST_F(StartupTest, TheLoginDialogDecidesTheUser)
{
    apptest::ModalRecorder modal(LoginWith({{QStringLiteral("admin"), QStringLiteral("wrong")},
                                            {QStringLiteral("admin"), kStartupAdminPassword}}));
    CAirwardenApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.UserName(), QStringLiteral("admin"));
    EXPECT_EQ(app.UserLevel(), kLevelAdministrator);
    const QStringList log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("LogIn|Login failure")));
    EXPECT_LT(log.indexOf(QStringLiteral("System|Ready logIn")), log.indexOf(QStringLiteral("LogIn|Dialog initializtion complete")));
    EXPECT_LT(log.indexOf(QStringLiteral("LogIn|Login failure")), log.indexOf(QStringLiteral("LogIn|Login Success")));
    EXPECT_TRUE(apptest::HistoryRows(*app.Database()).contains(QStringLiteral("LogIn|admin|Login failure")));
}

TEST_F(StartupTest, AUserRowLogsInWithItsLevel)
{
    {
        CADODatabase db;
        db.Open(CADODatabase::EmbeddedConnectionText());
        EnsureEmbeddedSchema(db);
        db.Execute(QStringLiteral("INSERT INTO UserTable (UserName, Password, Privilege) VALUES (?, ?, ?)"),
                   {QStringLiteral("night shift"), HashPassword(QStringLiteral("n1ght"), 1000), kLevelGuest});
    }
    apptest::ModalRecorder modal(LoginWith({{QStringLiteral("night shift"), QStringLiteral("n1ght")}}));
    CAirwardenApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.UserLevel(), kLevelGuest);
    // A guest gets no timers and no start-up polls.
    EXPECT_TRUE(app.MainFrame()->IsGuest());
    EXPECT_FALSE(app.MainFrame()->PollTimer().isActive());
    EXPECT_FALSE(app.MainFrame()->ReopenTimer().isActive());
}

// Automatic login switched on with no user stored (or a blank one): the
// login dialog asks, as on a first start.
TEST_F(StartupTest, AutomaticLoginWithoutAUserShowsTheLoginDialog)
{
    for (const QString &stored : {QString(), QStringLiteral("  ")}) {
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("EnableLog"), 1);
        if (!stored.isNull())
            apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUser"), stored);
        int dialogs = 0;
        const auto login = LoginWith({{QStringLiteral("admin"), kStartupAdminPassword}});
        apptest::ModalRecorder modal([&](QDialog *dialog) {
            ++dialogs;
            return login(dialog);
        });
        CAirwardenApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(dialogs, 1) << "stored user \"" << stored.toStdString() << '"';
        EXPECT_EQ(app.UserName(), QStringLiteral("admin"));
        EXPECT_EQ(app.UserLevel(), kLevelAdministrator);
        EXPECT_TRUE(Log().contains(QStringLiteral("LogIn|Dialog initializtion complete")));
        app.ExitInstance();
    }
}

TEST_F(StartupTest, CancellingTheLoginEndsStartUpQuietly)
{
    apptest::ModalRecorder modal;   // cancels every dialog
    CAirwardenApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(modal.Messages().isEmpty());
    EXPECT_EQ(app.MainFrame(), nullptr);
    EXPECT_EQ(Log().mid(0, 7), kStartupLines.mid(0, 6) + QStringList{QStringLiteral("LogIn|Dialog initializtion complete")});
    EXPECT_FALSE(Log().contains(QStringLiteral("LogIn|Login Success")));
}

// Each step that fails shows its text and ends start-up cleanly.
TEST_F(StartupTest, ADatabaseThatCannotBeOpenedEndsStartUp)
{
    AutoLogin(QStringLiteral("admin"), 0);
    apptest::WriteOption(QStringLiteral("Database"), QStringLiteral("bEnableMySQL"), 1);
    apptest::WriteOption(QStringLiteral("Database"), QStringLiteral("DataSource"), QStringLiteral("aw_no_such_source"));
    apptest::ModalRecorder modal;
    CAirwardenApp app;
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(modal.Messages().size(), 1);
    EXPECT_FALSE(modal.Messages()[0].isEmpty());
    EXPECT_EQ(app.Database(), nullptr);
    EXPECT_EQ(Log(), kStartupLines.mid(0, 2));
    app.ExitInstance();
    EXPECT_EQ(Log(), kStartupLines.mid(0, 2) + QStringList{QStringLiteral("System|System close")});
}

TEST_F(StartupTest, AnSnmpSessionThatCannotStartEndsStartUp)
{
    AutoLogin(QStringLiteral("admin"), 0);
    // The boot counter cannot be written where a folder stands in its way.
    QDir(home.Path()).mkdir(QLatin1String(kSnmpBootCounterFile));
    apptest::ModalRecorder modal;
    CAirwardenApp app;
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(modal.Messages().size(), 1);
    EXPECT_TRUE(modal.Messages()[0].contains(QStringLiteral("(NvSNMP++)"))) << modal.Messages()[0].toStdString();
    EXPECT_FALSE(app.IsSnmpStarted());
    EXPECT_EQ(Log(), kStartupLines.mid(0, 5));
}

TEST_F(StartupTest, WithoutATasklineDriverTheFrameIsRefused)
{
    AutoLogin(QStringLiteral("admin"), 0);
    apptest::ProgramFolder noDriver(false);
    apptest::ModalRecorder modal;
    CAirwardenApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(modal.Count(UserText(UserTextId::LoadDriverFailed)), 1);
    EXPECT_EQ(app.MainFrame(), nullptr);
    EXPECT_EQ(FindMainFrameWindow(), 0u);
    EXPECT_EQ(Log().last(), QStringLiteral("MainForm|Load Driver failure"));
}

// Plug-ins and the template library that cannot be loaded are told about,
// and start-up goes on.
TEST_F(StartupTest, BrokenPluginsAndTemplateLibraryDoNotStopStartUp)
{
    AutoLogin(QStringLiteral("admin"), 0);
    program.AddTestPlugins({QStringLiteral("a_good"), QStringLiteral("b_no_caps")});
    for (const QString &name : {QStringLiteral("plugins/broken.plx"), QStringLiteral("libmoldwork.so")}) {
        QFile file(program.FilePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a library");
    }
    apptest::ModalRecorder modal;
    CAirwardenApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(modal.Count(QStringLiteral("Load the module:broken.plx fail")), 1);
    EXPECT_EQ(modal.Count(UserText(UserTextId::LoadTemplatesFailed)), 1);
    ASSERT_EQ(app.Plugins().Records().size(), 1);
    EXPECT_EQ(app.Plugins().Records()[0].model, QStringLiteral("TRV-TEST"));
    EXPECT_EQ(app.TemplateLibrary(), nullptr);
}

TEST_F(StartupTest, ATemplateLibraryThatIsMissingIsNoError)
{
    AutoLogin(QStringLiteral("admin"), 0);
    apptest::ModalRecorder modal;
    CAirwardenApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(modal.Count(UserText(UserTextId::LoadTemplatesFailed)), 0);
}

TEST_F(StartupTest, AnUndecipherableSecretIsReportedOnceAndCleared)
{
    AutoLogin(QStringLiteral("admin"), 0);
    apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("PublicString"), QStringLiteral("XYZ"));
    apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("PrivateString"), QStringLiteral("12"));
    apptest::ModalRecorder modal;
    CAirwardenApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(modal.Count(UserText(UserTextId::ResetSecrets)), 1);
    EXPECT_EQ(app.Options().publicString, QString());
    EXPECT_EQ(app.Options().privateString, QString());
    const QStringList log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("System|Option\\PublicString cannot be deciphered and is cleared")));
    EXPECT_TRUE(log.contains(QStringLiteral("System|Option\\PrivateString cannot be deciphered and is cleared")));
}

// The catalogue of "language/" serves only while AdvanceSystem\Language is 0.
TEST_F(StartupTest, TheLanguageOptionDecidesOnTheCatalogue)
{
    AutoLogin(QStringLiteral("admin"), 0);
    QDir(program.Path()).mkdir(QStringLiteral("language"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(AW_TEST_CATALOGUE),
                            program.FilePath(QStringLiteral("language/airwarden_de.qm"))));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    apptest::ModalRecorder modal;
    {
        CAirwardenApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(UserText(UserTextId::General), QStringLiteral("Übersicht"));
        app.ExitInstance();
    }
    EXPECT_EQ(UserText(UserTextId::General), QStringLiteral("General"));
    apptest::WriteOption(QStringLiteral("AdvanceSystem"), QStringLiteral("Language"), 1);
    {
        CAirwardenApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(UserText(UserTextId::General), QStringLiteral("General"));
    }
    QLocale::setDefault(QLocale::c());
}

// In-process, a second application object on the same data folder stops at
// the instance test and writes nothing.
TEST_F(StartupTest, ASecondInstanceOnTheSameDataFolderIsRefused)
{
    AutoLogin(QStringLiteral("admin"), 0);
    apptest::ModalRecorder modal;
    auto first = std::make_unique<CAirwardenApp>();
    ASSERT_TRUE(first->InitInstance());
    QFile log(home.FilePath(QStringLiteral("log.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray before = log.readAll();
    log.close();
    {
        CAirwardenApp second;
        EXPECT_FALSE(second.InitInstance());
        second.ExitInstance();
    }
    EXPECT_EQ(modal.Count(QStringLiteral("Another Airwarden is running!")), 1);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), before);
}

// The real program twice, as two processes: the second shows its refusal and
// leaves the first one's log alone; a program on another data folder runs.
TEST_F(StartupTest, ASecondProgramProcessIsRefused)
{
    AutoLogin(QStringLiteral("admin"), 0);
    const QString program = QStringLiteral(AW_DIST_DIR "/airwarden");
    const QProcessEnvironment env = ProgramEnvironment();

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {QStringLiteral("--unattended")});
    ASSERT_TRUE(first.waitForStarted(10000));
    const QString logPath = home.FilePath(QStringLiteral("log.txt"));
    // The frame's start-up ends with the trap listener's start (posted).
    ASSERT_TRUE(awtest::PumpUntil([&] { return Log().contains(QStringLiteral("MainForm|Start trap event")); }, 20000))
        << first.readAllStandardError().toStdString();
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray before = log.readAll();
    log.close();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {QStringLiteral("--unattended")});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("Another Airwarden is running!"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray after = log.readAll();
    log.close();
    // The first one may still add its trap listener's outcome (the port can
    // be held by another test); nothing else may have been added.
    ASSERT_TRUE(after.startsWith(before));
    for (const QByteArray &line : after.mid(before.size()).split('\n')) {
        if (!line.trimmed().isEmpty()) {
            EXPECT_TRUE(line.contains("\tMainForm\t\tUDP port 162 ")) << line.toStdString();
        }
    }

    // Another data folder is another installation.
    awtest::TempHome otherHome;
    QProcessEnvironment otherEnv = env;
    otherEnv.insert(QStringLiteral("AIRWARDEN_HOME"), otherHome.Path());
    QFile::copy(home.FilePath(QStringLiteral("Airwarden.conf")), otherHome.FilePath(QStringLiteral("Airwarden.conf")));
    QProcess other;
    other.setProcessEnvironment(otherEnv);
    other.start(program, {QStringLiteral("--unattended"), QStringLiteral("--quit-when-shown")});
    ASSERT_TRUE(other.waitForFinished(20000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    EXPECT_TRUE(other.readAllStandardOutput().startsWith("frame-shown "));

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));
}

// A termination signal ends the real program in its shut-down order, as
// File > Exit does: the close is logged and stored, and the data folder is
// left free for the next start.
TEST_F(StartupTest, TerminationSignalsEndTheProgramInOrder)
{
    AutoLogin(QStringLiteral("admin"), 0);
    const QString program = QStringLiteral(AW_DIST_DIR "/airwarden");
    const QProcessEnvironment env = ProgramEnvironment();
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        QFile::remove(home.FilePath(QStringLiteral("log.txt")));
        QProcess running;
        running.setProcessEnvironment(env);
        running.start(program, {QStringLiteral("--unattended")});
        ASSERT_TRUE(running.waitForStarted(10000));
        ASSERT_TRUE(awtest::PumpUntil([&] { return Log().contains(QStringLiteral("MainForm|Start trap event")); }, 20000))
            << running.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(pid_t(running.processId()), number), 0);
        ASSERT_TRUE(running.waitForFinished(20000));
        EXPECT_EQ(running.exitStatus(), QProcess::NormalExit) << running.readAllStandardError().toStdString();
        EXPECT_EQ(running.exitCode(), 0);
        ASSERT_FALSE(Log().isEmpty());
        EXPECT_EQ(Log().last(), QStringLiteral("System|System close"));
        CADODatabase db;
        db.Open(CADODatabase::EmbeddedConnectionText());
        EXPECT_EQ(apptest::HistoryRows(db).last(), QStringLiteral("System|admin|System close"));
    }
}

// A profile that cannot be read gives the defaults, and says so once in the
// log and in the message bar, naming the file.
TEST_F(StartupTest, AnUnreadableProfileIsNamedInTheLogAndTheMessageBar)
{
    const QString profile = home.FilePath(QStringLiteral("Airwarden.conf"));
    ASSERT_TRUE(QFile::remove(profile));
    ASSERT_TRUE(QDir().mkpath(profile));
    apptest::ModalRecorder modal(LoginWith({{QStringLiteral("admin"), DefaultSecret::LoginPassword()}}));
    CAirwardenApp app;
    ASSERT_TRUE(app.InitInstance()) << modal.Messages().join(QLatin1Char('\n')).toStdString();
    const QStringList named = Log().filter(profile);
    ASSERT_EQ(named.size(), 1) << Log().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(named[0].contains(QStringLiteral("is a folder"))) << named[0].toStdString();
    CColorListBox *messages = app.MainFrame()->MessageBar()->MessageList();
    messages->Model()->Flush();
    QStringList lines;
    for (int i = 0; i < messages->GetCount(); ++i)
        lines << messages->GetText(i);
    EXPECT_EQ(lines.filter(profile).size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
}

// A trap port held by another program (another Airwarden, a trap daemon) is
// said in the log and on standard error, where an unattended run looks.
TEST_F(StartupTest, ATrapPortInUseIsNamedInTheLogAndOnStandardError)
{
    QUdpSocket holder;
    if (!holder.bind(QHostAddress::AnyIPv4, 162))
        GTEST_SKIP() << "port 162 cannot be bound here: " << holder.errorString().toStdString();
    AutoLogin(QStringLiteral("admin"), 0);
    const QProcessEnvironment env = ProgramEnvironment();
    QProcess running;
    running.setProcessEnvironment(env);
    running.start(QStringLiteral(AW_DIST_DIR "/airwarden"), {QStringLiteral("--unattended")});
    ASSERT_TRUE(running.waitForStarted(10000));
    const auto inUse = [&] { return Log().filter(QStringLiteral("UDP port 162 is in use")); };
    EXPECT_TRUE(awtest::PumpUntil([&] { return !inUse().isEmpty(); }, 20000)) << Log().join(QLatin1Char('\n')).toStdString();
    running.terminate();
    ASSERT_TRUE(running.waitForFinished(20000));
    EXPECT_EQ(inUse().size(), 1);
    EXPECT_TRUE(running.readAllStandardError().contains("UDP port 162 is in use"));
}


// The profile stands for the installation (Tablehand looks for it): a first
// start that finds none makes it, empty and its owner's only, before the
// log-in; the session's own values go on being written to it. Every start
// keeps it its owner's only.
TEST_F(StartupTest, AFirstStartMakesTheProfileOwnerOnly)
{
    awtest::UsualUmask usual;
    QTemporaryDir xdg;
    const struct
    {
        const char *what;
        bool underHome;   // AIRWARDEN_HOME set: the profile in the data folder
    } cases[] = {{"AIRWARDEN_HOME", true}, {"the XDG folders", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<apptest::ScopedEnv> home, config, data;
        if (!c.underHome) {
            home = std::make_unique<apptest::ScopedEnv>("AIRWARDEN_HOME", QByteArray());
            config = std::make_unique<apptest::ScopedEnv>("XDG_CONFIG_HOME", QFile::encodeName(xdg.filePath("config")));
            data = std::make_unique<apptest::ScopedEnv>("XDG_DATA_HOME", QFile::encodeName(xdg.filePath("data")));
        }
        const QString profile = Profile::DefaultFilePath();
        QFile::remove(profile);
        ASSERT_FALSE(QFileInfo::exists(profile));
        // The built-in administrator password: nothing in the profile.
        apptest::ModalRecorder modal(LoginWith({{QStringLiteral("admin"), BuiltInLoginPassword()}}));
        {
            CAirwardenApp app;
            ASSERT_TRUE(app.InitInstance()) << modal.Messages().join(QLatin1Char('\n')).toStdString();
        }
        ASSERT_TRUE(QFileInfo(profile).isFile());
        EXPECT_EQ(awtest::ModeBits(profile), 0600);
        EXPECT_EQ(awtest::ModeBits(QFileInfo(profile).absolutePath()), 0700);
        EXPECT_EQ(Profile(profile).ReadProblem(), QString());
        if (!c.underHome)
            EXPECT_EQ(profile, xdg.filePath("config/Norvale/Airwarden.conf"));

        // Opened to all meanwhile (copied back from a backup, say): the next
        // start closes it again, inside the data folder or not.
        ASSERT_TRUE(QFile::setPermissions(profile, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        apptest::ModalRecorder again(LoginWith({{QStringLiteral("admin"), BuiltInLoginPassword()}}));
        {
            CAirwardenApp app;
            ASSERT_TRUE(app.InitInstance()) << again.Messages().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(awtest::ModeBits(profile), 0600);
    }
}

// Tables Tablehand set aside while it replaced the server database's tables,
// and never got back, mean a restore or update that did not finish: the log-in
// warns and names Tablehand, and the program runs on. The embedded database
// is never asked (Tablehand works on server databases only).
TEST_F(StartupTest, KeptTablesOfTheServerDatabaseAreNamedAtLogIn)
{
    AW_REQUIRE_PEER(dsn, "AW_TEST_MARIADB_DSN");
    const QString name = QStringLiteral("awkept_%1").arg(QCoreApplication::applicationPid());
    CADODatabase db;
    MakeServerDatabase(dsn, name, db);
    AutoLogin(QStringLiteral("admin"), 0);
    const auto warnings = [&](bool server) {
        apptest::WriteOption(QStringLiteral("Database"), QStringLiteral("bEnableMySQL"), server ? 1 : 0);
        apptest::ModalRecorder modal;
        CAirwardenApp app;
        EXPECT_TRUE(app.InitInstance()) << modal.Messages().join(QLatin1Char('\n')).toStdString();
        app.ExitInstance();
        return modal.Messages().filter(QStringLiteral("Tablehand"));
    };
    EXPECT_EQ(warnings(true), QStringList());

    SetTwoTablesAside(db);
    const QStringList said = warnings(true);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().startsWith(QStringLiteral("The database holds 2 table(s) that Tablehand set aside")))
        << said.first().toStdString();
    EXPECT_TRUE(said.first().endsWith(QStringLiteral("Start Tablehand to put the set-aside tables back.")));
    EXPECT_TRUE(Log().contains(QStringLiteral("LogIn|") + said.first()));
    EXPECT_EQ(warnings(false), QStringList());

    db.Close();
    DropServerDatabase(dsn, name);
}

// A termination signal while a start-up question is open (the log-in's
// warning of set-aside tables, the warning of secrets that cannot be
// deciphered) ends the real program there, with status 0: it neither logs
// in, nor loads its modules, nor writes to the database again (which may
// hold only part of a load).
TEST_F(StartupTest, ASignalWhileAStartUpQuestionIsOpenEndsTheProgramThere)
{
    AW_REQUIRE_PEER(dsn, "AW_TEST_MARIADB_DSN");
    const QString name = QStringLiteral("awcut_%1").arg(QCoreApplication::applicationPid());
    CADODatabase db;
    MakeServerDatabase(dsn, name, db);
    SetTwoTablesAside(db);
    AutoLogin(QStringLiteral("admin"), 0);
    const struct
    {
        const char *what;
        bool server;      // the program's database is the server's
        int signal;
        const char *shown;   // the log line written as the question opens
    } cases[] = {
        {"the warning of set-aside tables", true, SIGTERM, "LogIn|The database holds 2 table(s)"},
        {"the warning of set-aside tables", true, SIGHUP, "LogIn|The database holds 2 table(s)"},
        {"the warning of secrets that cannot be deciphered", false, SIGINT,
         "System|Option\\PublicString cannot be deciphered"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", signal " + std::to_string(c.signal));
        apptest::WriteOption(QStringLiteral("Database"), QStringLiteral("bEnableMySQL"), c.server ? 1 : 0);
        if (!c.server)
            apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("PublicString"), QStringLiteral("XYZ"));
        QFile::remove(home.FilePath(QStringLiteral("log.txt")));
        const QStringList history = apptest::HistoryRows(db);
        QProcess running;
        running.setProcessEnvironment(ProgramEnvironment());
        running.start(QStringLiteral(AW_DIST_DIR "/airwarden"), QStringList());
        ASSERT_TRUE(running.waitForStarted(10000));
        const auto shown = [&] {
            const QStringList lines = Log();
            return std::any_of(lines.begin(), lines.end(),
                               [&](const QString &line) { return line.startsWith(QLatin1String(c.shown)); });
        };
        ASSERT_TRUE(awtest::PumpUntil(shown, 20000))
            << Log().join(QLatin1Char('\n')).toStdString() << running.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(pid_t(running.processId()), c.signal), 0);
        ASSERT_TRUE(running.waitForFinished(20000));
        EXPECT_EQ(running.exitStatus(), QProcess::NormalExit) << running.readAllStandardError().toStdString();
        EXPECT_EQ(running.exitCode(), 0);
        const QStringList log = Log();
        EXPECT_TRUE(log.contains(QStringLiteral("System|Start-up ended by a termination signal")))
            << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("LogIn|Login Success")));
        EXPECT_FALSE(log.contains(QStringLiteral("LogIn|Load Module")));
        EXPECT_EQ(log.last(), QStringLiteral("System|System close"));
        if (c.server) {
            EXPECT_EQ(apptest::HistoryRows(db), history + QStringList{QStringLiteral("System||System startup")});
        } else {
            EXPECT_FALSE(log.contains(QStringLiteral("System|Init database")));
        }
    }
    db.Close();
    DropServerDatabase(dsn, name);
}
