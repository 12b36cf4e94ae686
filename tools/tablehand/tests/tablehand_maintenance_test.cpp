// The maintenance window against the MariaDB peer and its client programs:
// the database Update makes and the data source it registers, Backup and
// Restore, and what stays on disk.
#include "tablehand_fixture.h"

#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "platform/app_paths.h"
#include "platform/main_instance.h"
#include "platform/profile.h"
#include "tools/tablehand/client_tools.h"
#include "tools/tablehand/data_source.h"
#include "tools/tablehand/database_account.h"
#include "tools/tablehand/database_probe.h"
#include "tools/tablehand/dump_scan.h"
#include "tools/tablehand/maintenance_dlg.h"
#include "tools/tablehand/replace_plan.h"
#include "tools/tablehand/tool_run.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace thtest {
namespace {

constexpr int kMaintenanceRunMs = 120000;
const QFileDevice::Permissions kThOthersBits = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                               | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
const QString kThCharacterSet = QStringLiteral("utf8mb4\tutf8mb4_unicode_ci");

class TablehandMaintenanceTest : public PeerTest
{
protected:
    void SetUp() override
    {
        PeerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_script = QStringLiteral(AW_DIST_DIR);
        m_dialog = std::make_unique<CMaintenanceDlg>(m_script);
        m_dialog->SetMainProgramProbe([this] { return m_mainRuns; });
        Field("serverEdit", QStringLiteral("127.0.0.1"));
        Field("userEdit", m_peer.user);
        Field("passwordEdit", m_peer.password);
        m_dialog->SetScanSeam(&FakeScanEnd);
    }
    // What the scan tells of a file's end and of its definers: a dump's
    // closing line, and each DEFINER clause.
    static void FakeScanEnd(const QString &file, DumpReach *reach)
    {
        QFile text(file);
        if (!text.open(QIODevice::ReadOnly))
            return;
        const QByteArray all = text.readAll();
        reach->showsItsEnd = all.contains("SET SQL_NOTES=@OLD_SQL_NOTES");
        static const QRegularExpression definer(QStringLiteral("DEFINER=(CURRENT_USER|`([^`]*)`@`([^`]*)`)"));
        auto matches = definer.globalMatch(QString::fromUtf8(all));
        while (matches.hasNext()) {
            const QRegularExpressionMatch m = matches.next();
            const QString name = m.captured(2).isEmpty() && m.captured(1) == QStringLiteral("CURRENT_USER")
                                     ? QStringLiteral("CURRENT_USER")
                                     : m.captured(2) + QLatin1Char('@') + m.captured(3);
            if (!reach->definers.contains(name))
                reach->definers << name;
        }
    }
    // Logs in as an account of the test's with every privilege WITH GRANT
    // OPTION (a restore loads as a short-lived account then).
    void UseAdmin()
    {
        const QString admin = AdminAccount();
        Field("userEdit", admin);
        Field("passwordEdit", AccountPassword(admin));
    }
    void TearDown() override
    {
        m_dialog.reset();
        PeerTest::TearDown();
    }

    void Field(const char *name, const QString &text)
    {
        auto *edit = m_dialog->findChild<QLineEdit *>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(text);
        ASSERT_EQ(edit->text(), text) << name;
    }
    QString FieldText(const char *name) const
    {
        return m_dialog->findChild<QLineEdit *>(QLatin1String(name))->text();
    }
    QPushButton *Button(const char *name) const
    {
        return m_dialog->findChild<QPushButton *>(QLatin1String(name));
    }

    // Presses the button and waits until the command has ended; returns what
    // the window said.
    QStringList Press(const char *button, QMessageBox::StandardButton answer = QMessageBox::Yes)
    {
        MessageRecorder messages;
        messages.answer = answer;
        Button(button)->click();
        EXPECT_TRUE(awtest::PumpUntil([this] { return !m_dialog->IsBusy(); }, kMaintenanceRunMs));
        m_lastQuestions = messages.questions;
        m_lastIcons = messages.icons;
        return messages.texts;
    }
    QStringList Update(const QString &database)
    {
        Field("databaseEdit", database);
        return Press("updateButton");
    }

    QString CharacterSet(const QString &database)
    {
        return Query(QStringLiteral("SELECT default_character_set_name, default_collation_name FROM "
                                    "information_schema.schemata WHERE schema_name='%1'")
                         .arg(database));
    }

    // A new database made by Update, with one device row, backed up to `file`.
    QString BackedUpDatabase(const QString &file)
    {
        const QString database = NewDatabase();
        EXPECT_EQ(Update(database), QStringList{QString::fromUtf8(MaintenanceText::kCreateSuccess).arg(database)});
        Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3E4')"), database);
        Field("backupEdit", file);
        EXPECT_EQ(Press("backupButton"), QStringList{QString::fromUtf8(MaintenanceText::kBackupSuccess)});
        return database;
    }

    QString StatusText() const { return m_dialog->findChild<QLabel *>(QStringLiteral("statusLabel"))->text(); }
    // mariadb-dump of the database with `options` into `file`, as the
    // peer's account; whether it succeeded.
    bool DumpInto(const QString &database, const QStringList &options, const QString &file)
    {
        QProcess dump;
        dump.setStandardOutputFile(file);
        dump.start(QStringLiteral("mariadb-dump"), QStringList{QStringLiteral("--no-defaults"),
                                                               QStringLiteral("--socket=") + m_peer.socket,
                                                               QStringLiteral("-u") + m_peer.user,
                                                               QStringLiteral("-p") + m_peer.password}
                                                       + options + QStringList{database});
        return dump.waitForFinished(kMaintenanceRunMs) && dump.exitStatus() == QProcess::NormalExit
               && dump.exitCode() == 0;
    }


    QString m_script;
    bool m_mainRuns = false;
    int m_lastQuestions = 0;
    QList<ModalSeam::Icon> m_lastIcons;
    std::unique_ptr<CMaintenanceDlg> m_dialog;
};

// The same, with the paragraph of a file that shows no end, and the one
// of a file that holds no rows.
QString AskNoEnd(const QString &database, const QString &file, bool rows = true)
{
    QStringList more{QString::fromUtf8(MaintenanceText::kNoEndMark).arg(file)};
    if (!rows)
        more << QString::fromUtf8(MaintenanceText::kNoRows).arg(file, database);
    return AskedBeforeRestore(database, file, more);
}

// The replace question of an update of `database` from the suite's script.
QString AskUpdate(const QString &database, const QString &script)
{
    return QString::fromUtf8(MaintenanceText::kReplaceQuestion) + QStringLiteral("\n\n")
           + QString::fromUtf8(MaintenanceText::kReplaceUpdateWhat).arg(database, script);
}

// A failure's box: its first line, then why and what became of the database.
QString Failed(const QString &first, const QString &why)
{
    return first + QStringLiteral("\n\n") + why;
}

QString Success(const char *format, const QString &database)
{
    return QString::fromUtf8(format).arg(database);
}

// The odbc.ini section of the data source, as key=value lines.
QStringList DataSourceLines(const QByteArray &ini)
{
    QStringList lines;
    bool inside = false;
    for (const QByteArray &raw : ini.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inside = line == QStringLiteral("[AWD2MySQL]");
        else if (inside && !line.isEmpty())
            lines << line.simplified().replace(QStringLiteral(" = "), QStringLiteral("="));
    }
    return lines;
}

TEST_F(TablehandMaintenanceTest, UpdateMakesTheDatabaseAndTheDataSourceThatTheProgramsOpen)
{
    const QString database = NewDatabase();
    EXPECT_EQ(Update(database), QStringList{Success(MaintenanceText::kCreateSuccess, database)});
    EXPECT_EQ(m_lastQuestions, 0);   // a new name is not asked about
    EXPECT_EQ(CharacterSet(database), kThCharacterSet);
    EXPECT_EQ(Tables(database).size(), schematest::ExpectedTables().size());
    EXPECT_EQ(m_dialog->RegisteredDatabase(), database);

    const QStringList lines = DataSourceLines(m_odbc->Text());
    for (const QString &expected :
         {QStringLiteral("DATABASE=") + database, QStringLiteral("Driver=MariaDB Unicode"),
          QStringLiteral("PWD=") + m_peer.password, QStringLiteral("SERVER=127.0.0.1"),
          QStringLiteral("UID=") + m_peer.user, QStringLiteral("OPTION=3")})
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << " in " << lines.join(' ').toStdString();
    EXPECT_TRUE(m_odbc->Text().contains("AWD2MySQL=MariaDB Unicode") || m_odbc->Text().contains("AWD2MySQL = MariaDB Unicode"));
    EXPECT_EQ((QFile::permissions(m_odbc->Path()) & kThOthersBits).toInt(), 0);

    // The main program's way in: its profile naming the data source.
    Profile profile(Profile::DefaultFilePath());
    profile.WriteProfileInt(QStringLiteral("Database"), QStringLiteral("bEnableMySQL"), 1);
    profile.WriteProfileString(QStringLiteral("Database"), QStringLiteral("DataSource"), QStringLiteral("AWD2MySQL"));
    CADODatabase db;
    db.Open(CADODatabase::ProfileConnectionText(profile));
    CADORecordset events(&db);
    events.Open(QStringLiteral("SELECT COUNT(*) FROM EventTable"));
    EXPECT_EQ(events.GetFieldValue(0).toInt(), schematest::SeedEvents().size());

    // unixODBC's own client.
    QProcess isql;
    isql.start(QStringLiteral("isql"), {QStringLiteral("-b"), QStringLiteral("AWD2MySQL")});
    isql.write("SELECT COUNT(*) FROM bigGroupTable\n");
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(kMaintenanceRunMs));
    EXPECT_EQ(isql.exitCode(), 0) << isql.readAll().toStdString();
    EXPECT_TRUE(isql.readAllStandardOutput().contains("3"));

