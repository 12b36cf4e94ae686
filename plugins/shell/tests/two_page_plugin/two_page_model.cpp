// The full build: the two pages and every export.

#include "plugins/shell/tests/two_page_plugin/two_pages.h"

const PluginModelDescription &ThisPluginModel()
{
    static const ModelIdentity identity = TwoPage::Identity();
    static const PluginModelDescription model = TwoPage::Describe(identity);
    return model;
}
