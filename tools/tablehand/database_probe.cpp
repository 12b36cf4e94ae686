/*
 * Builds the SQL that asks the server about the logged-in account and one database, and turns the
 * client's batch output back into a DatabaseProbe. ProbeRows writes SELECTs whose rows begin with
 * a tag, and ParseProbe picks the members to fill by that tag and the row's field count. The two
 * share this format, so a column added on one side has to be added on the other. Names and
 * accounts travel as hex; counts, flags and digests as plain text. DigestStatement asks for the
 * objects' digest alone, from the same expression the probe uses.
 */
#include "tools/tablehand/database_probe.h"

#include "tools/tablehand/client_tools.h"
#include "tools/tablehand/schema_sql.h"
#include "tools/tablehand/server_grants.h"
#include "tools/tablehand/sql_text.h"

#include <QRegularExpression>

namespace {

// The rights GRANT ALL PRIVILEGES gives on a database.
constexpr char kProbeDatabaseRights[] =
    "'SELECT', 'INSERT', 'UPDATE', 'DELETE', 'CREATE', 'DROP', 'REFERENCES', 'INDEX', 'ALTER', "
    "'CREATE TEMPORARY TABLES', 'LOCK TABLES', 'EXECUTE', 'CREATE VIEW', 'SHOW VIEW', 'CREATE ROUTINE', "
    "'ALTER ROUTINE', 'EVENT', 'TRIGGER', 'DELETE HISTORY'";
// Has to equal the number of names in the list above: the probe compares it with how many of them
// the account can grant.
constexpr int kProbeDatabaseRightCount = 19;

// Hex keeps a tab or line break inside a name from splitting its row when ParseProbe cuts the
// output into lines and fields.
QString ProbeFromHex(const QByteArray &hex)
{
    return QString::fromUtf8(QByteArray::fromHex(hex));
}

// The probe's rows, each led by its tag (SHOW GRANTS's lines have none).
QString ProbeRows(const QString &database)
{
    const SchemaSql sql(database);
    // GRANTEE holds quoted parts and CURRENT_USER() does not, so root@localhost is rebuilt as
    // 'root'@'localhost' before the two are compared.
    const QString me = QStringLiteral("CONCAT('''', SUBSTRING_INDEX(CURRENT_USER(), '@', 1), '''@''', "
                                      "SUBSTRING_INDEX(CURRENT_USER(), '@', -1), '''')");
    // The granted name is the pattern and the database the text matched against it: a grant on
    // shop% covers shop_test.
    const QString onDatabase = QStringLiteral("%1 LIKE TABLE_SCHEMA %2").arg(SqlText::Text(database), SqlText::LikeEscape());
    const auto global = [&me](const QString &rights) {
        return QStringLiteral("(SELECT COUNT(*) FROM information_schema.USER_PRIVILEGES WHERE GRANTEE = %1 AND "
                              "PRIVILEGE_TYPE IN (%2))")
            .arg(me, rights);
    };
    // One arg() call fills all the places at once, so a %1 or %3 inside the database's name is not
    // taken for a placeholder.
    const auto onSchema = [&me, &onDatabase](const QString &right) {
        return QStringLiteral("(SELECT COUNT(*) FROM information_schema.SCHEMA_PRIVILEGES WHERE GRANTEE = %1 AND "
                              "%2 AND PRIVILEGE_TYPE = %3)")
            .arg(me, onDatabase, right);
    };
    // A right held both globally and on the database counts once, through DISTINCT. Ten rights
    // held globally and the other nine on the database make 19, which is enough.
    const QString grantable =
        QStringLiteral("(SELECT COUNT(DISTINCT PRIVILEGE_TYPE) FROM (SELECT PRIVILEGE_TYPE FROM "
                       "information_schema.USER_PRIVILEGES WHERE GRANTEE = %1 AND IS_GRANTABLE = 'YES' UNION ALL "
                       "SELECT PRIVILEGE_TYPE FROM information_schema.SCHEMA_PRIVILEGES WHERE GRANTEE = %1 AND %2 "
                       "AND IS_GRANTABLE = 'YES') AS held WHERE PRIVILEGE_TYPE IN (%3))")
            .arg(me, onDatabase, QLatin1String(kProbeDatabaseRights));
    // The first argument is an SQL expression, not plain text, so routines can pass
    // LOWER(ROUTINE_TYPE). The same three columns come out for each kind of object, as UNION ALL
    // needs.
    const auto definers = [&sql](const QString &what, const QString &name, const QString &table,
                                 const QString &schema) {
        return QStringLiteral("SELECT 'definer', HEX(CONCAT(%1, ' ', %2)), HEX(DEFINER) FROM information_schema.%3 "
                              "WHERE %4")
            .arg(what, name, table, sql.Schema(schema));
    };
    // In the rights row + binds before >, so CREATE or DROP held at either level gives 1.
    return QLatin1String(kSchemaGroupConcat)
           + QStringLiteral("SELECT 'user', HEX(CURRENT_USER()); %1; ").arg(ShowGrantsStatement())
           + QStringLiteral("SELECT 'rights', %1 + %2 > 0, %3 + %4 > 0, %5 > 0, %6 > 0, %7 >= %8; ")
                 .arg(global(QStringLiteral("'CREATE'")), onSchema(QStringLiteral("'CREATE'")),
                      global(QStringLiteral("'DROP'")), onSchema(QStringLiteral("'DROP'")),
                      global(QStringLiteral("'SUPER', 'SET USER'")), global(QStringLiteral("'CREATE USER'")),
                      grantable, QString::number(kProbeDatabaseRightCount))
           + QStringLiteral("SELECT 'schema', HEX(DEFAULT_CHARACTER_SET_NAME), HEX(DEFAULT_COLLATION_NAME) FROM "
                            "information_schema.SCHEMATA WHERE %1; ")
                 .arg(sql.Schema(QStringLiteral("SCHEMA_NAME")))
           + QStringLiteral("SELECT 'counts', (SELECT COUNT(*) FROM information_schema.TABLES WHERE %1), "
                            "(SELECT COUNT(*) FROM information_schema.ROUTINES WHERE %2) + "
                            "(SELECT COUNT(*) FROM information_schema.EVENTS WHERE %3), (SELECT COUNT(*) %4), "
                            "(%5), %6; ")
                 .arg(sql.Schema(QStringLiteral("TABLE_SCHEMA")), sql.Schema(QStringLiteral("ROUTINE_SCHEMA")),
                      sql.Schema(QStringLiteral("EVENT_SCHEMA")), sql.Tables(true), sql.NamesDigest(true),
                      sql.ObjectsDigest())
           + QStringLiteral("SELECT 'table', HEX(TABLE_NAME) %1; ").arg(sql.Tables(false))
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

} // namespace

QString DatabaseProbe::CurrentUserName() const
{
    // Cut at the last @, since a user name may hold one: a@b@localhost gives a@b. Without an @ the
    // whole text is returned.
    return currentUser.left(currentUser.lastIndexOf(QLatin1Char('@')));
}

QString DatabaseProbe::CurrentHost() const
{
    return currentUser.mid(currentUser.lastIndexOf(QLatin1Char('@')) + 1);
}

QString ProbeStatement(const QString &database)
{
    return ProbeRows(database);
}

QString DigestStatement(const QString &database)
{
    // The value comes without a tag, so it is compared with DatabaseProbe::digest directly and not
    // passed to ParseProbe.
    return QLatin1String(kSchemaGroupConcat) + QStringLiteral("SELECT ") + SchemaSql(database).ObjectsDigest();
}

std::optional<DatabaseProbe> ParseProbe(const QByteArray &output)
{
    // A NULL digest arrives as the word NULL, fails this pattern and so makes the whole probe
    // fail.
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{32}$"));
    DatabaseProbe probe;
    // The rows that must arrive. The schema row is not among them, because a database that does
    // not exist has none.
    bool user = false, rights = false, counts = false;
    for (const QByteArray &line : output.split('\n')) {
        // Output that ends in a line break leaves an empty last piece after the split.
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        const QByteArray &tag = fields.first();
        if (tag == "user" && fields.size() == 2) {
            probe.currentUser = ProbeFromHex(fields.at(1));
            user = true;
        } else if (tag == "rights" && fields.size() == 6) {
            // Only 1 grants the right; 0 and NULL both read as no.
            probe.mayCreate = fields.at(1) == "1";
            probe.mayDrop = fields.at(2) == "1";
            probe.mayDefineAsOthers = fields.at(3) == "1";
            probe.mayCreateUser = fields.at(4) == "1";
            probe.mayGrantAll = fields.at(5) == "1";
            rights = true;
        } else if (tag == "schema" && fields.size() == 3) {
            probe.exists = true;
            probe.characterSet = ProbeFromHex(fields.at(1));
            probe.collation = ProbeFromHex(fields.at(2));
        } else if (tag == "counts" && fields.size() == 6) {
            // toInt gives 0 for text that is no number, so these flags tell a failed count from a
            // real zero.
            bool ok[3] = {};
            probe.tables = fields.at(1).toInt(&ok[0]);
            // 12 tables and views with 3 routines and events make 15 objects.
            probe.objects = probe.tables + fields.at(2).toInt(&ok[1]);
            probe.keptTables = fields.at(3).toInt(&ok[2]);
            probe.keptDigest = QString::fromLatin1(fields.at(4));
            probe.digest = QString::fromLatin1(fields.at(5));
            counts = ok[0] && ok[1] && ok[2] && digest.match(probe.keptDigest).hasMatch()
                     && digest.match(probe.digest).hasMatch();
        } else if (tag == "table" && fields.size() == 2) {
            probe.tableNames << ProbeFromHex(fields.at(1));
        } else if (tag == "definer" && fields.size() == 3) {
            probe.definers << DatabaseProbe::Defined{ProbeFromHex(fields.at(1)), ProbeFromHex(fields.at(2))};
        } else {
            // SHOW GRANTS, and any line that is no grant (judged as one)
            probe.grants << BatchField(line);
        }
    }
    // A character set or collation that is no plain name is no answer.
    if (!user || !rights || !counts
        || (probe.exists && (!SqlText::IsPlainName(probe.characterSet) || !SqlText::IsPlainName(probe.collation))))
        return std::nullopt;
    return probe;
}
