/*
 * Builds SNMP messages as raw BER bytes and runs a UDP responder that answers from a test's
 * script. Larger encodings are made by nesting: bindings go into a PDU and the PDU into a message,
 * with Tlv wrapping each layer, and ReadTlv walks back down the same layers to find a request id.
 * A ScriptedAgent binds its socket and starts a thread that receives datagrams and hands them to
 * the test's answer, which replies on that same thread. The destructor joins the thread before it
 * closes the socket.
 */
#include "fake_agents.h"

#include <QStringList>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace snmptest {

namespace {

constexpr char kInteger = 0x02;
constexpr char kOctets = 0x04;
constexpr char kObjectId = 0x06;
constexpr char kSequence = 0x30;
constexpr char kTimeTicks = 0x43;
constexpr char kResponse = char(0xA2);
constexpr char kTrap2 = char(0xA7);
constexpr size_t kControlSize = CMSG_SPACE(sizeof(in_pktinfo));

QByteArray Base128(quint32 value)
{
    // The last group of seven bits has its top bit clear and those put before it have it set, so
    // 8072 gives BF 08. Zero still gives one byte.
    QByteArray out(1, char(value & 0x7F));
    for (value >>= 7; value; value >>= 7)
        out.prepend(char(0x80 | (value & 0x7F)));
    return out;
}

} // namespace

QByteArray Tlv(char tag, const QByteArray &content)
{
    QByteArray out(1, tag);
    const qsizetype n = content.size();
    if (n < 0x80) {
        out.append(char(n));
    } else {
        // 82 says that two length bytes follow, high byte first: 300 bytes of content give 82 01
        // 2C.
        out.append(char(0x82));
        out.append(char(n >> 8));
        out.append(char(n & 0xFF));
    }
    return out + content;
}

QByteArray ReadTlv(const QByteArray &data, qsizetype *pos)
{
    // With no room left for a tag and a length byte, the result is empty and *pos stays where it
    // was.
    if (*pos + 2 > data.size())
        return {};
    qsizetype length = quint8(data[*pos + 1]);
    qsizetype at = *pos + 2;
    // In the long form the low seven bits count the length bytes that follow, so 82 01 2C reads as
    // 300.
    if (length & 0x80) {
        const int bytes = length & 0x7F;
        length = 0;
        for (int i = 0; i < bytes && at < data.size(); ++i)
            length = length * 256 + quint8(data[at++]);
    }
    const QByteArray content = data.mid(at, length);
    *pos = at + length;
    return content;
}

QByteArray BerInteger(qint64 value)
{
    // Two's complement, shortest form.
    QByteArray out;
    for (int i = 7; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
    // A leading byte goes as long as it only repeats the sign bit of the next one: 127 becomes 7F,
    // 128 keeps 00 80, and -1 becomes FF.
    while (out.size() > 1 && ((out[0] == 0 && !(out[1] & 0x80)) ||
                              (out[0] == char(0xFF) && (out[1] & 0x80))))
        out.remove(0, 1);
    return Tlv(kInteger, out);
}

QByteArray BerUnsigned(char tag, quint32 value)
{
    // mid(2) drops the INTEGER tag and its single length byte; the content is five bytes at most.
    // Widening to qint64 keeps large values positive: 4000000000 gives 00 EE 6B 28 00.
    QByteArray out = BerInteger(qint64(value)).mid(2);
    return Tlv(tag, out);
}

QByteArray BerObjectId(const QString &dotted)
{
    const QStringList parts = dotted.split(QLatin1Char('.'));
    // The first two numbers share one encoded value: 1.3 gives 1 * 40 + 3 = 43, the byte 2B.
    QByteArray out = Base128(parts.value(0).toUInt() * 40 + parts.value(1).toUInt());
    for (qsizetype i = 2; i < parts.size(); ++i)
        out += Base128(parts[i].toUInt());
    return Tlv(kObjectId, out);
}

QByteArray BerVarBind(const QString &oid, const QByteArray &value)
{
    return Tlv(kSequence, BerObjectId(oid) + value);
}

QByteArray RequestId(const QByteArray &message)
{
    qsizetype pos = 0;
    const QByteArray sequence = ReadTlv(message, &pos);
    qsizetype inner = 0;
    ReadTlv(sequence, &inner);                       // version
    ReadTlv(sequence, &inner);                       // community
    const QByteArray pdu = ReadTlv(sequence, &inner);
    qsizetype p = 0;
    // The id is the PDU's first field. Its content bytes are wrapped again undecoded, so a
    // response repeats them exactly.
    return Tlv(kInteger, ReadTlv(pdu, &p));
}

QByteArray Response(const QByteArray &requestId, const QByteArray &bindings, int version)
{
    // The two zeros are the error status and the error index, so the response reports success.
    const QByteArray pdu = Tlv(kResponse, requestId + BerInteger(0) + BerInteger(0) +
                                              Tlv(kSequence, bindings));
    return Tlv(kSequence, BerInteger(version) + Tlv(kOctets, "wrenly") + pdu);
}

QByteArray V2cTrap(qint64 sequence)
{
    const QByteArray bindings =
        BerVarBind(QStringLiteral("1.3.6.1.2.1.1.3.0"), BerUnsigned(kTimeTicks, 4242)) +
        BerVarBind(QStringLiteral("1.3.6.1.6.3.1.1.4.1.0"),
                   BerObjectId(QStringLiteral("1.3.6.1.4.1.8072.4.0.3"))) +
        BerVarBind(QStringLiteral("1.3.6.1.4.1.8072.4.1"), BerInteger(sequence));
    // The request id is one more than the number in the binding, so the two can be told apart.
    const QByteArray pdu = Tlv(kTrap2, BerInteger(sequence + 1) + BerInteger(0) + BerInteger(0) +
                                           Tlv(kSequence, bindings));
    return Tlv(kSequence, BerInteger(1) + Tlv(kOctets, "public") + pdu);
}

int BoundSocket(const char *address, quint16 port)
{
    // The caller owns the descriptor and closes it. After a bind to port 0, PortOf reads back the
    // port the system picked.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, address, &a.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    return fd;
}

quint16 PortOf(int fd)
{
    sockaddr_in a{};
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &length);
    return ntohs(a.sin_port);
}

