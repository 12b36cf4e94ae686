#pragma once

#include "app/core/view_base.h"
#include "taskline/device_list_host.h"

#include <QString>

class CADODatabase;
class CFTPServer;
class CPluginRegistry;
struct AppOptions;

// The action log's category of the device lists' work.
inline constexpr char kCategoryGroup[] = "Group";

// What the device inventory needs of the running program: the options, the
// database connection, the plug-ins, the action log, the logged-in user, the
// Taskline driver and the FTP server the frame runs and the workspace tree.
// The program's own
// host reads them from the application object and its main frame; tests
// hand in their own.
class CInventoryHost
{
public:
    virtual ~CInventoryHost() = default;

    virtual const AppOptions &Options() const = 0;
    virtual CADODatabase *Database() const = 0;
    virtual const CPluginRegistry &Plugins() const = 0;
    // A HistoryTable row under the logged-in user.
    virtual void AppLog(const QString &category, const QString &action) = 0;
    // A "log.txt" line.
    virtual void WriteLogFile(const QString &category, const QString &action) = 0;
    virtual QString UserName() const = 0;
    virtual int UserLevel() const = 0;

    // The loaded Taskline module (its entries are looked up by name) and the
    // queue its CmdQueue_Init made; null when none.
    virtual void *TasklineModule() const = 0;
    virtual CDeviceCmdQueue *TasklineQueue() const = 0;

    // What the workspace tree has chosen now.
    virtual WorkspaceSelection TreeSelection() const = 0;
    // Marks the Group category as the tree's current item.
    virtual void HighlightGroupCategory() = 0;

    // The local address the inventory's ZEMP clients bind to; empty: any.
    virtual QString ZempLocalAddress() const { return QString(); }

    // The FTP server the frame runs, which the plug-ins lend to the devices;
    // null when none runs (or the host has no frame).
    virtual CFTPServer *FtpServer() const { return nullptr; }
    // Has the workspace tree carry out another area's command
    // (CWorkspaceViewBase::RunCommand, WorkspaceCmd); a host without a tree
    // does nothing.
    virtual void RunWorkspaceCommand(int command) { Q_UNUSED(command); }
};

// The program's host: the application object and its main frame.
class CAppInventoryHost : public CInventoryHost
{
public:
    const AppOptions &Options() const override;
    CADODatabase *Database() const override;
    const CPluginRegistry &Plugins() const override;
    void AppLog(const QString &category, const QString &action) override;
    void WriteLogFile(const QString &category, const QString &action) override;
    QString UserName() const override;
    int UserLevel() const override;
    void *TasklineModule() const override;
    CDeviceCmdQueue *TasklineQueue() const override;
    WorkspaceSelection TreeSelection() const override;
    void HighlightGroupCategory() override;
    CFTPServer *FtpServer() const override;
    void RunWorkspaceCommand(int command) override;
};
