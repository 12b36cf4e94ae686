// What the program relies on in the schema, on both back ends: every table
// with its columns in positional order, the rows a new database starts with,
// defaults, generated keys, text and date comparison, and values with
// apostrophes in every kind of statement.
#include "db/tests/schema_test_support.h"

#include "db/schema.h"
#include "platform/ado_recordset.h"

#include <QDateTime>

#include <algorithm>

namespace schematest {
namespace {

// Reads a cell of the current row as text, which lets dates and numbers be compared with plain
// strings.
QString Text(const CADORecordset &rows, int position)
{
    QString value;
    rows.GetFieldValue(position, value);
    return value;
}

// The start value of -1 shows up in a failed comparison when nothing was read, where 0 could pass
// for a real default.
int Int(const CADORecordset &rows, int position)
{
    int value = -1;
    rows.GetFieldValue(position, value);
    return value;
}

// The same by column name, for reads that should not depend on the column order.
int Int(const CADORecordset &rows, const QString &name)
{
    int value = -1;
    rows.GetFieldValue(name, value);
    return value;
}

// A value for each column of a test row, told apart by the column's position.
QVariant SampleValue(const Table &table, int position)
{
    const Column &column = table.columns.at(position);
    switch (column.kind) {
    case Kind::Integer:
        // Position 3 gives 103, so two integer columns of one table do not share a value and a
        // swap of columns is noticed.
        return 100 + position;
    case Kind::DateTime:
        // Day, minute and position move together: position 2 gives 2024-05-03 10:02:07. The day is
        // 1 + position, so a date column must stand at position 30 or lower to get a valid date.
        return QDateTime(QDate(2024, 5, 1 + position), QTime(10, position, 7));
    case Kind::Text:
        return QStringLiteral("%1-%2").arg(QLatin1String(column.name)).arg(position);
    case Kind::Generated:
        // The database makes this value itself; the empty variant returned below is not written by
        // the tests.
        break;
    }
    return QVariant();
}

// The text a sample value should have when it is read back. Dates need the record set's own
// format, because QVariant would put a T between date and time.
QString SampleText(const Table &table, int position)
{
    const QVariant value = SampleValue(table, position);
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QLatin1String(CADORecordset::kDateTimeFormat));
    return value.toString();
}

using SchemaContractTest = SchemaDatabaseTest;

// Both lists are sorted, so the order does not matter, but a missing table and an extra one each
// make them differ.
TEST_P(SchemaContractTest, HoldsExactlyTheSuitesTables)
{
    QStringList expected;
    for (const Table &table : ExpectedTables())
        expected.append(QLatin1String(table.name));
    QStringList actual = TableNames(m_db);
    expected.sort();
    actual.sort();
    EXPECT_EQ(actual, expected);
}

// The set-up tool's set-aside tables of a run that did not finish, by name,
// on a server database; the embedded one holds none and is not asked (a
// table of that name there would be no set-up tool's).
TEST_P(SchemaContractTest, KeptTablesAreTheSetUpToolsSetAsideOnes)
{
    // A new database holds no set-aside tables on either back end.
    EXPECT_EQ(KeptTables(m_db), QStringList());
    // Of the three names only this one may be found. The second differs in case, which the binary
    // comparison rejects; the third has the prefix one character too late, so its first six
    // characters are "x~kept".
    m_db.Execute(QStringLiteral("CREATE TABLE `~kept~DeviceTable` (ID INT)"));
    m_db.Execute(QStringLiteral("CREATE TABLE `~KEPT~Other` (ID INT)"));
    m_db.Execute(QStringLiteral("CREATE TABLE `x~kept~Third` (ID INT)"));
    EXPECT_EQ(KeptTables(m_db), GetParam() == Backend::MariaDb ? QStringList{QStringLiteral("~kept~DeviceTable")}
                                                               : QStringList());
}

// Nothing is sorted here, unlike in the table comparison: the program reads columns by number, so
// a column that moves breaks those reads even when its name is still there.
TEST_P(SchemaContractTest, ColumnsStandInTheOrderOfThePositionalReads)
{
    for (const Table &table : ExpectedTables()) {
        SCOPED_TRACE(table.name);
        CADORecordset rows(&m_db);
        // A bare table name opens the whole table. The column names come from the result itself,
        // so empty tables are checked too.
        rows.Open(QLatin1String(table.name));
        QStringList actual;
        for (int i = 0; i < rows.GetFieldCount(); ++i)
            actual.append(rows.GetFieldName(i));
        QStringList expected;
        for (const Column &column : table.columns)
            expected.append(QLatin1String(column.name));
        EXPECT_EQ(actual, expected);
    }
}

// Each table as its writers use it: a row added by column name, its generated
// key read back at once, then the row read again by position.
TEST_P(SchemaContractTest, RowWrittenByNameReadsBackByPosition)
{
    for (const Table &table : ExpectedTables()) {
        SCOPED_TRACE(table.name);
        CADORecordset writer(&m_db);
        writer.Open(QLatin1String(table.name));
        writer.AddNew();
        // Both positions stay at -1 until a column is found; a table without a generated key keeps
        // -1 for it to the end.
        int generated = -1;
        int lookup = -1;
        for (int i = 0; i < table.columns.size(); ++i) {
            if (table.columns.at(i).kind == Kind::Generated) {
                // Left out of the written row, so that the database has to supply the key.
                generated = i;
                continue;
            }
            // The first column that is not generated serves to find the row again. Its sample
            // value must not occur in the seed rows, or the count of 1 below fails.
            if (lookup < 0)
                lookup = i;
            writer.SetFieldValue(QLatin1String(table.columns.at(i).name), SampleValue(table, i));
        }
        writer.Update();
        // Stops here when a table has only generated columns, before position -1 is used as an
        // index.
        ASSERT_GE(lookup, 0);
        int key = 0;
        if (generated >= 0) {
            // Taken from the writer itself, with no new query, since the code that adds rows uses
            // the key right after Update.
            key = Int(writer, QLatin1String(table.columns.at(generated).name));
            EXPECT_GT(key, 0) << "generated key not handed back";
        }

        CADORecordset reader(&m_db);
        reader.Open(QStringLiteral("SELECT * FROM %1 WHERE %2=?")
                        .arg(QLatin1String(table.name), QLatin1String(table.columns.at(lookup).name)),
                    {SampleValue(table, lookup)});
        // A fresh record set reads the row from the database, so values that were only held by the
        // writer cannot satisfy the checks.
        ASSERT_EQ(reader.GetRecordCount(), 1);
        for (int i = 0; i < table.columns.size(); ++i) {
            SCOPED_TRACE(table.columns.at(i).name);
            // The generated key is compared with the one the writer handed back; the other columns
            // are compared as text with their samples.
            if (i == generated)
                EXPECT_EQ(Int(reader, i), key);
            else
                EXPECT_EQ(Text(reader, i), SampleText(table, i));
        }
    }
}

// A column that is left out of a new row and the number the database should put there.
struct DefaultCase
{
    const char *table;
    const char *written;  // the one text column the writer sets
    const char *column;
    int expected;
};

// Each case adds a row with a single text column set and reads the default from the same record
// set after Update, without a new query. A default that exists in the table but is not handed back
// to the writer fails as well.
TEST_P(SchemaContractTest, NewRowsTakeTheDefaultsOfColumnsLeftOut)
{
    const DefaultCase cases[] = {
        {"EventInformationTable", "eventName", "ReadFlag", 0},
        {"DeviceTable", "MacAddress", "IsActive", 0},
        {"DeviceTable", "MacAddress", "Type", 0},
        {"DeviceTable", "MacAddress", "IsNoSubNet", 0},
        {"GroupTable", "GroupName", "IconIndex", 0},
        {"GroupTable", "GroupName", "cFlag", 0},
        {"ApBasicConfigTable", "MacAddress", "nMaxSTANumber", 0},
        {"ApBasicConfigTable", "MacAddress", "nReserved", 0},
        {"UserTable", "UserName", "Privilege", 2},
        {"TempletTable", "Name", "IntervalDays", 1},
    };
    for (const DefaultCase &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        CADORecordset rows(&m_db);
        rows.Open(QLatin1String(c.table));
        rows.AddNew();
        // The text holds the name of the checked column, which keeps the three rows written to
        // DeviceTable different from one another.
        rows.SetFieldValue(QLatin1String(c.written), QStringLiteral("default-%1").arg(QLatin1String(c.column)));
        rows.Update();
        // Tested apart from the number, so that a NULL is told from a stored 0.
        EXPECT_FALSE(rows.IsFieldNull(QLatin1String(c.column)));
        EXPECT_EQ(Int(rows, QLatin1String(c.column)), c.expected);
    }
}

// The ids are fixed numbers for the program, so the three rows must hold 1, 2 and 3 in the order
// in which the table is read.
TEST_P(SchemaContractTest, CategoriesAreTheFirstThreeRowsWithIdsOneToThree)
{
    CADORecordset rows(&m_db);
    rows.Open(QStringLiteral("bigGroupTable"));
    ASSERT_EQ(rows.GetRecordCount(), 3);
    QStringList names;
    // The id and the current row advance together; the count checked above keeps the loop from
    // running past the last row.
    for (int id = 1; id <= 3; ++id, rows.MoveNext()) {
        EXPECT_EQ(Int(rows, 0), id);
        names.append(Text(rows, 1));
    }
    for (const QString &name : names) {
        EXPECT_FALSE(name.isEmpty());
        EXPECT_EQ(names.count(name), 1) << "category names must differ";
        // Template selections use "Model" for a model, not a category.
        EXPECT_NE(name.compare(QLatin1String("Model"), Qt::CaseInsensitive), 0);
    }
}

// The total is compared first and each name is then looked up, so a wrong, missing or repeated
// definition shows up under the event's own name.
TEST_P(SchemaContractTest, EveryEventLookedUpByNameIsThereOnce)
{
    // With one row found for each name below, an equal total leaves no room for events that the
    // list does not know.
    EXPECT_EQ(RowCount(m_db, QStringLiteral("EventTable")), SeedEvents().size());
    for (const SeedEvent &event : SeedEvents()) {
        SCOPED_TRACE(event.name);
        CADORecordset rows(&m_db);
        // The column is spelled EventName here and eventName in other statements; both back ends
        // must take either.
        rows.Open(QStringLiteral("SELECT * From EventTable where EventName=?"), {QLatin1String(event.name)});
        ASSERT_EQ(rows.GetRecordCount(), 1);
        EXPECT_EQ(Text(rows, 1), QLatin1String(event.name));
        EXPECT_EQ(Int(rows, 2), event.kind);
        // An empty OID in the expected list stands for NULL in the table, not for an empty text.
        // The check on empty keys further down depends on this.
        if (*event.oid)
            EXPECT_EQ(Text(rows, 3), QLatin1String(event.oid));
        else
            EXPECT_TRUE(rows.IsFieldNull(3));
        EXPECT_FALSE(Text(rows, 4).isEmpty()) << "description";
        // The level at position 5 must lie between 0 and 3, both included.
        EXPECT_GE(Int(rows, 5), 0);
        EXPECT_LE(Int(rows, 5), 3);
        EXPECT_EQ(Int(rows, 6), 0) << "enabled";
        EXPECT_EQ(Int(rows, 7), event.snmpVersion);
    }
}

// Together the three checks ask for 0 <= descending < ascending <= 100. A pair such as 50 and 50
// fails at the last one.
TEST_P(SchemaContractTest, TransmitThresholdPassesTheEventSettingsChecks)
{
    CADORecordset rows(&m_db);
    rows.Open(QStringLiteral("Select * from EventTable where EventName='TransmitThreshold'"));
    ASSERT_EQ(rows.GetRecordCount(), 1);
    const int descending = Int(rows, QStringLiteral("DesThreshold"));
    const int ascending = Int(rows, QStringLiteral("AscThreshold"));
    EXPECT_GE(descending, 0);
    EXPECT_LE(ascending, 100);
    // The settings dialog refuses to store an ascending threshold below the
    // descending one; equal ones would never raise the event.
    EXPECT_LT(descending, ascending);
}

// A v2c standard trap is named by its notification OID; no definition has an
// empty OID, so an empty key names nothing.
TEST_P(SchemaContractTest, StandardTrapOidsNameTheSnmpv2Definitions)
{
    // The five OIDs differ only in their last number, and each must lead to exactly one
    // definition.
    const struct
    {
        const char *oid;
        const char *name;
    } traps[] = {
        {"1.3.6.1.6.3.1.1.5.1", "ColdStart(snmpv2)"},
        {"1.3.6.1.6.3.1.1.5.2", "WarmStart(snmpv2)"},
        {"1.3.6.1.6.3.1.1.5.3", "LinkDown(snmpv2)"},
        {"1.3.6.1.6.3.1.1.5.4", "LinkUp(snmpv2)"},
        {"1.3.6.1.6.3.1.1.5.5", "AuthenticationFailure(snmpv2)"},
    };
    for (const auto &trap : traps) {
        SCOPED_TRACE(trap.oid);
        CADORecordset rows(&m_db);
        rows.Open(QStringLiteral("SELECT * From EventTable where OID=?"), {QLatin1String(trap.oid)});
        ASSERT_EQ(rows.GetRecordCount(), 1);
        EXPECT_EQ(Text(rows, 1), QLatin1String(trap.name));
    }
    // Asked once with a null string and once with an empty one, since a database may treat the two
    // differently. A comparison with NULL is not true for any row, and the definitions without an
    // OID hold NULL, so neither key finds one.
    EXPECT_EQ(RowCount(m_db, QStringLiteral("EventTable"), QStringLiteral("OID=?"), {QString()}), 0);
    EXPECT_EQ(RowCount(m_db, QStringLiteral("EventTable"), QStringLiteral("OID=?"), {QStringLiteral("")}), 0);
}

// The event list joins each stored event with its definition; the view reads
// the definition's name, kind and level at positions 9, 10 and 13.
TEST_P(SchemaContractTest, EventListJoinPutsTheDefinitionFromPositionEight)
{
    const QString insert = QStringLiteral(
        "INSERT INTO EventInformationTable (eventName, DateTime, Source, Description) VALUES (?, ?, ?, ?)");
    // The older event is inserted first, so the descending order asked for below has to turn the
    // two around.
    m_db.Execute(insert, {QStringLiteral("Unknow Trap"), QDateTime(QDate(2024, 1, 2), QTime(8, 0)),
                          QStringLiteral("10.0.0.7"), QString()});
    m_db.Execute(insert, {QStringLiteral("PollingFailed"), QDateTime(QDate(2024, 1, 3), QTime(9, 30)),
                          QStringLiteral("10.0.0.8"), QStringLiteral("down")});

    CADORecordset rows(&m_db);
    // The star puts the eight columns of EventInformationTable first, so column n of the
    // definition stands at 8 + n: name 1 at 9, kind 2 at 10, level 5 at 13. A column added to the
    // first table would shift all of these.
    rows.Open(QStringLiteral("SELECT * From EventInformationTable,EventTable "
                             "where EventTable.eventName=EventInformationTable.eventName  "
                             " order by EventInformationTable.DateTime desc"));
    ASSERT_EQ(rows.GetRecordCount(), 2);
    const struct
    {
        const char *name;
        const char *when;
        int kind;
    } expected[] = {{"PollingFailed", "2024-01-03 09:30:00", 1}, {"Unknow Trap", "2024-01-02 08:00:00", 0}};
    for (const auto &row : expected) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Text(rows, 1), QLatin1String(row.name));
        EXPECT_EQ(Text(rows, 2), QLatin1String(row.when));
        // The insert left this column out, so the 0 comes from its default.
        EXPECT_EQ(Int(rows, 5), 0) << "unread";
        EXPECT_EQ(Text(rows, 9), QLatin1String(row.name));
        EXPECT_EQ(Int(rows, 10), row.kind);
        // Reads the definition alone, where the level stands at position 5, to get the value that
        // the join must show at 13.
        CADORecordset definition(&m_db);
        definition.Open(QStringLiteral("SELECT * From EventTable where EventName=?"), {QLatin1String(row.name)});
        EXPECT_EQ(Int(rows, 13), Int(definition, 5));
        rows.MoveNext();
    }
}

