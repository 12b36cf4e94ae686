/*
 * Polls access points for per-band transmit counters through their plug-ins, shows and stores the
 * answers, and warns when a rate leaves the configured band. Start and each timer tick go through
 * RequestPass, which hands every matching plug-in a callback and a gate token. The callback copies
 * the answer and posts it to the view, where a queue feeds the replies in short slices to
 * OnTrafficReply. Live replies and searched rows both end in AddLine, which keeps the visible list
 * and a hidden export list in step. OnInitialUpdate has to run before rows arrive, because AddLine
 * finds its columns by the headings set there.
 */
#include "app/reports/traffic_report.h"

#include "app/core/user_texts.h"
#include "app/reports/report_choices.h"
#include "app/reports/report_host.h"
#include "app/reports/report_texts.h"
#include "app/widgets/list_ctrl_ex.h"
#include "app/widgets/list_export.h"
#include "app/widgets/menu_button.h"
#include "common/controls/modal_seam.h"
#include "common/nv_exception.h"
#include "platform/ado_database.h"
#include "platform/ado_exception.h"
#include "platform/ado_recordset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// Used for what the user reads; the DateTime column in the database gets the QDateTime itself.
constexpr char kTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
constexpr char kEventName[] = "TransmitThreshold";
constexpr int kEventKindOfThreshold = 3;

// The headings' numbers in the export list's fixed order, and the widths of
// both lists.
constexpr int kHeadingIds[] = {ReportTextId::TrafficTime,        ReportTextId::TrafficAddress,
                               ReportTextId::TrafficMaxStations, ReportTextId::TrafficUpTime,
                               ReportTextId::TrafficFrames,      ReportTextId::TrafficSuccessRate,
                               ReportTextId::TrafficRetryRate,   ReportTextId::TrafficBand};
// Both width tables are indexed by Field in OnInitialUpdate, so they need one entry for each of
// its eight positions, in the order of kHeadingIds.
constexpr int kListWidths[] = {120, 120, 120, 80, 120, 140, 140, 60};
constexpr int kTrafficExportWidths[] = {120, 90, 60, 80, 80, 80, 80, 60};
// Positions in the export list's order.
enum Field { kTime, kAddress, kMaxStations, kUpTime, kFrames, kSuccess, kRetry, kBand, kFieldCount };

using ReportTexts::Text;

QString Now()
{
    return QDateTime::currentDateTime().toString(QLatin1String(kTimeFormat));
}

} // namespace

// With thresholds 20 and 80, given either way round, 85 and 15 cross while 20, 50 and 80 do not.
bool TrafficRateCrosses(int value, int desThreshold, int ascThreshold)
{
    // Without this, every value but the shared one would count as crossing. It also keeps the test
    // quiet when ReadThresholds found no event row and left both at 0.
    if (desThreshold == ascThreshold)
        return false;
    return value > std::max(desThreshold, ascThreshold) || value < std::min(desThreshold, ascThreshold);
}

// Takes an optional sign and the digits after it and ignores the rest, so " 97.5%" gives 97; the
// fraction is cut, not rounded.
int LeadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == QLatin1Char('-') || trimmed[end] == QLatin1Char('+')))
        ++end;
    // isDigit also accepts the digits of other scripts; the second test keeps the scan to ASCII 0
    // to 9.
    while (end < trimmed.size() && trimmed[end].isDigit() && trimmed[end].unicode() < 128)
        ++end;
    bool ok = false;
    const long long value = trimmed.left(end).toLongLong(&ok);
    // Conversion fails for an empty text, a lone sign, or digits beyond the range of long long;
    // all of these give 0.
    if (!ok)
        return 0;
    // A number that fits long long but not int stops at the limit: 3000000000 becomes INT_MAX
    // instead of wrapping to a negative value.
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

