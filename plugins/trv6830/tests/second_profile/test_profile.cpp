// A record of the tests' own: another model text and another private MIB,
// so that the TRV-6830 sources show they name neither.

#include "plugins/shell/model_description.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/trv6830_model.h"

const ModelIdentity &ThisModelIdentity()
{
    static const ModelIdentity identity = [] {
        ModelIdentity i;
        i.modelName = "TRV-6899";
        i.moduleText = "Airwarden Module for TRV-6899 v0.01r01 (2026-12-14)";
        i.bands = "11a,11b/g";
        i.sysObjectId = "1.3.6.1.4.1.38517.10.37.98";
        i.capability1 = 7;
        i.capability2 = 8;
        i.capabilityFlags = 2;
        i.versionText = "v0.01";
        i.releaseText = "r01";
        i.mibRoot = "1.3.6.1.4.1.38517.10.37.99";
        i.modelFolder = "TRV-6899";
        i.radios = 2;
        i.rogueStartValues = {QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("255"), QStringLiteral("1")};
        return i;
    }();
    return identity;
}

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = Trv6830::Describe(ThisModelIdentity());
    return model;
}
