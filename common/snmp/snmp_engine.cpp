/*
 * Runs single SNMP exchanges through net-snmp sessions and supplies the library set-up and the OID
 * and address text conversions around them. Exchange::Start opens a session on its own socket and
 * sends; for SNMPv3 it sends an empty discovery request first and holds the real one back until
 * the agent's engine id is known. From then on either RunToEnd or an outside driver calling
 * OnReadable and OnDeadline moves the exchange along: net-snmp calls back into HandleEvent, which
 * records the end. Deliver hands that result to the completion in a separate step, outside the
 * library lock. The process-wide net-snmp state is shared, so these steps take LibraryLock or
 * expect it held.
 */
#include "common/snmp/snmp_engine_p.h"

#include "common/snmp/blocking_wait.h"
#include "common/snmp/snmp_status_p.h"
#include "common/snmp/snmp_varbind_p.h"

#include <net-snmp/library/large_fd_set.h>

#include <QHostAddress>

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace snmpengine {

namespace {

constexpr const char *kApplicationType = "airwarden";
// The longest a synchronous exchange sleeps in one wait when net-snmp names
// no deadline (it always does while a request is outstanding).
constexpr int kEngineIdleWaitMs = 1000;

// Called once, from EnsureLibrary, with the library lock held.
void CreateProbeUser()
{
    // The engine discovery (RFC 3414, 4) sends a request as the user "" with
    // no authentication; USM needs that user in its list.
    if (usm_get_user(nullptr, 0, const_cast<char *>("")))
        return;
    // calloc leaves the engine id null with length 0, which is the key the lookup above uses. The
    // strings and OIDs are heap copies because the entry belongs to the USM list once added, and
    // the list frees them with the user.
    auto *user = static_cast<usmUser *>(calloc(1, sizeof(usmUser)));
    user->name = strdup("");
    user->secName = strdup("");
    user->authProtocolLen = OID_LENGTH(usmNoAuthProtocol);
    user->authProtocol = snmp_duplicate_objid(usmNoAuthProtocol, user->authProtocolLen);
    user->privProtocolLen = OID_LENGTH(usmNoPrivProtocol);
    user->privProtocol = snmp_duplicate_objid(usmNoPrivProtocol, user->privProtocolLen);
    usm_add_user(user);
}

// USM keeps one user per (engine, name) for the whole process and never
// updates the keys of one it already has; a request must speak with the
// pass phrases it was given, so the old entry goes first.
void ReplaceUsmUser(netsnmp_session *session)
{
    // Repeats until the lookup finds nothing, so no entry with old keys is left for this engine
    // and name. Each entry is unlinked before it is freed, as the list would otherwise keep a
    // dangling pointer.
    for (;;) {
        usmUser *user = usm_get_user(session->securityEngineID, session->securityEngineIDLen,
                                     session->securityName);
        if (!user)
            break;
        usm_remove_user(user);
        usm_free_user(user);
    }
    // With this flag set net-snmp takes the user as already created and returns without adding
    // one, so it is cleared before the call that builds the new entry.
    session->flags &= ~SNMP_FLAGS_USER_CREATED;
    usm_create_user_from_session(session);
}

// Builds a GET without bindings, unauthenticated and under the empty user name. The name is a heap
// copy because snmp_free_pdu frees it. The caller owns the PDU until a send succeeds.
netsnmp_pdu *CreateProbePdu()
{
    netsnmp_pdu *pdu = snmp_pdu_create(SNMP_MSG_GET);
    pdu->version = SNMP_VERSION_3;
    pdu->securityName = strdup("");
    pdu->securityNameLen = 0;
    pdu->securityLevel = SNMP_SEC_LEVEL_NOAUTH;
    pdu->securityModel = SNMP_SEC_MODEL_USM;
    return pdu;
}

// The suite's protocol codes: authentication 1 none, 2 HMAC-MD5, 3 HMAC-SHA;
// privacy 1 none, 2 DES, 4 and 19 AES-128.
bool AuthProtocolOid(int code, const oid **name, size_t *length)
{
    // An unknown code returns false and leaves both outputs as they were.
    switch (code) {
    case 1: *name = usmNoAuthProtocol; *length = OID_LENGTH(usmNoAuthProtocol); return true;
    case 2: *name = usmHMACMD5AuthProtocol; *length = OID_LENGTH(usmHMACMD5AuthProtocol); return true;
    case 3: *name = usmHMACSHA1AuthProtocol; *length = OID_LENGTH(usmHMACSHA1AuthProtocol); return true;
    default: return false;
    }
}

bool PrivProtocolOid(int code, const oid **name, size_t *length)
{
    switch (code) {
    case 1: *name = usmNoPrivProtocol; *length = OID_LENGTH(usmNoPrivProtocol); return true;
    case 2: *name = usmDESPrivProtocol; *length = OID_LENGTH(usmDESPrivProtocol); return true;
    // Both codes select the same protocol, so 4 and 19 behave identically from here on.
    case 4:
    case 19: *name = usmAESPrivProtocol; *length = OID_LENGTH(usmAESPrivProtocol); return true;
    default: return false;
    }
}

// Fills the USM part of a session: protocols and the keys (Ku) of the pass
// phrases; the keys are localised once the agent's engine id is known.
int SetUpUsm(const AgentSpec &agent, netsnmp_session *session)
{
    // The session only borrows the names and context bytes of the agent, hence the const_casts.
    // The agent must stay alive and unchanged until snmp_sess_add has made its own copies.
    const oid *authOid = nullptr;
    const oid *privOid = nullptr;
    size_t authLength = 0;
    size_t privLength = 0;
    if (!AuthProtocolOid(agent.authProtocol, &authOid, &authLength))
        return SnmpStatus::UsmUnsupportedAuthProtocol;
    if (!PrivProtocolOid(agent.privProtocol, &privOid, &privLength))
        return SnmpStatus::UsmUnsupportedPrivProtocol;
    session->securityModel = SNMP_SEC_MODEL_USM;
    session->securityLevel = agent.securityLevel;
    session->securityName = const_cast<char *>(agent.securityName.constData());
    session->securityNameLen = size_t(agent.securityName.size());
    session->securityAuthProto = const_cast<oid *>(authOid);
    session->securityAuthProtoLen = authLength;
    session->securityPrivProto = const_cast<oid *>(privOid);
    session->securityPrivProtoLen = privLength;
    // When empty, the session keeps the unset value from snmp_sess_init, and net-snmp uses the
    // agent's engine id as the context engine.
    if (!agent.contextEngineId.isEmpty()) {
        session->contextEngineID = reinterpret_cast<u_char *>(
            const_cast<char *>(agent.contextEngineId.constData()));
        session->contextEngineIDLen = size_t(agent.contextEngineId.size());
    }
    session->contextName = const_cast<char *>(agent.contextName.constData());
    session->contextNameLen = size_t(agent.contextName.size());
    if (agent.securityLevel >= SNMP_SEC_LEVEL_AUTHNOPRIV) {
        // Code 1 passes the lookup above because it is valid without authentication, but a level
        // that demands authentication has no hash to derive a key with. The privacy check further
        // down does the same for encryption.
        if (agent.authProtocol == 1)
            return SnmpStatus::UsmUnsupportedAuthProtocol;
        // The length is both input and output: it enters as the room in the key buffer and leaves
        // as the length of the key written.
        session->securityAuthKeyLen = USM_AUTH_KU_LEN;
        int rc = generate_Ku(authOid, u_int(authLength),
                             reinterpret_cast<const u_char *>(agent.authPassword.constData()),
                             size_t(agent.authPassword.size()), session->securityAuthKey,
                             &session->securityAuthKeyLen);
        if (rc != SNMPERR_SUCCESS)
            return SnmpStatusFromNetSnmp(rc == SNMPERR_GENERR ? SNMPERR_USM_GENERICERROR : rc);
    }
    if (agent.securityLevel >= SNMP_SEC_LEVEL_AUTHPRIV) {
        if (agent.privProtocol == 1)
            return SnmpStatus::UsmUnsupportedPrivProtocol;
        session->securityPrivKeyLen = USM_PRIV_KU_LEN;
        // The privacy key is derived with the authentication protocol's hash, as USM defines it,
        // so authOid here is intended. With codes 2 and 4, the key for AES comes out of MD5.
        int rc = generate_Ku(authOid, u_int(authLength),
                             reinterpret_cast<const u_char *>(agent.privPassword.constData()),
                             size_t(agent.privPassword.size()), session->securityPrivKey,
                             &session->securityPrivKeyLen);
        if (rc != SNMPERR_SUCCESS)
            return SnmpStatusFromNetSnmp(rc == SNMPERR_GENERR ? SNMPERR_USM_GENERICERROR : rc);
    }
    return SnmpStatus::Success;
}

// Gives net-snmp's transport form "udp:a.b.c.d:port". The port is stored in network order and
// needs ntohs before printing.
QByteArray TargetText(const sockaddr_in &address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return QByteArray("udp:") + text + ':' + QByteArray::number(ntohs(address.sin_port));
}

// Rounds up to whole milliseconds, so a wait does not end just before the deadline and spin: 1 s
// and 200 us becomes 1000 + 1199 / 1000 = 1001 ms. Values beyond int are capped at INT_MAX.
int ToMs(const timeval &tv)
{
    long long ms = (long long)tv.tv_sec * 1000 + (tv.tv_usec + 999) / 1000;
    return int(std::min<long long>(ms, INT_MAX));
}

} // namespace

// The lock has to be recursive: when Start fails, its Exchange is destroyed while Start still
// holds the lock, and the destructor takes it again.
std::recursive_mutex &LibraryLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// Concurrent first callers wait until the set-up is complete. Call this before taking LibraryLock:
// a thread that held the lock while waiting here would block the initialising thread, which needs
// that lock.
void EnsureLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::lock_guard guard(LibraryLock());
        // These switches must be set before init_snmp, which is the call that would read the
        // configuration and persistent files.
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_LOAD_HOST_FILES, 1);
        netsnmp_set_mib_directory("");
        netsnmp_ds_set_int(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIB_WARNINGS, 0);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIB_ERRORS, 0);
        // Replies go to the suite's callbacks; net-snmp's own log lines would
        // only repeat them on the console.
        // (With no handler at all it would fall back to the console.)
        snmp_disable_log();
        netsnmp_register_loghandler(NETSNMP_LOGHANDLER_NONE, LOG_EMERG);
        init_snmp(kApplicationType);
        CreateProbeUser();
    });
}

