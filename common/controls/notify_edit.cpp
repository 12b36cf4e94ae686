/*
 * Passes QLineEdit's textChanged on as Changed, without the text.
 */
#include "common/controls/notify_edit.h"

CNotifyEdit::CNotifyEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &CNotifyEdit::Changed);
}
