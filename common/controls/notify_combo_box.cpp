/*
 * Fills and sets combo boxes from option lists, by list position, and forwards QComboBox's
 * activated as SelectionChanged. setCurrentIndex does not emit activated, so SelectInCombo raises
 * no SelectionChanged.
 */
#include "common/controls/notify_combo_box.h"

#include "common/nv_option_list.h"
#include "common/option_list_file.h"

CNotifyComboBox::CNotifyComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, &CNotifyComboBox::SelectionChanged);
}

void FillCombo(const NvOptionList &list, QComboBox *combo)
{
    combo->clear();
    for (int i = 0; i < list.GetCount(); ++i)
        combo->addItem(list.GetAt(i).label);
}

void SelectInCombo(const NvOptionList &list, QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(OptionListComboIndex(list, text));
}
