#pragma once

#include "common/common_export.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// How the page binder turns a MIB entry's value text into the raw bytes of
// the value and back, and cuts a part (a byte range read with another syntax)
// out of those bytes. Multi-byte numbers are little-endian unless noted
// (the 16-bit syntaxes 196 to 198 and the DateAndTime year are network order).
namespace BinderValue {

// Bytes a syntax takes in a value; kWholeValue for the syntaxes that take
// all bytes (bit and octet strings, opaque, display strings, object ids),
// -1 for a syntax the binder does not know.
constexpr int kWholeValue = -2;
AWCOMMON_EXPORT int Width(int syntax);

// "(NULL)" gives empty bytes. Throws CNVException -511 for an unknown syntax.
AWCOMMON_EXPORT QByteArray TextToBytes(const QString &text, int syntax);
// Empty bytes give "(NULL)" (an empty text for display strings). Throws -518
// when there are fewer bytes than the syntax needs, -511 for an unknown syntax.
AWCOMMON_EXPORT QString BytesToText(const QByteArray &bytes, int syntax);
// The part of `bytes` that starts at `offset` and has the syntax's width
// (whole-value syntaxes run to the end, null is empty). Empty bytes give
// empty bytes. Throws -519 when the part reaches past the end, -511 for an
// unknown syntax.
AWCOMMON_EXPORT QByteArray ExtractPart(const QByteArray &bytes, int offset, int syntax);

// The whole numbers a numeric syntax holds (integers, counters, gauges, time
// ticks and the 8- and 16-bit forms): from -lowMagnitude to high.
struct WholeRange
{
    quint64 lowMagnitude = 0;
    quint64 high = 0;
    bool Contains(bool negative, quint64 magnitude) const
    {
        return negative ? magnitude <= lowMagnitude : magnitude <= high;
    }
};
// The range of a whole-number syntax; none for any other syntax.
AWCOMMON_EXPORT std::optional<WholeRange> WholeNumbers(int syntax);
// Whether a syntax's value text is its octets as hexadecimal digits (bit and
// octet strings, opaque, MAC addresses).
AWCOMMON_EXPORT bool IsOctetSyntax(int syntax);
// Whether `text` is a value text of `syntax` that TextToBytes keeps whole, so
// that it reads back as the same value: a number in the syntax's range, an
// address of four numbers of 0 to 255, whole octets of hexadecimal digits in
// any form a page shows them (pairs side by side, or a blank or a colon
// between two pairs: "00AB", "00 AB", "00:AB"; the empty text for no octets
// at all, but not for a MAC address), a double that "%f" keeps; "(NULL)"
// only for the null syntax. Text the encoding would wrap, cut, read as 0 or
// pad is not.
AWCOMMON_EXPORT bool Holds(const QString &text, int syntax);
// What the value texts of `syntax` are, for messages ("a whole number from
// 0 to 4294967295").
AWCOMMON_EXPORT QString Describe(int syntax);

} // namespace BinderValue

// Octets from hexadecimal text: blanks and colons are skipped, with an odd
// number of digits the first digit alone makes the first octet, and any other
// character that is not a hexadecimal digit counts as 0.
AWCOMMON_EXPORT QByteArray HexTextToBytes(const QString &text);
// Upper-case hexadecimal, two digits per octet, no separators.
AWCOMMON_EXPORT QString BytesToHexText(const QByteArray &bytes);
// The printed form of a time-ticks value (hundredths of a second):
// "h:mm:ss.hh", "1 day h:mm:ss.hh" or "d days, h:mm:ss.hh".
AWCOMMON_EXPORT QString TimeTicksText(quint32 ticks);
// Reads time ticks from a count of hundredths ("8640001") or from the form
// TimeTicksText writes ("1 day 0:00:00.01"); false when the text is neither or
// the time lies beyond 32 bits of hundredths.
AWCOMMON_EXPORT bool TimeTicksFromText(const QString &text, quint32 *ticks);
