#include "platform/ado_database.h"
#include "platform/ado_database_p.h"

#include "platform/ado_odbc.h"
#include "platform/ado_sqlite.h"
#include "platform/app_paths.h"
#include "platform/profile.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QThreadStorage>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

const char kSqliteDriver[] = "QSQLITE";
const char kOdbcDriver[] = "QODBC";
const char kSqliteProvider[] = "SQLite";
const char kSqliteInMemory[] = ":memory:";
// How long an embedded writer waits for another connection's write to end.
const int kBusyTimeoutMs = 5000;
const int kBusyRetryMs = 10;
// SQLite's result codes for a file another connection holds.
const char kSqliteBusy[] = "5";
const char kSqliteLocked[] = "6";
// MariaDB's "Table doesn't exist" and its ODBC state.
const char kMariaDbNoSuchTable[] = "1146";
const char kOdbcStateNoSuchTable[] = "42S02";
// A broken server connection: ODBC's class of connection errors, and the
// MariaDB client's "can't connect" (local, TCP), "server has gone away",
// "lost connection during query" and "lost connection at reading".
const char kOdbcConnectionErrorClass[] = "08";
const int kMariaDbConnectionErrors[] = {2002, 2003, 2006, 2013, 2055};
// How long a new server connection may take before it counts as failed.
const int kServerLoginTimeoutSeconds = 10;
const char kConnectionCheck[] = "SELECT 1";
// The savepoint that lets a change meant for one row be undone.
const char kOneRowSavepoint[] = "aw_one_row";

QAtomicInteger<quint64> g_nextConnection{1};

QString ErrorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unknown database error");
    return text;
}

AdoDriverError FromQtError(const QSqlError &error)
{
    return {ErrorText(error), error.nativeErrorCode(), QString(), true};
}

bool IsMissingTable(const AdoDriverError &error)
{
    return error.nativeCode == QLatin1String(kMariaDbNoSuchTable)
        || error.state == QLatin1String(kOdbcStateNoSuchTable);
}

bool IsConnectionGone(const AdoDriverError &error)
{
    if (error.state.startsWith(QLatin1String(kOdbcConnectionErrorClass)))
        return true;
    bool ok = false;
    const int native = error.nativeCode.toInt(&ok);
    return ok && std::find(std::begin(kMariaDbConnectionErrors), std::end(kMariaDbConnectionErrors), native)
                     != std::end(kMariaDbConnectionErrors);
}

QString LostConnectionText(const QString &driverText)
{
    return QStringLiteral("The connection to the database server broke (%1).").arg(driverText);
}

// For the statement that found the connection broken inside a transaction.
QString LostTransactionText(const QString &driverText)
{
    return QStringLiteral("The connection to the database server broke during a transaction (%1), and the server "
                          "discarded the transaction: nothing of it was saved.")
        .arg(driverText);
}

// For the statements after it, until the transaction is ended.
QString EndedTransactionText()
{
    return QStringLiteral("The transaction was discarded by the server when the connection to it broke: nothing "
                          "of it was saved. Roll it back before going on.");
}

