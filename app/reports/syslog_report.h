#pragma once

#include "app/models/page_cache.h"
#include "app/reports/report_view.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QIcon>
#include <QList>

class CADODatabase;
class QTableView;

// One shown SysLogTable row.
struct SysLogRow
{
    int facility = 0;
    int priority = 0;
    QDateTime time;
    QString sender;
    QString message;
};

// The rows of SysLogTable in ID order: the rows counted at the last reload,
// read a page at a time when shown, then the rows each addition read by ID.
// Rows from the count before the last addition up to the count after it
// carry the new-row mark.
class CSysLogModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Role of column 0: 1 for a row of the last addition, else 0.
    static constexpr int kMarkRole = Qt::UserRole + 1;
    static constexpr int kPageRows = 500;

    explicit CSysLogModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Counts the table anew and forgets every row read; throws CADOException.
    void Reload(CADODatabase *db);
    // Appends the row of `id` when there is one; throws CADOException.
    void AppendRow(CADODatabase *db, int id);
    // Marks the rows from `before` up to `after`.
    void Mark(int before, int after);

    int CountBefore() const { return m_countBefore; }
    int CountAfter() const { return m_countAfter; }
    // The text of the last error a page read met; empty when none.
    QString TakePageError();

signals:
    void PageFailed();

private:
    const SysLogRow *Row(int row) const;

    CADODatabase *m_db = nullptr;
    int m_base = 0;
    int m_firstId = 0;
    bool m_dense = false;   // the counted rows hold every ID from m_firstId on
    QList<SysLogRow> m_added;
    mutable CPageCache<SysLogRow> m_pages{40};
    mutable QString m_pageError;
    int m_countBefore = 0;
    int m_countAfter = 0;
    QIcon m_seen;
    QIcon m_new;
};

// The system log report (CReportSysLogView): what the program's system-log
// receiver stored, in arrival order. Each switch to it reloads the table; a
// new row's notice (WM_SYSLOG_ROW: its ID and the count the receiver expects
// the list to show before it) adds that row when the counts agree and
// reloads otherwise; the rows of the last addition carry the new-row icon.
class CReportSysLogView : public CReportView
{
    Q_OBJECT
public:
    CReportSysLogView(CReportHost &host, QWidget *parent = nullptr);

    void OnInitialUpdate() override;
    qintptr OnViewMessage(const WindowMessage &message) override;

    CSysLogModel *Model() const { return m_model; }
    QTableView *List() const { return m_list; }

    // The full reload a switch asks for.
    void Reload();
    // A new row's notice.
    void OnNewRow(int id, int expectedBefore);

private:
    void ShowPageError();

    CSysLogModel *m_model;
    QTableView *m_list;
};
