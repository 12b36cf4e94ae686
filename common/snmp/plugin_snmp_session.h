#pragma once

#include "common/common_export.h"

#include <QString>

// The plug-ins' SNMP session. It runs no thread of its own: the event loop of
// the thread that starts it (the user-interface thread, which must run a Qt
// event loop) processes the session's events as soon as replies or traps
// arrive and when time-outs are due, so every reply, time-out and callback
// of the plug-ins' requests (SnmpSessionKind::Plugin) runs there and may
// touch widgets directly.

// Starts the session: the bind-address check, the boot count and the
// defaults as InitSnmpSession (snmp_session.h) does, then the event
// processing.
// Throws CNVException -506, -507 or -508 (-508 also when the calling thread
// cannot run timers). Starting again restarts.
AWCOMMON_EXPORT bool InitPluginSnmpSession(const QString &bootCounterFolder,
                                           const QString &bindAddress);

// Stops the event processing and ends the session: no callback of a call still
// outstanding runs after this.
AWCOMMON_EXPORT void ExitPluginSnmpSession();
