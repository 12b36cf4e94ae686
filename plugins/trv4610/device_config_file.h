#pragma once

#include <QString>

// The TRV-4610's device configuration files: its settings by group (1
// system, 2 wireless, 4 security) as key=value lines (plugins/shell/
// config_file.h), read from a device and written to one over SNMP with the
// module's port and communities. Failures are thrown as CNVException: the
// SNMP layer's codes, and -10000 to -10002 for the file and the channel.

// Reads the selected groups from the device, then writes the file (a device
// that does not answer leaves no file, nor does a value with a line break,
// which the file cannot carry: -10000 naming its key).
void GetDeviceConfigFile(const QString &agent, const QString &path, int groups);

// Reads the whole file first (a file the reader refuses, -10001, sends
// nothing), then writes the selected groups to the device, one set per
// group (the security group's MAC filter lists in a second set). A channel
// the device does not offer leaves that radio's channel as it was; the
// other settings are written and -10002 is thrown at the end.
void SetDeviceConfigFile(const QString &agent, const QString &path, int groups);

// The channel texts of a device's channel list: every single blank ends a
// channel; a blank met while no channel is being collected stays in front of
// the next one.
QStringList SplitChannelList(const QString &list);
