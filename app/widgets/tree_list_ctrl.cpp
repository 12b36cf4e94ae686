#include "app/widgets/tree_list_ctrl.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

constexpr int kInfoRole = Qt::UserRole + 1;   // the row's CTreeListItemInfo (image and colour)

// Draws each cell with a grid line on its right and bottom edge.
class CGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Midlight));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

void SetCheckTree(QTreeWidgetItem *item, Qt::CheckState state)
{
    item->setCheckState(0, state);
    for (int i = 0; i < item->childCount(); ++i)
        SetCheckTree(item->child(i), state);
}

} // namespace

CTreeListCtrl::CTreeListCtrl(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setAlternatingRowColors(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegate(new CGridDelegate(this));
    connect(this, &QTreeWidget::itemChanged, this, &CTreeListCtrl::OnItemChanged);
}

QTreeWidgetItem *CTreeListCtrl::MakeItem(const CTreeListItemInfo &info) const
{
    auto *item = new QTreeWidgetItem;
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setText(0, info.text);
    for (int i = 0; i < info.subItemTexts.size(); ++i)
        item->setText(i + 1, info.subItemTexts.at(i));
    item->setCheckState(0, info.checked ? Qt::Checked : Qt::Unchecked);
    if (info.image >= 0 && info.image < m_images.size())
        item->setIcon(0, m_images.at(info.image));
    if (info.color.isValid()) {
        for (int column = 0; column <= info.subItemTexts.size(); ++column)
            item->setForeground(column, info.color);
    }
    item->setData(0, kInfoRole, QVariant::fromValue(QVariantList{info.image, info.color}));
    return item;
}

QTreeWidgetItem *CTreeListCtrl::InsertRootItem(const CTreeListItemInfo &info)
{
    QTreeWidgetItem *item = MakeItem(info);
    const QSignalBlocker blocker(this);
    addTopLevelItem(item);
    return item;
}

QTreeWidgetItem *CTreeListCtrl::InsertItem(QTreeWidgetItem *parent, const CTreeListItemInfo &info, bool visible)
{
    if (!parent)
        return InsertRootItem(info);
    QTreeWidgetItem *item = MakeItem(info);
    const QSignalBlocker blocker(this);
    parent->addChild(item);
    if (visible)
        parent->setExpanded(true);
    return item;
}

QTreeWidgetItem *CTreeListCtrl::GetRowItem(int row) const
{
    QTreeWidgetItem *item = topLevelItem(0);
    for (int i = 0; item && i < row; ++i)
        item = itemBelow(item);
    return item;
}

bool CTreeListCtrl::IsRootItem(const QTreeWidgetItem *item) const
{
    return item && item->treeWidget() == this && !item->parent();
}

bool CTreeListCtrl::HasChildren(const QTreeWidgetItem *item) const
{
    return item && item->childCount() > 0;
}

CTreeListItemInfo CTreeListCtrl::GetItemInfo(const QTreeWidgetItem *item) const
{
    CTreeListItemInfo info;
    if (!item)
        return info;
    info.text = item->text(0);
    for (int column = 1; column < columnCount(); ++column)
        info.subItemTexts << item->text(column);
    info.checked = item->checkState(0) == Qt::Checked;
    const QVariantList extra = item->data(0, kInfoRole).toList();
    info.image = extra.value(0, -1).toInt();
    info.color = extra.value(1).value<QColor>();
    return info;
}

bool CTreeListCtrl::GetCheck(const QTreeWidgetItem *item) const
{
    return item && item->checkState(0) == Qt::Checked;
}

void CTreeListCtrl::SetCheck(QTreeWidgetItem *item, bool checked)
{
    if (item)
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void CTreeListCtrl::OnItemChanged(QTreeWidgetItem *item, int column)
{
    if (column != 0 || m_spreadingCheck)
        return;
    m_spreadingCheck = true;
    SetCheckTree(item, item->checkState(0));
    m_spreadingCheck = false;
}

void CTreeListCtrl::DeleteAllItems()
{
    clear();
}
