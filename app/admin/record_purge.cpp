/*
 * Lists the record tables that can be purged and deletes rows from one of them. PurgeRecords looks
 * up the table and its time column by index and runs one DELETE statement chosen by the rule.
 * Table and column names go into the SQL text, since a placeholder cannot stand for a name; the
 * count and the date are bound.
 */
#include "app/admin/record_purge.h"

#include "platform/ado_database.h"

#include <QDateTime>

const QList<RecordKind> &RecordKinds()
{
    static const QList<RecordKind> kinds = {
        {"Fault", "EventInformationTable", "nEventCountNotice", "DateTime"},
        {"Client", "StationTable", "nClinetInforCountNotice", "DateTime"},
        {"Application Log", "HistoryTable", "nAppLogCountNotice", "DateTime"},
        {"Traffic", "TransFrameTable", "nTrafficCountNotice", "DateTime"},
        {"SysLog", "SysLogTable", "nSysLogCountNotice", "timestamp"},
    };
    return kinds;
}

int PurgeRecords(CADODatabase &db, int kind, int rule, int count, const QDate &date)
{
    // `kind` must be a valid index, 0 to 4 here: at() does no clamping.
    const RecordKind &k = RecordKinds().at(kind);
    const QString table = QLatin1String(k.table);
    switch (rule) {
    case kPurgeOldest:
        // The table's first records: the lowest IDs, which the database gave
        // the oldest rows. SQLite has no ORDER BY / LIMIT on DELETE.
        if (db.GetBackend() == CADODatabase::Backend::Odbc)
            return db.Execute(QStringLiteral("DELETE FROM %1 ORDER BY ID LIMIT ?").arg(table), {count});
        return db.Execute(
            QStringLiteral("DELETE FROM %1 WHERE ID IN (SELECT ID FROM %1 ORDER BY ID LIMIT ?)").arg(table),
            {count});
    case kPurgeBefore:
        // A `date` of 2024-05-06 deletes a row stamped 00:00:00 on that day and keeps one stamped
        // 00:00:01.
        return db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2<=?").arg(table, QLatin1String(k.timeColumn)),
                          {QDateTime(date, QTime(0, 0))});
    default:
        return db.Execute(QStringLiteral("DELETE FROM %1").arg(table));
    }
}
