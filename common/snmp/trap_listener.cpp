/*
 * Receives traps and informs on a UDP socket and passes them to a callback. A receiving thread
 * only moves datagrams in batches into m_filling and asks for a delivery. Deliver swaps that
 * buffer with m_draining, then decodes each datagram, acknowledges informs and calls back, so slow
 * callbacks don't hold up the socket until the buffer is full. m_mutex guards the filling buffer,
 * and m_room wakes a receiver waiting for space. Open must succeed before Start; Close ends the
 * thread and may be repeated.
 */
#include "common/snmp/trap_listener_p.h"

#include "common/message_table.h"
#include "common/snmp/snmp_codec_p.h"
#include "common/snmp/snmp_status_p.h"
#include "common/snmp/snmp_varbind_p.h"
#include "common/snmp_var_list.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// snmpTraps: the SNMPv2 identities of the SNMPv1 generic traps (RFC 3584).
const QString kSnmpTrapsPrefix = QStringLiteral("1.3.6.1.6.3.1.1.5.");
const QString kSnmpTrapOid = QStringLiteral("1.3.6.1.6.3.1.1.4.1.0");
// An SNMPv2 notification names its enterprise in this optional binding, whereas an SNMPv1 trap has
// a field for it.
const QString kSnmpTrapEnterprise = QStringLiteral("1.3.6.1.6.3.1.1.4.3.0");
// The generic trap number that says the real one is in the specific-trap field.
constexpr long kEnterpriseSpecific = 6;

// Datagrams per recvmmsg, and the largest UDP payload.
constexpr int kBatch = 32;
constexpr size_t kSlotSize = 65536;
// CMSG_SPACE includes the padding, so slots laid end to end in one buffer each start aligned for a
// cmsghdr.
constexpr size_t kControlSize = CMSG_SPACE(sizeof(in_pktinfo));
// Octets of datagrams waiting for the dispatching thread (some 200,000
// traps of a device); beyond this the receiving thread leaves datagrams in
// the socket's buffer.
constexpr size_t kMaxBufferedBytes = 32 * 1024 * 1024;
// The socket's receive buffer: about a second of traps at the rates the
// listener takes, while the callbacks are held up.
constexpr int kSocketBufferBytes = 8 * 1024 * 1024;

// One row ties the SNMP tag of a value to the name and syntax its list entry gets.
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

bool IsNotification(int command)
{
    return command == SNMP_MSG_TRAP || command == SNMP_MSG_TRAP2 || command == SNMP_MSG_INFORM;
}

} // namespace

namespace {

// The record of a received notification.
SnmpTrapRecord RecordOf(const snmpengine::CommunityMessage &message, const sockaddr_in &sender)
{
    SnmpTrapRecord record;
    // Called for its text: the code it stores in record.status is replaced by 0 on the next line,
    // the status of an ordinary notification.
    record.message = MapSnmpStatus(SnmpStatus::Notification, &record.status);
    record.status = 0;
    record.senderAddress = snmpengine::UdpAddressText(sender);
    record.pduType = message.command;
    record.version = message.version;
    if (message.command == SNMP_MSG_TRAP) {
        record.enterprise = message.enterprise;
        // Follows RFC 3584. Specific trap 5 of enterprise E becomes E.0.5; generic traps count
        // from 0 but their SNMPv2 identities from 1, so linkDown, 2, ends in .5.3.
        record.trapOid = message.genericTrap == kEnterpriseSpecific
                             ? record.enterprise + QStringLiteral(".0.") +
                                   QString::number(message.specificTrap)
                             : kSnmpTrapsPrefix + QString::number(message.genericTrap + 1);
        return record;
    }
    // From SNMPv2 on the identity travels among the bindings. Both fields stay empty if the sender
    // left them out, and the last one wins if repeated.
    for (const SnmpVarBind &vb : message.bindings) {
        if (vb.type != SnmpVarBind::ObjectId)
            continue;
        if (vb.oid == kSnmpTrapOid)
            record.trapOid = vb.objectId;
        else if (vb.oid == kSnmpTrapEnterprise)
            record.enterprise = vb.objectId;
    }
    return record;
}

// The variables the callback gets: one entry per binding of a type it
// names.
void FillVariables(const QList<SnmpVarBind> &bindings, CSnmpVarList *variables)
{
    // The two bindings read by RecordOf are not taken out, so they appear among the variables as
    // well. Types without a row, such as null, are skipped and the list may be shorter than the
    // bindings.
    for (const SnmpVarBind &vb : bindings) {
        for (const Naming &naming : kNaming) {
            if (naming.type != vb.type)
                continue;
            SnmpVarEntry *entry =
                variables->Add(vb.oid, QString::fromLatin1(naming.name), naming.syntax, 0);
            entry->value = PrintableValue(vb);
            entry->instance = vb.oid;
            break;
        }
    }
}

} // namespace

