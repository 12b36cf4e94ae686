#pragma once

#include "common/common_export.h"

#include <QList>
#include <QString>

// One IPv4 interface of this workstation, for the choice of the network
// adapter and the plug-ins' local-adapter pages.
struct LocalInterface
{
    QString address;             // dotted
    QString broadcastAddress;    // dotted; "0.0.0.0" when the interface has none
    QString destinationAddress;  // the far end of a point-to-point link, else "0.0.0.0"
    QString netmask;             // dotted
    bool up = false;
    bool broadcast = false;      // broadcast supported
    bool loopback = false;
    bool pointToPoint = false;
    bool multicast = false;      // multicast supported
};

// Every IPv4 address of every interface, in the system's order; empty when
// the system's list cannot be read. Never throws.
AWCOMMON_EXPORT QList<LocalInterface> GetLocalInterfaces();
