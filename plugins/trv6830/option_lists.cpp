#include "plugins/trv6830/option_lists.h"

#include "plugins/shell/time_zones.h"

// The lists are built before, and destroyed after, the module object whose
// requests and windows point to them.
#define AW_LIST_PRIORITY __attribute__((init_priority(1000)))

namespace {

// The pair sets (number, label), each ended by kOptionEnd; lists with the
// same pairs share one set.
const OptionPair kWirelessDot11SsidBroadcast[] = {
    {0, "Disable"},
    {1, "Enable"},
    kOptionEnd,
};
const OptionPair kWirelessDot11ApMode[] = {
    {1, "Access Point"},
    {2, "WDS with AP"},
    {3, "WDS"},
    kOptionEnd,
};
const OptionPair kWirelessDot11Authentication[] = {
    {1, "Open System"},
    {2, "Shared Key"},
    {3, "Open System / Shared Key"},
    {4, "WPA-Personal"},
    {5, "WPA-Enterprise"},
    {6, "WPA2-Personal"},
    {7, "WPA2-Enterprise"},
    {8, "WPA-Auto-Personal"},
    {9, "WPA-Auto-Enterprise"},
    {10, "802.1x"},
    kOptionEnd,
};
const OptionPair kWirelessDot11KeyIndex[] = {
    {1, "First"},
    {2, "Second"},
    {3, "Third"},
    {4, "Fourth"},
    kOptionEnd,
};
const OptionPair kWirelessDot11CipherType[] = {
    {1, "Auto"},
    {2, "AES"},
    {3, "TKIP"},
    {4, "WEP"},
    kOptionEnd,
};
const OptionPair kWirelessDot11KeyEntryMethod[] = {
    {1, "ASCII"},
    {2, "HEX"},
    kOptionEnd,
};
const OptionPair kWirelessDot11KeyWepType[] = {
    {0, "Static"},
    {1, "Dynamic"},
    kOptionEnd,
};
const OptionPair kWirelessDot11SiteSurveyRefreshaAndDot11SiteSurveyRefreshg[] = {
    {0, "Nothing"},
    {1, "Refresh"},
    kOptionEnd,
};
const OptionPair kWirelessDot11SiteSurveyWirelessMode[] = {
    {0, "a"},
    {2, "b"},
    {3, "g"},
    kOptionEnd,
};
const OptionPair kWirelessDot11Multioverwdsconsistent[] = {
    {0, "nothing"},
    {1, "Consistent"},
    kOptionEnd,
};
const OptionPair kMultiSsidDot11MssidKeyType[] = {
    {2, "HEX"},
    {1, "ASCII"},
    kOptionEnd,
};
const OptionPair kMultiSsidDot11MssidDynamicVlan[] = {
    {1, "Manual"},
    {2, "Dynamic"},
    kOptionEnd,
};
const OptionPair kMultiSsidDot11MssidPriorityBySsid[] = {
    {0, "0"},
    {1, "1"},
    {2, "2"},
    {3, "3"},
    {4, "4"},
    {5, "5"},
    {6, "6"},
    {7, "7"},
    kOptionEnd,
};
const OptionPair kMultiSsidDot11PrioritySsidState[] = {
    {0, "disabled"},
    {1, "enabled"},
    kOptionEnd,
};
const OptionPair kPerformanceDot11TransmitPower[] = {
    {1, "Full"},
    {2, "Half(-3dB)"},
    {3, "Quarter(-6dB)"},
    {4, "Eighth(-9dB)"},
    {5, "Min"},
    kOptionEnd,
};
const OptionPair kPerformanceDot11RadioWave[] = {
    {0, "OFF"},
    {1, "ON"},
    kOptionEnd,
};
const OptionPair kPerformanceDot11WifiModeA[] = {
    {1, "a"},
    {2, "11b Only"},
    {4, "11g Only"},
    {6, "Mixed"},
    kOptionEnd,
};
const OptionPair kPerformanceDot11WifiModeG[] = {
    {2, "11b Only"},
    {4, "11g Only"},
    {6, "Mixed"},
    kOptionEnd,
};
const OptionPair kPerformanceDot11Preamble[] = {
    {0, "Long only"},
    {1, "Short and Long"},
    kOptionEnd,
};
const OptionPair kPerformanceDot11SuperMode[] = {
    {1, "Enable without Turbo"},
    {2, "Enable with Static Turbo"},
    {3, "Enable with Dynamic Turbo"},
    {4, "Disable"},
    kOptionEnd,
};
const OptionPair kPerformanceDot11DataRateSetDefault[] = {
    {0, "Nothing"},
    {1, "Set"},
    kOptionEnd,
};
const OptionPair kPerformanceDot11DataRate1Mb[] = {
    {0, "Disable"},
    {1, "Enable"},
    {2, "Basic"},
    kOptionEnd,
};
const OptionPair kRogueDot11RogueApSurveyRefresh[] = {
    {0, "nothing"},
    {1, "refresh"},
    kOptionEnd,
};
const OptionPair kRogueSecurity[] = {
    {0, "OFF"},
    {1, "WEP"},
    {2, "WPA-Enterprise"},
    {3, "WPA-Personal"},
    {4, "WPA2-Enterprise"},
    {5, "WPA2-Personal"},
    {6, "WPA-Auto-Enterprise"},
    {7, "WPA-Auto-Personal"},
    kOptionEnd,
};
const OptionPair kRogueMode[] = {
    {0, "802.11a"},
    {2, "802.11b"},
    {3, "802.11g"},
    {4, "802.11n"},
    kOptionEnd,
};
const OptionPair kLanLanIfGetIpAddressFrom[] = {
    {1, "Static (Manual)"},
    {2, "Dynamic (DHCP)"},
    kOptionEnd,
};
const OptionPair kLanLanIfEthPortType[] = {
    {0, "Auto"},
    {1, "100m FullDuplex"},
    {2, "100m HalfDuplex"},
    {3, "10m FullDuplex"},
    {4, "10m HalfDuplex"},
    kOptionEnd,
};
const OptionPair kAdminTimeout[] = {
    {0, "Never"},
    {1, "1 Min"},
    {2, "3 Mins"},
    {3, "5 Mins"},
    {4, "10 Mins"},
    {5, "15 Mins"},
    kOptionEnd,
};
const OptionPair kAdminAdminAPwithWlan[] = {
    {0, "disable"},
    {1, "enable"},
    kOptionEnd,
};
const OptionPair kFilterDot3MacAccessControl[] = {
    {1, "Accept"},
    {2, "Reject"},
    {3, "Disable"},
    kOptionEnd,
};
const OptionPair kTransferFtpCommand[] = {
    {1, "Connect"},
    {2, "Get"},
    {3, "Put"},
    {4, "Nothing"},
    kOptionEnd,
};
const OptionPair kTransferFtpUpgradeSettingCommand[] = {
    {1, "firmwareUpdate"},
    {2, "configSetting"},
    {3, "configSave"},
    {4, "reboot"},
    {5, "factoryReset"},
    {6, "nothing"},
    {7, "certificateFileUpdate"},
    {8, "keyFileUpdate"},
    kOptionEnd,
};
const OptionPair kDeviceInfoDot11Encryption[] = {
    {0, "Disabled"},
    {1, "Enabled"},
    kOptionEnd,
};
const OptionPair kWdsDot11WdsRefresh[] = {
    {0, "nothing"},
    {1, "get"},
    kOptionEnd,
};
const OptionPair kWdsDot11WdsBand[] = {
    {0, "A"},
    {1, "B"},
    {2, "G"},
    {4, "N"},
    kOptionEnd,
};
const OptionPair kWdsDot11WdsAuthentication[] = {
    {0, "Open System"},
    {1, "Shared Key"},
    {2, "WPA-Enterprise"},
    {3, "WPA-Personal"},
    {4, "Open System / Shared Key"},
    {5, "WPA2-Enterprise"},
    {6, "WPA2-Personal"},
    {7, "WPA-Auto-Enterprise"},
    {8, "WPA-Auto-Personal"},
    {9, "802.1x"},
    kOptionEnd,
};
const OptionPair kClientPageDot11ClientBand[] = {
    {0, "A"},
    {1, "B"},
    {2, "G"},
    {3, "N"},
    kOptionEnd,
};
const OptionPair kClientPageDot11ClientPsm[] = {
    {0, "Off"},
    {1, "On"},
    kOptionEnd,
};
const OptionPair kLogSystemLogClearLocalLog[] = {
    {0, "nothing"},
    {1, "clear"},
    kOptionEnd,
};
const OptionPair kCommandDeviceRestart[] = {
    {0, "nothing"},
    {1, "reboot"},
    kOptionEnd,
};
const OptionPair kCommandDeviceFactoryDefault[] = {
    {0, "nothing"},
    {1, "reset"},
    kOptionEnd,
};
const OptionPair kCommandDiscardChanges[] = {
    {0, "nothing"},
    {1, "discard"},
    kOptionEnd,
};
const OptionPair kFileDot11Authentication[] = {
    {1, "Open System"},
    {2, "Shared Key"},
    {3, "Open System / Shared Key"},
    {4, "WPA-Personal"},
    {5, "WPA-Enterprise"},
    {6, "WPA2-Personal"},
    {7, "WPA2-Enterprise"},
    {8, "WPA-Auto-Personal"},
    {9, "WPA-Auto-Enterprise"},
    {10, "dot1X"},
    kOptionEnd,
};
const OptionPair kQueryDot11ClientBand[] = {
    {0, "802.11a"},
    {1, "802.11b"},
    {2, "802.11g"},
    {3, "802.11n"},
    kOptionEnd,
};
const OptionPair kQueryDot11ClientAuthentication[] = {
    {1, "OpenSystem"},
    {2, "SharedKey"},
    {3, "OpenSystem-Sharedkey"},
    {4, "WPA-Personal"},
    {5, "WPA-Enterprise"},
    {6, "WPA2-Personal"},
    {7, "WPA2-Enterprise"},
    {8, "WPA-AUTO-Personal"},
    {9, "WPA-AUTO-Enterprise"},
    {10, "802.1X"},
    kOptionEnd,
};
const OptionPair kQueryBasicDot11Authentication[] = {
    {1, "Open System"},
    {2, "Shared Key"},
    {3, "Open System/Shared key"},
    {4, "WPA-Personal"},
    {5, "WPA-Enterprise"},
    {6, "WPA2-Personal"},
    {7, "WPA2-Enterprise"},
    {8, "WPA-AUTO-Personal"},
    {9, "WPA-AUTO-Enterprise"},
    {10, "802.1x"},
    kOptionEnd,
};
const OptionPair kQueryBasicDot11WifiMode[] = {
    {1, "802.11a"},
    {2, "802.11b"},
    {4, "802.11g"},
    {6, "802.11b/g"},
    kOptionEnd,
};
const OptionPair kQueryBasicApMode[] = {
    {1, "Access Point"},
    {2, "WDS With AP"},
    {3, "WDS"},
    kOptionEnd,
};

} // namespace

