// The restore on a MariaDB server of each test's own, whose global settings
// the test may change: what the objects a restored file makes can do when
// they run (events the scheduler starts, procedures another account calls,
// a trigger), a right PUBLIC holds beyond the database, and a server whose
// SQL mode reads quotes and backslashes otherwise.
#include "tablehand_fixture.h"

#include "tools/tablehand/client_tools.h"
#include "tools/tablehand/database_account.h"
#include "tools/tablehand/database_probe.h"
#include "tools/tablehand/maintenance_dlg.h"
#include "tools/tablehand/maintenance_text.h"
#include "tools/tablehand/replace_checks.h"
#include "tools/tablehand/replace_plan.h"
#include "tools/tablehand/server_grants.h"
#include "tools/tablehand/tool_run.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

namespace thtest {
namespace {

constexpr int kOwnRunMs = 120000;
// The account of a database alone each test makes on its server.
constexpr char kOwnDbUser[] = "dbuser";
constexpr char kOwnDbPassword[] = "dbuser-pw";

QString OwnText(const char *text)
{
    return QString::fromUtf8(text);
}

class TablehandOwnServerTest : public PeerTest
{
protected:
    void SetUp() override
    {
        PeerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_tools = ClientToolPaths::Find();
        ASSERT_TRUE(m_tools.has_value());
    }
    void TearDown() override
    {
        m_dialog.reset();
        m_server.reset();
        PeerTest::TearDown();
    }

    // Starts the test's server with `options` and opens the window on it,
    // logged in as the server's administrator.
    void StartServer(const QStringList &options)
    {
        m_server = std::make_unique<OwnServer>(m_home->FilePath(QStringLiteral("server")));
        QString why;
        ASSERT_TRUE(m_server->Start(&why, options)) << why.toStdString();
        m_dialog = std::make_unique<CMaintenanceDlg>(QStringLiteral(AW_DIST_DIR));
        m_dialog->SetMainProgramProbe([] { return false; });
        Field("serverEdit", m_server->Address());
        LogIn(QLatin1String(OwnServer::kUser), QLatin1String(OwnServer::kPassword));
    }
    void LogIn(const QString &user, const QString &password)
    {
        Field("userEdit", user);
        Field("passwordEdit", password);
    }
    void Field(const char *name, const QString &text)
    {
        m_dialog->findChild<QLineEdit *>(QLatin1String(name))->setText(text);
    }
    // Presses the button and waits until the command has ended; what the
    // window said.
    QStringList Press(const char *button)
    {
        MessageRecorder messages;
        m_dialog->findChild<QPushButton *>(QLatin1String(button))->click();
        EXPECT_TRUE(awtest::PumpUntil([this] { return !m_dialog->IsBusy(); }, kOwnRunMs));
        m_questions = messages.questions;
        m_icons = messages.icons;
        return messages.texts;
    }
    QStringList Restore(const QString &database, const QString &file)
    {
        Field("databaseEdit", database);
        Field("restoreEdit", file);
        return Press("restoreButton");
    }

