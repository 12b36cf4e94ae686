/*
 * Splits a configuration text into key=value lines and judges values against rules set for their
 * keys. Faults travel as message text: an empty string means there is none, anything else is the
 * reason. Read stops at the first fault and hands back no lines with it, so half a text is never
 * returned. The rule RuleTable::Of finds for a key goes to ValueFault, and RefusedValueText or
 * RefusedValueWords wraps the reason it gives with the key and, unless it is secret, the value.
 */
#include "common/config_text.h"

#include "common/device_text.h"
#include "common/ipv4_address.h"
#include "common/nv_option_list.h"

#include <QHash>

#include <algorithm>
#include <cctype>
#include <limits>

namespace ConfigText {

namespace {

constexpr int kMacDigits = 12;

// A whole number, blanks around it allowed; false for anything else,
// numbers beyond 64 bits too (*tooLong then says so).
bool ReadWhole(const QString &value, qint64 *number, bool *tooLong)
{
    const QString text = value.trimmed();
    *tooLong = false;
    qsizetype digitsFrom = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    // A blank text or a lone sign would skip the digit loop, fail in the conversion and be
    // reported as too long a number.
    if (digitsFrom >= text.size())
        return false;
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    }
    // Only an optional sign and digits get this far, so a failed conversion means overflow:
    // "99999999999999999999" sets tooLong, while "12a" has already returned with it false.
    bool ok = false;
    *number = text.toLongLong(&ok);
    *tooLong = !ok;
    return ok;
}

// The first control character of a value (C0, DEL or C1), or null.
QChar FirstControl(const QString &value)
{
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return c;
    }
    return QChar();
}

QString ControlFault(const QString &value)
{
    const QChar control = FirstControl(value);
    if (control.isNull())
        return QString();
    return QStringLiteral("it holds a control character (%1), which no page takes").arg(ShownValue(QString(control)));
}

QString LengthFault(const ValueRule &rule, const QString &value)
{
    // The device counts the octets the text goes as: 32 times "é" is 64.
    const qsizetype length = value.toUtf8().size();
    const int least = std::max(rule.minLength, rule.required ? 1 : 0);
    // With minLength 8 and required false, 7 bytes are too short but 0 bytes pass; with required
    // true, 0 bytes fail as well.
    const bool tooShort = length < least && (length > 0 || rule.required);
    const bool tooLong = rule.maxLength >= 0 && length > rule.maxLength;
    if (!tooShort && !tooLong)
        return QString();
    // Without an upper limit only a text that is too short reaches this point, so the message
    // names the minimum alone.
    if (rule.maxLength < 0)
        return QStringLiteral("it takes a text of at least %1 bytes").arg(least);
    if (least > 0)
        return QStringLiteral("it takes a text of %1 to %2 bytes").arg(least).arg(rule.maxLength);
    return QStringLiteral("it takes a text of at most %1 bytes").arg(rule.maxLength);
}

QString RangeFault(const QString &value, qint64 low, qint64 high)
{
    const QString range = QStringLiteral("it takes a whole number from %1 to %2").arg(low).arg(high);
    qint64 number = 0;
    bool tooLong = false;
    // A number beyond 64 bits is still a number, so its message gives the range without saying it
    // is not one.
    if (!ReadWhole(value, &number, &tooLong))
        return tooLong ? range : range + QStringLiteral(", and this is not a number");
    return number < low || number > high ? range : QString();
}

// A label of the list, or a number: a device may hold values its list does
// not name (a file written from it carries them as numbers), and the layer
// below refuses a number the object cannot hold.
QString LabelFault(const NvOptionList &labels, const QString &value)
{
    if (labels.FindLabel(value) >= 0)
        return QString();
    qint64 number = 0;
    bool tooLong = false;
    const bool whole = ReadWhole(value, &number, &tooLong);
    if (whole && number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max())
        return QString();
    QStringList names;
    for (int i = 0; i < labels.GetCount(); ++i)
        names << labels.GetAt(i).label;
    const QString fault = QStringLiteral("it takes one of %1").arg(names.join(QStringLiteral(", ")));
    // The numeric alternative is mentioned only when the value was a number outside 32 bits, such
    // as 3000000000; a misspelt label gets just the list of names.
    return whole || tooLong ? fault + QStringLiteral(", or a whole number from %1 to %2")
                                          .arg(std::numeric_limits<qint32>::min())
                                          .arg(std::numeric_limits<qint32>::max())
                            : fault;
}

bool IsMac(const QString &value)
{
    if (value.size() != kMacDigits)
        return false;
    for (const QChar c : value) {
        // isxdigit is defined only for unsigned char values and EOF, so a character beyond ASCII
        // is swapped for 'g', which is no hexadecimal digit.
        if (!isxdigit(c.unicode() < 128 ? c.toLatin1() : 'g'))
            return false;
    }
    return true;
}

} // namespace

QString LineBytesFault(const QByteArray &bytes)
{
    // NUL is well-formed UTF-8, so it needs a test of its own.
    if (bytes.contains('\0'))
        return QStringLiteral("the line holds a NUL character");
    if (!DeviceText::IsUtf8(bytes))
        return QStringLiteral("the line is not UTF-8 text (save the file as UTF-8)");
    return QString();
}

QString UnendedLineFault()
{
    return QStringLiteral("the last line has no line end, so its value may have been cut short; "
                          "if the file was only edited by hand, end the last line (press Enter after it) "
                          "and try again");
}

QString RepeatedKeyFault(const QString &key, int firstLine)
{
    return QStringLiteral("the key \"%1\" is given a second time (first on line %2)").arg(key).arg(firstLine);
}

