#pragma once

#include "common/snmp_var_list.h"

// The Wireless page's MIB tables: every wireless setting of both radios the
// page reads and writes. Each binder copies one of them; most entries start
// as AccessInvalid and the page marks, in its own copy, what each request
// reads (AccessReadOnly) or reads and writes (AccessReadWrite). Tables of two
// radios list the first radio's entries (instance .1), then the second's
// (.2) in the same order.
namespace TrvWirelessMib {

// SSID, SSID broadcast, channel, channel list, WDS channel list,
// frequency, AP mode, automatic channel scan (8 per radio, 16).
extern const SnmpVarEntry kBasic[];
enum BasicEntry { BasicSsid, BasicSsidBroadcast, BasicChannel, BasicChannelList, BasicWdsChannelList,
                  BasicFrequency, BasicApMode, BasicAutoChannelScan, kBasicPerRadio };
// The eight WDS partners of each radio (16).
extern const SnmpVarEntry kWdsRemoteMac[];
constexpr int kWdsPartners = 8;
// The site-survey refresh objects of both radios (2).
extern const SnmpVarEntry kSiteSurveyRefresh[];
// The site-survey tables (MVT_UMV, key column entry 0) of each radio.
extern const SnmpVarEntry kSiteSurveyA[];
extern const SnmpVarEntry kSiteSurveyG[];
enum SurveyEntry { SurveyIndex, SurveyBssType, SurveyChannel, SurveyRssi, SurveyBssid, SurveyEncryption,
                   SurveySsid, SurveyWirelessMode, SurveySupportWds, kSurveyColumns };
// Authentication, encryption, key index, pass phrase, cipher, group key
// interval, key entry method, RADIUS server, port, secret, WEP key type
// (11 per radio, 22).
extern const SnmpVarEntry kSecurity[];
enum SecurityEntry { SecAuthentication, SecEncryption, SecKeyIndex, SecPassPhrase, SecCipher,
                     SecGroupKeyInterval, SecKeyEntryMethod, SecRadiusServer, SecRadiusPort,
                     SecRadiusSecret, SecKeyWepType, kSecurityPerRadio };
// The four WEP keys of each radio (8).
extern const SnmpVarEntry kWepKeys[];
// Accounting status, server and port (device-wide, instance .1; stored
// AccessReadWrite).
extern const SnmpVarEntry kAccounting[];
// Multi-SSID 1 to 7 of each radio: encryption; authentication (14 each).
extern const SnmpVarEntry kMssidEncryption[];
extern const SnmpVarEntry kMssidAuthentication[];
constexpr int kMssidSlots = 7;
// Secondary RADIUS server, port, secret; secondary accounting server, port
// (device-wide, instance .1).
extern const SnmpVarEntry kSecRadius[];
extern const SnmpVarEntry kSecAccounting[];
// The repeater's root AP MAC address of each radio (2).
extern const SnmpVarEntry kRootApMac[];
// Multi-SSID-over-WDS consistency of each radio (2).
extern const SnmpVarEntry kOverWdsConsistent[];
// Secondary RADIUS status, secondary accounting status (stored
// AccessReadWrite): whether the device knows the secondary servers.
extern const SnmpVarEntry kSecServerStatus[];

} // namespace TrvWirelessMib
