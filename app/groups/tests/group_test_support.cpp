/*
 * Builds the data and the frame windows that tests of the groups area run against.
 * EmbeddedDatabase opens a database with its schema, the Add functions insert rows and return the
 * new ID, and the query helpers read back what the code under test left behind. AddGroup takes
 * user and device IDs, so those rows are added before the group that links them.
 */
#include "group_test_support.h"

#include "../../core/tests/app_test_support.h"
#include "db/schema.h"
#include "platform/ado_recordset.h"

#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace groupstest {

// The handler captures this and appends to the recorder's own lists, so a recorder has to stay at
// the address where it was built.
FrameRecorder::FrameRecorder() : m_hidden(QLatin1String(kMessageWindowTitle))
{
    m_hidden.SetParentWindow(m_frame.Handle());
    m_frame.SetHandler([this](const WindowMessage &message) -> qintptr {
        if (message.message == WM_NAV_SELECTION && message.wParam == kNavSelectionWParam) {
            // lParam points at the sender's NavSelection, so its fields are turned into text
            // before the handler returns. The Building category, for example, is kept as
            // "1/2/Building/0".
            const auto *selection = reinterpret_cast<const NavSelection *>(message.lParam);
            selections << QStringLiteral("%1/%2/%3/%4")
                              .arg(selection->kind)
                              .arg(selection->index)
                              .arg(selection->name)
                              .arg(int(selection->isCategory));
            return 1;
        }
        if (message.message == WM_COMMAND)
            commands << int(message.wParam);
        return 0;
    });
}


int PressOk(QDialog *dialog)
{
    QPushButton *ok = dialog->findChild<QPushButton *>(QStringLiteral("okButton"));
    EXPECT_NE(ok, nullptr);
    // EXPECT_NE records a failure but lets the function go on, so the pointer is tested again
    // before the click.
    if (ok)
        ok->click();
    return dialog->result();
}

EmbeddedDatabase::EmbeddedDatabase()
{
    // The connection text is asked for in the constructor body, when m_home already exists,
    // although db is declared before it.
    db.Open(CADODatabase::EmbeddedConnectionText());
    EXPECT_TRUE(EnsureEmbeddedSchema(db));
}

EmbeddedDatabase::~EmbeddedDatabase()
{
    // Members are destroyed in reverse order, m_home before db, so the connection is closed here
    // while the temporary home still stands.
    db.Close();
}

int AddDevice(CADODatabase &db, const DeviceRow &row)
{
    CADORecordset rs(&db);
    // Asking for ID -1 gives a recordset with the table's columns but no existing device, ready
    // for AddNew.
    rs.Open(QStringLiteral("SELECT * FROM DeviceTable WHERE DeviceID=?"), {-1});
    rs.AddNew();
    rs.SetFieldValue(QStringLiteral("MacAddress"), row.mac);
    rs.SetFieldValue(QStringLiteral("IPAddress"), row.ip);
    rs.SetFieldValue(QStringLiteral("ModelName"), row.model);
    rs.SetFieldValue(QStringLiteral("DeviceName"), row.name);
    rs.SetFieldValue(QStringLiteral("NetMask"), row.mask);
    rs.SetFieldValue(QStringLiteral("Location"), row.location);
    rs.SetFieldValue(QStringLiteral("FirmwareVer"), row.firmware);
    rs.SetFieldValue(QStringLiteral("AccessName"), row.accessName);
    rs.SetFieldValue(QStringLiteral("AccessPassword"), row.password);
    rs.SetFieldValue(QStringLiteral("Type"), row.type);
    rs.SetFieldValue(QStringLiteral("IsActive"), row.active);
    rs.Update();
    // The ID is read from the new row after Update, once the database has assigned it.
    int id = -1;
    rs.GetFieldValue(QStringLiteral("DeviceID"), id);
    return id;
}

int AddUser(CADODatabase &db, const QString &name, int level)
{
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT * FROM UserTable WHERE UserID=?"), {-1});
    rs.AddNew();
    rs.SetFieldValue(QStringLiteral("UserName"), name);
    rs.SetFieldValue(QStringLiteral("Password"), QStringLiteral("pw"));
    rs.SetFieldValue(QStringLiteral("Privilege"), level);
    rs.Update();
    int id = -1;
    rs.GetFieldValue(QStringLiteral("UserID"), id);
    return id;
}

int AddGroup(CADODatabase &db, const QString &name, int category, const QList<int> &users,
             const QList<int> &devices)
{
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT * FROM GroupTable WHERE GroupID=?"), {-1});
    rs.AddNew();
    rs.SetFieldValue(QStringLiteral("GroupName"), name);
    // Tests compare this text: a group "Floor" starts with "remark of Floor".
    rs.SetFieldValue(QStringLiteral("Description"), QStringLiteral("remark of ") + name);
    rs.SetFieldValue(QStringLiteral("CreateDate"), QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
    rs.SetFieldValue(QStringLiteral("CreateBy"), QStringLiteral("admin"));
    rs.SetFieldValue(QStringLiteral("cFlag"), category);
    rs.Update();
    int groupId = -1;
    rs.GetFieldValue(QStringLiteral("GroupID"), groupId);
    for (const int user : users)
        db.Execute(QStringLiteral("INSERT INTO UserToGroupTable (GroupID, UserID) VALUES (?, ?)"), {groupId, user});
    for (const int device : devices) {
        db.Execute(QStringLiteral("INSERT INTO DeviceToGroupTable (DeviceID, GroupID) VALUES (?, ?)"), {device, groupId});
        // Sets the lowest bit of Type and leaves a set one alone: 0 becomes 1, 2 becomes 3, 1
        // stays 1. A device in two groups is therefore not counted up twice.
        db.Execute(QStringLiteral("UPDATE DeviceTable SET Type=Type+1 WHERE DeviceID=? AND (Type & 1)=0"), {device});
    }
    return groupId;
}

QList<int> GroupDevices(CADODatabase &db, int groupId)
{
    CADORecordset rs(&db);
    // The order is fixed by DeviceID, so callers can compare whole lists whatever order the
    // devices joined in.
    rs.Open(QStringLiteral("SELECT DeviceID FROM DeviceToGroupTable WHERE GroupID=? ORDER BY DeviceID"), {groupId});
    QList<int> ids;
    for (; !rs.IsEOF(); rs.MoveNext())
        ids << rs.GetFieldValue(0).toInt();
    return ids;
}

int DeviceType(CADODatabase &db, int deviceId)
{
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT Type FROM DeviceTable WHERE DeviceID=?"), {deviceId});
    // -1 means that there is no such device, which keeps it apart from a device of type 0.
    return rs.IsEOF() ? -1 : rs.GetFieldValue(0).toInt();
}

int CountRows(CADODatabase &db, const QString &sql, const QVariantList &params)
{
    CADORecordset rs(&db);
    rs.Open(sql, params);
    // Counts result rows, so the query has to select the rows themselves; a COUNT(*) query would
    // give one row.
    return rs.GetRecordCount();
}

QString SavePicture(QWidget *widget, const QString &name)
{
    const QString path = QDir(apptest::OutputFolder()).filePath(name + QStringLiteral(".png"));
    // A failed save marks the test as failed, but the path is still returned.
    EXPECT_TRUE(widget->grab().toImage().save(path)) << path.toStdString();
    return path;
}

} // namespace groupstest
