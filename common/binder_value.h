#pragma once

#include "common/common_export.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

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

} // namespace BinderValue

// Octets from hexadecimal text: blanks are skipped, with an odd number of
// digits the first digit alone makes the first octet, and a character that is
// not a hexadecimal digit counts as 0.
AWCOMMON_EXPORT QByteArray HexTextToBytes(const QString &text);
// Upper-case hexadecimal, two digits per octet, no separators.
AWCOMMON_EXPORT QString BytesToHexText(const QByteArray &bytes);
// The printed form of a time-ticks value (hundredths of a second):
// "h:mm:ss.hh", "1 day h:mm:ss.hh" or "d days, h:mm:ss.hh".
AWCOMMON_EXPORT QString TimeTicksText(quint32 ticks);
