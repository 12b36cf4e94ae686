#include "common/snmp/trap_listener_p.h"

#include "common/message_table.h"
#include "common/snmp/snmp_status_p.h"
#include "common/snmp/snmp_varbind_p.h"
#include "common/snmp_var_list.h"

#include <net-snmp/library/large_fd_set.h>

namespace {

constexpr const char *kApplicationType = "airwarden";
// snmpTraps: the SNMPv2 identities of the SNMPv1 generic traps (RFC 3584).
const QString kSnmpTrapsPrefix = QStringLiteral("1.3.6.1.6.3.1.1.5.");
const QString kSnmpTrapOid = QStringLiteral("1.3.6.1.6.3.1.1.4.1.0");
const QString kSnmpTrapEnterprise = QStringLiteral("1.3.6.1.6.3.1.1.4.3.0");
constexpr long kEnterpriseSpecific = 6;

struct Naming
{
    int type;
    const char *name;
    int syntax;
};

// How the variables of a trap are named; bindings of other types are left
// out.
constexpr Naming kNaming[] = {
    {SnmpVarBind::Integer, "Int", SyntaxInteger},
    {SnmpVarBind::BitString, "Bits", SyntaxBitString},
    {SnmpVarBind::OctetString, "Hex", SyntaxOctetString},
    {SnmpVarBind::ObjectId, "Oid", SyntaxObjectId},
    {SnmpVarBind::IpAddress, "IPaddr", SyntaxIpAddress},
    {SnmpVarBind::Counter, "Int32", SyntaxUInteger},
    {SnmpVarBind::Gauge, "Gauge32", SyntaxUInteger},
    {SnmpVarBind::TimeTicks, "TimeTicks", SyntaxTimeTicks},
    {SnmpVarBind::Opaque, "Opaque", SyntaxOpaque},
    {SnmpVarBind::Counter64, "Count64", SyntaxCounter64},
};

QString SenderText(const netsnmp_pdu *pdu)
{
    if (!pdu->transport_data || pdu->transport_data_length < int(sizeof(netsnmp_indexed_addr_pair)))
        return QString();
    const auto *pair = static_cast<const netsnmp_indexed_addr_pair *>(pdu->transport_data);
    return snmpengine::UdpAddressText(pair->remote_addr.sin);
}

} // namespace

struct TrapListener::Received
{
    SnmpTrapRecord record;
    QList<SnmpVarBind> bindings;
    bool failed = false;   // the PDU carried an error status
};

std::shared_ptr<TrapListener> TrapListener::Open(const QByteArray &bindAddress, quint16 port,
                                                 SnmpTrapCallback callback, int *status)
{
    snmpengine::EnsureLibrary();
    std::lock_guard guard(snmpengine::LibraryLock());
    std::shared_ptr<TrapListener> listener(new TrapListener);
    listener->m_callback = callback;

    const QByteArray target = QByteArray("udp:") +
                              (bindAddress.isEmpty() ? QByteArray("0.0.0.0") : bindAddress) + ':' +
                              QByteArray::number(port);
    netsnmp_tdomain_spec spec{};
    spec.application = kApplicationType;
    spec.target = target.constData();
    spec.flags = NETSNMP_TSPEC_LOCAL;
    spec.default_domain = "udp";
    netsnmp_transport *transport = netsnmp_tdomain_transport_tspec(&spec);
    if (!transport) {
        *status = SnmpStatus::TransportInUse;
        return nullptr;
    }
    netsnmp_session session;
    snmp_sess_init(&session);
    session.callback = &TrapListener::OnSessionEvent;
    session.callback_magic = listener.get();
    session.isAuthoritative = SNMP_SESS_UNKNOWNAUTH;
    listener->m_fd = transport->sock;
    listener->m_session = snmp_sess_add(&session, transport, nullptr, nullptr);
    if (!listener->m_session) {
        *status = SnmpStatusFromNetSnmp(session.s_snmp_errno);
        if (*status == SnmpStatus::Success)
            *status = SnmpStatus::TransportFailed;
        return nullptr;
    }
    *status = SnmpStatus::Success;
    return listener;
}