CMonitorIntervalDlg::CMonitorIntervalDlg(QWidget *parent) : QDialog(parent), m_minutes(new QSpinBox(this))
{
    setWindowTitle(tr("Configure the Monitor Interval"));
    m_minutes->setRange(1, 60);
    m_minutes->setValue(5);
    auto *polling = new QCheckBox(tr("Enable Polling the device"), this);
    polling->setChecked(true);
    polling->setEnabled(false);
    polling->hide();
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Monitor the interval value"), this));
    row->addWidget(m_minutes);
    row->addWidget(new QLabel(tr("min"), this));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Configure minitor the Access Point"), this));
    layout->addLayout(row);
    layout->addWidget(polling);
    layout->addWidget(buttons);
}

// Can still be read after the dialog has closed, since the spin box lives as long as the dialog
// object; ChangeInterval relies on this.
int CMonitorIntervalDlg::Minutes() const
{
    return m_minutes->value();
}

// Builds the controls and connections only. Headings, column widths, thresholds and the export
// menu wait for OnInitialUpdate, and no timer runs until Start or a queued reply needs one.
CReportTrafficFormView::CReportTrafficFormView(CReportHost &host, QWidget *parent)
    : CReportView(host, parent),
      m_gate(this),
      m_list(new CListCtrlEx(this)),
      m_exportList(new CListCtrlEx(this)),
      m_from(new QDateTimeEdit(QDateTime::currentDateTime(), this)),
      m_to(new QDateTimeEdit(QDateTime::currentDateTime(), this)),
      m_search(new QPushButton(tr("Search"), this)),
      m_export(new CMenuButton(this)),
      m_intervalText(new QLabel(tr("5 minutes"), this)),
      m_changeInterval(new QPushButton(tr("Change"), this)),
      m_devicesText(new QLabel(tr("None"), this)),
      m_changeDevices(new QPushButton(tr("Change"), this)),
      m_nextPoll(new QLabel(this)),
      m_lastPoll(new QLabel(this)),
      m_thresholdCheck(new QCheckBox(tr("Enable Threshold Notice"), this)),
      m_column(new QComboBox(this)),
      m_start(new QPushButton(tr("Start"), this)),
      m_end(new QPushButton(tr("End"), this))
{
    setObjectName(QStringLiteral("CReportTrafficFormView"));
    for (QDateTimeEdit *edit : {m_from, m_to}) {
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
    }
    m_export->setText(tr("Export"));
    // This list is never shown. It holds the same rows as the visible one, but in the fixed field
    // order, so an export does not depend on how the user arranged the columns.
    m_exportList->hide();
    m_exportList->SetColumnsMovable(false);
    // The order matters: OnTrafficReply takes index 1 as the retry rate and any other index as the
    // success rate.
    m_column->addItems({tr("TransSuccessRate"), tr("TransRetry Rate")});
    // A coarse timer may fire up to about 5% off, some 15 seconds at 5 minutes, so a poll can come
    // slightly before or after the time shown as the next one.
    m_timer.setTimerType(Qt::CoarseTimer);

    auto *top = new QHBoxLayout;
    top->addWidget(m_from);
    top->addWidget(new QLabel(tr("To"), this));
    top->addWidget(m_to);
    top->addWidget(m_search);
    top->addStretch(1);
    top->addWidget(m_export);

    auto *detail = new QGroupBox(tr("Transmit Detail"), this);
    auto *detailLayout = new QVBoxLayout(detail);
    detailLayout->addWidget(m_list);

    auto *polling = new QGroupBox(tr("Polling Detail"), this);
    auto *grid = new QGridLayout(polling);
    grid->addWidget(new QLabel(tr("Polling Interval"), this), 0, 0);
    grid->addWidget(m_intervalText, 0, 1);
    grid->addWidget(m_changeInterval, 0, 2);
    grid->addWidget(new QLabel(tr("Dependency"), this), 1, 0);
    grid->addWidget(m_devicesText, 1, 1);
    grid->addWidget(m_changeDevices, 1, 2);
    grid->addWidget(new QLabel(tr("Scheduled Next Poll"), this), 0, 3);
    grid->addWidget(m_nextPoll, 0, 4);
    grid->addWidget(new QLabel(tr("Last Polled At"), this), 1, 3);
    grid->addWidget(m_lastPoll, 1, 4);
    grid->addWidget(m_thresholdCheck, 0, 5);
    grid->addWidget(new QLabel(tr("Threshold Column"), this), 1, 5);
    grid->addWidget(m_column, 1, 6);
    grid->addWidget(m_start, 0, 7);
    grid->addWidget(m_end, 1, 7);
    grid->setColumnStretch(8, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(detail, 1);
    layout->addWidget(polling);
    layout->addWidget(m_exportList);

    connect(m_search, &QPushButton::clicked, this, &CReportTrafficFormView::Search);
    connect(m_export, &CMenuButton::Clicked, this, [this](int choice) { Export(choice); });
    connect(m_changeInterval, &QPushButton::clicked, this, &CReportTrafficFormView::ChangeInterval);
    connect(m_changeDevices, &QPushButton::clicked, this, &CReportTrafficFormView::ChooseDevices);
    connect(m_start, &QPushButton::clicked, this, &CReportTrafficFormView::Start);
    connect(m_end, &QPushButton::clicked, this, &CReportTrafficFormView::End);
    connect(m_thresholdCheck, &QCheckBox::toggled, m_column, &QWidget::setEnabled);
    connect(&m_timer, &QTimer::timeout, this, &CReportTrafficFormView::OnCycle);
    // One shot at interval 0 fires when control is back in the event loop, which lets input and
    // painting in between two slices of the queue.
    m_queueTimer.setSingleShot(true);
    m_queueTimer.setInterval(0);
    connect(&m_queueTimer, &QTimer::timeout, this, &CReportTrafficFormView::WorkOffQueue);
}

CReportTrafficFormView::~CReportTrafficFormView()
{
    // The gate is closed while the view's members still exist, because a plug-in may still hold
    // the token from RequestPass and answer later.
    m_timer.stop();
    m_gate.Close();
}

void CReportTrafficFormView::OnInitialUpdate()
{
    // A second run would append the headings to m_headings again and reset the interval the user
    // chose.
    if (m_initialised)
        return;
    m_initialised = true;
    // The check box starts unticked and signals only when it changes, so the matching state of the
    // column choice has to be set by hand once.
    m_column->setEnabled(false);
    const QString now = Now();
    m_lastPoll->setText(now);
    m_nextPoll->setText(now);
    m_minutes = 5;
    for (const int id : kHeadingIds)
        m_headings << ReportText(id);
    m_list->setHeaderLabels(m_headings);
    m_exportList->setHeaderLabels(m_headings);
    for (int i = 0; i < kFieldCount; ++i) {
        m_list->setColumnWidth(i, kListWidths[i]);
        m_exportList->setColumnWidth(i, kTrafficExportWidths[i]);
    }
    // Guests may search and export but not start a run; SetIdleControls repeats the test so that
    // End does not enable the button for them.
    m_start->setEnabled(!IsGuest());
    ReadThresholds();
    if (m_export->GetCurSel() < 0) {
        // The items are added in the order of the choice numbers that Export takes.
        m_export->AddMenuItem(tr("Export Text"));
        m_export->AddMenuItem(tr("Export Excel"));
        m_export->AddMenuItem(tr("Export PDF"));
    }
}

// Clears all three values first, so with no database or no event row the thresholds are equal and
// no rate can cross them.
void CReportTrafficFormView::ReadThresholds()
{
    m_desThreshold = m_ascThreshold = m_eventLevel = 0;
    CADODatabase *db = m_host.Database();
    if (!db)
        return;
    try {
        CADORecordset rs(db);
        rs.Open(QStringLiteral("SELECT DesThreshold, AscThreshold, EventLevel FROM EventTable WHERE EventName=?"),
                {QLatin1String(kEventName)});
        if (!rs.IsEOF()) {
            m_desThreshold = rs.GetFieldValue(0).toInt();
            m_ascThreshold = rs.GetFieldValue(1).toInt();
            m_eventLevel = rs.GetFieldValue(2).toInt();
        }
    } catch (const CADOException &e) {
        ShowDatabaseError(e.GetErrorText());
    }
}

// Both lists are replaced together because RequestPass pairs them by position.
void CReportTrafficFormView::SetDevices(const QStringList &addresses, const QStringList &models)
{
    m_addresses = addresses;
    m_models = models;
    m_devicesText->setText(tr("Selected "));
}

void CReportTrafficFormView::ChooseDevices()
{
    QStringList addresses;
    QStringList models;
    // If the picker returns false, the earlier choice of devices stays.
    if (m_host.PickDevices(this, &addresses, &models))
        SetDevices(addresses, models);
}

void CReportTrafficFormView::ChangeInterval()
{
    CMonitorIntervalDlg dialog(this);
    if (ModalSeam::Exec(&dialog) != QDialog::Rejected)
        SetIntervalMinutes(dialog.Minutes());
}

// Changes the stored value and the label only; a timer already running keeps its interval until a
// later Start sets it anew.
void CReportTrafficFormView::SetIntervalMinutes(int minutes)
{
    m_minutes = minutes;
    m_intervalText->setText(QString::number(minutes) + tr(" minute(s)"));
}

// Locks the settings of a run while it lasts. The threshold column is not among them: with the
// check box ticked it can be switched during a run, and the next reply handled uses the new
// choice.
void CReportTrafficFormView::SetIdleControls(bool idle)
{
    m_thresholdCheck->setEnabled(idle);
    m_changeInterval->setEnabled(idle);
    m_changeDevices->setEnabled(idle);
    m_start->setEnabled(idle && !IsGuest());
    m_search->setEnabled(idle);
}

void CReportTrafficFormView::ShowPollTimes()
{
    // One reading of the clock serves both labels, so they differ by exactly the interval:
    // 10:00:00 and 10:05:00 at 5 minutes.
    const QDateTime now = QDateTime::currentDateTime();
    m_lastPoll->setText(now.toString(QLatin1String(kTimeFormat)));
    m_nextPoll->setText(now.addSecs(qint64(m_minutes) * 60).toString(QLatin1String(kTimeFormat)));
}

void CReportTrafficFormView::Start()
{
    // With no devices chosen yet, the picker opens first; if the list is still empty after it,
    // nothing starts and the controls stay as they were.
    if (m_addresses.isEmpty())
        ChooseDevices();
    if (m_addresses.isEmpty())
        return;
    // The event settings may have changed since the last run.
    ReadThresholds();
    SetIdleControls(false);
    ShowPollTimes();
    // QTimer counts milliseconds: 5 minutes are 300000, and the dialog's maximum of 60 gives
    // 3600000, well within int.
    if (!m_timer.isActive())
        m_timer.start(m_minutes * 60000);
    // Both lists are cleared together, or the export would hold rows the user no longer sees.
    m_list->clear();
    m_exportList->clear();
    m_host.PostToFrame(WM_BASIC_CONFIG_POLL);
    // The first tick comes only after a full interval, so the first pass is asked for here.
    RequestPass();
}

// Stops further cycles only. Replies already queued, or still to come from a pass under way, are
// listed, stored and tested as usual.
void CReportTrafficFormView::End()
{
    m_timer.stop();
    SetIdleControls(true);
}

void CReportTrafficFormView::OnCycle()
{
    ShowPollTimes();
    // Clearing TempStationTable and asking the frame for a client poll happen only while the view
    // is shown; the traffic pass below runs in either case.
    if (isVisible()) {
        if (CADODatabase *db = m_host.Database()) {
            try {
                db->Execute(QStringLiteral("DELETE FROM TempStationTable"));
            } catch (const CADOException &e) {
                // A failed delete is reported, but the cycle goes on.
                ShowDatabaseError(e.GetErrorText());
            }
        }
        m_host.PostToFrame(WM_CLIENT_POLL);
    }
    RequestPass();
}

void CReportTrafficFormView::RequestPass()
{
    const QList<PluginExports> plugins = m_host.Plugins();
    // Stops at the shorter list, so an address without a model is skipped.
    for (qsizetype i = 0; i < m_addresses.size() && i < m_models.size(); ++i) {
        // Holds the UTF-8 bytes for as long as this device is handled; the pointer given to the
        // plug-in is into this buffer.
        const QByteArray address = m_addresses[i].toUtf8();
        for (const PluginExports &plugin : plugins) {
            try {
                // The entry point is tested first, so PluginModelName is called only for a plug-in
                // that has it.
                if (!plugin.getModuleCaps || PluginModelName(plugin) != m_models[i])
                    continue;
                if (plugin.getTrafficInfor)
                    plugin.getTrafficInfor(address.constData(), &CReportTrafficFormView::TrafficCallback, 0,
                                           m_gate.Token());
                // The first plug-in of the right model ends the search, even if it offers no
                // traffic function. After an exception this line is not reached and the loop goes
                // on.
                break;
            } catch (const CNVException &) {
                // The plug-in reported its own error; the next one is asked.
            }
        }
    }
}

// Copies the whole answer into Qt strings before posting, so that the queued work never touches
// the plug-in's pointers. A null header becomes status -1, which OnTrafficReply drops, and null
// rows give an empty list.
void CReportTrafficFormView::TrafficCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user)
{
    const int status = header ? header->status : -1;
    const QString agent = header ? Text(header->agent) : QString();
    QList<TrafficReplyRow> replyRows;
    for (int i = 0; rows && i < count; ++i) {
        // The generic values follow the order of TrafficReplyRow: value1 is the frame count,
        // value2 the success rate, value3 the retry rate.
        const PlugCounterRow &row = rows[i]->counter;
        replyRows.append({Text(row.band), Text(row.address), Text(row.upTime), Text(row.value1), Text(row.value2),
                          Text(row.value3)});
    }
    // The view may have been closed since it asked.
    CCallbackGate::Post(user, [status, agent, replyRows](QObject *receiver) {
        // The cast holds because the token came from m_gate, which was built on this view.
        static_cast<CReportTrafficFormView *>(receiver)->QueueTrafficReply(status, agent, replyRows);
    });
}

