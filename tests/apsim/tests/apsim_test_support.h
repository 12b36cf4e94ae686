#pragma once

// Helpers of the simulator's tests: net-snmp's command-line tools as the
// client, a Qt event loop for the ZEMP client.

#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <functional>
#include <ostream>

namespace apsimtest {

using awtest::EnsureApp;
using awtest::PumpUntil;

struct ToolResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a net-snmp tool without MIB files (numeric OIDs in and out), so its
// output depends on nothing installed beside it.
inline ToolResult RunTool(const QString &program, const QStringList &arguments,
                          int timeoutMs = 20000)
{
    EnsureApp();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MIBS"), QString());
    environment.insert(QStringLiteral("MIBDIRS"), QStringLiteral("/nonexistent"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ToolResult result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("timed out");
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    result.err = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return result;
}

// Common arguments of an SNMP request: numeric OIDs, values only or with
// their OIDs, one try of one second.
inline QStringList SnmpArgs(const QString &version, const QString &community,
                            const QString &agent, int port)
{
    return {QStringLiteral("-v"), version, QStringLiteral("-c"), community,
            QStringLiteral("-On"), QStringLiteral("-r"), QStringLiteral("0"),
            QStringLiteral("-t"), QStringLiteral("1"),
            QStringLiteral("%1:%2").arg(agent).arg(port)};
}

// The device of a list with that address (an empty one when there is none).
inline apsim::SimulatedDevice DeviceAt(const QList<apsim::SimulatedDevice> &devices, const QString &ip)
{
    for (const auto &device : devices) {
        if (device.Ip() == ip)
            return device;
    }
    return {};
}

} // namespace apsimtest
