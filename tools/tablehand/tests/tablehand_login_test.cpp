// Tablehand's start and log-in against the MariaDB peer: the main program's
// UserTable, its administrator and the suite's profile.
#include "tablehand_fixture.h"

#include "common/login_check.h"
#include "common/password_hash.h"
#include "common/text_cipher.h"
#include "platform/ado_database.h"
#include "platform/app_paths.h"
#include "platform/profile.h"
#include "tools/tablehand/login_dlg.h"
#include "tools/tablehand/maintenance_dlg.h"
#include "tools/tablehand/tablehand_app.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <csignal>

namespace thtest {
namespace {

const QString kThAdminPassword = QStringLiteral("Adm1n pw");

struct LoginCase
{
    const char *name;
    const char *password;
    bool accepted;
    const char *message;   // what the user is told; nullptr: nothing
};

class TablehandLoginTest : public PeerTest
{
protected:
    void SetUp() override
    {
        PeerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_database = NewDatabase();
        Sql(QStringLiteral("CREATE DATABASE `%1`").arg(m_database));
        QString errors;
        ASSERT_EQ(m_peer.Client({m_database}, schematest::DistServerScript(), &errors), 0) << errors.toStdString();
        m_db.Open(m_peer.ConnectionText(m_database));
    }
    void TearDown() override
    {
        m_db.Close();
        PeerTest::TearDown();
    }

    void AddUser(const QString &name, const QVariant &stored, const QVariant &level)
    {
        m_db.Execute(QStringLiteral("INSERT INTO UserTable (UserName, Password, Privilege) VALUES (?, ?, ?)"),
                     {name, stored, level});
    }

    // Types the name and password, presses OK; the dialog's result and what
    // it said.
    std::pair<bool, QStringList> LogIn(CADODatabase *db, const QString &name, const QString &password)
    {
        MessageRecorder messages;
        CTablehandLoginDlg dialog(db, kThAdminPassword);
        dialog.findChild<QLineEdit *>(QStringLiteral("userNameEdit"))->setText(name);
        dialog.findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(password);
        dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        // Each refusal is a failure: the warning icon.
        EXPECT_EQ(messages.icons, QList<ModalSeam::Icon>(messages.texts.size(), ModalSeam::Icon::Warning));
        return {dialog.result() == QDialog::Accepted, messages.texts};
    }

