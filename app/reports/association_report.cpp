/*
 * Shows the stations connected to access points, either as a plug-in reports them now or as
 * StationTable recorded them over a range of days. The group choice fills the access-point list
 * from DeviceTable, and notices later add band lines under a device. A click on a line goes
 * through QueryClients to a plug-in, whose answer comes back by ClientCallback and the gate to
 * OnClientReply; Search reads the database instead. Both paths end in AddStationLines, which fills
 * the visible station list and a hidden copy for Export, so the two must be filled and cleared
 * together.
 */
#include "app/reports/association_report.h"

#include "app/core/client_poll.h"
#include "app/reports/report_choices.h"
#include "app/reports/report_host.h"
#include "app/reports/report_texts.h"
#include "app/widgets/list_ctrl_ex.h"
#include "app/widgets/list_export.h"
#include "app/widgets/menu_button.h"
#include "app/widgets/column_fit.h"
#include "common/controls/modal_seam.h"
#include "common/controls/window_look.h"
#include "platform/ado_database.h"
#include "platform/ado_exception.h"
#include "platform/ado_recordset.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>


namespace {

// The lists' background.
constexpr QRgb kListBackground = qRgb(153, 202, 211);

// Item data of a band line's first column: the device's model and the band.
constexpr int kModelRole = Qt::UserRole;
// Its presence is what tells a band line from a device line; see IsBandLine.
constexpr int kBandRole = Qt::UserRole + 1;

// Access-point list columns.
enum ApColumn { kApModel, kApMac, kApIp, kApSsid, kApBand };

// The export list's fixed headings, in the station list's field order.
const char *const kExportHeadings[] = {"DateTime", "SSID", "MAC Address", "Band", "Authentication", "RSSI",
                                       "Power Save Mode"};
constexpr int kExportWidths[] = {140, 100, 90, 90, 90, 60, 100};

void StyleList(CListCtrlEx *list)
{
    list->setStyleSheet(QStringLiteral("QTreeView { background: rgb(%1, %2, %3); }")
                            .arg(qRed(kListBackground))
                            .arg(qGreen(kListBackground))
                            .arg(qBlue(kListBackground)));
}

using ReportTexts::Text;

// The stations' times as listed and exported.
constexpr char kTimestampFormat[] = "yyyy-MM-dd HH:mm:ss";

// Whether `text` is a valid date and time written exactly as
// kTimestampFormat writes it (digits in place, no blanks around).
bool IsPlainTimestamp(const QString &text)
{
    static constexpr char kShape[] = "dddd-dd-dd dd:dd:dd";
    if (text.size() != qsizetype(sizeof(kShape) - 1))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Compares with 0 to 9 directly, since QChar::isDigit would also accept the digits of
        // other scripts.
        if (kShape[i] == 'd' ? !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) : c != QLatin1Char(kShape[i]))
            return false;
    }
    const auto number = [&text](qsizetype from, qsizetype length) {
        return QStringView(text).mid(from, length).toInt();
    };
    // The shape alone lets impossible values through: 2024-02-30 10:00:00 has its digits in place
    // but fails here, because February has no 30th. The offsets follow kShape, with the month at 5
    // and the hour at 11.
    return QDate::isValid(number(0, 4), number(5, 2), number(8, 2)) &&
           QTime::isValid(number(11, 2), number(14, 2), number(17, 2));
}

// Tests that the role is set, not what it holds, so a band line with an empty band still counts.
// Null gives false, which lets AddBandLines look one row past the end of the list.
bool IsBandLine(const QTreeWidgetItem *item)
{
    return item && item->data(kApModel, kBandRole).isValid();
}

} // namespace

// An empty filter lets all stations through. 802.11b/g takes in two bands: of stations on 802.11a,
// 802.11b and 802.11g it keeps the last two. An unknown filter matches nothing, not even a band
// with the same text.
bool StationMatchesBand(const QString &filter, const QString &band)
{
    if (filter.isEmpty())
        return true;
    if (filter == QLatin1String("802.11b/g"))
        return band == QLatin1String("802.11b") || band == QLatin1String("802.11g");
    if (filter == QLatin1String("802.11a") || filter == QLatin1String("802.11b") || filter == QLatin1String("802.11g"))
        return band == filter;
    return false;
}

