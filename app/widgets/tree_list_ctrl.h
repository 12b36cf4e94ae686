#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

// The data of one row of a CTreeListCtrl: the text of column 0, the texts of
// the other columns in column order, the check mark, the picture (an index
// into the control's pictures, -1 for none) and the row colour (invalid for
// none).
struct CTreeListItemInfo
{
    QString text;
    QStringList subItemTexts;
    bool checked = false;
    int image = -1;
    QColor color;

    // The text of column index + 1.
    QString GetItemText(int index) const { return subItemTexts.value(index); }
};

// A list whose rows form a tree: indentation, expand and collapse, grid lines
// and a check box per row. Ticking a row ticks all its descendants, the
// collapsed ones too.
class CTreeListCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CTreeListCtrl(QWidget *parent = nullptr);

    void SetImageList(const QList<QIcon> &images) { m_images = images; }

    // A new top-level row.
    QTreeWidgetItem *InsertRootItem(const CTreeListItemInfo &info);
    // A new child row of parent; with visible false the parent stays
    // collapsed, so the child gets no row until it is expanded.
    QTreeWidgetItem *InsertItem(QTreeWidgetItem *parent, const CTreeListItemInfo &info, bool visible = true);

    // The item of a row that is shown now (rows counted from the top, the
    // children of collapsed rows not counted); null past the last.
    QTreeWidgetItem *GetRowItem(int row) const;
    bool IsRootItem(const QTreeWidgetItem *item) const;
    // Children count whether shown or not.
    bool HasChildren(const QTreeWidgetItem *item) const;
    // The row's data with its check mark as it stands now.
    CTreeListItemInfo GetItemInfo(const QTreeWidgetItem *item) const;

    bool GetCheck(const QTreeWidgetItem *item) const;
    // Ticks or clears the row and all its descendants.
    void SetCheck(QTreeWidgetItem *item, bool checked);

    void DeleteAllItems();

private:
    QTreeWidgetItem *MakeItem(const CTreeListItemInfo &info) const;
    void OnItemChanged(QTreeWidgetItem *item, int column);

    QList<QIcon> m_images;
    bool m_spreadingCheck = false;
};
