/*
 * Picks a workstation address by comparing each adapter's networks with its gateway. Adapters are
 * tried in list order and the first match ends the search; until then lastFirst remembers the
 * newest fallback, so a list that could not be read ends as an empty text.
 */
#include "common/local_adapter_address.h"

#include "common/ethernet_adapters_p.h"
#include "common/ipv4_address.h"

namespace {

constexpr char kLocalAdapterNoAddress[] = "0.0.0.0";

quint32 LocalAdapterIpv4(const QString &text)
{
    quint32 value = 0;
    return ParseIpv4(text, Ipv4Syntax::Resolver, &value) ? value : 0;
}

} // namespace

QString SelectLocalAdapterAddress()
{
    QString lastFirst;
    QList<EthernetAdapter> adapters;
    EthernetInterfaces::Append(&adapters, EthernetInterfaces::Wireless::Included);
    for (const EthernetAdapter &adapter : std::as_const(adapters)) {
        if (adapter.addresses.isEmpty())
            continue;
        const auto &[first, firstMask] = adapter.addresses.first();
        lastFirst = first;
        const quint32 gateway = LocalAdapterIpv4(adapter.defaultGateway);
        const bool hasGateway = !adapter.defaultGateway.isEmpty();
        if ((LocalAdapterIpv4(first) & LocalAdapterIpv4(firstMask)) != (gateway & LocalAdapterIpv4(firstMask)) && hasGateway) {
            // Another address of the adapter may be the one in the
            // gateway's network.
            for (const auto &[address, mask] : adapter.addresses.mid(1)) {
                if ((LocalAdapterIpv4(address) & LocalAdapterIpv4(mask)) == (gateway & LocalAdapterIpv4(mask)))
                    return address;
            }
        } else if (hasGateway && adapter.defaultGateway != QLatin1String(kLocalAdapterNoAddress)) {
            return first;
        }
    }
    return lastFirst;
}
