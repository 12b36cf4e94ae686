/*
 * Fills the dashboard's pies and station list from the database and keeps the stations current
 * through one cycle: empty the station table, ask the frame for a client poll, refill when its
 * notices arrive. Coming on screen, the refresh timer and the end of a kick-off all enter that
 * cycle. Database access goes through ReadDatabase, which turns an exception into a message and a
 * false result. The flags and the tick count belong to the form's own thread; the kick-off thread
 * works on copied jobs and reports back only through its finished signal.
 */
#include "app/monitoring/general_form.h"

#include "app/core/plugin_loader.h"
#include "app/monitoring/dashboard_texts.h"
#include "app/monitoring/monitoring_host.h"
#include "app/widgets/graph_ctrl.h"
#include "app/widgets/list_export.h"
#include "app/widgets/column_fit.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_database.h"
#include "platform/ado_exception.h"

#include <QActionGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QHideEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The station list's columns in their first order: heading and width.
struct StationColumn
{
    // A text id for DashboardText. FillStationList and OnKickOff find the column again by this
    // same text, so the headings must differ from one another.
    int heading;
    int width;
};
// The constructor takes both the heading labels and the widths from this table by position, so a
// row added here also needs a value in FillStationList.
constexpr StationColumn kStationColumns[] = {
    {DashboardTextId::MacColumn, 120},  {DashboardTextId::ApAddressColumn, 120},
    {DashboardTextId::BandColumn, 100}, {DashboardTextId::AuthenticationColumn, 120},
    {DashboardTextId::RssiColumn, 80},  {DashboardTextId::SsidColumn, 100},
    {DashboardTextId::PowerSaveColumn, 100},
};

// Each pie: tab label, title, legend heading font, and whether it sets the
// axis-title font.
struct GraphSetting
{
    int tab;
    int title;
    int legendHeadingFont;
    bool axisTitleFont;
};
// The rows must stand in the order of the Graph enum: the constructor uses one index for the row,
// the m_graphs slot and the tab, and FillGraph later picks the pie by the enum value.
constexpr GraphSetting kGraphSettings[] = {
    {DashboardTextId::AccessPointTab, DashboardTextId::AccessPointTitle, 10, false},
    {DashboardTextId::StationTab, DashboardTextId::StationTitle, 10, true},
    {DashboardTextId::ModelTab, DashboardTextId::ModelTitle, 10, false},
    {DashboardTextId::BandTab, DashboardTextId::BandTitle, 8, false},
};

// The row's model travels with the MAC cell.
constexpr int kModelRole = Qt::UserRole + 1;

// The position is the value kept in m_refreshInterval. Entry i stands for i + 1 timer periods, so
// entry 2 is 3 x 30000 ms = 90 seconds; other texts need a change to the count in OnTimer too.
const QString kIntervalTexts[] = {QStringLiteral("30 Seconds"), QStringLiteral("60 Seconds"),
                                  QStringLiteral("90 Seconds")};

} // namespace

