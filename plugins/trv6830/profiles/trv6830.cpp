// The TRV-6830 build: its profile (trv6830_record.cpp) and description.

#include "plugins/shell/model_description.h"
#include "plugins/trv6830/model_profile.h"
#include "plugins/trv6830/trv6830_model.h"

const ModelProfile &ThisProfile()
{
    static const ModelProfile profile = Trv6830::Trv6830Profile();
    return profile;
}

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = Trv6830::Describe(ThisProfile());
    return model;
}
