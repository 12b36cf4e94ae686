// Deleting records and searching the action log on both back ends: the
// embedded SQLite file and MariaDB (the peer of scripts/test).

#include "app/admin/history_log_model.h"
#include "app/admin/record_purge.h"
#include "db/tests/schema_test_support.h"
#include "platform/ado_recordset.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using schematest::Backend;

// Each test runs on the database m_db from the base class. A kind is an index into RecordKinds(),
// which names the table and its time column, so the numbers used below depend on the order of that
// list.
class RecordPurgeTest : public schematest::SchemaDatabaseTest
{
protected:
    // Rows of a kind's table at the given times, "r0", "r1", ... in order.
    void Fill(int kind, const QList<QDateTime> &times)
    {
        const RecordKind &k = RecordKinds().at(kind);
        const QString table = QLatin1String(k.table);
        // The text column differs by table, and any table not named here falls through to
        // eventName. A new kind whose table lacks that column needs a branch of its own, or the
        // insert in Fill fails.
        const QString textColumn = table == QLatin1String("SysLogTable")       ? QStringLiteral("Message")
                                   : table == QLatin1String("HistoryTable")    ? QStringLiteral("Action")
                                   : table == QLatin1String("StationTable")    ? QStringLiteral("MacAddress")
                                   : table == QLatin1String("TransFrameTable") ? QStringLiteral("IPAddress")
                                                                               : QStringLiteral("eventName");
        // Rows go in one at a time in list order, so in a fresh table times[0] gets ID 1 and "r0".
        // The expected ID lists below rely on this.
        for (int i = 0; i < times.size(); ++i)
            m_db.Execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                             .arg(table, QLatin1String(k.timeColumn), textColumn),
                         {times[i], QStringLiteral("r%1").arg(i)});
    }
    int Count(int kind)
    {
        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(RecordKinds().at(kind).table)));
        return rs.GetFieldValue(0).toInt();
    }
    QList<int> RemainingIds(int kind)
    {
        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT ID FROM %1 ORDER BY ID").arg(QLatin1String(RecordKinds().at(kind).table)));
        QList<int> ids;
        for (; !rs.IsEOF(); rs.MoveNext())
            ids << rs.GetFieldValue(0).toInt();
        return ids;
    }
    static QDateTime At(int day, int h, int m, int s) { return QDateTime(QDate(2024, 3, day), QTime(h, m, s)); }
};

// Up to the start of the day: the day's own records stay, midnight itself
// goes (compared as date and time, not as text).
TEST_P(RecordPurgeTest, BeforeADateDeletesUpToItsMidnightForEveryKind)
{
    // The times close in on the cut at 10 March 00:00:00: IDs 1 and 2 lie before it, ID 3 is
    // exactly on it, ID 4 is one second after.
    const QList<QDateTime> times = {At(9, 0, 0, 0), At(9, 23, 59, 59), At(10, 0, 0, 0), At(10, 0, 0, 1),
                                    At(10, 12, 0, 0), At(11, 0, 0, 0)};
    // The kinds need separate tables: rows 4, 5 and 6 left by one kind would otherwise turn up in
    // the list of a later one.
    for (int kind = 0; kind < RecordKinds().size(); ++kind) {
        Fill(kind, times);
        // The count of 100 exceeds the six rows, so the three survivors show that this mode goes
        // by the date and not by the count.
        PurgeRecords(m_db, kind, kPurgeBefore, 100, QDate(2024, 3, 10));
        EXPECT_EQ(RemainingIds(kind), (QList<int>{4, 5, 6})) << RecordKinds().at(kind).text;
    }
}

TEST_P(RecordPurgeTest, TheOldestRecordsByCount)
{
    const int kind = 2;   // Application Log
    Fill(kind, {At(1, 1, 0, 0), At(1, 2, 0, 0), At(1, 3, 0, 0), At(1, 4, 0, 0), At(1, 5, 0, 0)});
    // A count of zero deletes nothing; it does not mean "no limit".
    PurgeRecords(m_db, kind, kPurgeOldest, 0, QDate());
    EXPECT_EQ(Count(kind), 5);
    // Times rise with the IDs, so the two oldest rows are IDs 1 and 2.
    PurgeRecords(m_db, kind, kPurgeOldest, 2, QDate());
    EXPECT_EQ(RemainingIds(kind), (QList<int>{3, 4, 5}));
    // Three rows are left and 100 are asked for: a count above what is there simply empties the
    // table.
    PurgeRecords(m_db, kind, kPurgeOldest, 100, QDate());
    EXPECT_EQ(Count(kind), 0);
}

TEST_P(RecordPurgeTest, AllRecordsOfOneKindOnly)
{
    Fill(0, {At(1, 1, 0, 0), At(1, 2, 0, 0)});
    Fill(4, {At(1, 1, 0, 0)});
    PurgeRecords(m_db, 0, kPurgeAll, 100, QDate());
    EXPECT_EQ(Count(0), 0);
    EXPECT_EQ(Count(4), 1);
}

TEST_P(RecordPurgeTest, TheLogSearchTakesWholeDaysAcrossMidnight)
{
    Fill(2, {At(9, 23, 59, 59), At(10, 0, 0, 0), At(10, 23, 59, 59), At(11, 0, 0, 0)});
    CHistoryLogModel model(&m_db);
    // The end is exclusive: r1 at the start midnight is in, r3 at the end midnight is out.
    model.Load(At(10, 0, 0, 0), At(11, 0, 0, 0));
    ASSERT_EQ(model.rowCount(), 2);
    // Newest first, so r2 at 23:59:59 comes before r1 at midnight.
    EXPECT_EQ(model.index(0, CHistoryLogModel::kAction).data().toString(), QStringLiteral("r2"));
    EXPECT_EQ(model.index(1, CHistoryLogModel::kAction).data().toString(), QStringLiteral("r1"));
    EXPECT_EQ(model.index(0, CHistoryLogModel::kDateTime).data().toString(), QStringLiteral("2024-03-10 23:59:59"));
    // Without bounds the earlier range no longer applies, and the oldest row, r0, comes last.
    model.Load();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.index(3, CHistoryLogModel::kAction).data().toString(), QStringLiteral("r0"));
}

// Runs every TEST_P above once per back end, so the expectations must hold for both SQL dialects.
INSTANTIATE_TEST_SUITE_P(Backends, RecordPurgeTest, ::testing::Values(Backend::Embedded, Backend::MariaDb),
                         schematest::BackendName);

} // namespace
