/*
 * Shows coloured text lines in a list view whose contents live in a CMessageListModel. The text
 * calls pass straight to the model, and its LinesAdded signal makes the view scroll to the end.
 * Painting goes through a delegate that overrides the line's colour while the list is disabled,
 * and ShownColor asks that same delegate, so what it reports follows the painted colour.
 */
#include "app/widgets/color_list_box.h"

#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Each line in its own colour; every line grey while the list is disabled.
class ColorLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // initStyleOption is protected, so this opens it to CColorListBox::ShownColor.
    void Prepare(QStyleOptionViewItem *option, const QModelIndex &index) const { initStyleOption(option, index); }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base puts the model's text colour into the palette, so the grey has to be set after
        // it to win.
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->widget && !option->widget->isEnabled()) {
            option->palette.setBrush(QPalette::Text, QColor(CColorListBox::kDisabledColor));
            option->palette.setBrush(QPalette::Disabled, QPalette::Text, QColor(CColorListBox::kDisabledColor));
        }
    }
};

} // namespace

CColorListBox::CColorListBox(QWidget *parent)
    : QListView(parent), m_model(new CMessageListModel(this))
{
    setModel(m_model);
    // Every line has the same height: the view need not measure them all.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAlternatingRowColors(false);
    // ShownColor casts the delegate back to this class without a check, so the list must keep this
    // delegate.
    setItemDelegate(new ColorLineDelegate(this));
    // The view scrolls on each signal, even when the user has scrolled up to read older lines.
    connect(m_model, &CMessageListModel::LinesAdded, this, [this] { scrollToBottom(); });
}

void CColorListBox::AddString(const QString &text, const QColor &color)
{
    m_model->AppendLine(text, color);
}

QColor CColorListBox::ShownColor(int row) const
{
    QStyleOptionViewItem option;
    // This also sets option.widget, without which the delegate would skip its disabled case.
    initViewItemOption(&option);
    const QModelIndex index = m_model->index(row, 0);
    static_cast<const ColorLineDelegate *>(itemDelegate())->Prepare(&option, index);
    return option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
}

int CColorListBox::GetCount() const
{
    return m_model->rowCount();
}

QString CColorListBox::GetText(int row) const
{
    return m_model->LineText(row);
}

QStringList CColorListBox::Lines() const
{
    return m_model->Lines();
}

void CColorListBox::ResetContent()
{
    m_model->Clear();
}

bool CColorListBox::DeleteSelected()
{
    const QModelIndex current = currentIndex();
    // A row can be current without being selected, so both are tested before anything is removed.
    if (!current.isValid() || !selectionModel()->isSelected(current))
        return false;
    m_model->RemoveLine(current.row());
    return true;
}
