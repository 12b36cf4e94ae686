#include "tools/tablehand/client_tools.h"

#include "platform/app_paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <memory>

#include <cctype>
#include <cstdio>

namespace {

// The character set and collation of the README's by-hand steps.
constexpr char kToolsCharacterSet[] = "CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci";
constexpr char kToolsOptionFileName[] = "client.cnf";
// What a restore file's first bytes are read for.
constexpr qint64 kToolsDumpHeadBytes = 64 * 1024;
// The client's statement delimiter for a compound statement: text that no
// statement of ours holds.
constexpr char kToolsBlockDelimiter[] = "--delimiter=//";
// Each value of the option file between double quotes, where the client
// reads a backslash as an escape.
QString ToolsQuotedOption(const QString &value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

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
    ClientToolPaths tools{ToolsFirstFound({"mariadb", "mysql"}),
                          ToolsFirstFound({"mariadb-dump", "mysqldump"})};
    if (tools.client.isEmpty() || tools.dump.isEmpty())
        return std::nullopt;
    return tools;
}

QString DatabaseNameProblem(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_$]+$"));
    if (!identifier.match(name).hasMatch())
        return QStringLiteral("The database name \"%1\" may hold only letters, digits, \"_\" and \"$\".")
            .arg(name);
    return QString();
}

QString OptionValueProblem(const QString &what, const QString &value)
{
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
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    while (!text.isEmpty() && std::isspace(static_cast<unsigned char>(text.front())))
        text = text.sliced(1);
    // SQL text begins with a comment or a statement's first word.
    const bool sqlStart = text.startsWith("--") || text.startsWith("/*") || text.startsWith("#")
                          || (!text.isEmpty() && std::isalpha(static_cast<unsigned char>(text.front())));
    if (head.contains('\0') || !sqlStart)
        return QStringLiteral("The restore file %1 is not a database dump.").arg(path);
    return QString();
}

