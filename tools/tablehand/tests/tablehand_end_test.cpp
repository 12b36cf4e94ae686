// How a restore ends when it cannot end as planned, against the MariaDB
// peer: Tablehand killed outright during the load, a full disk under the
// safety dump, folders an older version's runs left, and files of the data
// folder that are not Tablehand's own. What stays behind is what the next
// start can act on, and nothing it cannot trust is acted on.
#include "tablehand_fixture.h"

#include "tools/tablehand/database_account.h"
#include "tools/tablehand/database_probe.h"
#include "tools/tablehand/maintenance_dlg.h"
#include "tools/tablehand/replace_plan.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace thtest {
namespace {

constexpr int kEndRunMs = 60000;
constexpr char kEndHost[] = "127.0.0.1";
// The test that kills a restore runs its own executable as the Tablehand it
// kills; these name what that program logs in as and restores.
constexpr char kEndChildUser[] = "AW_TEST_TABLEHAND_END_USER";
constexpr char kEndChildPassword[] = "AW_TEST_TABLEHAND_END_PASSWORD";
constexpr char kEndChildDatabase[] = "AW_TEST_TABLEHAND_END_DATABASE";
constexpr char kEndChildFile[] = "AW_TEST_TABLEHAND_END_FILE";

QString EndText(const char *text)
{
    return QString::fromUtf8(text);
}

bool EndIsChild()
{
    return qEnvironmentVariableIsSet(kEndChildDatabase);
}

// Sets the window's field `name`.
void EndField(CMaintenanceDlg &window, const char *name, const QString &text)
{
    window.findChild<QLineEdit *>(QLatin1String(name))->setText(text);
}

// The program the parent kills: a window logged in as the parent says,
// restoring its file, until the end comes from outside. A restore that
// ends by itself fails the parent's wait; its boxes say why.
void EndRestoreUntilKilled()
{
    EnsureWidgets();
    CMaintenanceDlg window(QStringLiteral(AW_DIST_DIR));
    window.SetMainProgramProbe([] { return false; });
    EndField(window, "serverEdit", QLatin1String(kEndHost));
    EndField(window, "userEdit", qEnvironmentVariable(kEndChildUser));
    EndField(window, "passwordEdit", qEnvironmentVariable(kEndChildPassword));
    EndField(window, "databaseEdit", qEnvironmentVariable(kEndChildDatabase));
    EndField(window, "restoreEdit", qEnvironmentVariable(kEndChildFile));
    MessageRecorder messages;
    window.findChild<QPushButton *>(QStringLiteral("restoreButton"))->click();
    awtest::PumpUntil([&] { return !window.IsBusy(); }, 2 * kEndRunMs);
    ADD_FAILURE() << "the restore ended before it was killed: " << messages.texts.join('\n').toStdString() << "\n"
                  << window.findChild<QLabel *>(QStringLiteral("statusLabel"))->text().toStdString();
}

// The mariadb clients that run with the database's name as an argument of
// their own (the load's), by process id.
QList<qint64> EndLoadingClients(const QString &database)
{
    QList<qint64> clients;
    const QByteArray name = database.toUtf8();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = cmdline.readAll().split('\0');
        if (QFileInfo(QString::fromLocal8Bit(arguments.value(0))).fileName() == QStringLiteral("mariadb")
            && arguments.contains(name))
            clients << pid;
    }
    return clients;
}

// The files below `folder` (hidden ones too, links not followed) that hold
// `secret`.
QStringList EndFilesHolding(const QString &folder, const QByteArray &secret)
{
    QStringList holders;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!QFileInfo(path).isSymLink() && file.open(QIODevice::ReadOnly) && file.readAll().contains(secret))
            holders << path;
    }
    return holders;
}

// Everything a folder holds, hidden names too.
QStringList EndEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Writes the file whole and gives it `mode`.
bool EndWrite(const QString &path, const QByteArray &bytes, QFile::Permissions mode)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
           && file.setPermissions(mode);
}

