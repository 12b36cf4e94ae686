/*
 * Shows access points found by a survey and lets the user sort them into three classes kept in
 * rogueaptable. Detect asks the matching plug-in for each device; replies pass through
 * SurveyCallback and the gate to OnSurveyReply, which fills the new list. Dragging rows onto a
 * class list emits RowsDropped, and Classify writes them to the database before moving them on
 * screen. DeleteSelected keeps the same order, so a failed write leaves the lists unchanged.
 * m_pending and the Detect button's state together track a running survey.
 */
#include "app/reports/rogue_report.h"

#include "app/reports/report_choices.h"
#include "app/reports/report_host.h"
#include "app/reports/report_texts.h"
#include "app/reports/traffic_report.h"
#include "common/controls/modal_seam.h"
#include "common/nv_exception.h"
#include "platform/ado_database.h"
#include "platform/ado_exception.h"
#include "platform/ado_recordset.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// This column order is shared by the widths, RogueApRow::FromTexts, the drag data and the SELECT
// in LoadClasses. Code below relies on column 2 for BSSID, 4 for band and 6 for signal.
constexpr int kRogueHeadingIds[] = {ReportTextId::RogueType,     ReportTextId::RogueChannel, ReportTextId::RogueBssid,
                               ReportTextId::RogueSecurity, ReportTextId::RogueBand,    ReportTextId::RogueSsid,
                               ReportTextId::RogueSignal};
constexpr int kWidths[] = {80, 70, 110, 120, 80, 120, 60};
// The form's least size: the template's 421 by 307 dialog units.
constexpr int kFormWidth = 632;
constexpr int kFormHeight = 499;

using ReportTexts::Text;

// The strength a signal text gives, its per-cent signs left out.
int Strength(QString text)
{
    // The parameter is a copy, so the cell keeps its text: "70 %" becomes "70 " before the number
    // is read.
    return LeadingNumber(text.remove(QLatin1Char('%')));
}

} // namespace

RogueApRow RogueApRow::FromTexts(const QStringList &texts)
{
    RogueApRow row;
    QString *fields[] = {&row.type, &row.channel, &row.bssid, &row.security, &row.band, &row.ssid, &row.rssi};
    // A short list leaves the remaining fields empty and extra texts are ignored: three texts fill
    // type, channel and BSSID.
    for (int i = 0; i < 7 && i < texts.size(); ++i)
        *fields[i] = texts[i];
    return row;
}

CRogueApList::CRogueApList(bool source, QWidget *parent) : CListCtrlEx(parent), m_source(source)
{
    SetColumnsMovable(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    QStringList headings;
    for (const int id : kRogueHeadingIds)
        headings << ReportText(id);
    setHeaderLabels(headings);
    for (int i = 0; i < 7; ++i)
        setColumnWidth(i, kWidths[i]);
    // Rows travel one way, from the new list to a class list. A class list starts no drags, so a
    // classified row cannot be dragged on to another class.
    if (source) {
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
    } else {
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DropOnly);
    }
}

QList<RogueApRow> CRogueApList::Rows() const
{
    QList<RogueApRow> rows;
    for (int r = 0; r < topLevelItemCount(); ++r) {
        QStringList texts;
        for (int c = 0; c < 7; ++c)
            texts << ItemText(r, c);
        rows << RogueApRow::FromTexts(texts);
    }
    return rows;
}

// BSSID and band together identify an access point, so one BSSID on two bands makes two rows. The
// comparison is exact, case included; -1 means not listed.
int CRogueApList::Find(const RogueApRow &row) const
{
    for (int r = 0; r < topLevelItemCount(); ++r) {
        if (ItemText(r, 2) == row.bssid && ItemText(r, 4) == row.band)
            return r;
    }
    return -1;
}

void CRogueApList::AddApRow(const RogueApRow &row)
{
    AddRow(row.Texts());
}

QStringList CRogueApList::mimeTypes() const
{
    return {QLatin1String(kMimeType)};
}

QMimeData *CRogueApList::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    // Qt starts no drag when the data is null.
    if (!m_source || items.isEmpty())
        return nullptr;
    // Rows in list order, first to last.
    QList<QTreeWidgetItem *> ordered = items;
    std::sort(ordered.begin(), ordered.end(), [this](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return indexOfTopLevelItem(a) < indexOfTopLevelItem(b);
    });
    QJsonArray rows;
    for (const QTreeWidgetItem *item : ordered) {
        QJsonArray texts;
        for (int c = 0; c < 7; ++c)
            texts.append(item->text(c));
        rows.append(texts);
    }
    auto *data = new QMimeData;
    data->setData(QLatin1String(kMimeType), QJsonDocument(rows).toJson(QJsonDocument::Compact));
    return data;
}

