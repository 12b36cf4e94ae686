/*
 * Serves the stored events to a table view, newest first, without reading them all at once. Load
 * takes the filter, notes the highest event ID and counts the matching events up to it; these form
 * the paged part, whose rows RowAt fetches a page at a time when data is asked for them. Events
 * recorded later come in through InsertNewer and sit in m_head, above the paged part. A row number
 * therefore counts through m_head first and then through the pages, and fetchMore only raises the
 * number of paged rows offered to the view.
 */
#include "app/models/event_list_model.h"

#include "app/models/event_texts.h"
#include "platform/ado_database.h"
#include "platform/ado_exception.h"
#include "platform/ado_recordset.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// ReadRows reads these columns by position, so their order must match its GetFieldValue calls. The
// text ends in WHERE and Condition starts with AND, so a bound on the ID has to stand between
// them.
constexpr char kColumns[] =
    "SELECT I.ID, I.eventName, I.DateTime, I.Source, I.Description, I.ReadFlag, I.Content "
    "FROM EventInformationTable I WHERE ";
// The ID settles the order of events with the same time; without it LIMIT and OFFSET could repeat
// or skip such events between pages.
constexpr char kNewestFirst[] = " ORDER BY I.DateTime DESC, I.ID DESC";

// An envelope, closed (unread) or open (read), drawn at 16 by 16.
QIcon EnvelopeIcon(bool open)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor paper = open ? QColor(250, 250, 250) : QColor(255, 236, 140);
    const QColor edge = open ? QColor(110, 110, 110) : QColor(150, 100, 0);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(paper);
    const QRectF body(1.5, 5.5, 13, 9);
    // The raised flap is filled first; the body drawn after it covers the flap's lower edge.
    if (open) {
        QPainterPath flap;
        flap.moveTo(body.topLeft());
        flap.lineTo(8, 1.5);
        flap.lineTo(body.topRight());
        painter.drawPath(flap);
    }
    painter.drawRect(body);
    QPainterPath fold;
    fold.moveTo(body.topLeft());
    fold.lineTo(8, open ? 11 : 10.5);
    fold.lineTo(body.topRight());
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(fold);
    if (!open) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(210, 40, 30));
        painter.drawEllipse(QPointF(13, 4), 2.5, 2.5);
    }
    return QIcon(pixmap);
}

} // namespace

EventFilter EventFilter::ForWatchList(const QString &name)
{
    EventFilter filter;
    filter.scope = Scope::WatchList;
    filter.watchList = name;
    return filter;
}

EventFilter EventFilter::ForKind(int kind)
{
    // The scope adds no term of its own in Condition; the kind takes effect through the subquery
    // on EventTable.
    EventFilter filter;
    filter.scope = Scope::Kind;
    filter.kind = kind;
    return filter;
}

CEventListModel::CEventListModel(CADODatabase *database, QObject *parent)
    : QAbstractTableModel(parent), m_database(database)
{
}

QIcon CEventListModel::UnreadIcon()
{
    // Drawn at the first call and shared afterwards. A QPixmap needs a running QGuiApplication, so
    // the icon cannot be built as a global before that exists.
    static const QIcon icon = EnvelopeIcon(false);
    return icon;
}

QIcon CEventListModel::ReadIcon()
{
    static const QIcon icon = EnvelopeIcon(true);
    return icon;
}

// The filter as a WHERE condition with its values. With `byTime` on the
// embedded file a "+" keeps SQLite off the name index, so the DateTime index
// serves the pages' order and a search's date range.
QString CEventListModel::Condition(QVariantList &values, bool byTime) const
{
    const bool embedded = byTime && m_database->GetBackend() == CADODatabase::Backend::Embedded;
    const QString name = embedded ? QStringLiteral("+I.eventName") : QStringLiteral("I.eventName");
    QString definitions = QStringLiteral("SELECT eventName FROM EventTable");
    QStringList definitionTerms;
    // A negative kind or level means no restriction. Values are appended in the order of their
    // question marks: kind, level, then those of the scope.
    if (m_filter.kind >= 0) {
        definitionTerms << QStringLiteral("EventType=?");
        values << m_filter.kind;
    }
    if (m_filter.level >= 0) {
        definitionTerms << QStringLiteral("EventLevel=?");
        values << m_filter.level;
    }
    if (!definitionTerms.isEmpty())
        definitions += QStringLiteral(" WHERE ") + definitionTerms.join(QStringLiteral(" AND "));
    // This term stays even without a kind or level, so an event whose name has no definition in
    // EventTable is not listed, whatever the scope.
    QString where = QStringLiteral(" AND %1 IN (%2)").arg(name, definitions);
    switch (m_filter.scope) {
    // An empty selection means no limit: a watch list with no devices takes events from every
    // source, and one with no event names takes every defined name. With both filled, an event
    // must match both. The name is bound four times, once per subquery.
    case EventFilter::Scope::WatchList:
        where += QStringLiteral(
                     " AND (NOT EXISTS (SELECT 1 FROM FolderToDeviceTable WHERE folderName=?)"
                     " OR I.Source IN (SELECT DeviceIP FROM FolderToDeviceTable WHERE folderName=?))"
                     " AND (NOT EXISTS (SELECT 1 FROM FolderToEventTable WHERE folderName=?)"
                     " OR %1 IN (SELECT EventName FROM FolderToEventTable WHERE folderName=?))")
                     .arg(name);
        values << m_filter.watchList << m_filter.watchList << m_filter.watchList << m_filter.watchList;
        break;
    case EventFilter::Scope::Search:
        // The range includes its start and excludes its end: from midnight on the 1st until
        // midnight on the 2nd takes the whole 1st and nothing of the 2nd. Only the start is
        // tested, so a filter that sets it must set the end too.
        if (m_filter.from.isValid()) {
            where += QStringLiteral(" AND I.DateTime>=? AND I.DateTime<?");
            values << m_filter.from << m_filter.until;
        }
        if (!m_filter.source.isEmpty()) {
            where += QStringLiteral(" AND I.Source=?");
            values << m_filter.source;
        }
        break;
    default:
        break;
    }
    return where;
}

