/*
 * Holds tables of the device's SNMP objects, grouped by the task that uses them. An entry gives
 * the object identifier, a name, the value's syntax, the access and, for some, a list from
 * TrvLists. An empty entry ends each table, so it can be walked without a length. Names repeat
 * where an object is given for two radios, and the identifier, not the name, tells them apart. The
 * tables are constant, so code that changes an entry's access must work on a copy.
 */
#include "plugins/trv4610/mib_tables.h"

#include "plugins/trv4610/option_lists.h"

// Joined to each suffix as adjacent string literals, so it ends in a dot and the suffixes start
// without one: "4.2.1" becomes 1.3.6.1.4.1.38517.10.37.25.4.2.1.
#define TRV "1.3.6.1.4.1.38517.10.37.25."

namespace TrvMib {

using namespace TrvLists;

// Two separate actions share this table: use one entry at a time, since sending both would ask for
// a restart and a return to factory defaults together.
const SnmpVarEntry kSystemCommand[] = {
    {TRV "4.2.1", "deviceRestart", SyntaxInteger, AccessReadWrite},
    {TRV "4.2.2", "deviceFactoryDefault", SyntaxInteger, AccessReadWrite},
    {},
};

// Not in numeric order: the MAC address, column 5, stands before columns 2 to 4. These four stop
// at the column, while kTrafficCounters gives the IP address with its row, 2.1.1.1.1.2.1.
const SnmpVarEntry kSystemInfo[] = {
    {TRV "1.9", "Firmware Version", SyntaxDisplayString, AccessReadOnly},
    {TRV "2.1.1.1.1.5", "MAC Address", SyntaxMacAddress, AccessReadOnly},
    {TRV "2.1.1.1.1.2", "IP Address", SyntaxIpAddress, AccessReadOnly},
    {TRV "2.1.1.1.1.3", "Subnet Mask", SyntaxIpAddress, AccessReadOnly},
    {TRV "2.1.1.1.1.4", "Default Gateway", SyntaxIpAddress, AccessReadOnly},
    {},
};

// The three type entries come before the refresh, so code that writes in table order has set them
// when the survey is asked for.
const SnmpVarEntry kRogueStart[] = {
    {TRV "3.4.1", "dot11RogueApBssType", SyntaxInteger, AccessReadWrite},
    {TRV "3.4.2", "dot11RogueApBandType", SyntaxInteger, AccessReadWrite},
    {TRV "3.4.3", "dot11RogueApSecurityType", SyntaxInteger, AccessReadWrite},
    {TRV "3.4.4.1", "dot11RogueApSurveyRefresh", SyntaxInteger, AccessReadWrite},
    {},
};

// The address stands before the action, so a write in table order names the client first.
const SnmpVarEntry kKickOff[] = {
    {TRV "2.1.3.3.4.3.1", "dot11KickOffClientMacAddress", SyntaxMacAddress, AccessReadWrite},
    {TRV "2.1.3.3.4.3.2", "dot11KickOff", SyntaxInteger, AccessReadWrite},
    {},
};

// One entry for each radio, with the same name and option list; only the last number, 1 or 2,
// differs, so a search by name cannot tell them apart.
const SnmpVarEntry kClientRefresh[] = {
    {TRV "2.1.3.3.4.1.1.2.1", "dot11ClientInformationRefresh", SyntaxInteger, AccessReadWrite,
     &Info::Dot11ClientInformationRefresh},
    {TRV "2.1.3.3.4.1.1.2.2", "dot11ClientInformationRefresh", SyntaxInteger, AccessReadWrite,
     &Info::Dot11ClientInformationRefresh},
    {},
};

// Columns 3 to 8 as in kClientPageTable, but with the Info lists instead of the Page lists and
// without the key entries. An identifier changed here must change there too.
const SnmpVarEntry kClientTable[] = {
    {TRV "2.1.3.3.4.2.1.3", "dot11ClientMacAddress", SyntaxMacAddress, AccessReadOnly},
    {TRV "2.1.3.3.4.2.1.4", "dot11ClientBand", SyntaxInteger, AccessReadOnly, &Info::Dot11ClientBand},
    {TRV "2.1.3.3.4.2.1.5", "dot11ClientAuthentication", SyntaxInteger, AccessReadOnly,
     &Info::Dot11ClientAuthentication},
    {TRV "2.1.3.3.4.2.1.6", "dot11ClientRssi", SyntaxInteger, AccessReadOnly},
    {TRV "2.1.3.3.4.2.1.7", "dot11ClientPsm", SyntaxInteger, AccessReadOnly, &Info::Dot11ClientPsm},
    {TRV "2.1.3.3.4.2.1.8", "dot11SSIDIndex", SyntaxInteger, AccessReadOnly},
    {},
};

// The Client Information page's table: both keys come from the row's
// instance (the radio, then the station's number); the first has no object
// of its own.
const SnmpVarEntry kClientPageTable[] = {
    {" ", "ifIndex", SyntaxInteger, AccessNotAccessible},
    {TRV "2.1.3.3.4.2.1.2", "dot11ClinetIndex", SyntaxInteger, AccessNotAccessible},
    {TRV "2.1.3.3.4.2.1.3", "dot11ClientMacAddress", SyntaxMacAddress, AccessReadOnly},
    {TRV "2.1.3.3.4.2.1.4", "dot11ClientBand", SyntaxInteger, AccessReadOnly, &Page::Dot11ClientBand},
    {TRV "2.1.3.3.4.2.1.5", "dot11ClientAuthentication", SyntaxInteger, AccessReadOnly,
     &Page::Dot11ClientAuthentication},
    {TRV "2.1.3.3.4.2.1.6", "dot11ClientRssi", SyntaxInteger, AccessReadOnly},
    {TRV "2.1.3.3.4.2.1.7", "dot11ClientPsm", SyntaxInteger, AccessReadOnly, &Page::Dot11ClientPsm},
    // The SSID's number, as the devices and the client poll read it.
    {TRV "2.1.3.3.4.2.1.8", "dot11SSIDIndex", SyntaxInteger, AccessReadOnly},
    {TRV "2.1.3.3.4.2.1.10", "dot11ActiveTime", SyntaxTimeTicks, AccessReadOnly},
    {},
};

const SnmpVarEntry kWdsRefresh[] = {
    {TRV "5.5.1.1.1.1", "dot11WdsRefresh", SyntaxInteger, AccessReadWrite, &Page::Dot11WdsRefresh},
    {TRV "5.5.1.1.1.2", "dot11WdsRefresh", SyntaxInteger, AccessReadWrite, &Page::Dot11WdsRefresh},
    {},
};

// Keyed as the client table: the radio from the instance, then the link's number.
const SnmpVarEntry kWdsTable[] = {
    {" ", "ifIndex", SyntaxInteger, AccessNotAccessible},
    {TRV "5.5.2.1.2", "dot11WdsIndex", SyntaxInteger, AccessNotAccessible},
    {TRV "5.5.2.1.8", "dot11WdsSsidIndex", SyntaxDisplayString, AccessReadOnly},
    {TRV "5.5.2.1.3", "dot11WdsMacAddress", SyntaxMacAddress, AccessReadOnly},
    {TRV "5.5.2.1.4", "dot11WdsBand", SyntaxInteger, AccessReadOnly, &Page::Dot11WdsBand},
    {TRV "5.5.2.1.5", "dot11WdsAuthentication", SyntaxInteger, AccessReadOnly, &Page::Dot11WdsAuthentication},
    {TRV "5.5.2.1.6", "dot11WdsRssi", SyntaxInteger, AccessReadOnly},
    {TRV "5.5.2.1.7", "dot11WdsChannel", SyntaxInteger, AccessReadOnly},
    {TRV "5.5.2.1.9", "dot11WdsConnected", SyntaxInteger, AccessReadOnly},
    {},
};

const SnmpVarEntry kTemperature[] = {
    {TRV "5.6.1", "systemTemperature", SyntaxInteger, AccessReadOnly},
    {},
};

// The counters start invalid: the read makes the entries of the model's
// radios readable.
const SnmpVarEntry kTrafficCounters[] = {
    {TRV "2.1.1.1.1.2.1", "hIPAddress", SyntaxIpAddress, AccessInvalid},
    {TRV "1.3.0", "sysUpTime", SyntaxTimeTicks, AccessInvalid},
    {TRV "5.2.2.1.1.1.8.1", "stTrFrameCount", SyntaxCounter, AccessInvalid},
    {TRV "5.2.2.1.1.1.2.1", "stTrSuccessRate", SyntaxGauge, AccessInvalid},
    {TRV "5.2.2.1.1.1.3.1", "stTrRetryRate", SyntaxGauge, AccessInvalid},
    {TRV "5.2.2.1.1.1.8.2", "stTrFrameCount", SyntaxCounter, AccessInvalid},
    {TRV "5.2.2.1.1.1.2.2", "stTrSuccessRate", SyntaxGauge, AccessInvalid},
    {TRV "5.2.2.1.1.1.3.2", "stTrRetryRate", SyntaxGauge, AccessInvalid},
    {},
};

// After the address and up time come three entries for each radio. Entry n (from 0) of radio r
// stands at 2 + 3 * (r - 1) + n: stIcvErrorCount of radio 2 is at 2 + 3 + 2 = 7. A counter grows
// until it wraps, so a rate needs the difference between two reads.
const SnmpVarEntry kErrorCounters[] = {
    {TRV "2.1.1.1.1.2.1", "hIPAddress", SyntaxIpAddress, AccessInvalid},
    {TRV "1.3.0", "sysUpTime", SyntaxTimeTicks, AccessInvalid},
    {TRV "5.2.2.1.1.1.15.1", "stTrFcsCount", SyntaxCounter, AccessInvalid},
    {TRV "5.2.2.1.1.1.18.1", "stTrExcludedCount", SyntaxCounter, AccessInvalid},
    {TRV "5.2.2.1.1.1.19.1", "stIcvErrorCount", SyntaxCounter, AccessInvalid},
    {TRV "5.2.2.1.1.1.15.2", "stTrFcsCount", SyntaxCounter, AccessInvalid},
    {TRV "5.2.2.1.1.1.18.2", "stTrExcludedCount", SyntaxCounter, AccessInvalid},
    {TRV "5.2.2.1.1.1.19.2", "stIcvErrorCount", SyntaxCounter, AccessInvalid},
    {},
};

// Five entries for radio 1, then the same five for radio 2: dot11Channel is at 1 and at 6. The
// channel is text, not a number. Authentication has the Info list here, while the wireless tables
// give the same object the Page list.
const SnmpVarEntry kBasicConfig[] = {
    {TRV "2.1.3.3.1.1.1.2.1", "dot11Ssid", SyntaxDisplayString, AccessReadWrite},
    {TRV "2.1.3.3.1.1.1.4.1", "dot11Channel", SyntaxDisplayString, AccessReadWrite},
    {TRV "2.1.3.3.1.1.1.29.1", "dot11ApMode", SyntaxInteger, AccessReadWrite, &Page::Dot11ApMode},
    {TRV "2.1.3.3.2.1.1.2.1", "dot11Authentication", SyntaxInteger, AccessReadWrite,
     &Info::Dot11Authentication},
    {TRV "2.1.3.3.1.1.1.17.1", "dot11WifiMode", SyntaxInteger, AccessReadWrite, &Info::Dot11WifiMode},
    {TRV "2.1.3.3.1.1.1.2.2", "dot11Ssid", SyntaxDisplayString, AccessReadWrite},
    {TRV "2.1.3.3.1.1.1.4.2", "dot11Channel", SyntaxDisplayString, AccessReadWrite},
    {TRV "2.1.3.3.1.1.1.29.2", "dot11ApMode", SyntaxInteger, AccessReadWrite, &Page::Dot11ApMode},
    {TRV "2.1.3.3.2.1.1.2.2", "dot11Authentication", SyntaxInteger, AccessReadWrite,
     &Info::Dot11Authentication},
    {TRV "2.1.3.3.1.1.1.17.2", "dot11WifiMode", SyntaxInteger, AccessReadWrite, &Info::Dot11WifiMode},
    {},
};

// Column 7 is left out, so a place in the table is not a column number: Mode is entry 5, counted
// from 0, but column 8.
const SnmpVarEntry kRogueSurvey[] = {
    {TRV "3.4.4.4.1.2", "Type", SyntaxInteger, AccessReadOnly},
    {TRV "3.4.4.4.1.3", "CH", SyntaxInteger, AccessReadOnly},
    {TRV "3.4.4.4.1.4", "RSSI", SyntaxInteger, AccessReadOnly},
    {TRV "3.4.4.4.1.5", "BSSID", SyntaxMacAddress, AccessReadOnly},
    {TRV "3.4.4.4.1.6", "Security", SyntaxInteger, AccessReadOnly, &Page::RogueSurveySecurity},
    {TRV "3.4.4.4.1.8", "Mode", SyntaxInteger, AccessReadOnly, &Page::RogueSurveyMode},
    {TRV "3.4.4.4.1.9", "SSID", SyntaxDisplayString, AccessReadOnly},
    {},
};

// ftpCommand comes last, so a write in table order starts nothing before the server, user,
// password and file name are set.
const SnmpVarEntry kQueueFtpTransfer[] = {
    {TRV "4.3.3.1", "ftpServerIPAddress", SyntaxIpAddress, AccessReadWrite},
    {TRV "4.3.3.3", "ftpUserName", SyntaxDisplayString, AccessReadWrite},
    {TRV "4.3.3.4", "ftpPassword", SyntaxDisplayString, AccessReadWrite},
    {TRV "4.3.3.5", "ftpRemoteFileName", SyntaxDisplayString, AccessReadWrite},
    {TRV "4.3.3.7", "ftpCommand", SyntaxInteger, AccessReadWrite, &Page::FtpCommand},
    {},
};

const SnmpVarEntry kQueueUpgradeCommand[] = {
    {TRV "4.3.3.8", "ftpUpgradeSettingCommand", SyntaxInteger, AccessReadWrite,
     &Page::FtpUpgradeSettingCommand},
    {},
};

const SnmpVarEntry kDiscard[] = {
    {TRV "4.3.4", "discardChanges", SyntaxInteger, AccessReadWrite},
    {},
};

// The server and file name come before systemLogGetLog, so a write in table order has set them
// when the log is asked for.
const SnmpVarEntry kLogFetch[] = {
    {TRV "5.4.4", "systemLogTFTPServerIPAddress", SyntaxIpAddress, AccessReadWrite},
    {TRV "5.4.5", "systemLogFileName", SyntaxDisplayString, AccessReadWrite},
    {TRV "5.4.6", "systemLogGetLog", SyntaxInteger, AccessReadWrite, &Page::SystemLogGetLog},
    {},
};

const SnmpVarEntry kLogClear[] = {
    {TRV "5.4.10", "systemLogClearLocalLog", SyntaxInteger, AccessReadWrite, &Page::SystemLogClearLocalLog},
    {},
};

// The fetch (5.4.4 to 5.4.6) and the clearing (5.4.10) share this branch but have tables of their
// own, so writing all the settings triggers neither.
const SnmpVarEntry kLogSettings[] = {
    {TRV "5.4.1", "systemLogSystemLevel", SyntaxInteger, AccessReadWrite, &Page::SystemLogSystemLevel},
    {TRV "5.4.2", "systemLogWirelessLevel", SyntaxInteger, AccessReadWrite, &Page::SystemLogWirelessLevel},
    {TRV "5.4.3", "systemLogNoticeLevel", SyntaxInteger, AccessReadWrite, &Page::SystemLogNoticeLevel},
    {TRV "5.4.8", "systemLogRemoteLogState", SyntaxInteger, AccessReadWrite, &Page::SystemLogRemoteLogState},
    {TRV "5.4.9", "systemLogServerIPAddress", SyntaxIpAddress, AccessReadWrite},
    {},
};

const SnmpVarEntry kSmtp[] = {
    {TRV "4.9.1", "smtpStatus", SyntaxInteger, AccessReadWrite, &Page::SmtpStatus},
    {TRV "4.9.2", "smtpServerIpAddress", SyntaxIpAddress, AccessReadWrite},
    {TRV "4.9.3", "smtpSender", SyntaxDisplayString, AccessReadWrite},
    {TRV "4.9.4", "smtpRecipient", SyntaxDisplayString, AccessReadWrite},
    {},
};

// A different object from the Firmware Version of kSystemInfo, which is at 1.9.
const SnmpVarEntry kFirmwareVersion[] = {
    {TRV "4.3.1", "updateFirmwareVersion", SyntaxDisplayString, AccessReadOnly},
    {},
};

// Written out in full because these objects lie outside the TRV branch: 38517.11.37 here,
// 38517.10.37.25 there. The counter tables use the name hIPAddress for an object under TRV, so the
// name alone does not identify it.
const SnmpVarEntry kQueueSetIp[] = {
    {"1.3.6.1.4.1.38517.11.37.4.1.2.2", "hIPAddress", SyntaxIpAddress, AccessReadWrite},
    {"1.3.6.1.4.1.38517.11.37.4.1.2.3", "hSubnetMask", SyntaxIpAddress, AccessReadWrite},
    {},
};

const SnmpVarEntry kAdminPage[] = {
    {TRV "4.1.1.1.3.1", "usersName", SyntaxDisplayString, AccessReadWrite},
    {TRV "4.4.1", "telnet", SyntaxInteger, AccessReadWrite, &Page::Telnet},
    {TRV "4.4.2", "ssh", SyntaxInteger, AccessReadWrite, &Page::Ssh},
    {TRV "4.4.3", "timeout", SyntaxInteger, AccessReadWrite, &Page::Timeout},
    {},
};

// The wireless objects of one radio. # turns r into text as written, so it must be a plain digit
// and not a constant's name. For r = 2 the channel is 2.1.3.3.1.1.1.4.2 and the third WEP key
// 2.1.3.3.2.2.1.2.2.3, radio first, key number last. The closing empty entry is part of the macro,
// so new entries go before it.
#define TRV_WIRELESS(r)                                                                            \
    {TRV "2.1.3.3.1.1.1.2." #r, "dot11Ssid", SyntaxDisplayString, AccessReadWrite},                \
    {TRV "2.1.3.3.1.1.1.4." #r, "dot11Channel", SyntaxDisplayString, AccessReadWrite},             \
    {TRV "2.1.3.3.1.1.1.29." #r, "dot11ApMode", SyntaxInteger, AccessReadWrite, &Page::Dot11ApMode}, \
    {TRV "2.1.3.3.2.1.1.2." #r, "dot11Authentication", SyntaxInteger, AccessReadWrite,            \
     &Page::Dot11Authentication},                                                                 \
    {TRV "2.1.3.3.2.1.1.3." #r, "dot11Encryption", SyntaxInteger, AccessReadWrite,                \
     &Page::Dot11Encryption},                                                                     \
    {TRV "2.1.3.3.2.1.1.4." #r, "dot11KeyIndex", SyntaxInteger, AccessReadWrite, &Page::Dot11KeyIndex}, \
    {TRV "2.1.3.3.2.1.1.5." #r, "dot11PassPhrase", SyntaxDisplayString, AccessReadWrite},         \
    {TRV "2.1.3.3.2.1.1.7." #r, "dot11GroupKeyUpdateInterval", SyntaxInteger, AccessReadWrite},   \
    {TRV "2.1.3.3.2.1.1.9." #r, "dot11RadiusServer", SyntaxDisplayString, AccessReadWrite},       \
    {TRV "2.1.3.3.2.1.1.10." #r, "dot11RadiusPort", SyntaxInteger, AccessReadWrite},              \
    {TRV "2.1.3.3.2.2.1.2." #r ".1", "dot11WepKey", SyntaxDisplayString, AccessReadWrite},        \
    {TRV "2.1.3.3.2.2.1.2." #r ".2", "dot11WepKey", SyntaxDisplayString, AccessReadWrite},        \
    {TRV "2.1.3.3.2.2.1.2." #r ".3", "dot11WepKey", SyntaxDisplayString, AccessReadWrite},        \
    {TRV "2.1.3.3.2.2.1.2." #r ".4", "dot11WepKey", SyntaxDisplayString, AccessReadWrite},        \
    {}

// Radio 1 here and radio 2 below. Both come from one macro, so an entry has the same place in
// either table.
const SnmpVarEntry kWirelessA[] = {TRV_WIRELESS(1)};
const SnmpVarEntry kWirelessG[] = {TRV_WIRELESS(2)};

} // namespace TrvMib

// The macros above belong to this file only.
#undef TRV
#undef TRV_WIRELESS
