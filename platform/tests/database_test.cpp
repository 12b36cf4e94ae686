// The database layer against both back ends: the embedded SQLite file in a
// temporary data folder, and MariaDB through ODBC (the peer that scripts/test
// starts). Every case runs on both.
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

enum class Backend { SQLite, MariaDB };

class DatabaseTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::SQLite) {
            m_home = std::make_unique<awtest::TempHome>();
            m_db.Open(CADODatabase::EmbeddedConnectionText());
        } else {
            AW_REQUIRE_PEER(dsn, "AW_TEST_MARIADB_DSN");
            m_db.Open(QStringLiteral("dsn=") + dsn);
        }
        // Test cases run as parallel processes on one MariaDB database.
        m_table = UniqueName(QStringLiteral("AwTest"));
        CreateTable(m_table);
    }

    void TearDown() override
    {
        if (!m_db.IsOpen())
            return;
        for (const QString &table : m_created) {
            try {
                m_db.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
            } catch (const CADOException &) {
            }
        }
    }

    static QString UniqueName(const QString &stem) { return stem + QString::number(getpid()); }

    // A text, an integer, a date-time and a real beside a numbered key.
    void CreateTable(const QString &name)
    {
        const QString key = GetParam() == Backend::SQLite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                                                          : QStringLiteral("INTEGER AUTO_INCREMENT PRIMARY KEY");
        m_db.Execute(QStringLiteral("CREATE TABLE %1 (ID %2, Name VARCHAR(64), Hits INTEGER, "
                                    "Stamp DATETIME, Ratio DOUBLE)")
                         .arg(name, key));
        m_created.append(name);
    }

    void Insert(const QString &name, const QVariant &hits = 0, const QVariant &stamp = QVariant(),
                const QVariant &ratio = QVariant())
    {
        m_db.Execute(QStringLiteral("INSERT INTO %1 (Name, Hits, Stamp, Ratio) VALUES (?, ?, ?, ?)").arg(m_table),
                     {name, hits, stamp, ratio});
    }

    int Count(const QString &where = QString(), const QVariantList &params = {})
    {
        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM ") + m_table + (where.isEmpty() ? QString() : " WHERE " + where),
                params);
        int count = -1;
        rs.GetFieldValue(0, count);
        return count;
    }

    QStringList Names()
    {
        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT Name FROM %1 ORDER BY ID").arg(m_table));
        QStringList names;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QString name;
            rs.GetFieldValue(0, name);
            names.append(name);
        }
        return names;
    }

    std::unique_ptr<awtest::TempHome> m_home;
    CADODatabase m_db;
    QString m_table;
    QStringList m_created;
};

TEST_P(DatabaseTest, CreatesInsertsSelectsUpdatesAndDeletes)
{
    Insert("alpha", 1);
    Insert("beta", 2);
    Insert("gamma", 3);

    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT Name, Hits FROM %1 WHERE Hits >= ? ORDER BY Hits").arg(m_table), {2});
    EXPECT_EQ(rs.GetRecordCount(), 2);
    QString name;
    int hits = 0;
    ASSERT_FALSE(rs.IsEOF());
    rs.GetFieldValue(0, name);
    rs.GetFieldValue(1, hits);
    EXPECT_EQ(name, "beta");
    EXPECT_EQ(hits, 2);
    rs.MoveNext();
    rs.GetFieldValue(0, name);
    EXPECT_EQ(name, "gamma");
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    rs.Close();

    EXPECT_EQ(m_db.Execute(QStringLiteral("UPDATE %1 SET Hits=? WHERE Name=?").arg(m_table), {20, "beta"}), 1);
    EXPECT_EQ(Count("Hits=?", {20}), 1);
    EXPECT_EQ(m_db.Execute(QStringLiteral("DELETE FROM %1 WHERE Hits < ?").arg(m_table), {2}), 1);
    EXPECT_EQ(Names(), QStringList({"beta", "gamma"}));
}

// Texts that would change a statement if they were spliced into its text.
const char *const kHostileTexts[] = {
    "O'Brien",
    "x' OR '1'='1",
    "'); DROP TABLE victim; --",
    "back\\' slash",
    "\"double\" and `tick`",
    "?",
};

TEST_P(DatabaseTest, ApostrophesStayValuesInEveryKindOfStatement)
{
    for (const char *raw : kHostileTexts) {
        SCOPED_TRACE(raw);
        const QString text = QString::fromUtf8(raw);
        m_db.Execute(QStringLiteral("DELETE FROM ") + m_table);
        Insert("decoy");
        Insert(text, 7);

        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT Name, Hits FROM %1 WHERE Name=?").arg(m_table), {text});
        ASSERT_EQ(rs.GetRecordCount(), 1);
        QString stored;
        rs.GetFieldValue("Name", stored);
        EXPECT_EQ(stored, text);

        const QString changed = text + QStringLiteral(" O'Neil");
        EXPECT_EQ(m_db.Execute(QStringLiteral("UPDATE %1 SET Name=? WHERE Name=?").arg(m_table), {changed, text}), 1);
        EXPECT_EQ(Names(), QStringList({"decoy", changed}));
        EXPECT_EQ(m_db.Execute(QStringLiteral("DELETE FROM %1 WHERE Name=?").arg(m_table), {changed}), 1);
        EXPECT_EQ(Names(), QStringList({"decoy"}));
    }
    // A bound text is stored as it is: nothing added, equal to the same text
    // written as a literal.
    EXPECT_EQ(Count("Name='decoy' AND LENGTH(Name)=5"), 1);
}

