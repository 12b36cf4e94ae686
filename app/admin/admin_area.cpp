/*
 * Fills one FrameArea with function pointers, command ids and untranslated texts, then moves it
 * into the frame's registry. Registering opens no window and reads nothing from the application.
 * The view factory and the dialog functions look up the application object when they are called,
 * so a view or dialog starts from the values that hold at that moment.
 */
#include "app/admin/admin_area.h"

#include "app/admin/admin_commands.h"
#include "app/admin/admin_context.h"
#include "app/admin/config_view.h"
#include "app/admin/option_sheet.h"
#include "app/admin/user_manage_dlg.h"
#include "app/admin/view_log_dlg.h"
#include "app/core/airwarden_app.h"
#include "app/core/app_icons.h"
#include "app/core/frame_areas.h"
#include "app/core/main_frame_protocol.h"
#include "common/controls/modal_seam.h"

namespace {

CViewBase *MakeConfigView(QWidget *parent)
{
    CAirwardenApp *app = CAirwardenApp::Instance();
    MoldworkContext context;
    void *library = nullptr;
    // Without an application object the view is still made, with a null library and a default
    // context; CConfigView then shows its notice instead of template windows.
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
    FrameArea area;
    area.name = QStringLiteral("admin");
    area.views = {{QStringLiteral("CConfigView"), MakeConfigView}};
    area.viewCommands = {{ConfigCmd::Import, ConfigCmd::Save}};
    area.toolBarCategory = kNavTemplates;
    // QT_TRANSLATE_NOOP only marks these texts for the catalogue and leaves them in English, so
    // the code that shows them has to translate them under "CMainFrame".
    area.toolBar = {
        {ConfigCmd::Import, QT_TRANSLATE_NOOP("CMainFrame", "Import Configuration"), int(AppIcon::Import)},
        {ConfigCmd::ExportFile, QT_TRANSLATE_NOOP("CMainFrame", "Export File"), int(AppIcon::Export)},
        {ConfigCmd::Save, QT_TRANSLATE_NOOP("CMainFrame", "Save Config"), int(AppIcon::Save)},
    };
    area.dialogs = {
        {Cmd::Options,
         [](QWidget *parent) {
             COptionSheet sheet(CurrentAdminContext(), parent);
             return ModalSeam::Exec(&sheet);
         }},
        {Cmd::UserManagement,
         [](QWidget *parent) {
             CUserManageDlg dialog(CurrentAdminContext(), parent);
             return ModalSeam::Exec(&dialog);
         }},
        {Cmd::SystemLog,
         [](QWidget *parent) {
             CViewLogDlg dialog(CurrentAdminContext().database, parent);
             return ModalSeam::Exec(&dialog);
         }},
    };
    CFrameAreas::Instance().Register(std::move(area));
}
