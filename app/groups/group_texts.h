#pragma once

#include <QString>

// The numbered user texts of the device tree and the group dialogs. They sit
// in the translation catalogue beside the program's other numbered texts
// (context "UserText", the number as disambiguation), so a loaded catalogue
// supplies them in the user's language.
namespace GroupTextId {
constexpr int AllSpace = 62483;
constexpr int Everyone = 62487;
constexpr int Private = 62575;
constexpr int Model = 62579;
constexpr int StandardTrap = 62583;
constexpr int System = 62584;
constexpr int Threshold = 62585;
constexpr int CategoryNameEmpty = 62829;
constexpr int CreateExportFailed = 62840;
constexpr int GroupExists = 62868;
constexpr int DeviceAlreadyInGroup = 62891;
constexpr int NotAGroup = 62892;
constexpr int ConfirmDeleteGroup = 62893;
constexpr int SelectExportFile = 62894;
constexpr int GroupNameEmpty = 62897;
constexpr int ConfirmReplace = 62901;
constexpr int MemberNotFound = 62902;
} // namespace GroupTextId

// The text numbered `id` in the current language; empty for an unknown number.
QString GroupText(int id);

// `format` with its first "%s" replaced by `text` and its first "%d" by
// `number` (the numbered texts keep their printf-style markers).
QString FillText(const QString &format, const QString &text, int number = 0);
