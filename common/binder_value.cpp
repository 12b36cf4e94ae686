/*
 * Converts values between their text and their octets, by a syntax code. TextToBytes and
 * BytesToText are two switches that must agree on the layout of each syntax: 32-bit and 64-bit
 * integers are little-endian, 16-bit ones big-endian. Width gives the sizes that BytesToText and
 * ExtractPart check before they read. TextToBytes reads leniently and takes what it can from a
 * text, so Holds is the strict test of whether a text is a value of the syntax, and Describe puts
 * the accepted form in words. Nothing here keeps state between calls.
 */
#include "common/binder_value.h"

#include "common/device_text.h"
#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/snmp_var_list.h"
#include "common/text_helpers.h"
#include "common/value_expression.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr quint32 kTicksPerSecond = 100;
constexpr quint32 kTicksPerDay = 24 * 60 * 60 * kTicksPerSecond;
constexpr int kOidSubIdWidth = 4;
constexpr quint64 kUInt32Max = std::numeric_limits<quint32>::max();
constexpr int kIpv4Parts = 4;
constexpr quint64 kOctetMax = 255;
// Between the octets of a MAC address as its edit shows them.
constexpr QLatin1Char kOctetSeparator(':');
// Octets as pages show them: pairs of hexadecimal digits, side by side or
// with a blank (a tool's or a message's form) or a colon (a MAC address's)
// between two pairs.
constexpr char kOctetPairs[] = "[0-9A-Fa-f]{2}(?:[ :]?[0-9A-Fa-f]{2})*";
// One pair and five more: exactly six octets, where kOctetPairs takes one or more.
constexpr char kMacPairs[] = "[0-9A-Fa-f]{2}(?:[ :]?[0-9A-Fa-f]{2}){5}";

// Reads a decimal integer the way the C library's atol does, over 64 bits
// (leading blanks, optional sign, digits up to the first other character, 0
// without digits), saturating instead of overflowing. Callers keep the low
// bits their width takes, so unsigned 32-bit counters round-trip.
qint64 AtolText(const QString &text)
{
    // Magnitudes are compared unsigned, before the sign is applied, so the negation cannot
    // overflow. "-1" and "4294967295" both end in the low 32 bits 0xFFFFFFFF, which is what lets
    // signed and unsigned syntaxes share this reader.
    constexpr quint64 kMaxMagnitude = quint64(std::numeric_limits<qint64>::max());
    const DecimalText number = ScanDecimalText(text);
    if (number.negative)
        return number.magnitude > kMaxMagnitude ? std::numeric_limits<qint64>::min()
                                                : -qint64(number.magnitude);
    return number.magnitude > kMaxMagnitude ? std::numeric_limits<qint64>::max()
                                            : qint64(number.magnitude);
}

// Reads an unsigned 64-bit counter: leading blanks, optional sign (a minus
// wraps as in C's strtoull), digits; saturates at the largest counter.
quint64 CounterText(const QString &text)
{
    const DecimalText number = ScanDecimalText(text);
    // On overflow the sign no longer counts, as in strtoull. Otherwise "-1" wraps to
    // 18446744073709551615.
    if (number.overflow)
        return number.magnitude;
    return number.negative ? quint64(0) - number.magnitude : number.magnitude;
}

