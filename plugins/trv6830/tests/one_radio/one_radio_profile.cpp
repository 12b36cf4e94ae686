// A one-radio model of the family for the tests: the TRV-6830's record with
// one band, another model text and its own folder, against the TRV-6830's
// simulated MIB.

#include "plugins/shell/model_description.h"
#include "plugins/trv6830/model_profile.h"
#include "plugins/trv6830/trv6830_model.h"

const ModelProfile &ThisProfile()
{
    static const ModelProfile profile = [] {
        ModelProfile p = Trv6830::Trv6830Profile();
        p.modelName = "TRV-6810";
        p.moduleText = "Airwarden Module for TRV-6810 v0.01r01 (2026-12-14)";
        p.bands = "11b/g";
        p.modelFolder = "TRV-6810";
        return p;
    }();
    return profile;
}

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = Trv6830::Describe(ThisProfile());
    return model;
}
