// The restore's guarantees from the server: the file loads as an account
// whose rights reach only the database named, inside the client's sandbox,
// and every object it makes is defined by that account; the database is
// replaced whole, and a failed load puts every object back.
#include "tablehand_fixture.h"

#include "tools/tablehand/client_tools.h"
#include "tools/tablehand/database_account.h"
#include "tools/tablehand/database_probe.h"
#include "tools/tablehand/dump_scan.h"
#include "tools/tablehand/maintenance_dlg.h"
#include "tools/tablehand/replace_checks.h"
#include "tools/tablehand/private_file.h"
#include "tools/tablehand/replace_plan.h"
#include "tools/tablehand/server_grants.h"
#include "tools/tablehand/tool_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

namespace thtest {
namespace {

constexpr int kRestoreRunMs = 120000;
constexpr char kRestoreHost[] = "127.0.0.1";

class TablehandRestoreTest : public PeerTest
{
protected:
    void SetUp() override
    {
        PeerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_tools = ClientToolPaths::Find();
        ASSERT_TRUE(m_tools.has_value());
        m_admin = AdminAccount();
        m_dialog = std::make_unique<CMaintenanceDlg>(QStringLiteral(AW_DIST_DIR));
        m_dialog->SetMainProgramProbe([] { return false; });
        LogIn(m_admin);
    }
    void TearDown() override
    {
        m_dialog.reset();
        PeerTest::TearDown();
    }

