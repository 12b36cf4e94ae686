#pragma once

#include "common/network_helpers.h"

// The Ethernet interfaces of this network namespace, for the adapter list
// and the choice of the workstation address a device reaches. Stays inside
// the library.
namespace EthernetInterfaces {

enum class Wireless { Excluded, Included };

// Appends every interface of hardware type Ethernet (ARPHRD_ETHER) in the
// system's order, wireless ones only when `wireless` says so, each with its
// IPv4 addresses, its driver and the gateway of its default route. False,
// appending nothing, when the system's interface list cannot be read.
bool Append(QList<EthernetAdapter> *adapters, Wireless wireless);

} // namespace EthernetInterfaces
