/*
 * Sends the same five-object get to every address at once, through one of two request classes of
 * the SNMP layer or through net-snmp itself, and condenses the outcomes into one set of figures.
 * Each address owns a slot in a Round; the slot's pointer travels with the request as user data
 * and comes back in the callback, which ends the slot with a result code. The layer's path sleeps
 * until every slot has ended, while the net-snmp path reads the socket on the calling thread. Both
 * take their figures from the same code, so they can be compared directly.
 */
#include "poll_bench.h"

#include "bench_support.h"

#include "common/snmp/snmp_async_request.h"
#include "common/snmp/snmp_request.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/large_fd_set.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace snmpbench {

namespace {

// The result code counted as a time-out. The net-snmp callback reports its own time-outs with it
// too, so that Figures() treats all clients alike.
constexpr int kTimeoutCode = -405;
// How often the net-snmp client looks for time-outs.
constexpr int kTimeoutLookMs = 5;
// Receive buffer of net-snmp's socket: a whole round of replies fits, as it
// does for the layer's shared socket.
constexpr int kSocketBufferBytes = 8 * 1024 * 1024;

// sysDescr.0, sysObjectID.0, sysUpTime.0, sysName.0, ifPhysAddress.1
struct Object
{
    const char *oid;
    int syntax;
};
constexpr Object kObjects[] = {
    {"1.3.6.1.2.1.1.1.0", SyntaxDisplayString}, {"1.3.6.1.2.1.1.2.0", SyntaxObjectId},
    {"1.3.6.1.2.1.1.3.0", SyntaxTimeTicks},     {"1.3.6.1.2.1.1.5.0", SyntaxDisplayString},
    {"1.3.6.1.2.1.2.2.1.6.1", SyntaxMacAddress},
};

// Counts the ended calls of a round; the main thread waits for all of them.
class Round
{
public:
    // The slots are allocated once and the vector never grows, so the pointers handed to the
    // callbacks stay valid as long as the Round lives.
    explicit Round(int count) : m_slots(size_t(count)) {}

    struct Slot
    {
        Round *round = nullptr;
        Clock::time_point sent;
        Clock::time_point done;
        // 1 marks a call that has not ended. Figures() leaves such slots out, so End() must not be
        // given this value as an outcome.
        int code = 1;
    };

    Slot *At(int i)
    {
        m_slots[size_t(i)].round = this;
        return &m_slots[size_t(i)];
    }
    // To be called once for each slot, since the round is complete when the count equals the
    // number of slots. The time is taken before the lock, so waiting for the mutex does not
    // lengthen the latency. Notifying under the lock keeps the waiter from returning, and the
    // Round from being destroyed, before notify_all() is done.
    void End(Slot *slot, int code)
    {
        slot->done = Clock::now();
        slot->code = code;
        std::lock_guard guard(m_mutex);
        if (++m_ended == int(m_slots.size()))
            m_allEnded.notify_all();
    }
    // Returns false when the limit passes first. The predicate is checked before sleeping, so a
    // round that has already ended, or has no slots, returns at once.
    bool Wait(double limitSeconds)
    {
        std::unique_lock lock(m_mutex);
        return m_allEnded.wait_for(lock, std::chrono::duration<double>(limitSeconds),
                                   [this] { return m_ended == int(m_slots.size()); });
    }
    int Ended()
    {
        std::lock_guard guard(m_mutex);
        return m_ended;
    }

