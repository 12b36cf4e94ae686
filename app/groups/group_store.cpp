/*
 * Reads and changes groups, their user members and their devices in the database. Queries that
 * yield groups share one column list and one row reader, so a new field has to go into both.
 * Creating, updating or deleting a group and adding devices run inside a CDbTransaction, which
 * rolls back when its scope is left before Commit(). A device's Type carries a managed bit beside
 * its other bits: adding the device to a group sets it, and deleting a group clears it on devices
 * left in no group.
 */
#include "app/groups/group_store.h"

#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

#include <QSet>

namespace {

// bigGroupTable holds the three categories the tree and the dialogs show.
constexpr int kCategoryCount = 3;

constexpr char kGroupColumns[] =
    "SELECT GroupID, GroupName, Description, IconIndex, CreateDate, CreateBy, Reserve, cFlag FROM GroupTable";

QString GroupQuery(const char *where)
{
    return QLatin1String(kGroupColumns) + QLatin1Char(' ') + QLatin1String(where);
}

} // namespace

// If BeginTransaction() throws, the object was never constructed and its destructor does not run,
// so no rollback is tried for a transaction that never began.
CDbTransaction::CDbTransaction(CADODatabase &db) : m_db(db)
{
    m_db.BeginTransaction();
}

// Undoes the work on an early return or an exception. The catch is needed because an exception
// leaving a destructor would end the program.
CDbTransaction::~CDbTransaction()
{
    if (!m_open)
        return;
    try {
        m_db.RollbackTransaction();
    } catch (const CADOException &) {
        // The statement that failed has said why; a rollback that fails too
        // (a lost connection) leaves nothing else to do.
    }
}

void CDbTransaction::Commit()
{
    // m_open is cleared only after the commit went through; if the commit throws, the destructor
    // still tries a rollback.
    m_db.CommitTransaction();
    m_open = false;
}

QList<GroupCategory> CGroupStore::Categories()
{
    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT ID, Name FROM bigGroupTable ORDER BY ID"));
    QList<GroupCategory> categories;
    // Takes the three lowest IDs and ignores further rows. Fewer than three is an error, so a
    // caller that gets a list can rely on its length.
    for (; !rs.IsEOF() && categories.size() < kCategoryCount; rs.MoveNext()) {
        GroupCategory category;
        rs.GetFieldValue(0, category.id);
        rs.GetFieldValue(1, category.name);
        categories << category;
    }
    if (categories.size() < kCategoryCount)
        throw CADOException(QStringLiteral("bigGroupTable holds %1 of the %2 group categories.")
                                .arg(categories.size())
                                .arg(kCategoryCount));
    return categories;
}

void CGroupStore::RenameCategory(int categoryId, const QString &name)
{
    m_db.Execute(QStringLiteral("UPDATE bigGroupTable SET Name=? WHERE ID=?"), {name, categoryId});
}

GroupRecord CGroupStore::ReadGroup(CADORecordset &rs) const
{
    GroupRecord group;
    rs.GetFieldValue(QStringLiteral("GroupID"), group.groupId);
    rs.GetFieldValue(QStringLiteral("GroupName"), group.name);
    rs.GetFieldValue(QStringLiteral("Description"), group.description);
    rs.GetFieldValue(QStringLiteral("IconIndex"), group.iconIndex);
    rs.GetFieldValue(QStringLiteral("CreateDate"), group.createDate);
    rs.GetFieldValue(QStringLiteral("CreateBy"), group.createBy);
    rs.GetFieldValue(QStringLiteral("cFlag"), group.category);
    return group;
}

QList<GroupRecord> CGroupStore::AllGroups()
{
    CADORecordset rs(&m_db);
    rs.Open(GroupQuery("ORDER BY GroupID"));
    QList<GroupRecord> groups;
    for (; !rs.IsEOF(); rs.MoveNext())
        groups << ReadGroup(rs);
    return groups;
}

