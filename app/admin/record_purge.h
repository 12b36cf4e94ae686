#pragma once

#include <QDate>
#include <QList>
#include <QString>

class CADODatabase;

// The growing record tables the administrator keeps in check, in the order
// the Database Maintenance page lists them.
struct RecordKind
{
    const char *text;        // as the page lists it
    const char *table;
    const char *limitValue;  // Database\<value>: the count at which the user is warned
    const char *timeColumn;  // the column that says when a record was written
};

const QList<RecordKind> &RecordKinds();

// How records are deleted (Database\DelMothod).
enum PurgeRule : int {
    kPurgeAll = 0,      // every record
    kPurgeOldest = 1,   // the first `count` records (lowest ID, the oldest)
    kPurgeBefore = 2,   // records written up to the start of `date`
};

// Deletes the records of RecordKinds()[kind] by `rule`; every value is bound.
// Rule kPurgeBefore deletes the records whose time is at or before `date`
// 00:00:00, compared as date and time on both back ends (a DATETIME on
// MariaDB, the text "yyyy-MM-dd HH:mm:ss" in the embedded file). Returns the
// number of rows deleted (-1 when the driver does not say). Throws
// CADOException.
int PurgeRecords(CADODatabase &db, int kind, int rule, int count, const QDate &date);
