/*
 * Shows a tree of items through a flat table model. Each item owns its children, while the model's
 * m_rows lists the items shown at present in tree order, and an item's m_row is its place there or
 * -1. Inserting, expanding, collapsing and deleting change the tree first or last, but keep m_rows
 * in step with it. The delegate paints indentation, lines and boxes itself from PartsOfRow, and
 * mouse clicks are tested against the same rectangles. A check exists twice: m_info.checked is the
 * stored value, m_box what the row displays.
 */
#include "app/widgets/tree_list_ctrl.h"

#include "common/controls/list_columns.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

namespace {

const QColor kLineColour(192, 192, 192);
const QColor kBoxFrameColour(198, 198, 198);
const QString kDots = QStringLiteral("...");

// Margins of a shortened text: column 0 and the other columns.
constexpr int kLabelMargin = 4;
constexpr int kCellMargin = 12;
constexpr int kCellPadding = 6;
constexpr int kEditFrame = 4;   // the line edit's frame and margin, each side

// True while the item's vertical line must go on to a sibling below. A root has no parent and
// gives false, so no line joins the roots.
bool HasLaterSibling(const CTreeListItem *item)
{
    const CTreeListItem *parent = item->Parent();
    return parent && parent->Child(parent->ChildCount() - 1) != item;
}

// The shown descendants of an item, in row order.
void CollectShown(const CTreeListItem *item, QVector<CTreeListItem *> *out)
{
    if (item->IsCollapsed())
        return;
    for (int i = 0; i < item->ChildCount(); ++i) {
        CTreeListItem *child = item->Child(i);
        out->append(child);
        CollectShown(child, out);
    }
}

// Counts what CollectShown would collect, the item itself not included; the two must follow the
// same rule. An expanded item with two children, the first expanded with three leaves, gives (1 +
// 3) + (1 + 0) = 5.
int CountShown(const CTreeListItem *item)
{
    if (item->IsCollapsed())
        return 0;
    int count = 0;
    for (int i = 0; i < item->ChildCount(); ++i)
        count += 1 + CountShown(item->Child(i));
    return count;
}

} // namespace

// --- items ------------------------------------------------------------------

CTreeListItem *CTreeListItem::Child(int index) const
{
    return index >= 0 && index < ChildCount() ? m_children[size_t(index)].get() : nullptr;
}

// --- model ------------------------------------------------------------------

CTreeListModel::CTreeListModel(QObject *parent) : QAbstractItemModel(parent) {}

CTreeListModel::~CTreeListModel() = default;

// Row -1, which an item without a row has, yields an invalid index here, so callers can pass such
// a row on without a check of their own.
QModelIndex CTreeListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= m_rows.size() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, m_rows.at(row));
}

QModelIndex CTreeListModel::parent(const QModelIndex &) const
{
    return {};
}

int CTreeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CTreeListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant CTreeListModel::data(const QModelIndex &index, int role) const
{
    const CTreeListItem *item = ItemAt(index.row());
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return index.column() == 0 ? item->m_info.text : item->m_info.GetItemText(index.column() - 1);
    // Reports the box of the row, not m_info.checked, which can differ from it after a click on a
    // child.
    case Qt::CheckStateRole:
        if (index.column() == 0 && m_checkBoxes)
            return item->m_box ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns.value(index.column()).alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

// The text is stored through m_store, which the control's constructor points at StoreEditedText.
// Without it an edit is refused, and dataChanged goes out only after the text is in place.
bool CTreeListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    CTreeListItem *item = ItemAt(index.row());
    if (!item || role != Qt::EditRole || !m_store)
        return false;
    m_store(item, index.column(), value.toString());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags CTreeListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant CTreeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).heading;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

// Restores the rule that m_rows[row]->m_row equals row, from the first row that moved to the end.
// Rows before it keep their numbers, so callers pass the place of their change.
void CTreeListModel::Renumber(int from)
{
    for (int row = from; row < m_rows.size(); ++row)
        m_rows[row]->m_row = row;
}

// The gap is opened once and then filled, so the rows behind it move a single time. Three items at
// row 5 are announced as rows 5 to 7. Renumbering comes before endInsertRows because the view may
// ask for rows as soon as that is called.
void CTreeListModel::InsertRows(int at, const QVector<CTreeListItem *> &items)
{
    if (items.isEmpty())
        return;
    beginInsertRows({}, at, at + int(items.size()) - 1);
    m_rows.insert(at, items.size(), nullptr);
    std::copy(items.cbegin(), items.cend(), m_rows.begin() + at);
    Renumber(at);
    endInsertRows();
}

