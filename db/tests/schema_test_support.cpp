/*
 * Supplies what the schema tests compare a database with, and the database itself. Two constant
 * lists give the tables and the EventTable rows to expect, while TableNames and RowCount read what
 * a connection really holds. SetUp gives the fixture a new database for its backend: an embedded
 * one in a temporary home, or a MariaDB one that the mariadb client creates under a unique name
 * and loads from the script before m_db connects to it. TearDown closes the connection before it
 * drops the MariaDB database.
 */
#include "db/tests/schema_test_support.h"

#include "db/schema.h"
#include "platform/ado_recordset.h"
#include "tests/support/test_support.h"

#include <QAtomicInteger>
#include <QDir>
#include <QProcess>

#include <unistd.h>

namespace schematest {

namespace {

constexpr Kind G = Kind::Generated;
constexpr Kind I = Kind::Integer;
constexpr Kind T = Kind::Text;
constexpr Kind D = Kind::DateTime;

// How long the client may take to load the whole script.
constexpr int kClientTimeoutMs = 60000;

// Counts through the whole process, so that fixtures running one after another get different
// database names.
QAtomicInteger<int> g_nextDatabase{1};

} // namespace

// Column order is part of the expectation, and the generated key is not always first: rogueaptable
// and TempletTable end with it, and bigGroupTable has none, so an insert there brings its own ID.
// The script tests compare the size of this list with the tables found, so a table added to the
// script needs an entry here too.
const QList<Table> &ExpectedTables()
{
    static const QList<Table> tables{
        {"DeviceTable",
         {{"DeviceID", G}, {"ModelName", T}, {"DeviceName", T}, {"MacAddress", T}, {"IPAddress", T},
          {"NetMask", T}, {"Location", T}, {"FirmwareVer", T}, {"AccessName", T}, {"AccessPassword", T},
          {"UpTime", I}, {"IsActive", I}, {"Type", I}, {"IsNoSubNet", I}, {"IsNew", I}, {"Remark", T},
          {"Reserve1", T}, {"Reserve2", T}}},
        {"GroupTable",
         {{"GroupID", G}, {"GroupName", T}, {"Description", T}, {"IconIndex", I}, {"CreateDate", D},
          {"CreateBy", T}, {"Reserve", I}, {"cFlag", I}}},
        {"bigGroupTable", {{"ID", I}, {"Name", T}}},
        {"DeviceToGroupTable", {{"ID", G}, {"DeviceID", I}, {"GroupID", I}}},
        {"UserTable",
         {{"UserID", G}, {"UserName", T}, {"Password", T}, {"Privilege", I}, {"CreateDate", D},
          {"Resume", T}}},
        {"UserToGroupTable", {{"ID", G}, {"GroupID", I}, {"UserID", I}}},
        {"EventTable",
         {{"EventID", G}, {"eventName", T}, {"EventType", I}, {"OID", T}, {"Description", T},
          {"EventLevel", I}, {"Status", I}, {"SnmpVersion", I}, {"DesThreshold", I}, {"AscThreshold", I},
          {"ThresholdEnable", I}}},
        {"EventInformationTable",
         {{"ID", G}, {"eventName", T}, {"DateTime", D}, {"Source", T}, {"Description", T}, {"ReadFlag", I},
          {"Content", T}, {"Reserve", T}}},
        {"EventFolderTable", {{"FolderID", G}, {"folderName", T}, {"CreateTime", D}}},
        {"FolderToDeviceTable", {{"folderName", T}, {"DeviceIP", T}, {"ID", G}}},
        {"FolderToEventTable", {{"ID", G}, {"folderName", T}, {"EventName", T}}},
        {"HistoryTable", {{"ID", G}, {"Category", T}, {"UserName", T}, {"DateTime", D}, {"Action", T}}},
        {"StationTable",
         {{"ID", G}, {"MacAddress", T}, {"IpAddress", T}, {"APipAddress", T}, {"STBand", T},
          {"Authentication", T}, {"Signal", I}, {"PowerSM", T}, {"SSID", T}, {"IsActive", I},
          {"Reserve1", T}, {"Reserve2", T}, {"DateTime", D}}},
        {"TempStationTable",
         {{"ID", G}, {"MacAddress", T}, {"IpAddress", T}, {"APipAddress", T}, {"STBand", T},
          {"Authentication", T}, {"Signal", I}, {"PowerSM", T}, {"SSID", T}, {"IsActive", I}}},
        {"ApBasicConfigTable",
         {{"ID", G}, {"IPAddress", T}, {"MacAddress", T}, {"sBand", T}, {"nReserved", I},
          {"sAuthentication", T}, {"nAuthentication", I}, {"sSSID", T}, {"sChannel", T}, {"sApMode", T},
          {"nApMode", I}, {"nMaxSTANumber", I}}},
        {"ModuleFWTable", {{"ModuleID", G}, {"ModelName", T}, {"FirmwarePath", T}}},
        {"ModuleToUserTable", {{"ID", G}, {"ModuleID", I}, {"UserID", I}}},
        {"rogueaptable",
         {{"rgBSSID", T}, {"rgSecurity", T}, {"rgBand", T}, {"rgSSID", T}, {"rgRSSI", T}, {"rgChannel", T},
          {"rgRFType", T}, {"rgGroup", I}, {"ID", G}}},
        {"SysLogTable",
         {{"ID", G}, {"Facility", I}, {"Priority", I}, {"Sender", T}, {"HostName", T}, {"timestamp", D},
          {"Tag", T}, {"Message", T}}},
        {"TransFrameTable",
         {{"ID", G}, {"IPAddress", T}, {"UpTime", T}, {"DateTime", D}, {"TransFrameCount", T},
          {"Reserved", T}, {"SuccessRate", T}, {"RetryRate", T}, {"Band", T}, {"MaxSTANumber", I}}},
        {"TempletTable",
         {{"Name", T}, {"Creator", T}, {"CreatTime", D}, {"ContentSel", I}, {"DeviceType", I},
          {"RunStatus", I}, {"WeekDay", I}, {"IntervalDays", I}, {"RunTime", D}, {"ConfigFilePath", T},
          {"LastRunTime", D}, {"ID", G}}},
        {"TempletDeviceSelTable", {{"TemplateName", T}, {"DeviceIP", T}, {"Model", T}, {"ID", G}}},
        {"TempletGroupSelTable", {{"TempletName", T}, {"Sort", T}, {"GroupName", T}, {"ID", G}}},
    };
    return tables;
}

// The script tests expect EventTable to hold as many rows as this list. The first six traps share
// one OID and cannot be told apart by it, while the five snmpv2 ones end in .1 to .5.
const QList<SeedEvent> &SeedEvents()
{
    static const QList<SeedEvent> events{
        {"ColdStart", 0, 0, "1.3.6.1.6.3.1.1.5"},
        {"WarmStart", 0, 0, "1.3.6.1.6.3.1.1.5"},
        {"LinkDown", 0, 0, "1.3.6.1.6.3.1.1.5"},
        {"LinkUp", 0, 0, "1.3.6.1.6.3.1.1.5"},
        {"AuthenticationFailure", 0, 0, "1.3.6.1.6.3.1.1.5"},
        {"EgpNeighborLoss", 0, 0, "1.3.6.1.6.3.1.1.5"},
        {"ColdStart(snmpv2)", 0, 1, "1.3.6.1.6.3.1.1.5.1"},
        {"WarmStart(snmpv2)", 0, 1, "1.3.6.1.6.3.1.1.5.2"},
        {"LinkDown(snmpv2)", 0, 1, "1.3.6.1.6.3.1.1.5.3"},
        {"LinkUp(snmpv2)", 0, 1, "1.3.6.1.6.3.1.1.5.4"},
        {"AuthenticationFailure(snmpv2)", 0, 1, "1.3.6.1.6.3.1.1.5.5"},
        {"Unknow Trap", 0, 0, ""},
        {"PollingOk", 1, 0, ""},
        {"PollingFailed", 1, 0, ""},
        {"TransmitThreshold", 2, 0, ""},
    };
    return events;
}

QStringList TableNames(CADODatabase &db)
{
    // Each backend lists its tables elsewhere. In SQLite's sqlite_master, names starting with
    // "sqlite" belong to the engine (sqlite_sequence, for example) and are left out. MariaDB's
    // information_schema covers the whole server, so DATABASE() narrows it to the connection's own
    // database.
    const bool embedded = db.GetBackend() == CADODatabase::Backend::Embedded;
    CADORecordset tables(&db);
    tables.Open(embedded ? QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                          "AND name NOT LIKE 'sqlite%' ORDER BY name")
                         : QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES "
                                          "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME"));
    QStringList names;
    // A database without tables ends the loop at once and gives an empty list, which the test of
    // an untouched server database relies on.
    for (; !tables.IsEOF(); tables.MoveNext()) {
        QString name;
        tables.GetFieldValue(0, name);
        names.append(name);
    }
    return names;
}

