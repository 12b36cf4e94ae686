/*
 * Runs pyftpdlib as a child process and reports it ready once a TCP connection to its port
 * succeeds. Start() settles the port, launches the server and repeats Accepts(), moving the
 * child's error output into m_output between attempts. A failed step goes through Fail(), which
 * records the reason and ends the child, while Stop() does nothing when no child is running, so
 * the destructor can call it at any time.
 */
#include "plugins/shell/tests/remote_ftp_peer.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace shelltest {

namespace {

// The system Python: the one with pyftpdlib installed.
constexpr char kRemoteFtpPython[] = "/usr/bin/python3";
// How long one attempt to connect, and one wait for the server's output
// between attempts, may take.
constexpr int kRemoteFtpProbeMs = 200;
constexpr int kRemoteFtpStopMs = 5000;

} // namespace

quint16 FreeTcpPort(const QString &address)
{
    // Port 0 lets the system choose one. The probe closes when it leaves scope, which frees the
    // number for the server to bind.
    QTcpServer probe;
    return probe.listen(QHostAddress(address), 0) ? probe.serverPort() : 0;
}

RemoteFtpPeer::RemoteFtpPeer(const QString &root, const QString &user, const QString &password,
                             const QString &address)
    : m_root(root), m_user(user), m_password(password), m_address(address)
{
}

RemoteFtpPeer::~RemoteFtpPeer()
{
    Stop();
}

bool RemoteFtpPeer::Fail(const QString &reason)
{
    // Read before Stop(), so that m_error carries what the server wrote; output that Stop()
    // collects goes to m_output alone.
    m_output += QString::fromLocal8Bit(m_process.readAllStandardError());
    m_error = reason + QStringLiteral(": ") + m_output.trimmed();
    Stop();
    return false;
}

bool RemoteFtpPeer::Accepts()
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress(m_address), m_port);
    return probe.waitForConnected(kRemoteFtpProbeMs);
}

bool RemoteFtpPeer::Start(int waitMs)
{
    // The port found is kept in m_port, so a later Start() on the same object uses it again.
    if (m_port == 0)
        m_port = FreeTcpPort(m_address);
    if (m_port == 0)
        return Fail(QStringLiteral("no free port on %1").arg(m_address));
    m_process.start(QLatin1String(kRemoteFtpPython),
                    {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"), m_address,
                     QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-d"), m_root,
                     QStringLiteral("-u"), m_user, QStringLiteral("-P"), m_password, QStringLiteral("-w")});
    if (!m_process.waitForStarted())
        return Fail(QStringLiteral("pyftpdlib did not start"));
    const QDeadlineTimer deadline(waitMs);
    // The deadline is looked at only after a failed attempt, so even a `waitMs` of 0 gives the
    // server one try.
    while (!Accepts()) {
        if (m_process.state() != QProcess::Running)
            return Fail(QStringLiteral("pyftpdlib ended"));
        if (deadline.hasExpired())
            return Fail(QStringLiteral("pyftpdlib does not accept connections"));
        // Its start-up line on the error channel, or the probe's interval.
        m_process.waitForReadyRead(kRemoteFtpProbeMs);
        m_output += QString::fromLocal8Bit(m_process.readAllStandardError());
    }
    return true;
}

void RemoteFtpPeer::Stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // A server that ignores the polite request for kRemoteFtpStopMs is killed; the second wait
    // lets QProcess see it end.
    if (!m_process.waitForFinished(kRemoteFtpStopMs)) {
        m_process.kill();
        m_process.waitForFinished(kRemoteFtpStopMs);
    }
    m_output += QString::fromLocal8Bit(m_process.readAllStandardError());
}

} // namespace shelltest