// Level 0 sees every group. Other users get the groups they are members of, then those assigned to
// kSharedUserId; a group found both ways is kept at its first place. Each part is sorted by
// GroupID, the whole list is not: own groups 2 and 7 with shared groups 1 and 7 give 2, 7, 1.
QList<GroupRecord> CGroupStore::VisibleGroups(const QString &userName, int level)
{
    if (level == 0)
        return AllGroups();
    QList<GroupRecord> groups;
    QSet<int> seen;
    const auto add = [&](const QString &sql, const QVariantList &params) {
        CADORecordset rs(&m_db);
        rs.Open(sql, params);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const GroupRecord group = ReadGroup(rs);
            if (!seen.contains(group.groupId)) {
                seen.insert(group.groupId);
                groups << group;
            }
        }
    };
    add(GroupQuery("WHERE GroupID IN (SELECT GroupID FROM UserToGroupTable WHERE UserID IN "
                   "(SELECT UserID FROM UserTable WHERE UserName=?)) ORDER BY GroupID"),
        {userName});
    add(GroupQuery("WHERE GroupID IN (SELECT GroupID FROM UserToGroupTable WHERE UserID=?) ORDER BY GroupID"),
        {kSharedUserId});
    return groups;
}

// A default GroupRecord stands for "not found"; DeleteGroup() relies on its groupId being
// negative.
GroupRecord CGroupStore::FindGroup(int groupId)
{
    CADORecordset rs(&m_db);
    rs.Open(GroupQuery("WHERE GroupID=?"), {groupId});
    return rs.IsEOF() ? GroupRecord() : ReadGroup(rs);
}

GroupRecord CGroupStore::FindGroup(const QString &name, int category)
{
    CADORecordset rs(&m_db);
    // Where several groups share name and category, the one with the lowest GroupID is returned.
    rs.Open(GroupQuery("WHERE GroupName=? AND cFlag=? ORDER BY GroupID"), {name, category});
    return rs.IsEOF() ? GroupRecord() : ReadGroup(rs);
}

int CGroupStore::CreateGroup(const GroupRecord &group, const QList<int> &memberIds)
{
    CDbTransaction transaction(m_db);
    CADORecordset rs(&m_db);
    // Opened for its columns, not its rows: no group is expected under ID -1, and AddNew() then
    // fills a new row.
    rs.Open(QStringLiteral("SELECT * FROM GroupTable WHERE GroupID=?"), {-1});
    rs.AddNew();
    rs.SetFieldValue(QStringLiteral("GroupName"), group.name);
    rs.SetFieldValue(QStringLiteral("Description"), group.description);
    rs.SetFieldValue(QStringLiteral("IconIndex"), group.iconIndex);
    rs.SetFieldValue(QStringLiteral("Reserve"), 0);
    // An invalid date is stored as NULL.
    rs.SetFieldValue(QStringLiteral("CreateDate"),
                     group.createDate.isValid() ? QVariant(group.createDate) : QVariant());
    rs.SetFieldValue(QStringLiteral("CreateBy"), group.createBy);
    rs.SetFieldValue(QStringLiteral("cFlag"), group.category);
    rs.Update();
    int groupId = -1;
    // GroupID is not among the fields set above; it is read back after Update() because the member
    // rows need it.
    rs.GetFieldValue(QStringLiteral("GroupID"), groupId);
    WriteMembers(groupId, memberIds);
    transaction.Commit();
    return groupId;
}

// Replaces the whole member list: users missing from memberIds lose the group, and an empty list
// leaves it without members. Name, icon and category stay as they are.
void CGroupStore::UpdateGroup(int groupId, const QString &description, const QList<int> &memberIds)
{
    CDbTransaction transaction(m_db);
    m_db.Execute(QStringLiteral("UPDATE GroupTable SET Description=? WHERE GroupID=?"), {description, groupId});
    m_db.Execute(QStringLiteral("DELETE FROM UserToGroupTable WHERE GroupID=?"), {groupId});
    WriteMembers(groupId, memberIds);
    transaction.Commit();
}

// Opens no transaction of its own; both callers hold one, so a failing insert also undoes their
// group changes.
void CGroupStore::WriteMembers(int groupId, const QList<int> &memberIds)
{
    for (const int userId : memberIds)
        m_db.Execute(QStringLiteral("INSERT INTO UserToGroupTable (GroupID, UserID) VALUES (?, ?)"), {groupId, userId});
}

