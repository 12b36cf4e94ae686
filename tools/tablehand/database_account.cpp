/*
 * The SQL text for a database's own account is built here, and small record files remember which
 * accounts may still be open; running the statements is left to the caller. A run records the
 * account, runs the opening statements, loads, runs the closing statement and then forgets the
 * record. After a run that was cut off, the record remains and OpenAccounts returns it, so the
 * account can be locked. Records and their file names are derived from the same account, which
 * lets reading check one against the other.
 */
#include "tools/tablehand/database_account.h"

#include "platform/app_paths.h"
#include "tools/tablehand/private_file.h"
#include "tools/tablehand/sql_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <functional>

namespace {

// The patterns in OpenAccounts and LeftShortLivedAccounts spell this prefix out, so a change here
// has to be made there too, or the records would be refused.
constexpr char kAccountPrefix[] = "tablehand_";
// Neither record prefix begins the other, so listing one kind does not pick up the other.
constexpr char kAccountOpenRecord[] = "open-";
constexpr char kAccountLoaderRecord[] = "loader-";
// A hash no password has: the account cannot log in with any.
constexpr char kAccountNoPassword[] = "IDENTIFIED VIA mysql_native_password USING 'invalid'";

QString AccountRecordPath(const char *prefix, const QString &key)
{
    return QDir(TablehandDataFolder()).filePath(QLatin1String(prefix) + key);
}

// Hexadecimal keeps characters such as "/" or "%" in the host out of the file name, and different
// accounts get different keys. User "a" at host "%" is "a@%", which gives 614025 and the file
// open-614025.
QString AccountOpenKey(const DatabaseAccount &account)
{
    return QString::fromLatin1(account.Name().toUtf8().toHex());
}

// The records whose names begin with `prefix`, read when they are
// Tablehand's own and name an account `user` matches; the key is the rest
// of the file's name, which must say what the record holds.
QList<DatabaseAccount> AccountRecords(const char *prefix, const QRegularExpression &user,
                                      const std::function<QString(const DatabaseAccount &)> &key,
                                      QStringList *problems)
{
    QList<DatabaseAccount> accounts;
    const QDir folder(TablehandDataFolder());
    // When the folder itself is refused, none of its records is read.
    const QString folderProblem = UntrustedFolderProblem(folder.path());
    if (!folderProblem.isEmpty()) {
        *problems << folderProblem;
        return accounts;
    }
    // QDir::System also lists entries that are not regular files, such as broken links, so they
    // reach the check below instead of being passed over.
    for (const QString &name : folder.entryList({QLatin1String(prefix) + QLatin1Char('*')}, QDir::Files | QDir::System,
                                                QDir::Name)) {
        const QString path = folder.filePath(name);
        // The check comes before the file is opened, and a refused record does not stop the others
        // from being read.
        const QString problem = UntrustedFileProblem(path);
        if (!problem.isEmpty()) {
            *problems << problem;
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Splitting "tablehand_shop\n%\n" gives the user, the host and an empty last piece, hence
        // the test for at least two lines rather than exactly two.
        const QStringList lines = QString::fromUtf8(file.read(4096)).split(QLatin1Char('\n'));
        // QStringList::value returns an empty text for a missing line, so the account can be built
        // before the number of lines is tested.
        const DatabaseAccount account{lines.value(0), lines.value(1)};
        // The file's name must match its contents because the Forget functions work out the path
        // from the account; a renamed or altered record could not be removed that way.
        if (lines.size() < 2 || !user.match(account.user).hasMatch() || account.host.isEmpty()
            || name.mid(qstrlen(prefix)) != key(account)) {
            *problems << QStringLiteral("%1 names no account of Tablehand's.").arg(path);
            continue;
        }
        accounts << account;
    }
    return accounts;
}

} // namespace

DatabaseAccount DatabaseAccount::For(const QString &database, const QString &host)
{
    return {QLatin1String(kAccountPrefix) + database, host};
}

QString DatabaseAccount::Quoted() const
{
    return SqlText::Account(user, host);
}

// The order matters: a new account starts locked, gets its rights, and only the last statement
// sets the password and unlocks it. That statement also serves an account that exists already,
// which CREATE USER IF NOT EXISTS leaves as it was. All values go into one arg() call, so a "%1"
// inside a host or name is not replaced in turn.
QByteArray DatabaseAccount::OpenStatements(const QString &database, const QString &password) const
{
    // The hash is hexadecimal behind "*": a literal every SQL mode reads alike.
    return QStringLiteral("CREATE USER IF NOT EXISTS %1 %2 ACCOUNT LOCK;\n"
                          "GRANT ALL PRIVILEGES ON %3.* TO %1;\n"
                          "ALTER USER %1 IDENTIFIED BY PASSWORD '%4' ACCOUNT UNLOCK;\n")
        .arg(Quoted(), QLatin1String(kAccountNoPassword), SqlText::GrantDatabase(database), PasswordHash(password))
        .toUtf8();
}

QString DatabaseAccount::CloseStatement() const
{
    // IF EXISTS lets a leftover record be closed even when its account has since been dropped.
    return QStringLiteral("ALTER USER IF EXISTS %1 %2 ACCOUNT LOCK")
        .arg(Quoted(), QLatin1String(kAccountNoPassword));
}

QString RandomPassword()
{
    // The array's size is 63 with its ending zero; taking one off makes bounded() choose among
    // indexes 0 to 61, so the zero is never picked.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QRandomGenerator *random = QRandomGenerator::system();
    QString password;
    for (int i = 0; i < 32; ++i)
        password += QLatin1Char(letters[random->bounded(int(sizeof letters - 1))]);
    return password;
}

QString PasswordHash(const QString &password)
{
    // The second round hashes the 20 raw bytes, not their hexadecimal text, which would give a
    // hash the server does not accept. The result is "*" and 40 digits.
    const QByteArray once = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1);
    return QLatin1Char('*')
           + QString::fromLatin1(QCryptographicHash::hash(once, QCryptographicHash::Sha1).toHex().toUpper());
}

