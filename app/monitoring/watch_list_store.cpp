/*
 * Reads and writes watch lists, whose rows in three tables are tied together by the folderName
 * text. Devices and Events share one reader, Column; Create and Update share WriteMembers, and the
 * three changing methods run their statements through InTransaction. Names and entries go to the
 * database as bound parameters, not as part of the SQL text.
 */
#include "app/monitoring/watch_list_store.h"

#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

// Runs work between begin and commit. An exception from work or from the commit itself leads to a
// rollback and is then passed on to the caller.
template <typename Work>
void CWatchListStore::InTransaction(Work work)
{
    // Outside the try, because a transaction that did not start has nothing to roll back.
    m_db.BeginTransaction();
    try {
        work();
        m_db.CommitTransaction();
    } catch (...) {
        try {
            m_db.RollbackTransaction();
        } catch (...) {
            // The first error is the one to report.
        }
        throw;
    }
}

bool CWatchListStore::Exists(const QString &name)
{
    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM EventFolderTable WHERE folderName=?"), {name});
    return rs.GetFieldValue(0).toInt() > 0;
}

// Collects the first column of the result in row order; no matching rows give an empty list. The
// sql must hold exactly one placeholder, for the name.
QStringList CWatchListStore::Column(const QString &sql, const QString &name)
{
    CADORecordset rs(&m_db);
    rs.Open(sql, {name});
    QStringList values;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString value;
        rs.GetFieldValue(0, value);
        values << value;
    }
    return values;
}

QStringList CWatchListStore::Devices(const QString &name)
{
    return Column(QStringLiteral("SELECT DeviceIP FROM FolderToDeviceTable WHERE folderName=? ORDER BY ID"), name);
}

QStringList CWatchListStore::Events(const QString &name)
{
    return Column(QStringLiteral("SELECT EventName FROM FolderToEventTable WHERE folderName=? ORDER BY ID"), name);
}

// Must be called inside InTransaction, since it issues one INSERT per entry. The readers order by
// ID, so entries come back in the order of these inserts as long as the IDs grow.
void CWatchListStore::WriteMembers(const QString &name, const QStringList &devices, const QStringList &events)
{
    for (const QString &device : devices)
        m_db.Execute(QStringLiteral("INSERT INTO FolderToDeviceTable (folderName, DeviceIP) VALUES (?, ?)"),
                     {name, device});
    for (const QString &event : events)
        m_db.Execute(QStringLiteral("INSERT INTO FolderToEventTable (folderName, EventName) VALUES (?, ?)"),
                     {name, event});
}

void CWatchListStore::Create(const QString &name, const QDateTime &created, const QStringList &devices,
                             const QStringList &events)
{
    InTransaction([&] {
        m_db.Execute(QStringLiteral("INSERT INTO EventFolderTable (folderName, CreateTime) VALUES (?, ?)"),
                     {name, created});
        WriteMembers(name, devices, events);
    });
}

void CWatchListStore::Update(const QString &name, const QStringList &devices, const QStringList &events)
{
    InTransaction([&] {
        // The old members go first: WriteMembers only adds, so without the deletes an entry the
        // user kept would be stored twice.
        m_db.Execute(QStringLiteral("DELETE FROM FolderToDeviceTable WHERE folderName=?"), {name});
        m_db.Execute(QStringLiteral("DELETE FROM FolderToEventTable WHERE folderName=?"), {name});
        WriteMembers(name, devices, events);
    });
}

void CWatchListStore::Remove(const QString &name)
{
    InTransaction([&] {
        m_db.Execute(QStringLiteral("DELETE FROM EventFolderTable WHERE folderName=?"), {name});
        m_db.Execute(QStringLiteral("DELETE FROM FolderToDeviceTable WHERE folderName=?"), {name});
        m_db.Execute(QStringLiteral("DELETE FROM FolderToEventTable WHERE folderName=?"), {name});
    });
}
