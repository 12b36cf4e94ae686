/*
 * Splits SQL scripts into statements, creates the embedded database's schema and looks up table
 * names for server databases. Both built-in scripts are read as text by SchemaScript and cut up by
 * SplitSqlScript; the embedded one is then executed, while the server one is only searched for its
 * CREATE TABLE statements. The splitter walks the text once, letting the two scan helpers jump
 * over quoted runs and comments. EnsureEmbeddedSchema decides by the version stored in the file
 * and does its work between BEGIN and COMMIT.
 */
#include "db/schema.h"

#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// End of the quoted run that starts at i; a doubled quote stands for one.
int QuotedEnd(const QString &script, int i)
{
    const QChar quote = script.at(i);
    const int n = script.size();
    for (int j = i + 1; j < n; ++j) {
        if (script.at(j) != quote)
            continue;
        // In 'it''s' the second and third quotes form a pair and are stepped over together, so the
        // run ends only at the last one.
        if (j + 1 < n && script.at(j + 1) == quote) {
            ++j;
            continue;
        }
        return j + 1;
    }
    // A quote that is not closed takes in the rest of the script, semicolons included.
    return n;
}

// End of the comment that starts at i, or i when none starts there.
int CommentEnd(const QString &script, int i)
{
    const int n = script.size();
    const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
    if (script.at(i) == QLatin1Char('-') && next == QLatin1Char('-')) {
        const int end = script.indexOf(QLatin1Char('\n'), i);
        // The newline itself is not part of the comment; it stays in the statement as a blank.
        return end < 0 ? n : end;
    }
    if (script.at(i) == QLatin1Char('/') && next == QLatin1Char('*')) {
        const int end = script.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

bool IsQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`');
}

int UserVersion(CADODatabase &db)
{
    CADORecordset version(&db);
    version.Open(QStringLiteral("SELECT user_version FROM pragma_user_version"));
    int value = 0;
    if (!version.IsEOF())
        version.GetFieldValue(0, value);
    return value;
}

void RollBack(CADODatabase &db)
{
    try {
        db.Execute(QStringLiteral("ROLLBACK"));
    } catch (const CADOException &) {
        // The failure that brought us here is the one to report.
    }
}

} // namespace

QStringList SplitSqlScript(const QString &script)
{
    QStringList statements;
    QString current;
    const int n = script.size();
    int i = 0;
    while (i < n) {
        const QChar c = script.at(i);
        // Quotes are tested before comments, so the dashes in '--;' stay text.
        if (IsQuote(c)) {
            const int end = QuotedEnd(script, i);
            current += QStringView(script).mid(i, end - i);
            i = end;
            continue;
        }
        const int commentEnd = CommentEnd(script, i);
        if (commentEnd != i) {
            current += QLatin1Char(' ');
            i = commentEnd;
            continue;
        }
        if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                statements.append(current.trimmed());
            current.clear();
        } else {
            current += c;
        }
        ++i;
    }
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

QString SchemaScript(const char *resource)
{
    QFile file{QString::fromLatin1(resource)};
    if (!file.open(QIODevice::ReadOnly))
        throw CADOException(QStringLiteral("The database schema %1 is missing from the program.")
                                .arg(QLatin1String(resource)));
    return QString::fromUtf8(file.readAll());
}

QStringList ServerSchemaTables()
{
    // The anchor works because the splitter has already removed leading comments and blanks.
    static const QRegularExpression create(
        QStringLiteral("^CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?`?([^`\\s(]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const QString &statement : SplitSqlScript(SchemaScript(kServerSchemaResource))) {
        const QRegularExpressionMatch match = create.match(statement);
        if (match.hasMatch())
            tables << match.captured(1);
    }
    return tables;
}

bool EnsureEmbeddedSchema(CADODatabase &db)
{
    if (db.GetBackend() != CADODatabase::Backend::Embedded)
        return false;
    // Read before the transaction opens, so a missing resource throws with nothing to roll back.
    const QStringList statements = SplitSqlScript(SchemaScript(kEmbeddedSchemaResource));
    // IMMEDIATE takes the write lock before the version is read, so a second
    // program starting at the same moment waits and then finds the schema.
    db.Execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // A file with a higher version than this build's is left alone too.
        if (UserVersion(db) >= kEmbeddedSchemaVersion) {
            db.Execute(QStringLiteral("COMMIT"));
            return false;
        }
        for (const QString &statement : statements)
            db.Execute(statement);
        // Set inside the same transaction, so the version and the tables appear together or not at
        // all.
        db.Execute(QStringLiteral("PRAGMA user_version = %1").arg(kEmbeddedSchemaVersion));
        db.Execute(QStringLiteral("COMMIT"));
    } catch (const CADOException &) {
        // The transaction has to end before the rethrow; otherwise the connection would stay
        // inside it.
        RollBack(db);
        throw;
    }
    return true;
}

QStringList KeptTables(CADODatabase &db)
{
    if (db.GetBackend() != CADODatabase::Backend::Odbc)
        return {};
    CADORecordset rs(&db);
    // BINARY makes the comparison exact in case, and LEFT compares the first six characters as
    // they stand, without wildcards.
    rs.Open(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                           "AND BINARY LEFT(TABLE_NAME, %1) = ? ORDER BY TABLE_NAME")
                .arg(qstrlen(kKeptTablePrefix)),
            {QString::fromLatin1(kKeptTablePrefix)});
    QStringList names;
    for (; !rs.IsEOF(); rs.MoveNext())
        names << rs.GetFieldValue(0).toString();
    return names;
}