namespace Trv6830Lists {

namespace Wireless {
NvOptionList Dot11SsidBroadcast AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11ApMode AW_LIST_PRIORITY(kWirelessDot11ApMode);
NvOptionList Dot11AutoChannelScan AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11Authentication AW_LIST_PRIORITY(kWirelessDot11Authentication);
NvOptionList Dot11Encryption AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11KeyIndex AW_LIST_PRIORITY(kWirelessDot11KeyIndex);
NvOptionList Dot11CipherType AW_LIST_PRIORITY(kWirelessDot11CipherType);
NvOptionList Dot11KeyEntryMethod AW_LIST_PRIORITY(kWirelessDot11KeyEntryMethod);
NvOptionList Dot11KeyWepType AW_LIST_PRIORITY(kWirelessDot11KeyWepType);
NvOptionList Dot11SiteSurveyRefreshaAndDot11SiteSurveyRefreshg AW_LIST_PRIORITY(kWirelessDot11SiteSurveyRefreshaAndDot11SiteSurveyRefreshg);
NvOptionList Dot11SiteSurveyWirelessMode AW_LIST_PRIORITY(kWirelessDot11SiteSurveyWirelessMode);
NvOptionList Dot11AccountingStatus AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11MssidAuthentication AW_LIST_PRIORITY(kWirelessDot11Authentication);
NvOptionList Dot11MssidEncryption AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11Multioverwdsconsistent AW_LIST_PRIORITY(kWirelessDot11Multioverwdsconsistent);
NvOptionList Dot11SecActStatusAndDot11SecRADIUSStatus AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
} // namespace Wireless

namespace MultiSsid {
NvOptionList Dot11MssidState AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11VlanState AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11MssIndividualState AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11MssidSuppress AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11MssidWepKeyIndex AW_LIST_PRIORITY(kWirelessDot11KeyIndex);
NvOptionList Dot11MssidCipherType AW_LIST_PRIORITY(kWirelessDot11CipherType);
NvOptionList Dot11MssidKeyType AW_LIST_PRIORITY(kMultiSsidDot11MssidKeyType);
NvOptionList Dot11MssidWMM AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11MssidAccountingStatus AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11MssidDynamicVlan AW_LIST_PRIORITY(kMultiSsidDot11MssidDynamicVlan);
NvOptionList Dot11MssidEthNoTag AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11MssidPriorityBySsid AW_LIST_PRIORITY(kMultiSsidDot11MssidPriorityBySsid);
NvOptionList Dot11PrioritySsidState AW_LIST_PRIORITY(kMultiSsidDot11PrioritySsidState);
} // namespace MultiSsid

namespace Performance {
NvOptionList Dot11TransmitPower AW_LIST_PRIORITY(kPerformanceDot11TransmitPower);
NvOptionList Dot11RadioWave AW_LIST_PRIORITY(kPerformanceDot11RadioWave);
NvOptionList Dot11Wmm AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11WifiModeA AW_LIST_PRIORITY(kPerformanceDot11WifiModeA);
NvOptionList Dot11WifiModeG AW_LIST_PRIORITY(kPerformanceDot11WifiModeG);
NvOptionList Dot11Preamble AW_LIST_PRIORITY(kPerformanceDot11Preamble);
NvOptionList Dot11Antenna AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11SuperMode AW_LIST_PRIORITY(kPerformanceDot11SuperMode);
NvOptionList Dot11DataRateControl AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11DataRateSetDefault AW_LIST_PRIORITY(kPerformanceDot11DataRateSetDefault);
NvOptionList Dot11DataRate1Mb AW_LIST_PRIORITY(kPerformanceDot11DataRate1Mb);
NvOptionList Dot11DataRate2Mb AW_LIST_PRIORITY(kPerformanceDot11DataRate1Mb);
NvOptionList Dot11DataRate5dot5Mb AW_LIST_PRIORITY(kPerformanceDot11DataRate1Mb);
NvOptionList Dot11DataRate6Mb AW_LIST_PRIORITY(kPerformanceDot11DataRate1Mb);
NvOptionList Dot11DataRate9Mb AW_LIST_PRIORITY(kPerformanceDot11DataRate1Mb);
NvOptionList Dot11DataRate11Mb AW_LIST_PRIORITY(kPerformanceDot11DataRate1Mb);
NvOptionList Dot11DataRate12Mb AW_LIST_PRIORITY(kPerformanceDot11DataRate1Mb);
NvOptionList Dot11DataRate18Mb AW_LIST_PRIORITY(kPerformanceDot11DataRate1Mb);
NvOptionList Dot11DataRate24Mb AW_LIST_PRIORITY(kPerformanceDot11DataRate1Mb);
NvOptionList Dot11DataRate36Mb AW_LIST_PRIORITY(kPerformanceDot11DataRate1Mb);
NvOptionList Dot11DataRate48Mb AW_LIST_PRIORITY(kPerformanceDot11DataRate1Mb);
NvOptionList Dot11DataRate54Mb AW_LIST_PRIORITY(kPerformanceDot11DataRate1Mb);
NvOptionList Dot11IgmpSnooping AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
} // namespace Performance

namespace Grouping {
NvOptionList Dot11LoadBalance AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
} // namespace Grouping

namespace Rogue {
NvOptionList Dot11RogueApSurveyRefresh AW_LIST_PRIORITY(kRogueDot11RogueApSurveyRefresh);
NvOptionList Security AW_LIST_PRIORITY(kRogueSecurity);
NvOptionList Mode AW_LIST_PRIORITY(kRogueMode);
NvOptionList SecuritySecond AW_LIST_PRIORITY(kRogueSecurity);
NvOptionList ModeSecond AW_LIST_PRIORITY(kRogueMode);
} // namespace Rogue

namespace Lan {
NvOptionList LanIfGetIpAddressFrom AW_LIST_PRIORITY(kLanLanIfGetIpAddressFrom);
NvOptionList LanIfEthPortType AW_LIST_PRIORITY(kLanLanIfEthPortType);
} // namespace Lan

namespace Admin {
NvOptionList ManagerIpAddressStatus AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Telnet AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Ssh AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Timeout AW_LIST_PRIORITY(kAdminTimeout);
NvOptionList Pingcontrol AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList AdminAPwithWlan AW_LIST_PRIORITY(kAdminAdminAPwithWlan);
NvOptionList ManagerVLANIDStatus AW_LIST_PRIORITY(kAdminAdminAPwithWlan);
} // namespace Admin

namespace Dhcp {
NvOptionList DynamicIPFunction AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList DynamicStatus AW_LIST_PRIORITY(kPerformanceDot11RadioWave);
NvOptionList Status AW_LIST_PRIORITY(kPerformanceDot11RadioWave);
} // namespace Dhcp

namespace Filter {
NvOptionList Dot11InternalStationConnection AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11EthernetToWlanAccess AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11InternalStationConnectionBetweenIf AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot3MacAccessControl AW_LIST_PRIORITY(kFilterDot3MacAccessControl);
NvOptionList Dot11MacAccessControl AW_LIST_PRIORITY(kFilterDot3MacAccessControl);
NvOptionList Dot11IpAccessControl AW_LIST_PRIORITY(kFilterDot3MacAccessControl);
} // namespace Filter

namespace Transfer {
NvOptionList FtpCommand AW_LIST_PRIORITY(kTransferFtpCommand);
NvOptionList FtpUpgradeSettingCommand AW_LIST_PRIORITY(kTransferFtpUpgradeSettingCommand);
} // namespace Transfer

namespace Sntp {
NvOptionList SntpDayLightSaving AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList SntpTimeZoneIndex AW_LIST_PRIORITY(kSntpTimeZones);
} // namespace Sntp

namespace DeviceInfo {
NvOptionList IfGetIpAddressFrom AW_LIST_PRIORITY(kMultiSsidDot11MssidDynamicVlan);
NvOptionList Dot11Encryption AW_LIST_PRIORITY(kDeviceInfoDot11Encryption);
} // namespace DeviceInfo

namespace Wds {
NvOptionList Dot11WdsRefresh AW_LIST_PRIORITY(kWdsDot11WdsRefresh);
NvOptionList Dot11WdsBand AW_LIST_PRIORITY(kWdsDot11WdsBand);
NvOptionList Dot11WdsAuthentication AW_LIST_PRIORITY(kWdsDot11WdsAuthentication);
} // namespace Wds

namespace ClientPage {
NvOptionList Dot11ClientInformationRefresh AW_LIST_PRIORITY(kWdsDot11WdsRefresh);
NvOptionList Dot11ClientBand AW_LIST_PRIORITY(kClientPageDot11ClientBand);
NvOptionList Dot11ClientAuthentication AW_LIST_PRIORITY(kWirelessDot11Authentication);
NvOptionList Dot11ClientPsm AW_LIST_PRIORITY(kClientPageDot11ClientPsm);
} // namespace ClientPage

namespace Log {
NvOptionList SystemLogSystemLevel AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList SystemLogWirelessLevel AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList SystemLogNoticeLevel AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList SystemLogRemoteLogState AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList SystemLogGetLog AW_LIST_PRIORITY(kWdsDot11WdsRefresh);
NvOptionList SystemLogClearLocalLog AW_LIST_PRIORITY(kLogSystemLogClearLocalLog);
NvOptionList SmtpStatus AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
} // namespace Log

namespace Command {
NvOptionList DeviceRestart AW_LIST_PRIORITY(kCommandDeviceRestart);
NvOptionList DeviceFactoryDefault AW_LIST_PRIORITY(kCommandDeviceFactoryDefault);
NvOptionList DiscardChanges AW_LIST_PRIORITY(kCommandDiscardChanges);
} // namespace Command

namespace File {
NvOptionList Telnet AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Timeout AW_LIST_PRIORITY(kAdminTimeout);
NvOptionList Dot11SsidBroadcast AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11RadioWave AW_LIST_PRIORITY(kClientPageDot11ClientPsm);
NvOptionList Dot11Authentication AW_LIST_PRIORITY(kFileDot11Authentication);
NvOptionList Dot11Encryption AW_LIST_PRIORITY(kWirelessDot11SsidBroadcast);
NvOptionList Dot11KeyIndex AW_LIST_PRIORITY(kWirelessDot11KeyIndex);
NvOptionList Dot11CipherType AW_LIST_PRIORITY(kWirelessDot11CipherType);
NvOptionList Dot11KeyEntryMethod AW_LIST_PRIORITY(kWirelessDot11KeyEntryMethod);
} // namespace File

namespace Query {
NvOptionList Dot11ClientInformationRefresh AW_LIST_PRIORITY(kWdsDot11WdsRefresh);
NvOptionList Dot11ClientBand AW_LIST_PRIORITY(kQueryDot11ClientBand);
NvOptionList Dot11ClientAuthentication AW_LIST_PRIORITY(kQueryDot11ClientAuthentication);
NvOptionList Dot11ClientPsm AW_LIST_PRIORITY(kClientPageDot11ClientPsm);
NvOptionList BasicDot11Authentication AW_LIST_PRIORITY(kQueryBasicDot11Authentication);
NvOptionList BasicDot11WifiMode AW_LIST_PRIORITY(kQueryBasicDot11WifiMode);
NvOptionList BasicApMode AW_LIST_PRIORITY(kQueryBasicApMode);
} // namespace Query

} // namespace Trv6830Lists
