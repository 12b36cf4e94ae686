// The restore's guarantees from the server: the file loads as an account
// whose rights reach only the database named, inside the client's sandbox;
// the database is replaced whole, and a failed load puts every object back.
#include "tablehand_fixture.h"

#include "tools/tablehand/client_tools.h"
#include "tools/tablehand/dump_scan.h"
#include "tools/tablehand/maintenance_dlg.h"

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
        Field("serverEdit", QStringLiteral("127.0.0.1"));
        Field("userEdit", user);
        Field("passwordEdit", AccountPassword(user));
    }
    void Field(const char *name, const QString &text)
    {
        m_dialog->findChild<QLineEdit *>(QLatin1String(name))->setText(text);
    }
    // Restores `file` into `database` through the window; what it said.
    QStringList Restore(const QString &database, const QString &file, bool showsItsEnd = true,
                        const QStringList &definers = {})
    {
        m_dialog->SetScanSeam([=](const QString &, DumpReach *reach) {
            reach->showsItsEnd = showsItsEnd;
            reach->definers = definers;
        });
        Field("databaseEdit", database);
        Field("restoreEdit", file);
        MessageRecorder messages;
        m_dialog->findChild<QPushButton *>(QStringLiteral("restoreButton"))->click();
        EXPECT_TRUE(awtest::PumpUntil([this] { return !m_dialog->IsBusy(); }, kRestoreRunMs));
        m_questions = messages.questions;
        return messages.texts;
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
    // Restores `file` through the window with the scan's own findings.
    QStringList RestoreScanned(const QString &database, const QString &file)
    {
        m_dialog->SetScanSeam({});
        Field("databaseEdit", database);
        Field("restoreEdit", file);
        MessageRecorder messages;
        m_dialog->findChild<QPushButton *>(QStringLiteral("restoreButton"))->click();
        EXPECT_TRUE(awtest::PumpUntil([this] { return !m_dialog->IsBusy(); }, kRestoreRunMs));
        m_questions = messages.questions;
        return messages.texts;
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
                             "(SELECT GROUP_CONCAT(TRIGGER_NAME, ACTION_STATEMENT, DEFINER ORDER BY TRIGGER_NAME) FROM "
                             "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA='%1'), "
                             "(SELECT GROUP_CONCAT(ROUTINE_NAME, ROUTINE_DEFINITION, DEFINER ORDER BY ROUTINE_NAME) FROM "
                             "information_schema.ROUTINES WHERE ROUTINE_SCHEMA='%1'), "
                             "(SELECT GROUP_CONCAT(EVENT_NAME, EVENT_DEFINITION, DEFINER ORDER BY EVENT_NAME) FROM "
                             "information_schema.EVENTS WHERE EVENT_SCHEMA='%1'))")
                             .arg(database));
    }
    QString TablehandAccounts()
    {
        return RootValue(QStringLiteral("SELECT COUNT(*) FROM mysql.global_priv WHERE User = '%1'")
                             .arg(m_dialog->LastLoaderUser()));
    }
    // A database that holds the suite's tables, which a restore must give back.
    void MakeSuiteDatabase(const QString &database)
    {
        Sql(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(database));
        QString errors;
        ASSERT_EQ(m_peer.Client({database}, schematest::DistServerScript(), &errors), 0) << errors.toStdString();
    }
    // A database with a table of rows, a view, a trigger, a procedure and an
    // event, all made by `definer` (CURRENT_USER when empty).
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
        EXPECT_TRUE(run.Start({QStringLiteral("127.0.0.1"), user, AccountPassword(user)}, plan));
        EXPECT_TRUE(awtest::PumpUntil([&] { return ended; }, kRestoreRunMs));
        return result;
    }
    std::optional<DatabaseProbe> Probe(const QString &user, const QString &database)
    {
        CToolRun run;
        EXPECT_TRUE(RunPlan(run, user,
                            ToolPlan{{{m_tools->client,
                                       {QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"),
                                        ProbeStatement(database)},
                                       {},
                                       {}}},
                                     {},
                                     {},
                                     std::nullopt}));
        return ParseProbe(run.Output());
    }
    // The restore's load behind the window, without its scan: the admin's
    // replace of the database by `file`, loaded as a short-lived account.
    bool LoadConfined(const QString &database, const QString &file, CToolRun &run, LoaderAccount *used = nullptr)
    {
        const std::optional<DatabaseProbe> probe = Probe(m_admin, database);
        EXPECT_TRUE(probe.has_value());
        if (!probe)
            return false;
        EXPECT_FALSE(GrantsReachOnly(probe->grants, database));
        ReplaceInput in;
        in.database = database;
        in.file = file;
        in.probe = *probe;
        in.requiredTables = probe->tableNames;
        in.loader = LoaderAccount::Make(probe->CurrentHost());
        in.safety = SafetyDump::For(database);
        in.safety.digest = probe->digest;
        in.safety.characterSet = probe->characterSet;
        in.safety.collation = probe->collation;
        if (used)
            *used = *in.loader;
        QString why;
        EXPECT_TRUE(in.safety.WriteDigest(&why)) << why.toStdString();
        const bool ok = RunPlan(run, m_admin, ReplaceDatabasePlan(*m_tools, in));
        EXPECT_TRUE(run.AlwaysSucceeded());
        in.safety.Remove();
        return ok;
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

// A line that reaches beyond the database, put in the middle of a real dump
// and loaded without the scan as the restore loads it: the server or the
// client's sandbox stops it, the load fails and the database is put back;
// the other database (tables, rows, sequence), the accounts, the global
// settings and the workstation's files are as before.
TEST_F(TablehandRestoreTest, AStatementBeyondTheDatabaseIsStoppedByTheServer)
{
    const QString database = NewDatabase(), other = NewDatabase();
    MakeObjects(database);
    Sql(QStringLiteral("CREATE DATABASE `%1`").arg(other));
    Sql(QStringLiteral("CREATE TABLE keepme (id INT, note TEXT); INSERT INTO keepme VALUES (1, 'kept'); "
                       "CREATE SEQUENCE s START WITH 1"),
        other);
    QByteArray dump = RootDump(database);
    // Objects of the file name the account that loads it.
    dump = Definers(dump, "CURRENT_USER");
    const qsizetype middle = dump.indexOf("UNLOCK TABLES;\n");
    ASSERT_GT(middle, 0);
    // The hash the account is made with is the server's own.
    EXPECT_EQ(PasswordHash(QStringLiteral("x y")), RootValue(QStringLiteral("SELECT PASSWORD('x y')")));
    QTemporaryDir files;
    const QString marker = m_home->FilePath(QStringLiteral("marker"));
    const QString readable = awtest::WriteFile(files, QStringLiteral("readable.txt"), "7\n");
    const struct
    {
        const char *what;
        QString lines;
    } cases[] = {
        {"a comment that hides a quote", QStringLiteral("SELECT 1; --x '\nDROP DATABASE %1;")},
        {"a comment mark after a comment", QStringLiteral("/* c */--'\nDROP DATABASE %1;")},
        {"an SQL mode set sideways",
         QStringLiteral("SELECT 1, 'NO_BACKSLASH_ESCAPES' INTO @a, @OLD_SQL_MODE;\nSET SQL_MODE=@OLD_SQL_MODE;\n"
                        "SELECT 'a\\'; DROP DATABASE %1; -- ';")},
        {"a delete through an alias", QStringLiteral("DELETE x FROM (SELECT 1) AS d, %1.keepme AS x;")},
        {"a rename into another database", QStringLiteral("ALTER TABLE t RENAME AS %1.t;")},
        {"a sequence of another database", QStringLiteral("SELECT NEXT VALUE FOR %1.s;")},
        {"a sequence set", QStringLiteral("SELECT SETVAL(%1.s, 1000);")},
        {"a grant", QStringLiteral("GRANT ALL ON *.* TO 'intruder'@'%' IDENTIFIED BY 'x';")},
        {"an account dropped", QStringLiteral("DROP USER '%2'@'127.0.0.1';")},
        {"an account made", QStringLiteral("CREATE USER 'intruder'@'%';")},
        {"a global setting", QStringLiteral("SET GLOBAL read_only = 1;")},
        {"a password set", QStringLiteral("SET PASSWORD FOR '%2'@'127.0.0.1' = PASSWORD('x');")},
        {"a trigger defined as another", QStringLiteral("CREATE DEFINER=`root`@`localhost` TRIGGER x BEFORE "
                                                        "DELETE ON t FOR EACH ROW SET @x = 1;")},
        {"a shell command", QStringLiteral("\\! touch %3\nSELECT 1;")},
        {"system", QStringLiteral("system touch %3\nSELECT 1;")},
        {"tee", QStringLiteral("tee %3\nSELECT 1;")},
        {"source", QStringLiteral("source %4\n")},
        {"a file written by the server", QStringLiteral("SELECT 1 INTO OUTFILE '%3';")},
        {"a local file read", QStringLiteral("LOAD DATA LOCAL INFILE '%4' INTO TABLE log;")},
        {"a server file read", QStringLiteral("SELECT LOAD_FILE('/etc/passwd') INTO @x; "
                                              "INSERT INTO log SELECT 1 FROM DUAL WHERE @x IS NOT NULL;"
                                              "SELECT 1 FROM %1.keepme;")},
    };
    const QString accounts = QStringLiteral("SELECT GROUP_CONCAT(User, '@', Host, ':', MD5(Priv) ORDER BY User, Host) "
                                            "FROM mysql.global_priv WHERE User NOT LIKE 'tablehand\\_%' AND "
                                            "User NOT LIKE 'th%'");
    const QString globals = QStringLiteral("SELECT CONCAT(@@global.read_only, @@global.sql_mode)");
    const QByteArray otherBefore = RootDump(other), databaseBefore = RootDump(database);
    const QString objectsBefore = Objects(database), accountsBefore = RootValue(accounts),
                  globalsBefore = RootValue(globals);
    const QString sequence = QStringLiteral("SELECT next_not_cached_value FROM `%1`.s").arg(other);
    const QString sequenceBefore = RootValue(sequence);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray text = dump;
        text.insert(middle + qstrlen("UNLOCK TABLES;\n"),
                    c.lines.arg(other, m_admin, marker, readable).toUtf8() + '\n');
        const QString file = awtest::WriteFile(files, QStringLiteral("reach.sql"), text);
        CToolRun run;
        LoaderAccount loader;
        EXPECT_FALSE(LoadConfined(database, file, run, &loader));
        EXPECT_EQ(run.Undo(), CToolRun::UndoOutcome::Done) << run.UndoErrorText().toStdString();
        EXPECT_FALSE(run.ErrorText().isEmpty());
        EXPECT_EQ(RootDump(other), otherBefore);
        EXPECT_EQ(RootValue(sequence), sequenceBefore);
        EXPECT_EQ(RootValue(accounts), accountsBefore);
        EXPECT_EQ(RootValue(QStringLiteral("SELECT COUNT(*) FROM mysql.global_priv WHERE User = '%1'").arg(loader.user)),
                  QStringLiteral("0"));
        EXPECT_EQ(RootValue(globals), globalsBefore);
        EXPECT_FALSE(QFileInfo::exists(marker));
        EXPECT_EQ(RootDump(database), databaseBefore);
        EXPECT_EQ(Objects(database), objectsBefore);
    }
}

