/*
 * Drives MariaDB's command-line programs and redirects the process's environment so that tests of
 * the tool run against a real server and leave little behind. A PeerTest notes each name it hands
 * out before anything is made under it, and TearDown drops what was noted. An OwnServer instead
 * runs a private mariadbd in a folder, which a test can kill and start again on the same data.
 * Environment variables and the modal responder are process-wide, so each change saves the former
 * value and puts it back in reverse order.
 */
#include "tablehand_fixture.h"

#include "db/schema.h"
#include "tools/tablehand/maintenance_text.h"
#include "tools/tablehand/replace_checks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace thtest {

namespace {
// Shared by database and account names: the process id sets processes apart, this count the names
// within one. Relaxed order is enough, since only distinct numbers matter.
QAtomicInt g_thNextDatabase;
constexpr int kThClientTimeoutMs = 60000;
} // namespace

void EnsureWidgets()
{
    if (!QCoreApplication::instance()) {
        // QApplication keeps references to argc and argv for as long as it lives, so they must be
        // static; the application itself is not deleted here.
        static int argc = 1;
        static char name[] = "tablehand_tests";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

QString AskedBeforeRestore(const QString &database, const QString &file, const QStringList &more)
{
    // Without `more` the result is two paragraphs with one blank line between. Both names go in by
    // a single arg call, so a percent sign in the first is not taken for a place marker.
    return (QStringList{QString::fromUtf8(MaintenanceText::kReplaceQuestion),
                        QString::fromUtf8(MaintenanceText::kReplaceRestoreWhat).arg(database, file)}
            + more)
        .join(QStringLiteral("\n\n"));
}

std::optional<ReplaceInput> OwnAccountRestore(const DatabaseProbe &probe, const QString &database, const QString &file)
{
    const LoadChoice choice = ChooseLoader(probe, database);
    // EXPECT and not ASSERT, because ASSERT can only return from a void function; the test for an
    // account below does the early return instead.
    EXPECT_TRUE(choice.refusal.isEmpty()) << choice.refusal.toStdString();
    EXPECT_TRUE(choice.account.has_value());
    if (!choice.account)
        return std::nullopt;
    ReplaceInput in;
    in.database = database;
    in.file = file;
    in.probe = probe;
    in.requiredTables = probe.tableNames;
    in.loader = LoaderChoice{*choice.account, RandomPassword()};
    in.safety = SafetyDump::For(database);
    // The probe's values are put in before WriteDigest, which is handed nothing but the error
    // string and so depends on what the object already holds.
    in.safety.digest = probe.digest;
    in.safety.characterSet = probe.characterSet;
    in.safety.collation = probe.collation;
    QString why;
    EXPECT_TRUE(in.safety.WriteDigest(&why)) << why.toStdString();
    return in;
}

QString ShortDatabaseName()
{
    // In process 4711 the first call gives "th4711_0". NewAccount draws from the same count, so a
    // database's numbers may have gaps.
    return QStringLiteral("th%1_%2").arg(getpid()).arg(g_thNextDatabase.fetchAndAddRelaxed(1));
}

namespace {
QAtomicInt g_thNextServer;
constexpr int kThServerStartMs = 60000;
} // namespace

OwnServer::OwnServer(const QString &folder) : m_folder(folder)
{
    // 127.0.0.1 is the run's peer; each own server takes an address of its
    // own (process and count), port 3306 as the tools expect.
    const int n = getpid();
    m_address = QStringLiteral("127.%1.%2.%3")
                    .arg(1 + n % 200)
                    .arg((n / 200) % 250)
                    .arg(2 + g_thNextServer.fetchAndAddRelaxed(1) % 250);
    QDir().mkpath(m_folder);
}

OwnServer::~OwnServer()
{
    // After Kill, or when no server was started, there is nothing to end. Otherwise terminate asks
    // for an orderly shutdown, and only a server that overruns the wait is killed.
    if (m_server && m_server->state() != QProcess::NotRunning) {
        m_server->terminate();
        if (!m_server->waitForFinished(kThServerStartMs)) {
            m_server->kill();
            m_server->waitForFinished();
        }
    }
}

// Pings through the socket, so it needs neither the TCP address nor the kUser account. The exit
// code means something only after a normal exit, hence the check of the status before it.
bool OwnServer::Answers() const
{
    QProcess ping;
    ping.start(QStringLiteral("mariadb-admin"),
               {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + QDir(m_folder).filePath(QStringLiteral("mysqld.sock")),
                QStringLiteral("-uroot"), QStringLiteral("--connect-timeout=1"), QStringLiteral("ping")});
    return ping.waitForFinished(kThServerStartMs) && ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0;
}

// Installs the data folder if need be, starts the server, polls until it answers, then makes the
// account. A start after Kill finds the old data and skips both the install and the account. `why`
// must not be null, as each failure writes to it.
bool OwnServer::Start(QString *why, const QStringList &options)
{
    const QDir dir(m_folder);
    const QString data = dir.filePath(QStringLiteral("data"));
    // Read before the install, which creates this very folder; the same flag later decides whether
    // the account has to be made.
    const bool fresh = !QFileInfo::exists(QDir(data).filePath(QStringLiteral("mysql")));
    // The server runs as the test's user (root only when asked by name).
    QProcess whoami;
    whoami.start(QStringLiteral("id"), {QStringLiteral("-un")});
    whoami.waitForFinished(kThServerStartMs);
    const QString account = QString::fromLocal8Bit(whoami.readAllStandardOutput()).trimmed();
    if (fresh) {
        QProcess install;
        // The "normal" method gives root an empty password in place of a check of the system user,
        // which is what lets the later calls with a bare -uroot log in.
        install.start(QStringLiteral("mariadb-install-db"),
                      {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data, QStringLiteral("--user=") + account,
                       QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db")});
        if (!install.waitForFinished(kThServerStartMs) || install.exitCode() != 0) {
            *why = QString::fromLocal8Bit(install.readAllStandardOutput() + install.readAllStandardError());
            return false;
        }
    }
    // A temporary folder of its own: a server removes the temporary tables
    // it finds in its folder as it starts, those of the run's other servers
    // too when they share one.
    const QString temporary = dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temporary);
    m_server = std::make_unique<QProcess>();
    // Nobody reads this process's output while it runs, so errors go straight to the test's own
    // and the rest is discarded.
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server->setStandardOutputFile(QProcess::nullDevice());
    // --no-defaults counts only as the first argument. The caller's options come last, because the
    // server takes the last value of a setting given twice. The socket path must stay the one
    // Answers, RootQuery and Dump build.
    m_server->start(QStringLiteral("mariadbd"),
                    QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                                QStringLiteral("--socket=") + dir.filePath(QStringLiteral("mysqld.sock")),
                                QStringLiteral("--pid-file=") + dir.filePath(QStringLiteral("mysqld.pid")),
                                QStringLiteral("--tmpdir=") + temporary,
                                QStringLiteral("--port=3306"), QStringLiteral("--bind-address=") + m_address,
                                QStringLiteral("--user=") + account, QStringLiteral("--skip-log-bin"),
                                QStringLiteral("--skip-name-resolve"), QStringLiteral("--innodb-buffer-pool-size=64M"),
                                QStringLiteral("--log-error=") + dir.filePath(QStringLiteral("error.log"))}
                    + options);
    // The wait also ends when the process has exited, so a bad option fails at once and not after
    // a minute. That is why a finished wait proves nothing yet and Answers is asked again.
    if (!awtest::PumpUntil([this] { return Answers() || m_server->state() == QProcess::NotRunning; },
                           kThServerStartMs)
        || !Answers()) {
        QFile log(dir.filePath(QStringLiteral("error.log")));
        log.open(QIODevice::ReadOnly);
        *why = QStringLiteral("the server did not answer: ") + QString::fromLocal8Bit(log.readAll());
        return false;
    }
    if (fresh) {
        // The client stops at the first statement that fails, so "made" is printed alone only when
        // both the user and the grant succeeded; otherwise the server's error comes back in its
        // place.
        const QString created = RootQuery(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY '%2'; "
                                                         "GRANT ALL ON *.* TO '%1'@'%' WITH GRANT OPTION; SELECT 'made'")
                                              .arg(QLatin1String(kUser), QLatin1String(kPassword)));
        if (created != QStringLiteral("made")) {
            *why = QStringLiteral("the account was not made: ") + created;
            return false;
        }
    }
    return true;
}

void OwnServer::Kill()
{
    if (!m_server)
        return;
    // The wait makes sure the process is gone before a test goes on or calls Start again. The data
    // folder is kept, and m_server stays set but not running.
    m_server->kill();
    m_server->waitForFinished();
}

// Errors are appended to the output, so a failed query returns its message as text and not an
// empty string, unlike PeerTest::RootValue.
QString OwnServer::RootQuery(const QString &sql, const QString &database) const
{
    QProcess client;
    QStringList arguments{QStringLiteral("--no-defaults"),
                          QStringLiteral("--socket=") + QDir(m_folder).filePath(QStringLiteral("mysqld.sock")),
                          QStringLiteral("-uroot"), QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), sql};
    if (!database.isEmpty())
        arguments << database;
    client.start(QStringLiteral("mariadb"), arguments);
    client.waitForFinished(kThClientTimeoutMs);
    return QString::fromUtf8(client.readAllStandardOutput() + client.readAllStandardError()).trimmed();
}