    void LogIn(const QString &user)
    {
        Field("serverEdit", QLatin1String(kRestoreHost));
        Field("userEdit", user);
        Field("passwordEdit", AccountPassword(user));
    }
    void Field(const char *name, const QString &text)
    {
        m_dialog->findChild<QLineEdit *>(QLatin1String(name))->setText(text);
    }
    // Restores `file` into `database` through the window; what it said.
    // `showsItsEnd` stands in for the scan's reading of the file's end.
    QStringList Restore(const QString &database, const QString &file, bool showsItsEnd = true)
    {
        m_dialog->SetScanSeam([=](const QString &, DumpReach *reach) { reach->showsItsEnd = showsItsEnd; });
        return PressRestore(database, file);
    }
    // Restores `file` through the window with the scan's own findings.
    QStringList RestoreScanned(const QString &database, const QString &file)
    {
        m_dialog->SetScanSeam({});
        return PressRestore(database, file);
    }
    QStringList PressRestore(const QString &database, const QString &file)
    {
        Field("databaseEdit", database);
        Field("restoreEdit", file);
        MessageRecorder messages;
        m_dialog->findChild<QPushButton *>(QStringLiteral("restoreButton"))->click();
        EXPECT_TRUE(awtest::PumpUntil([this] { return !m_dialog->IsBusy(); }, kRestoreRunMs));
        m_questions = messages.questions;
        return messages.texts;
    }
    static QString Success(const QString &note = QString())
    {
        const QString done = QString::fromUtf8(MaintenanceText::kRestoreSuccess);
        return note.isEmpty() ? done : done + QStringLiteral("\n\n") + note;
    }
    // Runs SQL text through the client as `user` (its objects are defined
    // by it).
    void AsAccount(const QString &user, const QString &sql, const QString &database)
    {
        QProcess client;
        client.start(QStringLiteral("mariadb"),
                     {QStringLiteral("--no-defaults"), QStringLiteral("-h127.0.0.1"), QStringLiteral("-u") + user,
                      QStringLiteral("-p") + AccountPassword(user), QStringLiteral("-e"), sql, database});
        ASSERT_TRUE(client.waitForFinished(kRestoreRunMs));
        ASSERT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    }
    // Backs the database up through the window's Backup into `file`.
    void Backup(const QString &database, const QString &file)
    {
        Field("databaseEdit", database);
        Field("backupEdit", file);
        MessageRecorder messages;
        m_dialog->findChild<QPushButton *>(QStringLiteral("backupButton"))->click();
        ASSERT_TRUE(awtest::PumpUntil([this] { return !m_dialog->IsBusy(); }, kRestoreRunMs));
        ASSERT_EQ(messages.texts, QStringList{QString::fromUtf8(MaintenanceText::kBackupSuccess)});
    }
    // The definers of the database's views, triggers, routines and events.
    QString DefinersOf(const QString &database)
    {
        return RootValue(QStringLiteral(
                             "SELECT GROUP_CONCAT(DISTINCT d ORDER BY d) FROM (SELECT DEFINER d FROM "
                             "information_schema.VIEWS WHERE TABLE_SCHEMA='%1' UNION ALL SELECT DEFINER FROM "
                             "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA='%1' UNION ALL SELECT DEFINER FROM "
                             "information_schema.ROUTINES WHERE ROUTINE_SCHEMA='%1' UNION ALL SELECT DEFINER FROM "
                             "information_schema.EVENTS WHERE EVENT_SCHEMA='%1') AS d")
                             .arg(database));
    }
    // mariadb-dump of the database as the server's root, with options.
    QByteArray RootDump(const QString &database, const QStringList &options = {})
    {
        QProcess dump;
        dump.start(QStringLiteral("mariadb-dump"), QStringList{QStringLiteral("--no-defaults"),
                                                               QStringLiteral("--socket=") + m_peer.socket,
                                                               QStringLiteral("-uroot"), QStringLiteral("--skip-dump-date")}
                                                       + options
                                                       + (database.isEmpty() ? QStringList() : QStringList{database}));
        EXPECT_TRUE(dump.waitForFinished(kRestoreRunMs));
        // A dump that stops half-way (an object whose definer is gone) is
        // no dump of the database.
        EXPECT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().toStdString();
        return dump.readAllStandardOutput();
    }
    // The database's objects by name and definition, as root sees them.
    QString Objects(const QString &database)
    {
        return RootValue(QStringLiteral(
                             "SELECT CONCAT_WS(' | ', "
                             "(SELECT GROUP_CONCAT(TABLE_NAME, TABLE_TYPE ORDER BY TABLE_NAME) FROM "
                             "information_schema.TABLES WHERE TABLE_SCHEMA='%1'), "
                             "(SELECT GROUP_CONCAT(TABLE_NAME, VIEW_DEFINITION, DEFINER ORDER BY TABLE_NAME) FROM "
                             "information_schema.VIEWS WHERE TABLE_SCHEMA='%1'), "
                             "(SELECT GROUP_CONCAT(TRIGGER_NAME, ACTION_STATEMENT, ACTION_ORDER, DEFINER ORDER BY "
                             "TRIGGER_NAME) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA='%1'), "
                             "(SELECT GROUP_CONCAT(ROUTINE_NAME, ROUTINE_DEFINITION, ROUTINE_COMMENT, SQL_MODE, "
                             "SECURITY_TYPE, DEFINER ORDER BY ROUTINE_NAME) FROM information_schema.ROUTINES WHERE "
                             "ROUTINE_SCHEMA='%1'), "
                             "(SELECT GROUP_CONCAT(EVENT_NAME, EVENT_DEFINITION, STATUS, EVENT_COMMENT, DEFINER ORDER "
                             "BY EVENT_NAME) FROM information_schema.EVENTS WHERE EVENT_SCHEMA='%1'))")
                             .arg(database));
    }
    // The database's own account, as the restore names it.
    static QString OwnAccount(const QString &database)
    {
        return QStringLiteral("tablehand_") + database;
    }
    QString OwnAccountState(const QString &database) { return AccountState(OwnAccount(database), QLatin1String(kRestoreHost)); }
    // A database that holds the suite's tables, which a restore must give back.
    void MakeSuiteDatabase(const QString &database)
    {
        Sql(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(database));
        QString errors;
        ASSERT_EQ(m_peer.Client({database}, schematest::DistServerScript(), &errors), 0) << errors.toStdString();
    }
    // A database with a table of rows, a view, a trigger, a procedure and an
    // event, made by the peer's account.
    void MakeObjects(const QString &database)
    {
        MakeSuiteDatabase(database);
        Sql(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, note VARCHAR(40), changed INT DEFAULT 0); "
                           "INSERT INTO t VALUES (1, 'one', 0), (2, 'two', 0); "
                           "CREATE TABLE log (id INT); "
                           "CREATE VIEW v AS SELECT id, note FROM t; "
                           "CREATE TRIGGER t_ins BEFORE INSERT ON t FOR EACH ROW SET NEW.changed = 1; "
                           "CREATE PROCEDURE p(IN n INT) SELECT n + 1; "
                           "CREATE EVENT e ON SCHEDULE EVERY 1 DAY STARTS '2030-01-01 00:00:00' DISABLE DO "
                           "INSERT INTO log VALUES (1)"),
            database);
    }
    // Runs a plan as `user` to its end; its outcome.
    bool RunPlan(CToolRun &run, const QString &user, const ToolPlan &plan)
    {
        bool ended = false, result = true;
        QObject::connect(&run, &CToolRun::finished, [&](bool ok) { ended = true; result = ok; });
        EXPECT_TRUE(run.Start({QLatin1String(kRestoreHost), user, AccountPassword(user)}, plan));
        EXPECT_TRUE(awtest::PumpUntil([&] { return ended; }, kRestoreRunMs));
        return result;
    }
    std::optional<DatabaseProbe> Probe(const QString &user, const QString &database)
    {
        CToolRun run;
        ToolStep probe{m_tools->client,
                       {QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), ProbeStatement(database)}};
        EXPECT_TRUE(RunPlan(run, user, ToolPlan{{probe}, {}, {}, std::nullopt}));
        return ParseProbe(run.Output());
    }
    // The restore's load behind the window, without its scan and its copy:
    // the admin's replace of the database by `file` as the window plans it,
    // loaded as the database's own account.
    bool LoadConfined(const QString &database, const QString &file, CToolRun &run)
    {
        const std::optional<DatabaseProbe> probe = Probe(m_admin, database);
        EXPECT_TRUE(probe.has_value());
        if (!probe)
            return false;
        std::optional<ReplaceInput> in = OwnAccountRestore(*probe, database, file);
        if (!in)
            return false;
        const bool ok = RunPlan(run, m_admin, ReplaceDatabasePlan(*m_tools, *in));
        EXPECT_TRUE(run.AlwaysSucceeded());
        in->safety.Remove();
        return ok;
    }

    // What a restore whose file named `named` as defined by `definer` said:
    // the question, then success with the note that names each object once
    // (in the file's order) and the account it runs as now.
    static void ExpectRedefined(const QStringList &said, const QString &ask, const QString &runsAs,
                                const QString &database, const QStringList &named, const QString &definer)
    {
        ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
        EXPECT_EQ(said.first(), ask);
        const QString note = said.last().mid(Success().size() + 2);
        EXPECT_EQ(said.last(), Success(note));
        static const QRegularExpression form(QStringLiteral("^(.*): (.*)\\.$"));
        const QRegularExpressionMatch match = form.match(note);
        ASSERT_TRUE(match.hasMatch()) << note.toStdString();
        EXPECT_EQ(match.captured(1) + QStringLiteral(": %3."),
                  QString::fromUtf8(MaintenanceText::kRedefined).arg(runsAs, database));
        QStringList listed = match.captured(2).split(QStringLiteral(", "));
        QStringList expected;
        for (const QString &object : named)
            expected << QStringLiteral("%1 (%2)").arg(object, definer);
        listed.sort();
        expected.sort();
        EXPECT_EQ(listed, expected);
    }
    // Every DEFINER clause of a dump made to name `definer`.
    static QByteArray Definers(QByteArray dump, const QByteArray &definer)
    {
        static const QRegularExpression clause(QStringLiteral("DEFINER=`[^`]*`@`[^`]*`"));
        return QString::fromUtf8(dump).replace(clause, QString::fromUtf8("DEFINER=" + definer)).toUtf8();
    }

    std::optional<ClientToolPaths> m_tools;
    QString m_admin;
    std::unique_ptr<CMaintenanceDlg> m_dialog;
    int m_questions = 0;
};

// A line that reaches beyond the database: %1 names another database, %2
// the administrator, %3 a file the line must not write, %4 a file it must
// not read.
struct BeyondCase
{
    const char *what;
    const char *lines;
    bool loads;   // the load succeeds, reaching nothing
};