void SetLocalEngine(const QByteArray &engineId, int boots)
{
    EnsureLibrary();
    std::lock_guard guard(LibraryLock());
    set_exact_engineID(reinterpret_cast<const u_char *>(engineId.constData()),
                       size_t(engineId.size()));
    // net-snmp takes the boot count through its configuration handler, as text in a writable
    // buffer. The handler treats it as the count of the previous run and adds one, so 4 makes the
    // engine report 5.
    QByteArray line = QByteArray::number(boots);
    engineBoots_conf("engineBoots", line.data());
}

QByteArray ParseBindAddress(const QString &text, bool *ok)
{
    const QString trimmed = text.trimmed();
    // Both spellings of "any address" become an empty array, which Start passes on as no source
    // address. An invalid text also returns an empty array, so only *ok tells the two apart.
    if (trimmed.isEmpty() || trimmed == QLatin1String("0.0.0.0")) {
        *ok = true;
        return QByteArray();
    }
    QHostAddress address;
    *ok = address.setAddress(trimmed) && address.protocol() == QHostAddress::IPv4Protocol;
    // Returns the address as Qt prints it, not the text typed, so later users see one uniform
    // spelling. IPv6 addresses parse but are refused by the protocol check.
    return *ok ? address.toString().toLatin1() : QByteArray();
}

