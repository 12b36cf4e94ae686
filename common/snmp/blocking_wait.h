#pragma once

#include "common/common_export.h"

// A synchronous exchange blocks its thread until the agent answers or the
// retries run out. Whoever shows the user that the program waits (the busy
// cursor of the program and the plug-ins) watches those waits here: the
// library stays free of widgets and only says when a wait starts, turns and
// ends.
namespace BlockingWait {

class Watcher
{
public:
    virtual ~Watcher() = default;
    // Called on the waiting thread.
    virtual void Begin() = 0;
    // At least every kTurnMs while the wait lasts.
    virtual void Turn() = 0;
    virtual void End() = 0;
};

inline constexpr int kTurnMs = 100;

// Installs the process's watcher (null: none); returns the previous one.
AWCOMMON_EXPORT Watcher *SetWatcher(Watcher *watcher);

// One wait: Begin on construction, End on destruction.
class AWCOMMON_EXPORT Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

    // The longest the waiter may sleep before it calls Turn: `ms` itself
    // when no watcher listens.
    int Slice(int ms) const;
    void Turn();

private:
    Watcher *m_watcher;
};

} // namespace BlockingWait