QString TablehandDataFolder()
{
    return QDir(AppPaths::DataFolder()).filePath(QStringLiteral("tablehand"));
}

// The account is to be opened only after this returns true; without a record, a run cut off later
// would leave it open with nothing to find it by.
bool RecordOpenAccount(const DatabaseAccount &account, QString *why)
{
    return WritePrivateFile(AccountRecordPath(kAccountOpenRecord, AccountOpenKey(account)),
                            (account.user + QLatin1Char('\n') + account.host + QLatin1Char('\n')).toUtf8(), why);
}

// Call this once the account is locked again, since removing the record sooner loses the only
// trace of an open account.
void ForgetOpenAccount(const DatabaseAccount &account)
{
    QFile::remove(AccountRecordPath(kAccountOpenRecord, AccountOpenKey(account)));
}

QList<DatabaseAccount> OpenAccounts(QStringList *problems)
{
    static const QRegularExpression user(QStringLiteral("^tablehand_[A-Za-z0-9_$]+$"));
    return AccountRecords(kAccountOpenRecord, user, AccountOpenKey, problems);
}

QList<DatabaseAccount> LeftShortLivedAccounts(QStringList *problems)
{
    // Exactly 16 lower-case hexadecimal digits are required, so a record naming tablehand_shop is
    // refused here and that account is not dropped.
    static const QRegularExpression user(QStringLiteral("^tablehand_[0-9a-f]{16}$"));
    // The key is the user alone, without the host and not in hexadecimal, and
    // ForgetShortLivedAccount builds its path the same way.
    return AccountRecords(kAccountLoaderRecord, user, [](const DatabaseAccount &account) { return account.user; },
                          problems);
}

void ForgetShortLivedAccount(const DatabaseAccount &account)
{
    QFile::remove(AccountRecordPath(kAccountLoaderRecord, account.user));
}

QString DropAccountStatement(const DatabaseAccount &account)
{
    // IF EXISTS makes it harmless to repeat the drop when an earlier start was cut off before the
    // record was removed.
    return QStringLiteral("DROP USER IF EXISTS %1").arg(account.Quoted());
}
