#include "plugins/trx5720/core/value_maps.h"

#include "plugins/shell/time_zones.h"

// The maps are built before, and destroyed after, the module object whose
// requests and windows point to them.
#define AW_MAP_PRIORITY __attribute__((init_priority(1000)))

namespace TrxMaps {

namespace {

// The pair tables (value, label) in the order a selector lists them, each
// ended by kOptionEnd; maps with the same pairs share a table.
const OptionPair kDot11AutoChannelScanCfgPairs[] = {
    {0, "Disable"},
    {1, "Enable"},
    kOptionEnd,
};
const OptionPair kDot11KeyEntryMethod2Pairs[] = {
    {1, "ASCII"},
    {2, "HEX"},
    kOptionEnd,
};
const OptionPair kDot3MacAccessControlPairs[] = {
    {1, "Accept"},
    {2, "Reject"},
    {3, "Disable"},
    kOptionEnd,
};
const OptionPair kDot11BandPairs[] = {
    {0, "2.4GHz"},
    {1, "5GHz"},
    kOptionEnd,
};
const OptionPair kTimeoutCfgPairs[] = {
    {0, "Never"},
    {1, "1 Min"},
    {2, "3 Mins"},
    {3, "5 Mins"},
    {4, "10 Mins"},
    {5, "15 Mins"},
    kOptionEnd,
};
const OptionPair kDot11AuthenticationCfgPairs[] = {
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
const OptionPair kDot11KeyIndexCfgPairs[] = {
    {1, "First"},
    {2, "Second"},
    {3, "Third"},
    {4, "Fourth"},
    kOptionEnd,
};
const OptionPair kDot11CipherTypeCfgPairs[] = {
    {1, "Auto"},
    {2, "AES"},
    {3, "TKIP"},
    {4, "WEP"},
    kOptionEnd,
};
const OptionPair kDot11RadioWaveCfgPairs[] = {
    {0, "Off"},
    {1, "On"},
    kOptionEnd,
};
const OptionPair kDot11RogueApSurveyRefreshPairs[] = {
    {0, "nothing"},
    {1, "refresh"},
    kOptionEnd,
};
const OptionPair kRogueApModePairs[] = {
    {0, "802.11a"},
    {2, "802.11b"},
    {3, "802.11g"},
    {4, "802.11n"},
    kOptionEnd,
};
const OptionPair kFtpCommandPairs[] = {
    {1, "Connect"},
    {2, "Get"},
    {3, "Put"},
    {4, "Nothing"},
    kOptionEnd,
};
const OptionPair kFtpUpgradeSettingCommandPairs[] = {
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
const OptionPair kDeviceRestartPairs[] = {
    {0, "nothing"},
    {1, "reboot"},
    kOptionEnd,
};
const OptionPair kDeviceFactoryDefaultPairs[] = {
    {0, "nothing"},
    {1, "reset"},
    kOptionEnd,
};
const OptionPair kDeviceSettingApplyPairs[] = {
    {0, "nothing"},
    {1, "apply"},
    kOptionEnd,
};
const OptionPair kDot11ApModePairs[] = {
    {1, "Access Point"},
    {2, "WDS with AP"},
    {3, "WDS"},
    {5, "Universal Repeater"},
    {4, "Wireless Client"},
    kOptionEnd,
};
const OptionPair kDot11ApMode2Pairs[] = {
    {1, "Access Point"},
    {2, "WDS with AP"},
    {3, "WDS"},
    {4, "Universal Repeater"},
    {5, "Wireless Client"},
    kOptionEnd,
};
const OptionPair kDot11AuthenticationPairs[] = {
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
const OptionPair kDot11SiteSurveyRefreshPairs[] = {
    {0, "Nothing"},
    {1, "Refresh"},
    kOptionEnd,
};
const OptionPair kDot11SiteSurveyWirelessModePairs[] = {
    {0, "a"},
    {2, "b"},
    {3, "g"},
    kOptionEnd,
};
const OptionPair kDot11MultioverwdsconsistentPairs[] = {
    {0, "nothing"},
    {1, "Consistent"},
    kOptionEnd,
};
const OptionPair kDot11WifiModePairs[] = {
    {2, "802.11b Only"},
    {4, "802.11g Only"},
    {6, "Mixed 802.11g and 802.11b"},
    {8, "802.11n Only"},
    {12, "Mixed 802.11n and 802.11g"},
    {14, "Mixed 802.11n, 802.11g and 802.11b"},
    kOptionEnd,
};
const OptionPair kDot11ChannelWidthPairs[] = {
    {1, "20 MHz"},
    {2, "Auto 20/40 MHz"},
    kOptionEnd,
};
const OptionPair kDot11WifiModeAPairs[] = {
    {6, "Mixed 802.11n,802.11g and 802.11b"},
    {3, "Mixed 802.11g and 802.11b"},
    {2, "802.11n Only"},
    kOptionEnd,
};
const OptionPair kDot11WifiModeGPairs[] = {
    {9, "Mixed 802.11n, 802.11a"},
    {8, "802.11n Only"},
    {7, "802.11a only"},
    kOptionEnd,
};
const OptionPair kDot11TransmitPower2Pairs[] = {
    {1, "100 %"},
    {2, "50 %"},
    {3, "25 %"},
    {4, "12.5 %"},
    kOptionEnd,
};
const OptionPair kDot11NetworkUtilizationPairs[] = {
    {0, "0 %"},
    {1, "10 %"},
    {2, "20 %"},
    {3, "30 %"},
    {4, "40 %"},
    {5, "50 %"},
    {6, "60 %"},
    {7, "70 %"},
    {8, "80 %"},
    {9, "90 %"},
    {10, "100 %"},
    kOptionEnd,
};
const OptionPair kDot11EthernetLinkStatusPairs[] = {
    {0, "Link-Down"},
    {1, "Link-Up"},
    kOptionEnd,
};
const OptionPair kDot11MssidKeyTypePairs[] = {
    {2, "HEX"},
    {1, "ASCII"},
    kOptionEnd,
};
const OptionPair kDot11RogueApSurveyModePairs[] = {
    {1, "11b"},
    {2, "11g"},
    {3, "11n"},
    {4, "11a"},
    kOptionEnd,
};
const OptionPair kDot11RogueApSurveyTypePairs[] = {
    {1, "New"},
    {2, "Valid"},
    {3, "Neighborhood"},
    {4, "Rogue"},
    kOptionEnd,
};
const OptionPair kDot11RogueApSurveyStatusPairs[] = {
    {2, "Up"},
    {1, "Down"},
    kOptionEnd,
};
const OptionPair kLanIfGetIpAddressFromPairs[] = {
    {1, "Static (Manual)"},
    {2, "Dynamic (DHCP)"},
    kOptionEnd,
};
const OptionPair kManagerIpAddressStatusPairs[] = {
    {0, "Disable"},
    {1, "VLANID"},
    {2, "IP"},
    {3, "Both"},
    kOptionEnd,
};
const OptionPair kAdminAPwithWlanPairs[] = {
    {0, "disable"},
    {1, "enable"},
    kOptionEnd,
};
const OptionPair kSntpIntervalPairs[] = {
    {1, "1 Day"},
    {2, "3 Days"},
    {3, "7 Days"},
    kOptionEnd,
};
const OptionPair kSntpDstStartMonthPairs[] = {
    {1, "Jan"},
    {2, "Feb"},
    {3, "Mar"},
    {4, "Apr"},
    {5, "May"},
    {6, "Jun"},
    {7, "Jul"},
    {8, "Aug"},
    {9, "Sep"},
    {10, "Oct"},
    {11, "Nov"},
    {12, "Dec"},
    kOptionEnd,
};
const OptionPair kSntpDstStartWeekPairs[] = {
    {1, "1st"},
    {2, "2nd"},
    {3, "3rd"},
    {4, "4th"},
    {5, "5th"},
    kOptionEnd,
};
const OptionPair kSntpDstStartDayOfWeekPairs[] = {
    {0, "Sun"},
    {1, "Mon"},
    {2, "Tue"},
    {3, "Wed"},
    {4, "Thu"},
    {5, "Fri"},
    {6, "Sat"},
    kOptionEnd,
};
const OptionPair kSntpDstStartTimePairs[] = {
    {0, "12 am"},
    {1, "1 am"},
    {2, "2 am"},
    {3, "3 am"},
    {4, "4 am"},
    {5, "5 am"},
    {6, "6 am"},
    {7, "7 am"},
    {8, "8 am"},
    {9, "9 am"},
    {10, "10 am"},
    {11, "11 am"},
    {12, "12 pm"},
    {13, "1 pm"},
    {14, "2 pm"},
    {15, "3 pm"},
    {16, "4 pm"},
    {17, "5 pm"},
    {18, "6 pm"},
    {19, "7 pm"},
    {20, "8 pm"},
    {21, "9 pm"},
    {22, "10 pm"},
    {23, "11 pm"},
    kOptionEnd,
};
const OptionPair kSntpOffSetPairs[] = {
    {0, "-2:00"},
    {1, "-1:30"},
    {2, "-1:00"},
    {3, "-0:30"},
    {4, "+0:30"},
    {5, "+1:00"},
    {6, "+1:30"},
    {7, "+2:00"},
    kOptionEnd,
};
const OptionPair kIfGetIpAddressFromPairs[] = {
    {1, "Manual"},
    {2, "Dynamic"},
    kOptionEnd,
};
const OptionPair kDot11Encryption2Pairs[] = {
    {0, "Disabled"},
    {1, "Enabled"},
    kOptionEnd,
};
const OptionPair kDot11WdsRefreshPairs[] = {
    {0, "nothing"},
    {1, "get"},
    kOptionEnd,
};
const OptionPair kDot11WdsAuthenticationPairs[] = {
    {1, "Open System"},
    {2, "Shared Key"},
    {3, "WPA-Enterprise"},
    {4, "WPA-Personal"},
    {6, "WPA2-Enterprise"},
    {7, "WPA2-Personal"},
    {8, "WPA-Auto-Enterprise"},
    {9, "WPA-Auto-Personal"},
    {10, "802.1x"},
    kOptionEnd,
};
const OptionPair kDot11ClientBandPairs[] = {
    {0, "A"},
    {1, "B"},
    {2, "G"},
    {3, "N"},
    kOptionEnd,
};
const OptionPair kDot11ClientAuthenticationPairs[] = {
    {1, "Open"},
    {2, "WEP"},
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
const OptionPair kDot3ClearPairs[] = {
    {0, "nothing"},
    {1, "clear"},
    kOptionEnd,
};
const OptionPair kDiscardChangesPairs[] = {
    {0, "nothing"},
    {1, "discard"},
    kOptionEnd,
};
const OptionPair kDot11VlanModePairs[] = {
    {0, "Static"},
    {1, "Dynamic"},
    kOptionEnd,
};
const OptionPair kDot11GroupVlanListPairs[] = {
    {0, "none"},
    {1, "tag"},
    {2, "untag"},
    kOptionEnd,
};
const OptionPair kDot11QosRulesPriorityPairs[] = {
    {3, "Background(BK)"},
    {2, "Best Effort(BE)"},
    {1, "Video(VI)"},
    {0, "Voice(VO)"},
    kOptionEnd,
};
const OptionPair kDot11QosRulesProtocolTypePairs[] = {
    {0, "Any"},
    {1, "TCP"},
    {2, "UDP"},
    {3, "Both"},
    {4, "ICMP"},
    {5, "Other"},
    kOptionEnd,
};

// The information reads' own tables.
const OptionPair kInfoClientBandPairs[] = {
    {0, "802.11a"},
    {1, "802.11b"},
    {2, "802.11g"},
    {3, "802.11n"},
    kOptionEnd,
};
const OptionPair kInfoClientAuthenticationPairs[] = {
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
const OptionPair kInfoAuthenticationPairs[] = {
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
const OptionPair kInfoWifiModePairs[] = {
    {0, "802.11b"},
    {1, "802.11g"},
    {2, "802.11n"},
    {3, "802.11b/g"},
    {4, "802.11b/n"},
    {5, "802.11g/n"},
    {6, "802.11b/g/n"},
    {7, "802.11a"},
    {8, "802.11n"},
    {9, "802.11a/n"},
    kOptionEnd,
};
const OptionPair kInfoApModeNumberPairs[] = {
    {1, "Access Point"},
    {2, "WDS With AP"},
    {3, "WDS"},
    kOptionEnd,
};

} // namespace

AW_MAP_PRIORITY NvOptionList dot11AutoChannelScanCfgOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11AutoChannelScanOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11KeyEntryMethod2Options(kDot11KeyEntryMethod2Pairs);
AW_MAP_PRIORITY NvOptionList dot3MacAccessControlOptions(kDot3MacAccessControlPairs);
AW_MAP_PRIORITY NvOptionList dot11BandOptions(kDot11BandPairs);
AW_MAP_PRIORITY NvOptionList networkAccessProtectionOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList telnetCfgOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList timeoutCfgOptions(kTimeoutCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11AuthenticationCfgOptions(kDot11AuthenticationCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11EncryptionCfgOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11KeyIndexCfgOptions(kDot11KeyIndexCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11CipherTypeCfgOptions(kDot11CipherTypeCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11KeyEntryMethodCfgOptions(kDot11KeyEntryMethod2Pairs);
AW_MAP_PRIORITY NvOptionList dot11SsidBroadcastCfgOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11RadioWaveCfgOptions(kDot11RadioWaveCfgPairs);
AW_MAP_PRIORITY NvOptionList sshCfgOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11RogueApSurveyRefreshOptions(kDot11RogueApSurveyRefreshPairs);
AW_MAP_PRIORITY NvOptionList rogueApModeOptions(kRogueApModePairs);
AW_MAP_PRIORITY NvOptionList ftpCommandOptions(kFtpCommandPairs);
AW_MAP_PRIORITY NvOptionList ftpUpgradeSettingCommandOptions(kFtpUpgradeSettingCommandPairs);
AW_MAP_PRIORITY NvOptionList deviceRestartOptions(kDeviceRestartPairs);
AW_MAP_PRIORITY NvOptionList deviceFactoryDefaultOptions(kDeviceFactoryDefaultPairs);
AW_MAP_PRIORITY NvOptionList deviceSettingApplyOptions(kDeviceSettingApplyPairs);
AW_MAP_PRIORITY NvOptionList dot11ApModeOptions(kDot11ApModePairs);
AW_MAP_PRIORITY NvOptionList dot11SsidBroadcastOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11ApMode2Options(kDot11ApMode2Pairs);
AW_MAP_PRIORITY NvOptionList dot11AuthenticationOptions(kDot11AuthenticationPairs);
AW_MAP_PRIORITY NvOptionList dot11EncryptionOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11KeyIndexOptions(kDot11KeyIndexCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11CipherTypeOptions(kDot11CipherTypeCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11KeyEntryMethodOptions(kDot11KeyEntryMethod2Pairs);
AW_MAP_PRIORITY NvOptionList dot11SiteSurveyRefreshOptions(kDot11SiteSurveyRefreshPairs);
AW_MAP_PRIORITY NvOptionList dot11SiteSurveyWirelessModeOptions(kDot11SiteSurveyWirelessModePairs);
AW_MAP_PRIORITY NvOptionList dot11AccountingStatusOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11MultioverwdsconsistentOptions(kDot11MultioverwdsconsistentPairs);
AW_MAP_PRIORITY NvOptionList dot11WifiModeOptions(kDot11WifiModePairs);
AW_MAP_PRIORITY NvOptionList dot11ChannelWidthOptions(kDot11ChannelWidthPairs);
AW_MAP_PRIORITY NvOptionList dot11SecStatusOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11RadioWaveOptions(kDot11RadioWaveCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11WifiModeAOptions(kDot11WifiModeAPairs);
AW_MAP_PRIORITY NvOptionList dot11WifiModeGOptions(kDot11WifiModeGPairs);
AW_MAP_PRIORITY NvOptionList dot11TransmitPower2Options(kDot11TransmitPower2Pairs);
AW_MAP_PRIORITY NvOptionList dot11Wmm2Options(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11ShortGIOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11LoadBalanceOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11IgmpsnoopingOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11LinkIntegrateOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11NetworkUtilizationOptions(kDot11NetworkUtilizationPairs);
AW_MAP_PRIORITY NvOptionList dot11LoadBalance2Options(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11EthernetLinkStatusOptions(kDot11EthernetLinkStatusPairs);
AW_MAP_PRIORITY NvOptionList dot11InternalStationConnectionOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11EthernetToWlanAccessOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11InternalStationConnectionBetweenIfOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11MacAccessControlOptions(kDot3MacAccessControlPairs);
AW_MAP_PRIORITY NvOptionList dot11MssidStateOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11MssIndividualStateOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11MssidSuppressOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11MssidAuthenticationOptions(kDot11AuthenticationPairs);
AW_MAP_PRIORITY NvOptionList dot11MssidEncryptionOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11MssidWepKeyIndexOptions(kDot11KeyIndexCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11MssidCipherTypeOptions(kDot11CipherTypeCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11MssidKeyTypeOptions(kDot11MssidKeyTypePairs);
AW_MAP_PRIORITY NvOptionList dot11MssidWMMOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11MssidAccountingStatusOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11RogueApSurveyRefresh2Options(kDot11RogueApSurveyRefreshPairs);
AW_MAP_PRIORITY NvOptionList dot11RogueApSurveyModeOptions(kDot11RogueApSurveyModePairs);
AW_MAP_PRIORITY NvOptionList dot11RogueApSurveyTypeOptions(kDot11RogueApSurveyTypePairs);
AW_MAP_PRIORITY NvOptionList dot11RogueApSurveyStatusOptions(kDot11RogueApSurveyStatusPairs);
AW_MAP_PRIORITY NvOptionList schedulingStatusOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList schedulingAllDayOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList schedulingWirelessOptions(kDot11RadioWaveCfgPairs);
AW_MAP_PRIORITY NvOptionList schedulingNodeStatusOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList lanIfGetIpAddressFromOptions(kLanIfGetIpAddressFromPairs);
AW_MAP_PRIORITY NvOptionList dynamicIpFunctionOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList refreshCurrentListOptions(kDot11RogueApSurveyRefreshPairs);
AW_MAP_PRIORITY NvOptionList managerIpAddressStatusOptions(kManagerIpAddressStatusPairs);
AW_MAP_PRIORITY NvOptionList adminAPwithWlanOptions(kAdminAPwithWlanPairs);
AW_MAP_PRIORITY NvOptionList telnetOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList sshOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList timeoutOptions(kTimeoutCfgPairs);
AW_MAP_PRIORITY NvOptionList pingcontrolOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList sntpTimeZoneIndexOptions(kSntpTimeZones);
AW_MAP_PRIORITY NvOptionList sntpDayLightSavingOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList sntpIntervalOptions(kSntpIntervalPairs);
AW_MAP_PRIORITY NvOptionList sntpStatusOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList sntpDstStartMonthOptions(kSntpDstStartMonthPairs);
AW_MAP_PRIORITY NvOptionList sntpDstStartWeekOptions(kSntpDstStartWeekPairs);
AW_MAP_PRIORITY NvOptionList sntpDstStartDayOfWeekOptions(kSntpDstStartDayOfWeekPairs);
AW_MAP_PRIORITY NvOptionList sntpDstStartTimeOptions(kSntpDstStartTimePairs);
AW_MAP_PRIORITY NvOptionList sntpOffSetOptions(kSntpOffSetPairs);
AW_MAP_PRIORITY NvOptionList ifGetIpAddressFromOptions(kIfGetIpAddressFromPairs);
AW_MAP_PRIORITY NvOptionList dot11Encryption2Options(kDot11Encryption2Pairs);
AW_MAP_PRIORITY NvOptionList dot11WdsRefreshOptions(kDot11WdsRefreshPairs);
AW_MAP_PRIORITY NvOptionList dot11WdsAuthenticationOptions(kDot11WdsAuthenticationPairs);
AW_MAP_PRIORITY NvOptionList dot11ClientInformationRefreshOptions(kDot11WdsRefreshPairs);
AW_MAP_PRIORITY NvOptionList dot11ClientBandOptions(kDot11ClientBandPairs);
AW_MAP_PRIORITY NvOptionList dot11ClientAuthenticationOptions(kDot11ClientAuthenticationPairs);
AW_MAP_PRIORITY NvOptionList dot11ClientPsmOptions(kDot11RadioWaveCfgPairs);
AW_MAP_PRIORITY NvOptionList dot3ClearOptions(kDot3ClearPairs);
AW_MAP_PRIORITY NvOptionList dot11ClearOptions(kDot3ClearPairs);
AW_MAP_PRIORITY NvOptionList systemLogSystemLevelOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList systemLogWirelessLevelOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList systemLogNoticeLevelOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList systemLogGetLogOptions(kDot11WdsRefreshPairs);
AW_MAP_PRIORITY NvOptionList systemLogRemoteLogStateOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList systemLogClearLocalLogOptions(kDot3ClearPairs);
AW_MAP_PRIORITY NvOptionList smtpStatusOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList discardChangesOptions(kDiscardChangesPairs);
AW_MAP_PRIORITY NvOptionList dot11VlanStatusOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11VlanModeOptions(kDot11VlanModePairs);
AW_MAP_PRIORITY NvOptionList dot11PvidAutoAssignStatusOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11GroupVlanListOptions(kDot11GroupVlanListPairs);
AW_MAP_PRIORITY NvOptionList dot11PortListRefreshOptions(kDot11RogueApSurveyRefreshPairs);
AW_MAP_PRIORITY NvOptionList dot11QosStatusOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11QosRulesStateOptions(kDot11AutoChannelScanCfgPairs);
AW_MAP_PRIORITY NvOptionList dot11QosRulesPriorityOptions(kDot11QosRulesPriorityPairs);
AW_MAP_PRIORITY NvOptionList dot11QosRulesProtocolTypeOptions(kDot11QosRulesProtocolTypePairs);

namespace Info {
AW_MAP_PRIORITY NvOptionList dot11ClientBand(kInfoClientBandPairs);
AW_MAP_PRIORITY NvOptionList dot11ClientAuthentication(kInfoClientAuthenticationPairs);
AW_MAP_PRIORITY NvOptionList dot11ClientPsm(kDot11RadioWaveCfgPairs);   // 0 "Off", 1 "On"
AW_MAP_PRIORITY NvOptionList dot11Authentication(kInfoAuthenticationPairs);
AW_MAP_PRIORITY NvOptionList dot11WifiMode(kInfoWifiModePairs);
AW_MAP_PRIORITY NvOptionList apModeNumber(kInfoApModeNumberPairs);
} // namespace Info

} // namespace TrxMaps
