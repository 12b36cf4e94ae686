/*
 * Converts a device's settings between their typed fields and the text used on command lines.
 * Attributes go through one table that gives each a name and says whether it may be written;
 * communities, SNMPv3 and ZEMP settings are plain keys handled beside it. Apply() reads a set of
 * key and value pairs into a spec, Value() gives one back as text, and Text() joins the non-secret
 * ones into a line. Nothing here knows about other devices, so whether an address is free is for
 * the registry to check.
 */
#include "tests/apsim/device_spec.h"

#include "tests/apsim/line_syntax.h"
#include "tests/apsim/mib_value.h"

#include <arpa/inet.h>

namespace apsim {

namespace {

// The number of bytes of a MAC address.
constexpr int kMacLength = 6;

struct AttributeName_
{
    Attribute attribute;
    const char *name;
    bool writable;
};

// Lookup by name, by attribute and of the writable flag all read this table, so a new attribute
// needs one row here. Attributes marked false are refused by Apply(), apart from "model", which it
// handles itself.
constexpr AttributeName_ kAttributes[] = {
    {Attribute::Mac, "mac", true},
    {Attribute::Ip, "ip", true},
    {Attribute::Mask, "mask", true},
    {Attribute::Gateway, "gateway", true},
    {Attribute::Firmware, "firmware", true},
    {Attribute::Name, "name", true},
    {Attribute::Location, "location", true},
    {Attribute::Description, "description", true},
    {Attribute::Model, "model", false},
    {Attribute::ModelName, "model-name", false},
    {Attribute::SysObjectId, "sysobjectid", false},
    {Attribute::Uptime, "uptime", false},
    {Attribute::FirmwareStatus, "fw-status", false},
};

// Returns false so that a caller can report and leave in one expression, as in `Parse(...) ||
// Fail(...)`. A null `error` drops the text.
bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Leaves `level` alone unless the text is a whole number from 1 to 3, so "0", "4" and "" do not
// disturb the current setting.
bool ParseLevel(const QString &text, int *level)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > 3)
        return false;
    *level = value;
    return true;
}

} // namespace

// The match is exact and case-sensitive: "ip" is found, "IP" is not. `attribute` is written only
// on success.
bool AttributeByName(const QString &name, Attribute *attribute)
{
    for (const auto &entry : kAttributes) {
        if (name == QLatin1String(entry.name)) {
            *attribute = entry.attribute;
            return true;
        }
    }
    return false;
}

QString AttributeName(Attribute attribute)
{
    for (const auto &entry : kAttributes) {
        if (entry.attribute == attribute)
            return QLatin1String(entry.name);
    }
    return QString();
}

bool IsWritableAttribute(Attribute attribute)
{
    for (const auto &entry : kAttributes) {
        if (entry.attribute == attribute)
            return entry.writable;
    }
    return false;
}

// Of the keys in SpecKeys() this covers "v3-auth-pass", "v3-priv-pass" and "zemp-password". A new
// password key must end in "-pass" or be added here to stay out of Text().
bool IsSecretKey(const QString &key)
{
    return key.endsWith(QLatin1String("-pass")) || key == QLatin1String("zemp-password");
}

// The order here is the order of the words in Text(). A key missing from this list can still be
// handled by Apply() and Value() but would not be written out.
const QStringList &SpecKeys()
{
    static const QStringList keys = {
        QStringLiteral("model"), QStringLiteral("ip"), QStringLiteral("mac"),
        QStringLiteral("mask"), QStringLiteral("gateway"), QStringLiteral("firmware"),
        QStringLiteral("name"), QStringLiteral("location"), QStringLiteral("description"),
        QStringLiteral("read-community"), QStringLiteral("write-community"),
        QStringLiteral("trap-community"), QStringLiteral("v3-user"), QStringLiteral("v3-auth"),
        QStringLiteral("v3-auth-pass"), QStringLiteral("v3-priv"), QStringLiteral("v3-priv-pass"),
        QStringLiteral("zemp-password"), QStringLiteral("zemp-level"),
    };
    return keys;
}

QString Ipv4Text(quint32 address)
{
    const in_addr in{htonl(address)};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &in, text, sizeof text);
    return QString::fromLatin1(text);
}

// inet_pton() takes four decimal parts only, so short forms such as "127.1" fail. `address` keeps
// its value on failure.
bool ParseIpv4(const QString &text, quint32 *address)
{
    in_addr in;
    if (inet_pton(AF_INET, text.toLatin1().constData(), &in) != 1)
        return false;
    *address = ntohl(in.s_addr);
    return true;
}

QString MacText(const QByteArray &mac)
{
    return QString::fromLatin1(mac.toHex().toUpper());
}

// Parses into a local first, so a text of the wrong length leaves `mac` as it was.
bool ParseMac(const QString &text, QByteArray *mac)
{
    QByteArray bytes;
    if (!ParseHex(text, &bytes) || bytes.size() != kMacLength)
        return false;
    *mac = bytes;
    return true;
}