// Builds the widgets and starts the timer but reads nothing from the database; the first data
// comes with OnInitialUpdate or showEvent. The list and the group box start without a parent and
// get one when the layouts take them in.
CGeneralForm::CGeneralForm(CMonitoringHost &host, QWidget *parent)
    : CViewBase(parent), m_host(host), m_tabs(new QTabWidget(this)), m_list(new QTableView),
      m_stations(new QStandardItemModel(this)), m_timer(new QTimer(this))
{
    m_tabs->setTabPosition(QTabWidget::South);
    for (size_t i = 0; i < m_graphs.size(); ++i) {
        const GraphSetting &setting = kGraphSettings[i];
        auto *graph = new CGraphCtrl(kPie3D);
        graph->SetTitle(DashboardText(setting.title));
        graph->SetTitleFontSize(16);
        graph->SetLegendFontSize(10);
        graph->SetLegendTitleFontSize(setting.legendHeadingFont);
        if (setting.axisTitleFont)
            graph->SetAxisTitleFontSize(16);
        graph->SetDepthRatio(0.1);
        m_graphs[i] = graph;
        // The tab control becomes the pie's parent and deletes it, so m_graphs only borrows the
        // pointers.
        m_tabs->addTab(graph, DashboardText(setting.tab));
    }

    QStringList headings;
    for (const StationColumn &column : kStationColumns)
        headings << DashboardText(column.heading);
    m_stations->setHorizontalHeaderLabels(headings);
    m_list->setModel(m_stations);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    // Because the user can reorder the columns, code that reads or fills rows asks FindListColumn
    // for a position instead of using a fixed number.
    m_list->horizontalHeader()->setSectionsMovable(true);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < int(std::size(kStationColumns)); ++c)
        m_list->setColumnWidth(c, kStationColumns[c].width);
    CColumnFit::Attach(m_list, m_list->horizontalHeader());
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The menu is the form's child, so without this owner each right click would leave one
        // more menu alive until the form goes. A chosen command runs inside exec, before the menu
        // is deleted.
        std::unique_ptr<QMenu> menu(BuildContextMenu());
        menu->exec(m_list->viewport()->mapToGlobal(at));
    });

    auto *group = new QGroupBox(QStringLiteral("Station Detail"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_list);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(group, 1);

    connect(m_timer, &QTimer::timeout, this, &CGeneralForm::OnTimer);
    // The timer runs for the form's whole life, hidden or not; OnTimer decides on each tick
    // whether there is anything to do.
    m_timer->start(kTimerPeriodMs);
}

CGeneralForm::~CGeneralForm()
{
    // The kick-off thread holds no pointer into the form; it only has to end
    // before the plug-ins it calls may be unloaded.
    if (m_kickThread) {
        // Once disconnected, the end of the thread no longer leads to OnKickThreadEnded, which
        // leaves this destructor as the one place that deletes it. The wait blocks until the
        // running jobs are through.
        m_kickThread->disconnect(this);
        m_kickThread->wait();
        delete m_kickThread;
    }
}

void CGeneralForm::OnInitialUpdate()
{
    // Coming back on screen refreshes everything (showEvent); only the first
    // call fills the form.
    if (m_initialised)
        return;
    m_initialised = true;
    RefreshAll();
}

qintptr CGeneralForm::OnViewMessage(const WindowMessage &message)
{
    // Ten notices handled in one turn of the event loop set the flag once and lead to a single
    // refill. The zero timer fires after the messages already being handled.
    if (message.message == WM_VIEW_NOTICE && !m_refillQueued) {
        // A client poll sends a notice per device: refill once per turn of
        // the event loop, whatever the notices say.
        m_refillQueued = true;
        QTimer::singleShot(0, this, &CGeneralForm::OnNoticeRefresh);
    }
    return 0;
}

void CGeneralForm::OnNoticeRefresh()
{
    // Cleared before the reading starts, so a notice that comes in during the refill, for instance
    // while an error message is open, can queue another one.
    m_refillQueued = false;
    FillStationList();
    SetSTAGraph();
}

void CGeneralForm::showEvent(QShowEvent *event)
{
    CViewBase::showEvent(event);
    // A spontaneous event comes from the window system, such as restoring a minimised window. It
    // must not empty the station table and start a poll, as switching to this view does.
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    // Without a connection, or when the delete fails, the form keeps what it showed and asks for
    // no poll.
    if (!ClearStationTable())
        return;
    RequestClientPoll();
    RefreshAll();
}

void CGeneralForm::hideEvent(QHideEvent *event)
{
    CViewBase::hideEvent(event);
    // Minimising the window leaves m_shown set, so the timer keeps refreshing. Only hiding by the
    // program clears it and lets the next showEvent start a new cycle.
    if (!event->spontaneous())
        m_shown = false;
}

