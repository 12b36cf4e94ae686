#include "common/controls/binder_format_p.h"

#include "common/binder_value.h"
#include "common/snmp_var_list.h"

#include <QRegularExpression>

#include <limits>

namespace {

// Each conversion letter with the text it takes, as a pattern, and what it
// stands for in a message.
struct ConversionKind
{
    char16_t letter;
    const char *pattern;
    const char *description;
};
constexpr ConversionKind kConversionKinds[] = {
    {u's', "(.*?)", "a text"},
    {u'h', "([0-9A-Fa-f]+)", "hexadecimal digits"},
    {u'i', "([-+]?[0-9]+)", "a whole number of 32 bits"},
    {u'u', "([0-9]+)", "an unsigned whole number of 32 bits"},
    {u'f', "([-+]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+))", "a decimal number"},
    {u'n', "([-+]?(?:0[xX][0-9A-Fa-f]+|[0-9]+))", "a number of 32 bits (decimal, or hexadecimal after 0x)"},
};

const ConversionKind *ConversionKindOf(QChar conversion)
{
    for (const ConversionKind &kind : kConversionKinds) {
        if (conversion == QChar(kind.letter))
            return &kind;
    }
    return nullptr;
}

QString ConversionPattern(QChar conversion)
{
    const ConversionKind *kind = ConversionKindOf(conversion);
    return kind ? QLatin1String(kind->pattern) : QString();
}

// The pattern of a conversion over a value of `syntax`: over octets "%h" and
// "%s" take whole octets (a text part as few as it can, as anywhere).
QString ConversionPattern(QChar conversion, int syntax)
{
    if (BinderValue::IsOctetSyntax(syntax)) {
        if (conversion == u'h')
            return QStringLiteral("((?:[0-9A-Fa-f]{2})+)");
        if (conversion == u's')
            return QStringLiteral("((?:[0-9A-Fa-f]{2})*?)");
    }
    return ConversionPattern(conversion);
}

bool IsWhole(const QString &pattern, const QString &text)
{
    return QRegularExpression(QStringLiteral("\\A(?:") + pattern + QStringLiteral(")\\z")).match(text).hasMatch();
}

// The syntaxes whose value text is made of numbers: whole numbers, time
// ticks (as their count), doubles, and the dotted addresses and identifiers.
bool IsNumericSyntax(int syntax)
{
    return BinderValue::WholeNumbers(syntax) || syntax == SyntaxDouble || syntax == SyntaxIpAddress
           || syntax == SyntaxNsapAddress || syntax == SyntaxObjectId;
}

// The number a part of a number conversion stands for.
struct PartNumber
{
    bool negative = false;
    quint64 magnitude = 0;
    bool fraction = false;   // digits after the point that are not all 0
    bool tooLarge = false;   // beyond 64 bits
};

PartNumber ReadNumber(QChar conversion, const QString &part)
{
    PartNumber number;
    QString digits = part;
    if (digits.startsWith(u'-') || digits.startsWith(u'+')) {
        number.negative = digits.startsWith(u'-');
        digits.remove(0, 1);
    }
    int base = 10;
    if (conversion == u'h') {
        base = 16;
    } else if (conversion == u'n' && digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits.remove(0, 2);
    } else if (conversion == u'f') {
        const qsizetype point = digits.indexOf(u'.');
        if (point >= 0) {
            number.fraction = !IsWhole(QStringLiteral("0*"), digits.mid(point + 1));
            digits.truncate(point);
        }
        if (digits.isEmpty())
            digits = QStringLiteral("0");
    }
    bool ok = false;
    number.magnitude = digits.toULongLong(&ok, base);
    number.tooLarge = !ok;
    return number;
}

} // namespace

BinderFormat::BinderFormat(const QString &format)
{
    QString literal;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'%' && i + 1 < format.size() && ConversionKindOf(format.at(i + 1))) {
            m_literals << literal;
            literal.clear();
            m_conversions << format.at(++i);
            continue;
        }
        literal += c;
    }
    m_literals << literal;
}

QString BinderFormat::ValueLiteral(int index, int syntax) const
{
    const QString &literal = m_literals.at(index);
    // The octets' text has no separators: a blank or colon between two
    // parts goes where a plain field of octets takes one between two pairs,
    // and stands for nothing in the value.
    const bool betweenParts = index > 0 && index < PartCount();
    if (betweenParts && BinderValue::IsOctetSyntax(syntax)
        && BinderValue::Holds(QStringLiteral("00") + literal + QStringLiteral("00"), SyntaxOctetString))
        return QString();
    return literal;
}

