// The TRX-5720 plug-in's description: its texts, capabilities and tables for
// the shell's exports and its reads; the window's part (folders, page table)
// is the window's own (window/trx5720_window.cpp).

#include "plugins/trx5720/core/trx5720_model.h"

#include "plugins/shell/model_description.h"
#include "plugins/trx5720/core/command_entry.h"
#include "plugins/trx5720/core/device_config_file.h"
#include "plugins/trx5720/core/mib_tables.h"
#include "plugins/trx5720/core/status_queries.h"
#include "plugins/trx5720/window/trx5720_window.h"

namespace Trx5720 {

ModelIdentity Trx5720Identity()
{
    ModelIdentity i;
    i.modelName = "TRX-4873";
    i.moduleText = "Airwarden Module v1.00r11 (2008-8-1\t)";
    i.bands = "11b/g/n";
    i.sysObjectId = TrxMib::kPrefix;
    i.capability1 = 1;
    i.capability2 = 0;
    // Bit 0: the host polls this model's devices through PlugCmdAPI command 2.
    i.capabilityFlags = 5;
    i.versionText = "1.00";
    i.releaseText = "r11";
    i.mibRoot = TrxMib::kPrefix;
    i.radios = 1;
    // The maintenance pages' device commands answer within 50 s; the device
    // reboots for 150 s after a firmware image, 50 s otherwise.
    i.fileCommandTimeout = 5000;
    i.configFileCommandTimeout = 5000;
    i.restartWaitMs = 50000;
    i.restartWriteDelayMs = 2000;
    i.updateRebootWaitMs = 150000;
    i.configRebootWaitMs = 50000;
    return i;
}

PluginModelDescription Describe()
{
    PluginModelDescription d;
    d.identity = &ThisModelIdentity();

    d.systemCommand = TrxMib::kSystemCommand;
    d.applySettings = TrxMib::kSettingApply;
    d.systemInfo = TrxMib::kSystemInfo;
    d.systemInfoListType = MVT_SV;
    d.getClients = StatusQueries::GetClients;
    d.getTraffic = StatusQueries::GetTraffic;
    d.getErrors = StatusQueries::GetErrors;
    d.getBasicConfig = StatusQueries::GetBasicConfig;
    d.commandEntry = CommandEntry::Run;
    d.getConfigFile = TrxConfig::GetDeviceConfigFile;
    d.setConfigFile = TrxConfig::SetDeviceConfigFile;
    d.queueVariables.ftpTransfer = TrxMib::kFtpTransfer;
    d.queueVariables.upgradeCommand = TrxMib::kUpgradeCommand;
    // The frame's own commands: Close ends the first menu; Help holds About.
    d.closeCommand = kCmdClose;
    d.aboutCommand = kCmdAbout;
    DescribeWindow(d);
    return d;
}

} // namespace Trx5720
