#pragma once

#include "common/common_export.h"

#include <QString>

// The workstation address a device on the local network most likely
// reaches, over the Ethernet interfaces (ARPHRD_ETHER) in order, each with
// the gateway of its default route: the adapter's address in its gateway's
// network (its first address, or a later one when the first is not in that
// network); else the first address of the last Ethernet adapter; "" when
// there is none. Read from this network namespace's interfaces and routes.
AWCOMMON_EXPORT QString SelectLocalAdapterAddress();
