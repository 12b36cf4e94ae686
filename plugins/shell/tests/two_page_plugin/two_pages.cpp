/*
 * Builds the identity, the page table and the one page class that both builds of the test plug-in
 * start from. In Describe, a page row carries a function that creates its CTextPage when called,
 * under the parent it is handed, so building the table makes no widget. The variant changes two
 * texts of the identity and removes the settings row afterwards.
 */
#include "plugins/shell/tests/two_page_plugin/two_pages.h"

#include <QFormLayout>
#include <QLabel>

namespace TwoPage {

CTextPage::CTextPage(const QString &title, const QString &text, QWidget *parent) : CPluginPage(title, parent)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("text"));
    Form()->addRow(QStringLiteral("Text:"), label);
}

ModelIdentity Identity()
{
    ModelIdentity i;
    i.modelName = "TRV-TWO";
    i.moduleText = "Two-page test module";
    i.bands = "11g";
    i.sysObjectId = "1.3.6.1.4.1.38517.10.37.99";
    i.capability1 = 1;
    i.versionText = "1.0";
    i.releaseText = "r1";
    return i;
}

PluginModelDescription Describe(const ModelIdentity &identity)
{
    PluginModelDescription d;
    // Keeps the address, not a copy: the identity must outlive the description, which is why both
    // callers pass a function-local static.
    d.identity = &identity;
    d.folders = {{"Home", 0, "&Home"}, {"Tools", 1, "&Tools"}};
    d.pages = {
        {OverviewPage, CmdOverview, 0, "Overview", "&Overview", false,
         [](CPluginFrame &, QWidget *parent) {
             return new CTextPage(QStringLiteral("Overview"), QStringLiteral("first"), parent);
         }},
        {SettingsPage, CmdSettings, 1, "Settings", "&Settings", false,
         [](CPluginFrame &, QWidget *parent) {
             return new CTextPage(QStringLiteral("Settings"), QStringLiteral("second"), parent);
         },
         "Settings Menu"},
    };
    d.closeCommand = CmdClose;
    d.aboutCommand = CmdAbout;
    d.barBackground = QColor(40, 90, 60);
    return d;
}

} // namespace TwoPage
