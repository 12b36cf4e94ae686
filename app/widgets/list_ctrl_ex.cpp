#include "app/widgets/list_ctrl_ex.h"

CListCtrlEx::CListCtrlEx(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformRowHeights(true);
    // QAbstractItemView::clicked comes for the left button only.
    connect(this, &QAbstractItemView::clicked, this, &CListCtrlEx::OnClicked);
}

int CListCtrlEx::AddRow(const QStringList &texts)
{
    addTopLevelItem(new QTreeWidgetItem(texts));
    return topLevelItemCount() - 1;
}

QString CListCtrlEx::ItemText(int row, int column) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void CListCtrlEx::SetItemText(int row, int column, const QString &text)
{
    if (QTreeWidgetItem *item = topLevelItem(row))
        item->setText(column, text);
}

void CListCtrlEx::OnClicked(const QModelIndex &index)
{
    if (m_editColumn >= 0 && index.isValid() && index.column() == m_editColumn)
        emit EditClicked(index.row(), index.column());
}
