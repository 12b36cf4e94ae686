#pragma once

#include <QString>
#include <QStringList>

// What SHOW GRANTS says an account may do, read for one question: whether
// its rights reach beyond one database. The lines are SHOW GRANTS's, as
// the server writes them; the account's own and those of PUBLIC (which
// every account holds, and which the server lists with them).

// The statement whose lines these read: SHOW GRANTS of the client's own
// account, in the empty SQL mode for that statement alone: a server or
// session in ANSI_QUOTES writes the names between double quotes.
QString ShowGrantsStatement();

// Whether a grant line reaches nothing beyond the database: USAGE on *.*,
// or privileges on the database itself, its tables and their columns, its
// routines, written with its exact name (an unescaped "_" or "%" is a
// pattern), to an account or PUBLIC, without GRANT OPTION. A role, PROXY
// and any line that is no grant reach further.
bool GrantReachesOnly(const QString &line, const QString &database);
// Whether every line does (and there is one).
bool GrantsReachOnly(const QStringList &grants, const QString &database);
// The first line that reaches further, as a message may quote it (a
// password's hash taken out); empty when none does.
QString FirstGrantBeyond(const QStringList &grants, const QString &database);
// The lines that grant to PUBLIC, and the others.
QStringList PublicGrants(const QStringList &grants);
QStringList OwnGrants(const QStringList &grants);
