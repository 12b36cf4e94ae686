#include "plugins/trv4610/option_lists.h"

#include "plugins/shell/time_zones.h"

// The lists are built before, and destroyed after, the module object whose
// requests and windows point to them.
#define AW_LIST_PRIORITY __attribute__((init_priority(1000)))

namespace {

// The pair sets (number, label), each ended by kOptionEnd.
const OptionPair kDisableEnable[] = {
    {0, "Disable"},
    {1, "Enable"},
    kOptionEnd,
};
const OptionPair kLowerDisableEnable[] = {
    {0, "disable"},
    {1, "enable"},
    kOptionEnd,
};
const OptionPair kLowerDisabledEnabled[] = {
    {0, "disabled"},
    {1, "enabled"},
    kOptionEnd,
};
const OptionPair kDisabledEnabled[] = {
    {0, "Disabled"},
    {1, "Enabled"},
    kOptionEnd,
};
const OptionPair kUpperOffOn[] = {
    {0, "OFF"},
    {1, "ON"},
    kOptionEnd,
};
const OptionPair kOffOn[] = {
    {0, "Off"},
    {1, "On"},
    kOptionEnd,
};
const OptionPair kSuperMode[] = {
    {1, "Enable"},
    {4, "Disable"},
    kOptionEnd,
};
const OptionPair kNothingRefresh[] = {
    {0, "Nothing"},
    {1, "Refresh"},
    kOptionEnd,
};
const OptionPair kNothingSet[] = {
    {0, "Nothing"},
    {1, "Set"},
    kOptionEnd,
};
const OptionPair kLowerNothingRefresh[] = {
    {0, "nothing"},
    {1, "refresh"},
    kOptionEnd,
};
const OptionPair kNothingGet[] = {
    {0, "nothing"},
    {1, "get"},
    kOptionEnd,
};
const OptionPair kNothingClear[] = {
    {0, "nothing"},
    {1, "clear"},
    kOptionEnd,
};
const OptionPair kNothingReboot[] = {
    {0, "nothing"},
    {1, "reboot"},
    kOptionEnd,
};
const OptionPair kNothingReset[] = {
    {0, "nothing"},
    {1, "reset"},
    kOptionEnd,
};
const OptionPair kNothingDiscard[] = {
    {0, "nothing"},
    {1, "discard"},
    kOptionEnd,
};
const OptionPair kNothingConsistent[] = {
    {0, "nothing"},
    {1, "Consistent"},
    kOptionEnd,
};
const OptionPair kApMode[] = {
    {1, "Access Point"},
    {2, "WDS with AP"},
    {3, "WDS"},
    kOptionEnd,
};
const OptionPair kAuthentication[] = {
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
const OptionPair kWdsAuthentication[] = {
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
const OptionPair kKeyIndex[] = {
    {1, "First"},
    {2, "Second"},
    {3, "Third"},
    {4, "Fourth"},
    kOptionEnd,
};
const OptionPair kCipherType[] = {
    {1, "Auto"},
    {2, "AES"},
    {3, "TKIP"},
    {4, "WEP"},
    kOptionEnd,
};
const OptionPair kKeyEntryMethod[] = {
    {1, "ASCII"},
    {2, "HEX"},
    kOptionEnd,
};
const OptionPair kMssidKeyType[] = {
    {2, "HEX"},
    {1, "ASCII"},
    kOptionEnd,
};
const OptionPair kKeyWepType[] = {
    {0, "Static"},
    {1, "Dynamic"},
    kOptionEnd,
};
const OptionPair kLanAddressSource[] = {
    {1, "Static (Manual)"},
    {2, "Dynamic (DHCP)"},
    kOptionEnd,
};
const OptionPair kManualDynamic[] = {
    {1, "Manual"},
    {2, "Dynamic"},
    kOptionEnd,
};
const OptionPair kSiteSurveyMode[] = {
    {0, "a"},
    {2, "b"},
    {3, "g"},
    kOptionEnd,
};
const OptionPair kWifiModeA[] = {
    {1, "a"},
    {2, "11b Only"},
    {4, "11g Only"},
    {6, "Mixed"},
    kOptionEnd,
};
const OptionPair kWifiModeG[] = {
    {2, "11b Only"},
    {4, "11g Only"},
    {6, "Mixed"},
    kOptionEnd,
};
const OptionPair kTransmitPower[] = {
    {1, "Full"},
    {2, "Half(-3dB)"},
    {3, "Quarter(-6dB)"},
    {4, "Eighth(-9dB)"},
    {5, "Min"},
    kOptionEnd,
};
const OptionPair kAntenna[] = {
    {0, "Diversity"},
    {1, "Left Antenna"},
    {2, "Right Antenna"},
    kOptionEnd,
};
const OptionPair kDataRate[] = {
    {0, "Disable"},
    {1, "Enable"},
    {2, "Basic"},
    kOptionEnd,
};
const OptionPair kAccessControl[] = {
    {1, "Accept"},
    {2, "Reject"},
    {3, "Disable"},
    kOptionEnd,
};
const OptionPair kPriority[] = {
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
const OptionPair kWdsBand[] = {
    {0, "A"},
    {1, "B"},
    {2, "G"},
    {4, "N"},
    kOptionEnd,
};
const OptionPair kClientBandLetters[] = {
    {0, "A"},
    {1, "B"},
    {2, "G"},
    {3, "N"},
    kOptionEnd,
};
const OptionPair kTimeout[] = {
    {0, "Never"},
    {1, "1 Min"},
    {2, "3 Mins"},
    {3, "5 Mins"},
    {4, "10 Mins"},
    {5, "15 Mins"},
    kOptionEnd,
};
const OptionPair kFtpCommand[] = {
    {1, "Connect"},
    {2, "Get"},
    {3, "Put"},
    {4, "Nothing"},
    kOptionEnd,
};
const OptionPair kUpgradeCommand[] = {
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
const OptionPair kFileAuthentication[] = {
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
const OptionPair kInfoClientBand[] = {
    {0, "802.11a"},
    {1, "802.11b"},
    {2, "802.11g"},
    {3, "802.11n"},
    kOptionEnd,
};
const OptionPair kInfoClientAuthentication[] = {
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
const OptionPair kInfoApMode[] = {
    {1, "Access Point"},
    {2, "WDS With AP"},
    {3, "WDS"},
    kOptionEnd,
};
const OptionPair kInfoAuthentication[] = {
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
const OptionPair kInfoWifiMode[] = {
    {1, "802.11a"},
    {2, "802.11b"},
    {4, "802.11g"},
    {6, "802.11b/g"},
    kOptionEnd,
};

} // namespace

namespace TrvLists {

namespace Page {
NvOptionList Dot11SsidBroadcast AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11AutoChannelScan AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11Encryption AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11AccountingStatus AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11Wmm AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11DataRateControl AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11IgmpSnooping AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11LoadBalance AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11LinkIntegrate AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11InternalStationConnection AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11EthernetToWlanAccess AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11InternalStationConnectionBetweenIf AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11MssidState AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11VlanState AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11MssIndividualState AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11MssidSuppress AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11MssidEncryption AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11MssidWMM AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11MssidAccountingStatus AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11MssidEthNoTag AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11SecActStatusAndRadiusStatus AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11RogueApProtection AW_LIST_PRIORITY(kDisableEnable);
NvOptionList ManagerIpAddressStatus AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Telnet AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Ssh AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Pingcontrol AW_LIST_PRIORITY(kDisableEnable);
NvOptionList SntpDayLightSaving AW_LIST_PRIORITY(kDisableEnable);
NvOptionList SystemLogSystemLevel AW_LIST_PRIORITY(kDisableEnable);
NvOptionList SystemLogWirelessLevel AW_LIST_PRIORITY(kDisableEnable);
NvOptionList SystemLogNoticeLevel AW_LIST_PRIORITY(kDisableEnable);
NvOptionList SystemLogRemoteLogState AW_LIST_PRIORITY(kDisableEnable);
NvOptionList SmtpStatus AW_LIST_PRIORITY(kDisableEnable);
NvOptionList DynamicIpFunction AW_LIST_PRIORITY(kDisableEnable);
NvOptionList AdminAPwithWlan AW_LIST_PRIORITY(kLowerDisableEnable);
NvOptionList ManagerVLANIDStatus AW_LIST_PRIORITY(kLowerDisableEnable);
NvOptionList Dot11PrioritySsidState AW_LIST_PRIORITY(kLowerDisabledEnabled);
NvOptionList Dot11WdsEncryption AW_LIST_PRIORITY(kDisabledEnabled);
NvOptionList Dot11RadioWave AW_LIST_PRIORITY(kUpperOffOn);
NvOptionList DynamicStatus AW_LIST_PRIORITY(kUpperOffOn);
NvOptionList Status AW_LIST_PRIORITY(kUpperOffOn);
NvOptionList Dot11ClientPsm AW_LIST_PRIORITY(kOffOn);
NvOptionList Dot11SuperMode AW_LIST_PRIORITY(kSuperMode);
NvOptionList Dot11SiteSurveyRefreshaAndG AW_LIST_PRIORITY(kNothingRefresh);
NvOptionList Dot11DataRateSetDefault AW_LIST_PRIORITY(kNothingSet);
NvOptionList Dot11RogueApSurveyRefresh AW_LIST_PRIORITY(kLowerNothingRefresh);
NvOptionList Dot11WdsRefresh AW_LIST_PRIORITY(kNothingGet);
NvOptionList Dot11ClientInformationRefresh AW_LIST_PRIORITY(kNothingGet);
NvOptionList SystemLogGetLog AW_LIST_PRIORITY(kNothingGet);
NvOptionList SystemLogClearLocalLog AW_LIST_PRIORITY(kNothingClear);
NvOptionList DeviceRestart AW_LIST_PRIORITY(kNothingReboot);
NvOptionList DeviceFactoryDefault AW_LIST_PRIORITY(kNothingReset);
NvOptionList DiscardChanges AW_LIST_PRIORITY(kNothingDiscard);
NvOptionList Dot11Multioverwdsconsistent AW_LIST_PRIORITY(kNothingConsistent);
NvOptionList Dot11ApMode AW_LIST_PRIORITY(kApMode);
NvOptionList Dot11Authentication AW_LIST_PRIORITY(kAuthentication);
NvOptionList Dot11MssidAuthentication AW_LIST_PRIORITY(kAuthentication);
NvOptionList Dot11ClientAuthentication AW_LIST_PRIORITY(kAuthentication);
NvOptionList Dot11WdsAuthentication AW_LIST_PRIORITY(kWdsAuthentication);
NvOptionList Dot11KeyIndex AW_LIST_PRIORITY(kKeyIndex);
NvOptionList Dot11MssidWepKeyIndex AW_LIST_PRIORITY(kKeyIndex);
NvOptionList Dot11CipherType AW_LIST_PRIORITY(kCipherType);
NvOptionList Dot11MssidCipherType AW_LIST_PRIORITY(kCipherType);
NvOptionList Dot11KeyEntryMethod AW_LIST_PRIORITY(kKeyEntryMethod);
NvOptionList Dot11MssidKeyType AW_LIST_PRIORITY(kMssidKeyType);
NvOptionList Dot11KeyWepType AW_LIST_PRIORITY(kKeyWepType);
NvOptionList LanIfGetIpAddressFrom AW_LIST_PRIORITY(kLanAddressSource);
NvOptionList Dot11MssidDynamicVlan AW_LIST_PRIORITY(kManualDynamic);
NvOptionList IfGetIpAddressFrom AW_LIST_PRIORITY(kManualDynamic);
NvOptionList Dot11SiteSurveyWirelessMode AW_LIST_PRIORITY(kSiteSurveyMode);
NvOptionList Dot11WifiModeA AW_LIST_PRIORITY(kWifiModeA);
NvOptionList Dot11WifiModeG AW_LIST_PRIORITY(kWifiModeG);
NvOptionList Dot11TransmitPower AW_LIST_PRIORITY(kTransmitPower);
NvOptionList Dot11Antenna AW_LIST_PRIORITY(kAntenna);
NvOptionList Dot11DataRate1Mb AW_LIST_PRIORITY(kDataRate);
NvOptionList Dot11DataRate2Mb AW_LIST_PRIORITY(kDataRate);
NvOptionList Dot11DataRate5dot5Mb AW_LIST_PRIORITY(kDataRate);
NvOptionList Dot11DataRate6Mb AW_LIST_PRIORITY(kDataRate);
NvOptionList Dot11DataRate9Mb AW_LIST_PRIORITY(kDataRate);
NvOptionList Dot11DataRate11Mb AW_LIST_PRIORITY(kDataRate);
NvOptionList Dot11DataRate12Mb AW_LIST_PRIORITY(kDataRate);
NvOptionList Dot11DataRate18Mb AW_LIST_PRIORITY(kDataRate);
NvOptionList Dot11DataRate24Mb AW_LIST_PRIORITY(kDataRate);
NvOptionList Dot11DataRate36Mb AW_LIST_PRIORITY(kDataRate);
NvOptionList Dot11DataRate48Mb AW_LIST_PRIORITY(kDataRate);
NvOptionList Dot11DataRate54Mb AW_LIST_PRIORITY(kDataRate);
NvOptionList Dot3MacAccessControl AW_LIST_PRIORITY(kAccessControl);
NvOptionList Dot11MacAccessControl AW_LIST_PRIORITY(kAccessControl);
NvOptionList Dot11IpAccessControl AW_LIST_PRIORITY(kAccessControl);
NvOptionList Dot11MssidPriorityBySsid AW_LIST_PRIORITY(kPriority);
NvOptionList RogueSecurity AW_LIST_PRIORITY(kRogueSecurity);
NvOptionList RogueSurveySecurity AW_LIST_PRIORITY(kRogueSecurity);
NvOptionList RogueMode AW_LIST_PRIORITY(kRogueMode);
NvOptionList RogueSurveyMode AW_LIST_PRIORITY(kRogueMode);
NvOptionList Dot11WdsBand AW_LIST_PRIORITY(kWdsBand);
NvOptionList Dot11ClientBand AW_LIST_PRIORITY(kClientBandLetters);
NvOptionList Timeout AW_LIST_PRIORITY(kTimeout);
NvOptionList FtpCommand AW_LIST_PRIORITY(kFtpCommand);
NvOptionList FtpUpgradeSettingCommand AW_LIST_PRIORITY(kUpgradeCommand);
NvOptionList SntpTimeZoneIndex AW_LIST_PRIORITY(kSntpTimeZones);
} // namespace Page

namespace File {
NvOptionList Telnet AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Timeout AW_LIST_PRIORITY(kTimeout);
NvOptionList Dot11Authentication AW_LIST_PRIORITY(kFileAuthentication);
NvOptionList Dot11Encryption AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11KeyIndex AW_LIST_PRIORITY(kKeyIndex);
NvOptionList Dot11CipherType AW_LIST_PRIORITY(kCipherType);
NvOptionList Dot11KeyEntryMethod AW_LIST_PRIORITY(kKeyEntryMethod);
NvOptionList Dot11SsidBroadcast AW_LIST_PRIORITY(kDisableEnable);
NvOptionList Dot11RadioWave AW_LIST_PRIORITY(kOffOn);
} // namespace File

namespace Info {
NvOptionList Dot11ClientInformationRefresh AW_LIST_PRIORITY(kNothingGet);
NvOptionList Dot11ClientBand AW_LIST_PRIORITY(kInfoClientBand);
NvOptionList Dot11ClientAuthentication AW_LIST_PRIORITY(kInfoClientAuthentication);
NvOptionList Dot11ClientPsm AW_LIST_PRIORITY(kOffOn);
NvOptionList ApModeNumber AW_LIST_PRIORITY(kInfoApMode);
NvOptionList Dot11Authentication AW_LIST_PRIORITY(kInfoAuthentication);
NvOptionList Dot11WifiMode AW_LIST_PRIORITY(kInfoWifiMode);
} // namespace Info

} // namespace TrvLists