// Builds the widgets and connections only; the headings and the first fill wait for
// OnInitialUpdate.
CReportAssociateForm::CReportAssociateForm(CReportHost &host, QWidget *parent)
    : CReportView(host, parent),
      m_gate(this),
      m_choice(new CGroupChoice(host, this)),
      m_apList(new CListCtrlEx(this)),
      m_stationList(new CListCtrlEx(this)),
      m_exportList(new CListCtrlEx(this)),
      m_from(new QDateTimeEdit(QDateTime::currentDateTime(), this)),
      m_to(new QDateTimeEdit(QDateTime::currentDateTime(), this)),
      m_search(new QPushButton(tr("Search"), this)),
      m_clear(new QPushButton(tr("Clear"), this)),
      m_export(new CMenuButton(this))
{
    setObjectName(QStringLiteral("CReportAssociateForm"));
    m_from->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_to->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_from->setCalendarPopup(true);
    m_to->setCalendarPopup(true);
    m_export->setText(tr("Export"));
    m_exportList->hide();
    // The code below addresses these two lists by fixed column numbers. The station list is not
    // included, because AddStationLines finds its columns by heading.
    m_apList->SetColumnsMovable(false);
    m_exportList->SetColumnsMovable(false);
    for (CListCtrlEx *list : {m_apList, m_stationList, m_exportList})
        StyleList(list);

    // The access points fill the upper 30 per cent, the stations the rest;
    // the choices keep to the right edge, the dates to the bottom left.
    auto *top = new QHBoxLayout;
    auto *apBox = new QVBoxLayout;
    apBox->addWidget(new QLabel(tr("Access Point"), this));
    apBox->addWidget(m_apList);
    top->addLayout(apBox, 1);
    auto *choices = new QVBoxLayout;
    choices->addWidget(new QLabel(tr("GroupType"), this));
    choices->addWidget(m_choice->TypeBox());
    choices->addWidget(m_choice->GroupBox());
    choices->addStretch(1);
    top->addLayout(choices);

    auto *stations = new QGroupBox(tr("Station Detail"), this);
    auto *stationLayout = new QVBoxLayout(stations);
    stationLayout->addWidget(m_stationList);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(tr("From "), this));
    bottom->addWidget(m_from);
    bottom->addWidget(new QLabel(tr("To"), this));
    bottom->addWidget(m_to);
    bottom->addWidget(m_search);
    bottom->addStretch(1);
    bottom->addWidget(m_clear);
    bottom->addWidget(m_export);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 30);
    layout->addWidget(stations, 70);
    layout->addLayout(bottom);
    layout->addWidget(m_exportList);

    connect(m_choice, &CGroupChoice::Changed, this, &CReportAssociateForm::RefillAccessPoints);
    connect(m_apList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { QueryClients(m_apList->indexOfTopLevelItem(item)); });
    connect(m_search, &QPushButton::clicked, this, &CReportAssociateForm::Search);
    connect(m_clear, &QPushButton::clicked, this, &CReportAssociateForm::ClearStations);
    connect(m_export, &CMenuButton::Clicked, this, [this](int choice) { Export(choice); });
}

CReportAssociateForm::~CReportAssociateForm()
{
    // Closed first, so that a plug-in answer still on its way does not reach a form that is being
    // destroyed.
    m_gate.Close();
}

