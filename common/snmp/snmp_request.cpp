// The request object of the main program and of the page binders: its
// asynchronous calls, the wait for them, and trap reception.

#include "common/snmp/snmp_request_p.h"

#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_session_p.h"
#include "common/snmp/snmp_status_p.h"
#include "common/snmp/trap_listener_p.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>

using snmprequest::StatusError;

namespace {

constexpr int kWaitRoundMs = 50;

// Waits until `busy` is false. A thread that works the session's events off
// keeps doing so meanwhile (the calls can only end there); the program's
// main thread keeps its event loop turning, so that callbacks that wait for
// it (blocking queued calls to windows) can finish.
void WaitWhile(const std::function<bool()> &busy, snmpengine::Dispatcher *dispatcher,
               std::mutex &mutex, std::condition_variable &changed)
{
    bool ranRounds = false;
    while (busy()) {
        if (dispatcher && dispatcher->IsOwnerThread() && !dispatcher->Stopped()) {
            dispatcher->ProcessOnce(kWaitRoundMs);
            ranRounds = true;
            continue;
        }
        QCoreApplication *app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread())
            QCoreApplication::processEvents(QEventLoop::AllEvents, kWaitRoundMs);
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::milliseconds(kWaitRoundMs));
    }
    // The rounds run here left the session's own loop (or the plug-ins'
    // notifier and timer) with a plan made before them: without a new one,
    // calls queued from now on would wait for a time-out that may be long
    // gone.
    if (ranRounds)
        dispatcher->Wake();
}

} // namespace

// What the calls of a request share with it; outlives the request while a
// completion still runs.
struct CSnmpRequest::Shared
{
    std::mutex mutex;
    std::condition_variable changed;
    int outstanding = 0;
    int inCallback = 0;                 // callbacks running now
    std::thread::id callbackThread;     // ... on this thread
    std::unordered_set<qint32> inFlight;   // the dispatcher's ids of the calls not ended
};

CSnmpRequest::CSnmpRequest(SnmpSessionKind session)
    : CSnmpRequestBase(session), m_shared(std::make_shared<Shared>())
{
}

CSnmpRequest::~CSnmpRequest()
{
    enabled = false;
    StopTraps();
    WaitForOutstanding();
}

int CSnmpRequest::Outstanding() const
{
    std::lock_guard guard(m_shared->mutex);
    return m_shared->outstanding;
}

void CSnmpRequest::WaitForOutstanding()
{
    auto dispatcher = snmpengine::SessionDispatcher(Session());
    Shared &shared = *m_shared;
    // A callback of this request that deletes it is the one call that can
    // not end first.
    auto busy = [&shared] {
        std::lock_guard guard(shared.mutex);
        const int running =
            shared.callbackThread == std::this_thread::get_id() ? shared.inCallback : 0;
        return shared.outstanding - running > 0;
    };
    WaitWhile(busy, dispatcher.get(), shared.mutex, shared.changed);
}

void CSnmpRequest::AbandonOutstanding()
{
    auto dispatcher = snmpengine::SessionDispatcher(Session());
    if (!dispatcher)
        return;
    std::vector<qint32> ids;
    {
        std::lock_guard guard(m_shared->mutex);
        ids.assign(m_shared->inFlight.cbegin(), m_shared->inFlight.cend());
    }
    dispatcher->Abandon(ids);
}

void CSnmpRequest::GetAsync(SnmpAsyncCallback callback, bool first, void *user)
{
    if (!enabled)
        return;
    auto out = BuildRequest(first ? PduKind::FirstRead : PduKind::WalkStep);
    StartAsync(*out, callback, true, user, false);
}

void CSnmpRequest::SetAsync(SnmpAsyncCallback callback, bool parseReply, const QString &selection,
                            const QStringList *values, void *user)
{
    if (!enabled)
        return;
    auto out = BuildWrite(selection, values);
    StartAsync(*out, callback, parseReply, user, true);
}

