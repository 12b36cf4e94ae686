#pragma once

#include "platform/message_window.h"

#include <QString>

class CADODatabase;
class CPluginRegistry;
class CWorkspaceViewBase;

// What the event view and its dialogs need of the program: the shared
// database connection, the logged-in user's level, the action log and the
// device tree (for the chosen event-branch item and the watch-list items);
// the dashboard also the model plug-ins and the main frame's window.
// The program hands in the application object's; tests their own.
class CMonitoringHost
{
public:
    virtual ~CMonitoringHost() = default;

    // The program's connection; null while there is none.
    virtual CADODatabase *Database() const = 0;
    // 0 administrator, 1 manager, 2 guest.
    virtual int UserLevel() const = 0;
    // A HistoryTable row under the logged-in user.
    virtual void AppLog(const QString &category, const QString &action) = 0;
    // The workspace bar's tree; null before the frame made it.
    virtual CWorkspaceViewBase *Workspace() const = 0;
    // The loaded model plug-ins; null when there are none.
    virtual const CPluginRegistry *Plugins() const { return nullptr; }
    // The main frame's window, which runs the client poll and shows the
    // message-bar lines; 0 when there is none.
    virtual WindowHandle FrameWindow() const { return 0; }
};

// The action log's category of every event and watch-list change.
inline constexpr char kFaultLogCategory[] = "Fault";
// The guest level: its event commands do nothing.
inline constexpr int kGuestLevel = 2;