void CReportTrafficFormView::QueueTrafficReply(int status, const QString &agent, const QList<TrafficReplyRow> &rows)
{
    m_queued.append({status, agent, rows});
    // The first reply starts the timer; those that come before it fires only join the queue.
    if (!m_queueTimer.isActive())
        m_queueTimer.start();
}

void CReportTrafficFormView::WorkOffQueue()
{
    QElapsedTimer slice;
    slice.start();
    // The time is checked before each reply, not during one, so a slice can overrun by one reply.
    // At 6 ms each, replies begin at 0, 6 and 12 ms and the slice ends at 18.
    while (!m_queued.isEmpty() && slice.elapsed() < kReplySliceMs) {
        // The reply is taken out before it is handled, so the queue is already consistent if
        // handling shows an error box and more replies are queued meanwhile.
        const QueuedReply reply = m_queued.takeFirst();
        OnTrafficReply(reply.status, reply.agent, reply.rows);
    }
    if (!m_queued.isEmpty())
        m_queueTimer.start();
}

// Reads the station limit from the stored configuration. A reply for 802.11g also matches rows
// stored as 802.11b or 802.11b/g, while other bands must match exactly; the lowest ID wins, and no
// row gives 0.
int CReportTrafficFormView::MaxStations(CADODatabase &db, const QString &agent, const QString &band)
{
    CADORecordset rs(&db);
    if (band == QLatin1String("802.11g")) {
        rs.Open(QStringLiteral("SELECT nMaxSTANumber FROM ApBasicConfigTable WHERE IPAddress=? AND "
                               "(sBand='802.11b' OR sBand='802.11g' OR sBand='802.11b/g') ORDER BY ID"),
                {agent});
    } else {
        rs.Open(QStringLiteral("SELECT nMaxSTANumber FROM ApBasicConfigTable WHERE IPAddress=? AND sBand=? ORDER BY ID"),
                {agent, band});
    }
    return rs.IsEOF() ? 0 : rs.GetFieldValue(0).toInt();
}

