/*
 * Decides from the text of SHOW GRANTS whether an account's rights stay within one database.
 * GrantReachesOnly walks a line from left to right, from privileges to object to grantee, and
 * answers false wherever the line is not in a form it knows. FirstGrantBeyond applies it to a list
 * and returns the first line that fails, ready to be shown. The statement fixes the SQL mode, as
 * the parsing depends on backquoted names.
 */
#include "tools/tablehand/server_grants.h"

#include "tools/tablehand/sql_text.h"

#include <QRegularExpression>

namespace {

constexpr char kGrantsToPublic[] = " TO PUBLIC";

// One backquoted name at `i` of `text`; its end in *end. Empty and -1
// when none stands there.
QString GrantsQuotedName(const QString &text, qsizetype i, qsizetype *end)
{
    *end = -1;
    if (i < 0 || i >= text.size() || text.at(i) != QLatin1Char('`'))
        return QString();
    QString name;
    for (qsizetype j = i + 1; j < text.size(); ++j) {
        if (text.at(j) == QLatin1Char('`')) {
            // A doubled backquote is one character of the name: `a``b` reads as a`b. Callers must
            // test *end and not the name, which may be empty or, for a quote left open, missing.
            if (j + 1 < text.size() && text.at(j + 1) == QLatin1Char('`')) {
                name += QLatin1Char('`');
                ++j;
                continue;
            }
            *end = j + 1;
            return name;
        }
        name += text.at(j);
    }
    return QString();
}

// Whether a grant's database name, as written, is exactly `database`: an
// escaped "_" or "%" is the character, an unescaped one a pattern.
bool GrantsExactName(const QString &written, const QString &database)
{
    // For my_shop the grant must read my\_shop; a bare my_shop would also match myXshop and is
    // refused. A backslash before any other character is refused too.
    QString name;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QChar c = written.at(i);
        if (c == QLatin1Char('\\') && i + 1 < written.size()
            && (written.at(i + 1) == QLatin1Char('_') || written.at(i + 1) == QLatin1Char('%'))) {
            name += written.at(++i);
            continue;
        }
        if (c == QLatin1Char('_') || c == QLatin1Char('%') || c == QLatin1Char('\\'))
            return false;
        name += c;
    }
    return name == database;
}

bool GrantsIsPublic(const QString &line)
{
    static const QRegularExpression toPublic(QStringLiteral("^GRANT .* TO PUBLIC( WITH .*)?$"));
    return toPublic.match(line).hasMatch();
}

} // namespace

QString ShowGrantsStatement()
{
    // The mode is set for this one statement, leaving the session's alone. Under ANSI_QUOTES the
    // names would come in double quotes, which GrantsQuotedName does not read.
    return QStringLiteral("SET STATEMENT sql_mode = %1 FOR SHOW GRANTS").arg(SqlText::Text(QString()));
}

bool GrantReachesOnly(const QString &line, const QString &database)
{
    // The first capture stops at the first " ON " that an object follows; the second is *.* or the
    // backquote that opens the database's name.
    static const QRegularExpression head(QStringLiteral(
        "^GRANT ([A-Z ,()`_0-9a-zA-Z$]+?) ON (?:(?:FUNCTION|PROCEDURE|PACKAGE BODY|PACKAGE) )?(\\*\\.\\*|`)"));
    const QRegularExpressionMatch match = head.match(line);
    if (!match.hasMatch())
        return false;   // a role, PROXY without ON, or no grant at all
    const QString privileges = match.captured(1);
    if (privileges.contains(QStringLiteral("PROXY")))
        return false;
    qsizetype at = match.capturedEnd(2);
    if (match.captured(2) == QStringLiteral("*.*")) {
        // USAGE on *.* stands for no privilege at all, so it is the one global grant let through.
        if (privileges != QStringLiteral("USAGE"))
            return false;
    } else {
        qsizetype end = -1;
        // `at` is just behind the opening backquote the pattern matched, so the name starts one
        // before it.
        const QString schema = GrantsQuotedName(line, at - 1, &end);
        if (end < 0 || !GrantsExactName(schema, database) || line.mid(end, 1) != QStringLiteral("."))
            return false;
        at = end + 1;
        if (line.mid(at, 1) == QStringLiteral("*")) {
            ++at;
        } else {
            // Which table or routine it is does not matter once the database is right; the call
            // serves to find where the name ends.
            GrantsQuotedName(line, at, &end);
            if (end < 0)
                return false;
            at = end;
        }
    }
    // " TO PUBLIC", or " TO `user`@`host`" and what follows the account.
    if (line.mid(at) == QLatin1String(kGrantsToPublic))
        return true;
    if (!line.mid(at).startsWith(QStringLiteral(" TO ")))
        return false;
    qsizetype end = -1;
    // The 4 skips " TO ". A grant to a role has no @ after the name and is refused below.
    GrantsQuotedName(line, at + 4, &end);
    if (end < 0 || line.mid(end, 1) != QStringLiteral("@"))
        return false;
    const qsizetype userEnd = end;
    GrantsQuotedName(line, userEnd + 1, &end);
    if (end < 0)
        return false;
    // The rest may hold login or TLS clauses, which are no rights on data. GRANT OPTION is
    // refused, as the account could pass its rights on.
    return !line.mid(end).contains(QStringLiteral("GRANT OPTION"));
}

bool GrantsReachOnly(const QStringList &grants, const QString &database)
{
    // An empty list proves nothing and gives false, though FirstGrantBeyond alone would find no
    // fault in it.
    return !grants.isEmpty() && FirstGrantBeyond(grants, database).isEmpty();
}

QString FirstGrantBeyond(const QStringList &grants, const QString &database)
{
    static const QRegularExpression secret(QStringLiteral(" (IDENTIFIED (BY|VIA|WITH) .*?)(?= REQUIRE| WITH|$)"));
    for (const QString &line : grants) {
        if (!GrantReachesOnly(line, database)) {
            // The line ends up in a message, so the IDENTIFIED clause is cut out, up to REQUIRE,
            // WITH or the end of the line.
            QString shown = line;
            shown.replace(secret, QString());
            return shown;
        }
    }
    return QString();
}

QStringList PublicGrants(const QStringList &grants)
{
    QStringList lines;
    for (const QString &line : grants)
        if (GrantsIsPublic(line))
            lines << line;
    return lines;
}

// The exact complement of PublicGrants: a line is in one list or the other, in the order given.
QStringList OwnGrants(const QStringList &grants)
{
    QStringList lines;
    for (const QString &line : grants)
        if (!GrantsIsPublic(line))
            lines << line;
    return lines;
}
