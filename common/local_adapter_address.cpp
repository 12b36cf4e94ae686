#include "common/local_adapter_address.h"

#include "common/ipv4_address.h"

#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>

#include <algorithm>
#include <cstring>

#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr char kLocalAdapterNoAddress[] = "0.0.0.0";

quint32 LocalAdapterIpv4(const QString &text)
{
    quint32 value = 0;
    return ParseIpv4(text, Ipv4Syntax::Resolver, &value) ? value : 0;
}

// An Ethernet adapter: its IPv4 addresses with their masks, in the system's
// order, and its default gateway ("" when it has none).
struct LocalEthernetAdapter
{
    QString name;
    QList<QPair<QString, QString>> addresses;
    QString gateway;
};

// The interface's hardware type, asked of this network namespace (sysfs may
// show another one's).
bool IsLocalEthernet(const QByteArray &name)
{
    const int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, name.constData(), IFNAMSIZ - 1);
    const bool ethernet = ioctl(sock, SIOCGIFHWADDR, &request) == 0 && request.ifr_hwaddr.sa_family == ARPHRD_ETHER;
    close(sock);
    return ethernet;
}

// The default route's gateway of each interface (/proc/net/route: the
// destination and gateway columns are addresses in network order, in hex).
QHash<QString, QString> LocalDefaultGateways()
{
    QHash<QString, QString> gateways;
    QFile routes(QStringLiteral("/proc/net/route"));
    if (!routes.open(QIODevice::ReadOnly | QIODevice::Text))
        return gateways;
    routes.readLine();
    while (!routes.atEnd()) {
        const QList<QByteArray> fields = routes.readLine().simplified().split(' ');
        if (fields.size() < 3 || fields[1] != "00000000" || gateways.contains(QString::fromLatin1(fields[0])))
            continue;
        bool ok = false;
        const quint32 gateway = fields[2].toUInt(&ok, 16);
        if (ok)
            gateways.insert(QString::fromLatin1(fields[0]), QHostAddress(ntohl(gateway)).toString());
    }
    return gateways;
}

QString LocalAdapterDotted(const sockaddr *address)
{
    if (!address || address->sa_family != AF_INET)
        return QString();
    return QHostAddress(ntohl(reinterpret_cast<const sockaddr_in *>(address)->sin_addr.s_addr)).toString();
}

// The Ethernet adapters in the system's order.
QList<LocalEthernetAdapter> LocalEthernetAdapters()
{
    QList<LocalEthernetAdapter> adapters;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return adapters;
    const QHash<QString, QString> gateways = LocalDefaultGateways();
    for (const ifaddrs *item = list; item; item = item->ifa_next) {
        if (!item->ifa_addr || item->ifa_addr->sa_family != AF_INET)
            continue;
        const QString name = QString::fromLocal8Bit(item->ifa_name);
        auto it = std::find_if(adapters.begin(), adapters.end(),
                               [&](const LocalEthernetAdapter &a) { return a.name == name; });
        if (it == adapters.end()) {
            if (!IsLocalEthernet(QByteArray(item->ifa_name)))
                continue;
            adapters.append({name, {}, gateways.value(name)});
            it = adapters.end() - 1;
        }
        it->addresses.append({LocalAdapterDotted(item->ifa_addr), LocalAdapterDotted(item->ifa_netmask)});
    }
    freeifaddrs(list);
    return adapters;
}

} // namespace

QString SelectLocalAdapterAddress()
{
    QString lastFirst;
    for (const LocalEthernetAdapter &adapter : LocalEthernetAdapters()) {
        if (adapter.addresses.isEmpty())
            continue;
        const auto &[first, firstMask] = adapter.addresses.first();
        lastFirst = first;
        const quint32 gateway = LocalAdapterIpv4(adapter.gateway);
        const bool hasGateway = !adapter.gateway.isEmpty();
        if ((LocalAdapterIpv4(first) & LocalAdapterIpv4(firstMask)) != (gateway & LocalAdapterIpv4(firstMask)) && hasGateway) {
            // Another address of the adapter may be the one in the
            // gateway's network.
            for (const auto &[address, mask] : adapter.addresses.mid(1)) {
                if ((LocalAdapterIpv4(address) & LocalAdapterIpv4(mask)) == (gateway & LocalAdapterIpv4(mask)))
                    return address;
            }
        } else if (hasGateway && adapter.gateway != QLatin1String(kLocalAdapterNoAddress)) {
            return first;
        }
    }
    return lastFirst;
}
