#pragma once

#include <QString>

// The numbered user texts of the administration dialogs. They travel under
// the same translation context and numbers as the core's texts (UserText), so
// one catalogue serves both.
namespace AdminTextId {
constexpr int NoModelOrPath = 62434;
constexpr int PathTooLong = 62435;
constexpr int ChooseDefaultUser = 62437;
constexpr int TestFailure = 62438;
constexpr int TestSuccess = 62439;
constexpr int AskDeleteRecords = 62440;
constexpr int NameEmpty = 62485;
constexpr int UserExists = 62486;
constexpr int SelectUser = 62488;
constexpr int UserNameColumn = 62489;
constexpr int PrivilegeColumn = 62491;
constexpr int CreateDateColumn = 62492;
constexpr int ResumeColumn = 62493;
constexpr int DefaultAccount = 62494;
constexpr int DescriptionColumn = 62785;
constexpr int DateTimeColumn = 62786;
constexpr int EventNameColumn = 62789;
constexpr int StartAfterEnd = 62815;
constexpr int BadIpAddress = 62869;
} // namespace AdminTextId

// The text numbered `id` in the current language; empty for a number this
// table does not hold.
QString AdminText(int id);
