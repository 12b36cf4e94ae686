// The variant: another model text and the first page only (its build also
// leaves two exports out, CMakeLists.txt).

#include "plugins/shell/tests/two_page_plugin/two_pages.h"

namespace {

ModelIdentity VariantIdentity()
{
    ModelIdentity i = TwoPage::Identity();
    i.modelName = "TRV-ONE";
    i.moduleText = "One-page test module";
    return i;
}

PluginModelDescription DescribeVariant()
{
    static const ModelIdentity identity = VariantIdentity();
    PluginModelDescription d = TwoPage::Describe(identity);
    d.pages.removeIf([](const PluginPageRow &row) { return row.id == TwoPage::SettingsPage; });
    return d;
}

} // namespace

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = DescribeVariant();
    return model;
}
