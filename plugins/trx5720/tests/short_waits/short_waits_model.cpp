// A TRX-5720 build for the tests that wait out the device's silence: the
// model's description with the survey's and the poll's time-outs cut from
// 20 s and 12 s to 2 s, and the maintenance pages' reboot waits to a second or so. What the commands do once a
// request times out is the model's own.

#include "plugins/shell/model_description.h"
#include "plugins/trx5720/core/command_entry.h"
#include "plugins/trx5720/core/trx5720_model.h"

const ModelIdentity &ThisModelIdentity()
{
    static const ModelIdentity identity = [] {
        ModelIdentity i = Trx5720::Trx5720Identity();
        // The reboot waits of the maintenance pages, cut from 150 s and 50 s;
        // the restart write keeps its place inside the wait.
        i.restartWaitMs = 1500;
        i.restartWriteDelayMs = 300;
        i.updateRebootWaitMs = 1200;
        i.configRebootWaitMs = 800;
        i.logWaitMs = 1500;
        return i;
    }();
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