void CReportAssociateForm::OnInitialUpdate()
{
    if (m_initialised)
        return;
    m_initialised = true;
    m_apList->setHeaderLabels({ReportText(ReportTextId::ModelName), ReportText(ReportTextId::MacAddress),
                               ReportText(ReportTextId::IpAddress), ReportText(ReportTextId::Ssid),
                               ReportText(ReportTextId::BandOrState)});
    const int apWidths[] = {100, 120, 100, 120, 200};
    for (int i = 0; i < 5; ++i)
        m_apList->setColumnWidth(i, apWidths[i]);

    // Kept as a member because AddStationLines looks the columns up by these texts. Their order
    // must match the field order built in OnClientReply and Search.
    m_headings = {ReportText(ReportTextId::DateTime),       ReportText(ReportTextId::Ssid),
                  ReportText(ReportTextId::MacAddress),     ReportText(ReportTextId::Band),
                  ReportText(ReportTextId::Authentication), ReportText(ReportTextId::Rssi),
                  ReportText(ReportTextId::PowerSave)};
    m_stationList->setHeaderLabels(m_headings);
    const int stationWidths[] = {140, 100, 100, 100, 120, 60, 100};
    for (int i = 0; i < 7; ++i)
        m_stationList->setColumnWidth(i, stationWidths[i]);
    // The access points' and stations' texts are shown whole.
    CColumnFit::Attach(m_apList, m_apList->header());
    CColumnFit::Attach(m_stationList, m_stationList->header());
    QStringList exportHeadings;
    for (const char *heading : kExportHeadings)
        exportHeadings << QLatin1String(heading);
    m_exportList->setHeaderLabels(exportHeadings);
    for (int i = 0; i < 7; ++i)
        m_exportList->setColumnWidth(i, kExportWidths[i]);

    if (m_export->GetCurSel() < 0) {
        m_export->AddMenuItem(tr("Export Text"));
        m_export->AddMenuItem(tr("Export Excel"));
        m_export->AddMenuItem(tr("Export PDF"));
    }
    m_choice->Fill();
    // A guest cannot change the choice but still gets the list filled once here; OnShownAgain does
    // nothing for a guest.
    m_choice->SetEnabled(!IsGuest());
    RefillAccessPoints();
}

void CReportAssociateForm::OnShownAgain()
{
    if (IsGuest())
        return;
    m_choice->Fill();
    RefillAccessPoints();
}

// Lists the devices of the current choice. An invalid choice leaves the list empty and posts
// nothing; an empty condition drops the WHERE and lists the whole DeviceTable.
void CReportAssociateForm::RefillAccessPoints()
{
    m_apList->clear();
    const DeviceFilter filter = DevicesOfChoice(m_choice->Type(), m_choice->Group(), m_choice->OtherGroups());
    if (!filter.valid)
        return;
    QString sql = QStringLiteral("SELECT ModelName, MacAddress, IPAddress FROM DeviceTable");
    if (!filter.where.isEmpty())
        sql += QLatin1String(" WHERE ") + filter.where;
    sql += QLatin1String(" ORDER BY DeviceID");
    AddDeviceLines(sql, filter.params);
    // Posted after the lines are in, because AddBandLines ignores a notice whose device is not
    // listed.
    m_host.PostToFrame(WM_BASIC_CONFIG_POLL);
}

void CReportAssociateForm::AddDeviceLines(const QString &sql, const QVariantList &params)
{
    CADODatabase *db = m_host.Database();
    if (!db)
        return;
    try {
        CADORecordset rs(db);
        rs.Open(sql, params);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            // The SSID cell stays empty, and AddBandLines relies on that when it looks for a
            // device line. After an error the lines added so far remain.
            m_apList->AddRow({rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString(),
                              rs.GetFieldValue(2).toString()});
        }
    } catch (const CADOException &e) {
        ShowDatabaseError(e.GetErrorText());
    }
}

// The record is the address of a PollNoticeRecord, which is only read here. Its text is taken as a
// device's MAC address; a null record or an empty text is ignored.
void CReportAssociateForm::OnNotice(quintptr, qintptr record)
{
    const auto *notice = reinterpret_cast<const PollNoticeRecord *>(record);
    if (notice && !notice->text.isEmpty())
        AddBandLines(notice->text);
}

