// The TRV-6840 build: the TRV-6830's record with what the single-band model
// does otherwise. One 802.11b/g radio (instance .1 of every per-radio
// object) under the private MIB 1.3.6.1.4.1.38517.10.37.20; its pages start
// with their own requests (no connection test first); its configuration
// file names the radio "80211g_", switches ssh off before telnet on and
// leaves the automatic channel scan alone for a listed channel.

#include "plugins/shell/model_description.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/trv6830_model.h"

const ModelIdentity &ThisModelIdentity()
{
    static const ModelIdentity identity = [] {
        ModelIdentity i = Trv6830::Trv6830Identity();
        i.modelName = "TRV-6840";
        i.moduleText = "Airwarden Module v2.50r05(2008-08-20)";
        i.bands = "11b/g";
        i.sysObjectId = "1.3.6.1.4.1.38517.10.37.20";
        i.capability2 = 45;
        i.versionText = "v2.50";
        i.releaseText = "r05";
        i.mibRoot = "1.3.6.1.4.1.38517.10.37.20";
        i.modelFolder = "TRV-6840";
        i.radios = 1;
        i.pagesTestConnection = false;
        i.firstRadioIs11a = false;
        i.configFileRadio1Prefix = "80211g_";
        i.sshOffBeforeTelnetOn = true;
        i.listedChannelStopsAutoScan = false;
        i.wdsInformationPage = false;
        i.trafficStatsHost = true;
        i.infoReadsApModes = false;
        i.infoMarkerKeepsValue = true;
        i.lanPortType = true;
        i.adminGroupsAlwaysShown = true;
        i.dhcpPoolSizeMayBeBlank = true;
        i.dhcpStaticBlankWinsDns = true;
        i.configFileLocalAlways = true;
        // The radio-dependent pages: Performance, Rogue AP, Device Information.
        i.perfOneRadioRateGroup = true;
        i.rogueApProtection = true;
        i.wlanMacByDigit = true;
        i.mssidOneGRadio = true;
        // The wireless and grouping pages
        i.wirelessReadsSuperMode = false;
        i.wirelessWdsConsistency = true;
        i.wirelessSecondaryServersAlways = true;
        i.wirelessRootApMac = true;
        i.wirelessRepeaterModes = true;
        i.wirelessApplyEndsLoadBalance = true;
        i.wirelessNumberRanges = true;
        i.groupingLinkIntegrate = true;
        // The Multi-SSID and Device Information pages
        i.mssidApplySetsPerformanceWmm = true;
        i.mssidPriorityWmmNotice = false;
        i.deviceInfoSummaryHostTimeout = true;
        // The window makes the console page and never shows it.
        i.hiddenConsolePage = true;
        return i;
    }();
    return identity;
}

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = Trv6830::Describe(ThisModelIdentity());
    return model;
}