TEST_P(DatabaseTest, LongAndNonAsciiTextsRoundTrip)
{
    const QString table = UniqueName(QStringLiteral("AwText"));
    m_db.Execute(QStringLiteral("CREATE TABLE %1 (Body TEXT)").arg(table));
    m_created.append(table);
    const QString accents = QStringLiteral("Z\u00fcrich \u2013 \u6771\u4eac \U0001F4E1");
    QString longText;
    while (longText.size() < 10000)
        longText += accents + QString::number(longText.size());
    for (const QString &text : {accents, longText, QString()}) {
        m_db.Execute(QStringLiteral("DELETE FROM ") + table);
        m_db.Execute(QStringLiteral("INSERT INTO %1 (Body) VALUES (?)").arg(table), {text});
        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT Body FROM %1 WHERE Body=?").arg(table), {text});
        ASSERT_EQ(rs.GetRecordCount(), 1) << text.size();
        QString stored;
        EXPECT_TRUE(rs.GetFieldValue(0, stored));  // a null QString is stored as ""
        EXPECT_EQ(stored, text);
    }
}

// A text is stored and read by its length: a NUL character is a character
// like any other, and a long text comes back whole.
TEST_P(DatabaseTest, TextsWithNulCharactersRoundTripWhole)
{
    const QString table = UniqueName(QStringLiteral("AwNul"));
    m_db.Execute(QStringLiteral("CREATE TABLE %1 (Body LONGTEXT)").arg(table));
    m_created.append(table);
    const QChar nul(u'\0');
    QString large;
    large.reserve(1 << 20);
    while (large.size() < (1 << 20))
        large += QStringLiteral("line %1 \u00e9").arg(large.size()) + (large.size() % 7 == 0 ? nul : QChar(u'\n'));
    const QString texts[] = {
        QString(nul),
        QStringLiteral("before") + nul + QStringLiteral("after"),
        QStringLiteral("ends with") + nul,
        nul + QStringLiteral("\U0001F4E1") + nul + nul,
        large,
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.size());
        m_db.Execute(QStringLiteral("DELETE FROM ") + table);
        m_db.Execute(QStringLiteral("INSERT INTO %1 (Body) VALUES (?)").arg(table), {text});
        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT Body FROM %1 WHERE Body=?").arg(table), {text});
        ASSERT_EQ(rs.GetRecordCount(), 1);
        QString stored;
        rs.GetFieldValue(0, stored);
        EXPECT_EQ(stored.size(), text.size());
        EXPECT_TRUE(stored == text);
        EXPECT_TRUE(rs.GetFieldValue("Body").toString() == text);
    }
}

TEST_P(DatabaseTest, ApostrophesStayValuesInRecordSetWrites)
{
    Insert("decoy");
    for (const char *raw : kHostileTexts) {
        SCOPED_TRACE(raw);
        const QString text = QString::fromUtf8(raw);
        CADORecordset rs(&m_db);
        rs.Open(m_table);
        rs.AddNew();
        rs.SetFieldValue("Name", text);
        rs.Update();

        rs.Open(QStringLiteral("SELECT * FROM %1 WHERE Name=?").arg(m_table), {text});
        ASSERT_EQ(rs.GetRecordCount(), 1);
        rs.Edit();
        rs.SetFieldValue("Name", text + "'");
        rs.Update();
        EXPECT_EQ(Count("Name=?", {text + "'"}), 1);

        rs.Open(m_table);
        ASSERT_TRUE(rs.Find("Name", text + "'"));
        rs.Delete();
        EXPECT_EQ(Names(), QStringList({"decoy"}));
    }
}

TEST_P(DatabaseTest, ReadsFieldsByPositionAndByNameInAnyCase)
{
    const QDateTime stamp(QDate(2023, 7, 14), QTime(9, 30, 5));
    Insert("row", 42, stamp, 2.5);
    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT Name, Hits, Stamp, Ratio FROM %1").arg(m_table));
    ASSERT_EQ(rs.GetFieldCount(), 4);
    EXPECT_EQ(rs.GetFieldName(1).toLower(), "hits");

    QString name;
    int hits = 0;
    QDateTime time;
    double ratio = 0;
    EXPECT_TRUE(rs.GetFieldValue(0, name));
    EXPECT_TRUE(rs.GetFieldValue(1, hits));
    EXPECT_TRUE(rs.GetFieldValue(2, time));
    EXPECT_TRUE(rs.GetFieldValue(3, ratio));
    EXPECT_EQ(name, "row");
    EXPECT_EQ(hits, 42);
    EXPECT_EQ(time, stamp);
    EXPECT_DOUBLE_EQ(ratio, 2.5);

    for (const char *field : {"Hits", "hits", "HITS", "hItS"}) {
        int value = 0;
        EXPECT_TRUE(rs.GetFieldValue(QString::fromLatin1(field), value));
        EXPECT_EQ(value, 42) << field;
    }
    QString text;
    rs.GetFieldValue("hits", text);
    EXPECT_EQ(text, "42");
    rs.GetFieldValue("RATIO", text);
    EXPECT_EQ(text, "2.5");
    bool flag = false;
    rs.GetFieldValue("Hits", flag);
    EXPECT_TRUE(flag);

    EXPECT_THROW(rs.GetFieldValue("NoSuchField", text), CADOException);
    EXPECT_THROW(rs.GetFieldValue(4, text), CADOException);
    rs.MoveNext();
    EXPECT_THROW(rs.GetFieldValue(0, text), CADOException);
}

