#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class CADODatabase;

// The watch lists in the database: EventFolderTable (one row per watch list),
// FolderToDeviceTable (its devices) and FolderToEventTable (its event names).
// Every change is one transaction: after an error nothing has changed.
// Throws CADOException.
class CWatchListStore
{
public:
    explicit CWatchListStore(CADODatabase &db) : m_db(db) {}

    bool Exists(const QString &name);
    // In the order they were stored.
    QStringList Devices(const QString &name);
    QStringList Events(const QString &name);

    // A new watch list made at `created`.
    void Create(const QString &name, const QDateTime &created, const QStringList &devices,
                const QStringList &events);
    // Replaces the devices and event names; the watch list's own row stays.
    void Update(const QString &name, const QStringList &devices, const QStringList &events);
    // The watch list's rows, its devices and event names.
    void Remove(const QString &name);

private:
    QStringList Column(const QString &sql, const QString &name);
    void WriteMembers(const QString &name, const QStringList &devices, const QStringList &events);
    template <typename Work>
    void InTransaction(Work work);

    CADODatabase &m_db;
};
