#pragma once

#include "platform/ado_exception.h"
#include "platform/platform_export.h"

#include <QString>
#include <QVariant>

#include <memory>

class CADODatabasePrivate;
class Profile;

// Database\bEnableMySQL: exactly 1 opens the ODBC data source named by
// Database\DataSource; any other value, and a fresh profile, the embedded file.
inline constexpr int kDefaultEnableMySQL = 0;
inline constexpr char kDefaultDataSource[] = "awd2mysql";
// The embedded database, a file of the data folder.
inline constexpr char kEmbeddedDatabaseFile[] = "AWDDb.sqlite";

// One connection to the suite's database: the embedded SQLite file or an ODBC
// data source (MariaDB). Connection texts:
//   "Provider=SQLite;Data Source=/path/AWDDb.sqlite"   the embedded file
//   "dsn=NAME" (any further ODBC keys allowed)         the ODBC data source
//
// Statements carry "?" placeholders; values always travel separately as bound
// parameters:
//   db.Execute("UPDATE DeviceTable SET IsActive=? WHERE DeviceID=?", {1, id});
// A null QVariant binds NULL; a QString (even a null one) binds a text.
//
// A connection belongs to the thread that opened it. Another thread asks for
// its own with ForCurrentThread(). Every failure throws CADOException.
//
// Transactions: BeginTransaction/CommitTransaction/RollbackTransaction, or
// BEGIN (START TRANSACTION), COMMIT and ROLLBACK through Execute. On the
// embedded file a transaction takes the write lock when it begins (a plain
// BEGIN becomes BEGIN IMMEDIATE; BEGIN DEFERRED stays as written), so a second
// writer waits for the first instead of failing half-way.
//
// A server connection that breaks (server restarted, connection dropped) is
// noticed: by the failing statement, or before a statement or IsOpen() after
// kIdleCheckMs without traffic. The next statement makes a new connection and
// runs. A transaction that was open is gone with the connection: its further
// statements and its COMMIT throw, its ROLLBACK ends it.
class AWPLATFORM_EXPORT CADODatabase
{
public:
    enum class Backend { None, Embedded, Odbc };

    CADODatabase();
    ~CADODatabase();
    CADODatabase(const CADODatabase &) = delete;
    CADODatabase &operator=(const CADODatabase &) = delete;

    // "Provider=SQLite;Data Source=" + the data folder's "AWDDb.sqlite".
    static QString EmbeddedConnectionText();
    // The connection text the profile asks for (Database\bEnableMySQL and
    // Database\DataSource).
    static QString ProfileConnectionText(const Profile &profile);
    // The program has begun to end: from now on a statement that finds the
    // embedded database locked by another program (or connection) waits a
    // moment (0.2 s) at most instead of the busy time-out, and so does one
    // already waiting. Process-wide, for good. It only sets a flag, so a
    // signal handler may call it.
    static void EndLockWaits();

    void SetConnectionString(const QString &connectionText);
    QString GetConnectionString() const;

    // Opens the connection (an empty text keeps the one set before); closes a
    // connection that is already open first. The calling thread owns it.
    void Open(const QString &connectionText = QString(), const QString &user = QString(),
              const QString &password = QString());
    // Open and, for a server connection, connected: on the owning thread a
    // connection idle for kIdleCheckMs is checked, and a broken one made anew.
    bool IsOpen();
    void Close();
    Backend GetBackend() const;

    // Runs one statement; returns the number of rows it changed (-1 when the
    // driver does not know).
    int Execute(const QString &sql, const QVariantList &params = {});
    // Runs one statement once for each list of values, as Execute would, in
    // the order given; returns the rows changed by all runs. The embedded
    // file prepares the statement once, which makes many inserts of one shape
    // (within one transaction) several times faster. A failing run throws
    // and leaves the runs after it undone.
    int ExecuteRepeated(const QString &sql, const QList<QVariantList> &runs);

    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();

    // A server connection without traffic for this long is checked before it
    // is used (a server restarted meanwhile, an idle connection it dropped).
    static constexpr int kIdleCheckMs = 1000;

    // This connection on its own thread; on any other thread a connection of
    // that thread with the same connection text, opened on first use and
    // closed when the thread ends.
    CADODatabase &ForCurrentThread();

private:
    friend class CADORecordset;

    std::unique_ptr<CADODatabasePrivate> d;
};