// Looks up stored values in another case. Addresses, model names and user names must still be
// found, while the two password columns must give no row.
TEST_P(SchemaContractTest, TextsMatchWithoutRegardToCaseButSecretsExactly)
{
    m_db.Execute(QStringLiteral("INSERT INTO DeviceTable (MacAddress, ModelName, AccessPassword) VALUES (?, ?, ?)"),
                 {QStringLiteral("00A0B1C2D3E4"), QStringLiteral("TRV-9150"), QStringLiteral("Quorl")});
    EXPECT_EQ(RowCount(m_db, QStringLiteral("DeviceTable"), QStringLiteral("MacAddress=?"),
                       {QStringLiteral("00a0b1c2d3e4")}),
              1);
    EXPECT_EQ(RowCount(m_db, QStringLiteral("DeviceTable"), QStringLiteral("modelName=?"),
                       {QStringLiteral("trv-9150")}),
              1);
    // The stored password begins with a capital Q; finding it in small letters would mean that the
    // column ignores case.
    EXPECT_EQ(RowCount(m_db, QStringLiteral("DeviceTable"), QStringLiteral("AccessPassword=?"),
                       {QStringLiteral("quorl")}),
              0);

    m_db.Execute(QStringLiteral("INSERT INTO UserTable (UserName, Password) VALUES (?, ?)"),
                 {QStringLiteral("Operator"), QStringLiteral("AbC123")});
    // The table name is written in another case as well, so the back end has to accept that along
    // with the user name.
    EXPECT_EQ(RowCount(m_db, QStringLiteral("userTable"), QStringLiteral("username=?"), {QStringLiteral("operator")}),
              1);
    EXPECT_EQ(RowCount(m_db, QStringLiteral("UserTable"), QStringLiteral("Password=?"), {QStringLiteral("abc123")}),
              0);
}

