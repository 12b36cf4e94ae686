/*
 * Shows the stored templates in a list, applies them to their devices on schedule or on request,
 * and lets the user create, edit, delete, export and import them. Refresh builds the rows from the
 * database and ArmTimer gives a row its single-shot timer; a firing goes through OnTimer to
 * RunTemplate, whose ApplyRun reports back by signals. Timers find their row by id and runs by
 * template name, because row numbers shift. Rows are changed in place through the model, so
 * RowChanged has to follow before the view redraws.
 */
#include "templates/template_manager.h"

#include "common/controls/modal_seam.h"
#include "common/controls/window_look.h"
#include "platform/ado_exception.h"
#include "platform/message_window.h"
#include "templates/moldwork_state.h"
#include "templates/template_apply.h"
#include "templates/template_editor.h"
#include "templates/template_files.h"
#include "templates/template_schedule.h"
#include "templates/template_text.h"
#include "templates/template_transfer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>

namespace {

using TemplateText::Tr;

// Ids start at 1 and go up with each call. Refresh gives its rebuilt rows new ones, so an id from
// before finds no row in RowOfTimer.
int NextTimerId()
{
    static int counter = 0;
    return ++counter;
}

// 16 x 16: a sheet for a template without a schedule, a sheet with a clock
// for one with a schedule.
QIcon TemplateIcon(bool scheduled)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(2.5, 1.5, 10, 13));
    // Three lines of text at y = 4, 7 and 10; the added half puts the pen on the middle of a pixel
    // row.
    for (int y = 4; y <= 10; y += 3)
        painter.drawLine(QPointF(4.5, y + 0.5), QPointF(10.5, y + 0.5));
    if (scheduled) {
        painter.setBrush(QColor(40, 120, 200));
        painter.setPen(QColor(20, 60, 120));
        painter.drawEllipse(QRectF(7, 7, 8.5, 8.5));
        painter.setPen(QPen(Qt::white, 1.2));
        // Both hands start at the clock's centre, 7 + 8.5 / 2 = 11.25.
        painter.drawLine(QPointF(11.25, 11.25), QPointF(11.25, 8.5));
        painter.drawLine(QPointF(11.25, 11.25), QPointF(13.5, 11.25));
    }
    return QIcon(pixmap);
}

// Not owned here. The manager's destructor clears it, so TemplateManager() gives null afterwards
// rather than a dangling pointer.
CTemplateManagerDlg *g_manager = nullptr;

} // namespace

CTemplateManagerDlg *TemplateManager()
{
    return g_manager;
}

void SetTemplateManager(CTemplateManagerDlg *manager)
{
    g_manager = manager;
}

// ---------------------------------------------------------------- the list

int TemplateListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children for the tree view to
    // open.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TemplateListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TemplateListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const ManagerRow &row = m_rows.at(index.row());
    const bool scheduled = row.data.schedule.runStatus != kRunDisabled;
    if (role == Qt::DecorationRole && index.column() == Name) {
        // The icons are drawn once, on first use, because a QPixmap needs the running application
        // object.
        static const QIcon on = TemplateIcon(true);
        static const QIcon off = TemplateIcon(false);
        return scheduled ? on : off;
    }
    // The test of total comes before the division, so a row without devices cannot divide by zero.
    // Whole numbers are used: 3 of 8 devices give 300 / 8 = 37. The value -1 tells
    // ProgressDelegate to draw no bar.
    if (role == ProgressRole && index.column() == Status)
        return row.Busy() && row.total > 0 ? row.done * 100 / row.total : -1;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case Name:
        return row.data.name;
    case Creator:
        return row.data.creator;
    case CreateDate:
        return row.data.creatTime.toString(QStringLiteral("yyyy/MM/dd"));
    case Activity:
        return scheduled ? Tr("Enabled") : Tr("Disabled");
    case NextRun:
        return row.nextText;
    case Status:
        return row.Busy() && row.total > 0 ? QStringLiteral("%1%").arg(row.done * 100 / row.total) : QString();
    case Result:
        return row.result;
    default:
        return QVariant();
    }
}

