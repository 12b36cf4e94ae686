#pragma once

#include <QByteArray>
#include <QString>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <vector>

namespace apsim {

// A value as net-snmp holds it in a variable binding: the ASN.1 type and the
// bytes that snmp_set_var_typed_value takes (a long for the integer types, a
// struct counter64, four address bytes in network order, an oid array, the
// octets of a string).
struct MibValue
{
    u_char type = ASN_NULL;
    QByteArray raw;

    bool operator==(const MibValue &other) const = default;
};

// The type letters of the data files and the control channel, as net-snmp's
// snmpset spells them: i INTEGER, u Gauge32, c Counter32, C Counter64,
// t TimeTicks, a IpAddress, o OBJECT IDENTIFIER, s OCTET STRING as text,
// x OCTET STRING as hexadecimal digits, n NULL.
bool IsTypeLetter(QChar letter);
u_char AsnTypeOfLetter(QChar letter);

// The value of a text in the notation of the letter.
bool ParseValue(QChar letter, const QString &text, MibValue *value, QString *error = nullptr);

// The text of a value in the notation of the letter (the inverse of ParseValue).
QString ValueText(QChar letter, const MibValue &value);

MibValue IntegerValue(u_char type, long number);
long IntegerOf(const MibValue &value);

// Object identifiers in dotted text, with or without a leading dot.
bool ParseOid(const QString &text, std::vector<oid> *name);
QString OidText(const oid *name, size_t length);
inline QString OidText(const std::vector<oid> &name) { return OidText(name.data(), name.size()); }

// Hexadecimal digits, blanks and colons ignored, into bytes.
bool ParseHex(const QString &text, QByteArray *bytes);

} // namespace apsim