// The statements compare the category both quoted and as a number.
TEST_P(SchemaContractTest, CategoryMatchesAsTextAndAsNumber)
{
    m_db.Execute(QStringLiteral("INSERT INTO GroupTable (GroupName, cFlag) VALUES (?, ?)"),
                 {QStringLiteral("Lobby"), 2});
    // The four ways in which the value reaches the database: bound as a number, bound as a text,
    // written as a quoted literal and written as a plain one.
    EXPECT_EQ(RowCount(m_db, QStringLiteral("GroupTable"), QStringLiteral("cFlag=?"), {2}), 1);
    EXPECT_EQ(RowCount(m_db, QStringLiteral("GroupTable"), QStringLiteral("cFlag=?"), {QStringLiteral("2")}), 1);
    EXPECT_EQ(RowCount(m_db, QStringLiteral("grouptable"), QStringLiteral("cFlag ='2'")), 1);
    EXPECT_EQ(RowCount(m_db, QStringLiteral("GroupTable"), QStringLiteral("cflag=2")), 1);
    // The counter-check: without it, a condition that matched any row would pass the four lines
    // above.
    EXPECT_EQ(RowCount(m_db, QStringLiteral("GroupTable"), QStringLiteral("cflag=3")), 0);
}

// Date columns compare with the texts the reports bind as bounds and sort in
// time order; the application log sorts by its fourth column.
TEST_P(SchemaContractTest, DatesCompareWithTextBoundsAndSortNewestFirst)
{
    // Two of the times lie just outside the range and two inside. The second equals the lower
    // bound to the second and must be included; the last is one second past the upper bound and
    // must not be.
    const QDateTime times[] = {QDateTime(QDate(2024, 2, 28), QTime(23, 59, 59)),
                               QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0)),
                               QDateTime(QDate(2024, 3, 9), QTime(7, 5, 0)),
                               QDateTime(QDate(2024, 3, 10), QTime(0, 0, 1))};
    for (const QDateTime &time : times) {
        m_db.Execute(QStringLiteral("INSERT INTO HistoryTable (Category, UserName, DateTime, Action) VALUES (?, ?, ?, ?)"),
                     {QStringLiteral("System"), QStringLiteral("admin"), time, QStringLiteral("System startup")});
    }
    // The same range twice, first as texts and then as date values; both forms must select the
    // same rows.
    const QVariantList bounds[] = {
        {QStringLiteral("2024-03-01 00:00:00"), QStringLiteral("2024-03-10 00:00:00")},
        {QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 10), QTime(0, 0))},
    };
    for (const QVariantList &range : bounds) {
        CADORecordset rows(&m_db);
        // ORDER BY counts columns from 1 and the record set from 0, so column 4 here is position 3
        // in the checks below.
        rows.Open(QStringLiteral("select * from HistoryTable  where DateTime>=? and DateTime<=? order by 4 desc"), range);
        // Only 1 March 00:00:00 and 9 March 07:05:00 fall within the bounds.
        ASSERT_EQ(rows.GetRecordCount(), 2);
        EXPECT_EQ(Text(rows, 3), QStringLiteral("2024-03-09 07:05:00"));
        rows.MoveNext();
        EXPECT_EQ(Text(rows, 3), QStringLiteral("2024-03-01 00:00:00"));
    }
}