QByteArray OwnServer::Dump(const QString &database) const
{
    QProcess dump;
    dump.start(QStringLiteral("mariadb-dump"),
               {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + QDir(m_folder).filePath(QStringLiteral("mysqld.sock")),
                QStringLiteral("-uroot"), QStringLiteral("--skip-dump-date"), database});
    dump.waitForFinished(kThClientTimeoutMs);
    QByteArray out;
    // The "-- Host:" line also names the database, so dumps of two databases could not compare
    // equal with it. Splitting leaves an empty last piece, which adds one more newline at the end
    // of every dump alike.
    for (const QByteArray &line : dump.readAllStandardOutput().split('\n'))
        if (!line.startsWith("-- Host:"))
            out += line + '\n';
    return out;
}

PrivateOdbcIni::PrivateOdbcIni(const QString &folder)
    : m_path(QDir(folder).filePath(QStringLiteral("odbc.ini"))), m_previous(qgetenv("ODBCINI"))
{
    // The copy is taken before ODBCINI is pointed at it. With no readable source there is no file
    // at the new path, and Text then returns nothing until a test writes one.
    QFile::copy(QString::fromLocal8Bit(m_previous), m_path);
    // A copy takes over the source's permissions, so a read-only original would otherwise give a
    // file that tests cannot append to.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    qputenv("ODBCINI", QFile::encodeName(m_path));
}