int RowCount(CADODatabase &db, const QString &table, const QString &where, const QVariantList &params)
{
    CADORecordset rows(&db);
    // Table and condition go into the SQL text as they are, since a placeholder cannot stand for a
    // table name. Values belong in params, one for each question mark: where "ID = ?" goes with
    // params {4}.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    rows.Open(sql, params);
    // COUNT(*) gives one row even for an empty table, so 0 means no rows; -1, which no count can
    // be, remains only if the read sets nothing.
    int count = -1;
    rows.GetFieldValue(0, count);
    return count;
}

// Blocks until the client ends. The --no-defaults option stands first because the client accepts
// it only there; it keeps the machine's option files from changing the run.
int MariaDbPeer::Client(const QStringList &arguments, const QString &inputFile, QString *errors) const
{
    QProcess client;
    // The redirection must be set before start; the client then reads the script as its standard
    // input, as a shell's "<" would give it.
    if (!inputFile.isEmpty())
        client.setStandardInputFile(inputFile);
    // The command line the set-up tool gives the client.
    client.start(QStringLiteral("mariadb"),
                 QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket,
                             QStringLiteral("-u") + user, QStringLiteral("-p") + password}
                     + arguments);
    // False also covers a client that could not be started, not just one over the time limit.
    // After kill, the second wait lets the process end before the QProcess object is destroyed.
    if (!client.waitForFinished(kClientTimeoutMs)) {
        client.kill();
        client.waitForFinished();
        if (errors)
            *errors = QStringLiteral("the mariadb client did not finish: ") + client.errorString();
        return -1;
    }
    // Filled after a successful run too, so text in errors is no sign of failure by itself; the
    // exit code decides.
    if (errors)
        *errors = QString::fromLocal8Bit(client.readAllStandardError());
    // The exit code means something only after a normal exit, so a crash becomes -1 and cannot
    // pass for 0.
    return client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
}

