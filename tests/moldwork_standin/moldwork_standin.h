#pragma once

// What the stand-in template library offers its tests beyond the contract:
// how many kinds it reports, and what the host handed it.

#include "templates/moldwork_contract.h"

#include <QString>

extern "C" {
// The number LibNumberMoldworks reports from now on (1 at load).
typedef void (*StandinSetKindCountFn)(int count);
// The context LibMultiConfig was last given (user, level, whether a
// connection came, the number of plug-in handles) and how often it was called.
struct StandinContextSeen
{
    QString userName;
    int userLevel = -1;
    bool hadDatabase = false;
    int pluginModules = -1;
    int calls = 0;
};
typedef StandinContextSeen (*StandinContextFn)();
// The commands the command entry received, oldest first, as text ("400,402").
typedef QString (*StandinCommandsFn)();
// What LibMoldworkStop reports from now on (joined, nothing cut, at load).
typedef void (*StandinSetStopReportFn)(const MoldworkStopReport &report);
// The bounds LibMoldworkStop was called with, oldest first.
typedef QList<int> (*StandinStopBoundsFn)();
}

inline constexpr char kStandinSetKindCountName[] = "StandinSetKindCount";
inline constexpr char kStandinContextName[] = "StandinContext";
inline constexpr char kStandinCommandsName[] = "StandinCommands";
inline constexpr char kStandinSetStopReportName[] = "StandinSetStopReport";
inline constexpr char kStandinStopBoundsName[] = "StandinStopBounds";
// Read when the library loads: the kind count (default 1) and an index the
// library describes no kind for (default none).
inline constexpr char kStandinKindCountVariable[] = "AW_STANDIN_KIND_COUNT";
inline constexpr char kStandinMissingKindVariable[] = "AW_STANDIN_MISSING_KIND";
// The object name of kind i's window: "standinKind<i>".
inline constexpr char kStandinKindWindowPrefix[] = "standinKind";
