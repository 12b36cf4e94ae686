/*
 * Tells whether an IPv4 host answers an ICMP echo, and lists the workstation's own IPv4 and MAC
 * addresses. PingHost resolves the host, opens an ICMP datagram socket and, for each attempt,
 * builds and sends a request, then leaves the waiting to WaitForReply, which filters incoming
 * datagrams by sender and through IcmpEcho::IsReplyTo. Sequence numbers come from one process-wide
 * atomic counter, so calls on several threads draw different numbers until the 16 bits wrap. The
 * two listing functions are independent of this path and append to the caller's list without
 * clearing it.
 */
#include "common/network_helpers.h"

#include "common/snmp/local_interfaces.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr quint8 kEchoReply = 0;
constexpr quint8 kEchoRequest = 8;
constexpr int kAttempts = 2;
constexpr int kReceiveSize = 1024;
// Converts the caller's timeout to milliseconds: a timeout of 50 waits 500 ms per attempt.
constexpr int kMillisecondsPerTimeoutUnit = 10;
constexpr int kMacLength = 6;

// Raised by every request this process sends.
std::atomic<quint16> g_sequence{0};

// Closes a socket when it goes out of scope.
class SocketGuard
{
public:
    explicit SocketGuard(int fd) : m_fd(fd) {}
    ~SocketGuard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time, possibly after the system had reused
    // the number.
    SocketGuard(const SocketGuard &) = delete;
    SocketGuard &operator=(const SocketGuard &) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString SystemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The host as an IPv4 address: by name first, then as a dotted address.
bool ResolveHost(const QString &host, in_addr *address)
{
    const QByteArray name = host.trimmed().toUtf8();
    if (name.isEmpty())
        return false;
    addrinfo hints{};
    // Restricting the lookup to AF_INET is what makes the cast of ai_addr to sockaddr_in valid;
    // only the first address found is used.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(name.constData(), nullptr, &hints, &found) == 0 && found) {
        *address = reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
        return true;
    }
    // inet_pton returns 1 only for a well-formed dotted address, so 0 and -1 both count as
    // unresolved.
    return ::inet_pton(AF_INET, name.constData(), address) == 1;
}

QString PermissionText()
{
    return QStringLiteral(
        "This user may not send ICMP echo requests: the system allows echo sockets only to the "
        "groups in net.ipv4.ping_group_range (for example: sysctl -w "
        "net.ipv4.ping_group_range=\"0 2147483647\").");
}

quint32 Ticks()
{
    // The clock starts at the first call and is shared by all later ones. The 32-bit millisecond
    // count wraps after about 49 days, which does no harm because replies are not matched on it.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return quint32(clock.elapsed());
}

// The identifier the system gave the socket (an echo socket's local port).
quint16 SocketIdentifier(int fd)
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0)
        return 0;
    return qFromBigEndian(local.sin_port);
}

enum class WaitOutcome { Reply, TimedOut, Failed };

// Waits until `deadline` for a reply from `target` to one of `sequences`;
// other datagrams are read and passed over.
WaitOutcome WaitForReply(int fd, const in_addr &target, quint16 identifier,
                         const QList<quint16> &sequences, const QElapsedTimer &clock,
                         qint64 deadline, int *failure)
{
    for (;;) {
        // Recomputed on each pass, so unrelated datagrams and interrupted calls cannot stretch the
        // wait beyond the deadline.
        const qint64 remaining = deadline - clock.elapsed();
        if (remaining <= 0)
            return WaitOutcome::TimedOut;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(remaining));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return ready == 0 ? WaitOutcome::TimedOut : WaitOutcome::Failed;
        QByteArray message(kReceiveSize, Qt::Uninitialized);
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got = ::recvfrom(fd, message.data(), size_t(message.size()), 0,
                                       reinterpret_cast<sockaddr *>(&from), &fromLength);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            *failure = errno;   // an ICMP error for our request (host unreachable ...)
            return WaitOutcome::Failed;
        }
        // Cuts the buffer to the bytes received, so that the length check in IsReplyTo sees the
        // real size and not kReceiveSize.
        message.truncate(int(got));
        if (from.sin_addr.s_addr == target.s_addr
            && IcmpEcho::IsReplyTo(message, identifier, sequences))
            return WaitOutcome::Reply;
    }
}

QString MacText(const unsigned char *bytes)
{
    // Exactly six bytes are read; 00 1A 2B 3C 4D 5E becomes "001A2B3C4D5E".
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(bytes), kMacLength).toHex().toUpper());
}

} // namespace

