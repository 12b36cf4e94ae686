#pragma once

#include "app/models/page_cache.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QVariantList>

class CADODatabase;

// Which recorded events a list shows.
struct EventFilter
{
    enum class Scope { All, Kind, WatchList, Search };
    Scope scope = Scope::All;
    int kind = -1;        // Kind, Search: the definition's EventType; -1 any
    int level = -1;       // Search: the definition's EventLevel; -1 any
    QString watchList;    // WatchList: its name
    QDateTime from;       // Search: events at or after `from` and before `until`
    QDateTime until;
    QString source;       // Search: the device's address; empty for any

    // A watch list's empty device list or empty event-name list sets no
    // condition, for the whole list and for events that arrive later alike.
    static EventFilter ForWatchList(const QString &name);
    static EventFilter ForKind(int kind);
};

// The recorded events (EventInformationTable) with their definitions' kind
// and level (EventTable), newest first, for a list that may show a million
// of them: the model counts the rows once, offers them a page at a time as
// the list scrolls down (canFetchMore/fetchMore, so the list lays out only
// what was offered) and reads them a page at a time as the list shows them,
// keeping a bounded number of pages. Events whose name has no definition are
// left out. Events stored after the load come in at the top by
// InsertNewer(), under the same filter.
//
// Every call that reads or writes the database throws CADOException.
class CEventListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { kReadColumn, kName, kType, kLevel, kDateTime, kSource, kDescription, kContent, kColumnCount };
    enum Role { IdRole = Qt::UserRole + 1, ReadFlagRole };
    static constexpr int kPageSize = 256;
    static constexpr int kMaxPages = 64;

    explicit CEventListModel(CADODatabase *database, QObject *parent = nullptr);

    // Shows the events the filter lets through; the model is empty after a
    // failure.
    void Load(const EventFilter &filter);
    const EventFilter &Filter() const { return m_filter; }
    // Loads again under the current filter.
    void Reload() { Load(m_filter); }
    // The number of events the last load found (offered or not yet).
    int TotalCount() const { return m_total; }
    // Puts the events stored since the last load or insertion that the filter
    // lets through at the top; returns how many.
    int InsertNewer();

    // The event ID of a row, or 0.
    qint64 EventId(int row) const;
    // Marks the row's event read (1) or unread (0) in the database and in
    // the list; a row whose event is gone changes only in the list.
    void SetReadFlag(int row, int flag);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The pictures of an unread and a read event.
    static QIcon UnreadIcon();
    static QIcon ReadIcon();

signals:
    // A page could not be read; its rows show empty.
    void ReadFailed(const QString &errorText) const;

private:
    struct Row
    {
        qint64 id = 0;
        QString name;
        QString dateTime;
        QString source;
        QString description;
        QString content;
        int readFlag = 0;
    };
    struct Definition
    {
        int kind = -1;
        int level = -1;
    };

    QString Condition(QVariantList &values, bool byTime) const;
    QList<Row> ReadRows(const QString &bounds, QVariantList values, const QString &tail,
                        const QVariantList &tailValues = {}) const;
    QList<Row> *Page(int page) const;
    Row *RowAt(int row) const;
    void ReadDefinitions();
    qint64 NewestId() const;

    CADODatabase *m_database;
    EventFilter m_filter;
    int m_total = 0;
    int m_offered = 0;        // of m_total, the rows the list has been given
    qint64 m_lastId = 0;      // the newest event the list has looked at
    qint64 m_pagedUpTo = 0;   // the pages hold events up to this ID
    QList<Row> m_head;        // inserted since the load, newest first
    QHash<QString, Definition> m_definitions;   // by lower-case name
    mutable CPageCache<Row> m_pages{kMaxPages};
};
