#pragma once

#include <QtGlobal>

// What the radio kit's page tests share: the plug-ins' session, started once
// per program, and aimed at one simulated device.
namespace kittest {

// The widget application, a data folder of the program's own and the
// plug-ins' SNMP session; the first call makes them, later calls do nothing.
void StartPluginSession();

// The session's requests go to `address` (dotted) on `port`, with the
// simulator's communities and a 3-second time-out.
void AimSessionAt(const char *address, int port);

} // namespace kittest
