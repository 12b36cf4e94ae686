// A one-radio model of the family for the tests: the TRV-6830's record with
// one band, another model text and its own folder, against the TRV-6830's
// simulated MIB.

#include "plugins/shell/model_description.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/trv6830_model.h"

const ModelIdentity &ThisModelIdentity()
{
    static const ModelIdentity identity = [] {
        ModelIdentity i = Trv6830::Trv6830Identity();
        i.modelName = "TRV-6810";
        i.moduleText = "Airwarden Module for TRV-6810 v0.01r01 (2026-12-14)";
        i.bands = "11b/g";
        i.modelFolder = "TRV-6810";
        i.radios = 1;
        return i;
    }();
    return identity;
}

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = Trv6830::Describe(ThisModelIdentity());
    return model;
}