TEST_P(DatabaseTest, NullsReadAsNullWithNeutralValues)
{
    Insert("nothing", QVariant(), QVariant(), QVariant());
    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT Hits, Stamp, Ratio, Name FROM %1 WHERE Hits IS NULL").arg(m_table));
    ASSERT_EQ(rs.GetRecordCount(), 1);
    EXPECT_TRUE(rs.IsFieldNull(0));
    EXPECT_TRUE(rs.IsFieldNull("stamp"));
    EXPECT_FALSE(rs.IsFieldNull("Name"));

    int hits = 99;
    QDateTime time = QDateTime::currentDateTime();
    double ratio = 1;
    QString text = "x";
    bool flag = true;
    EXPECT_FALSE(rs.GetFieldValue(0, hits));
    EXPECT_FALSE(rs.GetFieldValue(1, time));
    EXPECT_FALSE(rs.GetFieldValue(2, ratio));
    EXPECT_FALSE(rs.GetFieldValue(0, text));
    EXPECT_FALSE(rs.GetFieldValue(0, flag));
    EXPECT_EQ(hits, 0);
    EXPECT_FALSE(time.isValid());
    EXPECT_EQ(ratio, 0.0);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(flag);

    // A NULL written through a record set reads back as NULL too.
    rs.Open(m_table);
    rs.Edit();
    rs.SetFieldValue("Name", QVariant());
    rs.Update();
    EXPECT_EQ(Count("Name IS NULL"), 1);
}

TEST_P(DatabaseTest, DateTimesRoundTripAndCompareInTimeOrder)
{
    const QDateTime early(QDate(2024, 2, 29), QTime(23, 59, 58));
    const QDateTime late(QDate(2024, 3, 1), QTime(0, 0, 1));
    Insert("late", 0, late);
    Insert("early", 0, early);

    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT Name, Stamp FROM %1 WHERE Stamp > ? ORDER BY Stamp").arg(m_table),
            {QDateTime(QDate(2024, 2, 29), QTime(12, 0))});
    ASSERT_EQ(rs.GetRecordCount(), 2);
    QDateTime time;
    QString text;
    rs.GetFieldValue("Stamp", time);
    rs.GetFieldValue("Stamp", text);
    EXPECT_EQ(time, early);
    EXPECT_EQ(text, "2024-02-29 23:59:58");
    rs.MoveNext();
    rs.GetFieldValue("Stamp", time);
    EXPECT_EQ(time, late);

    // Milliseconds are not kept: the stored value is the whole second.
    Insert("ms", 0, QDateTime(QDate(2024, 5, 1), QTime(8, 0, 0, 700)));
    EXPECT_EQ(Count("Stamp=?", {QDateTime(QDate(2024, 5, 1), QTime(8, 0, 0))}), 1);
}

TEST_P(DatabaseTest, TableNamesMatchWithoutRegardToCase)
{
    const QString mixed = UniqueName(QStringLiteral("AwMixedCase"));
    CreateTable(mixed);
    const QString lower = mixed.toLower();
    const QString upper = mixed.toUpper();

    m_db.Execute(QStringLiteral("INSERT INTO %1 (Name, Hits) VALUES (?, ?)").arg(lower), {"one", 1});
    EXPECT_EQ(m_db.Execute(QStringLiteral("UPDATE %1 SET Hits=? WHERE Name=?").arg(upper), {2, "one"}), 1);

    CADORecordset rs(&m_db);
    rs.Open(lower);  // the whole table, by its name in another case
    rs.AddNew();
    rs.SetFieldValue("Name", "two");
    rs.Update();
    rs.Open(QStringLiteral("SELECT %1.Name, %2.Hits FROM %3 ORDER BY %1.ID").arg(upper, lower, upper));
    ASSERT_EQ(rs.GetRecordCount(), 2);
    int hits = 0;
    rs.GetFieldValue("Hits", hits);
    EXPECT_EQ(hits, 2);

    // A text that spells the table is a value and keeps its letters; a name
    // in backquotes is still a name.
    rs.Open(QStringLiteral("SELECT '%1' AS Label FROM `%2` WHERE Name = ?").arg(lower, upper), {"one"});
    QString label;
    rs.GetFieldValue("Label", label);
    EXPECT_EQ(label, lower);

    EXPECT_EQ(m_db.Execute(QStringLiteral("DELETE FROM %1").arg(upper)), 2);
}

TEST_P(DatabaseTest, TablesMadeByAnotherConnectionAreFoundInAnyCase)
{
    CADODatabase other;
    other.Open(m_db.GetConnectionString());
    const QString mixed = UniqueName(QStringLiteral("AwLater"));
    other.Execute(QStringLiteral("CREATE TABLE %1 (Name VARCHAR(16))").arg(mixed));
    m_created.append(mixed);
    // m_db read its table names before the table existed.
    m_db.Execute(QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(mixed.toLower()), {"late"});
    CADORecordset rs(&other);
    rs.Open(mixed);
    EXPECT_EQ(rs.GetRecordCount(), 1);
}

struct ErrorCase
{
    const char *name;
    const char *sql;      // %1: the test table
    const char *excerpt;  // part of the driver's text, either back end
};

