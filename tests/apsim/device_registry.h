#pragma once

#include "tests/apsim/model_catalog.h"
#include "tests/apsim/sim_device.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace apsim {

// An IPv4 network the simulator's devices live in, with the gateway generated
// devices get.
struct DeviceNetwork
{
    quint32 base = 0x7F000000;      // 127.0.0.0
    quint32 mask = 0xFF000000;      // 255.0.0.0
    quint32 gateway = 0x7F000001;   // 127.0.0.1

    bool Contains(quint32 ip) const { return (ip & mask) == base; }
};

// Loopback: devices may always live there.
inline constexpr DeviceNetwork kLoopbackNetwork{};

// The simulated devices, found by IPv4 address (SNMP) and by MAC address
// (ZEMP). Owns them.
class DeviceRegistry
{
public:
    explicit DeviceRegistry(const ModelCatalog &catalog) : m_catalog(catalog) {}

    // A network besides loopback that generated devices may be given
    // addresses in (a private network on an interface of this host).
    void SetNetwork(const DeviceNetwork &network) { m_network = network; }
    const DeviceNetwork &Network() const { return m_network; }

    // Adds a device; its model must be in the catalog and its address and MAC
    // address must be free.
    SimDevice *Add(DeviceSpec spec, QString *error);
    bool Remove(quint32 ip);

    SimDevice *Find(quint32 ip) const;
    SimDevice *FindMac(const QByteArray &mac) const;
    int Count() const { return static_cast<int>(m_byIp.size()); }
    // Every device in the order they were added.
    std::vector<SimDevice *> All() const;

    // The spec of a new device: the model's defaults, the first free address
    // at or after `from` (last byte 1 to 254) in the network of `from`
    // (loopback or the one of SetNetwork), and a fresh MAC address.
    bool Defaults(const QString &model, quint32 from, DeviceSpec *spec, QString *error);

    // Called by a device whose address or MAC address changes.
    bool ChangeKey(SimDevice *device, Attribute attribute, const QString &text, QString *error);

private:
    QByteArray NextMac();

    const ModelCatalog &m_catalog;
    DeviceNetwork m_network;
    std::unordered_map<quint32, std::unique_ptr<SimDevice>> m_byIp;
    std::unordered_map<std::string, SimDevice *> m_byMac;
    std::map<quint64, SimDevice *> m_bySerial;
    std::unordered_map<const SimDevice *, quint64> m_serialOf;
    quint64 m_nextSerial = 1;
    quint32 m_nextMac = 1;
};

} // namespace apsim
