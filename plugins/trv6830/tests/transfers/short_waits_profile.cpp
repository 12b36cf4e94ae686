// The TRV-6830 as the transfer tests build it: its own record with the
// long waits of the device-command pages cut to fractions of a second.

#include "plugins/shell/model_description.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/trv6830_model.h"

const ModelIdentity &ThisModelIdentity()
{
    static const ModelIdentity identity = [] {
        ModelIdentity i = Trv6830::Trv6830Identity();
        i.restartWaitMs = 1500;
        i.restartWriteDelayMs = 300;
        i.updateRebootWaitMs = 600;
        i.logWaitMs = 4000;
        return i;
    }();
    return identity;
}

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = Trv6830::Describe(ThisModelIdentity());
    return model;
}
