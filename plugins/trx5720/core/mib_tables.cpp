/*
 * Defines constant lists that tie the device's SNMP objects to a name, a syntax, an access mode
 * and, where given, a map between numbers and labels. Code elsewhere walks a table up to its empty
 * last entry or picks an entry by position, so the order of the rows is part of the interface with
 * the header's enums. Some OIDs name their instance; others stop at the object or column, and the
 * instance has to be added before a request. Entries marked AccessInvalid stay out of requests
 * until they are marked otherwise, which takes a copy, since the tables are const.
 */
#include "plugins/trx5720/core/mib_tables.h"

#include "plugins/trx5720/core/value_maps.h"

// A macro and not kPrefix, because only adjacent string literals are joined by the compiler: TRX
// "4.2.1" becomes "1.3.6.1.4.1.38517.10.37.36.4.2.1". The trailing dot belongs to it; kPrefix has
// none.
#define TRX "1.3.6.1.4.1.38517.10.37.36."

namespace TrxMib {

using namespace TrxMaps;

// Two separate actions share this table, so a caller has to pick one entry; a write of the whole
// table would ask for a restart and a factory reset together.
const SnmpVarEntry kSystemCommand[] = {
    {TRX "4.2.1", "deviceRestart", SyntaxInteger, AccessReadWrite, &deviceRestartOptions},
    {TRX "4.2.2", "deviceFactoryDefault", SyntaxInteger, AccessReadWrite, &deviceFactoryDefaultOptions},
    {},
};

// The neighbour of the two commands above, in its own table so that applying settings never
// carries a restart or reset entry along.
const SnmpVarEntry kSettingApply[] = {
    {TRX "4.2.3", "deviceSettingApply", SyntaxInteger, AccessReadWrite, &deviceSettingApplyOptions},
    {},
};

// The firmware version is a scalar, hence its instance 0. The other four are columns of one
// interface row: "2.1.1.1.1.5.1" is column 5, instance 1. Rows follow the wanted output, not the
// column numbers.
const SnmpVarEntry kSystemInfo[] = {
    {TRX "5.1.1.0", "Firmware Version", SyntaxDisplayString, AccessReadOnly},
    {TRX "2.1.1.1.1.5.1", "MAC Address", SyntaxMacAddress, AccessReadOnly},
    {TRX "2.1.1.1.1.2.1", "IP Address", SyntaxIpAddress, AccessReadOnly},
    {TRX "2.1.1.1.1.3.1", "Subnet Mask", SyntaxIpAddress, AccessReadOnly},
    {TRX "2.1.1.1.1.4.1", "Default Gateway", SyntaxIpAddress, AccessReadOnly},
    {},
};

// A single value at a fully named instance, so it can't join kClientTable, whose OIDs end at the
// column.
const SnmpVarEntry kClientRefresh[] = {
    {TRX "2.1.3.3.3.1.1.1.1", "dot11ClientInformationRefresh", SyntaxInteger, AccessReadWrite,
     &dot11ClientInformationRefreshOptions},
    {},
};

// Each OID ends at a column and the row's index goes after it: the MAC address of row 3 is at
// "2.1.3.3.3.2.1.2.3". The order must match ClientColumn, which counts from 0 and so differs from
// the column numbers. The labels come from the Info maps, not from those kClientPage uses.
const SnmpVarEntry kClientTable[] = {
    {TRX "2.1.3.3.3.2.1.2", "dot11ClientMacAddress", SyntaxMacAddress, AccessReadOnly},
    {TRX "2.1.3.3.3.2.1.3", "dot11ClientBand", SyntaxInteger, AccessReadOnly, &Info::dot11ClientBand},
    {TRX "2.1.3.3.3.2.1.4", "dot11ClientAuthentication", SyntaxInteger, AccessReadOnly,
     &Info::dot11ClientAuthentication},
    {TRX "2.1.3.3.3.2.1.5", "dot11ClientRssi", SyntaxInteger, AccessReadOnly},
    {TRX "2.1.3.3.3.2.1.6", "dot11ClientPsm", SyntaxInteger, AccessReadOnly, &Info::dot11ClientPsm},
    {TRX "2.1.3.3.3.2.1.7", "dot11SSIDIndex", SyntaxDisplayString, AccessReadOnly},
    {},
};

// The counters start invalid: a read makes its first five entries readable.
const SnmpVarEntry kTrafficCounters[] = {
    {TRX "2.1.1.1.1.2.1", "hIPAddress", SyntaxIpAddress, AccessInvalid},
    {"1.3.6.1.2.1.1.3.0", "sysUpTime", SyntaxTimeTicks, AccessInvalid},
    {TRX "5.2.2.1.1.1.3.1", "stTrFrameCount", SyntaxInteger, AccessInvalid},
    {TRX "5.2.2.1.1.1.1.1", "stTrSuccessRate", SyntaxInteger, AccessInvalid},
    {TRX "5.2.2.1.1.1.2.1", "stTrRetryRate", SyntaxInteger, AccessInvalid},
    {},
};

// With kCounterEntriesRead at 5, entries 0 to 4 become readable and the last three, instance 2,
// stay invalid. A row added among the first five would push one of them out of the read. Names
// occur twice here, so a lookup must go by position or OID, not by name.
const SnmpVarEntry kErrorCounters[] = {
    {TRX "2.1.1.1.1.2.1", "hIPAddress", SyntaxIpAddress, AccessInvalid},
    {"1.3.6.1.2.1.1.3.0", "sysUpTime", SyntaxTimeTicks, AccessInvalid},
    {TRX "5.2.2.1.1.1.3.1", "stTrFcsCount", SyntaxInteger, AccessInvalid},
    {TRX "5.2.2.1.1.1.14.1", "stTrExcludedCount", SyntaxInteger, AccessInvalid},
    {TRX "5.2.2.1.1.1.15.1", "stIcvErrorCount", SyntaxInteger, AccessInvalid},
    {TRX "5.2.2.1.1.1.3.2", "stTrFcsCount", SyntaxInteger, AccessInvalid},
    {TRX "5.2.2.1.1.1.14.2", "stTrExcludedCount", SyntaxInteger, AccessInvalid},
    {TRX "5.2.2.1.1.1.15.2", "stIcvErrorCount", SyntaxInteger, AccessInvalid},
    {},
};

// Positions must match BasicEntry. Four entries are columns of the radio's configuration row and
// the authentication comes from the security row, both at instance 1.
const SnmpVarEntry kBasicConfig[] = {
    {TRX "2.1.3.3.1.1.1.1.1", "dot11Ssid", SyntaxDisplayString, AccessReadOnly},
    {TRX "2.1.3.3.1.1.1.3.1", "dot11Channel", SyntaxInteger, AccessReadOnly},
    // No labels: the row carries the number as text.
    {TRX "2.1.3.3.1.1.1.18.1", "dot11ApMode", SyntaxInteger, AccessReadOnly},
    {TRX "2.1.3.3.2.1.1.1.1", "dot11Authentication", SyntaxInteger, AccessReadOnly,
     &Info::dot11Authentication},
    {TRX "2.1.3.3.1.1.1.9.1", "dot11WifiMode", SyntaxInteger, AccessReadOnly, &Info::dot11WifiMode},
    {},
};

// The trigger and its result table lie in the same group, "3.4.1": the trigger is object 1, the
// table object 8.
const SnmpVarEntry kSurveyStart[] = {
    {TRX "3.4.1.1", "dot11RogueApSurveyRefresh", SyntaxInteger, AccessReadWrite,
     &dot11RogueApSurveyRefreshOptions},
    {},
};

// The type is column 7 but stands first, because SurveyType is 0. Sorting the rows by OID would
// break every use of SurveyColumn.
const SnmpVarEntry kSurveyTable[] = {
    {TRX "3.4.1.8.1.7", "Type", SyntaxDisplayString, AccessReadOnly},
    {TRX "3.4.1.8.1.2", "CH", SyntaxInteger, AccessReadOnly},
    {TRX "3.4.1.8.1.3", "BSSID", SyntaxMacAddress, AccessReadOnly},
    {TRX "3.4.1.8.1.4", "Mode", SyntaxInteger, AccessReadOnly, &rogueApModeOptions},
    {TRX "3.4.1.8.1.5", "SSID", SyntaxDisplayString, AccessReadOnly},
    {},
};

// The same two objects as in kSystemInfo, without the rest, which keeps a repeated request small.
const SnmpVarEntry kPoll[] = {
    {TRX "2.1.1.1.1.5.1", "MAC Address", SyntaxMacAddress, AccessReadOnly},
    {TRX "2.1.1.1.1.2.1", "IP Address", SyntaxIpAddress, AccessReadOnly},
    {},
};

// The command stands last, so a write in table order has the server, account and file name in
// place before the transfer is asked for.
const SnmpVarEntry kFtpTransfer[] = {
    {TRX "4.3.3.1", "ftpServerIPAddress", SyntaxIpAddress, AccessReadWrite},
    {TRX "4.3.3.2", "ftpUserName", SyntaxDisplayString, AccessReadWrite},
    {TRX "4.3.3.3", "ftpPassword", SyntaxDisplayString, AccessReadWrite},
    {TRX "4.3.3.4", "ftpRemoteFileName", SyntaxDisplayString, AccessReadWrite},
    {TRX "4.3.3.5", "ftpCommand", SyntaxInteger, AccessReadWrite, &ftpCommandOptions},
    {},
};

// Next to ftpCommand in the device's numbering, but kept apart so that writing the transfer's
// values doesn't also send this command.
const SnmpVarEntry kUpgradeCommand[] = {
    {TRX "4.3.3.6", "ftpUpgradeSettingCommand", SyntaxInteger, AccessReadWrite, &ftpUpgradeSettingCommandOptions},
    {},
};

// This is object "4.3.1", not the "5.1.1" that kDeviceFirmware and the information tables read.
const SnmpVarEntry kFirmwareVersion[] = {
    {TRX "4.3.1", "updateFirmwareVersion", SyntaxDisplayString, AccessReadOnly},
    {},
};

// Only the first three entries can be written; a set has to pass over sntpTimeofDay.
const SnmpVarEntry kSntpTime[] = {
    {TRX "4.8.1", "sntpServerIpAddress", SyntaxIpAddress, AccessReadWrite},
    {TRX "4.8.2", "sntpTimeZoneIndex", SyntaxInteger, AccessReadWrite, &sntpTimeZoneIndexOptions},
    {TRX "4.8.3", "sntpDayLightSaving", SyntaxInteger, AccessReadWrite, &sntpDayLightSavingOptions},
    {TRX "4.8.4", "sntpTimeofDay", SyntaxDisplayString, AccessReadOnly},
    {},
};

// The status has the lowest OID of the three but comes last, so a write in table order gives the
// interval and the manual time before the mode that uses them. SntpStatus is 2 for the same
// reason.
const SnmpVarEntry kSntpMode[] = {
    {TRX "4.8.6", "sntpInterval", SyntaxInteger, AccessReadWrite, &sntpIntervalOptions},
    {TRX "4.8.7", "setTimeManually", SyntaxDisplayString, AccessReadWrite},
    {TRX "4.8.5", "sntpStatus", SyntaxInteger, AccessReadWrite, &sntpStatusOptions},
    {},
};

// The end's four rows carry the start's names, as the device's MIB does.
const SnmpVarEntry kSntpDst[] = {
    {TRX "4.8.8", "sntpDstStartMonth", SyntaxInteger, AccessReadWrite, &sntpDstStartMonthOptions},
    {TRX "4.8.9", "sntpDstStartWeek", SyntaxInteger, AccessReadWrite, &sntpDstStartWeekOptions},
    {TRX "4.8.10", "sntpDstStartDayOfWeek", SyntaxInteger, AccessReadWrite, &sntpDstStartDayOfWeekOptions},
    {TRX "4.8.11", "sntpDstStartTime", SyntaxInteger, AccessReadWrite, &sntpDstStartTimeOptions},
    {TRX "4.8.12", "sntpDstStartMonth", SyntaxInteger, AccessReadWrite, &sntpDstStartMonthOptions},
    {TRX "4.8.13", "sntpDstStartWeek", SyntaxInteger, AccessReadWrite, &sntpDstStartWeekOptions},
    {TRX "4.8.14", "sntpDstStartDayOfWeek", SyntaxInteger, AccessReadWrite, &sntpDstStartDayOfWeekOptions},
    {TRX "4.8.15", "sntpDstStartTime", SyntaxInteger, AccessReadWrite, &sntpDstStartTimeOptions},
    {TRX "4.8.16", "sntpOffSet", SyntaxInteger, AccessReadOnly, &sntpOffSetOptions},
    {},
};

// The device's MIB names the manual time's object a second time so.
const SnmpVarEntry kSntpTimeRefresh[] = {
    {TRX "4.8.7", "sntptimerefresh", SyntaxDisplayString, AccessReadWrite},
    {},
};

// The server address and file name precede systemLogGetLog, so that a write in table order sets
// the destination before it starts the fetch.
const SnmpVarEntry kLogFetch[] = {
    {TRX "5.4.4", "systemLogTFTPServerIPAddress", SyntaxIpAddress, AccessReadWrite},
    {TRX "5.4.5", "systemLogFileName", SyntaxDisplayString, AccessReadWrite},
    {TRX "5.4.6", "systemLogGetLog", SyntaxInteger, AccessReadWrite, &systemLogGetLogOptions},
    {},
};

// An action of its own, kept out of kLogSettings so that saving the levels can't clear the log.
const SnmpVarEntry kLogClear[] = {
    {TRX "5.4.10", "systemLogClearLocalLog", SyntaxInteger, AccessReadWrite, &systemLogClearLocalLogOptions},
    {},
};

// The numbering jumps from "5.4.3" to "5.4.8" because the fetch objects lie between. The server at
// "5.4.9" takes the remote log and is a different object from the TFTP server at "5.4.4".
const SnmpVarEntry kLogSettings[] = {
    {TRX "5.4.1", "systemLogSystemLevel", SyntaxInteger, AccessReadWrite, &systemLogSystemLevelOptions},
    {TRX "5.4.2", "systemLogWirelessLevel", SyntaxInteger, AccessReadWrite, &systemLogWirelessLevelOptions},
    {TRX "5.4.3", "systemLogNoticeLevel", SyntaxInteger, AccessReadWrite, &systemLogNoticeLevelOptions},
    {TRX "5.4.8", "systemLogRemoteLogState", SyntaxInteger, AccessReadWrite, &systemLogRemoteLogStateOptions},
    {TRX "5.4.9", "systemLogServerIPAddress", SyntaxIpAddress, AccessReadWrite},
    {},
};

// The entries are columns 2, 5, 3 and 4 of one mail row: the server comes before the sender
// although its column number is higher.
const SnmpVarEntry kMail[] = {
    {TRX "5.4.11.1.1.2.1", "smtpStatus", SyntaxInteger, AccessReadWrite, &smtpStatusOptions},
    {TRX "5.4.11.1.1.5.1", "EmailServerIpAddress", SyntaxIpAddress, AccessReadWrite},
    {TRX "5.4.11.1.1.3.1", "FromAddr", SyntaxDisplayString, AccessReadWrite},
    {TRX "5.4.11.1.1.4.1", "ToAddr", SyntaxDisplayString, AccessReadWrite},
    {},
};

// Name and password are scalars with instance 0, while the port is column 10 of the mail row that
// kMail reads, instance 1.
const SnmpVarEntry kMailAccount[] = {
    {TRX "4.9.5.0", "smtpAccountingName", SyntaxDisplayString, AccessReadWrite},
    {TRX "4.9.6.0", "smtpPassword", SyntaxDisplayString, AccessReadWrite},
    {TRX "5.4.11.1.1.10.1", "smtpPort", SyntaxInteger, AccessReadWrite},
    {},
};

const SnmpVarEntry kMailSchedule[] = {
    {TRX "5.4.11.1.1.9.1", "emailNtfOnSchedule", SyntaxDisplayString, AccessReadWrite},
    {},
};

// The information page: the model name keeps the plug-in's model text, the
// Multi-SSID state is read for the SSID 1~7 row only.
const SnmpVarEntry kInfoPage[] = {
    {TRX "1.8.0", "systemModelName", SyntaxDisplayString, AccessInvalid},
    {TRX "4.8.4.0", "systemTime", SyntaxDisplayString, AccessReadOnly},
    {"1.3.6.1.2.1.1.3.0", "systemUpTime", SyntaxTimeTicks, AccessReadOnly},
    {TRX "5.1.1.0", "systemFirmwareVersion", SyntaxDisplayString, AccessReadOnly},
    {TRX "2.1.1.1.1.2.1", "systemIpAddress", SyntaxIpAddress, AccessReadOnly},
    {TRX "2.1.3.3.1.1.1.18.1", "dot11ApMode", SyntaxInteger, AccessReadOnly, &dot11ApModeOptions},
    {TRX "2.1.1.1.1.5.1", "lanIfMacAddress", SyntaxMacAddress, AccessReadOnly},
    {"1.3.6.1.2.1.1.5.0", "sysName", SyntaxDisplayString, AccessReadOnly},
    {"1.3.6.1.2.1.1.6.0", "sysLocation", SyntaxDisplayString, AccessReadOnly},
    {TRX "3.3.1.1.1.1", "dot11MssidState", SyntaxInteger, AccessReadWrite},
    {},
};

// Unlike kClientRefresh, this trigger starts invalid, so nothing is sent until a caller makes its
// own copy's entry writable.
const SnmpVarEntry kWdsRefresh[] = {
    {TRX "2.1.3.3.4.1.1.1.1", "dot11WdsRefresh", SyntaxInteger, AccessInvalid, &dot11WdsRefreshOptions},
    {},
};

// The addresses are the objects kSystemInfo reads, here writable and preceded by the address
// source. Positions must match LanEntry.
const SnmpVarEntry kLanPage[] = {
    {TRX "2.1.1.1.1.1.1", "lanIfGetIpAddressFrom", SyntaxInteger, AccessReadWrite, &lanIfGetIpAddressFromOptions},
    {TRX "2.1.1.1.1.2.1", "lanIfIpAddress", SyntaxIpAddress, AccessReadWrite},
    {TRX "2.1.1.1.1.3.1", "lanIfSubnetMask", SyntaxIpAddress, AccessReadWrite},
    {TRX "2.1.1.1.1.4.1", "lanIfDefaultGateway", SyntaxIpAddress, AccessReadWrite},
    {},
};

// The status branch's read-only counterpart of kLanPage: columns 1 to 4 have the same meaning in
// both, but the objects are different ones.
const SnmpVarEntry kDeviceEthernet[] = {
    {TRX "5.1.4.1.1.1.1", "ifGetIpAddressFrom", SyntaxInteger, AccessReadOnly, &ifGetIpAddressFromOptions},
    {TRX "5.1.4.1.1.2.1", "ifIpAddress", SyntaxIpAddress, AccessReadOnly},
    {TRX "5.1.4.1.1.3.1", "ifSubnetMask", SyntaxIpAddress, AccessReadOnly},
    {TRX "5.1.4.1.1.4.1", "ifDefaultGateway", SyntaxIpAddress, AccessReadOnly},
    {TRX "5.1.4.1.1.5.1", "ifMacAddress", SyntaxMacAddress, AccessReadOnly},
    {},
};

const SnmpVarEntry kDeviceFirmware[] = {
    {TRX "5.1.1", "deviceInformationFirmwareVersion", SyntaxDisplayString, AccessReadOnly},
    {},
};

// Values of three rows are gathered here: the radio's configuration, its security and the first
// Multi-SSID entry. Key, key type and cipher are columns 8, 12 and 10, so SummaryEntry follows
// this order and not the OIDs.
const SnmpVarEntry kRadioSummary[] = {
    {TRX "2.1.3.3.1.1.1.1.1", "dot11Ssid", SyntaxDisplayString, AccessInvalid},
    {TRX "2.1.3.3.1.1.1.3.1", "dot11Channel", SyntaxInteger, AccessInvalid},
    {TRX "2.1.3.3.1.1.1.8.1", "dot11DataRate", SyntaxDisplayString, AccessInvalid},
    {TRX "2.1.3.3.2.1.1.1.1", "dot11Authentication", SyntaxInteger, AccessInvalid, &dot11AuthenticationOptions},
    {TRX "2.1.3.3.2.1.1.2.1", "dot11Encryption", SyntaxInteger, AccessInvalid, &dot11Encryption2Options},
    {TRX "3.3.3.1.8.1", "dot11MssidKey", SyntaxDisplayString, AccessInvalid},
    {TRX "3.3.3.1.12.1", "dot11MssidKeyType", SyntaxInteger, AccessInvalid, &dot11MssidKeyTypeOptions},
    {TRX "3.3.3.1.10.1", "dot11MssidCipherType", SyntaxInteger, AccessInvalid, &dot11MssidCipherTypeOptions},
    {},
};

const SnmpVarEntry kDeviceLoad[] = {
    {TRX "5.1.2", "deviceInformationCpuUtilization", SyntaxInteger, AccessReadOnly},
    {TRX "5.1.3", "deviceInformationMemUtilization", SyntaxInteger, AccessReadOnly},
    {},
};

// As it stands, a read asks for the band alone; the second entry joins only once its access is
// changed.
const SnmpVarEntry kDeviceBand[] = {
    {TRX "2.1.3.3.1.1.1.24.1", "dot11Band", SyntaxInteger, AccessReadWrite, &dot11BandOptions},
    {TRX "2.1.3.3.2.1.1.21.1", "NetworkAccessProtection", SyntaxInteger, AccessInvalid,
     &networkAccessProtectionOptions},
    {},
};

// Encrypt has no map, so a caller gets the bare number; kRadioSummary reads the same object with
// labels.
const SnmpVarEntry kWirelessSummary[] = {
    {TRX "2.1.3.3.1.1.1.7.1", "Frequency", SyntaxDisplayString, AccessReadOnly},
    {TRX "2.1.3.3.2.1.1.2.1", "Encrypt", SyntaxInteger, AccessReadOnly},
    {TRX "2.1.3.3.1.1.1.3.1", "Channel", SyntaxInteger, AccessReadOnly},
    {},
};

// The index can't be read as a value; SNMP gives it as the tail of the other columns' OIDs. It
// takes position 0, so the MAC address is at 1 here and at 0 in kClientTable: ClientColumn doesn't
// fit this table.
const SnmpVarEntry kClientPage[] = {
    {TRX "2.1.3.3.3.2.1.1", "dot11ClinetIndex", SyntaxInteger, AccessNotAccessible},
    {TRX "2.1.3.3.3.2.1.2", "dot11ClientMacAddress", SyntaxMacAddress, AccessReadOnly},
    {TRX "2.1.3.3.3.2.1.3", "dot11ClientBand", SyntaxInteger, AccessReadOnly, &dot11ClientBandOptions},
    {TRX "2.1.3.3.3.2.1.4", "dot11ClientAuthentication", SyntaxInteger, AccessReadOnly,
     &dot11ClientAuthenticationOptions},
    {TRX "2.1.3.3.3.2.1.5", "dot11ClientRssi", SyntaxInteger, AccessReadOnly},
    {TRX "2.1.3.3.3.2.1.6", "dot11ClientPsm", SyntaxInteger, AccessReadOnly, &dot11ClientPsmOptions},
    {TRX "2.1.3.3.3.2.1.7", "dot11SSIDIndex", SyntaxDisplayString, AccessReadOnly},
    {},
};

// The rows follow the page's order, not the device's: position 1 is column 7 and position 2 is
// column 2.
const SnmpVarEntry kWdsTable[] = {
    {TRX "2.1.3.3.4.2.1.1", "dot11WdsIndex", SyntaxInteger, AccessNotAccessible},
    {TRX "2.1.3.3.4.2.1.7", "dot11WdsSsidIndex", SyntaxDisplayString, AccessReadOnly},
    {TRX "2.1.3.3.4.2.1.2", "dot11WdsMacAddress", SyntaxMacAddress, AccessReadOnly},
    {TRX "2.1.3.3.4.2.1.4", "dot11WdsAuthentication", SyntaxInteger, AccessReadOnly, &dot11WdsAuthenticationOptions},
    {TRX "2.1.3.3.4.2.1.5", "dot11WdsRssi", SyntaxInteger, AccessReadOnly},
    {TRX "2.1.3.3.4.2.1.9", "dot11Status", SyntaxDisplayString, AccessReadOnly},
    {},
};

// Expanded where it is used, so TRX must still be defined there. WLAN "3.1" is column 3, instance
// 1, of the radio's statistics.
#define WLAN TRX "5.2.2.1.1.1."
// The clear command is the last entry and the only writable one, so a loop over the counters has
// to stop before it. Columns 7 and 8 are left out, so a position can't be computed from a column
// number.
const SnmpVarEntry kWlanStats[] = {
    {WLAN "3.1", "dot11TransmittedPacketCount", SyntaxInteger, AccessReadOnly},
    {WLAN "4.1", "dot11TransmittedBytesCount", SyntaxInteger, AccessReadOnly},
    {WLAN "5.1", "dot11TransmittedDroppedPacketCount", SyntaxInteger, AccessReadOnly},
    {WLAN "6.1", "dot11TransmittedRetryCount", SyntaxInteger, AccessReadOnly},
    {WLAN "9.1", "dot11ReceivedPacketCount", SyntaxInteger, AccessReadOnly},
    {WLAN "10.1", "dot11ReceivedBytesCount", SyntaxInteger, AccessReadOnly},
    {WLAN "11.1", "dot11ReceivedDroppedPacketCount", SyntaxInteger, AccessReadOnly},
    {WLAN "12.1", "dot11ReceivedCRCCount", SyntaxInteger, AccessReadOnly},
    {WLAN "13.1", "dot11ReceivedDecryptionErrorCount", SyntaxInteger, AccessReadOnly},
    {WLAN "14.1", "dot11ReceivedMICErrorCount", SyntaxInteger, AccessReadOnly},
    {WLAN "15.1", "dot11ReceivedPHYErrorCount", SyntaxInteger, AccessReadOnly},
    {WLAN "16.1", "dot11Clear", SyntaxInteger, AccessReadWrite, &dot11ClearOptions},
    {},
};
#undef WLAN

// Differs from the radio's prefix in one number only: "5.2.1" here, "5.2.2" there.
#define ETH TRX "5.2.1.1.1.1."
// Columns 1 to 16 follow without a gap, so an entry's position is its column less one: dot3Clear,
// column 16, is at 15. It is the only entry that isn't a counter.
const SnmpVarEntry kEthernetStats[] = {
    {ETH "1.1", "dot3TransmittedPacketCount", SyntaxInteger, AccessReadOnly},
    {ETH "2.1", "dot3TransmittedBytesCount", SyntaxInteger, AccessReadOnly},
    {ETH "3.1", "dot3TransmittedDroppedPacketCount", SyntaxInteger, AccessReadOnly},
    {ETH "4.1", "dot3ReceivedPacketCount", SyntaxInteger, AccessReadOnly},
    {ETH "5.1", "dot3ReceivedBytesCount", SyntaxInteger, AccessReadOnly},
    {ETH "6.1", "dot3ReceivedDroppedPacketCount", SyntaxInteger, AccessReadOnly},
    {ETH "7.1", "dot3ReceivedMulticastPacketCount", SyntaxInteger, AccessReadOnly},
    {ETH "8.1", "dot3ReceivedBroadcastPacketCount", SyntaxInteger, AccessReadOnly},
    {ETH "9.1", "dot3Len64PacketCount", SyntaxInteger, AccessReadOnly},
    {ETH "10.1", "dot3Len65To127PacketCount", SyntaxInteger, AccessReadOnly},
    {ETH "11.1", "dot3Len128To255PacketCount", SyntaxInteger, AccessReadOnly},
    {ETH "12.1", "dot3Len256To511PacketCount", SyntaxInteger, AccessReadOnly},
    {ETH "13.1", "dot3Len512To1023PacketCount", SyntaxInteger, AccessReadOnly},
    {ETH "14.1", "dot3Len1024To1518PacketCount", SyntaxInteger, AccessReadOnly},
    {ETH "15.1", "dot3Len1519ToMaxPacketCount", SyntaxInteger, AccessReadOnly},
    {ETH "16.1", "dot3Clear", SyntaxInteger, AccessReadWrite, &dot3ClearOptions},
    {},
};
#undef ETH

// The DHCP server page ---------------------------------------------------------
#define DHCP TRX "3.1."
const SnmpVarEntry kDhcpServerState[] = {
    {DHCP "1", "Dynamic IP Function", SyntaxInteger, AccessReadWrite, &dynamicIpFunctionOptions},
    {},
};

// WINS comes before DNS here, in the order of columns 6 and 7; the static pool has them the other
// way round.
const SnmpVarEntry kDhcpDynamicPool[] = {
    {DHCP "2.2.1.2.1", "Dynamic IP Start", SyntaxIpAddress, AccessReadWrite},
    {DHCP "2.2.1.3.1", "Dynamic IP End", SyntaxIpAddress, AccessReadWrite},
    {DHCP "2.2.1.4.1", "Dynamic Mask", SyntaxIpAddress, AccessReadWrite},
    {DHCP "2.2.1.5.1", "Dynamic Gateway", SyntaxIpAddress, AccessReadWrite},
    {DHCP "2.2.1.6.1", "Dynamic WINS", SyntaxIpAddress, AccessReadWrite},
    {DHCP "2.2.1.7.1", "Dynamic Dns", SyntaxIpAddress, AccessReadWrite},
    {DHCP "2.2.1.8.1", "Dynamic Domain", SyntaxDisplayString, AccessReadWrite},
    {DHCP "2.2.1.9.1", "Dynamic Lease", SyntaxInteger, AccessReadWrite},
    {},
};

// The columns go from 1 to 3, so positions and column numbers differ by one after the index.
const SnmpVarEntry kDhcpCurrentDynamic[] = {
    {DHCP "4.2.1.1", "Index", SyntaxInteger, AccessNotAccessible},
    {DHCP "4.2.1.3", "Current Dynamic MAC", SyntaxMacAddress, AccessReadOnly},
    {DHCP "4.2.1.4", "Current Dynamic Assigned IP", SyntaxIpAddress, AccessReadOnly},
    {DHCP "4.2.1.5", "Current Dynamic Lease", SyntaxInteger, AccessReadOnly},
    {},
};

// The MAC address is column 2 here but column 3 in the dynamic table, so the two can't share
// column numbers. There is no lease time.
const SnmpVarEntry kDhcpCurrentStatic[] = {
    {DHCP "4.4.1.1", "Index", SyntaxInteger, AccessNotAccessible},
    {DHCP "4.4.1.2", "Current Static MAC", SyntaxMacAddress, AccessReadOnly},
    {DHCP "4.4.1.3", "Current Static Assigned IP", SyntaxIpAddress, AccessReadOnly},
    {},
};

// Written as the number 1 each, so without the "nothing"/"refresh" labels.
const SnmpVarEntry kDhcpLeaseTriggers[] = {
    {DHCP "4.1", "refreshCurrentDynamicList", SyntaxInteger, AccessReadWrite},
    {DHCP "4.3", "refreshCurrentStaticList", SyntaxInteger, AccessReadWrite},
    {},
};

// The columns go from 1 to 4, and IP precedes MAC, the reverse of the lease tables. The row's
// index goes last: the mask of row 2 is at "3.3.1.6.2" below the DHCP prefix.
const SnmpVarEntry kDhcpStaticPool[] = {
    {DHCP "3.3.1.1", "Index", SyntaxInteger, AccessNotAccessible},
    {DHCP "3.3.1.4", "IP", SyntaxIpAddress, AccessReadWrite},
    {DHCP "3.3.1.5", "MAC", SyntaxMacAddress, AccessReadWrite},
    {DHCP "3.3.1.6", "Mask", SyntaxIpAddress, AccessReadWrite},
    {DHCP "3.3.1.7", "Gateway", SyntaxIpAddress, AccessReadWrite},
    {DHCP "3.3.1.8", "DNS", SyntaxIpAddress, AccessReadWrite},
    {DHCP "3.3.1.9", "WINS", SyntaxIpAddress, AccessReadWrite},
    {DHCP "3.3.1.10", "Domain", SyntaxDisplayString, AccessReadWrite},
    {},
};

// The row is named by the value written, not by the OID: writing 3 frees row 3. kAdminRangeDelete
// works the other way, with the index in the OID and 1 as the value.
const SnmpVarEntry kDhcpStaticDelete[] = {
    {DHCP "3.2", "dhcpServerStaticDelete", SyntaxInteger, AccessReadWrite},
    {},
};
#undef DHCP

// The Admin page ----------------------------------------------------------------
// telnet and ssh follow the console radio buttons: numbers, no labels.
const SnmpVarEntry kAdminUsers[] = {
    {TRX "4.1.1.1.2.1", "usersName", SyntaxDisplayString, AccessReadWrite},
    {TRX "4.1.1.1.3.1", "usersPassword", SyntaxDisplayString, AccessReadWrite},
    {},
};
// The same three objects as kConsolePage, but with instance 0 written out and with telnet and ssh
// as plain numbers.
const SnmpVarEntry kAdminConsole[] = {
    {TRX "4.4.1.0", "telnet", SyntaxInteger, AccessReadWrite},
    {TRX "4.4.2.0", "ssh", SyntaxInteger, AccessReadWrite},
    {TRX "4.4.3.0", "timeout", SyntaxInteger, AccessReadWrite, &timeoutOptions},
    {},
};
// The value adds up two switches: 1 for the VLAN ID and 2 for the addresses, so 3 turns on both.
const SnmpVarEntry kAdminLimit[] = {
    {TRX "4.10.1.1.0", "managerIpAddressStatus", SyntaxInteger, AccessReadWrite},
    {},
};
// Both entries have the same name; only the instance, 1 or 2, tells them apart.
const SnmpVarEntry kAdminSingles[] = {
    {TRX "4.10.2.1.2.1", "managerIpAddress", SyntaxIpAddress, AccessReadWrite},
    {TRX "4.10.2.1.2.2", "managerIpAddress", SyntaxIpAddress, AccessReadWrite},
    {},
};
// A table of its own lets the object be asked for alone. Under SNMPv1 an object the agent lacks
// fails the whole request that names it.
const SnmpVarEntry kAdminPing[] = {
    {TRX "4.12.1.0", "pingcontrol", SyntaxInteger, AccessReadWrite},
    {},
};
const SnmpVarEntry kAdminWlan[] = {
    {TRX "4.11.3.0", "adminAPwithWlan", SyntaxInteger, AccessReadWrite},
    {},
};
// The VLAN ID that counts when managerIpAddressStatus is 1 or 3.
const SnmpVarEntry kAdminVlan[] = {
    {TRX "4.10.1.2.0", "managerVLANID", SyntaxInteger, AccessReadWrite},
    {},
};
// Used to walk the rows; the index comes from the OID's tail, not from a read of its column.
const SnmpVarEntry kAdminRanges[] = {
    {TRX "4.10.1.3.1.1", "managerIpRangeIndex", SyntaxInteger, AccessNotAccessible},
    {TRX "4.10.1.3.1.2", "managerStartIpAddress", SyntaxIpAddress, AccessReadWrite},
    {TRX "4.10.1.3.1.3", "managerEndIpAddress", SyntaxIpAddress, AccessReadWrite},
    {},
};
// For one known row, so without the index column: the start address is at position 0 here and at 1
// in kAdminRanges. For row 4 it is at "4.10.1.3.1.2.4".
const SnmpVarEntry kAdminRangeRow[] = {
    {TRX "4.10.1.3.1.2", "managerStartIpAddress", SyntaxIpAddress, AccessReadWrite},
    {TRX "4.10.1.3.1.3", "managerEndIpAddress", SyntaxIpAddress, AccessReadWrite},
    {},
};
// Kept out of kAdminRangeRow, so that writing a row's addresses doesn't also write its delete
// column.
const SnmpVarEntry kAdminRangeDelete[] = {
    {TRX "4.10.1.3.1.4", "IpRangeDelete", SyntaxInteger, AccessReadWrite},
    {},
};
const SnmpVarEntry kAdminVlanStatus[] = {
    {TRX "3.5.1.1.0", "dot11VlanStatus", SyntaxInteger, AccessReadWrite},
    {},
};
// These OIDs stop before the instance. The maps are the page's own, not the timeoutOptions of
// kAdminConsole, so a label from one table shouldn't be looked up in the other.
const SnmpVarEntry kConsolePage[] = {
    {TRX "4.4.1", "telnet", SyntaxInteger, AccessReadWrite, &telnetCfgOptions},
    {TRX "4.4.2", "ssh", SyntaxInteger, AccessReadWrite, &sshCfgOptions},
    {TRX "4.4.3", "timeout", SyntaxInteger, AccessReadWrite, &timeoutCfgOptions},
    {},
};
// Standard agents hold the system group's objects at instance 0.
const SnmpVarEntry kAdminSystemName[] = {
    {"1.3.6.1.2.1.1.5.0", "sysName", SyntaxDisplayString, AccessReadWrite},
    {"1.3.6.1.2.1.1.6.0", "sysLocation", SyntaxDisplayString, AccessReadWrite},
    {},
};

} // namespace TrxMib

// The macros above belong to this file only.
#undef TRX