// Replaces a pie's whole content. The index i ties a slice's point, label and colour together, so
// the three calls must use the same number. No slices leave an empty pie.
void CGeneralForm::FillGraph(int graph, const DashboardSlices &slices)
{
    CGraphCtrl *ctrl = m_graphs[size_t(graph)];
    ctrl->RemoveAll();
    auto series = std::make_unique<CGraphSeries>();
    const QColor white(255, 255, 255);
    for (int i = 0; i < slices.size(); ++i) {
        series->AddPoint(i, slices[i].value);
        ctrl->AddXAxisLabel(i, slices[i].label);
        ctrl->AddColor(i, slices[i].colour, white, white);
    }
    // The control takes the series over, so points have to be added before this call.
    ctrl->AddSeries(std::move(series));
    ctrl->update();
}

// Runs the callback at once on the caller's thread, which is why callers may capture their locals
// by reference. A missing connection gives false without a message; a CADOException is shown
// first. Other exception types pass through to the caller.
bool CGeneralForm::ReadDatabase(const char *prefix, const std::function<void(CADODatabase &)> &read)
{
    CADODatabase *db = m_host.Database();
    if (!db)
        return false;
    try {
        read(*db);
    } catch (const CADOException &e) {
        ModalSeam::Error(this, QLatin1String(prefix) + e.GetErrorText());
        return false;
    }
    return true;
}

// The result of the read is ignored on purpose of drawing: after a failure the pie shows the
// counts as far as they were filled.
void CGeneralForm::SetAPGraph()
{
    AccessPointCounts counts;
    ReadDatabase("SetAPGraph", [&counts](CADODatabase &db) { ReadAccessPointCounts(db, counts); });
    FillGraph(AccessPointGraph, AccessPointSlices(counts));
}

void CGeneralForm::SetSTAGraph()
{
    DashboardSlices slices;
    ReadDatabase("SetSTAGraph", [&slices](CADODatabase &db) { ReadStationBandSlices(db, slices); });
    FillGraph(StationGraph, slices);
}

// Unlike the other pies, this one drops the slices read before a failure and is drawn empty.
void CGeneralForm::SetModelGraph()
{
    DashboardSlices slices;
    if (!ReadDatabase("SetModelGraph", [&slices](CADODatabase &db) { ReadModelSlices(db, slices); }))
        slices.clear();
    FillGraph(ModelGraph, slices);
}

// The database knows each device's model but the bands come from that model's plug-in, so the
// reader gets a lookup to call. A model without a plug-in band count, or a program without
// plug-ins, yields an empty band list.
void CGeneralForm::SetAPBandGraph()
{
    const CPluginRegistry *plugins = m_host.Plugins();
    const BandLookup bandsOf = [plugins](const QString &model) {
        QStringList bands;
        const int count = plugins ? plugins->GetPluginBandCount(model) : 0;
        for (int b = 0; b < count; ++b)
            bands << plugins->GetPluginBandName(model, b);
        return bands;
    };
    DashboardSlices slices;
    ReadDatabase("SetAPGraph", [&](CADODatabase &db) { ReadAccessPointBandSlices(db, bandsOf, slices); });
    FillGraph(BandGraph, slices);
}

void CGeneralForm::RefreshAll()
{
    SetAPGraph();
    SetSTAGraph();
    SetModelGraph();
    SetAPBandGraph();
    FillStationList();
}

void CGeneralForm::ClearStationList()
{
    // Removing the rows keeps the headings; clear() on the model would take them away too, and
    // FindListColumn would then find nothing.
    m_stations->removeRows(0, m_stations->rowCount());
}

