/*
 * Checks CGroupStore against a real database on both backends: finding, updating and deleting
 * groups, which groups a user sees, adding devices, and the category list. Each test adds its own
 * devices, users and groups, calls the store, and then reads the tables to see what changed. A
 * recurring point is the managed bit in a device's type, which has to follow group membership
 * without disturbing the other bits.
 */
#include "app/groups/group_store.h"

#include "../../../db/tests/schema_test_support.h"
#include "group_test_support.h"

#include <gtest/gtest.h>

using namespace groupstest;

namespace {

class GroupStoreTest : public schematest::SchemaDatabaseTest
{
};

QStringList Names(const QList<GroupRecord> &groups)
{
    // Gives a group as "Floor@1", name and category, and keeps the order of the list, so
    // comparisons also check the order the store returns.
    QStringList names;
    for (const GroupRecord &group : groups)
        names << QStringLiteral("%1@%2").arg(group.name).arg(group.category);
    return names;
}

} // namespace

TEST_P(GroupStoreTest, GroupsOfOneNameInTwoCategoriesStayApart)
{
    CGroupStore store(m_db);
    const int a = AddDevice(m_db, {QStringLiteral("0000000000A1")});
    const int b = AddDevice(m_db, {QStringLiteral("0000000000B2")});
    const int user = AddUser(m_db, QStringLiteral("mia"));
    const int region = AddGroup(m_db, QStringLiteral("Floor"), 1, {user}, {a});
    const int building = AddGroup(m_db, QStringLiteral("Floor"), 2, {kSharedUserId}, {a, b});

    EXPECT_EQ(store.FindGroup(QStringLiteral("Floor"), 1).groupId, region);
    // The lower-case spelling finds the group too, so the lookup by name ignores case but still
    // respects the category.
    EXPECT_EQ(store.FindGroup(QStringLiteral("floor"), 2).groupId, building);
    // A record with groupId -1 stands for no such group.
    EXPECT_EQ(store.FindGroup(QStringLiteral("Floor"), 3).groupId, -1);

    // Updates by id, so the group of the same name in the other category has to keep its remark.
    store.UpdateGroup(building, QStringLiteral("new remark"), {user});
    EXPECT_EQ(store.FindGroup(region).description, QStringLiteral("remark of Floor"));
    EXPECT_EQ(store.FindGroup(building).description, QStringLiteral("new remark"));

    ASSERT_TRUE(store.DeleteGroup(building));
    EXPECT_EQ(store.FindGroup(building).groupId, -1);
    EXPECT_EQ(store.FindGroup(region).name, QStringLiteral("Floor"));
    EXPECT_EQ(GroupDevices(m_db, region), QList<int>{a});
    ASSERT_EQ(store.Members(region).size(), 1);
    EXPECT_EQ(store.Members(region).first().userId, user);
    EXPECT_EQ(CountRows(m_db, QStringLiteral("SELECT * FROM UserToGroupTable WHERE GroupID=?"), {building}), 0);
    // b is in no group any more; a still is.
    EXPECT_EQ(DeviceType(m_db, a) & kManagedTypeBit, kManagedTypeBit);
    // Deleting the category 2 group took b's only membership, while a still belongs to the other
    // Floor. The bit is cleared only for devices left in no group.
    EXPECT_EQ(DeviceType(m_db, b) & kManagedTypeBit, 0);
    // Deleting an id that no longer exists returns false instead of throwing.
    EXPECT_FALSE(store.DeleteGroup(building));
}

TEST_P(GroupStoreTest, DeletingKeepsTheOtherTypeBits)
{
    CGroupStore store(m_db);
    DeviceRow row{QStringLiteral("0000000000C3")};
    row.type = 4;   // marked as a rogue access point
    const int rogue = AddDevice(m_db, row);
    const int group = AddGroup(m_db, QStringLiteral("Lab"), 1, {}, {rogue});
    // Joining the group adds the managed bit to the existing type: 4 + 1 = 5. Deleting the group
    // must take away just that bit and leave 4.
    EXPECT_EQ(DeviceType(m_db, rogue), 5);
    ASSERT_TRUE(store.DeleteGroup(group));
    EXPECT_EQ(DeviceType(m_db, rogue), 4);
}

