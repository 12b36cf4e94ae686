#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The "Templates" folder of the data folder, where every template's
// configuration file lives. The files hold passwords and keys: they are
// written readable by their owner only, whole or not at all.
namespace TemplateFiles {

// The folder, created (owner-only) on first use.
QString Folder();
// The last part of a path (after "/" or "\"), or "" when that part is "",
// "." or "..".
QString SafeFileName(const QString &path);
// The name the editor gives a new template's file: "yyyy-MM-dd HH-mm-ss.cfg".
QString NameFor(const QDateTime &created);
// A path in the folder for `fileName` that no file holds: the name itself, or
// the name with " (2)", " (3)" ... before its extension. `alsoTaken` are paths
// that count as taken though no file holds them yet.
QString FreePath(const QString &fileName, const QStringList &alsoTaken = {});
// Whether `path` names a file directly inside the folder.
bool IsInside(const QString &path);
// Writes the lines, each ended by CR LF, to `path` inside the folder: a
// fresh owner-only file renamed over the target, so that readers see the
// old file or the new one, and a link at `path` is replaced, not followed.
bool WriteLines(const QString &path, const QStringList &lines, QString *error = nullptr);
// The same for any path (an exported template file): owner-only, whole or
// not at all.
bool WriteOwnerOnly(const QString &path, const QStringList &lines, QString *error = nullptr);
// The two halves of WriteOwnerOnly, for a save that must not replace the
// file before something else has succeeded: StageLines writes the lines to
// a fresh owner-only file beside `path` (its name into *staged);
// CommitStaged renames it over `path`; DropStaged removes it.
bool StageLines(const QString &path, const QStringList &lines, QString *staged, QString *error = nullptr);
bool CommitStaged(const QString &staged, const QString &path, QString *error = nullptr);
void DropStaged(const QString &staged);
// The lines of a text file, without line ends (a CR before the LF dropped).
// False when it cannot be read or is larger than `maxBytes`.
inline constexpr qint64 kMaxConfigFileBytes = 16 * 1024 * 1024;
bool ReadLines(const QString &path, QStringList *lines, qint64 maxBytes = kMaxConfigFileBytes);
// The lines of a configuration file to be written elsewhere as text: read as
// ReadLines reads them, and the first line that is not UTF-8 text or holds
// NUL (a device's 8-bit text saved by an older export) named with its number
// and key in the result, which is empty when every line is text. A file
// that cannot be read gives no lines and no fault.
QString ReadTextLines(const QString &path, QStringList *lines);
// Removes `path` when it names a file inside the folder; anything else stays.
bool RemoveInside(const QString &path);

} // namespace TemplateFiles
