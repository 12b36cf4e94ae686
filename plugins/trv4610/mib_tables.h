#pragma once

#include "common/snmp_var_list.h"

// The TRV-4610's MIB objects that the plug-in's exports and pages read and
// write: static tables of MIB variable records, each ended by {}. OIDs are
// under the model's enterprise subtree 1.3.6.1.4.1.38517.10.37.25.
namespace TrvMib {

inline constexpr char kPrefix[] = "1.3.6.1.4.1.38517.10.37.25";
// Radios: instance 1 the 802.11a radio, 2 the 802.11g radio.
inline constexpr int kRadioA = 1;
inline constexpr int kRadioG = 2;

// SVT_SV: deviceRestart, deviceFactoryDefault.
extern const SnmpVarEntry kSystemCommand[];
// SVT_SV: firmware version, MAC address, IP address, subnet mask, gateway.
extern const SnmpVarEntry kSystemInfo[];
// SVT_SV: BSS kind, band, security, survey refresh of the rogue survey.
extern const SnmpVarEntry kRogueStart[];
// SVT_SV: the MAC address of the station to disconnect, the kick-off.
extern const SnmpVarEntry kKickOff[];
// MVT_SV: the client information refresh of both radios.
extern const SnmpVarEntry kClientRefresh[];
// MVT_UMV: MAC, band, authentication, RSSI, power save, SSID index.
extern const SnmpVarEntry kClientTable[];
// The status pages: the client table with its keys and active time, the WDS
// refresh objects and table, the temperature.
extern const SnmpVarEntry kClientPageTable[];
extern const SnmpVarEntry kWdsRefresh[];
extern const SnmpVarEntry kWdsTable[];
extern const SnmpVarEntry kTemperature[];
// MVT_SV: address, up-time, then per radio frame count, success rate, retry rate.
extern const SnmpVarEntry kTrafficCounters[];
// MVT_SV: address, up-time, then per radio FCS, excluded and ICV error counts.
extern const SnmpVarEntry kErrorCounters[];
// MVT_SV: per radio SSID, channel, AP mode, authentication, wifi mode.
extern const SnmpVarEntry kBasicConfig[];
// MVT_UMV: type, channel, RSSI, BSSID, security, mode, SSID.
extern const SnmpVarEntry kRogueSurvey[];
// Column positions of kRogueSurvey.
enum RogueColumn { RogueType, RogueChannel, RogueRssi, RogueBssid, RogueSecurity, RogueMode, RogueSsid };

// The command queue's objects (SVT_SV).
extern const SnmpVarEntry kQueueFtpTransfer[];
extern const SnmpVarEntry kQueueUpgradeCommand[];
extern const SnmpVarEntry kQueueSetIp[];
// The System page's discardChanges; the Firmware and SSL page's
// updateFirmwareVersion (SVT_SV).
extern const SnmpVarEntry kDiscard[];
extern const SnmpVarEntry kFirmwareVersion[];
// The Log pages: the log fetch, the log clear, the log settings and the
// e-mail notice (SVT_SV).
extern const SnmpVarEntry kLogFetch[];
extern const SnmpVarEntry kLogClear[];
extern const SnmpVarEntry kLogSettings[];
extern const SnmpVarEntry kSmtp[];

// Page tables (SVT_SV unless said).
extern const SnmpVarEntry kAdminPage[];
extern const SnmpVarEntry kWirelessA[];     // MVT_SV: the 802.11a radio's settings
extern const SnmpVarEntry kWirelessG[];     // MVT_SV: the 802.11g radio's settings
// Positions in kWirelessA and kWirelessG.
enum WirelessEntry {
    WlSsid, WlChannel, WlApMode, WlAuthentication, WlEncryption, WlKeyIndex, WlPassPhrase,
    WlGroupKeyInterval, WlRadiusServer, WlRadiusPort, WlKey1, WlKey2, WlKey3, WlKey4
};

} // namespace TrvMib
