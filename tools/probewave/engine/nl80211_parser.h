#pragma once

#include "tools/probewave/engine/bss_entry.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

// Reads nl80211 scan results from netlink messages as the kernel sends them
// (host byte order): each NL80211_CMD_NEW_SCAN_RESULTS message of a scan
// dump carries one BSS. Every length is checked against the bytes it claims
// before anything in it is read.
namespace Nl80211Parser {

enum class Outcome {
    Bss,         // one BSS read into the entry
    NotBss,      // another message (an event, a request, an acknowledgement)
    Done,        // NLMSG_DONE: the dump ends
    Malformed,   // refused, the reason in `problem`
    Dropped,     // a well-formed BSS without a frequency, or on one that is
                 // no channel (ChannelOfFrequency): left out of the scan,
                 // `problem` names its BSSID and the frequency
};

// One netlink message, header included.
Outcome ParseMessage(QByteArrayView message, BssEntry *entry, QString *problem);

// Splits a buffer of netlink messages back to back (one receive, one
// captured packet). False when a header or length does not fit.
bool SplitMessages(QByteArrayView buffer, QList<QByteArrayView> *messages, QString *problem);

// The information elements of a BSS into its SSID, rates, HT flag and the
// ERP rule. An element that does not fit ends the walk.
void ReadElements(QByteArrayView elements, BssEntry *entry);

} // namespace Nl80211Parser