PrivateOdbcIni::~PrivateOdbcIni()
{
    qputenv("ODBCINI", m_previous);
}

QByteArray PrivateOdbcIni::Text() const
{
    QFile file(m_path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

MessageRecorder::MessageRecorder()
{
    // The responder holds `this`, so the recorder must stay in place while installed. Nested
    // recorders have to go in reverse order, since each puts back the one it found.
    m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) -> int {
        // A dialog is turned away without being shown or recorded. Only message boxes reach the
        // lists, which grow together, so texts and icons match by index.
        if (request.dialog)
            return QDialog::Rejected;
        texts << request.text;
        icons << request.icon;
        // A box counts as a question when it offers Yes; anything else is acknowledged with Ok,
        // whatever `answer` says.
        if (request.buttons.testFlag(QMessageBox::Yes)) {
            ++questions;
            return answer;
        }
        return QMessageBox::Ok;
    });
}

MessageRecorder::~MessageRecorder()
{
    ModalSeam::SetResponder(m_previous);
}

void PeerTest::SetUp()
{
    EnsureWidgets();
    // If SetUp ends at one of these two checks, m_home is still null, which is how TearDown knows
    // that TMPDIR was not changed.
    AW_REQUIRE_PEER(dsn, "AW_TEST_MARIADB_DSN");
    AW_REQUIRE_PEER(socket, "AW_TEST_MARIADB_SOCKET");
    m_peer = {dsn, socket, qEnvironmentVariable("AW_TEST_MARIADB_USER"),
              qEnvironmentVariable("AW_TEST_MARIADB_PASSWORD")};
    m_home = std::make_unique<awtest::TempHome>();
    m_odbc = std::make_unique<PrivateOdbcIni>(m_home->Path());
    // The tools' option files go below the test's own folder, where the
    // test can look for what was left.
    m_previousTmp = qgetenv("TMPDIR");
    QDir(m_home->Path()).mkdir(QStringLiteral("tmp"));
    qputenv("TMPDIR", QFile::encodeName(m_home->FilePath(QStringLiteral("tmp"))));
}

