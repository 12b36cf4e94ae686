#pragma once

#include <QString>
#include <QStringList>

namespace apsim {

class Simulator;
class SimDevice;

// The line commands of the control channel. Every command gets one reply
// line, "ok ..." or "error <reason>"; "list" follows its "ok N" with N lines.
//
//   add [count=N] [models=A,B:2] [key=value...]  devices (device_spec.h keys;
//                                   ip= is the first address when count > 1)
//   remove IP | down IP | up IP | reboot IP [SECONDS]
//   down IP after N                 N more SNMP answers, then silent
//   get IP OID                      -> ok TYPE VALUE
//   set IP OID TYPE VALUE           force a value (type letters of mib_value.h)
//   config IP key=value...          change device values
//   trap IP v1|v2c MANAGER[:PORT] KIND [enterprise=OID] [OID TYPE VALUE]...
//                                   KIND: coldStart .. egpNeighborLoss,
//                                   specific:N, or a trap OID (v2c)
//   sets IP [clear]                 -> ok N, then "REQUEST OID TYPE VALUE" per
//                                   binding the device accepted over SNMP
//   omit IP OID... | omit IP clear  leave out objects at or below each OID
//   refuse IP OID... | refuse IP clear  refuse sets of objects at or below
//                                   each OID (genErr); gets still answered
//   entries IP LIST [clear | add FIELD=VALUE...]  -> ok N: the entries a
//                                   refresh shows in the list's table
//   counters [IP]                   -> ok key=value...
//   list                            -> ok N, then one line per device
//   quit
class ControlInterpreter
{
public:
    explicit ControlInterpreter(Simulator &simulator) : m_simulator(simulator) {}

    // The reply lines of one command line (none for an empty line).
    QStringList Execute(const QString &line);
    // Set by "quit".
    bool QuitRequested() const { return m_quit; }

    // The arguments of "add"; used for the device list and the command line too.
    QString Add(const QStringList &words, int *added = nullptr);

private:
    QString Remove(const QStringList &args);
    QString UpDown(const QStringList &args, bool up);
    QString Delay(const QStringList &args);
    QString Reboot(const QStringList &args);
    QString Get(const QStringList &args);
    QString Set(const QStringList &args);
    QString Config(const QStringList &args);
    QString Trap(const QStringList &args);
    QString Counters(const QStringList &args);
    QString Entries(const QStringList &args);
    QString Files(const QStringList &args);
    QStringList Sets(const QStringList &args);
    QStringList Gets(const QStringList &args);
    QString Omit(const QStringList &args);
    QString Refuse(const QStringList &args);
    // "omit"/"refuse IP OID... | IP clear": `choose` for every object at or
    // below each OID, or `clear`; "ok N" with the objects chosen.
    QString ChooseObjects(const QString &command, const QStringList &args, void (SimDevice::*clear)(),
                          void (SimDevice::*choose)(int));
    QStringList List();

    SimDevice *DeviceAt(const QString &text, QString *error) const;
    // The device of "sets"/"gets IP [clear]", and whether to clear its record.
    SimDevice *RecordDevice(const QString &command, const QStringList &args, bool *clear, QString *error) const;
    // The device at `address` and the index of its object `oidText` in the
    // model; null with the error reply's text otherwise.
    SimDevice *ObjectAt(const QString &address, const QString &oidText, int *index,
                        QString *error) const;

    Simulator &m_simulator;
    bool m_quit = false;
};

} // namespace apsim