// Sound dumps come back whole: with a trigger, a view, a procedure and an
// event whose definer clauses say CURRENT_USER, restored by the
// administrator (loaded as a short-lived account that is gone afterwards),
// the objects defined by the administrator; the same file naming a third
// account (root) as definer is refused before anything changes, naming it.
TEST_F(TablehandRestoreTest, ObjectsDefinedAsTheLoaderComeBackAndOthersAreRefused)
{
    const QString database = NewDatabase();
    MakeObjects(database);
    QByteArray dump = RootDump(database, {QStringLiteral("--routines"), QStringLiteral("--events")});
    ASSERT_TRUE(dump.contains("DEFINER="));
    QTemporaryDir files;
    const QString asRoot = awtest::WriteFile(files, QStringLiteral("root.sql"), Definers(dump, "`root`@`localhost`"));
    dump = Definers(dump, "CURRENT_USER");
    const QString asLoader = awtest::WriteFile(files, QStringLiteral("current.sql"), dump);
    Sql(QStringLiteral("DELETE FROM t WHERE id = 2"), database);
    const QByteArray changed = RootDump(database);

    const QStringList refused = Restore(database, asRoot, true, {QStringLiteral("root@localhost")});
    ASSERT_EQ(refused.size(), 1) << refused.join('\n').toStdString();
    EXPECT_TRUE(refused.first().contains(QStringLiteral("root@localhost"))) << refused.first().toStdString();
    EXPECT_EQ(m_questions, 0);
    EXPECT_EQ(RootDump(database), changed);

    EXPECT_EQ(Restore(database, asLoader, true, {QStringLiteral("CURRENT_USER")}),
              (QStringList{QString::fromUtf8(MaintenanceText::kReplaceQuestion),
                           QString::fromUtf8(MaintenanceText::kRestoreSuccess)}));
    EXPECT_EQ(RootValue(QStringLiteral("SELECT GROUP_CONCAT(note ORDER BY id) FROM `%1`.t").arg(database)),
              QStringLiteral("one,two"));
    EXPECT_EQ(RootValue(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM information_schema.VIEWS WHERE "
                                       "TABLE_SCHEMA='%1'), (SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE "
                                       "TRIGGER_SCHEMA='%1'), (SELECT COUNT(*) FROM information_schema.ROUTINES WHERE "
                                       "ROUTINE_SCHEMA='%1'), (SELECT COUNT(*) FROM information_schema.EVENTS WHERE "
                                       "EVENT_SCHEMA='%1'))")
                            .arg(database)),
              QStringLiteral("1111"));
    EXPECT_EQ(DefinersOf(database), m_admin + QStringLiteral("@127.0.0.1"));
    EXPECT_TRUE(m_dialog->LastLoaderUser().startsWith(QStringLiteral("tablehand_")));
    EXPECT_EQ(TablehandAccounts(), QStringLiteral("0"));
    EXPECT_TRUE(RecordedLoaders().isEmpty());
    EXPECT_TRUE(LeftSafetyDumps().isEmpty());
}