    // A new window reads the data source's values at its start.
    CMaintenanceDlg again(m_script);
    EXPECT_EQ(again.findChild<QLineEdit *>(QStringLiteral("databaseEdit"))->text(), database);
    EXPECT_EQ(again.findChild<QLineEdit *>(QStringLiteral("userEdit"))->text(), m_peer.user);
    EXPECT_EQ(again.findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->text(), m_peer.password);
    EXPECT_EQ(again.RegisteredDatabase(), database);
}

// The README's steps by hand and Update give the same database.
TEST_F(TablehandMaintenanceTest, UpdateGivesTheDatabaseOfTheReadmesStepsByHand)
{
    const QString byHand = NewDatabase(), byTool = NewDatabase();
    Sql(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;").arg(byHand));
    QString errors;
    ASSERT_EQ(m_peer.Client({byHand}, schematest::DistServerScript(), &errors), 0) << errors.toStdString();
    ASSERT_EQ(Update(byTool), QStringList{Success(MaintenanceText::kCreateSuccess, byTool)});
    EXPECT_EQ(CharacterSet(byTool), CharacterSet(byHand));
    EXPECT_EQ(Tables(byTool), Tables(byHand));
    EXPECT_EQ(Dump(byTool), Dump(byHand));
}

// Update asks before it replaces a database that holds tables, the
// registered one or another; a database without tables, the registered one
// too, is loaded without a question.
TEST_F(TablehandMaintenanceTest, UpdateOfAnExistingNameAsksAndThenReloads)
{
    const QString empty = NewDatabase();
    // Made by hand, without tables: loaded without a question and without
    // failing on the database being there.
    Sql(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(empty));
    ASSERT_EQ(Update(empty), QStringList{Success(MaintenanceText::kCreateSuccess, empty)});
    EXPECT_EQ(m_lastQuestions, 0);
    // The registered database, its tables gone: nothing to replace, no question.
    ASSERT_EQ(m_dialog->RegisteredDatabase(), empty);
    QStringList loaded;
    for (const QString &table : Tables(empty))
        loaded << QStringLiteral("`%1`").arg(table);
    Sql(QStringLiteral("DROP TABLE ") + loaded.join(QLatin1Char(',')), empty);
    ASSERT_EQ(Update(empty), QStringList{Success(MaintenanceText::kCreateSuccess, empty)});
    EXPECT_EQ(m_lastQuestions, 0);

    const QString first = NewDatabase(), second = NewDatabase();
    ASSERT_EQ(Update(first), QStringList{Success(MaintenanceText::kCreateSuccess, first)});
    Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3E4')"), first);
    ASSERT_EQ(Update(second), QStringList{Success(MaintenanceText::kCreateSuccess, second)});
    Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3E5')"), second);
    ASSERT_EQ(m_dialog->RegisteredDatabase(), second);

    // The registered database and one that is not: the question comes
    // first, and No keeps the rows; Yes loads the database anew.
    for (const QString &database : {second, first}) {
        SCOPED_TRACE(database.toStdString());
        Field("databaseEdit", database);
        const QString ask = AskUpdate(database, m_dialog->ScriptPath());
        EXPECT_EQ(Press("updateButton", QMessageBox::No), QStringList{ask});
        EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM DeviceTable"), database), QStringLiteral("1"));

        EXPECT_EQ(Press("updateButton"), (QStringList{ask, Success(MaintenanceText::kCreateSuccess, database)}));
        EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM DeviceTable"), database), QStringLiteral("0"));
        EXPECT_EQ(Tables(database).size(), schematest::ExpectedTables().size());
    }
}

// A creation script that fails half-way on a database that holds tables:
// the tables it dropped before it failed are there again, rows and all.
TEST_F(TablehandMaintenanceTest, AnUpdateWhoseLoadFailsKeepsTheTablesThatWereThere)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("db"));
    awtest::WriteFile(folder, QStringLiteral("db/awd2db.sql"),
                      "DROP TABLE IF EXISTS Fine;\nCREATE TABLE Fine (ID INT);\nCREATE TABLE Broken (ID INT,;\n");
    m_dialog = std::make_unique<CMaintenanceDlg>(folder.path());
    Field("serverEdit", QStringLiteral("127.0.0.1"));
    Field("userEdit", m_peer.user);
    Field("passwordEdit", m_peer.password);
    const QString database = NewDatabase();
    Sql(QStringLiteral("CREATE DATABASE %1").arg(database));
    Sql(QStringLiteral("CREATE TABLE Fine (ID INT, Note TEXT); INSERT INTO Fine VALUES (7, 'kept')"), database);
    const QByteArray before = Dump(database);

    const QStringList said = Update(database);
    ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
    EXPECT_EQ(said.first(), AskUpdate(database, m_dialog->ScriptPath()));
    // One box says that it failed, why, and that the tables are back.
    EXPECT_TRUE(said.last().startsWith(Success(MaintenanceText::kCreateFailure, database) + QStringLiteral("\n\nERROR")))
        << said.last().toStdString();
    EXPECT_TRUE(said.last().endsWith(QString::fromUtf8(MaintenanceText::kPutBackAsItWas))) << said.last().toStdString();
    EXPECT_EQ(Dump(database), before);
    const QString status = m_dialog->findChild<QLabel *>(QStringLiteral("statusLabel"))->text();
    EXPECT_TRUE(status.contains(QStringLiteral("put back"))) << status.toStdString();
    EXPECT_FALSE(m_odbc->Text().contains("AWD2MySQL"));
}

TEST_F(TablehandMaintenanceTest, BackupAndRestoreGiveTheDatabaseBack)
{
    UseAdmin();
    const QString database = NewDatabase();
    ASSERT_EQ(Update(database), QStringList{Success(MaintenanceText::kCreateSuccess, database)});
    Sql(QStringLiteral("INSERT INTO EventInformationTable (eventName, DateTime, Source, Description, Content) VALUES "
                       "('Cold Start', '2026-01-02 03:04:05', '10.0.0.1', 'it''s \"quoted\"', '漢字 and \\\\ back'),"
                       "('Link Down', '2026-01-02 03:04:06', '10.0.0.2', NULL, REPEAT('x', 70000))"),
        database);
    const QByteArray before = Dump(database);
    const QString backup = m_home->FilePath(QStringLiteral("saved.sql"));
    Field("backupEdit", backup);
    EXPECT_EQ(Press("backupButton"), QStringList{QString::fromUtf8(MaintenanceText::kBackupSuccess)});
    EXPECT_EQ((QFile::permissions(backup) & kThOthersBits).toInt(), 0);

    Sql(QStringLiteral("DELETE FROM EventInformationTable WHERE eventName='Cold Start'"), database);
    Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3E4')"), database);
    // A table the backup does not know is not dropped with the rest: the
    // restore is put back, naming it, until the table is gone.
    Sql(QStringLiteral("CREATE TABLE Extra (ID INT); INSERT INTO Extra VALUES (7)"), database);
    const QByteArray changed = Dump(database);
    ASSERT_NE(changed, before);

    Field("restoreEdit", backup);
    const QString ask = AskedBeforeRestore(database, backup);
    EXPECT_EQ(Press("restoreButton"),
              (QStringList{ask, Failed(QString::fromUtf8(MaintenanceText::kRestoreFailure),
                                       QStringLiteral("The file %1 did not make 1 table(s) the database must hold: "
                                                      "Extra.\n%2")
                                           .arg(backup, QString::fromUtf8(MaintenanceText::kPutBackAsItWas)))}));
    EXPECT_EQ(Dump(database), changed);
    Sql(QStringLiteral("DROP TABLE Extra"), database);
    EXPECT_EQ(Press("restoreButton"), (QStringList{ask, QString::fromUtf8(MaintenanceText::kRestoreSuccess)}));
    EXPECT_EQ(Dump(database), before);
    EXPECT_EQ(CharacterSet(database), kThCharacterSet);

    // With the main program running, the user is told to restart it.
    m_mainRuns = true;
    EXPECT_EQ(Press("restoreButton"), (QStringList{ask, QString::fromUtf8(MaintenanceText::kRestoreSuccessRestart)}));
    EXPECT_EQ(Dump(database), before);
    // No stops before anything is dropped.
    Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3E5')"), database);
    EXPECT_EQ(Press("restoreButton", QMessageBox::No), QStringList{ask});
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM DeviceTable"), database), QStringLiteral("1"));
}

TEST_F(TablehandMaintenanceTest, AFailedBackupKeepsTheOldFile)
{
    QTemporaryDir folder;
    const QString backup = awtest::WriteFile(folder, QStringLiteral("old.sql"), "-- the old backup\n");
    Field("backupEdit", backup);
    Field("databaseEdit", QStringLiteral("no_such_database"));
    const QStringList said = Press("backupButton");
    ASSERT_EQ(said.size(), 1);
    // The box says why: the tool's own words.
    EXPECT_EQ(said.first(), QString::fromUtf8(MaintenanceText::kBackupFailure)
                                + QStringLiteral("\n\nmariadb-dump: Got error: 1049: \"Unknown database "
                                                 "'no_such_database'\" when selecting the database"));
    QFile file(backup);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("-- the old backup\n"));
    EXPECT_EQ(QDir(QFileInfo(backup).path()).entryList(QDir::Files), QStringList{QStringLiteral("old.sql")});
}