void PeerTest::TearDown()
{
    for (const QString &account : std::as_const(m_accounts))
        RootSql(QStringLiteral("DROP USER IF EXISTS ") + account);
    // A noted name need not have become a database, hence IF EXISTS.
    for (const QString &name : std::as_const(m_databases)) {
        m_peer.Client({QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name)});
        // The database's own account a restore made, at any host.
        const QStringList hosts = RootValue(QStringLiteral("SELECT GROUP_CONCAT(Host SEPARATOR '/') FROM "
                                                           "mysql.global_priv WHERE User = 'tablehand_%1'")
                                                .arg(name))
                                      .split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString &host : hosts)
            RootSql(QStringLiteral("DROP USER IF EXISTS 'tablehand_%1'@'%2'").arg(name, host));
    }
    if (m_home)
        qputenv("TMPDIR", m_previousTmp);
    // The private odbc.ini lies in the home's folder, so ODBCINI is turned back before that
    // folder's owner goes.
    m_odbc.reset();
    m_home.reset();
}

QString PeerTest::NewAccount(const QString &kind, const QString &grants)
{
    const QString user = QStringLiteral("th%1%2_%3").arg(kind).arg(getpid()).arg(g_thNextDatabase.fetchAndAddRelaxed(1));
    const QString quoted = QStringLiteral("'%1'@'127.0.0.1'").arg(user);
    // Noted before the statement runs, so an account is dropped even if its grant fails after the
    // user was made.
    m_accounts << quoted;
    RootSql(QStringLiteral("CREATE USER %1 IDENTIFIED BY 'pw-%2'; %3").arg(quoted, user, grants.arg(quoted)));
    return user;
}

QString PeerTest::AdminAccount()
{
    return NewAccount(QStringLiteral("a"), QStringLiteral("GRANT ALL ON *.* TO %1 WITH GRANT OPTION"));
}

QString PeerTest::DatabaseAccount(const QString &database)
{
    QString pattern = database;
    // An underscore in a grant's database name matches any one character. "th4711_0" becomes
    // "th4711\_0"; unescaped, the account would also reach a database such as "th4711x0".
    pattern.replace(QLatin1Char('_'), QLatin1String("\\_"));
    // Filling %2 with the text "%1" leaves a marker in the result, which NewAccount replaces with
    // the account it has yet to name.
    return NewAccount(QStringLiteral("d"), QStringLiteral("GRANT ALL ON `%1`.* TO %2").arg(pattern, QStringLiteral("%1")));
}

// Takes standard output alone, so a failed query gives an empty string, the same as one without
// rows.
QString PeerTest::RootValue(const QString &sql)
{
    QProcess client;
    client.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + m_peer.socket,
                                             QStringLiteral("-uroot"), QStringLiteral("-N"), QStringLiteral("-B"),
                                             QStringLiteral("-e"), sql});
    client.waitForFinished(kThClientTimeoutMs);
    return QString::fromUtf8(client.readAllStandardOutput()).trimmed();
}

