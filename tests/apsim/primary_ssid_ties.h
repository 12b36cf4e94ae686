#pragma once

#include "tests/apsim/mib_value.h"

#include <utility>
#include <vector>

namespace apsim {

class ModelTemplate;

// The objects an access point keeps as one value under two names: the
// primary row of its Multi-SSID table is the radio's own SSID and security
// (its SSID, authentication, encryption, key index, pass phrase, cipher and
// key type), so a write to either shows in both.
//
//   TRV families (private prefix P, table indexed radio.slot, radio r):
//     P.2.1.3.3.1.1.1.2.r (dot11Ssid)            = P.3.3.3.1.4.r.1
//     P.2.1.3.3.2.1.1.{2,3,4,5,6,8}.r (security) = P.3.3.3.1.{6,7,8,12,11,13}.r.1
//   TRX-5720 (table indexed by slot, one radio):
//     P.2.1.3.3.1.1.1.1.1 (dot11Ssid)            = P.3.3.3.1.3.1
//     P.2.1.3.3.2.1.1.{1,2,3,4,5}.1 (security)   = P.3.3.3.1.{5,6,7,11,10}.1
//
// A pair counts where the model holds both objects with the same type; the
// first (the radio's object) is the one whose value both show. Returns
// (primary-row object, radio object) pairs of object indexes.
std::vector<std::pair<int, int>> PrimarySsidTies(const ModelTemplate &model, const std::vector<oid> &privatePrefix);

} // namespace apsim
