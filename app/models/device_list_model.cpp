/*
 * Holds the device rows in m_rows and serves them to Qt views as a table, with drag data, lookups
 * and sorting. The single-field setters emit dataChanged only when the value differs; adding,
 * dropping or moving rows goes through Qt's begin/end or layout signals. m_macRows is a lazily
 * built cache from MAC to row, so code that shifts rows or alters a MAC must invalidate or extend
 * it. The proxy model at the end swaps the icon of the IP column for a large or a fill picture.
 */
#include "app/models/device_list_model.h"

#include "app/core/user_texts.h"
#include "app/core/view_base.h"
#include "app/models/device_pictures.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

// The column headings, numbered user texts in the program's catalogue.
constexpr struct
{
    const char *source;
    // Passed to translate() as the disambiguation, so a lookup needs it to match the catalogue
    // entry as well as the source text.
    const char *number;
} kHeaderTexts[DeviceColumn::Count] = {
    QT_TRANSLATE_NOOP3("UserText", "IP Address(AP)", "62914"),
    QT_TRANSLATE_NOOP3("UserText", "Model Name", "62916"),
    QT_TRANSLATE_NOOP3("UserText", "MAC Address", "62915"),
    QT_TRANSLATE_NOOP3("UserText", "NetMask", "62922"),
    QT_TRANSLATE_NOOP3("UserText", "FW version", "62917"),
    QT_TRANSLATE_NOOP3("UserText", "Location", "62918"),
    QT_TRANSLATE_NOOP3("UserText", "Action", "62919"),
    QT_TRANSLATE_NOOP3("UserText", "Result", "62920"),
    QT_TRANSLATE_NOOP3("UserText", "Try", "62921"),
};

} // namespace

CDeviceListModel::CDeviceListModel(const CDevicePictures *pictures, QObject *parent)
    : QAbstractTableModel(parent), m_pictures(pictures)
{
}

int CDeviceListModel::rowCount(const QModelIndex &parent) const
{
    // Table cells have no children, so a valid parent gives 0, as Qt expects of a flat model.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CDeviceListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : DeviceColumn::Count;
}

QVariant CDeviceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const DeviceListRow &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row.texts[index.column()];
    case Qt::DecorationRole:
        if (index.column() == DeviceColumn::IpAddress)
            return m_pictures->Small(row.smallPicture);
        return QVariant();
    case ProgressRole:
        // Other columns report -1 rather than an empty variant, which toInt() would turn into a
        // progress of 0.
        return index.column() == DeviceColumn::Result ? row.progress : -1;
    case LargePictureRole:
        return row.largePicture;
    case SmallPictureRole:
        return row.smallPicture;
    case FillPictureRole:
        // Worked out from the record on each call, unlike the two stored picture numbers.
        return FillRulePicture(row.record);
    default:
        return QVariant();
    }
}

QVariant CDeviceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= DeviceColumn::Count)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The section is the array index, so the entries must stay in DeviceColumn order.
    const auto &text = kHeaderTexts[section];
    return QCoreApplication::translate(kUserTextContext, text.source, text.number);
}

Qt::ItemFlags CDeviceListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList CDeviceListModel::mimeTypes() const
{
    return {QLatin1String(kDeviceIdsMimeType)};
}

QMimeData *CDeviceListModel::mimeData(const QModelIndexList &indexes) const
{
    // A selected row can bring one index per column, so each row is taken once. The ids follow the
    // row order, not the order of selection: row 4 with id 17 and row 2 with id 9 give "9\n17\n".
    QList<int> rows;
    QSet<int> seen;
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && !seen.contains(index.row())) {
            seen.insert(index.row());
            rows << index.row();
        }
    }
    std::sort(rows.begin(), rows.end());
    QByteArray ids;
    for (int row : rows) {
        const int id = m_rows[row].record.deviceId;
        // Rows whose id is zero or negative are left out; if no id remains, the type is still set,
        // with empty data.
        if (id > 0)
            ids += QByteArray::number(id) + '\n';
    }
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(kDeviceIdsMimeType), ids);
    return mime;
}

Qt::DropActions CDeviceListModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

void CDeviceListModel::SetRows(QList<DeviceListRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // Must come before endResetModel, whose listeners may already look up a MAC.
    m_macIndexValid = false;
    endResetModel();
}

void CDeviceListModel::AppendRows(const QList<DeviceListRow> &rows)
{
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    // Qt wants the last row inclusive: 3 rows appended to 5 are announced as 5 to 7.
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows.append(rows);
    // A valid index is extended instead of rebuilt. A MAC already in it keeps its earlier row, the
    // same rule as in IndexMacs. An invalid index is left for the next lookup to build.
    if (m_macIndexValid) {
        for (int i = first; i < m_rows.size(); ++i) {
            const QString &mac = m_rows[i].texts[DeviceColumn::MacAddress];
            if (!m_macRows.contains(mac))
                m_macRows.insert(mac, i);
        }
    }
    endInsertRows();
}

void CDeviceListModel::Clear()
{
    SetRows({});
}

void CDeviceListModel::RemoveRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    // The rows below have moved up by one, so their stored row numbers are stale.
    m_macIndexValid = false;
    endRemoveRows();
}

QString CDeviceListModel::Text(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= DeviceColumn::Count)
        return QString();
    return m_rows[row].texts[column];
}