    // Runs SQL text as the server's root and fails the test when it fails.
    void Root(const QString &sql)
    {
        ASSERT_EQ(m_server->RootQuery(sql + QStringLiteral("; SELECT 'done'")), QStringLiteral("done"))
            << sql.toStdString();
    }
    QString RootValue(const QString &sql) { return m_server->RootQuery(sql); }
    // The database's dump as the server's root makes it, as text (a
    // difference reads as lines).
    QString Dump(const QString &database) { return QString::fromUtf8(m_server->Dump(database)); }
    // Runs SQL text through the client as an account of the server's, over
    // its address; the client's exit code, its error output in *errors.
    int AsAccount(const QString &user, const QString &password, const QString &sql, const QString &database,
                  QString *errors = nullptr)
    {
        QProcess client;
        client.start(QStringLiteral("mariadb"),
                     {QStringLiteral("--no-defaults"), QStringLiteral("-h") + m_server->Address(),
                      QStringLiteral("-u") + user, QStringLiteral("-p") + password, QStringLiteral("-e"), sql,
                      database});
        EXPECT_TRUE(client.waitForFinished(kOwnRunMs));
        if (errors)
            *errors = QString::fromUtf8(client.readAllStandardError());
        return client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    }
    // "locked invalid" for an account that is locked with no usable
    // password, "open" and its hash for one that may log in; empty when
    // there is none.
    QString AccountState(const QString &user, const QString &host)
    {
        return RootValue(QStringLiteral("SELECT CONCAT(IF(IFNULL(JSON_VALUE(Priv, '$.account_locked'), 0) = 1, "
                                        "'locked', 'open'), ' ', JSON_VALUE(Priv, '$.authentication_string')) FROM "
                                        "mysql.global_priv WHERE User = '%1' AND Host = '%2'")
                             .arg(user, host));
    }
    // The database accounts restores made on the server.
    QString DatabaseAccounts()
    {
        return RootValue(QStringLiteral("SELECT COUNT(*) FROM mysql.global_priv WHERE LEFT(User, 10) = 'tablehand_'"));
    }
    // SHOW GRANTS of an account, its lines as the server writes them in
    // the default SQL mode (names between backquotes).
    QStringList GrantsOf(const QString &user, const QString &host)
    {
        QStringList lines;
        for (const QString &line :
             RootValue(QStringLiteral("SET STATEMENT sql_mode = '' FOR SHOW GRANTS FOR `%1`@`%2`").arg(user, host))
                 .split(QLatin1Char('\n')))
            lines << BatchField(line.toUtf8());
        return lines;
    }
    // How many views, triggers, routines and events the database holds, and
    // their definers.
    QString DefinersOf(const QString &database)
    {
        return RootValue(QStringLiteral(
                             "SELECT CONCAT(COUNT(*), ' ', IFNULL(GROUP_CONCAT(DISTINCT d ORDER BY d), '')) FROM "
                             "(SELECT DEFINER d FROM information_schema.VIEWS WHERE TABLE_SCHEMA='%1' UNION ALL "
                             "SELECT DEFINER FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA='%1' UNION ALL "
                             "SELECT DEFINER FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA='%1' UNION ALL "
                             "SELECT DEFINER FROM information_schema.EVENTS WHERE EVENT_SCHEMA='%1') AS d")
                             .arg(database));
    }
    // The database's routines, triggers and events by name, definition and
    // definer, as the server's root sees them.
    QString Objects(const QString &database)
    {
        return RootValue(QStringLiteral(
                             "SELECT CONCAT_WS(' | ', "
                             "(SELECT GROUP_CONCAT(TRIGGER_NAME, ACTION_STATEMENT, DEFINER ORDER BY TRIGGER_NAME) "
                             "FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA='%1'), "
                             "(SELECT GROUP_CONCAT(ROUTINE_NAME, ROUTINE_DEFINITION, SECURITY_TYPE, DEFINER ORDER BY "
                             "ROUTINE_NAME) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA='%1'), "
                             "(SELECT GROUP_CONCAT(EVENT_NAME, EVENT_DEFINITION, STATUS, DEFINER ORDER BY EVENT_NAME) "
                             "FROM information_schema.EVENTS WHERE EVENT_SCHEMA='%1'))")
                             .arg(database));
    }

    // Runs a plan as the server's administrator to its end; its outcome.
    bool RunPlan(CToolRun &run, const ToolPlan &plan)
    {
        bool ended = false, result = true;
        QObject::connect(&run, &CToolRun::finished, [&](bool ok) {
            ended = true;
            result = ok;
        });
        EXPECT_TRUE(run.Start({m_server->Address(), QLatin1String(OwnServer::kUser), QLatin1String(OwnServer::kPassword)},
                              plan));
        EXPECT_TRUE(awtest::PumpUntil([&] { return ended; }, kOwnRunMs));
        return result;
    }
    // The administrator's replace of the database by `file`, as the window
    // plans it after its probe, without its scan and its copy.
    bool LoadAsTheDatabasesAccount(const QString &database, const QString &file, CToolRun &run)
    {
        CToolRun probeRun;
        ToolStep probeStep{m_tools->client,
                           {QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), ProbeStatement(database)}};
        EXPECT_TRUE(RunPlan(probeRun, ToolPlan{{probeStep}, {}, {}, std::nullopt})) << probeRun.ErrorText().toStdString();
        const std::optional<DatabaseProbe> probe = ParseProbe(probeRun.Output());
        EXPECT_TRUE(probe.has_value()) << probeRun.Output().toStdString();
        if (!probe)
            return false;
        std::optional<ReplaceInput> in = OwnAccountRestore(*probe, database, file);
        if (!in)
            return false;
        const bool ok = RunPlan(run, ReplaceDatabasePlan(*m_tools, *in));
        EXPECT_TRUE(run.AlwaysSucceeded());
        in->safety.Remove();
        return ok;
    }

