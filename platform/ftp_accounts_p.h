#pragma once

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
    bool AddUser(const QString &user, const QString &password);
    // Compares the password in constant time; unknown users cost the same.
    bool CheckLogin(const QString &user, const QString &password) const;
    // Gives a known user a home folder of their own; false when the user is
    // unknown or the folder is not an existing folder.
    bool SetUserHome(const QString &user, const QString &folder);
    // The home folder of users without one of their own.
    void SetServerHome(const QString &folder);
    // The user's own home folder, else the server's.
    QString HomeOf(const QString &user) const;
    // The login added last (the one the devices use); false when there is none.
    bool CurrentUser(QString &user, QString &password) const;

private:
    struct Account
    {
        QString name;
        QByteArray password;
        QString home;
    };

    const Account *Find(const QString &user) const;

    mutable QMutex m_mutex;
    QList<Account> m_accounts;
    QString m_serverHome;
};
