#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace apsim {

// The device values that data files reference as ${name} and that SNMP
// objects can be bound to.
enum class Attribute {
    Mac,
    Ip,
    Mask,
    Gateway,
    Firmware,
    Name,
    Location,
    Description,
    Model,
    ModelName,
    SysObjectId,
    Uptime,
    FirmwareStatus,  // what the device's firmware upgrade has come to (device_actions.h)
};

bool AttributeByName(const QString &name, Attribute *attribute);
QString AttributeName(Attribute attribute);
// Whether a write to a bound object may change the attribute.
bool IsWritableAttribute(Attribute attribute);

// The SNMPv3 user of a device (user-based security model).
struct V3User
{
    QString name;
    QString authProtocol;   // "MD5" or "SHA"
    QString authPassword;
    QString privProtocol;   // "DES", "AES" or empty (no privacy)
    QString privPassword;

    bool IsSet() const { return !name.isEmpty(); }
};

// Everything that tells one simulated access point from another. The device
// list, the command line and the control channel give it as key=value words
// (keys in SpecKeys()).
struct DeviceSpec
{
    QString model;          // the model of the data file, e.g. "TRV-4610"
    quint32 ip = 0;         // host byte order
    QByteArray mac;         // six bytes
    quint32 mask = 0;
    quint32 gateway = 0;
    QString firmware;
    QString name;
    QString location;
    QString description;
    QString readCommunity = QStringLiteral("public");
    QString writeCommunity = QStringLiteral("private");
    QString trapCommunity = QStringLiteral("public");
    V3User v3;
    QString zempPassword;
    int zempLevel = 1;      // 1 none, 2 MD5, 3 HMAC-MD5

    // Sets the fields named by the keys; unknown keys and bad values are errors.
    bool Apply(const QHash<QString, QString> &values, QString *error);
    // Every field but the passwords as key=value words, in the order of SpecKeys().
    QString Text() const;
    QString Value(const QString &key) const;
    // The text of a settable attribute / setting it from text.
    QString AttributeText(Attribute attribute) const;
    bool SetAttributeText(Attribute attribute, const QString &text, QString *error);
};

const QStringList &SpecKeys();
// Passwords: never listed.
bool IsSecretKey(const QString &key);

QString Ipv4Text(quint32 address);
bool ParseIpv4(const QString &text, quint32 *address);
// Twelve upper-case hexadecimal digits.
QString MacText(const QByteArray &mac);
bool ParseMac(const QString &text, QByteArray *mac);

} // namespace apsim
