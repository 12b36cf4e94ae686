#pragma once

#include "common/common_export.h"

#include <Qt>

class QEventLoop;

// Keeps this thread's events turning in `loop` until it is quit or `ms`
// milliseconds have passed. The deadline is a timer of the call itself,
// never a single shot left with the event dispatcher after the call: a
// module that waits this way (a plug-in, the Taskline driver) may be
// unloaded as soon as its work returns, as it is when the program ends.
AWCOMMON_EXPORT void RunEventLoopFor(QEventLoop &loop, int ms, Qt::TimerType timerType = Qt::CoarseTimer);