QString PeerTest::AccountState(const QString &user, const QString &host)
{
    // An account never locked may have no account_locked entry; IFNULL turns that into 0 and so
    // into "open".
    return RootValue(QStringLiteral("SELECT CONCAT(IF(IFNULL(JSON_VALUE(Priv, '$.account_locked'), 0) = 1, "
                                    "'locked', 'open'), ' ', JSON_VALUE(Priv, '$.authentication_string')) FROM "
                                    "mysql.global_priv WHERE User = '%1' AND Host = '%2'")
                         .arg(user, host));
}

// Only reserves the name: the test creates the database itself, or leaves that to the code under
// test.
QString PeerTest::NewDatabase()
{
    const QString name = ShortDatabaseName();
    m_databases << name;
    return name;
}

void PeerTest::Sql(const QString &sql, const QString &database)
{
    QString errors;
    QStringList arguments{QStringLiteral("-e"), sql};
    if (!database.isEmpty())
        arguments << database;
    // A failed ASSERT returns from this method only. The test is marked as failed but its next
    // line still runs, unless it checks HasFatalFailure.
    ASSERT_EQ(m_peer.Client(arguments, QString(), &errors), 0) << errors.toStdString() << " for " << sql.toStdString();
}

void PeerTest::RootSql(const QString &sql)
{
    QProcess client;
    client.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + m_peer.socket,
                                             QStringLiteral("-uroot"), QStringLiteral("-e"), sql});
    // The exit code is valid only once the process has finished, so the wait is asserted first.
    ASSERT_TRUE(client.waitForFinished(kThClientTimeoutMs));
    ASSERT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString() << " for " << sql.toStdString();
}

// Runs as the peer's account, not root. Several rows come back as lines of one string, which
// callers such as Tables split.
QString PeerTest::Query(const QString &sql, const QString &database)
{
    QProcess client;
    QStringList arguments{QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + m_peer.socket,
                          QStringLiteral("-u") + m_peer.user, QStringLiteral("-p") + m_peer.password,
                          QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), sql};
    if (!database.isEmpty())
        arguments << database;
    client.start(QStringLiteral("mariadb"), arguments);
    client.waitForFinished(kThClientTimeoutMs);
    return QString::fromUtf8(client.readAllStandardOutput()).trimmed();
}

QByteArray PeerTest::Dump(const QString &database)
{
    QProcess dump;
    dump.start(QStringLiteral("mariadb-dump"),
               {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + m_peer.socket,
                QStringLiteral("-u") + m_peer.user, QStringLiteral("-p") + m_peer.password,
                QStringLiteral("--skip-dump-date"), database});
    EXPECT_TRUE(dump.waitForFinished(kThClientTimeoutMs));
    // A dump cut short could still look like a dump, so the exit code is checked as well; the
    // error text goes into the failure message.
    EXPECT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().toStdString();
    QByteArray out;
    for (const QByteArray &line : dump.readAllStandardOutput().split('\n'))
        if (!line.startsWith("-- Host:"))
            out += line + '\n';
    return out;
}

QStringList PeerTest::Tables(const QString &database)
{
    // Skipping empty parts makes a database without tables an empty list and not a list of one
    // empty name.
    return Query(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema='%1' "
                                "ORDER BY table_name")
                     .arg(database))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void PeerTest::LeaveHalfRun(const QString &database)
{
    QStringList renames;
    for (const QString &table : Tables(database))
        renames << QStringLiteral("`%1` TO `%2%1`").arg(table, QLatin1String(kKeptTablePrefix));
    // One statement renames all tables together or none. The database must hold at least one
    // table, or the statement has no list and fails.
    Sql(QStringLiteral("RENAME TABLE ") + renames.join(QStringLiteral(", ")), database);
    // Comes after the rename because a DeviceTable still under its own name would make the CREATE
    // fail.
    Sql(QStringLiteral("CREATE TABLE DeviceTable (ID INT); INSERT INTO DeviceTable VALUES (1)"), database);
}

} // namespace thtest
