// The TRV-9150's identity record: the TRV-4610's under the earlier
// revision's texts, waits and choices. Only what this revision does
// differently is named here.

#include "plugins/shell/device_file_pages.h"
#include "plugins/shell/radio/radio_model.h"
#include "plugins/trv4610/mssid_record.h"
#include "plugins/trv4610/pages/revision_pages.h"
#include "plugins/trv4610/trv4610_model.h"

namespace {

// Wireless and Performance pages: this revision's radios have no secondary
// RADIUS or accounting servers, no repeater (root AP) and no Multi-SSID
// over-WDS consistency object, and it words its range refusals alike; its
// DTIM edits keep to 1-255 as its other number edits keep to theirs. Its
// security sections stand the servers in plain rows, and its site survey
// heads the signal column in its own spelling.
void Trv9150ReviseRadio(RadioModel &model)
{
    model.hasSecondaryServers = false;
    model.hasRepeater = false;
    model.hasWdsConsistency = false;
    model.texts.groupKeyRange = "Please input a number between 300 and 18000.";
    model.texts.firstRadioDtimRange = "Please input a number between 1 and 255.";
    model.performance.dtimClampedWhenLeft = true;
    model.serverGroupsPlain = true;
    model.dot1xServerGroupsPlain = true;
    model.captions << RadioCaption{"signalColumn", QT_TRANSLATE_NOOP("CRadioBandPanel", "Single (%)")};
}

} // namespace

namespace Trv4610 {

ModelIdentity Trv9150Identity()
{
    ModelIdentity i = Trv4610Identity();
    // The same model text and folder as the later revision: both serve the
    // devices that report "TRV-9150".
    i.moduleText = "Airwarden Module v1.00r11 (2007-4-25)";
    i.capability1 = 1;
    i.capability2 = 0;
    i.writesCapabilityFlags = false;
    i.versionText = "1.00";
    i.releaseText = "r11";
    i.pagesTestConnection = false;
    // The host's fifth argument of PlugSetSnmpParameter is not read.
    i.takesHostTimeout = false;
    // 50 s for every file command; the reboot after an update takes 60 s.
    i.fileCommandTimeout = 5000;
    i.configFileCommandTimeout = 5000;
    i.updateRebootWaitMs = 60000;
    // Its configuration reader knows no automatic channel scan and no MAC
    // access lists, and gives the security set 3 s.
    i.configAutoChannel = false;
    i.configMacAccessList = false;
    i.configSecurityTimeout = 300;
    i.reviseFilePages = [](DeviceFilePages &pages) {
        pages.connectingText = "Connect to Server,Please Wait...";
        // A remote server is told the chosen file's bare name, and the
        // file is chosen on this computer whichever server serves it.
        pages.remoteDownloadName = true;
        pages.remoteBareName = true;
        pages.browseWithoutLentServer = true;
        // The System page's wait while the device restarts.
        pages.rebootingText = "Device is rebooting,Please Wait...";
    };
    // Its settings pages: see Trv9150PageFields.
    Trv9150PageFields(i);
    // Its Multi-SSID page: see Trv4610Radio::Trv9150MultiSsid; and it has
    // no list for the multi-device apply.
    i.reviseMultiSsid = Trv4610Radio::Trv9150MultiSsid;
    i.mssidMultiDeviceList = false;
    // Its Wireless and Performance pages.
    i.reviseRadio = Trv9150ReviseRadio;
    i.wirelessPrimarySsidCheck = false;
    i.wirelessMssidOverWds = false;
    i.wirelessSendingText = "Send SNMP packet,Please wait!";
    i.wirelessGbAccessPointOnly = true;
    i.performanceExtraObjects = false;
    // Its Performance title in the page's font, as the captions beside it.
    i.performanceTitleOwnFont = false;
    return i;
}

} // namespace Trv4610