ScriptedAgent::ScriptedAgent(Answer answer, const char *bindAddress)
    : m_fd(BoundSocket(bindAddress, 0)), m_answer(std::move(answer))
{
    // Makes the system hand over each datagram's destination address, which Run stores in
    // request.to and Reply sends from.
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    const int bytes = 8 * 1024 * 1024;
    // The forced variant may exceed the system's limit but needs privileges; the plain one is
    // capped at that limit. Requests queue in this buffer while an answer runs.
    if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    m_port = PortOf(m_fd);
    // Started last, because Run uses the socket and an answer may ask for Port().
    m_thread = std::thread([this] { Run(); });
}

ScriptedAgent::~ScriptedAgent()
{
    // Run looks at the flag again after a poll of at most 50 ms, or once the current answer
    // returns.
    m_stop = true;
    m_thread.join();
    ::close(m_fd);
}

void ScriptedAgent::Run()
{
    while (!m_stop) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        char buffer[65536];
        alignas(cmsghdr) unsigned char control[kControlSize];
        Request request;
        iovec vector{buffer, sizeof buffer};
        msghdr header{};
        header.msg_name = &request.from;
        header.msg_namelen = sizeof request.from;
        header.msg_iov = &vector;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(m_fd, &header, 0);
        if (n <= 0)
            continue;
        for (cmsghdr *c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                in_pktinfo info;
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                request.to = info.ipi_addr;
            }
        }
        request.bytes = QByteArray(buffer, n);
        // Counted before the answer runs, so a test that has the reply also finds its request
        // counted.
        ++m_requests;
        m_answer(request, *this);
    }
}

void ScriptedAgent::Reply(const Request &request, const QByteArray &bytes)
{
    iovec vector{const_cast<char *>(bytes.constData()), size_t(bytes.size())};
    alignas(cmsghdr) unsigned char control[kControlSize] = {};
    msghdr header{};
    sockaddr_in to = request.from;
    header.msg_name = &to;
    header.msg_namelen = sizeof to;
    header.msg_iov = &vector;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    cmsghdr *c = CMSG_FIRSTHDR(&header);
    c->cmsg_level = IPPROTO_IP;
    c->cmsg_type = IP_PKTINFO;
    c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_spec_dst = request.to;
    std::memcpy(CMSG_DATA(c), &info, sizeof info);
    ::sendmsg(m_fd, &header, 0);
}

void ScriptedAgent::ReplyFrom(const char *address, const Request &request, const QByteArray &bytes)
{
    const int fd = BoundSocket(address, 0);
    ::sendto(fd, bytes.constData(), size_t(bytes.size()), 0,
             reinterpret_cast<const sockaddr *>(&request.from), sizeof request.from);
    ::close(fd);
}

} // namespace snmptest