bool ParseOid(const QString &text, std::vector<oid> *out)
{
    // Sub-identifiers of decimal digits (blanks around them allowed) between
    // dots: none empty, each below 2^32, at most MAX_OID_LEN of them.
    constexpr quint64 kMaxSubIdentifier = 0xFFFFFFFFull;
    // On failure the vector may keep the sub-identifiers read so far; its content counts only when
    // the result is true.
    out->clear();
    const QChar *p = text.constData();
    const QChar *end = p + text.size();
    if (p == end)
        return false;
    for (;;) {
        while (p != end && p->isSpace())
            ++p;
        quint64 value = 0;
        const QChar *first = p;
        for (; p != end && p->unicode() >= u'0' && p->unicode() <= u'9'; ++p) {
            // The limit is checked after each digit, so the value before the multiplication is
            // below 2^32 and the product cannot overflow 64 bits, however long the digit run is.
            value = value * 10 + (p->unicode() - u'0');
            if (value > kMaxSubIdentifier)
                return false;
        }
        // No digit at this position means an empty part, which refuses ".1", "1..3" and, since the
        // loop comes round again after a dot, "1." as well.
        if (p == first || out->size() >= MAX_OID_LEN)
            return false;
        while (p != end && p->isSpace())
            ++p;
        out->push_back(oid(value));
        if (p == end)
            return true;
        // After a number and its blanks only a dot may follow: " 1 . 3" gives {1, 3}, while "1 3"
        // fails here at the 3.
        if (*p != QLatin1Char('.'))
            return false;
        ++p;
    }
}