class TablehandEndTest : public PeerTest
{
protected:
    void SetUp() override
    {
        // The killed program is this test's own executable: it takes the
        // parent's home and temporary folder as they are, and makes none.
        if (EndIsChild()) {
            EnsureWidgets();
            return;
        }
        PeerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_admin = AdminAccount();
        m_window = NewWindow();
    }
    void TearDown() override
    {
        if (EndIsChild())
            return;
        m_window.reset();
        PeerTest::TearDown();
    }

    // A window as Tablehand's start makes it, logged in as the test's
    // administrator.
    std::unique_ptr<CMaintenanceDlg> NewWindow()
    {
        auto window = std::make_unique<CMaintenanceDlg>(QStringLiteral(AW_DIST_DIR));
        window->SetMainProgramProbe([] { return false; });
        EndField(*window, "serverEdit", QLatin1String(kEndHost));
        EndField(*window, "userEdit", m_admin);
        EndField(*window, "passwordEdit", AccountPassword(m_admin));
        return window;
    }
    // Presses the button with the database (and restore file) in the
    // fields and waits for the command's end; what the window said.
    QStringList Press(const char *button, const QString &database, const QString &file = QString())
    {
        EndField(*m_window, "databaseEdit", database);
        EndField(*m_window, "restoreEdit", file);
        MessageRecorder messages;
        m_window->findChild<QPushButton *>(QLatin1String(button))->click();
        EXPECT_TRUE(awtest::PumpUntil([this] { return !m_window->IsBusy(); }, kEndRunMs));
        m_questions = messages.questions;
        return messages.texts;
    }
    // Tablehand's next start: a new window's check, Yes to each question;
    // what it said. *status: its status line afterwards.
    QStringList AtStart(QString *status = nullptr)
    {
        std::unique_ptr<CMaintenanceDlg> next = NewWindow();
        bool ended = false;
        QObject::connect(next.get(), &CMaintenanceDlg::commandFinished, [&] { ended = true; });
        MessageRecorder messages;
        next->CheckKeptTables();
        EXPECT_TRUE(awtest::PumpUntil([&] { return ended; }, kEndRunMs));
        if (status)
            *status = next->findChild<QLabel *>(QStringLiteral("statusLabel"))->text();
        return messages.texts;
    }
    // A database of two tables with rows, and a dump of it in the test's
    // home to restore.
    QString MakeDatabase(const QString &database)
    {
        Sql(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(database));
        Sql(QStringLiteral("CREATE TABLE first (id INT PRIMARY KEY, note VARCHAR(40)); "
                           "INSERT INTO first VALUES (1, 'one'), (2, 'two'); "
                           "CREATE TABLE second (id INT PRIMARY KEY, note VARCHAR(40)); "
                           "INSERT INTO second VALUES (3, 'three')"),
            database);
        const QString file = m_home->FilePath(QStringLiteral("restore.sql"));
        EXPECT_TRUE(EndWrite(file, Dump(database), QFile::ReadOwner | QFile::WriteOwner));
        return file;
    }
    // The database's own account, which an administrator's restore loads as.
    static QString OwnAccount(const QString &database) { return QStringLiteral("tablehand_") + database; }
    QString OwnState(const QString &database) { return AccountState(OwnAccount(database), QLatin1String(kEndHost)); }
    // The record of the account user@host, at the name Tablehand gives it.
    static QString RecordPath(const QString &account)
    {
        return QDir(TablehandDataFolder())
            .filePath(QStringLiteral("open-") + QString::fromLatin1(account.toUtf8().toHex()));
    }

    QString m_admin;
    std::unique_ptr<CMaintenanceDlg> m_window;
    int m_questions = 0;
};