// Returns null with *status set on failure; the destructor then closes whichever descriptor was
// opened. Nothing is received until Start.
std::shared_ptr<TrapListener> TrapListener::Open(const QByteArray &bindAddress, quint16 port,
                                                 SnmpTrapCallback callback, int *status)
{
    snmpengine::EnsureLibrary();
    std::shared_ptr<TrapListener> listener(new TrapListener);
    listener->m_callback = callback;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // Both descriptors are created before the first return, so the destructor has definite values
    // to test.
    listener->m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    listener->m_stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (listener->m_fd < 0 || listener->m_stopFd < 0) {
        *status = SnmpStatus::TransportFailed;
        return nullptr;
    }
    // An address that does not parse gives the same status as a port that can't be bound.
    if ((!bindAddress.isEmpty() &&
         inet_pton(AF_INET, bindAddress.constData(), &local.sin_addr) != 1) ||
        ::bind(listener->m_fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0) {
        *status = SnmpStatus::TransportInUse;
        return nullptr;
    }
    // The address each datagram was sent to: an inform's acknowledgement
    // leaves from it.
    const int on = 1;
    ::setsockopt(listener->m_fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    snmpengine::EnlargeSocketBuffers(listener->m_fd, kSocketBufferBytes);
    {
        std::lock_guard guard(snmpengine::LibraryLock());
        snmp_sess_init(&listener->m_session);
        // Leaves open which side is authoritative: in SNMPv3 it is the sender for a trap but the
        // receiver for an inform, and this session takes both.
        listener->m_session.isAuthoritative = SNMP_SESS_UNKNOWNAUTH;
    }
    *status = SnmpStatus::Success;
    return listener;
}

TrapListener::~TrapListener()
{
    Close();
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_stopFd >= 0)
        ::close(m_stopFd);
}

// Does nothing after Close or when the thread already runs. The mutex is the one Close holds, so a
// thread can't be started behind its back.
void TrapListener::Start()
{
    std::lock_guard guard(m_closeMutex);
    if (!m_closed && !m_thread.joinable())
        m_thread = std::thread([this] { Receive(); });
}

void TrapListener::Close()
{
    std::lock_guard closeGuard(m_closeMutex);
    {
        // Set under m_mutex so that the receiver can't test the flag, miss the notification and
        // then sleep on m_room for good.
        std::lock_guard guard(m_mutex);
        m_closed = true;
    }
    m_room.notify_all();
    if (m_thread.joinable()) {
        // Wakes a receiver blocked in poll, which has no time-out. The count is not read back, so
        // the descriptor stays readable and the wake-up can't be lost.
        const uint64_t one = 1;
        (void)!::write(m_stopFd, &one, sizeof one);
        m_thread.join();
    }
    // The dispatcher sees Finished and lets go.
    RequestDelivery();
}

void TrapListener::Receive()
{
    std::vector<unsigned char> buffers(kBatch * kSlotSize);
    std::vector<unsigned char> controls(kBatch * kControlSize);
    mmsghdr messages[kBatch];
    iovec vectors[kBatch];
    sockaddr_in senders[kBatch];
    while (!m_closed) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        // An interrupted poll leaves revents at 0 and goes on to the receive loop, which finds out
        // without blocking whether anything is queued.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents)
            return;
        // Everything queued, in batches, for each wake-up.
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                // Tested once per batch, so the buffer may pass its limit by what one batch holds,
                // at most 32 times 64 KiB or 2 MiB.
                m_room.wait(lock, [this] {
                    return m_closed || m_filling.bytes.size() < kMaxBufferedBytes;
                });
                if (m_closed)
                    return;
            }
            // recvmmsg writes the received lengths and flags into the headers, so they are built
            // afresh for each batch; otherwise a short address or control length would limit the
            // next one.
            std::memset(messages, 0, sizeof messages);
            for (int i = 0; i < kBatch; ++i) {
                vectors[i].iov_base = buffers.data() + size_t(i) * kSlotSize;
                vectors[i].iov_len = kSlotSize;
                msghdr &header = messages[i].msg_hdr;
                header.msg_iov = &vectors[i];
                header.msg_iovlen = 1;
                header.msg_name = &senders[i];
                header.msg_namelen = sizeof senders[i];
                header.msg_control = controls.data() + size_t(i) * kControlSize;
                header.msg_controllen = kControlSize;
            }
            // Doesn't block: an empty queue gives -1 and leads back to poll, where a stop request
            // is noticed too.
            const int count = ::recvmmsg(m_fd, messages, kBatch, MSG_DONTWAIT, nullptr);
            if (count <= 0)
                break;
            bool first = false;
            {
                std::lock_guard guard(m_mutex);
                // A buffer with datagrams in it already has a delivery requested, which will take
                // these along.
                first = m_filling.datagrams.empty();
                for (int i = 0; i < count; ++i) {
                    msghdr &header = messages[i].msg_hdr;
                    // A datagram cut short can't be decoded, so it is dropped here.
                    if (header.msg_flags & MSG_TRUNC)
                        continue;
                    Datagram datagram;
                    // An offset rather than a pointer, because the buffer may move as it grows.
                    datagram.offset = m_filling.bytes.size();
                    datagram.length = messages[i].msg_len;
                    datagram.sender = senders[i];
                    for (cmsghdr *c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
                        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                            std::memcpy(&datagram.destination, CMSG_DATA(c), sizeof datagram.destination);
                            datagram.hasDestination = true;
                        }
                    }
                    const auto *data = static_cast<const unsigned char *>(vectors[i].iov_base);
                    m_filling.bytes.insert(m_filling.bytes.end(), data, data + datagram.length);
                    m_filling.datagrams.push_back(datagram);
                }
            }
            // One wake-up of the dispatcher per batch that finds the buffer
            // empty; it takes everything buffered by then.
            if (first)
                RequestDelivery();
            // A batch that isn't full means the queue was empty, which saves a further call just
            // to learn that.
            if (count < kBatch)
                break;
        }
    }
}

