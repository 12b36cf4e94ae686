/*
 * Lists rows under running numbers, and a row left out for its key uses up no number; without a
 * list the row goes to the controls instead.
 */
#include "common/controls/list_binder.h"

#include "common/controls/notify_list_ctrl.h"

CListBinder::CListBinder(QWidget *owner) : CPageBinder(owner)
{
}

void CListBinder::OnRow()
{
    if (!ListCtrl()) {
        UpdateControls(-1);
        return;
    }
    const SnmpVarEntry *key = m_keyEntry < 0 ? nullptr : VarList().GetAt(m_keyEntry);
    if (key && key->value == m_skipText)
        return;
    AddListRow();
    ++m_rowNumber;
}

void CListBinder::AddListRow()
{
    AddRow();
    CNotifyListCtrl *list = ListCtrl();
    const int row = list->RowCount() - 1;
    // Taken before the number becomes the cell's text and put back after it.
    const QString value = list->ItemValue(row, 0);
    list->SetItemText(row, 0, QString::number(m_rowNumber));
    list->SetItemValue(row, 0, value);
}
