/*
 * Drives an FTP control connection with blocking calls and drains data connections for tests. A
 * command goes out as one CRLF-ended line and its reply is read at once, which keeps the two
 * paired. Connect has to come first, because it stores the server address that OpenData uses
 * again.
 */
#include "platform/tests/ftp/ftp_test_client.h"

#include <QElapsedTimer>
#include <QRegularExpression>

namespace ftptest {

bool RawFtpClient::Connect(const QHostAddress &server, quint16 port, const QHostAddress &from)
{
    m_server = server;
    // Binding before connecting fixes the source address; port 0 lets the system pick the port.
    if (!from.isNull() && !m_control.bind(from, 0))
        return false;
    m_control.connectToHost(server, port);
    if (!m_control.waitForConnected(5000))
        return false;
    // Left unread, the greeting would be taken for the first command's reply.
    return Read().code == 220;
}

bool RawFtpClient::ReadLine(QByteArray &line, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!m_control.canReadLine()) {
        // The budget covers the whole line: after 3000 of 5000 ms, the next wait gets at most
        // 2000.
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !m_control.waitForReadyRead(left))
            return false;
    }
    line = m_control.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return true;
}

FtpReply RawFtpClient::Read(int timeoutMs)
{
    FtpReply reply;
    QByteArray line;
    // A reply ends with a line of its code followed by a blank (RFC 959 4.2).
    while (ReadLine(line, timeoutMs)) {
        reply.lines.append(QString::fromUtf8(line));
        // "220-Hi" has no blank at index 3, so reading goes on until "220 Ready" gives 220.
        if (line.size() >= 4 && line[3] == ' ' && (reply.lines.size() == 1
                                                   || line.left(3) == reply.lines.first().left(3).toUtf8())) {
            reply.code = line.left(3).toInt();
            return reply;
        }
    }
    // On a time-out the code stays 0, but lines already read are kept.
    return reply;
}

FtpReply RawFtpClient::Command(const QString &line)
{
    m_control.write(line.toUtf8() + "\r\n");
    m_control.flush();
    return Read();
}

bool RawFtpClient::Login(const QString &user, const QString &password)
{
    return Command(QStringLiteral("USER ") + user).code == 331
           && Command(QStringLiteral("PASS ") + password).code == 230;
}

quint16 RawFtpClient::ExtendedPassive()
{
    const FtpReply reply = Command(QStringLiteral("EPSV"));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\(\\|\\|\\|(\\d+)\\|\\)")).match(reply.Last());
    // "(|||50123|)" yields 50123.
    return reply.code == 229 && match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
}

bool RawFtpClient::OpenData(QTcpSocket &data, quint16 port, const QHostAddress &from)
{
    if (!from.isNull() && !data.bind(from, 0))
        return false;
    data.connectToHost(m_server, port);
    return data.waitForConnected(5000);
}

QByteArray ReadToEnd(QTcpSocket &data, int timeoutMs)
{
    QByteArray all;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        all += data.readAll();
        if (data.state() == QAbstractSocket::UnconnectedState)
            break;
        data.waitForReadyRead(100);
    }
    // Collects bytes that arrived during the last wait.
    return all + data.readAll();
}

} // namespace ftptest