// Tablehand killed with SIGKILL while a restore loads, as the administrator
// (so the file loads as the database's own account): the loading client
// ends with it, the temporary folder holds nothing, no file holds the
// password; the safety dump and the record of the account let in stay, and
// the account is still open. The next start locks the account, forgets its
// record and puts the database back from the safety dump, byte for byte.
TEST_F(TablehandEndTest, AKilledRestoreLeavesOnlyWhatTheNextStartPutsBack)
{
    if (EndIsChild()) {
        EndRestoreUntilKilled();
        return;
    }
    const QString database = NewDatabase();
    MakeDatabase(database);
    const QByteArray before = Dump(database);
    // A pause after the first table's rows: the kill comes with the load
    // half done.
    QByteArray dump = before;
    const qsizetype firstRows = dump.indexOf("UNLOCK TABLES;\n");
    ASSERT_GT(firstRows, 0);
    dump.insert(firstRows + qstrlen("UNLOCK TABLES;\n"), "SELECT SLEEP(600);\n");
    const QString file = m_home->FilePath(QStringLiteral("slow.sql"));
    ASSERT_TRUE(EndWrite(file, dump, QFile::ReadOwner | QFile::WriteOwner));

    const ::testing::TestInfo *self = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess tablehand;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kEndChildUser), m_admin);
    environment.insert(QLatin1String(kEndChildPassword), AccountPassword(m_admin));
    environment.insert(QLatin1String(kEndChildDatabase), database);
    environment.insert(QLatin1String(kEndChildFile), file);
    // Qt makes its runtime folder in the temporary folder when the session
    // names none: the killed program's goes beside it.
    const QString runtime = m_home->FilePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkdir(runtime));
    ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    tablehand.setProcessEnvironment(environment);
    tablehand.setProcessChannelMode(QProcess::MergedChannels);
    tablehand.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2")
                         .arg(QString::fromUtf8(self->test_suite_name()), QString::fromUtf8(self->name()))});
    ASSERT_TRUE(tablehand.waitForStarted()) << tablehand.errorString().toStdString();
    const auto ending = qScopeGuard([&] {
        tablehand.kill();
        tablehand.waitForFinished();
    });
    const QString sleeping = QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                                            "'SELECT SLEEP(600)%' AND USER = '%1'")
                                 .arg(OwnAccount(database));
    const auto endSleep = qScopeGuard([&] {
        const QString id = RootValue(sleeping);
        if (!id.isEmpty())
            RootSql(QStringLiteral("KILL ") + id);
    });
    ASSERT_TRUE(awtest::PumpUntil(
        [&] { return tablehand.state() == QProcess::NotRunning || !RootValue(sleeping).isEmpty(); }, kEndRunMs))
        << tablehand.readAll().toStdString();
    ASSERT_EQ(tablehand.state(), QProcess::Running) << tablehand.readAll().toStdString();
    const QList<qint64> loading = EndLoadingClients(database);
    ASSERT_FALSE(loading.isEmpty());

    tablehand.kill();
    ASSERT_TRUE(tablehand.waitForFinished(kEndRunMs));
    ASSERT_EQ(tablehand.exitStatus(), QProcess::CrashExit);
    // The kernel ends the client with the program that started it.
    EXPECT_TRUE(awtest::PumpUntil([&] { return EndLoadingClients(database).isEmpty(); }, 5000))
        << "still loading: " << EndLoadingClients(database).size();
    EXPECT_EQ(EndEntries(m_home->FilePath(QStringLiteral("tmp"))), QStringList());
    EXPECT_EQ(EndFilesHolding(m_home->Path(), AccountPassword(m_admin).toUtf8()), QStringList());
    const SafetyDump safety = SafetyDump::For(database);
    const QString own = OwnAccount(database) + QLatin1Char('@') + QLatin1String(kEndHost);
    EXPECT_TRUE(QFileInfo::exists(safety.dumpFile));
    EXPECT_TRUE(QFileInfo::exists(RecordPath(own)));
    EXPECT_TRUE(OwnState(database).startsWith(QStringLiteral("open *"))) << OwnState(database).toStdString();
    // The server ends a statement it runs before it sees the client gone:
    // the pause would hold the tables the put-back drops for its length.
    const QString id = RootValue(sleeping);
    if (!id.isEmpty())
        RootSql(QStringLiteral("KILL ") + id);
    ASSERT_NE(Dump(database), before);

    EXPECT_EQ(AtStart(), (QStringList{EndText(MaintenanceText::kSafetyQuestion).arg(database, safety.dumpFile),
                                      EndText(MaintenanceText::kSafetyDone).arg(database)}));
    EXPECT_EQ(OwnState(database), QStringLiteral("locked invalid"));
    EXPECT_FALSE(QFileInfo::exists(RecordPath(own)));
    EXPECT_FALSE(QFileInfo::exists(safety.dumpFile));
    EXPECT_EQ(Dump(database), before);
}

