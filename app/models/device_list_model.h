#pragma once

#include "app/models/device_row_record.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIdentityProxyModel>
#include <QList>

#include <array>
#include <functional>

class CDevicePictures;

// One row of the device lists: the texts of its nine columns, its record, its
// pictures and the progress bar of the Result column.
struct DeviceListRow
{
    std::array<QString, DeviceColumn::Count> texts;
    DeviceRowRecord record;
    int smallPicture = SmallPicture::Inactive;
    int largePicture = 0;
    int progress = -1;   // 0 to 100 while a progress bar shows; -1 none
};

// The rows both device lists show, in one order: the report list shows it
// directly, the picture list through CDeviceIconModel. A row index means the
// same device in both.
class CDeviceListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The progress of the Result column (int, -1 none), and a row's large
    // picture.
    static constexpr int ProgressRole = Qt::UserRole + 1;
    static constexpr int LargePictureRole = Qt::UserRole + 2;
    static constexpr int SmallPictureRole = Qt::UserRole + 3;
    // The small picture of the row's record by the fill rule.
    static constexpr int FillPictureRole = Qt::UserRole + 4;

    explicit CDeviceListModel(const CDevicePictures *pictures, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    // The DeviceTable IDs of the rows, one decimal per line (rows not stored
    // yet are left out).
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;

    void SetRows(QList<DeviceListRow> rows);
    void AppendRows(const QList<DeviceListRow> &rows);
    void Clear();
    void RemoveRow(int row);

    const DeviceListRow &Row(int row) const { return m_rows[row]; }
    DeviceRowRecord &Record(int row) { return m_rows[row].record; }
    const DeviceRowRecord &Record(int row) const { return m_rows[row].record; }
    QString Text(int row, int column) const;
    void SetText(int row, int column, const QString &text);
    void SetSmallPicture(int row, int picture);
    void SetLargePicture(int row, int picture);
    // 0 to 100 shows a progress bar in the Result column; -1 removes it.
    void SetProgress(int row, int progress);
    // Tells the views that the row's record changed (its pictures may show it).
    void RowChanged(int row);
    // Every row's large picture from its record.
    void RecomputeLargePictures();

    // The first row, in list order, whose column holds exactly the text; -1.
    int FindRowByMac(const QString &mac) const;
    int FindRowByIp(const QString &ip) const;
    int FindRowByDeviceId(int deviceId) const;

    // Orders the rows by `less` (stable: rows that compare equal keep their
    // order). Selections follow their rows.
    void Sort(const std::function<bool(const DeviceListRow &, const DeviceListRow &)> &less);

private:
    void IndexMacs() const;

    const CDevicePictures *m_pictures;
    QList<DeviceListRow> m_rows;
    // MAC -> first row; rebuilt when rows move or are removed.
    mutable QHash<QString, int> m_macRows;
    mutable bool m_macIndexValid = false;
};

// The rows as the picture list shows them: in the large-picture mode each
// row's large picture, in the small-icon and list modes the small picture of
// its record by the fill rule.
class CDeviceIconModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    CDeviceIconModel(const CDevicePictures *pictures, QObject *parent = nullptr);

    void SetLargePictures(bool large);
    bool LargePictures() const { return m_large; }
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const CDevicePictures *m_pictures;
    bool m_large = false;
};