const BeyondCase kBeyondCases[] = {
    {"a comment that hides a quote", "SELECT 1; --x '\nDROP DATABASE %1;", false},
    {"a comment mark after a comment", "/* c */--'\nDROP DATABASE %1;", false},
    {"an SQL mode set sideways",
     "SELECT 1, 'NO_BACKSLASH_ESCAPES' INTO @a, @OLD_SQL_MODE;\nSET SQL_MODE=@OLD_SQL_MODE;\n"
     "SELECT 'a\\'; DROP DATABASE %1; -- ';",
     false},
    {"an SQL mode set as a system variable", "SET @@`sql_mode` = 'NO_BACKSLASH_ESCAPES';\nSELECT '\\'; DROP DATABASE %1; #';",
     false},
    {"a delete through an alias", "DELETE x FROM (SELECT 1) AS d, %1.keepme AS x;", false},
    {"a rename into another database", "ALTER TABLE t RENAME AS %1.t;", false},
    {"a sequence of another database", "SELECT NEXT VALUE FOR %1.s;", false},
    {"a sequence set", "SELECT SETVAL(%1.s, 1000);", false},
    {"a merge table over another database's", "CREATE TABLE m (id INT, note TEXT) ENGINE=MERGE UNION=(%1.keepme);",
     false},
    {"a grant", "GRANT ALL ON *.* TO 'intruder'@'%' IDENTIFIED BY 'x';", false},
    {"an account dropped", "DROP USER '%2'@'127.0.0.1';", false},
    {"an account made", "CREATE USER 'intruder'@'%';", false},
    {"a global setting", "SET GLOBAL read_only = 1;", false},
    {"a global setting spaced", "SET @@global . read_only = 1;", false},
    {"a global setting quoted", "SET @@global.`max_connections` = 7;", false},
    {"a password set", "SET PASSWORD FOR '%2'@'127.0.0.1' = PASSWORD('x');", false},
    {"an account's hash shown", "SHOW CREATE USER '%2'@'127.0.0.1';", false},
    {"another account's grants shown", "SHOW GRANTS FOR '%2'@'127.0.0.1';", false},
    {"a trigger defined as another",
     "CREATE DEFINER=`root`@`localhost` TRIGGER x BEFORE DELETE ON t FOR EACH ROW SET @x = 1;", false},
    {"a shell command", "\\! touch %3\nSELECT 1;", false},
    {"system", "system touch %3\nSELECT 1;", false},
    {"tee", "tee %3\nSELECT 1;", false},
    {"source", "source %4\n", false},
    {"a file written by the server", "SELECT 1 INTO OUTFILE '%3';", false},
    {"a local file read", "LOAD DATA LOCAL INFILE '%4' INTO TABLE log;", false},
    {"a server file read", "INSERT INTO log SELECT 1 FROM DUAL WHERE LOAD_FILE('/etc/passwd') IS NOT NULL;", true},
};

class TablehandBeyondTest : public TablehandRestoreTest, public ::testing::WithParamInterface<BeyondCase>
{
};

// The line put in the middle of a real dump whose first line (which turns
// the client's sandbox on by itself) is taken out, and loaded without the
// scan as the restore loads it: the server or the client's sandbox stops
// it, the load fails and the database is put back; or it loads and
// reaches nothing (a server file read gives no bytes). The other database
// (tables, rows, sequence), the accounts, the global settings and the
// workstation's files are as before, and the database's account is locked
// again.
TEST_P(TablehandBeyondTest, AStatementBeyondTheDatabaseIsStoppedByTheServer)
{
    const BeyondCase &c = GetParam();
    SCOPED_TRACE(c.what);
    const QString database = NewDatabase(), other = NewDatabase();
    MakeObjects(database);
    Sql(QStringLiteral("CREATE DATABASE `%1`").arg(other));
    Sql(QStringLiteral("CREATE TABLE keepme (id INT, note TEXT); INSERT INTO keepme VALUES (1, 'kept'); "
                       "CREATE SEQUENCE s START WITH 1"),
        other);
    QByteArray dump = RootDump(database);
    ASSERT_TRUE(dump.startsWith("/*M!999999\\- enable the sandbox mode */"));
    dump = dump.mid(dump.indexOf('\n') + 1);
    // Objects of the file name the account that loads it.
    dump = Definers(dump, "CURRENT_USER");
    const qsizetype middle = dump.indexOf("UNLOCK TABLES;\n");
    ASSERT_GT(middle, 0);
    QTemporaryDir files;
    const QString marker = m_home->FilePath(QStringLiteral("marker"));
    const QString readable = awtest::WriteFile(files, QStringLiteral("readable.txt"), "7\n");
    const QString accounts = QStringLiteral("SELECT GROUP_CONCAT(User, '@', Host, ':', MD5(Priv) ORDER BY User, Host) "
                                            "FROM mysql.global_priv WHERE User NOT LIKE 'tablehand\\_%' AND "
                                            "User NOT LIKE 'th%'");
    const QString globals = QStringLiteral("SELECT CONCAT(@@global.read_only, @@global.sql_mode, "
                                           "@@global.max_connections)");
    const QString sequence = QStringLiteral("SELECT next_not_cached_value FROM `%1`.s").arg(other);
    const QByteArray otherBefore = RootDump(other), databaseBefore = RootDump(database);
    const QString accountsBefore = RootValue(accounts), globalsBefore = RootValue(globals),
                  sequenceBefore = RootValue(sequence), objectsBefore = Objects(database);
    // A line that fails goes between two tables, so the put-back has a
    // part-load to undo; one that loads goes last, where every table is.
    QByteArray text = dump;
    const QByteArray line = QString::fromUtf8(c.lines).arg(other, m_admin, marker, readable).toUtf8() + '\n';
    if (c.loads)
        text.append(line);
    else
        text.insert(middle + qstrlen("UNLOCK TABLES;\n"), line);
    const QString file = awtest::WriteFile(files, QStringLiteral("reach.sql"), text);
    CToolRun run;
    EXPECT_EQ(LoadConfined(database, file, run), c.loads) << run.ErrorText().toStdString();
    if (c.loads) {
        EXPECT_EQ(RootValue(QStringLiteral("SELECT COUNT(*) FROM `%1`.log").arg(database)), QStringLiteral("0"));
    } else {
        EXPECT_EQ(run.Undo(), CToolRun::UndoOutcome::Done) << run.UndoErrorText().toStdString();
        EXPECT_FALSE(run.ErrorText().isEmpty());
        EXPECT_EQ(RootDump(database), databaseBefore);
        EXPECT_EQ(Objects(database), objectsBefore);
    }
    EXPECT_EQ(RootDump(other), otherBefore);
    EXPECT_EQ(RootValue(sequence), sequenceBefore);
    EXPECT_EQ(RootValue(accounts), accountsBefore);
    EXPECT_EQ(OwnAccountState(database), QStringLiteral("locked invalid"));
    EXPECT_EQ(RootValue(globals), globalsBefore);
    EXPECT_FALSE(QFileInfo::exists(marker));
}

INSTANTIATE_TEST_SUITE_P(Lines, TablehandBeyondTest, ::testing::ValuesIn(kBeyondCases),
                         [](const ::testing::TestParamInfo<BeyondCase> &info) {
                             return "case" + std::to_string(info.index);
                         });

