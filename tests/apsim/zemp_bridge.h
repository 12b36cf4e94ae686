#pragma once

#include "tests/apsim/device_registry.h"

#include <QByteArray>

#include <chrono>
#include <functional>
#include <memory>
#include <unordered_map>

class ZempResponder;

namespace apsim {

struct ZempCounters
{
    quint64 received = 0;   // datagrams on the ZEMP port
    quint64 answered = 0;   // replies (one per answering device)
};

// The ZEMP side of the simulated devices: hands each datagram to the ZEMP
// responder of every device it concerns (all devices for a discovery to the
// broadcast MAC, else the device with the target MAC) and carries changes
// both ways: the device's values go into its responder before a request, an
// address set over ZEMP moves the device, a reboot over ZEMP silences it.
class ZempBridge
{
public:
    using SendReply = std::function<void(SimDevice &device, const QByteArray &reply)>;

    ZempBridge(DeviceRegistry &registry, std::chrono::milliseconds rebootSilence);
    ~ZempBridge();

    void Handle(const QByteArray &datagram, const SendReply &send);
    // Drops the responder of a device that is removed.
    void Forget(const SimDevice *device);

    ZempCounters &Counters() { return m_counters; }

private:
    struct Peer
    {
        std::unique_ptr<ZempResponder> responder;
        int reboots = 0;
    };

    Peer &PeerOf(SimDevice &device);
    void HandleFor(SimDevice &device, const QByteArray &datagram, const SendReply &send);
    void TakeChanges(SimDevice &device, Peer &peer);

    DeviceRegistry &m_registry;
    std::chrono::milliseconds m_rebootSilence;
    std::unordered_map<const SimDevice *, Peer> m_peers;
    ZempCounters m_counters;
};

} // namespace apsim