// A BEGIN that does not say which lock it takes.
bool IsPlainBegin(const QString &sql)
{
    static const QRegularExpression plain(QStringLiteral("^\\s*begin(?:\\s+transaction)?\\s*;?\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return plain.match(sql).hasMatch();
}

// CREATE, DROP, ALTER and RENAME may change the set of tables or their columns.
bool ChangesSchema(const QString &sql)
{
    static const QRegularExpression schemaChange(QStringLiteral("^\\s*(create|drop|alter|rename)\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    return schemaChange.match(sql).hasMatch();
}

struct ConnectionPair
{
    QString key;
    QString value;
};

// "Key=Value;Key=Value", a value optionally in double quotes ("" inside
// stands for one quote), so a path may hold a semicolon.
QList<ConnectionPair> ParsePairs(const QString &text)
{
    QList<ConnectionPair> pairs;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        const int eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        ConnectionPair pair{text.mid(i, eq - i).trimmed(), QString()};
        i = eq + 1;
        while (i < n && text.at(i) == QLatin1Char(' '))
            ++i;
        if (i < n && text.at(i) == QLatin1Char('"')) {
            for (++i; i < n; ++i) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        pair.value += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                pair.value += text.at(i);
            }
            const int end = text.indexOf(QLatin1Char(';'), i);
            i = end < 0 ? n : end + 1;
        } else {
            const int end = text.indexOf(QLatin1Char(';'), i);
            pair.value = text.mid(i, (end < 0 ? n : end) - i).trimmed();
            i = end < 0 ? n : end + 1;
        }
        if (!pair.key.isEmpty())
            pairs.append(pair);
    }
    return pairs;
}

QString PairValue(const QList<ConnectionPair> &pairs, const char *key, bool *found = nullptr)
{
    for (const ConnectionPair &p : pairs) {
        if (p.key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return p.value;
        }
    }
    if (found)
        *found = false;
    return QString();
}

struct ConnectionTarget
{
    CADODatabase::Backend backend = CADODatabase::Backend::None;
    QString databaseName;  // the file, or what QODBC makes its connection text of
};

ConnectionTarget ParseConnectionText(const QString &text)
{
    const QList<ConnectionPair> pairs = ParsePairs(text);
    bool hasDsn = false;
    bool hasDriver = false;
    const QString dsn = PairValue(pairs, "dsn", &hasDsn);
    PairValue(pairs, "driver", &hasDriver);
    if (hasDriver)
        return {CADODatabase::Backend::Odbc, text};
    if (hasDsn && !dsn.isEmpty()) {
        // QODBC puts "DSN=" before a database name without a driver key, so it
        // gets the name followed by the other keys.
        QStringList rest{dsn};
        for (const ConnectionPair &p : pairs)
            if (p.key.compare(QLatin1String("dsn"), Qt::CaseInsensitive) != 0)
                rest.append(p.key + QLatin1Char('=') + p.value);
        return {CADODatabase::Backend::Odbc, rest.join(QLatin1Char(';'))};
    }
    const QString provider = PairValue(pairs, "Provider");
    const QString file = PairValue(pairs, "Data Source");
    if (provider.compare(QLatin1String(kSqliteProvider), Qt::CaseInsensitive) == 0 && !file.isEmpty())
        return {CADODatabase::Backend::Embedded, file};
    throw CADOException(QStringLiteral("Unsupported connection text: give \"dsn=NAME\" or "
                                       "\"Provider=SQLite;Data Source=FILE\"."));
}

bool IsIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool IsIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// End of a quoted run that starts at i (MariaDB rules: backslash escapes in
// strings, a doubled quote stands for one).
int QuotedEnd(const QString &sql, int i)
{
    const QChar quote = sql.at(i);
    const int n = sql.size();
    for (int j = i + 1; j < n; ++j) {
        if (sql.at(j) == QLatin1Char('\\') && quote != QLatin1Char('`')) {
            ++j;
            continue;
        }
        if (sql.at(j) == quote) {
            if (j + 1 < n && sql.at(j + 1) == quote) {
                ++j;
                continue;
            }
            return j + 1;
        }
    }
    return n;
}

// End of a comment starting at i, or i when none starts there.
int CommentEnd(const QString &sql, int i)
{
    const int n = sql.size();
    const QChar c = sql.at(i);
    const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
    if ((c == QLatin1Char('-') && next == QLatin1Char('-')) || c == QLatin1Char('#')) {
        const int end = sql.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end + 1;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        const int end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

} // namespace

CADODatabase::CADODatabase() : d(std::make_unique<CADODatabasePrivate>()) {}

CADODatabase::~CADODatabase()
{
    d->Close();
}

void CADODatabase::SetConnectionString(const QString &connectionText)
{
    d->m_connectionText = connectionText;
}

QString CADODatabase::GetConnectionString() const
{
    return d->m_connectionText;
}

void CADODatabase::Open(const QString &connectionText, const QString &user, const QString &password)
{
    d->Open(connectionText, user, password);
}

bool CADODatabase::IsOpen()
{
    return d->IsOpen();
}

void CADODatabase::Close()
{
    d->Close();
}

CADODatabase::Backend CADODatabase::GetBackend() const
{
    return d->m_backend;
}

QString CADODatabase::EmbeddedConnectionText()
{
    QString file = AppPaths::DataFile(QLatin1String(kEmbeddedDatabaseFile));
    if (file.contains(QLatin1Char(';')) || file.contains(QLatin1Char('"')))
        file = QLatin1Char('"') + file.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return QStringLiteral("Provider=%1;Data Source=%2").arg(QLatin1String(kSqliteProvider), file);
}

void CADODatabase::EndLockWaits()
{
    EndSqliteLockWaits();
}

QString CADODatabase::ProfileConnectionText(const Profile &profile)
{
    const QString section = QStringLiteral("Database");
    if (profile.GetProfileInt(section, QStringLiteral("bEnableMySQL"), kDefaultEnableMySQL) == 1) {
        return QStringLiteral("dsn=")
            + profile.GetProfileString(section, QStringLiteral("DataSource"), QLatin1String(kDefaultDataSource));
    }
    return EmbeddedConnectionText();
}

void CADODatabasePrivate::Open(const QString &connectionText, const QString &user, const QString &password)
{
    Close();
    if (!connectionText.isEmpty())
        m_connectionText = connectionText;
    m_user = user;
    m_password = password;
    const ConnectionTarget target = ParseConnectionText(m_connectionText);
    const QString driver = QLatin1String(target.backend == Backend::Embedded ? kSqliteDriver : kOdbcDriver);
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw CADOException(QStringLiteral("The database driver %1 is not installed.").arg(driver));

    // The embedded database holds users and device passwords: its file is
    // the owner's only from creation (SQLite gives its journals the same mode).
    if (target.backend == Backend::Embedded && target.databaseName != QLatin1String(kSqliteInMemory))
        AppPaths::KeepFilePrivate(target.databaseName);
    const QString name = QStringLiteral("aw-db-%1").arg(g_nextConnection.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        db.setDatabaseName(target.databaseName);
        if (target.backend == Backend::Embedded)
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        else
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(kServerLoginTimeoutSeconds));
        if (!user.isEmpty())
            db.setUserName(user);
        if (!password.isEmpty())
            db.setPassword(password);
        if (!db.open()) {
            const QString text = ErrorText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw CADOException(text);
        }
        m_db = db;
    }
    // The time-out's wait, which an ending program cuts short.
    if (target.backend == Backend::Embedded)
        InstallSqliteLockWait(m_db.driver()->handle(), kBusyTimeoutMs);
    m_connectionName = name;
    m_backend = target.backend;
    m_thread = QThread::currentThread();
    try {
        if (m_backend == Backend::Embedded)
            ApplyEmbeddedSettings();
        else
            AfterServerConnect();
    } catch (...) {
        Close();
        throw;
    }
}

bool CADODatabasePrivate::IsOpen()
{
    if (m_backend == Backend::Embedded)
        return m_db.isOpen();
    if (m_backend == Backend::Odbc && QThread::currentThread() == m_thread) {
        CheckConnection();
        QString why;
        if (m_connectionLost)
            Reconnect(&why);
    }
    return m_backend != Backend::None && !m_connectionLost;
}

void CADODatabasePrivate::Close()
{
    if (m_connectionName.isEmpty())
        return;
    m_odbcConnection = nullptr;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    m_backend = Backend::None;
    m_connectionLost = false;
    m_inTransaction = false;
    m_transactionLost = false;
    m_thread = nullptr;
    m_tablesByLowerName.clear();
    m_tableNames.clear();
    m_tableInfo.clear();
}

int CADODatabase::Execute(const QString &sql, const QVariantList &params)
{
    return d->Run(sql, params).rowsAffected;
}

int CADODatabase::ExecuteRepeated(const QString &sql, const QList<QVariantList> &runs)
{
    return d->RunRepeated(sql, runs);
}

void CADODatabase::BeginTransaction()
{
    // The embedded file's write lock is taken at once (see IsPlainBegin).
    Execute(QLatin1String(d->m_backend == Backend::Embedded ? "BEGIN IMMEDIATE" : "START TRANSACTION"));
}

void CADODatabase::CommitTransaction()
{
    Execute(QStringLiteral("COMMIT"));
}

void CADODatabase::RollbackTransaction()
{
    Execute(QStringLiteral("ROLLBACK"));
}

CADODatabase &CADODatabase::ForCurrentThread()
{
    if (QThread::currentThread() == d->m_thread)
        return *this;
    if (d->m_backend == Backend::None)
        throw CADOException(QStringLiteral("The database is not open."));
    // One connection per thread and connection text, closed when the thread
    // ends. Qt's thread storage is emptied while the thread still finishes,
    // before QThread::wait() returns; a thread_local would be destroyed after
    // it, when the QThread object may already be gone.
    struct Clones
    {
        std::vector<std::unique_ptr<CADODatabase>> list;
    };
    static QThreadStorage<Clones *> storage;
    if (!storage.hasLocalData())
        storage.setLocalData(new Clones);
    std::vector<std::unique_ptr<CADODatabase>> &clones = storage.localData()->list;
    for (const std::unique_ptr<CADODatabase> &clone : clones) {
        if (clone->d->m_connectionText == d->m_connectionText && clone->d->m_user == d->m_user) {
            if (clone->d->m_backend == Backend::None)
                clone->Open(d->m_connectionText, d->m_user, d->m_password);
            return *clone;
        }
    }
    auto clone = std::make_unique<CADODatabase>();
    clone->Open(d->m_connectionText, d->m_user, d->m_password);
    clones.push_back(std::move(clone));
    return *clones.back();
}

void CADODatabasePrivate::CheckUsable() const
{
    if (m_backend == Backend::None)
        throw CADOException(QStringLiteral("The database is not open."));
    if (QThread::currentThread() != m_thread)
        throw CADOException(QStringLiteral("The database connection belongs to another thread; "
                                           "this thread needs a connection of its own."));
}

AdoResult CADODatabasePrivate::Run(const QString &sql, const QVariantList &params)
{
    CheckUsable();
    const TransactionStep step = StepOf(sql);
    if (m_backend == Backend::Odbc) {
        CheckConnection();
        if (m_transactionLost)
            return EndLostTransaction(step, sql);
        QString why;
        if (m_connectionLost && !Reconnect(&why))
            throw CADOException(why, sql);
    }
    // A transaction that may write takes the write lock when it begins: one
    // that took it only at its first write could neither wait for another
    // writer (it holds a read snapshot the other is about to change) nor go on.
    const QString written = m_backend == Backend::Embedded && IsPlainBegin(sql)
        ? QStringLiteral("BEGIN IMMEDIATE")
        : sql;
    AdoDriverError error;
    const QString text = NormaliseTableNames(written);
    AdoResult result = RunOnce(text, params, &error);
    if (error.failed && m_backend == Backend::Odbc && IsMissingTable(error)) {
        // Another connection may have made the table since our list was read.
        LoadTableNames();
        const QString again = NormaliseTableNames(written);
        if (again != text)
            result = RunOnce(again, params, &error);
    }
    if (error.failed && m_backend == Backend::Odbc && IsConnectionGone(error)) {
        const bool inTransaction = m_inTransaction;
        MarkConnectionLost();
        // The server discards the work of a connection that broke, which is
        // what a ROLLBACK asks; a COMMIT or ROLLBACK ends the transaction.
        if (step == TransactionStep::Commit || step == TransactionStep::Rollback)
            m_transactionLost = false;
        if (step == TransactionStep::Rollback)
            return {};
        throw CADOException(inTransaction ? LostTransactionText(error.text) : LostConnectionText(error.text), sql);
    }
    if (m_backend == Backend::Odbc)
        m_sinceTraffic.restart();
    if (error.failed)
        throw CADOException(error.text, sql);
    TrackTransaction(step);
    if (ChangesSchema(sql)) {
        m_tableInfo.clear();
        if (m_backend == Backend::Odbc)
            LoadTableNames();
    }
    return result;
}

AdoResult CADODatabasePrivate::RunOnOneRow(const QString &sql, const QVariantList &params)
{
    // MariaDB ignores a savepoint outside a transaction, so without one open
    // the change gets a transaction of its own; SQLite's savepoint opens one.
    const bool ownTransaction = m_backend == Backend::Odbc && !m_inTransaction;
    const QString savepoint = QLatin1String(kOneRowSavepoint);
    Run(ownTransaction ? QStringLiteral("START TRANSACTION") : QStringLiteral("SAVEPOINT ") + savepoint, {});
    auto undo = [&] {
        try {
            if (ownTransaction) {
                Run(QStringLiteral("ROLLBACK"), {});
            } else {
                Run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint, {});
                Run(QStringLiteral("RELEASE SAVEPOINT ") + savepoint, {});
            }
        } catch (const CADOException &) {
            // The failure that brought us here is the one to report.
        }
    };
    AdoResult result;
    try {
        result = Run(sql, params);
    } catch (const CADOException &) {
        undo();
        throw;
    }
    if (result.rowsAffected > 1) {
        undo();
        throw CADOException(QStringLiteral("Too many rows affected: %1 rows hold the same values as the row "
                                           "to change, so it cannot be told apart from them. Nothing was "
                                           "changed; a record set that holds the table's key can change it.")
                                .arg(result.rowsAffected),
                            sql);
    }
    Run(ownTransaction ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT ") + savepoint, {});
    return result;
}

CADODatabasePrivate::TransactionStep CADODatabasePrivate::StepOf(const QString &sql)
{
    static const QRegularExpression begin(
        QStringLiteral("^\\s*(?:begin(?!\\s+not\\s+atomic)|start\\s+transaction)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral("^\\s*(?:commit|end)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rollback(QStringLiteral("^\\s*rollback\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    // ROLLBACK TO a savepoint leaves the transaction open.
    static const QRegularExpression toSavepoint(QStringLiteral("\\bto\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (begin.match(sql).hasMatch())
        return TransactionStep::Begin;
    if (commit.match(sql).hasMatch())
        return TransactionStep::Commit;
    if (rollback.match(sql).hasMatch() && !toSavepoint.match(sql).hasMatch())
        return TransactionStep::Rollback;
    return TransactionStep::None;
}

void CADODatabasePrivate::TrackTransaction(TransactionStep step)
{
    if (step == TransactionStep::Begin)
        m_inTransaction = true;
    else if (step == TransactionStep::Commit || step == TransactionStep::Rollback)
        m_inTransaction = false;
}

// Before a statement on a connection that has been quiet for a while: a
// server restarted meanwhile, or one that dropped the idle connection, would
// otherwise fail the statement although it could run.
void CADODatabasePrivate::CheckConnection()
{
    if (m_connectionLost || m_sinceTraffic.elapsed() < CADODatabase::kIdleCheckMs)
        return;
    AdoDriverError error;
    RunOdbcStatement(m_odbcConnection, QLatin1String(kConnectionCheck), {}, m_utf8Texts, &error);
    if (!error.failed)
        m_sinceTraffic.restart();
    else if (IsConnectionGone(error))
        MarkConnectionLost();
}

void CADODatabasePrivate::MarkConnectionLost()
{
    m_connectionLost = true;
    m_transactionLost = m_transactionLost || m_inTransaction;
    m_inTransaction = false;
}

bool CADODatabasePrivate::Reconnect(QString *why)
{
    m_odbcConnection = nullptr;
    m_db.close();
    if (!m_db.open()) {
        *why = QStringLiteral("The connection to the database server broke, and a new one cannot be made (%1).")
                   .arg(ErrorText(m_db.lastError()));
        return false;
    }
    m_connectionLost = false;
    AfterServerConnect();
    return true;
}

// A statement of a transaction that went with a broken connection: ROLLBACK
// ends it quietly (the server has discarded it), COMMIT ends it with an error,
// anything else fails and leaves it to be ended, so that no part of it runs
// on its own.
AdoResult CADODatabasePrivate::EndLostTransaction(TransactionStep step, const QString &sql)
{
    if (step == TransactionStep::Rollback) {
        m_transactionLost = false;
        return {};
    }
    if (step == TransactionStep::Commit)
        m_transactionLost = false;
    throw CADOException(EndedTransactionText(), sql);
}

AdoResult CADODatabasePrivate::RunOnce(const QString &sql, const QVariantList &params, AdoDriverError *error)
{
    QVariantList values;
    values.reserve(params.size());
    for (const QVariant &value : params)
        values.append(BindValue(value));
    if (m_backend == Backend::Odbc)
        return RunOdbcStatement(m_odbcConnection, sql, values, m_utf8Texts, error);

    *error = AdoDriverError();
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    bool ok = false;
    if (values.isEmpty()) {
        ok = query.exec(sql);
    } else if (query.prepare(sql)) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok) {
        *error = FromQtError(query.lastError());
        return {};
    }
    AdoResult result;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        result.fields.append(record.fieldName(i));
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row.append(query.value(i));
        result.rows.append(row);
    }
    result.rowsAffected = query.numRowsAffected();
    result.lastRowId = query.lastInsertId();
    return result;
}

// A server gets each run as a statement of its own, with Run's care for a
// broken connection; the embedded file runs one prepared statement through
// SQLite itself (plain statements only: transaction steps and schema changes
// take Run's road).
int CADODatabasePrivate::RunRepeated(const QString &sql, const QList<QVariantList> &runs)
{
    int changed = 0;
    if (m_backend != Backend::Embedded || StepOf(sql) != TransactionStep::None || ChangesSchema(sql)) {
        for (const QVariantList &params : runs)
            changed += Run(sql, params).rowsAffected;
        return changed;
    }
    CheckUsable();
    QList<QVariantList> bound;
    bound.reserve(runs.size());
    for (const QVariantList &params : runs) {
        QVariantList values;
        values.reserve(params.size());
        for (const QVariant &value : params)
            values.append(BindValue(value));
        bound.append(std::move(values));
    }
    AdoDriverError error;
    changed = RunSqliteRepeated(m_db.driver()->handle(), NormaliseTableNames(sql), bound, &error);
    if (error.failed)
        throw CADOException(error.text, sql);
    return changed;
}

// Date-times are stored to the second on both back ends; the embedded file
// keeps them as "yyyy-MM-dd HH:mm:ss" text, which sorts and compares in time
// order.
QVariant CADODatabasePrivate::BindValue(const QVariant &value) const
{
    if (value.isNull())
        return QVariant(QMetaType::fromType<QString>());
    const bool embedded = m_backend == Backend::Embedded;
    switch (value.typeId()) {
    case QMetaType::QString:
        // A null QString holds a text all the same (QtSql would bind NULL).
        if (value.toString().isNull())
            return QVariant(QString(QLatin1String("")));
        return value;
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QDateTime: {
        QDateTime time = value.toDateTime();
        if (!time.isValid())
            return QVariant(QMetaType::fromType<QString>());
        time = time.addMSecs(-time.time().msec());
        if (embedded)
            return time.toString(QLatin1String("yyyy-MM-dd HH:mm:ss"));
        return time;
    }
    case QMetaType::QDate:
        if (!value.toDate().isValid())
            return QVariant(QMetaType::fromType<QString>());
        if (embedded)
            return value.toDate().toString(QLatin1String("yyyy-MM-dd"));
        return value;
    default:
        return value;
    }
}

void CADODatabasePrivate::ApplyEmbeddedSettings()
{
    // WAL lets readers on other threads go on while one writer writes;
    // NORMAL synchronisation is safe with WAL and spares a flush per statement.
    // Switching a new file to WAL needs a moment of exclusive access, and
    // SQLite reports a clash there at once instead of through the busy
    // time-out, so two programs opening a new database together retry.
    QElapsedTimer clock;
    clock.start();
    for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
        for (;;) {
            AdoDriverError error;
            RunOnce(QLatin1String(pragma), {}, &error);
            if (!error.failed)
                break;
            const bool busy = error.nativeCode == QLatin1String(kSqliteBusy) ||
                              error.nativeCode == QLatin1String(kSqliteLocked);
            if (!busy || clock.elapsed() > kBusyTimeoutMs)
                throw CADOException(error.text, QLatin1String(pragma));
            QThread::msleep(kBusyRetryMs);
        }
    }
}

void CADODatabasePrivate::AfterServerConnect()
{
    m_odbcConnection = m_db.driver()->handle().value<void *>();
    m_sinceTraffic.start();
    // Texts in UTF-8 are read as sent (see RunOdbcStatement); a data source
    // set to another character set leaves the conversion to the driver.
    m_utf8Texts = false;
    AdoDriverError error;
    const AdoResult charset = RunOnce(QStringLiteral("SELECT @@character_set_results"), {}, &error);
    if (!error.failed && !charset.rows.isEmpty())
        m_utf8Texts = charset.rows.first().at(0).toString().startsWith(QLatin1String("utf8"), Qt::CaseInsensitive);
    LoadTableNames();
}

// MariaDB on Linux tells table names apart by letter case; the statements of
// the suite spell them freely (DeviceTable, devicetable). Every word outside
// strings and comments (a name in backquotes too) that names a table without
// regard to case is put into the schema's spelling. Only letter case changes, and column names and
// aliases ignore it, so nothing but table names is affected.
QString CADODatabasePrivate::NormaliseTableNames(const QString &sql) const
{
    if (m_backend != Backend::Odbc || m_tablesByLowerName.isEmpty())
        return sql;
    QString out;
    out.reserve(sql.size());
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        int end = i;
        if (c == QLatin1Char('`')) {
            // A quoted name is a name all the same.
            end = QuotedEnd(sql, i);
            const QString inner = sql.mid(i + 1, end - i - 2);
            if (end - i >= 2 && sql.at(end - 1) == c && !inner.contains(c)) {
                out += c + SchemaTableName(inner) + c;
                i = end;
                continue;
            }
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            end = QuotedEnd(sql, i);
        } else if ((end = CommentEnd(sql, i)) != i) {
            // copied as it stands
        } else if (IsIdentifierStart(c) || c.isDigit()) {
            end = i + 1;
            while (end < n && IsIdentifierChar(sql.at(end)))
                ++end;
            const QString word = sql.mid(i, end - i);
            out += c.isDigit() ? word : SchemaTableName(word);
            i = end;
            continue;
        } else {
            end = i + 1;
        }
        out += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return out;
}

QString CADODatabasePrivate::SchemaTableName(const QString &name) const
{
    if (m_tableNames.contains(name))
        return name;
    return m_tablesByLowerName.value(name.toLower(), name);
}

void CADODatabasePrivate::LoadTableNames()
{
    m_tablesByLowerName.clear();
    m_tableNames.clear();
    AdoDriverError error;
    const AdoResult result = RunOnce(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES "
                                                    "WHERE TABLE_SCHEMA = DATABASE()"),
                                     {}, &error);
    if (error.failed)
        return;  // not a MariaDB server: names go to it as written
    for (const QVariantList &row : result.rows) {
        const QString name = row.at(0).toString();
        m_tableNames.insert(name);
        m_tablesByLowerName.insert(name.toLower(), name);
    }
}

CADODatabasePrivate::TableInfo CADODatabasePrivate::GetTableInfo(const QString &table)
{
    const QString key = table.toLower();
    auto cached = m_tableInfo.constFind(key);
    if (cached != m_tableInfo.constEnd())
        return *cached;
    TableInfo info = ReadTableInfo(table);
    if (info.columns.isEmpty() && m_backend == Backend::Odbc) {
        LoadTableNames();
        info = ReadTableInfo(table);
    }
    if (info.columns.isEmpty())
        throw CADOException(QStringLiteral("Table '%1' doesn't exist").arg(table));
    m_tableInfo.insert(key, info);
    return info;
}

CADODatabasePrivate::TableInfo CADODatabasePrivate::ReadTableInfo(const QString &table)
{
    TableInfo info;
    info.name = SchemaTableName(table);
    const bool embedded = m_backend == Backend::Embedded;
    const QString sql = embedded
        ? QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid")
        : QStringLiteral("SELECT COLUMN_NAME, COLUMN_KEY, EXTRA, COLLATION_NAME FROM information_schema.COLUMNS "
                         "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION");
    const AdoResult result = Run(sql, {info.name});
    QString keyType;
    for (const QVariantList &row : result.rows) {
        const QString column = row.at(0).toString();
        info.columns.append(column);
        if (embedded) {
            if (row.at(2).toInt() > 0) {
                info.primaryKey.append(column);
                keyType = row.at(1).toString();
            }
        } else {
            if (row.at(1).toString() == QLatin1String("PRI"))
                info.primaryKey.append(column);
            if (row.at(2).toString().contains(QLatin1String("auto_increment"), Qt::CaseInsensitive))
                info.autoColumn = column;
            if (!row.at(3).isNull())
                info.textColumns.insert(column.toLower());
        }
    }
    // An INTEGER PRIMARY KEY is the row's own number, given by SQLite.
    if (embedded && info.primaryKey.size() == 1
        && keyType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
        info.autoColumn = info.primaryKey.first();
    return info;
}

QVariant CADODatabasePrivate::LastInsertId(const AdoResult &insert)
{
    if (m_backend == Backend::Embedded)
        return insert.lastRowId;
    const AdoResult result = Run(QStringLiteral("SELECT LAST_INSERT_ID()"), {});
    return result.rows.isEmpty() ? QVariant() : QVariant(result.rows.first().at(0).toLongLong());
}

QString CADODatabasePrivate::NullSafeEquals() const
{
    return m_backend == Backend::Embedded ? QStringLiteral(" IS ") : QStringLiteral(" <=> ");
}