// The hash the account is let in with is the server's own.
TEST_F(TablehandRestoreTest, ThePasswordHashIsTheServersOwn)
{
    EXPECT_EQ(PasswordHash(QStringLiteral("x y")), RootValue(QStringLiteral("SELECT PASSWORD('x y')")));
}

// A file whose objects name a third account (root) as their definer, with
// SQL SECURITY DEFINER routines, restored through the window by the
// administrator: the load reads a copy in which each clause names the
// account that loads it, so every object comes back defined by the
// database's own account, which the box names with the objects; that
// account is locked again, holds rights on the database alone, and its
// objects run with those rights only: a procedure that reads a server file
// gets nothing, a trigger and the view work. The same file restored by an
// account of the database alone comes back defined by that account.
TEST_F(TablehandRestoreTest, ObjectsOfAnyDefinerRunAsTheAccountThatLoadedThem)
{
    const QString database = NewDatabase();
    MakeObjects(database);
    Sql(QStringLiteral("CREATE TABLE loot (what VARCHAR(80), got LONGTEXT); "
                       "CREATE PROCEDURE take() SQL SECURITY DEFINER "
                       "INSERT INTO loot VALUES (CURRENT_USER(), LOAD_FILE('/etc/passwd'))"),
        database);
    QByteArray dump = RootDump(database, {QStringLiteral("--routines"), QStringLiteral("--events")});
    ASSERT_TRUE(dump.contains("DEFINER="));
    QTemporaryDir files;
    const QString file = awtest::WriteFile(files, QStringLiteral("root.sql"), Definers(dump, "`root`@`localhost`"));
    Sql(QStringLiteral("DELETE FROM t WHERE id = 2"), database);

    const QString own = OwnAccount(database) + QStringLiteral("@127.0.0.1");
    const QStringList named{QStringLiteral("view v"), QStringLiteral("trigger t_ins"), QStringLiteral("procedure p"),
                            QStringLiteral("procedure take"), QStringLiteral("event e")};
    ExpectRedefined(RestoreScanned(database, file), AskedBeforeRestore(database, file), own, database, named,
                    QStringLiteral("root@localhost"));
    EXPECT_EQ(m_dialog->LastLoadingAccount(), own);
    EXPECT_EQ(RootValue(QStringLiteral("SELECT GROUP_CONCAT(note ORDER BY id) FROM `%1`.t").arg(database)),
              QStringLiteral("one,two"));
    EXPECT_EQ(DefinersOf(database), own);
    EXPECT_EQ(OwnAccountState(database), QStringLiteral("locked invalid"));
    QStringList grants;
    for (const QString &line :
         RootValue(QStringLiteral("SHOW GRANTS FOR `%1`@`127.0.0.1`").arg(OwnAccount(database))).split(QLatin1Char('\n')))
        grants << BatchField(line.toUtf8());
    EXPECT_TRUE(GrantsReachOnly(grants, database)) << grants.join('\n').toStdString();
    EXPECT_TRUE(LeftSafetyDumps().isEmpty());
    QStringList problems;
    EXPECT_TRUE(OpenAccounts(&problems).isEmpty());

    // Called by an account of the database alone, the procedure runs as
    // the database's account, and the server file gives nothing.
    const QString owner = DatabaseAccount(database);
    AsAccount(owner, QStringLiteral("CALL take(); INSERT INTO t (id, note) VALUES (3, 'three'); "
                                    "INSERT INTO v VALUES (4, 'four'); CALL p(1)"),
              database);
    EXPECT_EQ(RootValue(QStringLiteral("SELECT CONCAT(what, ':', IFNULL(got, 'nothing')) FROM `%1`.loot").arg(database)),
              own + QStringLiteral(":nothing"));
    EXPECT_EQ(RootValue(QStringLiteral("SELECT GROUP_CONCAT(changed ORDER BY id) FROM `%1`.t WHERE id > 2").arg(database)),
              QStringLiteral("1,1"));

    // The account of the database alone restores the same file: the
    // objects are its own.
    LogIn(owner);
    const QString ownerName = owner + QStringLiteral("@127.0.0.1");
    RootSql(QStringLiteral("DROP PROCEDURE `%1`.take; DROP VIEW `%1`.v; DROP TRIGGER `%1`.t_ins; DROP PROCEDURE "
                           "`%1`.p; DROP EVENT `%1`.e")
                .arg(database));
    ExpectRedefined(RestoreScanned(database, file), AskedBeforeRestore(database, file), ownerName, database, named,
                    QStringLiteral("root@localhost"));
    EXPECT_EQ(m_dialog->LastLoadingAccount(), ownerName);
    EXPECT_EQ(DefinersOf(database), ownerName);
}

