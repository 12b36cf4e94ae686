/*
 * Shared tools for the SNMP tests: they fill in requests for the test agent, run the net-snmp
 * command-line programs, turn the Qt event loop and offer a UDP peer that stays silent. A request
 * is first aimed with AimAtAgent and then, for SNMPv3, changed with UseV3User. Waiting is done
 * against a time limit, so a missing answer ends in false and not in a hang.
 */
#include "snmp_test_support.h"

#include <QThread>

#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace snmptest {

// Text with fewer than five fields gives a default user with an empty name. Passwords can't
// contain a colon, since it separates the fields.
V3User ParseV3User(const QString &text)
{
    const QStringList f = text.split(QLatin1Char(':'));
    V3User user;
    if (f.size() < 5)
        return user;
    user.name = f[0];
    user.authProtocol = f[1] == QLatin1String("MD5") ? 2 : f[1] == QLatin1String("SHA") ? 3 : 1;
    user.authPassword = f[2];
    user.privProtocol = f[3] == QLatin1String("DES") ? 2 : f[3] == QLatin1String("AES") ? 4 : 1;
    user.privPassword = f[4];
    // The level follows from the protocols: with SHA and AES it is 3, with MD5 and an empty
    // privacy field 2, with neither 1.
    user.level = user.privProtocol != 1 ? 3 : user.authProtocol != 1 ? 2 : 1;
    return user;
}

// Call it after AimAtAgent, which would set the version back to 1. Address, port and timing stay
// as they were.
void UseV3User(CSnmpRequestBase &request, const V3User &user)
{
    request.version = 3;
    request.securityModel = 3;
    request.securityLevel = user.level;
    request.securityName = user.name;
    request.authProtocol = user.authProtocol;
    request.authPassword = user.authPassword;
    request.privProtocol = user.privProtocol;
    request.privPassword = user.privPassword;
}

void AimAtAgent(CSnmpRequestBase &request, const QString &address, const QString &port)
{
    request.agentAddress = address;
    request.port = quint16(port.toUInt());
    request.version = 1;
    request.readCommunity = QStringLiteral("wrenly");
    request.writeCommunity = QStringLiteral("mostane");
    request.timeout = 100;
    request.retries = 1;
}

QString RunTool(const QString &program, const QStringList &arguments, int *exitCode)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The exit code is dropped, so a failed query shows only in the returned text.
QString ToolValue(const QString &address, const QString &port, const QString &oid)
{
    return RunTool(QStringLiteral("snmpget"),
                   {QStringLiteral("-v2c"), QStringLiteral("-c"), QStringLiteral("wrenly"),
                    QStringLiteral("-Oqv"), QStringLiteral("-On"), address + QLatin1Char(':') + port,
                    oid});
}

QCoreApplication &App()
{
    // QCoreApplication keeps references to argc and argv, so they have to live as long as the
    // application; hence the statics.
    static int argc = 1;
    static char name[] = "snmp_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return *app;
}

// The condition is tested before the clock, so one that already holds succeeds even with a limit
// of 0. Callbacks tied to this thread's event loop run inside this call.
bool SpinUntil(const std::function<bool()> &done, int timeoutMs)
{
    App();
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// The port is left at 0, so the system picks a free one and getsockname tells which.
SilentAgent::SilentAgent()
{
    m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
}

SilentAgent::~SilentAgent()
{
    ::close(m_fd);
}

// The count covers the object's whole life: after a wait for 1, a wait for 2 needs just one more
// datagram.
bool SilentAgent::WaitForDatagrams(int count, int timeoutMs)
{
    // A fixed end time, so that datagrams trickling in can't stretch the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[2048];
    while (m_received < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wait{m_fd, POLLIN, 0};
        if (::poll(&wait, 1, int(left.count()) + 1) <= 0)
            continue;
        // Empties the socket without blocking. An empty datagram returns 0 and counts too.
        while (::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT) >= 0)
            ++m_received;
    }
    return true;
}

} // namespace snmptest
