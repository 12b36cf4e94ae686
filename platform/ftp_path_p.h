#pragma once

#include <QString>

#include <optional>

// Keeps every path a client names inside its home folder. A session works
// with virtual paths ("/" is the home folder); only the server turns them into
// real paths, and a real path counts only when its canonical form (symbolic
// links followed) lies inside the home folder's canonical form.
namespace FtpPath {

// Joins `argument` to the virtual folder `cwd` and folds "." and "..".
// Empty when the result would climb above the home folder.
std::optional<QString> Virtual(const QString &cwd, const QString &argument);

enum class Need {
    Existing,      // must exist; links followed (read, list, change into)
    NewEntry,      // may be created or replaced; links followed (store, make folder)
    ExistingEntry, // must exist; the entry itself, a link not followed (delete, rename from)
    EntryName,     // the entry itself, existing or not (rename to)
};

struct Real
{
    QString path;  // canonical real path; empty on refusal
    QString error; // why the path was refused
};

// The real path of `virtualPath` below `home`.
Real Resolve(const QString &home, const QString &virtualPath, Need need);

} // namespace FtpPath