QString CreateDatabaseStatement(const QString &database)
{
    return QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` %2").arg(database, QLatin1String(kToolsCharacterSet));
}

namespace {

constexpr char kToolsGroupConcat[] = "SET SESSION group_concat_max_len = 1073741824; ";
constexpr char kToolsNotBackText[] = "The objects of the database are not those it held before the run.";

// A text as an SQL expression of its UTF-8 bytes in hexadecimal: nothing
// in it is read by the client or the server's parser.
QString ToolsHexText(const QString &text)
{
    return QStringLiteral("CONVERT(X'%1' USING utf8mb4)").arg(QString::fromLatin1(text.toUtf8().toHex()));
}

// A text as an SQL string literal.
QString ToolsLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The statements of the probe, the digest and the put-back of kept tables
// an older version's unfinished run left. The kept tables' statements are
// compound statements of the server: each collects the names it works on
// from information_schema and runs one statement over all of them.
// `database` is a name DatabaseNameProblem accepts, so it goes between
// quotes as it is.
class ReplaceSql
{
public:
    explicit ReplaceSql(const QString &database) : m_database(database) {}

    // The names of the tables that are not set aside, one a row, in
    // hexadecimal (a name may hold any character).
    QString PresentTables() const
    {
        return QStringLiteral("SELECT HEX(TABLE_NAME) %1").arg(Tables(false));
    }
    // Drops what the load made and gives the set-aside tables their names back.
    QString PutBack() const
    {
        return Block(RunOver(QStringLiteral("DROP TABLE"), Quoted(QStringLiteral("TABLE_NAME")), false)
                     + RunOver(QStringLiteral("RENAME TABLE"),
                               QStringLiteral("CONCAT(%1, ' TO ', %2)")
                                   .arg(Quoted(QStringLiteral("TABLE_NAME")),
                                        Quoted(QStringLiteral("SUBSTRING(TABLE_NAME, %1)").arg(PrefixLength() + 1))),
                               true));
    }
    // Fails unless no table is set aside and the names of the others give
    // `digest` (a digest is hexadecimal, so it goes between quotes as it is).
    QString CheckPutBack(const QString &digest) const
    {
        return Block(QStringLiteral("IF EXISTS (SELECT 1 %1) OR (%2) <> '%3' THEN %4 END IF;")
                         .arg(Tables(true), NamesDigest(false), digest, Refuse(kToolsKeptNotBackText)));
    }
    // The digest of the database's objects by name and definition: the
    // settings each was made under (SQL mode, client character set and
    // collation), a trigger's order, a routine's characteristics and
    // comment, an event's schedule and status. The objects `from` defines
    // count as defined by `to` (when `from` is given).
    QString ObjectsDigest(const QString &from = QString(), const QString &to = QString()) const
    {
        const QString definer = from.isEmpty() ? QStringLiteral("DEFINER")
                                               : QStringLiteral("IF(DEFINER = %1, %2, DEFINER)")
                                                     .arg(ToolsHexText(from), ToolsHexText(to));
        const auto part = [this](const QString &fields, const QString &order, const QString &table,
                                 const QString &schema) {
            return QStringLiteral("COALESCE((SELECT GROUP_CONCAT(CONCAT_WS('\\t', %1) ORDER BY %2 SEPARATOR '\\n') "
                                  "FROM information_schema.%3 WHERE %4), '')")
                .arg(fields, order, table, Schema(schema));
        };
        const QStringList parts = {
            part(QStringLiteral("TABLE_NAME, TABLE_TYPE"), QStringLiteral("BINARY TABLE_NAME"), QStringLiteral("TABLES"),
                 QStringLiteral("TABLE_SCHEMA")),
            part(QStringLiteral("TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, COLUMN_TYPE, IS_NULLABLE, "
                                "IFNULL(COLUMN_DEFAULT, '~'), EXTRA, IFNULL(COLLATION_NAME, '~')"),
                 QStringLiteral("BINARY TABLE_NAME, ORDINAL_POSITION"), QStringLiteral("COLUMNS"),
                 QStringLiteral("TABLE_SCHEMA")),
            part(QStringLiteral("TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME, NON_UNIQUE, "
                                "IFNULL(SUB_PART, '~'), INDEX_TYPE"),
                 QStringLiteral("BINARY TABLE_NAME, BINARY INDEX_NAME, SEQ_IN_INDEX"), QStringLiteral("STATISTICS"),
                 QStringLiteral("TABLE_SCHEMA")),
            part(QStringLiteral("TABLE_NAME, VIEW_DEFINITION, %1, SECURITY_TYPE, CHECK_OPTION, ALGORITHM, "
                                "CHARACTER_SET_CLIENT, COLLATION_CONNECTION")
                     .arg(definer),
                 QStringLiteral("BINARY TABLE_NAME"), QStringLiteral("VIEWS"), QStringLiteral("TABLE_SCHEMA")),
            part(QStringLiteral("TRIGGER_NAME, EVENT_OBJECT_TABLE, EVENT_MANIPULATION, ACTION_TIMING, ACTION_ORDER, "
                                "ACTION_STATEMENT, %1, SQL_MODE, CHARACTER_SET_CLIENT, COLLATION_CONNECTION")
                     .arg(definer),
                 QStringLiteral("BINARY TRIGGER_NAME"), QStringLiteral("TRIGGERS"), QStringLiteral("TRIGGER_SCHEMA")),
            part(QStringLiteral("ROUTINE_TYPE, ROUTINE_NAME, IFNULL(DTD_IDENTIFIER, '~'), ROUTINE_DEFINITION, %1, "
                                "SECURITY_TYPE, SQL_MODE, IS_DETERMINISTIC, SQL_DATA_ACCESS, ROUTINE_COMMENT, "
                                "CHARACTER_SET_CLIENT, COLLATION_CONNECTION")
                     .arg(definer),
                 QStringLiteral("ROUTINE_TYPE, BINARY ROUTINE_NAME"), QStringLiteral("ROUTINES"),
                 QStringLiteral("ROUTINE_SCHEMA")),
            part(QStringLiteral("ROUTINE_TYPE, SPECIFIC_NAME, ORDINAL_POSITION, IFNULL(PARAMETER_MODE, '~'), "
                                "IFNULL(PARAMETER_NAME, '~'), DTD_IDENTIFIER"),
                 QStringLiteral("ROUTINE_TYPE, BINARY SPECIFIC_NAME, ORDINAL_POSITION"), QStringLiteral("PARAMETERS"),
                 QStringLiteral("SPECIFIC_SCHEMA")),
            part(QStringLiteral("EVENT_NAME, EVENT_DEFINITION, %1, EVENT_TYPE, IFNULL(EXECUTE_AT, '~'), "
                                "IFNULL(INTERVAL_VALUE, '~'), IFNULL(INTERVAL_FIELD, '~'), IFNULL(STARTS, '~'), "
                                "IFNULL(ENDS, '~'), STATUS, ON_COMPLETION, SQL_MODE, TIME_ZONE, EVENT_COMMENT, "
                                "CHARACTER_SET_CLIENT, COLLATION_CONNECTION")
                     .arg(definer),
                 QStringLiteral("BINARY EVENT_NAME"), QStringLiteral("EVENTS"), QStringLiteral("EVENT_SCHEMA")),
        };
        return QStringLiteral("MD5(CONCAT_WS('\\n--\\n', %1))").arg(parts.join(QStringLiteral(", ")));
    }
    // The probe's rows, each led by its tag (SHOW GRANTS's lines have none).
    QString Probe() const
    {
        const QString me = QStringLiteral("CONCAT('''', SUBSTRING_INDEX(CURRENT_USER(), '@', 1), '''@''', "
                                          "SUBSTRING_INDEX(CURRENT_USER(), '@', -1), '''')");
        const QString global = QStringLiteral("(SELECT COUNT(*) FROM information_schema.USER_PRIVILEGES WHERE "
                                              "GRANTEE = %1 AND PRIVILEGE_TYPE IN (%2))")
                                   .arg(me, QStringLiteral("%1"));
        const QString onSchema = QStringLiteral("(SELECT COUNT(*) FROM information_schema.SCHEMA_PRIVILEGES WHERE "
                                                "GRANTEE = %1 AND '%2' LIKE TABLE_SCHEMA AND PRIVILEGE_TYPE = %3)")
                                     .arg(me, m_database, QStringLiteral("%1"));
        const auto definers = [this](const QString &what, const QString &name, const QString &table,
                                     const QString &schema) {
            return QStringLiteral("SELECT 'definer', HEX(CONCAT(%1, ' ', %2)), HEX(DEFINER) FROM information_schema.%3 "
                                  "WHERE %4")
                .arg(what, name, table, Schema(schema));
        };
        return QLatin1String(kToolsGroupConcat)
               + QStringLiteral("SELECT 'user', HEX(CURRENT_USER()); SHOW GRANTS; "
                                "SELECT 'rights', %1 + %2 > 0, %3 + %4 > 0, %5 > 0; ")
                     .arg(global.arg(QStringLiteral("'CREATE'")), onSchema.arg(QStringLiteral("'CREATE'")),
                          global.arg(QStringLiteral("'DROP'")), onSchema.arg(QStringLiteral("'DROP'")),
                          global.arg(QStringLiteral("'SUPER', 'SET USER'")))
               + QStringLiteral("SELECT 'schema', HEX(DEFAULT_CHARACTER_SET_NAME), HEX(DEFAULT_COLLATION_NAME) FROM "
                                "information_schema.SCHEMATA WHERE %1; ")
                     .arg(Schema(QStringLiteral("SCHEMA_NAME")))
               + QStringLiteral("SELECT 'counts', (SELECT COUNT(*) FROM information_schema.TABLES WHERE %1), "
                                "(SELECT COUNT(*) FROM information_schema.ROUTINES WHERE %2) + "
                                "(SELECT COUNT(*) FROM information_schema.EVENTS WHERE %3), (SELECT COUNT(*) %4), "
                                "(%5), %6; ")
                     .arg(Schema(QStringLiteral("TABLE_SCHEMA")), Schema(QStringLiteral("ROUTINE_SCHEMA")),
                          Schema(QStringLiteral("EVENT_SCHEMA")), Tables(true), NamesDigest(true), ObjectsDigest())
               + QStringLiteral("SELECT 'table', HEX(TABLE_NAME) %1; ").arg(Tables(false))
               + definers(QStringLiteral("'view'"), QStringLiteral("TABLE_NAME"), QStringLiteral("VIEWS"),
                          QStringLiteral("TABLE_SCHEMA"))
               + QStringLiteral(" UNION ALL ")
               + definers(QStringLiteral("'trigger'"), QStringLiteral("TRIGGER_NAME"), QStringLiteral("TRIGGERS"),
                          QStringLiteral("TRIGGER_SCHEMA"))
               + QStringLiteral(" UNION ALL ")
               + definers(QStringLiteral("LOWER(ROUTINE_TYPE)"), QStringLiteral("ROUTINE_NAME"),
                          QStringLiteral("ROUTINES"), QStringLiteral("ROUTINE_SCHEMA"))
               + QStringLiteral(" UNION ALL ")
               + definers(QStringLiteral("'event'"), QStringLiteral("EVENT_NAME"), QStringLiteral("EVENTS"),
                          QStringLiteral("EVENT_SCHEMA"))
               + QStringLiteral(";");
    }

private:
    static constexpr char kToolsKeptNotBackText[] =
        "The tables of the database are not those it held before the run.";

    static int PrefixLength() { return int(qstrlen(kKeptTablePrefix)); }
    static QString Block(const QString &body)
    {
        return QStringLiteral("BEGIN NOT ATOMIC DECLARE chosen LONGTEXT; "
                              "SET SESSION group_concat_max_len = 16777216; %1 END")
            .arg(body);
    }
    static QString Refuse(const char *text)
    {
        return QStringLiteral("SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '%1';").arg(QLatin1String(text));
    }
    // The condition that a schema column names the database (its index
    // first, then the exact bytes).
    QString Schema(const QString &column) const
    {
        return QStringLiteral("%1 = '%2' AND BINARY %1 = '%2'").arg(column, m_database);
    }
    // "FROM ... WHERE" of the database's tables (not views), those set aside
    // or the others.
    QString Tables(bool setAside) const
    {
        return QStringLiteral("FROM information_schema.TABLES WHERE %1 "
                              "AND TABLE_TYPE <> 'VIEW' AND BINARY LEFT(TABLE_NAME, %2) %3 '%4'")
            .arg(Schema(QStringLiteral("TABLE_SCHEMA")))
            .arg(PrefixLength())
            .arg(QLatin1String(setAside ? "=" : "<>"), QLatin1String(kKeptTablePrefix));
    }
    // A digest of the names of the tables, set aside (their own names, the
    // prefix taken off) or the others, in one order; that of no table when
    // there is none. The names are parted by a zero, which no name holds.
    QString NamesDigest(bool setAside) const
    {
        const QString name =
            setAside ? QStringLiteral("SUBSTRING(TABLE_NAME, %1)").arg(PrefixLength() + 1) : QStringLiteral("TABLE_NAME");
        return QStringLiteral("SELECT MD5(COALESCE(GROUP_CONCAT(%1 ORDER BY BINARY %1 SEPARATOR '\\0'), '')) %2")
            .arg(name, Tables(setAside));
    }
    // SQL that makes the quoted name of the database's table `name` (an
    // expression over TABLE_NAME).
    QString Quoted(const QString &name) const
    {
        return QStringLiteral("CONCAT('`%1`.`', REPLACE(%2, '`', '``'), '`')").arg(m_database, name);
    }
    // Runs `verb` once over the items of the tables chosen, when there are any.
    QString RunOver(const QString &verb, const QString &item, bool setAside) const
    {
        return QStringLiteral("SELECT GROUP_CONCAT(%1 SEPARATOR ', ') INTO chosen %2; "
                              "IF chosen IS NOT NULL THEN EXECUTE IMMEDIATE CONCAT('%3 ', chosen); END IF; ")
            .arg(item, Tables(setAside), verb);
    }

    QString m_database;
};

