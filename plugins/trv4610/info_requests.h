#pragma once

#include "plugins/shell/plugin_contract.h"

#include <QString>

// The information the host polls in the background, read asynchronously;
// each result reaches the host's callback once, on the user-interface
// thread, and is freed when the callback returns.
namespace InfoRequests {

// The client table: a refresh set, then a walk of the table. Throws
// CNVException when the refresh cannot be sent.
void GetClients(const QString &agent, PlugResultCallback callback, void *user);
// Traffic or error counters of each radio (one read).
void GetTraffic(const QString &agent, PlugResultCallback callback, void *user);
void GetErrors(const QString &agent, PlugResultCallback callback, void *user);
// The basic wireless settings of both radios; `text` comes back in the
// header. When the read cannot start, the callback is called at once with
// no rows.
void GetBasicConfig(const QString &agent, const QString &text, PlugResultCallback callback,
                    void *user);
// A rogue survey: a set that starts it, then a walk of its table. Throws
// CNVException when the set cannot be sent.
void StartRogueSurvey(const QString &agent, void *user);
// Disconnects the station with that MAC address (synchronous set).
void KickOff(const QString &agent, const QString &mac);

} // namespace InfoRequests
