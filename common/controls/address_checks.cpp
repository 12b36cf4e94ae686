#include "common/controls/address_checks.h"

#include <QStringList>

namespace {

constexpr int kOctets = 4;
constexpr int kLoopbackOctet = 127;
constexpr int kLastUnicastOctet = 223;
constexpr int kLastHostNumber = 254;

// A part's leading decimal number; reading stops at the first non-digit.
int LeadingNumber(const QString &part)
{
    int value = 0;
    for (const QChar c : part) {
        if (!c.isDigit() || value > 0xFFFF)
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// Three dots, the first neither the first character nor the last one.
bool HasDottedShape(const QString &text)
{
    if (text.count(QLatin1Char('.')) != kOctets - 1)
        return false;
    const qsizetype first = text.indexOf(QLatin1Char('.'));
    return first > 0 && first != text.size() - 1;
}

} // namespace

bool IsValidIpAddress(const QString &text)
{
    if (!HasDottedShape(text))
        return false;
    const QStringList parts = text.split(QLatin1Char('.'));
    const int first = LeadingNumber(parts[0]);
    if (first < 1 || first > kLastUnicastOctet || first == kLoopbackOctet)
        return false;
    for (int i = 1; i <= 2; ++i) {
        if (LeadingNumber(parts[i]) > 255)
            return false;
    }
    const int last = LeadingNumber(parts[3]);
    return last >= 1 && last <= kLastHostNumber;
}

bool IsValidSubnetMask(const QString &text)
{
    if (!HasDottedShape(text))
        return false;
    const QStringList parts = text.split(QLatin1Char('.'));
    quint32 bits = 0;
    for (int i = 0; i < kOctets; ++i) {
        const int octet = LeadingNumber(parts[i]);
        if (octet > 255 || octet == 1 || (i == 0 && octet == 0))
            return false;
        bits = (bits << 8) | quint32(octet);
    }
    constexpr quint32 kTopTwoBits = 0xC0000000u;
    if ((bits & kTopTwoBits) != kTopTwoBits || (bits & 1u))
        return false;
    // Ones from the top, then only zeros: the inverse plus one is a power of two.
    const quint32 hostBits = ~bits;
    return (hostBits & (hostBits + 1)) == 0;
}
