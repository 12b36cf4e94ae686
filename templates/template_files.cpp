/*
 * Names the files that hold templates' configuration lines and moves those lines between memory
 * and disk. A write has two halves: StageLines fills a fresh file beside the target and
 * CommitStaged renames it into place, while DropStaged clears up when the rename fails. WriteLines
 * puts a folder check in front of that path, and WriteOwnerOnly takes any target. Both readers go
 * through ReadByteLines, which splits the file as bytes so that a line can be judged before it is
 * decoded. No state is kept between calls.
 */
#include "templates/template_files.h"

#include "common/config_text.h"
#include "platform/app_paths.h"
#include "templates/template_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TemplateFiles {

QString Folder()
{
    const QString folder = QDir(AppPaths::DataFolder()).filePath(QStringLiteral("Templates"));
    if (!QFileInfo(folder).isDir()) {
        AppPaths::MakePrivateFolder(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    return folder;
}

QString SafeFileName(const QString &path)
{
    const QString name = TemplateText::FileNamePart(path);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

QString NameFor(const QDateTime &created)
{
    return created.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) + QStringLiteral(".cfg");
}

QString FreePath(const QString &fileName, const QStringList &alsoTaken)
{
    const QDir folder(Folder());
    // The last dot splits the name, so a taken "a.b.cfg" becomes "a.b (2).cfg". A dot in first
    // place does not count: ".cfg" is all stem and becomes ".cfg (2)".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    for (int number = 1;; ++number) {
        const QString name = number == 1 ? fileName
                                         : QStringLiteral("%1 (%2)%3").arg(stem).arg(number).arg(extension);
        // `alsoTaken` is compared as text, so its entries must be full paths built the same way,
        // such as earlier results of this function.
        const QString path = folder.filePath(name);
        // A dangling link is taken too.
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink() && !alsoTaken.contains(path))
            return path;
    }
}

bool IsInside(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // The parent folders are compared with links resolved, but the last part of `path` is not, so
    // a link lying in the folder counts as inside. canonicalFilePath gives "" for a folder that
    // does not exist; the test for empty keeps two missing folders from matching.
    const QString folder = QFileInfo(Folder()).canonicalFilePath();
    return !folder.isEmpty() && QFileInfo(info.absolutePath()).canonicalFilePath() == folder;
}

bool WriteLines(const QString &path, const QStringList &lines, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!IsInside(path))
        return fail(QStringLiteral("%1 is not a file of the templates folder").arg(path));
    return WriteOwnerOnly(path, lines, error);
}

bool WriteOwnerOnly(const QString &path, const QStringList &lines, QString *error)
{
    QString staged;
    if (!StageLines(path, lines, &staged, error))
        return false;
    if (!CommitStaged(staged, path, error)) {
        DropStaged(staged);
        return false;
    }
    return true;
}

bool StageLines(const QString &path, const QStringList &lines, QString *staged, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // No lines give a file of zero bytes, which the manager's RunTemplate takes as nothing to
    // configure.
    QByteArray content;
    for (const QString &line : lines) {
        content += line.toUtf8();
        content += "\r\n";
    }
    // The fresh file stands beside the target because rename cannot cross file systems. mkstemp
    // replaces the X's in this buffer, which then holds the real name.
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());   // created 0600
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    const char *data = content.constData();
    qsizetype left = content.size();
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is simply tried again.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // The text is taken first, since close and unlink may change errno.
            const QString text = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            ::unlink(temporary.constData());
            return fail(text);
        }
        data += written;
        left -= written;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const QString text = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(temporary.constData());
        return fail(text);
    }
    *staged = QFile::decodeName(temporary);
    return true;
}

// A failed rename leaves the staged file where it is: the caller has to pass it to DropStaged, as
// WriteOwnerOnly does.
bool CommitStaged(const QString &staged, const QString &path, QString *error)
{
    if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

void DropStaged(const QString &staged)
{
    if (!staged.isEmpty())
        ::unlink(QFile::encodeName(staged).constData());
}

namespace {

// The lines of a file as bytes, without line ends (a CR before the LF
// dropped); false when it cannot be read or is larger than `maxBytes`.
bool ReadByteLines(const QString &path, QList<QByteArray> *lines, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
        return false;
    // One byte more than allowed is asked for, so a file that grew after the size test is still
    // refused.
    const QByteArray content = file.read(maxBytes + 1);
    if (content.size() > maxBytes)
        return false;
    lines->clear();
    if (content.isEmpty())
        return true;
    *lines = content.split('\n');
    // split leaves an empty piece after a final LF: "a\r\nb\r\n" gives "a\r", "b\r" and "", and
    // the last is no line. Without a final LF the last piece is a real line and stays.
    if (content.endsWith('\n'))
        lines->removeLast();
    for (QByteArray &line : *lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return true;
}

} // namespace

// On failure `lines` keeps what it held. Bytes that are not UTF-8 are replaced in decoding without
// notice; ReadTextLines is the reader that reports them.
bool ReadLines(const QString &path, QStringList *lines, qint64 maxBytes)
{
    QList<QByteArray> bytes;
    if (!ReadByteLines(path, &bytes, maxBytes))
        return false;
    lines->clear();
    for (const QByteArray &line : std::as_const(bytes))
        lines->append(QString::fromUtf8(line));
    return true;
}

QString ReadTextLines(const QString &path, QStringList *lines)
{
    QList<QByteArray> bytes;
    lines->clear();
    if (!ReadByteLines(path, &bytes, kMaxConfigFileBytes))
        return QString();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const QString fault = ConfigText::LineBytesFault(bytes[i]);
        if (!fault.isEmpty()) {
            // The lines gathered so far are dropped, so a caller cannot go on with half a file.
            lines->clear();
            return QStringLiteral("line %1 (\"%2\"): %3")
                .arg(i + 1)
                .arg(TemplateText::KeyOf(QString::fromUtf8(bytes[i])), fault);
        }
        lines->append(QString::fromUtf8(bytes[i]));
    }
    return QString();
}

// unlink takes away a link itself, not the file it points to, which fits IsInside accepting links.
bool RemoveInside(const QString &path)
{
    if (!IsInside(path))
        return false;
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

} // namespace TemplateFiles
