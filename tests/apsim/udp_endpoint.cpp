/*
 * Carries the UDP traffic of all simulated devices over one non-blocking socket. Open has to
 * succeed before the other calls make sense. Receive fills fixed slots of one buffer and returns
 * datagrams that point into it, each with the address it was sent to, which a caller can hand back
 * to Queue as the source of its reply. Queue sends by itself once a full batch has gathered, so a
 * smaller remainder waits until Flush is called.
 */
#include "tests/apsim/udp_endpoint.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace apsim {

namespace {

// Datagrams per recvmmsg / sendmmsg call.
constexpr int kBatch = 64;
// Largest datagram kept; longer ones are cut and dropped.
constexpr size_t kSlotSize = 16384;
// Socket buffers large enough for bursts of a benchmark.
constexpr int kSocketBufferBytes = 4 * 1024 * 1024;

constexpr size_t kControlSize = CMSG_SPACE(sizeof(in_pktinfo));

// Reads errno, so it has to be called right after the failed call, before another one can change
// it.
QString ErrnoText(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(strerror(errno)));
}

} // namespace

// 64 slots of 16384 bytes make 1 MiB, allocated once and not resized, so the pointers given out by
// Receive stay in place.
UdpEndpoint::UdpEndpoint() : m_buffers(kBatch * kSlotSize) {}

UdpEndpoint::~UdpEndpoint()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool UdpEndpoint::Open(quint16 port, bool shared, QString *error)
{
    m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        *error = ErrnoText("socket");
        return false;
    }
    const int on = 1;
    setsockopt(m_fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // SO_REUSEADDR has an effect on the port only if it is set before bind.
    if (shared)
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The kernel may grant less than the size asked for; the endpoint works with smaller buffers
    // too, so the result is not checked.
    setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &kSocketBufferBytes, sizeof kSocketBufferBytes);
    setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &kSocketBufferBytes, sizeof kSocketBufferBytes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        *error = ErrnoText("bind");
        return false;
    }
    // Asks for the real port, since with port 0 the kernel has chosen one.
    socklen_t length = sizeof address;
    getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    return true;
}

int UdpEndpoint::Receive(std::vector<Datagram> *datagrams)
{
    mmsghdr messages[kBatch];
    iovec vectors[kBatch];
    sockaddr_in senders[kBatch];
    alignas(cmsghdr) unsigned char controls[kBatch][kControlSize];
    std::memset(messages, 0, sizeof messages);
    for (int i = 0; i < kBatch; ++i) {
        // Datagram i always lands in slot i: slot 2 starts at byte 32768.
        vectors[i].iov_base = m_buffers.data() + i * kSlotSize;
        vectors[i].iov_len = kSlotSize;
        messages[i].msg_hdr.msg_iov = &vectors[i];
        messages[i].msg_hdr.msg_iovlen = 1;
        messages[i].msg_hdr.msg_name = &senders[i];
        messages[i].msg_hdr.msg_namelen = sizeof senders[i];
        messages[i].msg_hdr.msg_control = controls[i];
        messages[i].msg_hdr.msg_controllen = kControlSize;
    }
    const int count = recvmmsg(m_fd, messages, kBatch, MSG_DONTWAIT, nullptr);
    datagrams->clear();
    for (int i = 0; i < count; ++i) {
        const msghdr &header = messages[i].msg_hdr;
        if (header.msg_flags & MSG_TRUNC)
            continue;
        Datagram datagram;
        datagram.from = ntohl(senders[i].sin_addr.s_addr);
        datagram.fromPort = ntohs(senders[i].sin_port);
        // The destination address comes as a control message beside the data. It is copied out
        // with memcpy because CMSG_DATA need not be aligned for the struct.
        for (cmsghdr *c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(const_cast<msghdr *>(&header), c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                in_pktinfo info;
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                datagram.to = ntohl(info.ipi_addr.s_addr);
            }
        }
        datagram.data = static_cast<const unsigned char *>(vectors[i].iov_base);
        datagram.length = messages[i].msg_len;
        datagrams->push_back(datagram);
    }
    // Counts cut datagrams too, so it can exceed the size of the list: five read with one cut
    // gives 5 and four entries. An error, including an empty socket, gives 0.
    return count < 0 ? 0 : count;
}

void UdpEndpoint::Queue(quint32 source, quint32 to, quint16 toPort, QByteArray payload)
{
    m_queue.push_back(Outgoing{source, to, toPort, std::move(payload)});
    if (m_queue.size() >= kBatch)
        Flush();
}

// Sends the queue in batches of up to 64 without blocking and leaves it empty, whether or not each
// datagram could be sent.
void UdpEndpoint::Flush()
{
    size_t sent = 0;
    while (sent < m_queue.size()) {
        const size_t count = std::min<size_t>(kBatch, m_queue.size() - sent);
        mmsghdr messages[kBatch];
        iovec vectors[kBatch];
        sockaddr_in targets[kBatch];
        alignas(cmsghdr) unsigned char controls[kBatch][kControlSize];
        std::memset(messages, 0, sizeof messages);
        std::memset(controls, 0, sizeof controls);
        for (size_t i = 0; i < count; ++i) {
            Outgoing &out = m_queue[sent + i];
            // Points into the queued payload without a copy, so m_queue must not change until
            // sendmmsg has returned.
            vectors[i].iov_base = out.payload.data();
            vectors[i].iov_len = static_cast<size_t>(out.payload.size());
            targets[i] = sockaddr_in{};
            targets[i].sin_family = AF_INET;
            targets[i].sin_addr.s_addr = htonl(out.to);
            targets[i].sin_port = htons(out.toPort);
            msghdr &header = messages[i].msg_hdr;
            header.msg_iov = &vectors[i];
            header.msg_iovlen = 1;
            header.msg_name = &targets[i];
            header.msg_namelen = sizeof targets[i];
            header.msg_control = controls[i];
            header.msg_controllen = kControlSize;
            cmsghdr *c = CMSG_FIRSTHDR(&header);
            c->cmsg_level = IPPROTO_IP;
            c->cmsg_type = IP_PKTINFO;
            // CMSG_LEN leaves out the trailing padding that CMSG_SPACE counts in kControlSize.
            c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
            in_pktinfo info{};
            // ipi_spec_dst sets the source address of the datagram; the interface index stays 0,
            // which leaves the interface to routing.
            info.ipi_spec_dst.s_addr = htonl(out.source);
            std::memcpy(CMSG_DATA(c), &info, sizeof info);
        }
        // sendmmsg stops at the first datagram that fails and reports an error only if that is the
        // first of the call. With ten queued and the fourth failing, it returns 3, the next call
        // fails, that one is counted and skipped, and the last six follow.
        const int done = sendmmsg(m_fd, messages, static_cast<unsigned>(count), MSG_DONTWAIT);
        if (done <= 0) {
            // A full socket buffer or an unreachable target: UDP drops it.
            m_sendFailures += 1;
            sent += 1;
            continue;
        }
        sent += static_cast<size_t>(done);
    }
    m_queue.clear();
}

} // namespace apsim