// The removed items get -1 while m_rows still leads to them; after a collapse they live on and
// must read as not shown. The range has to lie within m_rows, as it is not checked here.
void CTreeListModel::RemoveRows(int at, int count)
{
    if (count <= 0)
        return;
    beginRemoveRows({}, at, at + count - 1);
    for (int row = at; row < at + count; ++row)
        m_rows[row]->m_row = -1;
    m_rows.remove(at, count);
    Renumber(at);
    endRemoveRows();
}

void CTreeListModel::RowChanged(int row)
{
    if (row >= 0 && row < m_rows.size())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// --- delegate ---------------------------------------------------------------

// The in-place editor: opens with the caret at the start and nothing
// selected, and keeps Enter and Esc to itself (the delegate ends the edit
// with them) so that they never reach the list as a new Enter.
class CInPlaceEdit : public QLineEdit
{
public:
    explicit CInPlaceEdit(QWidget *parent) : QLineEdit(parent)
    {
        // A text grown past the cell widens the editor, its left edge kept,
        // up to the list's right edge.
        connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
            const int wanted = fontMetrics().horizontalAdvance(text) + 5 + 2 * kEditFrame;
            if (wanted > width() && parentWidget())
                resize(std::min(wanted, parentWidget()->width() - x()), height());
        });
    }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        // The base class may move the caret or select the text on focus, so it runs first.
        // m_started limits the reset to the first time: coming back to an open editor does not
        // send the caret to the start again.
        QLineEdit::focusInEvent(event);
        if (!m_started) {
            m_started = true;
            setCursorPosition(0);
            deselect();
        }
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // The line edit may leave these keys ignored, and an ignored key event goes on to the
        // parent widget; accepting it after the base class stops that.
        QLineEdit::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape)
            event->accept();
    }

private:
    bool m_started = false;
};

// Draws the rows: column 0 with its indentation, lines, expand box, picture,
// check box and text; the other columns' texts; grid lines; the focus cell of
// the selected row.
class CTreeListDelegate : public QStyledItemDelegate
{
public:
    explicit CTreeListDelegate(CTreeListCtrl *list) : QStyledItemDelegate(list), m_list(list) {}

    // As wide as the cell must be to show its whole text (column 0: with
    // the tree's indentation, picture and box before it).
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QFontMetrics metrics(option.font);
        // Depends on font and picture size but not on the item, because the view takes one row's
        // height for all (setUniformRowHeights).
        const int height = std::max(metrics.height() + metrics.leading() + 4, m_list->m_cyIcon + 2);
        const CTreeListItem *item = m_list->GetRowItem(index.row());
        if (!item)
            return QSize(m_list->m_cxIndent, height);
        const int text = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        if (index.column() != 0)
            return QSize(text + kCellMargin + 1, height);
        const int boxes = item->Level() + 1 + (m_list->HasCheckBoxes() ? 1 : 0);
        // The last 1 is there because ShortenText wants text plus margin strictly below the width.
        // At level 2 with check boxes and an indent of 16, a 50 pixel text needs 4 x 16 + 2 + 50 +
        // 4 + 1 = 121; the label then starts at 66 and is 55 wide, and 54 < 55 keeps the text
        // whole.
        return QSize(boxes * m_list->m_cxIndent + 2 + text + kLabelMargin + 1, height);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const CTreeListItem *item = m_list->GetRowItem(index.row());
        if (!item)
            return;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        const QColor background = selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base);
        const QColor textColour = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
        // m_focusColumn counts positions on screen, while the index carries the model's column;
        // the two differ once a header section has been moved.
        const bool focusCell = selected && m_list->DisplayPosition(index.column()) == m_list->m_focusColumn;
        painter->save();
        painter->setClipRect(option.rect);
        painter->fillRect(option.rect, background);
        painter->setPen(textColour);
        if (index.column() == 0)
            PaintFirstColumn(painter, option, item, focusCell);
        else
            PaintCell(painter, option, index, focusCell);
        painter->setPen(palette.color(QPalette::Midlight));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new CInPlaceEdit(parent);
        editor->setObjectName(QStringLiteral("inPlaceEdit"));
        const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        editor->setAlignment(index.column() == 0 ? Qt::AlignLeft | Qt::AlignVCenter : alignment);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *edit = static_cast<QLineEdit *>(editor);
        edit->setText(index.data(Qt::EditRole).toString());
        edit->setCursorPosition(0);
        edit->deselect();
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QRect rect = option.rect;
        if (index.column() == 0)
            rect.setLeft(m_list->PartsOfRow(index.row()).label.left());
        editor->setGeometry(rect);
    }

