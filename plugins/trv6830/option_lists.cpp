/*
 * Defines the option lists that pair the numbers of MIB objects with their labels. Each list is a
 * global object made from a pair set: one of the shell's sets, the time zones, or one of the four
 * sets kept here. Namespaces group the lists, and one name may occur in several of them with equal
 * or different pairs, so the namespace matters when choosing a list. The MIB tables refer to a
 * list by its address, so the objects must stay where they are while a table is in use.
 */
#include "plugins/trv6830/option_lists.h"

#include "plugins/shell/option_pairs.h"
#include "plugins/shell/time_zones.h"

// The lists are built before, and destroyed after, the module object whose
// requests and windows point to them.
#define AW_LIST_PRIORITY __attribute__((init_priority(1000)))

namespace {

// The pair sets (number, label) of this model alone, each ended by
// kOptionEnd; lists with the same pairs share one set. The sets other
// models have too are the shell's (OptionPairs).
const OptionPair kPerformanceDot11Preamble[] = {
    {0, "Long only"},
    {1, "Short and Long"},
    kOptionEnd,
};
// The numbers start at 1 and "Disable" is 4, so a test for zero does not tell that the mode is
// off. The array index is not the number either: 4 stands at index 3.
const OptionPair kPerformanceDot11SuperMode[] = {
    {1, "Enable without Turbo"},
    {2, "Enable with Static Turbo"},
    {3, "Enable with Dynamic Turbo"},
    {4, "Disable"},
    kOptionEnd,
};
// The access point modes, then the two in which the radio joins another
// access point (a build that offers them).
const OptionPair kWirelessDot11ApModeRepeating[] = {
    {1, "Access Point"},
    {2, "WDS with AP"},
    {3, "WDS"},
    {4, "AP Repeater"},
    {5, "AP Client"},
    kOptionEnd,
};
// After 0 for "Auto", each speed takes two numbers, full duplex first: 1 and 2 are 100m, 3 and 4
// are 10m.
const OptionPair kLanLanIfEthPortType[] = {
    {0, "Auto"},
    {1, "100m FullDuplex"},
    {2, "100m HalfDuplex"},
    {3, "10m FullDuplex"},
    {4, "10m HalfDuplex"},
    kOptionEnd,
};

} // namespace

