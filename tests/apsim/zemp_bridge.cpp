/*
 * Lets the simulated devices answer ZEMP through one ZempResponder each. Handle picks the devices
 * by the target MAC address and HandleFor passes the datagram to the device's responder, sends the
 * reply and then carries changes back. Values flow both ways: PeerOf replaces a responder whose
 * settings no longer match the device, and TakeChanges writes to the device what a ZEMP set
 * changed in the responder.
 */
#include "tests/apsim/zemp_bridge.h"

#include "tests/zemp_responder/zemp_responder.h"

namespace apsim {

namespace {

// Where a ZEMP header carries the target MAC address, and its length.
constexpr int kHeaderLength = 36;
// Bytes 28 to 33, inside the 36 that Handle checks for, so the address is always read whole.
constexpr int kTargetMacOffset = 28;
constexpr int kBridgeMacLength = 6;

ZempDeviceSettings SettingsOf(const SimDevice &device, std::chrono::milliseconds rebootSilence)
{
    const DeviceSpec &spec = device.Spec();
    ZempDeviceSettings settings;
    settings.mac = MacText(spec.mac);
    settings.ipAddress = Ipv4Text(spec.ip);
    settings.netmask = Ipv4Text(spec.mask);
    settings.gateway = Ipv4Text(spec.gateway);
    settings.description = spec.description;
    settings.modelName = device.Model().ModelName();
    settings.firmwareVersion = spec.firmware;
    settings.location = spec.location;
    settings.password = spec.zempPassword;
    settings.securityLevel = spec.zempLevel;
    settings.rebootMs = static_cast<int>(rebootSilence.count());
    return settings;
}

// Decides whether a responder is out of date. A setting added to SettingsOf must be compared here
// too, or a change to it would not reach the responder.
bool SameSettings(const ZempDeviceSettings &a, const ZempDeviceSettings &b)
{
    return a.mac == b.mac && a.ipAddress == b.ipAddress && a.netmask == b.netmask
           && a.gateway == b.gateway && a.description == b.description
           && a.modelName == b.modelName && a.firmwareVersion == b.firmwareVersion
           && a.location == b.location && a.password == b.password
           && a.securityLevel == b.securityLevel && a.rebootMs == b.rebootMs;
}

} // namespace

ZempBridge::ZempBridge(DeviceRegistry &registry, std::chrono::milliseconds rebootSilence)
    : m_registry(registry), m_rebootSilence(rebootSilence)
{
}

ZempBridge::~ZempBridge() = default;

// The responder holds its own copy of the device's values and has no setter,
// so a device whose values changed (SNMP set, control channel) gets a new one.
ZempBridge::Peer &ZempBridge::PeerOf(SimDevice &device)
{
    // A device seen for the first time gets an empty entry, whose missing responder leads to the
    // creation below.
    Peer &peer = m_peers[&device];
    const ZempDeviceSettings settings = SettingsOf(device, m_rebootSilence);
    if (!peer.responder || !SameSettings(peer.responder->Settings(), settings)) {
        peer.responder = std::make_unique<ZempResponder>(settings);
        peer.reboots = 0;
    }
    return peer;
}

void ZempBridge::Handle(const QByteArray &datagram, const SendReply &send)
{
    // Counts each datagram, also those that are too short or meant for an unknown MAC address.
    ++m_counters.received;
    if (datagram.size() < kHeaderLength)
        return;
    const QByteArray target = datagram.mid(kTargetMacOffset, kBridgeMacLength);
    if (target == QByteArray(kBridgeMacLength, '\xFF')) {
        for (SimDevice *device : m_registry.All())
            HandleFor(*device, datagram, send);
    } else if (SimDevice *device = m_registry.FindMac(target)) {
        HandleFor(*device, datagram, send);
    }
}

void ZempBridge::HandleFor(SimDevice &device, const QByteArray &datagram, const SendReply &send)
{
    // While a device is silent, the datagram does not reach its responder, so it neither replies
    // nor takes on changes.
    if (!device.Answering(SimClock::now()))
        return;
    Peer &peer = PeerOf(device);
    const QByteArray reply = peer.responder->HandleDatagram(datagram);
    if (!reply.isEmpty()) {
        ++m_counters.answered;
        ++device.Counters().zempRequests;
        // Sent before TakeChanges, so the callback still sees the device at the address it had
        // when the request came in.
        send(device, reply);
    }
    TakeChanges(device, peer);
}

// A set over ZEMP changes the responder's address values; the device takes
// them (and moves to its new address). A reboot silences the whole device.
void ZempBridge::TakeChanges(SimDevice &device, Peer &peer)
{
    const ZempDeviceSettings &now = peer.responder->Settings();
    QString error;
    device.SetAttribute(Attribute::Mask, now.netmask, &error);
    device.SetAttribute(Attribute::Gateway, now.gateway, &error);
    if (now.ipAddress != Ipv4Text(device.Spec().ip))
        device.SetAttribute(Attribute::Ip, now.ipAddress, &error);
    // Compared with the count last seen, so one reboot request silences the device once: when the
    // count goes from 0 to 1, the 1 is stored and the next datagram finds no difference.
    if (peer.responder->RebootCount() != peer.reboots) {
        peer.reboots = peer.responder->RebootCount();
        device.Reboot(m_rebootSilence);
    }
}

// Entries are keyed by the device's pointer, so an entry must not outlive its device.
void ZempBridge::Forget(const SimDevice *device)
{
    m_peers.erase(device);
}

} // namespace apsim
