#pragma once

#include "app/core/event_recorder.h"
#include "common/snmp/trap_listener.h"

#include <QList>
#include <QString>

#include <atomic>

class CSnmpRequest;
class CSnmpVarList;

// The name a trap without an EventTable row is stored under.
inline constexpr char kUnknownTrapName[] = "Unknow Trap";
// The port the access points send their traps to.
inline constexpr quint16 kTrapPort = 162;

// Colours of the trap lines in the message bar.
inline constexpr QRgb kTrapHeadingColor = 0xFF000080;  // RGB(0,0,128)
inline constexpr QRgb kTrapDetailColor = 0xFF320A0A;   // RGB(50,10,10)
inline constexpr QRgb kTrapStatusColor = 0xFF404040;   // RGB(64,64,64)

// The standard name of a snmpTraps OID ("1.3.6.1.6.3.1.1.5.1" is
// "ColdStart"), or empty.
QString StandardTrapName(const QString &trapOid);

// The EventTable row that names a trap, or null:
// - a standard trap (its OID in the snmpMIB's snmpTraps subtree): SNMPv1 by
//   its standard name; SNMPv2c first by its own OID (the "(snmpv2)" rows),
//   then by its standard name, as SNMPv1;
// - any other SNMPv1 or SNMPv2c trap by its OID without its last component
//   (an enterprise trap enterprise.0.n is defined as enterprise.0);
// - other versions: none.
const EventDefinition *FindTrapEvent(const EventDefinitions &events, const QString &trapOid,
                                     int version);

// The sender's address without its port.
QString TrapSource(const QString &senderAddress);
// The detail text stored with the event:
// "Oid:T|Enterprise:E|Version: SNMPv2c|count:N|" and per binding
// "    Oid:O ( name ):value@".
QString TrapDetailText(const TrapOutcome &trap);
// The block of message-bar lines of a trap named `name`, and their number.
QList<RecordedBatch::ColoredLine> TrapMessageLines(const TrapOutcome &trap, const QString &name);
int TrapLineCount(const TrapOutcome &trap);

// A numbered user text with its "%s" and "%d" placeholders filled in order.
// The arguments are never read as placeholders themselves.
QString FormatUserText(int id, const QStringList &arguments);

// Trap reception of the main frame: hands every trap the listener delivers
// (on the SNMP polling thread) to the recorder while reception is switched
// on ("&Trap Start"), and drops it while it is off ("T&rap Stop"). The
// callback only copies the trap and queues it, so the polling thread never
// waits for the database or the windows.
class CTrapEvents
{
public:
    explicit CTrapEvents(CEventRecorder &recorder);
    // After this no trap reaches the recorder.
    ~CTrapEvents();
    CTrapEvents(const CTrapEvents &) = delete;
    CTrapEvents &operator=(const CTrapEvents &) = delete;

    // Listens on `port` of every local address through `receiver`. Throws the
    // SNMP layer's CNVException when the port cannot be bound.
    void Listen(CSnmpRequest &receiver, quint16 port);
    // The Trap Start / Trap Stop switch.
    void SetStarted(bool started) { m_started = started; }
    bool IsStarted() const { return m_started; }

    quint64 Received() const { return m_received; }
    quint64 Dropped() const { return m_dropped; }

    // What the listener calls; the listener passes no user pointer, so the
    // trap events object made last receives the traps.
    static void OnTrap(SnmpTrapRecord *record, CSnmpVarList *variables, void *user);

private:
    void Take(const SnmpTrapRecord &record, const CSnmpVarList &variables);

    CEventRecorder &m_recorder;
    std::atomic<bool> m_started{false};
    std::atomic<quint64> m_received{0};
    std::atomic<quint64> m_dropped{0};
};

// Why binding UDP `port` fails for this process, with what to do about it
// ("binding port 162 needs root or the CAP_NET_BIND_SERVICE capability: ...");
// empty when a test bind succeeds.
QString DescribeTrapPortProblem(quint16 port);
