/*
 * Shows the system log table through a model that knows the number of rows and reads their
 * contents a page at a time as the view asks for them. The first m_base rows come from the
 * database pages, the rows appended since the last reload from m_added. A message about a new row
 * leads to OnNewRow, which appends that row or reloads, then marks what was added. Errors while
 * reading a page arise inside data(), so they are kept in the model and shown later through a
 * queued signal.
 */
#include "app/reports/syslog_report.h"

#include "app/reports/report_host.h"
#include "app/reports/report_texts.h"
#include "app/widgets/column_fit.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_database.h"
#include "platform/ado_exception.h"
#include "platform/ado_recordset.h"

#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr QRgb kListColor = qRgb(153, 202, 211);

struct SyslogColumn
{
    const char *heading;
    int width;
};
// The position is the column number that data() switches on; the first column has no heading and
// holds the icon.
constexpr SyslogColumn kColumns[] = {{"", 20},          {"Facility", 50}, {"Priority", 50},
                                     {"Timestamp", 120}, {"Sender", 100},  {"Message", 400}};

// The row icons: a grey sheet for a row already seen, the same sheet with a
// green star in the corner for a row of the last addition.
QIcon RowIcon(bool isNew)
{
    // The same size as the icon size the view sets. The model paints both icons once in its
    // constructor and the rows share them.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(245, 245, 245));
    p.drawRect(QRectF(2.5, 1.5, 10, 13));
    p.setPen(QColor(140, 140, 140));
    // Three lines, for y = 5, 8 and 11; the added half centres them on a pixel.
    for (int y = 5; y <= 12; y += 3)
        p.drawLine(QPointF(4.5, y + 0.5), QPointF(10.5, y + 0.5));
    if (isNew) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 160, 60));
        const QPointF star[] = {{12, 6}, {13.2, 9}, {16, 9}, {13.8, 11}, {14.8, 14},
                                {12, 12.2}, {9.2, 14}, {10.2, 11}, {8, 9}, {10.8, 9}};
        p.drawPolygon(star, int(std::size(star)));
    }
    return QIcon(pixmap);
}

// A record of "select * from SysLogTable" read by position: 1 facility,
// 2 priority, 3 sender, 5 time stamp, 7 message.
SysLogRow ReadRow(const CADORecordset &rs)
{
    // With "select *" the numbers depend on the table's column order, so a column inserted before
    // one of these shifts them.
    SysLogRow row;
    rs.GetFieldValue(1, row.facility);
    rs.GetFieldValue(2, row.priority);
    rs.GetFieldValue(3, row.sender);
    row.time = rs.GetFieldValue(5).toDateTime();
    rs.GetFieldValue(7, row.message);
    return row;
}

} // namespace

// ---------------------------------------------------------------------------

CSysLogModel::CSysLogModel(QObject *parent)
    : QAbstractTableModel(parent), m_seen(RowIcon(false)), m_new(RowIcon(true))
{
}

// A table has no child rows, hence 0 below a valid index.
int CSysLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_base + int(m_added.size());
}

int CSysLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(std::size(kColumns));
}

QVariant CSysLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kColumns[section].heading);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

// With m_base 1000, row 1002 is m_added[2]. The result is null without a database or when the page
// has no such row. Use it at once: it points into a list, and a later append or page read may move
// or drop the row.
const SysLogRow *CSysLogModel::Row(int row) const
{
    if (row >= m_base)
        return &m_added[row - m_base];
    if (!m_db)
        return nullptr;
    const int page = row / kPageRows;
    QList<SysLogRow> *rows = m_pages.Get(page, [&] {
        QList<SysLogRow> read;
        try {
            // Pages are half-open ranges. If a page had 100 rows and the first ID were 51, page 2
            // would be IDs 251 to 350.
            CADORecordset rs(m_db);
            // Without gaps in the IDs a page is a range of the key; else
            // it is counted off from the start.
            if (m_dense)
                rs.Open(QStringLiteral("select * from SysLogTable where ID >= ? and ID < ? order by ID"),
                        {m_firstId + page * kPageRows, m_firstId + (page + 1) * kPageRows});
            else
                rs.Open(QStringLiteral("select * from SysLogTable order by ID limit ? offset ?"),
                        {kPageRows, page * kPageRows});
            for (; !rs.IsEOF(); rs.MoveNext())
                read << ReadRow(rs);
        } catch (const CADOException &e) {
            // Painting can fail for many rows in a row; the signal goes out for the first error
            // only, until TakePageError empties the text.
            const bool first = m_pageError.isEmpty();
            m_pageError = e.GetErrorText();
            if (first)
                emit const_cast<CSysLogModel *>(this)->PageFailed();
        }
        // After an error the page holds the rows read so far, and data() gives an empty text for
        // the rest.
        return read;
    });
    const int inPage = row - page * kPageRows;
    return inPage < rows->size() ? &rows->at(inPage) : nullptr;
}

QVariant CSysLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    // The marked rows are a half-open range: with 120 and 121, row 120 alone is new.
    const bool isNew = row >= m_countBefore && row < m_countAfter;
    // The icon column is answered without calling Row, so it needs no database read.
    if (index.column() == 0) {
        if (role == kMarkRole)
            return isNew ? 1 : 0;
        if (role == Qt::DecorationRole)
            return isNew ? m_new : m_seen;
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    const SysLogRow *r = Row(row);
    if (!r)
        return QString();
    switch (index.column()) {
    case 1:
        return QString::number(r->facility);
    case 2:
        return QString::number(r->priority);
    case 3:
        return QLocale().toString(r->time, QLocale::ShortFormat);
    case 4:
        return r->sender;
    case 5:
        return r->message;
    default:
        return {};
    }
}

