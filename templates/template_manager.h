#pragma once

#include "templates/template_store.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QStyledItemDelegate>
#include <QWidget>

class ApplyRun;
class QMenu;
class QThreadPool;
class QTimer;
class QTreeView;

// One template of the manager's list with its timer and its run state.
struct ManagerRow
{
    TemplateListRow data;
    int timerId = 0;              // from a process-wide counter, never reused
    QTimer *timer = nullptr;
    QDateTime fireAt;             // what the timer was armed for
    QDateTime decidedDue;         // the latest due time a firing stood for
    QString nextText;             // "Next Run Time"
    int runs = 0;                 // runs in progress: busy while above 0
    int done = 0;                 // jobs of the latest run that ended
    int total = 0;
    QString result;               // "...", "Complete", "Cancel"
    bool Busy() const { return runs > 0; }
};

// The list: Template Name, Creator, Create Date, Activity Status, Next Run
// Time, Status (progress, drawn by ProgressDelegate), Result.
class TemplateListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Name, Creator, CreateDate, Activity, NextRun, Status, Result, ColumnCount };
    // Under Qt::UserRole column Status gives the progress in percent, or -1.
    static constexpr int ProgressRole = Qt::UserRole + 1;

    explicit TemplateListModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QList<ManagerRow> &Rows() { return m_rows; }
    const QList<ManagerRow> &Rows() const { return m_rows; }
    void SetRows(const QList<ManagerRow> &rows);
    void RowChanged(int row);
    void RemoveRow(int row);
    void AppendRow(const ManagerRow &row);
    int RowOfName(const QString &name) const;
    int RowOfTimer(int timerId) const;

private:
    QList<ManagerRow> m_rows;
};

// Draws the Status column's progress bar with its percentage.
class ProgressDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The template manager: the window of the library's one template kind. It
// lists the templates, carries their schedule timers (runs happen while
// the window exists, shown or not) and runs, deletes, exports and imports
// them from its context menu, which a guest does not get.
class CTemplateManagerDlg : public QWidget
{
    Q_OBJECT
public:
    explicit CTemplateManagerDlg(QWidget *parent = nullptr);
    ~CTemplateManagerDlg() override;

    // Rebuilds the list from TempletTable and arms every row's timer.
    void Refresh();
    // Arms the row's timer for the next occurrence of its run time and
    // writes its "Next Run Time".
    void ArmTimer(int row, bool rearm);
    // What a row's timer does when it fires (tests call it on a set clock).
    void OnTimer(int timerId);
    // Runs the row's template now.
    void RunTemplate(int row);

    // The context menu's commands.
    void NewTemplate();
    void EditSelected();
    // After the editor saved: the row of `loadedName` (a new row when it is
    // empty or listed no more) takes the template's fields and its timer is
    // armed again.
    void TemplateSaved(const QString &loadedName, const TemplateRecord &record);
    void DeleteSelected();
    void RunSelected();
    void ExportTemplates();
    void ImportTemplates();
    // The export and import once the file is chosen.
    bool ExportTo(const QString &path);
    bool ImportFrom(const QString &path);
    // The context menu for the current selection; null for a guest.
    QMenu *MakeContextMenu();

    TemplateListModel *Model() const { return m_model; }
    QTreeView *View() const { return m_view; }
    QThreadPool *Pool() const { return m_pool; }
    // Selects exactly these rows.
    void SelectRows(const QList<int> &rows);
    QList<int> SelectedRows() const;

    // Worker threads of the apply pool.
    static constexpr int kMaxApplyThreads = 16;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ClearRows();
    void RunFinished(ApplyRun *run, int failed, int total);
    void RecordRunEnd(int row);
    void RunProgressed(ApplyRun *run, int done, int total);
    void Cancel(int row, const QString &reason);
    void ShowContextMenu(const QPoint &position);

    TemplateListModel *m_model;
    QTreeView *m_view;
    QThreadPool *m_pool;
};

// The manager the library's kind shows (null before the kind's Create).
CTemplateManagerDlg *TemplateManager();
void SetTemplateManager(CTemplateManagerDlg *manager);
