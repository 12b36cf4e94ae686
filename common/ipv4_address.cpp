/*
 * Turns dotted IPv4 texts into four numbers and judges those numbers as addresses or subnet masks.
 * ReadIpv4Numbers picks one reader per syntax and checks form only, so a number it delivers may
 * exceed 255; ParseIpv4, IsIpv4HostAddress and IsIpv4SubnetMask each add the range check before
 * they join or accept the numbers. The page checks at the end are fixed choices of syntax and mask
 * rule. Nothing here keeps state between calls.
 */
#include "common/ipv4_address.h"

#include "common/text_helpers.h"

#include <QHostAddress>
#include <QStringList>

#include <algorithm>

namespace {

constexpr int kParts = 4;
constexpr quint32 kLoopbackNumber = 127;
constexpr quint32 kLastUnicastNumber = 223;
constexpr quint32 kLastHostNumber = 254;
constexpr int kStrictDigits = 3;
// Where a leading number stops growing: past 24 bits it is no octet anyway.
constexpr quint32 kLeadingNumberCap = 0xFFFFFF;

// A part's leading decimal number: reading stops at the first character that
// is no digit, or once the number passes 24 bits.
quint32 LeadingNumber(const QString &part)
{
    // The cap also keeps the sum within 32 bits: the largest value that goes on is 16777215, and
    // one more digit makes at most 167772159.
    quint32 value = 0;
    for (const QChar c : part) {
        if (!c.isDigit())
            break;
        value = value * 10 + quint32(c.digitValue());
        if (value > kLeadingNumberCap)
            break;
    }
    return value;
}

bool ReadStrict(const QString &text, std::array<quint32, 4> *numbers)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != kParts)
        return false;
    for (int i = 0; i < kParts; ++i) {
        const QString &part = parts[i];
        if (part.isEmpty() || part.size() > kStrictDigits)
            return false;
        quint32 value = 0;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            value = value * 10 + quint32(c.unicode() - '0');
        }
        (*numbers)[i] = value;
    }
    return true;
}

void ReadLoose(const QString &text, std::array<quint32, 4> *numbers)
{
    // A missing part comes back from value() as an empty text and so reads 0: "10.1" gives 10, 1,
    // 0, 0, unlike the resolver's 10.0.0.1.
    const QStringList parts = text.split(QLatin1Char('.'));
    for (int i = 0; i < kParts; ++i)
        (*numbers)[i] = LeadingNumber(parts.value(i));
}

// A part as atoi reads it; a negative number reads above any octet.
quint32 AtoiPart(const QString &part)
{
    const DecimalText number = ScanDecimalText(part);
    // "-5" becomes 16777216, above any octet, while "-0" stays 0. The same ceiling keeps a huge
    // magnitude from wrapping into octet range when it is narrowed to 32 bits.
    if (number.negative && number.magnitude != 0)
        return kLeadingNumberCap + 1;
    return quint32(std::min<quint64>(number.magnitude, kLeadingNumberCap + 1));
}

// Three dots, the first neither the first character nor the last one.
bool HasFieldShape(const QString &text)
{
    if (text.count(QLatin1Char('.')) != kParts - 1)
        return false;
    const qsizetype first = text.indexOf(QLatin1Char('.'));
    return first > 0 && first != text.size() - 1;
}

bool ReadResolver(const QString &text, std::array<quint32, 4> *numbers)
{
    bool ok = false;
    const quint32 address = QHostAddress(text).toIPv4Address(&ok);
    if (!ok)
        return false;
    for (int i = 0; i < kParts; ++i)
        (*numbers)[i] = (address >> (8 * (kParts - 1 - i))) & 0xFF;
    return true;
}

bool AllOctets(const std::array<quint32, 4> &numbers)
{
    for (const quint32 n : numbers) {
        if (n > 255)
            return false;
    }
    return true;
}

// Each number must already be at most 255; a larger one would spill into the bits of the number
// before it.
quint32 Join(const std::array<quint32, 4> &numbers)
{
    quint32 address = 0;
    for (const quint32 n : numbers)
        address = (address << 8) | n;
    return address;
}

} // namespace

bool ReadIpv4Numbers(const QString &text, Ipv4Syntax syntax, std::array<quint32, 4> *numbers)
{
    switch (syntax) {
    case Ipv4Syntax::Strict:
        return ReadStrict(text, numbers);
    case Ipv4Syntax::Field:
        if (!HasFieldShape(text))
            return false;
        ReadLoose(text, numbers);
        return true;
    case Ipv4Syntax::AtoiField: {
        if (!HasFieldShape(text))
            return false;
        const QStringList parts = text.split(QLatin1Char('.'));
        for (int i = 0; i < kParts; ++i)
            (*numbers)[i] = AtoiPart(parts[i]);
        return true;
    }
    case Ipv4Syntax::Loose:
        ReadLoose(text, numbers);
        return true;
    case Ipv4Syntax::Resolver:
        return ReadResolver(text, numbers);
    }
    return false;
}

bool ParseIpv4(const QString &text, Ipv4Syntax syntax, quint32 *address)
{
    std::array<quint32, 4> numbers{};
    if (!ReadIpv4Numbers(text, syntax, &numbers) || !AllOctets(numbers))
        return false;
    if (address)
        *address = Join(numbers);
    return true;
}

QString Ipv4Text(quint32 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

bool IsIpv4HostAddress(const QString &text, Ipv4Syntax syntax)
{
    std::array<quint32, 4> n{};
    if (!ReadIpv4Numbers(text, syntax, &n))
        return false;
    // Each number is bounded here, so no separate octet check is needed: 300 in a middle part
    // fails just as 224 in the first does.
    return n[0] >= 1 && n[0] <= kLastUnicastNumber && n[0] != kLoopbackNumber && n[1] <= 255
           && n[2] <= 255 && n[3] >= 1 && n[3] <= kLastHostNumber;
}

bool IsIpv4SubnetMask(const QString &text, Ipv4Syntax syntax, Ipv4MaskRule rule)
{
    std::array<quint32, 4> numbers{};
    if (!ReadIpv4Numbers(text, syntax, &numbers) || numbers[0] < 1)
        return false;
    for (const quint32 n : numbers) {
        if (n > 255 || n == 1)
            return false;
    }
    const quint32 bits = Join(numbers);
    constexpr quint32 kTopTwoBits = 0xC0000000u;
    if (rule == Ipv4MaskRule::TopTwoBitsSet && (bits & kTopTwoBits) != kTopTwoBits)
        return false;
    // Ones from the top, then only zeros, and at least one zero: the
    // inverse is not zero and plus one a power of two.
    const quint32 zeros = ~bits;
    return zeros != 0 && (zeros & (zeros + 1)) == 0;
}

bool IsPageHostAddress(const QString &text)
{
    return IsIpv4HostAddress(text, Ipv4Syntax::Strict);
}

bool IsPageSubnetMask(const QString &text)
{
    return IsIpv4SubnetMask(text, Ipv4Syntax::Strict, Ipv4MaskRule::Contiguous);
}