// Handles one reply as one transaction. A failed status, an empty reply or a missing database ends
// it before anything is listed.
void CReportTrafficFormView::OnTrafficReply(int status, const QString &agent, const QList<TrafficReplyRow> &rows)
{
    if (status != 0 || rows.isEmpty())
        return;
    CADODatabase *db = m_host.Database();
    if (!db)
        return;
    // Taken once, so all bands of a reply carry the same time in the lists and in the table.
    const QDateTime at = QDateTime::currentDateTime();
    const QString time = at.toString(QLatin1String(kTimeFormat));
    const bool testing = m_thresholdCheck->isChecked();
    const bool retry = m_column->currentIndex() == 1;
    bool alarm = false;
    int stored = 0;
    bool inTransaction = false;
    try {
        db->BeginTransaction();
        // Set only after BeginTransaction has returned, so the handler does not commit a
        // transaction that never began.
        inTransaction = true;
        for (const TrafficReplyRow &row : rows) {
            const int maxStations = MaxStations(*db, agent, row.band);
            AddLine({time, row.address, QString::number(maxStations), row.upTime, row.frames, row.successRate,
                     row.retryRate, row.band});
            db->Execute(QStringLiteral("INSERT INTO TransFrameTable (IPAddress, UpTime, DateTime, TransFrameCount, "
                                       "SuccessRate, RetryRate, Band, MaxSTANumber) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {row.address, row.upTime, at, row.frames, row.successRate, row.retryRate, row.band,
                         maxStations});
            ++stored;
            // With thresholds 20 and 80, a rate text of "95.2" is read as 95 and sets the alarm.
            // The flag covers the whole reply, so several crossing bands still raise one event.
            const int value = LeadingNumber(retry ? row.retryRate : row.successRate);
            if (testing && TrafficRateCrosses(value, m_desThreshold, m_ascThreshold))
                alarm = true;
        }
        // Cleared before the commit, so if the commit itself throws, the handler does not try it a
        // second time.
        inTransaction = false;
        db->CommitTransaction();
    } catch (const CADOException &e) {
        // The rows stored before the error are kept.
        if (inTransaction) {
            try {
                db->CommitTransaction();
            } catch (const CADOException &) {
            }
        }
        ShowDatabaseError(e.GetErrorText());
    }
    // The table size is checked only when this reply added rows; the message comes again with each
    // such reply while the count is at or above the limit.
    if (stored > 0) {
        try {
            CADORecordset rs(db);
            rs.Open(QStringLiteral("SELECT COUNT(*) FROM TransFrameTable"));
            if (!rs.IsEOF() && rs.GetFieldValue(0).toInt() >= m_host.TrafficCountNotice())
                m_host.MessageLine(ReportText(ReportTextId::TrafficTableFull));
        } catch (const CADOException &e) {
            ShowDatabaseError(e.GetErrorText());
        }
    }
    if (alarm)
        RaiseThresholdEvent(*db, agent);
}

