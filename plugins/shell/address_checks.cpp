#include "plugins/shell/address_checks.h"

#include "common/ipv4_address.h"
#include "common/snmp/local_interfaces.h"

namespace {

constexpr char kNoAddress[] = "0.0.0.0";

quint32 Ipv4(const QString &text)
{
    quint32 value = 0;
    return ParseIpv4(text, Ipv4Syntax::Resolver, &value) ? value : 0;
}

} // namespace

namespace PluginPages {

bool IsValidIpAddress(const QString &text)
{
    return IsIpv4HostAddress(text, Ipv4Syntax::Strict);
}

bool IsValidSubnetMask(const QString &text)
{
    return IsIpv4SubnetMask(text, Ipv4Syntax::Strict, Ipv4MaskRule::Contiguous);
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
