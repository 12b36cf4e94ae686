/*
 * Shows the events as a list and runs the commands on them. Window messages drive it: copied text
 * picks which events are listed, a command goes through OnEventCommand to its handler, and a new
 * event is added to the list on show. The handlers share one model, which Show loads with a filter
 * and the others mark, extend or reload. Database exceptions are caught in the handlers that reach
 * the database from here and shown through ShowError, so they do not leave the message handling.
 */
#include "app/monitoring/event_view.h"

#include "app/core/main_frame_protocol.h"
#include "app/core/user_texts.h"
#include "app/models/event_list_model.h"
#include "app/models/event_texts.h"
#include "app/monitoring/event_detail_dlg.h"
#include "app/monitoring/event_search_dlg.h"
#include "app/monitoring/event_settings_dlg.h"
#include "app/monitoring/monitoring_commands.h"
#include "app/monitoring/monitoring_host.h"
#include "app/monitoring/notice_settings_dialog.h"
#include "app/monitoring/watch_list_dlg.h"
#include "app/monitoring/watch_list_store.h"
#include "app/widgets/list_export.h"
#include "app/widgets/column_fit.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_database.h"
#include "platform/ado_exception.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The list's colour.
constexpr QRgb kListColor = qRgb(153, 202, 211);

// Starting width in pixels of one model column.
struct ColumnWidth
{
    int column;
    int width;
};
constexpr ColumnWidth kWidths[] = {
    {CEventListModel::kReadColumn, 20}, {CEventListModel::kName, 160},        {CEventListModel::kType, 80},
    {CEventListModel::kLevel, 80},      {CEventListModel::kDateTime, 120},    {CEventListModel::kSource, 100},
    {CEventListModel::kDescription, 100}, {CEventListModel::kContent, 200},
};

} // namespace

CEventView::CEventView(CMonitoringHost &host, QWidget *parent)
    : CViewBase(parent), m_host(host), m_list(new QTreeView(this)),
      m_model(new CEventListModel(host.Database(), this))
{
    m_menuStrip.hide();
    m_list->setObjectName(QStringLiteral("eventList"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The model has to be set before the widths, as the header has no sections to size without it;
    // it also brings the selection model that SelectedRows reads.
    m_list->setModel(m_model);
    m_list->header()->setSectionsMovable(true);
    for (const ColumnWidth &w : kWidths)
        m_list->setColumnWidth(w.column, w.width);
    CColumnFit::Attach(m_list, m_list->header());
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Base, QColor(kListColor));
    // Both row colours are the same, so the list has one plain background.
    palette.setColor(QPalette::AlternateBase, QColor(kListColor));
    m_list->setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    connect(m_list, &QTreeView::doubleClicked, this, &CEventView::ShowDetail);
    // Queued, so that the message box opens from the event loop after the failing model call has
    // returned. A modal box opened inside that call would run a nested event loop in the middle of
    // the model's work.
    connect(m_model, &CEventListModel::ReadFailed, this, &CEventView::ShowError, Qt::QueuedConnection);
}

qintptr CEventView::OnViewMessage(const WindowMessage &message)
{
    switch (message.message) {
    case WM_COPYDATA:
        ReloadFor(message.copyData.Text());
        break;
    case WM_COMMAND:
        OnEventCommand(int(message.wParam));
        break;
    case WM_NEW_EVENT:
        OnNewEvent();
        break;
    default:
        break;
    }
    return 0;
}

void CEventView::ShowError(const QString &text)
{
    ModalSeam::Error(this, text);
}

// Tests the text in order: an event kind's text lists that kind, the fault branch's own text keeps
// the default filter, and anything else is taken as a watch list's name. A watch list named like a
// kind would thus list the kind.
void CEventView::ReloadFor(const QString &name)
{
    EventFilter filter;
    const int kind = EventKindOfText(name);
    if (kind >= 0)
        filter = EventFilter::ForKind(kind);
    else if (name != UserText(UserTextId::FaultManage))
        filter = EventFilter::ForWatchList(name);
    Show(filter);
}

// A new list starts at its top, newest first.
void CEventView::Show(const EventFilter &filter)
{
    try {
        m_model->Load(filter);
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
    }
    // Runs after a failed load too.
    m_list->scrollToTop();
}

// Adds to the list on show. Unlike Show it passes no filter and does not scroll to the top, so the
// user's place is not given up for each new event.
void CEventView::OnNewEvent()
{
    try {
        m_model->InsertNewer();
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
    }
}

void CEventView::OnEventCommand(int command)
{
    // Guests are stopped here for all commands alike, search and export included, and without a
    // message. The handlers do not check the level themselves.
    if (m_host.UserLevel() == kGuestLevel)
        return;
    switch (command) {
    case EventCmd::CreateWatchList: OnCreateWatchList(); break;
    case EventCmd::UpdateWatchList: OnUpdateWatchList(); break;
    case EventCmd::DeleteWatchList: OnDeleteWatchList(); break;
    case EventCmd::SignUnread: OnSignUnread(); break;
    case EventCmd::DeleteItem: OnDeleteEvents(); break;
    case EventCmd::Custom: OnEventSettings(); break;
    case EventCmd::NoticeSet: OnNoticeSettings(); break;
    case EventCmd::Search: OnEventSearch(); break;
    // The command is passed on because OnExport picks the format by it.
    case EventCmd::Export:
    case EventCmd::ExportText:
    case EventCmd::ExportExcel:
    case EventCmd::ExportPdf: OnExport(command); break;
    default: break;
    }
}

// Gives each fully selected row once. The selection model promises no order, hence the sort: rows
// picked as 7, 2, 5 come back as 2, 5, 7. The numbers hold only until the model's rows change.
QList<int> CEventView::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CEventView::OnCreateWatchList()
{
    // The empty name stands for a new watch list; OnUpdateWatchList passes the chosen one.
    CWatchListDlg dialog(m_host, QString(), this);
    ModalSeam::Exec(&dialog);
}

// The watch list chosen in the tree's event branch; the branch's root or a
// kind folder gives the message `refusal` and an empty name, an item of
// another branch just an empty name.
QString CEventView::ChosenWatchList(int refusal)
{
    CWorkspaceViewBase *tree = m_host.Workspace();
    const WorkspaceSelection selection = tree ? tree->CurrentSelection() : WorkspaceSelection();
    if (selection.kind != kNavFault)
        return QString();
    if (selection.isCategory || EventKindOfText(selection.text) >= 0) {
        ModalSeam::Information(this, EventText(refusal));
        return QString();
    }
    return selection.text;
}

void CEventView::OnUpdateWatchList()
{
    const QString name = ChosenWatchList(EventTextId::NoUpdateSystemEvent);
    // ChosenWatchList has already shown the refusal where one is due, so an empty name ends
    // quietly.
    if (name.isEmpty())
        return;
    CWatchListDlg dialog(m_host, name, this);
    ModalSeam::Exec(&dialog);
}

void CEventView::OnDeleteWatchList()
{
    const QString name = ChosenWatchList(EventTextId::NoRemoveSystemWatchList);
    // The question is asked only when there is a name to delete.
    if (name.isEmpty() || !ModalSeam::AskYesNo(this, EventText(EventTextId::AskDeleteWatchList)))
        return;
    try {
        CWatchListStore(*m_host.Database()).Remove(name);
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
        return;
    }
    // The tree and the log follow only after the store has removed the list; a database error
    // returns before them, and the item stays in the tree.
    m_host.Workspace()->RemoveWatchListItem(name);
    m_host.AppLog(QLatin1String(kFaultLogCategory), QStringLiteral("Delete WathList:%1").arg(name));
}

void CEventView::OnSignUnread()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty()) {
        ModalSeam::Information(this, EventText(EventTextId::NoEventSelected));
        return;
    }
    try {
        // The smallest selected row is the one marked, and 0 means unread; ShowDetail sets 1.
        m_model->SetReadFlag(rows.first(), 0);
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
    }
}

