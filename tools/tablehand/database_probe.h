#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the server says of the logged-in account and of a database before a
// run replaces it (the probe, one client run as the logged-in account):
// who the account is and what its grants are (PUBLIC's among them),
// whether it may drop and make the database, define objects as other
// accounts, create accounts and grant every right on the database; whether
// the database exists, its character set and collation, its tables (not
// views), kept tables an older version's unfinished run left
// (kKeptTablePrefix), how many objects it holds, the definers of its views,
// triggers, routines and events, and a digest of its objects by name and
// definition, which a put-back is checked against.
struct DatabaseProbe
{
    QString currentUser;   // CURRENT_USER(): user@host
    QStringList grants;    // SHOW GRANTS, one line each
    bool mayCreate = false;
    bool mayDrop = false;
    bool mayDefineAsOthers = false;
    bool mayCreateUser = false;
    bool mayGrantAll = false;   // every right on the database, with the grant option
    bool exists = false;
    QString characterSet;
    QString collation;
    int tables = 0;   // tables and views, the kept ones too
    int objects = 0;  // tables, views, routines and events
    int keptTables = 0;
    QString keptDigest;
    QStringList tableNames;   // the tables that are not kept ones
    QString digest;
    struct Defined
    {
        QString object;    // "view v", "trigger t", "procedure p", "function f", "event e"
        QString definer;   // user@host
    };
    QList<Defined> definers;

    // The account's user and host parts.
    QString CurrentUserName() const;
    QString CurrentHost() const;
};

// The client statements (-N -B) whose output ParseProbe reads.
QString ProbeStatement(const QString &database);
std::optional<DatabaseProbe> ParseProbe(const QByteArray &output);
// The statement (-N -B) whose one value is the digest of the database's
// objects, as the probe computes it.
QString DigestStatement(const QString &database);