private:
    void FillFocusCell(QPainter *painter, const QRect &rect) const
    {
        painter->fillRect(rect, m_list->GetFocusCellColour());
        QPen pen(Qt::white);
        pen.setStyle(Qt::DotLine);
        // Saved around the dotted frame, since PaintCell draws its text with the pen it had before
        // this call.
        painter->save();
        painter->setPen(pen);
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }

    void PaintFirstColumn(QPainter *painter, const QStyleOptionViewItem &option, const CTreeListItem *item,
                          bool focusCell) const
    {
        // Kept now, because PaintLines leaves its own line colours in the pen.
        const QColor textColour = painter->pen().color();
        const CTreeListCtrl::RowParts parts = m_list->PartsOfRow(item->Row());
        const QRect r = option.rect;
        if (parts.drawTree) {
            const int image = m_list->GetItemImage(item);
            if (image >= 0 && image < m_list->m_images.size())
                m_list->m_images.at(image).paint(painter, parts.icon);
            PaintLines(painter, item, r);
        }
        if (!parts.checkBox.isEmpty()) {
            QStyleOptionButton box;
            box.rect = parts.checkBox;
            box.state = QStyle::State_Enabled | (item->m_box ? QStyle::State_On : QStyle::State_Off);
            m_list->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_list);
        }
        if (item->Info().color.isValid())
            painter->fillRect(parts.label, item->Info().color);
        if (focusCell)
            FillFocusCell(painter, parts.label);
        painter->setPen(textColour);
        const QRect textRect = parts.label.adjusted(2, 0, -2, 0);
        const QString text =
            CTreeListCtrl::ShortenText(item->Info().text, parts.label.width(), kLabelMargin, option.fontMetrics);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }

    void PaintLines(QPainter *painter, const CTreeListItem *item, const QRect &r) const
    {
        const int w = m_list->m_cxIndent;
        const int h = m_list->m_cyIcon;
        const int hw = w / 2;
        const int level = item->Level();
        // Must give the same centre as ExpandBoxRect, or lines and box drift apart. With w and h
        // of 16 in a row 20 high, cy lies 2 + 8 = 10 below the top and x(2) is 32 - 8 = 24; an
        // item of level 2 gets its short horizontal line from 24 to 32, where its picture starts.
        const int cy = r.top() + (r.height() - h) / 2 + hw;
        const auto x = [&](int k) { return r.left() + k * w - hw; };
        painter->setPen(kLineColour);
        if (item->Parent()) {
            // The last child's line stops at its middle; an earlier one's runs on to the row
            // below.
            painter->drawLine(x(level), r.top(), x(level), HasLaterSibling(item) ? r.bottom() : cy);
            painter->drawLine(x(level), cy, std::min(x(level) + hw, r.right()), cy);
            // An ancestor with a sibling still to come has its line passed through this row. The
            // walk stops at the root, which has no such line.
            for (const CTreeListItem *ancestor = item->Parent(); ancestor->Parent(); ancestor = ancestor->Parent()) {
                if (HasLaterSibling(ancestor))
                    painter->drawLine(x(ancestor->Level()), r.top(), x(ancestor->Level()), r.bottom());
            }
        }
        if (item->ChildCount() == 0)
            return;
        const QRect box = m_list->ExpandBoxRect(item, r);
        painter->fillRect(box, Qt::white);
        painter->setPen(kBoxFrameColour);
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        painter->setPen(Qt::black);
        painter->drawLine(x(level) - 2, cy, x(level) + 2, cy);
        if (item->IsCollapsed()) {
            painter->drawLine(x(level), cy - 2, x(level), cy + 2);
        } else {
            painter->setPen(kLineColour);
            // x(level) + w is x(level + 1), the line of the children, begun below this item's
            // picture so that it meets the first child's row.
            painter->drawLine(x(level) + w, r.top() + h + (r.height() - h) / 2, x(level) + w, r.bottom());
        }
    }

    void PaintCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                   bool focusCell) const
    {
        if (focusCell)
            FillFocusCell(painter, option.rect);
        const QString full = index.data(Qt::DisplayRole).toString();
        if (full.isEmpty())
            return;
        const QString text = CTreeListCtrl::ShortenText(full, option.rect.width(), kCellMargin, option.fontMetrics);
        // A shortened text is put at the left whatever the column says; the column's alignment
        // applies to a whole one.
        Qt::Alignment alignment = Qt::AlignLeft;
        if (text == full)
            alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
        painter->drawText(option.rect.adjusted(kCellPadding, 0, -kCellPadding, 0),
                          int(alignment | Qt::AlignVCenter | Qt::TextSingleLine), text);
    }

    CTreeListCtrl *m_list;
};