TEST_F(TablehandMaintenanceTest, ARestoreFileThatGivesNothingBackDropsNothing)
{
    const QString database = NewDatabase();
    ASSERT_EQ(Update(database), QStringList{Success(MaintenanceText::kCreateSuccess, database)});
    Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3E4')"), database);
    const QByteArray before = Dump(database);
    QTemporaryDir files;
    const QString empty = awtest::WriteFile(files, QStringLiteral("empty.sql"), QByteArray());
    for (const QString &source : {empty, files.filePath(QStringLiteral("missing.sql")), files.path()}) {
        SCOPED_TRACE(source.toStdString());
        Field("restoreEdit", source);
        const QStringList said = Press("restoreButton");
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said.first().contains(source)) << said.first().toStdString();
        EXPECT_EQ(m_lastQuestions, 0);
        EXPECT_EQ(Dump(database), before);
    }
}

// Files that are not a dump of the database: a picture and a dump cut
// short are refused before the question; the others load and fail (or make
// no table), and the database is left as it was.
TEST_F(TablehandMaintenanceTest, ARestoreFromAFileThatIsNoDumpKeepsTheDatabase)
{
    UseAdmin();
    const QString backup = m_home->FilePath(QStringLiteral("good.sql"));
    const QString database = BackedUpDatabase(backup);
    ASSERT_FALSE(HasFailure());
    QFile good(backup);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray dump = good.readAll();
    const QByteArray before = Dump(database);

    QTemporaryDir files;
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString png = files.filePath(QStringLiteral("site.png"));
    ASSERT_TRUE(picture.save(png, "PNG"));
    const QString jpeg = files.filePath(QStringLiteral("site.jpg"));
    ASSERT_TRUE(picture.save(jpeg, "JPEG"));
    for (const QString &source : {png, jpeg}) {
        SCOPED_TRACE(source.toStdString());
        Field("restoreEdit", source);
        EXPECT_EQ(Press("restoreButton"),
                  QStringList{QStringLiteral("The restore file %1 is not a database dump.").arg(source)});
        EXPECT_EQ(m_lastQuestions, 0);
        EXPECT_EQ(Dump(database), before);
    }
    // A dump cut short, in a statement or after one, lacks its last line.
    const qsizetype rows = dump.indexOf("INSERT INTO `DeviceTable`");
    for (const QByteArray &cut : {dump.left(rows + 40), dump.left(rows)}) {
        const QString source = awtest::WriteFile(files, QStringLiteral("cut.sql"), cut);
        Field("restoreEdit", source);
        const QStringList said = Press("restoreButton");
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said.first().contains(QStringLiteral("cut short"))) << said.first().toStdString();
        EXPECT_EQ(m_lastQuestions, 0);
        EXPECT_EQ(Dump(database), before);
    }

    const QString file = files.filePath(QStringLiteral("restore.sql"));
    const struct
    {
        const char *what;
        QByteArray content;
        QString why;   // what the failure's box says after "Restore fail!"
    } loaded[] = {
        {"notes, not SQL", "Notes on the access points of the second floor.\n",
         QStringLiteral("ERROR 1064 (42000) at line 1: You have an error in your SQL syntax")},
        {"SQL that makes no table", "SELECT 1;\n",
         QStringLiteral("The file %1 made no table in the database.\n%2")
             .arg(file, QString::fromUtf8(MaintenanceText::kPutBackAsItWas))},
    };
    for (const auto &c : loaded) {
        SCOPED_TRACE(c.what);
        const QString source = awtest::WriteFile(files, QStringLiteral("restore.sql"), c.content);
        Field("restoreEdit", source);
        const QStringList said = Press("restoreButton");
        ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
        EXPECT_EQ(said.first(), AskNoEnd(database, source, false));
        EXPECT_TRUE(said.last().startsWith(Failed(QString::fromUtf8(MaintenanceText::kRestoreFailure), c.why)))
            << said.last().toStdString();
        EXPECT_TRUE(said.last().endsWith(QString::fromUtf8(MaintenanceText::kPutBackAsItWas)))
            << said.last().toStdString();
        EXPECT_EQ(Dump(database), before);
        const QString status = m_dialog->findChild<QLabel *>(QStringLiteral("statusLabel"))->text();
        EXPECT_TRUE(status.contains(QStringLiteral("put back"))) << status.toStdString();
    }
}

// An account that may drop the database but not make it: Restore and Update
// fail before anything is dropped.
TEST_F(TablehandMaintenanceTest, AnAccountThatMayNotCreateLosesNothing)
{
    const QString backup = m_home->FilePath(QStringLiteral("limited.sql"));
    const QString database = BackedUpDatabase(backup);
    ASSERT_FALSE(HasFailure());
    const QByteArray before = Dump(database);

    const QString user = QStringLiteral("thl%1").arg(database.mid(2));
    RootSql(QStringLiteral("CREATE USER '%1'@'127.0.0.1' IDENTIFIED BY 'limited'; "
                           "GRANT SELECT, INSERT, UPDATE, DELETE, DROP, ALTER, INDEX, LOCK TABLES ON `%2`.* "
                           "TO '%1'@'127.0.0.1'")
                .arg(user, database));
    Field("userEdit", user);
    Field("passwordEdit", QStringLiteral("limited"));
    Field("restoreEdit", backup);
    const QString refused = QString::fromUtf8(MaintenanceText::kMayNotReplace)
                                .arg(user + QStringLiteral("@127.0.0.1"), database);
    EXPECT_EQ(Press("restoreButton"), QStringList{refused});
    EXPECT_EQ(m_lastQuestions, 0);
    EXPECT_EQ(Dump(database), before);
    EXPECT_EQ(Press("updateButton"), QStringList{refused});
    EXPECT_EQ(Dump(database), before);
    RootSql(QStringLiteral("DROP USER '%1'@'127.0.0.1'").arg(user));
}

// The forms of mariadb-dump's dumps of one database: the statement of its
// own that reaches beyond the database (none for a dump of the database
// alone), and what a restore of the whole dump and of the dump cut short
// into the database it was made of does.
enum class RestoreOutcome {
    Restored,   // "Restore success!", the database as dumped
    Refused,    // refused before the question, naming a line
    CutShort,   // refused before the question: the closing line lacks
    Undone,     // loaded, tables missing: put back as it was, the missing named
};

struct DumpForm
{
    const char *file;
    QStringList options;   // the database's name follows, but for --all-databases
    const char *own;       // the dump's own statement that names a database, or none
    bool ownNamesSource;   // it names the database dumped only: refused into another database alone
    RestoreOutcome whole;  // into the database it was made of
    RestoreOutcome cut;
};

const DumpForm kDumpForms[] = {
    {"plain.sql", {}, nullptr, false, RestoreOutcome::Restored, RestoreOutcome::CutShort},
    {"skip-comments.sql", {QStringLiteral("--skip-comments")}, nullptr, false, RestoreOutcome::Restored,
     RestoreOutcome::CutShort},
    {"compact.sql", {QStringLiteral("--compact")}, nullptr, false, RestoreOutcome::Restored, RestoreOutcome::Undone},
    {"databases.sql", {QStringLiteral("--databases")}, "CREATE DATABASE", true, RestoreOutcome::Restored,
     RestoreOutcome::CutShort},
    {"drop.sql", {QStringLiteral("--databases"), QStringLiteral("--add-drop-database")}, "DROP DATABASE", true,
     RestoreOutcome::Restored, RestoreOutcome::CutShort},
    {"all.sql", {QStringLiteral("--all-databases")}, "CREATE DATABASE", false, RestoreOutcome::Refused,
     RestoreOutcome::Refused},
};

// The text cut after its last statement that ends before 60 % of it, as a
// transfer that stopped there leaves it.
QByteArray CutAtAStatementsEnd(const QByteArray &whole)
{
    const qsizetype end = whole.lastIndexOf(";\n", whole.size() * 6 / 10);
    return whole.left(end + 2);
}

// The first line (from 1) that holds `what` and is no comment line; 0: none.
int FirstLineHolding(const QByteArray &text, const char *what)
{
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(what) && !lines.at(i).startsWith("--"))
            return i + 1;
    return 0;
}

// The tables of the suite a file creates no table of, with `more` after.
QSet<QString> TablesNotMadeBy(const QByteArray &text, const QStringList &more = {})
{
    QSet<QString> missing;
    for (const QString &table : ServerSchemaTables())
        if (!text.contains("CREATE TABLE `" + table.toUtf8() + "`"))
            missing.insert(table);
    for (const QString &table : more)
        missing.insert(table);
    return missing;
}

