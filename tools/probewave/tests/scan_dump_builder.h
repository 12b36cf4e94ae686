#pragma once

#include <QByteArray>
#include <QList>

#include <array>
#include <optional>

// Builds nl80211 scan-dump messages with libnl's message builders, as the
// kernel sends them.
struct BssSpec
{
    std::array<quint8, 6> bssid{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::optional<quint32> frequencyMhz = 2437;
    quint16 capability = 0x0001;   // ESS
    qint32 signalMbm = -5000;
    QByteArray elements;           // information elements, raw

    // Elements: an SSID element, then the others appended.
    BssSpec &Ssid(const QByteArray &ssid);
    BssSpec &Element(quint8 id, const QByteArray &body);
    BssSpec &Rates(const QList<quint8> &rates);   // element 1
};

namespace ScanDump {

constexpr quint16 kFamily = 0x1c;   // what the kernel often gives nl80211

// One NL80211_CMD_NEW_SCAN_RESULTS message of a dump.
QByteArray BssMessage(const BssSpec &spec);
QByteArray DoneMessage();
// The event that a scan's results are ready (no BSS).
QByteArray ResultsReadyEvent(quint32 ifindex);

} // namespace ScanDump
