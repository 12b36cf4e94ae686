/*
 * These helpers stand between the program and the MariaDB command-line tools: they locate the
 * programs, check what will be handed to them and decode what the client prints. The three checks
 * share one convention, where the returned text is the reason to refuse and an empty text means no
 * objection. No state passes between the functions, so callers may use them in any order.
 */
#include "tools/tablehand/client_tools.h"

#include "tools/tablehand/sql_text.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cctype>

namespace {

// What a restore file's first bytes are read for.
constexpr qint64 kToolsDumpHeadBytes = 64 * 1024;

// The order of the names is the order of preference, since the first one found ends the search.
QString ToolsFirstFound(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return QFileInfo(path).absoluteFilePath();
    }
    return QString();
}

} // namespace

std::optional<ClientToolPaths> ClientToolPaths::Find()
{
    // Each program is searched for separately, so a pair may mix the two families, such as mariadb
    // with mysqldump.
    ClientToolPaths tools{ToolsFirstFound({"mariadb", "mysql"}), ToolsFirstFound({"mariadb-dump", "mysqldump"})};
    if (tools.client.isEmpty() || tools.dump.isEmpty())
        return std::nullopt;
    return tools;
}

QString DatabaseNameProblem(const QString &name)
{
    // The pattern needs at least one character, so an empty name gets the message too.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_$]+$"));
    if (!identifier.match(name).hasMatch())
        return QStringLiteral("The database name \"%1\" may hold only letters, digits, \"_\" and \"$\".").arg(name);
    return QString();
}

QString OptionValueProblem(const QString &what, const QString &value)
{
    // An empty value passes, because there is no character to object to.
    for (const QChar c : value) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("The %1 may not hold a line break or another control character.").arg(what);
    }
    return QString();
}

QString DumpFileProblem(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return QStringLiteral("The restore file %1 is empty or cannot be read.").arg(path);
    // A dump escapes the zero byte in its values; pictures and other binary
    // files hold one near their start.
    const QByteArray head = file.read(kToolsDumpHeadBytes);
    QByteArrayView text(head);
    // The byte order mark has to go before the blanks are skipped, as it is no blank itself and
    // would end that loop at once.
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    // The cast matters: a negative char passed to std::isspace is undefined behaviour.
    while (!text.isEmpty() && std::isspace(static_cast<unsigned char>(text.front())))
        text = text.sliced(1);
    // SQL text begins with a comment or a statement's first word.
    const bool sqlStart = text.startsWith("--") || text.startsWith("/*") || text.startsWith("#")
                          || (!text.isEmpty() && std::isalpha(static_cast<unsigned char>(text.front())));
    // The zero byte is looked for in the whole head, not in the trimmed view. A head of nothing
    // but blanks leaves the view empty and is refused as well.
    if (head.contains('\0') || !sqlStart)
        return QStringLiteral("The restore file %1 is not a database dump.").arg(path);
    return QString();
}

QString CreateDatabaseStatement(const QString &database)
{
    return QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci")
        .arg(SqlText::Name(database));
}

QString BatchField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 1 < field.size()) {
            // Stepping over the escaped character keeps it from being read twice: two backslashes
            // and an n become one backslash and the letter n.
            const char next = field.at(++i);
            out += next == 'n' ? '\n' : next == 't' ? '\t' : next == '0' ? '\0' : next;
        } else {
            out += field.at(i);
        }
    }
    // Decoding comes last. Undoing escapes byte by byte is sound because a backslash byte never
    // occurs inside a multi-byte UTF-8 character.
    return QString::fromUtf8(out);
}
