#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class CADODatabase;

// What the host handed the library (LibMultiConfig): one per process,
// written once before any other use and only read afterwards, also by the
// apply workers (the module handles).
struct MoldworkState
{
    CADODatabase *database = nullptr;
    QString userName;
    int userLevel = 2;                  // 0 administrator, 1 manager, 2 guest
    QList<void *> pluginModules;        // dlopen handles, in the host's load order
};

MoldworkState &ModuleState();
inline constexpr int kMoldworkGuest = 2;

// The clock of the scheduler and of the records' times: local time to the
// whole second. Tests set it; an empty function restores the system clock.
namespace MoldworkClock {
QDateTime Now();
void Set(std::function<QDateTime()> now);
} // namespace MoldworkClock
