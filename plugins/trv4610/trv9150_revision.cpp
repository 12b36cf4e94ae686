// The TRV-9150 build: an earlier revision of the TRV-4610 family's sources,
// one identity record (trv9150_identity.cpp) over the family's library. What
// the build's description does differently is named here.

#include "plugins/shell/model_description.h"
#include "plugins/trv4610/trv4610_model.h"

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
        return d;
    }();
    return model;
}