void CReportTrafficFormView::RaiseThresholdEvent(CADODatabase &db, const QString &agent)
{
    // The notice comes before any database work, so a failure to store the event does not hold it
    // back.
    m_host.EventNotice(m_eventLevel);
    int id = 0;
    int count = 0;
    try {
        CADORecordset rs(&db);
        // The query is there to supply a recordset with these columns for AddNew; no row from it
        // is read.
        rs.Open(QStringLiteral("SELECT ID, eventName, DateTime, Source, Description FROM EventInformationTable "
                               "WHERE ID=0"));
        rs.AddNew();
        rs.SetFieldValue(QStringLiteral("eventName"), QLatin1String(kEventName));
        rs.SetFieldValue(QStringLiteral("DateTime"), QDateTime::currentDateTime());
        rs.SetFieldValue(QStringLiteral("Source"), agent);
        rs.SetFieldValue(QStringLiteral("Description"), QStringLiteral("TransmitThreshold Event"));
        rs.Update();
        // The ID is not among the fields set above, so it is read back only after Update.
        id = rs.GetFieldValue(0).toInt();
        CADORecordset counted(&db);
        counted.Open(QStringLiteral("SELECT COUNT(*) FROM EventInformationTable"));
        count = counted.IsEOF() ? 0 : counted.GetFieldValue(0).toInt();
    } catch (const CADOException &e) {
        ShowDatabaseError(e.GetErrorText());
    }
    // The event is announced even if storing it failed; unless the ID was read before the error,
    // it then goes out as 0.
    m_host.NewEvent(kEventKindOfThreshold, id);
    // An error leaves count at 0, and the first test keeps that from triggering the message when
    // the limit is 0 as well.
    if (count > 0 && count >= m_host.EventCountNotice())
        m_host.MessageLine(UserText(UserTextId::TrapEventCountReached));
}

