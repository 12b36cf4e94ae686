#pragma once

#include "plugins/shell/plugin_contract.h"

#include <QString>

// The information the host polls in the background, read asynchronously on
// the plug-ins' session; each result reaches the callback given with its own
// call once, on the user-interface thread, and is freed when the callback
// returns. Every request is aimed with the module's port and communities as
// they were when the call came.
namespace StatusQueries {

// The client table: the refresh set, then a walk of the table with the same
// agent settings. A refresh that fails, or a walk that fails, delivers
// nothing. Throws CNVException when the refresh cannot be sent.
void GetClients(const QString &agent, PlugResultCallback callback, void *user);
// The traffic or error counters of the radio (one row, "802.11g").
void GetTraffic(const QString &agent, PlugResultCallback callback, void *user);
void GetErrors(const QString &agent, PlugResultCallback callback, void *user);
// The basic wireless settings; `text` comes back in the header. When the
// read cannot be sent, the callback gets the header at once, without rows.
void GetBasicConfig(const QString &agent, const QString &text, PlugResultCallback callback,
                    void *user);

} // namespace StatusQueries
