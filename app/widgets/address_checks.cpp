#include "app/widgets/address_checks.h"

#include <QStringList>

namespace {

// The leading decimal digits of `part` as a number (0 when there are none);
// anything past 999 is as good as too large.
int LeadingNumber(const QString &part)
{
    int value = 0;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = qMin(value * 10 + (c.unicode() - '0'), 1000);
    }
    return value;
}

} // namespace

bool IsValidIpAddress(const QString &text)
{
    if (text.count(QLatin1Char('.')) != 3)
        return false;
    const qsizetype firstDot = text.indexOf(QLatin1Char('.'));
    if (firstDot == 0 || firstDot == text.size() - 1)
        return false;
    const QStringList parts = text.split(QLatin1Char('.'));
    const int first = LeadingNumber(parts[0]);
    const int second = LeadingNumber(parts[1]);
    const int third = LeadingNumber(parts[2]);
    const int last = LeadingNumber(parts[3]);
    const bool firstOk = (first >= 1 && first <= 126) || (first >= 128 && first <= 223);
    return firstOk && second <= 255 && third <= 255 && last >= 1 && last <= 254;
}
