#pragma once

#include "common/nv_option_list.h"

// The TRX-5720 plug-in's value maps: every enumerated device setting travels
// as an integer and is shown, compared and written to files as a label. Each
// map is built once as the library loads and only read afterwards, so any
// thread may look it up (a MIB record holds a map by a non-const pointer, but
// nothing changes one). Integer values, labels matched without regard to
// letter case, the first matching pair wins; the pair order is the order a
// selector lists them. A MIB record points to the map of its object; pages,
// the configuration file and the exports reach a map through those records.
// Maps with the same pairs are separate objects, since their users differ.
namespace TrxMaps {

extern NvOptionList dot11AutoChannelScanCfgOptions;
extern NvOptionList dot11AutoChannelScanOptions;
extern NvOptionList dot11KeyEntryMethod2Options;
extern NvOptionList dot3MacAccessControlOptions;
extern NvOptionList dot11BandOptions;
extern NvOptionList networkAccessProtectionOptions;
extern NvOptionList telnetCfgOptions;
extern NvOptionList timeoutCfgOptions;
extern NvOptionList dot11AuthenticationCfgOptions;
extern NvOptionList dot11EncryptionCfgOptions;
extern NvOptionList dot11KeyIndexCfgOptions;
extern NvOptionList dot11CipherTypeCfgOptions;
extern NvOptionList dot11KeyEntryMethodCfgOptions;
extern NvOptionList dot11SsidBroadcastCfgOptions;
extern NvOptionList dot11RadioWaveCfgOptions;
extern NvOptionList sshCfgOptions;
extern NvOptionList dot11RogueApSurveyRefreshOptions;
extern NvOptionList rogueApModeOptions;
extern NvOptionList ftpCommandOptions;
extern NvOptionList ftpUpgradeSettingCommandOptions;
extern NvOptionList deviceRestartOptions;
extern NvOptionList deviceFactoryDefaultOptions;
extern NvOptionList deviceSettingApplyOptions;
extern NvOptionList dot11ApModeOptions;
extern NvOptionList dot11SsidBroadcastOptions;
extern NvOptionList dot11ApMode2Options;
extern NvOptionList dot11AuthenticationOptions;
extern NvOptionList dot11EncryptionOptions;
extern NvOptionList dot11KeyIndexOptions;
extern NvOptionList dot11CipherTypeOptions;
extern NvOptionList dot11KeyEntryMethodOptions;
extern NvOptionList dot11SiteSurveyRefreshOptions;
extern NvOptionList dot11SiteSurveyWirelessModeOptions;
extern NvOptionList dot11AccountingStatusOptions;
extern NvOptionList dot11MultioverwdsconsistentOptions;
extern NvOptionList dot11WifiModeOptions;
extern NvOptionList dot11ChannelWidthOptions;
extern NvOptionList dot11SecStatusOptions;
extern NvOptionList dot11RadioWaveOptions;
extern NvOptionList dot11WifiModeAOptions;
extern NvOptionList dot11WifiModeGOptions;
extern NvOptionList dot11TransmitPower2Options;
extern NvOptionList dot11Wmm2Options;
extern NvOptionList dot11ShortGIOptions;
extern NvOptionList dot11LoadBalanceOptions;
extern NvOptionList dot11IgmpsnoopingOptions;
extern NvOptionList dot11LinkIntegrateOptions;
extern NvOptionList dot11NetworkUtilizationOptions;
extern NvOptionList dot11LoadBalance2Options;
extern NvOptionList dot11EthernetLinkStatusOptions;
extern NvOptionList dot11InternalStationConnectionOptions;
extern NvOptionList dot11EthernetToWlanAccessOptions;
extern NvOptionList dot11InternalStationConnectionBetweenIfOptions;
extern NvOptionList dot11MacAccessControlOptions;
extern NvOptionList dot11MssidStateOptions;
extern NvOptionList dot11MssIndividualStateOptions;
extern NvOptionList dot11MssidSuppressOptions;
extern NvOptionList dot11MssidAuthenticationOptions;
extern NvOptionList dot11MssidEncryptionOptions;
extern NvOptionList dot11MssidWepKeyIndexOptions;
extern NvOptionList dot11MssidCipherTypeOptions;
extern NvOptionList dot11MssidKeyTypeOptions;
extern NvOptionList dot11MssidWMMOptions;
extern NvOptionList dot11MssidAccountingStatusOptions;
extern NvOptionList dot11RogueApSurveyRefresh2Options;
extern NvOptionList dot11RogueApSurveyModeOptions;
extern NvOptionList dot11RogueApSurveyTypeOptions;
extern NvOptionList dot11RogueApSurveyStatusOptions;
extern NvOptionList schedulingStatusOptions;
extern NvOptionList schedulingAllDayOptions;
extern NvOptionList schedulingWirelessOptions;
extern NvOptionList schedulingNodeStatusOptions;
extern NvOptionList lanIfGetIpAddressFromOptions;
extern NvOptionList dynamicIpFunctionOptions;
extern NvOptionList refreshCurrentListOptions;
extern NvOptionList managerIpAddressStatusOptions;
extern NvOptionList adminAPwithWlanOptions;
extern NvOptionList telnetOptions;
extern NvOptionList sshOptions;
extern NvOptionList timeoutOptions;
extern NvOptionList pingcontrolOptions;
extern NvOptionList sntpTimeZoneIndexOptions;
extern NvOptionList sntpDayLightSavingOptions;
extern NvOptionList sntpIntervalOptions;
extern NvOptionList sntpStatusOptions;
extern NvOptionList sntpDstStartMonthOptions;
extern NvOptionList sntpDstStartWeekOptions;
extern NvOptionList sntpDstStartDayOfWeekOptions;
extern NvOptionList sntpDstStartTimeOptions;
extern NvOptionList sntpOffSetOptions;
extern NvOptionList ifGetIpAddressFromOptions;
extern NvOptionList dot11Encryption2Options;
extern NvOptionList dot11WdsRefreshOptions;
extern NvOptionList dot11WdsAuthenticationOptions;
extern NvOptionList dot11ClientInformationRefreshOptions;
extern NvOptionList dot11ClientBandOptions;
extern NvOptionList dot11ClientAuthenticationOptions;
extern NvOptionList dot11ClientPsmOptions;
extern NvOptionList dot3ClearOptions;
extern NvOptionList dot11ClearOptions;
extern NvOptionList systemLogSystemLevelOptions;
extern NvOptionList systemLogWirelessLevelOptions;
extern NvOptionList systemLogNoticeLevelOptions;
extern NvOptionList systemLogGetLogOptions;
extern NvOptionList systemLogRemoteLogStateOptions;
extern NvOptionList systemLogClearLocalLogOptions;
extern NvOptionList smtpStatusOptions;
extern NvOptionList discardChangesOptions;
extern NvOptionList dot11VlanStatusOptions;
extern NvOptionList dot11VlanModeOptions;
extern NvOptionList dot11PvidAutoAssignStatusOptions;
extern NvOptionList dot11GroupVlanListOptions;
extern NvOptionList dot11PortListRefreshOptions;
extern NvOptionList dot11QosStatusOptions;
extern NvOptionList dot11QosRulesStateOptions;
extern NvOptionList dot11QosRulesPriorityOptions;
extern NvOptionList dot11QosRulesProtocolTypeOptions;

// The lists of the host's information reads (their labels differ from the
// pages' lists of the same objects).
namespace Info {
extern NvOptionList dot11ClientBand;            // 0 "802.11a" ... 3 "802.11n"
extern NvOptionList dot11ClientAuthentication;  // 1 "OpenSystem" ... 10 "802.1X"
extern NvOptionList dot11ClientPsm;             // 0 "Off", 1 "On"
extern NvOptionList dot11Authentication;        // 1 "Open System" ... 10 "802.1x"
extern NvOptionList dot11WifiMode;              // 0 "802.11b" ... 9 "802.11a/n"
extern NvOptionList apModeNumber;               // 1 "Access Point", 2 "WDS With AP", 3 "WDS"
} // namespace Info

} // namespace TrxMaps