TEST_P(DatabaseTest, ErrorsRaiseCADOExceptionWithTheDriversText)
{
    const ErrorCase cases[] = {
        {"bad SQL", "SELEC Name FRM %1", "syntax"},
        {"missing table", "SELECT * FROM NoSuchTable", "NoSuchTable"},
        {"missing column", "SELECT NoSuchColumn FROM %1", "NoSuchColumn"},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString sql = QString::fromLatin1(c.sql).arg(m_table);
        for (bool viaRecordSet : {false, true}) {
            try {
                if (viaRecordSet) {
                    CADORecordset rs(&m_db);
                    rs.Open(sql);
                } else {
                    m_db.Execute(sql);
                }
                ADD_FAILURE() << "no exception";
            } catch (const CADOException &e) {
                EXPECT_TRUE(e.GetErrorText().contains(QLatin1String(c.excerpt), Qt::CaseInsensitive))
                    << e.what();
                EXPECT_EQ(e.GetSql(), sql);
                EXPECT_STREQ(e.what(), e.GetErrorText().toUtf8().constData());
            }
        }
    }
    // The connection goes on working after an error.
    Insert("after");
    EXPECT_EQ(Count(), 1);
}

// One statement run once per list of values, in order, within a transaction;
// a run that fails throws, and the rollback takes every run back.
TEST_P(DatabaseTest, RepeatedStatementRunsOncePerListOfValues)
{
    const QString insert = QStringLiteral("INSERT INTO %1 (Name, Hits, Stamp) VALUES (?, ?, ?), (?, ?, ?)").arg(m_table);
    const QDateTime stamp(QDate(2026, 12, 14), QTime(9, 30, 5));
    QList<QVariantList> runs;
    for (int i = 0; i < 50; ++i)
        runs.append({QStringLiteral("a%1").arg(i), 2 * i, stamp, QStringLiteral("b%1").arg(i), 2 * i + 1, QVariant()});
    m_db.BeginTransaction();
    EXPECT_EQ(m_db.ExecuteRepeated(insert, runs), 100);
    m_db.CommitTransaction();
    EXPECT_EQ(Count(), 100);
    EXPECT_EQ(Count(QStringLiteral("Stamp=?"), {stamp}), 50);
    EXPECT_EQ(Count(QStringLiteral("Stamp IS NULL")), 50);
    const QStringList names = Names();
    ASSERT_EQ(names.size(), 100);
    EXPECT_EQ(names.first(), QStringLiteral("a0"));
    EXPECT_EQ(names.at(1), QStringLiteral("b0"));
    EXPECT_EQ(names.last(), QStringLiteral("b49"));
    // The same bound texts stay values here too.
    QList<QVariantList> hostile;
    for (const char *raw : kHostileTexts)
        hostile.append({QString::fromUtf8(raw), 0, QVariant(), QStringLiteral("x"), 0, QVariant()});
    EXPECT_EQ(m_db.ExecuteRepeated(insert, hostile), 2 * int(std::size(kHostileTexts)));
    EXPECT_EQ(Count(QStringLiteral("Name=?"), {QString::fromUtf8(kHostileTexts[2])}), 1);

    // The second run repeats the first one's key: it throws, and the
    // rollback takes the first back too.
    const QString keyed = QStringLiteral("INSERT INTO %1 (ID, Name) VALUES (?, ?)").arg(m_table);
    m_db.BeginTransaction();
    EXPECT_THROW(m_db.ExecuteRepeated(keyed, {{100001, QStringLiteral("first")}, {100001, QStringLiteral("again")}}),
                 CADOException);
    m_db.RollbackTransaction();
    EXPECT_EQ(Count(QStringLiteral("Name=?"), {QStringLiteral("first")}), 0);
    EXPECT_EQ(Count(), 100 + 2 * int(std::size(kHostileTexts)));
}

TEST_P(DatabaseTest, ExceptionsNeverCarryBoundValues)
{
    const QString secret = QStringLiteral("s3cret-Passw0rd");
    try {
        m_db.Execute(QStringLiteral("INSERT INTO NoSuchTable (Password) VALUES (?)"), {secret});
        FAIL() << "no exception";
    } catch (const CADOException &e) {
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(secret));
        EXPECT_FALSE(e.GetSql().contains(secret));
    }
}

TEST_P(DatabaseTest, AddNewReadsBackTheNumberTheDatabaseGave)
{
    CADORecordset rs(&m_db);
    rs.Open(m_table);
    EXPECT_EQ(rs.GetRecordCount(), 0);
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_TRUE(rs.IsBOF());

    const QDateTime stamp(QDate(2022, 12, 31), QTime(18, 45, 0));
    QList<int> ids;
    for (const char *name : {"first", "second"}) {
        rs.AddNew();
        rs.SetFieldValue("Name", QString::fromLatin1(name));
        rs.SetFieldValue("Stamp", stamp);
        rs.SetFieldValue("Hits", 5);
        rs.Update();
        int id = 0;
        EXPECT_TRUE(rs.GetFieldValue("ID", id));
        ids.append(id);
        QString text;
        rs.GetFieldValue("Stamp", text);
        EXPECT_EQ(text, "2022-12-31 18:45:00");  // as stored, read back as text
    }
    EXPECT_GT(ids[0], 0);
    EXPECT_GT(ids[1], ids[0]);
    EXPECT_EQ(rs.GetRecordCount(), 2);
    EXPECT_EQ(Count("ID=? AND Name=?", {ids[1], "second"}), 1);
}

