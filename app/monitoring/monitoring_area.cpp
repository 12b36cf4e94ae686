/*
 * Describes the monitoring area to the main frame: how to make its two views, which command ids go
 * to them and what the toolbar holds. The views know the program only through CMonitoringHost; the
 * host here looks the application object up on each call and answers with null, zero or the guest
 * level when it is not there. CHostedView ties one such host to each view it creates.
 */
#include "app/monitoring/monitoring_area.h"

#include "app/core/airwarden_app.h"
#include "app/core/app_icons.h"
#include "app/core/frame_areas.h"
#include "app/core/main_frame.h"
#include "app/core/main_frame_protocol.h"
#include "app/monitoring/event_view.h"
#include "app/monitoring/general_form.h"
#include "app/monitoring/monitoring_commands.h"
#include "app/monitoring/monitoring_host.h"

#include <memory>

namespace {

// The class names the view table knows the event view and the dashboard by.
constexpr char kEventViewClass[] = "CFaultForm";
constexpr char kDashboardClass[] = "CGeneralForm";

// The application object as the monitoring views see it.
class CAppMonitoringHost : public CMonitoringHost
{
public:
    // Asked anew each time rather than kept, so a view follows a connection that appears or goes
    // away later. Callers must expect null.
    CADODatabase *Database() const override
    {
        CAirwardenApp *app = CAirwardenApp::Instance();
        return app ? app->Database() : nullptr;
    }
    int UserLevel() const override
    {
        CAirwardenApp *app = CAirwardenApp::Instance();
        // Without an application object the user counts as a guest, the level with the fewest
        // rights.
        return app ? app->UserLevel() : kGuestLevel;
    }
    void AppLog(const QString &category, const QString &action) override
    {
        if (CAirwardenApp *app = CAirwardenApp::Instance())
            app->AppLog(category, action);
    }
    CWorkspaceViewBase *Workspace() const override
    {
        // The frame may not exist yet although the application does, so each step of the chain is
        // checked.
        CAirwardenApp *app = CAirwardenApp::Instance();
        const CMainFrame *frame = app ? app->MainFrame() : nullptr;
        return frame ? frame->Workspace() : nullptr;
    }
    const CPluginRegistry *Plugins() const override
    {
        CAirwardenApp *app = CAirwardenApp::Instance();
        return app ? app->PluginRegistry() : nullptr;
    }
    WindowHandle FrameWindow() const override { return FindMainFrameWindow(); }
};

// A view of the area with the application object as its host; the view
// owns the host, so the host lives exactly as long as the view.
template <class View>
class CHostedView : public View
{
public:
    // The host must exist before the View base is constructed, yet a member is constructed after
    // the bases. Making it in the argument of a second constructor solves this order.
    explicit CHostedView(QWidget *parent) : CHostedView(std::make_unique<CAppMonitoringHost>(), parent) {}

private:
    // View gets a reference to the host object before the pointer moves into m_host. The move
    // changes the owner, not the object's address, so the reference stays valid.
    CHostedView(std::unique_ptr<CMonitoringHost> host, QWidget *parent)
        : View(*host, parent), m_host(std::move(host))
    {
    }

    // A member of the derived class is destroyed before the View destructor runs, so a view must
    // not call its host from its destructor.
    std::unique_ptr<CMonitoringHost> m_host;
};

} // namespace

void RegisterMonitoringArea()
{
    FrameArea area;
    area.name = QStringLiteral("monitoring");
    // The table takes functions, not views: a view is made when the frame calls one, and it
    // belongs to the parent passed in.
    area.views = {{QLatin1String(kEventViewClass), [](QWidget *parent) -> CViewBase * {
                       return new CHostedView<CEventView>(parent);
                   }},
                  {QLatin1String(kDashboardClass), [](QWidget *parent) -> CViewBase * {
                       return new CHostedView<CGeneralForm>(parent);
                   }}};
    // A closed range, 500 to 511. A new EventCmd id has to lie within First and Last, or the frame
    // does not count it among this area's commands.
    area.viewCommands = {{EventCmd::First, EventCmd::Last}};
    area.toolBarCategory = kNavFault;
    // QT_TRANSLATE_NOOP only marks the texts for the translation files under the CMainFrame
    // context; they are stored untranslated here. The watch-list button carries the same id as the
    // first entry of its menu, so both stand for creating a list.
    area.toolBar = {
        {EventCmd::SignUnread, QT_TRANSLATE_NOOP("CMainFrame", "Sign UnRead"), int(AppIcon::SignUnread)},
        {EventCmd::DeleteItem, QT_TRANSLATE_NOOP("CMainFrame", "Delete Item"), int(AppIcon::Delete)},
        {EventCmd::Custom, QT_TRANSLATE_NOOP("CMainFrame", "Custom"), int(AppIcon::Custom)},
        {EventCmd::Search, QT_TRANSLATE_NOOP("CMainFrame", "Search"), int(AppIcon::Search)},
        {EventCmd::Export, QT_TRANSLATE_NOOP("CMainFrame", "Export"), int(AppIcon::Export),
         {{EventCmd::ExportText, QT_TRANSLATE_NOOP("CMainFrame", "Text")},
          {EventCmd::ExportExcel, QT_TRANSLATE_NOOP("CMainFrame", "Excel")},
          {EventCmd::ExportPdf, QT_TRANSLATE_NOOP("CMainFrame", "PDF")}},
         true},
        {EventCmd::NoticeSet, QT_TRANSLATE_NOOP("CMainFrame", "Notice Set"), int(AppIcon::NoticeSet), {}, false,
         true},
        {EventCmd::CreateWatchList, QT_TRANSLATE_NOOP("CMainFrame", "Watch List"), int(AppIcon::WatchList),
         {{EventCmd::CreateWatchList, QT_TRANSLATE_NOOP("CMainFrame", "Create Watchlist")},
          {EventCmd::UpdateWatchList, QT_TRANSLATE_NOOP("CMainFrame", "Update Watchlist")},
          {EventCmd::DeleteWatchList, QT_TRANSLATE_NOOP("CMainFrame", "Delete Watchlist")}},
         true, true},
    };
    // The area is moved into the registry and must not be used after this.
    CFrameAreas::Instance().Register(std::move(area));
}
