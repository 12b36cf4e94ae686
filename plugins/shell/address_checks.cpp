#include "plugins/shell/address_checks.h"

#include "common/ipv4_address.h"
#include "common/snmp/local_interfaces.h"

#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QPair>

#include <cstring>

#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using PluginPages::kNoAddress;

quint32 Ipv4(const QString &text)
{
    quint32 value = 0;
    return ParseIpv4(text, Ipv4Syntax::Resolver, &value) ? value : 0;
}

// An Ethernet adapter: its IPv4 addresses with their masks, in the system's
// order, and its default gateway ("" when it has none).
struct EthernetAdapter
{
    QString name;
    QList<QPair<QString, QString>> addresses;
    QString gateway;
};

// The interface's hardware type, asked of this network namespace (sysfs may
// show another one's).
bool IsEthernet(const QByteArray &name)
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
QHash<QString, QString> DefaultGateways()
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

QString Dotted(const sockaddr *address)
{
    if (!address || address->sa_family != AF_INET)
        return QString();
    return QHostAddress(ntohl(reinterpret_cast<const sockaddr_in *>(address)->sin_addr.s_addr)).toString();
}

// The Ethernet adapters in the system's order.
QList<EthernetAdapter> EthernetAdapters()
{
    QList<EthernetAdapter> adapters;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return adapters;
    const QHash<QString, QString> gateways = DefaultGateways();
    for (const ifaddrs *item = list; item; item = item->ifa_next) {
        if (!item->ifa_addr || item->ifa_addr->sa_family != AF_INET)
            continue;
        const QString name = QString::fromLocal8Bit(item->ifa_name);
        auto it = std::find_if(adapters.begin(), adapters.end(),
                               [&](const EthernetAdapter &a) { return a.name == name; });
        if (it == adapters.end()) {
            if (!IsEthernet(QByteArray(item->ifa_name)))
                continue;
            adapters.append({name, {}, gateways.value(name)});
            it = adapters.end() - 1;
        }
        it->addresses.append({Dotted(item->ifa_addr), Dotted(item->ifa_netmask)});
    }
    freeifaddrs(list);
    return adapters;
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
    QString lastFirst;
    for (const EthernetAdapter &adapter : EthernetAdapters()) {
        if (adapter.addresses.isEmpty())
            continue;
        const auto &[first, firstMask] = adapter.addresses.first();
        lastFirst = first;
        const quint32 gateway = Ipv4(adapter.gateway);
        const bool hasGateway = !adapter.gateway.isEmpty();
        if ((Ipv4(first) & Ipv4(firstMask)) != (gateway & Ipv4(firstMask)) && hasGateway) {
            // Another address of the adapter may be the one in the
            // gateway's network.
            for (const auto &[address, mask] : adapter.addresses.mid(1)) {
                if ((Ipv4(address) & Ipv4(mask)) == (gateway & Ipv4(mask)))
                    return address;
            }
        } else if (hasGateway && adapter.gateway != QLatin1String(kNoAddress)) {
            return first;
        }
    }
    return lastFirst;
}

} // namespace PluginPages
