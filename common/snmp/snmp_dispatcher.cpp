#include "common/snmp/snmp_dispatcher_p.h"

#include "common/snmp/snmp_codec_p.h"
#include "common/snmp/snmp_status_p.h"

#include <arpa/inet.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>

namespace snmpengine {

namespace {

// epoll keys of the two descriptors every dispatcher has; items count on
// from kFirstItemKey.
constexpr quint64 kWakeKey = 0;
constexpr quint64 kSocketKey = 1;
constexpr quint64 kFirstItemKey = 2;

// The planned wake-up of a dispatcher that is working and will plan again
// before it sleeps: nobody needs to wake it.
constexpr Clock::time_point kAwake = Clock::time_point::min();

// The longest the polling thread sleeps without a deadline, so that a stop is
// noticed even if its wake-up were lost.
constexpr int kIdleWaitMs = 1000;
constexpr int kMaxEvents = 64;
// Datagrams per recvmmsg / sendmmsg, and the largest UDP payload.
constexpr int kBatch = 32;
constexpr size_t kSlotSize = 65536;
// Datagrams read in one round before timers and other sockets get their turn.
constexpr int kMaxBatchesPerRound = 64;
// The longest one round spends handing out ended calls before the rest wait
// for the next round: a session on the user-interface thread keeps the
// window answering while a large poll's replies come in.
constexpr auto kDeliveryBudget = std::chrono::milliseconds(10);
// The shared socket's buffers: a whole poll round of replies may queue up
// while the thread is busy with callbacks.
constexpr int kSocketBufferBytes = 8 * 1024 * 1024;

// Request ids are 31-bit positive numbers.
constexpr quint32 kIdMask = 0x7FFFFFFF;

bool SameEndpoint(const sockaddr_in &a, const sockaddr_in &b)
{
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

// A send error that says "not now" (a full send buffer), as opposed to one
// that refuses the destination.
bool IsTransient(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == ENOBUFS || error == ENOMEM ||
           error == EINTR;
}

int CeilMs(Clock::duration duration)
{
    if (duration <= Clock::duration::zero())
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(duration).count();
    return int(std::min<long long>(ms, INT_MAX));
}

} // namespace

struct Dispatcher::Pending
{
    sockaddr_in agent{};
    int version = 0;
    QByteArray message;
    Clock::duration timeout{};
    int retriesLeft = 0;
    quint32 generation = 0;   // of the try whose timer is live (none before the first send)
    Completion completion;
};

struct Dispatcher::Item
{
    std::shared_ptr<Pollable> pollable;
    quint32 generation = 0;   // of its live timer
};

struct Dispatcher::Timer
{
    Clock::time_point at;
    quint64 key = 0;          // a request id, or an item key
    quint32 generation = 0;
    bool item = false;

