/*
 * Describes this model to the shell's shared device-command pages: which tables they use, which
 * texts they show and which options apply. The first call to FilePages fills the description, and
 * later calls return the same object.
 */
#include "plugins/trx5720/pages/maintenance/file_pages.h"

#include "plugins/shell/device_file_pages.h"
#include "plugins/shell/model_identity.h"
#include "plugins/shell/plugin_module.h"
#include "plugins/trx5720/core/mib_tables.h"

#include <QDir>
#include <QFileInfo>

namespace Trx5720 {

namespace {

// The upgrade command that loads a fetched configuration file.
constexpr int kTrxConfigSaveCommand = 3;

QString TrxFilePagesAnimation()
{
    // Built from the plug-in file's directory and the model's folder name, giving an absolute path
    // that holds wherever the program runs.
    const QDir plugins = QFileInfo(PluginModule::FilePath()).absoluteDir();
    return plugins.filePath(ThisModelIdentity().FolderName() + QStringLiteral("/res/download.gif"));
}

} // namespace

const DeviceFilePages &FilePages()
{
    // The lambda runs once, on the first call, so the model identity has to be settled by then; a
    // later change to it would not reach the waits or the animation path.
    static const DeviceFilePages pages = [] {
        DeviceFilePages p;
        p.ftpTransfer = TrxMib::kFtpTransfer;
        p.upgradeCommand = TrxMib::kUpgradeCommand;
        p.systemCommand = TrxMib::kSystemCommand;
        // No discard object: the System page shows restart and restore only.
        p.discard = nullptr;
        p.firmwareVersion = TrxMib::kFirmwareVersion;
        p.logFetch = TrxMib::kLogFetch;
        p.logClear = TrxMib::kLogClear;
        p.logSettings = TrxMib::kLogSettings;
        p.smtp = TrxMib::kMail;
        p.smtpListType = MVT_SV;
        p.smtpAccount = TrxMib::kMailAccount;
        p.mailSchedule = TrxMib::kMailSchedule;
        p.emailCaptions = true;
        p.logSetReplyTexts = true;
        p.logLineCount = true;
        p.logTimeSeparator = " | ";
        ThisModelIdentity().FillWaits(p);
        p.remoteDownloadName = true;
        p.connectingText = "Connect to Server, please wait...";
        p.rebootingText = "Device is rebooting, please wait...";
        p.firmwareWaitText = "Firmware upgrade. Please wait.";
        p.certificateWaitText = "Certificate upgrade. Please wait.";
        p.keyWaitText = "Key upgrade. Please wait.";
        p.configWaitText = "Configuration upgrade, please wait.";
        // Together with extensionAtEnd this means "image.bin" fits but "image.bin.old" does not.
        p.firmwareExtensions = {QStringLiteral(".tfp"), QStringLiteral(".had"), QStringLiteral(".bin")};
        p.extensionAtEnd = true;
        p.configLoadCommand = kTrxConfigSaveCommand;
        p.configSaveByEmptySet = true;
        p.confirmConfigLoad = true;
        p.animation = TrxFilePagesAnimation();
        return p;
    }();
    return pages;
}

} // namespace Trx5720
