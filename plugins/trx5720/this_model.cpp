// The TRX-5720 build: the model's identity and description as the
// plug-in's.

#include "plugins/shell/model_description.h"
#include "plugins/trx5720/core/trx5720_model.h"

const ModelIdentity &ThisModelIdentity()
{
    static const ModelIdentity identity = Trx5720::Trx5720Identity();
    return identity;
}

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = Trx5720::Describe();
    return model;
}
