/*
 * Lets a callback stop a drag before Qt starts it, and paints a cell as a progress bar while its
 * row reports progress.
 */
#include "app/inventory/device_table_view.h"

#include "app/models/device_list_model.h"
#include "common/controls/window_look.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionProgressBar>

CDeviceTableView::CDeviceTableView(QWidget *parent) : QTableView(parent) {}

void CDeviceTableView::startDrag(Qt::DropActions supportedActions)
{
    // Without a check set, the drag starts as usual.
    if (m_dragCheck && !m_dragCheck())
        return;
    QTableView::startDrag(supportedActions);
}

void CProgressCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const int progress = index.data(CDeviceListModel::ProgressRole).toInt();
    // Negative means that no progress is running; 0 already draws a bar.
    if (progress < 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    DrawProgressCell(painter, option, progress);
}
