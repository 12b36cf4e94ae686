#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

namespace ftptest {

// One reply of the server: its code and every line (a multi-line reply
// keeps its "code-" lines).
struct FtpReply
{
    int code = 0;
    QStringList lines;

    QString Last() const { return lines.isEmpty() ? QString() : lines.last(); }
};

// A bare control connection, for what curl cannot be made to send (foreign
// PORT addresses, ABOR in the middle of a transfer, text mode). It blocks;
// the server runs on a thread of its own.
class RawFtpClient
{
public:
    // Connects (from `from` when given) and reads the greeting.
    bool Connect(const QHostAddress &server, quint16 port, const QHostAddress &from = {});
    // Reads one complete reply; code 0 when none came in time.
    FtpReply Read(int timeoutMs = 5000);
    // Sends one command line and reads its reply.
    FtpReply Command(const QString &line);
    // USER and PASS; true on 230.
    bool Login(const QString &user, const QString &password);
    // EPSV; the data port, or 0.
    quint16 ExtendedPassive();
    // Opens a data connection to the port EPSV announced.
    bool OpenData(QTcpSocket &data, quint16 port, const QHostAddress &from = {});

    QTcpSocket &Control() { return m_control; }

private:
    bool ReadLine(QByteArray &line, int timeoutMs);

    QTcpSocket m_control;
    QHostAddress m_server;
};

// Everything the data connection delivers until the server closes it.
QByteArray ReadToEnd(QTcpSocket &data, int timeoutMs = 10000);

} // namespace ftptest
