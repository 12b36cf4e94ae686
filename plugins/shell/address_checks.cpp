/*
 * Checks addresses for the settings pages and picks the workstation address that a device can
 * reach. The validity checks hand over to shared helpers; the choice first looks for a local
 * interface in the device's network and falls back on the adapter choice.
 */
#include "plugins/shell/address_checks.h"

#include "common/ipv4_address.h"
#include "common/local_adapter_address.h"
#include "common/snmp/local_interfaces.h"

namespace {

using PluginPages::kNoAddress;

// Text that does not parse gives 0, the same number as 0.0.0.0.
quint32 Ipv4(const QString &text)
{
    quint32 value = 0;
    return ParseIpv4(text, Ipv4Syntax::Resolver, &value) ? value : 0;
}

} // namespace

namespace PluginPages {

bool IsValidIpAddress(const QString &text)
{
    return IsPageHostAddress(text);
}

bool IsValidSubnetMask(const QString &text)
{
    return IsPageSubnetMask(text);
}

bool SelectLocalServerIpFor(QString *out, const QString &deviceAddress, const QString &deviceMask,
                            InterfaceChoice which)
{
    // An interface in the device's network, the last (or first) of several;
    // else the choice over the Ethernet adapters.
    const quint32 deviceNetwork = Ipv4(deviceAddress) & Ipv4(deviceMask);
    QString choice;
    for (const LocalInterface &local : GetLocalInterfaces()) {
        if ((Ipv4(local.address) & Ipv4(local.netmask)) != deviceNetwork)
            continue;
        choice = local.address;
        if (which == InterfaceChoice::First)
            break;
    }
    if (choice.isEmpty())
        choice = SelectLocalAdapterAddress();
    if (choice.isEmpty() || choice == QLatin1String(kNoAddress))
        return false;
    *out = choice;
    return true;
}

QString SelectLocalAdapterAddress()
{
    // The leading :: is needed: without it the function would call itself.
    return ::SelectLocalAdapterAddress();
}

} // namespace PluginPages
