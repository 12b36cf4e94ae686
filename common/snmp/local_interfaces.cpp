/*
 * Walks the system's interface list and turns each IPv4 entry into a record of dotted texts and
 * flags.
 */
#include "common/snmp/local_interfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace {

QString Dotted(const sockaddr *address)
{
    if (!address || address->sa_family != AF_INET)
        return QStringLiteral("0.0.0.0");
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(address)->sin_addr, text,
              sizeof text);
    return QString::fromLatin1(text);
}

} // namespace

QList<LocalInterface> GetLocalInterfaces()
{
    QList<LocalInterface> result;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return result;
    for (const ifaddrs *item = list; item; item = item->ifa_next) {
        // An entry may have no address at all, so the pointer is tested before the family is read
        // through it.
        if (!item->ifa_addr || item->ifa_addr->sa_family != AF_INET)
            continue;
        LocalInterface entry;
        entry.address = Dotted(item->ifa_addr);
        entry.netmask = Dotted(item->ifa_netmask);
        const unsigned flags = item->ifa_flags;
        entry.up = flags & IFF_UP;
        entry.broadcast = flags & IFF_BROADCAST;
        entry.loopback = flags & IFF_LOOPBACK;
        entry.pointToPoint = flags & IFF_POINTOPOINT;
        entry.multicast = flags & IFF_MULTICAST;
        entry.broadcastAddress = Dotted(entry.broadcast ? item->ifa_broadaddr : nullptr);
        entry.destinationAddress = Dotted(entry.pointToPoint ? item->ifa_dstaddr : nullptr);
        result.append(entry);
    }
    // The entries hold their own text, so the system's list can go.
    freeifaddrs(list);
    return result;
}
