/*
 * Turns the text of a value into its wire bytes and back, with one type number choosing the form
 * in both directions. Encode and Decode first refuse unknown numbers, then ask FixedWidth: types 1
 * to 14 have one fixed size, while types 15 to 17 take the length of their data. Encode checks the
 * capacity before it hands a fixed type to EncodeFixed, which writes without a check of its own.
 * Decode compares the length with the width before it reads a byte. The functions share no mutable
 * state.
 */
#include "zemp/zemp_value_codec.h"

#include "zemp/zemp_messages.h"

#include <QDate>
#include <QTime>

#include <arpa/inet.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace ZempValue {

namespace {

constexpr char kFalseText[] = "false";
constexpr quint64 kTicksPerDay = 8640000;   // hundredths of a second
constexpr quint64 kTicksPerHour = 360000;
constexpr quint64 kTicksPerMinute = 6000;
constexpr quint64 kTicksPerSecond = 100;
constexpr int kSecondsPerDay = 86400;
// The range of dates an automation date can hold: 1 January 100 to
// 31 December 9999, counted in days from 30 December 1899.
constexpr double kFirstAutomationDay = -657434.0;
constexpr double kLastAutomationDay = 2958465.999999;

QDate AutomationEpoch() { return QDate(1899, 12, 30); }

// The fixed width of types 1 to 14; 0 for the types of any length.
int FixedWidth(quint8 type)
{
    // Width 0 sends types 15 to 17 down the variable-length path in Encode and lifts the length
    // check in Decode, so a new fixed-size type must be listed here as well as in both switches.
    switch (type) {
    case Bool8: case Int8: case UInt8:
        return 1;
    case Bool16: case Int16: case UInt16:
        return 2;
    case Bool32: case Int32: case UInt32: case TimeTicks: case IpAddress:
        return 4;
    case Double: case DateTime:
        return 8;
    case MacAddress:
        return 6;
    default:
        return 0;
    }
}

// A decimal number read as C's strtoll reads it (leading blanks, a sign,
// digits up to the first other character, clamped on overflow); the encoders
// keep its low bytes.
qint64 DecimalValue(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    const char *p = bytes.constData();
    // The scans need no end check, because the array's closing zero byte is neither blank, sign
    // nor digit.
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = (*p++ == '-');
    quint64 magnitude = 0;
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    for (; *p >= '0' && *p <= '9'; ++p) {
        const quint64 digit = quint64(*p - '0');
        // Testing before the multiplication keeps it from overflowing, and once the limit is
        // reached further digits leave it there. "99999999999999999999" ends as
        // 0x7FFFFFFFFFFFFFFF, which an Int32 sends as FF FF FF FF.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    // Negating the unsigned value avoids a signed overflow for the magnitude 2^63.
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

// The text read as a decimal floating-point number the way C's atof reads it,
// without regard to the process locale; 0 when no number leads the text.
double FloatValue(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    const char *p = bytes.constData();
    const char *end = p + bytes.size();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    bool negative = false;
    // from_chars takes no leading plus, so the sign is removed here and applied to the result.
    if (p < end && (*p == '+' || *p == '-'))
        negative = (*p++ == '-');
    double value = 0;
    // With no number in front, value stays 0. Text behind the number is ignored: "2.5 V" reads as
    // 2.5.
    std::from_chars(p, end, value);
    return negative ? -value : value;
}

// Higher bits are dropped: 300 is 0x12C, so one byte gets 2C, which is 44. Negative numbers come
// out in two's complement, -2 in two bytes as FF FE.
void WriteBigEndian(quint64 value, int width, quint8 *out)
{
    for (int i = 0; i < width; ++i)
        out[i] = quint8(value >> (8 * (width - 1 - i)));
}

quint64 ReadBigEndian(const quint8 *data, int width)
{
    quint64 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | data[i];
    return value;
}

// A double goes on the wire as two big-endian 32-bit words, low half first.
void WriteDouble(double value, quint8 *out)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // 1.0 has the bits 3FF00000 00000000, so the wire carries 00 00 00 00 3F F0 00 00.
    WriteBigEndian(bits & 0xFFFFFFFFu, 4, out);
    WriteBigEndian(bits >> 32, 4, out + 4);
}

double ReadDouble(const quint8 *data)
{
    const quint64 bits = ReadBigEndian(data, 4) | (ReadBigEndian(data + 4, 4) << 32);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reads the unsigned decimal number at `pos`, at most `maxDigits` digits.
bool ReadNumber(const QString &text, int &pos, int maxDigits, int *value)
{
    int digits = 0;
    *value = 0;
    // The digit limit also keeps the int from overflowing. A fifth year digit is left at `pos`,
    // where the caller's Expect for '/' then fails.
    while (pos < text.size() && digits < maxDigits && text.at(pos).isDigit()) {
        *value = *value * 10 + text.at(pos).digitValue();
        ++pos;
        ++digits;
    }
    return digits > 0;
}

bool Expect(const QString &text, int &pos, QChar c)
{
    if (pos >= text.size() || text.at(pos) != c)
        return false;
    ++pos;
    return true;
}

// "year/month/day hour:minute:seconds" as an automation date: days from
// 30 December 1899, the time of day as the fraction.
bool DateTimeValue(const QString &text, double *value)
{
    int pos = 0;
    int year, month, day, hour, minute, second;
    // The chain must run left to right, since each step moves `pos`. Text behind the seconds is
    // not looked at, so the AM or PM that DateTimeText adds is accepted; the hour is on the
    // 24-hour clock anyway.
    if (!ReadNumber(text, pos, 4, &year) || !Expect(text, pos, '/')
        || !ReadNumber(text, pos, 2, &month) || !Expect(text, pos, '/')
        || !ReadNumber(text, pos, 2, &day) || !Expect(text, pos, ' ')
        || !ReadNumber(text, pos, 2, &hour) || !Expect(text, pos, ':')
        || !ReadNumber(text, pos, 2, &minute) || !Expect(text, pos, ':')
        || !ReadNumber(text, pos, 2, &second))
        return false;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return false;
    const double days = double(AutomationEpoch().daysTo(date));
    // 1899/12/29 18:00:00 is day -1 with fraction 0.75 and gives -1.75; 1900/01/01 06:00:00 gives
    // 2.25.
    const double fraction = time.msecsSinceStartOfDay() / 1000.0 / kSecondsPerDay;
    // Before the epoch the day counts down while the time still counts up.
    *value = days < 0 ? days - fraction : days + fraction;
    return true;
}

bool DateTimeText(double value, QString *text)
{
    // This must precede the conversion to qint64, which is undefined for NaN and for numbers out
    // of its range.
    if (!std::isfinite(value) || value < kFirstAutomationDay || value > kLastAutomationDay)
        return false;
    // Cutting toward zero undoes the sign rule of DateTimeValue: -1.75 splits into day -1 and
    // 0.75, which is 64800 seconds or 18:00:00.
    const double whole = std::trunc(value);
    qint64 seconds = std::llround(std::fabs(value - whole) * kSecondsPerDay);
    QDate date = AutomationEpoch().addDays(qint64(whole));
    // Rounding can give a full 86400 seconds, which addSecs would wrap to midnight of the same
    // day, so the day is carried by hand. This holds before the epoch too, as the time counts up
    // there.
    if (seconds >= kSecondsPerDay) {
        date = date.addDays(1);
        seconds -= kSecondsPerDay;
    }
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    *text = QString::asprintf("%04d/%02d/%02d %02d:%02d:%02d %s", date.year(), date.month(),
                              date.day(), time.hour(), time.minute(), time.second(),
                              time.hour() < 12 ? "AM" : "PM");
    return true;
}

// For 9012345 ticks, one day leaves 372345, which splits into 1 hour, 2 minutes, 3 seconds and 45
// hundredths: "1 day 1:02:03.45".
QString TimeTicksText(quint64 ticks)
{
    const quint64 days = ticks / kTicksPerDay;
    const quint64 rest = ticks % kTicksPerDay;
    const quint64 hours = rest / kTicksPerHour;
    const quint64 minutes = rest % kTicksPerHour / kTicksPerMinute;
    const quint64 seconds = rest % kTicksPerMinute / kTicksPerSecond;
    const quint64 hundredths = rest % kTicksPerSecond;
    const QString clock = QString::asprintf("%llu:%02llu:%02llu.%02llu", hours, minutes, seconds,
                                            hundredths);
    if (days == 0)
        return clock;
    if (days == 1)
        return QStringLiteral("1 day ") + clock;
    return QString::asprintf("%llu days, ", days) + clock;
}

// The false spelling has to equal kFalseText, or a decoded false would be encoded as true.
QString BooleanText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

int EncodeBytes(const QByteArray &bytes, quint8 *out, int capacity)
{
    if (bytes.size() > capacity)
        return ZempCode::SocketIoError;
    std::memcpy(out, bytes.constData(), size_t(bytes.size()));
    return int(bytes.size());
}

int EncodeFixed(quint8 type, const QString &text, quint8 *out)
{
    // The comparison is exact, so "0" and "False" both count as true.
    const bool isTrue = text != QLatin1String(kFalseText);
    switch (type) {
    case Bool8:
        out[0] = isTrue ? 1 : 0;
        return 1;
    case Bool16:
    case Bool32:
        // The 1 goes into the first byte, not in network order.
        std::memset(out, 0, size_t(FixedWidth(type)));
        // Decode tests the whole number against zero, so the byte's place does not matter to it:
        // 01 00 reads as 256, hence true.
        out[0] = isTrue ? 1 : 0;
        return FixedWidth(type);
    case Int8: case UInt8: case Int16: case UInt16: case Int32: case UInt32: case TimeTicks:
        WriteBigEndian(quint64(DecimalValue(text)), FixedWidth(type), out);
        return FixedWidth(type);
    case Double:
        WriteDouble(FloatValue(text), out);
        return 8;
    case DateTime: {
        double value = 0;
        if (!DateTimeValue(text, &value))
            return ZempCode::BadValueType;
        WriteDouble(value, out);
        return 8;
    }
    case IpAddress: {
        // inet_addr's reading, so a text that is no address gives FF FF FF FF.
        const in_addr_t address = inet_addr(text.toLatin1().constData());
        // inet_addr already returns network byte order, so the bytes are copied as they lie in
        // memory; WriteBigEndian would swap them on a little-endian machine.
        std::memcpy(out, &address, 4);
        return 4;
    }
    case MacAddress: {
        QByteArray mac;
        // Blanks may separate the digits but colons may not: "00 1A 2B 3C 4D 5E" is accepted,
        // "00:1A:2B:3C:4D:5E" gives BadMac.
        if (!ParseHexText(text, &mac) || mac.size() != 6)
            return ZempCode::BadMac;
        std::memcpy(out, mac.constData(), 6);
        return 6;
    }
    default:
        return ZempCode::BadValueType;
    }
}

} // namespace

bool IsKnownType(quint8 type)
{
    // The range test relies on the enumerators running from 1 to 17 without a gap.
    return type >= Bool8 && type <= RawText;
}

bool ParseHexText(const QString &text, QByteArray *bytes)
{
    QString digits;
    digits.reserve(text.size());
    for (QChar c : text) {
        if (c == ' ')
            continue;
        if (c.unicode() > 0x7F || !isxdigit(uchar(c.toLatin1())))
            return false;
        digits.append(c);
    }
    // "ABC" becomes "0ABC" and so the bytes 0A BC. A text without digits succeeds with an empty
    // array.
    if (digits.size() % 2)
        digits.prepend('0');
    *bytes = QByteArray::fromHex(digits.toLatin1());
    return true;
}

QString HexText(const quint8 *data, qsizetype length)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(data), length).toHex().toUpper());
}