class TablehandDumpFormTest : public TablehandMaintenanceTest
{
protected:
    // The database dumps are made of (one device row) and another beside it
    // that holds the suite's tables with rows and a table of its own,
    // keepme, with rows.
    void MakeDatabases()
    {
        UseAdmin();
        m_source = NewDatabase();
        m_other = NewDatabase();
        ASSERT_EQ(Update(m_source), QStringList{Success(MaintenanceText::kCreateSuccess, m_source)});
        Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3E4')"), m_source);
        ASSERT_EQ(Update(m_other), QStringList{Success(MaintenanceText::kCreateSuccess, m_other)});
        Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3F0'), ('00A0B1C2D3F1'); "
                           "CREATE TABLE keepme (id INT, note TEXT); "
                           "INSERT INTO keepme VALUES (1, 'kept'), (2, 'kept too')"),
            m_other);
    }

    // The dump of the source database in the form, made by the installed
    // mariadb-dump.
    QByteArray MakeDump(const DumpForm &form)
    {
        const QString path = m_files.filePath(QLatin1String(form.file));
        QProcess dump;
        dump.setStandardOutputFile(path);
        QStringList arguments{QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + m_peer.socket,
                              QStringLiteral("-u") + m_peer.user, QStringLiteral("-p") + m_peer.password,
                              // The server is shared: other tests' tables are read without a lock, and their
                              // databases may go while the whole server is dumped.
                              QStringLiteral("--force"), QStringLiteral("--single-transaction"),
                              QStringLiteral("--skip-lock-tables")};
        arguments << form.options;
        if (!form.options.contains(QStringLiteral("--all-databases")))
            arguments << m_source;
        dump.start(QStringLiteral("mariadb-dump"), arguments);
        EXPECT_TRUE(dump.waitForFinished(kMaintenanceRunMs));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    // Makes the dumps of every form (the cut ones when `cut`) and takes the
    // databases as they are then; the source then gets a row the dumps lack.
    QList<QByteArray> MakeDumps(bool cut)
    {
        QList<QByteArray> texts;
        for (const DumpForm &form : kDumpForms) {
            texts << MakeDump(form);
            if (cut) {
                texts.last() = CutAtAStatementsEnd(texts.last());
                awtest::WriteFile(m_files, QLatin1String(form.file), texts.last());
            }
        }
        m_sourceAtDump = Dump(m_source);
        AddNewerRow();
        m_otherNow = Dump(m_other);
        return texts;
    }
    void AddNewerRow()
    {
        Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3E5')"), m_source);
        m_sourceNow = Dump(m_source);
    }

    // Restores each form's file, whole or cut, into the source and into the
    // other database.
    void RestoreEveryForm(const QList<QByteArray> &texts, bool cut)
    {
        for (const DumpForm &form : kDumpForms) {
            for (const QString &target : {m_source, m_other}) {
                // Into the other database, what would restore the source
                // leaves out the other's own table.
                RestoreOutcome outcome = cut ? form.cut : form.whole;
                if (target == m_other && form.ownNamesSource)
                    outcome = RestoreOutcome::Refused;
                else if (target == m_other && outcome == RestoreOutcome::Restored)
                    outcome = RestoreOutcome::Undone;
                CheckRestore(m_files.filePath(QLatin1String(form.file)), texts.at(&form - kDumpForms), target, outcome,
                             form);
            }
        }
    }

    // Restores `file` into `target` and checks what the user was told and
    // what the server holds afterwards: the databases as before (the target
    // as dumped when it was restored). `loaded` is the text the file loads.
    void CheckRestore(const QString &file, const QByteArray &loaded, const QString &target, RestoreOutcome outcome,
                      const DumpForm &form)
    {
        SCOPED_TRACE(file.toStdString() + " into " + target.toStdString());
        Field("databaseEdit", target);
        Field("restoreEdit", file);
        const QStringList said = Press("restoreButton");
        const QString ask =
            loaded.contains("SET SQL_NOTES=@OLD_SQL_NOTES") ? AskedBeforeRestore(target, file) : AskNoEnd(target, file);
        switch (outcome) {
        case RestoreOutcome::Restored:
            EXPECT_EQ(said, (QStringList{ask, QString::fromUtf8(MaintenanceText::kRestoreSuccess)}));
            EXPECT_EQ(Dump(target), m_sourceAtDump);
            break;
        case RestoreOutcome::Refused: {
            ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
            const int line = FirstLineHolding(loaded, form.own);
            EXPECT_TRUE(said.first().startsWith(QStringLiteral("Line %1 of the restore file %2 ").arg(line).arg(file)))
                << said.first().toStdString();
            EXPECT_TRUE(said.first().contains(QLatin1String(form.own))) << said.first().toStdString();
            EXPECT_EQ(m_lastQuestions, 0);
            break;
        }
        case RestoreOutcome::CutShort:
            ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
            EXPECT_TRUE(said.first().startsWith(QStringLiteral("The restore file %1 ends at line ").arg(file)))
                << said.first().toStdString();
            EXPECT_EQ(m_lastQuestions, 0);
            break;
        case RestoreOutcome::Undone: {
            ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
            EXPECT_EQ(said.at(0), ask);
            static const QRegularExpression missing(
                QStringLiteral("^Restore fail!\\n\\nThe file (.+) did not make (\\d+) table\\(s\\) the database "
                               "must hold: (.+)\\.\\n(.+)$"));
            const QRegularExpressionMatch match = missing.match(said.at(1));
            ASSERT_TRUE(match.hasMatch()) << said.at(1).toStdString();
            EXPECT_EQ(match.captured(1), file);
            const QStringList named = match.captured(3).split(QStringLiteral(", "));
            const QSet<QString> expected = TablesNotMadeBy(
                loaded, target == m_other ? QStringList{QStringLiteral("keepme")} : QStringList());
            EXPECT_EQ(QSet<QString>(named.begin(), named.end()), expected) << said.at(1).toStdString();
            EXPECT_EQ(match.captured(2).toInt(), expected.size());
            EXPECT_EQ(match.captured(4), QString::fromUtf8(MaintenanceText::kPutBackAsItWas));
            break;
        }
        }
        if (outcome == RestoreOutcome::Restored) {
            // The next restore has a newer row to take away again.
            AddNewerRow();
        } else {
            EXPECT_EQ(Dump(m_source), m_sourceNow);
        }
        EXPECT_EQ(Dump(m_other), m_otherNow);
        EXPECT_EQ(Query(QStringLiteral("SELECT GROUP_CONCAT(note ORDER BY id) FROM keepme"), m_other),
                  QStringLiteral("kept,kept too"));
    }

    QTemporaryDir m_files;
    QString m_source, m_other;
    // The source as the dumps hold it, and the databases as they are now.
    QByteArray m_sourceAtDump, m_sourceNow, m_otherNow;
};

// A dump of one database in each of mariadb-dump's forms, into the
// database it was made of and into another: a form that drops, creates or
// switches to another database (--all-databases; --databases into another
// database than its own) is refused before the question; a dump of the
// database (alone, or with --databases of it) restores that database, and
// into the other database it would leave out the other's own table: put
// back as it was, the table named. Nothing else changes.
TEST_F(TablehandDumpFormTest, ADumpIsLoadedOnlyIntoTheDatabaseNamed)
{
    MakeDatabases();
    ASSERT_FALSE(HasFatalFailure());
    const QList<QByteArray> wholes = MakeDumps(false);
    ASSERT_FALSE(HasFailure());
    RestoreEveryForm(wholes, false);
}

// The same dumps cut on a statement's end at about 60 %, as a transfer that
// stopped leaves them: a dump with comment lines is refused for its missing
// closing line and one without them for the session settings it saved and
// did not set back; a --compact one, which carries no such mark, loads,
// lacks tables, and the database is put back as it was, the missing tables
// named; the forms that reach other databases are refused. Nothing changes.
TEST_F(TablehandDumpFormTest, ADumpCutShortIsNeverCalledRestored)
{
    MakeDatabases();
    ASSERT_FALSE(HasFatalFailure());
    const QList<QByteArray> cuts = MakeDumps(true);
    ASSERT_FALSE(HasFailure());
    RestoreEveryForm(cuts, true);
}

// Each form with a line of another database's put at its second line, among
// its opening lines and between two tables: the restore is refused before
// anything is asked or loaded, naming the line and the statement (the
// form's own statement when it stands first), and no database changes.
TEST_F(TablehandDumpFormTest, ALineThatReachesAnotherDatabaseIsRefusedInEveryForm)
{
    MakeDatabases();
    ASSERT_FALSE(HasFatalFailure());
    QList<QByteArray> wholes;
    for (const DumpForm &form : kDumpForms)
        wholes << MakeDump(form);
    ASSERT_FALSE(HasFailure());
    const QString lines[] = {
        QStringLiteral("DROP DATABASE %1;"),
        QStringLiteral("USE %1;"),
        QStringLiteral("DROP TABLE IF EXISTS %1.keepme;"),
        QStringLiteral("INSERT INTO `%1`.`keepme` VALUES (9, 'lost');"),
        QStringLiteral("UPDATE %1.keepme SET note = 'lost';"),
        QStringLiteral("RENAME TABLE %1.keepme TO %1.gone;"),
        QStringLiteral("DROP TABLE `~kept~DeviceTable`;"),
    };
    const QByteArray sourceBefore = Dump(m_source), otherBefore = Dump(m_other);
    for (const DumpForm &form : kDumpForms) {
        const QList<QByteArray> dumpLines = wholes.at(&form - kDumpForms).split('\n');
        // Where the opening lines end (the first database or table begins),
        // and where the second table begins.
        int opening = 0;
        QList<int> tables;
        for (int i = 0; i < dumpLines.size(); ++i) {
            if (dumpLines.at(i).startsWith("CREATE TABLE"))
                tables << i + 1;
            if (opening == 0 && dumpLines.at(i).startsWith("CREATE "))
                opening = i + 1;
        }
        ASSERT_GE(tables.size(), 2) << form.file;
        const struct
        {
            const char *what;
            int line;   // the inserted line's number, from 1
        } places[] = {
            {"its second line", 2},
            {"among its opening lines", std::max(3, opening / 2 + 1)},
            {"between two tables", tables.at(1)},
        };
        for (const auto &place : places) {
            for (const QString &line : lines) {
                const QString statement = line.arg(m_other);
                SCOPED_TRACE(std::string(form.file) + ", " + place.what + ": " + statement.toStdString());
                QList<QByteArray> withLine = dumpLines;
                withLine.insert(place.line - 1, statement.toUtf8());
                const QByteArray text = withLine.join('\n');
                const QString file = awtest::WriteFile(m_files, QStringLiteral("reach.sql"), text);
                Field("databaseEdit", m_source);
                Field("restoreEdit", file);
                const QStringList said = Press("restoreButton");
                ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
                EXPECT_EQ(m_lastQuestions, 0);
                const int own = form.own && !form.ownNamesSource ? FirstLineHolding(text, form.own) : 0;
                const bool ownFirst = own > 0 && own < place.line;
                EXPECT_TRUE(said.first().startsWith(
                    QStringLiteral("Line %1 of the restore file %2 ").arg(ownFirst ? own : place.line).arg(file)))
                    << said.first().toStdString();
                const QString quoted = ownFirst ? QString::fromLatin1(form.own) : statement.chopped(1);
                EXPECT_TRUE(said.first().contains(QStringLiteral(": ") + quoted)) << said.first().toStdString();
            }
        }
        EXPECT_EQ(Dump(m_source), sourceBefore);
        EXPECT_EQ(Dump(m_other), otherBefore);
    }
}

