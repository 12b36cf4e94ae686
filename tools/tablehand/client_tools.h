#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The MariaDB client programs, by absolute path (the mariadb names, else the
// older mysql names, from the program search path).
struct ClientToolPaths
{
    QString client;   // mariadb / mysql
    QString dump;     // mariadb-dump / mysqldump

    // Both found, or nothing.
    static std::optional<ClientToolPaths> Find();
};

// The database name as an identifier the tools and the statements can take:
// letters, digits, "_" and "$" (so it never reads as an option). Returns why
// not, or an empty text.
QString DatabaseNameProblem(const QString &name);
// Why a value cannot go into the client's options (a line break or another
// control character), or an empty text. `what` names the field.
QString OptionValueProblem(const QString &what, const QString &value);

// Why the file cannot be a database dump to load: it cannot be read, it is
// empty, or it is no SQL text (a picture chosen by mistake); an empty text
// when it may be one. Whether it loads only the load tells.
QString DumpFileProblem(const QString &path);

// The statement that makes a database in the suite's character set, as the
// README's by-hand steps do; one that exists already is kept.
QString CreateDatabaseStatement(const QString &database);

// One field of the client's batch output (-B), its escapes of a backslash,
// a tab, a line break and a zero byte undone.
QString BatchField(const QByteArray &field);

// The client's statement delimiter for a compound statement: text that no
// statement of ours holds.
inline constexpr char kClientBlockDelimiter[] = "--delimiter=//";
