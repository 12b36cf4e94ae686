/*
 * Seeds device, radio and group rows for the report tests through bound parameters, so a value
 * such as O'Brien's needs no quoting, and gives back the generated key of a new device or group
 * for use in later rows.
 */
#include "app/reports/tests/report_test_support.h"

#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

namespace reporttest {

namespace {

// Takes the highest key as that of the row just inserted, which holds while keys ascend and no
// other connection inserts in between. Table and column names go into the text because SQL cannot
// bind identifiers.
int LastId(CADODatabase &db, const QString &table, const QString &key)
{
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT MAX(%1) FROM %2").arg(key, table));
    return rs.GetFieldValue(0).toInt();
}

} // namespace

int AddDevice(CADODatabase &db, const QString &model, const QString &mac, const QString &ip, bool active)
{
    db.Execute(QStringLiteral("INSERT INTO DeviceTable (ModelName, MacAddress, IPAddress, IsActive) VALUES (?,?,?,?)"),
               {model, mac, ip, active ? 1 : 0});
    return LastId(db, QStringLiteral("DeviceTable"), QStringLiteral("DeviceID"));
}

// A radio refers to its device by MAC address, not by DeviceID.
void AddRadio(CADODatabase &db, const QString &mac, const QString &band, const QString &channel, const QString &ssid,
              int authLevel, const QString &auth)
{
    db.Execute(QStringLiteral("INSERT INTO ApBasicConfigTable (MacAddress, sBand, sChannel, sSSID, nAuthentication, "
                              "sAuthentication) VALUES (?,?,?,?,?,?)"),
               {mac, band, channel, ssid, authLevel, auth});
}

int AddGroup(CADODatabase &db, const QString &name, int category, const QList<int> &devices)
{
    db.Execute(QStringLiteral("INSERT INTO GroupTable (GroupName, cFlag) VALUES (?,?)"), {name, category});
    // The group's key must be known before the membership rows below can name it.
    const int group = LastId(db, QStringLiteral("GroupTable"), QStringLiteral("GroupID"));
    for (const int device : devices)
        db.Execute(QStringLiteral("INSERT INTO DeviceToGroupTable (DeviceID, GroupID) VALUES (?,?)"), {device, group});
    return group;
}

} // namespace reporttest
