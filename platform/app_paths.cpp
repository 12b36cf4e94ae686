#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex g_mutex;
QString g_programFolder;

QString RunningProgramFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists (static initialisers, libraries
    // loaded by a host without one) the kernel still knows our file.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.exists() ? QFileInfo(self.symLinkTarget()).absolutePath() : QDir::currentPath();
}

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kGroupAndOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                    | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                    | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Takes the group and other bits from `entry` (never through a link).
void DropSharedBits(const QFileInfo &entry)
{
    if (entry.isSymLink())
        return;
    const QFileDevice::Permissions now = entry.permissions();
    if (now & kGroupAndOther)
        QFile::setPermissions(entry.filePath(), now & ~kGroupAndOther);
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
    g_programFolder = folder;
}

QString DataFolder()
{
    QString folder = qEnvironmentVariable("AIRWARDEN_HOME");
    if (folder.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty())
            base = QDir::home().filePath(QStringLiteral(".local/share"));
        folder = QDir(base).filePath(QStringLiteral("airwarden"));
    }
    MakePrivateFolder(folder);
    return folder;
}

bool MakePrivateFolder(const QString &path)
{
    const QFileInfo folder(path);
    if (folder.isDir())
        return true;
    // The folder itself is made with its mode, never open for a moment.
    QDir().mkpath(folder.absolutePath());
    return QDir().mkdir(folder.absoluteFilePath(), kOwnerOnlyFolder) || QFileInfo(path).isDir();
}

void TightenDataFolder()
{
    const QString folder = DataFolder();
    QFile::setPermissions(folder, kOwnerOnlyFolder);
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
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile))
        return true;
    const QFileInfo existing(path);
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
    return QDir(DataFolder()).filePath(name);
}

} // namespace AppPaths