// Tries the community form first and turns to the session only if that fails. Returns true for a
// notification to be reported. Messages of other kinds, such as a stray response, are dropped
// without an answer.
bool TrapListener::Decode(unsigned char *data, const Datagram &datagram,
                          snmpengine::CommunityMessage *message)
{
    QByteArray acknowledgement;
    if (snmpengine::DecodeMessage(data, datagram.length, message)) {
        if (!IsNotification(message->command))
            return false;
        if (message->command == SNMP_MSG_INFORM) {
            // A copy, since the answer to an inform repeats its request id and bindings; only the
            // command and the error fields differ.
            snmpengine::CommunityMessage response = *message;
            response.command = SNMP_MSG_RESPONSE;
            response.errorStatus = 0;
            response.errorIndex = 0;
            // An acknowledgement that can't be encoded is left out, but the inform is still
            // reported.
            if (snmpengine::EncodeMessage(response, &acknowledgement) != SnmpStatus::Success)
                acknowledgement.clear();
        }
    } else if (!DecodeThroughSession(data, datagram.length, message, &acknowledgement)) {
        return false;
    }
    // The sender waits for this acknowledgement and repeats the inform until
    // it comes.
    if (!acknowledgement.isEmpty())
        SendFrom(acknowledgement, datagram);
    return true;
}

// Takes SNMPv3 messages only; a community message refused by DecodeMessage ends here as false. The
// library lock is held throughout, because parsing and building go through net-snmp and the shared
// m_session.
bool TrapListener::DecodeThroughSession(unsigned char *data, size_t length,
                                        snmpengine::CommunityMessage *message,
                                        QByteArray *acknowledgement)
{
    std::lock_guard guard(snmpengine::LibraryLock());
    if (snmpengine::MessageVersion(data, length) != SNMP_VERSION_3)
        return false;
    // The command 0 is a placeholder that parsing replaces.
    netsnmp_pdu *pdu = snmp_pdu_create(0);
    const bool ok = snmp_parse(nullptr, &m_session, pdu, data, length) == 0 &&
                    IsNotification(pdu->command);
    if (ok) {
        // Built while the parsed PDU still exists, as the reply is cloned from it, security data
        // included.
        if (pdu->command == SNMP_MSG_INFORM)
            *acknowledgement = AcknowledgementOf(pdu);
        // The SNMPv1 fields, enterprise and trap numbers, are not set: RecordOf reads them for
        // SNMPv1 traps only.
        message->version = int(pdu->version);
        message->command = pdu->command;
        message->errorStatus = pdu->errstat;
        message->bindings = snmpengine::VarBindsFromPdu(pdu);
    }
    snmp_free_pdu(pdu);
    return ok;
}

