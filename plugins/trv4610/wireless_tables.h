#pragma once

#include "plugins/shell/radio/radio_tables.h"

// The Wireless page's MIB tables: every wireless setting of both radios the
// page reads and writes, the shell's radio tables built from this model's
// radio record (radio_record.h). Each binder copies one of them; most
// entries start as AccessInvalid and the page marks, in its own copy, what
// each request reads (AccessReadOnly) or reads and writes
// (AccessReadWrite). Tables of two radios list the first radio's entries
// (instance .1), then the second's (.2) in the same order.
namespace TrvWirelessMib {

// The model's radio tables, built on first use.
const RadioTables &Radio();

// A table of Radio() under the name the page knows it by; it converts to the
// table's entries wherever a table is taken.
struct WirelessTable
{
    RadioTables::Group group;
    int radio = RadioTables::kAllRadios;

    operator const SnmpVarEntry *() const { return Radio().Table(group, radio); }
};

// SSID, SSID broadcast, channel, channel list, WDS channel list,
// frequency, AP mode, automatic channel scan (8 per radio, 16).
inline constexpr WirelessTable kBasic{RadioTables::Group::Basic};
enum BasicEntry { BasicSsid, BasicSsidBroadcast, BasicChannel, BasicChannelList, BasicWdsChannelList,
                  BasicFrequency, BasicApMode, BasicAutoChannelScan, kBasicPerRadio };
// The eight WDS partners of each radio (16).
inline constexpr WirelessTable kWdsRemoteMac{RadioTables::Group::WdsPartners};
constexpr int kWdsPartners = 8;
// The site-survey refresh objects of both radios (2).
inline constexpr WirelessTable kSiteSurveyRefresh{RadioTables::Group::SiteSurveyRefresh};
// The site-survey tables (MVT_UMV, key column entry 0) of each radio.
inline constexpr WirelessTable kSiteSurveyA{RadioTables::Group::SiteSurvey, 0};
inline constexpr WirelessTable kSiteSurveyG{RadioTables::Group::SiteSurvey, 1};
enum SurveyEntry { SurveyIndex, SurveyBssType, SurveyChannel, SurveyRssi, SurveyBssid, SurveyEncryption,
                   SurveySsid, SurveyWirelessMode, SurveySupportWds, kSurveyColumns };
// Authentication, encryption, key index, pass phrase, cipher, group key
// interval, key entry method, RADIUS server, port, secret, WEP key type
// (11 per radio, 22).
inline constexpr WirelessTable kSecurity{RadioTables::Group::Security};
enum SecurityEntry { SecAuthentication, SecEncryption, SecKeyIndex, SecPassPhrase, SecCipher,
                     SecGroupKeyInterval, SecKeyEntryMethod, SecRadiusServer, SecRadiusPort,
                     SecRadiusSecret, SecKeyWepType, kSecurityPerRadio };
// The four WEP keys of each radio (8).
inline constexpr WirelessTable kWepKeys{RadioTables::Group::WepKeys};
// Accounting status, server and port (device-wide, instance .1; stored
// AccessReadWrite).
inline constexpr WirelessTable kAccounting{RadioTables::Group::Accounting};
// Multi-SSID 1 to 7 of each radio: encryption; authentication (14 each).
inline constexpr WirelessTable kMssidEncryption{RadioTables::Group::MssidEncryption};
inline constexpr WirelessTable kMssidAuthentication{RadioTables::Group::MssidAuthentication};
constexpr int kMssidSlots = 7;
// Secondary RADIUS server, port, secret; secondary accounting server, port
// (device-wide, instance .1).
inline constexpr WirelessTable kSecRadius{RadioTables::Group::SecondaryRadius};
inline constexpr WirelessTable kSecAccounting{RadioTables::Group::SecondaryAccounting};
// The repeater's root AP MAC address of each radio (2).
inline constexpr WirelessTable kRootApMac{RadioTables::Group::RootApMac};
// Multi-SSID-over-WDS consistency of each radio (2).
inline constexpr WirelessTable kOverWdsConsistent{RadioTables::Group::OverWdsConsistent};
// Secondary RADIUS status, secondary accounting status (stored
// AccessReadWrite): whether the device knows the secondary servers.
inline constexpr WirelessTable kSecServerStatus{RadioTables::Group::SecondaryServerStatus};

} // namespace TrvWirelessMib