// Folders an older version's runs left in the temporary folder: those of
// its two names that are the user's own and open to nobody else go at the
// start, with the option files in them; a folder others may read, a link
// to a folder and a folder of another name stay, and what they hold.
TEST_F(TablehandEndTest, TheStartRemovesOnlyTheUsersOwnFoldersOfOlderRuns)
{
    const QDir temporary(m_home->FilePath(QStringLiteral("tmp")));
    const QString linked = m_home->FilePath(QStringLiteral("linked"));
    const struct
    {
        const char *name;
        QFile::Permissions mode;
        bool link;   // a link to `linked`, a folder of the user's
        bool removed;
    } cases[] = {
        {"tablehand-AbC123", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner, false, true},
        {"tablehand-copy-XyZ789", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner, false, true},
        {"tablehand-Foo123",
         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
             | QFile::ReadOther | QFile::ExeOther,
         false, false},
        {"tablehand-Lnk123", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner, true, false},
        {"tablehand-notes", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner, false, false},
        {"other-AbC123", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner, false, false},
    };
    const QByteArray options = "[client]\nuser=old\npassword=fake-secret\n";
    ASSERT_TRUE(QDir().mkdir(linked));
    ASSERT_TRUE(EndWrite(QDir(linked).filePath(QStringLiteral("client.cnf")), options,
                         QFile::ReadOwner | QFile::WriteOwner));
    for (const auto &c : cases) {
        const QString path = temporary.filePath(QLatin1String(c.name));
        if (c.link) {
            ASSERT_TRUE(QFile::link(linked, path));
            continue;
        }
        ASSERT_TRUE(temporary.mkdir(QLatin1String(c.name)));
        ASSERT_TRUE(EndWrite(QDir(path).filePath(QStringLiteral("client.cnf")), options,
                             QFile::ReadOwner | QFile::WriteOwner));
        ASSERT_TRUE(QFile::setPermissions(path, c.mode));
    }
    EXPECT_EQ(AtStart(), QStringList());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = temporary.filePath(QLatin1String(c.name));
        EXPECT_EQ(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !c.removed);
        if (!c.removed) {
            EXPECT_TRUE(QFileInfo::exists(QDir(path).filePath(QStringLiteral("client.cnf"))));
        }
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(linked).filePath(QStringLiteral("client.cnf"))));
}

// The data folder's tablehand folder on a file system of 64 KiB, too small
// for the safety dump of a database of 300 KB: the restore stops before
// anything changes and one box says so, naming the folder; the database's
// account is locked again, and neither its record nor a part of the dump
// stays.
TEST_F(TablehandEndTest, AFullDiskUnderTheSafetyDumpChangesNothing)
{
    const QString folder = TablehandDataFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray where = QFile::encodeName(folder);
    // A mount namespace of this thread's own, the tools it starts in it too:
    // the small file system is seen by nothing else.
    if (::unshare(CLONE_NEWNS) != 0)
        GTEST_SKIP() << "no mount namespace of the test's own: " << std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "the mounts cannot be made private: " << std::strerror(errno);
    const QByteArray options = "size=64k,mode=0700,uid=" + QByteArray::number(::geteuid());
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, options.constData()) != 0)
        GTEST_SKIP() << "no small file system for the data folder: " << std::strerror(errno);
    const auto unmount = qScopeGuard([&] { ::umount2(where.constData(), MNT_DETACH); });

    const QString database = NewDatabase();
    Sql(QStringLiteral("CREATE DATABASE `%1`").arg(database));
    Sql(QStringLiteral("CREATE TABLE big (id INT PRIMARY KEY, body LONGTEXT); "
                       "INSERT INTO big VALUES (1, REPEAT('x', 300000))"),
        database);
    const QByteArray before = Dump(database);
    const QString file = m_home->FilePath(QStringLiteral("restore.sql"));
    ASSERT_TRUE(EndWrite(file, before, QFile::ReadOwner | QFile::WriteOwner));

    EXPECT_EQ(Press("restoreButton", database, file),
              (QStringList{AskedBeforeRestore(database, file),
                           EndText(MaintenanceText::kRestoreFailure) + QStringLiteral("\n\n")
                               + EndText(MaintenanceText::kDiskFull).arg(folder, database) + QLatin1Char('\n')
                               + EndText(MaintenanceText::kNothingChanged)}));
    EXPECT_EQ(m_questions, 1);
    EXPECT_EQ(Dump(database), before);
    EXPECT_EQ(OwnState(database), QStringLiteral("locked invalid"));
    EXPECT_EQ(EndEntries(folder), QStringList());
}