    // For a min-heap with the standard heap functions.
    bool operator<(const Timer &other) const { return at > other.at; }
};

struct Dispatcher::Ready
{
    Completion completion;     // an ended call ...
    Outcome outcome;
    std::shared_ptr<Pollable> item;   // ... or an item to deliver
    quint64 itemKey = 0;
};

std::shared_ptr<Dispatcher> Dispatcher::Create(const QByteArray &bindAddress)
{
    std::shared_ptr<Dispatcher> d(new Dispatcher);
    d->m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    d->m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    d->m_epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    if (d->m_socket < 0 || d->m_wakeFd < 0 || d->m_epollFd < 0)
        return nullptr;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!bindAddress.isEmpty() && inet_pton(AF_INET, bindAddress.constData(), &local.sin_addr) != 1)
        return nullptr;
    if (::bind(d->m_socket, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0)
        return nullptr;
    EnlargeSocketBuffers(d->m_socket, kSocketBufferBytes);
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.u64 = kWakeKey;
    epoll_event socketEvent{};
    socketEvent.events = EPOLLIN;
    socketEvent.data.u64 = kSocketKey;
    if (::epoll_ctl(d->m_epollFd, EPOLL_CTL_ADD, d->m_wakeFd, &wake) != 0 ||
        ::epoll_ctl(d->m_epollFd, EPOLL_CTL_ADD, d->m_socket, &socketEvent) != 0)
        return nullptr;
    d->m_nextItemId = kFirstItemKey;
    d->m_receiveBuffers.resize(kBatch * kSlotSize);
    // Request ids are a keyed permutation of a counter: never repeated while
    // a call could still be in flight, and not guessable from outside.
    std::random_device random;
    d->m_idCounter = random();
    d->m_idKeys[0] = random();
    d->m_idKeys[1] = random();
    return d;
}

Dispatcher::~Dispatcher()
{
    Stop();
    AbandonAll();
    for (int fd : {m_epollFd, m_wakeFd, m_socket}) {
        if (fd >= 0)
            ::close(fd);
    }
}

qint32 Dispatcher::NextRequestId()
{
    for (;;) {
        quint32 x = m_idCounter.fetch_add(1, std::memory_order_relaxed);
        // Each step is a bijection of the 31-bit numbers.
        x = (x + m_idKeys[0]) & kIdMask;
        x = (x * 0x6B43A9B5u) & kIdMask;
        x ^= x >> 15;
        x = (x * 0x2C1B3C6Du) & kIdMask;
        x ^= x >> 12;
        x ^= m_idKeys[1] & kIdMask;
        if (x != 0)
            return qint32(x);
    }
}

void Dispatcher::Call(std::unique_ptr<DatagramCall> call)
{
    bool wake = false;
    std::vector<qint32> batch;
    {
        std::lock_guard guard(m_pendingMutex);
        if (!m_stopped) {
            Pending &pending = m_pending[call->requestId];
            pending.agent = call->agent;
            pending.version = call->version;
            pending.message = std::move(call->message);
            pending.timeout = call->timeout;
            pending.retriesLeft = std::max(0, call->retries);
            pending.completion = std::move(call->completion);
            m_outbox.push_back(call->requestId);
            call.reset();
            // Calls queue up and leave in batches, a system call each: a
            // full batch from the caller's thread, what is left from the
            // dispatching thread, which needs waking only when it sleeps and
            // nothing was queued yet.
            if (m_outbox.size() >= size_t(kBatch) && !m_sendBlocked)
                batch.swap(m_outbox);
            else
                wake = m_outbox.size() == 1 && m_plannedWakeUp != kAwake;
        }
    }
    if (call) {
        Outcome closed;
        closed.status = SnmpStatus::SessionClosed;
        closed.agent = call->agent;
        if (call->completion)
            call->completion(closed);
        return;
    }
    if (!batch.empty())
        SendCalls(batch, false);
    if (wake)
        Wake();
}

void Dispatcher::Abandon(const std::vector<qint32> &requestIds)
{
    bool wake = false;
    {
        std::lock_guard guard(m_pendingMutex);
        for (qint32 id : requestIds) {
            auto it = m_pending.find(id);
            if (it == m_pending.end())
                continue;
            // Its timer and its place in the outbox find no call any more.
            Ready ready;
            ready.completion = std::move(it->second.completion);
            ready.outcome.status = SnmpStatus::SessionClosed;
            ready.outcome.agent = it->second.agent;
            m_refused.push_back(std::move(ready));
            m_pending.erase(it);
            wake = true;
        }
    }
    if (wake)
        Wake();
}

void Dispatcher::Add(std::shared_ptr<Pollable> item)
{
    bool accepted = false;
    {
        std::lock_guard guard(m_mutex);
        if (!m_stopped) {
            const quint64 key = m_nextItemId++;
            std::weak_ptr<Dispatcher> self = weak_from_this();
            item->SetDeliveryRequest([self, key] {
                if (auto dispatcher = self.lock()) {
                    bool first = false;
                    {
                        std::lock_guard guard(dispatcher->m_mutex);
                        first = dispatcher->m_deliveryRequests.empty();
                        dispatcher->m_deliveryRequests.push_back(key);
                    }
                    if (first)
                        dispatcher->Wake();
                }
            });
            m_newItems.emplace_back(key, std::move(item));
            accepted = true;
        }
    }
    if (!accepted) {
        item->Abandon();
        item->OnRemoved();
        return;
    }
    Wake();
}

void Dispatcher::Wake()
{
    const uint64_t one = 1;
    (void)!::write(m_wakeFd, &one, sizeof one);
}

void Dispatcher::BindToCurrentThread()
{
    m_ownerThread.store(std::this_thread::get_id());
}

bool Dispatcher::IsOwnerThread() const
{
    return m_ownerThread.load() == std::this_thread::get_id();
}

int Dispatcher::PlanLocked(int maxMs)
{
    // Timers of calls that have ended, and of items that have moved on, stay
    // in the heap until they come up; the plan skips them.
    auto live = [this](const Timer &t) {
        if (t.item) {
            auto it = m_items.find(t.key);
            return it != m_items.end() && it->second.generation == t.generation;
        }
        auto it = m_pending.find(qint32(t.key));
        return it != m_pending.end() && it->second.generation == t.generation;
    };
    while (!m_timers.empty() && !live(m_timers.front())) {
        std::pop_heap(m_timers.begin(), m_timers.end());
        m_timers.pop_back();
    }
    const Clock::time_point now = Clock::now();
    Clock::time_point next = m_timers.empty() ? kNoDeadline : m_timers.front().at;
    if (maxMs >= 0)
        next = std::min(next, now + std::chrono::milliseconds(maxMs));
    if ((!m_outbox.empty() && !m_sendBlocked) || !m_refused.empty() || !m_ready.empty())
        next = now;
    m_plannedWakeUp = next;
    return next == kNoDeadline ? -1 : CeilMs(next - now);
}

int Dispatcher::PlanWakeUp()
{
    std::lock_guard guard(m_pendingMutex);
    return PlanLocked(-1);
}

bool Dispatcher::ProcessOnce(int waitMs)
{
    if (m_stopped)
        return false;
    TakeNewWork();
    int wait = 0;
    {
        std::lock_guard guard(m_pendingMutex);
        wait = PlanLocked(m_ready.empty() ? waitMs : 0);
    }
    epoll_event events[kMaxEvents];
    const int count = ::epoll_wait(m_epollFd, events, kMaxEvents, wait);
    {
        // Awake: the next plan sees every call and deadline added from now
        // on.
        std::lock_guard guard(m_pendingMutex);
        m_plannedWakeUp = kAwake;
    }
    for (int i = 0; i < count; ++i) {
        const quint64 key = events[i].data.u64;
        if (key == kWakeKey) {
            uint64_t ignored = 0;
            (void)!::read(m_wakeFd, &ignored, sizeof ignored);
        } else if (key == kSocketKey) {
            if (events[i].events & EPOLLOUT)
                SetSendBlocked(false);
            if (events[i].events & EPOLLIN)
                ReceiveReplies();
        } else {
            OnItemEvent(key, true);
        }
    }
    SendOutbox();
    ExpireTimers();
    TakeNewWork();
    RunReady();
    return !m_stopped;
}

void Dispatcher::Run()
{
    BindToCurrentThread();
    while (ProcessOnce(kIdleWaitMs)) {
    }
}

void Dispatcher::Stop()
{
    m_stopped = true;
    if (m_wakeFd >= 0)
        Wake();
}

void Dispatcher::TakeNewWork()
{
    std::vector<std::pair<quint64, std::shared_ptr<Pollable>>> items;
    std::vector<quint64> requests;
    {
        std::lock_guard guard(m_mutex);
        items.swap(m_newItems);
        requests.swap(m_deliveryRequests);
    }
    for (auto &[key, item] : items)
        RegisterItem(key, std::move(item));
    for (quint64 key : requests) {
        auto it = m_items.find(key);
        if (it == m_items.end())
            continue;
        Ready ready;
        ready.item = it->second.pollable;
        ready.itemKey = key;
        m_ready.push_back(std::move(ready));
    }
}

void Dispatcher::RegisterItem(quint64 key, std::shared_ptr<Pollable> item)
{
    const int fd = item->Fd();
    m_items[key] = Item{std::move(item), 0};
    if (fd >= 0) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = key;
        ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &event);
    }
    ArmItem(key);
}

