#pragma once

#include <QString>

// The numbered user texts of the device inventory: built in in English and
// looked up in the program's translation catalogue under the same context
// and numbers as the core's texts (app/core/user_texts.h), so one catalogue
// translates both.
namespace InventoryTextId {
constexpr int CancelOperation = 62453;
constexpr int NoDeviceSelected = 62454;
constexpr int UpgradeTitle = 62455;
constexpr int Upgrading = 62456;
constexpr int CannotConnect = 62457;
constexpr int ModuleNotSupported = 62458;
constexpr int CannotConfigure = 62461;
constexpr int Unmanaged = 62576;
constexpr int Group = 62578;
constexpr int Model = 62579;
constexpr int RangeEmpty = 62810;
constexpr int RangeReversed = 62811;
constexpr int FirmwareFileMissing = 62839;
constexpr int UserAbort = 62841;
constexpr int FindDevicesFailed = 62842;
constexpr int DiscoverCompleted = 62843;
constexpr int UpgradeDatabaseError = 62859;
constexpr int ConfirmDelete = 62860;
constexpr int DiscoverTitle = 62861;
constexpr int Discovering = 62862;
constexpr int Refreshing = 62865;
constexpr int FtpServerIncorrect = 62866;
constexpr int SelectFirmwareFile = 62867;
constexpr int AddressIncorrect = 62869;
constexpr int DevicesBusy = 62904;
} // namespace InventoryTextId

// The text numbered `id` in the current language; the core's texts (Group)
// come from its own table; empty for an unknown number.
QString InventoryText(int id);