// Each box of the window carries the icon of what it says: a success the
// information icon, a failure the warning icon, a question the question mark.
TEST_F(TablehandMaintenanceTest, EachBoxCarriesTheIconOfWhatItSays)
{
    using Icon = ModalSeam::Icon;
    const QString database = NewDatabase();
    const QString backup = m_home->FilePath(QStringLiteral("icons.sql"));
    QTemporaryDir files;
    const QString noTable = awtest::WriteFile(files, QStringLiteral("none.sql"), "SELECT 1;\n");
    const QString reach = awtest::WriteFile(files, QStringLiteral("reach.sql"), "DROP DATABASE other;\n");
    const QString ask = AskedBeforeRestore(database, backup);
    const auto text = [](const char *format) { return QString::fromUtf8(format); };
    UseAdmin();
    const struct
    {
        const char *what;
        std::function<void()> before;
        const char *button;
        QMessageBox::StandardButton answer;
        QStringList texts;   // the first texts, as many as given
        QList<Icon> icons;
    } steps[] = {
        {"Update makes the database", [&] { Field("databaseEdit", database); }, "updateButton", QMessageBox::Yes,
         {Success(MaintenanceText::kCreateSuccess, database)}, {Icon::Information}},
        {"Backup", [&] { Field("backupEdit", backup); }, "backupButton", QMessageBox::Yes,
         {text(MaintenanceText::kBackupSuccess)}, {Icon::Information}},
        {"Backup of a database that is not there", [&] { Field("databaseEdit", QStringLiteral("no_such_database")); },
         "backupButton", QMessageBox::Yes, {}, {Icon::Warning}},
        {"Restore",
         [&] {
             Field("databaseEdit", database);
             Field("restoreEdit", backup);
         },
         "restoreButton", QMessageBox::Yes, {ask, text(MaintenanceText::kRestoreSuccess)},
         {Icon::Question, Icon::Information}},
        {"Restore with the main program running", [&] { m_mainRuns = true; }, "restoreButton", QMessageBox::Yes,
         {ask, text(MaintenanceText::kRestoreSuccessRestart)}, {Icon::Question, Icon::Information}},
        {"Update declined", [&] { m_mainRuns = false; }, "updateButton", QMessageBox::No,
         {AskUpdate(database, m_dialog->ScriptPath())}, {Icon::Question}},
        {"Restore of a file that makes no table", [&] { Field("restoreEdit", noTable); }, "restoreButton",
         QMessageBox::Yes,
         {AskNoEnd(database, noTable, false),
          Failed(text(MaintenanceText::kRestoreFailure),
                 QStringLiteral("The file %1 made no table in the database.\n%2")
                     .arg(noTable, text(MaintenanceText::kPutBackAsItWas)))},
         {Icon::Question, Icon::Warning}},
        {"Restore of a file that reaches another database", [&] { Field("restoreEdit", reach); }, "restoreButton",
         QMessageBox::Yes, {}, {Icon::Warning}},
        {"A command without a database name", [&] { Field("databaseEdit", QString()); }, "backupButton",
         QMessageBox::Yes, {text(MaintenanceText::kNoDatabaseName)}, {Icon::Warning}},
        {"Set-aside tables put back",
         [&] {
             Field("databaseEdit", database);
             Field("restoreEdit", backup);
             LeaveHalfRun(database);
         },
         "restoreButton", QMessageBox::Yes,
         {text(MaintenanceText::kKeptQuestion).arg(database).arg(schematest::ExpectedTables().size()),
          text(MaintenanceText::kPutBackDone).arg(database)},
         {Icon::Question, Icon::Information}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        const QStringList said = Press(step.button, step.answer);
        EXPECT_EQ(said.mid(0, step.texts.size()), step.texts) << said.join('\n').toStdString();
        EXPECT_EQ(m_lastIcons, step.icons) << said.join('\n').toStdString();
    }
}

// A file that names the set-aside tables is refused before anything is
// asked. Behind the window, a replace whose put-back does not give the
// objects the probe saw is not called whole: its safety dump stays.
TEST_F(TablehandMaintenanceTest, APutBackIsCalledWholeOnlyWhenTheObjectsAreSeenBack)
{
    const QString database = NewDatabase();
    ASSERT_EQ(Update(database), QStringList{Success(MaintenanceText::kCreateSuccess, database)});
    Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3E4')"), database);
    const QByteArray before = Dump(database);
    QTemporaryDir files;
    const QString source = awtest::WriteFile(
        files, QStringLiteral("reach.sql"), "DROP TABLE `~kept~DeviceTable`;\nSELECT no_such_function();\n");
    Field("restoreEdit", source);
    Field("databaseEdit", database);
    const QStringList said = Press("restoreButton");
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(said.first().startsWith(
        QStringLiteral("Line 1 of the restore file %1 names the table \"~kept~DeviceTable\"").arg(source)))
        << said.first().toStdString();
    EXPECT_EQ(m_lastQuestions, 0);
    EXPECT_EQ(Dump(database), before);

    const auto tools = ClientToolPaths::Find();
    ASSERT_TRUE(tools.has_value());
    const ServerAccount account{QStringLiteral("127.0.0.1"), m_peer.user, m_peer.password};
    const auto runToEnd = [&](CToolRun &run, const ToolPlan &plan) {
        bool ended = false, result = true;
        QObject::connect(&run, &CToolRun::finished, [&](bool ok) { ended = true; result = ok; });
        EXPECT_TRUE(run.Start(account, plan));
        EXPECT_TRUE(awtest::PumpUntil([&] { return ended; }, kMaintenanceRunMs));
        return result;
    };
    CToolRun probeRun;
    ASSERT_TRUE(runToEnd(probeRun, ToolPlan{{{tools->client,
                                              {QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"),
                                               ProbeStatement(database)},
                                              {},
                                              {}}},
                                            {},
                                            {},
                                            std::nullopt}));
    const std::optional<DatabaseProbe> probe = ParseProbe(probeRun.Output());
    ASSERT_TRUE(probe.has_value()) << probeRun.Output().toStdString();
    EXPECT_EQ(probe->tableNames.size(), schematest::ExpectedTables().size());
    const QString failing = awtest::WriteFile(files, QStringLiteral("fails.sql"), "SELECT no_such_function();\n");
    for (const bool sameDigest : {true, false}) {
        SCOPED_TRACE(sameDigest ? "the probe's digest" : "another digest");
        ReplaceInput in;
        in.database = database;
        in.file = failing;
        in.probe = *probe;
        in.requiredTables = probe->tableNames;
        in.safety = SafetyDump::For(database);
        in.safety.digest = sameDigest ? probe->digest : QString(32, QLatin1Char('0'));
        CToolRun run;
        EXPECT_FALSE(runToEnd(run, ReplaceDatabasePlan(*tools, in)));
        EXPECT_TRUE(run.ErrorText().contains(QStringLiteral("no_such_function"))) << run.ErrorText().toStdString();
        EXPECT_EQ(run.Undo(), sameDigest ? CToolRun::UndoOutcome::Done : CToolRun::UndoOutcome::Failed);
        EXPECT_EQ(run.UndoErrorText().contains(QStringLiteral("not those it held")), !sameDigest)
            << run.UndoErrorText().toStdString();
        // The safety dump was made, owner-only, where the put-back read it.
        EXPECT_TRUE(QFileInfo::exists(in.safety.dumpFile));
        EXPECT_EQ((QFile::permissions(in.safety.dumpFile) & kThOthersBits).toInt(), 0);
        EXPECT_EQ(Dump(database), before);
        in.safety.Remove();
    }
}

// Tables a run that did not end set aside are found at the start, by
// Restore and by Update, and offered back first: No leaves everything as it
// is, Yes replaces the part-load by them and the database is as it was.
TEST_F(TablehandMaintenanceTest, KeptTablesAreOfferedBackBeforeAnythingElse)
{
    const QString database = NewDatabase();
    ASSERT_EQ(Update(database), QStringList{Success(MaintenanceText::kCreateSuccess, database)});
    Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3E4')"), database);
    const QByteArray before = Dump(database);
    const int tables = Tables(database).size();
    Field("backupEdit", m_home->FilePath(QStringLiteral("kept.sql")));
    ASSERT_EQ(Press("backupButton"), QStringList{QString::fromUtf8(MaintenanceText::kBackupSuccess)});
    Field("restoreEdit", m_home->FilePath(QStringLiteral("kept.sql")));

    const QString question = QString::fromUtf8(MaintenanceText::kKeptQuestion).arg(database).arg(tables);
    const QString done = QString::fromUtf8(MaintenanceText::kPutBackDone).arg(database);
    // The start's check runs on a window made anew, as Tablehand's start
    // makes it, over the data source Update registered.
    const auto atStart = [&](QMessageBox::StandardButton answer) {
        CMaintenanceDlg next(m_script);
        bool ended = false;
        QObject::connect(&next, &CMaintenanceDlg::commandFinished, [&] { ended = true; });
        MessageRecorder messages;
        messages.answer = answer;
        next.CheckKeptTables();
        EXPECT_TRUE(awtest::PumpUntil([&] { return ended; }, kMaintenanceRunMs));
        return messages.texts;
    };
    for (const char *command : {"start", "restoreButton", "updateButton"}) {
        SCOPED_TRACE(command);
        LeaveHalfRun(database);
        const QByteArray half = Dump(database);
        const bool start = qstrcmp(command, "start") == 0;
        EXPECT_EQ(start ? atStart(QMessageBox::No) : Press(command, QMessageBox::No), QStringList{question});
        EXPECT_EQ(Dump(database), half);
        EXPECT_EQ(start ? atStart(QMessageBox::Yes) : Press(command, QMessageBox::Yes), (QStringList{question, done}));
        EXPECT_EQ(Dump(database), before);
    }
    // With none there, the start says nothing.
    EXPECT_EQ(atStart(QMessageBox::Yes), QStringList());
}

// The server killed while a restore loads: the put-back cannot run, the
// safety dump outlives the run and the database holds a part of the load.
// The next start of Tablehand drops the short-lived account and puts the
// database back whole from the safety dump.
TEST_F(TablehandMaintenanceTest, AServerKilledDuringTheLoadLosesNothing)
{
    OwnServer server(m_home->FilePath(QStringLiteral("server")));
    QString why;
    ASSERT_TRUE(server.Start(&why)) << why.toStdString();
    Field("serverEdit", server.Address());
    Field("userEdit", QLatin1String(OwnServer::kUser));
    Field("passwordEdit", QLatin1String(OwnServer::kPassword));
    const QString database = ShortDatabaseName();
    ASSERT_EQ(Update(database), QStringList{Success(MaintenanceText::kCreateSuccess, database)});
    // Rows given one by one: the table's next number is then the same after
    // the server's restart (rows made by a SELECT reserve numbers ahead).
    QStringList events;
    for (int i = 1; i <= 2000; ++i)
        events << QStringLiteral("('event %1', REPEAT('x', 200))").arg(i);
    server.RootQuery(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3E4'); "
                                    "INSERT INTO EventInformationTable (eventName, Description) VALUES ")
                         + events.join(QLatin1Char(',')),
                     database);
    const QString backup = m_home->FilePath(QStringLiteral("own.sql"));
    Field("backupEdit", backup);
    ASSERT_EQ(Press("backupButton"), QStringList{QString::fromUtf8(MaintenanceText::kBackupSuccess)});
    const QByteArray before = server.Dump(database);
    ASSERT_TRUE(before.contains("00A0B1C2D3E4"));

    // The restore file holds a pause after the first table's rows: the
    // server is killed there, with the load half done.
    QFile file(backup);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray dump = file.readAll();
    const qsizetype firstRows = dump.indexOf("UNLOCK TABLES;\n");
    ASSERT_GT(firstRows, 0);
    dump.insert(firstRows + qstrlen("UNLOCK TABLES;\n"), "SELECT SLEEP(600);\n");
    QTemporaryDir files;
    Field("restoreEdit", awtest::WriteFile(files, QStringLiteral("slow.sql"), dump));
    MessageRecorder messages;
    Button("restoreButton")->click();
    ASSERT_TRUE(awtest::PumpUntil(
        [&] {
            return server.RootQuery(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                                   "WHERE INFO LIKE 'SELECT SLEEP%'"))
                   == QStringLiteral("1");
        },
        kMaintenanceRunMs));
    server.Kill();
    ASSERT_TRUE(awtest::PumpUntil([this] { return !m_dialog->IsBusy(); }, kMaintenanceRunMs));
    ASSERT_EQ(messages.texts.size(), 2) << messages.texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages.texts.at(1).startsWith(QString::fromUtf8(MaintenanceText::kRestoreFailure) + QStringLiteral("\n\n")))
        << messages.texts.at(1).toStdString();
    // The put-back could not reach the server: the safety dump stays, and
    // the user is told where, in the same box.
    const SafetyDump safety = SafetyDump::For(database);
    EXPECT_TRUE(messages.texts.at(1).contains(safety.dumpFile)) << messages.texts.at(1).toStdString();
    EXPECT_TRUE(QFileInfo::exists(safety.dumpFile));
    EXPECT_EQ((QFile::permissions(safety.dumpFile) & kThOthersBits).toInt(), 0);
    const QString loader = QStringLiteral("tablehand_") + database;
    ASSERT_EQ(m_dialog->LastLoadingAccount(), loader + QStringLiteral("@%"));

    ASSERT_TRUE(server.Start(&why)) << why.toStdString();
    EXPECT_NE(server.Dump(database), before);
    // The account could not be locked while the server was away.
    const QString locked = QStringLiteral("SELECT IFNULL(JSON_VALUE(Priv, '$.account_locked'), 0) FROM "
                                          "mysql.global_priv WHERE User = '%1'")
                               .arg(loader);
    EXPECT_EQ(server.RootQuery(locked), QStringLiteral("0"));

    // Tablehand's next start locks the account again and offers the safety
    // dump back.
    CMaintenanceDlg next(m_script);
    bool ended = false;
    QObject::connect(&next, &CMaintenanceDlg::commandFinished, [&] { ended = true; });
    MessageRecorder answers;
    next.CheckKeptTables();
    ASSERT_TRUE(awtest::PumpUntil([&] { return ended; }, kMaintenanceRunMs));
    EXPECT_EQ(answers.texts,
              (QStringList{QString::fromUtf8(MaintenanceText::kSafetyQuestion).arg(database, safety.dumpFile),
                           QString::fromUtf8(MaintenanceText::kSafetyDone).arg(database)}));
    EXPECT_EQ(server.Dump(database), before);
    EXPECT_EQ(server.RootQuery(locked), QStringLiteral("1"));
    EXPECT_FALSE(QFileInfo::exists(safety.dumpFile));
    QStringList problems;
    EXPECT_TRUE(OpenAccounts(&problems).isEmpty());
}

