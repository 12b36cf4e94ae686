#include "plugins/shell/address_checks.h"

#include "common/snmp/local_interfaces.h"

#include <QHostAddress>
#include <QStringList>

namespace {

constexpr int kOctets = 4;
constexpr int kLoopbackOctet = 127;
constexpr int kLastUnicastFirstOctet = 223;
constexpr int kBroadcastHost = 255;
constexpr char kNoAddress[] = "0.0.0.0";

// The octets of a dotted text; false unless there are four decimal parts of
// at most three digits.
bool ParseOctets(const QString &text, int octets[kOctets])
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != kOctets)
        return false;
    for (int i = 0; i < kOctets; ++i) {
        const QString &part = parts[i];
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (const QChar c : part) {
            if (!c.isDigit())
                return false;
        }
        octets[i] = part.toInt();
    }
    return true;
}

quint32 Ipv4(const QString &text)
{
    bool ok = false;
    const quint32 value = QHostAddress(text).toIPv4Address(&ok);
    return ok ? value : 0;
}

} // namespace

namespace PluginPages {

bool IsValidIpAddress(const QString &text)
{
    const qsizetype firstDot = text.indexOf(QLatin1Char('.'));
    if (text.count(QLatin1Char('.')) != 3 || firstDot <= 0 || firstDot == text.size() - 1)
        return false;
    int o[kOctets];
    if (!ParseOctets(text, o))
        return false;
    return o[0] >= 1 && o[0] <= kLastUnicastFirstOctet && o[0] != kLoopbackOctet && o[1] <= 255
           && o[2] <= 255 && o[3] >= 1 && o[3] < kBroadcastHost;
}

bool IsValidSubnetMask(const QString &text)
{
    int o[kOctets];
    if (!ParseOctets(text, o) || o[0] < 1)
        return false;
    quint32 bits = 0;
    for (const int octet : o) {
        if (octet > 255 || octet == 1)
            return false;
        bits = (bits << 8) | quint32(octet);
    }
    // Ones from the top, then zeros, and at least one zero.
    const quint32 zeros = ~bits;
    return zeros != 0 && (zeros & (zeros + 1)) == 0;
}

bool SelectLocalServerIpFor(QString *out, const QString &deviceAddress, const QString &deviceMask)
{
    const quint32 mask = Ipv4(deviceMask);
    const quint32 network = Ipv4(deviceAddress) & mask;
    QString fallback;
    for (const LocalInterface &local : GetLocalInterfaces()) {
        if (mask != 0 && (Ipv4(local.address) & mask) == network) {
            *out = local.address;
            return *out != QLatin1String(kNoAddress);
        }
        if (fallback.isEmpty() && local.up && !local.loopback)
            fallback = local.address;
    }
    *out = fallback;
    return !fallback.isEmpty() && fallback != QLatin1String(kNoAddress);
}

} // namespace PluginPages
