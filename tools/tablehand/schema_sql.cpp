/*
 * Composes SQL text about one database; nothing here talks to the server. The Schema condition is
 * the base on which Tables and the object digest choose their rows, and Tables splits the tables
 * into those with the kept prefix and the others. Digests are MD5 sums over names or definitions
 * joined in a fixed order, so two states can be compared by one short text. The put-back writes
 * its statements on the server from the names found there, inside a block that raises the length
 * limit of GROUP_CONCAT first.
 */
#include "tools/tablehand/schema_sql.h"

#include "db/schema.h"
#include "tools/tablehand/sql_text.h"

#include <QStringList>

namespace {

constexpr char kSchemaKeptNotBack[] = "The tables of the database are not those it held before the run.";

// This counts bytes while LEFT and SUBSTRING count characters, so the prefix has to stay plain
// ASCII.
int SchemaPrefixLength()
{
    return int(qstrlen(kKeptTablePrefix));
}

} // namespace

QString SchemaSql::Schema(const QString &column) const
{
    const QString name = SqlText::Text(m_database);
    // The plain comparison lets the server look up one database instead of walking them all; the
    // BINARY one then rejects "Shop" when "shop" is meant. All values go in with one arg() call,
    // so a "%1" inside a name is not replaced in its turn.
    return QStringLiteral("%1 = %2 AND BINARY %1 = %2").arg(column, name);
}

QString SchemaSql::Tables(bool setAside) const
{
    // A fragment to stand behind a SELECT list. The prefix is compared as bytes, so a table whose
    // name differs from it in case alone is not taken for a set-aside one.
    return QStringLiteral("FROM information_schema.TABLES WHERE %1 "
                          "AND TABLE_TYPE <> 'VIEW' AND BINARY LEFT(TABLE_NAME, %2) %3 %4")
        .arg(Schema(QStringLiteral("TABLE_SCHEMA")), QString::number(SchemaPrefixLength()),
             QLatin1String(setAside ? "=" : "<>"), SqlText::Text(QLatin1String(kKeptTablePrefix)));
}

QString SchemaSql::PresentTables() const
{
    return QStringLiteral("SELECT HEX(TABLE_NAME) %1").arg(Tables(false));
}

QString SchemaSql::NamesDigest(bool setAside) const
{
    // SUBSTRING counts from 1: after a prefix of 5 characters the table's own name starts at 6.
    const QString name = setAside ? QStringLiteral("SUBSTRING(TABLE_NAME, %1)").arg(SchemaPrefixLength() + 1)
                                  : QStringLiteral("TABLE_NAME");
    // With the prefix off, set-aside tables give the same digest as the same tables under their
    // real names. COALESCE makes no tables an empty text and not NULL, because a comparison with
    // NULL is neither true nor false and the check would let it through.
    return QStringLiteral("SELECT MD5(COALESCE(GROUP_CONCAT(%1 ORDER BY BINARY %1 SEPARATOR %2), '')) %3")
        .arg(name, SqlText::Byte1(), Tables(setAside));
}

QString SchemaSql::ObjectsDigest() const
{
    // Makes one subquery: the rows of an information_schema table, fields parted by tabs and rows
    // by line breaks. The order is spelled out because the server promises none. The session's
    // group_concat_max_len must be raised before this runs, or a long list is cut and differences
    // behind the cut go unseen.
    const auto part = [this](const QString &fields, const QString &order, const QString &table,
                             const QString &schema) {
        return QStringLiteral("COALESCE((SELECT GROUP_CONCAT(CONCAT_WS(%5, %1) ORDER BY %2 SEPARATOR %6) "
                              "FROM information_schema.%3 WHERE %4), '')")
            .arg(fields, order, table, Schema(schema), SqlText::Tab(), SqlText::LineBreak());
    };
    // CONCAT_WS leaves NULL out, so ('a', NULL, 'b') would read like ('a', 'b'); the '~' keeps the
    // place of a missing value. Any change to these fields or their order gives an unchanged
    // database another digest, and one kept from before then no longer agrees.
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
        part(QStringLiteral("TABLE_NAME, VIEW_DEFINITION, DEFINER, SECURITY_TYPE, CHECK_OPTION, ALGORITHM, "
                            "CHARACTER_SET_CLIENT, COLLATION_CONNECTION"),
             QStringLiteral("BINARY TABLE_NAME"), QStringLiteral("VIEWS"), QStringLiteral("TABLE_SCHEMA")),
        part(QStringLiteral("TRIGGER_NAME, EVENT_OBJECT_TABLE, EVENT_MANIPULATION, ACTION_TIMING, ACTION_ORDER, "
                            "ACTION_STATEMENT, DEFINER, SQL_MODE, CHARACTER_SET_CLIENT, COLLATION_CONNECTION"),
             QStringLiteral("BINARY TRIGGER_NAME"), QStringLiteral("TRIGGERS"), QStringLiteral("TRIGGER_SCHEMA")),
        part(QStringLiteral("ROUTINE_TYPE, ROUTINE_NAME, IFNULL(DTD_IDENTIFIER, '~'), ROUTINE_DEFINITION, DEFINER, "
                            "SECURITY_TYPE, SQL_MODE, IS_DETERMINISTIC, SQL_DATA_ACCESS, ROUTINE_COMMENT, "
                            "CHARACTER_SET_CLIENT, COLLATION_CONNECTION"),
             QStringLiteral("ROUTINE_TYPE, BINARY ROUTINE_NAME"), QStringLiteral("ROUTINES"),
             QStringLiteral("ROUTINE_SCHEMA")),
        part(QStringLiteral("ROUTINE_TYPE, SPECIFIC_NAME, ORDINAL_POSITION, IFNULL(PARAMETER_MODE, '~'), "
                            "IFNULL(PARAMETER_NAME, '~'), DTD_IDENTIFIER"),
             QStringLiteral("ROUTINE_TYPE, BINARY SPECIFIC_NAME, ORDINAL_POSITION"), QStringLiteral("PARAMETERS"),
             QStringLiteral("SPECIFIC_SCHEMA")),
        part(QStringLiteral("EVENT_NAME, EVENT_DEFINITION, DEFINER, EVENT_TYPE, IFNULL(EXECUTE_AT, '~'), "
                            "IFNULL(INTERVAL_VALUE, '~'), IFNULL(INTERVAL_FIELD, '~'), IFNULL(STARTS, '~'), "
                            "IFNULL(ENDS, '~'), STATUS, ON_COMPLETION, SQL_MODE, TIME_ZONE, EVENT_COMMENT, "
                            "CHARACTER_SET_CLIENT, COLLATION_CONNECTION"),
             QStringLiteral("BINARY EVENT_NAME"), QStringLiteral("EVENTS"), QStringLiteral("EVENT_SCHEMA")),
    };
    // A part without rows is an empty text, which CONCAT_WS keeps, so the eight parts hold their
    // places and a row cannot pass from one kind of object to the next unnoticed.
    return QStringLiteral("MD5(CONCAT_WS(%1, %2))")
        .arg(SqlText::Text(QStringLiteral("\n--\n")), parts.join(QStringLiteral(", ")));
}

