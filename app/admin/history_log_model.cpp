/*
 * Presents HistoryTable as a read-only table model that fetches rows in pages. Load must run
 * first: it fixes the time range, the row count and the highest ID, and empties the page cache.
 * After that data() turns a row number into a page and an offset, and a page is read with the same
 * range and ID limit, so page borders do not shift when new rows are logged. Load throws its
 * database errors, while a failed page read is reported by the ReadFailed signal.
 */
#include "app/admin/history_log_model.h"

#include "app/admin/admin_texts.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

CHistoryLogModel::CHistoryLogModel(CADODatabase *database, QObject *parent)
    : QAbstractTableModel(parent), m_database(database)
{
}

QString CHistoryLogModel::Filter() const
{
    // "+ID" keeps SQLite from walking the table by ID: the DateTime index
    // serves both the range and the order.
    QString where = QStringLiteral(" WHERE +ID<=?");
    if (m_from.isValid())
        where += QStringLiteral(" AND DateTime>=? AND DateTime<?");
    return where;
}

// The values must follow the order of the question marks in Filter(): the ID limit, then both time
// bounds if a range is set. ReadPage appends the limit and offset after them.
QVariantList CHistoryLogModel::FilterValues() const
{
    QVariantList values{m_lastId};
    if (m_from.isValid())
        values << m_from << m_until;
    return values;
}

void CHistoryLogModel::Load(const QDateTime &from, const QDateTime &until)
{
    // The reset brackets the whole load, because views must not ask for rows while the count and
    // the cache disagree.
    beginResetModel();
    m_pages.Clear();
    m_total = 0;
    m_from = from;
    m_until = until;
    try {
        CADORecordset rs(m_database);
        QString sql = QStringLiteral("SELECT COUNT(*), MAX(ID) FROM HistoryTable");
        QVariantList values;
        if (m_from.isValid()) {
            sql += QStringLiteral(" WHERE DateTime>=? AND DateTime<?");
            values << m_from << m_until;
        }
        rs.Open(sql, values);
        rs.GetFieldValue(0, m_total);
        // Later pages leave out rows with a higher ID. When nothing matches, MAX(ID) is NULL, and
        // the count of 0 keeps views from asking for a page.
        m_lastId = rs.GetFieldValue(1).toLongLong();
    } catch (const CADOException &) {
        m_total = 0;
        // The reset has to be closed before the exception leaves, or attached views would stay in
        // the middle of it.
        endResetModel();
        throw;
    }
    endResetModel();
}

int CHistoryLogModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : m_total;
}

int CHistoryLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QList<CHistoryLogModel::Row> CHistoryLogModel::ReadPage(int page) const
{
    QVariantList values = FilterValues();
    // Page 3 becomes LIMIT 256 OFFSET 768. ID as second sort key gives rows with the same DateTime
    // a fixed order, so none is repeated or lost between pages.
    values << kPageSize << page * kPageSize;
    CADORecordset rs(m_database);
    rs.Open(QStringLiteral("SELECT Category, UserName, DateTime, Action FROM HistoryTable")
                + Filter() + QStringLiteral(" ORDER BY DateTime DESC, ID DESC LIMIT ? OFFSET ?"),
            values);
    QList<Row> rows;
    rows.reserve(rs.GetRecordCount());
    for (; !rs.IsEOF(); rs.MoveNext()) {
        Row row(kColumnCount);
        for (int c = 0; c < kColumnCount; ++c)
            rs.GetFieldValue(c, row[c]);
        rows << row;
    }
    return rows;
}

const QList<CHistoryLogModel::Row> *CHistoryLogModel::Page(int page) const
{
    return m_pages.Get(page, [&] {
        try {
            return ReadPage(page);
        } catch (const CADOException &e) {
            // Kept empty, so the list does not ask again for every cell.
            emit ReadFailed(e.GetErrorText());
            return QList<Row>();
        }
    });
}

QVariant CHistoryLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    // Row 1000 lies in page 3 at offset 232 (1000 - 3 * 256). The page pointer is used at once and
    // not kept, since the cache may drop pages.
    const QList<Row> *page = Page(index.row() / kPageSize);
    const int offset = index.row() % kPageSize;
    // A page can be shorter than the count promises, after a failed read or when rows were deleted
    // since Load; such cells stay blank.
    if (!page || offset >= page->size())
        return QVariant();
    return page->at(offset).at(index.column());
}

QVariant CHistoryLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers fall to the base class, which numbers the rows from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case kCategory:
        return AdminText(AdminTextId::EventNameColumn);
    case kUser:
        return AdminText(AdminTextId::UserNameColumn);
    case kDateTime:
        return AdminText(AdminTextId::DateTimeColumn);
    case kAction:
        return AdminText(AdminTextId::DescriptionColumn);
    default:
        return QVariant();
    }
}
