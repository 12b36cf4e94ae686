/*
 * Reads a restore file once, piece by piece, into a private copy and a scanner together, and
 * refuses it when the scan's result is a problem. If the scan found definers to rewrite, a second
 * copy is made from the first by the byte offsets the scanner noted, never from the user's file
 * again. LoadPath is to be asked after Make has returned an empty text. Apart from that, old run
 * folders are cleared from the temporary folder.
 */
#include "tools/tablehand/restore_copy.h"

#include "tools/tablehand/replace_checks.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// One mebibyte at a time, so memory use does not grow with the size of the file.
constexpr qint64 kCopyPiece = 1 << 20;
constexpr char kCopyCurrentUser[] = "CURRENT_USER";

// Reads up to `length` bytes of the descriptor at `offset`; fewer at its end.
qint64 CopyReadAt(int fd, char *into, qint64 length, qint64 offset)
{
    qint64 got = 0;
    while (got < length) {
        // pread takes its own offset and leaves the descriptor's position alone, so it does not
        // matter that writing the copy left it at the end.
        const ssize_t n = ::pread(fd, into + got, size_t(length - got), off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        // errno is left as pread set it, for the caller's message.
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

} // namespace

QString CRestoreCopy::Make(const QString &source, const QString &database, DumpReach *reach)
{
    const QString problem = CopyAndScan(source, database, reach);
    if (!problem.isEmpty())
        return problem;
    if (DefinersToRewrite(*reach))
        return RewriteDefiners(source, reach->definerPlaces);
    return QString();
}

QString CRestoreCopy::LoadPath() const
{
    // The second copy counts as soon as it is open, even if writing it failed halfway, so the path
    // means something only after Make succeeded.
    return m_definers.IsOpen() ? m_definers.Path() : m_copy.Path();
}

QString CRestoreCopy::CopyAndScan(const QString &source, const QString &database, DumpReach *reach)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The restore file %1 is empty or cannot be read.").arg(source);
    QString why;
    if (!m_copy.Create(QDir::tempPath(), &why))
        return QStringLiteral("The copy of %1 cannot be written: %2").arg(source, why);
    QByteArray piece(kCopyPiece, Qt::Uninitialized);
    CDumpScanner scanner(database);
    for (;;) {
        const qint64 got = file.read(piece.data(), kCopyPiece);
        if (got < 0)
            return QStringLiteral("The restore file %1 cannot be read: %2").arg(source, file.errorString());
        // An empty file ends here at once; DumpReachProblem then decides on a scan that was fed
        // nothing.
        if (got == 0)
            break;
        const QByteArrayView view(piece.constData(), got);
        if (!m_copy.Write(view, &why))
            return QStringLiteral("The copy of %1 cannot be written: %2").arg(source, why);
        scanner.Feed(view);
        // Stopping here leaves the copy with only the part of the file read so far.
        if (scanner.Found())
            break;
    }
    scanner.Finish();
    *reach = scanner.Result();
    return DumpReachProblem(source, *reach);
}

// Every DEFINER clause that names an account names CURRENT_USER in the
// second copy.
QString CRestoreCopy::RewriteDefiners(const QString &source, const QList<DumpDefinerPlace> &places)
{
    QString why;
    if (!m_definers.Create(QDir::tempPath(), &why))
        return QStringLiteral("The copy of %1 cannot be written: %2").arg(source, why);
    const auto failed = [&source](const QString &detail) {
        return QStringLiteral("The copy of %1 cannot be written: %2").arg(source, detail);
    };
    QByteArray piece(kCopyPiece, Qt::Uninitialized);
    // The offset in the first copy up to which bytes are carried over or replaced; it only moves
    // forward.
    qint64 at = 0;
    const auto copyUpTo = [&](qint64 end) {
        while (at < end) {
            const qint64 got = CopyReadAt(m_copy.Descriptor(), piece.data(), qMin(end - at, kCopyPiece), at);
            // 0 means the copy ended before the offset asked for. errno says nothing then, so EIO
            // stands in.
            if (got <= 0) {
                why = QString::fromLocal8Bit(std::strerror(got < 0 ? errno : EIO));
                return false;
            }
            if (!m_definers.Write(QByteArrayView(piece.constData(), got), &why))
                return false;
            at += got;
        }
        return true;
    };
    for (const DumpDefinerPlace &place : places) {
        // The places must come in rising order, as one that starts before `at` is skipped. A
        // clause that already says CURRENT_USER is left to be copied with the text around it.
        if (place.account == QLatin1String(kCopyCurrentUser) || place.offset < at)
            continue;
        if (!copyUpTo(place.offset) || !m_definers.Write(kCopyCurrentUser, &why))
            return failed(why);
        // For a place at 100 of length 18, bytes 0 to 99 are copied, the 12 bytes of CURRENT_USER
        // are written and copying goes on at 118.
        at = place.offset + place.length;
    }
    // The size of the copy, for the rest after the last place. If this call fails `why` is still
    // empty, and errno gives the message.
    const off_t end = ::lseek(m_copy.Descriptor(), 0, SEEK_END);
    if (end < 0 || !copyUpTo(end))
        return failed(why.isEmpty() ? QString::fromLocal8Bit(std::strerror(errno)) : why);
    return QString();
}

void RemoveOldRunFolders()
{
    // Matches "tablehand-a1B2c3" and "tablehand-copy-a1B2c3": exactly six letters or digits at the
    // end.
    static const QRegularExpression name(QStringLiteral("^tablehand-(copy-)?[A-Za-z0-9]{6}$"));
    const QDir temporary(QDir::tempPath());
    for (const QString &entry : temporary.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!name.match(entry).hasMatch())
            continue;
        const QString path = temporary.filePath(entry);
        struct stat info = {};
        // lstat looks at the entry itself, so a link to a folder is passed over and not followed.
        // A folder with mode 0700 goes, one with 0750 stays.
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
            || info.st_uid != ::geteuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            continue;
        QDir(path).removeRecursively();
    }
}
