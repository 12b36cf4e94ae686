#pragma once

#include "common/snmp_var_list.h"
#include "plugins/shell/radio/radio_model.h"

// The radio objects of the TRX-5720's wireless page (its one radio,
// instance 1), as the page's binders copy them; each table is ended by {}.
// Entries start left out (32) unless a table says otherwise: the page marks
// what each request reads or writes.
namespace TrxRadioMib {

// MVT_SV: dot11Band, NetworkAccessProtection.
extern const SnmpVarEntry kBand[];
enum BandEntry { BandBand, BandAccessProtection };
// MVT_SV: the basic wireless settings of the radio.
extern const SnmpVarEntry kBasic[];
enum RadioEntry { RadioSsid, RadioSsidBroadcast, RadioChannel, RadioChannelList24, RadioChannelList5,
                  RadioFrequency, RadioApMode, RadioAutoChannel, RadioWdsChannelList5, kRadioEntries };
// MVT_SV: wireless mode, channel width, data rate, data-rate list.
extern const SnmpVarEntry kWirelessMode[];
enum WirelessModeEntry { ModeWifiMode, ModeChannelWidth };
// MVT_SV: the eight WDS partner entries of the device's partner table.
extern const SnmpVarEntry kRemoteMac[];
// MVT_SV: the partner add object, eight times (one set names it once per
// partner written).
extern const SnmpVarEntry kRemoteMacAdd[];
// MVT_SV: the delete-all switch of the device's partner list.
extern const SnmpVarEntry kRemoteMacDelete[];
// MVT_UMV, one key: index, MAC address.
extern const SnmpVarEntry kRemoteMacList[];
inline constexpr int kRemoteMacListAddress = 1;
// MVT_SV: the encryption and the authentication of Multi-SSID 1 to 7 (the
// radio's SSIDs 2 to 8), as the device's Multi-SSID table holds them.
extern const SnmpVarEntry kMssidEncryption[];
extern const SnmpVarEntry kMssidAuthentication[];
inline constexpr int kMssidSlots = 7;
// MVT_SV: the refresh objects of the two site surveys.
extern const SnmpVarEntry kSurveyRefresh[];
extern const SnmpVarEntry kWdsSurveyRefresh[];
// MVT_UMV, one key: index, channel, signal (or mode), BSSID, encryption, SSID.
extern const SnmpVarEntry kSurvey[];
extern const SnmpVarEntry kWdsSurvey[];
enum SiteColumn { SiteIndex, SiteChannel, SiteSignal, SiteBssid, SiteEncryption, SiteSsid };
// MVT_SV: the ten security entries of the radio.
extern const SnmpVarEntry kSecurity[];
enum SecurityEntry { SecAuthentication, SecEncryption, SecKeyIndex, SecPassPhrase, SecCipher, SecGroupKey,
                     SecKeyEntryMethod, SecRadiusServer, SecRadiusPort, SecRadiusSecret, kSecurityEntries };
// MVT_SV: the four WEP keys and their four entry methods.
extern const SnmpVarEntry kWepKeys[];
extern const SnmpVarEntry kKeyMethods[];
inline constexpr int kWepKeyCount = 4;
// MVT_SV: accounting mode, server, port, secret.
extern const SnmpVarEntry kAccounting[];
enum AccountingEntry { AcctStatus, AcctServer, AcctPort, AcctSecret, kAccountingEntries };
// MVT_SV: the secondary RADIUS and the secondary accounting server: server,
// port, secret each.
extern const SnmpVarEntry kBackupRadius[];
extern const SnmpVarEntry kBackupAccounting[];
enum BackupEntry { BackupServer, BackupPort, BackupSecret, kBackupEntries };
// SVT_SV: dot11LoadBalance of the performance table (the run it forms with
// the user limit and the link status is the performance page's).
extern const SnmpVarEntry kLoadBalance[];

} // namespace TrxRadioMib

namespace TrxRadio {

// The radio record the kit's band panel and security block are built over:
// one radio, no 802.1x objects, no country, no repeater, and the four AP
// modes the device offers.
RadioModel Record();

// The AP modes the page offers, by the device's bit mask of supported
// modes (its bits: 0x10 Access Point, 0x08 or 0x04 WDS with AP, 0x40 or
// 0x20 WDS, 0x02 AP Repeater, 0x01 Wireless Client).
QStringList SupportedApModes(int mask);
inline constexpr int kSupportedApModeMask = 125;

} // namespace TrxRadio
