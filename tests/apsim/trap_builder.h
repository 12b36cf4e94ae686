#pragma once

#include "tests/apsim/mib_value.h"
#include "tests/apsim/sim_device.h"

#include <vector>

namespace apsim {

class SnmpResponder;

// A trap that the control channel asks a device to send.
struct TrapRequest
{
    struct Binding
    {
        std::vector<oid> name;
        MibValue value;
    };

    long version = SNMP_VERSION_2c;     // SNMP_VERSION_1 or SNMP_VERSION_2c
    quint32 manager = 0;                // host byte order
    quint16 port = 162;
    // Generic trap 0 to 5 (coldStart .. egpNeighborLoss) or 6 with `specific`
    // (enterprise-specific); -1 when `trapOid` names the SNMPv2 trap.
    int generic = 0;
    long specific = 0;
    std::vector<oid> enterprise;        // empty: the device's sysObjectID
    std::vector<oid> trapOid;           // SNMPv2c only, with generic -1
    std::vector<Binding> bindings;
};

// The generic trap number of a standard name ("coldStart" .. "egpNeighborLoss",
// any case), or -1.
int GenericTrapByName(const QString &name);

// Encodes the trap as the device sends it: SNMPv1 with the device's address as
// agent address and its uptime as time stamp; SNMPv2c with sysUpTime.0 and
// snmpTrapOID.0 first (standard traps as RFC 3584 maps them, enterprise traps
// as enterprise.0.specific followed by snmpTrapEnterprise.0).
bool BuildTrap(const SimDevice &device, const TrapRequest &request, SnmpResponder &encoder,
               QByteArray *message, QString *error);

} // namespace apsim
