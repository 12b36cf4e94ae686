#pragma once

#include "tests/apsim/device_spec.h"
#include "tests/apsim/model_template.h"

#include <QHash>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace apsim {

class DeviceRegistry;
struct DeviceEntries;
struct DeviceFileState;

using SimClock = std::chrono::steady_clock;

// Per-device counters that the control channel reports.
struct DeviceCounters
{
    quint64 snmpRequests = 0;   // requests answered
    quint64 snmpSets = 0;       // set requests that changed values
    quint64 zempRequests = 0;   // ZEMP requests answered
    quint64 traps = 0;          // traps sent
};

// One binding of a set request that a device accepted.
struct AcceptedSet
{
    quint64 request = 0;   // the device's accepted set requests, numbered from 1
    int index = -1;        // the object in the model
    MibValue value;
};

// One object a device answered to a read (control "gets"), or one a get
// asked for that the device does not have.
struct ObjectRead
{
    quint64 request = 0;   // the device's read requests since its log started, numbered from 1
    char kind = 'g';       // 'g' get, 'n' get-next, 'b' get-bulk, 'm' a get's missing object
    int index = -1;        // the object in the model (-1 for a missing one)
    std::vector<oid> missing;  // the name a get asked for in vain
};

// One simulated access point: its spec, its model's MIB and the values that
// were written to it (kept apart from the shared model, so a device that was
// never written costs no MIB copy).
class SimDevice
{
public:
    SimDevice(DeviceSpec spec, std::shared_ptr<const ModelTemplate> model,
              DeviceRegistry *registry);
    ~SimDevice();

    const DeviceSpec &Spec() const { return m_spec; }
    const ModelTemplate &Model() const { return *m_model; }

    // The value of the model's object `index` on this device (an object the
    // device keeps as one with another shows that one's value, and a write
    // to it writes that one: ModelTemplate::StoredAs).
    bool Value(int index, MibValue *value, QString *error = nullptr) const;
    // A write through SNMP, after the access and type checks: a bound
    // attribute changes (false when the value does not suit it), any other
    // object keeps the value for this device. On a model that takes its
    // address at restart, a written address, mask or gateway waits for the
    // next Reboot (the object written shows it meanwhile).
    bool Write(int index, const MibValue &value, QString *error);
    // Whether Write would take the value; changes nothing.
    bool CheckWrite(int index, const MibValue &value, QString *error) const;
    // A value forced by the control channel; it hides the object's own value.
    void Override(int index, const MibValue &value);

    QString AttributeText(Attribute attribute) const;
    // Changes an attribute (the registry checks that a new address or MAC
    // address is free).
    bool SetAttribute(Attribute attribute, const QString &text, QString *error);
    // Changes fields of the device description by key=value (control "config").
    bool Configure(const QHash<QString, QString> &values, QString *error);

    // Up, not taken down by the control channel and not rebooting.
    bool Answering(SimClock::time_point now) const { return m_up && now >= m_silentUntil; }
    bool IsUp() const { return m_up; }
    void SetUp(bool up) { m_up = up; }
    // Silent for `silence`, then up again with its uptime starting from zero,
    // with the address settings written for the restart (at its new address
    // from now on; one another device took meanwhile leaves it where it is).
    void Reboot(SimClock::duration silence);
    quint32 UptimeTicks(SimClock::time_point now) const;

    // Forgets every value written to the device (a factory reset), the
    // address settings kept for its restart among them.
    void ForgetWritten()
    {
        m_written.reset();
        m_pendingAddress.clear();
    }
    // Forgets the value written to one object (its model value again).
    void ForgetWritten(int object);

    // The firmware upgrade's state: the status object's text, the image
    // fetched last and the firmware it holds, which a reboot makes current.
    const QString &FirmwareStatus() const { return m_firmwareStatus; }
    void SetFirmwareStatus(const QString &status) { m_firmwareStatus = status; }
    const QByteArray &FirmwareImage() const { return m_firmwareImage; }
    void SetFirmwareImage(const QByteArray &image) { m_firmwareImage = image; }
    const QString &FlashedFirmware() const { return m_flashedFirmware; }
    void SetFlashedFirmware(const QString &firmware) { m_flashedFirmware = firmware; }
    // A deferred action (a fetch or a flash) is under way.
    bool Busy() const { return m_busy; }
    void SetBusy(bool busy) { m_busy = busy; }

