// The small text tests and cutting helpers that go with the value
// expression engine.

#include "common/text_cutting_p.h"

namespace {

bool ContainsChar(const QString &characters, QChar c)
{
    return characters.contains(c);
}

} // namespace

int FindInTable(const char *const *table, const QString &text, bool ignoreCase)
{
    if (!table)
        return -1;
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The table carries no count: a null pointer or an empty string ends it, so one of them must
    // be there, and entries behind an empty string are not found.
    for (int i = 0; table[i] && *table[i]; ++i) {
        if (text.compare(QString::fromUtf8(table[i]), cs) == 0)
            return i;
    }
    return -1;
}

bool IsNumberText(const QString &text)
{
    // No digit is demanded, so the empty text and a lone dot pass as well.
    int dots = 0;
    for (QChar c : text) {
        if (c == u'.')
            ++dots;
        else if (c < u'0' || c > u'9')
            return false;
    }
    return dots <= 1;
}

bool IsHexText(const QString &text)
{
    // The empty text passes, since no character fails the test; IsMacText rules it out by its
    // length check.
    for (QChar c : text) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool upper = c >= u'A' && c <= u'F';
        const bool lower = c >= u'a' && c <= u'f';
        if (!digit && !upper && !lower)
            return false;
    }
    return true;
}

bool IsMacText(const QString &text)
{
    constexpr int kMacDigits = 12;
    return text.size() == kMacDigits && IsHexText(text);
}

int FindOneOf(const QString &text, int start, const QString &characters)
{
    // A negative start counts as 0. The result 0 also stands for no match, so it is unambiguous
    // only when the search starts at 1 or later.
    for (int i = qMax(start, 0); i < text.size(); ++i) {
        if (ContainsChar(characters, text[i]))
            return i;
    }
    return 0;
}

int SpanOf(const QString &text, int start, const QString &characters)
{
    if (start < 0 || start >= text.size() || !ContainsChar(characters, text[start]))
        return 0;
    // The run grows while the next character also belongs to the set: in "a   b" from 1, last
    // moves to 3 and stops before the b.
    int last = start;
    while (last + 1 < text.size() && ContainsChar(characters, text[last + 1]))
        ++last;
    return last;
}

QString TextBefore(const QString &text, const QString &separator, const QString &fallback)
{
    const int pos = text.indexOf(separator);
    return pos < 0 ? fallback : text.left(pos);
}

QString TextAfter(const QString &text, const QString &separator, const QString &fallback)
{
    const int pos = text.indexOf(separator);
    return pos < 0 ? fallback : text.mid(pos + separator.size());
}

QString TextBetween(const QString &text, const QString &opening, const QString &closing,
                    const QString &fallback)
{
    const int open = text.indexOf(opening);
    if (open < 0)
        return fallback;
    const int from = open + int(opening.size());
    // The search begins behind the opening text, so an earlier closing text is ignored: "f)a(b)"
    // with parentheses gives "b".
    const int close = text.indexOf(closing, from);
    return close < 0 ? text.mid(from) : text.mid(from, close - from);
}

QString StripPrefix(const QString &text, const QString &prefix)
{
    // The text must be longer than the prefix, so a bare prefix ends in the empty result below.
    if (text.size() > prefix.size() && text.startsWith(prefix))
        return text.mid(prefix.size());
    return QString();
}
