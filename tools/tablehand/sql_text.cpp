/*
 * Builds the pieces of SQL text that statements are put together from, as plain strings and
 * without touching a server. Account and GrantDatabase both end in Name, which adds the backquotes
 * and doubles those inside, so callers pass raw names. The rest return fixed literals or test a
 * name against a pattern.
 */
#include "tools/tablehand/sql_text.h"

#include <QRegularExpression>

namespace SqlText {

QString Name(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

QString Text(const QString &text)
{
    return QStringLiteral("CONVERT(X'%1' USING utf8mb4)").arg(QString::fromLatin1(text.toUtf8().toHex()));
}

QString Account(const QString &user, const QString &host)
{
    return Name(user) + QLatin1Char('@') + Name(host);
}

QString GrantDatabase(const QString &database)
{
    // The grant tables read "\_" and "\%" as the characters themselves; the
    // backslash between backquotes is the name's own in every SQL mode.
    QString pattern = database;
    // Comes first, or the backslashes added below would be doubled too: a_b would become a\\_b.
    pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    pattern.replace(QLatin1Char('_'), QLatin1String("\\_"));
    pattern.replace(QLatin1Char('%'), QLatin1String("\\%"));
    return Name(pattern);
}

QString Tab()
{
    return QStringLiteral("'\t'");
}

QString LineBreak()
{
    return QStringLiteral("'\n'");
}

QString Byte1()
{
    return QStringLiteral("'\x01'");
}

QString LikeEscape()
{
    return QStringLiteral("ESCAPE CHAR(92)");
}

bool IsPlainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return plain.match(name).hasMatch();
}

} // namespace SqlText
