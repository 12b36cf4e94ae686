#pragma once

#include "zemp/zemp_export.h"

#include <QByteArray>
#include <QString>

// The value types of ZEMP variables and their wire encodings. Every value is
// held as text on the client side; these turn a text into the value bytes of
// a request and the value bytes of a reply back into a text.
namespace ZempValue {

enum Type : quint8 {
    Bool8 = 1,
    Int8 = 2,
    UInt8 = 3,
    Bool16 = 4,
    Int16 = 5,
    UInt16 = 6,
    Bool32 = 7,
    Int32 = 8,
    UInt32 = 9,
    Double = 10,
    TimeTicks = 11,
    DateTime = 12,
    IpAddress = 13,
    MacAddress = 14,
    OctetString = 15,
    HexOctets = 16,
    RawText = 17,
};

ZEMP_EXPORT bool IsKnownType(quint8 type);

// Reads a text of hexadecimal digits into bytes, two digits per byte. Blanks
// are skipped; an odd number of digits makes the first digit a byte by
// itself. Returns false when the text holds any other character.
ZEMP_EXPORT bool ParseHexText(const QString &text, QByteArray *bytes);

// Two upper-case hexadecimal digits per byte, no separators.
ZEMP_EXPORT QString HexText(const quint8 *data, qsizetype length);

// Writes the value bytes of `text` as a value of `type` into `out`, which has
// room for `capacity` bytes. Returns the number of bytes written, or a
// negative ZEMP code: -1007 for a type outside 1 to 17 or a text that is no
// value of its type (hexadecimal octets, date and time), -1010 for a MAC text
// that does not give exactly six bytes, -1009 when the value does not fit.
ZEMP_EXPORT int Encode(quint8 type, const QString &text, quint8 *out, int capacity);

// Decodes `length` value bytes of `type`. Returns false, leaving `text`
// untouched, for a type outside 1 to 17, for a length other than the one that
// types 1 to 14 require, and for a date that no calendar date matches.
ZEMP_EXPORT bool Decode(quint8 type, const quint8 *data, int length, QString *text);

} // namespace ZempValue
