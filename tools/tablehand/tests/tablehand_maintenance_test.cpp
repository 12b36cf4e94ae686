// The maintenance window against the MariaDB peer and its client programs:
// the database Update makes and the data source it registers, Backup and
// Restore, and what stays on disk.
#include "tablehand_fixture.h"

#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "platform/app_paths.h"
#include "platform/main_instance.h"
#include "platform/profile.h"
#include "tools/tablehand/client_tools.h"
#include "tools/tablehand/data_source.h"
#include "tools/tablehand/maintenance_dlg.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>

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
        return messages.texts;
    }
    QStringList Update(const QString &database)
    {
        Field("databaseEdit", database);
        return Press("updateButton");
    }

    QStringList Tables(const QString &database)
    {
        return Query(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema='%1' "
                                    "ORDER BY table_name")
                         .arg(database))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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

    // The tables of `database` as a restore or update that did not end
    // leaves them: every table set aside, and a part of a load under the
    // real names.
    void LeaveHalfRun(const QString &database)
    {
        QStringList renames;
        for (const QString &table : Tables(database))
            renames << QStringLiteral("`%1` TO `%2%1`").arg(table, QLatin1String(kKeptTablePrefix));
        Sql(QStringLiteral("RENAME TABLE ") + renames.join(QStringLiteral(", ")), database);
        Sql(QStringLiteral("CREATE TABLE DeviceTable (ID INT); INSERT INTO DeviceTable VALUES (1)"), database);
    }

    QString m_script;
    bool m_mainRuns = false;
    int m_lastQuestions = 0;
    std::unique_ptr<CMaintenanceDlg> m_dialog;
};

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
    const QString ask = QString::fromUtf8(MaintenanceText::kReplaceQuestion);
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

    EXPECT_EQ(Update(database), (QStringList{QString::fromUtf8(MaintenanceText::kReplaceQuestion),
                                            Success(MaintenanceText::kCreateFailure, database)}));
    EXPECT_EQ(Dump(database), before);
    const QString status = m_dialog->findChild<QLabel *>(QStringLiteral("statusLabel"))->text();
    EXPECT_TRUE(status.contains(QStringLiteral("put back"))) << status.toStdString();
    EXPECT_FALSE(m_odbc->Text().contains("AWD2MySQL"));
}