TEST_P(GroupStoreTest, UsersSeeTheirOwnAndTheSharedGroupsOnce)
{
    CGroupStore store(m_db);
    const int mia = AddUser(m_db, QStringLiteral("mia"));
    const int tom = AddUser(m_db, QStringLiteral("tom"));
    AddGroup(m_db, QStringLiteral("Own"), 1, {mia});
    // Matches mia twice, once as her own and once as shared, but may be listed only once.
    AddGroup(m_db, QStringLiteral("OwnAndShared"), 2, {mia, kSharedUserId});
    AddGroup(m_db, QStringLiteral("Tom's"), 1, {tom});
    AddGroup(m_db, QStringLiteral("Shared"), 3, {kSharedUserId});
    AddGroup(m_db, QStringLiteral("Nobody's"), 3);

    EXPECT_EQ(Names(store.VisibleGroups(QStringLiteral("mia"), 1)),
              (QStringList{QStringLiteral("Own@1"), QStringLiteral("OwnAndShared@2"), QStringLiteral("Shared@3")}));
    // No user called guest was added, so only the shared groups remain.
    EXPECT_EQ(Names(store.VisibleGroups(QStringLiteral("guest"), 2)),
              (QStringList{QStringLiteral("OwnAndShared@2"), QStringLiteral("Shared@3")}));
    // The call with 0 returns all five groups, including the one without any members.
    EXPECT_EQ(store.VisibleGroups(QStringLiteral("admin"), 0).size(), 5);
}

TEST_P(GroupStoreTest, AddingDevicesStopsAtOneAlreadyInTheGroup)
{
    CGroupStore store(m_db);
    const int a = AddDevice(m_db, {QStringLiteral("0000000000A1")});
    const int b = AddDevice(m_db, {QStringLiteral("0000000000B2")});
    const int c = AddDevice(m_db, {QStringLiteral("0000000000C3")});
    const int group = AddGroup(m_db, QStringLiteral("Lab"), 1, {}, {b});
    // Devices are taken in order: 999 is skipped, a is added, and b is already a member, which
    // stops the call. That gives a count of 1, and c is never reached, so its type stays 0.
    bool already = false;
    // 999 has no DeviceTable row and is passed over.
    EXPECT_EQ(store.AddDevices(group, {999, a, b, c}, &already), 1);
    EXPECT_TRUE(already);
    EXPECT_EQ(GroupDevices(m_db, group), (QList<int>{a, b}));
    EXPECT_EQ(DeviceType(m_db, a), kManagedTypeBit);
    EXPECT_EQ(DeviceType(m_db, c), 0);
}

TEST_P(GroupStoreTest, CategoriesComeFromTheFirstThreeRows)
{
    CGroupStore store(m_db);
    const QList<GroupCategory> categories = store.Categories();
    ASSERT_EQ(categories.size(), 3);
    EXPECT_EQ(categories.at(0).name, QStringLiteral("Region"));
    EXPECT_EQ(categories.at(2).id, 3);
    store.RenameCategory(2, QStringLiteral("Haus \u00e4"));
    EXPECT_EQ(store.Categories().at(1).name, QStringLiteral("Haus \u00e4"));
    // With fewer than three rows left, Categories throws rather than returning a shorter list.
    m_db.Execute(QStringLiteral("DELETE FROM bigGroupTable WHERE ID=?"), {3});
    EXPECT_THROW(store.Categories(), CADOException);
}

INSTANTIATE_TEST_SUITE_P(Backends, GroupStoreTest,
                         ::testing::Values(schematest::Backend::Embedded, schematest::Backend::MariaDb),
                         schematest::BackendName);
