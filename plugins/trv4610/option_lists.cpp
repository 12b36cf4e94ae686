/*
 * Defines the option lists through which the plug-in turns device numbers into labels, in three
 * namespaces: Page, File and Info. Each list is built once, during static initialization, from a
 * pair set that is either shared through the shell's headers or defined here. Several lists may
 * use one set, yet each is an object of its own with its own address, which is what records such
 * as the Multi-SSID one store. The same name can occur in more than one namespace with different
 * labels, so callers have to choose the namespace that fits where the label is used.
 */
#include "plugins/trv4610/option_lists.h"

#include "plugins/shell/option_pairs.h"
#include "plugins/shell/time_zones.h"

// The lists are built before, and destroyed after, the module object whose
// requests and windows point to them.
#define AW_LIST_PRIORITY __attribute__((init_priority(1000)))

namespace {

// The pair sets (number, label) of this model alone, each ended by
// kOptionEnd; the sets other models have too are the shell's (OptionPairs).
const OptionPair kSuperMode[] = {
    {1, "Enable"},
    {4, "Disable"},
    kOptionEnd,
};
// These numbers run from 0 without a gap, so each equals its position in the table. That doesn't
// hold for kSuperMode, where position 0 stands for 1 and position 1 for 4.
const OptionPair kAntenna[] = {
    {0, "Diversity"},
    {1, "Left Antenna"},
    {2, "Right Antenna"},
    kOptionEnd,
};

} // namespace