void Dispatcher::RemoveItem(quint64 key)
{
    auto it = m_items.find(key);
    if (it == m_items.end())
        return;
    std::shared_ptr<Pollable> item = std::move(it->second.pollable);
    m_items.erase(it);
    if (item->Fd() >= 0)
        ::epoll_ctl(m_epollFd, EPOLL_CTL_DEL, item->Fd(), nullptr);
    item->OnRemoved();
}

void Dispatcher::ArmItem(quint64 key)
{
    auto it = m_items.find(key);
    if (it == m_items.end())
        return;
    Item &item = it->second;
    ++item.generation;   // the timer it had, if any, is void
    Clock::time_point at;
    {
        std::lock_guard guard(LibraryLock());
        at = item.pollable->NextDeadline();
    }
    if (at == kNoDeadline)
        return;
    std::lock_guard guard(m_pendingMutex);
    m_timers.push_back({at, key, item.generation, true});
    std::push_heap(m_timers.begin(), m_timers.end());
}

void Dispatcher::OnItemEvent(quint64 key, bool readable)
{
    auto it = m_items.find(key);
    if (it == m_items.end())
        return;
    std::shared_ptr<Pollable> item = it->second.pollable;
    {
        std::lock_guard guard(LibraryLock());
        if (readable)
            item->OnReadable();
        else
            item->OnDeadline();
    }
    Ready ready;
    ready.item = item;
    ready.itemKey = key;
    m_ready.push_back(std::move(ready));
    ArmItem(key);
}