using TablehandServersTest = PeerTest;

// A server that starts removes the temporary tables it finds in its
// temporary folder: each server of the run keeps its own, so a test's own
// server that starts leaves a temporary table of the run's server alone
// (its drop once failed: "Error on delete of '.../#sql-temptable-...MAI'").
TEST_F(TablehandServersTest, AServerThatStartsLeavesTheOthersTemporaryTablesAlone)
{
    const QString database = NewDatabase();
    Sql(QStringLiteral("CREATE DATABASE `%1`").arg(database));
    QProcess session;
    session.start(QStringLiteral("mariadb"),
                  {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + m_peer.socket,
                   QStringLiteral("-u") + m_peer.user, QStringLiteral("-p") + m_peer.password, QStringLiteral("-N"),
                   QStringLiteral("-B"), QStringLiteral("--unbuffered"), database});
    ASSERT_TRUE(session.waitForStarted(kMaintenanceRunMs));
    QByteArray output;
    const auto said = [&](const QByteArray &word) {
        return awtest::PumpUntil(
            [&] {
                output += session.readAllStandardOutput();
                return output.contains(word) || session.state() == QProcess::NotRunning;
            },
            kMaintenanceRunMs)
               && output.contains(word);
    };
    session.write("CREATE TEMPORARY TABLE kept_here (a INT) ENGINE=Aria; INSERT INTO kept_here VALUES (7); "
                  "SELECT 'made';\n");
    ASSERT_TRUE(said("made")) << session.readAllStandardError().toStdString();
    const QString runFolder = qEnvironmentVariable("AW_TEST_RUN_DIR");
    const QString peerTemporary = Query(QStringLiteral("SELECT @@tmpdir"));
    EXPECT_TRUE(peerTemporary.startsWith(runFolder + QLatin1Char('/'))) << peerTemporary.toStdString();

    OwnServer server(m_home->FilePath(QStringLiteral("server")));
    QString why;
    ASSERT_TRUE(server.Start(&why)) << why.toStdString();
    EXPECT_EQ(server.RootQuery(QStringLiteral("SELECT @@tmpdir")), m_home->FilePath(QStringLiteral("server/tmp")));

    session.write("SELECT COUNT(*) FROM kept_here; DROP TEMPORARY TABLE kept_here; SELECT 'dropped';\n");
    session.closeWriteChannel();
    ASSERT_TRUE(said("dropped")) << session.readAllStandardError().toStdString();
    // The pump above may already have seen the client end; waiting for a
    // process that has ended says false.
    ASSERT_TRUE(session.state() == QProcess::NotRunning || session.waitForFinished(kMaintenanceRunMs));
    EXPECT_EQ(session.exitCode(), 0);
    EXPECT_EQ(session.readAllStandardError(), QByteArray());
}