QString MariaDbPeer::ConnectionText(const QString &database) const
{
    return QStringLiteral("dsn=%1;Database=%2").arg(dsn, database);
}

// The process id separates test processes running side by side, the counter the databases within
// one: process 4711 gets awschema_4711_1, then awschema_4711_2. Relaxed ordering is enough because
// only the number itself must be unique.
QString UniqueDatabaseName()
{
    return QStringLiteral("awschema_%1_%2").arg(getpid()).arg(g_nextDatabase.fetchAndAddRelaxed(1));
}

QString DistServerScript()
{
    return QDir(QStringLiteral(AW_DIST_DIR)).filePath(QStringLiteral("db/awd2db.sql"));
}

// GoogleTest builds the test's name from this, so it may hold only letters, digits and underscores
// and must differ for each parameter.
std::string BackendName(const ::testing::TestParamInfo<Backend> &info)
{
    return info.param == Backend::Embedded ? "SQLite" : "MariaDB";
}

// Defined here and not in the header, where TempHome is only declared: the unique_ptr member needs
// the complete type to delete it.
SchemaDatabaseTest::SchemaDatabaseTest() = default;
SchemaDatabaseTest::~SchemaDatabaseTest() = default;

void SchemaDatabaseTest::SetUp()
{
    if (GetParam() == Backend::Embedded) {
        // The temporary home has to exist before the connection text is asked for, so that the
        // embedded file is made inside it.
        m_home = std::make_unique<awtest::TempHome>();
        m_db.Open(CADODatabase::EmbeddedConnectionText());
        ASSERT_TRUE(EnsureEmbeddedSchema(m_db));
        return;
    }
    AW_REQUIRE_PEER(dsn, "AW_TEST_MARIADB_DSN");
    AW_REQUIRE_PEER(socket, "AW_TEST_MARIADB_SOCKET");
    m_peer = {dsn, socket, qEnvironmentVariable("AW_TEST_MARIADB_USER"),
              qEnvironmentVariable("AW_TEST_MARIADB_PASSWORD")};
    const QString name = UniqueDatabaseName();
    QString errors;
    ASSERT_EQ(m_peer.Client({QStringLiteral("-e"), QStringLiteral("CREATE DATABASE ") + name}, QString(), &errors), 0)
        << errors.toStdString();
    // Kept only once the database exists, but before the script is loaded. TearDown runs even when
    // SetUp fails, so a failed load is still cleaned up, and a failed CREATE leaves nothing to
    // drop.
    m_database = name;
    ASSERT_EQ(m_peer.Client({name}, DistServerScript(), &errors), 0) << errors.toStdString();
    m_db.Open(m_peer.ConnectionText(name));
}

void SchemaDatabaseTest::TearDown()
{
    // Closed first so that this connection cannot hold up the DROP, and so that the embedded file
    // is no longer open when m_home is destroyed.
    m_db.Close();
    if (!m_database.isEmpty())
        m_peer.Client({QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS ") + m_database});
}

} // namespace schematest