// A compound statement holds semicolons: the client takes the whole text as
// one statement.
ToolStep ToolsBlockStep(const ClientToolPaths &tools, const QString &text, bool undoOnFailure = false)
{
    return ToolStep{tools.client, {QLatin1String(kToolsBlockDelimiter), QStringLiteral("-e"), text}, {}, {},
                    undoOnFailure};
}

// The client's batch output escapes a backslash, a tab, a line break and a
// zero byte in a value.
QString ToolsUnescapeBatch(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 1 < field.size()) {
            const char next = field.at(++i);
            out += next == 'n' ? '\n' : next == 't' ? '\t' : next == '0' ? '\0' : next;
        } else {
            out += field.at(i);
        }
    }
    return QString::fromUtf8(out);
}

QString ToolsFromHex(const QByteArray &hex)
{
    return QString::fromUtf8(QByteArray::fromHex(hex));
}

} // namespace

QString DatabaseProbe::CurrentUserName() const
{
    return currentUser.left(currentUser.lastIndexOf(QLatin1Char('@')));
}

QString DatabaseProbe::CurrentHost() const
{
    return currentUser.mid(currentUser.lastIndexOf(QLatin1Char('@')) + 1);
}

QString ProbeStatement(const QString &database)
{
    return ReplaceSql(database).Probe();
}

QString DigestStatement(const QString &database, const QString &definerFrom, const QString &definerTo)
{
    return QLatin1String(kToolsGroupConcat) + QStringLiteral("SELECT ")
           + ReplaceSql(database).ObjectsDigest(definerFrom, definerTo);
}

std::optional<DatabaseProbe> ParseProbe(const QByteArray &output)
{
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{32}$"));
    DatabaseProbe probe;
    bool user = false, rights = false, counts = false;
    for (const QByteArray &line : output.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        const QByteArray &tag = fields.first();
        if (tag == "user" && fields.size() == 2) {
            probe.currentUser = ToolsFromHex(fields.at(1));
            user = true;
        } else if (tag == "rights" && fields.size() == 4) {
            probe.mayCreate = fields.at(1) == "1";
            probe.mayDrop = fields.at(2) == "1";
            probe.mayDefineAsOthers = fields.at(3) == "1";
            rights = true;
        } else if (tag == "schema" && fields.size() == 3) {
            probe.exists = true;
            probe.characterSet = ToolsFromHex(fields.at(1));
            probe.collation = ToolsFromHex(fields.at(2));
        } else if (tag == "counts" && fields.size() == 6) {
            bool ok[3] = {};
            probe.tables = fields.at(1).toInt(&ok[0]);
            probe.objects = probe.tables + fields.at(2).toInt(&ok[1]);
            probe.keptTables = fields.at(3).toInt(&ok[2]);
            probe.keptDigest = QString::fromLatin1(fields.at(4));
            probe.digest = QString::fromLatin1(fields.at(5));
            counts = ok[0] && ok[1] && ok[2] && digest.match(probe.keptDigest).hasMatch()
                     && digest.match(probe.digest).hasMatch();
        } else if (tag == "table" && fields.size() == 2) {
            probe.tableNames << ToolsFromHex(fields.at(1));
        } else if (tag == "definer" && fields.size() == 3) {
            probe.definers << DatabaseProbe::Defined{ToolsFromHex(fields.at(1)), ToolsFromHex(fields.at(2))};
        } else {
            // SHOW GRANTS, and any line that is no grant (judged as one)
            probe.grants << ToolsUnescapeBatch(line);
        }
    }
    if (!user || !rights || !counts)
        return std::nullopt;
    return probe;
}

