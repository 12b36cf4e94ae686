#pragma once

#include "platform/ado_result.h"

// Runs one statement on the embedded database once per list of values,
// prepared once, straight through SQLite's interface: QtSql spends more on
// binding a value (it names every position and looks it up) than SQLite on
// storing it. `handle` is the QSQLITE driver's handle (sqlite3*); the values
// are already in the form the embedded file stores (see BindValue). Returns
// the rows changed by all runs; on failure error->failed is set.
int RunSqliteRepeated(const QVariant &handle, const QString &sql, const QList<QVariantList> &runs,
                      AdoDriverError *error);
