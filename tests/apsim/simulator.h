#pragma once

#include "tests/apsim/device_actions.h"
#include "tests/apsim/device_registry.h"
#include "tests/apsim/snmp_responder.h"
#include "tests/apsim/trap_builder.h"
#include "tests/apsim/udp_endpoint.h"
#include "tests/apsim/zemp_bridge.h"

#include <QObject>

#include <chrono>
#include <memory>

class QSocketNotifier;

namespace apsim {

struct SimulatorSettings
{
    quint16 snmpPort = 161;             // 0: a free port
    bool zemp = true;
    quint16 zempPort = 64512;
    std::chrono::milliseconds rebootSilence{5000};
    quint32 firstAddress = 0x7F010001;  // 127.1.0.1
    // Besides loopback, the network devices may live in and traps may go to.
    DeviceNetwork network;
    quint16 ftpPort = 21;                        // where devices fetch files from
    std::chrono::milliseconds flashTime{1000};   // how long flashing a firmware takes
};

// Counts of datagrams that reached no device.
struct DeliveryCounters
{
    quint64 noDevice = 0;   // SNMP datagram to an address without a device
    quint64 silent = 0;     // SNMP datagram to a device that is down or rebooting
    quint64 traps = 0;      // traps sent
};

// The simulator: the devices, the SNMP and ZEMP sockets on the Qt event loop,
// and the operations of the control channel.
class Simulator : public QObject
{
    Q_OBJECT

public:
    Simulator(const ModelCatalog &catalog, SimulatorSettings settings);
    ~Simulator() override;

    // Opens the sockets; false with the reason in *error.
    bool Start(QString *error);

    const SimulatorSettings &Settings() const { return m_settings; }
    quint16 SnmpPort() const { return m_snmp.Port(); }
    quint16 ZempPort() const { return m_zemp ? m_zemp->Port() : 0; }
    const ModelCatalog &Catalog() const { return m_catalog; }
    DeviceRegistry &Devices() { return m_registry; }

    SimDevice *AddDevice(DeviceSpec spec, QString *error);
    bool RemoveDevice(quint32 ip);
    bool SendTrap(SimDevice &device, const TrapRequest &request, QString *error);

    SnmpCounters &Snmp() { return m_responder.Counters(); }
    ZempCounters &Zemp() { return m_bridge.Counters(); }
    DeliveryCounters &Delivery() { return m_delivery; }
    quint64 SendFailures() const;

private:
    void ReadSnmp();
    void ReadZemp();

    const ModelCatalog &m_catalog;
    SimulatorSettings m_settings;
    DeviceRegistry m_registry;
    SnmpResponder m_responder;
    ZempBridge m_bridge;
    DeviceActions m_actions;
    UdpEndpoint m_snmp;
    std::unique_ptr<UdpEndpoint> m_zemp;
    std::unique_ptr<QSocketNotifier> m_snmpNotifier;
    std::unique_ptr<QSocketNotifier> m_zempNotifier;
    std::vector<Datagram> m_batch;
    DeliveryCounters m_delivery;
};

} // namespace apsim
