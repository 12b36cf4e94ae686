/*
 * Turns what a client typed into a real path, in two steps. Virtual works on text alone, joining
 * the argument to the current folder and folding dots; Resolve then asks the disk, follows links
 * and refuses what lies outside the home folder. Resolve puts the virtual path straight after the
 * home folder, so it expects the form Virtual returns: a leading slash and no dot parts.
 */
#include "platform/ftp_path_p.h"

#include <QFileInfo>
#include <QStringList>

namespace FtpPath {

// In "/a", the argument "../b" gives "/b", while "../../b" gives nothing, as the second ".." finds
// no part left to remove.
std::optional<QString> Virtual(const QString &cwd, const QString &argument)
{
    const QString joined = argument.startsWith(QLatin1Char('/'))
                               ? argument
                               : cwd + QLatin1Char('/') + argument;
    QStringList parts;
    // Skipping empty parts absorbs doubled slashes, such as the "//x" that comes from joining "x"
    // to "/".
    for (const QString &part : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty())
                return std::nullopt;
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

namespace {

bool Inside(const QString &canonicalHome, const QString &canonicalPath)
{
    // The root needs its own case, since adding a slash to it would give "//", which no canonical
    // path starts with.
    if (canonicalHome == QLatin1String("/"))
        return true;
    // The added slash keeps a sibling out: "/srv/ftp2" starts with "/srv/ftp" but not with
    // "/srv/ftp/".
    return canonicalPath == canonicalHome
           || canonicalPath.startsWith(canonicalHome + QLatin1Char('/'));
}

Real Refuse(const QString &error)
{
    return Real{QString(), error};
}

// A name that may not exist yet: its folder must exist inside the home
// folder; an existing entry (a symbolic link too) must itself resolve inside.
Real ResolveNew(const QString &canonicalHome, const QString &joined)
{
    const QFileInfo entry(joined);
    // exists() follows links and is false for a broken one. Without isSymLink() such a link would
    // pass as a new name, and storing to it would create its target, wherever that lies.
    if (entry.exists() || entry.isSymLink()) {
        const QString canonical = entry.canonicalFilePath();
        if (canonical.isEmpty())
            return Refuse(QStringLiteral("a link that points nowhere"));
        if (!Inside(canonicalHome, canonical))
            return Refuse(QStringLiteral("outside the home folder"));
        return Real{canonical, QString()};
    }
    // Only the last name may be missing. If "in" links to "new" inside the home "/srv/ftp",
    // "/in/a.txt" becomes "/srv/ftp/new/a.txt".
    const QString parent = QFileInfo(entry.absolutePath()).canonicalFilePath();
    if (parent.isEmpty())
        return Refuse(QStringLiteral("no such folder"));
    if (!Inside(canonicalHome, parent))
        return Refuse(QStringLiteral("outside the home folder"));
    return Real{parent + QLatin1Char('/') + entry.fileName(), QString()};
}

// The entry itself rather than what a link points to, so that deleting or
// renaming a link touches the link; its folder must lie inside the home
// folder, and the home folder itself is never the entry.
Real ResolveEntry(const QString &canonicalHome, const QString &joined, bool mustExist)
{
    const QFileInfo entry(joined);
    // Only the folder is made canonical; the last name is added back as it stands, which keeps a
    // link from being followed.
    const QString parent = QFileInfo(entry.absolutePath()).canonicalFilePath();
    if (parent.isEmpty())
        return Refuse(QStringLiteral("no such folder"));
    if (!Inside(canonicalHome, parent))
        return Refuse(QStringLiteral("outside the home folder"));
    const QString path = parent + QLatin1Char('/') + entry.fileName();
    const QFileInfo target(path);
    // The link test lets a broken link still be deleted or renamed.
    if (mustExist && !target.exists() && !target.isSymLink())
        return Refuse(QStringLiteral("no such file or folder"));
    return Real{path, QString()};
}

} // namespace

Real Resolve(const QString &home, const QString &virtualPath, Need need)
{
    // FtpAccounts::HomeOf returns an empty home for a removed login, so its paths are refused
    // here.
    const QString canonicalHome = home.isEmpty() ? QString() : QFileInfo(home).canonicalFilePath();
    if (canonicalHome.isEmpty())
        return Refuse(QStringLiteral("the home folder does not exist"));
    const bool isHome = virtualPath == QLatin1String("/");
    const QString joined = isHome ? canonicalHome : canonicalHome + virtualPath;
    switch (need) {
    case Need::Existing:
        break;
    case Need::NewEntry:
        return ResolveNew(canonicalHome, joined);
    case Need::ExistingEntry:
    case Need::EntryName:
        // The folder holding the home lies outside it, so "/" is turned away here with a reason of
        // its own.
        if (isHome)
            return Refuse(QStringLiteral("the home folder itself"));
        return ResolveEntry(canonicalHome, joined, need == Need::ExistingEntry);
    }
    // The canonical path is empty for a missing entry and for a broken link, so both get the same
    // answer.
    const QString canonical = QFileInfo(joined).canonicalFilePath();
    if (canonical.isEmpty())
        return Refuse(QStringLiteral("no such file or folder"));
    if (!Inside(canonicalHome, canonical))
        return Refuse(QStringLiteral("outside the home folder"));
    return Real{canonical, QString()};
}

} // namespace FtpPath