TEST_P(DatabaseTest, EditsAndDeletesTheRowsOfASelect)
{
    for (int i = 1; i <= 6; ++i)
        Insert(QStringLiteral("row%1").arg(i), i);

    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT * FROM %1 WHERE Hits > ? ORDER BY Hits").arg(m_table), {2});
    ASSERT_EQ(rs.GetRecordCount(), 4);
    rs.Edit();
    rs.SetFieldValue("hits", 30);
    rs.Update();
    int hits = 0;
    rs.GetFieldValue("Hits", hits);
    EXPECT_EQ(hits, 30);
    EXPECT_EQ(Count("Hits=?", {30}), 1);

    // Find goes forward from the current row; texts match without regard to case.
    EXPECT_TRUE(rs.Find("Name", "ROW5"));
    rs.GetFieldValue("Hits", hits);
    EXPECT_EQ(hits, 5);
    EXPECT_FALSE(rs.Find("Name", "row3"));
    EXPECT_TRUE(rs.IsEOF());

    // The usual removal walk: Delete, then MoveNext, to the end.
    rs.MoveFirst();
    int deleted = 0;
    while (!rs.IsEOF()) {
        rs.Delete();
        rs.MoveNext();
        ++deleted;
    }
    EXPECT_EQ(deleted, 4);
    EXPECT_EQ(Names(), QStringList({"row1", "row2"}));
}

TEST_P(DatabaseTest, EditsRowsOfATableWithoutPrimaryKey)
{
    const QString plain = UniqueName(QStringLiteral("AwNoKey"));
    m_db.Execute(QStringLiteral("CREATE TABLE %1 (Name VARCHAR(32), Hits INTEGER)").arg(plain));
    m_created.append(plain);
    m_db.Execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?), (?, ?)").arg(plain), {"a", 1, "b", QVariant()});

    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT * FROM %1 WHERE Name=?").arg(plain), {"b"});
    rs.Edit();
    rs.SetFieldValue("Name", "c");
    rs.Update();
    rs.Open(QStringLiteral("SELECT * FROM %1 ORDER BY Name").arg(plain));
    QString name;
    rs.GetFieldValue("Name", name);
    EXPECT_EQ(name, "a");
    rs.Delete();
    rs.MoveNext();
    rs.GetFieldValue("Name", name);
    EXPECT_EQ(name, "c");  // the row whose Hits is NULL was found and changed
    rs.Open(plain);
    EXPECT_EQ(rs.GetRecordCount(), 1);
}

// A record set without the key finds the row it read by every column,
// compared exactly: neither the columns' case-blind collation nor MariaDB's
// trailing-blank padding may let a second row in.
class RowIdentityTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Declared as the suite's schema declares texts: case-blind on both.
        const bool embedded = GetParam() == Backend::SQLite;
        const QString text = embedded ? QStringLiteral("VARCHAR(64) COLLATE NOCASE") : QStringLiteral("VARCHAR(64)");
        m_devices = UniqueName(QStringLiteral("AwDevices"));
        m_db.Execute(QStringLiteral("CREATE TABLE %1 (DeviceID %2, DeviceName %3, Location %3)")
                         .arg(m_devices,
                              embedded ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                                       : QStringLiteral("INTEGER AUTO_INCREMENT PRIMARY KEY"),
                              text));
        m_created.append(m_devices);
    }

    int AddDevice(const QString &name, const QString &location)
    {
        m_db.Execute(QStringLiteral("INSERT INTO %1 (DeviceName, Location) VALUES (?, ?)").arg(m_devices),
                     {name, location});
        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT MAX(DeviceID) FROM ") + m_devices);
        int id = 0;
        rs.GetFieldValue(0, id);
        return id;
    }

    // Every row as "name|location", by ID.
    QStringList Rows()
    {
        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT DeviceName, Location FROM %1 ORDER BY DeviceID").arg(m_devices));
        QStringList rows;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QString name;
            QString location;
            rs.GetFieldValue(0, name);
            rs.GetFieldValue(1, location);
            rows.append(name + QLatin1Char('|') + location);
        }
        return rows;
    }

    void OpenWithoutKey(CADORecordset &rs, int id)
    {
        rs.Open(QStringLiteral("SELECT DeviceName, Location FROM %1 WHERE DeviceID=?").arg(m_devices), {id});
        ASSERT_EQ(rs.GetRecordCount(), 1);
    }

    QString m_devices;
};

TEST_P(RowIdentityTest, EditAndDeleteWithoutTheKeyChangeOnlyTheRowRead)
{
    struct Pair
    {
        const char *read;
        const char *other;  // equal to `read` under the columns' collation
    };
    const Pair pairs[] = {
        {"REL-AP-LOBBY", "rel-ap-lobby"},
        {"Lab", "LAB"},
        {"Lab", "Lab "},
        {"Lab ", "Lab"},
    };
    for (const Pair &pair : pairs) {
        const QString read = QString::fromLatin1(pair.read);
        const QString other = QString::fromLatin1(pair.other);
        SCOPED_TRACE(QStringLiteral("'%1' beside '%2'").arg(read, other).toStdString());
        m_db.Execute(QStringLiteral("DELETE FROM ") + m_devices);
        const int readId = AddDevice(read, read);
        AddDevice(other, other);

        CADORecordset rs(&m_db);
        OpenWithoutKey(rs, readId);
        rs.Edit();
        rs.SetFieldValue("Location", "Roof");
        rs.Update();
        EXPECT_EQ(Rows(), QStringList({read + "|Roof", other + "|" + other}));

        OpenWithoutKey(rs, readId);
        rs.Delete();
        EXPECT_EQ(Rows(), QStringList({other + "|" + other}));
    }
}

