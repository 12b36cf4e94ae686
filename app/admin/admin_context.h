#pragma once

#include "app/core/app_options.h"
#include "app/core/plugin_loader.h"

#include <QList>
#include <QString>

#include <functional>

class CActionLog;
class CADODatabase;

// What the administration dialogs need of the running program: the shared
// database connection, the action log, who is logged in, the options as
// loaded now and the loaded model plug-ins. Tests fill one themselves.
struct AdminContext
{
    CADODatabase *database = nullptr;
    CActionLog *log = nullptr;
    QString userName;
    int userLevel = 2;
    AppOptions options;
    QList<PluginRecord> plugins;
    // The built-in administrator's password was changed in the profile: the
    // running program takes the new one.
    std::function<void()> adminPasswordChanged;

    // An action-log row under the logged-in user (nothing without a log).
    void AppLog(const QString &category, const QString &action) const;
};

// The context of the running program (CAirwardenApp); an empty one when no
// application object exists.
AdminContext CurrentAdminContext();