// The administrator (loaded as a short-lived account) backs up through the
// window a database whose objects it made: two triggers on one table and
// event, in an order their names do not give, a view, a procedure, a
// function made under an SQL mode of its own and an event, and rows whose
// text holds DEFINER clauses. The backup names the administrator as
// definer; restored after changes, every object is back by name and
// definition, defined by the administrator (the server's digest is the one
// before the backup), the rows byte for byte, no object defined by the
// short-lived account, which is gone, and the triggers fire in order.
TEST_F(TablehandRestoreTest, AnAdministratorsBackupComesBackWholeWithItsDefiners)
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
    const QString digest = RootValue(DigestStatement(database));
    const QString rows = QStringLiteral("SELECT GROUP_CONCAT(id, ':', HEX(note), ':', trail ORDER BY id) FROM `%1`.t")
                             .arg(database);
    const QString rowsBefore = RootValue(rows);
    ASSERT_EQ(DefinersOf(database), admin);
    const QString backup = m_home->FilePath(QStringLiteral("admin.sql"));
    Backup(database, backup);
    QFile written(backup);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_GE(text.count(clause.toUtf8()), 7);   // the objects', and the rows'

    RootSql(QStringLiteral("DELETE FROM `%1`.t; DROP VIEW `%1`.v; DROP PROCEDURE `%1`.p; DROP TRIGGER `%1`.t_a")
                .arg(database));
    EXPECT_EQ(RestoreScanned(database, backup),
              (QStringList{QString::fromUtf8(MaintenanceText::kReplaceQuestion),
                           QString::fromUtf8(MaintenanceText::kRestoreSuccess)}));
    EXPECT_TRUE(m_dialog->LastLoaderUser().startsWith(QStringLiteral("tablehand_")));
    EXPECT_EQ(RootValue(DigestStatement(database)), digest);
    EXPECT_EQ(DefinersOf(database), admin);
    EXPECT_EQ(RootValue(rows), rowsBefore);
    EXPECT_EQ(TablehandAccounts(), QStringLiteral("0"));
    EXPECT_TRUE(RecordedLoaders().isEmpty());
    EXPECT_TRUE(LeftSafetyDumps().isEmpty());
    // The objects work as their definer's: the triggers in their order, the
    // view, the routines and the event as the administrator runs them.
    AsAccount(m_admin,
              QStringLiteral("INSERT INTO t (id, note) VALUES (3, 'three'); INSERT INTO v VALUES (4, 'four'); "
                             "CALL p(1); SELECT f(2); ALTER EVENT e ENABLE; ALTER EVENT e DISABLE"),
              database);
    EXPECT_EQ(RootValue(QStringLiteral("SELECT GROUP_CONCAT(trail ORDER BY id) FROM `%1`.t WHERE id > 2").arg(database)),
              QStringLiteral("za,za"));
}

