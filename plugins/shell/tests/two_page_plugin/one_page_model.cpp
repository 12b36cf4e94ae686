// The variant: another model text and the first page only (its build also
// leaves two exports out, CMakeLists.txt).

#include "plugins/shell/tests/two_page_plugin/two_pages.h"

namespace {

PluginModelDescription DescribeVariant()
{
    PluginModelDescription d = TwoPage::Describe();
    d.modelName = "TRV-ONE";
    d.moduleText = "One-page test module";
    d.pages.removeIf([](const PluginPageRow &row) { return row.id == TwoPage::SettingsPage; });
    return d;
}

} // namespace

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = DescribeVariant();
    return model;
}
