#pragma once

// Internal to the SNMP layer: variable bindings between net-snmp and the
// suite's SnmpVarBind.

#include "common/snmp/snmp_engine_p.h"
#include "common/snmp/snmp_varbind.h"

#include <QList>

#include <vector>

namespace snmpengine {

SnmpVarBind VarBindFromNetSnmp(const netsnmp_variable_list *variable);
QList<SnmpVarBind> VarBindsFromPdu(const netsnmp_pdu *pdu);
// Appends a binding to a PDU; the suite's status (0, or invalid OID / PDU).
int AddVarBind(netsnmp_pdu *pdu, const SnmpVarBind &vb);

// A binding's value as net-snmp's encoders take it: `data` points into the
// binding or into this record, so both must outlive its use. A record used
// again keeps the room of its object identifier.
struct NetSnmpValue
{
    long integer = 0;
    u_long unsignedValue = 0;
    counter64 wide{};
    std::vector<oid> objectId;
    const void *data = nullptr;   // none for null and the exceptions
    size_t length = 0;
};
// Fills `out` from the binding's value; the suite's status (0, or invalid
// OID / PDU). Touches nothing shared: needs no library lock.
int NetSnmpValueOf(const SnmpVarBind &vb, NetSnmpValue *out);

} // namespace snmpengine
