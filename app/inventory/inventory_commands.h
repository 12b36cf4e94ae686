#pragma once

// The command ids of the device inventory: the device view's menus, its
// toolbar in the main frame and the workspace tree's menus send them, and
// the frame passes them on to the current view.
namespace DeviceCmd {
constexpr int SetIp = 32852;
constexpr int Properties = 32853;
constexpr int UpdateConfig = 32856;
constexpr int UpgradeFirmware = 32857;
constexpr int Refresh = 32865;
constexpr int Delete = 32874;
constexpr int Discover = 32876;
constexpr int AdvancedDiscover = 32877;
constexpr int ToggleMark = 32878;
constexpr int SignRogueAp = 32880;
constexpr int WebManagement = 32881;
constexpr int Telnet = 32882;
constexpr int SetPassword = 32883;
constexpr int SortByIp = 32884;
constexpr int SortByLocation = 32885;
constexpr int SortByModel = 32886;
constexpr int SortByType = 32887;
constexpr int ViewIcon = 32890;
constexpr int ViewSmallIcon = 32891;
constexpr int ViewList = 32892;
constexpr int ViewReport = 32893;
constexpr int ShowActive = 32894;
constexpr int ShowAll = 32895;
// The drop-down buttons of the frame's Group toolbar.
constexpr int DiscoverMenu = 32902;
constexpr int ConfigMenu = 33180;
constexpr int ViewMenu = 33181;
// The range the device view answers.
constexpr int First = SetIp;
constexpr int Last = DiscoverMenu;
} // namespace DeviceCmd
