/*
 * Sends requests as UDP broadcasts and hands each answer or time-out to the request's callback,
 * all on one thread's event loop. SendRequest encodes the caller's list, sends it and records a
 * pending entry under an 8-bit sequence number. OnZEMPRecv finds that entry from a reply, fills
 * the list and calls ExecuteCallback; OnTimer calls it when a deadline has passed. ExecuteCallback
 * decides whether the entry is removed. SetRequestMode must have succeeded before the first send,
 * and the list and user pointer must stay valid while their request is pending.
 */
#include "zemp/al_zemp_client.h"
#include "zemp/al_zemp_client_p.h"

#include "zemp/zemp_messages.h"
#include "zemp/zemp_value_codec.h"
#include "zemp/zemp_wire.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>

using namespace ZempWire;

namespace {

constexpr int kTimerIntervalMs = 20;
constexpr int kTimeoutUnitMs = 10;
constexpr int kDestroyWaitMs = 6000;
// Room for the replies of thousands of devices at once.
constexpr int kReceiveSocketBuffer = 4 * 1024 * 1024;

qint64 NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

AlZEMPClientPrivate::AlZEMPClientPrivate()
{
    if (!QAbstractEventDispatcher::instance())
        throw ZempError(ZempCode::NotifierFailed, ZempCode::kNotifierFailedText);
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(kTimerIntervalMs);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { OnTimer(); });
    m_timer->start();
}

AlZEMPClientPrivate::~AlZEMPClientPrivate()
{
    m_timer->stop();
    // The socket has to stay open during the wait, since replies come in through its notifier.
    WaitForPending();
    m_pending.clear();
    CloseSocket();
}

// Runs a nested event loop and looks every 20 ms whether the list is empty. A pending discovery is
// removed only by its time-out, which the stopped timer no longer delivers, so it holds the
// destructor for the full 6000 ms unless DropPending was called before.
void AlZEMPClientPrivate::WaitForPending()
{
    if (m_pending.empty())
        return;
    // Replies may still end requests while we wait; time-outs no longer fire.
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer check;
    check.setInterval(kTimerIntervalMs);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (m_pending.empty() || waited.elapsed() >= kDestroyWaitMs)
            loop.quit();
    });
    check.start();
    loop.exec();
}

void AlZEMPClientPrivate::CloseSocket()
{
    // The notifier goes first, because it must not watch a descriptor that is closed or already
    // reused.
    m_notifier.reset();
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}

// Pending requests are kept across the change and can still end by their deadline. A failure at
// any step leaves the client with no socket, not with the old one.
void AlZEMPClientPrivate::SetRequestMode(RequestMode mode, const QString &localIP)
{
    CloseSocket();
    const auto fail = [this] {
        CloseSocket();
        return ZempError(ZempCode::SocketFailed, ZempCode::kSocketFailedText);
    };
    m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        throw fail();
    const int on = 1;
    if (mode == AlZEMPClient::Broadcast && ::setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        throw fail();
    // A discovery's replies come in one burst, a few hundred bytes from each
    // device; the system's default buffer holds those of a few hundred. The
    // system caps the size at its own maximum (net.core.rmem_max).
    const int receiveBuffer = kReceiveSocketBuffer;
    ::setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = 0;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!localIP.isEmpty() && ::inet_pton(AF_INET, localIP.toLatin1().constData(), &local.sin_addr) != 1)
        throw fail();
    if (::bind(m_socket, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0)
        throw fail();
    m_notifier = std::make_unique<QSocketNotifier>(m_socket, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { OnZEMPRecv(); });
}

int AlZEMPClientPrivate::SendRequest(const QString &mac, basicVarList *list, ZEMPCallback callback,
                              unsigned long timeout, void *user)
{
    if (m_socket < 0)
        throw ZempError(ZempCode::SocketNotReady);
    QByteArray target;
    if (!ZempValue::ParseHexText(mac, &target) || target.size() != kMacSize)
        throw ZempError(ZempCode::BadMac);

    std::array<quint8, kSendBufferSize> buffer{};
    const quint8 *targetBytes = reinterpret_cast<const quint8 *>(target.constData());
    // The header takes the current sequence number, but the counter moves on only after a
    // successful send, so a refused request uses up no number.
    list->FillHead(buffer.data(), m_sequence, targetBytes);
    const int payload = list->PutValuesToBuff(buffer.data() + kHeaderSize,
                                              kSendBufferSize - kHeaderSize);
    if (payload < 0)
        throw ZempError(payload);
    const int total = kHeaderSize + payload;
    // The length is known only once the values are encoded, and it must be in place before
    // DoAuthentication gets the finished bytes. One item without a value takes 6 bytes: 36 + 6 =
    // 42, written as 002A.
    WriteWord(buffer.data() + kOffLength, quint16(total));
    list->DoAuthentication(buffer.data(), total);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kDevicePort);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    if (::sendto(m_socket, buffer.data(), size_t(total), 0, reinterpret_cast<const sockaddr *>(&to),
                 sizeof to) != total)
        throw ZempError(ZempCode::SocketIoError);

    auto request = std::make_unique<_ZEMPReqData>();
    request->sequence = m_sequence;
    std::memcpy(request->mac, targetBytes, kMacSize);
    request->list = list;
    // Copied now, so that a later SetCommand on the caller's list does not change how the reply is
    // treated.
    request->command = list->GetCommand();
    request->callback = callback;
    request->deadline = NowMs() + qint64(timeout) * kTimeoutUnitMs;
    request->timeout = timeout;
    request->user = user;
    AppendReqData(std::move(request));
    ++m_sequence;  // 255 wraps to 0
    return 0;
}

