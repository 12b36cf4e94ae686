#pragma once

#include "common/common_export.h"
#include "common/snmp/snmp_agent_settings.h"

#include <QByteArray>
#include <QString>

// The SNMP sessions of the suite. The main program keeps one session for its
// whole life (InitSnmpSession .. ExitSnmpSession): one polling thread delivers
// every asynchronous reply and every received trap to its callback. The
// plug-ins build theirs with InitPluginSnmpSession (plugin_snmp_session.h),
// which delivers on the user-interface thread instead. Requests say which of
// the two they belong to.
enum class SnmpSessionKind {
    Program,  // the main program's polling thread
    Plugin,   // the plug-ins' user-interface thread
};

// The SNMPv3 identity of this SNMP engine and the file that counts its boots.
inline constexpr const char *kSnmpEngineId = "NvSNMP_PP_Application";
inline constexpr const char *kSnmpBootCounterFile = "NvSNMP_PP_BootCounter";

// A copy of the current defaults of a session: what every new request takes
// over (CSnmpRequestBase::SetDefaults). Empty texts and zeros until the
// session starts (a request made then has a time-out of 0).
AWCOMMON_EXPORT SnmpAgentSettings SessionDefaults(SnmpSessionKind kind = SnmpSessionKind::Program);

// Starts the main program's session: checks that a socket can be bound to
// bindAddress (empty or "0.0.0.0": any local address), counts one more boot
// of the engine in the boot-counter file of bootCounterFolder (empty: the data
// folder), sets the defaults and starts the polling thread. Throws
// CNVException -506 (no socket on that address), -507 (the counter file
// cannot be read) or -508 (it cannot be written). Starting again restarts.
AWCOMMON_EXPORT bool InitSnmpSession(const QString &bootCounterFolder, const QString &bindAddress);

// Stops the polling thread and ends the session. Asynchronous calls still
// outstanding end without their callbacks; trap reception ends.
AWCOMMON_EXPORT void ExitSnmpSession();

// True between InitSnmpSession and ExitSnmpSession.
AWCOMMON_EXPORT bool IsSnmpSessionRunning(SnmpSessionKind kind = SnmpSessionKind::Program);

// The boot-counter file: one line "<engine id in hexadecimal> <boots>" per
// engine. ReadBootCounter returns 0 (read), -1 (no line for the engine), -2
// (no file or it cannot be opened) with *boots 0 in the last two cases, or
// below -2 for a damaged file (-3 a malformed line, -4 an engine id longer
// than 32 octets). SaveBootCounter writes the engine's line and keeps the
// others; 0 on success, -1 when the file cannot be written, -4 for an engine
// id that is too long.
AWCOMMON_EXPORT int ReadBootCounter(const QString &path, const QByteArray &engineId,
                                    unsigned *boots);
AWCOMMON_EXPORT int SaveBootCounter(const QString &path, const QByteArray &engineId,
                                    unsigned boots);