    // The SNMPv3 engine ID (the enterprise number and the MAC address).
    const QByteArray &EngineId() const { return m_engineId; }

    // The sets the device accepted over SNMP, in order (the newest
    // kSetRecordLimit bindings; the request numbers keep counting).
    static constexpr size_t kSetRecordLimit = 20000;
    void RecordSet(const std::vector<std::pair<int, MibValue>> &writes);
    const std::deque<AcceptedSet> &SetRecord() const { return m_setRecord; }
    void ClearSetRecord() { m_setRecord.clear(); }

    // The objects the device answered to reads, in order. The log runs from
    // the first StartReadLog on (a device never asked keeps none) and keeps
    // the newest kReadLogLimit objects.
    static constexpr size_t kReadLogLimit = 20000;
    void StartReadLog();
    bool ReadLogOn() const { return m_readLog != nullptr; }
    // One request's objects (indexes into the model; negative ones are left out).
    void RecordRead(char kind, const std::vector<int> &indexes);
    // An object the request just recorded asked for in vain (unknown or left out).
    void RecordMissing(const oid *name, size_t length);
    const std::deque<ObjectRead> *ReadLog() const { return m_readLog.get(); }

    // Objects left out on this device (as older firmware lacks them): gets,
    // walks and sets treat them as unknown.
    bool Omitted(int index) const { return m_omitted && (*m_omitted)[static_cast<size_t>(index)]; }
    void Omit(int index);
    void ClearOmitted() { m_omitted.reset(); }
    // Leaves one object out or brings it back.
    void SetOmitted(int index, bool omitted);

    // Objects whose sets the device refuses (genErr) while it still answers
    // their reads, as firmware that fails to store them: every value, or
    // only the values given for the object (RefuseValue).
    bool Refused(int index, const MibValue &value) const;
    void Refuse(int index);
    void RefuseValue(int index, const MibValue &value);
    void ClearRefused();

    // The entries of its model's lists the device was given (entry_lists.h).
    DeviceEntries &Entries();
    // Its saved and loaded files, log and transfer knobs (device_files.h).
    DeviceFileState &Files();

    // Answers `count` more SNMP requests, then falls silent as "down" does;
    // a negative count answers on (the default).
    void SilenceAfter(qint64 count) { m_answersLeft = count; }
    // Counts one request the device is about to answer; false (and down
    // from now on) when it has none left.
    bool SpendAnswer();

    // Milliseconds each SNMP reply waits before it leaves (0: none): a busy
    // device.
    void SetReplyDelay(int ms) { m_replyDelayMs = ms; }
    int ReplyDelay() const { return m_replyDelayMs; }

    DeviceCounters &Counters() { return m_counters; }
    const DeviceCounters &Counters() const { return m_counters; }

private:
    friend class DeviceRegistry;

    DeviceSpec m_spec;
    std::shared_ptr<const ModelTemplate> m_model;
    DeviceRegistry *m_registry;
    std::unique_ptr<QHash<int, MibValue>> m_written;
    // Address settings written for the next restart, by attribute.
    std::map<Attribute, QString> m_pendingAddress;
    bool m_up = true;
    SimClock::time_point m_bootTime = SimClock::now();
    SimClock::time_point m_silentUntil = m_bootTime;
    QByteArray m_engineId;
    DeviceCounters m_counters;
    QString m_firmwareStatus = QStringLiteral("idle");
    QByteArray m_firmwareImage;
    QString m_flashedFirmware;
    bool m_busy = false;
    std::deque<AcceptedSet> m_setRecord;
    quint64 m_setRequests = 0;
    std::unique_ptr<std::deque<ObjectRead>> m_readLog;
    quint64 m_readRequests = 0;
    std::unique_ptr<std::vector<bool>> m_omitted;
    std::unique_ptr<std::vector<bool>> m_refused;
    std::vector<std::pair<int, MibValue>> m_refusedValues;
    std::unique_ptr<DeviceEntries> m_entries;
    std::unique_ptr<DeviceFileState> m_files;
    qint64 m_answersLeft = -1;
    int m_replyDelayMs = 0;
};

} // namespace apsim