QString OidText(const oid *name, size_t length)
{
    // Twenty digits and a dot per sub-identifier at most; an OID of net-snmp's
    // longest fits on the stack.
    constexpr size_t kMaxChars = 21;
    char stackText[MAX_OID_LEN * kMaxChars];
    // Stays empty, and so allocates nothing, unless the OID is longer than MAX_OID_LEN.
    std::vector<char> heapText(length > MAX_OID_LEN ? length * kMaxChars : 0);
    char *const text = heapText.empty() ? stackText : heapText.data();
    char *p = text;
    for (size_t i = 0; i < length; ++i) {
        if (i)
            *p++ = '.';
        char digits[kMaxChars];
        int n = 0;
        // The digits come out lowest first and are copied back in reverse: 120 is stored as 0, 2,
        // 1 and written as "120". The do-while makes a zero sub-identifier print as "0".
        quint64 v = quint64(name[i]);
        do {
            digits[n++] = char('0' + v % 10);
            v /= 10;
        } while (v);
        while (n)
            *p++ = digits[--n];
    }
    // The text has no terminating zero, so the length is passed. A length of 0 gives an empty
    // string, which ParseOid does not accept back.
    return QString::fromLatin1(text, qsizetype(p - text));
}

void EnlargeSocketBuffers(int fd, int bytes)
{
    // The forced form passes the system's limit (net.core.rmem_max) where the
    // process may; the plain one is capped by it.
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    // Each direction falls back on its own. If the plain form fails too, the socket just keeps the
    // size it had.
    if (::setsockopt(fd, SOL_SOCKET, SO_SNDBUFFORCE, &bytes, sizeof bytes) != 0)
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
}

