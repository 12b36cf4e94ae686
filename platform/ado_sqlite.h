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

// Gives the connection behind `handle` (the QSQLITE driver's sqlite3*) its
// wait for a file another connection holds: up to `timeoutMs`, or, once the
// program has begun to end (EndSqliteLockWaits), no more than a moment, a
// wait under way included. False when the handle is no SQLite connection.
bool InstallSqliteLockWait(const QVariant &handle, int timeoutMs);
// From now on every connection's wait for a locked file ends after a moment.
// Sets a flag only, so a signal handler may call it.
void EndSqliteLockWaits();
