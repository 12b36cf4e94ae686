#include "common/controls/binder_format_p.h"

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

std::optional<QStringList> BinderFormat::Split(const QString &text) const
{
    QString pattern = QStringLiteral("\\A");
    for (int part = 0; part < PartCount(); ++part)
        pattern += QRegularExpression::escape(m_literals.at(part)) + ConversionPattern(m_conversions.at(part));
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

QString BinderFormat::Join(const QStringList &parts) const
{
    QString text = m_literals.first();
    for (int part = 0; part < PartCount(); ++part)
        text += parts.value(part) + m_literals.at(part + 1);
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
