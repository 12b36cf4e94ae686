/*
 * Holds the state in which one simulated device differs from its shared model: a value is looked
 * up among the written ones first, and only then taken from the model's fixed value, a device
 * attribute or a text filled in with attributes. Writes go either into the device description or
 * into the table of written values, and address settings may wait there for a restart. Both paths
 * first map an object through StoredAs, so objects kept as one share one value. The rest is
 * bookkeeping around requests: uptime and silence, records of sets and reads, and objects left out
 * or refused. Tables that few devices need are allocated on first use.
 */
#include "tests/apsim/sim_device.h"

#include "tests/apsim/device_files.h"
#include "tests/apsim/device_registry.h"
#include "tests/apsim/entry_lists.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace apsim {

namespace {

// SNMPv3 engine ID (RFC 3411): the enterprise number with the top bit set,
// format 3 (MAC address), the MAC address.
constexpr char kEngineIdPrefix[] = {'\x80', '\x00', '\x96', '\x75', '\x03'};

// Time ticks are hundredths of a second.
constexpr int kTicksPerSecond = 100;

// The explicit length is needed because the prefix holds a zero byte and, as a brace-initialised
// array, has no terminator. A six-byte MAC address gives 5 + 6 = 11 bytes.
QByteArray EngineIdOf(const QByteArray &mac)
{
    return QByteArray(kEngineIdPrefix, sizeof kEngineIdPrefix) + mac;
}

// What a device given its address at restart keeps until then.
bool IsAddressSetting(Attribute attribute)
{
    return attribute == Attribute::Ip || attribute == Attribute::Mask || attribute == Attribute::Gateway;
}

} // namespace

// The engine ID is built from m_spec, not from the parameter, which has been moved from by then.
// This relies on m_spec being declared before m_engineId.
SimDevice::SimDevice(DeviceSpec spec, std::shared_ptr<const ModelTemplate> model,
                     DeviceRegistry *registry)
    : m_spec(std::move(spec)), m_model(std::move(model)), m_registry(registry),
      m_engineId(EngineIdOf(m_spec.mac))
{
    // Runs last because it is handed the device itself, so every member has to be set up by then.
    HideListSlots(*this);
}

// Defined here, where the included headers complete DeviceEntries and DeviceFileState; the class
// header only declares them, and a unique_ptr cannot delete an incomplete type.
SimDevice::~SimDevice() = default;

// Four attributes come from the model or the live state and the others from the device
// description. The uptime is computed at the moment of the call, so two reads may differ.
QString SimDevice::AttributeText(Attribute attribute) const
{
    switch (attribute) {
    case Attribute::ModelName: return m_model->ModelName();
    case Attribute::SysObjectId: return m_model->SysObjectId();
    case Attribute::Uptime: return QString::number(UptimeTicks(SimClock::now()));
    case Attribute::FirmwareStatus: return m_firmwareStatus;
    default: return m_spec.AttributeText(attribute);
    }
}

bool SimDevice::Value(int shown, MibValue *value, QString *error) const
{
    const int index = m_model->StoredAs(shown);
    // A written value wins over each source below, including a live attribute. Whoever changes an
    // attribute directly has to remove the entry here, or reads keep showing the old value.
    if (m_written) {
        const auto it = m_written->constFind(index);
        if (it != m_written->constEnd()) {
            *value = *it;
            return true;
        }
    }
    const MibObject &object = m_model->Objects()[index];
    switch (object.source) {
    case MibObject::Source::Fixed:
        *value = object.fixed;
        return true;
    case MibObject::Source::Attribute:
        return ParseValue(object.letter, AttributeText(object.attribute), value, error);
    case MibObject::Source::Formatted: {
        static const QRegularExpression placeholder(QStringLiteral("\\$\\{([a-z-]+)\\}"));
        QString text = object.text;
        // Matches are taken from the stored text while the copy changes, so replacements of
        // another length do not shift the search.
        for (const auto &match : placeholder.globalMatch(object.text)) {
            Attribute attribute;
            AttributeByName(match.captured(1), &attribute);
            text.replace(match.captured(0), AttributeText(attribute));
        }
        return ParseValue(object.letter, text, value, error);
    }
    }
    return false;
}

