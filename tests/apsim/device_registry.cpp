/*
 * Keeps the simulated devices in four maps that must agree: the one by IP address owns each
 * device, while those by MAC address and by serial number, and the one from device to serial, only
 * point to it. A new device normally starts in Defaults(), which fills a spec with a free address
 * and a fresh MAC address, and enters the maps through Add(). Later changes of either address go
 * through ChangeKey(), which moves the entries without recreating the device. Failures return null
 * or false, and those with an error parameter write a text there, so it must not be null.
 */
#include "tests/apsim/device_registry.h"

namespace apsim {

namespace {

// Locally administered MAC addresses 02:4E:56:xx:xx:xx for generated devices.
constexpr char kMacPrefix[] = {'\x02', '\x4E', '\x56'};
// Three suffix bytes hold 24 bits, so 0xFFFFFF is the last suffix handed out.
constexpr quint32 kMacSuffixLimit = 1u << 24;

// Defaults of a generated device (its mask and gateway come from its network).
constexpr char kDefaultLocation[] = "Test Lab";

// The six raw bytes, zeros included, in a type that std::unordered_map can hash by default.
std::string MacKey(const QByteArray &mac)
{
    return mac.toStdString();
}

bool UsableHostAddress(quint32 ip)
{
    const quint32 last = ip & 0xFF;
    return last != 0 && last != 0xFF;
}

} // namespace

// All checks come before the first insertion, so a refused device leaves no trace in the maps.
SimDevice *DeviceRegistry::Add(DeviceSpec spec, QString *error)
{
    auto model = m_catalog.Find(spec.model);
    if (!model) {
        *error = QStringLiteral("unknown model %1").arg(spec.model);
        return nullptr;
    }
    if (m_byIp.count(spec.ip)) {
        *error = QStringLiteral("address %1 is taken").arg(Ipv4Text(spec.ip));
        return nullptr;
    }
    if (spec.mac.size() != 6 || m_byMac.count(MacKey(spec.mac))) {
        *error = QStringLiteral("MAC address %1 is taken or bad").arg(MacText(spec.mac));
        return nullptr;
    }
    auto device = std::make_unique<SimDevice>(std::move(spec), std::move(model), this);
    // Taken before the pointer moves into m_byIp. The keys are read through it because `spec` has
    // been moved from by then.
    SimDevice *raw = device.get();
    m_byMac[MacKey(raw->Spec().mac)] = raw;
    m_byIp[raw->Spec().ip] = std::move(device);
    m_bySerial[m_nextSerial] = raw;
    m_serialOf[raw] = m_nextSerial++;
    return raw;
}

bool DeviceRegistry::Remove(quint32 ip)
{
    const auto it = m_byIp.find(ip);
    if (it == m_byIp.end())
        return false;
    SimDevice *device = it->second.get();
    // The owning entry in m_byIp goes last: erasing it destroys the device, whose MAC address and
    // pointer are the keys for the other three maps.
    m_byMac.erase(MacKey(device->Spec().mac));
    m_bySerial.erase(m_serialOf[device]);
    m_serialOf.erase(device);
    m_byIp.erase(it);
    return true;
}

SimDevice *DeviceRegistry::Find(quint32 ip) const
{
    const auto it = m_byIp.find(ip);
    return it == m_byIp.end() ? nullptr : it->second.get();
}

SimDevice *DeviceRegistry::FindMac(const QByteArray &mac) const
{
    const auto it = m_byMac.find(MacKey(mac));
    return it == m_byMac.end() ? nullptr : it->second;
}

std::vector<SimDevice *> DeviceRegistry::All() const
{
    std::vector<SimDevice *> devices;
    devices.reserve(m_bySerial.size());
    // Serials only grow and the map is sorted by them, so this is the order of adding, even after
    // an address change.
    for (const auto &entry : m_bySerial)
        devices.push_back(entry.second);
    return devices;
}

// The counter never goes back, so the MAC address of a removed device is not generated again.
// Suffixes already taken by an explicitly given address are skipped. When none are left the result
// is empty, which Add() refuses for its length.
QByteArray DeviceRegistry::NextMac()
{
    while (m_nextMac < kMacSuffixLimit) {
        const quint32 suffix = m_nextMac++;
        QByteArray mac(kMacPrefix, sizeof kMacPrefix);
        mac.append(static_cast<char>(suffix >> 16));
        mac.append(static_cast<char>(suffix >> 8));
        mac.append(static_cast<char>(suffix));
        if (!m_byMac.count(MacKey(mac)))
            return mac;
    }
    return QByteArray();
}

bool DeviceRegistry::Defaults(const QString &modelName, quint32 from, DeviceSpec *spec,
                              QString *error)
{
    const auto model = m_catalog.Find(modelName);
    if (!model) {
        *error = QStringLiteral("unknown model %1").arg(modelName);
        return false;
    }
    // An address in neither network falls back to loopback here and then fails the check that
    // follows.
    const DeviceNetwork &network = m_network.Contains(from) ? m_network : kLoopbackNetwork;
    if (!network.Contains(from)) {
        *error = QStringLiteral("%1 is neither a loopback address nor in %2/%3")
                     .arg(Ipv4Text(from), Ipv4Text(m_network.base), Ipv4Text(m_network.mask));
        return false;
    }
    quint32 ip = from;
    for (;;) {
        if (!network.Contains(ip)) {
            *error = QStringLiteral("no free address in %1/%2 from %3")
                         .arg(Ipv4Text(network.base), Ipv4Text(network.mask), Ipv4Text(from));
            return false;
        }
        if (UsableHostAddress(ip) && !m_byIp.count(ip))
            break;
        ++ip;
    }
    *spec = DeviceSpec();
    spec->model = modelName;
    spec->ip = ip;
    // Has to come before the name, which uses the counter minus one: suffix 1 gives "AP-00001".
    spec->mac = NextMac();
    spec->mask = network.mask;
    spec->gateway = network.gateway;
    spec->firmware = model->Firmware();
    spec->description = model->Description();
    spec->name = QStringLiteral("AP-%1").arg(m_nextMac - 1, 5, 10, QLatin1Char('0'));
    spec->location = QLatin1String(kDefaultLocation);
    return true;
}

bool DeviceRegistry::ChangeKey(SimDevice *device, Attribute attribute, const QString &text,
                               QString *error)
{
    // Works on a copy, so a bad text or a taken address leaves the device and its keys as they
    // were.
    DeviceSpec changed = device->m_spec;
    if (!changed.SetAttributeText(attribute, text, error))
        return false;
    if (attribute == Attribute::Ip && changed.ip != device->m_spec.ip) {
        if (m_byIp.count(changed.ip)) {
            *error = QStringLiteral("address %1 is taken").arg(Ipv4Text(changed.ip));
            return false;
        }
        // Extracting the node changes its key while the device stays where it is in memory, so the
        // pointers in the other maps remain valid.
        auto node = m_byIp.extract(device->m_spec.ip);
        node.key() = changed.ip;
        m_byIp.insert(std::move(node));
    }
    if (attribute == Attribute::Mac && changed.mac != device->m_spec.mac) {
        if (m_byMac.count(MacKey(changed.mac))) {
            *error = QStringLiteral("MAC address %1 is taken").arg(MacText(changed.mac));
            return false;
        }
        m_byMac.erase(MacKey(device->m_spec.mac));
        m_byMac[MacKey(changed.mac)] = device;
    }
    // Stored last, because the steps above need the old addresses to find the old entries.
    device->m_spec = changed;
    return true;
}

} // namespace apsim