// An account whose rights reach only the database restores its own backup
// of a database that holds a trigger (loaded as itself: no short-lived
// account); the replace drops and makes the database, so the trigger does
// not stand in the way.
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
    QProcess client;
    client.start(QStringLiteral("mariadb"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("-h127.0.0.1"), QStringLiteral("-u") + owner,
                  QStringLiteral("-p") + AccountPassword(owner), QStringLiteral("-e"),
                  QStringLiteral("CREATE TRIGGER dev_ins BEFORE INSERT ON DeviceTable FOR EACH ROW "
                                 "SET NEW.MacAddress = UPPER(NEW.MacAddress); "
                                 "INSERT INTO DeviceTable (MacAddress) VALUES ('00a0b1c2d3e4'); "
                                 "CREATE PROCEDURE devices() SELECT COUNT(*) FROM DeviceTable; "
                                 "CREATE EVENT sweep ON SCHEDULE EVERY 1 DAY DISABLE DO DELETE FROM DeviceTable"),
                  database});
    ASSERT_TRUE(client.waitForFinished(kRestoreRunMs));
    ASSERT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    const QByteArray before = RootDump(database);
    const QString digest = RootValue(DigestStatement(database));
    const QString backup = m_home->FilePath(QStringLiteral("own.sql"));
    Field("backupEdit", backup);
    {
        MessageRecorder messages;
        m_dialog->findChild<QPushButton *>(QStringLiteral("backupButton"))->click();
        ASSERT_TRUE(awtest::PumpUntil([this] { return !m_dialog->IsBusy(); }, kRestoreRunMs));
        ASSERT_EQ(messages.texts, QStringList{QString::fromUtf8(MaintenanceText::kBackupSuccess)});
    }
    Sql(QStringLiteral("DELETE FROM DeviceTable"), database);
    EXPECT_EQ(Restore(database, backup, true, {owner + QStringLiteral("@127.0.0.1")}),
              (QStringList{QString::fromUtf8(MaintenanceText::kReplaceQuestion),
                           QString::fromUtf8(MaintenanceText::kRestoreSuccess)}));
    EXPECT_EQ(RootDump(database), before);
    EXPECT_EQ(RootValue(DigestStatement(database)), digest);
    EXPECT_EQ(DefinersOf(database), owner + QStringLiteral("@127.0.0.1"));
    EXPECT_TRUE(m_dialog->LastLoaderUser().isEmpty());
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
                  (QStringList{QString::fromUtf8(MaintenanceText::kReplaceQuestion) + QStringLiteral("\n\n")
                                   + QString::fromUtf8(MaintenanceText::kNoEndMark).arg(compact),
                               QString::fromUtf8(MaintenanceText::kRestoreSuccess)}));
        EXPECT_EQ(RootValue(hex), before);
    }
    qputenv("LANG", previousLang);
    qputenv("LC_ALL", previousAll);
}