QVariant TemplateListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // Looked up by column number, so the order here must follow the column enumeration that data()
    // switches on.
    static const char *const kTitles[ColumnCount] = {"Template Name", "Creator",      "Create Date", "Activity Status",
                                                     "Next Run Time", "Status", "Result"};
    return section >= 0 && section < ColumnCount ? Tr(kTitles[section]) : QVariant();
}

// The old rows are dropped together with their timer pointers, and the timers are not deleted
// here: ClearRows has to run first, as in Refresh. The reset also ends the view's selection.
void TemplateListModel::SetRows(const QList<ManagerRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void TemplateListModel::AppendRow(const ManagerRow &row)
{
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size()));
    m_rows << row;
    endInsertRows();
}

void TemplateListModel::RowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// The row's timer is the caller's to delete beforehand; afterwards nothing in the list points to
// it.
void TemplateListModel::RemoveRow(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

// An exact, case-sensitive match; -1 when no row has the name. Runs in progress use this to find
// their row again.
int TemplateListModel::RowOfName(const QString &name) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).data.name == name)
            return i;
    }
    return -1;
}

int TemplateListModel::RowOfTimer(int timerId) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).timerId == timerId)
            return i;
    }
    return -1;
}

void ProgressDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int percent = index.data(TemplateListModel::ProgressRole).toInt();
    // Both tests are needed: in other columns ProgressRole gives an invalid value, which toInt
    // turns into 0 and not into a negative number.
    if (index.column() != TemplateListModel::Status || percent < 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    DrawProgressCell(painter, option, percent);
}

// ------------------------------------------------------------- the manager

CTemplateManagerDlg::CTemplateManagerDlg(QWidget *parent)
    : QWidget(parent), m_model(new TemplateListModel(this)), m_view(new QTreeView(this)),
      m_pool(new QThreadPool(this))
{
    setObjectName(QStringLiteral("templateManager"));
    // One pool serves the runs of all templates, so the limit holds for them together and not for
    // each run.
    m_pool->setMaxThreadCount(kMaxApplyThreads);
    m_view->setObjectName(QStringLiteral("templateList"));
    m_view->setModel(m_model);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setItemDelegateForColumn(TemplateListModel::Status, new ProgressDelegate(m_view));
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Base, QColor(153, 202, 211));
    palette.setColor(QPalette::AlternateBase, QColor(153, 202, 211));
    m_view->setPalette(palette);
    // One width per column: a column added to the model needs an entry here, or the loop reads
    // past the end.
    static const int kWidths[] = {150, 100, 130, 120, 130, 160, 80};
    for (int column = 0; column < TemplateListModel::ColumnCount; ++column)
        m_view->setColumnWidth(column, kWidths[column]);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, &CTemplateManagerDlg::ShowContextMenu);
    // Loads the rows and arms their timers at once, so the database must already be set in
    // ModuleState; without it the list stays empty until a later Refresh.
    Refresh();
}

CTemplateManagerDlg::~CTemplateManagerDlg()
{
    // Jobs still running report to their runs: they end before the runs go.
    m_pool->waitForDone();
    ClearRows();
    // If another manager has been registered meanwhile, it stays registered.
    if (g_manager == this)
        g_manager = nullptr;
}

// There is no layout, so the view is fitted to the widget by hand.
void CTemplateManagerDlg::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(0, 0, event->size().width(), event->size().height());
}

// Deletes the timers but leaves the rows in place. Copies of a row share its timer pointer, so a
// copy taken before this call must not use its timer afterwards.
void CTemplateManagerDlg::ClearRows()
{
    for (ManagerRow &row : m_model->Rows()) {
        delete row.timer;
        row.timer = nullptr;
    }
}

