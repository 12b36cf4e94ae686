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
        vb.integer = qint64(quint32(*variable->val.integer));
        break;
    case ASN_COUNTER64:
        vb.counter64 = (quint64(variable->val.counter64->high) << 32) |
                       quint32(variable->val.counter64->low);
        break;
    case ASN_OBJECT_ID:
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

int AddVarBind(netsnmp_pdu *pdu, const SnmpVarBind &vb)
{
    std::vector<oid> name;
    if (!ParseOid(vb.oid, &name))
        return SnmpStatus::InvalidOid;
    netsnmp_variable_list *added = nullptr;
    switch (vb.type) {
    case SnmpVarBind::Null:
        added = snmp_add_null_var(pdu, name.data(), name.size());
        break;
    case SnmpVarBind::Integer: {
        const long value = long(vb.integer);
        added = snmp_pdu_add_variable(pdu, name.data(), name.size(), ASN_INTEGER, &value,
                                      sizeof value);
        break;
    }
    case SnmpVarBind::Counter:
    case SnmpVarBind::Gauge:
    case SnmpVarBind::TimeTicks:
    case SnmpVarBind::UInteger: {
        const u_long value = u_long(quint32(vb.integer));
        added = snmp_pdu_add_variable(pdu, name.data(), name.size(), u_char(vb.type), &value,
                                      sizeof value);
        break;
    }
    case SnmpVarBind::Counter64: {
        counter64 value{};
        value.high = u_long(vb.counter64 >> 32);
        value.low = u_long(quint32(vb.counter64));
        added = snmp_pdu_add_variable(pdu, name.data(), name.size(), ASN_COUNTER64, &value,
                                      sizeof value);
        break;
    }
    case SnmpVarBind::ObjectId: {
        std::vector<oid> value;
        if (!ParseOid(vb.objectId, &value))
            return SnmpStatus::InvalidOid;
        added = snmp_pdu_add_variable(pdu, name.data(), name.size(), ASN_OBJECT_ID, value.data(),
                                      value.size() * sizeof(oid));
        break;
    }
    case SnmpVarBind::IpAddress:
        if (vb.octets.size() != 4)
            return SnmpStatus::InvalidPdu;
        [[fallthrough]];
    case SnmpVarBind::OctetString:
    case SnmpVarBind::BitString:
    case SnmpVarBind::Opaque:
    case SnmpVarBind::NsapAddress:
        added = snmp_pdu_add_variable(pdu, name.data(), name.size(), u_char(vb.type),
                                      vb.octets.constData(), size_t(vb.octets.size()));
        break;
    default:
        return SnmpStatus::InvalidPdu;
    }
    return added ? SnmpStatus::Success : SnmpStatus::InvalidPdu;
}

} // namespace snmpengine
