#pragma once

// Internal to the SNMP layer: variable bindings between net-snmp and the
// suite's SnmpVarBind, and the requests built from them.

#include "common/snmp_engine_p.h"
#include "common/snmp_request.h"

namespace snmpengine {

SnmpVarBind VarBindFromNetSnmp(const netsnmp_variable_list *variable);
QList<SnmpVarBind> VarBindsFromPdu(const netsnmp_pdu *pdu);
// Appends a binding to a PDU; the suite's status (0, or invalid OID / PDU).
int AddVarBind(netsnmp_pdu *pdu, const SnmpVarBind &vb);

} // namespace snmpengine

// A request ready to send: the agent, the PDU type and its bindings.
struct CSnmpRequestBase::Outgoing
{
    snmpengine::AgentSpec agent;
    int command = SNMP_MSG_GET;
    QList<SnmpVarBind> bindings;
    QList<int> entries;   // the entry of each binding
};