// The password reaches the tools whole: blanks, quotes and backslashes.
TEST_F(TablehandMaintenanceTest, APasswordWithBlanksAndQuotesWorks)
{
    const QString database = NewDatabase();
    const QString user = QStringLiteral("thb%1").arg(database.mid(2));
    const QString password = QStringLiteral("two words \"q\" \\ 'x'");
    RootSql(QStringLiteral("CREATE USER '%1'@'127.0.0.1' IDENTIFIED BY 'two words \"q\" \\\\ \\'x\\''; "
                       "GRANT ALL ON `%2`.* TO '%1'@'127.0.0.1'")
            .arg(user, database));
    Field("userEdit", user);
    Field("passwordEdit", password);
    EXPECT_EQ(Update(database), QStringList{Success(MaintenanceText::kCreateSuccess, database)});
    // The data source takes it as typed.
    CADODatabase db;
    EXPECT_NO_THROW(db.Open(QStringLiteral("dsn=AWD2MySQL")));
    db.Close();
    const QString backup = m_home->FilePath(QStringLiteral("blank.sql"));
    Field("backupEdit", backup);
    EXPECT_EQ(Press("backupButton"), QStringList{QString::fromUtf8(MaintenanceText::kBackupSuccess)});
    RootSql(QStringLiteral("DROP USER '%1'@'127.0.0.1'").arg(user));
    EXPECT_TRUE(QFileInfo(backup).size() > 0);
}

// A command that cannot name its database sends nothing: the server's
// general log sees no connection of the account.
TEST_F(TablehandMaintenanceTest, AnEmptyNameSendsNothing)
{
    const QString user = QStringLiteral("the%1").arg(ShortDatabaseName().mid(2));
    RootSql(QStringLiteral("CREATE USER '%1'@'127.0.0.1' IDENTIFIED BY 'probe'; GRANT ALL ON *.* TO '%1'@'127.0.0.1'")
            .arg(user));
    RootSql(QStringLiteral("SET GLOBAL log_output='TABLE'; SET GLOBAL general_log=1"));
    Field("userEdit", user);
    Field("passwordEdit", QStringLiteral("probe"));
    Field("databaseEdit", QString());
    const QString connections = QStringLiteral("SELECT COUNT(*) FROM mysql.general_log WHERE user_host LIKE '%1[%%'")
                                    .arg(user);
    for (const char *button : {"updateButton", "backupButton", "restoreButton"}) {
        SCOPED_TRACE(button);
        EXPECT_EQ(Press(button), QStringList{QString::fromUtf8(MaintenanceText::kNoDatabaseName)});
    }
    EXPECT_EQ(Query(connections), QStringLiteral("0"));
    // The same account with a name is seen: the log does watch.
    Field("databaseEdit", QStringLiteral("mysql"));
    Field("backupEdit", m_home->FilePath(QStringLiteral("probe.sql")));
    Press("backupButton");
    EXPECT_NE(Query(connections), QStringLiteral("0"));
    RootSql(QStringLiteral("SET GLOBAL general_log=0; DROP USER '%1'@'127.0.0.1'").arg(user));
}

TEST_F(TablehandMaintenanceTest, NamesAndAddressesTheToolsCannotTakeAreRefused)
{
    const struct
    {
        const char *field;
        QString value;
    } cases[] = {
        {"databaseEdit", QStringLiteral("a-b")},
        {"databaseEdit", QStringLiteral("--help")},
        {"databaseEdit", QStringLiteral("x`; DROP")},
        {"serverEdit", QStringLiteral("10.0.0")},
        {"serverEdit", QStringLiteral("db.example")},
        {"userEdit", QStringLiteral("a\nhost=10.9.9.9")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        Field("databaseEdit", QStringLiteral("awd2db"));
        Field("serverEdit", QStringLiteral("127.0.0.1"));
        Field("userEdit", m_peer.user);
        Field(c.field, c.value);
        const QStringList said = Press("backupButton");
        ASSERT_EQ(said.size(), 1);
        EXPECT_NE(said.first(), QString::fromUtf8(MaintenanceText::kBackupFailure));
        EXPECT_NE(said.first(), QString::fromUtf8(MaintenanceText::kBackupSuccess));
    }
}

// The window does not wait for a tool: the click returns while it runs,
// with the commands disabled, and afterwards nothing of the account is left.
TEST_F(TablehandMaintenanceTest, ARunLeavesTheWindowFreeAndNoPasswordBehind)
{
    const QString database = NewDatabase();
    MessageRecorder messages;
    Field("databaseEdit", database);
    Button("updateButton")->click();
    EXPECT_TRUE(m_dialog->IsBusy());
    EXPECT_FALSE(Button("backupButton")->isEnabled());
    EXPECT_FALSE(Button("restoreButton")->isEnabled());
    EXPECT_TRUE(messages.texts.isEmpty());
    ASSERT_TRUE(awtest::PumpUntil([this] { return !m_dialog->IsBusy(); }, kMaintenanceRunMs));
    EXPECT_EQ(messages.texts, QStringList{Success(MaintenanceText::kCreateSuccess, database)});
    EXPECT_TRUE(Button("backupButton")->isEnabled());

    Field("backupEdit", m_home->FilePath(QStringLiteral("after.sql")));
    Button("backupButton")->click();
    ASSERT_TRUE(awtest::PumpUntil([this] { return !m_dialog->IsBusy(); }, kMaintenanceRunMs));
    // The password is in the owner-only odbc.ini and nowhere else below
    // the home and temporary folders.
    QStringList holders;
    QDirIterator files(m_home->Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(m_peer.password.toUtf8()))
            holders << path;
    }
    EXPECT_EQ(holders, QStringList{m_odbc->Path()});
    EXPECT_TRUE(QDir(m_home->FilePath(QStringLiteral("tmp"))).isEmpty());
}

TEST_F(TablehandMaintenanceTest, WithoutTheToolsNothingRuns)
{
    m_dialog->SetToolPaths(std::nullopt);
    Field("databaseEdit", NewDatabase());
    for (const char *button : {"updateButton", "backupButton"}) {
        SCOPED_TRACE(button);
        EXPECT_EQ(Press(button), QStringList{QString::fromUtf8(MaintenanceText::kNoTools)});
    }
    EXPECT_FALSE(m_odbc->Text().contains("AWD2MySQL"));
}

// Each step's exit status counts: a failing first step ends the run.
TEST_F(TablehandMaintenanceTest, TheFirstFailingStepEndsTheRun)
{
    const auto tools = ClientToolPaths::Find();
    ASSERT_TRUE(tools.has_value());
    const QString database = NewDatabase();
    CToolRun run;
    bool ended = false, result = true;
    QObject::connect(&run, &CToolRun::finished, [&](bool ok) { ended = true; result = ok; });
    ASSERT_TRUE(run.Start({QStringLiteral("127.0.0.1"), m_peer.user, m_peer.password},
                          {{tools->client, {QStringLiteral("-e"), QStringLiteral("SELECT no_such_function()")}, {}, {}},
                           {tools->client, {QStringLiteral("-e"), CreateDatabaseStatement(database)}, {}, {}}}));
    ASSERT_TRUE(awtest::PumpUntil([&] { return ended; }, kMaintenanceRunMs));
    EXPECT_FALSE(result);
    EXPECT_TRUE(run.ErrorText().contains(QStringLiteral("no_such_function"), Qt::CaseInsensitive))
        << run.ErrorText().toStdString();
    EXPECT_TRUE(CharacterSet(database).isEmpty());
}

