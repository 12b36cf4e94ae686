/*
 * The data source's values are read from and written to the user's odbc.ini through odbcinst,
 * whose search mode is narrowed to the user's file while a read or write runs. Reading first looks
 * for the section and only then fetches values, so a missing data source differs from one with
 * missing values. Writing restricts the file's permissions, removes the alternative key names,
 * stores the keys and restricts the permissions again.
 */
#include "tools/tablehand/data_source.h"

#include "platform/app_paths.h"

#include <QDir>
#include <QFile>

#include <odbcinst.h>

namespace {

constexpr char kOdbcIniFile[] = "odbc.ini";
constexpr char kOdbcSourcesSection[] = "ODBC Data Sources";
// The size counts the ending zero, which leaves 1023 bytes for a value.
constexpr int kOdbcValueCapacity = 1024;

// odbcinst looks in the user's file and in the system's; the data source
// is the user's.
class UserDsnMode
{
public:
    // The mode is odbcinst's own setting and outlives a call, so the earlier one is kept here and
    // put back by the destructor on whichever return is taken.
    UserDsnMode()
    {
        SQLGetConfigMode(&m_previous);
        SQLSetConfigMode(ODBC_USER_DSN);
    }
    ~UserDsnMode() { SQLSetConfigMode(m_previous); }

private:
    UWORD m_previous = ODBC_BOTH_DSN;
};

// Callers hold a UserDsnMode while calling this, or the system's file could supply the value.
QString OdbcRead(const char *name, bool *found = nullptr)
{
    char buffer[kOdbcValueCapacity] = {};
    // A marker default tells a missing value from an empty one.
    static constexpr char kMissing[] = "\x01";
    SQLGetPrivateProfileString(kDataSourceName, name, kMissing, buffer, sizeof buffer, kOdbcIniFile);
    const bool present = qstrcmp(buffer, kMissing) != 0;
    if (found)
        *found = present;
    return present ? QString::fromUtf8(buffer) : QString();
}

// The second name is tried when the first is missing, not when it is empty: an empty UID beside a
// filled User gives an empty user.
QString OdbcReadEither(const char *name, const char *otherName)
{
    bool found = false;
    const QString value = OdbcRead(name, &found);
    return found ? value : OdbcRead(otherName);
}

// The pointer handed over is never null, so an empty value is stored as an empty entry; a null one
// would delete the key. The temporary UTF-8 bytes live until the call returns.
bool OdbcWrite(const char *section, const char *name, const QString &value)
{
    return SQLWritePrivateProfileString(section, name, value.toUtf8().constData(), kOdbcIniFile);
}

} // namespace

// The profile calls take only the bare file name, so this path must lead to the same file they
// resolve it to. Otherwise WriteDataSource would restrict the permissions of one file and put the
// password into another.
QString UserOdbcIniPath()
{
    const QString fromEnvironment = qEnvironmentVariable("ODBCINI");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::home().filePath(QStringLiteral(".odbc.ini"));
}

bool ReadDataSource(DataSourceValues *values)
{
    UserDsnMode mode;
    char sections[kOdbcValueCapacity * 4] = {};
    // All section names, each ended by a zero.
    SQLGetPrivateProfileString(nullptr, nullptr, "", sections, sizeof sections, kOdbcIniFile);
    // Section names are compared without regard to letter case.
    bool exists = false;
    for (const char *s = sections; *s && s < sections + sizeof sections; s += qstrlen(s) + 1)
        exists = exists || qstricmp(s, kDataSourceName) == 0;
    // The caller's values stay untouched when the section is missing.
    if (!exists)
        return false;
    values->server = OdbcRead("SERVER");
    values->user = OdbcReadEither("UID", "User");
    values->password = OdbcReadEither("PWD", "Password");
    values->database = OdbcRead("DATABASE");
    return true;
}

QString WriteDataSource(const DataSourceValues &values)
{
    const QString path = UserOdbcIniPath();
    // Owner-only before the password is written into it.
    if (!AppPaths::KeepFilePrivate(path))
        return QStringLiteral("%1 cannot be made readable by its owner only.").arg(path);
    UserDsnMode mode;
    // The by-hand names would stand beside UID and PWD with older values.
    SQLWritePrivateProfileString(kDataSourceName, "User", nullptr, kOdbcIniFile);
    // A null value deletes the key.
    SQLWritePrivateProfileString(kDataSourceName, "Password", nullptr, kOdbcIniFile);
    // The chain stops at the first failure, and keys stored before it stay in the file. The line
    // in the list of sources comes last, so it is added only once every key is stored.
    const bool written = OdbcWrite(kDataSourceName, "DATABASE", values.database)
                         && OdbcWrite(kDataSourceName, "Driver", QLatin1String(kDataSourceDriver))
                         && OdbcWrite(kDataSourceName, "PWD", values.password)
                         && OdbcWrite(kDataSourceName, "SERVER", values.server)
                         && OdbcWrite(kDataSourceName, "UID", values.user)
                         && OdbcWrite(kDataSourceName, "OPTION", QLatin1String(kDataSourceOption))
                         && OdbcWrite(kOdbcSourcesSection, kDataSourceName, QLatin1String(kDataSourceDriver));
    // odbcinst may write the file anew: owner-only again.
    const bool keptPrivate = AppPaths::KeepFilePrivate(path);
    // The permissions have been restricted again by now even if a write failed; the failed write
    // is the one reported when both went wrong.
    if (!written)
        return QStringLiteral("The data source %1 cannot be written to %2.").arg(QLatin1String(kDataSourceName), path);
    if (!keptPrivate)
        return QStringLiteral("%1 cannot be made readable by its owner only.").arg(path);
    return QString();
}