// Resolves the column positions once, collects the rows while the query runs and puts them into
// the model afterwards. A heading that is not found gives a negative position, and its value is
// left out.
void CGeneralForm::FillStationList()
{
    ClearStationList();
    // Columns may have been dragged: each value goes under its heading.
    const QHeaderView *header = m_list->horizontalHeader();
    const auto column = [header](int heading) { return FindListColumn(header, DashboardText(heading)); };
    const int macColumn = column(DashboardTextId::MacColumn);
    const int apColumn = column(DashboardTextId::ApAddressColumn);
    const int bandColumn = column(DashboardTextId::BandColumn);
    const int authColumn = column(DashboardTextId::AuthenticationColumn);
    const int rssiColumn = column(DashboardTextId::RssiColumn);
    const int ssidColumn = column(DashboardTextId::SsidColumn);
    const int psmColumn = column(DashboardTextId::PowerSaveColumn);
    const int columns = m_stations->columnCount();
    QList<QList<QStandardItem *>> rows;
    ReadDatabase("Station Details", [&](CADODatabase &db) {
        ReadStationRows(db, [&](const StationRow &station) {
            // Starts as null pointers, one per column, so a column that gets no value simply stays
            // without an item.
            QList<QStandardItem *> items(columns);
            const auto put = [&items](int at, const QString &text) {
                if (at >= 0)
                    items[at] = new QStandardItem(text);
            };
            put(macColumn, station.mac);
            // OnKickOff needs the model to find the right plug-in, and no column shows it. It
            // therefore depends on the MAC column being present.
            if (macColumn >= 0)
                items[macColumn]->setData(station.model, kModelRole);
            put(apColumn, station.apAddress);
            put(bandColumn, station.band);
            put(authColumn, station.authentication);
            put(rssiColumn, station.signal);
            put(ssidColumn, station.ssid);
            put(psmColumn, station.powerSave);
            rows.append(items);
        });
    });
    // The rows read before a failure stay.
    for (QList<QStandardItem *> &items : rows)
        m_stations->appendRow(items);
}

bool CGeneralForm::ClearStationTable()
{
    // Only the table in the database is emptied; callers that want the visible rows gone call
    // ClearStationList themselves.
    return ReadDatabase("Station Details",
                        [](CADODatabase &db) { db.Execute(QLatin1String(DashboardSql::kClearStations)); });
}

void CGeneralForm::RequestClientPoll()
{
    if (const WindowHandle frame = m_host.FrameWindow())
        MessageWindows::SendMessage(frame, WM_CLIENT_POLL);
}

// Counts ticks up to the chosen interval. With index 1 the first tick raises the count from 0 to 1
// and returns, the second finds 1 < 1 false and refreshes: every 60 seconds. Index 0 refreshes on
// each tick, index 2 on each third.
void CGeneralForm::OnTimer()
{
    if (!m_autoRefresh)
        return;
    // Reached or passed: an interval lowered meanwhile refreshes at once
    // instead of never.
    if (m_tickCount < m_refreshInterval) {
        ++m_tickCount;
        return;
    }
    // Reset before the visibility check, so the rhythm goes on while the view is hidden, without a
    // database call or a poll.
    m_tickCount = 0;
    if (!m_shown)
        return;
    // The list goes blank here and gets its rows back through OnNoticeRefresh once the poll's
    // notices come in.
    ClearStationList();
    if (ClearStationTable())
        RequestClientPoll();
}

// Built anew for each opening, so the check marks and greyed entries follow the current state and
// nothing has to keep them up to date.
QMenu *CGeneralForm::BuildContextMenu()
{
    auto *menu = new QMenu(this);
    QAction *autoRefresh = menu->addAction(QStringLiteral("Auto refresh"), this, &CGeneralForm::OnAutoRefresh);
    autoRefresh->setCheckable(true);
    autoRefresh->setChecked(m_autoRefresh);
    menu->addSeparator();
    // The group makes the three intervals exclude each other. As the menu's child it is deleted
    // together with it.
    auto *intervals = new QActionGroup(menu);
    for (int i = 0; i < int(std::size(kIntervalTexts)); ++i) {
        QAction *interval = menu->addAction(kIntervalTexts[i], this, [this, i] { OnRefreshInterval(i); });
        interval->setCheckable(true);
        interval->setChecked(i == m_refreshInterval);
        interval->setEnabled(m_autoRefresh);
        intervals->addAction(interval);
    }
    menu->addSeparator();
    QAction *kick = menu->addAction(QStringLiteral("Kick off"), this, &CGeneralForm::OnKickOff);
    kick->setEnabled(m_list->selectionModel()->hasSelection() && !IsKicking());
    return menu;
}

// The tick count is left alone: switched on again, the refresh goes on from the tick where it
// stopped.
void CGeneralForm::OnAutoRefresh()
{
    m_autoRefresh = !m_autoRefresh;
}

