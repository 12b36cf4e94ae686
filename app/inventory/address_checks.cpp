#include "app/inventory/address_checks.h"

#include <QStringList>

namespace {

constexpr int kOctets = 4;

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

} // namespace

bool IsDottedIpv4(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != kOctets)
        return false;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        if (part.toInt() > 255)
            return false;
    }
    return true;
}

quint32 AddressNumber(const QString &text)
{
    if (!IsDottedIpv4(text))
        return 0;
    quint32 address = 0;
    for (const QString &part : text.split(QLatin1Char('.')))
        address = (address << 8) | part.toUInt();
    return address;
}

QString AddressText(quint32 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

CAddressRange::CAddressRange(const QString &startIp)
{
    const qsizetype dot = startIp.lastIndexOf(QLatin1Char('.'));
    m_prefix = startIp.left(dot + 1);
    m_next = LeadingNumber(startIp.mid(dot + 1));
    if (m_next < 1 || m_next > kLastHost)
        m_next = 1;
}

QString CAddressRange::Next(const std::function<bool(const QString &)> &takenByOther)
{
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
