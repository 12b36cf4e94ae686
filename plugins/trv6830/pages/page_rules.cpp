/*
 * Checks and rewrites address texts without touching any widget or device. The two validity checks
 * share SplitParts, which cuts the text at its dots and reads the parts as numbers, and then apply
 * their own ranges. The MAC functions work on the characters of the text and return a new one. No
 * state is kept between calls.
 */
#include "plugins/trv6830/pages/page_rules.h"

#include <QRegularExpression>
#include <QStringList>

namespace Trv6830Rules {

namespace {

// atoi of a part: leading blanks and a sign, then digits up to the first
// other character; nothing numeric reads 0.
long long PartValue(const QString &part)
{
    // " -12x" reads as -12 and an empty part as 0.
    int i = 0;
    while (i < part.size() && part.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < part.size() && (part.at(i) == QLatin1Char('-') || part.at(i) == QLatin1Char('+'))) {
        negative = part.at(i) == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    for (; i < part.size() && part.at(i) >= QLatin1Char('0') && part.at(i) <= QLatin1Char('9'); ++i) {
        value = value * 10 + (part.at(i).unicode() - '0');
        // The cap keeps a long run of digits from overflowing; the capped value is still far above
        // 255, so the range checks refuse it.
        if (value > 0xFFFFFFFFll)
            value = 0xFFFFFFFFll;
    }
    return negative ? -value : value;
}

// The four parts of a text that passes the dot rule.
bool SplitParts(const QString &text, long long parts[4])
{
    if (text.isEmpty() || text.count(QLatin1Char('.')) != 3)
        return false;
    const qsizetype firstDot = text.indexOf(QLatin1Char('.'));
    if (firstDot == 0 || firstDot == text.size() - 1)
        return false;
    // Three dots always give four parts, empty ones included, so the loop stays in range.
    const QStringList texts = text.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i)
        parts[i] = PartValue(texts.at(i));
    return true;
}

bool InByte(long long value)
{
    return value >= 0 && value <= 255;
}

} // namespace

bool IsValidIpAddress(const QString &text)
{
    long long p[4];
    if (!SplitParts(text, p))
        return false;
    return p[0] >= 1 && p[0] <= 223 && p[0] != 127 && InByte(p[1]) && InByte(p[2]) && p[3] >= 1 && p[3] <= 254;
}

bool IsValidSubnetMask(const QString &text)
{
    long long p[4];
    if (!SplitParts(text, p))
        return false;
    if (p[0] < 1 || !InByte(p[0]) || !InByte(p[1]) || !InByte(p[2]) || !InByte(p[3]))
        return false;
    const quint32 bits = quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
    // Ones from the top, then zeros only: the complement plus one is a power of two.
    const quint32 zeros = ~bits;
    const bool contiguous = (zeros & (zeros + 1)) == 0;
    return contiguous && (bits & 0x40000000u) && !(bits & 1u);
}

QString AddToMac(const QString &mac, int n, bool *overflow)
{
    *overflow = false;
    if (mac.isEmpty())
        return mac;
    QString result = mac;
    long long add = n;
    // "0000000000ff" plus 1: both f digits become 0 and carry, the next 0 becomes 1, giving
    // "000000000100". The text should be bare digits, as any other character counts 0 and is
    // overwritten when reached. n must not be negative, since the remainder indexes the digit
    // string.
    for (qsizetype i = result.size() - 1; i >= 0; --i) {
        bool ok = false;
        const long long digit = QString(result.at(i)).toInt(&ok, 16);
        const long long value = (ok ? digit : 0) + add;
        result[i] = QLatin1Char("0123456789abcdef"[value % 16]);
        add = value / 16;
        if (add == 0)
            return result;
    }
    *overflow = true;
    return QStringLiteral("000000000000");
}

QString MacWithDigit(const QString &mac, QChar digit)
{
    // The first three characters and the digit, less their first two.
    QString middle = mac.left(3) + digit;
    // "00:" and digit 1 make "00:1", cut to ":1"; the digit thus replaces the fourth character of
    // the MAC.
    middle.remove(0, 2);
    return QStringLiteral("04") + middle + mac.mid(4);
}

QString MacWithColons(const QString &mac)
{
    static const QRegularExpression twelveDigits(QStringLiteral("^[0-9A-Fa-f]{12}$"));
    if (!twelveDigits.match(mac).hasMatch())
        return mac;
    QStringList octets;
    for (int i = 0; i < mac.size(); i += 2)
        octets << mac.mid(i, 2);
    return octets.join(u':');
}

MacListAdd PlanMacListAdd(const QList<MacListRow> &rows, const QString &mac)
{
    return PlanAccessListAdd(AccessListModel::Address::Mac, rows, mac);
}

} // namespace Trv6830Rules