namespace {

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

// Whether one SHOW GRANTS line reaches nothing beyond the database.
bool GrantReachesOnly(const QString &line, const QString &database)
{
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
        if (privileges != QStringLiteral("USAGE"))
            return false;
    } else {
        qsizetype end = -1;
        const QString schema = GrantsQuotedName(line, at - 1, &end);
        if (end < 0 || !GrantsExactName(schema, database) || line.mid(end, 1) != QStringLiteral("."))
            return false;
        at = end + 1;
        if (line.mid(at, 1) == QStringLiteral("*")) {
            ++at;
        } else {
            GrantsQuotedName(line, at, &end);
            if (end < 0)
                return false;
            at = end;
        }
    }
    // " TO `user`@`host`", then what follows the account.
    if (!line.mid(at).startsWith(QStringLiteral(" TO ")))
        return false;
    qsizetype end = -1;
    GrantsQuotedName(line, at + 4, &end);
    if (end < 0 || line.mid(end, 1) != QStringLiteral("@"))
        return false;
    const qsizetype userEnd = end;
    GrantsQuotedName(line, userEnd + 1, &end);
    if (end < 0)
        return false;
    return !line.mid(end).contains(QStringLiteral("GRANT OPTION"));
}

} // namespace

bool GrantsReachOnly(const QStringList &grants, const QString &database)
{
    if (grants.isEmpty())
        return false;
    for (const QString &line : grants)
        if (!GrantReachesOnly(line, database))
            return false;
    return true;
}

LoaderAccount LoaderAccount::Make(const QString &host)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QRandomGenerator *random = QRandomGenerator::system();
    LoaderAccount loader;
    loader.user = QStringLiteral("tablehand_%1%2")
                      .arg(random->generate(), 8, 16, QLatin1Char('0'))
                      .arg(random->generate(), 8, 16, QLatin1Char('0'));
    loader.host = host;
    for (int i = 0; i < 32; ++i)
        loader.password += QLatin1Char(letters[random->bounded(int(sizeof letters - 1))]);
    return loader;
}

QString LoaderAccount::Quoted() const
{
    return ToolsLiteral(user) + QLatin1Char('@') + ToolsLiteral(host);
}

QString PasswordHash(const QString &password)
{
    const QByteArray once = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1);
    return QLatin1Char('*')
           + QString::fromLatin1(QCryptographicHash::hash(once, QCryptographicHash::Sha1).toHex().toUpper());
}

QString CreateLoaderStatement(const LoaderAccount &loader, const QString &database)
{
    QString pattern = database;
    pattern.replace(QLatin1Char('_'), QLatin1String("\\_"));
    pattern.replace(QLatin1Char('%'), QLatin1String("\\%"));
    return QStringLiteral("CREATE USER %1 IDENTIFIED BY PASSWORD '%2'; GRANT ALL PRIVILEGES ON `%3`.* TO %1")
        .arg(loader.Quoted(), PasswordHash(loader.password), pattern);
}

QString DropLoaderStatement(const QString &user, const QString &host)
{
    return QStringLiteral("DROP USER IF EXISTS %1@%2").arg(ToolsLiteral(user), ToolsLiteral(host));
}

