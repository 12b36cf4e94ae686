/*
 * Opens the one data socket of a transfer and reports the outcome by signal. The owner calls
 * Listen or Target first and Open afterwards. A passive client may connect before Open, in which
 * case OnIncoming keeps the socket and Open settles at once. Success, error and timeout all end in
 * Settle, where m_waiting lets only the first one through.
 */
#include "platform/ftp_data_p.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

// How long a client gets to open (or accept) the data connection.
constexpr int kOpenTimeoutMs = 30000;

} // namespace

QHostAddress FtpPlainAddress(const QHostAddress &address)
{
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(ipv4) : address;
}

FtpDataConnection::FtpDataConnection(const QHostAddress &client, QObject *parent)
    : QObject(parent), m_client(FtpPlainAddress(client))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        Settle(false, QStringLiteral("the data connection did not open within %1 s")
                          .arg(kOpenTimeoutMs / 1000));
    });
}

quint16 FtpDataConnection::Listen(const QHostAddress &local, QString *error)
{
    m_listener = new QTcpServer(this);
    // Port 0 lets the system pick a free port, which serverPort() then returns.
    if (!m_listener->listen(FtpPlainAddress(local), 0)) {
        *error = m_listener->errorString();
        return 0;
    }
    connect(m_listener, &QTcpServer::newConnection, this, &FtpDataConnection::OnIncoming);
    return m_listener->serverPort();
}

void FtpDataConnection::Target(const QHostAddress &local, const QHostAddress &address, quint16 port)
{
    m_local = FtpPlainAddress(local);
    m_target = FtpPlainAddress(address);
    m_targetPort = port;
}

void FtpDataConnection::OnIncoming()
{
    while (QTcpSocket *socket = m_listener->nextPendingConnection()) {
        // A second connection is dropped even when it comes from the right client, but Refused is
        // emitted only while no socket has been accepted.
        if (m_socket || FtpPlainAddress(socket->peerAddress()) != m_client) {
            // Read before abort(), which clears the peer address.
            const QHostAddress stranger = FtpPlainAddress(socket->peerAddress());
            socket->abort();
            socket->deleteLater();
            if (!m_socket)
                emit Refused(stranger);
            continue;
        }
        m_socket = socket;
        // The socket is born a child of the listener; the new parent ties its life to this object
        // instead.
        m_socket->setParent(this);
        // One connection per transfer: nobody else gets in.
        m_listener->close();
        if (m_waiting)
            Settle(true);
    }
}

void FtpDataConnection::Open()
{
    m_waiting = true;
    m_deadline.start(kOpenTimeoutMs);
    // A listener decides the mode: once Listen has been called, Open waits for the client and does
    // not connect out.
    if (m_listener) {
        if (m_socket)
            Settle(true);
        return;
    }
    OpenActive();
}

void FtpDataConnection::OpenActive()
{
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, [this] { Settle(true); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        // Errors after the connection has opened arrive here too; Settle ignores them because
        // m_waiting is already false.
        Settle(false, m_socket->errorString());
    });
    // Leave from the address the client reached us on, as it expects.
    m_socket->bind(m_local, 0);
    m_socket->connectToHost(m_target, m_targetPort);
}

void FtpDataConnection::Settle(bool opened, const QString &reason)
{
    if (!m_waiting)
        return;
    // Cleared before the signal goes out, so a slot that calls Close or a late timeout cannot
    // cause a second one.
    m_waiting = false;
    m_deadline.stop();
    if (opened)
        emit Opened();
    else
        emit Failed(reason);
}

void FtpDataConnection::Close()
{
    // Cleared first, so that nothing abort() sets off is reported as a failure.
    m_waiting = false;
    m_deadline.stop();
    if (m_listener)
        m_listener->close();
    if (m_socket)
        m_socket->abort();
}
