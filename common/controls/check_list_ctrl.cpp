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
    setSectionsClickable(true);
}

void CCheckHeader::SetChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    viewport()->update();
}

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
    m_header->setDefaultAlignment(old->defaultAlignment());
    m_header->setHighlightSections(false);
    m_header->setStretchLastSection(false);
    setHorizontalHeader(m_header);
    SetCheckboxes(true);
    connect(m_header, &CCheckHeader::Toggled, this, &CCheckListCtrl::CheckAll);
    connect(this, &CNotifyListCtrl::CheckboxChanged, this, &CCheckListCtrl::UpdateHeader);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model(), signal, this, &CCheckListCtrl::UpdateHeader);
    connect(model(), &QAbstractItemModel::modelReset, this, &CCheckListCtrl::UpdateHeader);
}

void CCheckListCtrl::CheckAll(bool checked)
{
    for (int row = 0; row < RowCount(); ++row)
        SetCheckbox(row, checked);
    m_header->SetChecked(checked && RowCount() > 0);
}

QList<int> CCheckListCtrl::CheckedRows() const
{
    QList<int> rows;
    for (int row = 0; row < RowCount(); ++row) {
        if (GetCheckbox(row))
            rows.append(row);
    }
    return rows;
}

void CCheckListCtrl::UpdateHeader()
{
    m_header->SetChecked(RowCount() > 0 && CheckedRows().size() == RowCount());
}
