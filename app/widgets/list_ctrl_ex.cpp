/*
 * Turns a tree widget into a flat table whose rows are its top-level items, numbered by position.
 * Columns go by logical number, which dragging a heading leaves unchanged, so the heading lookup,
 * the cell access and the edit column test agree in any shown order.
 */
#include "app/widgets/list_ctrl_ex.h"

#include "app/widgets/list_export.h"

#include <QHeaderView>
#include <QPainter>

CListCtrlEx::CListCtrlEx(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row's height serves for the whole list, so rows must not differ in height.
    setUniformRowHeights(true);
    header()->setSectionsMovable(true);
    // A tree view's header pins its first section unless told otherwise.
    header()->setFirstSectionMovable(true);
    QPalette colors = palette();
    // The stripes are fixed light colours, so the text colour must not follow a dark desktop
    // palette.
    colors.setColor(QPalette::Text, Qt::black);
    setPalette(colors);
    // QAbstractItemView::clicked comes for the left button only.
    connect(this, &QAbstractItemView::clicked, this, &CListCtrlEx::OnClicked);
}

void CListCtrlEx::SetColumnsMovable(bool movable)
{
    header()->setSectionsMovable(movable);
    header()->setFirstSectionMovable(movable);
}

int CListCtrlEx::AddRow(const QStringList &texts)
{
    addTopLevelItem(new QTreeWidgetItem(texts));
    return topLevelItemCount() - 1;
}

int CListCtrlEx::AddEmptyRow()
{
    return AddRow(QStringList());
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

// Also false when the row does not exist, since SetItemText would ignore it silently.
bool CListCtrlEx::SetTextUnderHeading(int row, const QString &heading, const QString &text)
{
    const int column = FindListColumn(header(), heading);
    if (column < 0 || !topLevelItem(row))
        return false;
    SetItemText(row, column, text);
    return true;
}

QString CListCtrlEx::TextUnderHeading(int row, const QString &heading) const
{
    const int column = FindListColumn(header(), heading);
    return column < 0 ? QString() : ItemText(row, column);
}

void CListCtrlEx::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The stripe goes under the whole row, also where no column reaches.
    painter->fillRect(QRect(0, option.rect.top(), viewport()->width(), option.rect.height()), RowColor(index.row()));
    // The base class draws cells and selection over the stripe; filling afterwards would hide
    // them.
    QTreeWidget::drawRow(painter, option, index);
}

void CListCtrlEx::OnClicked(const QModelIndex &index)
{
    if (m_editColumn >= 0 && index.isValid() && index.column() == m_editColumn)
        emit EditClicked(index.row(), index.column());
}