namespace IcmpEcho {

quint16 Checksum(const QByteArray &data)
{
    // Sums big-endian 16-bit words, folds the carries back in and inverts. The bytes FF FF 00 02
    // give 0x10001, which folds to 0x0002 and yields 0xFFFD.
    quint32 sum = 0;
    const auto *bytes = reinterpret_cast<const quint8 *>(data.constData());
    int i = 0;
    for (; i + 1 < data.size(); i += 2)
        sum += quint32(bytes[i]) << 8 | bytes[i + 1];
    // An odd last byte counts as the high half of a word padded with zero.
    if (i < data.size())
        sum += quint32(bytes[i]) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

QByteArray BuildRequest(quint16 identifier, quint16 sequence, quint32 ticks)
{
    QByteArray request(kRequestSize, '\0');
    auto *p = reinterpret_cast<uchar *>(request.data());
    p[0] = kEchoRequest;
    p[1] = 0;
    qToBigEndian(identifier, p + 4);
    qToBigEndian(sequence, p + 6);
    qToBigEndian(ticks, p + 8);
    // Must come last: the sum covers all other fields, and the checksum field itself has to be
    // zero (from the fill above) while it is computed.
    qToBigEndian(Checksum(request), p + 2);
    return request;
}

bool IsReplyTo(const QByteArray &message, quint16 identifier, const QList<quint16> &sequences)
{
    constexpr int kHeaderSize = 8;
    // The identifier and sequence are read at offsets 4 to 7, so a shorter message is refused
    // before any field is touched.
    if (message.size() < kHeaderSize)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(message.constData());
    if (p[0] != kEchoReply || p[1] != 0)
        return false;
    return qFromBigEndian<quint16>(p + 4) == identifier
           && sequences.contains(qFromBigEndian<quint16>(p + 6));
}

} // namespace IcmpEcho

bool PingHost(const QString &host, int timeout, QString *error)
{
    SetError(error, QString());
    in_addr target{};
    if (!ResolveHost(host, &target)) {
        SetError(error, QStringLiteral("Unknown host: %1").arg(host));
        return false;
    }
    // The guard closes the socket on every return below.
    SocketGuard socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (socket.Fd() < 0) {
        // Saved at once, because building the message may call functions that change errno.
        const int code = errno;
        SetError(error, code == EACCES || code == EPERM ? PermissionText()
                                                        : QStringLiteral("No ICMP echo socket: %1")
                                                              .arg(SystemError(code)));
        return false;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = target;

    QList<quint16> sent;
    int failure = 0;
    QElapsedTimer clock;
    clock.start();
    // A wait that ends in failure also moves on to the next attempt; only a failed send gives up
    // immediately.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const quint16 sequence = ++g_sequence;
        // The system puts the socket's own identifier into the request.
        const QByteArray request = IcmpEcho::BuildRequest(quint16(::getpid()), sequence, Ticks());
        if (::sendto(socket.Fd(), request.constData(), size_t(request.size()), 0,
                     reinterpret_cast<const sockaddr *>(&to), sizeof to) < 0) {
            SetError(error, QStringLiteral("%1: %2").arg(host, SystemError(errno)));
            return false;
        }
        sent << sequence;
        // A negative timeout counts as 0, for which WaitForReply reports a timeout without
        // polling. Each attempt gets its own full timeout, since the deadline starts from the
        // current clock reading.
        const qint64 deadline = clock.elapsed() + qint64(qMax(timeout, 0)) * kMillisecondsPerTimeoutUnit;
        // The identifier is read after sendto because an unbound echo socket receives it at its
        // first send. Passing all sequences sent so far lets a late answer to the first request
        // succeed during the second wait.
        const WaitOutcome outcome = WaitForReply(socket.Fd(), target, SocketIdentifier(socket.Fd()),
                                                 sent, clock, deadline, &failure);
        if (outcome == WaitOutcome::Reply)
            return true;
    }
    // A system error recorded in either attempt takes precedence over the plain no-reply text.
    SetError(error, failure != 0 ? QStringLiteral("%1: %2").arg(host, SystemError(failure))
                                 : QStringLiteral("No reply from %1").arg(host));
    return false;
}

void GetLocalAddresses(QStringList *addresses)
{
    for (const LocalInterface &local : GetLocalInterfaces())
        addresses->append(local.address);
}

void GetMacListFromIpconfig(QStringList *macs)
{
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0)
        return;
    for (const ifaddrs *i = list; i; i = i->ifa_next) {
        // ifa_addr may be null for an interface without an address. The AF_PACKET entries hold the
        // hardware address, so an interface's IPv4 and IPv6 entries do not repeat it.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_PACKET || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto *link = reinterpret_cast<const sockaddr_ll *>(i->ifa_addr);
        // MacText reads six bytes, so hardware addresses of other lengths are left out.
        if (link->sll_halen == kMacLength)
            macs->append(MacText(link->sll_addr));
    }
    ::freeifaddrs(list);
}
