// A TRX-5720 build for the tests that wait out the device's silence: the
// model's description with the survey's and the poll's time-outs cut from
// 20 s and 12 s to 2 s. What the commands do once a
// request times out is the model's own.

#include "plugins/shell/model_description.h"
#include "plugins/trx5720/core/command_entry.h"
#include "plugins/trx5720/core/trx5720_model.h"

const ModelIdentity &ThisModelIdentity()
{
    static const ModelIdentity identity = Trx5720::Trx5720Identity();
    return identity;
}

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = [] {
        PluginModelDescription d = Trx5720::Describe();
        d.commandEntry = CommandEntry::RunWith(CommandEntry::Waits{200, 200});
        return d;
    }();
    return model;
}
