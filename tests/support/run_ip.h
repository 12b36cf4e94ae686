#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace awtest {

// Runs the system's `ip` with the arguments (inside a test's own network
// namespace, where a test adds interfaces and addresses); its exit code, or
// -1 when it did not end normally within ten seconds.
inline int RunIp(const QStringList &arguments)
{
    QProcess ip;
    ip.start(QStringLiteral("ip"), arguments);
    if (!ip.waitForFinished(10000))
        return -1;
    return ip.exitStatus() == QProcess::NormalExit ? ip.exitCode() : -1;
}

} // namespace awtest
