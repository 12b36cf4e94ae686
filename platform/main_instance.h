#pragma once

#include "platform/app_paths.h"

#include <QLockFile>
#include <QString>

// The main program's single-instance lock: a file of the data folder that the
// running program holds (QLockFile), so a second program on the same data
// folder stops at its start and the suite's tools can ask whether it runs.
namespace MainInstance {

inline constexpr char kLockFileName[] = "airwarden.lock";

inline QString LockFilePath()
{
    return AppPaths::DataFile(QLatin1String(kLockFileName));
}

// True while a program holds the lock (a lock whose program has ended is
// stale and does not count).
inline bool IsRunning()
{
    QLockFile lock(LockFilePath());
    lock.setStaleLockTime(0);
    // The lock file (made by QLockFile, which takes no mode) is the owner's
    // only, as everything in the data folder.
    bool taken = false;
    {
        AppPaths::OwnerOnlyCreation ownerOnly;
        taken = lock.tryLock(0);
    }
    if (!taken)
        return true;
    lock.unlock();
    return false;
}

} // namespace MainInstance
