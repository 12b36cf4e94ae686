#pragma once

#include "common/snmp_var_list.h"
#include "plugins/shell/radio/radio_tables.h"

#include <QByteArray>

#include <initializer_list>
#include <utility>
#include <vector>

// The MIB objects the TRV-6830 plug-in's exports read and write, as static
// tables of MIB variable records ended by {}, made once from the profile's
// MIB root and OIDs relative to it.
namespace Trv6830Mib {

// Radios: instance 1 the 802.11a radio, 2 the 802.11g radio.
inline constexpr int kRadioA = 1;
inline constexpr int kRadioG = 2;

// One record of a table, its OID relative to the MIB root.
struct RelativeEntry
{
    const char *oid;
    const char *name;
    int syntax;
    int access;
    NvOptionList *options = nullptr;
};

// A table of the entries under the profile's root, ended by {}; it lives as
// long as the module.
const SnmpVarEntry *RootedTable(std::initializer_list<RelativeEntry> entries);
const SnmpVarEntry *RootedTable(const std::vector<RelativeEntry> &entries);
// The same from rows whose relative OIDs are made at run time.
const SnmpVarEntry *RootedTable(const std::vector<std::pair<QByteArray, RelativeEntry>> &rows);

struct Tables
{
    const SnmpVarEntry *systemCommand;    // SVT_SV: deviceRestart, deviceFactoryDefault
    const SnmpVarEntry *systemInfo;       // SVT_SV: firmware, MAC, address, mask, gateway
    const SnmpVarEntry *clientRefresh;    // MVT_SV: the refresh of both radios
    const SnmpVarEntry *clientTable;      // MVT_UMV: MAC, band, authentication, RSSI, power save, SSID index
    const SnmpVarEntry *trafficCounters;  // MVT_SV: address, up-time, three counters per radio
    const SnmpVarEntry *errorCounters;    // MVT_SV: address, up-time, three error counts per radio
    const SnmpVarEntry *basicConfig;      // MVT_SV: per radio SSID, channel, AP mode, authentication, wifi mode
    const SnmpVarEntry *rogueStart;       // SVT_SV: BSS kind, band, security, survey refresh
    const SnmpVarEntry *rogueSurvey;      // MVT_UMV: type, channel, RSSI, BSSID, security, mode, SSID
    const SnmpVarEntry *kickOff;          // SVT_SV: station MAC address, kick-off
    // The device-command pages (SVT_SV): the FTP client's server, login,
    // file name and command; its upgrade command; discardChanges;
    // updateFirmwareVersion.
    const SnmpVarEntry *ftpTransfer;
    const SnmpVarEntry *upgradeCommand;
    const SnmpVarEntry *discard;
    const SnmpVarEntry *firmwareVersion;
    // The Log pages (SVT_SV): the log fetch (TFTP server, file name, get),
    // the log clear, the log settings and the e-mail notice.
    const SnmpVarEntry *logFetch;
    const SnmpVarEntry *logClear;
    const SnmpVarEntry *logSettings;
    const SnmpVarEntry *smtp;
};

// The tables of this build.
const Tables &Get();

// The radio pages' tables of this build: the shell's radio tables built from
// the family's radio record (radio_record.h) under the profile's root.
const RadioTables &Radio();

} // namespace Trv6830Mib
