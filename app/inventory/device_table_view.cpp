#include "app/inventory/device_table_view.h"

#include "app/models/device_list_model.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionProgressBar>

CDeviceTableView::CDeviceTableView(QWidget *parent) : QTableView(parent) {}

void CDeviceTableView::startDrag(Qt::DropActions supportedActions)
{
    if (m_dragCheck && !m_dragCheck())
        return;
    QTableView::startDrag(supportedActions);
}

void CProgressCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const int progress = index.data(CDeviceListModel::ProgressRole).toInt();
    if (progress < 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionProgressBar bar;
    bar.rect = option.rect.adjusted(1, 1, -1, -1);
    bar.minimum = 0;
    bar.maximum = 100;
    bar.progress = progress;
    bar.text = QStringLiteral("%1%").arg(progress);
    bar.textVisible = true;
    bar.state = option.state | QStyle::State_Horizontal;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
}
