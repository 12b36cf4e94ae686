/*
 * Builds the net-snmp PDU of a trap that a simulated device sends and encodes it into a message;
 * sending is left to the caller. BuildTrap settles the enterprise first, then fills either the
 * SNMPv1 trap header or the two leading SNMPv2c bindings, adds the bindings of the request and
 * passes the PDU to the SnmpResponder for encoding. The PDU holds its own copies of what is put
 * into it and is freed on each way out.
 */
#include "tests/apsim/trap_builder.h"

#include "tests/apsim/snmp_responder.h"

#include <arpa/inet.h>

#include <cstring>

namespace apsim {

namespace {

constexpr int kEnterpriseSpecific = SNMP_TRAP_ENTERPRISESPECIFIC;
constexpr const char *kGenericNames[] = {"coldStart", "warmStart", "linkDown", "linkUp",
                                         "authenticationFailure", "egpNeighborLoss"};

const oid kSysUpTime[] = {1, 3, 6, 1, 2, 1, 1, 3, 0};
const oid kSnmpTrapOid[] = {1, 3, 6, 1, 6, 3, 1, 1, 4, 1, 0};
const oid kSnmpTrapEnterprise[] = {1, 3, 6, 1, 6, 3, 1, 1, 4, 3, 0};
// snmpTraps: the standard traps are snmpTraps.(generic + 1).
const oid kSnmpTraps[] = {1, 3, 6, 1, 6, 3, 1, 1, 5};

// snmp_free_pdu also frees the community, the enterprise and the bindings, so these must be heap
// copies that belong to the PDU.
struct PduDeleter
{
    void operator()(netsnmp_pdu *pdu) const { snmp_free_pdu(pdu); }
};

// snmp_pdu_add_variable copies the name and the value, so callers may pass temporaries such as the
// result of OidValue.
void AddBinding(netsnmp_pdu *pdu, const oid *name, size_t length, const MibValue &value)
{
    snmp_pdu_add_variable(pdu, name, length, value.type, value.raw.constData(),
                          static_cast<size_t>(value.raw.size()));
}

// net-snmp takes an OID value as an array of oid with its length in bytes, not in sub-identifiers:
// ten of them at 8 bytes each give a length of 80.
MibValue OidValue(const std::vector<oid> &name)
{
    MibValue value;
    value.type = ASN_OBJECT_ID;
    value.raw = QByteArray(reinterpret_cast<const char *>(name.data()),
                           static_cast<int>(name.size() * sizeof(oid)));
    return value;
}

void SetCommunity(netsnmp_pdu *pdu, const QString &community)
{
    const QByteArray bytes = community.toUtf8();
    pdu->community = static_cast<u_char *>(netsnmp_memdup(bytes.constData(), bytes.size()));
    pdu->community_len = static_cast<size_t>(bytes.size());
}

} // namespace

// The index in kGenericNames is the trap number, so the order of that table matters: "linkdown"
// gives 2.
int GenericTrapByName(const QString &name)
{
    for (int i = 0; i < static_cast<int>(std::size(kGenericNames)); ++i) {
        if (name.compare(QLatin1String(kGenericNames[i]), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool BuildTrap(const SimDevice &device, const TrapRequest &request, SnmpResponder &encoder,
               QByteArray *message, QString *error)
{
    std::vector<oid> enterprise = request.enterprise;
    if (enterprise.empty())
        ParseOid(device.Model().SysObjectId(), &enterprise);
    const quint32 uptime = device.UptimeTicks(SimClock::now());
    const bool v1 = request.version == SNMP_VERSION_1;
    // The SNMPv1 header has no place for a trap OID, so a request that names its trap only by OID
    // cannot be sent in that version.
    if (v1 && request.generic < 0) {
        *error = QStringLiteral("an SNMPv1 trap needs a generic trap or a specific number");
        return false;
    }

    std::unique_ptr<netsnmp_pdu, PduDeleter> pdu(
        snmp_pdu_create(v1 ? SNMP_MSG_TRAP : SNMP_MSG_TRAP2));
    pdu->version = request.version;
    SetCommunity(pdu.get(), device.Spec().trapCommunity);
    if (v1) {
        pdu->enterprise = snmp_duplicate_objid(enterprise.data(), enterprise.size());
        pdu->enterprise_length = enterprise.size();
        pdu->trap_type = request.generic;
        pdu->specific_type = request.generic == kEnterpriseSpecific ? request.specific : 0;
        // agent_addr holds four raw bytes in network order, while the device keeps its address in
        // host order.
        const in_addr_t agent = htonl(device.Spec().ip);
        std::memcpy(pdu->agent_addr, &agent, sizeof agent);
        pdu->time = uptime;
    } else {
        std::vector<oid> trapOid = request.trapOid;
        // linkDown, generic 2, becomes snmpTraps.3. With generic -1 neither branch applies and the
        // trapOid of the request is used as it stands.
        if (request.generic >= 0 && request.generic < kEnterpriseSpecific) {
            trapOid.assign(std::begin(kSnmpTraps), std::end(kSnmpTraps));
            trapOid.push_back(static_cast<oid>(request.generic + 1));
        } else if (request.generic == kEnterpriseSpecific) {
            trapOid = enterprise;
            trapOid.push_back(0);
            trapOid.push_back(static_cast<oid>(request.specific));
        }
        // These two must come before the request's own bindings, as SNMPv2c receivers expect
        // uptime and trap OID in the first two places.
        AddBinding(pdu.get(), kSysUpTime, std::size(kSysUpTime), IntegerValue(ASN_TIMETICKS, uptime));
        AddBinding(pdu.get(), kSnmpTrapOid, std::size(kSnmpTrapOid), OidValue(trapOid));
    }
    for (const auto &binding : request.bindings)
        AddBinding(pdu.get(), binding.name.data(), binding.name.size(), binding.value);
    if (!v1 && request.generic == kEnterpriseSpecific)
        AddBinding(pdu.get(), kSnmpTrapEnterprise, std::size(kSnmpTrapEnterprise),
                   OidValue(enterprise));
    if (!encoder.Encode(pdu.get(), message)) {
        *error = QStringLiteral("the trap could not be encoded");
        return false;
    }
    return true;
}

} // namespace apsim
