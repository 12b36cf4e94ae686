// The TRV-9150 build: an earlier revision of the TRV-4610 family's sources,
// one identity record over the family's library. Only what this revision
// does differently is named here; the page table is the family's.

#include "plugins/shell/model_description.h"
#include "plugins/trv4610/pages/revision_pages.h"
#include "plugins/trv4610/trv4610_model.h"

namespace {

ModelIdentity Trv9150Identity()
{
    ModelIdentity i = Trv4610::Trv4610Identity();
    // The same model text and folder as the later revision: both serve the
    // devices that report "TRV-9150".
    i.moduleText = "Airwarden Module v1.00r11 (2007-4-25)";
    i.capability1 = 1;
    i.capability2 = 0;
    i.writesCapabilityFlags = false;
    i.versionText = "1.00";
    i.releaseText = "r11";
    i.pagesTestConnection = false;
    // The host's fifth argument of PlugSetSnmpParameter is not read.
    i.takesHostTimeout = false;
    // 50 s for every file command; the reboot after an update takes 60 s.
    i.fileCommandTimeout = 5000;
    i.configFileCommandTimeout = 5000;
    i.updateRebootWaitMs = 60000;
    // Its configuration reader knows no automatic channel scan and no MAC
    // access lists, and gives the security set 3 s.
    i.configAutoChannel = false;
    i.configMacAccessList = false;
    i.configSecurityTimeout = 300;
    // Its settings pages: see Trv9150PageFields below.
    Trv4610::Trv9150PageFields(i);
    return i;
}

} // namespace

const ModelIdentity &ThisModelIdentity()
{
    static const ModelIdentity identity = Trv9150Identity();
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
        // Its window's multi-device apply (the DHCP Server form's Apply)
        // hands the host nothing.
        d.applyHandsKeysToHost = false;
        return d;
    }();
    return model;
}