void CSnmpRequest::StartAsync(Outgoing &outgoing, SnmpAsyncCallback callback, bool parseReply,
                              void *user, bool write)
{
    struct Call
    {
        std::shared_ptr<Shared> shared;
        std::shared_ptr<const CSnmpVarList> sent;   // the program's calls read into a copy of it
        QString tag;
        std::optional<QList<int>> written;
        qint32 requestId = 0;
    };
    auto call = std::make_shared<Call>();
    if (auto dispatcher = snmpengine::SessionDispatcher(Session()))
        call->requestId = dispatcher->NextRequestId();
    if (write)
        call->written = outgoing.entries;
    call->shared = m_shared;
    // Only the agent asked can answer, so its tag is known now: the one the
    // map holds for the address the reply will come from. (A copy of the
    // whole map per call would make a poll of n agents cost n^2.)
    call->tag = m_tagMap.value(snmpengine::AddressText(outgoing.agent.address));
    // The program's replies are read on the polling thread, which must not
    // touch the list the caller goes on using; the plug-ins' arrive on the
    // caller's thread and are read into the request's own list.
    if (Session() == SnmpSessionKind::Program)
        call->sent = SentList();

    auto done = [this, call, callback, parseReply, user](int status, int errorIndex,
                                                         const QString &address, quint16 agentPort,
                                                         const QList<SnmpVarBind> &reply) {
        Shared &shared = *call->shared;
        {
            std::lock_guard guard(shared.mutex);
            shared.inFlight.erase(call->requestId);
        }
        auto finish = [&shared] {
            std::lock_guard guard(shared.mutex);
            --shared.outstanding;
            shared.changed.notify_all();
        };
        if (status == SnmpStatus::SessionClosed) {
            finish();
            return;
        }
        std::optional<CSnmpVarList> copy;
        CSnmpVarList *list = &varList;
        if (call->sent) {
            copy.emplace(*call->sent);
            copy->SetSuffix(call->sent->GetSuffix());
            list = &*copy;
        }
        SnmpResult result = CompleteExchange(status, errorIndex, address, agentPort, reply, list,
                                             call->written ? &*call->written : nullptr, parseReply);
        result.agentTag = call->tag;
        if (!callback) {
            finish();
            return;
        }
        {
            std::lock_guard guard(shared.mutex);
            ++shared.inCallback;
            shared.callbackThread = std::this_thread::get_id();
        }
        callback(&result, list, user);
        // The request may be gone now; what it shares with its calls is not.
        std::lock_guard guard(shared.mutex);
        --shared.inCallback;
        --shared.outstanding;
        shared.changed.notify_all();
    };

    {
        std::lock_guard guard(m_shared->mutex);
        ++m_shared->outstanding;
        m_shared->inFlight.insert(call->requestId);
    }
    try {
        Send(outgoing, std::move(done), call->requestId);
    } catch (...) {
        std::lock_guard guard(m_shared->mutex);
        --m_shared->outstanding;
        m_shared->inFlight.erase(call->requestId);
        throw;
    }
}

void CSnmpRequest::ListenTraps(quint16 trapPort, SnmpTrapCallback callback, void *)
{
    auto dispatcher = snmpengine::SessionDispatcher(Session());
    if (!dispatcher)
        throw NvError(NvCode::SnmpSessionCreate);
    StopTraps();
    int status = SnmpStatus::Success;
    auto listener = TrapListener::Open(snmpengine::SessionBindAddress(Session()), trapPort,
                                       callback, &status);
    if (!listener)
        throw StatusError(status);
    m_trapListener = listener;
    dispatcher->Add(listener);
    listener->Start();
}

void CSnmpRequest::StopTraps()
{
    if (!m_trapListener)
        return;
    std::shared_ptr<TrapListener> listener = std::move(m_trapListener);
    listener->Close();
    auto dispatcher = snmpengine::SessionDispatcher(Session());
    std::mutex mutex;
    std::condition_variable never;
    WaitWhile([&listener] { return !listener->Removed(); }, dispatcher.get(), mutex, never);
}
