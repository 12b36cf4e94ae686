#pragma once

#include "tools/probewave/engine/ap_record.h"

#include <QList>

// The access points of the last scan, in order of discovery. Filing a scan's
// entries drops ad-hoc networks, networks on a frequency that is no channel,
// a second sighting of one access point (same BSSID and frequency, the same
// SSID or either SSID empty), and entries that carry neither a BSSID nor an
// SSID.
class CApScanner
{
public:
    // Empties the list and files `entries` in their order.
    void Load(const BssList &entries);

    int GetCount() const { return int(m_aps.size()); }
    // Null when `index` is not below the count.
    const CApRecord *GetAp(int index) const;

private:
    void File(const BssEntry &entry);

    QList<CApRecord> m_aps;
};