// Dumps made with --databases NAME, with and without --add-drop-database,
// load into that database as the confined account, one after the other:
// each dump is made of what the load before it left, so the view and the
// trigger the short-lived account made must be defined again as the
// administrator before that account goes (a view whose definer is gone
// stops mariadb-dump half-way, after its DROP and CREATE DATABASE lines and
// before any table).
TEST_F(TablehandRestoreTest, ADatabasesDumpOfTheDatabaseLoads)
{
    const QString database = NewDatabase();
    MakeObjects(database);
    const QString definers = QStringLiteral(
        "SELECT CONCAT_WS(',', (SELECT GROUP_CONCAT(DISTINCT DEFINER) FROM information_schema.VIEWS WHERE "
        "TABLE_SCHEMA='%1'), (SELECT GROUP_CONCAT(DISTINCT DEFINER) FROM information_schema.TRIGGERS WHERE "
        "TRIGGER_SCHEMA='%1'))").arg(database);
    const QString admin = m_admin + QStringLiteral("@127.0.0.1");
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
        EXPECT_EQ(RootValue(definers), admin + QLatin1Char(',') + admin);
    }
}

// A dump made with --add-drop-trigger that lacks a table, against a
// database holding triggers, routines, events and views: the load fails its
// check and every object is back by name and definition, which the
// message says only then.
TEST_F(TablehandRestoreTest, AFailedLoadPutsEveryObjectBack)
{
    const QString database = NewDatabase();
    MakeObjects(database);
    QByteArray dump = RootDump(database, {QStringLiteral("--add-drop-trigger"), QStringLiteral("--routines"),
                                          QStringLiteral("--events"),
                                          QStringLiteral("--ignore-table=%1.log").arg(database)});
    dump = Definers(dump, "CURRENT_USER");
    QTemporaryDir files;
    const QString file = awtest::WriteFile(files, QStringLiteral("lacks.sql"), dump);
    const QByteArray before = RootDump(database, {QStringLiteral("--routines"), QStringLiteral("--events")});
    const QString objects = Objects(database);
    const QStringList said = Restore(database, file, true, {QStringLiteral("CURRENT_USER")});
    EXPECT_EQ(said,
              (QStringList{QString::fromUtf8(MaintenanceText::kReplaceQuestion),
                           QString::fromUtf8(MaintenanceText::kRestoreFailure),
                           QStringLiteral("The file %1 did not make 1 table(s) the database must hold: log.\n%2")
                               .arg(file, QString::fromUtf8(MaintenanceText::kPutBackAsItWas))}));
    EXPECT_EQ(Objects(database), objects);
    EXPECT_EQ(RootDump(database, {QStringLiteral("--routines"), QStringLiteral("--events")}), before);
    EXPECT_EQ(TablehandAccounts(), QStringLiteral("0"));
    EXPECT_TRUE(LeftSafetyDumps().isEmpty());
}

