#pragma once

// Agents that no real agent is: small SNMPv1/v2c responders on loopback,
// written byte by byte, that answer the way a test asks for (late, twice,
// from the wrong address, with the wrong request id), and traps written the
// same way.

#include <QByteArray>
#include <QString>

#include <netinet/in.h>

#include <atomic>
#include <functional>
#include <thread>

namespace snmptest {

// BER pieces.
QByteArray Tlv(char tag, const QByteArray &content);
// Reads one TLV at *pos; returns its content.
QByteArray ReadTlv(const QByteArray &data, qsizetype *pos);
QByteArray BerInteger(qint64 value);
QByteArray BerUnsigned(char tag, quint32 value);   // Counter, Gauge, TimeTicks
QByteArray BerObjectId(const QString &dotted);
QByteArray BerVarBind(const QString &oid, const QByteArray &value);

// The request id of a v1/v2c message, as its whole INTEGER TLV.
QByteArray RequestId(const QByteArray &message);
// A v1/v2c response (version 0 or 1) carrying that request id.
QByteArray Response(const QByteArray &requestId, const QByteArray &bindings, int version = 1);
// An SNMPv2c trap: sysUpTime, snmpTrapOID and an Integer binding
// 1.3.6.1.4.1.8072.4.1 carrying `sequence`.
QByteArray V2cTrap(qint64 sequence);

// A UDP socket on `address` (port 0: a free one).
int BoundSocket(const char *address, quint16 port);
quint16 PortOf(int fd);

// A responder on loopback with a thread of its own. Every datagram goes to
// `answer`, which replies (or not) through the agent. Bound to "0.0.0.0" it
// hears every 127/8 address and knows which one each request was sent to.
class ScriptedAgent
{
public:
    struct Request
    {
        QByteArray bytes;
        sockaddr_in from{};
        in_addr to{};   // the address the request was sent to
    };
    using Answer = std::function<void(const Request &request, ScriptedAgent &agent)>;

    explicit ScriptedAgent(Answer answer, const char *bindAddress = "127.0.0.1");
    ~ScriptedAgent();
    ScriptedAgent(const ScriptedAgent &) = delete;
    ScriptedAgent &operator=(const ScriptedAgent &) = delete;

    quint16 Port() const { return m_port; }
    // From the address and port the request was sent to.
    void Reply(const Request &request, const QByteArray &bytes);
    // From `address` and a port of its own: what only a spoofer sends.
    void ReplyFrom(const char *address, const Request &request, const QByteArray &bytes);
    int Requests() const { return m_requests; }

private:
    void Run();

    int m_fd = -1;
    quint16 m_port = 0;
    Answer m_answer;
    std::atomic<int> m_requests{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace snmptest
