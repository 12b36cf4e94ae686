#include "common/controls/binder_format_p.h"

#include <QRegularExpression>

#include <limits>

namespace {

constexpr char16_t kFormatConversions[] = u"shiufn";

// The text each conversion takes, as a pattern.
QString ConversionPattern(QChar conversion)
{
    switch (conversion.unicode()) {
    case u's':
        return QStringLiteral("(.*?)");
    case u'h':
        return QStringLiteral("([0-9A-Fa-f]+)");
    case u'i':
        return QStringLiteral("([-+]?[0-9]+)");
    case u'u':
        return QStringLiteral("([0-9]+)");
    case u'f':
        return QStringLiteral("([-+]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+))");
    case u'n':
        return QStringLiteral("([-+]?(?:0[xX][0-9A-Fa-f]+|[0-9]+))");
    default:
        return QString();
    }
}

} // namespace

BinderFormat::BinderFormat(const QString &format)
{
    QString literal;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'%' && i + 1 < format.size() && QStringView(kFormatConversions).contains(format.at(i + 1))) {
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
    switch (conversion.unicode()) {
    case u'h':
        return QStringLiteral("hexadecimal digits");
    case u'i':
        return QStringLiteral("a whole number of 32 bits");
    case u'u':
        return QStringLiteral("an unsigned whole number of 32 bits");
    case u'f':
        return QStringLiteral("a decimal number");
    case u'n':
        return QStringLiteral("a number of 32 bits (decimal, or hexadecimal after 0x)");
    default:
        return QStringLiteral("a text");
    }
}