// --- control ----------------------------------------------------------------

CTreeListCtrl::CTreeListCtrl(QWidget *parent) : QTreeView(parent), m_model(new CTreeListModel(this))
{
    m_model->m_store = [this](CTreeListItem *item, int column, const QString &text) {
        StoreEditedText(item, column, text);
    };
    setModel(m_model);
    setItemDelegate(new CTreeListDelegate(this));
    // The view's own tree features are off: the model gives it no hierarchy, and the delegate
    // draws the indentation and expand boxes.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The header spans the list: the last column shown takes the room the
    // others leave, never narrower than its heading (ListColumns).
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(true);
}

CTreeListCtrl::~CTreeListCtrl() = default;

void CTreeListCtrl::InsertColumn(const QString &heading, int width, Qt::Alignment alignment)
{
    const int column = int(m_model->m_columns.size());
    // The last shown column is stretched, so its present width need not be the one asked for.
    // m_madeWidths remembers that one, and HoldLast gets it before another column is added.
    const int last = ListColumns::LastShown(header());
    if (last >= 0 && last < m_madeWidths.size())
        ListColumns::HoldLast(header(), m_madeWidths[last]);
    m_model->beginInsertColumns({}, column, column);
    m_model->m_columns.append({heading, alignment & Qt::AlignHorizontal_Mask});
    m_model->endInsertColumns();
    m_madeWidths.append(width);
    setColumnWidth(column, width);
    // A column made with width 0 is hidden. Width and hiding wait until after endInsertColumns,
    // when the header has the section.
    setColumnHidden(column, width == 0);
    ListColumns::LetLastNarrow(header());
}

void CTreeListCtrl::SetHeaderLabels(const QStringList &headings)
{
    // Items and rows stay; only the columns are replaced. An empty list is skipped because columns
    // 0 to -1 are no valid range to remove, and m_madeWidths goes too since it is indexed by
    // column.
    if (!m_model->m_columns.isEmpty()) {
        m_model->beginRemoveColumns({}, 0, int(m_model->m_columns.size()) - 1);
        m_model->m_columns.clear();
        m_model->endRemoveColumns();
        m_madeWidths.clear();
    }
    for (const QString &heading : headings)
        InsertColumn(heading, 100);
}

void CTreeListCtrl::SetCheckBoxes(bool on)
{
    m_model->m_checkBoxes = on;
    viewport()->update();
}

void CTreeListCtrl::SetImageList(const QList<QIcon> &images, QSize size)
{
    m_images = images;
    m_cxIndent = size.width();
    m_cyIcon = size.height();
    setIconSize(size);
    scheduleDelayedItemsLayout();
}

CTreeListItem *CTreeListCtrl::InsertRootItem(const CTreeListItemInfo &info)
{
    auto item = std::make_unique<CTreeListItem>();
    item->m_info = info;
    CTreeListItem *raw = item.get();
    m_model->m_roots.push_back(std::move(item));
    m_model->InsertRows(int(m_model->m_rows.size()), {raw});
    return raw;
}

CTreeListItem *CTreeListCtrl::InsertItem(CTreeListItem *parent, const CTreeListItemInfo &info, bool visible)
{
    if (!parent)
        return nullptr;
    auto item = std::make_unique<CTreeListItem>();
    item->m_info = info;
    item->m_parent = parent;
    item->m_level = parent->m_level + 1;
    CTreeListItem *raw = item.get();
    parent->m_children.push_back(std::move(item));
    // A child of a parent without a row, or a collapsed one, waits for the
    // parent's expansion like a hidden child.
    if (!visible || parent->m_row < 0 || parent->m_collapsed) {
        // No row is made and the box is not set here; Expand and ExpandSubtree take it from
        // m_info.checked when the row comes.
        parent->m_collapsed = true;
        return raw;
    }
    raw->m_box = info.checked;
    // RowOfItem looks for the item among its parent's children, so this works only after the
    // push_back above.
    m_model->InsertRows(RowOfItem(raw), {raw});
    m_model->RowChanged(parent->m_row);
    return raw;
}

