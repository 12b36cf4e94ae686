#pragma once

#include <QString>

// What a model plug-in does as its library is loaded and unloaded: the
// plug-ins' SNMP session (its boot counter in the data folder's "plugins"
// folder) and the files that lie beside the plug-in.
namespace PluginModule {

// Starts the plug-ins' SNMP session on this thread unless it runs already
// (another plug-in started it). False with the reason when it cannot start.
bool StartSession(QString *error);
// Ends the session when this plug-in started it.
void EndSession();

// The plug-in's own file (the module this code is linked into).
QString FilePath();
// Loads the message files of the folder "<plug-in folder>/<model>/errMSg/"
// into the message tables (missing files leave a table as it is).
void LoadMessageFiles(const QString &model);

} // namespace PluginModule
