/*
 * Converts variable bindings between net-snmp's linked lists and SnmpVarBind. Incoming values are
 * copied out, so the results stay valid after the PDU is freed. Outgoing values are first laid out
 * in a NetSnmpValue, which may point into the binding, and AddVarBind then hands them to the
 * library. Which field of a binding counts depends on its type tag alone.
 */
#include "common/snmp/snmp_varbind_p.h"

#include "common/snmp/snmp_status_p.h"

#include <vector>

namespace snmpengine {

SnmpVarBind VarBindFromNetSnmp(const netsnmp_variable_list *variable)
{
    SnmpVarBind vb;
    vb.oid = OidText(variable->name, variable->name_length);
    vb.type = variable->type;
    switch (variable->type) {
    case ASN_INTEGER:
        vb.integer = *variable->val.integer;
        break;
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
    case ASN_UINTEGER:
        // net-snmp holds these in a long. The cast keeps the low 32 bits as unsigned, so a
        // sign-extended -1 reads as 4294967295.
        vb.integer = qint64(quint32(*variable->val.integer));
        break;
    case ASN_COUNTER64:
        // Each half sits in a u_long, which may be 64 bits wide, so the low one is cut to 32 bits
        // first. High 1 and low 5 give 4294967301.
        vb.counter64 = (quint64(variable->val.counter64->high) << 32) |
                       quint32(variable->val.counter64->low);
        break;
    case ASN_OBJECT_ID:
        // val_len counts octets, not sub-identifiers: with 8-octet ones, 40 means 5.
        vb.objectId = OidText(variable->val.objid, variable->val_len / sizeof(oid));
        break;
    case ASN_OCTET_STR:
    case ASN_BIT_STR:
    case ASN_OPAQUE:
    case ASN_IPADDRESS:
    case ASN_NSAP:
        vb.octets = QByteArray(reinterpret_cast<const char *>(variable->val.string),
                               qsizetype(variable->val_len));
        break;
    // Null and the v2 exceptions have no value; the type alone tells them apart.
    default:
        break;
    }
    return vb;
}

QList<SnmpVarBind> VarBindsFromPdu(const netsnmp_pdu *pdu)
{
    QList<SnmpVarBind> bindings;
    for (const netsnmp_variable_list *v = pdu->variables; v; v = v->next_variable)
        bindings.append(VarBindFromNetSnmp(v));
    return bindings;
}

int NetSnmpValueOf(const SnmpVarBind &vb, NetSnmpValue *out)
{
    constexpr qsizetype kIpv4Octets = 4;
    // Cleared first because a record may be used again and still point at its former value.
    out->data = nullptr;
    out->length = 0;
    switch (vb.type) {
    case SnmpVarBind::Null:
    case SnmpVarBind::NoSuchObject:
    case SnmpVarBind::NoSuchInstance:
    case SnmpVarBind::EndOfMibView:
        break;
    case SnmpVarBind::Integer:
        out->integer = long(vb.integer);
        out->data = &out->integer;
        out->length = sizeof out->integer;
        break;
    case SnmpVarBind::Counter:
    case SnmpVarBind::Gauge:
    case SnmpVarBind::TimeTicks:
    case SnmpVarBind::UInteger:
        out->unsignedValue = u_long(quint32(vb.integer));
        out->data = &out->unsignedValue;
        out->length = sizeof out->unsignedValue;
        break;
    case SnmpVarBind::Counter64:
        // The reverse of the join above: 4294967301 splits into high 1 and low 5.
        out->wide.high = u_long(vb.counter64 >> 32);
        out->wide.low = u_long(quint32(vb.counter64));
        out->data = &out->wide;
        out->length = sizeof out->wide;
        break;
    case SnmpVarBind::ObjectId:
        if (!ParseOid(vb.objectId, &out->objectId))
            return SnmpStatus::InvalidOid;
        out->data = out->objectId.data();
        out->length = out->objectId.size() * sizeof(oid);
        break;
    case SnmpVarBind::IpAddress:
        if (vb.octets.size() != kIpv4Octets)
            return SnmpStatus::InvalidPdu;
        [[fallthrough]];
    case SnmpVarBind::OctetString:
    case SnmpVarBind::BitString:
    case SnmpVarBind::Opaque:
    case SnmpVarBind::NsapAddress:
        // Not copied, so the binding must stay alive and unchanged until the value has been
        // encoded.
        out->data = vb.octets.constData();
        out->length = size_t(vb.octets.size());
        break;
    default:
        return SnmpStatus::InvalidPdu;
    }
    return SnmpStatus::Success;
}

// The checks run before the PDU is touched, so a refused binding leaves it as it was.
int AddVarBind(netsnmp_pdu *pdu, const SnmpVarBind &vb)
{
    std::vector<oid> name;
    if (!ParseOid(vb.oid, &name))
        return SnmpStatus::InvalidOid;
    // A request carries values or nulls, never an agent's exceptions.
    if (vb.type == SnmpVarBind::NoSuchObject || vb.type == SnmpVarBind::NoSuchInstance ||
        vb.type == SnmpVarBind::EndOfMibView)
        return SnmpStatus::InvalidPdu;
    NetSnmpValue value;
    const int status = NetSnmpValueOf(vb, &value);
    if (status != SnmpStatus::Success)
        return status;
    // The library copies name and value into the PDU, so both locals may end with this function.
    const netsnmp_variable_list *added = snmp_pdu_add_variable(
        pdu, name.data(), name.size(), u_char(vb.type), value.data, value.length);
    return added ? SnmpStatus::Success : SnmpStatus::InvalidPdu;
}

} // namespace snmpengine
