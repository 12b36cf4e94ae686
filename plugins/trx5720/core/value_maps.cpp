/*
 * Pairs the numbers of the model's settings and status values with their labels. Pair tables
 * private to this unit feed global NvOptionList objects, most of them directly in TrxMaps and a
 * few in TrxMaps::Info, where the basic-configuration read turns labels back into numbers. The
 * lists carry an init priority, so they are constructed ahead of globals without one, in the order
 * written here. The tables carry none and have to stay constant-initialised: one filled at run
 * time would still be zeroed when its list is constructed from it.
 */
#include "plugins/trx5720/core/value_maps.h"

#include "plugins/shell/option_pairs.h"
#include "plugins/shell/time_zones.h"

// The maps are built before, and destroyed after, the module object whose
// requests and windows point to them.
#define AW_MAP_PRIORITY __attribute__((init_priority(1000)))

namespace TrxMaps {

namespace {

// The pair tables (value, label) in the order a selector lists them, each
// ended by kOptionEnd; maps with the same pairs share a table. The tables
// other models have too are the shell's (OptionPairs).
const OptionPair kDot11BandPairs[] = {
    {0, "2.4GHz"},
    {1, "5GHz"},
    kOptionEnd,
};
// A command rather than a lasting state: 1 asks for the action and 0 asks for nothing. The labels
// are lower case, as in the shell's separate "Lower" tables.
const OptionPair kDeviceSettingApplyPairs[] = {
    {0, "nothing"},
    {1, "apply"},
    kOptionEnd,
};
// The order is the selector's, not the numbers': 5 stands before 4. Sorting the rows by value
// would change what the user sees.
const OptionPair kDot11ApModePairs[] = {
    {1, "Access Point"},
    {2, "WDS with AP"},
    {3, "WDS"},
    {5, "Universal Repeater"},
    {4, "Wireless Client"},
    kOptionEnd,
};
// Same labels in the same order as kDot11ApModePairs, but 4 and 5 trade places: here 4 is
// "Universal Repeater", there it is "Wireless Client". A number from one table must not be looked
// up in the other.
const OptionPair kDot11ApMode2Pairs[] = {
    {1, "Access Point"},
    {2, "WDS with AP"},
    {3, "WDS"},
    {4, "Universal Repeater"},
    {5, "Wireless Client"},
    kOptionEnd,
};
// The numbers are sums of one bit per standard: 2 for 802.11b, 4 for 802.11g and 8 for 802.11n. So
// 12 is 8 + 4, n with g, and 14 is 8 + 4 + 2, all three. The sum 10, b with n but without g, has
// no entry.
const OptionPair kDot11WifiModePairs[] = {
    {2, "802.11b Only"},
    {4, "802.11g Only"},
    {6, "Mixed 802.11g and 802.11b"},
    {8, "802.11n Only"},
    {12, "Mixed 802.11n and 802.11g"},
    {14, "Mixed 802.11n, 802.11g and 802.11b"},
    kOptionEnd,
};
// Numbering starts at 1, so a value of 0 has no label here.
const OptionPair kDot11ChannelWidthPairs[] = {
    {1, "20 MHz"},
    {2, "Auto 20/40 MHz"},
    kOptionEnd,
};
// Numbered like kInfoWifiModePairs, not as the bit sums of kDot11WifiModePairs: 6 is b/g/n, 3 is
// b/g and 2 is n alone, while 2 in the bit table means 802.11b only.
const OptionPair kDot11WifiModeAPairs[] = {
    {6, "Mixed 802.11n,802.11g and 802.11b"},
    {3, "Mixed 802.11g and 802.11b"},
    {2, "802.11n Only"},
    kOptionEnd,
};
// The 802.11a modes, again with the numbers of kInfoWifiModePairs. "802.11n Only" is 8 here and 2
// in kDot11WifiModeAPairs, so the label alone does not give the number without knowing which table
// applies.
const OptionPair kDot11WifiModeGPairs[] = {
    {9, "Mixed 802.11n, 802.11a"},
    {8, "802.11n Only"},
    {7, "802.11a only"},
    kOptionEnd,
};
// Each step up in the number halves the power: 1 is 100 %, 3 is 100 / 2 / 2 = 25 %. A larger
// number therefore means a weaker signal.
const OptionPair kDot11TransmitPower2Pairs[] = {
    {1, "100 %"},
    {2, "50 %"},
    {3, "25 %"},
    {4, "12.5 %"},
    kOptionEnd,
};
// The number counts tenths, so the percentage is ten times the value: 7 is "70 %". Valid values
// run from 0 to 10.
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
// Down is 0 and up is 1 here, whereas kDot11RogueApSurveyStatusPairs uses 1 for down and 2 for up.
// The value 1 means opposite things in the two tables.
const OptionPair kDot11EthernetLinkStatusPairs[] = {
    {0, "Link-Down"},
    {1, "Link-Up"},
    kOptionEnd,
};
// A plain enumeration, not bits: 3 is 11n, not 11b together with 11g.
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
// "Up" comes first although its number is the larger, because the row order is the order of the
// list.
const OptionPair kDot11RogueApSurveyStatusPairs[] = {
    {2, "Up"},
    {1, "Down"},
    kOptionEnd,
};
// The values combine like two bits: 1 for the VLAN ID, 2 for the IP address, and 3 = 1 + 2 for
// both.
const OptionPair kManagerIpAddressStatusPairs[] = {
    {0, "Disable"},
    {1, "VLANID"},
    {2, "IP"},
    {3, "Both"},
    kOptionEnd,
};
// The number is a position, not a count of days: 2 means 3 days and 3 means 7 days.
const OptionPair kSntpIntervalPairs[] = {
    {1, "1 Day"},
    {2, "3 Days"},
    {3, "7 Days"},
    kOptionEnd,
};
// Months count from 1, unlike tm_mon of the C library, which counts from 0: March is 3 here and 2
// there.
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
// Counts from 1 up to 5. A weekday need not occur five times in a month; a 28-day February has
// exactly four of each.
const OptionPair kSntpDstStartWeekPairs[] = {
    {1, "1st"},
    {2, "2nd"},
    {3, "3rd"},
    {4, "4th"},
    {5, "5th"},
    kOptionEnd,
};
// Counts from 0 at Sunday, as tm_wday does, although the month and week tables beside it count
// from 1.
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
// The number is the hour on a 24-hour clock, so 0 is "12 am", 12 is "12 pm" and 15 is "3 pm".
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
// The number is an index, not an amount of time. Values 0 to 3 climb from -2:00 in half hours; 4
// to 7 climb from +0:30. There is no entry for 0:00, so the step from 3 to 4 is a whole hour.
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
// The value 5 is not used, and Enterprise comes before Personal in each WPA pair.
// kDot11ClientAuthenticationPairs orders them the other way round: 7 is "WPA2-Personal" here but
// "WPA2-Enterprise" there.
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
// Has no gap in its numbers and, at 3, an entry that covers open system and shared key together;
// in the WDS table 3 is "WPA-Enterprise".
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
const OptionPair kDot11GroupVlanListPairs[] = {
    {0, "none"},
    {1, "tag"},
    {2, "untag"},
    kOptionEnd,
};
// The smaller the number, the higher the priority: voice is 0 and background is 3. The rows run
// from the lowest priority to the highest.
const OptionPair kDot11QosRulesPriorityPairs[] = {
    {3, "Background(BK)"},
    {2, "Best Effort(BE)"},
    {1, "Video(VI)"},
    {0, "Voice(VO)"},
    kOptionEnd,
};
// These are the table's own numbers, not IP protocol numbers: TCP is 1 here and 6 in an IP header,
// where 1 is ICMP. "Both" means TCP and UDP, while "Any" is a separate value, 0.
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

} // namespace

// Lists that share a table are still separate objects, so code can refer to each setting by its
// own name. An edit to a shared table, though, reaches every list built from it.
AW_MAP_PRIORITY NvOptionList dot11AutoChannelScanCfgOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11AutoChannelScanOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11KeyEntryMethod2Options(OptionPairs::kKeyEntryMethod);
AW_MAP_PRIORITY NvOptionList dot3MacAccessControlOptions(OptionPairs::kAccessControl);
AW_MAP_PRIORITY NvOptionList dot11BandOptions(kDot11BandPairs);
AW_MAP_PRIORITY NvOptionList networkAccessProtectionOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList telnetCfgOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList timeoutCfgOptions(OptionPairs::kTimeout);
// Built from a table of its own, while dot11AuthenticationOptions uses kAuthentication. The
// encryption, key index and cipher lists with the Cfg name share their tables with their
// counterparts.
AW_MAP_PRIORITY NvOptionList dot11AuthenticationCfgOptions(OptionPairs::kFileAuthentication);
AW_MAP_PRIORITY NvOptionList dot11EncryptionCfgOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11KeyIndexCfgOptions(OptionPairs::kKeyIndex);
AW_MAP_PRIORITY NvOptionList dot11CipherTypeCfgOptions(OptionPairs::kCipherType);
AW_MAP_PRIORITY NvOptionList dot11KeyEntryMethodCfgOptions(OptionPairs::kKeyEntryMethod);
AW_MAP_PRIORITY NvOptionList dot11SsidBroadcastCfgOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11RadioWaveCfgOptions(OptionPairs::kOffOn);
AW_MAP_PRIORITY NvOptionList sshCfgOptions(OptionPairs::kDisableEnable);
// Uses the lower-case refresh table, as do the other lists built from kLowerNothingRefresh;
// dot11SiteSurveyRefreshOptions takes kNothingRefresh instead.
AW_MAP_PRIORITY NvOptionList dot11RogueApSurveyRefreshOptions(OptionPairs::kLowerNothingRefresh);
AW_MAP_PRIORITY NvOptionList rogueApModeOptions(OptionPairs::kRogueMode);
AW_MAP_PRIORITY NvOptionList ftpCommandOptions(OptionPairs::kFtpCommand);
AW_MAP_PRIORITY NvOptionList ftpUpgradeSettingCommandOptions(OptionPairs::kUpgradeCommand);
AW_MAP_PRIORITY NvOptionList deviceRestartOptions(OptionPairs::kNothingReboot);
AW_MAP_PRIORITY NvOptionList deviceFactoryDefaultOptions(OptionPairs::kNothingReset);
AW_MAP_PRIORITY NvOptionList deviceSettingApplyOptions(kDeviceSettingApplyPairs);
AW_MAP_PRIORITY NvOptionList dot11ApModeOptions(kDot11ApModePairs);
AW_MAP_PRIORITY NvOptionList dot11SsidBroadcastOptions(OptionPairs::kDisableEnable);
// Not interchangeable with dot11ApModeOptions: the two tables give 4 and 5 opposite meanings.
AW_MAP_PRIORITY NvOptionList dot11ApMode2Options(kDot11ApMode2Pairs);
AW_MAP_PRIORITY NvOptionList dot11AuthenticationOptions(OptionPairs::kAuthentication);
AW_MAP_PRIORITY NvOptionList dot11EncryptionOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11KeyIndexOptions(OptionPairs::kKeyIndex);
AW_MAP_PRIORITY NvOptionList dot11CipherTypeOptions(OptionPairs::kCipherType);
AW_MAP_PRIORITY NvOptionList dot11KeyEntryMethodOptions(OptionPairs::kKeyEntryMethod);
AW_MAP_PRIORITY NvOptionList dot11SiteSurveyRefreshOptions(OptionPairs::kNothingRefresh);
AW_MAP_PRIORITY NvOptionList dot11SiteSurveyWirelessModeOptions(OptionPairs::kSiteSurveyMode);
AW_MAP_PRIORITY NvOptionList dot11AccountingStatusOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11MultioverwdsconsistentOptions(OptionPairs::kNothingConsistent);
AW_MAP_PRIORITY NvOptionList dot11WifiModeOptions(kDot11WifiModePairs);
AW_MAP_PRIORITY NvOptionList dot11ChannelWidthOptions(kDot11ChannelWidthPairs);
AW_MAP_PRIORITY NvOptionList dot11SecStatusOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11RadioWaveOptions(OptionPairs::kOffOn);
AW_MAP_PRIORITY NvOptionList dot11WifiModeAOptions(kDot11WifiModeAPairs);
AW_MAP_PRIORITY NvOptionList dot11WifiModeGOptions(kDot11WifiModeGPairs);
AW_MAP_PRIORITY NvOptionList dot11TransmitPower2Options(kDot11TransmitPower2Pairs);
AW_MAP_PRIORITY NvOptionList dot11Wmm2Options(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11ShortGIOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11LoadBalanceOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11IgmpsnoopingOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11LinkIntegrateOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11NetworkUtilizationOptions(kDot11NetworkUtilizationPairs);
AW_MAP_PRIORITY NvOptionList dot11LoadBalance2Options(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11EthernetLinkStatusOptions(kDot11EthernetLinkStatusPairs);
AW_MAP_PRIORITY NvOptionList dot11InternalStationConnectionOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11EthernetToWlanAccessOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11InternalStationConnectionBetweenIfOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11MacAccessControlOptions(OptionPairs::kAccessControl);
AW_MAP_PRIORITY NvOptionList dot11MssidStateOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11MssIndividualStateOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11MssidSuppressOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11MssidAuthenticationOptions(OptionPairs::kAuthentication);
AW_MAP_PRIORITY NvOptionList dot11MssidEncryptionOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11MssidWepKeyIndexOptions(OptionPairs::kKeyIndex);
AW_MAP_PRIORITY NvOptionList dot11MssidCipherTypeOptions(OptionPairs::kCipherType);
AW_MAP_PRIORITY NvOptionList dot11MssidKeyTypeOptions(OptionPairs::kMssidKeyType);
AW_MAP_PRIORITY NvOptionList dot11MssidWMMOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11MssidAccountingStatusOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11RogueApSurveyRefresh2Options(OptionPairs::kLowerNothingRefresh);
AW_MAP_PRIORITY NvOptionList dot11RogueApSurveyModeOptions(kDot11RogueApSurveyModePairs);
AW_MAP_PRIORITY NvOptionList dot11RogueApSurveyTypeOptions(kDot11RogueApSurveyTypePairs);
AW_MAP_PRIORITY NvOptionList dot11RogueApSurveyStatusOptions(kDot11RogueApSurveyStatusPairs);
AW_MAP_PRIORITY NvOptionList schedulingStatusOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList schedulingAllDayOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList schedulingWirelessOptions(OptionPairs::kOffOn);
AW_MAP_PRIORITY NvOptionList schedulingNodeStatusOptions(OptionPairs::kDisableEnable);
// Takes a different table from ifGetIpAddressFromOptions, which uses kManualDynamic, despite the
// similar names.
AW_MAP_PRIORITY NvOptionList lanIfGetIpAddressFromOptions(OptionPairs::kLanAddressSource);
AW_MAP_PRIORITY NvOptionList dynamicIpFunctionOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList refreshCurrentListOptions(OptionPairs::kLowerNothingRefresh);
AW_MAP_PRIORITY NvOptionList managerIpAddressStatusOptions(kManagerIpAddressStatusPairs);
AW_MAP_PRIORITY NvOptionList adminAPwithWlanOptions(OptionPairs::kLowerDisableEnable);
AW_MAP_PRIORITY NvOptionList telnetOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList sshOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList timeoutOptions(OptionPairs::kTimeout);
AW_MAP_PRIORITY NvOptionList pingcontrolOptions(OptionPairs::kDisableEnable);
// The time zones come from a table of the shell, not from one defined above.
AW_MAP_PRIORITY NvOptionList sntpTimeZoneIndexOptions(kSntpTimeZones);
AW_MAP_PRIORITY NvOptionList sntpDayLightSavingOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList sntpIntervalOptions(kSntpIntervalPairs);
AW_MAP_PRIORITY NvOptionList sntpStatusOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList sntpDstStartMonthOptions(kSntpDstStartMonthPairs);
AW_MAP_PRIORITY NvOptionList sntpDstStartWeekOptions(kSntpDstStartWeekPairs);
AW_MAP_PRIORITY NvOptionList sntpDstStartDayOfWeekOptions(kSntpDstStartDayOfWeekPairs);
AW_MAP_PRIORITY NvOptionList sntpDstStartTimeOptions(kSntpDstStartTimePairs);
AW_MAP_PRIORITY NvOptionList sntpOffSetOptions(kSntpOffSetPairs);
AW_MAP_PRIORITY NvOptionList ifGetIpAddressFromOptions(OptionPairs::kManualDynamic);
// Uses kDisabledEnabled, a separate table from the kDisableEnable behind dot11EncryptionOptions.
AW_MAP_PRIORITY NvOptionList dot11Encryption2Options(OptionPairs::kDisabledEnabled);
AW_MAP_PRIORITY NvOptionList dot11WdsRefreshOptions(OptionPairs::kNothingGet);
AW_MAP_PRIORITY NvOptionList dot11WdsAuthenticationOptions(kDot11WdsAuthenticationPairs);
AW_MAP_PRIORITY NvOptionList dot11ClientInformationRefreshOptions(OptionPairs::kNothingGet);
AW_MAP_PRIORITY NvOptionList dot11ClientBandOptions(OptionPairs::kClientBandLetters);
AW_MAP_PRIORITY NvOptionList dot11ClientAuthenticationOptions(kDot11ClientAuthenticationPairs);
AW_MAP_PRIORITY NvOptionList dot11ClientPsmOptions(OptionPairs::kOffOn);
AW_MAP_PRIORITY NvOptionList dot3ClearOptions(OptionPairs::kNothingClear);
AW_MAP_PRIORITY NvOptionList dot11ClearOptions(OptionPairs::kNothingClear);
AW_MAP_PRIORITY NvOptionList systemLogSystemLevelOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList systemLogWirelessLevelOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList systemLogNoticeLevelOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList systemLogGetLogOptions(OptionPairs::kNothingGet);
AW_MAP_PRIORITY NvOptionList systemLogRemoteLogStateOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList systemLogClearLocalLogOptions(OptionPairs::kNothingClear);
AW_MAP_PRIORITY NvOptionList smtpStatusOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList discardChangesOptions(OptionPairs::kNothingDiscard);
AW_MAP_PRIORITY NvOptionList dot11VlanStatusOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11VlanModeOptions(OptionPairs::kStaticDynamic);
AW_MAP_PRIORITY NvOptionList dot11PvidAutoAssignStatusOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11GroupVlanListOptions(kDot11GroupVlanListPairs);
AW_MAP_PRIORITY NvOptionList dot11PortListRefreshOptions(OptionPairs::kLowerNothingRefresh);
AW_MAP_PRIORITY NvOptionList dot11QosStatusOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11QosRulesStateOptions(OptionPairs::kDisableEnable);
AW_MAP_PRIORITY NvOptionList dot11QosRulesPriorityOptions(kDot11QosRulesPriorityPairs);
AW_MAP_PRIORITY NvOptionList dot11QosRulesProtocolTypeOptions(kDot11QosRulesProtocolTypePairs);

namespace Info {
// The lists in Info have their own names and mostly their own tables, so a client band or
// authentication value must be looked up in the list that belongs to the read it came from.
AW_MAP_PRIORITY NvOptionList dot11ClientBand(OptionPairs::kInfoClientBand);
AW_MAP_PRIORITY NvOptionList dot11ClientAuthentication(OptionPairs::kInfoClientAuthentication);
AW_MAP_PRIORITY NvOptionList dot11ClientPsm(OptionPairs::kOffOn);   // 0 "Off", 1 "On"
// DeliverBasic looks up the received authentication label here to fill authenticationNumber, so
// the labels in this table have to match the ones the answer carries.
AW_MAP_PRIORITY NvOptionList dot11Authentication(OptionPairs::kInfoAuthentication);
// The label "802.11n" stands at both 2 and 8 in this table, so a lookup by label cannot tell those
// two modes apart; the number can.
AW_MAP_PRIORITY NvOptionList dot11WifiMode(kInfoWifiModePairs);
// Used by DeliverBasic to fill apModeNumber from the text of the AP mode variable.
AW_MAP_PRIORITY NvOptionList apModeNumber(OptionPairs::kInfoApMode);
} // namespace Info

} // namespace TrxMaps

// The macros above belong to this file only.
#undef AW_MAP_PRIORITY
