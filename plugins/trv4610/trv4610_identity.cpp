// The TRV-4610's identity record, and what the family's code reads of the
// build's record.

#include "plugins/shell/device_file_pages.h"
#include "plugins/trv4610/mib_tables.h"
#include "plugins/trv4610/trv4610_model.h"

namespace Trv4610 {

ModelIdentity Trv4610Identity()
{
    ModelIdentity i;
    // The TRV-4610 plug-in reports "TRV-9150", the name its devices report;
    // its files lie in the folder of that name.
    i.modelName = "TRV-9150";
    i.moduleText = "Airwarden Module v3.20r10 (2008-07-21)";
    i.bands = "11a,11b/g";
    i.sysObjectId = TrvMib::kPrefix;
    i.capability1 = 3;
    i.capability2 = 21;
    // Bit 0 clear: the host polls the devices with its own SNMP session.
    i.capabilityFlags = 2;
    i.versionText = "3.20";
    i.releaseText = "r11";
    i.mibRoot = TrvMib::kPrefix;
    i.radios = 2;
    i.pagesTestConnection = true;
    // Both BSS kinds, every band, every security, refresh.
    i.rogueStartValues = {QStringLiteral("3"), QStringLiteral("13"), QStringLiteral("255"), QStringLiteral("1")};
    i.fileCommandTimeout = 82000;
    i.configFileCommandTimeout = 30000;
    i.restartWaitMs = 60000;
    i.restartWriteDelayMs = 2000;
    i.updateRebootWaitMs = 55000;
    i.logWaitMs = 15000;
    return i;
}

const DeviceFilePages &FilePages()
{
    static const DeviceFilePages pages = [] {
        DeviceFilePages p;
        p.ftpTransfer = TrvMib::kQueueFtpTransfer;
        p.upgradeCommand = TrvMib::kQueueUpgradeCommand;
        p.systemCommand = TrvMib::kSystemCommand;
        p.discard = TrvMib::kDiscard;
        p.firmwareVersion = TrvMib::kFirmwareVersion;
        p.logFetch = TrvMib::kLogFetch;
        p.logClear = TrvMib::kLogClear;
        p.logSettings = TrvMib::kLogSettings;
        p.smtp = TrvMib::kSmtp;
        ThisModelIdentity().FillWaits(p);
        p.mailAddressFormChecked = ThisModelIdentity().logMailFormChecked;
        return p;
    }();
    return pages;
}

const char *ModelName()
{
    return ThisModelIdentity().modelName;
}

bool IsDualBand()
{
    return ThisModelIdentity().IsDualBand();
}

} // namespace Trv4610