TrapListener::~TrapListener()
{
    std::lock_guard guard(snmpengine::LibraryLock());
    if (m_session)
        snmp_sess_close(m_session);
}

int TrapListener::OnSessionEvent(int operation, netsnmp_session *, int, netsnmp_pdu *pdu,
                                 void *magic)
{
    if (operation == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE)
        static_cast<TrapListener *>(magic)->Receive(pdu);
    return 1;
}

void TrapListener::Receive(netsnmp_pdu *pdu)
{
    if (m_closed)
        return;
    if (pdu->command != SNMP_MSG_TRAP && pdu->command != SNMP_MSG_TRAP2 &&
        pdu->command != SNMP_MSG_INFORM)
        return;
    if (pdu->command == SNMP_MSG_INFORM) {
        // The sender waits for this acknowledgement and repeats the inform
        // until it comes.
        netsnmp_pdu *reply = snmp_clone_pdu(pdu);
        reply->command = SNMP_MSG_RESPONSE;
        reply->errstat = 0;
        reply->errindex = 0;
        if (!snmp_sess_send(m_session, reply))
            snmp_free_pdu(reply);
    }

    auto received = std::make_unique<Received>();
    SnmpTrapRecord &record = received->record;
    record.message = MapSnmpStatus(SnmpStatus::Notification, &record.status);
    record.status = 0;
    record.senderAddress = SenderText(pdu);
    record.pduType = pdu->command;
    record.version = int(pdu->version);
    received->failed = pdu->command != SNMP_MSG_TRAP && pdu->errstat != 0;
    received->bindings = snmpengine::VarBindsFromPdu(pdu);
    if (pdu->command == SNMP_MSG_TRAP) {
        record.enterprise = snmpengine::OidText(pdu->enterprise, pdu->enterprise_length);
        record.trapOid = pdu->trap_type == kEnterpriseSpecific
                             ? record.enterprise + QStringLiteral(".0.") +
                                   QString::number(pdu->specific_type)
                             : kSnmpTrapsPrefix + QString::number(pdu->trap_type + 1);
    } else {
        for (const SnmpVarBind &vb : received->bindings) {
            if (vb.oid == kSnmpTrapOid && vb.type == SnmpVarBind::ObjectId)
                record.trapOid = vb.objectId;
            else if (vb.oid == kSnmpTrapEnterprise && vb.type == SnmpVarBind::ObjectId)
                record.enterprise = vb.objectId;
        }
    }
    m_received.push_back(std::move(received));
}

void TrapListener::OnReadable()
{
    netsnmp_large_fd_set set;
    netsnmp_large_fd_set_init(&set, m_fd + 1);
    NETSNMP_LARGE_FD_SET(m_fd, &set);
    snmp_sess_read2(m_session, &set);
    netsnmp_large_fd_set_cleanup(&set);
}

void TrapListener::Deliver()
{
    while (!m_received.empty()) {
        std::unique_ptr<Received> received = std::move(m_received.front());
        m_received.pop_front();
        if (m_closed || !m_callback)
            continue;
        if (received->failed) {
            // A notification whose PDU reports an error is first reported
            // as such, with no variables.
            SnmpTrapRecord failure = received->record;
            failure.status = SnmpStatus::Notification;
            CSnmpVarList none;
            m_callback(&failure, &none, nullptr);
            if (m_closed)
                continue;
        }
        CSnmpVarList variables;
        for (const SnmpVarBind &vb : received->bindings) {
            for (const Naming &naming : kNaming) {
                if (naming.type != vb.type)
                    continue;
                SnmpVarEntry *entry = variables.Add(vb.oid, QString::fromLatin1(naming.name),
                                                    naming.syntax, 0);
                entry->value = PrintableValue(vb);
                entry->instance = vb.oid;
                break;
            }
        }
        m_callback(&received->record, &variables, nullptr);
    }
}