void AlZEMPClientPrivate::AppendReqData(std::unique_ptr<_ZEMPReqData> request)
{
    m_pending.push_back(std::move(request));
}

// Searches from the oldest request, so after the counter has wrapped the earliest holder of a
// number gets the reply.
_ZEMPReqData *AlZEMPClientPrivate::GetReqData(quint8 sequence)
{
    for (auto &request : m_pending) {
        if (request->sequence == sequence)
            return request.get();
    }
    return nullptr;
}

void AlZEMPClientPrivate::DeleteReqData(_ZEMPReqData *request)
{
    // Compares addresses and not sequence numbers, which two pending requests may share.
    m_pending.remove_if([request](const auto &r) { return r.get() == request; });
}

void AlZEMPClientPrivate::ExecuteCallback(int code, _ZEMPReqData *request)
{
    NvZEMPError result;
    result.code = code;
    result.message = ZempCodeText(code);
    result.sequence = request->sequence;
    result.command = request->command;
    result.mac = ZempValue::HexText(request->mac, kMacSize);
    result.timeout = request->timeout;
    // These are copied out because DeleteReqData frees the request before the callback runs. The
    // MAC above is the request's target, so a discovery does not report which device answered.
    basicVarList *list = request->list;
    const ZEMPCallback callback = request->callback;
    void *user = request->user;
    // A discovery collects every reply until its deadline.
    if (request->command != kDiscover || code == ZempCode::Timeout)
        DeleteReqData(request);
    // The callback comes last: it may send new requests or destroy the client.
    if (callback)
        callback(&result, list, user);
}

void AlZEMPClientPrivate::OnTimer()
{
    const qint64 now = NowMs();
    for (auto &request : m_pending) {
        if (!request->done && now > request->deadline) {
            request->done = true;
            // The entry is removed here and the callback may add others or destroy the client, so
            // the loop must not go on. Five requests due at once end over five ticks, about 100
            // ms.
            ExecuteCallback(ZempCode::Timeout, request.get());
            return;  // at most one request ends per tick
        }
    }
}

void AlZEMPClientPrivate::OnZEMPRecv()
{
    std::array<quint8, kReceiveBufferSize> buffer{};
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    // MSG_TRUNC gives the whole datagram's length, so a longer one is dropped.
    const ssize_t received = ::recvfrom(m_socket, buffer.data(), buffer.size(),
                                        MSG_DONTWAIT | MSG_TRUNC,
                                        reinterpret_cast<sockaddr *>(&from), &fromLength);
    if (received < 0 || received > qsizetype(buffer.size()))
        return;
    if (!IsAcceptableReply(buffer.data(), received, ntohs(from.sin_port)))
        return;
    _ZEMPReqData *request = GetReqData(buffer[kOffSequence]);
    if (!request)
        return;
    // A discovery is answered by devices with MACs of their own, so the MAC is not compared, and
    // `done` stays false so that the deadline can still end it.
    if (request->command != kDiscover) {
        if (std::memcmp(buffer.data() + kOffMac, request->mac, kMacSize) != 0)
            return;
        request->done = true;
    }
    int code = StatusCode(buffer[kOffSecurity]);
    // An error reply leaves the list as it was. When reading the values fails, the reader's
    // negative code replaces the success code.
    if (code == ZempCode::Ok && request->command != kSet) {
        const int result = request->list->GetValuesFromBuff(buffer.data() + kHeaderSize,
                                                            int(received) - kHeaderSize);
        if (result < 0)
            code = result;
    }
    ExecuteCallback(code, request);
}

AlZEMPClient::AlZEMPClient() : d(std::make_unique<AlZEMPClientPrivate>()) {}

// Defined here because unique_ptr needs the complete AlZEMPClientPrivate to delete it.
AlZEMPClient::~AlZEMPClient() = default;

void AlZEMPClient::DropPending()
{
    d->DropPending();
}

void AlZEMPClient::SetRequestMode(RequestMode mode, const QString &localIP)
{
    d->SetRequestMode(mode, localIP);
}

int AlZEMPClient::SendRequest(const QString &mac, basicVarList *list, ZEMPCallback callback,
                              unsigned long timeout, void *user)
{
    return d->SendRequest(mac, list, callback, timeout, user);
}
