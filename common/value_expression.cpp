#include "common/value_expression.h"

#include "common/text_helpers.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <charconv>
#include <cmath>

namespace {

const QString kNow = QStringLiteral("NOW");
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

// Searched in this order, so "<>" wins over "<" and ">".
const char *const kComparisons[] = {"<>", ">=", "<=", ">", "<", "="};

// Marks the characters that lie inside a pair of double quotes (the quotes
// included). Quotes pair up from the left; a last quote without a partner
// opens nothing.
QList<bool> QuotedMask(const QString &text)
{
    QList<bool> quoted(text.size(), false);
    int open = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != u'"')
            continue;
        if (open < 0) {
            open = i;
            continue;
        }
        for (int j = open; j <= i; ++j)
            quoted[j] = true;
        open = -1;
    }
    return quoted;
}

int FindUnquoted(const QString &text, const QList<bool> &quoted, const QString &what,
                 int from = 0)
{
    for (int pos = text.indexOf(what, from); pos >= 0; pos = text.indexOf(what, pos + 1)) {
        if (!quoted[pos])
            return pos;
    }
    return -1;
}

// Replaces every matched pair of parentheses that is not quoted, innermost
// first, by the evaluated value of what it holds: each ")" closes the nearest
// open "(" before it. Parentheses without a partner stay as they are. One
// pass with a stack of the texts in front of each open "(", so deep nesting
// costs no call depth.
template <typename Evaluate>
QString ReplaceParentheses(const QString &text, const QList<bool> &quoted, Evaluate evaluate)
{
    QStringList outer;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quoted[i] && c == u'(') {
            outer.append(current);
            current.clear();
        } else if (!quoted[i] && c == u')' && !outer.isEmpty()) {
            current = outer.takeLast() + evaluate(current);
        } else {
            current += c;
        }
    }
    while (!outer.isEmpty())
        current = outer.takeLast() + u'(' + current;
    return current;
}

QString Unquote(const QString &text)
{
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}

QString ComparisonSide(const QString &text)
{
    const QString side = Unquote(text.trimmed());
    if (side.compare(kNow, Qt::CaseInsensitive) == 0)
        return QString::number(qint64(std::floor(CurrentOleDate())));
    return side;
}

bool Compare(const QByteArray &left, const QByteArray &right, const QString &op)
{
    if (op == u"<>")
        return left != right;
    if (op == u">=")
        return left >= right;
    if (op == u"<=")
        return left <= right;
    if (op == u">")
        return left > right;
    if (op == u"<")
        return left < right;
    return left == right;
}

// An operand that is a whole arithmetic text: NOW only in capitals.
double WholeOperand(const QString &text)
{
    return text == kNow ? CurrentOleDate() : AtofText(text);
}

// The left operand of "*" and "/": NOW in any letter case.
double LeftOperand(const QString &text)
{
    return text.compare(kNow, Qt::CaseInsensitive) == 0 ? CurrentOleDate() : AtofText(text);
}

// The chains below evaluate right-recursive splits (a op (b op (c ...)))
// with a loop from the right, so that long texts cannot exhaust the stack.

double EvaluateQuotients(const QString &text)
{
    const QStringList parts = text.split(u'/');
    double value = WholeOperand(parts.last());
    for (qsizetype i = parts.size() - 2; i >= 0; --i)
        value = LeftOperand(parts[i]) / value;
    return value;
}

double EvaluateProducts(const QString &text)
{
    const QStringList parts = text.split(u'*');
    double value = EvaluateQuotients(parts.last());
    for (qsizetype i = parts.size() - 2; i >= 0; --i)
        value = LeftOperand(parts[i]) * value;
    return value;
}

double EvaluateDifferences(const QString &text)
{
    const QStringList parts = text.split(u'-');
    double value = EvaluateProducts(parts.last());
    for (qsizetype i = parts.size() - 2; i >= 0; --i)
        value = EvaluateProducts(parts[i]) - value;
    return value;
}

double EvaluateSums(const QString &text)
{
    const QStringList parts = text.split(u'+');
    double value = EvaluateDifferences(parts.last());
    for (qsizetype i = parts.size() - 2; i >= 0; --i)
        value = EvaluateDifferences(parts[i]) + value;
    return value;
}

} // namespace

