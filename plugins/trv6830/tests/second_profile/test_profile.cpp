// A profile of the tests' own: another model text and another private MIB,
// so that the TRV-6830 sources show they name neither.

#include "plugins/shell/model_description.h"
#include "plugins/trv6830/model_profile.h"
#include "plugins/trv6830/trv6830_model.h"

const ModelProfile &ThisProfile()
{
    static const ModelProfile profile{
        "TRV-6899",
        "Airwarden Module for TRV-6899 v0.01r01 (2026-12-14)",
        "11a,11b/g",
        "1.3.6.1.4.1.38517.10.37.98",
        7,
        8,
        2,
        "v0.01",
        "r01",
        "1.3.6.1.4.1.38517.10.37.99",
        "TRV-6899",
        {"3", "12", "255", "1"},
    };
    return profile;
}

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = Trv6830::Describe(ThisProfile());
    return model;
}
