#pragma once

#include <QString>

// The numbered user texts of the event list, the event view and its dialogs. They travel
// under the same translation context and numbers as the core's texts
// (UserText), so one catalogue serves both.
namespace EventTextId {
constexpr int Private = 62575;
constexpr int StandardTrap = 62583;
constexpr int System = 62584;
constexpr int Threshold = 62585;
constexpr int WatchListExists = 62782;
constexpr int WatchListIsSystem = 62783;
constexpr int SourceColumn = 62784;
constexpr int DescriptionColumn = 62785;
constexpr int DateTimeColumn = 62786;
constexpr int LevelColumn = 62787;
constexpr int TypeColumn = 62788;
constexpr int NameColumn = 62789;
constexpr int EventNameEmpty = 62790;
constexpr int WatchListNameEmpty = 62791;
constexpr int ChooseAnotherName = 62792;
constexpr int DescendingAboveAscending = 62793;
constexpr int InputOid = 62794;
constexpr int UpdateWatchList = 62795;
constexpr int CreateWatchList = 62796;
constexpr int SelectDevice = 62797;
constexpr int AllDevice = 62798;
constexpr int SelectedDevice = 62799;
constexpr int NoRemoveSystemWatchList = 62800;
constexpr int NoEventSelected = 62801;
constexpr int NoUpdateSystemEvent = 62802;
constexpr int SelectDevicesOrEvents = 62807;
constexpr int AskDeleteWatchList = 62808;
constexpr int AskDeleteEvent = 62809;
constexpr int ContentColumn = 62812;
constexpr int StartAfterEnd = 62815;
constexpr int SystemEvent = 63102;
constexpr int ThresholdEvent = 63103;
constexpr int EventType = 63104;
} // namespace EventTextId

// The text numbered `id` in the current language; empty for a number this
// area does not use.
QString EventText(int id);

// The kind texts of the event list (EventTable EventType 0 to 3: StandardTrap,
// System, Threshold, Private); empty for any other value. They are the names
// of the fixed children of the device tree's event branch.
QString GetEventTypeText(int kind);
// The level texts (EventLevel 0 to 3: Critical, Error, Warning, Notice);
// empty for any other value.
QString GetEventLevelText(int level);
// The kind whose text is `text`, or -1.
int EventKindOfText(const QString &text);
