/*
 * Fills one FrameArea record and hands it to the CFrameAreas singleton. The record holds a
 * factory, not a view, so registering builds no window.
 */
#include "app/inventory/inventory_area.h"

#include "app/core/app_icons.h"
#include "app/core/frame_areas.h"
#include "app/core/main_frame_protocol.h"
#include "app/inventory/group_view.h"
#include "app/inventory/inventory_commands.h"
#include "app/inventory/inventory_host.h"

void RegisterInventoryArea()
{
    FrameArea area;
    area.name = QStringLiteral("inventory");
    area.views = {{QStringLiteral("CGroupView"), [](QWidget *parent) -> CViewBase * {
                       // One host serves every view this factory makes. It is static because
                       // CGroupView keeps only a reference to it, so it must outlive them; it is
                       // built on the factory's first call.
                       static CAppInventoryHost host;
                       return new CGroupView(host, parent);
                   }}};
    // The pair spans 32852 to 32902. ConfigMenu (33180) and ViewMenu (33181) lie outside it, but
    // the entries in their drop-downs lie within.
    area.viewCommands = {{DeviceCmd::First, DeviceCmd::Last}};
    area.toolBarCategory = kNavGroup;
    // QT_TRANSLATE_NOOP only marks a text for translation and leaves the literal as it is. The
    // literal is also the lookup key, so the trailing blank in "Delete " must match the
    // translation files.
    area.toolBar = {
        {DeviceCmd::Delete, QT_TRANSLATE_NOOP("CMainFrame", "Delete "), int(AppIcon::Delete)},
        {DeviceCmd::ConfigMenu, QT_TRANSLATE_NOOP("CMainFrame", "Config"), int(AppIcon::Configure),
         {{DeviceCmd::SetIp, QT_TRANSLATE_NOOP("CMainFrame", "Set IP")},
          {DeviceCmd::UpdateConfig, QT_TRANSLATE_NOOP("CMainFrame", "Update Config")},
          {DeviceCmd::UpgradeFirmware, QT_TRANSLATE_NOOP("CMainFrame", "Upgrade Firmware")},
          {DeviceCmd::WebManagement, QT_TRANSLATE_NOOP("CMainFrame", "Web Management")},
          {DeviceCmd::Telnet, QT_TRANSLATE_NOOP("CMainFrame", "Telnet")},
          {DeviceCmd::SetPassword, QT_TRANSLATE_NOOP("CMainFrame", "Set Password")}}},
        {DeviceCmd::ViewMenu, QT_TRANSLATE_NOOP("CMainFrame", "View"), int(AppIcon::ViewMode),
         {{DeviceCmd::ViewIcon, QT_TRANSLATE_NOOP("CMainFrame", "Icon")},
          {DeviceCmd::ViewSmallIcon, QT_TRANSLATE_NOOP("CMainFrame", "Small Icon")},
          {DeviceCmd::ViewList, QT_TRANSLATE_NOOP("CMainFrame", "List")},
          {DeviceCmd::ViewReport, QT_TRANSLATE_NOOP("CMainFrame", "Report")},
          {DeviceCmd::ShowActive, QT_TRANSLATE_NOOP("CMainFrame", "Show Active")},
          {DeviceCmd::ShowAll, QT_TRANSLATE_NOOP("CMainFrame", "Show All")}}},
        {DeviceCmd::DiscoverMenu, QT_TRANSLATE_NOOP("CMainFrame", "Discover"), int(AppIcon::Discover),
         {{DeviceCmd::Discover, QT_TRANSLATE_NOOP("CMainFrame", "Discover")},
          {DeviceCmd::AdvancedDiscover, QT_TRANSLATE_NOOP("CMainFrame", "Advanced Discover")}}},
    };
    // Comes last, since the move gives the record's contents away.
    CFrameAreas::Instance().Register(std::move(area));
}
