/*
 * Runs one prepared statement over many lists of values straight through SQLite, and gives a
 * connection its timed wait for a locked file. Both jobs first take the sqlite3 pointer out of a
 * QVariant and stop early when it holds none. The wait is a callback that SQLite calls between
 * tries; it reads one atomic flag that EndSqliteLockWaits sets, which is how a single call reaches
 * each connection using the callback. RunSqliteRepeated opens no transaction, so whether its runs
 * stand or fall together is up to the caller.
 */
#include "platform/ado_sqlite.h"

#include <sqlite3.h>

#include <atomic>

namespace {

// Binds one value at `position` (1-based). Texts and blobs stay owned by the
// caller's list until the step has run (SQLITE_STATIC).
int BindSqliteValue(sqlite3_stmt *statement, int position, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, position);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return sqlite3_bind_int64(statement, position, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, position, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray *bytes = static_cast<const QByteArray *>(value.constData());
        return sqlite3_bind_blob(statement, position, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
    }
    case QMetaType::QString: {
        const QString *text = static_cast<const QString *>(value.constData());
        // The length counts bytes, not characters: a text of 5 UTF-16 units is passed as 10.
        return sqlite3_bind_text16(statement, position, text->utf16(), int(text->size() * sizeof(char16_t)),
                                   SQLITE_STATIC);
    }
    default: {
        // This converted text dies when the function returns, so SQLite must take its own copy
        // (SQLITE_TRANSIENT).
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

// Set once the program has begun to end.
std::atomic<bool> g_sqliteWaitsEnding{false};
// A signal handler may set the flag, which is allowed only when the store takes no lock.
static_assert(std::atomic<bool>::is_always_lock_free);
// One step of a wait for a locked file, and how long an ending program
// still waits at most.
constexpr int kSqliteLockStepMs = 10;
constexpr int kSqliteEndingWaitMs = 200;

// SQLite's busy handler: another try after a step, until the time-out (its
// argument) has passed or, once the program ends, a moment has.
int WaitForSqliteLock(void *timeout, int tries)
{
    // Time is counted in steps, not by a clock: with a time-out of 50, tries 0 to 4 sleep and try
    // 5 reaches 50 and gives up.
    const qint64 waited = qint64(tries) * kSqliteLockStepMs;
    const qint64 bound = g_sqliteWaitsEnding.load() ? kSqliteEndingWaitMs : reinterpret_cast<qintptr>(timeout);
    if (waited >= bound)
        return 0;
    sqlite3_sleep(kSqliteLockStepMs);
    return 1;
}

sqlite3 *SqliteHandle(const QVariant &handle)
{
    // The cast below is valid only for exactly this stored type, hence the check by type name.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(handle.constData());
    return nullptr;
}

} // namespace

bool InstallSqliteLockWait(const QVariant &handle, int timeoutMs)
{
    sqlite3 *db = SqliteHandle(handle);
    // The number itself travels as the pointer, so nothing has to be kept alive for the callback.
    return db && sqlite3_busy_handler(db, WaitForSqliteLock, reinterpret_cast<void *>(qintptr(timeoutMs))) == SQLITE_OK;
}

void EndSqliteLockWaits()
{
    g_sqliteWaitsEnding.store(true);
}

int RunSqliteRepeated(const QVariant &handle, const QString &sql, const QList<QVariantList> &runs,
                      AdoDriverError *error)
{
    *error = AdoDriverError();
    sqlite3 *db = SqliteHandle(handle);
    if (!db) {
        error->failed = true;
        error->text = QStringLiteral("The embedded database is not open.");
        return 0;
    }
    auto fail = [&](int code) {
        error->failed = true;
        error->text = QString::fromUtf8(sqlite3_errmsg(db));
        error->nativeCode = QString::number(code);
        return 0;
    };
    sqlite3_stmt *statement = nullptr;
    const int prepared = sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * sizeof(char16_t)), &statement, nullptr);
    if (prepared != SQLITE_OK)
        return fail(prepared);
    int changed = 0;
    for (const QVariantList &values : runs) {
        int code = SQLITE_OK;
        for (int i = 0; i < values.size() && code == SQLITE_OK; ++i)
            code = BindSqliteValue(statement, i + 1, values.at(i));
        if (code == SQLITE_OK)
            code = sqlite3_step(statement);
        if (code != SQLITE_DONE && code != SQLITE_ROW) {
            // The message must be read before finalizing, since it belongs to the connection's
            // latest call.
            fail(code);
            sqlite3_finalize(statement);
            return 0;
        }
        // SQLite reports one statement's changes at a time: runs that change 1, 0 and 2 rows add
        // up to 3.
        changed += sqlite3_changes(db);
        // A stepped statement takes new values only after a reset. Clearing makes positions that a
        // shorter next list leaves out NULL instead of keeping the old value.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    sqlite3_finalize(statement);
    return changed;
}
