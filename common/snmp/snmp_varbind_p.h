#pragma once

// Internal to the SNMP layer: variable bindings between net-snmp and the
// suite's SnmpVarBind.

#include "common/snmp/snmp_engine_p.h"
#include "common/snmp/snmp_varbind.h"

#include <QList>

namespace snmpengine {

SnmpVarBind VarBindFromNetSnmp(const netsnmp_variable_list *variable);
QList<SnmpVarBind> VarBindsFromPdu(const netsnmp_pdu *pdu);
// Appends a binding to a PDU; the suite's status (0, or invalid OID / PDU).
int AddVarBind(netsnmp_pdu *pdu, const SnmpVarBind &vb);

} // namespace snmpengine