// The given row matters only for an item that has none of its own; otherwise m_row is used. The
// pointer is dead after this call, together with those to its descendants.
void CTreeListCtrl::DeleteItem(CTreeListItem *item, int row)
{
    if (!item)
        return;
    if (item->m_row >= 0) {
        row = item->m_row;
        // Rows go before the item is destroyed, as m_rows holds plain pointers. An item at row 4
        // with three shown descendants takes rows 4 to 7 away.
        m_model->RemoveRows(row, 1 + CountShown(item));
    }
    CTreeListItem *parent = item->m_parent;
    auto &siblings = parent ? parent->m_children : m_model->m_roots;
    siblings.erase(std::find_if(siblings.begin(), siblings.end(), [item](const auto &p) { return p.get() == item; }));
    if (parent)
        m_model->RowChanged(parent->m_row);
    // The row that moved up is selected, or else the last one: deleting row 9 of rows 0 to 9
    // selects 8. Deleting row 0 leaves nothing selected.
    if (row >= 1 && GetRowCount() > 0)
        SelectRow(std::min(row, GetRowCount() - 1));
    else
        selectionModel()->clearSelection();
    viewport()->update();
}

void CTreeListCtrl::DeleteAllItems()
{
    m_model->beginResetModel();
    m_model->m_rows.clear();
    m_model->m_roots.clear();
    m_model->endResetModel();
}

int CTreeListCtrl::Expand(CTreeListItem *item, int row)
{
    if (!item || item->m_children.empty() || !item->m_collapsed)
        return row;
    item->m_collapsed = false;
    if (item->m_row < 0)
        return row;
    QVector<CTreeListItem *> children;
    children.reserve(item->ChildCount());
    for (const auto &child : item->m_children) {
        // A check changed while the child was hidden reached only m_info.checked, so the box
        // catches up here.
        child->m_box = child->m_info.checked;
        children.append(child.get());
    }
    // Only direct children get rows, because Collapse has closed the levels below. An item at row
    // 4 with three children fills rows 5 to 7, and 7 is returned for scrolling to it; with nothing
    // inserted the caller gets its own row back.
    m_model->InsertRows(item->m_row + 1, children);
    m_model->RowChanged(item->m_row);
    return item->m_row + int(children.size());
}

void CTreeListCtrl::Collapse(CTreeListItem *item)
{
    if (!item || item->m_children.empty() || item->m_collapsed)
        return;
    QVector<CTreeListItem *> shown;
    // Collected while the item still counts as expanded, for CollectShown finds nothing below a
    // collapsed one. The shown descendants are closed too, so a later Expand brings back one level
    // only.
    CollectShown(item, &shown);
    for (CTreeListItem *descendant : std::as_const(shown)) {
        if (!descendant->m_children.empty())
            descendant->m_collapsed = true;
    }
    item->m_collapsed = true;
    if (item->m_row >= 0) {
        m_model->RemoveRows(item->m_row + 1, int(shown.size()));
        m_model->RowChanged(item->m_row);
    }
}

int CTreeListCtrl::ExpandSubtree(CTreeListItem *item)
{
    if (!item || item->m_children.empty())
        return item ? item->m_row : -1;
    // Every descendant gets a row: the items without one are inserted in
    // runs, each run at its place in the subtree's order, and the rows are
    // numbered once at the end.
    QVector<CTreeListItem *> subtree;
    item->m_collapsed = false;
    std::function<void(CTreeListItem *)> walk = [&](CTreeListItem *node) {
        for (const auto &child : node->m_children) {
            subtree.append(child.get());
            if (!child->m_children.empty())
                child->m_collapsed = false;
            walk(child.get());
        }
    };
    walk(item);
    // The subtree list is in row order, so entry i ends up at row first + i. This needs the item
    // itself to have a row.
    const int first = item->m_row + 1;
    for (qsizetype i = 0; i < subtree.size();) {
        if (subtree.at(i)->m_row >= 0) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < subtree.size() && subtree.at(end)->m_row < 0) {
            subtree.at(end)->m_box = subtree.at(end)->m_info.checked;
            subtree.at(end)->m_row = first + int(end);
            ++end;
        }
        // Everything before the run is already in place, so the run's row is final even though
        // rows behind it still carry old numbers. With the item at row 2 and its children A and B
        // at 3 and 4, A's two hidden children go in at 4 and 5, and B becomes 6 in the final
        // Renumber.
        const int at = first + int(i);
        m_model->beginInsertRows({}, at, at + int(end - i) - 1);
        m_model->m_rows.insert(at, end - i, nullptr);
        std::copy(subtree.cbegin() + i, subtree.cbegin() + end, m_model->m_rows.begin() + at);
        m_model->endInsertRows();
        i = end;
    }
    m_model->Renumber(first);
    m_model->RowChanged(item->m_row);
    return item->m_row + int(subtree.size());
}

