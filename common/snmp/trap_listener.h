#pragma once

#include <QString>

class CSnmpVarList;

// What the trap callback receives first; it lives only while the callback
// runs.
struct SnmpTrapRecord
{
    int status = 0;           // 0: a notification with its variables; else the reason
    QString message;          // the reason's text
    QString senderAddress;    // "a.b.c.d/port"; callers take the address before the "/"
    QString trapOid;          // dotted; SNMPv1 traps get their SNMPv2 equivalent
    int pduType = 0;          // 0xA4 v1 trap, 0xA7 v2 trap, 0xA6 inform
    QString enterprise;       // v1: the PDU's enterprise; v2: snmpTrapEnterprise.0, if sent
    int version = 0;          // 0 SNMPv1, 1 SNMPv2c, 3 SNMPv3
};

// The trap callback: (record, the trap's variables, user). The variable list
// holds one scalar entry per binding with a value, in PDU order, named after
// its type ("Int", "Bits", "Hex", "Oid", "IPaddr", "Int32", "Gauge32",
// "TimeTicks", "Opaque", "Count64"); its instance is the binding's OID and
// its value the printable form of the value (PrintableValue, snmp_varbind.h).
using SnmpTrapCallback = void (*)(SnmpTrapRecord *record, CSnmpVarList *variables, void *user);
