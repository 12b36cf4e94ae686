#pragma once

#include <QString>

// The numbered user texts of the dashboard. They travel under the same
// translation context and numbers as the core's texts (UserText), so one
// catalogue serves both.
namespace DashboardTextId {
constexpr int ApAddressColumn = 62914;
constexpr int MacColumn = 62915;
constexpr int BandColumn = 62924;
constexpr int AuthenticationColumn = 62925;
constexpr int RssiColumn = 62926;
constexpr int PowerSaveColumn = 62927;
constexpr int SsidColumn = 62928;
constexpr int AccessPointTitle = 63000;
constexpr int StationTitle = 63001;
constexpr int ModelTitle = 63002;
constexpr int BandTitle = 63003;
constexpr int AccessPointTab = 63011;
constexpr int StationTab = 63012;
constexpr int ModelTab = 63013;
constexpr int BandTab = 63014;
constexpr int AskKickOff = 63015;
constexpr int KickOffUnsupported = 63016;
} // namespace DashboardTextId

// The text numbered `id` in the current language; empty for a number the
// dashboard does not use.
QString DashboardText(int id);