QList<RogueApRow> CRogueApList::RowsOf(const QMimeData *data)
{
    QList<RogueApRow> rows;
    if (!data || !data->hasFormat(QLatin1String(kMimeType)))
        return rows;
    // Data that does not parse gives an empty array and so no rows.
    const QJsonArray array = QJsonDocument::fromJson(data->data(QLatin1String(kMimeType))).array();
    for (const QJsonValue &value : array) {
        QStringList texts;
        for (const QJsonValue &text : value.toArray())
            texts << text.toString();
        rows << RogueApRow::FromTexts(texts);
    }
    return rows;
}

bool CRogueApList::Accepts(const QDropEvent *event) const
{
    // Only the new access points' list writes this type.
    return !m_source && event->mimeData() && event->mimeData()->hasFormat(QLatin1String(kMimeType));
}

void CRogueApList::dragEnterEvent(QDragEnterEvent *event)
{
    if (Accepts(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CRogueApList::dragMoveEvent(QDragMoveEvent *event)
{
    if (Accepts(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Were the action a move, Qt's view would remove the selected source rows itself after the drop,
// including those Classify refuses.
void CRogueApList::dropEvent(QDropEvent *event)
{
    if (!Accepts(event)) {
        event->ignore();
        return;
    }
    // The rows move through the form (RowsDropped), which removes them from
    // the source: the drag itself copies.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit RowsDropped(RowsOf(event->mimeData()));
}

CRogueApDetectDlg::CRogueApDetectDlg(CReportHost &host, QWidget *parent)
    : CScrollDialog(parent),
      m_host(host),
      m_gate(this),
      m_newTabs(new QTabWidget(Contents())),
      m_classTabs(new QTabWidget(Contents())),
      m_detect(new QPushButton(tr("&Detect"), Contents())),
      m_delete(new QPushButton(tr("&Delete"), Contents()))
{
    setObjectName(QStringLiteral("CRogueApDetectDlg"));
    m_lists[0] = new CRogueApList(true, m_newTabs);
    for (int i = 1; i < 4; ++i)
        m_lists[i] = new CRogueApList(false, m_classTabs);
    m_newTabs->addTab(m_lists[0], tr("New AP"));
    // Tab order matters: DeleteSelected casts the current tab index to RogueApClass, so the tabs
    // must follow the enum's values.
    m_classTabs->addTab(ClassList(kRogueApClass), tr("Rogue AP"));
    m_classTabs->addTab(ClassList(kValidApClass), tr("Valid AP"));
    m_classTabs->addTab(ClassList(kNeighbourApClass), tr("Neighbor AP"));
    m_detect->setFont(m_lists[0]->font());

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(2);
    buttons->addWidget(m_detect);
    buttons->addSpacing(20);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(Contents());
    layout->addWidget(m_newTabs, 1);
    layout->addWidget(m_classTabs, 1);
    layout->addLayout(buttons);
    SetScrollSize(kFormWidth, kFormHeight);

    // The class is captured by value because the loop variable is gone by the time a drop arrives.
    for (const RogueApClass c : {kRogueApClass, kValidApClass, kNeighbourApClass}) {
        connect(ClassList(c), &CRogueApList::RowsDropped, this,
                [this, c](const QList<RogueApRow> &rows) { Classify(c, rows); });
    }
    connect(m_detect, &QPushButton::clicked, this, &CRogueApDetectDlg::Detect);
    connect(m_delete, &QPushButton::clicked, this, &CRogueApDetectDlg::DeleteSelected);
    // Ends the wait for devices that never reply; one timer covers the whole round.
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(kReplyTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, &CRogueApDetectDlg::DetectionEnded);
}

CRogueApDetectDlg::~CRogueApDetectDlg()
{
    // Plug-ins may still hold the token given to them in Detect, so the gate closes before the
    // members are destroyed.
    m_gate.Close();
}

bool CRogueApDetectDlg::LoadClasses()
{
    for (int i = 1; i < 4; ++i)
        m_lists[i]->clear();
    CADODatabase *db = m_host.Database();
    if (!db)
        return false;
    try {
        CADORecordset rs(db);
        // The first seven fields follow the list's columns, so field c is column c; index 7 is the
        // class.
        rs.Open(QStringLiteral("SELECT rgRFType, rgChannel, rgBSSID, rgSecurity, rgBand, rgSSID, rgRSSI, rgGroup "
                               "FROM rogueaptable ORDER BY ID"));
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QStringList texts;
            for (int c = 0; c < 7; ++c)
                texts << rs.GetFieldValue(c).toString();
            const int group = rs.GetFieldValue(7).toInt();
            // Rows with a group outside the enum's range are skipped rather than cast to a class
            // that has no list.
            if (group >= kRogueApClass && group <= kNeighbourApClass)
                ClassList(RogueApClass(group))->AddApRow(RogueApRow::FromTexts(texts));
        }
    } catch (const CADOException &e) {
        // The error may strike midway, so rows already added are taken out and no partial load is
        // shown.
        for (int i = 1; i < 4; ++i)
            m_lists[i]->clear();
        ModalSeam::Error(this, e.GetErrorText());
        return false;
    }
    return true;
}

bool CRogueApDetectDlg::IsClassified(const RogueApRow &row) const
{
    for (const RogueApClass c : {kRogueApClass, kNeighbourApClass, kValidApClass}) {
        if (ClassList(c)->Find(row) >= 0)
            return true;
    }
    return false;
}

void CRogueApDetectDlg::Detect()
{
    NewList()->clear();
    // The button stays disabled until DetectionEnded. That blocks a second survey and tells
    // OnSurveyReply that one is running.
    m_detect->setEnabled(false);
    m_pending.clear();
    m_timeout.stop();
    CADODatabase *db = m_host.Database();
    QList<QPair<QString, QString>> devices;
    if (db) {
        try {
            CADORecordset rs(db);
            rs.Open(QStringLiteral("SELECT IPAddress, ModelName FROM DeviceTable ORDER BY DeviceID"));
            for (; !rs.IsEOF(); rs.MoveNext())
                devices.append({rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString()});
        } catch (const CADOException &e) {
            ModalSeam::Error(this, e.GetErrorText());
            devices.clear();
        }
    }
    const QList<PluginExports> plugins = m_host.Plugins();
    for (const auto &[address, model] : std::as_const(devices)) {
        for (const PluginExports &plugin : plugins) {
            // The first plug-in for the model is taken, even one without cmdApi: the break then
            // ends the search and the device is passed over.
            if (!plugin.getModuleCaps || PluginModelName(plugin) != model)
                continue;
            if (plugin.cmdApi) {
                m_host.MessageLine(QStringLiteral("Detect Rogue AP Start -- IP:%1 ").arg(address));
                const QByteArray agent = address.toUtf8();
                // A reply may come within the call: the device is waited
                // for before it is asked.
                m_pending.insert(address);
                try {
                    plugin.cmdApi(kPlugCmdRogueSurvey, agent.constData(), nullptr, m_gate.Token(),
                                  &CRogueApDetectDlg::SurveyCallback);
                } catch (const CNVException &e) {
                    // This device gives no reply; the others are asked.
                    m_pending.remove(address);
                    m_host.MessageLine(QStringLiteral("Detect Rogue AP Complete -- IP:%1 Status:%2")
                                           .arg(address, e.GetErrorText()));
                }
            }
            break;
        }
    }
    // With no device asked, or each call failing at once, no reply will come to end the survey, so
    // it ends here.
    if (m_pending.isEmpty())
        DetectionEnded();
    else
        m_timeout.start();
}

void CRogueApDetectDlg::DetectionEnded()
{
    m_timeout.stop();
    m_pending.clear();
    m_detect->setEnabled(true);
}

void CRogueApDetectDlg::SurveyCallback(int, PlugResultHeader *header, int count, PlugResultItem **rows, void *user)
{
    // A missing header counts as status -1, and OnSurveyReply takes rows only for status 0.
    const int status = header ? header->status : -1;
    const QString message = header ? Text(header->message) : QString();
    const QString agent = header ? Text(header->agent) : QString();
    // The texts are copied into QStrings here, so the posted function holds values and none of the
    // plug-in's pointers.
    QList<RogueApRow> found;
    for (int i = 0; rows && i < count; ++i) {
        const PlugRogueRow &row = rows[i]->rogue;
        found.append({Text(row.type), Text(row.channel), Text(row.bssid), Text(row.security), Text(row.mode),
                      Text(row.ssid), Text(row.rssi)});
    }
    // The form may have been closed since it asked.
    CCallbackGate::Post(user, [status, message, agent, found](QObject *receiver) {
        static_cast<CRogueApDetectDlg *>(receiver)->OnSurveyReply(status, message, agent, found);
    });
}

void CRogueApDetectDlg::OnSurveyReply(int status, const QString &statusText, const QString &agent,
                                      const QList<RogueApRow> &rows)
{
    m_host.MessageLine(QStringLiteral("Detect Rogue AP Complete -- IP:%1 Status:%2").arg(agent, statusText));
    if (status == 0) {
        for (RogueApRow row : rows) {
            // The loop works on a copy so that the sign can be added: "70" becomes "70 %", the
            // form kept in the list and the table.
            row.rssi += QLatin1String(" %");
            const int listed = NewList()->Find(row);
            if (listed >= 0) {
                // Several devices may hear the same access point. It stays one row with the
                // strongest signal: "45 %" gives way to "70 %", while an equal or weaker value
                // changes nothing. The other cells keep what the first report gave.
                if (Strength(row.rssi) > Strength(NewList()->ItemText(listed, 6)))
                    NewList()->SetItemText(listed, 6, row.rssi);
            } else if (!IsClassified(row)) {
                NewList()->AddApRow(row);
            }
        }
    }
    // Failed replies are crossed off too. The agent must match the address used in Detect, or its
    // entry waits for the timeout.
    m_pending.remove(agent);
    // An enabled button means the survey has already ended, for instance by timeout; rows that
    // arrive late are still listed above.
    if (m_pending.isEmpty() && !m_detect->isEnabled())
        DetectionEnded();
}

void CRogueApDetectDlg::Classify(RogueApClass target, const QList<RogueApRow> &rows)
{
    QList<RogueApRow> moving;
    bool refused = false;
    for (const RogueApRow &row : rows) {
        // The rows are copies made for the drag, so one that is no longer in the new list is
        // passed over without a message.
        if (NewList()->Find(row) < 0)
            continue;
        // The second test catches the same access point twice in one drop, which would otherwise
        // be inserted twice.
        if (IsClassified(row) || std::any_of(moving.cbegin(), moving.cend(),
                                             [&row](const RogueApRow &m) { return m.SameAccessPoint(row); })) {
            refused = true;
            continue;
        }
        moving << row;
    }
    // Nothing is written when no row is left. Otherwise the inserts share one transaction, so a
    // failure on the third row also undoes the first two.
    const bool stored = moving.isEmpty() || Write([&](CADODatabase &db) {
        for (const RogueApRow &row : std::as_const(moving)) {
            db.Execute(QStringLiteral("INSERT INTO rogueaptable (rgBSSID, rgSecurity, rgBand, rgSSID, rgRSSI, "
                                      "rgChannel, rgRFType, rgGroup) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {row.bssid, row.security, row.band, row.ssid, row.rssi, row.channel, row.type, int(target)});
        }
    });
    // Emptying the list skips the loop below, so after a failed write the rows stay in the new
    // list.
    if (!stored)
        moving.clear();
    CRogueApList *list = ClassList(target);
    list->clearSelection();
    for (const RogueApRow &row : std::as_const(moving)) {
        // The index is looked up anew for each row, as a removal shifts the rows after it.
        // takeTopLevelItem gives up ownership, hence the delete.
        delete NewList()->takeTopLevelItem(NewList()->Find(row));
        list->AddApRow(row);
        list->topLevelItem(list->topLevelItemCount() - 1)->setSelected(true);
    }
    if (refused)
        ModalSeam::Information(this, ReportText(ReportTextId::AlreadyClassified));
}

bool CRogueApDetectDlg::Write(const std::function<void(CADODatabase &)> &statements)
{
    CADODatabase *db = m_host.Database();
    // With no database the statements are skipped yet the result is true, so callers still change
    // the lists on screen.
    if (!db)
        return true;
    try {
        db->BeginTransaction();
        statements(*db);
        db->CommitTransaction();
    } catch (const CADOException &e) {
        // A failing rollback, for example after BeginTransaction itself failed, is ignored so that
        // the first error is the one shown.
        try {
            db->RollbackTransaction();
        } catch (const CADOException &) {
        }
        ModalSeam::Error(this, e.GetErrorText());
        return false;
    }
    return true;
}

void CRogueApDetectDlg::DeleteSelected()
{
    const RogueApClass shown = RogueApClass(m_classTabs->currentIndex());
    CRogueApList *list = ClassList(shown);
    QList<QTreeWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    const bool stored = Write([&](CADODatabase &db) {
        for (const QTreeWidgetItem *item : std::as_const(selected)) {
            db.Execute(QStringLiteral("DELETE FROM rogueaptable WHERE rgBSSID=? AND rgBand=? AND rgGroup=?"),
                       {item->text(2), item->text(4), int(shown)});
        }
    });
    // Deleting a QTreeWidgetItem also takes it out of its tree. This waits for the commit, so the
    // rows stay if the write fails. A later survey can list a deleted access point as new again.
    if (stored)
        qDeleteAll(selected);
}

CReportRogueAPView::CReportRogueAPView(CReportHost &host, QWidget *parent)
    : CReportView(host, parent), m_form(new CRogueApDetectDlg(host, this))
{
    setObjectName(QStringLiteral("CReportRogueAPView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
}

void CReportRogueAPView::OnInitialUpdate()
{
    if (m_initialised)
        return;
    // Besides limiting the load to one run, the flag lets showEvent start counting showings. It is
    // set first, so a failed load is not repeated by another call.
    m_initialised = true;
    m_form->LoadClasses();
}
