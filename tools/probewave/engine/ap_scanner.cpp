#include "tools/probewave/engine/ap_scanner.h"

#include <algorithm>

namespace {

bool ScanSsidEmpty(const BssEntry &entry)
{
    return entry.ssid.isEmpty() || entry.ssid.at(0) == 0;
}

} // namespace

void CApScanner::Load(const BssList &entries)
{
    m_aps.clear();
    for (const BssEntry &entry : entries)
        File(entry);
}

const CApRecord *CApScanner::GetAp(int index) const
{
    return index >= 0 && index < m_aps.size() ? &m_aps.at(index) : nullptr;
}

void CApScanner::File(const BssEntry &entry)
{
    if (entry.mode == BssEntry::AdHoc)
        return;
    // The sources name such a network when they leave it out; one that
    // reaches the list anyway is not listed on a channel that does not exist.
    if (CApRecord(entry).GetChannel() == kNoChannel)
        return;
    for (const CApRecord &ap : std::as_const(m_aps)) {
        const BssEntry &first = ap.Entry();
        if (first.bssid != entry.bssid || first.dsConfig != entry.dsConfig)
            continue;
        // The same access point again, or its hidden-SSID beacon beside it.
        if (first.ssid == entry.ssid || ScanSsidEmpty(first) || ScanSsidEmpty(entry))
            return;
    }
    const bool noBssid = std::all_of(entry.bssid.begin(), entry.bssid.end(), [](quint8 b) { return b == 0; });
    if (noBssid && ScanSsidEmpty(entry))
        return;
    m_aps.append(CApRecord(entry));
}