void Dispatcher::ReceiveReplies()
{
    mmsghdr messages[kBatch];
    iovec vectors[kBatch];
    sockaddr_in senders[kBatch];
    std::vector<std::pair<sockaddr_in, CommunityMessage>> decoded;
    decoded.reserve(kBatch);
    for (int round = 0; round < kMaxBatchesPerRound; ++round) {
        std::memset(messages, 0, sizeof messages);
        for (int i = 0; i < kBatch; ++i) {
            vectors[i].iov_base = m_receiveBuffers.data() + size_t(i) * kSlotSize;
            vectors[i].iov_len = kSlotSize;
            messages[i].msg_hdr.msg_iov = &vectors[i];
            messages[i].msg_hdr.msg_iovlen = 1;
            messages[i].msg_hdr.msg_name = &senders[i];
            messages[i].msg_hdr.msg_namelen = sizeof senders[i];
        }
        const int count = ::recvmmsg(m_socket, messages, kBatch, MSG_DONTWAIT, nullptr);
        if (count <= 0)
            return;
        decoded.clear();
        for (int i = 0; i < count; ++i) {
            CommunityMessage response;
            if ((messages[i].msg_hdr.msg_flags & MSG_TRUNC) == 0 &&
                DecodeMessage(static_cast<const unsigned char *>(vectors[i].iov_base),
                              messages[i].msg_len, &response) &&
                response.command == SNMP_MSG_RESPONSE) {
                decoded.emplace_back(senders[i], std::move(response));
            }
        }
        std::lock_guard guard(m_pendingMutex);
        for (auto &[sender, response] : decoded) {
            auto it = m_pending.find(response.requestId);
            // Only the agent asked may answer: same address, same port, same
            // version. Anything else is dropped, and the call waits on.
            if (it == m_pending.end() || !SameEndpoint(it->second.agent, sender) ||
                it->second.version != response.version)
                continue;
            Ready ready;
            ready.completion = std::move(it->second.completion);
            ready.outcome.status = SnmpStatusFromPduError(response.errorStatus);
            ready.outcome.errorIndex = int(response.errorIndex);
            ready.outcome.agent = it->second.agent;
            ready.outcome.bindings = std::move(response.bindings);
            m_ready.push_back(std::move(ready));
            m_pending.erase(it);
        }
        if (count < kBatch)
            return;
    }
}

void Dispatcher::SetSendBlocked(bool blocked)
{
    {
        std::lock_guard guard(m_pendingMutex);   // callers look at it
        if (m_sendBlocked == blocked)
            return;
        m_sendBlocked = blocked;
    }
    epoll_event event{};
    event.events = blocked ? (EPOLLIN | EPOLLOUT) : EPOLLIN;
    event.data.u64 = kSocketKey;
    ::epoll_ctl(m_epollFd, EPOLL_CTL_MOD, m_socket, &event);
}

void Dispatcher::SendOutbox()
{
    std::vector<qint32> ids;
    {
        std::lock_guard guard(m_pendingMutex);
        for (Ready &ready : m_refused)
            m_ready.push_back(std::move(ready));
        m_refused.clear();
        if (m_sendBlocked)
            return;
        ids.swap(m_outbox);
    }
    if (!SendCalls(ids, true))
        SetSendBlocked(true);
}

