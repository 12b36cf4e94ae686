// Replies that no real agent sends: a small SNMPv2c responder on loopback
// that answers each request the way a test asks for.
#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "snmp_test_support.h"

#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray Tlv(char tag, const QByteArray &content)
{
    QByteArray out(1, tag);
    const qsizetype n = content.size();
    if (n < 0x80) {
        out.append(char(n));
    } else {
        out.append(char(0x82));
        out.append(char(n >> 8));
        out.append(char(n & 0xFF));
    }
    return out + content;
}

// Reads one TLV at *pos; returns its content.
QByteArray ReadTlv(const QByteArray &data, qsizetype *pos)
{
    if (*pos + 2 > data.size())
        return {};
    qsizetype length = quint8(data[*pos + 1]);
    qsizetype at = *pos + 2;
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

// The request id of a v1/v2c request, raw.
QByteArray RequestId(const QByteArray &message)
{
    qsizetype pos = 0;
    const QByteArray sequence = ReadTlv(message, &pos);
    qsizetype inner = 0;
    ReadTlv(sequence, &inner);                       // version
    ReadTlv(sequence, &inner);                       // community
    const QByteArray pdu = ReadTlv(sequence, &inner);
    qsizetype p = 0;
    return Tlv(0x02, ReadTlv(pdu, &p));
}

QByteArray Response(const QByteArray &requestId, const QByteArray &bindings)
{
    const QByteArray pdu = Tlv(char(0xA2), requestId + Tlv(0x02, QByteArray(1, 0)) +
                                             Tlv(0x02, QByteArray(1, 0)) + Tlv(0x30, bindings));
    return Tlv(0x30, Tlv(0x02, QByteArray(1, 1)) + Tlv(0x04, "wrenly") + pdu);
}

const QByteArray kOidSysName("\x06\x08\x2b\x06\x01\x02\x01\x01\x05\x00", 10);

int Bound(const char *address, quint16 port)
{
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

// Answers every request with make(requestId), sent from `from`.
class FakeAgent
{
public:
    FakeAgent(std::function<QByteArray(const QByteArray &)> make, const char *replyFrom = nullptr)
        : m_fd(Bound("127.0.0.1", 0)), m_make(std::move(make))
    {
        m_replyFd = replyFrom ? Bound(replyFrom, 0) : m_fd;
        m_thread = std::thread([this] { Run(); });
    }
    ~FakeAgent()
    {
        m_stop = true;
        m_thread.join();
        if (m_replyFd != m_fd)
            ::close(m_replyFd);
        ::close(m_fd);
    }
    quint16 Port() const { return PortOf(m_fd); }

private:
    void Run()
    {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char buffer[65536];
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n = ::recvfrom(m_fd, buffer, sizeof buffer, 0,
                                         reinterpret_cast<sockaddr *>(&from), &length);
            if (n <= 0)
                continue;
            const QByteArray reply = m_make(RequestId(QByteArray(buffer, n)));
            ::sendto(m_replyFd, reply.constData(), size_t(reply.size()), 0,
                     reinterpret_cast<sockaddr *>(&from), length);
        }
    }

    int m_fd;
    int m_replyFd;
    std::function<QByteArray(const QByteArray &)> m_make;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

int GetCode(quint16 port, QString *value = nullptr)
{
    CSnmpRequest request;
    request.agentAddress = QStringLiteral("127.0.0.1");
    request.port = port;
    request.version = 1;
    request.readCommunity = QStringLiteral("wrenly");
    request.timeout = 30;
    request.retries = 0;
    request.varList.Add(QStringLiteral("1.3.6.1.2.1.1.5"), QStringLiteral("n"),
                        SyntaxOctetString, AccessReadOnly);
    try {
        request.Get(true);
        if (value)
            *value = request.varList.GetAt(0)->value;
        return 0;
    } catch (const CNVException &e) {
        return e.GetCode();
    }
}

TEST(FakeAgent, LargeValueIsReadWhole)
{
    FakeAgent agent([](const QByteArray &id) {
        return Response(id, Tlv(0x30, kOidSysName + Tlv(0x04, QByteArray(60000, '\xAB'))));
    });
    QString value;
    EXPECT_EQ(GetCode(agent.Port(), &value), 0);
    EXPECT_EQ(value, QString::fromLatin1(QByteArray(60000, '\xAB').toHex().toUpper()));
}

TEST(FakeAgent, MalformedRepliesEndAsTimeOut)
{
    FakeAgent agent([](const QByteArray &id) {
        QByteArray reply = Response(id, Tlv(0x30, kOidSysName + Tlv(0x04, "x")));
        reply[1] = char(0x7F);   // length past the end
        return reply;
    });
    EXPECT_EQ(GetCode(agent.Port()), -405);
}

TEST(FakeAgent, ReplyWithoutTheBindingsIsAnInvalidPdu)
{
    FakeAgent agent([](const QByteArray &id) { return Response(id, QByteArray()); });
    EXPECT_EQ(GetCode(agent.Port()), -411);
}

TEST(FakeAgent, ReplyFromAnotherAddressIsIgnored)
{
    FakeAgent agent(
        [](const QByteArray &id) {
            return Response(id, Tlv(0x30, kOidSysName + Tlv(0x04, "spoofed")));
        },
        "127.0.0.2");
    EXPECT_EQ(GetCode(agent.Port()), -405);
}

} // namespace
