#pragma once

// Trap intake: bursts of SNMPv2c traps at a fixed rate from a sender process
// on loopback into a receiver, and how many arrive.

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class CSnmpRequest;
class QProcess;

namespace snmpbench {

// The sender (this program started with --send-traps): `rate` traps a
// second for `seconds` to 127.0.0.1:port, paced in slices of a millisecond.
// Prints "sent N in S s" and returns the exit code.
int SendTrapsMain(quint16 port, int rate, double seconds);

class TrapReceiver
{
public:
    virtual ~TrapReceiver() = default;
    virtual QString Name() const = 0;
    // Listens on `port`; false with a reason when it cannot.
    virtual bool Start(quint16 port, QString *error) = 0;
    // Traps received so far.
    virtual quint64 Count() = 0;
};

// CSnmpRequest::ListenTraps on the program's session, with a callback that
// counts and looks at every variable.
std::unique_ptr<TrapReceiver> LayerReceiver();
// net-snmp's snmptrapd, logging one line per trap to a file, with or
// without its notification log.
std::unique_ptr<TrapReceiver> TrapdReceiver(bool notificationLog);

struct Burst
{
    int rate = 0;
    double seconds = 0;
};

struct BurstFigures
{
    int rate = 0;
    double seconds = 0;
    quint64 sent = 0;
    quint64 received = 0;
    double sendSeconds = 0;      // how long the sender took
};

// Runs the bursts in turn into a started receiver, each from a new sender
// process; stops after `stopAfterLosses` lossy bursts in a row.
std::vector<BurstFigures> RunBursts(TrapReceiver &receiver, quint16 port,
                                    const std::vector<Burst> &bursts, int stopAfterLosses);

// The highest rate that and every lower burst came through without loss
// (0 for none).
int LossFreeRate(const std::vector<BurstFigures> &figures);

} // namespace snmpbench
