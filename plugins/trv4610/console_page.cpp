/*
 * Builds a page with a single button and passes its click on to ApplyRequested; the page itself
 * writes nothing to the device.
 */
#include "plugins/trv4610/console_page.h"

#include <QPushButton>

namespace {

const PageField kFields[] = {
    {QT_TRANSLATE_NOOP("CConsolePage", "Apply"), "apply", FieldKind::Button},
};

} // namespace

CConsolePage::CConsolePage(QWidget *parent) : CPluginPage(QStringLiteral("Misc."), parent)
{
    AddFields(kFields);
    connect(ApplyButton(), &QPushButton::clicked, this, &CSettingsPage::ApplyRequested);
}

QPushButton *CConsolePage::ApplyButton() const
{
    return FieldAs<QPushButton>("apply");
}
