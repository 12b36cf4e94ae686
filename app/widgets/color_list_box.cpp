#include "app/widgets/color_list_box.h"

#include <QScrollBar>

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
    connect(m_model, &CMessageListModel::LinesAdded, this, [this] { scrollToBottom(); });
}

void CColorListBox::AddString(const QString &text, const QColor &color)
{
    m_model->AppendLine(text, color);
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
    if (!current.isValid() || !selectionModel()->isSelected(current))
        return false;
    m_model->RemoveLine(current.row());
    return true;
}
