/*
 * Works out where the program and its data live, and which permissions new files and folders get.
 * A path is compared with the data folder after links are resolved: inside it the modes are
 * owner-only, outside it the usual ones apply. Other functions tighten what already exists by
 * removing group and other bits. Two pieces of state are shared, each under its own mutex: the
 * program folder set by a caller, and the process umask while OwnerOnlyCreation objects live.
 */
#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <sys/stat.h>

namespace {

QMutex g_mutex;
QString g_programFolder;
// The holders of OwnerOnlyCreation and the umask they replaced.
QMutex g_creationMutex;
int g_ownerOnlyHolders = 0;
mode_t g_maskBeforeOwnerOnly = 0;

QString RunningProgramFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists (static initialisers, libraries
    // loaded by a host without one) the kernel still knows our file.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    // Without a readable link in /proc the current folder stands in.
    return self.exists() ? QFileInfo(self.symLinkTarget()).absolutePath() : QDir::currentPath();
}

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// What a saved document and its folder get outside the data folder.
constexpr QFileDevice::Permissions kUsualFile = kOwnerOnlyFile | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kUsualFolder = kOwnerOnlyFolder | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kGroupAndOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                    | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                    | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Takes the group and other bits from `entry` (never through a link).
void DropSharedBits(const QFileInfo &entry)
{
    // Changing permissions follows a link, so the target, perhaps outside the data folder, would
    // be altered.
    if (entry.isSymLink())
        return;
    const QFileDevice::Permissions now = entry.permissions();
    if (now & kGroupAndOther)
        QFile::setPermissions(entry.filePath(), now & ~kGroupAndOther);
}

// The data folder's path, without making it.
QString DataFolderPath()
{
    QString folder = qEnvironmentVariable("AIRWARDEN_HOME");
    // The first variable names the folder itself; the second only its parent. A variable set to an
    // empty text counts as unset.
    if (folder.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty())
            base = QDir::home().filePath(QStringLiteral(".local/share"));
        folder = QDir(base).filePath(QStringLiteral("airwarden"));
    }
    return folder;
}

// `path` absolute and clean, the links of the part that exists resolved.
QString ResolvedPath(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    // Climbs to the deepest part that exists and collects the rest. With /a/link pointing to /b
    // and x missing, /a/link/x/y gives the missing parts x and y and the result /b/x/y.
    while (!QFileInfo::exists(existing)) {
        const QFileInfo entry(existing);
        // The root is its own parent; without this stop the climb could go on forever.
        if (entry.path() == existing)
            break;
        missing.prepend(entry.fileName());
        existing = entry.path();
    }
    const QString resolved = QFileInfo(existing).canonicalFilePath();
    QStringList parts{resolved.isEmpty() ? existing : resolved};
    parts += missing;
    // Joining onto the root gives a double slash ("//x"), which cleaning reduces to "/x".
    return QDir::cleanPath(parts.join(QLatin1Char('/')));
}

} // namespace

