#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace apsim {

// How to start the simulator.
struct SimulatorOptions
{
    explicit SimulatorOptions(int count_ = 0, QStringList models_ = {})
        : count(count_), models(std::move(models_)) {}

    int count = 0;                  // generated devices
    QStringList models;             // their models in turn ("TRV-4610", "TRX-5720:2"); empty: all
    QString firstAddress = QStringLiteral("127.1.0.1");
    int snmpPort = 0;               // 0: a free port, see SnmpPort()
    bool zemp = false;              // answer ZEMP on its fixed port (own network namespace only)
    double rebootSeconds = 2;
    int ftpPort = 21;               // where the devices fetch files from
    double flashSeconds = 1;        // how long flashing a fetched firmware takes
    QString deviceFile;             // a device list (lines of "add" arguments)
    QStringList extraArguments;
};

// One simulated device as "list" reports it (keys of the device spec, plus
// "state" and "model-name").
struct SimulatedDevice
{
    QHash<QString, QString> values;

    QString Ip() const { return values.value(QStringLiteral("ip")); }
    QString Mac() const { return values.value(QStringLiteral("mac")); }
    QString Model() const { return values.value(QStringLiteral("model")); }
    QString Value(const QString &key) const { return values.value(key); }
};

// The simulator program (apsim) as a child process, driven through its
// control channel on standard input and output. For tests and benchmarks:
//
//   apsim::SimulatorProcess sim(apsim::SimulatorOptions(20, {"TRV-4610", "TRV-6830"}));
//   ASSERT_TRUE(sim.Start()) << sim.LastError();
//   snmpget -v2c -c public 127.1.0.1:<sim.SnmpPort()> sysName.0 ...
//
// The child ends with the object (and with the test process).
// One binding of an accepted set request (control "sets").
struct SetRecord
{
    int request = 0;    // the device's accepted set requests, numbered from 1
    QString oid;
    QChar type;         // snmpset's type letter
    QString value;      // as "get" gives it
    QByteArray octets;  // what reached the device, for a text or octets object
};

// One object a device answered to a read (control "gets").
struct ObjectReadRecord
{
    int request = 0;    // the device's read requests since its log started, numbered from 1
    QString kind;       // "get", "next", "bulk", or "miss": a get asked for an object the device lacks
    QString oid;
};

class SimulatorProcess
{
public:
    explicit SimulatorProcess(SimulatorOptions options = SimulatorOptions());
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess &) = delete;
    SimulatorProcess &operator=(const SimulatorProcess &) = delete;

    // Starts the program and waits until its devices are up.
    bool Start(int timeoutMs = 30000);
    void Stop();
    bool IsRunning() const { return m_pid > 0; }

    int SnmpPort() const { return m_snmpPort; }
    int StartupMs() const { return m_startupMs; }
    QString LastError() const { return m_lastError; }
    static QString ProgramPath();

    // One control command; true for "ok". *reply gets the text after "ok" or
    // "error", extra lines (list) go to *lines.
    bool Command(const QString &line, QString *reply = nullptr, QStringList *lines = nullptr);

    QList<SimulatedDevice> Devices();
    // Adds devices; returns their first and last address ("" on failure).
    QStringList AddDevices(int count, const QString &model, const QStringList &keyValues = {});
    bool Remove(const QString &ip);
    bool Down(const QString &ip);
    bool Up(const QString &ip);
    bool Reboot(const QString &ip, double seconds);
    bool SetValue(const QString &ip, const QString &oid, QChar type, const QString &value);
    // "TYPE VALUE" of an object, or "" when it fails.
    bool GetValue(const QString &ip, const QString &oid, QChar *type, QString *value);
    bool Configure(const QString &ip, const QStringList &keyValues);
    // trap IP VERSION MANAGER KIND [ARGS...] (see docs/simulator.md).
    bool SendTrap(const QString &ip, const QString &version, const QString &manager,
                  const QString &kind, const QStringList &args = {});
    // counters [IP] as a map.
    QHash<QString, quint64> Counters(const QString &ip = QString());
    // The bindings of the set requests the device accepted, in order.
    QList<SetRecord> Sets(const QString &ip);
    bool ClearSets(const QString &ip);
    // The objects the device answered to reads since ClearGets, in order,
    // with those a get asked for in vain; the device keeps no log before its
    // first ClearGets.
    QList<ObjectReadRecord> Gets(const QString &ip);
    bool ClearGets(const QString &ip);
    // The objects gets asked the device for in vain since ClearGets.
    QStringList Misses(const QString &ip);
    // Leaves out every object at or below each OID on that device.
    bool Omit(const QString &ip, const QStringList &oids);
    // The device refuses sets of every object at or below each OID (genErr)
    // and still answers reads of them; "OID=VALUE" refuses only sets that
    // carry that value for that object. ClearRefusals takes it back.
    bool Refuse(const QString &ip, const QStringList &oids);
    bool ClearRefusals(const QString &ip);
    // Gives the device the entries of one of its model's lists (the stations
    // associated with it, the access points it sees), each FIELD -> value;
    // its next refresh of the list shows them.
    bool SetEntries(const QString &ip, const QString &list, const QList<QHash<QString, QString>> &entries);
    // The device answers `count` more SNMP requests, then falls silent.
    bool SilenceAfter(const QString &ip, int count);
    // Every SNMP reply of the device waits `ms` milliseconds (0: none).
    bool SetReplyDelay(const QString &ip, int ms);

private:
    bool ReadLine(QString *line, int timeoutMs);

    SimulatorOptions m_options;
    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    QByteArray m_buffer;
    int m_snmpPort = 0;
    int m_startupMs = 0;
    QString m_lastError;
};

} // namespace apsim