    // The round's time runs from `start` to the latest ended slot, and stays 0 if none ended.
    // Latencies cover answered calls only; time-outs would otherwise swamp the percentiles. Calls
    // still open appear in none of the three counts, so these can add up to less than the number
    // of addresses.
    RoundFigures Figures(Clock::time_point start, double cpuAtStart) const
    {
        RoundFigures figures;
        std::vector<double> latencies;
        Clock::time_point last = start;
        for (const Slot &slot : m_slots) {
            if (slot.code == 1)
                continue;
            last = std::max(last, slot.done);
            if (slot.code == 0) {
                ++figures.answered;
                latencies.push_back(Seconds(slot.done - slot.sent) * 1000);
            } else if (slot.code == kTimeoutCode) {
                ++figures.timedOut;
            } else {
                ++figures.failed;
            }
        }
        figures.seconds = Seconds(last - start);
        figures.cpuSeconds = CpuSeconds() - cpuAtStart;
        figures.latencyP50Ms = Percentile(latencies, 0.5);
        figures.latencyP99Ms = Percentile(latencies, 0.99);
        // A share of 1.0 points one past the end, which Percentile() clamps to the last sorted
        // value, the maximum.
        figures.latencyMaxMs = Percentile(latencies, 1.0);
        return figures;
    }

private:
    std::vector<Slot> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_allEnded;
    int m_ended = 0;
};

void OnLayerReply(SnmpResult *result, CSnmpVarList *, void *user)
{
    auto *slot = static_cast<Round::Slot *>(user);
    slot->round->End(slot, result->code);
}

// Runs before every round, because the request objects outlive a round and the settings may
// differ. The variable list is replaced rather than extended; otherwise the second round would ask
// for ten objects.
void Aim(CSnmpRequestBase &request, const PollSettings &settings)
{
    request.port = settings.port;
    request.version = 1;
    request.readCommunity = QStringLiteral("public");
    request.timeout = settings.timeoutHundredths;
    request.retries = settings.retries;
    request.varList = CSnmpVarList(nullptr, MVT_SV, 0);
    for (const Object &object : kObjects)
        request.varList.Add(QString::fromLatin1(object.oid), QStringLiteral("v"), object.syntax,
                            AccessReadOnly);
}

// Sends everything from one request object, changing only its address and tag between calls, then
// blocks. Nothing on this thread handles replies meanwhile, so the callbacks have to come from
// another thread.
template <typename Request>
RoundFigures LayerRound(Request &request, const QStringList &addresses, double limitSeconds)
{
    Round round(int(addresses.size()));
    const double cpu = CpuSeconds();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < addresses.size(); ++i) {
        Round::Slot *slot = round.At(i);
        request.agentAddress = addresses[i];
        request.agentTag = addresses[i];
        // Stamped before the call, as the reply's callback may run before GetAsync() returns.
        slot->sent = Clock::now();
        request.GetAsync(&OnLayerReply, true, slot);
    }
    const Clock::time_point sent = Clock::now();
    // The limit counts from the end of sending here, whereas the net-snmp loop counts it from the
    // start.
    round.Wait(limitSeconds);
    RoundFigures figures = round.Figures(start, cpu);
    figures.sendSeconds = Seconds(sent - start);
    return figures;
}

// ------------------------------------------------------------ net-snmp

int OnNetSnmpEvent(int operation, netsnmp_session *, int, netsnmp_pdu *pdu, void *magic)
{
    auto *slot = static_cast<Round::Slot *>(magic);
    // Ending the slot here would count the call twice, once now and again at its reply or
    // time-out.
    if (operation == NETSNMP_CALLBACK_OP_RESEND)
        return 1;   // a notice only: the call goes on
    int code = -1;
    if (operation == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE) {
        // Touch the values the way an application reads them.
        size_t bytes = 0;
        for (netsnmp_variable_list *v = pdu->variables; v; v = v->next_variable)
            bytes += v->val_len;
        // A reply carrying an SNMP error status, or no value bytes at all, counts as failed.
        code = bytes > 0 && pdu->errstat == 0 ? 0 : -1;
    } else if (operation == NETSNMP_CALLBACK_OP_TIMED_OUT) {
        code = kTimeoutCode;
    }
    slot->round->End(slot, code);
    return 1;
}

// One session on one unconnected socket for every host: each PDU names its
// destination, net-snmp matches replies by request id.
void *OpenSharedSession(const PollSettings &settings)
{
    netsnmp_tdomain_spec spec{};
    spec.application = "snmpbench";
    // Port 0 lets the kernel pick a free local port.
    spec.target = "udp:0.0.0.0:0";
    spec.flags = NETSNMP_TSPEC_LOCAL;
    spec.default_domain = "udp";
    netsnmp_transport *transport = netsnmp_tdomain_transport_tspec(&spec);
    if (!transport)
        return nullptr;
    // The FORCE options may exceed the system's buffer limit but need CAP_NET_ADMIN; without it
    // the socket keeps its default size.
    setsockopt(transport->sock, SOL_SOCKET, SO_RCVBUFFORCE, &kSocketBufferBytes,
               sizeof kSocketBufferBytes);
    setsockopt(transport->sock, SOL_SOCKET, SO_SNDBUFFORCE, &kSocketBufferBytes,
               sizeof kSocketBufferBytes);
    netsnmp_session session;
    snmp_sess_init(&session);
    session.version = SNMP_VERSION_2c;
    static char community[] = "public";
    session.community = reinterpret_cast<u_char *>(community);
    session.community_len = strlen(community);
    // Hundredths of a second to net-snmp's microseconds: 100 becomes 1,000,000, one second per
    // try.
    session.timeout = long(settings.timeoutHundredths) * 10000;
    session.retries = settings.retries;
    session.callback = &OnNetSnmpEvent;
    return snmp_sess_add(&session, transport, nullptr, nullptr);
}