void CDeviceListModel::SetText(int row, int column, const QString &text)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= DeviceColumn::Count)
        return;
    QString &cell = m_rows[row].texts[column];
    // An unchanged text spares the views a repaint and keeps the MAC index.
    if (cell == text)
        return;
    cell = text;
    // The old MAC may also stand in a later row, which would then have to take its place, so the
    // index is rebuilt rather than patched.
    if (column == DeviceColumn::MacAddress)
        m_macIndexValid = false;
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void CDeviceListModel::SetSmallPicture(int row, int picture)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].smallPicture == picture)
        return;
    m_rows[row].smallPicture = picture;
    // The small picture is the decoration of the IP column, so only that cell is announced.
    const QModelIndex changed = index(row, DeviceColumn::IpAddress);
    emit dataChanged(changed, changed, {Qt::DecorationRole, SmallPictureRole});
}

void CDeviceListModel::SetLargePicture(int row, int picture)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].largePicture == picture)
        return;
    m_rows[row].largePicture = picture;
    // data() here never draws the large picture; CDeviceIconModel fetches it through
    // LargePictureRole for this column.
    const QModelIndex changed = index(row, DeviceColumn::IpAddress);
    emit dataChanged(changed, changed, {Qt::DecorationRole, LargePictureRole});
}

void CDeviceListModel::SetProgress(int row, int progress)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].progress == progress)
        return;
    m_rows[row].progress = progress;
    const QModelIndex changed = index(row, DeviceColumn::Result);
    emit dataChanged(changed, changed, {ProgressRole});
}

void CDeviceListModel::RowChanged(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // Without a role list Qt takes every role as possibly changed, so the whole row is refreshed.
    emit dataChanged(index(row, 0), index(row, DeviceColumn::Count - 1));
}

void CDeviceListModel::RecomputeLargePictures()
{
    // The choice depends on the active state, the type and the model name. The rows are updated
    // first and then announced by one signal that spans them all.
    for (DeviceListRow &row : m_rows)
        row.largePicture = m_pictures->LargeImageIndex(row.record.active, row.record.type,
                                                       row.texts[DeviceColumn::ModelName]);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 0),
                         {Qt::DecorationRole, LargePictureRole});
}

// Builds the index on the first lookup after it was invalidated, so a run of edits costs one
// rebuild. It is const because it touches only the cache, not the rows.
void CDeviceListModel::IndexMacs() const
{
    if (m_macIndexValid)
        return;
    m_macRows.clear();
    m_macRows.reserve(m_rows.size());
    // Walk backwards so that the first row of a MAC wins.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i)
        m_macRows.insert(m_rows[i].texts[DeviceColumn::MacAddress], i);
    m_macIndexValid = true;
}

int CDeviceListModel::FindRowByMac(const QString &mac) const
{
    IndexMacs();
    // The MAC must be spelt exactly as in the row's text; -1 means that no row has it.
    return m_macRows.value(mac, -1);
}

int CDeviceListModel::FindRowByIp(const QString &ip) const
{
    // IPs have no index: the rows are walked in order and the first match wins.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].texts[DeviceColumn::IpAddress] == ip)
            return i;
    }
    return -1;
}

int CDeviceListModel::FindRowByDeviceId(int deviceId) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].record.deviceId == deviceId)
            return i;
    }
    return -1;
}

// Sorts row numbers first and moves the rows afterwards, so that the way from old to new positions
// is known when the persistent indexes are mapped. Rows that compare equal keep their order.
void CDeviceListModel::Sort(const std::function<bool(const DeviceListRow &, const DeviceListRow &)> &less)
{
    if (m_rows.size() < 2)
        return;
    // Has to be emitted before any row moves, as views and proxies save their state as persistent
    // indexes in response.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return less(m_rows[a], m_rows[b]); });
    // The inverse of order: if old row 2 comes first, then 0 and 1, order is {2, 0, 1} and
    // newRowOf is {1, 2, 0}.
    QList<int> newRowOf(m_rows.size());
    QList<DeviceListRow> sorted;
    sorted.reserve(m_rows.size());
    for (int i = 0; i < order.size(); ++i) {
        newRowOf[order[i]] = i;
        sorted.append(std::move(m_rows[order[i]]));
    }
    m_rows = std::move(sorted);
    m_macIndexValid = false;
    // Selections and the current cell live in persistent indexes; mapping them keeps them on the
    // same device instead of the same position.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after << createIndex(newRowOf[index.row()], index.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

CDeviceIconModel::CDeviceIconModel(const CDevicePictures *pictures, QObject *parent)
    : QIdentityProxyModel(parent), m_pictures(pictures)
{
}

void CDeviceIconModel::SetLargePictures(bool large)
{
    if (m_large == large)
        return;
    m_large = large;
    // Switching changes which picture is drawn and not the source data, so the source sends no
    // signal and the proxy must emit its own.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

QVariant CDeviceIconModel::data(const QModelIndex &index, int role) const
{
    // Everything but the icon of the IP column passes through from the source unchanged.
    if (role != Qt::DecorationRole || index.column() != DeviceColumn::IpAddress)
        return QIdentityProxyModel::data(index, role);
    if (m_large)
        return m_pictures->Large(QIdentityProxyModel::data(index, CDeviceListModel::LargePictureRole).toInt());
    // With large pictures off, the icon is the fill picture computed from the record, not the
    // small picture that the source model shows.
    return m_pictures->Small(QIdentityProxyModel::data(index, CDeviceListModel::FillPictureRole).toInt());
}