QString AddressText(const sockaddr_in &address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

QString UdpAddressText(const sockaddr_in &address)
{
    // "a.b.c.d/port" in one go: every received trap needs it.
    char text[INET_ADDRSTRLEN + 7] = {};
    // inet_ntop gets only its own share of the buffer. The longest result is 15 characters plus
    // "/65535" and the zero, 22 of the 23 bytes.
    inet_ntop(AF_INET, &address.sin_addr, text, INET_ADDRSTRLEN);
    const size_t length = strlen(text);
    snprintf(text + length, sizeof text - length, "/%u", unsigned(ntohs(address.sin_port)));
    return QString::fromLatin1(text);
}

// ---------------------------------------------------------------- Exchange

std::unique_ptr<Exchange> Exchange::Start(const AgentSpec &agent, netsnmp_pdu *pdu,
                                          Completion completion, int *status)
{
    // Whenever null is returned, the completion has not run and will not: the caller learns of the
    // failure from *status alone.
    EnsureLibrary();
    std::lock_guard guard(LibraryLock());
    std::unique_ptr<Exchange> exchange(new Exchange);
    exchange->m_agent = agent.address;
    exchange->m_completion = std::move(completion);

    netsnmp_session session;
    snmp_sess_init(&session);
    session.version = agent.version;
    session.retries = agent.retries;
    session.timeout = agent.timeoutMicroseconds;
    session.callback = &Exchange::OnSessionEvent;
    // net-snmp keeps this raw pointer for its callbacks, so the Exchange must stay at its heap
    // address for as long as the session is open.
    session.callback_magic = exchange.get();
    session.community = reinterpret_cast<u_char *>(const_cast<char *>(agent.community.constData()));
    session.community_len = size_t(agent.community.size());
    if (agent.version == SNMP_VERSION_3) {
        // The discovery runs as an ordinary exchange (below), so that no
        // thread waits for it inside net-snmp.
        session.flags |= SNMP_FLAGS_DONT_PROBE;
        *status = SetUpUsm(agent, &session);
        if (*status != SnmpStatus::Success) {
            snmp_free_pdu(pdu);
            return nullptr;
        }
    }

    const QByteArray target = TargetText(agent.address);
    netsnmp_tdomain_spec spec{};
    spec.application = kApplicationType;
    spec.target = target.constData();
    spec.default_domain = "udp";
    spec.source = agent.bindAddress.isEmpty() ? nullptr : agent.bindAddress.constData();
    netsnmp_transport *transport = netsnmp_tdomain_transport_tspec(&spec);
    // A failure with a bind address is put down to that address, one without it to the transport
    // in general.
    if (!transport) {
        *status = agent.bindAddress.isEmpty() ? SnmpStatus::TransportFailed
                                              : SnmpStatus::TransportInUse;
        snmp_free_pdu(pdu);
        return nullptr;
    }
    ::connect(transport->sock, reinterpret_cast<const sockaddr *>(&agent.address),
              sizeof agent.address);
    // The descriptor belongs to the transport and is closed with the session. m_fd is for polling
    // only and must not be closed separately.
    exchange->m_fd = transport->sock;
    exchange->m_session = snmp_sess_add(&session, transport, nullptr, nullptr);
    if (!exchange->m_session) {
        *status = SnmpStatusFromNetSnmp(session.s_snmp_errno);
        // If net-snmp recorded no error the mapping yields Success, which would contradict the
        // null return, so a general failure takes its place.
        if (*status == SnmpStatus::Success)
            *status = SnmpStatus::OperationFailed;
        snmp_free_pdu(pdu);
        return nullptr;
    }

    netsnmp_pdu *first = pdu;
    if (agent.version == SNMP_VERSION_3) {
        // net-snmp clears the flag once the session is open and would then
        // discover the engine inside the send, waiting for the answer.
        snmp_sess_session(exchange->m_session)->flags |= SNMP_FLAGS_DONT_PROBE;
        // From here the Exchange owns the real request, and the destructor frees it if the
        // discovery never gets an answer. A failed send below therefore frees only the probe, not
        // this PDU.
        exchange->m_request = pdu;
        exchange->m_probing = true;
        first = CreateProbePdu();
    }
    // A result of 0 means nothing was sent and the PDU is still ours to free. After any other
    // result net-snmp owns it.
    if (snmp_sess_async_send(exchange->m_session, first, &Exchange::OnSessionEvent,
                             exchange.get()) == 0) {
        *status = SnmpStatusFromNetSnmp(snmp_sess_session(exchange->m_session)->s_snmp_errno);
        if (*status == SnmpStatus::Success)
            *status = SnmpStatus::TransportFailed;
        snmp_free_pdu(first);
        return nullptr;
    }
    *status = SnmpStatus::Success;
    return exchange;
}

Exchange::~Exchange()
{
    // Frees what is still held without running the completion, so an exchange that must report its
    // end needs Deliver or Abandon first. m_request is set only if the discovery did not finish.
    std::lock_guard guard(LibraryLock());
    if (m_session)
        snmp_sess_close(m_session);
    if (m_request)
        snmp_free_pdu(m_request);
    if (m_response)
        snmp_free_pdu(m_response);
}

// net-snmp calls this from inside its read and time-out functions, so the library lock is already
// held. Returning 1 tells it that the message was dealt with and the request is done.
int Exchange::OnSessionEvent(int operation, netsnmp_session *session, int, netsnmp_pdu *pdu,
                             void *magic)
{
    static_cast<Exchange *>(magic)->HandleEvent(operation, session, pdu);
    return 1;
}

void Exchange::HandleEvent(int operation, netsnmp_session *session, netsnmp_pdu *pdu)
{
    // The first end counts; later events cannot replace its status or response.
    if (m_ended)
        return;
    switch (operation) {
    case NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE:
        // Only a flag is set here because net-snmp is still inside the read of this session.
        // OnReadable sends the real request once that read has returned.
        if (m_probing) {
            // Any answer to the discovery is a report carrying the agent's
            // engine id, which net-snmp has put into the session.
            m_probeAnswered = true;
            return;
        }
        // net-snmp frees its PDU after the callback, so the response is kept as a copy. A report
        // means that the SNMPv3 layer turned the request down; otherwise the PDU's own error
        // status decides, 0 being success.
        m_response = snmp_clone_pdu(pdu);
        if (pdu->command == SNMP_MSG_REPORT)
            End(SnmpStatusFromNetSnmp(snmpv3_get_report_type(pdu)));
        else
            End(SnmpStatusFromPduError(pdu->errstat));
        return;
    case NETSNMP_CALLBACK_OP_TIMED_OUT:
        // This also covers an unanswered discovery: the exchange ends and the held request is
        // never sent. An answered discovery is followed by a request that gets its own full set of
        // tries.
        End(SnmpStatus::Timeout);
        return;
    case NETSNMP_CALLBACK_OP_SEND_FAILED:
    case NETSNMP_CALLBACK_OP_DISCONNECT: {
        const int status = SnmpStatusFromNetSnmp(session->s_snmp_errno);
        End(status == SnmpStatus::Success ? SnmpStatus::TransportFailed : status);
        return;
    }
    default:
        return;
    }
}

void Exchange::SendRequestAfterProbe()
{
    m_probing = false;
    m_probeAnswered = false;
    netsnmp_session *session = snmp_sess_session(m_session);
    // Without an engine id the keys cannot be localised, so the exchange ends before the user is
    // touched.
    if (session->securityEngineIDLen == 0) {
        End(SnmpStatusFromNetSnmp(SNMPERR_UNKNOWN_ENG_ID));
        return;
    }
    // Must come before the send: it localises the keys to the engine id just learned, and the
    // message is authenticated and encrypted with that user's entry.
    ReplaceUsmUser(session);
    netsnmp_pdu *request = m_request;
    // Cleared before the send, since the PDU then goes either to net-snmp or to the free below.
    // Left set, it would be freed a second time by the destructor.
    m_request = nullptr;
    if (snmp_sess_async_send(m_session, request, &Exchange::OnSessionEvent, this) == 0) {
        snmp_free_pdu(request);
        const int status = SnmpStatusFromNetSnmp(session->s_snmp_errno);
        End(status == SnmpStatus::Success ? SnmpStatus::TransportFailed : status);
    }
}

// Records the result and nothing more. It runs under the library lock, where the completion must
// not be called.
void Exchange::End(int status)
{
    m_ended = true;
    m_status = status;
}

int Exchange::MsUntilDeadline()
{
    if (m_ended)
        return -1;
    int fds = 0;
    int block = 1;  // no limit of ours: net-snmp sets the time of its next resend
    timeval timeout{};
    netsnmp_large_fd_set set;
    // The set and fds are filled because the call requires them; only the time-out and the block
    // flag are used.
    netsnmp_large_fd_set_init(&set, FD_SETSIZE);
    snmp_sess_select_info2(m_session, &fds, &set, &timeout, &block);
    netsnmp_large_fd_set_cleanup(&set);
    return block ? -1 : ToMs(timeout);
}

void Exchange::OnReadable()
{
    if (m_ended)
        return;
    netsnmp_large_fd_set set;
    // Sized by the descriptor so that high numbers work: socket 1500 needs 1501 bits, more than
    // the 1024 of a plain fd_set.
    netsnmp_large_fd_set_init(&set, m_fd + 1);
    NETSNMP_LARGE_FD_SET(m_fd, &set);
    snmp_sess_read2(m_session, &set);
    netsnmp_large_fd_set_cleanup(&set);
    if (m_probeAnswered && !m_ended)
        SendRequestAfterProbe();
}

void Exchange::OnDeadline()
{
    if (m_ended)
        return;
    // net-snmp checks the times itself and resends or gives up only on what is due, so calling
    // this early does no harm.
    snmp_sess_timeout(m_session);
}

Clock::time_point Exchange::NextDeadline()
{
    const int ms = MsUntilDeadline();
    // No deadline is mapped separately, because adding a duration to the maximum time point would
    // overflow.
    return ms < 0 ? kNoDeadline : Clock::now() + std::chrono::milliseconds(ms);
}

void Exchange::Deliver()
{
    if (!m_ended || m_delivered)
        return;
    // Set before the completion runs, so a callback that leads back here cannot be served twice.
    // It is set without a completion too, as Finished depends on it.
    m_delivered = true;
    if (!m_completion)
        return;
    Outcome outcome;
    outcome.status = m_status;
    outcome.agent = m_agent;
    if (m_response) {
        outcome.errorIndex = int(m_response->errindex);
        outcome.bindings = VarBindsFromPdu(m_response);
    }
    m_completion(outcome);
}

void Exchange::Abandon()
{
    if (m_delivered)
        return;
    // An exchange that has ended but was not delivered keeps its real result: a reply with status
    // 0 is still reported as 0, not as closed.
    if (!m_ended)
        End(SnmpStatus::SessionClosed);
    Deliver();
}

// Does not call Deliver: the caller reads Status and Response afterwards. The lock is taken in two
// short steps per round and released during the poll, so other threads can use net-snmp meanwhile.
void Exchange::RunToEnd()
{
    BlockingWait::Scope waiting;
    while (!m_ended) {
        int wait;
        {
            std::lock_guard guard(LibraryLock());
            wait = MsUntilDeadline();
        }
        pollfd fd{m_fd, POLLIN, 0};
        int ready = ::poll(&fd, 1, waiting.Slice(wait < 0 ? kEngineIdleWaitMs : wait));
        {
            std::lock_guard guard(LibraryLock());
            // A real poll error ends the exchange, as the loop could otherwise repeat it without
            // end. An interrupted or expired wait just goes on to the deadline check.
            if (ready > 0)
                OnReadable();
            else if (ready < 0 && errno != EINTR)
                End(SnmpStatus::TransportFailed);
            // Runs in every round and after the read, so a reply that has already arrived counts
            // before a time-out does.
            OnDeadline();
        }
        waiting.Turn();
    }
}

} // namespace snmpengine
