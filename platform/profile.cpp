/*
 * Keeps named settings in an INI file and finds them whatever the letter case. A value's lookup
 * opens a QSettings on FilePath(), lets EnterSection walk down to the group and FindKey give the
 * name as the file spells it, then acts on that key. Writing a value first makes the folder and
 * file private and ends in SyncOwnerOnly, after which status() gives the result. The object holds
 * only a path, so no value is cached between calls.
 */
#include "platform/profile.h"

#include "platform/app_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const char kFileName[] = "Airwarden.conf";
const char kMakerFolder[] = "Norvale";

// Writes what changed. Meanwhile QSettings holds a lock file beside the
// profile, which QLockFile makes without taking a mode: the owner's only.
void SyncOwnerOnly(QSettings &settings)
{
    // Has to stay in scope until sync() returns, for the lock file is made in there.
    AppPaths::OwnerOnlyCreation ownerOnly;
    settings.sync();
}

// Registry paths use backslashes; QSettings groups use slashes.
QString ToGroupPath(const QString &section)
{
    QString path = section;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// Descends into the group path, matching each step without regard to case.
// Returns false when a step does not exist (and create is false).
bool EnterSection(QSettings &settings, const QString &section, bool create)
{
    // Empty parts are dropped, so "\Option\\View\" gives the steps Option and View. An empty
    // section gives no steps and stays at the top level.
    const QStringList steps = ToGroupPath(section).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        QString actual;
        const QStringList groups = settings.childGroups();
        for (const QString &g : groups) {
            if (g.compare(step, Qt::CaseInsensitive) == 0) {
                actual = g;
                break;
            }
        }
        if (actual.isEmpty()) {
            // Steps already entered stay open here, so callers must not look up keys after a
            // false.
            if (!create)
                return false;
            // The group need not exist: QSettings brings it into being when a value is set in it.
            actual = step;
        }
        settings.beginGroup(actual);
    }
    return true;
}

QString FindKey(const QSettings &settings, const QString &name)
{
    const QStringList keys = settings.childKeys();
    for (const QString &k : keys)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return QString();
}

} // namespace

Profile &Profile::Application()
{
    // An empty path follows the environment, so a changed AIRWARDEN_HOME
    // (tests, tools started for another data folder) is honoured.
    static Profile profile{QString()};
    return profile;
}

Profile::Profile(const QString &filePath) : m_path(filePath)
{
}

QString Profile::ReadProblem() const
{
    const QFileInfo info(FilePath());
    if (!info.exists())
        return QString();
    if (info.isDir())
        return QStringLiteral("is a folder");
    if (!info.isFile() || !info.isReadable())
        return QStringLiteral("cannot be read");
    // QSettings parses the file as it is constructed, so status() can be asked at once.
    QSettings settings(FilePath(), QSettings::IniFormat);
    if (settings.status() == QSettings::AccessError)
        return QStringLiteral("cannot be read");
    if (settings.status() == QSettings::FormatError)
        return QStringLiteral("is not an INI file");
    return QString();
}

bool Profile::EnsureFile()
{
    const QFileInfo info(FilePath());
    // An existing file is left as it is; a folder of that name gives false.
    if (info.exists())
        return info.isFile();
    AppPaths::MakePrivateFolder(info.absolutePath());
    return AppPaths::KeepFilePrivate(FilePath());
}

QString Profile::FilePath() const
{
    return m_path.isEmpty() ? DefaultFilePath() : m_path;
}

QString Profile::DefaultFilePath()
{
    // A variable that is set but empty counts as unset. With neither variable set, the file is
    // .config/Norvale/Airwarden.conf in the home folder.
    const QString home = qEnvironmentVariable("AIRWARDEN_HOME");
    if (!home.isEmpty())
        return QDir(home).filePath(QLatin1String(kFileName));
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(config).filePath(QLatin1String(kMakerFolder) + QLatin1Char('/') +
                                 QLatin1String(kFileName));
}

QString Profile::GetProfileString(const QString &section, const QString &name,
                                  const QString &defaultValue) const
{
    QSettings settings(FilePath(), QSettings::IniFormat);
    if (!EnterSection(settings, section, false))
        return defaultValue;
    const QString key = FindKey(settings, name);
    // The default stands in only for a missing section or key; a key stored with an empty value
    // gives the empty text.
    if (key.isEmpty())
        return defaultValue;
    const QVariant value = settings.value(key);
    // A list written by hand ("a, b") comes back as a list: keep its text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

int Profile::GetProfileInt(const QString &section, const QString &name, int defaultValue) const
{
    if (!HasValue(section, name))
        return defaultValue;
    bool ok = false;
    // Decimal only: " 42 " gives 42, while "0x10", "12abc" and an empty text give the default.
    const int value = GetProfileString(section, name).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool Profile::HasValue(const QString &section, const QString &name) const
{
    QSettings settings(FilePath(), QSettings::IniFormat);
    // The order matters: after a failed EnterSection, FindKey would search the wrong group.
    return EnterSection(settings, section, false) && !FindKey(settings, name).isEmpty();
}

bool Profile::WriteProfileString(const QString &section, const QString &name, const QString &value)
{
    QFileInfo info(FilePath());
    AppPaths::MakePrivateFolder(info.absolutePath());
    // The profile holds the stored secrets: made owner-only before the first
    // value goes in (a rewrite keeps the file's mode).
    AppPaths::KeepFilePrivate(FilePath());
    QSettings settings(FilePath(), QSettings::IniFormat);
    EnterSection(settings, section, true);
    // Reusing the stored spelling keeps one entry per name: writing "port" where the file has
    // "Port" changes Port and adds no second key.
    QString key = FindKey(settings, name);
    if (key.isEmpty())
        key = name;
    settings.setValue(key, value);
    // setValue only changes memory, so a failed write shows in status() only after this sync.
    SyncOwnerOnly(settings);
    return settings.status() == QSettings::NoError;
}

bool Profile::WriteProfileInt(const QString &section, const QString &name, int value)
{
    return WriteProfileString(section, name, QString::number(value));
}

bool Profile::RemoveValue(const QString &section, const QString &name)
{
    QSettings settings(FilePath(), QSettings::IniFormat);
    // A missing section, like a missing key, counts as removed.
    if (!EnterSection(settings, section, false))
        return true;
    const QString key = FindKey(settings, name);
    if (!key.isEmpty())
        settings.remove(key);
    SyncOwnerOnly(settings);
    return settings.status() == QSettings::NoError;
}

QStringList Profile::Sections() const
{
    QSettings settings(FilePath(), QSettings::IniFormat);
    // Top-level groups only; nested ones are not listed.
    return settings.childGroups();
}

QStringList Profile::ValueNames(const QString &section) const
{
    QSettings settings(FilePath(), QSettings::IniFormat);
    if (!EnterSection(settings, section, false))
        return {};
    return settings.childKeys();
}