// Rebuilds the list from the database. What the database does not hold, namely run counts, results
// and decided due times, is carried over by template name; timers and their ids are made anew.
void CTemplateManagerDlg::Refresh()
{
    // Runs in progress keep their state under the template's name.
    QHash<QString, ManagerRow> running;
    // A due time already decided stays decided for the rebuilt row.
    QHash<QString, QDateTime> decided;
    for (const ManagerRow &row : m_model->Rows()) {
        if (row.Busy() || !row.result.isEmpty())
            running.insert(row.data.name, row);
        decided.insert(row.data.name, row.decidedDue);
    }
    // The timers go before the rows, which hold the last pointers to them. The list is then
    // emptied first, so it stays empty when there is no database or reading fails.
    ClearRows();
    m_model->SetRows({});
    CADODatabase *database = ModuleState().database;
    if (!database)
        return;
    QList<TemplateListRow> rows;
    try {
        rows = TemplateStore(database).Rows();
    } catch (const CADOException &error) {
        ModalSeam::Error(this, error.GetErrorText());
    }
    QList<ManagerRow> list;
    for (const TemplateListRow &data : std::as_const(rows)) {
        ManagerRow row;
        if (running.contains(data.name)) {
            const ManagerRow &before = running.value(data.name);
            // The fields are taken one by one because the saved copy also holds a pointer to a
            // timer that ClearRows has deleted.
            row.runs = before.runs;
            row.done = before.done;
            row.total = before.total;
            row.result = before.result;
        }
        row.data = data;
        row.decidedDue = decided.value(data.name);
        row.timerId = NextTimerId();
        list << row;
    }
    m_model->SetRows(list);
    // Arming waits until the rows are in the model, since ArmTimer stores the timer in the model's
    // own row and not in this local list.
    for (int i = 0; i < list.size(); ++i)
        ArmTimer(i, false);
}