namespace {
constexpr char kToolsLoaderPrefix[] = "loader-";
constexpr char kToolsSafetyPrefix[] = "put-back-";

QString ToolsDataFolder()
{
    return QDir(AppPaths::DataFolder()).filePath(QStringLiteral("tablehand"));
}

// Writes an owner-only file of Tablehand's data folder whole, or not at all.
bool ToolsWritePrivate(const QString &path, const QByteArray &text, QString *why)
{
    if (!AppPaths::MakePrivateFolder(QFileInfo(path).path())) {
        *why = QStringLiteral("The folder %1 cannot be made.").arg(QFileInfo(path).path());
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || file.write(text) != text.size() || !file.commit()) {
        *why = QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return AppPaths::KeepFilePrivate(path);
}
} // namespace

QString LoaderRecordFolder()
{
    return ToolsDataFolder();
}

bool RecordLoader(const LoaderAccount &loader, QString *why)
{
    const QString path = QDir(ToolsDataFolder()).filePath(QLatin1String(kToolsLoaderPrefix) + loader.user);
    return ToolsWritePrivate(path, (loader.user + QLatin1Char('\n') + loader.host + QLatin1Char('\n')).toUtf8(), why);
}

void ForgetLoader(const QString &user)
{
    QFile::remove(QDir(ToolsDataFolder()).filePath(QLatin1String(kToolsLoaderPrefix) + user));
}

QList<RecordedLoader> RecordedLoaders()
{
    QList<RecordedLoader> loaders;
    const QDir folder(ToolsDataFolder());
    for (const QString &name :
         folder.entryList({QLatin1String(kToolsLoaderPrefix) + QLatin1Char('*')}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        if (lines.size() >= 2 && lines.at(0) == name.mid(qstrlen(kToolsLoaderPrefix)))
            loaders << RecordedLoader{lines.at(0), lines.at(1)};
    }
    return loaders;
}

SafetyDump SafetyDump::For(const QString &database)
{
    // Its folder is there, owner-only, before the dump is written into it.
    AppPaths::MakePrivateFolder(ToolsDataFolder());
    const QDir folder(ToolsDataFolder());
    SafetyDump safety;
    safety.database = database;
    safety.dumpFile = folder.filePath(QLatin1String(kToolsSafetyPrefix) + database + QStringLiteral(".sql"));
    safety.digestFile = folder.filePath(QLatin1String(kToolsSafetyPrefix) + database + QStringLiteral(".digest"));
    return safety;
}

bool SafetyDump::WriteDigest(QString *why) const
{
    return ToolsWritePrivate(digestFile,
                             (digest + QLatin1Char('\n') + characterSet + QLatin1Char('\n') + collation + QLatin1Char('\n'))
                                 .toUtf8(),
                             why);
}

bool SafetyDump::ReadDigest()
{
    QFile file(digestFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (lines.size() < 3)
        return false;
    digest = lines.at(0);
    characterSet = lines.at(1);
    collation = lines.at(2);
    return !digest.isEmpty();
}

void SafetyDump::Remove() const
{
    QFile::remove(dumpFile);
    QFile::remove(digestFile);
}

QList<SafetyDump> LeftSafetyDumps()
{
    QList<SafetyDump> left;
    const QDir folder(ToolsDataFolder());
    for (const QString &name :
         folder.entryList({QLatin1String(kToolsSafetyPrefix) + QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const QString database = name.mid(qstrlen(kToolsSafetyPrefix)).chopped(4);
        if (!DatabaseNameProblem(database).isEmpty())
            continue;
        SafetyDump safety = SafetyDump::For(database);
        if (safety.ReadDigest())
            left << safety;
    }
    return left;
}

QString MissingTablesProblem(const QString &file, const QStringList &required, const QByteArray &output)
{
    QSet<QString> present;
    for (const QByteArray &line : output.split('\n'))
        if (!line.trimmed().isEmpty())
            present.insert(QString::fromUtf8(QByteArray::fromHex(line.trimmed())));
    if (present.isEmpty())
        return QStringLiteral("The file %1 made no table in the database.").arg(file);
    QStringList missing;
    for (const QString &table : required)
        if (!present.contains(table) && !missing.contains(table))
            missing << table;
    if (missing.isEmpty())
        return QString();
    return QStringLiteral("The file %1 did not make %2 table(s) the database must hold: %3.")
        .arg(file)
        .arg(missing.size())
        .arg(missing.join(QStringLiteral(", ")));
}

namespace {

// The statement that makes the database again as it was made.
QString ToolsRemake(const QString &database, const QString &characterSet, const QString &collation)
{
    return QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` CHARACTER SET %2 COLLATE %3")
        .arg(database, characterSet.isEmpty() ? QStringLiteral("utf8mb4") : characterSet,
             collation.isEmpty() ? QStringLiteral("utf8mb4_unicode_ci") : collation);
}

// The client's options for loading a file that is not the suite's own: no
// client command reaches the workstation's files or programs, no local
// file is sent, and the file reads as utf8mb4 until it says otherwise.
QStringList ToolsConfinedLoad(const QString &database)
{
    return {QStringLiteral("--sandbox"), QStringLiteral("--default-character-set=utf8mb4"),
            QStringLiteral("--local-infile=0"), database};
}

} // namespace

QList<ToolStep> PutBackDumpSteps(const ClientToolPaths &tools, const SafetyDump &safety, bool existed, bool hasDump)
{
    if (!existed)
        return {{tools.client,
                 {QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(safety.database)},
                 {},
                 {}}};
    QList<ToolStep> steps{
        {tools.client, {QStringLiteral("-e"), ToolsRemake(safety.database, safety.characterSet, safety.collation)}, {},
         {}}};
    if (hasDump)
        steps << ToolStep{tools.client, ToolsConfinedLoad(safety.database), safety.dumpFile, {}};
    ToolStep check{tools.client,
                   {QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), DigestStatement(safety.database)},
                   {},
                   {}};
    const QString expected = safety.digest;
    check.judge = [expected](const QByteArray &output) {
        return QString::fromLatin1(output.trimmed()) == expected ? QString() : QLatin1String(kToolsNotBackText);
    };
    steps << check;
    return steps;
}

namespace {

constexpr char kToolsRedefineFailed[] =
    "The objects the file made could not be defined again as %1: %2";
constexpr char kToolsRedefineChanged[] =
    "The objects the file made are not as they were made once defined again as %1.";

// The objects of the database the short-lived account defines, and what
// they are defined again from (the server's own definitions).
struct RedefineObject
{
    QByteArray kind;   // view, trigger, procedure, function, event
    QByteArray name;   // UTF-8
    QByteArray status; // an event's
    QByteArray sqlMode, charset, collation;   // an event's settings
};
struct RedefineState
{
    QList<RedefineObject> objects;
    QString digest;   // before, with the loader's objects counted as the account's
};

// A name between backquotes, as the server writes it.
QByteArray ToolsBackquoted(const QByteArray &name)
{
    QByteArray quoted = name;
    quoted.replace('`', "``");
    return '`' + quoted + '`';
}

// A statement run by the server from its bytes: the client reads only
// hexadecimal. `asText`: the bytes are UTF-8 text, which the server takes
// into the session's client character set; else they are in that set.
QByteArray ToolsRunBytes(const QByteArray &statement, bool asText)
{
    const QByteArray hex = "X'" + statement.toHex() + '\'';
    return "EXECUTE IMMEDIATE " + (asText ? "CONVERT(" + hex + " USING utf8mb4)" : hex) + ";\n";
}

QByteArray ToolsSessionSettings(const QByteArray &sqlMode, const QByteArray &charset, const QByteArray &collation)
{
    const auto value = [](const QByteArray &text) { return "CONVERT(X'" + text.toHex() + "' USING utf8mb4)"; };
    return "SET SESSION sql_mode = " + value(sqlMode) + ", character_set_client = " + value(charset)
           + ", collation_connection = " + value(collation) + ";\n";
}

// One field of the client's batch output with --binary-as-hex: 0x and
// hexadecimal (empty for an empty value), else the text itself.
QByteArray ToolsBatchField(const QByteArray &field)
{
    if (field.startsWith("0x"))
        return QByteArray::fromHex(field.mid(2));
    return field;
}

// The server's CREATE statement of an object, defined as the short-lived
// account, made to define it as the session's account (CURRENT_USER): the
// DEFINER clause the server writes after CREATE (after ALGORITHM=... for a
// view) names the loader. Empty when it does not stand there.
QByteArray ToolsAsCurrentUser(const QByteArray &create, const LoaderAccount &loader)
{
    const QByteArray clause =
        "DEFINER=" + ToolsBackquoted(loader.user.toUtf8()) + '@' + ToolsBackquoted(loader.host.toUtf8()) + ' ';
    qsizetype at = qstrlen("CREATE ");
    if (!create.startsWith("CREATE "))
        return QByteArray();
    if (create.sliced(at).startsWith("ALGORITHM=")) {
        at = create.indexOf(' ', at);
        if (at < 0)
            return QByteArray();
        ++at;
    }
    if (create.sliced(at).left(clause.size()) != clause)
        return QByteArray();
    return create.left(at) + "DEFINER=CURRENT_USER " + create.sliced(at + clause.size());
}

// After a restore's load as the short-lived account, every view, trigger,
// routine and event that account defines is defined again as the logged-in
// account from the server's own definitions: the objects are listed with a
// digest that counts them as the account's (as the loader, who may read
// every definition it made), their CREATE statements read in hexadecimal
// (as the loader), then views and events are altered, triggers and routines
// dropped and made again, each under the settings it was made with (as the
// logged-in account), and the database's digest must then be the one
// listed. A trigger made again goes last among the triggers of its table
// and event: they are made again in their order, so the order stays.
QList<ToolStep> RedefineSteps(const ClientToolPaths &tools, const QString &database, const LoaderAccount &loader,
                              const QString &account)
{
    const ReplaceSql sql(database);
    const QString loaderText = ToolsHexText(loader.Name());
    const auto where = [&](const char *schema) {
        return QStringLiteral("%1 = '%2' AND BINARY %1 = '%2' AND DEFINER = %3")
            .arg(QLatin1String(schema), database, loaderText);
    };
    const QString list =
        QLatin1String(kToolsGroupConcat)
        + QStringLiteral("SELECT 'digest', %1; ").arg(sql.ObjectsDigest(loader.Name(), account))
        + QStringLiteral("SELECT 'view', HEX(TABLE_NAME) FROM information_schema.VIEWS WHERE %1 "
                         "ORDER BY BINARY TABLE_NAME; ")
              .arg(where("TABLE_SCHEMA"))
        + QStringLiteral("SELECT 'trigger', HEX(TRIGGER_NAME) FROM information_schema.TRIGGERS WHERE %1 "
                         "ORDER BY BINARY EVENT_OBJECT_TABLE, ACTION_TIMING, EVENT_MANIPULATION, ACTION_ORDER; ")
              .arg(where("TRIGGER_SCHEMA"))
        + QStringLiteral("SELECT LOWER(ROUTINE_TYPE), HEX(ROUTINE_NAME) FROM information_schema.ROUTINES WHERE %1 "
                         "ORDER BY ROUTINE_TYPE, BINARY ROUTINE_NAME; ")
              .arg(where("ROUTINE_SCHEMA"))
        + QStringLiteral("SELECT 'event', HEX(EVENT_NAME), STATUS, HEX(SQL_MODE), HEX(CHARACTER_SET_CLIENT), "
                         "HEX(COLLATION_CONNECTION) FROM information_schema.EVENTS WHERE %1 ORDER BY BINARY EVENT_NAME;")
              .arg(where("EVENT_SCHEMA"));
    auto state = std::make_shared<RedefineState>();
    const QString who = account;
    const auto failed = [who](const QString &why) { return QString::fromUtf8(kToolsRedefineFailed).arg(who, why); };

    // 1. The list, and the SHOW CREATE statements of all but the events.
    ToolStep listStep{tools.client, {QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), list},
                      {}, {}, true};
    listStep.as = StepAccount::Loader;
    listStep.feedsNext = [state, failed](const QByteArray &output, QByteArray *next) {
        *next = "SET NAMES utf8mb4;\nSET SESSION sql_mode = '', sql_quote_show_create = 1, "
                "character_set_results = binary;\n";
        for (const QByteArray &line : output.split('\n')) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> fields = line.split('\t');
            if (fields.first() == "digest" && fields.size() == 2) {
                state->digest = QString::fromLatin1(fields.at(1));
                continue;
            }
            RedefineObject object{fields.first(), QByteArray::fromHex(fields.value(1)), {}, {}, {}, {}};
            static const QList<QByteArray> kinds{"view", "trigger", "procedure", "function", "event"};
            if (!kinds.contains(object.kind) || fields.size() < 2)
                return failed(QStringLiteral("the server's list cannot be read: ") + QString::fromUtf8(line));
            if (object.kind == "event") {
                if (fields.size() != 6)
                    return failed(QStringLiteral("the server's list cannot be read: ") + QString::fromUtf8(line));
                object.status = fields.at(2);
                object.sqlMode = QByteArray::fromHex(fields.at(3));
                object.charset = QByteArray::fromHex(fields.at(4));
                object.collation = QByteArray::fromHex(fields.at(5));
            } else {
                *next += ToolsRunBytes("SHOW CREATE " + object.kind.toUpper() + ' ' + ToolsBackquoted(object.name),
                                       true);
            }
            state->objects << object;
        }
        if (state->digest.isEmpty())
            return failed(QStringLiteral("the server gave no digest"));
        return QString();
    };

    // 2. The definitions, read as bytes.
    ToolStep showStep{tools.client, {QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("--binary-as-hex"),
                                     database},
                      {}, {}, true};
    showStep.as = StepAccount::Loader;
    showStep.feedsNext = [state, failed, loader](const QByteArray &output, QByteArray *next) {
        QList<QList<QByteArray>> rows;
        for (const QByteArray &line : output.split('\n'))
            if (!line.isEmpty()) {
                QList<QByteArray> fields;
                for (const QByteArray &field : line.split('\t'))
                    fields << ToolsBatchField(field);
                rows << fields;
            }
        qsizetype row = 0;
        for (const RedefineObject &object : std::as_const(state->objects)) {
            const QString name = QString::fromUtf8(object.kind + ' ' + object.name);
            if (object.kind == "event") {
                const QByteArray status = object.status == "ENABLED"    ? "ENABLE"
                                          : object.status == "DISABLED" ? "DISABLE"
                                                                        : "DISABLE ON SLAVE";
                *next += "SET NAMES utf8mb4;\n" + ToolsSessionSettings(object.sqlMode, object.charset, object.collation)
                         + ToolsRunBytes("ALTER DEFINER=CURRENT_USER EVENT " + ToolsBackquoted(object.name) + ' '
                                             + status,
                                         true);
                continue;
            }
            if (row >= rows.size() || rows.at(row).value(0) != object.name)
                return failed(QStringLiteral("the server did not show the %1").arg(name));
            const QList<QByteArray> &fields = rows.at(row++);
            if (object.kind == "view") {
                // View, Create View, character_set_client, collation_connection
                const QByteArray create = ToolsAsCurrentUser(fields.value(1), loader);
                if (fields.size() != 4 || create.isEmpty())
                    return failed(QStringLiteral("the server's definition of the %1 cannot be read").arg(name));
                *next += "SET NAMES utf8mb4;\n" + ToolsSessionSettings({}, fields.at(2), fields.at(3))
                         + ToolsRunBytes("ALTER" + create.sliced(qstrlen("CREATE")), true);
                continue;
            }
            // Name, sql_mode, the CREATE statement, character_set_client,
            // collation_connection, the database's collation (a trigger's
            // creation time after them).
            const QByteArray create = ToolsAsCurrentUser(fields.value(2), loader);
            if (fields.size() < 6 || create.isEmpty())
                return failed(QStringLiteral("the server's definition of the %1 cannot be read").arg(name));
            *next += "SET NAMES utf8mb4;\nSET SESSION sql_mode = '';\n"
                     + ToolsRunBytes("DROP " + object.kind.toUpper() + ' ' + ToolsBackquoted(object.name), true)
                     + ToolsSessionSettings(fields.at(1), fields.at(3), fields.at(4)) + ToolsRunBytes(create, false);
        }
        if (row != rows.size())
            return failed(QStringLiteral("the server showed more than was asked"));
        return QString();
    };

    // 3. The objects defined again; 4. the check.
    ToolStep redefine{tools.client, {database}, {}, {}, true};
    ToolStep check{tools.client,
                   {QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), DigestStatement(database)},
                   {},
                   {},
                   true};
    check.judge = [state, who](const QByteArray &output) {
        return QString::fromLatin1(output.trimmed()) == state->digest
                   ? QString()
                   : QString::fromUtf8(kToolsRedefineChanged).arg(who);
    };
    return {listStep, showStep, redefine, check};
}

} // namespace

ToolPlan ReplaceDatabasePlan(const ClientToolPaths &tools, const ReplaceInput &in)
{
    const ReplaceSql sql(in.database);
    ToolPlan plan;
    if (in.loader) {
        ToolStep create{tools.client, {QStringLiteral("-e"), CreateLoaderStatement(*in.loader, in.database)}, {}, {}};
        create.tag = QLatin1String(kLoaderStepTag);
        plan.steps << create;
        plan.always << ToolStep{tools.client,
                                {QStringLiteral("-e"), DropLoaderStatement(in.loader->user, in.loader->host)},
                                {},
                                {}};
        plan.loader = ServerAccount{QString(), in.loader->user, in.loader->password};
    }
    const bool hasDump = in.probe.exists && in.probe.objects > 0;
    if (hasDump)
        plan.steps << ToolStep{tools.dump,
                               {QStringLiteral("--single-transaction"), QStringLiteral("--routines"),
                                QStringLiteral("--triggers"), QStringLiteral("--events"), QStringLiteral("--hex-blob"),
                                in.database},
                               {},
                               in.safety.dumpFile};
    plan.steps << ToolStep{tools.client,
                           {QStringLiteral("-e"), ToolsRemake(in.database, in.probe.characterSet, in.probe.collation)},
                           {},
                           {},
                           true};
    ToolStep load{tools.client, in.confined ? ToolsConfinedLoad(in.database) : QStringList{in.database}, in.file, {},
                  true};
    load.as = in.loader ? StepAccount::Loader : StepAccount::Login;
    plan.steps << load;
    ToolStep check{tools.client,
                   {QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), sql.PresentTables()},
                   {},
                   {},
                   true};
    const QString shown = in.shownFile.isEmpty() ? in.file : in.shownFile;
    const QStringList required = in.requiredTables;
    check.judge = [shown, required](const QByteArray &output) { return MissingTablesProblem(shown, required, output); };
    plan.steps << check;
    if (in.loader)
        plan.steps << RedefineSteps(tools, in.database, *in.loader, in.probe.currentUser);
    plan.undo = PutBackDumpSteps(tools, in.safety, in.probe.exists, hasDump);
    return plan;
}

QList<ToolStep> PutBackSteps(const ClientToolPaths &tools, const QString &database, const QString &keptDigest)
{
    const ReplaceSql sql(database);
    return {ToolsBlockStep(tools, sql.PutBack()), ToolsBlockStep(tools, sql.CheckPutBack(keptDigest))};
}

CToolRun::CToolRun(QObject *parent) : QObject(parent) {}

CToolRun::~CToolRun()
{
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished();
    }
    if (!m_partialOutput.isEmpty())
        QFile::remove(m_partialOutput);
}

