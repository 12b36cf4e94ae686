#pragma once

// The members of CADODatabase: the connection and its state, and the steps
// every statement goes through. Only the database layer's own sources
// (ado_database.cpp, ado_recordset.cpp) include this header.

#include "platform/ado_database.h"
#include "platform/ado_result.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class QThread;

class CADODatabasePrivate
{
public:
    using Backend = CADODatabase::Backend;

    void Open(const QString &connectionText, const QString &user, const QString &password);
    bool IsOpen();
    void Close();

    struct TableInfo
    {
        QString name;           // the schema's spelling
        QStringList columns;
        QStringList primaryKey;
        QString autoColumn;     // the column the database numbers itself
        QSet<QString> textColumns;  // MariaDB: lower-case names of the text columns
    };

    // Binds and runs a statement and reads all its rows; throws on failure.
    // Table names are put into the schema's spelling first (ODBC only).
    AdoResult Run(const QString &sql, const QVariantList &params);
    AdoResult RunOnce(const QString &sql, const QVariantList &params, AdoDriverError *error);
    // One statement once per list of values (CADODatabase::ExecuteRepeated).
    int RunRepeated(const QString &sql, const QList<QVariantList> &runs);
    // Runs an UPDATE or DELETE meant for one row; when it changes more, it is
    // undone and CADOException thrown.
    AdoResult RunOnOneRow(const QString &sql, const QVariantList &params);
    QVariant BindValue(const QVariant &value) const;
    void CheckUsable() const;
    void ApplyEmbeddedSettings();
    void AfterServerConnect();

    // What a statement does to the transaction.
    enum class TransactionStep { None, Begin, Commit, Rollback };
    static TransactionStep StepOf(const QString &sql);
    void TrackTransaction(TransactionStep step);

    // The server connection's health (ODBC only).
    void CheckConnection();
    bool Reconnect(QString *why);
    void MarkConnectionLost();
    AdoResult EndLostTransaction(TransactionStep step, const QString &sql);

    QString NormaliseTableNames(const QString &sql) const;
    QString SchemaTableName(const QString &name) const;
    void LoadTableNames();
    TableInfo GetTableInfo(const QString &table);
    TableInfo ReadTableInfo(const QString &table);
    QVariant LastInsertId(const AdoResult &insert);
    QString NullSafeEquals() const;

    QString m_connectionText;
    QString m_user;
    QString m_password;
    QString m_connectionName;
    QSqlDatabase m_db;
    void *m_odbcConnection = nullptr;  // QODBC's SQLHDBC
    bool m_utf8Texts = false;          // the server sends texts in UTF-8
    Backend m_backend = Backend::None;
    bool m_connectionLost = false;     // the next statement connects anew
    bool m_inTransaction = false;
    bool m_transactionLost = false;    // went with the connection; not ended yet
    QElapsedTimer m_sinceTraffic;
    QThread *m_thread = nullptr;
    // ODBC: lower-case name -> schema spelling of every table and view.
    QHash<QString, QString> m_tablesByLowerName;
    QSet<QString> m_tableNames;
    QHash<QString, TableInfo> m_tableInfo;
};