RoundFigures NetSnmpRound(const QStringList &addresses, const PollSettings &settings,
                          double limitSeconds)
{
    std::vector<std::vector<oid>> names;
    for (const Object &object : kObjects) {
        names.emplace_back(MAX_OID_LEN);
        // read_objid() takes the capacity in `length` and returns the number of parts there, 9 for
        // 1.3.6.1.2.1.1.1.0. The vector is cut to that, since its size is later passed as the
        // name's length.
        size_t length = MAX_OID_LEN;
        read_objid(object.oid, names.back().data(), &length);
        names.back().resize(length);
    }
    // Object names and addresses are converted before the clocks start, so parsing is not charged
    // to the round.
    std::vector<sockaddr_in> targets(size_t(addresses.size()));
    for (int i = 0; i < addresses.size(); ++i) {
        targets[size_t(i)].sin_family = AF_INET;
        targets[size_t(i)].sin_port = htons(settings.port);
        inet_pton(AF_INET, addresses[i].toLatin1().constData(), &targets[size_t(i)].sin_addr);
    }
    Round round(int(addresses.size()));
    void *session = OpenSharedSession(settings);
    if (!session)
        return {};
    const double cpu = CpuSeconds();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < addresses.size(); ++i) {
        Round::Slot *slot = round.At(i);
        netsnmp_pdu *pdu = snmp_pdu_create(SNMP_MSG_GET);
        for (const auto &name : names)
            snmp_add_null_var(pdu, name.data(), name.size());
        // Allocated with calloc because the PDU owns this block and net-snmp releases it with
        // free().
        auto *pair = static_cast<netsnmp_indexed_addr_pair *>(calloc(1, sizeof(netsnmp_indexed_addr_pair)));
        std::memcpy(&pair->remote_addr.sin, &targets[size_t(i)], sizeof(sockaddr_in));
        pdu->transport_data = pair;
        pdu->transport_data_length = sizeof *pair;
        slot->sent = Clock::now();
        // On failure the PDU still belongs to the caller. The slot is ended as failed, or the loop
        // below would wait for it until the limit.
        if (!snmp_sess_async_send(session, pdu, &OnNetSnmpEvent, slot)) {
            snmp_free_pdu(pdu);
            round.End(slot, -1);
        }
    }
    const Clock::time_point sent = Clock::now();
    // net-snmp's best pattern for many requests in flight: read while the
    // socket has datagrams, look at time-outs every few milliseconds (each
    // look walks every outstanding request, as snmp_sess_select_info2 does).
    const int fd = snmp_sess_transport(session)->sock;
    const Clock::time_point limit = start + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(limitSeconds));
    Clock::time_point lastLook = Clock::now();
    // A plain fd_set ends at FD_SETSIZE; this one is sized for the descriptor, however high it is.
    netsnmp_large_fd_set set;
    netsnmp_large_fd_set_init(&set, fd + 1);
    while (round.Ended() < addresses.size() && Clock::now() < limit) {
        pollfd readable{fd, POLLIN, 0};
        // Waits 5 ms at most, so time-outs are still looked at when no datagram arrives.
        if (::poll(&readable, 1, kTimeoutLookMs) > 0) {
            NETSNMP_LARGE_FD_ZERO(&set);
            NETSNMP_LARGE_FD_SET(fd, &set);
            snmp_sess_read2(session, &set);
        }
        if (Clock::now() - lastLook >= std::chrono::milliseconds(kTimeoutLookMs)) {
            snmp_sess_timeout(session);
            lastLook = Clock::now();
        }
    }
    netsnmp_large_fd_set_cleanup(&set);
    // Taken before the session is closed, so the CPU time leaves out the closing.
    RoundFigures figures = round.Figures(start, cpu);
    figures.sendSeconds = Seconds(sent - start);
    snmp_sess_close(session);
    return figures;
}

} // namespace

QString ClientName(PollClient client)
{
    switch (client) {
    case PollClient::AsyncRequest:
        return QStringLiteral("CSnmpAsyncRequest");
    case PollClient::Request:
        return QStringLiteral("CSnmpRequest::GetAsync (one object)");
    case PollClient::NetSnmp:
        return QStringLiteral("net-snmp, one session + socket");
    }
    return QString();
}

RoundFigures RunPollRound(PollClient client, const QStringList &addresses,
                          const PollSettings &settings, double limitSeconds)
{
    // One request object for every round, as the program's device poll
    // keeps one for its life (its tag map holds every device after the
    // first round).
    switch (client) {
    case PollClient::AsyncRequest: {
        // Created when this client is first used and kept from then on; Aim() brings its settings
        // up to date each round.
        static CSnmpAsyncRequest request(SnmpSessionKind::Program);
        Aim(request, settings);
        return LayerRound(request, addresses, limitSeconds);
    }
    case PollClient::Request: {
        static CSnmpRequest request(SnmpSessionKind::Program);
        Aim(request, settings);
        return LayerRound(request, addresses, limitSeconds);
    }
    case PollClient::NetSnmp:
        return NetSnmpRound(addresses, settings, limitSeconds);
    }
    return {};
}

} // namespace snmpbench
