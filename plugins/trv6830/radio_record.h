#pragma once

#include "plugins/shell/radio/radio_model.h"

namespace Trv6830Radio {

// The family's radio record under the private MIB `mibRoot` (the profile's):
// its option lists, MAC and server columns kept as text, the country object
// and list, turbo channel lists by super mode, a group key interval of 300
// to 9999999 seconds. The tables hold both radios' rows in a one-radio build
// too: its pages leave the second radio's out by access.
RadioModel Record(const char *mibRoot);

// The single-band build's changes to the record: its antenna of two sides
// beside diversity, and the 802.11b rates of its one radio (instance .1).
void UseOneBgRadio(RadioModel &model);

// The build whose radio also repeats: "AP Repeater" and "AP Client" after
// the three access point modes (dot11ApMode 4 and 5), the root AP rows and
// the survey in both, the WEP and Personal kinds a WDS link offers.
void UseRepeaterModes(RadioModel &model);

} // namespace Trv6830Radio
