#pragma once

#include "common/snmp_var_list.h"

// The TRX-5720's MIB objects that the exports read and write: static tables
// of MIB variable records, each ended by {}, under the model's enterprise
// subtree 1.3.6.1.4.1.38517.10.37.36. The pages' tables join this file by
// page group; a record's value map is one of value_maps.h.
namespace TrxMib {

inline constexpr char kPrefix[] = "1.3.6.1.4.1.38517.10.37.36";

// System commands ---------------------------------------------------------
// SVT_SV: deviceRestart, deviceFactoryDefault.
extern const SnmpVarEntry kSystemCommand[];
// SVT_SV: deviceSettingApply.
extern const SnmpVarEntry kSettingApply[];

// The host's reads ----------------------------------------------------------
// MVT_SV: firmware version, MAC address, IP address, subnet mask, gateway.
extern const SnmpVarEntry kSystemInfo[];
// MVT_SV: dot11ClientInformationRefresh.
extern const SnmpVarEntry kClientRefresh[];
// MVT_UMV: MAC, band, authentication, RSSI, power save, SSID index.
extern const SnmpVarEntry kClientTable[];
enum ClientColumn { ClientMac, ClientBand, ClientAuthentication, ClientRssi, ClientPsm, ClientSsidIndex };
// MVT_SV, entries invalid until a read makes them readable: address,
// up-time, frame count, success rate, retry rate.
extern const SnmpVarEntry kTrafficCounters[];
// MVT_SV, as the traffic table: address, up-time, FCS, excluded and ICV
// error counts of the radio, then the same counters of a second instance
// that nothing reads.
extern const SnmpVarEntry kErrorCounters[];
// Readable entries of the two counter tables.
inline constexpr int kCounterEntriesRead = 5;
// MVT_SV: SSID, channel, AP mode, authentication, wifi mode.
extern const SnmpVarEntry kBasicConfig[];
enum BasicEntry { BasicSsid, BasicChannel, BasicApMode, BasicAuthentication, BasicWifiMode };

// The command entry ------------------------------------------------------------
// MVT_SV: dot11RogueApSurveyRefresh.
extern const SnmpVarEntry kSurveyStart[];
// MVT_UMV: type, channel, BSSID, mode, SSID.
extern const SnmpVarEntry kSurveyTable[];
enum SurveyColumn { SurveyType, SurveyChannel, SurveyBssid, SurveyMode, SurveySsid };
// MVT_SV: the LAN MAC address and IP address a poll reads.
extern const SnmpVarEntry kPoll[];
enum PollEntry { PollMac, PollIp };

// The firmware upgrade ------------------------------------------------------------
// SVT_SV: FTP server address, user name, password, remote file name, FTP
// command.
extern const SnmpVarEntry kFtpTransfer[];
// SVT_SV: ftpUpgradeSettingCommand.
extern const SnmpVarEntry kUpgradeCommand[];

} // namespace TrxMib
