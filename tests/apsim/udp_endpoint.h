#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace apsim {

// A datagram as received: addresses and ports in host byte order. `to` is the
// address the sender sent it to (one of the devices' 127.x.y.z addresses, or
// a broadcast address).
struct Datagram
{
    quint32 from = 0;
    quint16 fromPort = 0;
    quint32 to = 0;
    const unsigned char *data = nullptr;
    size_t length = 0;
};

// One UDP socket on a port of every local IPv4 address that learns the
// destination address of each datagram (IP_PKTINFO) and sends each reply from
// the address it chooses, so one socket serves every simulated device.
// Datagrams are read and sent in batches (recvmmsg, sendmmsg).
class UdpEndpoint
{
public:
    UdpEndpoint();
    ~UdpEndpoint();
    UdpEndpoint(const UdpEndpoint &) = delete;
    UdpEndpoint &operator=(const UdpEndpoint &) = delete;

    // Binds 0.0.0.0:port (0: a free port). `shared` lets other sockets bind the
    // port too (the ZEMP port).
    bool Open(quint16 port, bool shared, QString *error);
    int Fd() const { return m_fd; }
    quint16 Port() const { return m_port; }

    // Reads what is waiting, up to one batch; the datagrams stay valid until
    // the next call. Returns the number read (0 when nothing waits).
    int Receive(std::vector<Datagram> *datagrams);

    // Queues a datagram from `source` (a local address) to `to`:`toPort`;
    // Flush sends what is queued.
    void Queue(quint32 source, quint32 to, quint16 toPort, QByteArray payload);
    void Flush();
    quint64 SendFailures() const { return m_sendFailures; }

private:
    struct Outgoing
    {
        quint32 source;
        quint32 to;
        quint16 toPort;
        QByteArray payload;
    };

    int m_fd = -1;
    quint16 m_port = 0;
    std::vector<unsigned char> m_buffers;
    std::vector<Outgoing> m_queue;
    quint64 m_sendFailures = 0;
};

} // namespace apsim
