// The TRV-4610 build: the model's identity and description.

#include "plugins/shell/model_description.h"
#include "plugins/trv4610/trv4610_model.h"

const ModelIdentity &ThisModelIdentity()
{
    static const ModelIdentity identity = Trv4610::Trv4610Identity();
    return identity;
}

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = Trv4610::Describe();
    return model;
}
