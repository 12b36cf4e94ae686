#include "app/admin/admin_area.h"

#include "app/admin/admin_context.h"
#include "app/admin/config_view.h"
#include "app/admin/option_sheet.h"
#include "app/admin/user_manage_dlg.h"
#include "app/admin/view_log_dlg.h"
#include "app/core/airwarden_app.h"
#include "app/core/main_frame.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/view_registry.h"
#include "common/controls/modal_seam.h"

namespace {

CViewBase *MakeConfigView(QWidget *parent)
{
    CAirwardenApp *app = CAirwardenApp::Instance();
    MoldworkContext context;
    void *library = nullptr;
    if (app) {
        library = app->TemplateLibrary();
        context.database = app->Database();
        context.userName = app->UserName();
        context.userLevel = app->UserLevel();
        context.pluginModules = app->Plugins().ModuleHandles();
    }
    return new CConfigView(library, context, parent);
}

} // namespace

void RegisterAdminArea()
{
    CViewRegistry::Instance().Register(QStringLiteral("CConfigView"), MakeConfigView);
    CMainFrame::RegisterDialog(Cmd::Options, [](QWidget *parent) {
        COptionSheet sheet(CurrentAdminContext(), parent);
        return ModalSeam::Exec(&sheet);
    });
    CMainFrame::RegisterDialog(Cmd::UserManagement, [](QWidget *parent) {
        CUserManageDlg dialog(CurrentAdminContext(), parent);
        return ModalSeam::Exec(&dialog);
    });
    CMainFrame::RegisterDialog(Cmd::SystemLog, [](QWidget *parent) {
        CViewLogDlg dialog(CurrentAdminContext().database, parent);
        return ModalSeam::Exec(&dialog);
    });
}
