#pragma once

#include "common/controls/controls_export.h"

#include <QLineEdit>

// A one-line edit that reports every change of its text, whether the user
// typed it or the program set it (a page binder showing a value), with
// Changed. The pages' filtering edits (numbers, names, hexadecimal keys)
// build on it. Whether the user changed the text since the program last set
// it is QLineEdit::isModified.
class AWCONTROLS_EXPORT CNotifyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CNotifyEdit(QWidget *parent = nullptr);

signals:
    void Changed();
};
