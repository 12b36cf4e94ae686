#pragma once

#include <QString>

// The statements Tablehand asks the server about one database with, built
// from information_schema: its tables (those an older version's unfinished
// run set aside apart), the digest of its objects by name and definition,
// and the put-back of set-aside tables. Every name and text goes through
// SqlText, so the statements read the same in every SQL mode.
class SchemaSql
{
public:
    explicit SchemaSql(const QString &database) : m_database(database) {}

    // The condition that a schema column names the database (the exact
    // bytes, not only the collation's equal).
    QString Schema(const QString &column) const;
    // "FROM ... WHERE" of the database's tables (not views), those set
    // aside or the others.
    QString Tables(bool setAside) const;
    // The names of the tables that are not set aside, one a row, in
    // hexadecimal (a name may hold any character).
    QString PresentTables() const;
    // A digest of the names of the tables, set aside (their own names, the
    // prefix taken off) or the others, in one order.
    QString NamesDigest(bool setAside) const;
    // The digest of the database's objects by name and definition: the
    // settings each was made under (SQL mode, client character set and
    // collation), a trigger's order, a routine's characteristics and
    // comment, an event's schedule and status, each object's definer.
    QString ObjectsDigest() const;
    // Drops what a load made and gives the set-aside tables their names
    // back; then fails unless no table is set aside and the names of the
    // others give `digest`.
    QString PutBackKept() const;
    QString CheckPutBackKept(const QString &digest) const;

private:
    static QString Block(const QString &body);
    QString QuotedTable(const QString &name) const;
    QString RunOver(const QString &verb, const QString &item, bool setAside) const;

    QString m_database;
};

// The statement text that makes the server's session read a long GROUP_CONCAT whole.
inline constexpr char kSchemaGroupConcat[] = "SET SESSION group_concat_max_len = 1073741824; ";
