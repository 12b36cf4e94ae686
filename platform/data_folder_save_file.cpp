#include "platform/data_folder_save_file.h"

#include "platform/app_paths.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CDataFolderSaveFile::CDataFolderSaveFile(const QString &name) : QSaveFile(name)
{
}

CDataFolderSaveFile::~CDataFolderSaveFile()
{
    RemovePlaceholder();
}

bool CDataFolderSaveFile::open(OpenMode mode)
{
    const QString path = fileName();
    const QFileInfo target(path);
    const bool inDataFolder = AppPaths::IsInDataFolder(path);
    if (!target.exists() && !target.isSymLink() && inDataFolder) {
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        struct stat made = {};
        if (fd >= 0 && ::fstat(fd, &made) == 0) {
            m_placed = true;
            m_placedDevice = made.st_dev;
            m_placedInode = made.st_ino;
        }
        if (fd >= 0)
            ::close(fd);
    }
    if (!QSaveFile::open(mode)) {
        RemovePlaceholder();
        return false;
    }
    if (inDataFolder) {
        // QSaveFile has given the file that will stand at the name the mode
        // of the one it replaces.
        setPermissions(AppPaths::WrittenFileMode(path));
        AppPaths::KeepHoldingFoldersPrivate(path);
    }
    return true;
}

void CDataFolderSaveFile::RemovePlaceholder()
{
    if (!m_placed)
        return;
    m_placed = false;
    // Only the empty file made here: a committed save put another file in
    // its place.
    struct stat now = {};
    const QByteArray name = QFile::encodeName(fileName());
    if (::lstat(name.constData(), &now) == 0 && now.st_dev == m_placedDevice && now.st_ino == m_placedInode
        && now.st_size == 0)
        ::unlink(name.constData());
}
