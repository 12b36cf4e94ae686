// The MariaDB script as the set-up tool uses it: loaded by the mariadb client
// into a database just created under a name of the user's choice, and loaded
// again to rebuild it.
#include "db/schema.h"
#include "db/tests/schema_test_support.h"

#include "tests/support/test_support.h"

namespace schematest {
namespace {

class ServerScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AW_REQUIRE_PEER(dsn, "AW_TEST_MARIADB_DSN");
        AW_REQUIRE_PEER(socket, "AW_TEST_MARIADB_SOCKET");
        m_peer = {dsn, socket, qEnvironmentVariable("AW_TEST_MARIADB_USER"),
                  qEnvironmentVariable("AW_TEST_MARIADB_PASSWORD")};
        m_database = UniqueDatabaseName();
        QString errors;
        ASSERT_EQ(m_peer.Client({QStringLiteral("-e"), QStringLiteral("CREATE DATABASE ") + m_database}, QString(),
                                &errors),
                  0)
            << errors.toStdString();
    }

    void TearDown() override
    {
        if (!m_database.isEmpty())
            m_peer.Client({QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS ") + m_database});
    }

    void Load()
    {
        QString errors;
        EXPECT_EQ(m_peer.Client({m_database}, DistServerScript(), &errors), 0) << errors.toStdString();
    }

    MariaDbPeer m_peer;
    QString m_database;
};

TEST_F(ServerScriptTest, LoadingAgainRebuildsTheTablesWithTheirFirstRows)
{
    Load();
    {
        CADODatabase db;
        db.Open(m_peer.ConnectionText(m_database));
        QStringList tables = TableNames(db);
        EXPECT_EQ(tables.size(), ExpectedTables().size());
        db.Execute(QStringLiteral("INSERT INTO DeviceTable (MacAddress) VALUES (?)"), {QStringLiteral("00A0B1C2D3E4")});
        db.Execute(QStringLiteral("INSERT INTO bigGroupTable (ID, Name) VALUES (?, ?)"), {4, QStringLiteral("Extra")});
    }
    Load();
    CADODatabase db;
    db.Open(m_peer.ConnectionText(m_database));
    EXPECT_EQ(TableNames(db).size(), ExpectedTables().size());
    EXPECT_EQ(RowCount(db, QStringLiteral("DeviceTable")), 0);
    EXPECT_EQ(RowCount(db, QStringLiteral("bigGroupTable")), 3);
    EXPECT_EQ(RowCount(db, QStringLiteral("EventTable")), SeedEvents().size());
}

// The tables the built-in script names are those a loaded database holds,
// each once (the set-up tool checks a restored database against them).
TEST_F(ServerScriptTest, TheScriptsTablesAreThoseTheDatabaseHolds)
{
    Load();
    CADODatabase db;
    db.Open(m_peer.ConnectionText(m_database));
    QStringList held = TableNames(db);
    QStringList named = ServerSchemaTables();
    EXPECT_EQ(named.size(), ExpectedTables().size());
    held.sort();
    named.sort();
    EXPECT_EQ(named, held);
}

// The server's schema belongs to the set-up tool; the program's first-start
// creation leaves a server database alone.
TEST_F(ServerScriptTest, EmbeddedCreationLeavesAServerDatabaseAlone)
{
    CADODatabase db;
    db.Open(m_peer.ConnectionText(m_database));
    EXPECT_FALSE(EnsureEmbeddedSchema(db));
    EXPECT_TRUE(TableNames(db).isEmpty());
}

} // namespace
} // namespace schematest