int CTreeListCtrl::CheckChildren(CTreeListItem *item, int row)
{
    return CopyCheckToSubtree(item, row, true);
}

// Writes the check to every descendant but not to the item itself. Hidden ones get only the stored
// value, shown ones their box as well. The result is the row of the last shown descendant, or the
// given row without one: two shown leaves at rows 3 and 4 give 4.
int CTreeListCtrl::CopyCheckToSubtree(CTreeListItem *item, int row, bool checked)
{
    if (!item)
        return row;
    int last = row;
    for (const auto &child : item->m_children) {
        child->m_info.checked = checked;
        if (child->m_row >= 0) {
            SetBox(child.get(), checked);
            last = child->m_row;
        }
        last = CopyCheckToSubtree(child.get(), last, checked);
    }
    return last;
}

// Changes only what the row displays; callers set m_info.checked themselves where it should
// follow. An unchanged box costs no repaint.
void CTreeListCtrl::SetBox(CTreeListItem *item, bool checked)
{
    if (!item || item->m_box == checked)
        return;
    item->m_box = checked;
    m_model->RowChanged(item->m_row);
}

CTreeListItem *CTreeListCtrl::GetRootItem(int index) const
{
    return index >= 0 && index < GetRootCount() ? m_model->m_roots[size_t(index)].get() : nullptr;
}

bool CTreeListCtrl::IsRootItem(const CTreeListItem *item) const
{
    return item && std::any_of(m_model->m_roots.cbegin(), m_model->m_roots.cend(),
                               [item](const auto &root) { return root.get() == item; });
}

CTreeListItemInfo CTreeListCtrl::GetItemInfo(const CTreeListItem *item) const
{
    return item ? item->m_info : CTreeListItemInfo();
}

int CTreeListCtrl::GetFirstSelectedRow() const
{
    int first = -1;
    for (const QModelIndex &index : selectionModel()->selectedRows()) {
        if (first < 0 || index.row() < first)
            first = index.row();
    }
    return first;
}

void CTreeListCtrl::SelectRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int CTreeListCtrl::RowOfItem(const CTreeListItem *item) const
{
    if (!item)
        return -1;
    if (item->m_row >= 0)
        return item->m_row;
    const CTreeListItem *parent = item->m_parent;
    if (!parent || parent->m_collapsed || parent->m_row < 0)
        return -1;
    // Not shown yet under a shown, expanded parent: after the parent and the
    // shown rows of the siblings before it.
    int row = parent->m_row + 1;
    // With the parent at row 2, an earlier sibling at row 3 with two shown descendants adds 1 + 2
    // to the starting row 3, which gives row 6. A sibling without a row adds nothing.
    for (const auto &sibling : parent->m_children) {
        if (sibling.get() == item)
            return row;
        if (sibling->m_row >= 0)
            row += 1 + CountShown(sibling.get());
    }
    return -1;
}

QList<CTreeListItem *> CTreeListCtrl::AllItems() const
{
    QList<CTreeListItem *> items;
    std::function<void(CTreeListItem *)> walk = [&](CTreeListItem *node) {
        items << node;
        for (const auto &child : node->m_children)
            walk(child.get());
    };
    for (const auto &root : m_model->m_roots)
        walk(root.get());
    return items;
}

bool CTreeListCtrl::IsRowBoxChecked(const CTreeListItem *item) const
{
    return item && item->m_row >= 0 && item->m_box;
}

// Sets the item and everything below it, but unlike a click leaves the parents alone.
void CTreeListCtrl::SetCheck(CTreeListItem *item, bool checked)
{
    if (!item)
        return;
    item->m_info.checked = checked;
    if (item->m_row >= 0)
        SetBox(item, checked);
    CopyCheckToSubtree(item, item->m_row, checked);
}

bool CTreeListCtrl::EditCell(int row, int column)
{
    const QModelIndex index = m_model->index(row, column);
    if (!index.isValid())
        return false;
    scrollTo(index);
    edit(index);
    return true;
}

QString CTreeListCtrl::ShortenText(const QString &text, int width, int margin, const QFontMetrics &metrics)
{
    if (text.isEmpty() || metrics.horizontalAdvance(text) + margin < width)
        return text;
    const int dots = metrics.horizontalAdvance(kDots);
    qsizetype length = text.size();
    // At least one character is kept even where it does not fit. With 6 pixels a character, dots
    // of 9, a margin of 4 and a width of 50, ten characters (64) are too wide; six give 36 + 9 + 4
    // = 49, which is below 50.
    while (length > 1 && metrics.horizontalAdvance(text.left(length)) + dots + margin >= width)
        --length;
    return text.left(length) + kDots;
}

