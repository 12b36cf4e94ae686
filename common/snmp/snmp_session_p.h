#pragma once

// Internal to the SNMP layer: the running sessions behind snmp_session.h and
// plugin_snmp_session.h.

#include "common/snmp/snmp_dispatcher_p.h"
#include "common/snmp/snmp_session.h"

#include <memory>

namespace snmpengine {

// The dispatcher of a running session, or null.
std::shared_ptr<Dispatcher> SessionDispatcher(SnmpSessionKind kind);
// The local address the session's sockets bind to ("" for any).
QByteArray SessionBindAddress(SnmpSessionKind kind);

// Shared by both start-ups: checks the bind address (-506), counts the boot
// (-507, -508) and sets the defaults; returns the parsed bind address.
QByteArray PrepareSession(SnmpSessionKind kind, const QString &bootCounterFolder,
                          const QString &bindAddress);
// Publishes (or, with null, withdraws) a session's dispatcher.
void PublishSession(SnmpSessionKind kind, std::shared_ptr<Dispatcher> dispatcher,
                    const QByteArray &bindAddress);

} // namespace snmpengine
