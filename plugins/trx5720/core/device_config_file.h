#pragma once

#include <QString>
#include <QStringList>

// The TRX-5720's device configuration files: its settings by group (1
// system, 2 wireless, 4 security) as key=value lines ending with CR LF
// (plugins/shell/config_file.h), read from a device and written to one over
// SNMP with the module's port and communities. The one radio's keys begin
// with "80211g_" (with "80211a_" on a device set to the 5 GHz band). Each
// call works with its own requests and a copy of the module settings, so
// the template library may call from many threads; no call opens a window.
// Failures are thrown as CNVException: the SNMP layer's codes, and -10000 to
// -10003 (file written, file read, channel, adjusted values).
namespace TrxConfig {

// The code of a file applied with an adjusted beacon interval or DTIM.
inline constexpr int kAdjusted = -10003;

// Reads the selected groups from the device, then writes the file whole
// (a device that does not answer leaves an existing file as it was; a value
// holding a line break is refused, -10000, and nothing is written).
void GetDeviceConfigFile(const QString &agent, const QString &path, int groups);

// Reads the whole file first by the family's rule and checks its values (a
// key given twice, an unended last line, a label that is none of its list's,
// a number beyond 32 bits, a malformed MAC row: -10001 naming the line, and
// nothing is sent), then writes the selected
// groups to the device in this order: telnet's SSH off, the system set, the
// band read, the automatic channel scan off, the wireless set, the MAC access
// list, the security set, the access list again and the key types.
// A channel that is neither in the device's list nor "Auto" is not sent and
// ends the call with -10002 once the rest is written; a beacon interval
// outside 25..500 or a DTIM outside 1..15 is sent at its bound and ends it
// with -10003 and the warnings. A data rate is never sent. An empty value of
// an integer or address key is left out.
void SetDeviceConfigFile(const QString &agent, const QString &path, int groups);

// The channels of a device's channel list: the texts between runs of blanks.
QStringList SplitChannelList(const QString &list);

} // namespace TrxConfig
