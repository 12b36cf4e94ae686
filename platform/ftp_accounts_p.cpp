/*
 * Keeps the server's logins in memory and answers what a session asks about one: whether the
 * password matches, whether the client may use it, where its home is and what it may write.
 * Methods that touch the list or the server home take the mutex first, and most then look the name
 * up. A login starts without a home and with default access, so SetUserHome and SetAccess work
 * only after AddUser.
 */
#include "platform/ftp_accounts_p.h"

#include "platform/ftp_data_p.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

namespace {

// Looks at every byte of the longer text whatever the contents, so the time
// taken says nothing about how much of a guessed password was right.
bool SameSecret(const QByteArray &a, const QByteArray &b)
{
    const qsizetype length = std::max(a.size(), b.size());
    // The length difference is recorded up front because the shorter text is padded with zero
    // bytes below; without it "ab" would equal "ab" followed by a zero byte.
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < length; ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
        difference |= unsigned(x ^ y);
    }
    return difference == 0;
}

// The address as sessions see it: no IPv4-mapped form, no scope.
QHostAddress ComparableAddress(const QHostAddress &address)
{
    QHostAddress plain = FtpPlainAddress(address);
    // With the scope cleared, a link-local address with an interface name and the same one without
    // it compare as equal.
    plain.setScopeId(QString());
    return plain;
}

} // namespace

// Takes no lock: callers already hold m_mutex, which is not recursive. The pointer leads into
// m_accounts, so it may be used only until the lock is released or the list changes.
const FtpAccounts::Account *FtpAccounts::Find(const QString &user) const
{
    for (const Account &account : m_accounts) {
        if (account.name == user)
            return &account;
    }
    return nullptr;
}

bool FtpAccounts::AddUser(const QString &user, const QString &password, bool standing)
{
    if (user.isEmpty())
        return false;
    QMutexLocker lock(&m_mutex);
    const auto existing = std::find_if(m_accounts.begin(), m_accounts.end(),
                                       [&](const Account &a) { return a.name == user; });
    Account account{user, password.toUtf8(), QString(), standing, {}};
    if (existing != m_accounts.end()) {
        // A known login keeps its home and access; only the password and the standing flag are
        // replaced.
        account.home = existing->home;
        account.access = existing->access;
        m_accounts.erase(existing);
    }
    // Appending also moves a known login to the end, where CurrentUser looks first: after adding
    // a, b and a again, a is the current one.
    m_accounts.append(account);
    return true;
}

bool FtpAccounts::CheckLogin(const QString &user, const QString &password) const
{
    QMutexLocker lock(&m_mutex);
    const Account *account = Find(user);
    // An unknown user is compared against a stand-in, so both answers take
    // as long as a known user's.
    static const QByteArray standIn(32, '\0');
    const bool same = SameSecret(account ? account->password : standIn, password.toUtf8());
    return account && same;
}

bool FtpAccounts::SetUserHome(const QString &user, const QString &folder)
{
    // The disk is asked before the lock is taken, so a slow file system does not hold up the other
    // thread.
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        return false;
    QMutexLocker lock(&m_mutex);
    for (Account &account : m_accounts) {
        if (account.name == user) {
            account.home = info.absoluteFilePath();
            return true;
        }
    }
    return false;
}

void FtpAccounts::SetServerHome(const QString &folder)
{
    QMutexLocker lock(&m_mutex);
    // Unlike SetUserHome, this accepts a folder that does not exist; FtpPath::Resolve then refuses
    // paths below it.
    m_serverHome = folder.isEmpty() ? QString() : QFileInfo(folder).absoluteFilePath();
}

QString FtpAccounts::HomeOf(const QString &user) const
{
    QMutexLocker lock(&m_mutex);
    const Account *account = Find(user);
    if (!account)
        return QString();
    return !account->home.isEmpty() ? account->home : m_serverHome;
}

bool FtpAccounts::Knows(const QString &user) const
{
    QMutexLocker lock(&m_mutex);
    return Find(user) != nullptr;
}

bool FtpAccounts::RemoveUser(const QString &user)
{
    QMutexLocker lock(&m_mutex);
    return m_accounts.removeIf([&](const Account &a) { return a.name == user; }) > 0;
}

bool FtpAccounts::CurrentUser(QString &user, QString &password) const
{
    QMutexLocker lock(&m_mutex);
    // Runs from the newest login to the oldest. Without a standing login the two arguments stay
    // untouched.
    for (auto it = m_accounts.crbegin(); it != m_accounts.crend(); ++it) {
        if (it->standing) {
            user = it->name;
            password = QString::fromUtf8(it->password);
            return true;
        }
    }
    return false;
}

bool FtpAccounts::SetAccess(const QString &user, const FtpLoginAccess &access)
{
    FtpLoginAccess kept = access;
    // Stored in the form TakesClient compares with, so a plain contains() is enough there.
    for (QHostAddress &client : kept.clients)
        client = ComparableAddress(client);
    QMutexLocker lock(&m_mutex);
    for (Account &account : m_accounts) {
        if (account.name == user) {
            account.access = kept;
            return true;
        }
    }
    return false;
}

bool FtpAccounts::TakesClient(const QString &user, const QHostAddress &peer, const QHostAddress &local) const
{
    const QHostAddress client = ComparableAddress(peer);
    QMutexLocker lock(&m_mutex);
    const Account *account = Find(user);
    if (!account)
        return false;
    // An empty client list admits only a peer whose address equals the one it reached, that is,
    // this machine. The null test keeps two unknown addresses from counting as equal.
    if (account->access.clients.isEmpty())
        return !client.isNull() && client == ComparableAddress(local);
    return account->access.clients.contains(client);
}

bool FtpAccounts::MayStore(const QString &user, const QString &virtualPath) const
{
    QMutexLocker lock(&m_mutex);
    const Account *account = Find(user);
    if (!account)
        return false;
    if (account->access.writeAnywhere)
        return true;
    for (const QString &name : account->access.uploads) {
        // Upload names carry no leading slash and must match in full: "a.txt" permits "/a.txt" but
        // not "/sub/a.txt".
        if (virtualPath == QLatin1Char('/') + name)
            return true;
    }
    return false;
}

bool FtpAccounts::MayChange(const QString &user) const
{
    QMutexLocker lock(&m_mutex);
    const Account *account = Find(user);
    // Upload names give no right here: a login limited to them can store those files but not
    // delete or rename them.
    return account && account->access.writeAnywhere;
}