// Expects the values in the order of Field. The export list takes them as they are; for the
// visible list each one is placed by its heading.
void CReportTrafficFormView::AddLine(const QStringList &fields)
{
    // Each value goes under its heading, wherever the user dragged it.
    QStringList cells(m_list->columnCount());
    for (int i = 0; i < fields.size() && i < m_headings.size(); ++i) {
        const int column = FindListColumn(m_list->header(), m_headings[i]);
        // A value whose heading is not found is left out of the visible list but stays in the
        // export list.
        if (column >= 0 && column < cells.size())
            cells[column] = fields[i];
    }
    m_list->AddRow(cells);
    m_exportList->AddRow(fields);
}

void CReportTrafficFormView::Search()
{
    const QDateTime from = m_from->dateTime();
    const QDateTime to = m_to->dateTime();
    // Only the days are compared, since the editors also carry a time of day that the user does
    // not see. The same day in both is a valid range.
    if (from.date() > to.date()) {
        ModalSeam::Information(this, ReportText(ReportTextId::StartAfterEnd));
        return;
    }
    // Cleared before the database is asked for, so that rows of an earlier search or run do not
    // pass for the result.
    m_list->clear();
    m_exportList->clear();
    CADODatabase *db = m_host.Database();
    if (!db)
        return;
    const QDateTime start(from.date(), QTime(0, 0));
    // Searching from the 3rd to the 3rd covers midnight of the 3rd up to midnight of the 4th, so
    // the whole last day is included.
    const QDateTime end(to.date().addDays(1), QTime(0, 0));
    try {
        CADORecordset rs(db);
        rs.Open(QStringLiteral("SELECT ID, IPAddress, UpTime, DateTime, TransFrameCount, Reserved, SuccessRate, "
                               "RetryRate, Band, MaxSTANumber FROM TransFrameTable WHERE DateTime>=? AND "
                               "DateTime<=? ORDER BY DateTime DESC, ID DESC"),
                {start, end});
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QDateTime at;
            // Read as a date rather than as text, so that stored rows show the same time format as
            // live ones.
            rs.GetFieldValue(3, at);
            // The numbers are positions in the SELECT above, put into the order of Field: 9 is
            // MaxSTANumber, and 5, Reserved, is not read. A change to the column list has to be
            // followed here.
            AddLine({at.toString(QLatin1String(kTimeFormat)), rs.GetFieldValue(1).toString(),
                     rs.GetFieldValue(9).toString(), rs.GetFieldValue(2).toString(), rs.GetFieldValue(4).toString(),
                     rs.GetFieldValue(6).toString(), rs.GetFieldValue(7).toString(), rs.GetFieldValue(8).toString()});
        }
    } catch (const CADOException &e) {
        ShowDatabaseError(e.GetErrorText());
    }
}

bool CReportTrafficFormView::Export(int choice)
{
    // Passes the hidden list, so the file has the fixed column order and the rows of the last
    // search or run.
    return ExportListAs(choice, m_exportList, QLatin1String(kReportName), 0, this);
}

void CReportTrafficFormView::ShowDatabaseError(const QString &text)
{
    ModalSeam::Error(this, text);
}
