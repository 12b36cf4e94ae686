#pragma once

#include "common/nv_option_list.h"
#include "plugins/shell/rate_lists.h"

// The option lists of the TRV-6830 plug-in (and the builds of its sources
// under another profile): one list per MIB object that turns the device's
// number into its label and back. Integer values, labels matched without
// regard to case, pairs in the order a selector shows them. Lists of the
// same object for different users (a page, the configuration file, the
// host's status queries) are separate lists, since their labels differ in
// places.
namespace Trv6830Lists {

namespace Wireless {
extern NvOptionList Dot11SsidBroadcast;
extern NvOptionList Dot11ApMode;
// With "AP Repeater" (4) and "AP Client" (5) after the three.
extern NvOptionList Dot11ApModeRepeating;
extern NvOptionList Dot11AutoChannelScan;
extern NvOptionList Dot11Authentication;
extern NvOptionList Dot11Encryption;
extern NvOptionList Dot11KeyIndex;
extern NvOptionList Dot11CipherType;
extern NvOptionList Dot11KeyEntryMethod;
extern NvOptionList Dot11KeyWepType;
extern NvOptionList Dot11SiteSurveyRefreshaAndDot11SiteSurveyRefreshg;
extern NvOptionList Dot11SiteSurveyWirelessMode;
extern NvOptionList Dot11AccountingStatus;
extern NvOptionList Dot11MssidAuthentication;
extern NvOptionList Dot11MssidEncryption;
extern NvOptionList Dot11Multioverwdsconsistent;
extern NvOptionList Dot11SecActStatusAndDot11SecRADIUSStatus;
} // namespace Wireless

namespace MultiSsid {
extern NvOptionList Dot11MssidState;
extern NvOptionList Dot11VlanState;
extern NvOptionList Dot11MssIndividualState;
extern NvOptionList Dot11MssidSuppress;
extern NvOptionList Dot11MssidWepKeyIndex;
extern NvOptionList Dot11MssidCipherType;
extern NvOptionList Dot11MssidKeyType;
extern NvOptionList Dot11MssidWMM;
extern NvOptionList Dot11MssidAccountingStatus;
extern NvOptionList Dot11MssidDynamicVlan;
extern NvOptionList Dot11MssidEthNoTag;
extern NvOptionList Dot11MssidPriorityBySsid;
extern NvOptionList Dot11PrioritySsidState;
} // namespace MultiSsid

namespace Performance {
extern NvOptionList Dot11TransmitPower;
extern NvOptionList Dot11RadioWave;
extern NvOptionList Dot11Wmm;
extern NvOptionList Dot11WifiModeA;
extern NvOptionList Dot11WifiModeG;
extern NvOptionList Dot11Preamble;
extern NvOptionList Dot11Antenna;
// The single-band build's antenna: diversity or one of its two antennas.
extern NvOptionList Dot11AntennaSides;
extern NvOptionList Dot11SuperMode;
extern NvOptionList Dot11DataRateControl;
extern NvOptionList Dot11DataRateSetDefault;
// The data-rate lists (Dot11DataRate1Mb ... Dot11DataRate54Mb) are the shell's.
using namespace RateLists;
extern NvOptionList Dot11IgmpSnooping;
} // namespace Performance

namespace Grouping {
extern NvOptionList Dot11LoadBalance;
} // namespace Grouping

namespace Rogue {
extern NvOptionList Dot11RogueApSurveyRefresh;
extern NvOptionList Security;
extern NvOptionList Mode;
extern NvOptionList SecuritySecond;
extern NvOptionList ModeSecond;
extern NvOptionList Dot11RogueApProtection;
} // namespace Rogue

namespace Lan {
extern NvOptionList LanIfGetIpAddressFrom;
extern NvOptionList LanIfEthPortType;
} // namespace Lan

namespace Admin {
extern NvOptionList ManagerIpAddressStatus;
extern NvOptionList Telnet;
extern NvOptionList Ssh;
extern NvOptionList Timeout;
extern NvOptionList Pingcontrol;
extern NvOptionList AdminAPwithWlan;
extern NvOptionList ManagerVLANIDStatus;
} // namespace Admin

namespace Dhcp {
extern NvOptionList DynamicIPFunction;
extern NvOptionList DynamicStatus;
extern NvOptionList Status;
} // namespace Dhcp

namespace Filter {
extern NvOptionList Dot11InternalStationConnection;
extern NvOptionList Dot11EthernetToWlanAccess;
extern NvOptionList Dot11InternalStationConnectionBetweenIf;
extern NvOptionList Dot3MacAccessControl;
extern NvOptionList Dot11MacAccessControl;
extern NvOptionList Dot11IpAccessControl;
} // namespace Filter

namespace Transfer {
extern NvOptionList FtpCommand;
extern NvOptionList FtpUpgradeSettingCommand;
} // namespace Transfer

namespace Sntp {
extern NvOptionList SntpDayLightSaving;
extern NvOptionList SntpTimeZoneIndex;
} // namespace Sntp

namespace DeviceInfo {
extern NvOptionList IfGetIpAddressFrom;
extern NvOptionList Dot11Encryption;
} // namespace DeviceInfo

namespace Wds {
extern NvOptionList Dot11WdsRefresh;
extern NvOptionList Dot11WdsBand;
extern NvOptionList Dot11WdsAuthentication;
} // namespace Wds

namespace ClientPage {
extern NvOptionList Dot11ClientInformationRefresh;
extern NvOptionList Dot11ClientBand;
extern NvOptionList Dot11ClientAuthentication;
extern NvOptionList Dot11ClientPsm;
} // namespace ClientPage

namespace Log {
extern NvOptionList SystemLogSystemLevel;
extern NvOptionList SystemLogWirelessLevel;
extern NvOptionList SystemLogNoticeLevel;
extern NvOptionList SystemLogRemoteLogState;
extern NvOptionList SystemLogGetLog;
extern NvOptionList SystemLogClearLocalLog;
extern NvOptionList SmtpStatus;
} // namespace Log

namespace Command {
extern NvOptionList DeviceRestart;
extern NvOptionList DeviceFactoryDefault;
extern NvOptionList DiscardChanges;
} // namespace Command

namespace File {
extern NvOptionList Telnet;
extern NvOptionList Timeout;
extern NvOptionList Dot11SsidBroadcast;
extern NvOptionList Dot11RadioWave;
extern NvOptionList Dot11Authentication;
extern NvOptionList Dot11Encryption;
extern NvOptionList Dot11KeyIndex;
extern NvOptionList Dot11CipherType;
extern NvOptionList Dot11KeyEntryMethod;
} // namespace File

namespace Query {
extern NvOptionList Dot11ClientInformationRefresh;
extern NvOptionList Dot11ClientBand;
extern NvOptionList Dot11ClientAuthentication;
extern NvOptionList Dot11ClientPsm;
extern NvOptionList BasicDot11Authentication;
extern NvOptionList BasicDot11WifiMode;
extern NvOptionList BasicApMode;
} // namespace Query

} // namespace Trv6830Lists