bool Dispatcher::SendCalls(std::vector<qint32> &ids, bool dispatching)
{
    mmsghdr messages[kBatch];
    iovec vectors[kBatch];
    sockaddr_in agents[kBatch];
    QByteArray datagrams[kBatch];   // held here: the call may end meanwhile
    qint32 batch[kBatch];
    size_t next = 0;
    while (next < ids.size()) {
        // The first tries, a batch per system call.
        int count = 0;
        std::memset(messages, 0, sizeof messages);
        {
            std::lock_guard guard(m_pendingMutex);
            for (; next < ids.size() && count < kBatch; ++next) {
                auto it = m_pending.find(ids[next]);
                if (it == m_pending.end())
                    continue;
                agents[count] = it->second.agent;
                datagrams[count] = it->second.message;
                vectors[count].iov_base = const_cast<char *>(datagrams[count].constData());
                vectors[count].iov_len = size_t(datagrams[count].size());
                messages[count].msg_hdr.msg_iov = &vectors[count];
                messages[count].msg_hdr.msg_iovlen = 1;
                messages[count].msg_hdr.msg_name = &agents[count];
                messages[count].msg_hdr.msg_namelen = sizeof agents[count];
                batch[count++] = ids[next];
            }
        }
        if (count == 0)
            break;
        const int sent = ::sendmmsg(m_socket, messages, unsigned(count), MSG_DONTWAIT);
        const int error = sent < count ? errno : 0;
        const int done = std::max(sent, 0);
        bool wake = false;
        {
            std::lock_guard guard(m_pendingMutex);
            const Clock::time_point now = Clock::now();
            for (int i = 0; i < done; ++i)
                ArmLocked(batch[i], now);
            if (done < count && IsTransient(error)) {
                // The send buffer is full: the rest waits, in its order, for
                // the dispatching thread, which waits until the socket is
                // writable again.
                std::vector<qint32> rest(batch + done, batch + count);
                rest.insert(rest.end(), ids.begin() + qsizetype(next), ids.end());
                rest.insert(rest.end(), m_outbox.begin(), m_outbox.end());
                m_outbox.swap(rest);
                wake = !dispatching && m_plannedWakeUp != kAwake;
            } else if (done < count) {
                // The system refuses this destination: the call ends with
                // that (on the dispatching thread); the rest of the batch
                // goes on.
                RefuseLocked(batch[done]);
                ids.erase(ids.begin(), ids.begin() + qsizetype(next));
                ids.insert(ids.begin(), batch + done + 1, batch + count);
                next = 0;
                wake = !dispatching && m_plannedWakeUp != kAwake;
            }
        }
        if (wake)
            Wake();
        if (done < count && IsTransient(error))
            return false;
        if (dispatching)
            ReceiveReplies();   // what came back meanwhile, between batches
    }
    return true;
}

void Dispatcher::RefuseLocked(qint32 id)
{
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    Ready ready;
    ready.completion = std::move(it->second.completion);
    ready.outcome.status = SnmpStatus::TransportFailed;
    ready.outcome.agent = it->second.agent;
    m_refused.push_back(std::move(ready));
    m_pending.erase(it);
}

void Dispatcher::ArmLocked(qint32 id, Clock::time_point now)
{
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    Pending &pending = it->second;
    m_timers.push_back({now + pending.timeout, quint64(quint32(id)), pending.generation, false});
    std::push_heap(m_timers.begin(), m_timers.end());
}

void Dispatcher::ExpireTimers()
{
    std::vector<std::pair<sockaddr_in, QByteArray>> resend;
    std::vector<quint64> dueItems;
    {
        std::lock_guard guard(m_pendingMutex);
        const Clock::time_point now = Clock::now();
        while (!m_timers.empty() && m_timers.front().at <= now) {
            std::pop_heap(m_timers.begin(), m_timers.end());
            const Timer timer = m_timers.back();
            m_timers.pop_back();
            if (timer.item) {
                auto it = m_items.find(timer.key);
                if (it != m_items.end() && it->second.generation == timer.generation)
                    dueItems.push_back(timer.key);
                continue;
            }
            auto it = m_pending.find(qint32(timer.key));
            if (it == m_pending.end() || it->second.generation != timer.generation)
                continue;
            Pending &pending = it->second;
            if (pending.retriesLeft > 0) {
                --pending.retriesLeft;
                ++pending.generation;
                m_timers.push_back({now + pending.timeout, timer.key, pending.generation, false});
                std::push_heap(m_timers.begin(), m_timers.end());
                resend.emplace_back(pending.agent, pending.message);
                continue;
            }
            Ready ready;
            ready.completion = std::move(pending.completion);
            ready.outcome.status = SnmpStatus::Timeout;
            ready.outcome.agent = pending.agent;
            m_ready.push_back(std::move(ready));
            m_pending.erase(it);
        }
    }
    SendAll(resend);
    for (quint64 key : dueItems)
        OnItemEvent(key, false);
}