TEST_P(RowIdentityTest, RowsThatCannotBeToldApartAreLeftAloneWithAnError)
{
    const int first = AddDevice("twin", "Hall");
    AddDevice("twin", "Hall");
    AddDevice("other", "Hall");
    const QStringList before = Rows();

    CADORecordset rs(&m_db);
    OpenWithoutKey(rs, first);
    rs.Edit();
    rs.SetFieldValue("Location", "Roof");
    EXPECT_THROW(rs.Update(), CADOException);
    EXPECT_EQ(Rows(), before);

    OpenWithoutKey(rs, first);
    EXPECT_THROW(rs.Delete(), CADOException);
    EXPECT_EQ(Rows(), before);

    // Inside a transaction of the caller's the refusal leaves its other work be.
    m_db.BeginTransaction();
    AddDevice("inside", "Cellar");
    OpenWithoutKey(rs, first);
    EXPECT_THROW(rs.Delete(), CADOException);
    m_db.CommitTransaction();
    EXPECT_EQ(Rows(), before + QStringList({"inside|Cellar"}));
}

TEST_P(DatabaseTest, JoinsAreReadOnly)
{
    Insert("x");
    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT a.Name FROM %1 a, %1 b").arg(m_table));
    EXPECT_THROW(rs.Edit(), CADOException);
    EXPECT_THROW(rs.AddNew(), CADOException);
    EXPECT_THROW(rs.Delete(), CADOException);
}

// A callback thread (SNMP replies, set-IP workers) may not use the
// connection of the user-interface thread; it asks for its own.
TEST_P(DatabaseTest, WorkerThreadsUseConnectionsOfTheirOwn)
{
    Insert("from ui", 1);
    Insert("from ui", 2);
    std::atomic<bool> refused{false};
    std::atomic<int> seen{-1};
    std::atomic<bool> sameObject{true};
    QString workerError;
    std::thread worker([&] {
        try {
            m_db.Execute(QStringLiteral("DELETE FROM ") + m_table);
        } catch (const CADOException &) {
            refused = true;
        }
        try {
            CADODatabase &own = m_db.ForCurrentThread();
            sameObject = &own == &m_db;
            CADORecordset rs(&own);
            rs.Open(QStringLiteral("SELECT * FROM %1 WHERE Name=?").arg(m_table), {"from ui"});
            seen = rs.GetRecordCount();
            own.Execute(QStringLiteral("INSERT INTO %1 (Name, Hits) VALUES (?, ?)").arg(m_table), {"from worker", 3});
            EXPECT_EQ(&m_db.ForCurrentThread(), &own);  // one per thread, reused
        } catch (const CADOException &e) {
            workerError = e.GetErrorText();
        }
    });
    worker.join();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(sameObject);
    EXPECT_EQ(workerError, QString());
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(Count("Name=?", {"from worker"}), 1);
    EXPECT_EQ(&m_db.ForCurrentThread(), &m_db);
}

// A worker's own connection is closed by the time QThread::wait() returns,
// so the QThread may be deleted at once (the connection's closing needs it).
TEST_P(DatabaseTest, AWorkersConnectionIsClosedWhenItsThreadIsWaitedFor)
{
    const int before = int(QSqlDatabase::connectionNames().size());
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> opened{0};
        std::unique_ptr<QThread> worker(QThread::create([&] {
            CADORecordset rs(&m_db.ForCurrentThread());
            rs.Open(QStringLiteral("SELECT COUNT(*) FROM ") + m_table);
            opened = int(QSqlDatabase::connectionNames().size());
        }));
        worker->start();
        ASSERT_TRUE(worker->wait(10000));
        worker.reset();
        ASSERT_EQ(opened, before + 1);
        ASSERT_EQ(QSqlDatabase::connectionNames().size(), before) << "round " << round;
    }
}

TEST_P(DatabaseTest, ConcurrentWriterAndReadersDoNotLockEachOtherOut)
{
    const int kRows = 200;
    const int kReaders = 2;
    std::atomic<bool> writing{true};
    std::atomic<int> failures{0};
    QStringList errors;
    std::mutex errorsMutex;
    auto record = [&](const CADOException &e) {
        ++failures;
        std::lock_guard<std::mutex> lock(errorsMutex);
        errors.append(e.GetErrorText());
    };

    std::thread writer([&] {
        try {
            CADODatabase &db = m_db.ForCurrentThread();
            for (int i = 0; i < kRows; ++i)
                db.Execute(QStringLiteral("INSERT INTO %1 (Name, Hits) VALUES (?, ?)").arg(m_table),
                           {QStringLiteral("w%1").arg(i), i});
        } catch (const CADOException &e) {
            record(e);
        }
        writing = false;
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&] {
            try {
                CADODatabase &db = m_db.ForCurrentThread();
                int last = 0;
                while (writing) {
                    CADORecordset rs(&db);
                    rs.Open(QStringLiteral("SELECT COUNT(*) FROM ") + m_table);
                    int count = 0;
                    rs.GetFieldValue(0, count);
                    EXPECT_GE(count, last);  // committed rows never vanish
                    last = count;
                }
            } catch (const CADOException &e) {
                record(e);
            }
        });
    }
    // The owning thread writes too, at the same time.
    try {
        for (int i = 0; i < 50; ++i)
            Insert(QStringLiteral("ui%1").arg(i), i);
    } catch (const CADOException &e) {
        record(e);
    }
    writer.join();
    for (std::thread &t : readers)
        t.join();
    EXPECT_EQ(failures, 0) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Count(), kRows + 50);
}

