#pragma once

#include <QString>
#include <QStringList>

// The family's device configuration files: its settings by group (1
// system, 2 wireless, 4 security) as key=value lines ending with LF
// (plugins/shell/config_file.h), read from a device and written to one over
// SNMP with the module's port and communities. Each call works with its own
// requests and a copy of the module settings, so the template library may
// call from many threads. Failures are thrown as CNVException: the SNMP
// layer's codes, and -10000 to -10002 for the file and the channel; no call
// opens a window.
namespace Trv6830Config {

// Reads the selected groups from the device, then writes the file whole
// (a device that does not answer leaves an existing file as it was).
void GetDeviceConfigFile(const QString &agent, const QString &path, int groups);

// Reads the whole file first (a file the reader refuses, -10001, sends
// nothing), then writes the selected groups to the device: the system
// group, the radio table, the security settings, then the MAC access lists.
// The profile decides the radios' key prefixes (a one-radio model's radio is
// instance .1 under its own prefix), whether ssh is switched off before a
// file turns telnet on (and put back as it was when the system set then
// fails), and whether a listed channel switches the automatic scan off.
// A channel that is neither one of the radio's channels nor "Auto" leaves
// that radio's channel as it was; the other settings are written and -10002
// is thrown at the end. An empty value of an address key is left out.
void SetDeviceConfigFile(const QString &agent, const QString &path, int groups);

// The channels of a device's channel list: the texts between runs of blanks.
QStringList SplitChannelList(const QString &list);

} // namespace Trv6830Config