// For a picture of 16 x 16 the box is 11 x 11, and the odd size gives its sign a middle pixel: at
// level 1 in a row 20 high that is (8, 10), with the box from 3 to 13 across and 5 to 15 down. An
// item without children gets an empty rectangle, which no click can hit.
QRect CTreeListCtrl::ExpandBoxRect(const CTreeListItem *item, const QRect &r) const
{
    if (!item || item->m_children.empty())
        return {};
    const int hw = m_cxIndent / 2;
    const int bw = hw + 3;
    const int bh = m_cyIcon / 2 + 3;
    const int cy = r.top() + (r.height() - m_cyIcon) / 2 + hw;
    const int x = r.left() + item->m_level * m_cxIndent - hw;
    return QRect(x - bw / 2, cy - bh / 2, bw, bh);
}

// Painting, clicks and the editor all take their places from here, so they agree. The rectangles
// are in viewport coordinates, like the mouse positions, and already follow scrolling and a moved
// column 0.
CTreeListCtrl::RowParts CTreeListCtrl::PartsOfRow(int row) const
{
    RowParts parts;
    const CTreeListItem *item = GetRowItem(row);
    if (!item)
        return parts;
    const QRect r = visualRect(m_model->index(row, 0));
    const int level = item->m_level;
    const int w = m_cxIndent;
    const int top = r.top() + (r.height() - m_cyIcon) / 2;
    parts.icon = QRect(r.left() + level * w, top, w, m_cyIcon);
    parts.drawTree = level * w <= r.width();
    parts.expandBox = parts.drawTree ? ExpandBoxRect(item, r) : QRect();
    int labelLeft = r.left() + (level + 1) * w;
    if (HasCheckBoxes()) {
        // A square box, centred on the picture's height when pictures are not square. At level 1
        // with an indent of 16 it starts at 32 and pushes the label from 34 to 50.
        const int side = std::min(w, m_cyIcon);
        parts.checkBox = QRect(labelLeft, top + (m_cyIcon - side) / 2, side, side);
        labelLeft += w;
    }
    parts.label = QRect(QPoint(std::min(labelLeft + 2, r.right()), r.top()), r.bottomRight());
    return parts;
}

int CTreeListCtrl::GetItemImage(const CTreeListItem *item) const
{
    if (!item)
        return 0;
    if (item->m_info.image != -1)
        return item->m_info.image;
    if (item->m_children.empty())
        return 2;
    return item->m_collapsed ? 1 : 0;
}

void CTreeListCtrl::StoreEditedText(CTreeListItem *item, int column, const QString &text)
{
    if (column == 0) {
        item->m_info.text = text;
        return;
    }
    QStringList &texts = item->m_info.subItemTexts;
    // Fills up missing texts so that the index exists: an edit of column 3 with one text stored
    // adds two empty ones and then sets texts[2].
    while (texts.size() < column)
        texts << QString();
    texts[column - 1] = text;
}

int CTreeListCtrl::DisplayPosition(int logicalColumn) const
{
    return header()->visualIndex(logicalColumn);
}

void CTreeListCtrl::MoveFocusColumn(int step)
{
    // Steps in display order, so the arrow keys follow the screen after columns were moved; the
    // model's own column is looked up again for scrolling. A step past either end stays on the end
    // column.
    const int count = header()->count();
    const int next = m_focusColumn + step;
    if (next >= count) {
        m_focusColumn = count - 1;
        return;
    }
    if (next < 0) {
        m_focusColumn = 0;
        return;
    }
    m_focusColumn = next;
    const int row = GetFirstSelectedRow();
    if (row >= 0) {
        scrollTo(m_model->index(row, header()->logicalIndex(next)));
        m_model->RowChanged(row);
    }
}

void CTreeListCtrl::ToggleExpand(CTreeListItem *item, int row)
{
    if (item->m_collapsed) {
        if (!OnBeforeExpand(item, row))
            return;
        const int last = Expand(item, row);
        OnAfterExpand(item, row);
        scrollTo(m_model->index(last, 0));
    } else {
        if (!OnBeforeCollapse(item))
            return;
        Collapse(item);
        OnAfterCollapse(item);
    }
}

