/*
 * Turns prefixed number texts into ints and texts into hex digits and back. HexToText reads its
 * digits through ParseNumber, whose upper-casing lets it take the lower-case digits TextToHex
 * writes, although HexDigitValue alone refuses them.
 */
#include "plugins/shell/value_texts.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <limits>

namespace ValueTexts {

int HexDigitValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

int ParseNumber(const QString &text, int fallback)
{
    QString digits = text.toUpper();
    int base = 10;
    static const QList<QPair<QString, int>> prefixes = {
        {QStringLiteral("0X"), 16}, {QStringLiteral("0O"), 8}, {QStringLiteral("0B"), 2}, {QStringLiteral("0D"), 10}};
    for (const auto &[prefix, prefixBase] : prefixes) {
        if (digits.startsWith(prefix)) {
            base = prefixBase;
            digits.remove(0, prefix.size());
            break;
        }
    }
    // A double, so a long row of digits grows past the int range without overflowing and is capped
    // at the end. "0x1F" gives 1 * 16 + 15 = 31.
    double value = 0;
    for (const QChar c : std::as_const(digits)) {
        const int digit = HexDigitValue(c);
        if (digit < 0 || digit >= base)
            return fallback;
        value = value * base + digit;
    }
    // Truncated as an int, as a value far beyond one must still give one.
    return value > double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(value);
}

QString TextToHex(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toHex());
}

QString HexToText(const QString &hex)
{
    QByteArray bytes;
    for (int i = 0; i + 1 < hex.size(); i += 2) {
        // The fallback 0 stands in for a bad digit: "4G" becomes 4 * 16 + 0 = 64, "@".
        const int high = ParseNumber(QStringLiteral("0x") + hex[i], 0);
        const int low = ParseNumber(QStringLiteral("0x") + hex[i + 1], 0);
        bytes.append(char(high * 16 + low));
    }
    return QString::fromUtf8(bytes);
}

} // namespace ValueTexts
