/*
 * Turns a line into words and back, and words into key=value maps. SplitWords makes one pass over
 * the line with a flag for being inside quotes. QuoteWord writes the escapes that Unescape reads,
 * so a change to one needs the same change in the other. ParseKeyValues expects words already
 * split, with quotes and escapes gone.
 */
#include "tests/apsim/line_syntax.h"

namespace apsim {

namespace {

bool NeedsQuotes(const QString &word)
{
    if (word.isEmpty())
        return true;
    for (QChar c : word) {
        if (c.isSpace() || c == u'"' || c == u'\\' || c == u'#' || c.unicode() < 0x20)
            return true;
    }
    return false;
}

bool Unescape(QChar c, QChar *out)
{
    switch (c.unicode()) {
    case '"': *out = u'"'; return true;
    case '\\': *out = u'\\'; return true;
    case 'n': *out = u'\n'; return true;
    case 't': *out = u'\t'; return true;
    case 'r': *out = u'\r'; return true;
    default: return false;
    }
}

} // namespace

bool SplitWords(const QString &line, QStringList *words, QString *error)
{
    words->clear();
    int i = 0;
    const int n = line.size();
    while (i < n) {
        while (i < n && line[i].isSpace())
            ++i;
        if (i >= n || line[i] == u'#')
            break;
        QString word;
        bool quoted = false;
        // Quotes switch blanks on and off inside a word and do not end it: name="Front door" gives
        // the one word name=Front door, and "" gives an empty word.
        while (i < n && (quoted || !line[i].isSpace())) {
            const QChar c = line[i];
            if (c == u'"') {
                quoted = !quoted;
                ++i;
            } else if (quoted && c == u'\\') {
                QChar plain;
                if (i + 1 >= n || !Unescape(line[i + 1], &plain)) {
                    // The column is that of the backslash, counted from 1.
                    if (error)
                        *error = QStringLiteral("bad escape at column %1").arg(i + 1);
                    return false;
                }
                word += plain;
                i += 2;
            } else if (!quoted && c == u'#') {
                // Leaves only the inner loop, so the word begun is still appended: ab#c gives ab,
                // and the check after the append then drops the rest.
                break;
            } else {
                word += c;
                ++i;
            }
        }
        if (quoted) {
            if (error)
                *error = QStringLiteral("unterminated quote");
            return false;
        }
        words->append(word);
        if (i < n && line[i] == u'#')
            break;
    }
    return true;
}

QString QuoteWord(const QString &word)
{
    if (!NeedsQuotes(word))
        return word;
    QString quoted = QStringLiteral("\"");
    for (QChar c : word) {
        switch (c.unicode()) {
        case '"': quoted += QStringLiteral("\\\""); break;
        case '\\': quoted += QStringLiteral("\\\\"); break;
        case '\n': quoted += QStringLiteral("\\n"); break;
        case '\t': quoted += QStringLiteral("\\t"); break;
        case '\r': quoted += QStringLiteral("\\r"); break;
        default: quoted += c;
        }
    }
    return quoted + u'"';
}

bool ParseKeyValues(const QStringList &words, QHash<QString, QString> *values, QString *error)
{
    for (const QString &word : words) {
        // The first '=' splits, so a=b=c gives key a with value b=c. Position 0, an empty key, is
        // refused like a missing '='.
        const int eq = word.indexOf(u'=');
        if (eq <= 0) {
            if (error)
                *error = QStringLiteral("expected key=value, got %1").arg(QuoteWord(word));
            return false;
        }
        // The map is not cleared first: a repeated key takes the later value, and after an error
        // the words before the bad one remain in it.
        values->insert(word.left(eq).toLower(), word.mid(eq + 1));
    }
    return true;
}

} // namespace apsim
