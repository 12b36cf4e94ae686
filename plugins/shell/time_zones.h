#pragma once

#include "common/nv_option_list.h"

// The time zones of the family's SNTP settings (sntpTimeZoneIndex): values 1
// to 75, in the order a selector shows them; ended by kOptionEnd.
extern const OptionPair kSntpTimeZones[];