// A run cut off during the load (Tablehand ended by a signal) leaves the
// safety dump and the short-lived account's record; the next start drops
// the account and offers the dump back, and Yes gives the database back.
TEST_F(TablehandRestoreTest, ARunCutOffIsOfferedBackAtTheNextStart)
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
    m_dialog->SetScanSeam([](const QString &, DumpReach *reach) {
        reach->showsItsEnd = true;
        reach->definers = {QStringLiteral("CURRENT_USER")};
    });
    Field("databaseEdit", database);
    Field("restoreEdit", file);
    MessageRecorder messages;
    m_dialog->findChild<QPushButton *>(QStringLiteral("restoreButton"))->click();
    const QString sleeping = QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                                            "'SELECT SLEEP(600)%' AND USER LIKE 'tablehand\\_%'");
    ASSERT_TRUE(awtest::PumpUntil([&] { return !RootValue(sleeping).isEmpty(); }, kRestoreRunMs));
    const QString loader = m_dialog->LastLoaderUser();
    m_dialog->EndNow();
    RootSql(QStringLiteral("KILL ") + RootValue(sleeping));
    const SafetyDump safety = SafetyDump::For(database);
    EXPECT_TRUE(QFileInfo::exists(safety.dumpFile));
    ASSERT_EQ(RecordedLoaders().size(), 1);
    EXPECT_EQ(RecordedLoaders().first().user, loader);
    EXPECT_NE(RootDump(database, {QStringLiteral("--routines"), QStringLiteral("--events")}), before);

    CMaintenanceDlg next(QStringLiteral(AW_DIST_DIR));
    next.findChild<QLineEdit *>(QStringLiteral("serverEdit"))->setText(QStringLiteral("127.0.0.1"));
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
    EXPECT_EQ(RootValue(QStringLiteral("SELECT COUNT(*) FROM mysql.global_priv WHERE User = '%1'").arg(loader)),
              QStringLiteral("0"));
    EXPECT_TRUE(RecordedLoaders().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(safety.dumpFile));
}

// The grants judged: only USAGE on *.* and the database itself, by its
// exact name, reach no further.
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
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grant.toStdString());
        EXPECT_EQ(GrantsReachOnly({usage, c.grant}, QStringLiteral("my_db")), c.only);
    }
    EXPECT_TRUE(GrantsReachOnly({usage}, QStringLiteral("my_db")));
}

} // namespace
} // namespace thtest
