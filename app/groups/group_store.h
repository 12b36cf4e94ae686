#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class CADODatabase;
class CADORecordset;

// One of the group categories (a bigGroupTable row).
struct GroupCategory
{
    int id = 0;
    QString name;
};

// A GroupTable row.
struct GroupRecord
{
    int groupId = -1;
    QString name;
    QString description;
    int iconIndex = 0;
    QDateTime createDate;
    QString createBy;
    int category = 0;   // cFlag: the bigGroupTable ID
};

// A user who may see a group: a UserTable row, or the shared entry
// (kSharedUserId) that makes the group visible to every user.
struct GroupMember
{
    int userId = 0;
    QString name;
};
inline constexpr int kSharedUserId = 0;

// Bit of DeviceTable.Type that marks a device belonging to at least one group.
inline constexpr int kManagedTypeBit = 1;

// The groups in the database: categories, groups, the users who see them and
// the devices in them. Groups are always addressed by GroupID; a name is
// unique only within its category. Every change that touches more than one
// row runs in one transaction. Database failures throw CADOException.
class CGroupStore
{
public:
    explicit CGroupStore(CADODatabase &db) : m_db(db) {}

    // The group categories: the first three rows of bigGroupTable, in table
    // order. Fewer rows throw CADOException.
    QList<GroupCategory> Categories();
    void RenameCategory(int categoryId, const QString &name);

    // Every group, in table order.
    QList<GroupRecord> AllGroups();
    // The groups a user sees: all of them for an administrator; for anyone
    // else the groups the user is a member of, then the shared ones. Each
    // group once.
    QList<GroupRecord> VisibleGroups(const QString &userName, int level);
    // The group with this ID; groupId -1 when there is none.
    GroupRecord FindGroup(int groupId);
    // The group of this name in this category; groupId -1 when there is none.
    GroupRecord FindGroup(const QString &name, int category);

    // A new group (its CreateDate and CreateBy as given) with these members;
    // returns its GroupID.
    int CreateGroup(const GroupRecord &group, const QList<int> &memberIds);
    // New remark and members of a group.
    void UpdateGroup(int groupId, const QString &description, const QList<int> &memberIds);
    // Removes the group, its device and user rows, and the managed mark of
    // devices left in no group. False when there is no such group.
    bool DeleteGroup(int groupId);

    // Every UserTable row (ID, name), in table order.
    QList<GroupMember> Users();
    // The users of a group, in table order, and the shared entry last when
    // the group is shared (its name empty: the caller names it).
    QList<GroupMember> Members(int groupId);

    // Adds each device to the group, in order, and marks it managed; a
    // device ID without a DeviceTable row is passed over. Stops before the
    // first device that is already in the group: `alreadyInGroup` tells; the
    // devices before it stay added. Returns how many were added.
    int AddDevices(int groupId, const QList<int> &deviceIds, bool *alreadyInGroup);

    // Clears the managed mark of every device that is in no group.
    void ClearUngroupedMarks();

    // The event folders' names (EventFolderTable), in table order.
    QStringList EventFolders();

private:
    GroupRecord ReadGroup(CADORecordset &rs) const;
    void WriteMembers(int groupId, const QList<int> &memberIds);

    CADODatabase &m_db;
};

// Runs a database transaction for the life of the object: ended by Commit,
// rolled back when the object goes without it (an exception on the way).
class CDbTransaction
{
public:
    explicit CDbTransaction(CADODatabase &db);
    ~CDbTransaction();
    CDbTransaction(const CDbTransaction &) = delete;
    CDbTransaction &operator=(const CDbTransaction &) = delete;
    void Commit();

private:
    CADODatabase &m_db;
    bool m_open = true;
};
