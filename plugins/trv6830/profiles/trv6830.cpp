// The TRV-6830 build: its identity (trv6830_record.cpp) and description.

#include "plugins/shell/model_description.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/trv6830_model.h"

const ModelIdentity &ThisModelIdentity()
{
    // Built on the first call; later calls return the same object.
    static const ModelIdentity identity = Trv6830::Trv6830Identity();
    return identity;
}

const PluginModelDescription &ThisPluginModel()
{
    // The nested call builds the identity first if nothing has asked for it yet.
    static const PluginModelDescription model = Trv6830::Describe(ThisModelIdentity());
    return model;
}
