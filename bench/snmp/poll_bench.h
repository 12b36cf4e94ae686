#pragma once

// Poll rounds against the simulated devices: every device gets one SNMPv2c
// get of five objects, all of them in flight at once, and the round ends
// with the last reply or time-out.

#include <QString>
#include <QStringList>

#include <vector>

namespace snmpbench {

enum class PollClient {
    AsyncRequest,   // CSnmpAsyncRequest on the program's session
    Request,        // CSnmpRequest::GetAsync, one request object for all devices
    NetSnmp,        // net-snmp used directly: one session, one socket, every host
};

QString ClientName(PollClient client);

// The SNMP settings of every round.
struct PollSettings
{
    quint16 port = 161;
    int timeoutHundredths = 100;   // per try
    int retries = 1;
};

struct RoundFigures
{
    double seconds = 0;            // first send to last callback
    double sendSeconds = 0;        // first send to the return of the last
    double cpuSeconds = 0;         // this process, the whole round
    int answered = 0;
    int timedOut = 0;
    int failed = 0;                // any other outcome
    double latencyP50Ms = 0;       // of the answered devices, send to callback
    double latencyP99Ms = 0;
    double latencyMaxMs = 0;
};

// One round over `addresses` (dotted texts); bounded by `limitSeconds`.
RoundFigures RunPollRound(PollClient client, const QStringList &addresses,
                          const PollSettings &settings, double limitSeconds);

} // namespace snmpbench
