#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The database's own account: what a restore file loads as when the
// logged-in account's rights reach beyond the database, and so the definer
// of every view, trigger, routine and event the file makes, which run as
// their definer for as long as they live. "tablehand_" and the database's
// name, at the host part of the logged-in account; every right on the
// database and no other. It stays while objects may name it, locked and
// with no usable password (a locked account's objects still run, but
// nobody logs in as it), and is let in with a fresh random password only
// while a restore loads.
struct DatabaseAccount
{
    QString user;
    QString host;

    static DatabaseAccount For(const QString &database, const QString &host);
    // As CURRENT_USER() and a DEFINER clause without quotes name it.
    QString Name() const { return user + QLatin1Char('@') + host; }
    QString Quoted() const;
    // The statements that make it when it is missing, give it every right
    // on the database, and let it in with `password`: the run's standard
    // input, since they name the password's hash.
    QByteArray OpenStatements(const QString &database, const QString &password) const;
    // Locks it again, with no usable password.
    QString CloseStatement() const;
};

// A password of 32 random letters and digits (the system's random source).
QString RandomPassword();
// The hash the server keeps of a password ("*" and the upper-case
// hexadecimal of SHA1(SHA1(password))).
QString PasswordHash(const QString &password);

// Tablehand's data folder, where the records and safety dumps live.
QString TablehandDataFolder();

// The records of the accounts a run let in, from before they are let in
// until they are locked again: what a run that was cut off left is locked
// at the next start. A record that is not Tablehand's own (another user's,
// open to others, not naming one of the database accounts) is not read;
// *problems says why.
bool RecordOpenAccount(const DatabaseAccount &account, QString *why);
void ForgetOpenAccount(const DatabaseAccount &account);
QList<DatabaseAccount> OpenAccounts(QStringList *problems);
// The short-lived accounts an older version's restore that was cut off
// recorded (such a version made one for each load): dropped at the start.
QList<DatabaseAccount> LeftShortLivedAccounts(QStringList *problems);
void ForgetShortLivedAccount(const DatabaseAccount &account);
QString DropAccountStatement(const DatabaseAccount &account);
