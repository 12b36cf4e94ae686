#pragma once

#include "common/nv_option_list.h"
#include "plugins/shell/rate_lists.h"

// The option lists of the TRV-4610 plug-in: every enumerated device setting
// it shows, reads or writes turns the device's number into its label here
// (integer values, labels matched without regard to case, selectors filled
// in table order). One list serves one MIB object; lists with the same pairs
// are separate objects. The pages, the configuration file and the
// information reads have lists of their own, whose labels differ in places.
namespace TrvLists {

// Page lists, by MIB object.
namespace Page {
extern NvOptionList Dot11SsidBroadcast;
extern NvOptionList Dot11AutoChannelScan;
extern NvOptionList Dot11Encryption;
extern NvOptionList Dot11AccountingStatus;
extern NvOptionList Dot11Wmm;
extern NvOptionList Dot11DataRateControl;
extern NvOptionList Dot11IgmpSnooping;
extern NvOptionList Dot11LoadBalance;
extern NvOptionList Dot11LinkIntegrate;
extern NvOptionList Dot11InternalStationConnection;
extern NvOptionList Dot11EthernetToWlanAccess;
extern NvOptionList Dot11InternalStationConnectionBetweenIf;
extern NvOptionList Dot11MssidState;
extern NvOptionList Dot11VlanState;
extern NvOptionList Dot11MssIndividualState;
extern NvOptionList Dot11MssidSuppress;
extern NvOptionList Dot11MssidEncryption;
extern NvOptionList Dot11MssidWMM;
extern NvOptionList Dot11MssidAccountingStatus;
extern NvOptionList Dot11MssidEthNoTag;
extern NvOptionList Dot11SecActStatusAndRadiusStatus;
extern NvOptionList Dot11RogueApProtection;
extern NvOptionList ManagerIpAddressStatus;
extern NvOptionList Telnet;
extern NvOptionList Ssh;
extern NvOptionList Pingcontrol;
extern NvOptionList SntpDayLightSaving;
extern NvOptionList SystemLogSystemLevel;
extern NvOptionList SystemLogWirelessLevel;
extern NvOptionList SystemLogNoticeLevel;
extern NvOptionList SystemLogRemoteLogState;
extern NvOptionList SmtpStatus;
extern NvOptionList DynamicIpFunction;
extern NvOptionList AdminAPwithWlan;
extern NvOptionList ManagerVLANIDStatus;
extern NvOptionList Dot11PrioritySsidState;
extern NvOptionList Dot11WdsEncryption;
extern NvOptionList Dot11RadioWave;
extern NvOptionList DynamicStatus;
extern NvOptionList Status;
extern NvOptionList Dot11ClientPsm;
extern NvOptionList Dot11SuperMode;
extern NvOptionList Dot11SiteSurveyRefreshaAndG;
extern NvOptionList Dot11DataRateSetDefault;
extern NvOptionList Dot11RogueApSurveyRefresh;
extern NvOptionList Dot11WdsRefresh;
extern NvOptionList Dot11ClientInformationRefresh;
extern NvOptionList SystemLogGetLog;
extern NvOptionList SystemLogClearLocalLog;
extern NvOptionList DeviceRestart;
extern NvOptionList DeviceFactoryDefault;
extern NvOptionList DiscardChanges;
extern NvOptionList Dot11Multioverwdsconsistent;
extern NvOptionList Dot11ApMode;
extern NvOptionList Dot11Authentication;
extern NvOptionList Dot11MssidAuthentication;
extern NvOptionList Dot11ClientAuthentication;
extern NvOptionList Dot11WdsAuthentication;
extern NvOptionList Dot11KeyIndex;
extern NvOptionList Dot11MssidWepKeyIndex;
extern NvOptionList Dot11CipherType;
extern NvOptionList Dot11MssidCipherType;
extern NvOptionList Dot11KeyEntryMethod;
extern NvOptionList Dot11MssidKeyType;
extern NvOptionList Dot11KeyWepType;
extern NvOptionList LanIfGetIpAddressFrom;
extern NvOptionList Dot11MssidDynamicVlan;
extern NvOptionList IfGetIpAddressFrom;
extern NvOptionList Dot11SiteSurveyWirelessMode;
extern NvOptionList Dot11WifiModeA;
extern NvOptionList Dot11WifiModeG;
extern NvOptionList Dot11TransmitPower;
extern NvOptionList Dot11Antenna;
// The data-rate lists (Dot11DataRate1Mb ... Dot11DataRate54Mb) are the shell's.
using namespace RateLists;
extern NvOptionList Dot3MacAccessControl;
extern NvOptionList Dot11MacAccessControl;
extern NvOptionList Dot11IpAccessControl;
extern NvOptionList Dot11MssidPriorityBySsid;
extern NvOptionList RogueSecurity;
extern NvOptionList RogueSurveySecurity;
extern NvOptionList RogueMode;
extern NvOptionList RogueSurveyMode;
extern NvOptionList Dot11WdsBand;
extern NvOptionList Dot11ClientBand;
extern NvOptionList Timeout;
extern NvOptionList FtpCommand;
extern NvOptionList FtpUpgradeSettingCommand;
extern NvOptionList SntpTimeZoneIndex;
} // namespace Page

// Configuration-file lists (the automatic channel scan and the MAC access
// control share the page lists).
namespace File {
extern NvOptionList Telnet;
extern NvOptionList Timeout;
extern NvOptionList Dot11Authentication;
extern NvOptionList Dot11Encryption;
extern NvOptionList Dot11KeyIndex;
extern NvOptionList Dot11CipherType;
extern NvOptionList Dot11KeyEntryMethod;
extern NvOptionList Dot11SsidBroadcast;
extern NvOptionList Dot11RadioWave;
} // namespace File

// Lists of the information reads.
namespace Info {
extern NvOptionList Dot11ClientInformationRefresh;
extern NvOptionList Dot11ClientBand;
extern NvOptionList Dot11ClientAuthentication;
extern NvOptionList Dot11ClientPsm;
extern NvOptionList ApModeNumber;
extern NvOptionList Dot11Authentication;
extern NvOptionList Dot11WifiMode;
} // namespace Info

} // namespace TrvLists
