// Replies that no real agent sends: a small SNMPv2c responder on loopback
// that answers each request the way a test asks for.
#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "fake_agents.h"
#include "snmp_test_support.h"

#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace snmptest;

// The length is given because the last byte is zero; without it the constructor would stop there
// and drop that byte.
const QByteArray kOidSysName("\x06\x08\x2b\x06\x01\x02\x01\x01\x05\x00", 10);

// Answers every request with make(requestId), sent from `from`.
class FakeAgent
{
public:
    // Port 0 lets the system pick a free port, which Port() reports to the test. The thread starts
    // last, when the members that Run() uses are set.
    FakeAgent(std::function<QByteArray(const QByteArray &)> make, const char *replyFrom = nullptr)
        : m_fd(BoundSocket("127.0.0.1", 0)), m_make(std::move(make))
    {
        // Without `replyFrom`, both members hold the same descriptor, which is why the destructor
        // compares them before closing.
        m_replyFd = replyFrom ? BoundSocket(replyFrom, 0) : m_fd;
        m_thread = std::thread([this] { Run(); });
    }
    ~FakeAgent()
    {
        // The order matters: the thread must have ended before its sockets are closed. Run() sees
        // the flag within about 50 ms, the length of its poll.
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
            // The reply carries the request's own id, so the client can match it; a test varies
            // just the part it wants to be wrong.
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

// Returns 0 for a successful read, or else the code of the exception. No retries and a short
// timeout keep the cases without a usable answer quick.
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

// The value fits in one UDP datagram, whose payload over IPv4 is at most 65507 bytes. It comes
// back as hex, so 60000 bytes become 120000 characters.
TEST(FakeAgent, LargeValueIsReadWhole)
{
    FakeAgent agent([](const QByteArray &id) {
        return Response(id, Tlv(0x30, kOidSysName + Tlv(0x04, QByteArray(60000, '\xAB'))));
    });
    QString value;
    EXPECT_EQ(GetCode(agent.Port(), &value), 0);
    EXPECT_EQ(value, QString::fromLatin1(QByteArray(60000, '\xAB').toHex().toUpper()));
}

// A reply that cannot be parsed is dropped rather than reported, so the client waits on and ends
// with the same code as when nobody answers.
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
    // The message itself is well formed and its id fits, so it is accepted as the answer; the
    // empty binding list then gives an error of its own and no time-out.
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
