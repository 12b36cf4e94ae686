// The TRX-5720 plug-in's description: its texts, capabilities and tables for
// the shell's exports and its reads. The window's page table is empty until
// the pages come: the window is the shell's frame titled with the model.

#include "plugins/trx5720/core/trx5720_model.h"

#include "plugins/shell/model_description.h"
#include "plugins/trx5720/core/command_entry.h"
#include "plugins/trx5720/core/mib_tables.h"
#include "plugins/trx5720/core/status_queries.h"

namespace Trx5720 {

namespace {

PluginModelDescription Describe()
{
    PluginModelDescription d;
    d.modelName = kModelName;
    d.moduleText = "Airwarden Module v1.00r11 (2008-8-1\t)";
    d.bands = "11b/g/n";
    d.sysObjectId = TrxMib::kPrefix;
    d.capability1 = 1;
    d.capability2 = 0;
    // Bit 0: the host polls this model's devices through PlugCmdAPI command 2.
    d.capabilityFlags = 5;
    d.versionText = kReleaseNumber;
    d.releaseText = kReleaseTag;

    d.systemCommand = TrxMib::kSystemCommand;
    d.applySettings = TrxMib::kSettingApply;
    d.systemInfo = TrxMib::kSystemInfo;
    d.systemInfoListType = MVT_SV;
    d.getClients = StatusQueries::GetClients;
    d.getTraffic = StatusQueries::GetTraffic;
    d.getErrors = StatusQueries::GetErrors;
    d.getBasicConfig = StatusQueries::GetBasicConfig;
    d.commandEntry = CommandEntry::Run;
    // The frame's own commands: Close ends the first menu once the pages
    // give it one; Help holds About.
    d.closeCommand = kCmdClose;
    d.aboutCommand = kCmdAbout;
    d.barBackground = QColor(58, 110, 165);
    return d;
}

} // namespace

} // namespace Trx5720

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = Trx5720::Describe();
    return model;
}