namespace Trv6830Lists {

namespace Wireless {
// The attribute counts per object, so a new list needs the macro too. Without it the list gets the
// default priority, which comes after 1000, and its order against the globals of other files is
// unspecified. Lower numbers are built first; lists of equal priority in this file are built in
// the order written.
NvOptionList Dot11SsidBroadcast AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11ApMode AW_LIST_PRIORITY(OptionPairs::kApMode);
// A list of its own, because Dot11ApMode also labels the AP mode rows of basicConfig in
// mib_tables.cpp; adding the two joining modes there would change the labels of those rows as
// well.
NvOptionList Dot11ApModeRepeating AW_LIST_PRIORITY(kWirelessDot11ApModeRepeating);
NvOptionList Dot11AutoChannelScan AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
// Shares its pairs with Dot11MssidAuthentication below, but File::Dot11Authentication and
// Query::BasicDot11Authentication have other sets, so a label from this list need not exist in
// those.
NvOptionList Dot11Authentication AW_LIST_PRIORITY(OptionPairs::kAuthentication);
NvOptionList Dot11Encryption AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11KeyIndex AW_LIST_PRIORITY(OptionPairs::kKeyIndex);
NvOptionList Dot11CipherType AW_LIST_PRIORITY(OptionPairs::kCipherType);
NvOptionList Dot11KeyEntryMethod AW_LIST_PRIORITY(OptionPairs::kKeyEntryMethod);
NvOptionList Dot11KeyWepType AW_LIST_PRIORITY(OptionPairs::kStaticDynamic);
NvOptionList Dot11SiteSurveyRefreshaAndDot11SiteSurveyRefreshg AW_LIST_PRIORITY(OptionPairs::kNothingRefresh);
NvOptionList Dot11SiteSurveyWirelessMode AW_LIST_PRIORITY(OptionPairs::kSiteSurveyMode);
NvOptionList Dot11AccountingStatus AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11MssidAuthentication AW_LIST_PRIORITY(OptionPairs::kAuthentication);
NvOptionList Dot11MssidEncryption AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11Multioverwdsconsistent AW_LIST_PRIORITY(OptionPairs::kNothingConsistent);
NvOptionList Dot11SecActStatusAndDot11SecRADIUSStatus AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
} // namespace Wireless

namespace MultiSsid {
NvOptionList Dot11MssidState AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11VlanState AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11MssIndividualState AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11MssidSuppress AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11MssidWepKeyIndex AW_LIST_PRIORITY(OptionPairs::kKeyIndex);
NvOptionList Dot11MssidCipherType AW_LIST_PRIORITY(OptionPairs::kCipherType);
NvOptionList Dot11MssidKeyType AW_LIST_PRIORITY(OptionPairs::kMssidKeyType);
NvOptionList Dot11MssidWMM AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11MssidAccountingStatus AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11MssidDynamicVlan AW_LIST_PRIORITY(OptionPairs::kManualDynamic);
NvOptionList Dot11MssidEthNoTag AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11MssidPriorityBySsid AW_LIST_PRIORITY(OptionPairs::kPriority);
NvOptionList Dot11PrioritySsidState AW_LIST_PRIORITY(OptionPairs::kLowerDisabledEnabled);
} // namespace MultiSsid

namespace Performance {
NvOptionList Dot11TransmitPower AW_LIST_PRIORITY(OptionPairs::kTransmitPower);
// File::Dot11RadioWave uses kOffOn instead, so a label taken from one of the two lists should not
// be looked up in the other.
NvOptionList Dot11RadioWave AW_LIST_PRIORITY(OptionPairs::kUpperOffOn);
NvOptionList Dot11Wmm AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
// The two wifi mode lists have different pair sets, so a number has to be labelled with the list
// of the radio it belongs to.
NvOptionList Dot11WifiModeA AW_LIST_PRIORITY(OptionPairs::kWifiModeA);
NvOptionList Dot11WifiModeG AW_LIST_PRIORITY(OptionPairs::kWifiModeG);
NvOptionList Dot11Preamble AW_LIST_PRIORITY(kPerformanceDot11Preamble);
NvOptionList Dot11Antenna AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11AntennaSides AW_LIST_PRIORITY(OptionPairs::kAntennaSides);
NvOptionList Dot11SuperMode AW_LIST_PRIORITY(kPerformanceDot11SuperMode);
NvOptionList Dot11DataRateControl AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11DataRateSetDefault AW_LIST_PRIORITY(OptionPairs::kNothingSet);
NvOptionList Dot11IgmpSnooping AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
} // namespace Performance

namespace Grouping {
NvOptionList Dot11LoadBalance AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
} // namespace Grouping

namespace Rogue {
NvOptionList Dot11RogueApSurveyRefresh AW_LIST_PRIORITY(OptionPairs::kLowerNothingRefresh);
NvOptionList Security AW_LIST_PRIORITY(OptionPairs::kRogueSecurity);
NvOptionList Mode AW_LIST_PRIORITY(OptionPairs::kRogueMode);
// Has the same pairs as Security but is a separate object, as ModeSecond is beside Mode. The
// rogueSurvey table in mib_tables.cpp points to Security and Mode.
NvOptionList SecuritySecond AW_LIST_PRIORITY(OptionPairs::kRogueSecurity);
NvOptionList ModeSecond AW_LIST_PRIORITY(OptionPairs::kRogueMode);
NvOptionList Dot11RogueApProtection AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
} // namespace Rogue

namespace Lan {
NvOptionList LanIfGetIpAddressFrom AW_LIST_PRIORITY(OptionPairs::kLanAddressSource);
NvOptionList LanIfEthPortType AW_LIST_PRIORITY(kLanLanIfEthPortType);
} // namespace Lan

namespace Admin {
NvOptionList ManagerIpAddressStatus AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Telnet AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Ssh AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Timeout AW_LIST_PRIORITY(OptionPairs::kTimeout);
NvOptionList Pingcontrol AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList AdminAPwithWlan AW_LIST_PRIORITY(OptionPairs::kLowerDisableEnable);
NvOptionList ManagerVLANIDStatus AW_LIST_PRIORITY(OptionPairs::kLowerDisableEnable);
} // namespace Admin

namespace Dhcp {
NvOptionList DynamicIPFunction AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList DynamicStatus AW_LIST_PRIORITY(OptionPairs::kUpperOffOn);
NvOptionList Status AW_LIST_PRIORITY(OptionPairs::kUpperOffOn);
} // namespace Dhcp

namespace Filter {
NvOptionList Dot11InternalStationConnection AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11EthernetToWlanAccess AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11InternalStationConnectionBetweenIf AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
// The three access control lists share one set, so a change to kAccessControl reaches all of them,
// while the connection switches above stay with kDisableEnable.
NvOptionList Dot3MacAccessControl AW_LIST_PRIORITY(OptionPairs::kAccessControl);
NvOptionList Dot11MacAccessControl AW_LIST_PRIORITY(OptionPairs::kAccessControl);
NvOptionList Dot11IpAccessControl AW_LIST_PRIORITY(OptionPairs::kAccessControl);
} // namespace Filter

namespace Transfer {
// Labels the ftpCommand row of ftpTransfer; the next list labels the one row of upgradeCommand.
// Their sets differ, so each command's number must be read with its own list.
NvOptionList FtpCommand AW_LIST_PRIORITY(OptionPairs::kFtpCommand);
NvOptionList FtpUpgradeSettingCommand AW_LIST_PRIORITY(OptionPairs::kUpgradeCommand);
} // namespace Transfer

namespace Sntp {
NvOptionList SntpDayLightSaving AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
// The one list here whose pairs come from neither OptionPairs nor a set defined above.
NvOptionList SntpTimeZoneIndex AW_LIST_PRIORITY(kSntpTimeZones);
} // namespace Sntp

namespace DeviceInfo {
NvOptionList IfGetIpAddressFrom AW_LIST_PRIORITY(OptionPairs::kManualDynamic);
// Wireless and File have a list of this name too, but with kDisableEnable; this one uses
// kDisabledEnabled.
NvOptionList Dot11Encryption AW_LIST_PRIORITY(OptionPairs::kDisabledEnabled);
} // namespace DeviceInfo

namespace Wds {
NvOptionList Dot11WdsRefresh AW_LIST_PRIORITY(OptionPairs::kNothingGet);
NvOptionList Dot11WdsBand AW_LIST_PRIORITY(OptionPairs::kWdsBand);
NvOptionList Dot11WdsAuthentication AW_LIST_PRIORITY(OptionPairs::kWdsAuthentication);
} // namespace Wds

namespace ClientPage {
// Query below repeats these four names. Refresh and Psm have equal pairs in both places, while
// band and authentication differ: kClientBandLetters and kAuthentication here, kInfoClientBand and
// kInfoClientAuthentication there. The client tables in mib_tables.cpp point to the Query lists.
NvOptionList Dot11ClientInformationRefresh AW_LIST_PRIORITY(OptionPairs::kNothingGet);
NvOptionList Dot11ClientBand AW_LIST_PRIORITY(OptionPairs::kClientBandLetters);
NvOptionList Dot11ClientAuthentication AW_LIST_PRIORITY(OptionPairs::kAuthentication);
NvOptionList Dot11ClientPsm AW_LIST_PRIORITY(OptionPairs::kOffOn);
} // namespace ClientPage

namespace Log {
NvOptionList SystemLogSystemLevel AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList SystemLogWirelessLevel AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList SystemLogNoticeLevel AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList SystemLogRemoteLogState AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
// This list and the next label commands, not settings; their rows stand in the logFetch and
// logClear tables, apart from logSettings.
NvOptionList SystemLogGetLog AW_LIST_PRIORITY(OptionPairs::kNothingGet);
NvOptionList SystemLogClearLocalLog AW_LIST_PRIORITY(OptionPairs::kNothingClear);
NvOptionList SmtpStatus AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
} // namespace Log

namespace Command {
NvOptionList DeviceRestart AW_LIST_PRIORITY(OptionPairs::kNothingReboot);
NvOptionList DeviceFactoryDefault AW_LIST_PRIORITY(OptionPairs::kNothingReset);
NvOptionList DiscardChanges AW_LIST_PRIORITY(OptionPairs::kNothingDiscard);
} // namespace Command

namespace File {
// The names here repeat lists of Admin, Wireless and Performance. Seven of the nine use the same
// pairs as their namesakes; Dot11RadioWave and Dot11Authentication do not, so exchanging those two
// for their namesakes would change the labels.
NvOptionList Telnet AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Timeout AW_LIST_PRIORITY(OptionPairs::kTimeout);
NvOptionList Dot11SsidBroadcast AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11RadioWave AW_LIST_PRIORITY(OptionPairs::kOffOn);
NvOptionList Dot11Authentication AW_LIST_PRIORITY(OptionPairs::kFileAuthentication);
NvOptionList Dot11Encryption AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11KeyIndex AW_LIST_PRIORITY(OptionPairs::kKeyIndex);
NvOptionList Dot11CipherType AW_LIST_PRIORITY(OptionPairs::kCipherType);
NvOptionList Dot11KeyEntryMethod AW_LIST_PRIORITY(OptionPairs::kKeyEntryMethod);
} // namespace File

namespace Query {
NvOptionList Dot11ClientInformationRefresh AW_LIST_PRIORITY(OptionPairs::kNothingGet);
NvOptionList Dot11ClientBand AW_LIST_PRIORITY(OptionPairs::kInfoClientBand);
NvOptionList Dot11ClientAuthentication AW_LIST_PRIORITY(OptionPairs::kInfoClientAuthentication);
NvOptionList Dot11ClientPsm AW_LIST_PRIORITY(OptionPairs::kOffOn);
NvOptionList BasicDot11Authentication AW_LIST_PRIORITY(OptionPairs::kInfoAuthentication);
// One list labels the wifi mode of both radios in basicConfig, where Performance has a separate
// list for each.
NvOptionList BasicDot11WifiMode AW_LIST_PRIORITY(OptionPairs::kInfoWifiMode);
NvOptionList BasicApMode AW_LIST_PRIORITY(OptionPairs::kInfoApMode);
} // namespace Query

} // namespace Trv6830Lists

// The macros above belong to this file only.
#undef AW_LIST_PRIORITY
