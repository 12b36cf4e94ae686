/*
 * Forwards the inventory's calls to the application singleton or to the main frame it holds, which
 * is looked up anew on each call and not cached. The calls answered by the application need the
 * singleton to exist. Those that go through the frame test the pointers on the way and, where one
 * is missing, return null or an empty selection or do nothing.
 */
#include "app/inventory/inventory_host.h"

#include "app/core/airwarden_app.h"
#include "app/core/main_frame.h"
#include "app/core/taskline_driver.h"

namespace {

CAirwardenApp &App()
{
    return *CAirwardenApp::Instance();
}

// Null when there is no application object or while it has no main frame, so each caller tests the
// result first.
CMainFrame *Frame()
{
    return CAirwardenApp::Instance() ? CAirwardenApp::Instance()->MainFrame() : nullptr;
}

} // namespace

const AppOptions &CAppInventoryHost::Options() const
{
    return App().Options();
}

CADODatabase *CAppInventoryHost::Database() const
{
    return App().Database();
}

const CPluginRegistry &CAppInventoryHost::Plugins() const
{
    return App().Plugins();
}

void CAppInventoryHost::AppLog(const QString &category, const QString &action)
{
    App().AppLog(category, action);
}

void CAppInventoryHost::WriteLogFile(const QString &category, const QString &action)
{
    App().WriteLogFile(category, action);
}

QString CAppInventoryHost::UserName() const
{
    return App().UserName();
}

int CAppInventoryHost::UserLevel() const
{
    return App().UserLevel();
}

void *CAppInventoryHost::TasklineModule() const
{
    CMainFrame *frame = Frame();
    return frame && frame->Taskline() ? frame->Taskline()->Module() : nullptr;
}

CDeviceCmdQueue *CAppInventoryHost::TasklineQueue() const
{
    CMainFrame *frame = Frame();
    return frame && frame->Taskline() ? frame->Taskline()->Queue() : nullptr;
}

// Without a frame or a tree the caller gets a default-constructed selection, so it needs no null
// test.
WorkspaceSelection CAppInventoryHost::TreeSelection() const
{
    CMainFrame *frame = Frame();
    return frame && frame->Workspace() ? frame->Workspace()->CurrentSelection() : WorkspaceSelection();
}

void CAppInventoryHost::HighlightGroupCategory()
{
    CMainFrame *frame = Frame();
    if (frame && frame->Workspace())
        frame->Workspace()->DropHighlightCategory(kNavGroup);
}

CFTPServer *CAppInventoryHost::FtpServer() const
{
    CMainFrame *frame = Frame();
    return frame ? frame->FtpServer() : nullptr;
}

void CAppInventoryHost::RunWorkspaceCommand(int command)
{
    CMainFrame *frame = Frame();
    if (frame && frame->Workspace())
        frame->Workspace()->RunCommand(command);
}
