#include "tools/mapwright/mapwright_address.h"

#include "common/ipv4_address.h"

#include <QStringList>

#include <array>

namespace mapwright {
namespace {

constexpr quint32 kAddressFirstMost = 223;
constexpr quint32 kAddressLastMost = 254;
constexpr quint32 kOctetMost = 255;
constexpr quint32 kOctetBits = 0xFF;
constexpr int kDecimalRadix = 10;

// The parts as atoi reads them; a text without the three dots falls back
// to the leading digits of its first four parts.
std::array<quint32, 4> AddressParts(const QString &text)
{
    std::array<quint32, 4> parts{};
    if (!ReadIpv4Numbers(text, Ipv4Syntax::AtoiField, &parts))
        ReadIpv4Numbers(text, Ipv4Syntax::Loose, &parts);
    return parts;
}

} // namespace

bool IsValidIpAddress(const QString &text)
{
    // The AtoiField reading's shape check wants the first dot inside the
    // text; a text starting with "." has an empty first part, which reads 0
    // and fails the range below anyway.
    std::array<quint32, 4> n{};
    if (!ReadIpv4Numbers(text, Ipv4Syntax::AtoiField, &n))
        return false;
    return n[0] >= 1 && n[0] <= kAddressFirstMost && n[1] <= kOctetMost && n[2] <= kOctetMost && n[3] >= 1
           && n[3] <= kAddressLastMost;
}

QString NetworkAddressText(const QString &address, const QString &mask)
{
    const std::array<quint32, 4> a = AddressParts(address);
    const std::array<quint32, 4> m = AddressParts(mask);
    QStringList parts;
    for (size_t i = 0; i < a.size(); ++i)
        parts << QString::number((a[i] & kOctetBits) & (m[i] & kOctetBits));
    return parts.join(QLatin1Char('.'));
}

QString IntToText(int value, int radix)
{
    if (radix == kDecimalRadix)
        return QString::number(value);
    return QString::number(quint32(value), radix);
}

} // namespace mapwright
