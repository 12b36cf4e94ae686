#pragma once

#include "app/models/device_row_record.h"

#include <QList>
#include <QString>
#include <QVariantList>

class CADODatabase;

// A listing of DeviceTable rows: a SELECT with "?" placeholders and the
// values bound to them. Values that come from the network, the tree or the
// user (model names, group names, MACs) are never part of the text.
struct DeviceQuery
{
    QString sql;
    QVariantList params;

    bool IsEmpty() const { return sql.isEmpty(); }
    bool operator==(const DeviceQuery &) const = default;

    static DeviceQuery AllDevices();
    static DeviceQuery Unmanaged();
    static DeviceQuery OfModel(const QString &model);
    static DeviceQuery OfGroup(int groupId);
    // The devices of the groups of a category that the user sees: every group
    // for an administrator (level 0), else the user's own groups and the
    // groups shared with every user.
    static DeviceQuery OfCategory(int categoryId, const QString &userName, int userLevel);
    // The same listing, active devices only.
    DeviceQuery ActiveOnly() const;
};

// A new device's login user.
inline constexpr char kDefaultAccessName[] = "admin";

// One DeviceTable row as the device lists show it.
struct StoredDevice
{
    DeviceRowRecord record;
    QString macAddress;
    QString netMask;
    QString firmware;
};

// What the device view writes back of one list row.
struct DeviceWrite
{
    QString modelName;
    QString macAddress;
    QString ipAddress;
    QString netMask;
    QString firmware;
    QString location;
    int type = 0;
    bool active = true;
    bool outside = false;
};

// The device view's statements on DeviceTable and the tables beside it.
// Every value is a bound parameter; every failure throws CADOException.
class CDeviceStore
{
public:
    explicit CDeviceStore(CADODatabase *database) : m_db(database) {}

    QList<StoredDevice> Read(const DeviceQuery &query) const;

    // Inserts the device (AccessName "admin") or updates the first row of its
    // MAC; returns its DeviceID.
    int InsertOrUpdate(const DeviceWrite &device) const;

    // Removes a device from the inventory: its row, its group memberships,
    // its basic configuration and the current clients of its address.
    void DeleteDevice(int deviceId, const QString &mac, const QString &ip) const;
    // Removes a device from one group, or from every group of a category
    // (groupId -1); when it belongs to no group afterwards its type loses the
    // managed bit. `type` is its type as the list knows it.
    void RemoveFromGroup(int deviceId, int groupId, int categoryId, int type) const;

    // The following change the first row of the MAC; false when the table
    // holds none.
    bool SetType(const QString &mac, int type) const;
    bool SetAccess(const QString &mac, const QString &name, const QString &password) const;
    bool SetAddress(const QString &mac, const QString &ip, const QString &mask) const;
    void SetFirmware(const QString &mac, const QString &firmware) const;

    void SetLocation(int deviceId, const QString &location) const;

private:
    CADODatabase *m_db;
};

