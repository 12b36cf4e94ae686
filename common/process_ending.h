#pragma once

#include "common/common_export.h"

// Whether the program has begun to end without the user asking (a
// termination signal). One state per process: every module shares
// libawcommon. Work that keeps the user-interface thread waiting on a device
// (a firmware batch waiting for a device's answer, replies still due) stops
// at once once it has begun, since nobody will see what the answers say.
namespace ProcessEnding {

AWCOMMON_EXPORT void Begin();
AWCOMMON_EXPORT bool HasBegun();

} // namespace ProcessEnding