// Two programs that each read and then write in one transaction, at the same
// time: the second waits for the first and both commit. The test runs its own
// executable twice as the two programs (the environment names their database,
// table and name), once the transaction calls and once a plain BEGIN.
const char kWriterDatabase[] = "AW_TEST_WRITER_DATABASE";
const char kWriterTable[] = "AW_TEST_WRITER_TABLE";
const char kWriterName[] = "AW_TEST_WRITER_NAME";
const int kWriterTransactions = 25;
const int kWriterRowsPerTransaction = 3;
// Time between a transaction's read and its writes, for the other program to
// come in between.
const int kWriterPauseMs = 5;
const int kWriterTimeoutMs = 60000;

void RunWriter()
{
    const QString table = qEnvironmentVariable(kWriterTable);
    const QString name = qEnvironmentVariable(kWriterName);
    CADODatabase db;
    db.Open(qEnvironmentVariable(kWriterDatabase));
    for (int i = 0; i < kWriterTransactions; ++i) {
        const bool plain = i % 2 == 1;
        if (plain)
            db.Execute(QStringLiteral("BEGIN"));
        else
            db.BeginTransaction();
        CADORecordset rs(&db);
        rs.Open(QStringLiteral("SELECT MAX(Hits) FROM ") + table);
        int top = 0;
        rs.GetFieldValue(0, top);
        QThread::msleep(kWriterPauseMs);
        for (int k = 1; k <= kWriterRowsPerTransaction; ++k)
            db.Execute(QStringLiteral("INSERT INTO %1 (Name, Hits) VALUES (?, ?)").arg(table), {name, top + k});
        if (plain)
            db.Execute(QStringLiteral("COMMIT"));
        else
            db.CommitTransaction();
    }
}

TEST_P(DatabaseTest, ReadThenWriteTransactionsOfTwoProgramsAllCommit)
{
    if (qEnvironmentVariableIsSet(kWriterTable)) {
        RunWriter();
        return;
    }
    awtest::EnsureApp();
    const ::testing::TestInfo *self = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(self->test_suite_name()), QString::fromUtf8(self->name()));
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const char *name : {"first", "second"}) {
        auto writer = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kWriterDatabase, m_db.GetConnectionString());
        env.insert(kWriterTable, m_table);
        env.insert(kWriterName, QString::fromLatin1(name));
        writer->setProcessEnvironment(env);
        writer->setProcessChannelMode(QProcess::MergedChannels);
        writer->start(QCoreApplication::applicationFilePath(), {filter});
        ASSERT_TRUE(writer->waitForStarted()) << writer->errorString().toStdString();
        writers.push_back(std::move(writer));
    }
    for (const std::unique_ptr<QProcess> &writer : writers) {
        if (!writer->waitForFinished(kWriterTimeoutMs))
            writer->kill();
        writer->waitForFinished();
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer->exitCode(), 0) << writer->readAll().toStdString();
    }
    const int total = 2 * kWriterTransactions * kWriterRowsPerTransaction;
    EXPECT_EQ(Count(), total);
    EXPECT_EQ(Count("Name=?", {"first"}), total / 2);
    if (GetParam() == Backend::SQLite) {
        // A transaction's read saw every row committed before it: the
        // transactions ran one after another.
        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT COUNT(DISTINCT Hits), MAX(Hits) FROM ") + m_table);
        int distinct = 0;
        int top = 0;
        rs.GetFieldValue(0, distinct);
        rs.GetFieldValue(1, top);
        EXPECT_EQ(distinct, total);
        EXPECT_EQ(top, total);
    }
}

std::string BackendName(const ::testing::TestParamInfo<Backend> &info)
{
    return info.param == Backend::SQLite ? "SQLite" : "MariaDB";
}

INSTANTIATE_TEST_SUITE_P(Backends, DatabaseTest, ::testing::Values(Backend::SQLite, Backend::MariaDB), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, RowIdentityTest, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         BackendName);

// The server restarted under an open connection. The test stops and starts a
// server of its own (the run's spare server), so tests beside it keep theirs.
class ServerRestartTest : public awtest::SpareServerTest
{
protected:
    void SetUp() override
    {
        SpareServerTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        m_db.Open(QStringLiteral("dsn=") + SpareDsn());
        m_db.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS AwRestart "
                                    "(ID INTEGER AUTO_INCREMENT PRIMARY KEY, Name VARCHAR(32))"));
        m_db.Execute(QStringLiteral("DELETE FROM AwRestart"));
    }

    void TearDown() override
    {
        m_db.Close();
        SpareServerTest::TearDown();
    }

    // Stops and starts the server while the connection idles, long enough
    // for the connection to be checked before its next statement.
    void RestartWhileIdle()
    {
        QElapsedTimer idle;
        idle.start();
        ASSERT_TRUE(Control("stop"));
        ASSERT_TRUE(Control("start"));
        const qint64 rest = CADODatabase::kIdleCheckMs - idle.elapsed();
        if (rest >= 0)
            QThread::msleep(rest + 1);
    }

    void Insert(const char *name)
    {
        m_db.Execute(QStringLiteral("INSERT INTO AwRestart (Name) VALUES (?)"), {QString::fromLatin1(name)});
    }

    // Statements of a transaction lost with the connection fail, each one,
    // and say why.
    void ExpectRefusedInLostTransaction()
    {
        for (int i = 0; i < 2; ++i) {
            try {
                Insert("in lost transaction");
                ADD_FAILURE() << "a statement of the lost transaction ran";
            } catch (const CADOException &e) {
                EXPECT_TRUE(e.GetErrorText().contains(QLatin1String("transaction"), Qt::CaseInsensitive))
                    << e.what();
            }
        }
    }

    int Count(const char *name)
    {
        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM AwRestart WHERE Name=?"), {QString::fromLatin1(name)});
        int count = -1;
        rs.GetFieldValue(0, count);
        return count;
    }

    CADODatabase m_db;
};