    QString m_database;
    CADODatabase m_db;
};

TEST_F(TablehandLoginTest, UsersAreAdmittedAsTheMainProgramKeepsThem)
{
    AddUser(QStringLiteral("manager"), HashPassword(QStringLiteral("m-pw")), kLevelManager);
    AddUser(QStringLiteral("chief"), HashPassword(QStringLiteral("c-pw")), kLevelAdministrator);
    AddUser(QStringLiteral("plain"), QStringLiteral("p-pw"), kLevelManager);   // an old row in the clear
    AddUser(QStringLiteral("guest"), HashPassword(QStringLiteral("g-pw")), kLevelGuest);
    AddUser(QStringLiteral("o'brien"), HashPassword(QStringLiteral("o-pw")), kLevelManager);
    AddUser(QStringLiteral("nolevel"), HashPassword(QStringLiteral("n-pw")), QVariant());
    AddUser(QStringLiteral("admin"), QStringLiteral("row-pw"), kLevelGuest);   // never looked at

    const char *wrong = TablehandText::kWrongPassword;
    const char *unknown = TablehandText::kNoSuchUser;
    const char *guest = TablehandText::kGuestRefused;
    const LoginCase cases[] = {
        {"admin", "Adm1n pw", true, nullptr},
        {"admin", "row-pw", false, wrong},
        {"admin", "adm1n pw", false, wrong},
        // Another letter case is an ordinary name, looked up in UserTable
        // (whose names compare without regard to case).
        {"Admin", "Adm1n pw", false, wrong},
        {"Admin", "row-pw", false, guest},
        {"manager", "m-pw", true, nullptr},
        {"manager", "M-pw", false, wrong},
        {"manager", "", false, wrong},
        {"chief", "c-pw", true, nullptr},
        {"plain", "p-pw", true, nullptr},
        {"plain", "p-pw ", false, wrong},
        {"guest", "g-pw", false, guest},
        {"guest", "wrong", false, wrong},
        {"nobody", "m-pw", false, unknown},
        {"o'brien", "o-pw", true, nullptr},
        {"x' OR '1'='1", "x' OR '1'='1", false, unknown},
        {"nolevel", "n-pw", false, guest},   // a level that cannot be read admits nobody
    };
    for (const LoginCase &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        const auto [accepted, messages] = LogIn(&m_db, QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(messages, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
    }
    // The row kept in the clear was turned into a hash by its log-in.
    EXPECT_TRUE(IsPasswordHash(Query(QStringLiteral("SELECT Password FROM UserTable WHERE UserName='plain'"),
                                     m_database)));
}

// The administrator is not a row: it logs in where UserTable is missing.
TEST_F(TablehandLoginTest, TheAdministratorNeedsNoUserTable)
{
    Sql(QStringLiteral("DROP TABLE UserTable"), m_database);
    EXPECT_EQ(LogIn(&m_db, QStringLiteral("admin"), kThAdminPassword), std::make_pair(true, QStringList()));
    const auto [accepted, messages] = LogIn(&m_db, QStringLiteral("manager"), QStringLiteral("m-pw"));
    EXPECT_FALSE(accepted);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("UserTable"), Qt::CaseInsensitive))
        << messages.first().toStdString();
}

// A database that cannot answer lets nobody in but the administrator: the
// connection's account is dropped and its connection killed, so the
// statement fails and no new connection can be made.
TEST_F(TablehandLoginTest, ADatabaseThatCannotAnswerRefusesUsers)
{
    AddUser(QStringLiteral("manager"), HashPassword(QStringLiteral("m-pw")), kLevelManager);
    const QString account = QStringLiteral("thd%1").arg(m_database.mid(2));
    RootSql(QStringLiteral("CREATE USER '%1'@'127.0.0.1' IDENTIFIED BY 'down-pw'; GRANT SELECT ON `%2`.* TO "
                           "'%1'@'127.0.0.1'")
                .arg(account, m_database));
    CADODatabase db;
    db.Open(m_peer.ConnectionText(m_database) + QStringLiteral(";UID=%1;PWD=down-pw").arg(account));
    ASSERT_EQ(LogIn(&db, QStringLiteral("manager"), QStringLiteral("m-pw")), std::make_pair(true, QStringList()));

    RootSql(QStringLiteral("DROP USER '%1'@'127.0.0.1'").arg(account));
    for (const QString &id :
         Query(QStringLiteral("SELECT id FROM information_schema.processlist WHERE user='%1'").arg(account))
             .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        RootSql(QStringLiteral("KILL ") + id);
    const auto [accepted, messages] = LogIn(&db, QStringLiteral("manager"), QStringLiteral("m-pw"));
    EXPECT_FALSE(accepted);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(messages.first().isEmpty());
    EXPECT_NE(messages.first(), QLatin1String(TablehandText::kNoSuchUser));
    EXPECT_NE(messages.first(), QLatin1String(TablehandText::kWrongPassword));
    EXPECT_EQ(LogIn(&db, QStringLiteral("admin"), kThAdminPassword), std::make_pair(true, QStringList()));
}

// The start: the suite installed (its profile), the data source, the
// administrator password as the main program keeps it.
class TablehandStartTest : public PeerTest
{
protected:
    void WriteProfile(const QString &loginPassword, bool withPassword = true)
    {
        Profile profile(Profile::DefaultFilePath());
        profile.WriteProfileInt(QStringLiteral("Database"), QStringLiteral("bEnableMySQL"), 1);
        if (withPassword)
            profile.WriteProfileString(QStringLiteral("Database"), QStringLiteral("LoginPassword"), loginPassword);
    }
    void AddDataSource(const QString &database)
    {
        QFile file(m_odbc->Path());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(QStringLiteral("\n[AWD2MySQL]\nDriver=MariaDB Unicode\nSERVER=127.0.0.1\nUID=%1\nPWD=%2\nDATABASE=%3\n")
                       .arg(m_peer.user, m_peer.password, database)
                       .toUtf8());
    }
    // Start's outcome and its messages.
    std::pair<bool, QStringList> Start(QString *adminPassword = nullptr)
    {
        MessageRecorder messages;
        CTablehandApp app((QString()));
        const bool started = app.Start();
        if (adminPassword)
            *adminPassword = app.AdminPassword();
        // Each box of the start says why Tablehand cannot go on: the warning icon.
        EXPECT_EQ(messages.icons, QList<ModalSeam::Icon>(messages.texts.size(), ModalSeam::Icon::Warning));
        return {started, messages.texts};
    }
};

// The suite is installed, or has run, when its profile exists or the main
// program stands beside Tablehand; only a Tablehand alone is told to
// install it.
TEST_F(TablehandStartTest, OnlyATablehandWithoutTheSuiteIsToldToInstallIt)
{
    const QString database = NewDatabase();
    Sql(QStringLiteral("CREATE DATABASE `%1`").arg(database));
    AddDataSource(database);
    QTemporaryDir folder;
    AppPaths::SetProgramFolder(folder.path());
    const struct
    {
        const char *what;
        bool profile;
        const char *program;   // a file beside Tablehand, or none
        bool executable;
    } cases[] = {
        {"neither", false, nullptr, false},
        {"another program beside it", false, "mapwright", true},
        {"the main program's name, not a program", false, "airwarden", false},
        {"the main program beside it", false, "airwarden", true},
        {"the profile", true, nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Profile::DefaultFilePath());
        for (const QString &name : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.filePath(name));
        if (c.profile)
            WriteProfile(StoredSecret(kThAdminPassword));
        if (c.program) {
            const QString path = awtest::WriteFile(folder, QLatin1String(c.program), "#!/bin/sh\n");
            QFile::setPermissions(path, c.executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     : QFile::ReadOwner | QFile::WriteOwner);
        }
        const bool installed = c.profile || (c.program && c.executable && qstrcmp(c.program, "airwarden") == 0);
        EXPECT_EQ(CTablehandApp::SuiteInstalled(), installed);
        const auto [started, messages] = Start();
        EXPECT_EQ(started, installed);
        EXPECT_EQ(messages, installed ? QStringList() : QStringList{QString::fromLatin1(TablehandText::kNoSuite)});
    }
    AppPaths::SetProgramFolder(QString());
}

// A user who ran the main program once, on a fresh data folder, and closed
// it, then starts Tablehand as the README says: the program's first start
// made the profile, so Tablehand is not told to install the suite.
TEST_F(TablehandStartTest, AFirstStartAfterAPlainSessionIsNotToldToInstall)
{
    const QString database = NewDatabase();
    Sql(QStringLiteral("CREATE DATABASE `%1`").arg(database));
    AddDataSource(database);
    QTemporaryDir folder;
    AppPaths::SetProgramFolder(folder.path());
    ASSERT_FALSE(QFileInfo::exists(Profile::DefaultFilePath()));
    ASSERT_FALSE(CTablehandApp::SuiteInstalled());

    // The main program, started and closed at its log-in by nobody at the screen.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("AIRWARDEN_HOME"), m_home->Path());
    program.setProcessEnvironment(environment);
    program.start(QDir(QStringLiteral(AW_DIST_DIR)).filePath(QStringLiteral("airwarden")),
                  {QStringLiteral("--unattended")});
    ASSERT_TRUE(program.waitForFinished(120000)) << program.errorString().toStdString();
    EXPECT_TRUE(QFileInfo::exists(m_home->FilePath(QStringLiteral("log.txt"))));

    EXPECT_TRUE(CTablehandApp::SuiteInstalled());
    EXPECT_EQ(Start(), std::make_pair(true, QStringList()));
    AppPaths::SetProgramFolder(QString());
}

TEST_F(TablehandStartTest, AMissingDataSourceEndsTheStartWithTheDriversMessage)
{
    WriteProfile(StoredSecret(kThAdminPassword));
    const auto [started, messages] = Start();
    EXPECT_FALSE(started);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("AWD2MySQL"), Qt::CaseInsensitive)
                || messages.first().contains(QStringLiteral("data source"), Qt::CaseInsensitive))
        << messages.first().toStdString();
}

// A termination signal while a start-up question is open ends Tablehand:
// at the log-in nothing more opens; at the offer to put back the tables a
// restore that did not finish set aside, the offer closes unanswered, the
// tables stay as they are and the window closes. The signals' handlers go
// with the run.
TEST_F(TablehandStartTest, ATerminationSignalEndsTheStartUpQuestions)
{
    const QString database = NewDatabase();
    Sql(QStringLiteral("CREATE DATABASE `%1`").arg(database));
    QString errors;
    ASSERT_EQ(m_peer.Client({database}, schematest::DistServerScript(), &errors), 0) << errors.toStdString();
    const int tables = Tables(database).size();
    LeaveHalfRun(database);
    AddDataSource(database);
    WriteProfile(StoredSecret(kThAdminPassword));
    const QByteArray before = Dump(database);
    const QString offer = QString::fromUtf8(MaintenanceText::kKeptQuestion).arg(database).arg(tables);
    const struct
    {
        const char *what;
        bool atLogIn;
    } cases[] = {{"the log-in", true}, {"the offer to put the tables back", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList texts;
        int windows = 0;
        // The windows run for real; the signal comes while the question is open.
        const ModalSeam::Responder previous = ModalSeam::SetResponder([&](const ModalSeam::Request &request) -> int {
            if (auto *login = qobject_cast<CTablehandLoginDlg *>(request.dialog)) {
                if (c.atLogIn) {
                    ::raise(SIGTERM);
                    return login->exec();
                }
                login->findChild<QLineEdit *>(QStringLiteral("userNameEdit"))->setText(QStringLiteral("admin"));
                login->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(kThAdminPassword);
                login->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
                return login->result();
            }
            if (request.dialog) {
                ++windows;
                return request.dialog->exec();
            }
            texts << request.text;
            if (request.text != offer)
                return QMessageBox::Ok;
            ::raise(SIGTERM);
            QMessageBox box(QMessageBox::Question, request.title, request.text, request.buttons);
            return box.exec();
        });
        CTablehandApp app((QString()));
        EXPECT_EQ(app.Run(), 0);
        ModalSeam::SetResponder(previous);
        EXPECT_EQ(windows, c.atLogIn ? 0 : 1);
        EXPECT_EQ(texts, c.atLogIn ? QStringList() : QStringList{offer});
        EXPECT_EQ(Dump(database), before);
        struct sigaction now = {};
        ::sigaction(SIGTERM, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}

TEST_F(TablehandStartTest, TheAdministratorPasswordIsTheMainProgramsOne)
{
    const QString database = NewDatabase();
    Sql(QStringLiteral("CREATE DATABASE `%1`").arg(database));
    AddDataSource(database);
    struct
    {
        const char *name;
        QString stored;   // null: no entry in the profile
        bool started;
        QString password;
        QStringList messages;
    } const cases[] = {
        {"enciphered", StoredSecret(kThAdminPassword), true, kThAdminPassword, {}},
        {"empty", QStringLiteral(""), true, QStringLiteral(""), {}},
        {"none", QString(), true, BuiltInLoginPassword(), {}},
        {"undecipherable", QStringLiteral("XYZ"), false, QString(),
         {QString::fromLatin1(TablehandText::kPasswordLost)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Profile::DefaultFilePath());
        WriteProfile(c.stored, !c.stored.isNull());
        QString password;
        const auto [started, messages] = Start(&password);
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(messages, c.messages);
        if (c.started) {
            EXPECT_EQ(password, c.password);
        }
    }
    EXPECT_FALSE(BuiltInLoginPassword().isEmpty());
}

} // namespace
} // namespace thtest
