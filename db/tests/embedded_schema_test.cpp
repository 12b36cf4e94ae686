// Creation of the embedded database on first start, and the script splitting
// it relies on.
#include "db/schema.h"
#include "db/tests/schema_test_support.h"

#include "platform/ado_recordset.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <thread>

namespace schematest {
namespace {

// Starts at -1, so a read that stores nothing is not mistaken for version 0 of a file without a
// schema.
int UserVersion(CADODatabase &db)
{
    CADORecordset rows(&db);
    rows.Open(QStringLiteral("SELECT user_version FROM pragma_user_version"));
    int version = -1;
    rows.GetFieldValue(0, version);
    return version;
}

// Changes the data after the first creation and opens the database again. The seed rows must then
// be neither added a second time nor set back to their first values.
TEST(EmbeddedSchemaTest, FirstStartCreatesTheSchemaAndLaterStartsKeepTheData)
{
    // Declared before the connections, so it is destroyed after them.
    awtest::TempHome home;
    {
        // The inner scope destroys the first connection before the second one is opened.
        CADODatabase db;
        db.Open(CADODatabase::EmbeddedConnectionText());
        EXPECT_TRUE(EnsureEmbeddedSchema(db));
        EXPECT_EQ(UserVersion(db), kEmbeddedSchemaVersion);
        EXPECT_EQ(TableNames(db).size(), ExpectedTables().size());
        db.Execute(QStringLiteral("INSERT INTO DeviceTable (MacAddress, IPAddress) VALUES (?, ?)"),
                   {QStringLiteral("00A0B1C2D3E4"), QStringLiteral("192.168.1.20")});
        db.Execute(QStringLiteral("INSERT INTO EventTable (eventName, EventType, OID) VALUES (?, ?, ?)"),
                   {QStringLiteral("DoorOpen"), 3, QStringLiteral("1.3.6.1.4.1.99.2")});
        // Renaming a seed row, rather than adding one, shows later whether the seeds were written
        // again: the count must stay 3 and the new name must still be there.
        db.Execute(QStringLiteral("UPDATE bigGroupTable SET Name=? WHERE ID=?"), {QStringLiteral("Campus"), 1});
        // Another call in the same run finds the schema in place.
        EXPECT_FALSE(EnsureEmbeddedSchema(db));
    }
    CADODatabase db;  // the next start of the program
    db.Open(CADODatabase::EmbeddedConnectionText());
    EXPECT_FALSE(EnsureEmbeddedSchema(db));
    EXPECT_EQ(RowCount(db, QStringLiteral("DeviceTable")), 1);
    EXPECT_EQ(RowCount(db, QStringLiteral("bigGroupTable")), 3);
    EXPECT_EQ(RowCount(db, QStringLiteral("bigGroupTable"), QStringLiteral("Name=?"), {QStringLiteral("Campus")}), 1);
    // The seed events plus the one DoorOpen row inserted above.
    EXPECT_EQ(RowCount(db, QStringLiteral("EventTable")), SeedEvents().size() + 1);
    EXPECT_EQ(RowCount(db, QStringLiteral("EventTable"), QStringLiteral("eventName=?"), {QStringLiteral("PollingOk")}),
              1);
}

// A statement that fails half way leaves no table and no version behind, so
// the next start tries again from the beginning.
TEST(EmbeddedSchemaTest, FailureLeavesTheFileAsItWas)
{
    awtest::TempHome home;
    CADODatabase db;
    db.Open(CADODatabase::EmbeddedConnectionText());
    // A table in the way of one of the schema's index names.
    db.Execute(QStringLiteral("CREATE TABLE IX_TransFrameTable_DateTime (x INTEGER)"));
    EXPECT_THROW(EnsureEmbeddedSchema(db), CADOException);
    // Only the table made by the test is left, so whatever the script had created before the
    // failing statement was rolled back.
    EXPECT_EQ(TableNames(db), QStringList{QStringLiteral("IX_TransFrameTable_DateTime")});
    EXPECT_EQ(UserVersion(db), 0);

    // The same connection is used again on purpose: BEGIN IMMEDIATE fails inside an open
    // transaction, so this second try also shows that the failed one was ended.
    db.Execute(QStringLiteral("DROP TABLE IX_TransFrameTable_DateTime"));
    EXPECT_TRUE(EnsureEmbeddedSchema(db));
    EXPECT_EQ(RowCount(db, QStringLiteral("EventTable")), SeedEvents().size());
}

// Two threads stand in for two programs, each with a connection of its own. The one that gets the
// write lock first creates the schema; the other waits at BEGIN IMMEDIATE, then reads the finished
// version and returns false.
TEST(EmbeddedSchemaTest, TwoProgramsStartingTogetherCreateTheSchemaOnce)
{
    awtest::TempHome home;
    const QString connection = CADODatabase::EmbeddedConnectionText();
    std::atomic<int> created{0};
    std::atomic<int> failures{0};
    std::atomic<int> ready{0};
    auto start = [&] {
        CADODatabase db;
        try {
            // A failed open is caught here rather than ending the thread, because the thread must
            // still reach the ready counter; the other one would otherwise spin without end.
            db.Open(connection);
        } catch (const CADOException &e) {
            ADD_FAILURE() << "open: " << e.what();
            ++failures;
        }
        // Both programs have tried to open before either creates the schema.
        ++ready;
        while (ready.load() < 2)
            std::this_thread::yield();
        if (!db.IsOpen())
            return;
        // Exceptions are turned into test failures inside the thread, since one that leaves a
        // thread's function ends the whole process.
        try {
            if (EnsureEmbeddedSchema(db))
                ++created;
        } catch (const CADOException &e) {
            ADD_FAILURE() << "schema: " << e.what();
            ++failures;
        }
    };
    std::thread first(start);
    std::thread second(start);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    // Exactly one call may report a creation; 2 would mean that both ran the script, 0 that
    // neither did.
    EXPECT_EQ(created.load(), 1);

    CADODatabase db;
    db.Open(connection);
    // The row counts would show seed rows written twice even if the return values looked right.
    EXPECT_EQ(RowCount(db, QStringLiteral("bigGroupTable")), 3);
    EXPECT_EQ(RowCount(db, QStringLiteral("EventTable")), SeedEvents().size());
}

// Both scripts are built in and shipped beside the program unchanged.
TEST(EmbeddedSchemaTest, BuiltInScriptsAreTheShippedFiles)
{
    const struct
    {
        const char *resource;
        const char *file;
    } scripts[] = {{kServerSchemaResource, "awd2db.sql"}, {kEmbeddedSchemaResource, "awd2db.sqlite.sql"}};
    for (const auto &script : scripts) {
        SCOPED_TRACE(script.file);
        QFile shipped(QDir(QStringLiteral(AW_DIST_DIR)).filePath(QStringLiteral("db/") + QLatin1String(script.file)));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        QFile source(awtest::SourcePath(QStringLiteral("db/") + QLatin1String(script.file)));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        // Kept in a variable because both comparisons need it and a second readAll would start at
        // the end of the file.
        const QByteArray text = source.readAll();
        // The shipped copy is compared byte by byte, the built-in one as decoded text, because
        // SchemaScript returns a QString.
        EXPECT_EQ(shipped.readAll(), text);
        EXPECT_EQ(SchemaScript(script.resource), QString::fromUtf8(text));
    }
}

// One script and the statements expected from it, in order; the name only labels a failure.
struct SplitCase
{
    const char *name;
    const char *script;
    QStringList statements;
};

TEST(SplitSqlScriptTest, SplitsAtSemicolonsOutsideQuotesAndComments)
{
    // In the block comment case the three blanks before the 1 are the one before the comment, the
    // one put in its place and the one after it. The blank left by the leading comment is trimmed
    // away. In the last case each piece is blank after trimming, so the list is empty.
    const SplitCase cases[] = {
        {"plain", "CREATE TABLE a (x INT);\nINSERT INTO a VALUES (1);",
         {"CREATE TABLE a (x INT)", "INSERT INTO a VALUES (1)"}},
        {"last without semicolon", "SELECT 1;SELECT 2", {"SELECT 1", "SELECT 2"}},
        {"semicolon in a text", "INSERT INTO a VALUES ('x;y');", {"INSERT INTO a VALUES ('x;y')"}},
        {"doubled quote", "INSERT INTO a VALUES ('it''s; fine');", {"INSERT INTO a VALUES ('it''s; fine')"}},
        {"quoted names", "SELECT `a;b`, \"c;d\" FROM t;", {"SELECT `a;b`, \"c;d\" FROM t"}},
        {"line comment", "-- first; not a statement\nSELECT 1; -- trailing;\n", {"SELECT 1"}},
        {"block comment", "/* a; b */ SELECT /* ; */ 1;", {"SELECT   1"}},
        {"dash inside a text", "SELECT '--;';", {"SELECT '--;'"}},
        {"empty statements", " ; ;\n;", {}},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitSqlScript(QString::fromUtf8(c.script)), c.statements);
    }
}

} // namespace
} // namespace schematest
