#pragma once

#include <QString>
#include <QStringList>

class CADODatabase;

// The schema of the suite's database in its two forms, built into this
// library: the MariaDB script that the set-up tool loads into a new server
// database, and the SQLite script that creates the embedded database.
inline constexpr char kServerSchemaResource[] = ":/db/awd2db.sql";
inline constexpr char kEmbeddedSchemaResource[] = ":/db/awd2db.sqlite.sql";

// The embedded schema this build creates, kept in the file's
// PRAGMA user_version (0 in a file that has none yet).
inline constexpr int kEmbeddedSchemaVersion = 1;

// Creates the tables, indexes and first rows of the embedded database when the
// file does not hold them yet; a file that does is left as it stands. Runs in
// one transaction, so a failure leaves the file as it was and two programs
// starting together create the schema once. Returns true when the schema was
// created now. A connection to a server database is left alone (its schema
// comes from the set-up tool) and gives false. Failures throw CADOException.
bool EnsureEmbeddedSchema(CADODatabase &db);

// The text of one of the two scripts above; throws CADOException when the
// resource is missing.
QString SchemaScript(const char *resource);

// The names of the tables the server script creates, in its order: what a
// server database of the suite holds.
QStringList ServerSchemaTables();

// The statements of an SQL script: split at each semicolon that stands outside
// quotes and comments, comments removed, empty statements left out.
QStringList SplitSqlScript(const QString &script);

// While Tablehand replaces what a server database holds (an update from the
// creation script, a restore), the tables the database held wait in it under
// their names with this in front, and are dropped once the file has loaded.
// Such tables found later belong to a run that did not end: the tables under
// the real names may hold only part of a load.
inline constexpr char kKeptTablePrefix[] = "~kept~";

// The tables of the connection's database that carry kKeptTablePrefix, by
// name. The embedded database never holds any (Tablehand works on server
// databases only) and gives an empty list without a question. Failures throw
// CADOException.
QStringList KeptTables(CADODatabase &db);
