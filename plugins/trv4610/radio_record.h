#pragma once

#include "plugins/shell/radio/radio_model.h"

namespace Trv4610Radio {

// The TRV-4610's radio record: two radios under its enterprise subtree, its
// option lists, MAC and server columns typed as such, no country object, a
// group key interval of 300 to 18000 seconds.
RadioModel Record();

} // namespace Trv4610Radio