QString DeviceSpec::AttributeText(Attribute attribute) const
{
    switch (attribute) {
    case Attribute::Mac: return MacText(mac);
    case Attribute::Ip: return Ipv4Text(ip);
    case Attribute::Mask: return Ipv4Text(mask);
    case Attribute::Gateway: return Ipv4Text(gateway);
    case Attribute::Firmware: return firmware;
    case Attribute::Name: return name;
    case Attribute::Location: return location;
    case Attribute::Description: return description;
    case Attribute::Model: return model;
    // Model name, sysObjectID, uptime and firmware status are no part of a spec and give a null
    // string.
    default: return QString();
    }
}

// Only the four address attributes are checked; the other texts are taken as they come, even
// empty. A parser that fails leaves its field unchanged, and Fail() then supplies both the message
// and the result.
bool DeviceSpec::SetAttributeText(Attribute attribute, const QString &text, QString *error)
{
    switch (attribute) {
    case Attribute::Mac:
        return ParseMac(text, &mac) || Fail(error, QStringLiteral("bad MAC address %1").arg(text));
    case Attribute::Ip:
        return ParseIpv4(text, &ip) || Fail(error, QStringLiteral("bad address %1").arg(text));
    case Attribute::Mask:
        return ParseIpv4(text, &mask) || Fail(error, QStringLiteral("bad mask %1").arg(text));
    case Attribute::Gateway:
        return ParseIpv4(text, &gateway) || Fail(error, QStringLiteral("bad gateway %1").arg(text));
    case Attribute::Firmware: firmware = text; return true;
    case Attribute::Name: name = text; return true;
    case Attribute::Location: location = text; return true;
    case Attribute::Description: description = text; return true;
    // The model ends up here too: it can be set by Apply(), but not as an attribute.
    default:
        return Fail(error, QStringLiteral("%1 cannot be changed").arg(AttributeName(attribute)));
    }
}

QString DeviceSpec::Value(const QString &key) const
{
    Attribute attribute;
    // Attribute names are tried first, read-only ones included, so "uptime" gives a null string
    // here, just as an unknown key does at the end.
    if (AttributeByName(key, &attribute))
        return AttributeText(attribute);
    if (key == QLatin1String("read-community")) return readCommunity;
    if (key == QLatin1String("write-community")) return writeCommunity;
    if (key == QLatin1String("trap-community")) return trapCommunity;
    if (key == QLatin1String("v3-user")) return v3.name;
    if (key == QLatin1String("v3-auth")) return v3.authProtocol;
    if (key == QLatin1String("v3-auth-pass")) return v3.authPassword;
    if (key == QLatin1String("v3-priv")) return v3.privProtocol;
    if (key == QLatin1String("v3-priv-pass")) return v3.privPassword;
    if (key == QLatin1String("zemp-password")) return zempPassword;
    if (key == QLatin1String("zemp-level")) return QString::number(zempLevel);
    return QString();
}

// The hash has no defined order, and values applied before a failing one stay applied. A caller
// that needs all or nothing should work on a copy.
bool DeviceSpec::Apply(const QHash<QString, QString> &values, QString *error)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString &key = it.key();
        const QString &text = it.value();
        Attribute attribute;
        // Has to come before the attribute branch, whose table marks the model as not writable.
        // The name is not checked here; the registry's Add() looks it up in the catalog.
        if (key == QLatin1String("model")) {
            model = text;
        } else if (AttributeByName(key, &attribute) && IsWritableAttribute(attribute)) {
            if (!SetAttributeText(attribute, text, error))
                return false;
        } else if (key == QLatin1String("read-community")) {
            readCommunity = text;
        } else if (key == QLatin1String("write-community")) {
            writeCommunity = text;
        } else if (key == QLatin1String("trap-community")) {
            trapCommunity = text;
        } else if (key == QLatin1String("v3-user")) {
            v3.name = text;
        } else if (key == QLatin1String("v3-auth")) {
            // Exact upper case is required: "md5" is refused.
            if (text != QLatin1String("MD5") && text != QLatin1String("SHA"))
                return Fail(error, QStringLiteral("v3-auth must be MD5 or SHA"));
            v3.authProtocol = text;
        } else if (key == QLatin1String("v3-auth-pass")) {
            v3.authPassword = text;
        } else if (key == QLatin1String("v3-priv")) {
            // Unlike the authentication protocol, this one may be empty.
            if (!text.isEmpty() && text != QLatin1String("DES") && text != QLatin1String("AES"))
                return Fail(error, QStringLiteral("v3-priv must be DES, AES or empty"));
            v3.privProtocol = text;
        } else if (key == QLatin1String("v3-priv-pass")) {
            v3.privPassword = text;
        } else if (key == QLatin1String("zemp-password")) {
            zempPassword = text;
        } else if (key == QLatin1String("zemp-level")) {
            if (!ParseLevel(text, &zempLevel))
                return Fail(error, QStringLiteral("zemp-level must be 1, 2 or 3"));
        } else {
            // Read-only attributes such as "uptime" arrive here as well, because the attribute
            // branch lets only writable ones in.
            return Fail(error, QStringLiteral("unknown device key %1").arg(key));
        }
    }
    return true;
}

QString DeviceSpec::Text() const
{
    QStringList words;
    for (const QString &key : SpecKeys()) {
        // Passwords are left out, so a spec rebuilt from this line does not get them back.
        if (IsSecretKey(key))
            continue;
        words << key + u'=' + QuoteWord(Value(key));
    }
    return words.join(u' ');
}

} // namespace apsim