int Encode(quint8 type, const QString &text, quint8 *out, int capacity)
{
    if (!IsKnownType(type))
        return ZempCode::BadValueType;
    const int width = FixedWidth(type);
    if (width > 0) {
        if (width > capacity)
            return ZempCode::SocketIoError;
        return EncodeFixed(type, text, out);
    }
    // The capacity applies to UTF-8 bytes, not characters, and no terminating zero is written.
    if (type == RawText)
        return EncodeBytes(text.toUtf8(), out, capacity);
    QByteArray octets;
    if (!ParseHexText(text, &octets))
        return ZempCode::BadValueType;
    return EncodeBytes(octets, out, capacity);
}

bool Decode(quint8 type, const quint8 *data, int length, QString *text)
{
    if (!IsKnownType(type))
        return false;
    const int width = FixedWidth(type);
    // The exact match keeps the fixed-width reads below inside the data.
    if (width > 0 && length != width)
        return false;
    switch (type) {
    case Bool8: case Bool16: case Bool32:
        *text = BooleanText(ReadBigEndian(data, width) != 0);
        return true;
    // The cast to a signed type of the same width restores the sign: FF gives -1 here, and FF FE
    // as Int16 goes from 65534 to -2.
    case Int8:
        *text = QString::number(qint8(data[0]));
        return true;
    case UInt8: case UInt16: case UInt32:
        *text = QString::number(ReadBigEndian(data, width));
        return true;
    case Int16:
        *text = QString::number(qint16(ReadBigEndian(data, 2)));
        return true;
    case Int32:
        *text = QString::number(qint32(ReadBigEndian(data, 4)));
        return true;
    // Six decimals are printed, so 0.1234567 becomes "0.123457" and encoding that text again gives
    // other bits.
    case Double:
        *text = QString::asprintf("%f", ReadDouble(data));
        return true;
    case TimeTicks:
        *text = TimeTicksText(ReadBigEndian(data, 4));
        return true;
    case DateTime:
        return DateTimeText(ReadDouble(data), text);
    case IpAddress:
        *text = QString::asprintf("%u.%u.%u.%u", data[0], data[1], data[2], data[3]);
        return true;
    case MacAddress: case OctetString: case HexOctets:
        *text = HexText(data, length);
        return true;
    case RawText: {
        // The text ends at the first zero byte, if there is one: 41 42 00 43 gives "AB".
        const void *zero = std::memchr(data, 0, size_t(length));
        const int used = zero ? int(static_cast<const quint8 *>(zero) - data) : length;
        // A present value is never a null text, even when it is empty.
        *text = QString::fromUtf8(reinterpret_cast<const char *>(data), used);
        if (text->isNull())
            *text = QLatin1String("");
        return true;
    }
    }
    return false;
}

} // namespace ZempValue
