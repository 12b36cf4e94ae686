#pragma once

#include "platform/ftp_server.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

// The logins of the FTP server and where each one lands. The user-interface
// thread adds users and moves their home folders while the server's thread
// checks logins and resolves paths, so every access takes the lock.
class FtpAccounts
{
public:
    // Adds the login, or gives an existing one a new password; false for an
    // empty user name.
    // A login that is not `standing` (a one-shot account of one transfer)
    // never becomes the current user.
    bool AddUser(const QString &user, const QString &password, bool standing = true);
    bool Knows(const QString &user) const;
    // Forgets the login; sessions it opened reach no folder any more.
    bool RemoveUser(const QString &user);
    // Compares the password in constant time; unknown users cost the same.
    bool CheckLogin(const QString &user, const QString &password) const;
    // Gives a known user a home folder of their own; false when the user is
    // unknown or the folder is not an existing folder.
    bool SetUserHome(const QString &user, const QString &folder);
    // The home folder of users without one of their own.
    void SetServerHome(const QString &folder);
    // The user's own home folder, else the server's; empty for a user who
    // is not (or no longer) known.
    QString HomeOf(const QString &user) const;
    // Gives a known login what it may do and where from; false when the
    // user is unknown.
    bool SetAccess(const QString &user, const FtpLoginAccess &access);
    // Whether the login is taken from a client at `peer` that reached the
    // server on `local` (both without IPv4-mapped form).
    bool TakesClient(const QString &user, const QHostAddress &peer, const QHostAddress &local) const;
    // Whether the login may store the file at `virtualPath` (inside its home).
    bool MayStore(const QString &user, const QString &virtualPath) const;
    // Whether the login may delete, make, remove or rename entries.
    bool MayChange(const QString &user) const;
    // The standing login added last (the one the devices use); false when
    // there is none.
    bool CurrentUser(QString &user, QString &password) const;

private:
    struct Account
    {
        QString name;
        QByteArray password;
        QString home;
        bool standing = true;
        FtpLoginAccess access;
    };

    const Account *Find(const QString &user) const;

    mutable QMutex m_mutex;
    QList<Account> m_accounts;
    QString m_serverHome;
};