// The caller must hold the library lock. Returns an empty array if the reply can't be built, and
// Decode then sends nothing.
QByteArray TrapListener::AcknowledgementOf(netsnmp_pdu *inform)
{
    netsnmp_pdu *reply = snmp_clone_pdu(inform);
    reply->command = SNMP_MSG_RESPONSE;
    reply->errstat = 0;
    reply->errindex = 0;
    size_t size = 0;
    size_t offset = 0;
    u_char *buffer = nullptr;
    QByteArray message;
    if (snmp_build(&buffer, &size, &offset, &m_session, reply) == 0 && buffer) {
        const bool reverse =
            netsnmp_ds_get_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_REVERSE_ENCODE);
        // With reverse encoding net-snmp fills the buffer from its end, and offset is the number
        // of octets written. In a buffer of 2048 with 100 written, the message starts at 1948.
        const u_char *start = reverse ? buffer + size - offset : buffer;
        message = QByteArray(reinterpret_cast<const char *>(start), qsizetype(offset));
    }
    // snmp_build allocates or enlarges the buffer with malloc, so it is freed here whether or not
    // the build succeeded.
    free(buffer);
    snmp_free_pdu(reply);
    return message;
}

// Sends once without blocking and ignores the outcome: the sender of an inform repeats it if no
// answer arrives.
void TrapListener::SendFrom(const QByteArray &message, const Datagram &to)
{
    iovec vector{const_cast<char *>(message.constData()), size_t(message.size())};
    msghdr header{};
    sockaddr_in address = to.sender;
    header.msg_name = &address;
    header.msg_namelen = sizeof address;
    header.msg_iov = &vector;
    header.msg_iovlen = 1;
    alignas(cmsghdr) unsigned char control[kControlSize] = {};
    if (to.hasDestination) {
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        cmsghdr *c = CMSG_FIRSTHDR(&header);
        c->cmsg_level = IPPROTO_IP;
        c->cmsg_type = IP_PKTINFO;
        c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        // ipi_spec_dst sets the source address of an outgoing datagram. The interface index stays
        // 0, which leaves the route to the system.
        info.ipi_spec_dst = to.destination.ipi_addr;
        std::memcpy(CMSG_DATA(c), &info, sizeof info);
    }
    (void)::sendmsg(m_fd, &header, MSG_DONTWAIT);
}

// Only the swap needs the lock; afterwards m_draining belongs to the delivering thread, so two
// deliveries must not overlap.
void TrapListener::Deliver()
{
    {
        std::lock_guard guard(m_mutex);
        std::swap(m_draining, m_filling);
    }
    m_room.notify_all();
    // Decoding, record and variables happen here, on the thread that also
    // lets go of them.
    for (const Datagram &datagram : m_draining.datagrams) {
        // Tested before each datagram, so a Close during a callback drops the rest of the batch.
        if (m_closed || !m_callback)
            break;
        snmpengine::CommunityMessage message;
        // Decode sends the acknowledgement of an inform, so it leaves before the callback runs.
        if (Decode(m_draining.bytes.data() + datagram.offset, datagram, &message))
            Notify(message, datagram.sender);
    }
    // Must be empty before the next swap hands it to the receiver, which takes an empty buffer as
    // the sign to request a delivery.
    m_draining.bytes.clear();
    m_draining.datagrams.clear();
}

// The record and the list live on this stack, so the callback must copy what it wants to keep.
void TrapListener::Notify(const snmpengine::CommunityMessage &message, const sockaddr_in &sender)
{
    SnmpTrapRecord record = RecordOf(message, sender);
    // SNMPv1 traps are left out because their PDU has no error status field.
    if (message.command != SNMP_MSG_TRAP && message.errorStatus != 0) {
        // A notification whose PDU reports an error is first reported as
        // such, with no variables.
        SnmpTrapRecord failure = record;
        failure.status = SnmpStatus::Notification;
        CSnmpVarList none;
        m_callback(&failure, &none, nullptr);
        // The first callback may have closed the listener, and then the regular report must not
        // follow.
        if (m_closed)
            return;
    }
    CSnmpVarList variables;
    FillVariables(message.bindings, &variables);
    m_callback(&record, &variables, nullptr);
}