TEST_F(TablehandMaintenanceTest, BackupAndRestoreGiveTheDatabaseBack)
{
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
    // A table the backup does not know goes with the rest of what was there.
    Sql(QStringLiteral("CREATE TABLE Extra (ID INT)"), database);
    ASSERT_NE(Dump(database), before);

    Field("restoreEdit", backup);
    const QString ask = QString::fromUtf8(MaintenanceText::kReplaceQuestion);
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
    EXPECT_EQ(Press("backupButton"), QStringList{QString::fromUtf8(MaintenanceText::kBackupFailure)});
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

    const QString ask = QString::fromUtf8(MaintenanceText::kReplaceQuestion);
    const struct
    {
        const char *what;
        QByteArray content;
    } loaded[] = {
        {"notes, not SQL", "Notes on the access points of the second floor.\n"},
        {"SQL that makes no table", "SELECT 1;\n"},
    };
    for (const auto &c : loaded) {
        SCOPED_TRACE(c.what);
        const QString source = awtest::WriteFile(files, QStringLiteral("restore.sql"), c.content);
        Field("restoreEdit", source);
        EXPECT_EQ(Press("restoreButton"), (QStringList{ask, QString::fromUtf8(MaintenanceText::kRestoreFailure)}));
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
    const QString ask = QString::fromUtf8(MaintenanceText::kReplaceQuestion);
    EXPECT_EQ(Press("restoreButton"), (QStringList{ask, QString::fromUtf8(MaintenanceText::kRestoreFailure)}));
    EXPECT_EQ(Dump(database), before);
    EXPECT_EQ(Press("updateButton"), (QStringList{ask, Success(MaintenanceText::kCreateFailure, database)}));
    EXPECT_EQ(Dump(database), before);
    RootSql(QStringLiteral("DROP USER '%1'@'127.0.0.1'").arg(user));
}

// Tables a failed restore cannot give their names back stay in the
// database under the set-aside names, and the user is told where; a later
// restore offers them back before anything else, and without that nothing
// runs over them.
TEST_F(TablehandMaintenanceTest, TablesThatCannotBePutBackAreKeptAndNamed)
{
    const QString database = NewDatabase();
    ASSERT_EQ(Update(database), QStringList{Success(MaintenanceText::kCreateSuccess, database)});
    Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3E4')"), database);
    QTemporaryDir files;
    // A view where the table was, then a failure: the table's name is taken.
    const QString source = awtest::WriteFile(
        files, QStringLiteral("odd.sql"), "CREATE VIEW DeviceTable AS SELECT 1 AS One;\nSELECT no_such_function();\n");
    Field("restoreEdit", source);
    const QStringList said = Press("restoreButton");
    ASSERT_EQ(said.size(), 3) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(said.at(1), QString::fromUtf8(MaintenanceText::kRestoreFailure));
    EXPECT_TRUE(said.at(2).contains(QStringLiteral("~kept~NAME"))) << said.at(2).toStdString();
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM `~kept~DeviceTable`"), database), QStringLiteral("1"));

    // The next restore, of a good file, does not start while they are there.
    const QString backup = m_home->FilePath(QStringLiteral("next.sql"));
    Field("backupEdit", backup);
    Press("backupButton");
    const QByteArray before = Dump(database);
    Field("restoreEdit", backup);
    // The view in its way keeps every table from its name (one RENAME of all).
    EXPECT_EQ(Press("restoreButton", QMessageBox::No),
              QStringList{QString::fromUtf8(MaintenanceText::kKeptQuestion)
                              .arg(database)
                              .arg(schematest::ExpectedTables().size())});
    EXPECT_EQ(Dump(database), before);
    EXPECT_EQ(StatusText(), QString::fromUtf8(MaintenanceText::kKeptDeclined).arg(database));

    // Behind a question that was not asked, a run that set tables aside
    // refuses to start over them.
    const auto tools = ClientToolPaths::Find();
    ASSERT_TRUE(tools.has_value());
    CToolRun run;
    bool ended = false, result = true;
    QObject::connect(&run, &CToolRun::finished, [&](bool ok) { ended = true; result = ok; });
    const ReplaceSteps steps = ReplaceDatabaseSteps(*tools, database, backup, QString(32, QLatin1Char('0')));
    ASSERT_TRUE(run.Start({QStringLiteral("127.0.0.1"), m_peer.user, m_peer.password}, steps.steps, steps.undo));
    ASSERT_TRUE(awtest::PumpUntil([&] { return ended; }, kMaintenanceRunMs));
    EXPECT_FALSE(result);
    EXPECT_TRUE(run.ErrorText().contains(QStringLiteral("unfinished run"))) << run.ErrorText().toStdString();
    EXPECT_EQ(Dump(database), before);
}

// A dump of one database in each of mariadb-dump's forms, whole and cut
// short, into the database it was made of and into another: a form that
// drops, creates or switches databases is refused before the question and
// changes neither, and so is a plain dump cut short; a whole plain dump
// restores only the database named.
TEST_F(TablehandMaintenanceTest, ADumpIsLoadedOnlyIntoTheDatabaseNamed)
{
    const QString source = NewDatabase(), other = NewDatabase();
    ASSERT_EQ(Update(source), QStringList{Success(MaintenanceText::kCreateSuccess, source)});
    Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3E4')"), source);
    ASSERT_EQ(Update(other), QStringList{Success(MaintenanceText::kCreateSuccess, other)});
    Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3F0'), ('00A0B1C2D3F1')"), other);
    const QByteArray sourceAtDump = Dump(source);

    QTemporaryDir files;
    const auto dumpOf = [&](const QString &name, const QStringList &options) {
        QProcess dump;
        dump.setStandardOutputFile(files.filePath(name));
        // The server is shared: other tests' tables are read without a lock,
        // and their databases may go while the whole server is dumped.
        dump.start(QStringLiteral("mariadb-dump"),
                   QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + m_peer.socket,
                               QStringLiteral("-u") + m_peer.user, QStringLiteral("-p") + m_peer.password,
                               QStringLiteral("--force"), QStringLiteral("--single-transaction"),
                               QStringLiteral("--skip-lock-tables")}
                       + options);
        EXPECT_TRUE(dump.waitForFinished(kMaintenanceRunMs));
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        // A transfer that stopped at 60 %.
        awtest::WriteFile(files, QStringLiteral("cut-") + name, whole.left(whole.size() * 6 / 10));
        return whole;
    };
    struct Form
    {
        const char *name;
        QStringList options;
        const char *refusedFor;   // the statement that reaches beyond, or none
    };
    const Form forms[] = {
        {"databases.sql", {QStringLiteral("--databases"), source}, "CREATE DATABASE"},
        {"drop.sql", {QStringLiteral("--databases"), QStringLiteral("--add-drop-database"), source}, "DROP DATABASE"},
        {"all.sql", {QStringLiteral("--all-databases")}, "CREATE DATABASE"},
        {"plain.sql", {source}, nullptr},
    };
    QList<QByteArray> wholes;
    for (const Form &form : forms)
        wholes << dumpOf(QLatin1String(form.name), form.options);
    ASSERT_FALSE(HasFailure());
    // A row added since the dumps were made.
    Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3E5')"), source);
    const QString ask = QString::fromUtf8(MaintenanceText::kReplaceQuestion);
    for (const Form &form : forms) {
        const QByteArray whole = wholes.at(&form - forms);
        // Where the refusal points: the first such statement of the file.
        int refusedLine = 0;
        if (form.refusedFor) {
            const QList<QByteArray> lines = whole.split('\n');
            for (int i = 0; i < lines.size() && refusedLine == 0; ++i)
                if (lines.at(i).contains(form.refusedFor) && !lines.at(i).startsWith("--"))
                    refusedLine = i + 1;
            ASSERT_GT(refusedLine, 0) << form.name;
        }
        for (const char *prefix : {"", "cut-"}) {
            if (!form.refusedFor && !*prefix)
                continue;   // the whole plain dump: below
            for (const QString &target : {source, other}) {
                const QString file = files.filePath(QLatin1String(prefix) + QLatin1String(form.name));
                SCOPED_TRACE(file.toStdString() + " into " + target.toStdString());
                const QByteArray sourceBefore = Dump(source), otherBefore = Dump(other);
                Field("databaseEdit", target);
                Field("restoreEdit", file);
                const QStringList said = Press("restoreButton");
                if (form.refusedFor) {
                    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
                    EXPECT_TRUE(said.first().startsWith(
                        QStringLiteral("Line %1 of the restore file %2 ").arg(refusedLine).arg(file)))
                        << said.first().toStdString();
                    EXPECT_TRUE(said.first().contains(QLatin1String(form.refusedFor))) << said.first().toStdString();
                    EXPECT_EQ(m_lastQuestions, 0);
                    EXPECT_EQ(Dump(source), sourceBefore);
                    EXPECT_EQ(Dump(other), otherBefore);
                } else if (*prefix) {
                    // Cut where it is, it might load without an error and
                    // leave tables out: its missing last line tells.
                    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
                    EXPECT_TRUE(said.first().startsWith(QStringLiteral("The restore file %1 ends at line ").arg(file)))
                        << said.first().toStdString();
                    EXPECT_EQ(m_lastQuestions, 0);
                    EXPECT_EQ(Dump(source), sourceBefore);
                    EXPECT_EQ(Dump(other), otherBefore);
                }
            }
        }
    }
    // The plain dump whole: into the other database, which takes the dump's
    // rows while the database it was made of keeps its newer row; then into
    // that one, which is as it was when dumped.
    const QString plain = files.filePath(QStringLiteral("plain.sql"));
    Field("restoreEdit", plain);
    Field("databaseEdit", other);
    const QByteArray sourceNow = Dump(source);
    EXPECT_EQ(Press("restoreButton"), (QStringList{ask, QString::fromUtf8(MaintenanceText::kRestoreSuccess)}));
    EXPECT_EQ(Dump(other), sourceAtDump);
    EXPECT_EQ(Dump(source), sourceNow);
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM DeviceTable"), source), QStringLiteral("2"));
    Field("databaseEdit", source);
    EXPECT_EQ(Press("restoreButton"), (QStringList{ask, QString::fromUtf8(MaintenanceText::kRestoreSuccess)}));
    EXPECT_EQ(Dump(source), sourceAtDump);
}

