// The TRV-9150 build: an earlier revision of the TRV-4610 family's sources,
// one identity record (trv9150_identity.cpp) over the family's library. What
// the build's description does differently is named here.

#include "plugins/shell/model_description.h"
#include "plugins/trv4610/pages/dhcp_server_form.h"
#include "plugins/trv4610/trv4610_model.h"

namespace {

// The window of this revision: the family's pages, of which the DHCP Server
// and Rogue AP pages are made but reached neither from the bar nor from the
// menu, the System page from the bar alone (its folder has no menu), and
// every menu item enabled.
void Trv9150Window(PluginModelDescription &d)
{
    d.folders = {
        {"Home", 0, "&Home"},   {"Basic", 0, "&Basic"},   {"Advanced", 1, "&Advanced"},
        {"Tools", 2, "&Tools"}, {"Status", 3, "&Status"}, {"System", 4, nullptr},
    };
    for (PluginPageRow &row : d.pages) {
        switch (row.id) {
        case Trv4610::DhcpServerPage:
            // A form of its own, never read from the device.
            row.make = [](CPluginFrame &, QWidget *parent) -> CPluginPage * {
                return new CDhcpServerFormPage(parent);
            };
            row.refresh = false;
            [[fallthrough]];
        case Trv4610::RogueApPage:
            row.folder = -1;
            row.command = 0;
            row.menuText = nullptr;
            row.closeGuard = false;
            break;
        case Trv4610::SystemPage:
            row.command = 0;
            row.menuText = nullptr;
            break;
        default:
            row.menuEnabled = true;
            break;
        }
    }
}

} // namespace

const ModelIdentity &ThisModelIdentity()
{
    static const ModelIdentity identity = Trv4610::Trv9150Identity();
    return identity;
}

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = [] {
        PluginModelDescription d = Trv4610::Describe();
        // Its command queue takes the module's port and communities once, and
        // knows no firmware column in the host's list.
        d.queueVariables.agentSettingsAtStart = true;
        d.queueVariables.firmwareColumn = false;
        Trv9150Window(d);
        // Its window's multi-device apply (the DHCP Server form's Apply)
        // hands the host nothing.
        d.applyHandsKeysToHost = false;
        return d;
    }();
    return model;
}
