/*
 * Copies the running application's state into an AdminContext and logs under the user name held in
 * that copy; the database and log are borrowed pointers, so a context must not outlive them.
 */
#include "app/admin/admin_context.h"

#include "app/core/action_log.h"
#include "app/core/airwarden_app.h"

void AdminContext::AppLog(const QString &category, const QString &action) const
{
    if (log)
        log->AppLog(category, action, userName);
}

AdminContext CurrentAdminContext()
{
    AdminContext context;
    CAirwardenApp *app = CAirwardenApp::Instance();
    // The early return also leaves adminPasswordChanged empty; calling an empty std::function
    // throws, so callers must test it first.
    if (!app)
        return context;
    context.database = app->Database();
    context.log = &app->Log();
    context.userName = app->UserName();
    context.userLevel = app->UserLevel();
    context.options = app->Options();
    context.plugins = app->Plugins().Records();
    // Looks the application up when called instead of capturing `app`, so no pointer can go stale
    // here.
    context.adminPasswordChanged = [] {
        if (CAirwardenApp *running = CAirwardenApp::Instance())
            running->ReloadOptions();
    };
    return context;
}
