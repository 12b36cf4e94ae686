#pragma once

#include "common/common_export.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Small network utilities of the plug-ins: whether an address already
// answers (a page that hands out addresses refuses one in use), and the
// workstation's own addresses, MAC addresses and Ethernet adapters, and a
// static address stored for an adapter's next start (never applied now).

// Sends up to two ICMP echo requests to `host` (a host name or a dotted IPv4
// address), waiting up to `timeout` hundredths of a second for each, and
// returns true as soon as one is answered by an echo reply from that address
// to this call's own requests. Blocks the calling thread meanwhile.
//
// Uses an unprivileged ICMP echo socket (no raw socket, no special rights):
// the system allows those to the groups of net.ipv4.ping_group_range. Every
// failure is false; *error (when given) then says why: no reply, unknown
// host, no route, or that the system does not let this user send echo
// requests (with the setting to change).
AWCOMMON_EXPORT bool PingHost(const QString &host, int timeout, QString *error = nullptr);

// Appends the address of every local IPv4 interface (GetLocalInterfaces), in
// the system's order.
AWCOMMON_EXPORT void GetLocalAddresses(QStringList *addresses);

// Appends the MAC address of every network interface of the workstation
// that has one (loopback has none), as twelve upper-case hexadecimal digits
// without separators, in the system's order. Read from the system's
// interface list; nothing is run and no file is written.
AWCOMMON_EXPORT void GetMacListFromIpconfig(QStringList *macs);

// One Ethernet adapter of the workstation, as this network namespace sees it.
struct EthernetAdapter
{
    // The interface's name: the identifier by which the system knows it.
    QString instanceId;
    // The driver's name as the kernel reports it ("e1000e", "veth",
    // "bridge"); the interface's name when the driver says nothing.
    QString description;
    // The first IPv4 address and its mask, dotted; "" when it has none.
    QString ipAddress;
    QString subnetMask;
    // The gateway of the interface's default route; "" when it has none.
    QString defaultGateway;
    // Every IPv4 address with its mask, in the system's order (the first is
    // ipAddress and subnetMask).
    QList<QPair<QString, QString>> addresses;
};

// Appends the workstation's Ethernet adapters to `adapters` in the system's
// order: every interface of hardware type Ethernet that is not a wireless
// one (loopback and Wi-Fi are left out), with or without addresses. Returns
// 1, or 0 when the system's interface list cannot be read (nothing is
// appended then).
AWCOMMON_EXPORT int LoadEthernetAdapters(QList<EthernetAdapter> *adapters);

// Stores a static IPv4 address, its subnet mask and a default gateway for
// the next start of the adapter `instanceId` (an interface's name, as
// LoadEthernetAdapters gives it). On Linux an adapter's settings for its
// next start are NetworkManager's connection profile of the interface: the
// one it runs now, else the one NetworkManager would start on it first. The
// profile's IPv4 settings become the manual method with this one address
// (the mask as its prefix) and this gateway ("" for none); the rest of the
// profile stays. It is saved to disk over the system bus and not applied:
// the running interface keeps its addresses until it starts again.
//
// 1 once NetworkManager has saved the profile; 0, with *error saying why,
// when a text is longer than 98 bytes or not a dotted IPv4 address or a
// mask of contiguous ones, or the address or gateway has a number written
// with a leading zero (nothing is asked then), when no NetworkManager
// answers on the system bus ($DBUS_SYSTEM_BUS_ADDRESS, else the system's),
// when it knows no such interface or no profile belongs to it, or when it
// refuses the update (changing another profile needs the rights
// NetworkManager's policy grants, usually an administrator's). Blocks the
// calling thread for the bus's answers. No window of the suite calls it.
AWCOMMON_EXPORT int SetAdapterAddresses(const QString &instanceId, const QString &ipAddress,
                                        const QString &subnetMask, const QString &defaultGateway,
                                        QString *error = nullptr);

// The echo request and reply, for the tests.
namespace IcmpEcho {

constexpr int kRequestSize = 12;   // type, code, checksum, identifier, sequence, 4 data bytes

// The Internet checksum (RFC 1071) of `data`.
AWCOMMON_EXPORT quint16 Checksum(const QByteArray &data);
// An echo request: type 8, code 0, checksum, identifier and sequence in
// network order, then `ticks` (the sender's clock) as data.
AWCOMMON_EXPORT QByteArray BuildRequest(quint16 identifier, quint16 sequence, quint32 ticks);
// Whether `message` (an ICMP message as an echo socket receives it, without
// IP header) is an echo reply to a request with this identifier and one of
// the sequence numbers sent.
AWCOMMON_EXPORT bool IsReplyTo(const QByteArray &message, quint16 identifier,
                               const QList<quint16> &sequences);

} // namespace IcmpEcho
