#pragma once

// Internal to the SNMP layer: the header through which the layer's private
// headers and sources reach net-snmp. Other subsystems include the public
// headers (snmp_request.h, snmp_session.h and friends), which keep net-snmp
// out.

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include "common/snmp/snmp_varbind.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <thread>
#include <vector>

namespace snmpengine {

// net-snmp's global state (the USM user list, engine times, request ids of
// the classic API, its error detail text) is not thread-safe, and the suite
// speaks SNMP from several threads. Every call into net-snmp that touches its
// shared state holds this lock, each for one short step (open a session, one
// read or time-out check of a session, a USM update); no wait for the network
// ever does. The community-message codec (snmp_codec_p.h) needs none.
std::recursive_mutex &LibraryLock();

// Initialises net-snmp once per process (no configuration or persistent
// files, no MIB files: OIDs are numeric throughout the suite).
void EnsureLibrary();

// The identity of this SNMP engine (SNMPv3) for the whole process.
void SetLocalEngine(const QByteArray &engineId, int boots);

// The local address sockets bind to ("" for any) for sessions that do not name
// one.
QByteArray ParseBindAddress(const QString &text, bool *ok);

// Everything needed to talk to one agent.
struct AgentSpec
{
    sockaddr_in address{};
    QByteArray bindAddress;       // "" for any local address
    int version = SNMP_VERSION_1; // SNMP_VERSION_1, _2c or _3
    QByteArray community;
    int securityLevel = SNMP_SEC_LEVEL_NOAUTH;
    QByteArray securityName;
    QByteArray authPassword;
    QByteArray privPassword;
    int authProtocol = 1;         // the suite's protocol codes (see snmp_request.h)
    int privProtocol = 1;
    QByteArray contextEngineId;   // raw octets; empty: the agent's engine
    QByteArray contextName;
    long timeoutMicroseconds = 0;
    int retries = 0;
};

// A dotted OID text as sub-identifiers; false for anything that is not one.
bool ParseOid(const QString &text, std::vector<oid> *out);
QString OidText(const oid *name, size_t length);

// Asks for send and receive buffers of `bytes` on a socket, past the
// system's usual limit where the process may (bursts of traps or replies
// must not be lost while the receiving thread is busy).
void EnlargeSocketBuffers(int fd, int bytes);

// The destination of a datagram: "a.b.c.d/port", as the suite prints UDP
// addresses.
QString UdpAddressText(const sockaddr_in &address);
// Its address alone: "a.b.c.d".
QString AddressText(const sockaddr_in &address);

// The clock of every deadline of the layer.
using Clock = std::chrono::steady_clock;
constexpr Clock::time_point kNoDeadline = Clock::time_point::max();

// How an exchange with an agent ended: the suite's status (0, -5 time-out,
// the PDU's error status, SNMPv3 and library failures, -8 session closed),
// the reply's error index and bindings (none after a failure) and the agent
// asked, which is also the one that answered.
struct Outcome
{
    int status = 0;
    int errorIndex = 0;
    sockaddr_in agent{};
    QList<SnmpVarBind> bindings;
};

// Receives an exchange's end on the dispatching thread, outside the library
// lock.
using Completion = std::function<void(const Outcome &)>;

// Something a dispatcher works off besides the calls on its shared socket: a
// socket of its own (or none), a deadline, what to do when the socket is
// readable or the deadline passes (both under the library lock), and what to
// hand to the suite's callbacks afterwards (outside it).
class Pollable
{
public:
    virtual ~Pollable() = default;
    // The socket to watch, -1 for none.
    virtual int Fd() const { return -1; }
    // The next deadline, kNoDeadline for none. Under the lock.
    virtual Clock::time_point NextDeadline() { return kNoDeadline; }
    virtual void OnReadable() {}    // under the lock
    virtual void OnDeadline() {}    // under the lock
    // Runs the suite's callbacks for what arrived; outside the lock, on the
    // dispatching thread. Does nothing when nothing has arrived.
    virtual void Deliver() = 0;
    // True once it needs no more work.
    virtual bool Finished() const = 0;
    // The dispatcher stops: report what is outstanding as closed (outside
    // the lock).
    virtual void Abandon() = 0;
    // The dispatcher has let go of it (after its last Deliver).
    virtual void OnRemoved() {}

    // Set by the dispatcher that takes the item: asks it, from any thread,
    // for a Deliver (and a look at Finished) on the dispatching thread.
    void SetDeliveryRequest(std::function<void()> request) { m_requestDelivery = std::move(request); }

protected:
    void RequestDelivery()
    {
        if (m_requestDelivery)
            m_requestDelivery();
    }

private:
    std::function<void()> m_requestDelivery;
};

// One exchange with one agent on a session (and socket) of its own: for
// SNMPv3 the engine discovery, then the request, then its reply, its
// time-out or its failure. The socket is connected to the agent, so
// datagrams from any other address never reach it. The synchronous calls
// and the asynchronous SNMPv3 calls use it; asynchronous SNMPv1/v2c calls go
// through the dispatcher's shared socket instead.
class Exchange : public Pollable
{
public:
    // Opens the session and sends. On failure returns null with *status set
    // (the suite's numbering). Takes the PDU in every case.
    static std::unique_ptr<Exchange> Start(const AgentSpec &agent, netsnmp_pdu *pdu,
                                           Completion completion, int *status);
    ~Exchange() override;

    int Fd() const override { return m_fd; }
    Clock::time_point NextDeadline() override;
    void OnReadable() override;
    void OnDeadline() override;
    void Deliver() override;
    bool Finished() const override { return m_delivered; }
    void Abandon() override;

    bool Ended() const { return m_ended; }
    // The suite's numbering: 0, -5 time-out, PDU error status, SNMPv3 and
    // library failures, -8 when the dispatcher stopped first.
    int Status() const { return m_status; }
    // The response PDU (null after a time-out or failure).
    netsnmp_pdu *Response() const { return m_response; }
    const sockaddr_in &Agent() const { return m_agent; }

    // Runs the exchange to its end on the calling thread.
    void RunToEnd();

private:
    Exchange() = default;
    static int OnSessionEvent(int operation, netsnmp_session *session, int requestId,
                              netsnmp_pdu *pdu, void *magic);
    void HandleEvent(int operation, netsnmp_session *session, netsnmp_pdu *pdu);
    void SendRequestAfterProbe();
    void End(int status);
    // Milliseconds until net-snmp's next resend or time-out, -1 for none.
    // Under the lock.
    int MsUntilDeadline();

    void *m_session = nullptr;
    int m_fd = -1;
    sockaddr_in m_agent{};
    netsnmp_pdu *m_request = nullptr;   // waiting for the engine discovery
    bool m_probing = false;
    bool m_probeAnswered = false;
    bool m_ended = false;
    bool m_delivered = false;
    int m_status = 0;
    netsnmp_pdu *m_response = nullptr;
    Completion m_completion;
};

} // namespace snmpengine
