#pragma once

#include <QString>

// The numbered user texts of the reports. They travel under the same
// translation context and numbers as the core's texts (UserText), so one
// catalogue serves both.
namespace ReportTextId {
constexpr int Model = 62579;
constexpr int StartAfterEnd = 62815;
constexpr int IpAddress = 62914;
constexpr int MacAddress = 62915;
constexpr int ModelName = 62916;
constexpr int Band = 62924;
constexpr int Authentication = 62925;
constexpr int Rssi = 62926;
constexpr int PowerSave = 62927;
constexpr int Ssid = 62928;
constexpr int BandOrState = 62929;
constexpr int DateTime = 62930;
constexpr int SysLogTableFull = 62626;
} // namespace ReportTextId

// The text numbered `id` in the current language; empty for an unknown number.
QString ReportText(int id);