double CurrentOleDate()
{
    return OleDateFromDateTime(QDateTime::currentDateTime()).date;
}

double AtofText(const QString &text)
{
    QByteArray bytes = text.toLatin1();
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-')) {
        negative = bytes[i] == '-';
        ++i;
    }
    const char *first = bytes.constData() + i;
    const char *last = bytes.constData() + bytes.size();
    auto format = std::chars_format::general;
    if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
        first += 2;
        format = std::chars_format::hex;
    }
    if (first < last && (*first == '+' || *first == '-'))
        return 0.0;  // a second sign ends the number before it starts
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, format);
    if (result.ec == std::errc::invalid_argument)
        return 0.0;
    if (result.ec == std::errc::result_out_of_range)
        value = std::abs(value) < 1.0 ? 0.0 : HUGE_VAL;
    return negative ? -value : value;
}

bool CompareTypedValues(const QString &text)
{
    const QList<bool> quoted = QuotedMask(text);
    int best = -1;
    QString op;
    for (const char *candidate : kComparisons) {
        const int pos = FindUnquoted(text, quoted, QString::fromLatin1(candidate), 1);
        if (pos >= 0) {
            best = pos;
            op = QString::fromLatin1(candidate);
            break;
        }
    }
    if (best < 0)
        return text.trimmed().compare(kTrue, Qt::CaseInsensitive) == 0;
    const QString left = ComparisonSide(text.left(best));
    const QString right = ComparisonSide(text.mid(best + op.size()));
    return Compare(left.toUtf8(), right.toUtf8(), op);
}

namespace {

int FindUnquotedChar(const QString &text, const QList<bool> &quoted, QChar c, int begin, int end)
{
    for (int i = begin; i < end; ++i) {
        if (text[i] == c && !quoted[i])
            return i;
    }
    return -1;
}

// A text without "|" and "&": while it holds a "!", its first character is
// dropped and the value negated (the "!" is expected in front).
bool EvaluateNegation(const QString &text, const QList<bool> &quoted, int begin, int end)
{
    bool negate = false;
    for (;;) {
        const int bang = FindUnquotedChar(text, quoted, u'!', begin, end);
        if (bang < 0)
            return CompareTypedValues(text.mid(begin, end - begin)) != negate;
        // Every character up to the "!" goes, one round each.
        if ((bang - begin + 1) % 2)
            negate = !negate;
        begin = bang + 1;
    }
}

bool EvaluateConjunction(const QString &text, const QList<bool> &quoted, int begin, int end)
{
    for (;;) {
        const int amp = FindUnquotedChar(text, quoted, u'&', begin, end);
        if (amp < 0)
            return EvaluateNegation(text, quoted, begin, end);
        if (!EvaluateNegation(text, quoted, begin, amp))
            return false;
        begin = amp + 1;
    }
}

bool EvaluateDisjunction(const QString &text, const QList<bool> &quoted, int begin, int end)
{
    for (;;) {
        const int bar = FindUnquotedChar(text, quoted, u'|', begin, end);
        if (bar < 0)
            return EvaluateConjunction(text, quoted, begin, end);
        if (EvaluateConjunction(text, quoted, begin, bar))
            return true;
        begin = bar + 1;
    }
}

// Quote pairs are taken once from the whole text: the inside of a replaced
// pair of parentheses holds only whole quote pairs, so the pairing of the
// rest does not change.
bool EvaluateBooleanText(const QString &input)
{
    const QString text = ReplaceParentheses(input, QuotedMask(input), [](const QString &inner) {
        return EvaluateDisjunction(inner, QuotedMask(inner), 0, int(inner.size())) ? kTrue : kFalse;
    });
    return EvaluateDisjunction(text, QuotedMask(text), 0, int(text.size()));
}

} // namespace

bool EvaluateBoolean(const QString &text)
{
    return EvaluateBooleanText(text);
}

double EvaluateArithmetic(const QString &input)
{
    const QList<bool> unquoted(input.size(), false);  // quotes mean nothing in arithmetic
    const QString text = ReplaceParentheses(input, unquoted, [](const QString &inner) {
        return QString::asprintf("%f", EvaluateArithmetic(inner));
    });
    return EvaluateSums(text);
}
