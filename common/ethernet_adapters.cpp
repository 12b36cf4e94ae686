#include "common/ethernet_adapters_p.h"

#include <QFile>
#include <QHash>
#include <QHostAddress>

#include <algorithm>
#include <cstring>

#include <ifaddrs.h>
// The C library's interface header before the kernel's, which then leave
// out what it already defines.
#include <net/if.h>
#include <net/if_arp.h>
#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <linux/wireless.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A datagram socket for the interface questions; asked of this network
// namespace's own stack (sysfs may show another namespace's interfaces).
class InterfaceQuestions
{
public:
    InterfaceQuestions() : m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~InterfaceQuestions()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    InterfaceQuestions(const InterfaceQuestions &) = delete;
    InterfaceQuestions &operator=(const InterfaceQuestions &) = delete;

    bool IsEthernet(const QByteArray &name) const
    {
        ifreq request = Request(name);
        return m_fd >= 0 && ::ioctl(m_fd, SIOCGIFHWADDR, &request) == 0
               && request.ifr_hwaddr.sa_family == ARPHRD_ETHER;
    }

    // A wireless interface answers the wireless extensions' name question.
    bool IsWireless(const QByteArray &name) const
    {
        iwreq request{};
        std::strncpy(request.ifr_name, name.constData(), IFNAMSIZ - 1);
        return m_fd >= 0 && ::ioctl(m_fd, SIOCGIWNAME, &request) == 0;
    }

    // The driver's name (ethtool's driver information); "" when the
    // interface gives none.
    QString Driver(const QByteArray &name) const
    {
        ethtool_drvinfo info{};
        info.cmd = ETHTOOL_GDRVINFO;
        ifreq request = Request(name);
        request.ifr_data = reinterpret_cast<char *>(&info);
        if (m_fd < 0 || ::ioctl(m_fd, SIOCETHTOOL, &request) != 0)
            return QString();
        return QString::fromLocal8Bit(info.driver, int(qstrnlen(info.driver, sizeof info.driver)));
    }

private:
    static ifreq Request(const QByteArray &name)
    {
        ifreq request{};
        std::strncpy(request.ifr_name, name.constData(), IFNAMSIZ - 1);
        return request;
    }

    int m_fd;
};

// The default route's gateway of each interface, the first such route of
// each: /proc/net/route (this namespace's table) holds destination, gateway
// and mask as hexadecimal addresses in network order. A route to 0.0.0.0
// with a mask of its own (0.0.0.0/1, as tunnels add) is no default route.
QHash<QString, QString> DefaultGateways()
{
    constexpr int kDestination = 1;
    constexpr int kGateway = 2;
    constexpr int kMask = 7;
    QHash<QString, QString> gateways;
    QFile routes(QStringLiteral("/proc/net/route"));
    if (!routes.open(QIODevice::ReadOnly | QIODevice::Text))
        return gateways;
    routes.readLine();
    while (!routes.atEnd()) {
        const QList<QByteArray> fields = routes.readLine().simplified().split(' ');
        if (fields.size() <= kMask || fields[kDestination] != "00000000" || fields[kMask] != "00000000")
            continue;
        const QString name = QString::fromLocal8Bit(fields[0]);
        bool ok = false;
        const quint32 gateway = fields[kGateway].toUInt(&ok, 16);
        if (ok && !gateways.contains(name))
            gateways.insert(name, QHostAddress(ntohl(gateway)).toString());
    }
    return gateways;
}

QString DottedIpv4(const sockaddr *address)
{
    if (!address || address->sa_family != AF_INET)
        return QString();
    return QHostAddress(ntohl(reinterpret_cast<const sockaddr_in *>(address)->sin_addr.s_addr)).toString();
}

} // namespace

namespace EthernetInterfaces {

bool Append(QList<EthernetAdapter> *adapters, Wireless wireless)
{
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    const InterfaceQuestions ask;
    const QHash<QString, QString> gateways = DefaultGateways();
    QList<EthernetAdapter> found;
    // Every interface has one link-layer entry, in the system's order; its
    // IPv4 addresses follow in entries of their own.
    for (const ifaddrs *item = list; item; item = item->ifa_next) {
        if (!item->ifa_addr || item->ifa_addr->sa_family != AF_PACKET)
            continue;
        const QByteArray name(item->ifa_name);
        if (!ask.IsEthernet(name) || (wireless == Wireless::Excluded && ask.IsWireless(name)))
            continue;
        EthernetAdapter adapter;
        adapter.instanceId = QString::fromLocal8Bit(name);
        adapter.description = ask.Driver(name);
        if (adapter.description.isEmpty())
            adapter.description = adapter.instanceId;
        adapter.defaultGateway = gateways.value(adapter.instanceId);
        found.append(adapter);
    }
    for (const ifaddrs *item = list; item; item = item->ifa_next) {
        if (!item->ifa_addr || item->ifa_addr->sa_family != AF_INET)
            continue;
        const QString name = QString::fromLocal8Bit(item->ifa_name);
        const auto it = std::find_if(found.begin(), found.end(),
                                     [&](const EthernetAdapter &a) { return a.instanceId == name; });
        if (it == found.end())
            continue;
        it->addresses.append({DottedIpv4(item->ifa_addr), DottedIpv4(item->ifa_netmask)});
        if (it->addresses.size() == 1) {
            it->ipAddress = it->addresses.first().first;
            it->subnetMask = it->addresses.first().second;
        }
    }
    ::freeifaddrs(list);
    adapters->append(found);
    return true;
}

} // namespace EthernetInterfaces

int LoadEthernetAdapters(QList<EthernetAdapter> *adapters)
{
    return EthernetInterfaces::Append(adapters, EthernetInterfaces::Wireless::Excluded) ? 1 : 0;
}