// Starts the row's timer for the next moment TemplateSchedule::Arm gives, creating the timer on
// first use. It also sends RowChanged, so callers that changed the row need not do so. An index
// outside the list is ignored.
void CTemplateManagerDlg::ArmTimer(int rowIndex, bool rearm)
{
    if (rowIndex < 0 || rowIndex >= m_model->Rows().size())
        return;
    ManagerRow &row = m_model->Rows()[rowIndex];
    if (rearm && row.timer)
        row.timer->stop();
    const QDateTime now = MoldworkClock::Now();
    // A timer that fired early comes before the due time it stood for:
    // arming from that due time looks past it, never at it again.
    const QDateTime from = row.decidedDue.isValid() && row.decidedDue > now ? row.decidedDue : now;
    const TemplateSchedule::Arming arming = TemplateSchedule::Arm(row.data.schedule, from);
    if (!row.timer) {
        row.timer = new QTimer(this);
        row.timer->setSingleShot(true);
        row.timer->setTimerType(Qt::PreciseTimer);
        // The id is captured and not the row number, which another row's removal would make wrong.
        const int id = row.timerId;
        connect(row.timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    // The wait is counted from the real time, even when the search started from a later due time.
    row.timer->start(int(now.msecsTo(arming.fireAt)));
    row.fireAt = arming.fireAt;
    // When Arm gives no text, the one already shown stays.
    if (arming.nextText)
        row.nextText = *arming.nextText;
    m_model->RowChanged(rowIndex);
}

void CTemplateManagerDlg::OnTimer(int timerId)
{
    const int rowIndex = m_model->RowOfTimer(timerId);
    if (rowIndex < 0)
        return;
    const QDateTime now = MoldworkClock::Now();
    ManagerRow &row = m_model->Rows()[rowIndex];
    // Both are copied before ArmTimer, which overwrites row.fireAt with the next time; ShouldRun
    // below has to judge the time that has just fired.
    const QDateTime fireAt = row.fireAt;
    const ScheduleFields schedule = row.data.schedule;
    // The due time is recorded as decided before the re-arm, which then
    // arms past it: a firing that came early cannot arm a second firing
    // for the same due time.
    row.decidedDue = fireAt;
    // Re-arming before the run keeps the schedule going even if RunTemplate cancels or stops to
    // show a message.
    ArmTimer(rowIndex, true);
    // A scheduled run does not wait for a run in progress.
    if (TemplateSchedule::ShouldRun(schedule, fireAt, now))
        RunTemplate(rowIndex);
}

// Marks the row and writes the log line for a run that never started; it does not stop runs in
// progress. The row index must be valid.
void CTemplateManagerDlg::Cancel(int rowIndex, const QString &reason)
{
    m_model->Rows()[rowIndex].result = Tr("Cancel");
    m_model->RowChanged(rowIndex);
    PostLogLine(kCopyDataErrorLine, QStringLiteral(": Multi-Config operation cancel --- ") + reason);
}

// Starts a run once there is a configuration file with content and at least one target device;
// otherwise the row is marked cancelled and no ApplyRun is made. Busy is not tested here:
// RunSelected does that for the user, while the timer may start a run beside one in progress,
// which is why the row counts its runs.
void CTemplateManagerDlg::RunTemplate(int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= m_model->Rows().size())
        return;
    const TemplateListRow data = m_model->Rows().at(rowIndex).data;
    QFile file(data.configFilePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        Cancel(rowIndex, QStringLiteral("No configuration need to set to AP(s)"));
        return;
    }
    file.close();
    // Stays empty without a database or after a failed read, and the test below then cancels the
    // run.
    QList<ApplyTarget> targets;
    if (ModuleState().database) {
        try {
            targets = TemplateStore(ModuleState().database).Targets(data.name, data.deviceType);
        } catch (const CADOException &error) {
            ModalSeam::Error(this, error.GetErrorText());
        }
    }
    if (targets.isEmpty()) {
        Cancel(rowIndex, QStringLiteral("There is no Device has been selected"));
        return;
    }
    auto *run = new ApplyRun(data.name, data.configFilePath, targets,
                             ResolveApplyPlugins(ModuleState().pluginModules), m_pool, this);
    // The signals are connected, and the row below is set up, before Start, so that an early
    // report is neither missed nor overwritten by the starting values.
    connect(run, &ApplyRun::Progressed, this, [this, run](int done, int total) { RunProgressed(run, done, total); });
    connect(run, &ApplyRun::Finished, this, [this, run](int failed, int total) { RunFinished(run, failed, total); });
    ManagerRow &row = m_model->Rows()[rowIndex];
    ++row.runs;
    row.done = 0;
    row.total = int(targets.size());
    row.result = QStringLiteral("...");
    m_model->RowChanged(rowIndex);
    run->Start();
}

// The row is looked up by name for each report, since the list may have been rebuilt since the run
// started. If the name is gone, the report is dropped.
void CTemplateManagerDlg::RunProgressed(ApplyRun *run, int done, int total)
{
    const int rowIndex = m_model->RowOfName(run->Name());
    if (rowIndex < 0)
        return;
    ManagerRow &row = m_model->Rows()[rowIndex];
    row.done = done;
    row.total = total;
    m_model->RowChanged(rowIndex);
}

void CTemplateManagerDlg::RunFinished(ApplyRun *run, int failed, int total)
{
    const int rowIndex = m_model->RowOfName(run->Name());
    if (rowIndex >= 0) {
        ManagerRow &row = m_model->Rows()[rowIndex];
        // The floor of 0 covers a row that holds no count for this run. The row stays busy while
        // other runs of the template are still counted.
        row.runs = std::max(0, row.runs - 1);
        row.result = failed ? Tr("Complete (%1 of %2 failed)").arg(failed).arg(total) : Tr("Complete");
        RecordRunEnd(rowIndex);
        m_model->RowChanged(rowIndex);
    }
    // The log line is written even when the row is gone, so the run's end is still recorded.
    PostLogLine(failed ? kCopyDataErrorLine : kCopyDataInfoLine,
                QStringLiteral(": Multi-Config %1 Operation complete!").arg(run->Name())
                    + (failed ? Tr(" %1 of %2 device(s) failed or had no plug-in.").arg(failed).arg(total)
                              : QString()));
    // This is called from the run's own signal, so deleting it at once would destroy an object
    // still in use; deleteLater waits for the event loop.
    run->deleteLater();
}

void CTemplateManagerDlg::RecordRunEnd(int rowIndex)
{
    ManagerRow &row = m_model->Rows()[rowIndex];
    // An interval counts its days from the last run time the editor saved:
    // a run's end there would start the count again and run it the next
    // day. Its last run time stays that anchor.
    if (row.data.schedule.runStatus == kRunInterval || !ModuleState().database)
        return;
    const QDateTime end = MoldworkClock::Now();
    try {
        TemplateStore(ModuleState().database).SetLastRunTime(row.data.name, end);
    } catch (const CADOException &error) {
        ModalSeam::Error(this, error.GetErrorText());
        return;
    }
    // Set only after the database took the value, so a failed write leaves the row with its old
    // time. The timer is not re-armed here.
    row.data.schedule.lastRunTime = end;
}

QList<int> CTemplateManagerDlg::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_view->selectionModel()->selectedRows())
        rows << index.row();
    // The selection comes in no set order; sorting makes runs and exports follow the list from top
    // to bottom.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CTemplateManagerDlg::SelectRows(const QList<int> &rows)
{
    m_view->clearSelection();
    // The Rows flag selects whole rows, which SelectedRows relies on: selectedRows() leaves out a
    // row with just some of its cells selected.
    for (int row : rows)
        m_view->selectionModel()->select(m_model->index(row, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void CTemplateManagerDlg::DeleteSelected()
{
    if (!ModalSeam::AskYesNo(this, Tr("Are you sure to delete the selected templates ?")))
        return;
    // Names are collected first because each removal shifts the numbers of the rows below it.
    const QStringList names = [this] {
        QStringList list;
        for (int row : SelectedRows())
            list << m_model->Rows().at(row).data.name;
        return list;
    }();
    for (const QString &name : names) {
        const int rowIndex = m_model->RowOfName(name);
        if (rowIndex < 0)
            continue;
        // A busy template ends the whole deletion: those handled before it are gone, those after
        // it stay.
        if (m_model->Rows().at(rowIndex).Busy()) {
            ModalSeam::Information(this, Tr("Template is busy, please wait..."));
            return;
        }
        const QString path = m_model->Rows().at(rowIndex).data.configFilePath;
        try {
            if (ModuleState().database)
                TemplateStore(ModuleState().database).Remove(name);
        } catch (const CADOException &error) {
            // When the database refuses, both the file and the list row stay, so the template is
            // still complete.
            ModalSeam::Error(this, error.GetErrorText());
            continue;
        }
        // The file goes after the rows, and only from the templates folder.
        TemplateFiles::RemoveInside(path);
        // The timer is deleted first, because the model's row holds the pointer to it and
        // RemoveRow deletes no timer.
        delete m_model->Rows()[rowIndex].timer;
        m_model->RemoveRow(rowIndex);
    }
}

// Starts the selected templates in list order. A busy one ends the loop, while those started
// before it go on running.
void CTemplateManagerDlg::RunSelected()
{
    for (int rowIndex : SelectedRows()) {
        if (m_model->Rows().at(rowIndex).Busy()) {
            ModalSeam::Information(this, Tr("Template is busy, please wait..."));
            return;
        }
        RunTemplate(rowIndex);
    }
}

namespace {

// Runs a file dialog through the modal seam; the chosen path or "".
QString ChooseFile(QWidget *parent, QFileDialog::AcceptMode mode)
{
    // The dialog is built by hand, not with QFileDialog's static calls, so that it can run through
    // ModalSeam. Cancelling gives "", and the callers then show their message about an empty file.
    QFileDialog dialog(parent, QString(), QString(),
                       mode == QFileDialog::AcceptSave ? Tr("Config Files (*.MTPL *.mtpl);;All files (*)")
                                                       : Tr("Config Files (*.MTPL *.mtpl);;All Files (*)"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}

} // namespace

void CTemplateManagerDlg::ExportTemplates()
{
    if (SelectedRows().isEmpty()) {
        ModalSeam::Information(this, Tr("No item selected."));
        return;
    }
    QString path = ChooseFile(this, QFileDialog::AcceptSave);
    if (path.isEmpty()) {
        ModalSeam::Information(this, Tr("Empty file is not accepted"));
        return;
    }
    ExportTo(path);
}

// Exports the selected templates to the given path without asking for one. Returns false after
// showing the reason when a configuration file has a faulty line or the target cannot be written.
bool CTemplateManagerDlg::ExportTo(const QString &chosen)
{
    QString path = chosen;
    const QString name = TemplateText::FileNamePart(path);
    // The ending is looked for anywhere in the name, in these two spellings: "site" becomes
    // "site.mtpl", while "site.mtpl.txt" stays as it is.
    if (!name.contains(QLatin1String(".mtpl")) && !name.contains(QLatin1String(".MTPL")))
        path += QStringLiteral(".mtpl");
    // The lines of all selected templates are gathered before anything is written, so a fault in
    // the last one leaves no partial export.
    QStringList lines;
    for (int rowIndex : SelectedRows()) {
        const TemplateListRow &row = m_model->Rows().at(rowIndex).data;
        TemplateRecord record;
        // Filled from the list row first, so that the export still has name, path and device type
        // when ReadRow finds nothing; withRow passes that on to ExportLines.
        record.name = row.name;
        record.configFilePath = row.configFilePath;
        record.deviceType = row.deviceType;
        bool withRow = false;
        try {
            TemplateStore store(ModuleState().database);
            withRow = store.ReadRow(row.name, &record);
            record.lastRunTime = row.schedule.lastRunTime;
            store.ReadSelection(row.name, &record);
        } catch (const CADOException &error) {
            ModalSeam::Error(this, error.GetErrorText());
        }
        QStringList config;
        // A value the file holds in octets that are not UTF-8 text would be
        // exported as U+FFFD: the export names it and writes nothing.
        const QString fault = TemplateFiles::ReadTextLines(row.configFilePath, &config);
        if (!fault.isEmpty()) {
            ModalSeam::Error(this, Tr("The template \"%1\" cannot be exported: %2").arg(row.name, fault));
            return false;
        }
        lines += TemplateTransfer::ExportLines(record, withRow, config);
    }
    QString error;
    if (!TemplateFiles::WriteOwnerOnly(path, lines, &error)) {
        ModalSeam::Error(this, Tr("The file \"%1\" cannot be created: %2").arg(path, error));
        return false;
    }
    return true;
}

void CTemplateManagerDlg::ImportTemplates()
{
    const QString path = ChooseFile(this, QFileDialog::AcceptOpen);
    if (path.isEmpty()) {
        ModalSeam::Information(this, Tr("Empty file is not accepted"));
        return;
    }
    ImportFrom(path);
}

// Reads the whole file first and imports nothing if any of it is refused. After that templates
// succeed or fail one by one, and the failures are shown together at the end. Returns true only
// when no failure was noted; templates kept because the user declined to replace them are not
// failures.
bool CTemplateManagerDlg::ImportFrom(const QString &path)
{
    TemplateTransfer::ParseResult parsed = TemplateTransfer::ParseFile(path);
    if (parsed.ok()) {
        // A file name that would leave the templates folder refuses the file.
        for (const TemplateTransfer::FileTemplate &one : std::as_const(parsed.templates)) {
            const QString last = TemplateText::FileNamePart(one.record.configFilePath);
            if (last == QLatin1String(".") || last == QLatin1String("..")) {
                // Setting the error makes the ok() test below refuse the file. A template with an
                // empty file name passes here and is named by its creation time further down.
                parsed.error = Tr("Line %1: the template \"%2\" names no file (\"%3\")")
                                   .arg(one.line)
                                   .arg(one.record.name, one.record.configFilePath);
                break;
            }
        }
    }
    if (!parsed.ok()) {
        ModalSeam::Error(this, Tr("Nothing was imported from \"%1\".\n%2").arg(path, parsed.error));
        return false;
    }
    CADODatabase *database = ModuleState().database;
    if (!database)
        return false;
    TemplateStore store(database);
    // -1 until the first name that already exists, then 0 or 1: the user is asked once and the
    // answer holds for the rest of the file.
    int replace = -1;   // not asked yet
    QStringList failures;
    QStringList written;
    for (TemplateTransfer::FileTemplate &one : parsed.templates) {
        TemplateRecord &record = one.record;
        const int rowIndex = m_model->RowOfName(record.name);
        if (rowIndex >= 0 && m_model->Rows().at(rowIndex).Busy()) {
            failures << Tr("%1: the template is busy").arg(record.name);
            continue;
        }
        QString previousPath;
        try {
            TemplateRecord existing;
            // The database is asked, not the list, so a template written earlier in this loop
            // under the same name is found too, although the list is refreshed only at the end.
            if (store.ReadRow(record.name, &existing)) {
                if (replace < 0)
                    replace = ModalSeam::Message(this, ModalSeam::Icon::Warning,
                                                 Tr("There are templates already exist, Replace ?"),
                                                 QMessageBox::Yes | QMessageBox::No, Tr("Warning"))
                              == QMessageBox::Yes;
                if (!replace)
                    continue;
                previousPath = existing.configFilePath;
            }
        } catch (const CADOException &error) {
            failures << QStringLiteral("%1: %2").arg(record.name, error.GetErrorText());
            continue;
        }
        QString fileName = TemplateFiles::SafeFileName(record.configFilePath);
        if (fileName.isEmpty())
            fileName = TemplateFiles::NameFor(record.creatTime);
        // The old file is still there at this point: replacing a template stored in "a.cfg" with
        // one of the same file name writes "a (2).cfg". The old file is thus untouched if a later
        // step fails.
        const QString target = TemplateFiles::FreePath(fileName, written);
        QString error;
        if (!TemplateFiles::WriteLines(target, one.configLines, &error)) {
            failures << QStringLiteral("%1: %2").arg(record.name, error);
            continue;
        }
        record.configFilePath = target;
        try {
            store.Write(record);
        } catch (const CADOException &dbError) {
            // The new file has no row pointing to it, so it is taken away again.
            TemplateFiles::RemoveInside(target);
            failures << QStringLiteral("%1: %2").arg(record.name, dbError.GetErrorText());
            continue;
        }
        written << target;
        // The replaced template's file goes last, once the database holds the new path.
        if (!previousPath.isEmpty() && previousPath != target)
            TemplateFiles::RemoveInside(previousPath);
    }
    // Needed even after failures, since other templates may have been stored; it also arms the
    // timers of the new rows.
    Refresh();
    if (!failures.isEmpty()) {
        ModalSeam::Error(this, Tr("These templates were not imported:\n%1").arg(failures.join(QLatin1Char('\n'))));
        return false;
    }
    return true;
}

void CTemplateManagerDlg::NewTemplate()
{
    COptionSheet sheet(this);
    sheet.SetMode(COptionSheet::CreateMode);
    // Whatever the sheet returns other than Rejected leads to a save. SaveTemplate reports its own
    // failure, so its result is not needed here.
    if (sheet.Exec() != QDialog::Rejected)
        sheet.SaveTemplate(this);
}

void CTemplateManagerDlg::EditSelected()
{
    const QList<int> rows = SelectedRows();
    if (rows.size() != 1)
        return;
    // A reference into the model, to be used only before Exec: the sheet runs an event loop,
    // during which the list can change.
    const ManagerRow &row = m_model->Rows().at(rows.first());
    // A template is never edited while it is being applied.
    if (row.Busy()) {
        ModalSeam::Information(this, Tr("Template is busy, please wait..."));
        return;
    }
    COptionSheet sheet(this);
    sheet.SetMode(COptionSheet::UpdateMode);
    sheet.LoadTemplate(row.data.name);
    if (sheet.Exec() != QDialog::Rejected)
        sheet.SaveTemplate(this);
}

// Puts a saved template into the list. `loadedName` is the name before editing, so a renamed
// template still finds its row; an empty or unknown name adds a new row at the end.
void CTemplateManagerDlg::TemplateSaved(const QString &loadedName, const TemplateRecord &record)
{
    TemplateListRow data;
    data.name = record.name;
    data.creator = record.creator;
    data.creatTime = record.creatTime;
    data.deviceType = record.deviceType;
    data.schedule.runStatus = record.runStatus;
    data.schedule.weekDay = record.weekDay;
    data.schedule.intervalDays = record.intervalDays;
    data.schedule.runTime = record.runTime;
    data.schedule.lastRunTime = record.lastRunTime;
    data.configFilePath = record.configFilePath;
    int rowIndex = loadedName.isEmpty() ? -1 : m_model->RowOfName(loadedName);
    if (rowIndex < 0) {
        ManagerRow row;
        row.data = data;
        row.timerId = NextTimerId();
        m_model->AppendRow(row);
        rowIndex = int(m_model->Rows().size()) - 1;
    } else {
        // Only the stored data is replaced. The timer, its id, the run count and the decided due
        // time stay with the row.
        m_model->Rows()[rowIndex].data = data;
    }
    // The schedule may have changed, so the timer starts afresh. ArmTimer also tells the view
    // about the new data.
    ArmTimer(rowIndex, true);
}

// Builds a new menu per call, because the entries are enabled by the selection of that moment.
// Guests get null and so no menu. The caller has to see to the menu's deletion; otherwise it lives
// as long as the manager.
QMenu *CTemplateManagerDlg::MakeContextMenu()
{
    if (ModuleState().userLevel == kMoldworkGuest)
        return nullptr;
    const int selected = int(SelectedRows().size());
    auto *menu = new QMenu(this);
    menu->setTitle(Tr("&Add Template"));
    menu->addAction(Tr("&New"), this, &CTemplateManagerDlg::NewTemplate);
    QAction *deleteAction = menu->addAction(Tr("&Delete"), this, &CTemplateManagerDlg::DeleteSelected);
    deleteAction->setEnabled(selected >= 1);
    QAction *editAction = menu->addAction(Tr("&Edit"), this, &CTemplateManagerDlg::EditSelected);
    // Exactly one row, as EditSelected does nothing for any other number.
    editAction->setEnabled(selected == 1);
    QAction *runAction = menu->addAction(Tr("&Run"), this, &CTemplateManagerDlg::RunSelected);
    runAction->setEnabled(selected >= 1);
    QAction *exportAction = menu->addAction(Tr("E&xport"), this, &CTemplateManagerDlg::ExportTemplates);
    exportAction->setEnabled(selected >= 1);
    menu->addAction(Tr("&Import"), this, &CTemplateManagerDlg::ImportTemplates);
    return menu;
}

void CTemplateManagerDlg::ShowContextMenu(const QPoint &position)
{
    QMenu *menu = MakeContextMenu();
    if (!menu)
        return;
    // popup returns at once, so the menu must outlive this function; it deletes itself on closing
    // and does not pile up under the manager.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The position counts from the view's viewport, below the header, and not from the view's own
    // corner.
    menu->popup(m_view->viewport()->mapToGlobal(position));
}