// A failing step marked for undo runs the undo steps; one not marked ends
// the run at once. The run's error text stays the failing step's.
TEST_F(TablehandMaintenanceTest, AFailingStepMarkedForUndoRunsTheUndoSteps)
{
    const auto tools = ClientToolPaths::Find();
    ASSERT_TRUE(tools.has_value());
    const ToolStep failing{tools->client, {QStringLiteral("-e"), QStringLiteral("SELECT no_such_function()")}, {}, {}};
    const struct
    {
        const char *what;
        bool marked;
        bool undoFails;
        CToolRun::UndoOutcome outcome;
    } cases[] = {
        {"not marked", false, false, CToolRun::UndoOutcome::NotRun},
        {"marked", true, false, CToolRun::UndoOutcome::Done},
        {"marked, and the undo fails", true, true, CToolRun::UndoOutcome::Failed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString undone = NewDatabase();
        ToolStep step = failing;
        step.undoOnFailure = c.marked;
        QList<ToolStep> undo{{tools->client, {QStringLiteral("-e"), CreateDatabaseStatement(undone)}, {}, {}}};
        if (c.undoFails)
            undo.prepend({tools->client, {QStringLiteral("-e"), QStringLiteral("SELECT other_missing()")}, {}, {}});
        CToolRun run;
        bool ended = false, result = true;
        QObject::connect(&run, &CToolRun::finished, [&](bool ok) { ended = true; result = ok; });
        ASSERT_TRUE(run.Start({QStringLiteral("127.0.0.1"), m_peer.user, m_peer.password}, {step}, undo));
        ASSERT_TRUE(awtest::PumpUntil([&] { return ended; }, kMaintenanceRunMs));
        EXPECT_FALSE(result);
        EXPECT_EQ(run.Undo(), c.outcome);
        EXPECT_TRUE(run.ErrorText().startsWith(QStringLiteral("ERROR"))) << run.ErrorText().toStdString();
        EXPECT_TRUE(run.ErrorText().contains(QStringLiteral("no_such_function"))) << run.ErrorText().toStdString();
        EXPECT_EQ(run.UndoErrorText().contains(QStringLiteral("other_missing")), c.undoFails);
        EXPECT_EQ(!CharacterSet(undone).isEmpty(), c.outcome == CToolRun::UndoOutcome::Done);
    }
}

TEST_F(TablehandMaintenanceTest, TheStartShowsDefaultsWithoutADataSource)
{
    EXPECT_EQ(FieldText("databaseEdit"), QStringLiteral("awd2db"));
    CMaintenanceDlg fresh((QString()));
    EXPECT_EQ(fresh.findChild<QLineEdit *>(QStringLiteral("serverEdit"))->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(fresh.findChild<QLineEdit *>(QStringLiteral("userEdit"))->text(), QStringLiteral("root"));
    EXPECT_EQ(fresh.findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->text(), QString());
    EXPECT_EQ(fresh.findChild<QLineEdit *>(QStringLiteral("backupEdit"))->text(),
              QDir::home().filePath(QStringLiteral("backup.sql")));
    EXPECT_EQ(fresh.ScriptPath(), QDir(AppPaths::ProgramFolder()).filePath(QStringLiteral("db/awd2db.sql")));
    EXPECT_TRUE(fresh.RegisteredDatabase().isEmpty());
}

// The question says what a restore replaces: which database, by which
// file, whole, behind a safety copy; and, for a dump made without its rows
// (--no-data), that the rows go and which routines and events the file
// does not make again. No changes nothing.
TEST_F(TablehandMaintenanceTest, TheQuestionSaysWhatTheRestoreReplaces)
{
    UseAdmin();
    const QString database = NewDatabase();
    ASSERT_EQ(Update(database), QStringList{Success(MaintenanceText::kCreateSuccess, database)});
    Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3E4'); "
                       "CREATE PROCEDURE count_devices() SELECT COUNT(*) FROM DeviceTable; "
                       "CREATE EVENT sweep ON SCHEDULE EVERY 1 DAY DISABLE DO DELETE FROM DeviceTable; "
                       "CREATE VIEW devices AS SELECT MacAddress FROM DeviceTable"),
        database);
    const QString backup = m_home->FilePath(QStringLiteral("whole.sql"));
    Field("backupEdit", backup);
    ASSERT_EQ(Press("backupButton"), QStringList{QString::fromUtf8(MaintenanceText::kBackupSuccess)});
    const QString noData = m_home->FilePath(QStringLiteral("no-data.sql"));
    ASSERT_TRUE(DumpInto(database, {QStringLiteral("--no-data")}, noData));
    const QByteArray before = Dump(database);
    const struct
    {
        const char *what;
        QString file;
        QStringList more;
    } cases[] = {
        {"a whole backup", backup, {}},
        {"a dump without rows", noData,
         {QString::fromUtf8(MaintenanceText::kNoRows).arg(noData, database),
          QString::fromUtf8(MaintenanceText::kObjectsGone)
              .arg(database, QStringLiteral("procedure count_devices, event sweep"))}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Field("databaseEdit", database);
        Field("restoreEdit", c.file);
        EXPECT_EQ(Press("restoreButton", QMessageBox::No), QStringList{AskedBeforeRestore(database, c.file, c.more)});
        EXPECT_EQ(Dump(database), before);
    }
}

// What cannot be restored is said before the question, in words a user
// can act on, and nothing changes: a dump of rows without their tables
// (--no-create-info); an account that reaches beyond the database but may
// not give the database's own account its rights (the peer's account has
// every right without the grant option); a data folder where the safety
// copy cannot go.
TEST_F(TablehandMaintenanceTest, WhatCannotBeRestoredIsSaidBeforeTheQuestion)
{
    UseAdmin();
    const QString backup = m_home->FilePath(QStringLiteral("whole.sql"));
    const QString database = BackedUpDatabase(backup);
    ASSERT_FALSE(HasFailure());
    const QString admin = FieldText("userEdit");
    const QString peer = Query(QStringLiteral("SELECT CURRENT_USER()"));
    const QString rowsOnly = m_home->FilePath(QStringLiteral("rows-only.sql"));
    ASSERT_TRUE(DumpInto(database, {QStringLiteral("--no-create-info")}, rowsOnly));
    const QByteArray before = Dump(database);
    const QString dataFolder = QDir(AppPaths::DataFolder()).filePath(QStringLiteral("tablehand"));
    const struct
    {
        const char *what;
        std::function<void()> before;
        const char *button;
        QString said;
    } cases[] = {
        {"rows without their tables", [&] { Field("restoreEdit", rowsOnly); }, "restoreButton",
         QString::fromUtf8(MaintenanceText::kRowsWithoutTables).arg(rowsOnly)},
        {"an account without the grant option",
         [&] {
             Field("restoreEdit", backup);
             Field("userEdit", m_peer.user);
             Field("passwordEdit", m_peer.password);
         },
         "restoreButton",
         QString::fromUtf8(MaintenanceText::kCannotConfine)
             .arg(peer, database,
                  QStringLiteral("tablehand_%1@%2").arg(database, peer.section(QLatin1Char('@'), 1)),
                  QString::fromUtf8(MaintenanceText::kLacksGrant).arg(database))},
        {"a data folder whose place a file takes, Restore",
         [&] {
             Field("userEdit", admin);
             Field("passwordEdit", AccountPassword(admin));
             QDir(dataFolder).removeRecursively();
             QFile file(dataFolder);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         "restoreButton",
         QString::fromUtf8(MaintenanceText::kDataFolder)
             .arg(dataFolder, QStringLiteral("%1 is no folder of Tablehand's (it is a link or another kind of file).")
                                  .arg(dataFolder))},
        {"a data folder whose place a file takes, Update", [] {}, "updateButton",
         QString::fromUtf8(MaintenanceText::kDataFolder)
             .arg(dataFolder, QStringLiteral("%1 is no folder of Tablehand's (it is a link or another kind of file).")
                                  .arg(dataFolder))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        Field("databaseEdit", database);
        EXPECT_EQ(Press(c.button), QStringList{c.said});
        EXPECT_EQ(m_lastQuestions, 0);
        EXPECT_EQ(m_lastIcons, QList<ModalSeam::Icon>{ModalSeam::Icon::Warning});
        EXPECT_FALSE(c.said.contains(QStringLiteral("ERROR")));
        EXPECT_TRUE(c.said.endsWith(QString::fromUtf8(MaintenanceText::kNothingChanged)));
        EXPECT_EQ(Dump(database), before);
        EXPECT_TRUE(Query(QStringLiteral("SELECT User FROM mysql.global_priv WHERE User = 'tablehand_%1'").arg(database))
                        .isEmpty());
    }
    QFile::remove(dataFolder);
}

// While a restore runs, the status line names each step in words; the
// account let in for the load is named, and locked again last.
TEST_F(TablehandMaintenanceTest, EachStepIsNamedWhileItRuns)
{
    UseAdmin();
    const QString backup = m_home->FilePath(QStringLiteral("steps.sql"));
    const QString database = BackedUpDatabase(backup);
    ASSERT_FALSE(HasFailure());
    auto *run = m_dialog->findChild<CToolRun *>(QStringLiteral("toolRun"));
    ASSERT_NE(run, nullptr);
    QStringList steps;
    QObject::connect(run, &CToolRun::stepStarted, [&](const QString &label) {
        steps << label;
        // What the user reads is what the step announced.
        EXPECT_EQ(StatusText(), label);
    });
    Field("restoreEdit", backup);
    ASSERT_EQ(Press("restoreButton"), (QStringList{AskedBeforeRestore(database, backup),
                                                   QString::fromUtf8(MaintenanceText::kRestoreSuccess)}));
    const QString account = QStringLiteral("tablehand_%1@127.0.0.1").arg(database);
    EXPECT_EQ(steps, (QStringList{
                         QStringLiteral("Asking the server about the database %1 ...").arg(database),
                         QStringLiteral("Letting the account %1 in for the load ...").arg(account),
                         QStringLiteral("Checking the rights of the account %1 ...").arg(account),
                         QStringLiteral("Making the safety copy of the database %1 ...").arg(database),
                         QStringLiteral("Emptying the database %1 ...").arg(database),
                         QStringLiteral("Loading %1 into the database %2 ...").arg(backup, database),
                         QStringLiteral("Checking the tables of the database %1 ...").arg(database),
                         QStringLiteral("Locking the account %1 again ...").arg(account),
                     }));
}

TEST(TablehandMainProgram, ItsSingleInstanceLockTellsWhetherItRuns)
{
    awtest::TempHome home;
    EXPECT_FALSE(MainInstance::IsRunning());
    QLockFile lock(MainInstance::LockFilePath());
    ASSERT_TRUE(lock.tryLock(0));
    EXPECT_TRUE(MainInstance::IsRunning());
    lock.unlock();
    EXPECT_FALSE(MainInstance::IsRunning());
}

} // namespace
} // namespace thtest