bool CGroupStore::DeleteGroup(int groupId)
{
    if (FindGroup(groupId).groupId < 0)
        return false;
    CDbTransaction transaction(m_db);
    m_db.Execute(QStringLiteral("DELETE FROM DeviceToGroupTable WHERE GroupID=?"), {groupId});
    m_db.Execute(QStringLiteral("DELETE FROM GroupTable WHERE GroupID=?"), {groupId});
    m_db.Execute(QStringLiteral("DELETE FROM UserToGroupTable WHERE GroupID=?"), {groupId});
    // Has to follow the delete from DeviceToGroupTable, or this group's devices would still count
    // as grouped and keep their managed bit.
    ClearUngroupedMarks();
    transaction.Commit();
    return true;
}

QList<GroupMember> CGroupStore::Users()
{
    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT UserID, UserName FROM UserTable ORDER BY UserID"));
    QList<GroupMember> users;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        GroupMember user;
        rs.GetFieldValue(0, user.userId);
        rs.GetFieldValue(1, user.name);
        users << user;
    }
    return users;
}

QList<GroupMember> CGroupStore::Members(int groupId)
{
    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT UserID, UserName FROM UserTable WHERE UserID IN "
                           "(SELECT UserID FROM UserToGroupTable WHERE GroupID=?) ORDER BY UserID"),
            {groupId});
    QList<GroupMember> members;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        GroupMember member;
        rs.GetFieldValue(0, member.userId);
        rs.GetFieldValue(1, member.name);
        members << member;
    }
    // The shared user is looked up apart from UserTable and comes last, with an empty name.
    rs.Open(QStringLiteral("SELECT ID FROM UserToGroupTable WHERE GroupID=? AND UserID=?"), {groupId, kSharedUserId});
    if (!rs.IsEOF())
        members << GroupMember{kSharedUserId, QString()};
    return members;
}

// Unknown device IDs are skipped, but the first device already in the group ends the loop, and
// what was added before it is still committed. With IDs 4, 5, 6 and 5 already a member, 4 is
// added, 6 is not looked at, the result is 1 and alreadyInGroup is true. alreadyInGroup must not
// be null.
int CGroupStore::AddDevices(int groupId, const QList<int> &deviceIds, bool *alreadyInGroup)
{
    *alreadyInGroup = false;
    int added = 0;
    CDbTransaction transaction(m_db);
    CADORecordset rs(&m_db);
    for (const int deviceId : deviceIds) {
        rs.Open(QStringLiteral("SELECT DeviceID, Type FROM DeviceTable WHERE DeviceID=?"), {deviceId});
        if (rs.IsEOF())
            continue;
        int type = 0;
        // Read before rs is opened again for the membership query, which replaces this row.
        rs.GetFieldValue(1, type);
        rs.Open(QStringLiteral("SELECT ID FROM DeviceToGroupTable WHERE GroupID=? AND DeviceID=?"), {groupId, deviceId});
        if (!rs.IsEOF()) {
            *alreadyInGroup = true;
            break;
        }
        m_db.Execute(QStringLiteral("INSERT INTO DeviceToGroupTable (DeviceID, GroupID) VALUES (?, ?)"),
                     {deviceId, groupId});
        // OR keeps the other bits of Type and changes nothing when the device is already marked
        // through another group.
        m_db.Execute(QStringLiteral("UPDATE DeviceTable SET Type=? WHERE DeviceID=?"),
                     {type | kManagedTypeBit, deviceId});
        ++added;
    }
    transaction.Commit();
    return added;
}

// The subtraction removes just the managed bit because the WHERE clause admits only rows that have
// it set; without that test, Type would be corrupted on unmarked devices. Devices still in at
// least one group are left alone.
void CGroupStore::ClearUngroupedMarks()
{
    m_db.Execute(QStringLiteral("UPDATE DeviceTable SET Type=Type-? WHERE (Type & ?)<>0 AND NOT EXISTS "
                                "(SELECT ID FROM DeviceToGroupTable WHERE DeviceToGroupTable.DeviceID=DeviceTable.DeviceID)"),
                 {kManagedTypeBit, kManagedTypeBit});
}

QStringList CGroupStore::EventFolders()
{
    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT * FROM EventFolderTable ORDER BY FolderID"));
    QStringList folders;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString name;
        // Read by position from SELECT *, so the folder name must stay the second column of
        // EventFolderTable.
        rs.GetFieldValue(1, name);
        folders << name;
    }
    return folders;
}