std::optional<QStringList> BinderFormat::Split(const QString &text, int syntax) const
{
    QString pattern = QStringLiteral("\\A");
    for (int part = 0; part < PartCount(); ++part)
        pattern += QRegularExpression::escape(ValueLiteral(part, syntax)) + ConversionPattern(m_conversions.at(part), syntax);
    pattern += QRegularExpression::escape(m_literals.last()) + QStringLiteral("\\z");
    const QRegularExpression shape(pattern, QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QStringList parts;
    for (int part = 0; part < PartCount(); ++part) {
        parts << match.captured(part + 1);
        if (!Fits(m_conversions.at(part), parts.last()))
            return std::nullopt;
    }
    return parts;
}

QString BinderFormat::Join(const QStringList &parts, int syntax) const
{
    QString text = m_literals.first();
    for (int part = 0; part < PartCount(); ++part)
        text += parts.value(part) + ValueLiteral(part + 1, syntax);
    return text;
}

bool BinderFormat::Fits(QChar conversion, const QString &part)
{
    const QRegularExpression shape(QStringLiteral("\\A") + ConversionPattern(conversion) + QStringLiteral("\\z"),
                                   QRegularExpression::DotMatchesEverythingOption);
    if (ConversionPattern(conversion).isEmpty() || !shape.match(part).hasMatch())
        return false;
    bool ok = true;
    switch (conversion.unicode()) {
    case u'i': {
        const qlonglong number = part.toLongLong(&ok);
        return ok && number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max();
    }
    case u'u': {
        const qulonglong number = part.toULongLong(&ok);
        return ok && number <= std::numeric_limits<quint32>::max();
    }
    case u'n': {
        QString digits = part;
        const bool negative = digits.startsWith(u'-');
        if (negative || digits.startsWith(u'+'))
            digits.remove(0, 1);
        const bool hex = digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
        const qulonglong number = hex ? digits.mid(2).toULongLong(&ok, 16) : digits.toULongLong(&ok, 10);
        if (!ok)
            return false;
        return negative ? number <= qulonglong(std::numeric_limits<qint32>::max()) + 1
                        : number <= std::numeric_limits<quint32>::max();
    }
    default:
        return true;
    }
}

QString BinderFormat::Describe(QChar conversion)
{
    const ConversionKind *kind = ConversionKindOf(conversion);
    return QLatin1String(kind ? kind->description : "a text");
}

QString BinderFormat::Source(const QString &valueText, int syntax)
{
    quint32 ticks = 0;
    if (syntax == SyntaxTimeTicks && TimeTicksFromText(valueText, &ticks))
        return QString::number(ticks);
    return valueText;
}

QString BinderFormat::Shown(QChar conversion, const QString &part, int syntax)
{
    if (conversion != u'h' || !IsNumericSyntax(syntax) || !IsWhole(QStringLiteral("[0-9]+"), part))
        return part;
    bool ok = false;
    const quint64 number = part.toULongLong(&ok);
    return ok ? QString::number(number, 16).toUpper() : part;
}

BinderFormat::Carried BinderFormat::Carry(QChar conversion, const QString &part, int syntax)
{
    const auto refused = [](const QString &why) { return Carried{QString(), why}; };
    if (BinderValue::IsOctetSyntax(syntax)) {
        if (conversion != u'h' && conversion != u's')
            return refused(QStringLiteral("is a number where the value takes ") + BinderValue::Describe(syntax));
        // A part takes octets in each form a plain field of octets takes
        // them (pairs side by side, a blank or colon between two pairs,
        // none at all): those that read back as the same octets.
        if (BinderValue::Holds(part, SyntaxOctetString))
            return Carried{BytesToHexText(HexTextToBytes(part)), QString()};
        if (IsWhole(QStringLiteral("[0-9A-Fa-f]*"), part))
            return refused(QStringLiteral("is an odd count of hexadecimal digits (an octet takes two)"));
        return refused(QStringLiteral("is not ") + BinderValue::Describe(SyntaxOctetString));
    }
    // A text, and a decimal number for a double, stay as typed.
    if (!IsNumericSyntax(syntax) || conversion == u's' || (conversion == u'f' && syntax == SyntaxDouble))
        return Carried{part, QString()};
    const PartNumber number = ReadNumber(conversion, part);
    const std::optional<BinderValue::WholeRange> range = BinderValue::WholeNumbers(syntax);
    if (number.fraction || number.tooLarge || (range && !range->Contains(number.negative, number.magnitude)))
        return refused(QStringLiteral("is not ") + BinderValue::Describe(syntax));
    const QString decimal = QString::number(number.magnitude);
    return Carried{number.negative && number.magnitude ? QLatin1Char('-') + decimal : decimal, QString()};
}
