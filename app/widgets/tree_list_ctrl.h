#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

// The data of one row of a CTreeListCtrl: the text of column 0, the texts of
// the other columns in column order, the check mark, the picture (an index
// into the control's pictures, -1 to let the control choose) and the
// background of the column-0 text (invalid for none).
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

// One item of the tree. The control owns it; owners hold the pointer until
// they delete the item or clear the control.
class CTreeListItem
{
public:
    CTreeListItem *Parent() const { return m_parent; }
    int Level() const { return m_level; }   // 1 for a root
    // True while the children have no rows.
    bool IsCollapsed() const { return m_collapsed; }
    int ChildCount() const { return int(m_children.size()); }
    CTreeListItem *Child(int index) const;
    // The row the item has while it is shown, -1 otherwise.
    int Row() const { return m_row; }
    const CTreeListItemInfo &Info() const { return m_info; }

private:
    friend class CTreeListModel;
    friend class CTreeListCtrl;
    friend class CTreeListDelegate;

    CTreeListItem *m_parent = nullptr;
    CTreeListItemInfo m_info;
    bool m_collapsed = false;
    bool m_box = false;   // the check box of the item's row
    int m_row = -1;
    int m_level = 1;
    std::vector<std::unique_ptr<CTreeListItem>> m_children;
};

// The rows of a CTreeListCtrl: one row per shown item (every ancestor
// expanded), in pre-order; the items themselves live in the tree.
class CTreeListModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit CTreeListModel(QObject *parent = nullptr);
    ~CTreeListModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    friend class CTreeListCtrl;

    struct Column
    {
        QString heading;
        Qt::Alignment alignment;
    };

    CTreeListItem *ItemAt(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr; }
    void Renumber(int from);
    void InsertRows(int at, const QVector<CTreeListItem *> &items);
    void RemoveRows(int at, int count);
    void RowChanged(int row);

    std::vector<std::unique_ptr<CTreeListItem>> m_roots;
    QVector<CTreeListItem *> m_rows;
    QList<Column> m_columns;
    bool m_checkBoxes = false;
    std::function<void(CTreeListItem *, int, const QString &)> m_store;
};

// A list whose rows form a tree: each shown item is a row, indented by its
// level, with connector lines, an expand box for items with children, a
// picture, an optional check box and one text per column. Only items whose
// ancestors are all expanded have rows. Texts too wide for their cell end in
// "...". The header spans the list: the last column shown takes the room the
// others leave, narrower than it was made where the list is, down to its
// heading's width. The keyboard: Space ticks, Delete deletes, numpad '*' expands the
// whole subtree, '+' and '-' expand and collapse, Left and Right move the
// focus column, Enter edits the focus cell in place (Enter stores, Esc
// cancels, leaving the editor stores).
//
// Ticks: a click on a root row gives every descendant the root's tick; a
// click on any other row gives its parent the row's tick (the parent's box
// stays ticked while another child is ticked) and ticks the grandparent's box
// with it, then gives its own descendants its tick.
class CTreeListCtrl : public QTreeView
{
    Q_OBJECT
public:
    explicit CTreeListCtrl(QWidget *parent = nullptr);
    ~CTreeListCtrl() override;

    // --- set-up

    // Appends a column; width 0 hides it.
    void InsertColumn(const QString &heading, int width, Qt::Alignment alignment = Qt::AlignLeft);
    // Replaces the headings (left-aligned columns); kept for owners that name
    // their columns in one go.
    void SetHeaderLabels(const QStringList &headings);
    void SetCheckBoxes(bool on);
    bool HasCheckBoxes() const { return m_model->m_checkBoxes; }
    // The pictures; m_cxIndent and m_cyIcon follow the first picture's size
    // (16 when there is none).
    void SetImageList(const QList<QIcon> &images, QSize size = QSize(16, 16));

    // One indentation step, also the width of the picture and expand-box
    // cells, and the height of the pictures.
    int m_cxIndent = 16;
    int m_cyIcon = 16;

    // --- the tree

    // A new last root with its row.
    CTreeListItem *InsertRootItem(const CTreeListItemInfo &info);
    // A new last child of parent; null without parent. With visible false
    // the parent is marked collapsed and the child gets no row; with visible
    // true the child gets its row when the parent is shown and expanded.
    CTreeListItem *InsertItem(CTreeListItem *parent, const CTreeListItemInfo &info, bool visible = true);
    // Deletes the item, its subtree and their rows; then selects the row now
    // at `row`, or the one above when there is none; deleting row 0 selects
    // nothing.
    void DeleteItem(CTreeListItem *item, int row);
    void DeleteAllItems();
    // Shows the direct children of a collapsed item below `row`; the last
    // row inserted, or `row` when none.
    int Expand(CTreeListItem *item, int row);
    // Removes the rows of every shown descendant; expanded descendants with
    // children end up collapsed.
    void Collapse(CTreeListItem *item);
    // Expands the item and every descendant with children; the last row
    // shown of the subtree.
    int ExpandSubtree(CTreeListItem *item);
    // Ticks every descendant (and the boxes of the shown ones); the row of
    // the last shown descendant, `row` when none.
    int CheckChildren(CTreeListItem *item, int row);

