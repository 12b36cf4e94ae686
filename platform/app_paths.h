#pragma once

#include "platform/platform_export.h"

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
// (~/.local/share/airwarden); created when missing.
AWPLATFORM_EXPORT QString DataFolder();

// A file of the program folder or of the data folder.
AWPLATFORM_EXPORT QString ProgramFile(const QString &name);
AWPLATFORM_EXPORT QString DataFile(const QString &name);

} // namespace AppPaths