// A writable attribute changes the device description itself; any other object just gets an entry
// in the written values.
bool SimDevice::Write(int shown, const MibValue &value, QString *error)
{
    const int index = m_model->StoredAs(shown);
    const MibObject &object = m_model->Objects()[index];
    if (object.source == MibObject::Source::Attribute && IsWritableAttribute(object.attribute)) {
        if (m_model->AddressAtRestart() && IsAddressSetting(object.attribute)) {
            // The setting is kept twice: as text for Reboot to apply, and as a written value so
            // that reads show it at once. The device description keeps the old address until then.
            m_pendingAddress[object.attribute] = ValueText(object.letter, value);
            Override(index, value);
            return true;
        }
        if (!SetAttribute(object.attribute, ValueText(object.letter, value), error))
            return false;
        // A value forced earlier with Override would otherwise go on hiding the attribute just
        // changed.
        if (m_written)
            m_written->remove(index);
        return true;
    }
    Override(index, value);
    return true;
}

bool SimDevice::CheckWrite(int shown, const MibValue &value, QString *error) const
{
    const int index = m_model->StoredAs(shown);
    const MibObject &object = m_model->Objects()[index];
    if (object.source != MibObject::Source::Attribute || !IsWritableAttribute(object.attribute))
        return true;
    // The value is tried on a copy, so a text the attribute rejects leaves the device as it was.
    DeviceSpec changed = m_spec;
    if (!changed.SetAttributeText(object.attribute, ValueText(object.letter, value), error))
        return false;
    if (!m_registry)
        return true;
    const SimDevice *holder = nullptr;
    if (object.attribute == Attribute::Ip)
        holder = m_registry->Find(changed.ip);
    else if (object.attribute == Attribute::Mac)
        holder = m_registry->FindMac(changed.mac);
    // The device's own address or MAC address does not count as taken, so writing the current
    // value again passes.
    if (holder && holder != this) {
        if (error)
            *error = QStringLiteral("%1 is taken").arg(changed.AttributeText(object.attribute));
        return false;
    }
    return true;
}

// Stores the value without any check. The index is mapped here too, so callers may pass a shown
// object or, as Write does, one already mapped.
void SimDevice::Override(int index, const MibValue &value)
{
    if (!m_written)
        m_written = std::make_unique<QHash<int, MibValue>>();
    m_written->insert(m_model->StoredAs(index), value);
}

bool SimDevice::SetAttribute(Attribute attribute, const QString &text, QString *error)
{
    // The registry finds devices by these two attributes, so the change goes through it to keep
    // its lookup in step with the device.
    if (m_registry && (attribute == Attribute::Ip || attribute == Attribute::Mac))
        return m_registry->ChangeKey(this, attribute, text, error);
    return m_spec.SetAttributeText(attribute, text, error);
}

bool SimDevice::Configure(const QHash<QString, QString> &values, QString *error)
{
    if (values.contains(QStringLiteral("model"))) {
        *error = QStringLiteral("the model of a device cannot change");
        return false;
    }
    QHash<QString, QString> rest = values;
    // The address and MAC address go through SetAttribute and are taken out of the map, so that
    // Apply below sees the other fields only.
    for (Attribute keyed : {Attribute::Ip, Attribute::Mac}) {
        const QString key = AttributeName(keyed);
        if (rest.contains(key) && !SetAttribute(keyed, rest.take(key), error))
            return false;
    }
    // Copied after the loop, so the copy already has the new address; an earlier copy would bring
    // the old one back when assigned below. The remaining fields are applied together or not at
    // all.
    DeviceSpec changed = m_spec;
    if (!changed.Apply(rest, error))
        return false;
    m_spec = changed;
    return true;
}

void SimDevice::ForgetWritten(int object)
{
    const int index = m_model->StoredAs(object);
    if (m_written)
        m_written->remove(index);
    // A waiting address setting is dropped as well, otherwise the next Reboot would still apply a
    // value that reads no longer show.
    const MibObject &stored = m_model->Objects()[index];
    if (stored.source == MibObject::Source::Attribute)
        m_pendingAddress.erase(stored.attribute);
}

void SimDevice::Reboot(SimClock::duration silence)
{
    if (!m_pendingAddress.empty()) {
        // Emptying the member first means each setting is tried at one restart only, whether or
        // not the address can be taken.
        const std::map<Attribute, QString> pending = std::exchange(m_pendingAddress, {});
        // The address moves first: where another device took the new
        // address meanwhile, the old mask and gateway stay with the old one.
        QString error;
        if (!pending.contains(Attribute::Ip) || SetAttribute(Attribute::Ip, pending.at(Attribute::Ip), &error)) {
            for (const Attribute attribute : {Attribute::Mask, Attribute::Gateway}) {
                if (pending.contains(attribute))
                    SetAttribute(attribute, pending.at(attribute), &error);
            }
        }
        // The objects written show the device's own values again.
        if (m_written) {
            for (auto it = m_written->begin(); it != m_written->end();) {
                const MibObject &object = m_model->Objects()[it.key()];
                if (object.source == MibObject::Source::Attribute && pending.contains(object.attribute))
                    it = m_written->erase(it);
                else
                    ++it;
            }
        }
    }
    m_silentUntil = SimClock::now() + silence;
    // Uptime counts from the end of the silence. With a silence of 5 s, the device answers again
    // at 0 ticks and shows 200 ticks 2 s later.
    m_bootTime = m_silentUntil;
}

