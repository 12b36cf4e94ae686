#pragma once

#include "plugins/shell/radio/radio_model.h"

namespace Trv4610Radio {

// The TRV-4610's radio record with its Multi-SSID part: the option lists of
// its Multi-SSID objects and the ways its list reads the table (the chosen
// band's SSIDs, each named by its own index and found by it, WEP named by
// its authentication, one Ethernet port) and writes a slot (the VLAN tag
// mode with the SSID, WMM only with priority by SSID, a WEP key only from
// an editable field, the accounting status through the Wireless page), and
// how its page switches and saves (the states written before the checks,
// Multi-SSID and VLAN switched per band, priority dropped on choosing a
// Multi-SSID, the RADIUS rows shared with 802.1x, accounting rows only with
// priority by SSID, one AP-mode warning for both radios).
// The family's record; the page revises it by the build identity's
// reviseMultiSsid, where the identity names one.
RadioModel MultiSsidRecord();

// The TRV-9150's Multi-SSID page: one VLAN state and the "both", "11a",
// "11g" radios for the two radios' states (hidden selectors); the table's
// first thirteen columns only, each slot's row in one write; every enabled
// SSID of the radios that run Multi-SSID listed, WEP named "WEP"; 802.1x
// with its own cipher and RADIUS rows; the covered radios forced to "Access
// Point"; its own request time-outs and wording of the group key range.
void Trv9150MultiSsid(RadioModel &model);

} // namespace Trv4610Radio
