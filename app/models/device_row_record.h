#pragma once

#include <QString>

// DeviceTable Type bits.
namespace DeviceType {
constexpr int Managed = 1;   // member of at least one group
constexpr int Marked = 2;    // the mark of command 32878
constexpr int Rogue = 4;     // a rogue access point
} // namespace DeviceType

// One row of the device lists: what the commands, Taskline and the set-IP
// requests read of a device beside the row's texts.
struct DeviceRowRecord
{
    QString accessName;       // the device's login user (DeviceTable AccessName)
    QString accessPassword;   // as typed; DeviceTable holds it enciphered
    QString ipAddress;
    QString location;
    QString modelName;
    int type = 0;             // DeviceType bits; 0 an unmanaged device
    bool active = false;      // IsActive > 0
    int deviceId = 0;         // DeviceTable DeviceID; 0 until the row is stored
    bool outside = false;     // IsNoSubNet: not in a local subnet
    bool setIpPending = false;
};

// Columns of the device lists.
namespace DeviceColumn {
constexpr int IpAddress = 0;
constexpr int ModelName = 1;
constexpr int MacAddress = 2;
constexpr int NetMask = 3;
constexpr int Firmware = 4;
constexpr int Location = 5;
constexpr int Action = 6;
constexpr int Result = 7;
constexpr int Try = 8;
constexpr int Count = 9;
} // namespace DeviceColumn

// The small pictures of a row (and the two sort marks).
namespace SmallPicture {
constexpr int Inactive = 0;
constexpr int Managed = 1;
constexpr int Outside = 2;          // outside the local subnets, or marked
constexpr int Rogue = 3;
constexpr int ActiveUnmanaged = 4;
constexpr int SortDescending = 5;
constexpr int SortAscending = 6;
constexpr int Count = 7;
} // namespace SmallPicture

// The picture of a type with its mark: rogue, else marked, else managed,
// else active unmanaged.
int MarkedTypePicture(int type);

// The picture of a type without regard to the mark: rogue, else managed,
// else active unmanaged (a device that just answered a discovery).
int TypePicture(int type);

// The picture a filled row shows: the type's picture with its mark, inactive
// over that, outside over everything.
int FillRulePicture(const DeviceRowRecord &record);
