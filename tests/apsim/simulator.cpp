/*
 * Connects the UDP sockets to the simulated devices inside the Qt event loop. An SNMP datagram is
 * matched to a device by its destination address, answered by the responder, and the reply leaves
 * from that same address; actions the request triggered can hold the reply back, drop it or run
 * after it. ZEMP requests go to the bridge, which names the device behind each reply. Start opens
 * the sockets and has to succeed before requests are read, while AddDevice and RemoveDevice keep
 * the registry and the other parts in step.
 */
#include "tests/apsim/simulator.h"

#include <QSocketNotifier>
#include <QTimer>

namespace apsim {

namespace {

// Batches read per wake-up before the event loop gets a turn (the control
// channel stays responsive under load).
constexpr int kBatchesPerWakeup = 16;

} // namespace

// The callback sends replies that an action held back. It flushes itself because it may run
// outside the read loop that otherwise does so.
Simulator::Simulator(const ModelCatalog &catalog, SimulatorSettings settings)
    : m_catalog(catalog), m_settings(settings), m_registry(catalog),
      m_bridge(m_registry, settings.rebootSilence),
      m_actions({settings.ftpPort, settings.flashTime, settings.rebootSilence},
                [this](const ReplyRoute &route, const QByteArray &reply) {
                    m_snmp.Queue(route.from, route.to, route.port, reply);
                    m_snmp.Flush();
                })
{
    m_registry.SetNetwork(m_settings.network);
}

Simulator::~Simulator() = default;

// The caller must pass a non-null error, since failures rewrite its text to include the port.
bool Simulator::Start(QString *error)
{
    if (!m_snmp.Open(m_settings.snmpPort, false, error)) {
        *error = QStringLiteral("SNMP port %1: %2").arg(m_settings.snmpPort).arg(*error);
        return false;
    }
    m_snmpNotifier = std::make_unique<QSocketNotifier>(m_snmp.Fd(), QSocketNotifier::Read);
    connect(m_snmpNotifier.get(), &QSocketNotifier::activated, this, &Simulator::ReadSnmp);
    if (m_settings.zemp) {
        m_zemp = std::make_unique<UdpEndpoint>();
        if (!m_zemp->Open(m_settings.zempPort, true, error)) {
            *error = QStringLiteral("ZEMP port %1: %2").arg(m_settings.zempPort).arg(*error);
            return false;
        }
        m_zempNotifier = std::make_unique<QSocketNotifier>(m_zemp->Fd(), QSocketNotifier::Read);
        connect(m_zempNotifier.get(), &QSocketNotifier::activated, this, &Simulator::ReadZemp);
    }
    return true;
}

SimDevice *Simulator::AddDevice(DeviceSpec spec, QString *error)
{
    SimDevice *device = m_registry.Add(std::move(spec), error);
    if (!device)
        return nullptr;
    // A device the responder cannot add a user for is taken out of the registry again, so a failed
    // call leaves no half-added device behind.
    if (!m_responder.AddUser(*device, error)) {
        m_registry.Remove(device->Spec().ip);
        return nullptr;
    }
    return device;
}

bool Simulator::RemoveDevice(quint32 ip)
{
    SimDevice *device = m_registry.Find(ip);
    if (!device)
        return false;
    // The parts that are handed the device pointer let go of it first; the registry entry goes
    // last, while the pointer is still good for these calls.
    m_responder.RemoveUser(*device);
    m_bridge.Forget(device);
    m_actions.Forget(device);
    return m_registry.Remove(ip);
}

bool Simulator::SendTrap(SimDevice &device, const TrapRequest &request, QString *error)
{
    QByteArray message;
    if (!BuildTrap(device, request, m_responder, &message, error))
        return false;
    // Traps leave from the device's address and the agent's port, as they
    // would from the access point.
    m_snmp.Queue(device.Spec().ip, request.manager, request.port, message);
    m_snmp.Flush();
    // Counts traps handed to the socket; sends that fail are reported separately by SendFailures.
    ++m_delivery.traps;
    ++device.Counters().traps;
    return true;
}

quint64 Simulator::SendFailures() const
{
    return m_snmp.SendFailures() + (m_zemp ? m_zemp->SendFailures() : 0);
}

void Simulator::ReadSnmp()
{
    // Datagrams beyond these batches stay in the socket, and the notifier fires again for them
    // after other events had their turn.
    for (int round = 0; round < kBatchesPerWakeup; ++round) {
        if (m_snmp.Receive(&m_batch) == 0)
            break;
        const auto now = SimClock::now();
        for (const Datagram &datagram : m_batch) {
            SimDevice *device = m_registry.Find(datagram.to);
            if (!device) {
                ++m_delivery.noDevice;
                continue;
            }
            // The order matters: a device that is down or rebooting does not use up one of its
            // remaining answers.
            if (!device->Answering(now) || !device->SpendAnswer()) {
                ++m_delivery.silent;
                continue;
            }
            QByteArray reply;
            if (!m_responder.Handle(*device, datagram.data, datagram.length, &reply))
                continue;
            const std::vector<TriggeredAction> actions = m_responder.TakeTriggered();
            const ReplyRoute route{datagram.to, datagram.from, datagram.fromPort};
            // When Run returns true, nothing is sent here; it was given the route and both the
            // normal and the failure reply to finish the exchange itself.
            if (!actions.empty()
                && m_actions.Run(*device, actions, route, reply, m_responder.TakeFailureReply()))
                continue;
            // Only requests without actions are delayed. The lambda copies the route and reply
            // because the batch is reused by the next Receive, and it holds no device pointer, so
            // the device may be removed meanwhile.
            if (device->ReplyDelay() > 0 && actions.empty()) {
                QTimer::singleShot(device->ReplyDelay(), this, [this, route, reply] {
                    m_snmp.Queue(route.from, route.to, route.port, reply);
                    m_snmp.Flush();
                });
                continue;
            }
            // Here the reply is dropped on purpose, but the actions still run.
            if (!actions.empty() && DeviceActions::RebootsSilently(*device, actions)) {
                m_actions.AfterReply(*device, actions);
                continue;
            }
            m_snmp.Queue(datagram.to, datagram.from, datagram.fromPort, std::move(reply));
            if (!actions.empty()) {
                // The reply leaves before the device reboots.
                m_snmp.Flush();
                m_actions.AfterReply(*device, actions);
            }
        }
        // Ordinary replies of a batch are queued and sent together.
        m_snmp.Flush();
    }
}

void Simulator::ReadZemp()
{
    for (int round = 0; round < kBatchesPerWakeup; ++round) {
        if (m_zemp->Receive(&m_batch) == 0)
            break;
        for (const Datagram &datagram : m_batch) {
            const QByteArray request(reinterpret_cast<const char *>(datagram.data),
                                     static_cast<int>(datagram.length));
            // The bridge gets only the request, not its destination address, and calls back with
            // the device that replies, so the reply can leave from that device's own address.
            m_bridge.Handle(request, [&](SimDevice &device, const QByteArray &reply) {
                m_zemp->Queue(device.Spec().ip, datagram.from, datagram.fromPort, reply);
            });
        }
        m_zemp->Flush();
    }
}

} // namespace apsim