Reading Read(const QByteArray &content)
{
    Reading reading;
    // The list has at least one element even for empty content, so last() is valid. "a=1\n" splits
    // into "a=1" and an empty piece that marks the proper end; "a=1" alone has no such piece.
    QList<QByteArray> rawLines = content.split('\n');
    // What follows the last line end: nothing, or a line without its end.
    const bool ended = rawLines.last().isEmpty();
    if (ended)
        rawLines.removeLast();
    QHash<QString, int> firstLines;
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        const int number = int(i + 1);
        QByteArray bytes = rawLines[i];
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        QString fault = LineBytesFault(bytes);
        if (fault.isEmpty() && !ended && i + 1 == rawLines.size())
            fault = UnendedLineFault();
        const qsizetype equals = bytes.indexOf('=');
        // Without "=" the index is -1, which makes the key empty and the value the whole line;
        // such a line is dropped further down.
        Line line{QString::fromUtf8(bytes.left(std::max<qsizetype>(equals, 0))),
                  QString::fromUtf8(bytes.mid(equals + 1)), number};
        if (fault.isEmpty() && equals > 0 && firstLines.contains(line.key))
            fault = RepeatedKeyFault(line.key, firstLines.value(line.key));
        if (!fault.isEmpty()) {
            reading.lines.clear();
            reading.fault = fault;
            reading.faultLine = number;
            return reading;
        }
        // Lines without a key are skipped only after the fault checks, so bad bytes or a missing
        // last line end in one of them still refuse the whole text.
        if (equals <= 0)
            continue;
        firstLines.insert(line.key, number);
        reading.lines << line;
    }
    return reading;
}

QString ValueFault(const ValueRule &rule, const QString &value)
{
    // This has to come before the check of the kind, because ReadWhole trims blanks: "5" followed
    // by a TAB would otherwise pass as 5.
    if (const QString control = ControlFault(value); !control.isEmpty())
        return control;
    const bool ranged = rule.low <= rule.high;
    // Empty values are settled before the switch, since RangeFault would refuse them as not a
    // number.
    if (value.isEmpty()) {
        if (rule.kind == ValueKind::Mac)
            return QStringLiteral("it takes a MAC address of twelve hexadecimal digits");
        return rule.kind == ValueKind::Free ? LengthFault(rule, value) : QString();
    }
    switch (rule.kind) {
    case ValueKind::Free:
        return LengthFault(rule, value);
    case ValueKind::Label:
        // A Label rule without a list has nothing to compare with and takes the value as it is.
        return rule.labels ? LabelFault(*rule.labels, value) : QString();
    case ValueKind::Signed32:
        return ranged ? RangeFault(value, rule.low, rule.high)
                      : RangeFault(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case ValueKind::Unsigned32:
        return ranged ? RangeFault(value, rule.low, rule.high)
                      : RangeFault(value, 0, std::numeric_limits<quint32>::max());
    case ValueKind::Ipv4:
        return ParseIpv4(value, Ipv4Syntax::Strict) ? QString()
                                                    : QStringLiteral("it takes a dotted IPv4 address (as 192.168.1.1)");
    case ValueKind::Mac:
        return IsMac(value) ? QString()
                            : QStringLiteral("it takes a MAC address of twelve hexadecimal digits (as 00AABB000001)");
    }
    return QString();
}

QString RefusedValueText(const Line &line, const QString &fault, bool secret)
{
    // The line number is filled in before the rest is joined on, so a "%1" inside the key or value
    // is not replaced by it.
    return QStringLiteral("line %1: ").arg(line.number) + RefusedValueWords(line.key, line.value, fault, secret);
}

QString RefusedValueWords(const QString &key, const QString &value, const QString &fault, bool secret)
{
    // A secret's message leaves out its length as well as its text.
    if (secret)
        return QStringLiteral("\"%1\" cannot take its value: %2").arg(ShownValue(key), fault);
    if (value.size() <= kRefusedValueShown)
        return QStringLiteral("\"%1\" cannot be \"%2\": %3").arg(ShownValue(key), ShownValue(value), fault);
    // A value the size of a file would make a message nobody reads (and a
    // box no screen holds): its beginning and its length say which it is.
    qsizetype cut = kRefusedValueShown;
    // Cutting between the two halves of a surrogate pair would leave a broken character, so 63
    // units are shown when the 64th opens a pair.
    if (value[cut - 1].isHighSurrogate())
        --cut;
    // One pass, so that a "%3" inside the key or value stays as it is.
    return QStringLiteral("\"%1\" cannot be \"%2...\" (%3 bytes): %4")
        .arg(ShownValue(key), ShownValue(value.left(cut)), QString::number(value.toUtf8().size()), fault);
}

QString ShownValue(const QString &value)
{
    if (FirstControl(value).isNull())
        return value;
    QString shown;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == '\r')
            shown += QStringLiteral("\\r");
        else if (u == '\n')
            shown += QStringLiteral("\\n");
        else if (u == '\t')
            shown += QStringLiteral("\\t");
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            shown += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

ValueRule RuleTable::Of(const QString &key) const
{
    // A rule set for the exact key wins over a row whose prefix also fits.
    const auto exact = m_keys.constFind(key);
    if (exact != m_keys.constEnd())
        return *exact;
    for (const auto &[prefix, rule] : m_rows) {
        bool number = false;
        // What follows the prefix must be a number above 0: with the prefix "mac", "mac3" matches
        // but "mac0", "macx" and "mac" do not. Rows are tried in the order they were added, and
        // the first match decides.
        if (key.startsWith(prefix) && key.mid(prefix.size()).toInt(&number) > 0 && number)
            return rule;
    }
    return ValueRule();
}

} // namespace ConfigText
