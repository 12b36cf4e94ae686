#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>

#include <memory>

// A ZEMP device for tests and the access-point simulator.
//
// ZempResponder is the device itself: a pure "datagram in, datagram out" core
// with no socket, so one process can hold thousands of them. It answers
//  - discover (command 1) to the broadcast MAC or its own, whatever the
//    request carries, with its description, model, firmware, MAC, address,
//    net mask and location (IDs 0004 to 000D, sub-id 1);
//  - get (5) and set (3) addressed to its MAC, after checking the digest of
//    its security level: level 1 takes any request, level 2 wants the MD5 of
//    the datagram followed by the password, level 3 the HMAC-MD5 keyed with
//    the password (reply status 1 when it does not match);
//  - set of 0008/0009/000A (address, net mask, gateway) by changing them at
//    once, of 0103 and 0104 (save, apply) by accepting them, and of 0101
//    (reboot, sub-id 10) with a non-zero value by rebooting after the reply:
//    the boot counter goes up and the device stays silent for rebootMs.
// A variable it does not know, a read-only variable in a set or a value of
// the wrong length gives status 2 and changes nothing; an unknown command
// gives status 3. A malformed datagram, or one for another MAC, gets no
// reply.
//
// ZempResponderSocket is the socket form: it binds a UDP port (64512 by
// default, shared with other sockets of the host) and answers every datagram
// with the reply of each device it serves, sent to the datagram's source.

struct ZempDeviceSettings
{
    QString mac;              // twelve hexadecimal digits
    QString ipAddress;        // dotted decimal
    QString netmask;
    QString gateway;
    QString description;
    QString modelName;
    QString firmwareVersion;
    QString location;
    QString password;
    int securityLevel = 1;    // 1 none, 2 MD5, 3 HMAC-MD5
    int rebootMs = 0;         // silence after a reboot
};

class ZempResponder
{
public:
    explicit ZempResponder(const ZempDeviceSettings &settings);

    // The reply to one request datagram; empty when the device stays silent.
    QByteArray HandleDatagram(const QByteArray &request);

    // The device's current settings (a set changes them).
    const ZempDeviceSettings &Settings() const { return m_settings; }
    QByteArray MacBytes() const { return m_mac; }
    int RebootCount() const { return m_reboots; }
    bool IsRebooting() const { return !m_rebootDone.hasExpired(); }

private:
    struct Item;
    QByteArray Answer(const QByteArray &request, quint8 command, const QList<Item> &items);
    bool IsAuthentic(const QByteArray &request) const;
    QByteArray ReplyHead(const QByteArray &request, quint8 status) const;
    bool ApplySet(const QList<Item> &items, bool *reboot);
    QByteArray ValueOf(quint8 subId, const QByteArray &id, bool *known) const;
    void Reboot();

    ZempDeviceSettings m_settings;
    QByteArray m_mac;
    int m_reboots = 0;
    QDeadlineTimer m_rebootDone{0};
};

class QUdpSocket;
class QHostAddress;

class ZempResponderSocket
{
public:
    ZempResponderSocket();
    ~ZempResponderSocket();

    // Binds `port` of `address` (any IPv4 address when empty); false on failure.
    bool Bind(const QString &address = QString(), quint16 port = 64512);
    // Serves `device` too; the caller keeps it alive while the socket runs.
    void AddDevice(ZempResponder *device);

private:
    void ReadDatagrams();

    std::unique_ptr<QUdpSocket> m_socket;
    QList<ZempResponder *> m_devices;
};
