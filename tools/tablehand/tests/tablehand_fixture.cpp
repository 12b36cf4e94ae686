#include "tablehand_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace thtest {

namespace {
QAtomicInt g_thNextDatabase;
constexpr int kThClientTimeoutMs = 60000;
} // namespace

void EnsureWidgets()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "tablehand_tests";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

QString ShortDatabaseName()
{
    return QStringLiteral("th%1_%2").arg(getpid()).arg(g_thNextDatabase.fetchAndAddRelaxed(1));
}

PrivateOdbcIni::PrivateOdbcIni(const QString &folder)
    : m_path(QDir(folder).filePath(QStringLiteral("odbc.ini"))), m_previous(qgetenv("ODBCINI"))
{
    QFile::copy(QString::fromLocal8Bit(m_previous), m_path);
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
    m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) -> int {
        if (request.dialog)
            return QDialog::Rejected;
        texts << request.text;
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
    for (const QString &name : std::as_const(m_databases))
        m_peer.Client({QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name)});
    if (m_home)
        qputenv("TMPDIR", m_previousTmp);
    m_odbc.reset();
    m_home.reset();
}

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
    ASSERT_EQ(m_peer.Client(arguments, QString(), &errors), 0) << errors.toStdString() << " for " << sql.toStdString();
}

void PeerTest::RootSql(const QString &sql)
{
    QProcess client;
    client.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + m_peer.socket,
                                             QStringLiteral("-uroot"), QStringLiteral("-e"), sql});
    ASSERT_TRUE(client.waitForFinished(kThClientTimeoutMs));
    ASSERT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString() << " for " << sql.toStdString();
}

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
    EXPECT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().toStdString();
    QByteArray out;
    for (const QByteArray &line : dump.readAllStandardOutput().split('\n'))
        if (!line.startsWith("-- Host:"))
            out += line + '\n';
    return out;
}

} // namespace thtest
