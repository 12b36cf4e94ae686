/*
 * Keeps one atomic flag that Begin sets and HasBegun reads; nothing here clears it.
 */
#include "common/process_ending.h"

#include <atomic>

namespace {

std::atomic<bool> g_processEndingBegun{false};

} // namespace

namespace ProcessEnding {

void Begin()
{
    g_processEndingBegun.store(true);
}

bool HasBegun()
{
    return g_processEndingBegun.load();
}

} // namespace ProcessEnding
