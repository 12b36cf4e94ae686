// The TRV-6830 as the transfer tests build it: its own record with the
// long waits of the device-command pages cut to fractions of a second.

#include "plugins/shell/model_description.h"
#include "plugins/trv6830/model_profile.h"
#include "plugins/trv6830/trv6830_model.h"

const ModelProfile &ThisProfile()
{
    static const ModelProfile profile = [] {
        ModelProfile p = Trv6830::Trv6830Profile();
        p.restartWaitMs = 1500;
        p.restartWriteDelayMs = 300;
        p.updateRebootWaitMs = 600;
        p.logWaitMs = 4000;
        return p;
    }();
    return profile;
}

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = Trv6830::Describe(ThisProfile());
    return model;
}