quint32 SimDevice::UptimeTicks(SimClock::time_point now) const
{
    if (now < m_bootTime)
        return 0;
    // One tick is 1000 / 100 = 10 ms and the division rounds down: 1234 ms give 123 ticks. The
    // cast wraps to zero after 2^32 ticks, about 497 days.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_bootTime);
    return static_cast<quint32>(elapsed.count() / (1000 / kTicksPerSecond));
}

void SimDevice::RecordSet(const std::vector<std::pair<int, MibValue>> &writes)
{
    ++m_setRequests;
    // A request without bindings keeps its place in the record (index -1).
    if (writes.empty())
        m_setRecord.push_back({m_setRequests, -1, MibValue()});
    // Bindings of one request share its number, and the oldest binding goes first when the record
    // is full, so a request may remain only in part.
    for (const auto &[index, value] : writes) {
        m_setRecord.push_back({m_setRequests, index, value});
        if (m_setRecord.size() > kSetRecordLimit)
            m_setRecord.pop_front();
    }
}

// Calling it again discards the log so far and numbers the requests from 1 once more.
void SimDevice::StartReadLog()
{
    m_readLog = std::make_unique<std::deque<ObjectRead>>();
    m_readRequests = 0;
}

void SimDevice::RecordRead(char kind, const std::vector<int> &indexes)
{
    if (!m_readLog)
        return;
    // Counted even if all indexes are negative, because RecordMissing files its names under the
    // current number. It therefore has to be called after RecordRead for the same request.
    ++m_readRequests;
    for (int index : indexes) {
        if (index < 0)
            continue;
        m_readLog->push_back({m_readRequests, kind, index, {}});
        if (m_readLog->size() > kReadLogLimit)
            m_readLog->pop_front();
    }
}

void SimDevice::RecordMissing(const oid *name, size_t length)
{
    if (!m_readLog)
        return;
    m_readLog->push_back({m_readRequests, 'm', -1, std::vector<oid>(name, name + length)});
    if (m_readLog->size() > kReadLogLimit)
        m_readLog->pop_front();
}

// Marks the object under the index given, without the StoredAs mapping that values go through, so
// an object sharing its value with another can be left out alone.
void SimDevice::Omit(int index)
{
    if (!m_omitted)
        m_omitted = std::make_unique<std::vector<bool>>(m_model->Objects().size(), false);
    (*m_omitted)[static_cast<size_t>(index)] = true;
}

void SimDevice::Refuse(int index)
{
    if (!m_refused)
        m_refused = std::make_unique<std::vector<bool>>(m_model->Objects().size(), false);
    (*m_refused)[static_cast<size_t>(index)] = true;
}

void SimDevice::RefuseValue(int index, const MibValue &value)
{
    m_refusedValues.emplace_back(index, value);
}

// A refusal of the whole object is checked first, then the exact pair of object and value; other
// values for that object still pass.
bool SimDevice::Refused(int index, const MibValue &value) const
{
    if (m_refused && (*m_refused)[static_cast<size_t>(index)])
        return true;
    return std::find(m_refusedValues.cbegin(), m_refusedValues.cend(), std::pair<int, MibValue>(index, value))
           != m_refusedValues.cend();
}

void SimDevice::ClearRefused()
{
    m_refused.reset();
    m_refusedValues.clear();
}

// Bringing an object back needs no table: without one, nothing is left out.
void SimDevice::SetOmitted(int index, bool omitted)
{
    if (omitted)
        Omit(index);
    else if (m_omitted)
        (*m_omitted)[static_cast<size_t>(index)] = false;
}

DeviceFileState &SimDevice::Files()
{
    if (!m_files)
        m_files = std::make_unique<DeviceFileState>();
    return *m_files;
}

DeviceEntries &SimDevice::Entries()
{
    if (!m_entries)
        m_entries = std::make_unique<DeviceEntries>();
    return *m_entries;
}

// After SilenceAfter(2), two calls return true and the third takes the device down. The count then
// returns to -1, so a device brought up again answers without a limit.
bool SimDevice::SpendAnswer()
{
    if (m_answersLeft < 0)
        return true;
    if (m_answersLeft == 0) {
        m_up = false;
        m_answersLeft = -1;
        return false;
    }
    --m_answersLeft;
    return true;
}

} // namespace apsim