namespace TrvLists {

namespace Page {
// Objects with a lower init_priority are constructed earlier, and those without the attribute come
// last, so a new list needs the macro too. Left out, the list could be constructed after an object
// in another file that already uses it. Within this file, lists of equal priority are constructed
// from top to bottom and destroyed in reverse. A new list also needs its extern declaration in the
// header before other files can use it.
NvOptionList Dot11SsidBroadcast AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11AutoChannelScan AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11Encryption AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11AccountingStatus AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11Wmm AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11DataRateControl AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11IgmpSnooping AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11LoadBalance AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11LinkIntegrate AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11InternalStationConnection AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11EthernetToWlanAccess AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11InternalStationConnectionBetweenIf AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
// Editing kDisableEnable changes the labels of all the lists built from it, in Page and in File.
// To reword a single setting, give its list another pair set instead.
NvOptionList Dot11MssidState AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11VlanState AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11MssIndividualState AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11MssidSuppress AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11MssidEncryption AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11MssidWMM AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11MssidAccountingStatus AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11MssidEthNoTag AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11SecActStatusAndRadiusStatus AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11RogueApProtection AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList ManagerIpAddressStatus AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Telnet AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Ssh AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Pingcontrol AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList SntpDayLightSaving AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList SystemLogSystemLevel AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList SystemLogWirelessLevel AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList SystemLogNoticeLevel AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList SystemLogRemoteLogState AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList SmtpStatus AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList DynamicIpFunction AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
// This list and the next three use other sets than the block above. Labels are matched without
// regard to case, so a set that differs only in capitals changes what is shown, while one with
// different words also changes which text is recognised.
NvOptionList AdminAPwithWlan AW_LIST_PRIORITY(OptionPairs::kLowerDisableEnable);
NvOptionList ManagerVLANIDStatus AW_LIST_PRIORITY(OptionPairs::kLowerDisableEnable);
NvOptionList Dot11PrioritySsidState AW_LIST_PRIORITY(OptionPairs::kLowerDisabledEnabled);
NvOptionList Dot11WdsEncryption AW_LIST_PRIORITY(OptionPairs::kDisabledEnabled);
// File::Dot11RadioWave is built from kOffOn, not from this set, so a change to one doesn't carry
// over to the other.
NvOptionList Dot11RadioWave AW_LIST_PRIORITY(OptionPairs::kUpperOffOn);
NvOptionList DynamicStatus AW_LIST_PRIORITY(OptionPairs::kUpperOffOn);
NvOptionList Status AW_LIST_PRIORITY(OptionPairs::kUpperOffOn);
NvOptionList Dot11ClientPsm AW_LIST_PRIORITY(OptionPairs::kOffOn);
// The numbers are 1 for Enable and 4 for Disable, so a selector position must never be written as
// the value: position 1, Disable, has to go out as 4. Enable also comes first here.
NvOptionList Dot11SuperMode AW_LIST_PRIORITY(kSuperMode);
NvOptionList Dot11SiteSurveyRefreshaAndG AW_LIST_PRIORITY(OptionPairs::kNothingRefresh);
NvOptionList Dot11DataRateSetDefault AW_LIST_PRIORITY(OptionPairs::kNothingSet);
NvOptionList Dot11RogueApSurveyRefresh AW_LIST_PRIORITY(OptionPairs::kLowerNothingRefresh);
NvOptionList Dot11WdsRefresh AW_LIST_PRIORITY(OptionPairs::kNothingGet);
NvOptionList Dot11ClientInformationRefresh AW_LIST_PRIORITY(OptionPairs::kNothingGet);
NvOptionList SystemLogGetLog AW_LIST_PRIORITY(OptionPairs::kNothingGet);
NvOptionList SystemLogClearLocalLog AW_LIST_PRIORITY(OptionPairs::kNothingClear);
NvOptionList DeviceRestart AW_LIST_PRIORITY(OptionPairs::kNothingReboot);
NvOptionList DeviceFactoryDefault AW_LIST_PRIORITY(OptionPairs::kNothingReset);
NvOptionList DiscardChanges AW_LIST_PRIORITY(OptionPairs::kNothingDiscard);
NvOptionList Dot11Multioverwdsconsistent AW_LIST_PRIORITY(OptionPairs::kNothingConsistent);
NvOptionList Dot11ApMode AW_LIST_PRIORITY(OptionPairs::kApMode);
// The wireless, Multi-SSID and client pages share these pairs, while the WDS list below has its
// own set. File and Info name their authentication pairs separately, so a new method has to be
// added to each set that should know it.
NvOptionList Dot11Authentication AW_LIST_PRIORITY(OptionPairs::kAuthentication);
NvOptionList Dot11MssidAuthentication AW_LIST_PRIORITY(OptionPairs::kAuthentication);
NvOptionList Dot11ClientAuthentication AW_LIST_PRIORITY(OptionPairs::kAuthentication);
NvOptionList Dot11WdsAuthentication AW_LIST_PRIORITY(OptionPairs::kWdsAuthentication);
NvOptionList Dot11KeyIndex AW_LIST_PRIORITY(OptionPairs::kKeyIndex);
NvOptionList Dot11MssidWepKeyIndex AW_LIST_PRIORITY(OptionPairs::kKeyIndex);
NvOptionList Dot11CipherType AW_LIST_PRIORITY(OptionPairs::kCipherType);
NvOptionList Dot11MssidCipherType AW_LIST_PRIORITY(OptionPairs::kCipherType);
NvOptionList Dot11KeyEntryMethod AW_LIST_PRIORITY(OptionPairs::kKeyEntryMethod);
NvOptionList Dot11MssidKeyType AW_LIST_PRIORITY(OptionPairs::kMssidKeyType);
NvOptionList Dot11KeyWepType AW_LIST_PRIORITY(OptionPairs::kStaticDynamic);
NvOptionList LanIfGetIpAddressFrom AW_LIST_PRIORITY(OptionPairs::kLanAddressSource);
NvOptionList Dot11MssidDynamicVlan AW_LIST_PRIORITY(OptionPairs::kManualDynamic);
NvOptionList IfGetIpAddressFrom AW_LIST_PRIORITY(OptionPairs::kManualDynamic);
NvOptionList Dot11SiteSurveyWirelessMode AW_LIST_PRIORITY(OptionPairs::kSiteSurveyMode);
// The pages keep one mode list per radio, so the radio must be known before a number is turned
// into a label. Info::Dot11WifiMode is a single list for its reads.
NvOptionList Dot11WifiModeA AW_LIST_PRIORITY(OptionPairs::kWifiModeA);
NvOptionList Dot11WifiModeG AW_LIST_PRIORITY(OptionPairs::kWifiModeG);
NvOptionList Dot11TransmitPower AW_LIST_PRIORITY(OptionPairs::kTransmitPower);
NvOptionList Dot11Antenna AW_LIST_PRIORITY(kAntenna);
NvOptionList Dot3MacAccessControl AW_LIST_PRIORITY(OptionPairs::kAccessControl);
NvOptionList Dot11MacAccessControl AW_LIST_PRIORITY(OptionPairs::kAccessControl);
NvOptionList Dot11IpAccessControl AW_LIST_PRIORITY(OptionPairs::kAccessControl);
NvOptionList Dot11MssidPriorityBySsid AW_LIST_PRIORITY(OptionPairs::kPriority);
// TrvMib also declares RogueSecurity and RogueMode, as column positions. Code that opens both
// namespaces with using-directives has to qualify these names, or they are ambiguous.
NvOptionList RogueSecurity AW_LIST_PRIORITY(OptionPairs::kRogueSecurity);
NvOptionList RogueSurveySecurity AW_LIST_PRIORITY(OptionPairs::kRogueSecurity);
NvOptionList RogueMode AW_LIST_PRIORITY(OptionPairs::kRogueMode);
NvOptionList RogueSurveyMode AW_LIST_PRIORITY(OptionPairs::kRogueMode);
NvOptionList Dot11WdsBand AW_LIST_PRIORITY(OptionPairs::kWdsBand);
NvOptionList Dot11ClientBand AW_LIST_PRIORITY(OptionPairs::kClientBandLetters);
NvOptionList Timeout AW_LIST_PRIORITY(OptionPairs::kTimeout);
NvOptionList FtpCommand AW_LIST_PRIORITY(OptionPairs::kFtpCommand);
NvOptionList FtpUpgradeSettingCommand AW_LIST_PRIORITY(OptionPairs::kUpgradeCommand);
// These pairs come from the shell's time zone header, not from OptionPairs, so zones are changed
// there.
NvOptionList SntpTimeZoneIndex AW_LIST_PRIORITY(kSntpTimeZones);
} // namespace Page

namespace File {
// Every name in this namespace also exists in Page, so opening both with using-directives makes
// unqualified uses ambiguous. Telnet, Dot11Encryption and Dot11SsidBroadcast share kDisableEnable
// with the pages, so rewording that set for a page changes the configuration file's labels as
// well.
NvOptionList Telnet AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Timeout AW_LIST_PRIORITY(OptionPairs::kTimeout);
// Uses a set of its own, so a label from Page::Dot11Authentication may not be found here.
NvOptionList Dot11Authentication AW_LIST_PRIORITY(OptionPairs::kFileAuthentication);
NvOptionList Dot11Encryption AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11KeyIndex AW_LIST_PRIORITY(OptionPairs::kKeyIndex);
NvOptionList Dot11CipherType AW_LIST_PRIORITY(OptionPairs::kCipherType);
NvOptionList Dot11KeyEntryMethod AW_LIST_PRIORITY(OptionPairs::kKeyEntryMethod);
NvOptionList Dot11SsidBroadcast AW_LIST_PRIORITY(OptionPairs::kDisableEnable);
NvOptionList Dot11RadioWave AW_LIST_PRIORITY(OptionPairs::kOffOn);
} // namespace File

namespace Info {
// The refresh and power save lists use the same pairs as their Page namesakes. The other five take
// sets of their own, so a label obtained here shouldn't be looked up in a Page list.
NvOptionList Dot11ClientInformationRefresh AW_LIST_PRIORITY(OptionPairs::kNothingGet);
NvOptionList Dot11ClientBand AW_LIST_PRIORITY(OptionPairs::kInfoClientBand);
NvOptionList Dot11ClientAuthentication AW_LIST_PRIORITY(OptionPairs::kInfoClientAuthentication);
NvOptionList Dot11ClientPsm AW_LIST_PRIORITY(OptionPairs::kOffOn);
NvOptionList ApModeNumber AW_LIST_PRIORITY(OptionPairs::kInfoApMode);
NvOptionList Dot11Authentication AW_LIST_PRIORITY(OptionPairs::kInfoAuthentication);
NvOptionList Dot11WifiMode AW_LIST_PRIORITY(OptionPairs::kInfoWifiMode);
} // namespace Info

} // namespace TrvLists

// The macros above belong to this file only.
#undef AW_LIST_PRIORITY