bool CToolRun::IsRunning() const
{
    return m_process != nullptr;
}

QString CToolRun::OptionFilePath() const
{
    return m_optionFile;
}

bool CToolRun::WriteOptionFile(const ServerAccount &account, const QString &name, QString *path)
{
    *path = m_privateDir->filePath(name);
    QFile file(*path);
    // The file exists, owner-only, before a byte of the password is in it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
        m_errorText = QStringLiteral("The tools' option file cannot be written: ") + file.errorString();
        return false;
    }
    const QString text = QStringLiteral("[client]\nhost=%1\nuser=%2\npassword=%3\n")
                             .arg(ToolsQuotedOption(account.server), ToolsQuotedOption(account.user),
                                  ToolsQuotedOption(account.password));
    if (file.write(text.toUtf8()) < 0 || !file.flush()) {
        m_errorText = QStringLiteral("The tools' option file cannot be written: ") + file.errorString();
        return false;
    }
    return true;
}

bool CToolRun::Start(const ServerAccount &account, const QList<ToolStep> &steps, const QList<ToolStep> &undo)
{
    return Start(account, ToolPlan{steps, undo, {}, std::nullopt});
}

bool CToolRun::Start(const ServerAccount &account, const ToolPlan &plan)
{
    m_errorText.clear();
    if (IsRunning() || plan.steps.isEmpty())
        return false;
    m_undoErrorText.clear();
    m_undoOutcome = UndoOutcome::NotRun;
    m_output.clear();
    m_judged = false;
    m_alwaysOk = true;
    m_failedTag.clear();
    m_privateDir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("tablehand-XXXXXX")));
    if (!m_privateDir->isValid()) {
        m_errorText = QStringLiteral("No private folder for the tools' options: ") + m_privateDir->errorString();
        m_privateDir.reset();
        return false;
    }
    QFile::setPermissions(m_privateDir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    bool written = WriteOptionFile(account, QLatin1String(kToolsOptionFileName), &m_optionFile);
    if (written && plan.loader) {
        // The loader reaches the same server as the account that made it.
        ServerAccount loader = *plan.loader;
        loader.server = account.server;
        written = WriteOptionFile(loader, QStringLiteral("loader.cnf"), &m_loaderOptionFile);
    }
    if (!written) {
        m_optionFile.clear();
        m_loaderOptionFile.clear();
        m_privateDir.reset();
        return false;
    }
    m_steps = plan.steps;
    m_undo = plan.undo;
    m_always = plan.always;
    m_undoing = false;
    m_inAlways = false;
    m_current = 0;
    StartStep();
    return true;
}

