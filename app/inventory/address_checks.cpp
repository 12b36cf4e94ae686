/*
 * Converts between address texts and numbers through the common IPv4 helpers, and hands out host
 * numbers in a cycle from a start address.
 */
#include "app/inventory/address_checks.h"

#include "common/ipv4_address.h"

namespace {

// A part's leading decimal number; reading stops at the first non-digit.
int LeadingNumber(const QString &part)
{
    int value = 0;
    for (const QChar c : part) {
        // The bound prevents overflow: 65535 may still take one more digit, giving 655359 at most.
        if (!c.isDigit() || value > 0xFFFF)
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

} // namespace

bool IsDottedIpv4(const QString &text)
{
    return ParseIpv4(text, Ipv4Syntax::Strict);
}

quint32 AddressNumber(const QString &text)
{
    quint32 address = 0;
    return ParseIpv4(text, Ipv4Syntax::Strict, &address) ? address : 0;
}

QString AddressText(quint32 address)
{
    return Ipv4Text(address);
}

CAddressRange::CAddressRange(const QString &startIp)
{
    // Without a dot the index is -1, leaving an empty prefix and the whole text as the number.
    const qsizetype dot = startIp.lastIndexOf(QLatin1Char('.'));
    m_prefix = startIp.left(dot + 1);
    m_next = LeadingNumber(startIp.mid(dot + 1));
    if (m_next < 1 || m_next > kLastHost)
        m_next = 1;
}

QString CAddressRange::Next(const std::function<bool(const QString &)> &takenByOther)
{
    // As m_next moves on even past skipped numbers, 254 tries visit each one once.
    for (int tries = 0; tries < kLastHost; ++tries) {
        const int number = m_next;
        m_next = number >= kLastHost ? 1 : number + 1;
        const QString candidate = m_prefix + QString::number(number);
        if (m_handedOut.contains(number) || takenByOther(candidate))
            continue;
        m_handedOut.insert(number);
        return candidate;
    }
    return QString();
}