namespace AppPaths {

QString ProgramFolder()
{
    QMutexLocker locker(&g_mutex);
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    return RunningProgramFolder();
}

void SetProgramFolder(const QString &folder)
{
    QMutexLocker locker(&g_mutex);
    // An empty folder brings back the running program's own folder.
    g_programFolder = folder;
}

QString DataFolder()
{
    const QString folder = DataFolderPath();
    MakePrivateFolder(folder);
    return folder;
}

bool MakePrivateFolder(const QString &path)
{
    const QFileInfo folder(path);
    if (folder.isDir())
        return true;
    // The folder itself is made with its mode, never open for a moment.
    MakeFolder(folder.absolutePath());
    // mkdir also fails when someone else made the folder since the check above. A fresh QFileInfo
    // is asked because the earlier one may have cached its answer.
    return QDir().mkdir(folder.absoluteFilePath(), kOwnerOnlyFolder) || QFileInfo(path).isDir();
}

bool IsInDataFolder(const QString &path)
{
    const QString folder = ResolvedPath(DataFolderPath());
    const QString target = ResolvedPath(path);
    // The added slash keeps a sibling out: /data/app2 starts with /data/app but does not lie in
    // it.
    return target == folder || target.startsWith(folder + QLatin1Char('/'));
}

QFileDevice::Permissions NewFileMode(const QString &path)
{
    return IsInDataFolder(path) ? kOwnerOnlyFile : kUsualFile;
}

QFileDevice::Permissions NewFolderMode(const QString &path)
{
    return IsInDataFolder(path) ? kOwnerOnlyFolder : kUsualFolder;
}

QFileDevice::Permissions WrittenFileMode(const QString &path)
{
    if (IsInDataFolder(path))
        return kOwnerOnlyFile;
    // Outside the data folder a rewritten file keeps the mode it had, so one with 0640 stays 0640.
    const QFileInfo existing(path);
    return existing.isFile() ? existing.permissions() : kUsualFile;
}

void KeepHoldingFoldersPrivate(const QString &path)
{
    const QString folder = ResolvedPath(DataFolderPath());
    QString holder = QFileInfo(ResolvedPath(path)).path();
    // Goes from the containing folder up to the data folder and no higher. For a path outside, the
    // condition fails at once and nothing is touched.
    while (holder == folder || holder.startsWith(folder + QLatin1Char('/'))) {
        const QFileInfo entry(holder);
        if (entry.isDir())
            DropSharedBits(entry);
        if (holder == folder)
            break;
        holder = entry.path();
    }
}

bool MakeFolder(const QString &path)
{
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).path();
    // Parents come first, each level with the mode for its own place, so one call can make usual
    // folders above the data folder and owner-only ones inside it.
    if (parent != folder && !MakeFolder(parent))
        return false;
    return QDir().mkdir(folder, NewFolderMode(folder)) || QFileInfo(folder).isDir();
}

OwnerOnlyCreation::OwnerOnlyCreation()
{
    QMutexLocker locker(&g_creationMutex);
    // Only the first holder saves the mask; a second would save the tightened one as the original.
    // umask tells the old value only by setting a new one, hence two calls: 0027 becomes 0077, and
    // owner bits already masked stay masked. The mask counts for the whole process, other threads
    // included.
    if (g_ownerOnlyHolders++ == 0) {
        g_maskBeforeOwnerOnly = ::umask(S_IRWXG | S_IRWXO);
        ::umask(g_maskBeforeOwnerOnly | S_IRWXG | S_IRWXO);
    }
}

OwnerOnlyCreation::~OwnerOnlyCreation()
{
    QMutexLocker locker(&g_creationMutex);
    // Holders may end in any order; the last one restores the mask.
    if (--g_ownerOnlyHolders == 0)
        ::umask(g_maskBeforeOwnerOnly);
}

void TightenDataFolder()
{
    const QString folder = DataFolder();
    // DataFolder leaves the mode of an existing folder alone, so it is set here.
    QFile::setPermissions(folder, kOwnerOnlyFolder);
    // Hidden entries are included, and linked folders are not entered, as the iterator follows
    // links only when told to.
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        DropSharedBits(entries.fileInfo());
    }
}

bool KeepFilePrivate(const QString &path)
{
    QFile file(path);
    // NewOnly fails on an existing file, so its content is never cut off; a new file has the
    // owner-only mode from its creation.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile))
        return true;
    const QFileInfo existing(path);
    // Reached with no regular file when creation failed for another reason, such as a missing
    // parent folder, or when the path is a folder.
    if (!existing.isFile())
        return false;
    DropSharedBits(existing);
    return true;
}

QString ProgramFile(const QString &name)
{
    return QDir(ProgramFolder()).filePath(name);
}

QString DataFile(const QString &name)
{
    // Asking for the path makes the data folder if needed, but not the file.
    return QDir(DataFolder()).filePath(name);
}

} // namespace AppPaths
