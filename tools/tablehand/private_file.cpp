/*
 * Makes files that other users cannot read and that vanish unless they are published, and checks
 * that folders and files belong to this user alone. A PrivateFile goes through Create, Write and
 * Publish; Close, which the destructor also calls, drops whatever was not published. Create has
 * two outcomes that the later calls must tell apart: an empty m_named means a nameless file, a
 * filled one a file under a passing name. WritePrivateFile runs the whole sequence after
 * MakeOwnFolder has checked the folder, so the target is replaced whole or left as it was.
 */
#include "tools/tablehand/private_file.h"

#include "platform/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kPrivateFileMode = S_IRUSR | S_IWUSR;

// The error number comes in as a value because later calls may change errno. strerror answers in
// the locale's encoding, hence fromLocal8Bit.
QString PrivateErrno(const QString &what, int error)
{
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(error)));
}

QString PrivateTempName(const QString &folder)
{
    // 64 random bits as 16 hex digits, padded with zeros: the value 255 gives
    // ".tablehand-00000000000000ff".
    return QDir(folder).filePath(QStringLiteral(".tablehand-%1")
                                     .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')));
}

// Why `path` may not be trusted as a `kind` of the user's own (lstat: a
// link is no folder and no file).
QString PrivateTrustProblem(const QString &path, bool folder)
{
    struct stat info = {};
    // A path that does not exist is no problem, so that callers can check first and create
    // afterwards; other failures of lstat are reported.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? QString() : PrivateErrno(path, errno);
    if (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))
        return QStringLiteral("%1 is no %2 of Tablehand's (it is a link or another kind of file).")
            .arg(path, QLatin1String(folder ? "folder" : "file"));
    if (info.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user.").arg(path);
    // Only the right to write counts, not the right to read: mode 0755 passes, 0775 and 0757 do
    // not.
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("Others may write %1.").arg(path);
    return QString();
}

} // namespace

PrivateFile::~PrivateFile()
{
    Close();
}

bool PrivateFile::Create(const QString &folder, QString *why)
{
    // An object may be used again: without this the earlier descriptor would leak and an earlier
    // passing name would stay in its folder.
    Close();
    const QByteArray where = QFile::encodeName(folder);
    // O_TMPFILE is used without O_EXCL because with it the file could not be linked to a name
    // later, and Publish needs that. O_CLOEXEC keeps the descriptor out of programs started
    // meanwhile.
    m_fd = ::open(where.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, kPrivateFileMode);
    if (m_fd >= 0)
        return true;
    // These three errors can mean that the kernel or the file system has no nameless files, so a
    // named one is tried. Others, such as a missing folder or a full disk, would stop a named file
    // too and are reported at once.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        *why = PrivateErrno(QStringLiteral("No private file can be made in %1").arg(folder), errno);
        return false;
    }
    // No nameless files here: a name of its own, owner-only from the start,
    // kept only until the file is published or goes.
    for (int attempt = 0; attempt < 8 && m_fd < 0; ++attempt) {
        const QString name = PrivateTempName(folder);
        // O_EXCL makes the call fail on a name that exists, even a link, instead of opening it.
        // EEXIST then leads to another random name, up to eight in all.
        m_fd = ::open(QFile::encodeName(name).constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, kPrivateFileMode);
        if (m_fd >= 0)
            m_named = name;
        else if (errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        *why = PrivateErrno(QStringLiteral("No private file can be made in %1").arg(folder), errno);
        return false;
    }
    return true;
}

QString PrivateFile::Path() const
{
    // "self" is whichever process opens the path, so it has to be opened by this one. On Linux
    // that gives a separate file position: a reader starts at byte 0, wherever Write has stopped.
    return QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

bool PrivateFile::Write(QByteArrayView bytes, QString *why)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    // write may take fewer bytes than it was given: of 10 bytes it may take 4, and the next turn
    // offers the other 6. Empty input succeeds without a call. After a failure the bytes already
    // taken stay in the file.
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno, so EIO stands in for the reason; treating it as progress
        // would loop forever.
        if (written <= 0) {
            *why = PrivateErrno(QStringLiteral("The private file cannot be written"), written < 0 ? errno : EIO);
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool PrivateFile::Publish(const QString &target, QString *why)
{
    const QByteArray to = QFile::encodeName(target);
    if (!m_named.isEmpty()) {
        // If this fails m_named stays set, so Close still removes the file.
        if (::rename(QFile::encodeName(m_named).constData(), to.constData()) != 0) {
            *why = PrivateErrno(QStringLiteral("%1 cannot be written").arg(target), errno);
            return false;
        }
        // The passing name is gone now; left set, it would make Close unlink a name that is no
        // longer this file's.
        m_named.clear();
        return true;
    }
    // A nameless file gets a passing name beside the target, which then
    // takes the target's place.
    const QByteArray self = QFile::encodeName(Path());
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray passing = QFile::encodeName(PrivateTempName(QFileInfo(target).path()));
        // linkat does not replace an existing file, which is why the target is not linked
        // directly. AT_SYMLINK_FOLLOW goes through the /proc link to the open file; without it the
        // link itself would be meant.
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, passing.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            *why = PrivateErrno(QStringLiteral("%1 cannot be written").arg(target), errno);
            return false;
        }
        if (::rename(passing.constData(), to.constData()) != 0) {
            // Kept before unlink, which may overwrite errno with its own result.
            const int error = errno;
            ::unlink(passing.constData());
            *why = PrivateErrno(QStringLiteral("%1 cannot be written").arg(target), error);
            return false;
        }
        return true;
    }
    *why = QStringLiteral("%1 cannot be written: no passing name is free.").arg(target);
    return false;
}

void PrivateFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // With -1 and an empty name a second Close does nothing, so the destructor may follow an
    // explicit call.
    m_fd = -1;
    if (!m_named.isEmpty())
        ::unlink(QFile::encodeName(m_named).constData());
    m_named.clear();
}

QString UntrustedFolderProblem(const QString &path)
{
    return PrivateTrustProblem(path, true);
}

QString UntrustedFileProblem(const QString &path)
{
    return PrivateTrustProblem(path, false);
}

QString MakeOwnFolder(const QString &path)
{
    // The parent is checked as well, since whoever may write it could rename the folder and put
    // another in its place. Folders further up are not looked at.
    for (const QString &folder : {QFileInfo(path).absolutePath(), path}) {
        const QString problem = UntrustedFolderProblem(folder);
        if (!problem.isEmpty())
            return problem;
    }
    if (!AppPaths::MakePrivateFolder(path))
        return QStringLiteral("The folder %1 cannot be made.").arg(path);
    // Asked again because the first check lets a missing folder pass and so says nothing about one
    // made since.
    return UntrustedFolderProblem(path);
}

bool WritePrivateFile(const QString &path, const QByteArray &bytes, QString *why)
{
    const QString folder = QFileInfo(path).path();
    *why = MakeOwnFolder(folder);
    if (!why->isEmpty())
        return false;
    PrivateFile file;
    if (!file.Create(folder, why) || !file.Write(bytes, why))
        return false;
    // The bytes must be on the disk before the name points to them; otherwise a power cut after
    // the rename could leave an empty or partial file where the old one was.
    if (::fsync(file.Descriptor()) != 0) {
        *why = PrivateErrno(QStringLiteral("%1 cannot be written").arg(path), errno);
        return false;
    }
    return file.Publish(path, why);
}
