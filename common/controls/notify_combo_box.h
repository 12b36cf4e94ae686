#pragma once

#include "common/controls/controls_export.h"

#include <QComboBox>

class NvOptionList;

// A combo box that reports the user's choice of an item: SelectionChanged
// follows every choice made with the mouse or the keyboard, never a
// selection the program makes. Pages connect to it for their own reactions;
// a page binder that the combo box is bound to connects to it as well and
// marks itself modified.
class AWCONTROLS_EXPORT CNotifyComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CNotifyComboBox(QWidget *parent = nullptr);

signals:
    void SelectionChanged(int index);
};

// Empties the combo box and adds every label of the list in list order, so
// that item n is pair n of the list.
AWCONTROLS_EXPORT void FillCombo(const NvOptionList &list, QComboBox *combo);

// Selects the item of the pair whose label is `text`, else the pair whose
// value is `text`; neither leaves the combo box without a selection. Relies on
// the order FillCombo gave the items.
AWCONTROLS_EXPORT void SelectInCombo(const NvOptionList &list, QComboBox *combo,
                                     const QString &text);