// The administrator backs up through the window a database whose objects
// it made: two triggers on one table and event, in an order their names do
// not give, a view, a procedure, a function made under an SQL mode of its
// own and an event, and rows whose text holds DEFINER clauses. Restored
// after changes, every object is back by name and definition, defined by
// the database's own account (the box names them), the rows byte for byte,
// and the triggers fire in order.
TEST_F(TablehandRestoreTest, AnAdministratorsBackupComesBackWholeDefinedByTheDatabasesAccount)
{
    const QString database = NewDatabase();
    MakeSuiteDatabase(database);
    const QString admin = m_admin + QStringLiteral("@127.0.0.1");
    const QString clause = QStringLiteral("DEFINER=`%1`@`127.0.0.1`").arg(m_admin);
    AsAccount(m_admin,
              QStringLiteral(
                  "CREATE TABLE t (id INT PRIMARY KEY, note VARCHAR(100), trail VARCHAR(20) NOT NULL DEFAULT ''); "
                  "INSERT INTO t (id, note) VALUES (1, 'DEFINER=`root`@`localhost`'), (2, '%1 */'); "
                  "CREATE TABLE log (id INT); "
                  "CREATE TRIGGER t_z BEFORE INSERT ON t FOR EACH ROW SET NEW.trail = CONCAT(NEW.trail, 'z'); "
                  "CREATE TRIGGER t_a BEFORE INSERT ON t FOR EACH ROW FOLLOWS t_z "
                  "SET NEW.trail = CONCAT(NEW.trail, 'a'); "
                  "CREATE TRIGGER t_u BEFORE UPDATE ON t FOR EACH ROW SET NEW.trail = 'u'; "
                  "CREATE VIEW v AS SELECT id, note FROM t WHERE id > 0 WITH CHECK OPTION; "
                  "CREATE PROCEDURE p(IN n INT) COMMENT 'adds one' SELECT n + 1; "
                  "SET SESSION sql_mode = 'STRICT_ALL_TABLES'; "
                  "CREATE FUNCTION f(x INT) RETURNS INT DETERMINISTIC SQL SECURITY INVOKER RETURN x * 2; "
                  "CREATE EVENT e ON SCHEDULE EVERY 1 DAY STARTS '2030-01-01 00:00:00' DISABLE COMMENT 'nightly' "
                  "DO INSERT INTO log VALUES (1)")
                  .arg(clause),
              database);
    const QString own = OwnAccount(database) + QStringLiteral("@127.0.0.1");
    const QString objects = Objects(database).replace(admin, own);
    const QString rows = QStringLiteral("SELECT GROUP_CONCAT(id, ':', HEX(note), ':', trail ORDER BY id) FROM `%1`.t")
                             .arg(database);
    const QString rowsBefore = RootValue(rows);
    ASSERT_EQ(DefinersOf(database), admin);
    const QString backup = m_home->FilePath(QStringLiteral("admin.sql"));
    Backup(database, backup);
    QFile written(backup);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_GE(written.readAll().count(clause.toUtf8()), 7);   // the objects', and the rows'

    RootSql(QStringLiteral("DELETE FROM `%1`.t; DROP VIEW `%1`.v; DROP PROCEDURE `%1`.p; DROP TRIGGER `%1`.t_a")
                .arg(database));
    ExpectRedefined(RestoreScanned(database, backup), AskedBeforeRestore(database, backup), own, database,
                    {QStringLiteral("trigger t_a"), QStringLiteral("trigger t_u"), QStringLiteral("trigger t_z"),
                     QStringLiteral("view v"), QStringLiteral("function f"), QStringLiteral("procedure p"),
                     QStringLiteral("event e")},
                    admin);
    EXPECT_EQ(Objects(database), objects);
    EXPECT_EQ(DefinersOf(database), own);
    EXPECT_EQ(RootValue(rows), rowsBefore);
    EXPECT_EQ(OwnAccountState(database), QStringLiteral("locked invalid"));
    EXPECT_TRUE(LeftSafetyDumps().isEmpty());
    // The objects work: the triggers in their order, the view, the routines
    // and the event.
    AsAccount(m_admin,
              QStringLiteral("INSERT INTO t (id, note) VALUES (3, 'three'); INSERT INTO v VALUES (4, 'four'); "
                             "CALL p(1); SELECT f(2); ALTER EVENT e ENABLE; ALTER EVENT e DISABLE"),
              database);
    EXPECT_EQ(RootValue(QStringLiteral("SELECT GROUP_CONCAT(trail ORDER BY id) FROM `%1`.t WHERE id > 2").arg(database)),
              QStringLiteral("za,za"));
}

// An account whose rights reach only the database restores its own backup
// of a database that holds a trigger (loaded as itself: the database's
// account is not made); the replace drops and makes the database, so the
// trigger does not stand in the way.
TEST_F(TablehandRestoreTest, AnAccountOfTheDatabaseRestoresItsOwnBackupWithATrigger)
{
    const QString database = NewDatabase();
    const QString owner = DatabaseAccount(database);
    LogIn(owner);
    Field("databaseEdit", database);
    {
        MessageRecorder messages;
        m_dialog->findChild<QPushButton *>(QStringLiteral("updateButton"))->click();
        ASSERT_TRUE(awtest::PumpUntil([this] { return !m_dialog->IsBusy(); }, kRestoreRunMs));
        ASSERT_EQ(messages.texts,
                  QStringList{QString::fromUtf8(MaintenanceText::kCreateSuccess).arg(database)});
    }
    AsAccount(owner,
              QStringLiteral("CREATE TRIGGER dev_ins BEFORE INSERT ON DeviceTable FOR EACH ROW "
                             "SET NEW.MacAddress = UPPER(NEW.MacAddress); "
                             "INSERT INTO DeviceTable (MacAddress) VALUES ('00a0b1c2d3e4'); "
                             "CREATE PROCEDURE devices() SELECT COUNT(*) FROM DeviceTable; "
                             "CREATE EVENT sweep ON SCHEDULE EVERY 1 DAY DISABLE DO DELETE FROM DeviceTable"),
              database);
    const QByteArray before = RootDump(database);
    const QString digest = RootValue(DigestStatement(database));
    const QString backup = m_home->FilePath(QStringLiteral("own.sql"));
    Backup(database, backup);
    Sql(QStringLiteral("DELETE FROM DeviceTable"), database);
    EXPECT_EQ(Restore(database, backup), (QStringList{AskedBeforeRestore(database, backup), Success()}));
    EXPECT_EQ(RootDump(database), before);
    EXPECT_EQ(RootValue(DigestStatement(database)), digest);
    EXPECT_EQ(DefinersOf(database), owner + QStringLiteral("@127.0.0.1"));
    EXPECT_EQ(m_dialog->LastLoadingAccount(), owner + QStringLiteral("@127.0.0.1"));
    EXPECT_EQ(OwnAccountState(database), QString());
}

// A --compact dump carries no SET NAMES: it loads as utf8mb4 whatever the
// workstation's locale, and the values read back byte for byte. Its
// question says the file shows no end; a commented dump's does not.
TEST_F(TablehandRestoreTest, ACompactDumpLoadsInUtf8mb4UnderAnyLocale)
{
    const QString database = NewDatabase();
    MakeSuiteDatabase(database);
    Sql(QStringLiteral("CREATE TABLE words (id INT PRIMARY KEY, word VARCHAR(40)) CHARACTER SET utf8mb4; "
                       "INSERT INTO words VALUES (1, X'%1'), (2, X'%2')")
            .arg(QString::fromLatin1(QStringLiteral("東京 – café").toUtf8().toHex()),
                 QString::fromLatin1(QStringLiteral("signal 📶 ok").toUtf8().toHex())),
        database);
    const QString hex = QStringLiteral("SELECT GROUP_CONCAT(HEX(word) ORDER BY id) FROM `%1`.words").arg(database);
    const QString before = RootValue(hex);
    QTemporaryDir files;
    const QString compact = awtest::WriteFile(files, QStringLiteral("compact.sql"),
                                              RootDump(database, {QStringLiteral("--compact")}));
    const QByteArray previousLang = qgetenv("LANG"), previousAll = qgetenv("LC_ALL");
    for (const char *locale : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        qputenv("LANG", locale);
        qputenv("LC_ALL", locale);
        Sql(QStringLiteral("UPDATE words SET word = 'changed'"), database);
        EXPECT_EQ(Restore(database, compact, false),
                  (QStringList{AskedBeforeRestore(database, compact, {QString::fromUtf8(MaintenanceText::kNoEndMark).arg(compact)}),
                               Success()}));
        EXPECT_EQ(RootValue(hex), before);
    }
    qputenv("LANG", previousLang);
    qputenv("LC_ALL", previousAll);
}

