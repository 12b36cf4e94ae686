/*
 * Builds the listings of DeviceTable and carries out the reads and writes on it and its neighbour
 * tables. The DeviceQuery functions pair a SELECT with its values in placeholder order, ActiveOnly
 * narrows such a query, and Read turns its rows into StoredDevice values. Writes either open a
 * recordset on a MAC and go through Edit or AddNew, the fields and Update, or run a single
 * statement. The store keeps nothing but the database pointer, so one can be made for each use.
 */
#include "app/inventory/device_store.h"

#include "common/nv_exception.h"
#include "common/text_cipher.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

namespace {

// DeviceTable positions the listing reads.
namespace Pos {
// These count from 0 in the column order that "SELECT *" returns. A column inserted into the table
// before one of them shifts it, and both Read and the writes by position must then follow.
constexpr int DeviceId = 0;
constexpr int ModelName = 1;
constexpr int MacAddress = 3;
constexpr int IpAddress = 4;
constexpr int NetMask = 5;
constexpr int Location = 6;
constexpr int FirmwareVer = 7;
constexpr int AccessName = 8;
constexpr int AccessPassword = 9;
constexpr int IsActive = 11;
} // namespace Pos

constexpr char kSelectDevices[] = "SELECT * FROM DeviceTable";
constexpr char kSelectByMac[] = "SELECT * FROM DeviceTable WHERE MacAddress=?";
constexpr int kAdministratorLevel = 0;
// UserToGroupTable's UserID of a group shared with every user.
constexpr int kSharedUser = 0;

QString Text(const CADORecordset &rs, int position)
{
    return rs.GetFieldValue(position).toString();
}

// Ignores case. Gives -1 for a column the result doesn't have, which Read turns into a default
// value instead of an error.
int FieldPosition(const CADORecordset &rs, const QString &name)
{
    for (int i = 0; i < rs.GetFieldCount(); ++i) {
        if (rs.GetFieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

DeviceQuery DeviceQuery::AllDevices()
{
    return {QLatin1String(kSelectDevices), {}};
}

// Type is a set of bits, so 0 matches the devices that have none of them set.
DeviceQuery DeviceQuery::Unmanaged()
{
    return {QStringLiteral("SELECT * FROM DeviceTable WHERE Type=0"), {}};
}

DeviceQuery DeviceQuery::OfModel(const QString &model)
{
    return {QStringLiteral("SELECT * FROM DeviceTable WHERE ModelName=?"), {model}};
}

DeviceQuery DeviceQuery::OfGroup(int groupId)
{
    return {QStringLiteral("SELECT * FROM DeviceTable WHERE DeviceID IN "
                           "(SELECT DeviceID FROM DeviceToGroupTable WHERE GroupID=?)"),
            {groupId}};
}

// Reads from the inside out: the user's ID, the groups of that user or of kSharedUser, those of
// them in the category, then their devices. The values must keep the order of the placeholders:
// for category 2 and user "bob" they are 2, 0, "bob". The administrator's form leaves out the user
// step and binds the category alone.
DeviceQuery DeviceQuery::OfCategory(int categoryId, const QString &userName, int userLevel)
{
    if (userLevel == kAdministratorLevel) {
        return {QStringLiteral("SELECT * FROM DeviceTable WHERE DeviceID IN "
                               "(SELECT DeviceID FROM DeviceToGroupTable WHERE GroupID IN "
                               "(SELECT GroupID FROM GroupTable WHERE cFlag=?))"),
                {categoryId}};
    }
    return {QStringLiteral("SELECT * FROM DeviceTable WHERE DeviceID IN "
                           "(SELECT DeviceID FROM DeviceToGroupTable WHERE GroupID IN "
                           "(SELECT GroupID FROM GroupTable WHERE cFlag=? AND GroupID IN "
                           "(SELECT GroupID FROM UserToGroupTable WHERE UserID=? OR UserID IN "
                           "(SELECT UserID FROM UserTable WHERE UserName=?))))"),
            {categoryId, kSharedUser, userName}};
}

DeviceQuery DeviceQuery::ActiveOnly() const
{
    // The whole text is searched, which works because values are never part of it: a model named
    // "where" sits in params. AllDevices gets " WHERE IsActive=1", while Unmanaged becomes "WHERE
    // Type=0 AND IsActive=1". After a nested query the addition follows the last parenthesis and
    // so applies to DeviceTable.
    const bool filtered = sql.contains(QLatin1String("where"), Qt::CaseInsensitive);
    return {sql + (filtered ? QStringLiteral(" AND IsActive=1") : QStringLiteral(" WHERE IsActive=1")),
            params};
}

// An empty query gives an empty list without touching the database.
QList<StoredDevice> CDeviceStore::Read(const DeviceQuery &query) const
{
    QList<StoredDevice> devices;
    if (query.IsEmpty())
        return devices;
    CADORecordset rs(m_db);
    rs.Open(query.sql, query.params);
    // Looked up by name, once before the loop. A table without the column reads as type 0, or as
    // not outside.
    const int typePosition = FieldPosition(rs, QStringLiteral("Type"));
    const int outsidePosition = FieldPosition(rs, QStringLiteral("IsNoSubNet"));
    // The key table is a profile setting: read it once, not per row.
    const CipherKeyTable keys = SuiteCipherKeyTable();
    devices.reserve(rs.GetRecordCount());
    for (; !rs.IsEOF(); rs.MoveNext()) {
        StoredDevice device;
        DeviceRowRecord &record = device.record;
        record.deviceId = rs.GetFieldValue(Pos::DeviceId).toInt();
        record.modelName = Text(rs, Pos::ModelName);
        record.active = rs.GetFieldValue(Pos::IsActive).toInt() > 0;
        // The record carries the password as PlainSecret returns it; SetAccess does the reverse
        // with StoredSecret.
        record.accessPassword = PlainSecret(Text(rs, Pos::AccessPassword), keys);
        record.accessName = Text(rs, Pos::AccessName);
        record.location = Text(rs, Pos::Location);
        record.type = typePosition >= 0 ? rs.GetFieldValue(typePosition).toInt() : 0;
        record.outside = outsidePosition >= 0 && rs.GetFieldValue(outsidePosition).toInt() != 0;
        record.ipAddress = Text(rs, Pos::IpAddress);
        device.macAddress = Text(rs, Pos::MacAddress);
        device.netMask = Text(rs, Pos::NetMask);
        device.firmware = Text(rs, Pos::FirmwareVer);
        devices.append(std::move(device));
    }
    rs.Close();
    return devices;
}

int CDeviceStore::InsertOrUpdate(const DeviceWrite &device) const
{
    CADORecordset rs(m_db);
    rs.Open(QLatin1String(kSelectByMac), {device.macAddress});
    if (rs.IsEOF()) {
        rs.AddNew();
        // Set for a new row only, so that updating a known device keeps the login name the user
        // gave it. The password is written in neither case.
        rs.SetFieldValue(QStringLiteral("AccessName"), QLatin1String(kDefaultAccessName));
    } else {
        rs.Edit();
    }
    rs.SetFieldValue(QStringLiteral("ModelName"), device.modelName);
    rs.SetFieldValue(QStringLiteral("MacAddress"), device.macAddress);
    rs.SetFieldValue(QStringLiteral("IPAddress"), device.ipAddress);
    rs.SetFieldValue(QStringLiteral("NetMask"), device.netMask);
    rs.SetFieldValue(QStringLiteral("FirmwareVer"), device.firmware);
    rs.SetFieldValue(QStringLiteral("Location"), device.location);
    rs.SetFieldValue(QStringLiteral("Type"), device.type);
    rs.SetFieldValue(QStringLiteral("IsActive"), device.active ? 1 : 0);
    rs.SetFieldValue(QStringLiteral("IsNoSubNet"), device.outside ? 1 : 0);
    rs.Update();
    // Read after Update: nothing here sets DeviceID, so a new row has its number only once it is
    // written.
    const int id = rs.GetFieldValue(Pos::DeviceId).toInt();
    rs.Close();
    return id;
}

// The four tables know the device by different keys, which is why its ID, MAC and IP address are
// all needed. No transaction is opened here; a caller that wants all four deletions or none holds
// its own.
void CDeviceStore::DeleteDevice(int deviceId, const QString &mac, const QString &ip) const
{
    m_db->Execute(QStringLiteral("DELETE FROM DeviceTable WHERE DeviceID=?"), {deviceId});
    m_db->Execute(QStringLiteral("DELETE FROM DeviceToGroupTable WHERE DeviceID=?"), {deviceId});
    m_db->Execute(QStringLiteral("DELETE FROM ApBasicConfigTable WHERE MacAddress=?"), {mac});
    m_db->Execute(QStringLiteral("DELETE FROM TempStationTable WHERE APipAddress=?"), {ip});
}

void CDeviceStore::RemoveFromGroup(int deviceId, int groupId, int categoryId, int type) const
{
    if (groupId >= 0) {
        m_db->Execute(QStringLiteral("DELETE FROM DeviceToGroupTable WHERE DeviceID=? AND GroupID=?"),
                      {deviceId, groupId});
    } else {
        m_db->Execute(QStringLiteral("DELETE FROM DeviceToGroupTable WHERE DeviceID=? AND GroupID IN "
                                     "(SELECT GroupID FROM GroupTable WHERE cFlag=?)"),
                      {deviceId, categoryId});
    }
    // Asked after the deletion, since the device may still belong to other groups, in this
    // category or another.
    CADORecordset rs(m_db);
    rs.Open(QStringLiteral("SELECT * FROM DeviceToGroupTable WHERE DeviceID=?"), {deviceId});
    const bool inNoGroup = rs.IsEOF();
    rs.Close();
    if (inNoGroup) {
        // Clears the managed bit and keeps the others. The new value comes from the caller's
        // `type`, not from the row, so that argument must be current.
        m_db->Execute(QStringLiteral("UPDATE DeviceTable SET Type=? WHERE DeviceID=?"),
                      {type & ~DeviceType::Managed, deviceId});
    }
}

bool CDeviceStore::SetType(const QString &mac, int type) const
{
    CADORecordset rs(m_db);
    rs.Open(QLatin1String(kSelectByMac), {mac});
    if (rs.IsEOF())
        return false;
    rs.Edit();
    rs.SetFieldValue(QStringLiteral("Type"), type);
    rs.Update();
    rs.Close();
    return true;
}

bool CDeviceStore::SetAccess(const QString &mac, const QString &name, const QString &password) const
{
    CADORecordset rs(m_db);
    rs.Open(QLatin1String(kSelectByMac), {mac});
    if (rs.IsEOF())
        return false;
    rs.Edit();
    rs.SetFieldValue(Pos::AccessName, name);
    rs.SetFieldValue(Pos::AccessPassword, StoredSecret(password));
    rs.Update();
    rs.Close();
    return true;
}

// A plain UPDATE without a lookup: it reaches each row with this MAC, and a MAC the table doesn't
// hold changes nothing and isn't reported.
void CDeviceStore::SetFirmware(const QString &mac, const QString &firmware) const
{
    m_db->Execute(QStringLiteral("UPDATE DeviceTable SET FirmwareVer=? WHERE MacAddress=?"), {firmware, mac});
}

bool CDeviceStore::SetAddress(const QString &mac, const QString &ip, const QString &mask) const
{
    CADORecordset rs(m_db);
    rs.Open(QLatin1String(kSelectByMac), {mac});
    if (rs.IsEOF())
        return false;
    rs.Edit();
    rs.SetFieldValue(Pos::IpAddress, ip);
    rs.SetFieldValue(Pos::NetMask, mask);
    rs.Update();
    rs.Close();
    return true;
}

void CDeviceStore::SetLocation(int deviceId, const QString &location) const
{
    m_db->Execute(QStringLiteral("UPDATE DeviceTable SET Location=? WHERE DeviceID=?"),
                  {location, deviceId});
}