void CReportAssociateForm::AddBandLines(const QString &mac)
{
    QTreeWidgetItem *device = nullptr;
    for (int i = 0; i < m_apList->topLevelItemCount() && !device; ++i) {
        QTreeWidgetItem *item = m_apList->topLevelItem(i);
        // Band lines carry the same MAC as their device, so the address alone is not enough to
        // find it.
        if (!IsBandLine(item) && item->text(kApMac) == mac && item->text(kApSsid).isEmpty())
            device = item;
    }
    CADODatabase *db = m_host.Database();
    if (!device || !db)
        return;
    // A device's band lines follow it; a new notice replaces them.
    const int deviceRow = m_apList->indexOfTopLevelItem(device);
    // With the device on row 2 and band lines on 3 and 4, row 3 is taken twice, until the next
    // device or the end of the list stands there. takeTopLevelItem hands over the item, hence the
    // delete.
    while (IsBandLine(m_apList->topLevelItem(deviceRow + 1)))
        delete m_apList->takeTopLevelItem(deviceRow + 1);
    try {
        CADORecordset rs(db);
        rs.Open(QStringLiteral("SELECT sSSID, sBand FROM ApBasicConfigTable WHERE MacAddress=? ORDER BY ID"), {mac});
        for (; !rs.IsEOF(); rs.MoveNext()) {
            // Set only when a row is found, so a device without stored bands keeps its text.
            device->setText(kApBand, QStringLiteral("Done"));
            const QString band = rs.GetFieldValue(1).toString();
            // The line repeats the device's MAC and IP, so QueryClients can take the address from
            // it directly; the model column stays blank and its value goes into kModelRole.
            auto *line = new QTreeWidgetItem(
                QStringList{QString(), mac, device->text(kApIp), rs.GetFieldValue(0).toString(), band});
            line->setData(kApModel, kModelRole, device->text(kApModel));
            line->setData(kApModel, kBandRole, band);
            m_apList->insertTopLevelItem(deviceRow + 1, line);
        }
    } catch (const CADOException &e) {
        ShowDatabaseError(e.GetErrorText());
    }
}

// Asks the plug-in for the model of the clicked line. The old stations go first, so they do not
// stay under a new selection if no answer comes. Only the first plug-in with a matching model is
// used; without a match the list stays empty.
void CReportAssociateForm::QueryClients(int row)
{
    const QTreeWidgetItem *line = m_apList->topLevelItem(row);
    if (!line)
        return;
    ClearStations();
    const QString model = IsBandLine(line) ? line->data(kApModel, kModelRole).toString() : line->text(kApModel);
    const QByteArray address = line->text(kApIp).toUtf8();
    for (const PluginExports &plugin : m_host.Plugins()) {
        if (!plugin.getModuleCaps || PluginModelName(plugin) != model)
            continue;
        if (plugin.getClientInfor) {
            BusyCursor::Guard busy;
            // The plug-in gets the gate's token and not the form's pointer, so ClientCallback
            // reaches the form only through the gate.
            plugin.getClientInfor(address.constData(), &CReportAssociateForm::ClientCallback, "", m_gate.Token());
        }
        return;
    }
}

// Copies the plug-in's rows into StationReply values before posting, so the posted step does not
// work on the plug-in's own rows. A missing header becomes status -1, which OnClientReply
// discards; null rows give no stations.
void CReportAssociateForm::ClientCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user)
{
    const int status = header ? header->status : -1;
    QList<StationReply> stations;
    for (int i = 0; rows && i < count; ++i) {
        const PlugClientRow &row = rows[i]->client;
        stations.append({Text(row.band), Text(row.mac), Text(row.authentication), int(row.signal),
                         Text(row.powerSave), Text(row.ssidIndex)});
    }
    // The form may have been closed since it asked.
    CCallbackGate::Post(user, [status, stations](QObject *receiver) {
        static_cast<CReportAssociateForm *>(receiver)->OnClientReply(status, stations);
    });
}

// Lists the stations of one answer under a single time stamp. The filter is the band role of the
// current line: a device line has none and shows all stations, a band line only the matching ones.
// Lines are appended, so several answers to one query add up.
void CReportAssociateForm::OnClientReply(int status, const QList<StationReply> &stations)
{
    if (status != 0 || stations.isEmpty())
        return;
    const QString now = QDateTime::currentDateTime().toString(QLatin1String(kTimestampFormat));
    const QTreeWidgetItem *selected = m_apList->currentItem();
    const QString filter = selected ? selected->data(kApModel, kBandRole).toString() : QString();
    QList<QStringList> lines;
    for (const StationReply &station : stations) {
        if (!StationMatchesBand(filter, station.band))
            continue;
        lines.append({now, station.ssid, station.mac, station.band, station.authentication,
                      QString::number(station.signal), station.powerSave});
    }
    AddStationLines(lines);
}

