#pragma once

#include "platform/message_window.h"

#include <QString>

// The records and numbers of the main frame's message protocol beyond the
// message numbers themselves (platform/message_window.h).

// lParam of WM_MAINFRAME_NOTICE; wParam is its type. The sender owns it for
// the length of the send.
struct MainFrameNotice
{
    int first = 0;
    int second = 0;
    QString text;
};

// Types of WM_MAINFRAME_NOTICE that the frame handles itself; every other
// type reaches the current view as WM_VIEW_NOTICE.
enum MainFrameNoticeType : quintptr {
    kNoticeTextLine = 4,      // an information line with the record's text
    kNoticeNewEvent = 5,      // the current view gets WM_NEW_EVENT (first, second)
    kNoticeDeviceState = 10,  // the current view gets WM_DEVICE_STATE (first, second)
    kNoticeDeviceSelection = 11,  // the device view's selected device count (first)
};

// The toolbar menus' commands that act on one device at a time: greyed
// while the device view has more than one device selected.
inline constexpr int kSingleDeviceCommands[] = {32856 /* Update Config */, 32881 /* Web Management */};
inline constexpr char kDeviceViewClass[] = "CGroupView";

// Kinds of the tree's categories (NavSelection::kind).
enum NavKind : int {
    kNavGeneral = 0,
    kNavGroup = 1,
    kNavTemplates = 2,
    kNavFault = 3,
    kNavReport = 4,
    kNavTool = 5,
};

// lParam of WM_NAV_SELECTION (wParam kNavSelectionWParam): the item chosen in
// the workspace tree. The sender owns it for the length of the send.
struct NavSelection
{
    int kind = kNavGeneral;
    int index = 0;
    QString name;              // the item's text
    bool isCategory = false;   // one of the six category items
};
inline constexpr quintptr kNavSelectionWParam = 2;

// Data words of the WM_COPYDATA that tells a newly shown view what was chosen.
enum ViewSelectionKind : qintptr {
    kSelectedFromMenu = 0,
    kSelectedGroupCategory = 4001,
    kSelectedFault = 4003,
    kSelectedAllGroups = 4004,
    kSelectedGroup = 4005,
    kSelectedReport = 4006,
};

// wParam of WM_CONFIG_COMMAND.
enum ConfigCommand : quintptr {
    kConfigApply = 1131,
    kConfigRefresh = 1132,
};

// Command ids of the frame's own menus and toolbars. The areas own the ids of
// their views' commands and register them with the frame (frame_areas.h).
namespace Cmd {
constexpr int UserManagement = 33192;
constexpr int SystemLog = 33193;
constexpr int Options = 33194;
constexpr int ViewWorkspace = 32777;
constexpr int ViewMessageSpace = 32840;
constexpr int TrapStart = 33185;
constexpr int TrapStop = 33186;
constexpr int Exit = 57665;
constexpr int ViewGeneral = 33195;
constexpr int ViewGroup = 33196;
constexpr int ViewConfiguration = 33197;
constexpr int ViewFault = 33198;
constexpr int ViewReport = 33199;
constexpr int ViewTool = 33200;
constexpr int SysLogServer = 33306;
constexpr int Scan = 33425;
constexpr int Mapwright = 33304;
constexpr int Floorcast = 33305;
constexpr int About = 57664;
constexpr int HelpTopics = 57667;
constexpr int ClearAllMessages = 32793;
constexpr int ClearMessage = 32794;
constexpr int SaveMessages = 32795;
} // namespace Cmd

// The workspace tree's menus offer other areas' view commands by these
// numbers; they repeat ids that the device inventory (DeviceCmd), the
// administration (ConfigCmd) and the fault views (EventCmd) own, until the
// tree takes its menus from the areas' registrations. No new id goes here.
namespace Cmd {
constexpr int ConfigImport = 400;
constexpr int ConfigSave = 402;
constexpr int EventCreateWatchList = 500;
constexpr int EventUpdateWatchList = 501;
constexpr int EventDeleteWatchList = 502;
constexpr int EventSignUnread = 503;
constexpr int EventDeleteItem = 504;
constexpr int EventCustom = 505;
constexpr int EventNoticeSet = 506;
constexpr int EventSearch = 507;
constexpr int EventExport = 508;
constexpr int DeviceSetIp = 32852;
constexpr int DeviceUpdateConfig = 32856;
constexpr int DeviceUpgradeFirmware = 32857;
constexpr int DeviceDelete = 32874;
constexpr int DeviceDiscover = 32876;
constexpr int DeviceWebManagement = 32881;
constexpr int DeviceTelnet = 32882;
constexpr int DeviceSetPassword = 32883;
constexpr int DeviceViewIcon = 32890;
constexpr int DeviceViewSmallIcon = 32891;
constexpr int DeviceViewList = 32892;
constexpr int DeviceViewReport = 32893;
constexpr int DeviceShowActive = 32894;
constexpr int DeviceShowAll = 32895;
} // namespace Cmd

// The title of the frame's hidden message window; senders outside the frame
// find the frame as that window's parent.
inline constexpr char kMessageWindowTitle[] = "Airwarden";

// The main frame's window for messages, found the way every library finds
// it; 0 while no frame runs.
inline WindowHandle FindMainFrameWindow()
{
    return MessageWindows::GetParent(MessageWindows::FindWindow(QLatin1String(kMessageWindowTitle)));
}
