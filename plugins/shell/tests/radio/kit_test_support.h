#pragma once

#include <QString>

// What the radio kit's page tests share: the plug-ins' session, started once
// per program, and aimed at one simulated device.

// The root of the kit's test model, which no shipped model uses.
#define KITTEST_ROOT "1.3.6.1.4.1.38517.10.37.97"

namespace kittest {

// The simulated device the kit's page tests talk to.
inline constexpr char kDevice[] = "127.1.0.1";

// An object under the test model's root ("2.1.3..." -> KITTEST_ROOT ".2.1.3...").
inline QString Oid(const char *relative)
{
    return QStringLiteral(KITTEST_ROOT ".") + QLatin1String(relative);
}

// The widget application, a data folder of the program's own and the
// plug-ins' SNMP session; the first call makes them, later calls do nothing.
void StartPluginSession();

// The session's requests go to `address` (dotted) on `port`, with the
// simulator's communities and a 3-second time-out.
void AimSessionAt(const char *address, int port);

} // namespace kittest