// Signal is a reserved word on MariaDB: statements that name the column
// must quote it; whole-table reads and record-set writes need nothing.
TEST_P(SchemaContractTest, SignalColumnIsReachableQuoted)
{
    for (const char *table : {"StationTable", "TempStationTable"}) {
        SCOPED_TRACE(table);
        CADORecordset writer(&m_db);
        writer.Open(QLatin1String(table));
        writer.AddNew();
        // The record set is given the bare column name, so the quoting needed for the insert has
        // to happen beneath it.
        writer.SetFieldValue(QStringLiteral("Signal"), -61);
        writer.SetFieldValue(QStringLiteral("APipAddress"), QStringLiteral("10.0.0.9"));
        writer.Update();
        CADORecordset rows(&m_db);
        // Backticks are understood by both MariaDB and SQLite, so one statement serves the two.
        rows.Open(QStringLiteral("SELECT ID,`Signal`,APipAddress FROM %1 WHERE APipAddress=?").arg(QLatin1String(table)),
                  {QStringLiteral("10.0.0.9")});
        ASSERT_EQ(rows.GetRecordCount(), 1);
        EXPECT_EQ(Int(rows, 1), -61);
    }
}

// A table with two of its text columns; in one case both are the same column.
struct QuotedTextCase
{
    const char *table;
    const char *name;   // the column the statements select by
    const char *other;  // a text column the update changes
};