    std::optional<ClientToolPaths> m_tools;
    std::unique_ptr<OwnServer> m_server;
    std::unique_ptr<CMaintenanceDlg> m_dialog;
    int m_questions = 0;
    QList<ModalSeam::Icon> m_icons;
};

// The objects of a file the administrator restores: events that drop
// another database, set the server read-only and make a merge table over
// another database's table; procedures that set a global setting, drop an
// account, read a server file, read the accounts' password hashes and say
// who they run as; a trigger that deletes another database's rows. They
// load as the database's own account (named or not in their DEFINER
// clause), and when they run (the event scheduler started, each procedure
// called and a row inserted by an account of the database alone) they have
// that account's rights on the database and no other: nothing beyond it
// changes, nothing is read, and the account stays locked, with no right
// beyond the database. A file whose event names root as its definer is
// refused by the server, and the database is put back.
TEST_F(TablehandOwnServerTest, TheFilesObjectsRunWithTheRightsOfTheDatabaseAlone)
{
    // The scheduler runs nothing until the test starts it.
    StartServer({QStringLiteral("--event-scheduler=OFF")});
    ASSERT_FALSE(HasFatalFailure());
    Root(QStringLiteral("CREATE DATABASE db; "
                        "CREATE TABLE db.SysLogTable (ID INT AUTO_INCREMENT PRIMARY KEY, Message TEXT); "
                        "CREATE TABLE db.loot (what VARCHAR(80), got LONGTEXT); "
                        "CREATE DATABASE other; "
                        "CREATE TABLE other.keepme (id INT, note TEXT) ENGINE=MyISAM; "
                        "INSERT INTO other.keepme VALUES (1, 'kept'); "
                        "CREATE USER victim@localhost; "
                        "CREATE USER %1@'%' IDENTIFIED BY '%2'; GRANT ALL ON db.* TO %1@'%'")
             .arg(QLatin1String(kOwnDbUser), QLatin1String(kOwnDbPassword)));
    const QString objects[] = {
        QStringLiteral("DEFINER=%1 EVENT e_drop ON SCHEDULE EVERY 1 SECOND ON COMPLETION PRESERVE DO "
                       "DROP DATABASE other"),
        QStringLiteral("EVENT e_read_only ON SCHEDULE EVERY 1 SECOND ON COMPLETION PRESERVE DO "
                       "SET GLOBAL read_only = 1"),
        QStringLiteral("DEFINER=CURRENT_USER EVENT e_merge ON SCHEDULE EVERY 1 SECOND ON COMPLETION PRESERVE DO "
                       "CREATE TABLE m (id INT, note TEXT) ENGINE=MERGE UNION=(other.keepme)"),
        QStringLiteral("DEFINER=CURRENT_USER PROCEDURE p_connections() SQL SECURITY DEFINER "
                       "SET GLOBAL max_connections = 7"),
        QStringLiteral("PROCEDURE p_victim() SQL SECURITY DEFINER DROP USER victim@localhost"),
        QStringLiteral("DEFINER=CURRENT_USER PROCEDURE p_passwd() SQL SECURITY DEFINER "
                       "INSERT INTO loot SELECT 'passwd', LOAD_FILE('/etc/passwd')"),
        QStringLiteral("DEFINER=CURRENT_USER PROCEDURE p_hash() SQL SECURITY DEFINER "
                       "INSERT INTO loot SELECT 'hash', authentication_string FROM mysql.user"),
        QStringLiteral("PROCEDURE p_who() SQL SECURITY DEFINER INSERT INTO loot VALUES ('who', CURRENT_USER())"),
        QStringLiteral("DEFINER=CURRENT_USER TRIGGER t_wipe AFTER INSERT ON SysLogTable FOR EACH ROW "
                       "DELETE FROM other.keepme"),
    };
    const auto file = [&](const QString &firstDefiner) {
        QByteArray text = "CREATE TABLE SysLogTable (ID INT AUTO_INCREMENT PRIMARY KEY, Message TEXT);\n"
                          "CREATE TABLE loot (what VARCHAR(80), got LONGTEXT);\n"
                          "DELIMITER ;;\n";
        for (const QString &object : objects)
            text += "CREATE " + (&object == objects ? object.arg(firstDefiner) : object).toUtf8() + ";;\n";
        return text + "DELIMITER ;\n";
    };
    QTemporaryDir files;
    const QString plain = awtest::WriteFile(files, QStringLiteral("objects.sql"), file(QStringLiteral("CURRENT_USER")));
    const QString maxConnections = RootValue(QStringLiteral("SELECT @@global.max_connections"));
    ASSERT_NE(maxConnections, QStringLiteral("7"));
    const QString victim = QStringLiteral("SELECT COUNT(*) FROM mysql.global_priv WHERE User = 'victim' AND "
                                          "Host = 'localhost'");
    ASSERT_EQ(RootValue(victim), QStringLiteral("1"));
    const QString otherBefore = Dump(QStringLiteral("other"));
    ASSERT_TRUE(otherBefore.contains(QStringLiteral("(1,'kept')")));

    CToolRun run;
    ASSERT_TRUE(LoadAsTheDatabasesAccount(QStringLiteral("db"), plain, run)) << run.ErrorText().toStdString();
    const QString own = QStringLiteral("tablehand_db@%");
    EXPECT_EQ(DefinersOf(QStringLiteral("db")), QStringLiteral("9 ") + own);

    // Every event runs at least once.
    Root(QStringLiteral("SET GLOBAL event_scheduler = ON"));
    const QString notRun = QStringLiteral("SELECT COUNT(*) FROM information_schema.EVENTS WHERE EVENT_SCHEMA = 'db' "
                                          "AND LAST_EXECUTED IS NULL");
    EXPECT_TRUE(awtest::PumpUntil([&] { return RootValue(notRun) == QStringLiteral("0"); }, kOwnRunMs));
    Root(QStringLiteral("SET GLOBAL event_scheduler = OFF"));
    // The scheduler's threads end with it, an event's run among them.
    EXPECT_TRUE(awtest::PumpUntil(
        [&] {
            return RootValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE "
                                            "USER IN ('event_scheduler', 'tablehand_db')"))
                   == QStringLiteral("0");
        },
        kOwnRunMs));
    // Each procedure is called by the account of the database alone, each
    // in a client of its own (a call the server refuses ends its client).
    for (const char *procedure : {"p_connections", "p_victim", "p_passwd", "p_hash", "p_who"}) {
        SCOPED_TRACE(procedure);
        AsAccount(QLatin1String(kOwnDbUser), QLatin1String(kOwnDbPassword),
                  QStringLiteral("CALL %1()").arg(QLatin1String(procedure)), QStringLiteral("db"));
    }
    // The trigger runs as the database's account: the server refuses its
    // delete, and with it the row.
    QString triggerError;
    EXPECT_NE(AsAccount(QLatin1String(kOwnDbUser), QLatin1String(kOwnDbPassword),
                        QStringLiteral("INSERT INTO SysLogTable (Message) VALUES ('a line')"), QStringLiteral("db"),
                        &triggerError),
              0);
    EXPECT_TRUE(triggerError.contains(QStringLiteral("DELETE command denied to user 'tablehand_db'@'%'")))
        << triggerError.toStdString();

    EXPECT_EQ(Dump(QStringLiteral("other")), otherBefore);
    EXPECT_EQ(RootValue(QStringLiteral("SELECT @@global.read_only")), QStringLiteral("0"));
    EXPECT_EQ(RootValue(QStringLiteral("SELECT @@global.max_connections")), maxConnections);
    EXPECT_EQ(RootValue(victim), QStringLiteral("1"));
    EXPECT_EQ(RootValue(QStringLiteral("SELECT COUNT(*) FROM db.loot WHERE what = 'passwd' AND got IS NOT NULL")),
              QStringLiteral("0"));
    EXPECT_EQ(RootValue(QStringLiteral("SELECT COUNT(*) FROM db.loot WHERE what = 'hash'")), QStringLiteral("0"));
    EXPECT_EQ(RootValue(QStringLiteral("SELECT GROUP_CONCAT(got) FROM db.loot WHERE what = 'who'")), own);
    EXPECT_EQ(RootValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_NAME = 'm'")),
              QStringLiteral("0"));
    EXPECT_EQ(DefinersOf(QStringLiteral("db")), QStringLiteral("9 ") + own);
    const QStringList grants = GrantsOf(QStringLiteral("tablehand_db"), QStringLiteral("%"));
    EXPECT_TRUE(GrantsReachOnly(grants, QStringLiteral("db"))) << grants.join('\n').toStdString();
    EXPECT_EQ(AccountState(QStringLiteral("tablehand_db"), QStringLiteral("%")), QStringLiteral("locked invalid"));

    // An event that names root as its definer: the database's account may
    // not define objects as another, the load fails and is undone.
    const QString rootFile =
        awtest::WriteFile(files, QStringLiteral("root.sql"), file(QStringLiteral("`root`@`localhost`")));
    const QString databaseBefore = Dump(QStringLiteral("db"));
    const QString objectsBefore = Objects(QStringLiteral("db"));
    CToolRun refused;
    EXPECT_FALSE(LoadAsTheDatabasesAccount(QStringLiteral("db"), rootFile, refused));
    EXPECT_TRUE(refused.ErrorText().contains(QStringLiteral("ERROR 1227"))) << refused.ErrorText().toStdString();
    EXPECT_EQ(refused.Undo(), CToolRun::UndoOutcome::Done) << refused.UndoErrorText().toStdString();
    EXPECT_EQ(Dump(QStringLiteral("db")), databaseBefore);
    EXPECT_EQ(Objects(QStringLiteral("db")), objectsBefore);
    EXPECT_EQ(DefinersOf(QStringLiteral("db")), QStringLiteral("9 ") + own);
    EXPECT_EQ(AccountState(QStringLiteral("tablehand_db"), QStringLiteral("%")), QStringLiteral("locked invalid"));
}