// The model is emptied and the reset closed before the query, which may throw; after an error it
// is thus empty but consistent. The rows are then announced by number alone, their contents being
// read when needed.
void CSysLogModel::Reload(CADODatabase *db)
{
    beginResetModel();
    m_db = db;
    m_pages.Clear();
    m_added.clear();
    m_base = 0;
    endResetModel();
    CADORecordset rs(db);
    rs.Open(QStringLiteral("select count(*), min(ID), max(ID) from SysLogTable"));
    int count = 0;
    int lastId = 0;
    rs.GetFieldValue(0, count);
    rs.GetFieldValue(1, m_firstId);
    rs.GetFieldValue(2, lastId);
    // IDs 5 to 9 with 5 rows have no gap, as 9 - 5 + 1 = 5. With ID 7 deleted the count is 4, and
    // pages must be counted off instead.
    m_dense = count > 0 && lastId - m_firstId + 1 == count;
    if (count > 0) {
        beginInsertRows(QModelIndex(), 0, count - 1);
        m_base = count;
        endInsertRows();
    }
}

// Reads before beginInsertRows, so a database error cannot leave an insertion open. An ID not
// found adds nothing.
void CSysLogModel::AppendRow(CADODatabase *db, int id)
{
    m_db = db;
    CADORecordset rs(db);
    rs.Open(QStringLiteral("select * from SysLogTable where ID = ?"), {id});
    QList<SysLogRow> rows;
    for (; !rs.IsEOF(); rs.MoveNext())
        rows << ReadRow(rs);
    if (rows.isEmpty())
        return;
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    // Kept apart from the pages, so m_base and the pages already read stay valid.
    m_added << rows;
    endInsertRows();
}

// Repaints the icons over the old and the new range together, so old stars go as new ones appear.
// Old 90 to 95 and new 95 to 97 in a list of 97 rows repaint rows 90 to 96. The end is cut to the
// row count, since a reload may have shortened the list.
void CSysLogModel::Mark(int before, int after)
{
    const int oldFirst = m_countBefore;
    const int oldLast = m_countAfter;
    m_countBefore = before;
    m_countAfter = after;
    const int first = qMin(oldFirst, before);
    const int last = qMin(qMax(oldLast, after), rowCount()) - 1;
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, 0), {Qt::DecorationRole, kMarkRole});
}

QString CSysLogModel::TakePageError()
{
    // Emptying the text is what lets the next failure signal again.
    return std::exchange(m_pageError, QString());
}

// ---------------------------------------------------------------------------

CReportSysLogView::CReportSysLogView(CReportHost &host, QWidget *parent)
    : CReportView(host, parent), m_model(new CSysLogModel(this)), m_list(new QTableView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    // Rows of one height, no row headings: a table of a million rows costs
    // no more than its visible part.
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    m_list->setShowGrid(false);
    m_list->setWordWrap(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setIconSize(QSize(16, 16));
    m_list->setModel(m_model);
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Base, QColor(kListColor));
    palette.setColor(QPalette::AlternateBase, QColor(kListColor));
    m_list->setPalette(palette);
    // The header has sections only once the model is set, so the widths must come after setModel.
    for (int c = 0; c < int(std::size(kColumns)); ++c)
        m_list->horizontalHeader()->resizeSection(c, kColumns[c].width);
    CColumnFit::Attach(m_list, m_list->horizontalHeader());
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Queued, because the signal comes out of data(), often during painting, where no message box
    // may open.
    connect(m_model, &CSysLogModel::PageFailed, this, &CReportSysLogView::ShowPageError, Qt::QueuedConnection);
}

void CReportSysLogView::OnInitialUpdate()
{
    CReportView::OnInitialUpdate();
    m_initialised = true;
    // Every switch to the report reloads, once the switch is done.
    QTimer::singleShot(0, this, &CReportSysLogView::Reload);
}

qintptr CReportSysLogView::OnViewMessage(const WindowMessage &message)
{
    if (message.message == WM_SYSLOG_ROW) {
        // wParam carries the new row's ID, lParam the number of rows expected before it.
        OnNewRow(int(message.wParam), int(message.lParam));
        return 0;
    }
    return CReportView::OnViewMessage(message);
}

void CReportSysLogView::Reload()
{
    CADODatabase *db = m_host.Database();
    if (!db)
        return;
    try {
        m_model->Reload(db);
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
    }
    // A reload repeats the marks of the last addition.
    m_model->Mark(m_model->CountBefore(), m_model->CountAfter());
}

// Appends when the list has as many rows as the sender expected, else reloads because they have
// drifted apart. With 120 rows listed and 120 expected, row 120 is added and marked; with 123
// expected, a reload to 124 rows marks 120 to 123.
void CReportSysLogView::OnNewRow(int id, int expectedBefore)
{
    CADODatabase *db = m_host.Database();
    if (!db)
        return;
    // Taken before the model changes, as it is both the test for appending and the start of the
    // new marks.
    const int before = m_model->rowCount();
    try {
        if (before == expectedBefore)
            m_model->AppendRow(db, id);
        else
            m_model->Reload(db);
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
    }
    const int after = m_model->rowCount();
    m_model->Mark(before, after);
    m_list->scrollToBottom();
    // Compared after the addition, so the line is repeated for further rows while the list stays
    // at or above the limit.
    if (after >= m_host.SysLogCountNotice())
        m_host.MessageLine(ReportText(ReportTextId::SysLogTableFull));
}

void CReportSysLogView::ShowPageError()
{
    // Taken before the box opens, so a page that fails meanwhile raises a message of its own.
    const QString text = m_model->TakePageError();
    if (!text.isEmpty())
        ModalSeam::Error(this, text);
}