void CReportAssociateForm::AddStationLines(const QList<QStringList> &lines)
{
    // Each field goes under its heading, wherever the user dragged it.
    QList<int> columns;
    for (const QString &heading : std::as_const(m_headings))
        columns << FindListColumn(m_stationList->header(), heading);
    QList<QTreeWidgetItem *> shown;
    QList<QTreeWidgetItem *> copies;
    shown.reserve(lines.size());
    copies.reserve(lines.size());
    for (const QStringList &fields : lines) {
        QStringList cells(m_stationList->columnCount());
        // The fields come in the order of m_headings. If the SSID heading is found at column 3,
        // fields[1] goes into cells[3]; a heading that is not found leaves its field out.
        for (int i = 0; i < fields.size() && i < columns.size(); ++i) {
            if (columns[i] >= 0)
                cells[columns[i]] = fields[i];
        }
        shown << new QTreeWidgetItem(cells);
        // The copy keeps the original field order, which is that of kExportHeadings, so dragging
        // columns does not change an export.
        copies << new QTreeWidgetItem(fields);
    }
    m_stationList->addTopLevelItems(shown);
    m_exportList->addTopLevelItems(copies);
}

void CReportAssociateForm::ClearStations()
{
    m_stationList->clear();
    m_exportList->clear();
}

// Lists the recorded stations of the chosen days, newest first. The old lines go before the range
// is checked, so a refused search leaves an empty list.
void CReportAssociateForm::Search()
{
    ClearStations();
    const QDateTime from = m_from->dateTime();
    const QDateTime to = m_to->dateTime();
    if (from.secsTo(to) < 0) {
        ModalSeam::Information(this, ReportText(ReportTextId::StartAfterEnd));
        return;
    }
    CADODatabase *db = m_host.Database();
    if (!db)
        return;
    // The pickers show dates only: "To" takes in the whole of its day.
    const QDateTime start(from.date(), QTime(0, 0));
    // The upper bound is exclusive: From and To both on 3 March give 3 March 00:00 up to, but not
    // including, 4 March 00:00.
    const QDateTime end(to.date().addDays(1), QTime(0, 0));
    QList<QStringList> lines;
    try {
        CADORecordset rs(db);
        rs.Open(QStringLiteral("SELECT DateTime, SSID, MacAddress, STBand, Authentication, `Signal`, PowerSM "
                               "FROM StationTable WHERE DateTime>=? AND DateTime<? ORDER BY DateTime DESC"),
                {start, end});
        for (; !rs.IsEOF(); rs.MoveNext()) {
            // DateTime is named first in the statement's column list. A
            // stored "yyyy-MM-dd HH:mm:ss" text is shown as it stands: read
            // as a local time and written back it would give the same text,
            // only far slower (each local-time step looks at the time-zone
            // file), which over a day of history was most of the search.
            const QVariant stamp = rs.GetFieldValue(0);
            // A value that is not text becomes an empty string here, fails the check and takes the
            // slower way through QDateTime, as does text in another form.
            QString shown = stamp.typeId() == QMetaType::QString ? stamp.toString() : QString();
            if (!IsPlainTimestamp(shown)) {
                QDateTime at;
                rs.GetFieldValue(0, at);
                shown = at.toString(QLatin1String(kTimestampFormat));
            }
            QStringList fields{shown};
            fields.reserve(7);
            // Columns 1 to 6 of the statement stand in the order of m_headings, so AddStationLines
            // can take the fields as they are.
            for (int i = 1; i < 7; ++i)
                fields << rs.GetFieldValue(i).toString();
            lines.append(fields);
        }
    } catch (const CADOException &e) {
        // The lines read before the error are listed.
        AddStationLines(lines);
        ShowDatabaseError(e.GetErrorText());
        return;
    }
    AddStationLines(lines);
}

// Works from the hidden list, which holds the same lines as the station list but in a fixed column
// order.
bool CReportAssociateForm::Export(int choice)
{
    return ExportListAs(choice, m_exportList, QLatin1String(kReportName), 0, this);
}

void CReportAssociateForm::ShowDatabaseError(const QString &text)
{
    ModalSeam::Error(this, text);
}