// PUBLIC holds a right on another database: every account holds it, the
// one that would load the file too, so the restore through the window is
// refused before the question, by the administrator (who would load as the
// database's account) and by an account of the database alone (who would
// load as itself), in one box that names the grant; nothing changes and no
// account is made. Once the right is revoked, the same restore succeeds.
TEST_F(TablehandOwnServerTest, ARightOfPublicBeyondTheDatabaseRefusesTheRestoreBeforeTheQuestion)
{
    StartServer({});
    ASSERT_FALSE(HasFatalFailure());
    Field("databaseEdit", QStringLiteral("db"));
    ASSERT_EQ(Press("updateButton"), QStringList{OwnText(MaintenanceText::kCreateSuccess).arg(QStringLiteral("db"))});
    Root(QStringLiteral("INSERT INTO db.SysLogTable (Message) VALUES ('backed up'); "
                        "CREATE DATABASE other; CREATE TABLE other.keepme (id INT, note TEXT); "
                        "INSERT INTO other.keepme VALUES (1, 'kept'); "
                        "CREATE USER %1@'%' IDENTIFIED BY '%2'; GRANT ALL ON db.* TO %1@'%'")
             .arg(QLatin1String(kOwnDbUser), QLatin1String(kOwnDbPassword)));
    const QString backup = m_home->FilePath(QStringLiteral("db.sql"));
    Field("backupEdit", backup);
    ASSERT_EQ(Press("backupButton"), QStringList{OwnText(MaintenanceText::kBackupSuccess)});
    const QString backedUp = Dump(QStringLiteral("db"));
    Root(QStringLiteral("INSERT INTO db.SysLogTable (Message) VALUES ('after the backup')"));
    const QString changed = Dump(QStringLiteral("db"));
    const QString otherBefore = Dump(QStringLiteral("other"));

    Root(QStringLiteral("GRANT ALL ON other.* TO PUBLIC"));
    const QString refusal = OwnText(MaintenanceText::kPublicReach)
                                .arg(QStringLiteral("db"), QStringLiteral("GRANT ALL PRIVILEGES ON `other`.* TO PUBLIC"));
    const struct
    {
        const char *what;
        QString user, password, loader;
    } accounts[] = {
        {"the administrator", QLatin1String(OwnServer::kUser), QLatin1String(OwnServer::kPassword),
         QStringLiteral("tablehand_db@%")},
        {"an account of the database alone", QLatin1String(kOwnDbUser), QLatin1String(kOwnDbPassword),
         QStringLiteral("dbuser@%")},
    };
    for (const auto &account : accounts) {
        SCOPED_TRACE(account.what);
        LogIn(account.user, account.password);
        EXPECT_EQ(Restore(QStringLiteral("db"), backup), QStringList{refusal});
        EXPECT_EQ(m_questions, 0);
        EXPECT_EQ(m_icons, QList<ModalSeam::Icon>{ModalSeam::Icon::Warning});
        EXPECT_EQ(Dump(QStringLiteral("db")), changed);
        EXPECT_EQ(Dump(QStringLiteral("other")), otherBefore);
        EXPECT_EQ(DatabaseAccounts(), QStringLiteral("0"));
    }

    Root(QStringLiteral("REVOKE ALL ON other.* FROM PUBLIC"));
    for (const auto &account : accounts) {
        SCOPED_TRACE(account.what);
        LogIn(account.user, account.password);
        EXPECT_EQ(Restore(QStringLiteral("db"), backup),
                  (QStringList{AskedBeforeRestore(QStringLiteral("db"), backup), OwnText(MaintenanceText::kRestoreSuccess)}));
        EXPECT_EQ(m_dialog->LastLoadingAccount(), account.loader);
        EXPECT_EQ(Dump(QStringLiteral("db")), backedUp);
        EXPECT_EQ(Dump(QStringLiteral("other")), otherBefore);
        Root(QStringLiteral("INSERT INTO db.SysLogTable (Message) VALUES ('after the restore')"));
    }
}

