// The TRV-4610 build's revision.

#include "plugins/shell/device_file_pages.h"
#include "plugins/trv4610/mib_tables.h"
#include "plugins/trv4610/revision_profile.h"
#include "plugins/trv4610/trv4610_model.h"

namespace Trv4610 {

// Returns the record by value; a field not assigned here keeps whatever RevisionProfile itself
// gives it. The functions below do not call this one but read ThisRevision().
RevisionProfile Trv4610Revision()
{
    RevisionProfile p;
    // The TRV-4610 plug-in reports "TRV-9150", the name its devices report.
    p.modelName = "TRV-9150";
    p.moduleText = "Airwarden Module v3.20r10 (2008-07-21)";
    p.bands = "11a,11b/g";
    p.capability1 = 3;
    p.capability2 = 21;
    // Bit 0 clear: the host polls the devices with its own SNMP session.
    p.capabilityFlags = 2;
    p.versionText = "3.20";
    p.releaseText = "r11";
    p.pagesTestConnection = true;
    p.pageRequestTimeout = 0;
    // The TRV-9150 record gives 50 s as 5000 in its fields of these names, so the unit is a
    // hundredth of a second: 82000 is 820 s and 30000 is 300 s. The Ms waits below count
    // milliseconds.
    p.fileCommandTimeout = 82000;
    p.configFileCommandTimeout = 30000;
    p.restartWaitMs = 60000;
    p.restartWriteDelayMs = 2000;
    p.updateRebootWaitMs = 55000;
    p.twoRadios = true;
    return p;
}

const DeviceFilePages &FilePages()
{
    // Filled once, by the first call, and the same object is handed out afterwards, so a later
    // change to the revision record would not reach the pages.
    static const DeviceFilePages pages = [] {
        const RevisionProfile &revision = ThisRevision();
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
        p.fileCommandTimeout = revision.fileCommandTimeout;
        p.configFileCommandTimeout = revision.configFileCommandTimeout;
        p.restartWaitMs = revision.restartWaitMs;
        p.restartWriteDelayMs = revision.restartWriteDelayMs;
        p.updateRebootWaitMs = revision.updateRebootWaitMs;
        p.logWaitMs = revision.logWaitMs;
        return p;
    }();
    return pages;
}

const char *ModelName()
{
    // The record only points to this text, here a literal, so callers must not free it.
    return ThisRevision().modelName;
}

bool IsDualBand()
{
    return ThisRevision().twoRadios;
}

} // namespace Trv4610
