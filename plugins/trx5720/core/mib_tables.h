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
// SVT_SV: updateFirmwareVersion (read-only), the Firmware and SSL page's.
extern const SnmpVarEntry kFirmwareVersion[];

// The date and time page ------------------------------------------------------
// SVT_SV: sntpServerIpAddress, sntpTimeZoneIndex, sntpDayLightSaving,
// sntpTimeofDay (read-only).
extern const SnmpVarEntry kSntpTime[];
enum SntpTimeEntry { SntpServer, SntpZone, SntpDaylight, SntpTimeOfDay };
// SVT_SV: sntpInterval, setTimeManually, sntpStatus.
extern const SnmpVarEntry kSntpMode[];
enum SntpModeEntry { SntpInterval, SntpManualTime, SntpStatus };
// SVT_SV: the daylight-saving start month, week, day and hour, the same of
// its end, then sntpOffSet (read-only).
extern const SnmpVarEntry kSntpDst[];
inline constexpr int kSntpDstDates = 8;
// SVT_SV: sntptimerefresh, at the manual time's OID.
extern const SnmpVarEntry kSntpTimeRefresh[];

// The log pages --------------------------------------------------------------
// SVT_SV: systemLogTFTPServerIPAddress, systemLogFileName, systemLogGetLog.
extern const SnmpVarEntry kLogFetch[];
// SVT_SV: systemLogClearLocalLog.
extern const SnmpVarEntry kLogClear[];
// SVT_SV: the system, wireless and notice levels, the remote log state and
// its server.
extern const SnmpVarEntry kLogSettings[];
// MVT_SV: smtpStatus, the mail server, sender and recipient (instance 1).
extern const SnmpVarEntry kMail[];
// The e-mail account (name, password, port) and the mail schedule.
extern const SnmpVarEntry kMailAccount[];
extern const SnmpVarEntry kMailSchedule[];

// The information and LAN pages ------------------------------------------------
// MVT_SV: model name (never asked), system time, up time, firmware, IP
// address, AP mode, LAN MAC, sysName, sysLocation, Multi-SSID state.
extern const SnmpVarEntry kInfoPage[];
enum InfoEntry { InfoModelName, InfoSystemTime, InfoUpTime, InfoFirmware, InfoIpAddress, InfoApMode, InfoLanMac,
                 InfoSysName, InfoLocation, InfoMssidState };
// MVT_SV: dot11WdsRefresh (left out until a page marks it).
extern const SnmpVarEntry kWdsRefresh[];
// MVT_SV: where the address comes from, address, mask, gateway.
extern const SnmpVarEntry kLanPage[];
enum LanEntry { LanGetIpFrom, LanIpAddress, LanSubnetMask, LanGateway };

// The status pages ----------------------------------------------------------------
// MVT_SV: the Ethernet port's address source, address, mask, gateway, MAC.
extern const SnmpVarEntry kDeviceEthernet[];
enum EthernetEntry { EthGetIpFrom, EthIpAddress, EthSubnetMask, EthGateway, EthMac };
// SVT_SV: deviceInformationFirmwareVersion.
extern const SnmpVarEntry kDeviceFirmware[];
// MVT_SV, every entry left out until the page marks it: SSID, channel, data
// rate, authentication, encryption, key, key type, cipher.
extern const SnmpVarEntry kRadioSummary[];
enum SummaryEntry { SumSsid, SumChannel, SumRate, SumAuthentication, SumEncryption, SumKey, SumKeyType, SumCipher };
// SVT_SV: CPU and memory load in per cent.
extern const SnmpVarEntry kDeviceLoad[];
// MVT_SV: dot11Band, NetworkAccessProtection (left out).
extern const SnmpVarEntry kDeviceBand[];
// MVT_SV: frequency, encryption, channel of the radio (the WDS title).
extern const SnmpVarEntry kWirelessSummary[];
enum WirelessSummaryEntry { WsFrequency, WsEncrypt, WsChannel };
// MVT_UMV, one key: the client table as the page lists it (index first).
extern const SnmpVarEntry kClientPage[];
// MVT_UMV, one key: index, name, MAC, authentication, RSSI, status.
extern const SnmpVarEntry kWdsTable[];
// MVT_SV: the radio's traffic counters, then dot11Clear.
extern const SnmpVarEntry kWlanStats[];
// MVT_SV: the Ethernet port's counters, then dot3Clear.
extern const SnmpVarEntry kEthernetStats[];

// The DHCP server page ---------------------------------------------------------
// SVT_SV: the server's switch (Dynamic IP Function).
extern const SnmpVarEntry kDhcpServerState[];
// SVT_SV: the dynamic pool's start, end, mask, gateway, WINS, DNS, domain,
// lease.
extern const SnmpVarEntry kDhcpDynamicPool[];
// MVT_UMV, one key: index, MAC, assigned IP, lease of the dynamic leases.
extern const SnmpVarEntry kDhcpCurrentDynamic[];
// MVT_UMV, one key: index, MAC, assigned IP of the static leases.
extern const SnmpVarEntry kDhcpCurrentStatic[];
// SVT_SV: the two lease tables' refresh triggers (1: rebuild).
extern const SnmpVarEntry kDhcpLeaseTriggers[];
// MVT_UMV, one key: the static pool's fixed rows: index, IP, MAC, mask,
// gateway, DNS, WINS, domain.
extern const SnmpVarEntry kDhcpStaticPool[];
// SVT_SV: dhcpServerStaticDelete, the index of the row to free.
extern const SnmpVarEntry kDhcpStaticDelete[];

// The Admin page (each MVT_SV, instances named) -------------------------------
// usersName, usersPassword.
extern const SnmpVarEntry kAdminUsers[];
// telnet and ssh (numbers), timeout.
extern const SnmpVarEntry kAdminConsole[];
// managerIpAddressStatus: 0 none, 1 the VID, 2 the addresses, 3 both.
extern const SnmpVarEntry kAdminLimit[];
// The two managerIpAddress of a device without ranges.
extern const SnmpVarEntry kAdminSingles[];
extern const SnmpVarEntry kAdminPing[];
extern const SnmpVarEntry kAdminWlan[];
// managerVLANID.
extern const SnmpVarEntry kAdminVlan[];
// MVT_UMV, one key: the range rows' index, start, end.
extern const SnmpVarEntry kAdminRanges[];
// Start and end of one range row (its index goes after them).
extern const SnmpVarEntry kAdminRangeRow[];
// The range rows' delete column (its index goes after it; 1 frees the row).
extern const SnmpVarEntry kAdminRangeDelete[];
// dot11VlanStatus, the VLAN page's switch.
extern const SnmpVarEntry kAdminVlanStatus[];
// sysName.0, sysLocation.0.
extern const SnmpVarEntry kAdminSystemName[];

// The console page --------------------------------------------------------------
// SVT_SV: telnet, ssh, timeout, each with its labels.
extern const SnmpVarEntry kConsolePage[];

} // namespace TrxMib
