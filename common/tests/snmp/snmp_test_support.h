#pragma once

#include "common/snmp/snmp_request.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace snmptest {

// The test subtree that tests/fixtures/snmpd/playpen.py serves.
inline const QString kPlaypen = QStringLiteral("1.3.6.1.4.1.8072.9999.9999");
inline QString Playpen(const QString &rest) { return kPlaypen + QLatin1Char('.') + rest; }

// A v3 user of the test agent: "name:auth:authPass:priv:privPass".
struct V3User
{
    QString name;
    int authProtocol = 1;
    QString authPassword;
    int privProtocol = 1;
    QString privPassword;
    int level = 1;
};
V3User ParseV3User(const QString &text);
// Makes the request speak SNMPv3 (user-based security) as `user`.
void UseV3User(CSnmpRequestBase &request, const V3User &user);

// Points a request at the test agent (v2c with the default communities).
void AimAtAgent(CSnmpRequestBase &request, const QString &address, const QString &port);

// Runs a net-snmp command-line tool; returns its standard output.
QString RunTool(const QString &program, const QStringList &arguments, int *exitCode = nullptr);

// The value part of `snmpget -Oqv -On` for one OID.
QString ToolValue(const QString &address, const QString &port, const QString &oid);

// Keeps an application object alive for tests that run an event loop.
QCoreApplication &App();

// Turns the event loop until `done` or the time is up; true when done.
bool SpinUntil(const std::function<bool()> &done, int timeoutMs);

// A UDP socket on loopback that never answers; its port.
class SilentAgent
{
public:
    SilentAgent();
    ~SilentAgent();
    quint16 Port() const { return m_port; }
    // Reads what has arrived until `count` datagrams came in all, or the
    // time is up; true when they did.
    bool WaitForDatagrams(int count, int timeoutMs);

private:
    int m_fd = -1;
    quint16 m_port = 0;
    int m_received = 0;
};

} // namespace snmptest

// The test agent's address and port, or skip (fail under scripts/test).
#define AW_REQUIRE_SNMPD(address, port)                        \
    AW_REQUIRE_PEER(address, "AW_TEST_SNMPD_ADDRESS");         \
    AW_REQUIRE_PEER(port, "AW_TEST_SNMPD_PORT")
