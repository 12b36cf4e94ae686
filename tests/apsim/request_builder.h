#pragma once

#include <QByteArray>
#include <QList>

// Client-side requests for the simulator's own tests and benchmarks, encoded
// by net-snmp so they never depend on the agent's code.
namespace apsim {

// An SNMPv2c get of one object (its OID as numbers) with the given
// community; empty when net-snmp cannot build it.
QByteArray EncodeV2cGet(const QList<unsigned long> &name, const char *community = "public");

} // namespace apsim
