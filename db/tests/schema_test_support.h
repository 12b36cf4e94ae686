#pragma once

#include "platform/ado_database.h"
#include "tests/support/test_support.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace awtest {
class TempHome;
}

namespace schematest {

// What the program expects of each table: the columns in the order the
// program reads them by position, and what kind of value each holds.
enum class Kind { Generated, Integer, Text, DateTime };

struct Column
{
    const char *name;
    Kind kind;
};

struct Table
{
    const char *name;
    QList<Column> columns;
};

const QList<Table> &ExpectedTables();

// The EventTable rows a new database starts with and that the program looks
// up by name; an empty OID stands for NULL.
struct SeedEvent
{
    const char *name;
    int kind;
    int snmpVersion;
    const char *oid;
};

const QList<SeedEvent> &SeedEvents();

// The tables of the connection's database, as the database spells them.
QStringList TableNames(CADODatabase &db);
int RowCount(CADODatabase &db, const QString &table, const QString &where = QString(),
             const QVariantList &params = {});

// The MariaDB peer of scripts/test, and the client program the set-up tool
// runs to load the schema.
struct MariaDbPeer
{
    QString dsn;
    QString socket;
    QString user;
    QString password;

    // Runs the mariadb client with the peer's account; stdin from inputFile
    // when given. Returns its exit code and keeps its error output.
    int Client(const QStringList &arguments, const QString &inputFile = QString(),
               QString *errors = nullptr) const;
    // The ODBC connection text of the peer's data source on database name.
    QString ConnectionText(const QString &database) const;
};

// A database name no other test process uses.
QString UniqueDatabaseName();
// The MariaDB script as the build lays it out beside the program.
QString DistServerScript();

enum class Backend { Embedded, MariaDb };

inline void PrintTo(Backend backend, std::ostream *out)
{
    *out << (backend == Backend::Embedded ? "SQLite" : "MariaDB");
}

std::string BackendName(const ::testing::TestParamInfo<Backend> &info);

// A fresh database with the schema: the embedded file of a temporary data
// folder made by EnsureEmbeddedSchema, or a new MariaDB database loaded with
// the server script by the mariadb client, opened through ODBC.
class SchemaDatabaseTest : public ::testing::TestWithParam<Backend>
{
protected:
    SchemaDatabaseTest();
    ~SchemaDatabaseTest() override;
    void SetUp() override;
    void TearDown() override;

    CADODatabase m_db;
    std::unique_ptr<awtest::TempHome> m_home;
    MariaDbPeer m_peer;
    QString m_database;
};

} // namespace schematest