// A tablehand folder that the group or others may write cannot hold what
// a replace keeps: Restore and Update are refused before any question,
// naming the folder, and nothing is made or changed.
TEST_F(TablehandEndTest, ADataFolderOthersMayWriteRefusesUpdateAndRestoreBeforeTheQuestion)
{
    const QString database = NewDatabase();
    const QString file = MakeDatabase(database);
    const QByteArray before = Dump(database);
    const QString folder = TablehandDataFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const struct
    {
        const char *what;
        QFile::Permissions mode;
    } cases[] = {
        {"0777", owner | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                     | QFile::WriteOther | QFile::ExeOther},
        {"0730", owner | QFile::WriteGroup | QFile::ExeGroup},
        {"0703", owner | QFile::WriteOther | QFile::ExeOther},
    };
    const QString refused = EndText(MaintenanceText::kDataFolder)
                                .arg(folder, QStringLiteral("Others may write %1.").arg(folder));
    for (const auto &c : cases) {
        ASSERT_TRUE(QFile::setPermissions(folder, c.mode));
        for (const char *button : {"restoreButton", "updateButton"}) {
            SCOPED_TRACE(std::string(c.what) + " " + button);
            EXPECT_EQ(Press(button, database, file), QStringList{refused});
            EXPECT_EQ(m_questions, 0);
            EXPECT_EQ(Dump(database), before);
            EXPECT_EQ(EndEntries(folder), QStringList());
            EXPECT_EQ(OwnState(database), QString());
        }
    }
}

