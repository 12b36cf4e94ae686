#pragma once

#include "plugins/shell/model_description.h"
#include "plugins/shell/plugin_page.h"

// The shell's smallest model plug-in: two pages and their table. Two builds
// share these sources: the full one (TRV-TWO, all eighteen exports) and a
// variant (TRV-ONE) whose description leaves out the second page and whose
// build leaves out PlugSystemCmd and PlugCmdAPI.
namespace TwoPage {

enum PageId { OverviewPage, SettingsPage };
enum Command { CmdOverview = 40001, CmdSettings = 40002, CmdClose = 40003, CmdAbout = 40004 };

// A page with one labelled text.
class CTextPage : public CPluginPage
{
    Q_OBJECT
public:
    CTextPage(const QString &title, const QString &text, QWidget *parent = nullptr);
};

// The full build's identity and its description over an identity; a variant
// starts from them.
ModelIdentity Identity();
PluginModelDescription Describe(const ModelIdentity &identity);

} // namespace TwoPage