void Dispatcher::SendAll(const std::vector<std::pair<sockaddr_in, QByteArray>> &datagrams)
{
    mmsghdr messages[kBatch];
    iovec vectors[kBatch];
    size_t done = 0;
    while (done < datagrams.size()) {
        const size_t count = std::min<size_t>(kBatch, datagrams.size() - done);
        std::memset(messages, 0, sizeof messages);
        for (size_t i = 0; i < count; ++i) {
            const auto &[agent, message] = datagrams[done + i];
            vectors[i].iov_base = const_cast<char *>(message.constData());
            vectors[i].iov_len = size_t(message.size());
            messages[i].msg_hdr.msg_iov = &vectors[i];
            messages[i].msg_hdr.msg_iovlen = 1;
            messages[i].msg_hdr.msg_name = const_cast<sockaddr_in *>(&agent);
            messages[i].msg_hdr.msg_namelen = sizeof agent;
        }
        // A datagram that cannot leave now counts as lost: its call's next
        // try or time-out follows. The polling thread never waits here.
        const int sent = ::sendmmsg(m_socket, messages, unsigned(count), MSG_DONTWAIT);
        done += sent > 0 ? size_t(sent) + (size_t(sent) < count ? 1 : 0) : 1;
    }
}

void Dispatcher::RunReady()
{
    const Clock::time_point until = Clock::now() + kDeliveryBudget;
    while (!m_ready.empty()) {
        // What is left goes out in the next round (the plan does not wait
        // while deliveries are due).
        if (Clock::now() >= until)
            return;
        // A stop leaves the rest to AbandonAll ("session closed", no
        // callbacks).
        if (m_stopped)
            return;
        Ready ready = std::move(m_ready.front());
        m_ready.pop_front();
        if (ready.item) {
            ready.item->Deliver();
            if (ready.item->Finished())
                RemoveItem(ready.itemKey);
        } else if (ready.completion) {
            ready.completion(ready.outcome);
        }
    }
}

void Dispatcher::DeliverClosed(Ready &ready)
{
    if (ready.item) {
        ready.item->Abandon();
        RemoveItem(ready.itemKey);
        return;
    }
    if (!ready.completion)
        return;
    ready.outcome.status = SnmpStatus::SessionClosed;
    ready.outcome.errorIndex = 0;
    ready.outcome.bindings.clear();
    ready.completion(ready.outcome);
}

void Dispatcher::AbandonAll()
{
    std::vector<Ready> calls;
    {
        std::lock_guard guard(m_pendingMutex);
        for (auto &[id, pending] : m_pending) {
            Ready ready;
            ready.completion = std::move(pending.completion);
            ready.outcome.agent = pending.agent;
            calls.push_back(std::move(ready));
        }
        m_pending.clear();
        m_timers.clear();
        m_outbox.clear();
        for (Ready &ready : m_refused)
            calls.push_back(std::move(ready));
        m_refused.clear();
    }
    for (Ready &ready : calls)
        DeliverClosed(ready);
    while (!m_ready.empty()) {
        Ready ready = std::move(m_ready.front());
        m_ready.pop_front();
        DeliverClosed(ready);
    }
    TakeNewWork();
    m_ready.clear();   // deliveries asked for now: the items are abandoned below
    while (!m_items.empty()) {
        const quint64 key = m_items.begin()->first;
        std::shared_ptr<Pollable> item = m_items.begin()->second.pollable;
        item->Abandon();
        RemoveItem(key);
    }
}

} // namespace snmpengine
