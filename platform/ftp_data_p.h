#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

// Addresses compare as IPv4 when they are IPv4 addresses mapped into IPv6
// (what a dual-stack listener reports for IPv4 clients).
QHostAddress FtpPlainAddress(const QHostAddress &address);

// The data connection of one transfer: either a passive listener that the
// client connects to, or an active connection to a port the client named.
// Only the client of the control connection may take part: a passive
// connection from another host is turned away, and active connections go to
// that client only (the session checks PORT and EPRT before it gets here).
class FtpDataConnection : public QObject
{
    Q_OBJECT
public:
    FtpDataConnection(const QHostAddress &client, QObject *parent);

    // Passive: listens on `local` at a free port; the port, or 0 with the
    // reason in `error`.
    quint16 Listen(const QHostAddress &local, QString *error);
    // Active: the transfer will connect from `local` to `address`:`port`.
    void Target(const QHostAddress &local, const QHostAddress &address, quint16 port);

    // Connects, or waits for the client to connect; emits Opened or Failed
    // once.
    void Open();
    // Drops the connection at once (abort).
    void Close();
    // The open connection (after Opened).
    QTcpSocket *Socket() const { return m_socket; }

signals:
    void Opened();
    void Failed(const QString &reason);
    // A connection from another host was turned away.
    void Refused(const QHostAddress &stranger);

private:
    void OnIncoming();
    void OpenActive();
    void Settle(bool opened, const QString &reason = QString());

    QHostAddress m_client;
    QTcpServer *m_listener = nullptr;
    QTcpSocket *m_socket = nullptr;
    QHostAddress m_local;
    QHostAddress m_target;
    quint16 m_targetPort = 0;
    bool m_waiting = false; // Open was called and has not settled
    QTimer m_deadline;
};