void CToolRun::StartStep()
{
    const ToolStep &step = m_steps.at(m_current);
    m_process = new QProcess(this);
    m_process->setProgram(step.program);
    // The option file must come first: the tools read nothing else then.
    const QString &options = step.as == StepAccount::Loader ? m_loaderOptionFile : m_optionFile;
    m_process->setArguments(QStringList{QStringLiteral("--defaults-file=") + options} + step.arguments);
    m_process->setStandardInputFile(step.inputFile.isEmpty() ? QProcess::nullDevice() : step.inputFile);
    if (!step.outputFile.isEmpty()) {
        QTemporaryFile partial(step.outputFile + QStringLiteral(".partial-XXXXXX"));
        partial.setAutoRemove(false);
        if (!partial.open()) {
            m_errorText = QStringLiteral("%1 cannot be written: %2").arg(step.outputFile, partial.errorString());
            delete m_process;
            m_process = nullptr;
            StepFailed();
            return;
        }
        m_partialOutput = partial.fileName();
        m_process->setStandardOutputFile(m_partialOutput, QIODevice::Truncate);
    }
    connect(m_process, &QProcess::finished, this, &CToolRun::OnStepFinished);
    connect(m_process, &QProcess::errorOccurred, this, &CToolRun::OnStepError);
    emit stepStarted(QFileInfo(step.program).fileName());
    m_process->start(QIODevice::ReadOnly);
}