// A record of an account let in that does not name one of Tablehand's
// accounts as its file's name says is not acted on at the start: root's,
// filed under its own name, and a database account's at another host,
// filed under that account's name at the host Tablehand lets it in from.
// The account stays as it is (its row of mysql.global_priv), the record
// stays, and the status line says why.
TEST_F(TablehandEndTest, ARecordThatNamesNoAccountOfTablehandsIsNotActedOn)
{
    const QString database = NewDatabase();
    // An account of Tablehand's form, open, that no run of the test let in.
    RootSql(QStringLiteral("CREATE USER '%1'@'localhost' IDENTIFIED BY 'other-host'").arg(OwnAccount(database)));
    const struct
    {
        const char *what;
        QString filedAs;   // the account whose name the record's file carries
        QString user, host;   // what the record holds
    } cases[] = {
        {"root under its own name", QStringLiteral("root@localhost"), QStringLiteral("root"), QStringLiteral("localhost")},
        {"a database account under its name at another host", OwnAccount(database) + QStringLiteral("@127.0.0.1"),
         OwnAccount(database), QStringLiteral("localhost")},
    };
    ASSERT_TRUE(QDir().mkpath(TablehandDataFolder()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString row = QStringLiteral("FROM mysql.global_priv WHERE User = '%1' AND Host = '%2'").arg(c.user, c.host);
        const QString locked = QStringLiteral("SELECT IFNULL(JSON_VALUE(Priv, '$.account_locked'), 0) ") + row;
        const QString priv = QStringLiteral("SELECT HEX(Priv) ") + row;
        ASSERT_EQ(RootValue(locked), QStringLiteral("0"));
        const QString before = RootValue(priv);
        ASSERT_FALSE(before.isEmpty());
        // Should the account be locked all the same, the run's other tests
        // keep their way in as root: the peer's account gives it back.
        const auto giveBack = qScopeGuard([&] {
            if (RootValue(priv) != before)
                m_peer.Client({QStringLiteral("-e"),
                               QStringLiteral("UPDATE mysql.global_priv SET Priv = CONVERT(X'%1' USING utf8mb4) WHERE "
                                              "User = '%2' AND Host = '%3'; FLUSH PRIVILEGES")
                                   .arg(before, c.user, c.host)});
        });
        const QString record = RecordPath(c.filedAs);
        ASSERT_TRUE(EndWrite(record, (c.user + QLatin1Char('\n') + c.host + QLatin1Char('\n')).toUtf8(),
                             QFile::ReadOwner | QFile::WriteOwner));
        QString status;
        EXPECT_EQ(AtStart(&status), QStringList());
        EXPECT_EQ(status, QStringLiteral("%1 names no account of Tablehand's.").arg(record));
        EXPECT_EQ(RootValue(locked), QStringLiteral("0"));
        EXPECT_EQ(RootValue(priv), before);
        EXPECT_TRUE(QFileInfo::exists(record));
        QFile::remove(record);
    }
}

// A safety dump Tablehand cannot call its own (the dump or its digest file
// others may write, the dump a link to another file) is not loaded: the
// start says why in a box and asks nothing, and Restore of that database
// stops there, before its question; the database stays as it is.
TEST_F(TablehandEndTest, ASafetyDumpThatIsNotTablehandsOwnIsNeverLoaded)
{
    const QString database = NewDatabase();
    const QString file = MakeDatabase(database);
    // What a load of the dump would make of the database: a row more.
    Sql(QStringLiteral("INSERT INTO first VALUES (9, 'from the dump')"), database);
    const QByteArray other = Dump(database);
    Sql(QStringLiteral("DELETE FROM first WHERE id = 9"), database);
    const QByteArray before = Dump(database);
    const QString elsewhere = m_home->FilePath(QStringLiteral("elsewhere.sql"));
    ASSERT_TRUE(EndWrite(elsewhere, other, QFile::ReadOwner | QFile::WriteOwner));
    SafetyDump safety = SafetyDump::For(database);
    safety.digest = RootValue(DigestStatement(database));
    safety.characterSet = QStringLiteral("utf8mb4");
    safety.collation = QStringLiteral("utf8mb4_unicode_ci");
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions anyoneWrites =
        ownerOnly | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    const struct
    {
        const char *what;
        bool link;
        QFile::Permissions dumpMode, digestMode;
        QString problem;
    } cases[] = {
        {"the dump others may write", false, anyoneWrites, ownerOnly,
         QStringLiteral("Others may write %1.").arg(safety.dumpFile)},
        {"the digest others may write", false, ownerOnly, anyoneWrites,
         QStringLiteral("Others may write %1.").arg(safety.digestFile)},
        {"the dump a link to another file", true, ownerOnly, ownerOnly,
         QStringLiteral("%1 is no file of Tablehand's (it is a link or another kind of file).").arg(safety.dumpFile)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        ASSERT_TRUE(safety.WriteDigest(&why)) << why.toStdString();
        ASSERT_TRUE(QFile::setPermissions(safety.digestFile, c.digestMode));
        if (c.link)
            ASSERT_TRUE(QFile::link(elsewhere, safety.dumpFile));
        else
            ASSERT_TRUE(EndWrite(safety.dumpFile, other, c.dumpMode));
        const QStringList untrusted{EndText(MaintenanceText::kSafetyUntrusted).arg(database, c.problem)};
        EXPECT_EQ(AtStart(), untrusted);
        EXPECT_EQ(Dump(database), before);
        EXPECT_EQ(Press("restoreButton", database, file), untrusted);
        EXPECT_EQ(m_questions, 0);
        EXPECT_EQ(Dump(database), before);
        EXPECT_TRUE(QFileInfo(safety.dumpFile).exists() || QFileInfo(safety.dumpFile).isSymLink());
        EXPECT_EQ(OwnState(database), QString());
        safety.Remove();
    }
}

} // namespace
} // namespace thtest