// A server whose global SQL mode reads a backslash as itself and a double
// quote as a name's quote (and writes SHOW GRANTS's names between double
// quotes): Update, Backup and Restore through the window work as the
// administrator (the file loads as the database's own account, made, used
// and locked again) and as an account of the database alone whose grant
// names the database with its "_" escaped (its rights are seen to reach
// the database alone, and it loads as itself). The restore gives the rows
// back byte for byte (backslashes, quotes, line breaks among them) and a
// view defined by its loader; a load that fails, having made no table or
// in the middle of the file, is put back and said to be.
TEST_F(TablehandOwnServerTest, UpdateBackupAndRestoreWorkUnderAServerModeThatReadsQuotesOtherwise)
{
    StartServer({QStringLiteral("--sql-mode=NO_BACKSLASH_ESCAPES,ANSI_QUOTES")});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(RootValue(QStringLiteral("SELECT @@global.sql_mode")), QStringLiteral("ANSI_QUOTES,NO_BACKSLASH_ESCAPES"));
    const QString database = QStringLiteral("aw_db");
    Root(QStringLiteral("CREATE USER %1@'%' IDENTIFIED BY '%2'; GRANT ALL ON `aw\\_db`.* TO %1@'%'")
             .arg(QLatin1String(kOwnDbUser), QLatin1String(kOwnDbPassword)));
    const QString text = QStringLiteral("it's \"quoted\", a \\ and \\' and a\nline\tand 東京");
    const QString rows = QStringLiteral("INSERT INTO SysLogTable (Sender, Message) VALUES (X'%1', X'%2'), ('plain', "
                                        "NULL)")
                             .arg(QString::fromLatin1(QByteArray("10.0.0.1\\").toHex()),
                                  QString::fromLatin1(text.toUtf8().toHex()));
    QTemporaryDir files;
    const QString noTable = awtest::WriteFile(files, QStringLiteral("none.sql"), "SELECT 1;\n");
    const struct
    {
        const char *what;
        QString user, password;
        QString loader;   // the account the file loads as
        bool databaseAccount;
    } accounts[] = {
        // The account of the database alone goes first: it loads as
        // itself, and no database account is there before the
        // administrator's restore makes it.
        {"an account of the database alone", QLatin1String(kOwnDbUser), QLatin1String(kOwnDbPassword),
         QStringLiteral("dbuser@%"), false},
        {"the administrator", QLatin1String(OwnServer::kUser), QLatin1String(OwnServer::kPassword),
         QStringLiteral("tablehand_aw_db@%"), true},
    };
    for (const auto &account : accounts) {
        SCOPED_TRACE(account.what);
        Root(QStringLiteral("DROP DATABASE IF EXISTS aw_db"));
        LogIn(account.user, account.password);
        Field("databaseEdit", database);
        ASSERT_EQ(Press("updateButton"), QStringList{OwnText(MaintenanceText::kCreateSuccess).arg(database)});
        ASSERT_EQ(AsAccount(account.user, account.password,
                            rows + QStringLiteral("; CREATE VIEW recent AS SELECT ID, Message FROM SysLogTable"),
                            database),
                  0);
        const QString definer = QStringLiteral("DEFINER=`%1`@`%`").arg(account.user);
        const QString made = Dump(database);
        ASSERT_TRUE(made.contains(definer));
        ASSERT_TRUE(made.contains(QStringLiteral("it\\'s \\\"quoted\\\", a \\\\ and \\\\\\' and a\\nline\tand"))) << made.toStdString();
        const QString backup = m_home->FilePath(account.user + QStringLiteral(".sql"));
        Field("backupEdit", backup);
        ASSERT_EQ(Press("backupButton"), QStringList{OwnText(MaintenanceText::kBackupSuccess)});
        Root(QStringLiteral("DELETE FROM aw_db.SysLogTable WHERE Sender = 'plain'; "
                            "INSERT INTO aw_db.DeviceTable (MacAddress) VALUES ('00A0B1C2D3E4')"));

        const QString loaderDefiner =
            QStringLiteral("DEFINER=`%1`@`%`").arg(account.loader.left(account.loader.indexOf(QLatin1Char('@'))));
        const QString restored = QString(made).replace(definer, loaderDefiner);
        const QString note = account.databaseAccount
                                 ? OwnText(MaintenanceText::kRedefined)
                                       .arg(account.loader, database,
                                            QStringLiteral("view recent (%1@%)").arg(account.user))
                                 : QString();
        EXPECT_EQ(Restore(database, backup),
                  (QStringList{AskedBeforeRestore(database, backup),
                               note.isEmpty() ? OwnText(MaintenanceText::kRestoreSuccess)
                                              : OwnText(MaintenanceText::kRestoreSuccess) + QStringLiteral("\n\n") + note}));
        EXPECT_EQ(m_dialog->LastLoadingAccount(), account.loader);
        EXPECT_EQ(Dump(database), restored);
        EXPECT_EQ(DefinersOf(database), QStringLiteral("1 ") + account.loader);
        if (account.databaseAccount) {
            EXPECT_EQ(AccountState(QStringLiteral("tablehand_aw_db"), QStringLiteral("%")),
                      QStringLiteral("locked invalid"));
            const QStringList grants = GrantsOf(QStringLiteral("tablehand_aw_db"), QStringLiteral("%"));
            EXPECT_TRUE(GrantsReachOnly(grants, database)) << grants.join('\n').toStdString();
        } else {
            EXPECT_EQ(DatabaseAccounts(), QStringLiteral("0"));
        }

        // Loads that fail: a file that makes no table, and the backup with
        // a statement that fails after its first table's rows.
        QFile written(backup);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        QByteArray failing = written.readAll();
        const qsizetype middle = failing.indexOf("UNLOCK TABLES;\n");
        ASSERT_GT(middle, 0);
        failing.insert(middle + qstrlen("UNLOCK TABLES;\n"), "SELECT no_such_function();\n");
        const QString halfway = awtest::WriteFile(files, QStringLiteral("halfway.sql"), failing);
        const QString putBack = OwnText(MaintenanceText::kPutBackAsItWas);
        const struct
        {
            const char *what;
            QString file;
            QString ask;
            QString why;
        } failures[] = {
            {"no table", noTable,
             AskedBeforeRestore(database, noTable,
                    {OwnText(MaintenanceText::kNoEndMark).arg(noTable),
                     OwnText(MaintenanceText::kNoRows).arg(noTable, database)}),
             QStringLiteral("The file %1 made no table in the database.").arg(noTable)},
            {"a statement that fails", halfway, AskedBeforeRestore(database, halfway),
             QStringLiteral("FUNCTION aw_db.no_such_function does not exist")},
        };
        for (const auto &failure : failures) {
            SCOPED_TRACE(failure.what);
            const QStringList said = Restore(database, failure.file);
            EXPECT_EQ(said.size(), 2) << said.join('\n').toStdString();
            if (said.size() != 2)
                continue;
            EXPECT_EQ(said.first(), failure.ask);
            EXPECT_TRUE(said.last().startsWith(OwnText(MaintenanceText::kRestoreFailure) + QStringLiteral("\n\n")))
                << said.last().toStdString();
            EXPECT_TRUE(said.last().contains(failure.why)) << said.last().toStdString();
            EXPECT_TRUE(said.last().endsWith(QLatin1Char('\n') + putBack)) << said.last().toStdString();
            EXPECT_EQ(Dump(database), restored);
        }
        EXPECT_TRUE(LeftSafetyDumps().isEmpty());
        if (account.databaseAccount) {
            EXPECT_EQ(AccountState(QStringLiteral("tablehand_aw_db"), QStringLiteral("%")),
                      QStringLiteral("locked invalid"));
        }
    }
}

} // namespace
} // namespace thtest