// The filter is left out on purpose of the result: this is the highest ID of the whole table, so
// it can move on although no listed event was added. MAX gives one row even for an empty table.
qint64 CEventListModel::NewestId() const
{
    CADORecordset rs(m_database);
    rs.Open(QStringLiteral("SELECT MAX(ID) FROM EventInformationTable"));
    return rs.GetFieldValue(0).toLongLong();
}

void CEventListModel::ReadDefinitions()
{
    // Of definitions sharing a name the first one counts, as for the
    // recorder (EventDefinitions).
    m_definitions.clear();
    CADORecordset rs(m_database);
    rs.Open(QStringLiteral("SELECT eventName, EventType, EventLevel FROM EventTable ORDER BY EventID"));
    // Ordered by EventID, so the definition with the lowest ID is the one kept. Keys are lower
    // case, and data() lowers the event's name in the same way before its lookup.
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString name;
        rs.GetFieldValue(0, name);
        const QString key = name.toLower();
        if (m_definitions.contains(key))
            continue;
        Definition definition;
        if (!rs.GetFieldValue(1, definition.kind))
            definition.kind = -1;
        if (!rs.GetFieldValue(2, definition.level))
            definition.level = -1;
        m_definitions.insert(key, definition);
    }
}

void CEventListModel::Load(const EventFilter &filter)
{
    beginResetModel();
    m_filter = filter;
    m_pages.Clear();
    m_head.clear();
    m_total = 0;
    m_offered = 0;
    try {
        ReadDefinitions();
        m_lastId = NewestId();
        // Stays fixed until the next Load, while m_lastId moves on with InsertNewer. Pages are cut
        // from the events up to this ID, so new events cannot shift their offsets or show up both
        // in a page and in m_head.
        m_pagedUpTo = m_lastId;
        QVariantList values{m_lastId};
        // The count needs no order, so it asks for the time index only when the filter has a date
        // range.
        const QString where = QStringLiteral("I.ID<=?") + Condition(values, m_filter.from.isValid());
        CADORecordset rs(m_database);
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM EventInformationTable I WHERE ") + where, values);
        rs.GetFieldValue(0, m_total);
        // With 250 matches and a page size of 100, the view starts with 100 rows; fetchMore then
        // adds 100 and 50.
        m_offered = std::min(m_total, kPageSize);
    } catch (...) {
        m_total = 0;
        m_offered = 0;
        // The reset has to be closed before the exception leaves, or the views would stay in the
        // middle of it. They then see an empty list.
        endResetModel();
        throw;
    }
    endResetModel();
}

QList<CEventListModel::Row> CEventListModel::ReadRows(const QString &bounds, QVariantList values,
                                                      const QString &tail, const QVariantList &tailValues) const
{
    // Condition appends to the values of the bounds, and the tail's values follow, which is the
    // order of the question marks in the joined statement.
    const QString where = bounds + Condition(values, true);
    CADORecordset rs(m_database);
    rs.Open(QLatin1String(kColumns) + where + tail, values + tailValues);
    QList<Row> rows;
    rows.reserve(rs.GetRecordCount());
    for (; !rs.IsEOF(); rs.MoveNext()) {
        Row row;
        row.id = rs.GetFieldValue(0).toLongLong();
        rs.GetFieldValue(1, row.name);
        QDateTime at;
        if (rs.GetFieldValue(2, at))
            row.dateTime = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        rs.GetFieldValue(3, row.source);
        rs.GetFieldValue(4, row.description);
        rs.GetFieldValue(5, row.readFlag);
        rs.GetFieldValue(6, row.content);
        rows << row;
    }
    return rows;
}

