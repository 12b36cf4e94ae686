#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDir>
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
    QDir().mkpath(folder);
    return folder;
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