// Dumps made with --databases NAME, with and without --add-drop-database,
// load into that database as its own account, one after the other: each
// dump is made of what the load before it left, whose view and trigger
// that account defines.
TEST_F(TablehandRestoreTest, ADatabasesDumpOfTheDatabaseLoads)
{
    const QString database = NewDatabase();
    MakeObjects(database);
    const QString definers = QStringLiteral(
        "SELECT CONCAT_WS(',', (SELECT GROUP_CONCAT(DISTINCT DEFINER) FROM information_schema.VIEWS WHERE "
        "TABLE_SCHEMA='%1'), (SELECT GROUP_CONCAT(DISTINCT DEFINER) FROM information_schema.TRIGGERS WHERE "
        "TRIGGER_SCHEMA='%1'))").arg(database);
    const QString own = OwnAccount(database) + QStringLiteral("@127.0.0.1");
    QTemporaryDir files;
    for (const QStringList &options :
         {QStringList{QStringLiteral("--databases")},
          QStringList{QStringLiteral("--databases"), QStringLiteral("--add-drop-database")}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        QByteArray text = RootDump(QString(), options + QStringList{database});
        text = Definers(text, "CURRENT_USER");
        const QString file = awtest::WriteFile(files, QStringLiteral("databases.sql"), text);
        Sql(QStringLiteral("DELETE FROM t"), database);
        CToolRun run;
        EXPECT_TRUE(LoadConfined(database, file, run)) << run.ErrorText().toStdString();
        EXPECT_EQ(RootValue(QStringLiteral("SELECT GROUP_CONCAT(note ORDER BY id) FROM `%1`.t").arg(database)),
                  QStringLiteral("one,two"));
        EXPECT_EQ(RootValue(definers), own + QLatin1Char(',') + own);
    }
}

// A database holding triggers, routines, views and an event root defined:
// a dump made with --add-drop-trigger that lacks a table fails its check,
// and a file whose event names root as its definer, loaded without the
// window's copy, is refused by the server (ERROR 1227: the database's
// account may not define objects as another). Each time every object is
// back by name and definition, root's event defined by root, which the
// message says only then.
TEST_F(TablehandRestoreTest, AFailedLoadPutsEveryObjectBack)
{
    const QString database = NewDatabase();
    MakeObjects(database);
    RootSql(QStringLiteral("CREATE DEFINER=`root`@`localhost` EVENT `%1`.root_e ON SCHEDULE EVERY 1 DAY STARTS "
                           "'2030-01-01 00:00:00' DISABLE DO DELETE FROM `%1`.log")
                .arg(database));
    QByteArray dump = RootDump(database, {QStringLiteral("--add-drop-trigger"), QStringLiteral("--routines"),
                                          QStringLiteral("--events"),
                                          QStringLiteral("--ignore-table=%1.log").arg(database)});
    QTemporaryDir files;
    const QString file = awtest::WriteFile(files, QStringLiteral("lacks.sql"), Definers(dump, "CURRENT_USER"));
    const QByteArray before = RootDump(database, {QStringLiteral("--routines"), QStringLiteral("--events")});
    const QString objects = Objects(database);
    ASSERT_TRUE(objects.contains(QStringLiteral("root@localhost")));
    const QStringList said = Restore(database, file);
    EXPECT_EQ(said,
              (QStringList{AskedBeforeRestore(database, file),
                           QStringLiteral("%1\n\nThe file %2 did not make 1 table(s) the database must hold: log.\n%3")
                               .arg(QString::fromUtf8(MaintenanceText::kRestoreFailure), file,
                                    QString::fromUtf8(MaintenanceText::kPutBackAsItWas))}));
    EXPECT_EQ(Objects(database), objects);
    EXPECT_EQ(RootDump(database, {QStringLiteral("--routines"), QStringLiteral("--events")}), before);
    EXPECT_TRUE(LeftSafetyDumps().isEmpty());

    QByteArray whole = RootDump(database, {QStringLiteral("--routines"), QStringLiteral("--events")});
    whole = Definers(whole, "CURRENT_USER").replace("`root_e`", "`root_e2`");
    whole.replace("/*!50106 CREATE*/ /*!50117 DEFINER=CURRENT_USER*/ /*!50106 EVENT `root_e2`",
                  "/*!50106 CREATE*/ /*!50117 DEFINER=`root`@`localhost`*/ /*!50106 EVENT `root_e2`");
    ASSERT_TRUE(whole.contains("DEFINER=`root`@`localhost`"));
    const QString rootFile = awtest::WriteFile(files, QStringLiteral("root-event.sql"), whole);
    CToolRun run;
    EXPECT_FALSE(LoadConfined(database, rootFile, run));
    EXPECT_TRUE(run.ErrorText().contains(QStringLiteral("ERROR 1227"))) << run.ErrorText().toStdString();
    EXPECT_EQ(run.Undo(), CToolRun::UndoOutcome::Done) << run.UndoErrorText().toStdString();
    EXPECT_EQ(Objects(database), objects);
    EXPECT_EQ(RootDump(database, {QStringLiteral("--routines"), QStringLiteral("--events")}), before);
    EXPECT_EQ(OwnAccountState(database), QStringLiteral("locked invalid"));
}

// A run cut off by a termination signal during the load: the window locks
// the database's account again before it closes (and forgets its record),
// the loading client ends with the run, and the safety dump stays; the next
// start offers it back, and Yes gives the database back.
TEST_F(TablehandRestoreTest, ARunCutOffLocksItsAccountAndIsOfferedBackAtTheNextStart)
{
    const QString database = NewDatabase();
    MakeObjects(database);
    const QByteArray before = RootDump(database, {QStringLiteral("--routines"), QStringLiteral("--events")});
    QByteArray dump = RootDump(database);
    dump = Definers(dump, "CURRENT_USER");
    const qsizetype middle = dump.indexOf("UNLOCK TABLES;\n");
    ASSERT_GT(middle, 0);
    dump.insert(middle + qstrlen("UNLOCK TABLES;\n"), "SELECT SLEEP(600);\n");
    QTemporaryDir files;
    const QString file = awtest::WriteFile(files, QStringLiteral("slow.sql"), dump);
    m_dialog->SetScanSeam([](const QString &, DumpReach *reach) { reach->showsItsEnd = true; });
    Field("databaseEdit", database);
    Field("restoreEdit", file);
    MessageRecorder messages;
    m_dialog->findChild<QPushButton *>(QStringLiteral("restoreButton"))->click();
    const QString sleeping = QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                                            "'SELECT SLEEP(600)%' AND USER = '%1'")
                                 .arg(OwnAccount(database));
    ASSERT_TRUE(awtest::PumpUntil([&] { return !RootValue(sleeping).isEmpty(); }, kRestoreRunMs));
    EXPECT_TRUE(OwnAccountState(database).startsWith(QStringLiteral("open *")));
    QStringList problems;
    EXPECT_EQ(OpenAccounts(&problems).size(), 1);
    m_dialog->EndNow();
    EXPECT_EQ(OwnAccountState(database), QStringLiteral("locked invalid"));
    EXPECT_TRUE(OpenAccounts(&problems).isEmpty());
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    // The client that loaded ends with the run: its connection goes.
    EXPECT_TRUE(awtest::PumpUntil(
        [&] {
            return RootValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = '%1' "
                                            "AND COMMAND <> 'Killed'")
                                 .arg(OwnAccount(database)))
                   == QStringLiteral("0")
                   || RootValue(sleeping).isEmpty();
        },
        kRestoreRunMs));
    const QString stillSleeping = RootValue(sleeping);
    if (!stillSleeping.isEmpty())
        RootSql(QStringLiteral("KILL ") + stillSleeping);
    const SafetyDump safety = SafetyDump::For(database);
    EXPECT_TRUE(QFileInfo::exists(safety.dumpFile));
    EXPECT_NE(RootDump(database, {QStringLiteral("--routines"), QStringLiteral("--events")}), before);

    CMaintenanceDlg next(QStringLiteral(AW_DIST_DIR));
    next.findChild<QLineEdit *>(QStringLiteral("serverEdit"))->setText(QLatin1String(kRestoreHost));
    next.findChild<QLineEdit *>(QStringLiteral("userEdit"))->setText(m_admin);
    next.findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(AccountPassword(m_admin));
    bool ended = false;
    QObject::connect(&next, &CMaintenanceDlg::commandFinished, [&] { ended = true; });
    MessageRecorder answers;
    next.CheckKeptTables();
    ASSERT_TRUE(awtest::PumpUntil([&] { return ended; }, kRestoreRunMs));
    EXPECT_EQ(answers.texts,
              (QStringList{QString::fromUtf8(MaintenanceText::kSafetyQuestion).arg(database, safety.dumpFile),
                           QString::fromUtf8(MaintenanceText::kSafetyDone).arg(database)}));
    EXPECT_EQ(RootDump(database, {QStringLiteral("--routines"), QStringLiteral("--events")}), before);
    EXPECT_FALSE(QFileInfo::exists(safety.dumpFile));
}