void CEventView::OnDeleteEvents()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty()) {
        ModalSeam::Information(this, EventText(EventTextId::NoEventSelected));
        return;
    }
    if (!ModalSeam::AskYesNo(this, EventText(EventTextId::AskDeleteEvent)))
        return;
    QList<qint64> ids;
    for (const int row : rows)
        ids << m_model->EventId(row);
    try {
        // Each event is deleted and logged on its own, the log line after its DELETE. If the
        // second of three fails, the first is deleted and logged and the third is not tried.
        for (const qint64 id : ids) {
            m_host.Database()->Execute(QStringLiteral("DELETE FROM EventInformationTable WHERE ID=?"), {id});
            m_host.AppLog(QLatin1String(kFaultLogCategory), QStringLiteral("Delete EventItem:%1").arg(id));
        }
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
    }
    // What was deleted leaves the list, whatever came in meanwhile stays.
    try {
        // Stands in a try block of its own so that the list is read again even when a delete
        // failed part way.
        m_model->Reload();
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
    }
}

void CEventView::OnEventSettings()
{
    CEventSettingsDlg dialog(m_host.Database(), this);
    ModalSeam::Exec(&dialog);
}

void CEventView::OnNoticeSettings()
{
    ShowNoticeSettingsDialog(this, 0);
}

void CEventView::OnEventSearch()
{
    CEventSearchDlg dialog(this);
    // The filter is read while the dialog still exists; Cancel leaves the present list alone.
    if (ModalSeam::Exec(&dialog) == QDialog::Accepted)
        Show(dialog.Filter());
}

void CEventView::OnExport(int command)
{
    const QString report = QLatin1String(kReportName);
    constexpr int kFirstColumn = CEventListModel::kName;
    // The three functions need the same signature for this choice to have one type. Both Export
    // and ExportText end at the text export.
    const auto exporter = command == EventCmd::ExportExcel ? ExportListToExcel
                          : command == EventCmd::ExportPdf ? ExportListToPdf
                                                           : ExportListToText;
    exporter(m_list, report, kFirstColumn, this);
}

// Puts the detail together from two sources: the count and the first and last time come from the
// database for all events of that name, the type, description and content from the clicked row.
void CEventView::ShowDetail(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    const auto text = [&](int column) { return m_model->index(row, column).data().toString(); };
    try {
        EventDetail detail = ReadEventDetail(*m_host.Database(), text(CEventListModel::kName));
        detail.type = text(CEventListModel::kType);
        detail.description = text(CEventListModel::kDescription);
        detail.content = FormatEventContent(text(CEventListModel::kContent));
        CEventDetailDlg dialog(detail, this);
        ModalSeam::Exec(&dialog);
        // Reached only when the detail could be read and its dialog was closed; an exception
        // before that leaves the event's flag as it was.
        m_model->SetReadFlag(row, 1);
    } catch (const CADOException &e) {
        ShowError(e.GetErrorText());
    }
}