// Takes one row through insert, select, update and delete with texts that contain apostrophes. The
// values are bound and only table and column names are put into the statements, so the texts must
// come back unchanged and affect no other row.
TEST_P(SchemaContractTest, ApostrophesPassThroughEveryKindOfStatement)
{
    const QuotedTextCase cases[] = {
        {"DeviceTable", "Location", "DeviceName"},
        {"GroupTable", "GroupName", "Description"},
        {"UserTable", "UserName", "Resume"},
        {"EventTable", "eventName", "Description"},
        {"EventFolderTable", "folderName", "folderName"},
        {"TempletTable", "Name", "Creator"},
        {"TempletGroupSelTable", "GroupName", "Sort"},
    };
    // Pasted between quotes instead of bound, this text would end the literal early and add a
    // condition that is true for each row.
    const QString name = QStringLiteral("O'Neil's lab' OR '1'='1");
    const QString changed = QStringLiteral("it's moved'; DROP TABLE DeviceTable; --");
    for (const QuotedTextCase &c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QLatin1String(c.table);
        const QString column = QLatin1String(c.name);
        const QString other = QLatin1String(c.other);
        // Taken first because some tables, such as EventTable, already hold seed rows.
        const int before = RowCount(m_db, table);

        m_db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column), {name});
        CADORecordset rows(&m_db);
        rows.Open(QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(table, column), {name});
        ASSERT_EQ(rows.GetRecordCount(), 1);
        QString stored;
        rows.GetFieldValue(column, stored);
        EXPECT_EQ(stored, name);

        // Execute gives the number of rows changed; more than 1 would mean that the condition had
        // matched other rows too.
        EXPECT_EQ(m_db.Execute(QStringLiteral("UPDATE %1 SET %2=? WHERE %3=?").arg(table, other, column),
                               {changed, name}),
                  1);
        // For EventFolderTable the update has overwritten the column that finds the row, so from
        // here on the new text is the key. Elsewhere the old name still holds.
        const QString key = other == column ? changed : name;
        rows.Open(QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(table, column), {key});
        ASSERT_EQ(rows.GetRecordCount(), 1);
        rows.GetFieldValue(other, stored);
        EXPECT_EQ(stored, changed);

        EXPECT_EQ(m_db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(table, column), {key}), 1);
        // Back at the starting count, so the delete removed the test's row and left the seed rows
        // in place.
        EXPECT_EQ(RowCount(m_db, table), before);
    }
    // Reading DeviceTable at all shows that the DROP TABLE inside the changed text was stored and
    // not executed.
    EXPECT_EQ(RowCount(m_db, QStringLiteral("DeviceTable")), 0);
    EXPECT_EQ(RowCount(m_db, QStringLiteral("bigGroupTable")), 3);
}

// Runs each test of the suite once per back end. A test that expects different results reads the
// current one with GetParam, as the check of the set-aside tables does.
INSTANTIATE_TEST_SUITE_P(Backends, SchemaContractTest, ::testing::Values(Backend::Embedded, Backend::MariaDb),
                         BackendName);

} // namespace
} // namespace schematest