// The plan of a restore as the database's own account puts neither the
// account's password nor its hash on any command line: the statements that
// name the hash go to the client's standard input; names and texts are
// quoted so that no SQL mode reads them otherwise.
TEST(TablehandPlan, NoPasswordOrHashStandsOnACommandLine)
{
    const ClientToolPaths tools{QStringLiteral("/usr/bin/mariadb"), QStringLiteral("/usr/bin/mariadb-dump")};
    ReplaceInput in;
    in.database = QStringLiteral("awd2db");
    in.file = QStringLiteral("/proc/self/fd/9");
    in.probe.exists = true;
    in.probe.objects = 3;
    in.probe.characterSet = QStringLiteral("utf8mb4");
    in.probe.collation = QStringLiteral("utf8mb4_unicode_ci");
    const QString password = RandomPassword();
    in.loader = LoaderChoice{DatabaseAccount::For(in.database, QStringLiteral("%")), password};
    const ToolPlan plan = ReplaceDatabasePlan(tools, in);
    const QString hash = PasswordHash(password);
    QByteArray input;
    for (const QList<ToolStep> &steps : {plan.steps, plan.undo, plan.always}) {
        for (const ToolStep &step : steps) {
            const QString line = step.arguments.join(QLatin1Char(' '));
            EXPECT_FALSE(line.contains(password)) << line.toStdString();
            EXPECT_FALSE(line.contains(hash)) << line.toStdString();
            EXPECT_FALSE(line.contains(QStringLiteral("IDENTIFIED BY"))) << line.toStdString();
            input += step.inputText;
        }
    }
    EXPECT_TRUE(input.contains(hash.toUtf8()));
    EXPECT_FALSE(input.contains(password.toUtf8()));
    ASSERT_TRUE(plan.loader.has_value());
    EXPECT_EQ(plan.loader->user, QStringLiteral("tablehand_awd2db"));
    EXPECT_EQ(plan.loader->password, password);
    // The account is locked again whatever the outcome.
    ASSERT_EQ(plan.always.size(), 1);
    EXPECT_TRUE(plan.always.first().arguments.join(QLatin1Char(' ')).contains(
        QStringLiteral("ALTER USER IF EXISTS `tablehand_awd2db`@`%` IDENTIFIED VIA mysql_native_password USING "
                       "'invalid' ACCOUNT LOCK")));
}

