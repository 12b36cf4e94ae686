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
constexpr int TrafficTime = 62607;
constexpr int TrafficAddress = 62608;
constexpr int TrafficMaxStations = 62609;
constexpr int TrafficUpTime = 62610;
constexpr int TrafficFrames = 62611;
constexpr int TrafficSuccessRate = 62612;
constexpr int TrafficRetryRate = 62613;
constexpr int TrafficBand = 62614;
constexpr int TrafficTableFull = 62615;
constexpr int RogueType = 62617;
constexpr int RogueChannel = 62618;
constexpr int RogueBssid = 62619;
constexpr int RogueSecurity = 62620;
constexpr int RogueBand = 62621;
constexpr int RogueSsid = 62622;
constexpr int RogueSignal = 62623;
constexpr int AlreadyClassified = 62627;
} // namespace ReportTextId

namespace ReportTexts {
// A text given in UTF-8; empty for none.
QString Text(const char *text);
} // namespace ReportTexts

// The text numbered `id` in the current language; empty for an unknown number.
QString ReportText(int id);
