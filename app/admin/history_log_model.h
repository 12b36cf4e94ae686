#pragma once

#include "app/models/page_cache.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

class CADODatabase;

// The rows of HistoryTable, newest first, for a list that may show a million
// of them: the model counts the rows once and reads them a page at a time
// as the list shows them, keeping a bounded number of pages. What it shows
// is fixed when it loads (rows added later wait for the next load).
class CHistoryLogModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { kCategory, kUser, kDateTime, kAction, kColumnCount };
    static constexpr int kPageSize = 256;
    static constexpr int kMaxPages = 64;

    explicit CHistoryLogModel(CADODatabase *database, QObject *parent = nullptr);

    // Every row (both bounds invalid), or the rows written at or after
    // `from` and before `until`. Throws CADOException; the model is then
    // empty.
    void Load(const QDateTime &from = QDateTime(), const QDateTime &until = QDateTime());
    // The number of rows the last Load found.
    int TotalCount() const { return m_total; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A page could not be read; its rows show empty.
    void ReadFailed(const QString &errorText) const;

private:
    using Row = QList<QString>;
    const QList<Row> *Page(int page) const;
    QList<Row> ReadPage(int page) const;
    QString Filter() const;
    QVariantList FilterValues() const;

    CADODatabase *m_database;
    QDateTime m_from;
    QDateTime m_until;
    int m_total = 0;
    qint64 m_lastId = 0;   // the newest row when loaded: later rows are left out
    mutable CPageCache<Row> m_pages{kMaxPages};
};
