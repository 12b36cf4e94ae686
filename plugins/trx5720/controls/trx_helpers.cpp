/*
 * Converts the texts of device pages: MAC addresses, numbers, dotted addresses, hex keys and
 * rates. One strict number parser lies under the hex digit, MAC and network address code, so text
 * it cannot read counts as 0 there, while the packed form of a dotted address reads its parts as
 * atoi does. The rate list is normalised, sorted and then searched, in that order, because the
 * place offered for an unlisted rate relies on the sort.
 */
#include "plugins/trx5720/controls/trx_helpers.h"

#include "common/controls/modal_seam.h"
#include "common/text_helpers.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/plugin_settings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include <utility>

namespace TrxHelpers {

namespace {

constexpr char kInvalidMac[] = "Invalid MAC!";
constexpr char kBestRate[] = "Best(Up to 54)";
constexpr char kAuto[] = "Auto";
constexpr int kMaxRates = 20;

int HexDigit(QChar c)
{
    return ParseNumber(QStringLiteral("0x") + c, 0);
}

// The number a rate text starts with, 0 when it starts with none.
double RateValue(const QString &rate)
{
    qsizetype end = 0;
    while (end < rate.size() && (rate[end].isDigit() || rate[end] == u'.'))
        ++end;
    return rate.left(end).toDouble();
}

} // namespace

QString IncrementMac(const QString &mac, int n)
{
    QString result = mac;
    int add = n;
    for (qsizetype i = result.size() - 1; i >= 0; --i) {
        // With n up to 15 a sum is at most 30, so the carry is at most 1: "00000000000F" plus 1
        // makes 16, writes 0, carries 1 and ends as "000000000010".
        const int sum = HexDigit(result[i]) + add;
        result[i] = QChar(QLatin1Char("0123456789ABCDEF"[sum % 16]));
        if (sum < 16)
            return result.toUpper();
        add = 1;
    }
    ModalSeam::Message(nullptr, ModalSeam::Icon::Warning, QLatin1String(kInvalidMac));
    return QStringLiteral("000000000000");
}

int ParseNumber(const QString &text, int fallback)
{
    QString digits = text.toUpper();
    int base = 10;
    static const std::pair<const char *, int> kPrefixes[] = {{"0X", 16}, {"0O", 8}, {"0B", 2}, {"0D", 10}};
    // One prefix at most is taken off, so a bare "0x" leaves nothing and gives the fallback. A
    // leading zero alone does not mean octal: "010" is 10.
    for (const auto &[prefix, prefixBase] : kPrefixes) {
        if (digits.startsWith(QLatin1String(prefix))) {
            base = prefixBase;
            digits.remove(0, 2);
            break;
        }
    }
    if (digits.isEmpty())
        return fallback;
    quint32 value = 0;
    for (const QChar c : std::as_const(digits)) {
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        else
            return fallback;
        // The tests above let 0 to F through in any base; this one turns down "1A" without a
        // prefix, and "0b2".
        if (digit >= base)
            return fallback;
        value = value * quint32(base) + quint32(digit);
    }
    return int(value);
}

QString NetworkAddressText(const QString &address, const QString &mask)
{
    const QStringList a = address.split(u'.');
    const QStringList m = mask.split(u'.');
    QStringList parts;
    for (int i = 0; i < 4; ++i) {
        // A missing part reads as an empty text and counts 0, so the result has four parts
        // whatever the input; 77 under mask 192 gives 64.
        const int part = ParseNumber(a.value(i), 0) & ParseNumber(m.value(i), 0) & 0xFF;
        parts << QString::number(part);
    }
    return parts.join(u'.');
}

quint32 IpTextToNumber(const QString &dotted)
{
    quint32 value = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < dotted.size(); ++i) {
        if (dotted[i] != u'.')
            continue;
        // Each dot shifts what was read so far by one byte, so a text with fewer parts stays in
        // the low bytes: "10.1" gives 2561.
        value += quint32(AtoiText(dotted.mid(start, i - start)));
        value <<= 8;
        start = i + 1;
    }
    return value + quint32(AtoiText(dotted.mid(start)));
}

void HexStringToAscii(QString &text)
{
    QString result;
    for (qsizetype i = 0; i + 1 < text.size(); i += 2)
        result += QChar(HexDigit(text[i]) * 16 + HexDigit(text[i + 1]));
    text = result;
}

void HexTextToAscii(QLineEdit *field)
{
    QString text = field->text();
    HexStringToAscii(text);
    field->setText(text);
}

bool FillRateCombo(const QString &rateList, QComboBox *combo, const QString &current)
{
    combo->clear();
    QString list = rateList;
    // Must come before the split, since this text holds blanks and would break into three rates.
    list.replace(QLatin1String("Best(up to 54)"), QLatin1String(kAuto));
    QStringList rates = list.split(u' ', Qt::SkipEmptyParts).mid(0, kMaxRates);
    if (!rates.isEmpty() && rates.last() == QLatin1String(kAuto))
        rates.last() = QLatin1String(kBestRate);
    // Each rate but "Auto" trades places with every later one of a smaller
    // number, so texts without a number come first.
    for (qsizetype i = 0; i < rates.size(); ++i) {
        if (rates[i] == QLatin1String(kAuto))
            continue;
        for (qsizetype j = i + 1; j < rates.size(); ++j) {
            // "54 6 Best(Up to 54)" becomes "6 54 Best(Up to 54)", then "Best(Up to 54) 54 6", and
            // the next round gives "Best(Up to 54) 6 54".
            if (RateValue(rates[j]) < RateValue(rates[i]))
                rates.swapItemsAt(i, j);
        }
    }
    combo->addItems(rates);
    const QString wanted = current == QLatin1String(kAuto) ? QLatin1String(kBestRate) : current;
    // The combo's prefix search: from the second item on, round to the first.
    int found = -1;
    // Three items are tried in the order 1, 2, 0. An empty text would match any item, so it is not
    // searched for; an empty combo never reaches the modulo.
    for (int k = 1; k <= combo->count() && !wanted.isEmpty() && found < 0; ++k) {
        const int index = k % combo->count();
        if (combo->itemText(index).startsWith(wanted, Qt::CaseInsensitive))
            found = index;
    }
    // A rate no item begins with keeps an item of its own, where its
    // number puts it.
    qsizetype position = 0;
    // Needs the ascending order made above: 48 among "Best(Up to 54) 6 54" gets position 2, before
    // the 54.
    while (position < rates.size() && RateValue(rates[position]) <= RateValue(wanted))
        ++position;
    return PageHelpers::SelectOrKeep(combo, found, wanted, int(position));
}

QString RateWithoutMb(const QString &text)
{
    if (text.size() > 3 && text.contains(QLatin1String("Mb")))
        return text.chopped(3);
    QString rate = text;
    rate.replace(QLatin1String("Best(Up to 300)"), QLatin1String(kAuto));
    rate.replace(QLatin1String(kBestRate), QLatin1String(kAuto));
    return rate;
}

bool SelectLocalServerIpFor(QString &out, const QString &deviceIp, const QString &deviceMask)
{
    return PluginPages::SelectLocalServerIpFor(&out, deviceIp, deviceMask, PluginPages::InterfaceChoice::First);
}

bool SelectLocalServerIp(QLineEdit *field)
{
    // A local text takes the result first, so the field keeps its content when no address is
    // found.
    QString address;
    if (!SelectLocalServerIpFor(address, CPluginSettings::Module().AgentAddress(), PageHelpers::DeviceSubnetMask()))
        return false;
    field->setText(address);
    return true;
}

QString GetFolderPart(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.left(slash);
}

} // namespace TrxHelpers