// One test case, as the cases of a test executable run side by side and
// this one server is stopped and started.
TEST_F(ServerRestartTest, StatementsGoOnAfterTheServerIsBackButLostTransactionsDoNot)
{
    Insert("before");

    // Restarted while idle: the next statement finds the connection broken,
    // makes a new one and runs.
    RestartWhileIdle();
    Insert("after idle restart");
    EXPECT_TRUE(m_db.IsOpen());

    // Stopped under use, inside a transaction: its later statements fail, one
    // after another, until it is ended (run alone they would write half of
    // it); then statements fail cleanly while the server is away, and the
    // first one after it is back runs.
    m_db.BeginTransaction();
    Insert("in lost transaction");
    ASSERT_TRUE(Control("stop"));
    ExpectRefusedInLostTransaction();
    EXPECT_FALSE(m_db.IsOpen());
    EXPECT_THROW(m_db.CommitTransaction(), CADOException);
    EXPECT_THROW(Insert("while away"), CADOException);
    EXPECT_FALSE(m_db.IsOpen());
    ASSERT_TRUE(Control("start"));
    Insert("back");
    EXPECT_TRUE(m_db.IsOpen());

    // Restarted while a transaction idles; this time it is rolled back.
    m_db.BeginTransaction();
    Insert("in lost transaction");
    RestartWhileIdle();
    ExpectRefusedInLostTransaction();
    m_db.RollbackTransaction();
    Insert("after the transaction");

    EXPECT_EQ(Count("before"), 1);
    EXPECT_EQ(Count("after idle restart"), 1);
    EXPECT_EQ(Count("in lost transaction"), 0);
    EXPECT_EQ(Count("while away"), 0);
    EXPECT_EQ(Count("back"), 1);
    EXPECT_EQ(Count("after the transaction"), 1);
}

TEST(EmbeddedDatabase, IsAFileOfTheDataFolderInWalMode)
{
    awtest::TempHome home;
    CADODatabase db;
    db.Open(CADODatabase::EmbeddedConnectionText());
    EXPECT_EQ(db.GetBackend(), CADODatabase::Backend::Embedded);
    EXPECT_TRUE(QFileInfo::exists(home.FilePath("AWDDb.sqlite")));
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("PRAGMA journal_mode"));
    QString mode;
    rs.GetFieldValue(0, mode);
    EXPECT_EQ(mode.toLower(), "wal");
}

// A writer that finds the file locked by another connection waits the busy
// time-out (5 s) before it gives up; once the program ends, a moment. The
// ending is process-wide and for good: that half runs in a process of its
// own, this test's executable started again.
const char kEndingWriterDatabase[] = "AW_TEST_ENDING_WRITER_DATABASE";
constexpr int kLockTimeoutMs = 5000;

// How long one insert into the locked file took before it failed, in ms;
// -1 when it did not fail.
qint64 LockedInsertMs(CADODatabase &db)
{
    QElapsedTimer clock;
    clock.start();
    try {
        db.Execute(QStringLiteral("INSERT INTO Held (Name) VALUES ('late')"));
    } catch (const CADOException &e) {
        EXPECT_TRUE(e.GetErrorText().contains(QStringLiteral("locked"))) << e.GetErrorText().toStdString();
        return clock.elapsed();
    }
    return -1;
}

TEST(EmbeddedDatabase, AWriterWaitsTheBusyTimeOutForALockedFileAndAMomentOnceTheProgramEnds)
{
    if (qEnvironmentVariableIsSet(kEndingWriterDatabase)) {
        CADODatabase db;
        db.Open(qEnvironmentVariable(kEndingWriterDatabase));
        CADODatabase::EndLockWaits();
        printf("waited %lld\n", static_cast<long long>(LockedInsertMs(db)));
        return;
    }
    awtest::TempHome home;
    CADODatabase holder;
    holder.Open(CADODatabase::EmbeddedConnectionText());
    holder.Execute(QStringLiteral("CREATE TABLE Held (Name TEXT)"));
    holder.BeginTransaction();

    CADODatabase writer;
    writer.Open(CADODatabase::EmbeddedConnectionText());
    EXPECT_GE(LockedInsertMs(writer), kLockTimeoutMs);

    awtest::EnsureApp();
    const ::testing::TestInfo *self = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess ending;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kEndingWriterDatabase), CADODatabase::EmbeddedConnectionText());
    ending.setProcessEnvironment(env);
    ending.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=%1.%2")
                      .arg(QString::fromUtf8(self->test_suite_name()), QString::fromUtf8(self->name()))});
    ASSERT_TRUE(ending.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(ending.readAllStandardOutput());
    EXPECT_EQ(ending.exitCode(), 0) << output.toStdString();
    const QRegularExpressionMatch waited = QRegularExpression(QStringLiteral("waited (-?\\d+)")).match(output);
    ASSERT_TRUE(waited.hasMatch()) << output.toStdString();
    EXPECT_GE(waited.captured(1).toLongLong(), 0) << "the insert failed";
    EXPECT_LT(waited.captured(1).toLongLong(), kLockTimeoutMs / 2) << output.toStdString();
    holder.RollbackTransaction();
}

} // namespace