// A load that reaches the set-aside tables and fails: the tables that come
// back are not all the database held, and the user is not told it was put
// back as it was.
TEST_F(TablehandMaintenanceTest, APutBackIsCalledWholeOnlyWhenTheTablesAreSeenBack)
{
    const QString database = NewDatabase();
    ASSERT_EQ(Update(database), QStringList{Success(MaintenanceText::kCreateSuccess, database)});
    Sql(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES ('00A0B1C2D3E4')"), database);
    QTemporaryDir files;
    const QString source = awtest::WriteFile(
        files, QStringLiteral("reach.sql"), "DROP TABLE `~kept~DeviceTable`;\nSELECT no_such_function();\n");
    Field("restoreEdit", source);
    const QStringList said = Press("restoreButton");
    ASSERT_EQ(said.size(), 3) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(said.at(1), QString::fromUtf8(MaintenanceText::kRestoreFailure));
    EXPECT_TRUE(said.at(2).contains(QStringLiteral("could not be put back as it was"))) << said.at(2).toStdString();
    EXPECT_FALSE(StatusText().contains(QString::fromUtf8(MaintenanceText::kPutBackAsItWas))) << StatusText().toStdString();
    EXPECT_EQ(Tables(database).size(), schematest::ExpectedTables().size() - 1);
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

// The server killed while a restore loads: the set-aside tables outlive it
// and the real names hold a part of the load. The main program's check finds
// them, and the next start of Tablehand puts them back whole.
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
    ASSERT_EQ(messages.texts.size(), 3) << messages.texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(messages.texts.at(1), QString::fromUtf8(MaintenanceText::kRestoreFailure));
    EXPECT_TRUE(messages.texts.at(2).contains(QStringLiteral("~kept~NAME"))) << messages.texts.at(2).toStdString();

    ASSERT_TRUE(server.Start(&why)) << why.toStdString();
    const int tables = schematest::ExpectedTables().size();
    EXPECT_EQ(server.RootQuery(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='%1' "
                                              "AND TABLE_NAME LIKE '~kept~%'")
                                   .arg(database)),
              QString::number(tables));
    EXPECT_NE(server.Dump(database), before);
    {
        // What the main program asks at its log-in.
        CADODatabase db;
        db.Open(QStringLiteral("dsn=AWD2MySQL"));
        EXPECT_EQ(KeptTables(db).size(), tables);
    }

    // Tablehand's next start.
    CMaintenanceDlg next(m_script);
    bool ended = false;
    QObject::connect(&next, &CMaintenanceDlg::commandFinished, [&] { ended = true; });
    MessageRecorder answers;
    next.CheckKeptTables();
    ASSERT_TRUE(awtest::PumpUntil([&] { return ended; }, kMaintenanceRunMs));
    EXPECT_EQ(answers.texts, (QStringList{QString::fromUtf8(MaintenanceText::kKeptQuestion).arg(database).arg(tables),
                                          QString::fromUtf8(MaintenanceText::kPutBackDone).arg(database)}));
    EXPECT_EQ(server.Dump(database), before);
    CADODatabase db;
    db.Open(QStringLiteral("dsn=AWD2MySQL"));
    EXPECT_TRUE(KeptTables(db).isEmpty());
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
