#include "app/monitoring/monitoring_area.h"

#include "app/core/app_icons.h"
#include "app/core/frame_areas.h"
#include "app/core/main_frame_protocol.h"
#include "app/monitoring/monitoring_commands.h"

void RegisterMonitoringArea()
{
    FrameArea area;
    area.name = QStringLiteral("monitoring");
    area.viewCommands = {{EventCmd::First, EventCmd::Last}};
    area.toolBarCategory = kNavFault;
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
    CFrameAreas::Instance().Register(std::move(area));
}
