#include "plugins/trv4610/console_page.h"

#include "plugins/trv4610/main_view.h"

#include <QPushButton>

CConsolePage::CConsolePage(CMainView *view, QWidget *parent)
    : CPluginPage(QStringLiteral("Misc."), parent), m_apply(new QPushButton(QStringLiteral("Apply"), this))
{
    m_apply->setObjectName(QStringLiteral("apply"));
    AddRow(QString(), m_apply);
    connect(m_apply, &QPushButton::clicked, view, [view] { view->ApplyToSelectedDevices(); });
}