QString SchemaSql::PutBackKept() const
{
    // The drop comes first because the renames need the real names free. It does not ask whether
    // set-aside tables exist, so this is for a database known to hold them: without any, the drop
    // would still run and nothing would come back.
    return Block(RunOver(QStringLiteral("DROP TABLE"), QuotedTable(QStringLiteral("TABLE_NAME")), false)
                 + RunOver(QStringLiteral("RENAME TABLE"),
                           QStringLiteral("CONCAT(%1, ' TO ', %2)")
                               .arg(QuotedTable(QStringLiteral("TABLE_NAME")),
                                    QuotedTable(QStringLiteral("SUBSTRING(TABLE_NAME, %1)")
                                                    .arg(SchemaPrefixLength() + 1))),
                           true));
}

// Both conditions count: no table may still carry the prefix, and the others must give the digest.
// The signal is an error nobody in the block handles, so the client ends with a failure and the
// step with it.
QString SchemaSql::CheckPutBackKept(const QString &digest) const
{
    // SIGNAL takes only a literal: the text is the tool's own, with no
    // quote or backslash in it.
    return Block(QStringLiteral("IF EXISTS (SELECT 1 %1) OR (%2) <> %3 THEN "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '%4'; END IF;")
                     .arg(Tables(true), NamesDigest(false), SqlText::Text(digest), QLatin1String(kSchemaKeptNotBack)));
}

QString SchemaSql::Block(const QString &body)
{
    // BEGIN NOT ATOMIC lets MariaDB run a compound statement outside a stored routine, and DECLARE
    // has to stand first in it. Under the default limit a long list of tables would be cut in the
    // middle of a name.
    return QStringLiteral("BEGIN NOT ATOMIC DECLARE chosen LONGTEXT; "
                          "SET SESSION group_concat_max_len = 16777216; %1 END")
        .arg(body);
}

// SQL that makes the quoted name of the database's table `name` (an
// expression over TABLE_NAME).
QString SchemaSql::QuotedTable(const QString &name) const
{
    // The server quotes the names row by row, doubling backquotes: a table a`b becomes `a``b`. The
    // database's quoted name goes in as a text literal, since it is joined into a statement run
    // later.
    return QStringLiteral("CONCAT(%1, '.`', REPLACE(%2, '`', '``'), '`')")
        .arg(SqlText::Text(SqlText::Name(m_database)), name);
}

// Runs `verb` once over the items of the tables chosen, when there are any.
QString SchemaSql::RunOver(const QString &verb, const QString &item, bool setAside) const
{
    // Two tables a and b of shop give one statement, DROP TABLE `shop`.`a`, `shop`.`b`. Without
    // rows GROUP_CONCAT is NULL and nothing runs, as the verb alone would be a syntax error.
    return QStringLiteral("SELECT GROUP_CONCAT(%1 SEPARATOR ', ') INTO chosen %2; "
                          "IF chosen IS NOT NULL THEN EXECUTE IMMEDIATE CONCAT('%3 ', chosen); END IF; ")
        .arg(item, Tables(setAside), verb);
}
