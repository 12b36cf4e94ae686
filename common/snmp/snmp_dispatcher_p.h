#pragma once

// Internal to the SNMP layer: the engine of a running session. It works off
// the session's asynchronous calls and trap listeners on one thread (the
// main program's polling thread, or the plug-ins' user-interface thread) and
// runs every completion there. docs/snmp.md describes its threads, locks and
// timers.

#include "common/snmp/snmp_engine_p.h"

#include <deque>
#include <unordered_map>
#include <vector>

namespace snmpengine {

// One SNMPv1/v2c request for the dispatcher's shared socket: the encoded
// message, the agent it goes to, how long each try waits and how often it is
// sent again.
struct DatagramCall
{
    sockaddr_in agent{};
    int version = SNMP_VERSION_2c;
    qint32 requestId = 0;          // from Dispatcher::NextRequestId
    QByteArray message;
    Clock::duration timeout{};
    int retries = 0;
    Completion completion;
};

class Dispatcher : public std::enable_shared_from_this<Dispatcher>
{
public:
    // Opens the shared socket on bindAddress ("" for any) and the event
    // descriptors; null when that fails.
    static std::shared_ptr<Dispatcher> Create(const QByteArray &bindAddress);
    ~Dispatcher();
    Dispatcher(const Dispatcher &) = delete;
    Dispatcher &operator=(const Dispatcher &) = delete;

    // A request id no call in flight carries (any thread).
    qint32 NextRequestId();
    // Takes a call (any thread): it leaves with the others queued meanwhile,
    // a batch per system call (a full batch from the calling thread, the
    // rest from the dispatching thread), and the dispatching thread waits
    // for its reply. Its end (the reply from its agent, the time-out after its last
    // try, or -22 when the system refuses to send to the agent) reaches its
    // completion on the dispatching thread. Once stopped, the completion
    // runs at once, on the calling thread, with "session closed".
    void Call(std::unique_ptr<DatagramCall> call);
    // Ends the calls of these ids that have not ended yet as the end of the
    // session does ("session closed", on the dispatching thread): no further
    // try leaves for them. Ids of calls that have ended are passed over
    // (any thread).
    void Abandon(const std::vector<qint32> &requestIds);
    // Takes an item with a socket of its own, or one that asks for
    // deliveries (any thread). Once stopped, the item is abandoned at once.
    void Add(std::shared_ptr<Pollable> item);

    // One round: waits up to waitMs (0: not at all, -1: until there is
    // work) for a datagram, an item's socket or a deadline, handles
    // everything that is ready and runs the completions. Returns false once
    // stopped.
    bool ProcessOnce(int waitMs);
    // Rounds until Stop; for the polling thread.
    void Run();
    // Ends Run (from any thread).
    void Stop();
    // Everything outstanding hears "session closed". On the dispatching
    // thread, or after it has ended.
    void AbandonAll();
    bool Stopped() const { return m_stopped; }
    // The thread that works the dispatcher off: Run binds the polling
    // thread, the plug-ins' session the user-interface thread.
    void BindToCurrentThread();
    bool IsOwnerThread() const;

    // For a dispatcher driven by an event loop: a descriptor that is
    // readable whenever ProcessOnce has work, and the milliseconds until the
    // next deadline (-1 for none), after which ProcessOnce must run even if
    // the descriptor stayed quiet. The dispatcher counts on that wake-up.
    int EventDescriptor() const { return m_epollFd; }
    int PlanWakeUp();
    // Wakes whatever drives the dispatcher (any thread). Rounds run outside
    // the driver (a request waiting on the dispatching thread) leave the
    // driver's plan stale: they end with this, so it plans again.
    void Wake();

private:
    struct Pending;
    struct Item;
    struct Timer;
    struct Ready;

    Dispatcher() = default;
    // Milliseconds until the first live deadline, at most maxMs (-1: no
    // limit); that time becomes the planned wake-up. Under m_pendingMutex.
    int PlanLocked(int maxMs);
    void TakeNewWork();
    void RegisterItem(quint64 id, std::shared_ptr<Pollable> item);
    void RemoveItem(quint64 id);
    void ArmItem(quint64 id);
    void OnItemEvent(quint64 id, bool readable);
    void ReceiveReplies();
    // Sends the queued calls' first tries and takes the refused calls in.
    void SendOutbox();
    // Sends calls' first tries in batches and starts their timers (the
    // dispatching thread, or a caller's with a full batch); false when the
    // send buffer is full (the rest is back in the outbox).
    bool SendCalls(std::vector<qint32> &ids, bool dispatching);
    void SetSendBlocked(bool blocked);
    // Under m_pendingMutex: a sent call's timer starts; a refused call ends.
    void ArmLocked(qint32 id, Clock::time_point now);
    void RefuseLocked(qint32 id);
    void ExpireTimers();
    void SendAll(const std::vector<std::pair<sockaddr_in, QByteArray>> &datagrams);
    void RunReady();
    void DeliverClosed(Ready &ready);

    std::atomic<bool> m_stopped{false};
    std::atomic<std::thread::id> m_ownerThread{};
    int m_socket = -1;      // the shared socket of the SNMPv1/v2c calls
    int m_wakeFd = -1;      // eventfd: new work or an earlier deadline
    int m_epollFd = -1;

    // The calls queued and in flight and every deadline, shared with the
    // callers' threads (Call) and with nothing else.
    std::mutex m_pendingMutex;
    std::unordered_map<qint32, Pending> m_pending;
    std::vector<qint32> m_outbox;                // calls not sent yet, in order
    std::vector<Ready> m_refused;                // calls the system refused to send
    bool m_sendBlocked = false;                  // the socket takes no more for now
    std::vector<Timer> m_timers;                 // a min-heap on the deadline
    Clock::time_point m_plannedWakeUp = kNoDeadline;

    // Items handed over by other threads, and items asking for a delivery.
    std::mutex m_mutex;
    std::vector<std::pair<quint64, std::shared_ptr<Pollable>>> m_newItems;
    std::vector<quint64> m_deliveryRequests;
    quint64 m_nextItemId = 0;

    // Owned by the dispatching thread.
    std::unordered_map<quint64, Item> m_items;
    std::deque<Ready> m_ready;                   // ended calls and items to deliver
    std::vector<unsigned char> m_receiveBuffers;

    std::atomic<quint32> m_idCounter{0};
    quint32 m_idKeys[2] = {};
};

} // namespace snmpengine