// The layout does not depend on the machine's own byte order. The array may start uninitialized
// because the conversion writes sizeof(T) bytes, its full size.
template <typename T>
QByteArray LittleEndianBytes(T value)
{
    QByteArray bytes(int(sizeof(T)), Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

template <typename T>
QByteArray BigEndianBytes(T value)
{
    QByteArray bytes(int(sizeof(T)), Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Checks no bounds: the caller must have made sure that sizeof(T) bytes follow `offset`.
// BytesToText does so through Width, BytesToOid through its loop condition.
template <typename T>
T FromLittleEndian(const QByteArray &bytes, int offset = 0)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

// Has the same precondition as FromLittleEndian, for the 16-bit syntaxes.
template <typename T>
T FromBigEndian(const QByteArray &bytes)
{
    return qFromBigEndian<T>(bytes.constData());
}

// The comparison is exact, so "TRUE" and "1" count as false.
bool IsTrueText(const QString &text)
{
    return text == u"true";
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Four octets a number: "1.3" becomes 01 00 00 00 03 00 00 00. Empty parts are skipped, so a
// leading dot makes no difference.
QByteArray OidToBytes(const QString &text)
{
    QByteArray bytes;
    for (const QString &part : text.split(u'.', Qt::SkipEmptyParts))
        bytes += LittleEndianBytes(quint32(AtolText(part)));
    return bytes;
}

QString BytesToOid(const QByteArray &bytes)
{
    QStringList parts;
    // Takes complete groups of four; one to three octets left at the end are not shown.
    for (int offset = 0; offset + kOidSubIdWidth <= bytes.size(); offset += kOidSubIdWidth)
        parts << QString::number(FromLittleEndian<quint32>(bytes, offset));
    return parts.join(u'.');
}

QByteArray IpToBytes(const QString &text)
{
    QByteArray bytes;
    for (const QString &part : text.split(u'.'))
        bytes += char(quint8(AtolText(part)));
    return bytes;
}

// Copies the double as it lies in memory, in the machine's own byte order, unlike the integers
// above; BytesToDouble is its exact reverse.
QByteArray DoubleToBytes(double value)
{
    QByteArray bytes(int(sizeof value), Qt::Uninitialized);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Needs eight octets, which BytesToText has checked by Width. Copying avoids reading a double from
// an address that may not be aligned for it.
double BytesToDouble(const QByteArray &bytes)
{
    double value = 0;
    std::memcpy(&value, bytes.constData(), sizeof value);
    return value;
}

QByteArray DateTimeToBytes(const QString &text)
{
    DateAndTime value;
    value.FromText(text);  // an unreadable text leaves the zero date
    return value.ToOctets();
}

QString BytesToDateTime(const QByteArray &bytes)
{
    DateAndTime value;
    value.FromOctets(bytes);
    return value.ToText();
}

// A text that is no valid date becomes 0.0, so the result has eight octets either way; Holds is
// where such a text is told apart.
QByteArray OleDateToBytes(const QString &text)
{
    const OleDateResult parsed = ParseDateTime(text);
    return DoubleToBytes(parsed.status == OleDateValid ? parsed.date : 0.0);
}

// Any other character counts as 0 and raises no error.
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// Whether `text` matches `pattern` as a whole.
bool MatchesWhole(const QString &pattern, const QString &text)
{
    // The group keeps an alternation such as "0|[1-9][0-9]{0,9}" between the anchors. \z is used
    // because $ would also match before a final line break.
    const QRegularExpression whole(QStringLiteral("\\A(?:") + pattern + QStringLiteral(")\\z"));
    return whole.match(text).hasMatch();
}

// Dotted decimal numbers without leading zeros (a leading zero reads back
// without it), `count` of them (0: any number), each at most `max`.
bool IsDottedNumbers(const QString &text, int count, quint64 max)
{
    const QStringList parts = text.split(u'.');
    if (parts.isEmpty() || (count && parts.size() != count))
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        // The pattern stops at ten digits, so the conversion cannot overflow and `max` decides:
        // 256 fails for an octet. It also refuses empty parts, as in "1..2". `ok` is read last
        // because the conversion before it sets it.
        if (!MatchesWhole(QStringLiteral("0|[1-9][0-9]{0,9}"), part) || part.toULongLong(&ok) > max || !ok)
            return false;
    }
    return true;
}

// A decimal number, with a fraction or exponent, that "%f" (the double's
// value text) gives back unchanged.
bool IsKeptDouble(const QString &text)
{
    if (!MatchesWhole(QStringLiteral("[-+]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?"), text))
        return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Writes the value with six decimals and reads it back: "0.5" becomes "0.500000" and is equal,
    // while "0.0000001" becomes "0.000000" and is refused.
    return ok && std::isfinite(value) && AtofText(QString::asprintf("%f", value)) == value;
}

// Being [[noreturn]], it can end a switch in a function that must return a value.
[[noreturn]] void ThrowCode(int code)
{
    throw NvError(code);
}

} // namespace

QByteArray HexTextToBytes(const QString &text)
{
    QByteArray digits;
    for (QChar c : text) {
        // Blanks and colons are dropped wherever they stand. A character outside Latin-1 becomes
        // 0, which still takes a digit's place and counts as 0.
        if (!c.isSpace() && c != kOctetSeparator)
            digits += c.toLatin1();
    }
    QByteArray bytes;
    int i = 0;
    // With an odd number of digits the first one stands alone, as if a 0 came before it: "ABC"
    // gives 0A BC. Pairing then starts at the second digit.
    if (digits.size() % 2) {
        bytes += char(HexDigitValue(digits[0]));
        i = 1;
    }
    for (; i + 1 < digits.size(); i += 2)
        bytes += char(HexDigitValue(digits[i]) * 16 + HexDigitValue(digits[i + 1]));
    return bytes;
}

QString BytesToHexText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// Splits the count from the largest unit down and then from the smallest up. 17286150 is 2 days
// and 6150 hundredths, that is 61 seconds and 50 hundredths, and gives "2 days, 0:01:01.50".
QString TimeTicksText(quint32 ticks)
{
    const quint32 days = ticks / kTicksPerDay;
    quint32 rest = ticks % kTicksPerDay;
    const quint32 hundredths = rest % kTicksPerSecond;
    rest /= kTicksPerSecond;
    const quint32 seconds = rest % 60;
    rest /= 60;
    const quint32 minutes = rest % 60;
    const quint32 hours = rest / 60;
    // Hours have no leading zero; TimeTicksFromText takes one digit there as well, so the text
    // reads back.
    const QString clock = QString::asprintf("%u:%02u:%02u.%02u", hours, minutes, seconds, hundredths);
    if (days == 0)
        return clock;
    if (days == 1)
        return QStringLiteral("1 day ") + clock;
    return QString::asprintf("%u days, ", days) + clock;
}

// Reads either a bare count of hundredths or the form TimeTicksText writes, with blanks allowed
// around it. On failure `ticks` keeps its old value.
bool TimeTicksFromText(const QString &text, quint32 *ticks)
{
    // Up to ten digits a field: no field overflows 64 bits on the way.
    static const QRegularExpression form(QStringLiteral(
        "\\A\\s*(?:([0-9]{1,10})|(?:([0-9]{1,10}) days?,? )?([0-9]{1,10}):([0-5][0-9]):([0-5][0-9])\\.([0-9]{2}))\\s*\\z"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    quint64 total = 0;
    // The first group is set for a bare count alone, so it tells the two forms apart.
    if (match.hasCaptured(1)) {
        total = match.captured(1).toULongLong();
    } else {
        // Without a day part the capture is empty and converts to 0. Hours are not limited to 23:
        // "30:00:00.00" gives 10800000.
        const quint64 days = match.captured(2).toULongLong();
        const quint64 hours = days * 24 + match.captured(3).toULongLong();
        const quint64 seconds = (hours * 60 + match.captured(4).toULongLong()) * 60 + match.captured(5).toULongLong();
        total = seconds * kTicksPerSecond + match.captured(6).toULongLong();
    }
    // The sum is made in 64 bits so that this test sees the true total. The largest time that fits
    // is "497 days, 2:27:52.95".
    if (total > kUInt32Max)
        return false;
    *ticks = quint32(total);
    return true;
}

namespace BinderValue {

// Gives the octets a value takes, kWholeValue for syntaxes of varying length, or -1 for an unknown
// syntax. Callers test for -1 first, so kWholeValue must be a different number. A new syntax needs
// its case here as well as in both conversions.
int Width(int syntax)
{
    switch (syntax) {
    case SyntaxBitString:
    case SyntaxOctetString:
    case SyntaxOpaque:
    case SyntaxDisplayString:
    case SyntaxObjectId:
        return kWholeValue;
    case SyntaxNull:
        return 0;
    case SyntaxBool8:
    case SyntaxInt8:
    case SyntaxUInt8:
        return 1;
    case SyntaxBool16:
    case SyntaxInt16:
    case SyntaxUInt16:
        return 2;
    case SyntaxBoolean:
    case SyntaxInteger:
    case SyntaxIpAddress:
    case SyntaxNsapAddress:
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxUInteger:
    case SyntaxTimeTicks:
        return 4;
    case SyntaxMacAddress:
        return 6;
    case SyntaxCounter64:
    case SyntaxDouble:
    case SyntaxBcdDateTime:
        return 8;
    case SyntaxDateTime:
        return DateAndTime::kOctetCount;
    default:
        return -1;
    }
}

QByteArray TextToBytes(const QString &text, int syntax)
{
    // Tested before the syntax, so "(NULL)" gives no octets even for a display string or an
    // unknown syntax.
    if (text == QLatin1String(kNullValueText))
        return QByteArray();
    switch (syntax) {
    case SyntaxBoolean:
        return LittleEndianBytes(quint32(IsTrueText(text) ? 1 : 0));
    case SyntaxInteger:
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxUInteger:
        return LittleEndianBytes(quint32(AtolText(text)));
    case SyntaxTimeTicks: {
        // The value text shows the time ("1 day 0:00:00.01"); a count of
        // hundredths reads too.
        quint32 ticks = 0;
        // A text that is not in either form, such as "12 ticks", still gives its leading number,
        // here 12.
        if (!TimeTicksFromText(text, &ticks))
            ticks = quint32(AtolText(text));
        return LittleEndianBytes(ticks);
    }
    case SyntaxBitString:
    case SyntaxOctetString:
    case SyntaxOpaque:
    case SyntaxMacAddress:
        return HexTextToBytes(text);
    case SyntaxNull:
        return QByteArray();
    case SyntaxObjectId:
        return OidToBytes(text);
    case SyntaxIpAddress:
    case SyntaxNsapAddress:
        return IpToBytes(text);
    case SyntaxCounter64: {
        const quint64 value = CounterText(text);
        // Low half first, each half little-endian; BytesToText reads the halves back at offsets 0
        // and 4.
        return LittleEndianBytes(quint32(value)) + LittleEndianBytes(quint32(value >> 32));
    }
    case SyntaxDouble:
        return DoubleToBytes(AtofText(text));
    case SyntaxDateTime:
        return DateTimeToBytes(text);
    case SyntaxBcdDateTime:
        return OleDateToBytes(text);
    case SyntaxDisplayString:
        return text.toUtf8();
    case SyntaxBool8:
        return QByteArray(1, char(IsTrueText(text) ? 1 : 0));
    case SyntaxInt8:
    case SyntaxUInt8:
        return QByteArray(1, char(quint8(AtolText(text))));
    case SyntaxBool16:
        // From here on the 16-bit syntaxes are big-endian, and BytesToText must read them the same
        // way.
        return BigEndianBytes(quint16(IsTrueText(text) ? 1 : 0));
    case SyntaxInt16:
    case SyntaxUInt16:
        return BigEndianBytes(quint16(AtolText(text)));
    default:
        ThrowCode(NvCode::SnmpBadSyntax);
    }
}

QString BytesToText(const QByteArray &bytes, int syntax)
{
    // An empty display string is a real, empty text, so it is not shown as "(NULL)". For the other
    // syntaxes no octets mean no value, and this comes before the check of the syntax.
    if (bytes.isEmpty())
        return syntax == SyntaxDisplayString ? QString() : QString::fromLatin1(kNullValueText);
    const int width = Width(syntax);
    if (width == -1)
        ThrowCode(NvCode::SnmpBadSyntax);
    // An object identifier varies in length but needs at least one number. For the other varying
    // syntaxes qMax turns a negative marker into 0. More octets than needed are not refused.
    const int needed = syntax == SyntaxObjectId ? kOidSubIdWidth : qMax(width, 0);
    if (bytes.size() < needed)
        ThrowCode(NvCode::SnmpBadAssocValue);
    switch (syntax) {
    case SyntaxBoolean:
        // Any value but 0 shows as true, so a 2 would be written back as 1.
        return BoolText(FromLittleEndian<quint32>(bytes) != 0);
    case SyntaxInteger:
        return QString::number(FromLittleEndian<qint32>(bytes));
    case SyntaxBitString:
    case SyntaxOctetString:
    case SyntaxOpaque:
    case SyntaxMacAddress:
        return BytesToHexText(bytes);
    case SyntaxNull:
        return QString::fromLatin1(kNullValueText);
    case SyntaxObjectId:
        return BytesToOid(bytes);
    case SyntaxIpAddress:
    case SyntaxNsapAddress:
        // char may be signed; without the casts an octet of 200 could show as -56.
        return QString::asprintf("%d.%d.%d.%d", quint8(bytes[0]), quint8(bytes[1]),
                                 quint8(bytes[2]), quint8(bytes[3]));
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxUInteger:
        return QString::number(FromLittleEndian<quint32>(bytes));
    case SyntaxTimeTicks:
        return TimeTicksText(FromLittleEndian<quint32>(bytes));
    case SyntaxCounter64: {
        // Both halves are widened to 64 bits before the shift, since shifting a 32-bit value by 32
        // is undefined.
        const quint64 low = FromLittleEndian<quint32>(bytes);
        const quint64 high = FromLittleEndian<quint32>(bytes, 4);
        return QString::number(high << 32 | low);
    }
    case SyntaxDouble:
        // Six decimals are what this text keeps of the value, which is why IsKeptDouble tests
        // against the same format.
        return QString::asprintf("%f", BytesToDouble(bytes));
    case SyntaxDateTime:
        return BytesToDateTime(bytes);
    case SyntaxBcdDateTime:
        return OleDateToText(BytesToDouble(bytes));
    case SyntaxDisplayString:
        return DeviceText::Shown(bytes);
    case SyntaxBool8:
        return BoolText(bytes[0] != 0);
    case SyntaxInt8:
        return QString::number(qint8(bytes[0]));
    case SyntaxUInt8:
        return QString::number(quint8(bytes[0]));
    case SyntaxBool16:
        return BoolText(FromBigEndian<quint16>(bytes) != 0);
    case SyntaxInt16:
        return QString::number(FromBigEndian<qint16>(bytes));
    case SyntaxUInt16:
        return QString::number(FromBigEndian<quint16>(bytes));
    default:
        ThrowCode(NvCode::SnmpBadSyntax);
    }
}

// Cuts the part of `syntax` that starts at `offset` out of a larger value. An empty value gives an
// empty part before the syntax or the offset is looked at.
QByteArray ExtractPart(const QByteArray &bytes, int offset, int syntax)
{
    if (bytes.isEmpty())
        return QByteArray();
    const int width = Width(syntax);
    if (width == -1)
        ThrowCode(NvCode::SnmpBadSyntax);
    // An offset right at the end passes: a syntax of varying length then gets an empty part, while
    // one of fixed width above 0 fails in the test below.
    if (offset < 0 || offset > bytes.size())
        ThrowCode(NvCode::SnmpAssocIndexRange);
    if (width == kWholeValue)
        return bytes.mid(offset);
    // Ten octets with offset 8 leave two, too few for a 4-octet integer, so this throws instead of
    // giving a short part.
    if (bytes.size() - offset < width)
        ThrowCode(NvCode::SnmpAssocIndexRange);
    return bytes.mid(offset, width);
}

// Gives the limits as magnitudes, the lowest value without its minus sign, so that the full
// unsigned 64-bit range fits the same type. For SyntaxInt8 they are 128 and 127; the 1 is added
// after widening, so it cannot overflow.
std::optional<WholeRange> WholeNumbers(int syntax)
{
    switch (syntax) {
    case SyntaxInteger:
        return WholeRange{quint64(std::numeric_limits<qint32>::max()) + 1, quint64(std::numeric_limits<qint32>::max())};
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxUInteger:
    case SyntaxTimeTicks:
        return WholeRange{0, kUInt32Max};
    case SyntaxCounter64:
        return WholeRange{0, std::numeric_limits<quint64>::max()};
    case SyntaxInt8:
        return WholeRange{quint64(std::numeric_limits<qint8>::max()) + 1, quint64(std::numeric_limits<qint8>::max())};
    case SyntaxUInt8:
        return WholeRange{0, std::numeric_limits<quint8>::max()};
    case SyntaxInt16:
        return WholeRange{quint64(std::numeric_limits<qint16>::max()) + 1, quint64(std::numeric_limits<qint16>::max())};
    case SyntaxUInt16:
        return WholeRange{0, std::numeric_limits<quint16>::max()};
    default:
        return std::nullopt;
    }
}

// These are the syntaxes whose text TextToBytes reads as hexadecimal digits; keep the two lists
// alike.
bool IsOctetSyntax(int syntax)
{
    return syntax == SyntaxBitString || syntax == SyntaxOctetString || syntax == SyntaxOpaque
           || syntax == SyntaxMacAddress;
}

// Stricter than TextToBytes: that one reads "12abc" as the integer 12, while this refuses it.
bool Holds(const QString &text, int syntax)
{
    // "(NULL)" stands for no value: only the null syntax holds it.
    if (text == QLatin1String(kNullValueText) || syntax == SyntaxNull)
        return text == QLatin1String(kNullValueText) && syntax == SyntaxNull;
    switch (syntax) {
    case SyntaxTimeTicks: {
        quint32 ticks = 0;
        return TimeTicksFromText(text, &ticks);
    }
    case SyntaxBoolean:
    case SyntaxBool8:
    case SyntaxBool16:
        return text == u"true" || text == u"false";
    case SyntaxBitString:
    case SyntaxOctetString:
    case SyntaxOpaque:
        // An empty text is no octets at all, which a device holds too.
        return text.isEmpty() || MatchesWhole(QLatin1String(kOctetPairs), text);
    case SyntaxMacAddress:
        return MatchesWhole(QLatin1String(kMacPairs), text);
    case SyntaxIpAddress:
    case SyntaxNsapAddress:
        return IsDottedNumbers(text, kIpv4Parts, kOctetMax);
    case SyntaxObjectId:
        // One leading dot is allowed, as OidToBytes skips it. A dot alone leaves an empty part and
        // is refused.
        return IsDottedNumbers(text.startsWith(u'.') ? text.mid(1) : text, 0, kUInt32Max);
    case SyntaxDouble:
        return IsKeptDouble(text);
    case SyntaxDateTime: {
        DateAndTime value;
        return value.FromText(text);
    }
    case SyntaxBcdDateTime:
        return ParseDateTime(text).status == OleDateValid;
    case SyntaxDisplayString:
        // A text fits if showing its own octets gives it back unchanged.
        return DeviceText::Shown(text.toUtf8()) == text;
    default:
        break;
    }
    // The whole-number syntaxes get here, and unknown ones too, which have no range and so hold
    // nothing.
    const std::optional<WholeRange> range = WholeNumbers(syntax);
    if (!range || !MatchesWhole(QStringLiteral("[-+]?[0-9]+"), text))
        return false;
    const DecimalText number = ScanDecimalText(text);
    // Overflow is tested first because the magnitude no longer tells the true number then.
    return !number.overflow && range->Contains(number.negative, number.magnitude);
}

QString Describe(int syntax)
{
    // Must come before the range test: time ticks have a range too and would be described as a
    // plain whole number.
    if (syntax == SyntaxTimeTicks)
        return QStringLiteral("hundredths of a second from 0 to %1").arg(kUInt32Max);
    if (const std::optional<WholeRange> range = WholeNumbers(syntax)) {
        // The minus sign is put back in front of the magnitude, which gives "a whole number from
        // -128 to 127" for SyntaxInt8.
        const QString low = range->lowMagnitude ? QStringLiteral("-%1").arg(range->lowMagnitude) : QStringLiteral("0");
        return QStringLiteral("a whole number from %1 to %2").arg(low).arg(range->high);
    }
    switch (syntax) {
    case SyntaxBoolean:
    case SyntaxBool8:
    case SyntaxBool16:
        return QStringLiteral("\"true\" or \"false\"");
    case SyntaxBitString:
    case SyntaxOctetString:
    case SyntaxOpaque:
        return QStringLiteral("octets, two hexadecimal digits each");
    case SyntaxMacAddress:
        return QStringLiteral("six octets as twelve hexadecimal digits");
    case SyntaxIpAddress:
    case SyntaxNsapAddress:
        return QStringLiteral("an address of four numbers from 0 to 255");
    case SyntaxObjectId:
        return QStringLiteral("an object identifier of numbers from 0 to %1").arg(kUInt32Max);
    case SyntaxDouble:
        // Six is the number of decimals "%f" writes, the limit that IsKeptDouble enforces.
        return QStringLiteral("a decimal number of at most six decimal places");
    case SyntaxDateTime:
        return QStringLiteral("a date and time as y-m-d,h:m:s.d");
    case SyntaxBcdDateTime:
        return QStringLiteral("a date and time as year/month/day hour:minute:second");
    case SyntaxDisplayString:
        return QStringLiteral("a text");
    // Covers the null syntax as well as unknown codes.
    default:
        return QStringLiteral("no value");
    }
}

} // namespace BinderValue
