#include "common/binder_value.h"

#include "common/device_text.h"
#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/snmp_var_list.h"
#include "common/text_helpers.h"
#include "common/value_expression.h"

#include <QStringList>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

constexpr quint32 kTicksPerSecond = 100;
constexpr quint32 kTicksPerDay = 24 * 60 * 60 * kTicksPerSecond;
constexpr int kOidSubIdWidth = 4;

// Reads a decimal integer the way the C library's atol does, over 64 bits
// (leading blanks, optional sign, digits up to the first other character, 0
// without digits), saturating instead of overflowing. Callers keep the low
// bits their width takes, so unsigned 32-bit counters round-trip.
qint64 AtolText(const QString &text)
{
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
    if (number.overflow)
        return number.magnitude;
    return number.negative ? quint64(0) - number.magnitude : number.magnitude;
}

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

template <typename T>
T FromLittleEndian(const QByteArray &bytes, int offset = 0)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

template <typename T>
T FromBigEndian(const QByteArray &bytes)
{
    return qFromBigEndian<T>(bytes.constData());
}

bool IsTrueText(const QString &text)
{
    return text == u"true";
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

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

QByteArray DoubleToBytes(double value)
{
    QByteArray bytes(int(sizeof value), Qt::Uninitialized);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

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

QByteArray OleDateToBytes(const QString &text)
{
    const OleDateResult parsed = ParseDateTime(text);
    return DoubleToBytes(parsed.status == OleDateValid ? parsed.date : 0.0);
}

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

[[noreturn]] void ThrowCode(int code)
{
    throw NvError(code);
}

} // namespace

QByteArray HexTextToBytes(const QString &text)
{
    QByteArray digits;
    for (QChar c : text) {
        if (!c.isSpace())
            digits += c.toLatin1();
    }
    QByteArray bytes;
    int i = 0;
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
    const QString clock = QString::asprintf("%u:%02u:%02u.%02u", hours, minutes, seconds, hundredths);
    if (days == 0)
        return clock;
    if (days == 1)
        return QStringLiteral("1 day ") + clock;
    return QString::asprintf("%u days, ", days) + clock;
}

namespace BinderValue {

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
    if (text == QLatin1String(kNullValueText))
        return QByteArray();
    switch (syntax) {
    case SyntaxBoolean:
        return LittleEndianBytes(quint32(IsTrueText(text) ? 1 : 0));
    case SyntaxInteger:
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxUInteger:
    case SyntaxTimeTicks:
        return LittleEndianBytes(quint32(AtolText(text)));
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
    if (bytes.isEmpty())
        return syntax == SyntaxDisplayString ? QString() : QString::fromLatin1(kNullValueText);
    const int width = Width(syntax);
    if (width == -1)
        ThrowCode(NvCode::SnmpBadSyntax);
    const int needed = syntax == SyntaxObjectId ? kOidSubIdWidth : qMax(width, 0);
    if (bytes.size() < needed)
        ThrowCode(NvCode::SnmpBadAssocValue);
    switch (syntax) {
    case SyntaxBoolean:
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
        return QString::asprintf("%d.%d.%d.%d", quint8(bytes[0]), quint8(bytes[1]),
                                 quint8(bytes[2]), quint8(bytes[3]));
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxUInteger:
        return QString::number(FromLittleEndian<quint32>(bytes));
    case SyntaxTimeTicks:
        return TimeTicksText(FromLittleEndian<quint32>(bytes));
    case SyntaxCounter64: {
        const quint64 low = FromLittleEndian<quint32>(bytes);
        const quint64 high = FromLittleEndian<quint32>(bytes, 4);
        return QString::number(high << 32 | low);
    }
    case SyntaxDouble:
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

QByteArray ExtractPart(const QByteArray &bytes, int offset, int syntax)
{
    if (bytes.isEmpty())
        return QByteArray();
    const int width = Width(syntax);
    if (width == -1)
        ThrowCode(NvCode::SnmpBadSyntax);
    if (offset < 0 || offset > bytes.size())
        ThrowCode(NvCode::SnmpAssocIndexRange);
    if (width == kWholeValue)
        return bytes.mid(offset);
    if (bytes.size() - offset < width)
        ThrowCode(NvCode::SnmpAssocIndexRange);
    return bytes.mid(offset, width);
}

} // namespace BinderValue