    int GetRootCount() const { return int(m_model->m_roots.size()); }
    CTreeListItem *GetRootItem(int index) const;
    bool IsRootItem(const CTreeListItem *item) const;
    CTreeListItem *GetParentItem(const CTreeListItem *item) const { return item ? item->Parent() : nullptr; }
    bool HasChildren(const CTreeListItem *item) const { return item && item->ChildCount() > 0; }
    // The item's data; the check mark is the item's own, shown or not.
    CTreeListItemInfo GetItemInfo(const CTreeListItem *item) const;
    // The item of a shown row; null past the last.
    CTreeListItem *GetRowItem(int row) const { return m_model->ItemAt(row); }
    int GetRowCount() const { return int(m_model->m_rows.size()); }
    int GetFirstSelectedRow() const;
    void SelectRow(int row);
    // The row of the item in the shown order, -1 under a collapsed ancestor.
    int RowOfItem(const CTreeListItem *item) const;
    // Every item in pre-order, shown or not.
    QList<CTreeListItem *> AllItems() const;

    // The item's tick.
    bool GetCheck(const CTreeListItem *item) const { return item && item->Info().checked; }
    // Whether the row's box is ticked (false for an item without a row).
    bool IsRowBoxChecked(const CTreeListItem *item) const;
    // Ticks or clears the item and its descendants, rows and all.
    void SetCheck(CTreeListItem *item, bool checked);

    // The focus column, as a display position.
    int FocusColumn() const { return m_focusColumn; }
    // Opens the in-place editor over a cell; false when the row does not
    // exist.
    bool EditCell(int row, int column);

    // The text as drawn in `width` pixels with `margin` to spare: unchanged
    // when it fits, otherwise cut from its end and followed by "...".
    static QString ShortenText(const QString &text, int width, int margin, const QFontMetrics &metrics);

    // Where column 0 of a row draws its parts (view coordinates of the row).
    struct RowParts
    {
        QRect expandBox;   // empty for an item without children
        QRect icon;
        QRect checkBox;    // empty without check boxes
        QRect label;
        bool drawTree = true;   // false when the picture lies right of column 0
    };
    RowParts PartsOfRow(int row) const;

signals:
    // After a left click on a row was handled (expand box, ticks).
    void RowClicked(int row);

protected:
    // --- hooks; each before-hook may refuse by returning false.
    virtual int GetItemImage(const CTreeListItem *item) const;
    virtual QColor GetFocusCellColour() const { return QColor(192, 0, 0); }
    virtual void StoreEditedText(CTreeListItem *item, int column, const QString &text);
    virtual bool OnBeforeExpand(CTreeListItem *, int) { return true; }
    virtual bool OnAfterExpand(CTreeListItem *, int) { return true; }
    virtual bool OnBeforeCollapse(CTreeListItem *) { return true; }
    virtual bool OnAfterCollapse(CTreeListItem *) { return true; }
    virtual bool OnDeleteKey(CTreeListItem *, int) { return true; }
    virtual bool OnExpandAllKey(CTreeListItem *, int) { return true; }
    virtual bool OnCollapseKey(CTreeListItem *, int) { return true; }
    virtual bool OnExpandKey(CTreeListItem *, int) { return true; }
    // True leaves Enter to the list instead of opening the editor.
    virtual bool OnEnterKey() { return false; }
    // False skips the control's handling of a click or double click.
    virtual bool OnRowClick(int, int) { return true; }

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    friend class CTreeListDelegate;

    bool ClickTest(CTreeListItem *item, int row, QPoint point);
    void ToggleExpand(CTreeListItem *item, int row);
    void PropagateClickedCheck(CTreeListItem *item, int row);
    int CopyCheckToSubtree(CTreeListItem *item, int row, bool checked);
    void SetBox(CTreeListItem *item, bool checked);
    void MoveFocusColumn(int step);
    QRect ExpandBoxRect(const CTreeListItem *item, const QRect &rowRect) const;
    int DisplayPosition(int logicalColumn) const;

    CTreeListModel *m_model;
    // The width each column was made with (0: hidden), by column.
    QList<int> m_madeWidths;
    QList<QIcon> m_images;
    int m_focusColumn = 0;
};
