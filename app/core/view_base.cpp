/*
 * Default view hooks: nothing on update, 0 for messages, consent to closing.
 */
#include "app/core/view_base.h"

CViewBase::CViewBase(QWidget *parent) : QWidget(parent) {}

void CViewBase::OnInitialUpdate() {}

qintptr CViewBase::OnViewMessage(const WindowMessage &)
{
    return 0;
}

bool CViewBase::QueryFrameClose()
{
    return true;
}