// Runs after a click anywhere in the row, so the children take the item's box even if the box
// itself was not hit.
void CTreeListCtrl::PropagateClickedCheck(CTreeListItem *item, int row)
{
    const bool checked = item->m_box;
    CTreeListItem *parent = item->m_parent;
    if (parent) {
        parent->m_info.checked = checked;
        const bool anyChild = std::any_of(parent->m_children.cbegin(), parent->m_children.cend(),
                                          [](const auto &child) { return child->m_info.checked; });
        // The parent's box stays on while any child is checked, though its stored check follows
        // the click: unchecking one of two checked children leaves m_info.checked false and the
        // box on.
        SetBox(parent, checked || anyChild);
        if (parent->m_parent && checked)
            SetBox(parent->m_parent, true);
    }
    CopyCheckToSubtree(item, row, checked);
}

// A click in the check box toggles it; a click in the expand box expands or
// collapses and ends the click's handling (false).
bool CTreeListCtrl::ClickTest(CTreeListItem *item, int row, QPoint point)
{
    const RowParts parts = PartsOfRow(row);
    if (parts.checkBox.contains(point)) {
        // Both lines use the box as it was, so the stored check has to be set before SetBox turns
        // m_box over.
        item->m_info.checked = !item->m_box;
        SetBox(item, !item->m_box);
    } else if (parts.expandBox.contains(point)) {
        ToggleExpand(item, row);
        return false;
    }
    return true;
}

void CTreeListCtrl::mousePressEvent(QMouseEvent *event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    CTreeListItem *item = GetRowItem(index.row());
    // Other buttons on a row get the view's usual handling; a press beside the rows is dropped, so
    // the selection survives it.
    if (event->button() != Qt::LeftButton || !item) {
        if (item)
            QTreeView::mousePressEvent(event);
        return;
    }
    const int row = index.row();
    if (!OnRowClick(row, index.column()))
        return;
    if (!ClickTest(item, row, event->position().toPoint()))
        return;
    // A click on the expand box has returned by now and selects nothing. The focus column is set
    // before the base class selects the row, so the repaint that follows finds the new one.
    m_focusColumn = DisplayPosition(index.column());
    QTreeView::mousePressEvent(event);
    // Needed when the row was selected already: no selection change repaints it, yet its focus
    // cell may have moved.
    m_model->RowChanged(row);
    PropagateClickedCheck(item, row);
    emit RowClicked(row);
}

void CTreeListCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    CTreeListItem *item = GetRowItem(index.row());
    if (event->button() != Qt::LeftButton || !item || !OnRowClick(index.row(), index.column()))
        return;
    // The second press of a double click arrives here and not in mousePressEvent, so the boxes are
    // tested again; two quick clicks on an expand box open and close it.
    if (!ClickTest(item, index.row(), event->position().toPoint()))
        return;
    const int row = GetFirstSelectedRow();
    CTreeListItem *selected = GetRowItem(row);
    if (selected && !selected->m_children.empty())
        ToggleExpand(selected, row);
}

void CTreeListCtrl::keyPressEvent(QKeyEvent *event)
{
    const int row = GetFirstSelectedRow();
    CTreeListItem *item = GetRowItem(row);
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // A case that returns has used the key up; one that breaks hands it to QTreeView.
    switch (event->key()) {
    case Qt::Key_Right:
        MoveFocusColumn(1);
        return;
    case Qt::Key_Left:
        MoveFocusColumn(-1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (OnEnterKey())
            break;
        if (item && m_focusColumn >= 0 && state() != QAbstractItemView::EditingState)
            EditCell(row, header()->logicalIndex(m_focusColumn));
        return;
    case Qt::Key_Space:
        if (item && HasCheckBoxes()) {
            // Unlike a click, Space changes this item alone, not its parent or children.
            item->m_info.checked = !item->m_box;
            SetBox(item, !item->m_box);
        }
        return;
    case Qt::Key_Delete:
        if (item && OnDeleteKey(item, row))
            DeleteItem(item, row);
        return;
    case Qt::Key_Asterisk:
        if (!keypad)
            break;
        if (item && OnExpandAllKey(item, row)) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The subtree may go in as many separate runs, so painting waits until all are in
            // place and is on again before the view scrolls.
            setUpdatesEnabled(false);
            const int last = ExpandSubtree(item);
            setUpdatesEnabled(true);
            scrollTo(m_model->index(last, 0));
            QApplication::restoreOverrideCursor();
        }
        return;
    case Qt::Key_Plus:
        if (!keypad)
            break;
        if (item && OnExpandKey(item, row))
            scrollTo(m_model->index(Expand(item, row), 0));
        return;
    case Qt::Key_Minus:
        if (!keypad)
            break;
        if (item && OnCollapseKey(item, row))
            Collapse(item);
        return;
    default:
        break;
    }
    QTreeView::keyPressEvent(event);
}