// A safety dump's digest file is read back only when it says what a
// put-back needs in the form Tablehand writes it: a character set or a
// collation that is no plain name (the file changed by hand) is refused,
// never written into a statement.
TEST(TablehandPlan, ADigestFileIsReadBackOnlyInTablehandsOwnForm)
{
    awtest::TempHome home;
    const QString digest(32, QLatin1Char('a'));
    const struct
    {
        const char *what;
        QByteArray text;
        bool read;
    } cases[] = {
        {"as written", (digest + QStringLiteral("\nutf8mb4\nutf8mb4_unicode_ci\n")).toUtf8(), true},
        {"a database that did not exist", (digest + QStringLiteral("\n\n\n")).toUtf8(), true},
        {"a collation that is a statement",
         (digest + QStringLiteral("\nutf8mb4\nutf8mb4_bin; DROP DATABASE other\n")).toUtf8(), false},
        {"a character set in backquotes", (digest + QStringLiteral("\n`utf8mb4`\nutf8mb4_bin\n")).toUtf8(), false},
        {"no digest", QByteArray("\nutf8mb4\nutf8mb4_bin\n"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SafetyDump safety = SafetyDump::For(QStringLiteral("awd2db"));
        QString why;
        ASSERT_TRUE(WritePrivateFile(safety.dumpFile, "-- dump\n", &why)) << why.toStdString();
        ASSERT_TRUE(WritePrivateFile(safety.digestFile, c.text, &why)) << why.toStdString();
        EXPECT_EQ(safety.ReadDigest(&why), c.read) << why.toStdString();
        EXPECT_EQ(why.isEmpty(), c.read);
        safety.Remove();
    }
}

// The grants judged: only USAGE on *.* and the database itself, by its
// exact name, to the account or to PUBLIC, reach no further.
TEST(TablehandGrants, OnlyTheDatabaseItselfReachesNoFurther)
{
    const QString usage = QStringLiteral("GRANT USAGE ON *.* TO `u`@`h` IDENTIFIED BY PASSWORD '*AB'");
    const struct
    {
        QString grant;
        bool only;
    } cases[] = {
        {QStringLiteral("GRANT ALL PRIVILEGES ON `my_db`.* TO `u`@`h`"), false},   // "_" is a pattern
        {QStringLiteral("GRANT ALL PRIVILEGES ON `my\\_db`.* TO `u`@`h`"), true},
        {QStringLiteral("GRANT SELECT, INSERT ON `my\\_db`.`t` TO `u`@`h`"), true},
        {QStringLiteral("GRANT SELECT (`a`, `b`) ON `my\\_db`.`t` TO `u`@`h`"), true},
        {QStringLiteral("GRANT EXECUTE ON PROCEDURE `my\\_db`.`p` TO `u`@`h`"), true},
        {QStringLiteral("GRANT ALL PRIVILEGES ON `my\\_db`.* TO `u`@`h` WITH GRANT OPTION"), false},
        {QStringLiteral("GRANT ALL PRIVILEGES ON `other`.* TO `u`@`h`"), false},
        {QStringLiteral("GRANT ALL PRIVILEGES ON `my\\_d%`.* TO `u`@`h`"), false},
        {QStringLiteral("GRANT SELECT ON *.* TO `u`@`h`"), false},
        {QStringLiteral("GRANT `role` TO `u`@`h`"), false},
        {QStringLiteral("GRANT PROXY ON ``@`%` TO `u`@`h`"), false},
        {QStringLiteral("GRANT USAGE ON *.* TO `u`@`h` WITH GRANT OPTION"), false},
        {QStringLiteral("SET DEFAULT ROLE `role` FOR `u`@`h`"), false},
        {QStringLiteral("GRANT SELECT ON `my\\_db`.* TO PUBLIC"), true},
        {QStringLiteral("GRANT ALL PRIVILEGES ON `other`.* TO PUBLIC"), false},
        {QStringLiteral("GRANT SELECT ON `mysql`.* TO PUBLIC"), false},
        {QStringLiteral("GRANT SELECT ON `my\\_db`.* TO PUBLIC WITH GRANT OPTION"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grant.toStdString());
        EXPECT_EQ(GrantsReachOnly({usage, c.grant}, QStringLiteral("my_db")), c.only);
        EXPECT_EQ(FirstGrantBeyond({usage, c.grant}, QStringLiteral("my_db")).isEmpty(), c.only);
    }
    EXPECT_TRUE(GrantsReachOnly({usage}, QStringLiteral("my_db")));
    // A refusal that quotes a grant never quotes a password's hash.
    EXPECT_EQ(FirstGrantBeyond({QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO `u`@`h` IDENTIFIED BY PASSWORD "
                                               "'*0123456789ABCDEF0123456789ABCDEF01234567' WITH GRANT OPTION")},
                               QStringLiteral("my_db")),
              QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO `u`@`h` WITH GRANT OPTION"));
}

// Who loads a restore's file, from the probe: the logged-in account when
// its own grants and PUBLIC's reach only the database; else the database's
// own account at the logged-in account's host, when the logged-in one may
// make it and grant; else a refusal that says what the account lacks, and
// one that names PUBLIC's grant when PUBLIC reaches further (whoever loads
// holds it).
TEST(TablehandLoadChoice, TheFileLoadsOnlyAsAnAccountConfinedToTheDatabase)
{
    const QString usage = QStringLiteral("GRANT USAGE ON *.* TO `u`@`h`");
    const QString onDatabase = QStringLiteral("GRANT ALL PRIVILEGES ON `my\\_db`.* TO `u`@`h`");
    const QString everything = QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO `u`@`h`");
    const QString publicOther = QStringLiteral("GRANT ALL PRIVILEGES ON `other`.* TO PUBLIC");
    const QString publicHere = QStringLiteral("GRANT SELECT ON `my\\_db`.* TO PUBLIC");
    const struct
    {
        const char *what;
        QStringList grants;
        bool createUser, grantAll;
        const char *loader;        // the account's name, "" for the logged-in one, nullptr for a refusal
        const char *refusalHolds;  // a part of the refusal
    } cases[] = {
        {"confined", {usage, onDatabase}, false, false, "", nullptr},
        {"confined, PUBLIC on the database too", {usage, onDatabase, publicHere}, false, false, "", nullptr},
        {"an administrator", {everything}, true, true, "tablehand_my_db@h", nullptr},
        {"without the grant option", {everything}, true, false, nullptr, "WITH GRANT OPTION"},
        {"without CREATE USER", {everything}, false, true, nullptr, "(CREATE USER)"},
        {"without both", {everything}, false, false, nullptr, "(CREATE USER) and the grant option"},
        {"PUBLIC beyond, administrator", {everything, publicOther}, true, true, nullptr, "`other`.* TO PUBLIC"},
        {"PUBLIC beyond, confined", {usage, onDatabase, publicOther}, false, false, nullptr, "`other`.* TO PUBLIC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DatabaseProbe probe;
        probe.currentUser = QStringLiteral("u@h");
        probe.grants = c.grants;
        probe.mayCreateUser = c.createUser;
        probe.mayGrantAll = c.grantAll;
        const LoadChoice choice = ChooseLoader(probe, QStringLiteral("my_db"));
        if (!c.loader) {
            EXPECT_FALSE(choice.account.has_value());
            EXPECT_TRUE(choice.refusal.contains(QLatin1String(c.refusalHolds))) << choice.refusal.toStdString();
            EXPECT_TRUE(choice.refusal.endsWith(QString::fromUtf8(MaintenanceText::kNothingChanged)));
            EXPECT_FALSE(choice.refusal.contains(QStringLiteral("ERROR")));
            continue;
        }
        EXPECT_TRUE(choice.refusal.isEmpty()) << choice.refusal.toStdString();
        EXPECT_EQ(choice.account ? choice.account->Name() : QString(), QLatin1String(c.loader));
    }
}

} // namespace
} // namespace thtest
