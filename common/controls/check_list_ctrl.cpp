/*
 * Ties a header check box to the row boxes of a list that can be filtered. A click in the header
 * flips its box and emits Toggled, which CheckAll turns into ticks on the shown rows. In the other
 * direction a changed row box, or rows coming and going, runs UpdateHeader, which works the header
 * box out afresh. Ticking and counting both ask RowShown, so rows the filter hides take no part in
 * either.
 */
#include "common/controls/check_list_ctrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

// Room left of the header's check box, as a row's box has it.
constexpr int kCheckHeaderMargin = 4;

} // namespace

CCheckHeader::CCheckHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // A header made by hand does not take clicks by default, unlike the one a table view makes for
    // itself.
    setSectionsClickable(true);
}

// Emits no Toggled, so UpdateHeader can set the box without starting CheckAll and changing the
// rows in turn.
void CCheckHeader::SetChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    viewport()->update();
}

// Centres the box vertically: in a section at 0, 0 that is 24 high, a box of 16 starts at x 4 and
// y 11 - 8 = 3.
QRect CCheckHeader::BoxRectIn(const QRect &section) const
{
    QStyleOptionButton option;
    const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    return QRect(section.left() + kCheckHeaderMargin, section.center().y() - box.height() / 2, box.width(),
                 box.height());
}

QRect CCheckHeader::BoxRect() const
{
    const int first = logicalIndex(0);
    if (first < 0)
        return QRect();
    return BoxRectIn(QRect(sectionViewportPosition(first), 0, sectionSize(first), height()));
}

void CCheckHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (logicalIndex != 0)
        return;
    QStyleOptionButton option;
    option.rect = BoxRectIn(rect);
    option.state = QStyle::State_Enabled | (m_checked ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, painter, this);
}

// A press anywhere in section 0 counts, and it does not reach the base class, so it starts no
// selection or resize there.
void CCheckHeader::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && logicalIndexAt(event->position().toPoint()) == 0) {
        m_checked = !m_checked;
        viewport()->update();
        emit Toggled(m_checked);
        return;
    }
    QHeaderView::mousePressEvent(event);
}

CCheckListCtrl::CCheckListCtrl(QWidget *parent)
    : CNotifyListCtrl(parent), m_header(new CCheckHeader(this))
{
    // The new header takes the old one's look.
    QHeaderView *old = horizontalHeader();
    // Read before setHorizontalHeader, which deletes the header it replaces.
    m_header->setDefaultAlignment(old->defaultAlignment());
    m_header->setHighlightSections(false);
    m_header->setStretchLastSection(old->stretchLastSection());
    setHorizontalHeader(m_header);
    SetCheckboxes(true);
    connect(m_header, &CCheckHeader::Toggled, this, &CCheckListCtrl::CheckAll);
    connect(this, &CNotifyListCtrl::CheckboxChanged, this, &CCheckListCtrl::UpdateHeader);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model(), signal, this, &CCheckListCtrl::UpdateHeader);
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { ApplyRowFilter(first, last); });
    connect(model(), &QAbstractItemModel::modelReset, this, &CCheckListCtrl::UpdateHeader);
}

void CCheckListCtrl::CheckAll(bool checked)
{
    for (int row = 0; row < RowCount(); ++row) {
        if (RowShown(row))
            SetCheckbox(row, checked);
    }
    // With no row shown this takes back the tick the click has just put in the header.
    m_header->SetChecked(checked && ShownRowCount() > 0);
}

QList<int> CCheckListCtrl::CheckedRows() const
{
    QList<int> rows;
    for (int row = 0; row < RowCount(); ++row) {
        if (RowShown(row) && GetCheckbox(row))
            rows.append(row);
    }
    return rows;
}

// A negative column means no filter; otherwise the cell must equal the text exactly, case
// included.
bool CCheckListCtrl::RowShown(int row) const
{
    return m_filterColumn < 0 || ItemText(row, m_filterColumn) == m_filterText;
}

int CCheckListCtrl::ShownRowCount() const
{
    if (m_filterColumn < 0)
        return RowCount();
    int shown = 0;
    for (int row = 0; row < RowCount(); ++row)
        shown += RowShown(row) ? 1 : 0;
    return shown;
}

void CCheckListCtrl::SetRowFilter(int column, const QString &text)
{
    // An empty text drops the column too, so ClearRowFilter runs this same path and brings every
    // row back.
    m_filterColumn = text.isEmpty() ? -1 : column;
    m_filterText = text;
    // One pass with updates held: hiding rows one by one would lay out the
    // view per row.
    setUpdatesEnabled(false);
    // In an empty list the range is 0 to -1 and nothing is visited.
    ApplyRowFilter(0, RowCount() - 1);
    setUpdatesEnabled(true);
    UpdateHeader();
}

void CCheckListCtrl::ApplyRowFilter(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        const bool shown = RowShown(row);
        if (!shown && GetCheckbox(row))
            SetCheckbox(row, false);
        // The two being equal means the view is wrong: hidden but wanted, or visible but not.
        if (isRowHidden(row) == shown)
            setRowHidden(row, !shown);
    }
}

void CCheckListCtrl::UpdateHeader()
{
    const int shown = ShownRowCount();
    // CheckedRows leaves hidden rows out as well, so like is compared with like: 2 ticked of 3
    // shown clears the box.
    m_header->SetChecked(shown > 0 && CheckedRows().size() == shown);
}