void CGeneralForm::OnRefreshInterval(int index)
{
    // An index outside 0 to 2 is ignored and the old interval stays, so m_refreshInterval is
    // always a valid position in kIntervalTexts.
    if (index >= 0 && index < int(std::size(kIntervalTexts)))
        m_refreshInterval = index;
}

// Checks, asks, turns the selected rows into jobs and starts one thread for all of them. Stations
// whose plug-in cannot kick are left out with a message, and the others still go ahead.
void CGeneralForm::OnKickOff()
{
    // The menu greys the command during a run, but the method is public; a second start would
    // overwrite m_kickThread and lose the running thread.
    if (IsKicking())
        return;
    if (m_host.UserLevel() == kGuestLevel) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning,
                           QStringLiteral("Only an administrator or a manager can kick clients off."));
        return;
    }
    QModelIndexList selected = m_list->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    if (ModalSeam::Message(this, ModalSeam::Icon::Warning, DashboardText(DashboardTextId::AskKickOff),
                           QMessageBox::Yes | QMessageBox::No, QStringLiteral("Warning"))
        != QMessageBox::Yes)
        return;
    // The selection model promises no order, so sorting makes the jobs and the refusal messages
    // follow the list from top to bottom.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });

    // The rows are copied here; the kick-off thread never reads the list.
    const QHeaderView *header = m_list->horizontalHeader();
    const int macColumn = FindListColumn(header, DashboardText(DashboardTextId::MacColumn));
    const int apColumn = FindListColumn(header, DashboardText(DashboardTextId::ApAddressColumn));
    const CPluginRegistry *plugins = m_host.Plugins();
    QList<KickJob> jobs;
    QStringList refused;
    for (const QModelIndex &index : std::as_const(selected)) {
        const QStandardItem *macItem = m_stations->item(index.row(), macColumn);
        const QStandardItem *apItem = m_stations->item(index.row(), apColumn);
        KickJob job;
        job.model = macItem ? macItem->data(kModelRole).toString() : QString();
        job.mac = macItem ? macItem->text() : QString();
        job.apAddress = apItem ? apItem->text() : QString();
        // A missing registry, an unknown model and a plug-in without the kick capability all end
        // in the same refusal.
        const PluginRecord *record = plugins ? plugins->FindLoadedForModel(job.model) : nullptr;
        if (!record || !(record->capability3 & kPlugCapsKicksStations)) {
            // One message per access point: three selected stations on the same unsupported
            // address bring up one message, not three.
            if (!refused.contains(job.apAddress)) {
                refused << job.apAddress;
                QString text = DashboardText(DashboardTextId::KickOffUnsupported);
                text.replace(QLatin1String("%s"), job.apAddress);
                ModalSeam::Information(this, text);
            }
            continue;
        }
        // The function pointer leads into the plug-in's code, so the plug-in must stay loaded
        // until the thread has ended.
        job.kick = record->exports.cmdApi;
        jobs << job;
    }
    if (jobs.isEmpty())
        return;

    const WindowHandle frame = m_host.FrameWindow();
    // The lambda copies the jobs and the window handle, so the thread touches no member of the
    // form. Setting m_kickThread before the start makes IsKicking true from here on.
    m_kickThread = QThread::create([jobs, frame] { RunKickJobs(jobs, frame); });
    m_kickThread->setObjectName(QStringLiteral("kick-off"));
    // The form is the receiver, so the slot is queued to the form's thread, where it may change
    // the list.
    connect(m_kickThread, &QThread::finished, this, &CGeneralForm::OnKickThreadEnded);
    m_kickThread->start();
}

void CGeneralForm::OnKickThreadEnded()
{
    // The thread object is deleted later, from the event loop, because this slot was called by its
    // own signal. Clearing the pointer allows the next kick-off.
    m_kickThread->deleteLater();
    m_kickThread = nullptr;
    ClearStationList();
    if (ClearStationTable())
        RequestClientPoll();
    // Comes last, so a listener finds IsKicking false and the list already emptied.
    emit KickOffDone();
}
