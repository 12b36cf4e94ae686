/*
 * Reports the start, turns and end of a wait to the installed watcher.
 */
#include "common/snmp/blocking_wait.h"

#include <algorithm>
#include <atomic>

namespace BlockingWait {
namespace {

std::atomic<Watcher *> g_watcher{nullptr};

} // namespace

Watcher *SetWatcher(Watcher *watcher)
{
    return g_watcher.exchange(watcher);
}

// The watcher is read once, so one wait's calls reach the same object even if SetWatcher changes
// it meanwhile.
Scope::Scope() : m_watcher(g_watcher.load())
{
    if (m_watcher)
        m_watcher->Begin();
}

Scope::~Scope()
{
    if (m_watcher)
        m_watcher->End();
}

int Scope::Slice(int ms) const
{
    return m_watcher ? std::min(ms, kTurnMs) : ms;
}

void Scope::Turn()
{
    if (m_watcher)
        m_watcher->Turn();
}

} // namespace BlockingWait