void CToolRun::OnStepError(QProcess::ProcessError error)
{
    // A crash or a lost pipe ends with finished(); only a start that failed
    // comes here alone.
    if (error != QProcess::FailedToStart)
        return;
    const QString text =
        QStringLiteral("%1 did not start: %2").arg(m_steps.at(m_current).program, m_process->errorString());
    if (!m_inAlways)
        m_errorText = text;
    m_process->deleteLater();
    m_process = nullptr;
    StepFailed();
}

void CToolRun::OnStepFinished(int exitCode, QProcess::ExitStatus status)
{
    bool ok = status == QProcess::NormalExit && exitCode == 0;
    if (m_inAlways) {
        // The last steps' own outcome; the run's stays what it was.
        m_process->deleteLater();
        m_process = nullptr;
        if (!ok) {
            StepFailed();
            return;
        }
        if (++m_current < m_steps.size())
            StartStep();
        else
            Finish(m_pendingResult);
        return;
    }
    const ToolStep &step = m_steps.at(m_current);
    if (ok && (step.judge || step.feedsNext)) {
        const QByteArray output = m_process->readAllStandardOutput();
        QString fault = step.judge ? step.judge(output) : QString();
        if (fault.isEmpty() && step.feedsNext)
            fault = FeedNext(output);
        if (!fault.isEmpty()) {
            ok = false;
            m_errorText = fault;
            m_judged = !m_undoing;
        }
    } else if (!ok) {
        const QString errors = QString::fromLocal8Bit(m_process->readAllStandardError()).trimmed();
        // The client repeats a failing statement before its error line; the
        // error lines say what went wrong.
        const QStringList errorLines = errors.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^ERROR")));
        m_errorText = errorLines.isEmpty() ? errors : errorLines.join(QLatin1Char('\n'));
        if (m_errorText.isEmpty())
            m_errorText = QStringLiteral("%1 ended with status %2")
                              .arg(QFileInfo(m_steps.at(m_current).program).fileName())
                              .arg(status == QProcess::NormalExit ? exitCode : -1);
    } else if (m_steps.at(m_current).outputFile.isEmpty()) {
        m_output = m_process->readAllStandardOutput();
    }
    m_process->deleteLater();
    m_process = nullptr;
    if (ok && !m_partialOutput.isEmpty()) {
        const QString target = m_steps.at(m_current).outputFile;
        // rename(2) replaces the old file in one step.
        if (std::rename(QFile::encodeName(m_partialOutput).constData(), QFile::encodeName(target).constData()) != 0) {
            m_errorText = QStringLiteral("%1 cannot be replaced").arg(target);
            StepFailed();
            return;
        }
        m_partialOutput.clear();
    }
    if (!ok) {
        StepFailed();
        return;
    }
    if (++m_current < m_steps.size()) {
        StartStep();
        return;
    }
    if (m_undoing) {
        m_undoOutcome = UndoOutcome::Done;
        RunAlways(false);
        return;
    }
    RunAlways(true);
}

// The next step's standard input, made by the step that ended from its
// output: a file of the private folder, owner-only before a byte is in it.
QString CToolRun::FeedNext(const QByteArray &output)
{
    QByteArray input;
    const QString fault = m_steps.at(m_current).feedsNext(output, &input);
    if (!fault.isEmpty())
        return fault;
    if (m_current + 1 >= m_steps.size())
        return QString();
    const QString path = m_privateDir->filePath(QStringLiteral("step-%1.sql").arg(++m_fed));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || file.write(input) != input.size()
        || !file.flush())
        return QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
    m_steps[m_current + 1].inputFile = path;
    return QString();
}

// The step that failed ends the run, after the undo steps when it asks for
// them. The run's error text stays the failing step's.
void CToolRun::StepFailed()
{
    if (!m_partialOutput.isEmpty()) {
        QFile::remove(m_partialOutput);
        m_partialOutput.clear();
    }
    if (m_inAlways) {
        m_alwaysOk = false;
        if (++m_current < m_steps.size())
            StartStep();
        else
            Finish(m_pendingResult);
        return;
    }
    if (m_undoing) {
        m_undoOutcome = UndoOutcome::Failed;
        m_undoErrorText = m_errorText;
        RunAlways(false);
        return;
    }
    m_failedTag = m_steps.at(m_current).tag;
    if (m_undo.isEmpty() || !m_steps.at(m_current).undoOnFailure) {
        RunAlways(false);
        return;
    }
    m_undoing = true;
    m_failureText = m_errorText;
    m_steps = std::exchange(m_undo, {});
    m_current = 0;
    StartStep();
}

// The steps that run whatever the outcome, then the end.
void CToolRun::RunAlways(bool succeeded)
{
    if (m_undoing)
        m_errorText = m_failureText;
    m_undoing = false;
    if (m_always.isEmpty()) {
        Finish(succeeded);
        return;
    }
    m_pendingResult = succeeded;
    m_inAlways = true;
    m_steps = std::exchange(m_always, {});
    m_current = 0;
    StartStep();
}

void CToolRun::Stop(const QString &why)
{
    if (!m_process)
        return;
    m_process->disconnect(this);
    m_process->kill();
    m_process->waitForFinished();
    m_process->deleteLater();
    m_process = nullptr;
    m_errorText = why;
    m_undoing = false;
    m_alwaysOk = m_always.isEmpty() && !m_inAlways;
    Finish(false);
}

void CToolRun::Finish(bool succeeded)
{
    if (!m_partialOutput.isEmpty()) {
        QFile::remove(m_partialOutput);
        m_partialOutput.clear();
    }
    if (m_undoing)
        m_errorText = m_failureText;
    m_optionFile.clear();
    m_loaderOptionFile.clear();
    m_privateDir.reset();   // the option files go with their folder
    m_steps.clear();
    m_undo.clear();
    m_always.clear();
    m_undoing = false;
    m_inAlways = false;
    m_current = -1;
    emit finished(succeeded);
}
