#pragma once

#include "platform/platform_export.h"

#include <QFileDevice>
#include <QString>

// The two folders of the suite. The program folder holds what ships with the
// program (read-only resources, driver/, plugins/, message and option-list
// folders); the data folder holds everything the suite writes ("log.txt",
// "options.ini", "fault.ini", the embedded database, boot counters, exports).
namespace AppPaths {

// The folder of the running program (or of the library's host program).
AWPLATFORM_EXPORT QString ProgramFolder();
// Overrides the program folder (tests, and tools that live elsewhere).
AWPLATFORM_EXPORT void SetProgramFolder(const QString &folder);

// $AIRWARDEN_HOME when set, else $XDG_DATA_HOME/airwarden
// (~/.local/share/airwarden); created when missing, owner-only (0700) from
// the start: it holds the database, the log and stored secrets.
AWPLATFORM_EXPORT QString DataFolder();
// Makes the data folder and everything in it owner-only: the folder 0700,
// and no group or other bits on anything below it (links are not
// followed). For the program that owns the folder, at its start, so that
// what an older run or another tool left open is closed.
AWPLATFORM_EXPORT void TightenDataFolder();
// Makes the folder `path` owner-only (0700), and the folders above it that
// are missing as MakeFolder does; true when it exists afterwards.
AWPLATFORM_EXPORT bool MakePrivateFolder(const QString &path);
// Creates `path` as an empty file readable and writable by its owner only
// (0600) when it does not exist, or takes the group and other bits from an
// existing one; false when neither can be done.
AWPLATFORM_EXPORT bool KeepFilePrivate(const QString &path);

// Whether `path` lies inside the data folder (or is it), links of the
// folders above it resolved. The folder is not made for the question.
AWPLATFORM_EXPORT bool IsInDataFolder(const QString &path);
// The mode a file or folder made at `path` is given from its creation:
// owner-only inside the data folder (0600, 0700); elsewhere, where the user
// chose to save, the usual one (0644, 0755), as a saved document has.
AWPLATFORM_EXPORT QFileDevice::Permissions NewFileMode(const QString &path);
AWPLATFORM_EXPORT QFileDevice::Permissions NewFolderMode(const QString &path);
// The mode a file written at `path` is given, whether the write makes it or
// replaces one that is there: owner-only inside the data folder (0600);
// elsewhere a file that is there keeps its own mode and a new one gets the
// usual one (0644).
AWPLATFORM_EXPORT QFileDevice::Permissions WrittenFileMode(const QString &path);
// Takes the group and other bits from the folders that hold `path` inside
// the data folder, the data folder itself included (links are not
// followed); a path elsewhere changes nothing. For a writer about to put a
// file there, so that a folder an older run or another tool left open is
// closed with it.
AWPLATFORM_EXPORT void KeepHoldingFoldersPrivate(const QString &path);
// Makes the folder `path` and the missing ones above it, each with its
// NewFolderMode; true when it exists afterwards.
AWPLATFORM_EXPORT bool MakeFolder(const QString &path);

// While one lives, what this process creates gets no group or other bits,
// whoever creates it: for files that code beyond ours makes without taking
// a mode (QLockFile's lock files). Process-wide (the umask), so held only
// around such a creation; guards nest and may be held on several threads.
class AWPLATFORM_EXPORT OwnerOnlyCreation
{
public:
    OwnerOnlyCreation();
    ~OwnerOnlyCreation();
    OwnerOnlyCreation(const OwnerOnlyCreation &) = delete;
    OwnerOnlyCreation &operator=(const OwnerOnlyCreation &) = delete;
};

// A file of the program folder or of the data folder.
AWPLATFORM_EXPORT QString ProgramFile(const QString &name);
AWPLATFORM_EXPORT QString DataFile(const QString &name);

} // namespace AppPaths