int CEventListModel::InsertNewer()
{
    ReadDefinitions();
    const qint64 newest = NewestId();
    if (newest <= m_lastId)
        return 0;
    // Bounded on both sides: an event recorded after NewestId ran is left for the next call. With
    // a last ID of 40 and a newest of 43 this reads 41 to 43.
    const QList<Row> rows = ReadRows(QStringLiteral("I.ID>? AND I.ID<=?"), {m_lastId, newest},
                                     QStringLiteral(" ORDER BY I.ID"));
    // Set after the read, so if that throws, the next call tries the same range again. It also
    // advances when nothing matched the filter, so those events are not searched twice.
    m_lastId = newest;
    if (rows.isEmpty())
        return 0;
    // Must come before m_head grows, since rowCount includes its size. The paged rows move down by
    // themselves, because RowAt subtracts that size.
    beginInsertRows(QModelIndex(), 0, int(rows.size()) - 1);
    // Each one at the top as it came: the newest ends up first.
    for (const Row &row : rows)
        m_head.prepend(row);
    endInsertRows();
    return int(rows.size());
}

QList<CEventListModel::Row> *CEventListModel::Page(int page) const
{
    // Page 2 at a page size of 100 is read with LIMIT 100 OFFSET 200. The function given here does
    // the reading for the page store.
    return m_pages.Get(page, [&] {
        try {
            const bool embedded = m_database->GetBackend() == CADODatabase::Backend::Embedded;
            // On the embedded file the plus keeps SQLite from using the ID for the search, as it
            // does for the name in Condition, leaving the DateTime index to deliver the order.
            return ReadRows(embedded ? QStringLiteral("+I.ID<=?") : QStringLiteral("I.ID<=?"), {m_pagedUpTo},
                            QLatin1String(kNewestFirst) + QStringLiteral(" LIMIT ? OFFSET ?"),
                            {kPageSize, qint64(page) * kPageSize});
        } catch (const CADOException &e) {
            // Kept empty, so the list does not ask again for every cell.
            emit ReadFailed(e.GetErrorText());
            return QList<Row>();
        }
    });
}

// Returns null for a row out of range, and also where a page holds fewer rows than were counted,
// as after a failed read. Use the pointer at once: later inserts into m_head can move the rows.
CEventListModel::Row *CEventListModel::RowAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    if (row < m_head.size())
        return const_cast<Row *>(&m_head[row]);
    // With 3 rows in m_head and a page size of 100, row 205 is paged row 202: page 2, offset 2.
    const int paged = row - int(m_head.size());
    QList<Row> *page = Page(paged / kPageSize);
    const int offset = paged % kPageSize;
    return offset < page->size() ? &(*page)[offset] : nullptr;
}

qint64 CEventListModel::EventId(int row) const
{
    const Row *found = RowAt(row);
    return found ? found->id : 0;
}

void CEventListModel::SetReadFlag(int row, int flag)
{
    Row *found = RowAt(row);
    if (!found)
        return;
    // The database comes first: if the update throws, the row in memory keeps its old flag and the
    // views are not told of a change.
    m_database->Execute(QStringLiteral("UPDATE EventInformationTable SET ReadFlag=? WHERE ID=?"), {flag, found->id});
    found->readFlag = flag;
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

int CEventListModel::rowCount(const QModelIndex &parent) const
{
    // Counts the rows offered so far, not all matches. A valid parent gives 0, as the cells of a
    // table have no children.
    return parent.isValid() ? 0 : int(m_head.size()) + m_offered;
}

bool CEventListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_offered < m_total;
}

void CEventListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // The last step may be shorter than a page. No event is read here; that waits until data()
    // asks for one of the new rows.
    const int more = std::min(kPageSize, m_total - m_offered);
    const int first = int(m_head.size()) + m_offered;
    beginInsertRows(QModelIndex(), first, first + more - 1);
    m_offered += more;
    endInsertRows();
}

int CEventListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CEventListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // May read a page from the database, so the first cell shown of a page bears the cost for the
    // others.
    const Row *row = RowAt(index.row());
    if (!row)
        return QVariant();
    if (role == IdRole)
        return row->id;
    if (role == ReadFlagRole)
        return row->readFlag;
    if (role == Qt::DecorationRole && index.column() == kReadColumn)
        return row->readFlag ? ReadIcon() : UnreadIcon();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    // Looked up anew at each call, so definitions read again by InsertNewer apply to rows already
    // loaded.
    const Definition definition = m_definitions.value(row->name.toLower());
    switch (index.column()) {
    case kName: return row->name;
    case kType: return GetEventTypeText(definition.kind);
    case kLevel: return GetEventLevelText(definition.level);
    case kDateTime: return row->dateTime;
    case kSource: return row->source;
    case kDescription: return row->description;
    case kContent: return row->content;
    // The read column ends here: it has a picture but no text.
    default: return QVariant();
    }
}

QVariant CEventListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Indexed by column number, so the order must follow the column constants; entry 0 only fills
    // the place of the column without a heading. Row headings go to the base class, which numbers
    // them.
    static constexpr int kHeadings[] = {0,
                                        EventTextId::NameColumn,
                                        EventTextId::TypeColumn,
                                        EventTextId::LevelColumn,
                                        EventTextId::DateTimeColumn,
                                        EventTextId::SourceColumn,
                                        EventTextId::DescriptionColumn,
                                        EventTextId::ContentColumn};
    return section > 0 && section < kColumnCount ? EventText(kHeadings[section]) : QString();
}
