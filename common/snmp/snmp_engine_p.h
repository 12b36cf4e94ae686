#pragma once

// Internal to the SNMP layer: the header through which the layer's private
// headers and sources reach net-snmp. Other subsystems include the public
// headers (snmp_request.h, snmp_session.h and friends), which keep net-snmp
// out.

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <thread>
#include <vector>

namespace snmpengine {

// net-snmp's global state (the USM user list, engine times, request ids of
// the classic API) is not thread-safe, and the suite speaks SNMP from several
// threads. Every call into net-snmp holds this lock; no wait for the network
// ever does.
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

// The destination of a datagram: "a.b.c.d/port", as the suite prints UDP
// addresses.
QString UdpAddressText(const sockaddr_in &address);

// Something a dispatcher polls: a socket, what to do when it is readable or a
// deadline passes (both under the library lock), and what to hand to the
// suite's callbacks afterwards (outside it).
class Pollable
{
public:
    virtual ~Pollable() = default;
    virtual int Fd() const = 0;
    // Milliseconds until the next deadline, -1 for none. Under the lock.
    virtual int MsUntilDeadline() = 0;
    virtual void OnReadable() = 0;    // under the lock
    virtual void OnDeadline() = 0;    // under the lock
    // Runs the suite's callbacks for what arrived; outside the lock, on the
    // dispatching thread.
    virtual void Deliver() = 0;
    // True once it needs no more polling.
    virtual bool Finished() const = 0;
    // The dispatcher stops: report what is outstanding as closed (outside
    // the lock).
    virtual void Abandon() = 0;
    // The dispatcher has let go of it (after its last Deliver).
    virtual void OnRemoved() {}
};

// One exchange with one agent on a session (and socket) of its own: for
// SNMPv3 the engine discovery, then the request, then its reply, its
// time-out or its failure. The socket is connected to the agent, so
// datagrams from any other address never reach it.
class Exchange : public Pollable
{
public:
    // Receives the exchange when it has ended (status and response set), on
    // the dispatching thread, outside the library lock.
    using Completion = std::function<void(Exchange &)>;

    // Opens the session and sends. On failure returns null with *status set
    // (the suite's numbering). Takes the PDU in every case.
    static std::unique_ptr<Exchange> Start(const AgentSpec &agent, netsnmp_pdu *pdu,
                                           Completion completion, int *status);
    ~Exchange() override;

    int Fd() const override { return m_fd; }
    int MsUntilDeadline() override;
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

// Works off a set of pollables on one thread: the main program's polling
// thread (Run) or the plug-ins' user-interface timer (ProcessOnce). Add may
// be called from any thread.
class Dispatcher
{
public:
    Dispatcher();
    ~Dispatcher();

    void Add(std::shared_ptr<Pollable> item);
    // One round: waits up to waitMs (0: not at all) for a socket or a
    // deadline, handles what is due and delivers. Returns false once stopped.
    bool ProcessOnce(int waitMs);
    // Rounds until Stop; for the polling thread.
    void Run();
    // Ends Run (from any thread); Add then abandons what it is given.
    void Stop();
    // Everything outstanding hears "session closed". On the dispatching
    // thread, or after it has ended.
    void AbandonAll();
    bool Stopped() const { return m_stopped; }
    // The thread that works the dispatcher off: Run binds the polling
    // thread, the plug-ins' session the user-interface thread.
    void BindToCurrentThread();
    bool IsOwnerThread() const;

private:
    void Wake();

    std::mutex m_mutex;
    std::vector<std::shared_ptr<Pollable>> m_items;
    std::atomic<bool> m_stopped{false};
    std::atomic<std::thread::id> m_ownerThread{};
    int m_wakeFd = -1;
};

} // namespace snmpengine
