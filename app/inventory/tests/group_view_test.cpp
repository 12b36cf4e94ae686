// The device management view under the offscreen platform: what it lists
// for the tree's choices, its columns and pictures, the list commands, the
// access commands that need no device, the drag data and how it looks.

#include "app/core/main_frame_protocol.h"
#include "app/inventory/device_commands.h"
#include "app/inventory/device_table_view.h"
#include "app/inventory/group_view.h"
#include "app/inventory/inventory_texts.h"
#include "app/inventory/set_password_dlg.h"
#include "common/text_cipher.h"
#include "inventory_test_support.h"
#include "platform/ado_recordset.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QHeaderView>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using invtest::DeviceRow;
using invtest::InsertDevice;

namespace {

QString Text(int id)
{
    return InventoryText(id);
}

// Receives the URLs the view hands to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    UrlRecorder()
    {
        // The desktop service calls the slot by its name, so Open must stay a slot that takes a
        // QUrl. A renamed slot would still compile, but no URL would arrive.
        QDesktopServices::setUrlHandler(QStringLiteral("telnet"), this, "Open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open");
    }
    ~UrlRecorder() override
    {
        // URL handlers hold for the whole process, not for one test, so they are given back as
        // soon as the recorder goes.
        QDesktopServices::unsetUrlHandler(QStringLiteral("telnet"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    QStringList urls;

public slots:
    void Open(const QUrl &url) { urls << url.toString(); }
};

// The common ground of the tests below. GoogleTest builds a new fixture for each test, so every
// test starts with its own host, database and empty id list, and nothing written by one is seen by
// another.
class GroupViewTest : public ::testing::Test
{
protected:
    void SetUp() override { host.LoadPlugins(); }

    // Four devices: managed and active, rogue and inactive, unmanaged outside
    // the local subnets, and a marked one of another model.
    void AddFourDevices()
    {
        // The ids are appended in the order of insertion, so ids[0] belongs to the MAC ending in
        // A1 and ids[3] to A4. The addresses run .3, .1, .2, .4, which lets a test tell table
        // order from sorted order. Members left out keep the defaults of DeviceRow, and those
        // named must follow its declaration order.
        ids << InsertDevice(*host.db, {.model = "TRV-9150", .mac = "0000000000A1", .ip = "10.0.0.3",
                                       .location = "Hall", .type = 1});
        ids << InsertDevice(*host.db, {.model = "TRV-6830", .mac = "0000000000A2", .ip = "10.0.0.1",
                                       .location = "attic", .active = 0, .type = 5});
        ids << InsertDevice(*host.db, {.model = "TRV-9150", .mac = "0000000000A3", .ip = "10.0.0.2",
                                       .location = "Basement", .type = 0, .outside = 1});
        ids << InsertDevice(*host.db, {.model = "TRX-4873", .mac = "0000000000A4", .ip = "10.0.0.4",
                                       .location = "cellar", .type = 2});
    }

    // The view fills its list while it is constructed, so devices, groups, user and level are set
    // up before this call. The view refers to the fixture's host; as a local of the test body it
    // is gone before the host is destroyed.
    std::unique_ptr<CGroupView> MakeView()
    {
        auto view = std::make_unique<CGroupView>(host);
        view->resize(900, 400);
        return view;
    }

    // Reads the model from top to bottom, so the result shows the current order of the rows as
    // well as their texts.
    QStringList Column(const CGroupView &view, int column) const
    {
        QStringList texts;
        for (int row = 0; row < view.Model()->rowCount(); ++row)
            texts << view.Model()->Text(row, column);
        return texts;
    }

    // The small picture of each row is what the report shows for its state; comparing the whole
    // list checks order and state together.
    QList<int> Pictures(const CGroupView &view) const
    {
        QList<int> pictures;
        for (int row = 0; row < view.Model()->rowCount(); ++row)
            pictures << view.Model()->Row(row).smallPicture;
        return pictures;
    }

    // A group of a category with these devices; returns its GroupID.
    int AddGroup(const QString &name, int category, const QList<int> &devices, int sharedUser = -1)
    {
        host.db->Execute(QStringLiteral("INSERT INTO GroupTable (GroupName, cFlag) VALUES (?, ?)"), {name, category});
        // The new GroupID is read back by name, so a test must give each of its groups a different
        // name.
        CADORecordset rs(host.db.get());
        rs.Open(QStringLiteral("SELECT GroupID FROM GroupTable WHERE GroupName=?"), {name});
        const int group = rs.GetFieldValue(0).toInt();
        for (int device : devices)
            host.db->Execute(QStringLiteral("INSERT INTO DeviceToGroupTable (DeviceID, GroupID) VALUES (?, ?)"),
                             {device, group});
        // Any number from 0 up is written as a user, 0 included; only a negative one leaves the
        // group without a user.
        if (sharedUser >= 0)
            host.db->Execute(QStringLiteral("INSERT INTO UserToGroupTable (GroupID, UserID) VALUES (?, ?)"),
                             {group, sharedUser});
        return group;
    }

    // Imitates the message the tree sends: the kind says what sort of node was chosen and the text
    // names it. Ids are not part of it; a test that needs them sets host.selection first.
    static WindowMessage CopyData(qintptr kind, const QString &text)
    {
        WindowMessage m;
        m.message = WM_COPYDATA;
        m.copyData = CopyDataRecord::FromText(kind, text);
        return m;
    }

    // The command id travels in wParam, as in a menu's WM_COMMAND.
    static WindowMessage Command(int id)
    {
        WindowMessage m;
        m.message = WM_COMMAND;
        m.wParam = quintptr(id);
        return m;
    }

    invtest::TestHost host;
    QList<int> ids;
};

} // namespace

// Checks the first fill: rows in table order, the record behind each row, the picture derived from
// it, and the header set-up.
TEST_F(GroupViewTest, FillsRowsColumnsAndPicturesFromTheTable)
{
    AddFourDevices();
    auto view = MakeView();
    ASSERT_EQ(view->Model()->rowCount(), 4);
    // The order of insertion, not of address: a new view has not sorted anything yet.
    EXPECT_EQ(Column(*view, DeviceColumn::IpAddress),
              QStringList({"10.0.0.3", "10.0.0.1", "10.0.0.2", "10.0.0.4"}));
    EXPECT_EQ(Column(*view, DeviceColumn::ModelName),
              QStringList({"TRV-9150", "TRV-6830", "TRV-9150", "TRX-4873"}));
    EXPECT_EQ(Column(*view, DeviceColumn::MacAddress).first(), QStringLiteral("0000000000A1"));
    EXPECT_EQ(Column(*view, DeviceColumn::Location).last(), QStringLiteral("cellar"));
    // Managed, inactive (type 5 would show rogue when active), outside, marked.
    EXPECT_EQ(Pictures(*view), QList<int>({SmallPicture::Managed, SmallPicture::Inactive,
                                           SmallPicture::Outside, SmallPicture::Outside}));
    // Row 1 must carry the database id of the second device, since later commands find the device
    // through the record and not through the shown text.
    EXPECT_EQ(view->Model()->Record(1).deviceId, ids[1]);
    EXPECT_EQ(view->Model()->Record(1).type, 5);
    EXPECT_FALSE(view->Model()->Record(1).active);
    EXPECT_TRUE(view->Model()->Record(2).outside);

    // The headers and their widths; the retries column stays hidden.
    QTableView *list = view->ReportList();
    EXPECT_EQ(view->Model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("IP Address(AP)"));
    EXPECT_EQ(view->Model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("NetMask"));
    EXPECT_EQ(list->columnWidth(DeviceColumn::Location), 160);
    EXPECT_TRUE(list->isColumnHidden(DeviceColumn::Try));
    // Without a choice in the tree, the stored query is the one for every device.
    EXPECT_EQ(view->StoredQuery(), DeviceQuery::AllDevices());
}

// The picture is worked out from type, activity and subnet together. A change of activity replaces
// only the picture; the type stays 5, which is why the rogue picture returns with the device.
TEST_F(GroupViewTest, ATypeFiveDeviceShowsRogueWhenActiveAndLocal)
{
    InsertDevice(*host.db, {.mac = "0000000000B1", .ip = "10.0.0.9", .type = 5});
    auto view = MakeView();
    EXPECT_EQ(Pictures(*view), QList<int>({SmallPicture::Rogue}));
    // The poll reports it inactive, then active again.
    view->OnDeviceActive(false, view->Model()->Record(0).deviceId);
    EXPECT_EQ(Pictures(*view), QList<int>({SmallPicture::Inactive}));
    view->OnDeviceActive(true, view->Model()->Record(0).deviceId);
    EXPECT_EQ(Pictures(*view), QList<int>({SmallPicture::Rogue}));
}

// Walks one view through the kinds of tree node in turn. Each message replaces the previous
// listing, so every expectation also shows that nothing of the last one stayed behind.
TEST_F(GroupViewTest, ListsWhatTheTreeChose)
{
    AddFourDevices();
    const int group = AddGroup(QStringLiteral("Floor 1"), 1, {ids[0], ids[3]});
    AddGroup(QStringLiteral("Floor 2"), 1, {ids[1]});
    AddGroup(QStringLiteral("Tower"), 2, {ids[2]});
    auto view = MakeView();

    // With this kind the text is a model name; A1 and A3 share it.
    view->OnViewMessage(CopyData(kSelectedAllGroups, QStringLiteral("TRV-9150")));
    EXPECT_EQ(Column(*view, DeviceColumn::IpAddress), QStringList({"10.0.0.3", "10.0.0.2"}));
    EXPECT_EQ(view->CurrentNodeText(), QStringLiteral("TRV-9150"));

    // The same kind with this text selects by state instead of by model. Of the four devices only
    // A3, with type 0, remains.
    view->OnViewMessage(CopyData(kSelectedAllGroups, QStringLiteral("Un-manage")));
    EXPECT_EQ(Column(*view, DeviceColumn::IpAddress), QStringList({"10.0.0.2"}));

    // Set before the message is sent: the message brings only the name, and the group's id is
    // taken from the host's selection.
    host.selection = {.kind = kNavGroup, .text = QStringLiteral("Floor 1"), .groupId = group};
    view->OnViewMessage(CopyData(kSelectedGroup, QStringLiteral("Floor 1")));
    EXPECT_EQ(view->Mode(), CGroupView::ListingMode::Group);
    EXPECT_EQ(Column(*view, DeviceColumn::IpAddress), QStringList({"10.0.0.3", "10.0.0.4"}));

    // A category instead of a single group: the devices of all its groups are listed. Floor 1
    // brings .3 and .4, Floor 2 brings .1, and Tower belongs to category 2, so .2 is missing.
    host.selection = {.kind = kNavGroup, .text = QStringLiteral("Region"), .categoryId = 1};
    view->OnViewMessage(CopyData(kSelectedGroup, QStringLiteral("Region")));
    EXPECT_EQ(Column(*view, DeviceColumn::IpAddress), QStringList({"10.0.0.3", "10.0.0.1", "10.0.0.4"}));

    // This kind empties the list, so the four rows expected next can only come from the message
    // that follows.
    view->OnViewMessage(CopyData(13, QString()));
    EXPECT_EQ(view->Model()->rowCount(), 0);

    view->OnViewMessage(CopyData(kSelectedGroupCategory, QStringLiteral("Group")));
    EXPECT_EQ(view->Model()->rowCount(), 4);
    EXPECT_EQ(view->Mode(), CGroupView::ListingMode::AllDevices);
}

TEST_F(GroupViewTest, ACategoryShowsAManagerOnlyTheGroupsHeSees)
{
    AddFourDevices();
    host.db->Execute(QStringLiteral("INSERT INTO UserTable (UserName, Privilege) VALUES ('mia', 1)"));
    const int mine = AddGroup(QStringLiteral("Mine"), 1, {ids[0]});
    AddGroup(QStringLiteral("Shared"), 1, {ids[3]}, 0);
    AddGroup(QStringLiteral("Foreign"), 1, {ids[1]});
    // The database assigns the UserID, so it is looked up by name within the insert.
    host.db->Execute(QStringLiteral("INSERT INTO UserToGroupTable (GroupID, UserID) "
                                    "SELECT ?, UserID FROM UserTable WHERE UserName='mia'"),
                     {mine});
    // Name and level both come from the host, and are set before the view is made because its
    // first fill may already depend on them.
    host.user = QStringLiteral("mia");
    host.level = 1;
    invtest::Modal modal;
    auto view = MakeView();
    host.selection = {.kind = kNavGroup, .text = QStringLiteral("Region"), .categoryId = 1};
    view->OnViewMessage(CopyData(kSelectedGroup, QStringLiteral("Region")));
    EXPECT_EQ(Column(*view, DeviceColumn::IpAddress), QStringList({"10.0.0.3", "10.0.0.4"}));
    // An SQL error would show up as a message box, so an empty list also tells that the query
    // itself ran.
    EXPECT_TRUE(modal.messages.isEmpty()) << modal.messages.join(QLatin1Char('\n')).toStdString();
}

// The quotes in this name would end an SQL string early if the text were pasted into the
// statement. Bound as a value it is compared character by character and finds its own device, and
// not the second one.
TEST_F(GroupViewTest, ModelNamesFromTheNetworkAreBoundNotSpliced)
{
    InsertDevice(*host.db, {.model = "O'Hara' OR '1'='1", .mac = "0000000000C1", .ip = "10.0.0.1"});
    InsertDevice(*host.db, {.model = "TRV-9150", .mac = "0000000000C2", .ip = "10.0.0.2"});
    auto view = MakeView();
    view->OnViewMessage(CopyData(kSelectedAllGroups, QStringLiteral("O'Hara' OR '1'='1")));
    EXPECT_EQ(Column(*view, DeviceColumn::MacAddress), QStringList({"0000000000C1"}));
}

// A refill has to clear the rows before it reads them again; if it only appended, the counts would
// be 8 after the first message and 12 after the second. Both lists are counted, because the
// picture list is the one on show.
TEST_F(GroupViewTest, RefillAfterADropKeepsOneRowPerDevice)
{
    AddFourDevices();
    auto view = MakeView();
    view->SetViewMode(0);
    WindowMessage refill;
    refill.message = WM_REFILL_DEVICE_LISTS;
    view->OnViewMessage(refill);
    view->OnViewMessage(refill);
    EXPECT_EQ(view->Model()->rowCount(), 4);
    EXPECT_EQ(view->PictureList()->model()->rowCount(), 4);
}

// The narrowing applies to one listing only. The stored query keeps the tree's choice, so that
// showing all devices afterwards returns to that choice and not to the whole table.
TEST_F(GroupViewTest, ShowActiveNarrowsTheStoredQuery)
{
    AddFourDevices();
    auto view = MakeView();
    view->OnViewMessage(Command(DeviceCmd::ShowActive));
    EXPECT_EQ(Column(*view, DeviceColumn::IpAddress), QStringList({"10.0.0.3", "10.0.0.2", "10.0.0.4"}));
    EXPECT_EQ(view->StoredQuery(), DeviceQuery::AllDevices());
    // The condition is joined according to the query: one without a WHERE gets WHERE, and one that
    // already filters by model, as below, gets AND.
    EXPECT_TRUE(DeviceQuery::AllDevices().ActiveOnly().sql.endsWith(QStringLiteral(" WHERE IsActive=1")));

    view->OnViewMessage(CopyData(kSelectedAllGroups, QStringLiteral("TRV-9150")));
    EXPECT_TRUE(view->StoredQuery().ActiveOnly().sql.endsWith(QStringLiteral(" AND IsActive=1")));
    host.db->Execute(QStringLiteral("UPDATE DeviceTable SET IsActive=0 WHERE MacAddress='0000000000A3'"));
    view->OnViewMessage(Command(DeviceCmd::ShowActive));
    EXPECT_EQ(Column(*view, DeviceColumn::IpAddress), QStringList({"10.0.0.3"}));
    // Back to both devices of the model, the inactive one included, but not to all four.
    view->OnViewMessage(Command(DeviceCmd::ShowAll));
    EXPECT_EQ(Column(*view, DeviceColumn::IpAddress), QStringList({"10.0.0.3", "10.0.0.2"}));
}

TEST_F(GroupViewTest, SortsByColumnClicksAndCommands)
{
    AddFourDevices();
    auto view = MakeView();
    // The first click on a column sorts downwards, the second click on the same column turns the
    // order round.
    view->OnColumnClick(DeviceColumn::IpAddress);
    EXPECT_EQ(view->SortDirection(), SmallPicture::SortDescending);
    EXPECT_EQ(Column(*view, 0), QStringList({"10.0.0.4", "10.0.0.3", "10.0.0.2", "10.0.0.1"}));
    EXPECT_EQ(view->HeaderMark(0), SmallPicture::SortDescending);
    view->OnColumnClick(DeviceColumn::IpAddress);
    EXPECT_EQ(Column(*view, 0), QStringList({"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}));
    EXPECT_EQ(view->HeaderMark(0), SmallPicture::SortAscending);

    // The MAC column does not sort.
    view->OnColumnClick(DeviceColumn::MacAddress);
    EXPECT_EQ(Column(*view, 0), QStringList({"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}));

    // Locations without regard to case; the other column loses its mark.
    view->OnViewMessage(Command(DeviceCmd::SortByLocation));
    // Compared without case, h > c > b > a. A comparison by character code would put the
    // lower-case names first: cellar, attic, Hall, Basement.
    EXPECT_EQ(Column(*view, DeviceColumn::Location), QStringList({"Hall", "cellar", "Basement", "attic"}));
    EXPECT_EQ(view->HeaderMark(0), 0);
    EXPECT_EQ(view->HeaderMark(DeviceColumn::Location), SmallPicture::SortDescending);

    // By type: inactive first, then the higher type; the header stays.
    view->OnViewMessage(Command(DeviceCmd::SortByType));
    // Traced by address: .1 is inactive and comes first in spite of its type 5; the active ones
    // follow by falling type, .4 with 2, .3 with 1 and .2 with 0.
    EXPECT_EQ(Column(*view, 0), QStringList({"10.0.0.1", "10.0.0.4", "10.0.0.3", "10.0.0.2"}));
    // Type has no column of its own to mark, so the mark of the last column sort is left where it
    // was.
    EXPECT_EQ(view->HeaderMark(DeviceColumn::Location), SmallPicture::SortDescending);
}

// Each view keeps its own sort direction: sorting one leaves the other's
// direction, marks and order alone.
TEST_F(GroupViewTest, TwoViewsSortIndependently)
{
    AddFourDevices();
    auto first = MakeView();
    auto second = MakeView();
    first->OnColumnClick(DeviceColumn::IpAddress);
    EXPECT_EQ(first->SortDirection(), SmallPicture::SortDescending);
    EXPECT_EQ(second->SortDirection(), 0);
    EXPECT_EQ(second->HeaderMark(DeviceColumn::IpAddress), 0);
    // Still the order of the table, as the second view was never sorted.
    EXPECT_EQ(Column(*second, 0), QStringList({"10.0.0.3", "10.0.0.1", "10.0.0.2", "10.0.0.4"}));

    // Two clicks bring the second view to ascending while the first stays descending. With
    // opposite directions, a direction shared by the views would show in one of the checks below.
    second->OnColumnClick(DeviceColumn::IpAddress);
    second->OnColumnClick(DeviceColumn::IpAddress);
    EXPECT_EQ(second->SortDirection(), SmallPicture::SortAscending);
    EXPECT_EQ(Column(*second, 0), QStringList({"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}));
    EXPECT_EQ(first->SortDirection(), SmallPicture::SortDescending);
    EXPECT_EQ(first->HeaderMark(DeviceColumn::IpAddress), SmallPicture::SortDescending);
    EXPECT_EQ(Column(*first, 0), QStringList({"10.0.0.4", "10.0.0.3", "10.0.0.2", "10.0.0.1"}));

    // The first view's next text sort goes its own way, not the second's.
    first->OnViewMessage(Command(DeviceCmd::SortByModel));
    // A newly chosen column starts downwards again; it does not flip the direction of the column
    // sorted before. TRX comes first because X sorts after V.
    EXPECT_EQ(first->SortDirection(), SmallPicture::SortDescending);
    EXPECT_EQ(Column(*first, DeviceColumn::ModelName).first(), QStringLiteral("TRX-4873"));
    EXPECT_EQ(second->SortDirection(), SmallPicture::SortAscending);
}

TEST_F(GroupViewTest, SelectionFollowsItsRowsThroughASort)
{
    AddFourDevices();
    auto view = MakeView();
    invtest::SelectRows(*view, {0});   // 10.0.0.3
    view->OnColumnClick(DeviceColumn::IpAddress);
    ASSERT_EQ(view->SelectedRows().size(), 1);
    EXPECT_EQ(view->Model()->Text(view->SelectedRows().first(), 0), QStringLiteral("10.0.0.3"));
}

TEST_F(GroupViewTest, ViewModesSwitchListsAndCommandsUseTheShownOne)
{
    AddFourDevices();
    auto view = MakeView();
    // isVisible() is true for a child only while its parent is shown too, so the checks below need
    // the view on screen.
    view->show();
    invtest::SelectRows(*view, {0});
    view->SetViewMode(0);
    EXPECT_TRUE(view->PictureList()->isVisible());
    EXPECT_FALSE(view->ReportList()->isVisible());
    // Large pictures: the model's active picture, the rogue pair for type 5.
    const CDevicePictures &pictures = view->Pictures();
    // Row 0 is active and managed, so it takes the active picture of its own model.
    EXPECT_EQ(view->Model()->Row(0).largePicture, pictures.LargeImageIndex(true, 1, QStringLiteral("TRV-9150")));
    // Pictures come in pairs, so a model at position p has its pair around 2p. Row 1 is inactive
    // and of type 5: it takes its picture from the rogue entry, whatever its own model is. At
    // position 3 that would be 2 * 3 + 2 = 8.
    EXPECT_EQ(view->Model()->Row(1).largePicture,
              2 * pictures.ModelPosition(QLatin1String(CDevicePictures::kRogueModel)) + 2);
    EXPECT_EQ(view->PictureList()->model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().size(),
              QSize(100, 75));

    // With the picture list shown, its (empty) selection counts.
    EXPECT_TRUE(view->SelectedRows().isEmpty());
    // Selected in the picture list alone; the report still has row 0. Both lists number their rows
    // alike, so 2 means the same device in either.
    view->PictureList()->selectionModel()->select(view->PictureList()->model()->index(2, 0),
                                                  QItemSelectionModel::Select);
    EXPECT_EQ(view->SelectedRows(), QList<int>({2}));
    EXPECT_TRUE(view->IsRowSelected(2));

    // Same list with small icons: only the size of the pixmap changes, from 100 x 75 to 16 x 16.
    view->SetViewMode(2);
    EXPECT_EQ(view->PictureList()->model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().size(),
              QSize(16, 16));
    view->SetViewMode(3);
    EXPECT_TRUE(view->ReportList()->isVisible());
    // The report kept its own selection while it was hidden, and it counts again now.
    EXPECT_EQ(view->SelectedRows(), QList<int>({0}));
}

// With all devices listed, deleting removes the device itself, and with it the rows that other
// tables hold about it.
TEST_F(GroupViewTest, DeletingFromAllDevicesRemovesTheDeviceEverywhere)
{
    AddFourDevices();
    AddGroup(QStringLiteral("Floor 1"), 1, {ids[0]});
    // The configuration is tied to the device by MAC address, the stations by IP address. Deleting
    // therefore needs both values of the device, not only its id.
    host.db->Execute(QStringLiteral("INSERT INTO ApBasicConfigTable (MacAddress) VALUES ('0000000000A1')"));
    host.db->Execute(QStringLiteral("INSERT INTO TempStationTable (APipAddress) VALUES ('10.0.0.3')"));
    auto view = MakeView();
    invtest::Modal modal;
    // Rows 0 and 2 are A1 and A3.
    invtest::SelectRows(*view, {0, 2});
    view->OnViewMessage(Command(DeviceCmd::Delete));
    // One question for the whole selection, not one for each device.
    EXPECT_EQ(modal.messages, QStringList({Text(InventoryTextId::ConfirmDelete)}));
    EXPECT_EQ(invtest::CountRows(*host.db, QStringLiteral("SELECT * FROM DeviceTable")), 2);
    EXPECT_EQ(invtest::CountRows(*host.db, QStringLiteral("SELECT * FROM DeviceToGroupTable")), 0);
    EXPECT_EQ(invtest::CountRows(*host.db, QStringLiteral("SELECT * FROM ApBasicConfigTable")), 0);
    EXPECT_EQ(invtest::CountRows(*host.db, QStringLiteral("SELECT * FROM TempStationTable")), 0);
    EXPECT_EQ(view->Model()->rowCount(), 2);
    // The history, in contrast, gets an entry per device, with MAC and address, as neither can be
    // looked up afterwards.
    EXPECT_EQ(host.history, QStringList({"Group|Delete devices:0000000000A1/10.0.0.3",
                                         "Group|Delete devices:0000000000A3/10.0.0.2"}));
}

// The same command as in the test before, but with a group listed: only rows of DeviceToGroupTable
// go, and the four devices stay. What happens to a device's type depends on whether another group
// still holds it.
TEST_F(GroupViewTest, DeletingFromAGroupRemovesOnlyTheMembership)
{
    AddFourDevices();
    const int floor1 = AddGroup(QStringLiteral("Floor 1"), 1, {ids[0], ids[3]});
    AddGroup(QStringLiteral("Tower"), 2, {ids[3]});
    // A4 is in both groups and gets a type other than 0, so that a wrong reset to unmanaged would
    // be seen.
    host.db->Execute(QStringLiteral("UPDATE DeviceTable SET Type=3 WHERE DeviceID=?"), {ids[3]});
    auto view = MakeView();
    invtest::Modal modal;
    host.selection = {.kind = kNavGroup, .text = QStringLiteral("Floor 1"), .groupId = floor1};
    view->OnViewMessage(CopyData(kSelectedGroup, QStringLiteral("Floor 1")));
    // Row numbers of the group's listing: its two rows are A1 and A4, not the first two devices of
    // the table.
    invtest::SelectRows(*view, {0, 1});
    view->Commands().DeleteDevices();
    EXPECT_EQ(invtest::CountRows(*host.db, QStringLiteral("SELECT * FROM DeviceTable")), 4);
    EXPECT_EQ(invtest::CountRows(*host.db, QStringLiteral("SELECT * FROM DeviceToGroupTable WHERE GroupID=?"),
                                 {floor1}), 0);
    // In no group any more: unmanaged; still in another: stays managed.
    EXPECT_EQ(invtest::DeviceValue(*host.db, QStringLiteral("0000000000A1"), QStringLiteral("Type")).toInt(), 0);
    EXPECT_EQ(invtest::DeviceValue(*host.db, QStringLiteral("0000000000A4"), QStringLiteral("Type")).toInt(), 3);
    EXPECT_EQ(view->Model()->rowCount(), 4);   // then every device is listed
}

// Each refusal leaves exactly one message, and the list at the end checks their order too. No
// question about deleting appears among them, so the checks come before the question.
TEST_F(GroupViewTest, CommandsWithoutSelectionOrOnBusyRowsAreRefused)
{
    AddFourDevices();
    auto view = MakeView();
    invtest::Modal modal;
    view->OnViewMessage(Command(DeviceCmd::Delete));
    view->OnViewMessage(Command(DeviceCmd::Properties));
    view->OnViewMessage(Command(DeviceCmd::Telnet));
    // Only row 1 is busy with a set-IP request, yet the idle row 2 is not deleted either: one busy
    // row stops the command for the whole selection.
    view->Model()->Record(1).setIpPending = true;
    invtest::SelectRows(*view, {1, 2});
    view->OnViewMessage(Command(DeviceCmd::Delete));
    EXPECT_EQ(modal.messages, QStringList({Text(InventoryTextId::NoDeviceSelected),
                                           Text(InventoryTextId::NoDeviceSelected),
                                           Text(InventoryTextId::CannotConnect),
                                           Text(InventoryTextId::DevicesBusy)}));
    EXPECT_EQ(invtest::CountRows(*host.db, QStringLiteral("SELECT * FROM DeviceTable")), 4);
}

// Both marks work as switches on the type. Each step checks the record, the picture and, where it
// changes, the table, because the three are kept separately and must agree.
TEST_F(GroupViewTest, TypeMarksToggleAndRefuseOutsideRows)
{
    AddFourDevices();
    auto view = MakeView();
    invtest::Modal modal;
    invtest::SelectRows(*view, {0});   // managed
    view->OnViewMessage(Command(DeviceCmd::SignRogueAp));
    EXPECT_EQ(view->Model()->Record(0).type, 5);
    EXPECT_EQ(view->Model()->Row(0).smallPicture, SmallPicture::Rogue);
    EXPECT_EQ(invtest::DeviceValue(*host.db, QStringLiteral("0000000000A1"), QStringLiteral("Type")).toInt(), 5);
    // The second use takes the mark off and returns the device to managed, type 1.
    view->OnViewMessage(Command(DeviceCmd::SignRogueAp));
    EXPECT_EQ(view->Model()->Record(0).type, 1);
    EXPECT_EQ(view->Model()->Row(0).smallPicture, SmallPicture::Managed);

    view->Commands().ToggleTypeMark(0);
    EXPECT_EQ(view->Model()->Record(0).type, 3);
    EXPECT_EQ(view->Model()->Row(0).smallPicture, SmallPicture::Outside);
    EXPECT_EQ(invtest::DeviceValue(*host.db, QStringLiteral("0000000000A1"), QStringLiteral("Type")).toInt(), 3);

    // A row showing the outside picture refuses both marks.
    invtest::SelectRows(*view, {0, 1});
    // Row 0 lies inside the local subnets but shows the outside picture because of its type 3, and
    // the picture decides. The refusal covers the whole selection, with one message: row 1 keeps
    // its type 5.
    view->Commands().ToggleTypeMark(2);
    EXPECT_EQ(modal.messages, QStringList({Text(InventoryTextId::CannotConfigure)}));
    EXPECT_EQ(view->Model()->Record(1).type, 5);
}

// Covers both forms a stored password can have. A plain one is handed out as it stands, and
// setting a new one replaces it by the enciphered form, so old rows change over one by one.
TEST_F(GroupViewTest, PasswordsAreStoredEncipheredAndOldPlainRowsStillWork)
{
    InsertDevice(*host.db, {.mac = "0000000000D1", .ip = "10.0.0.1", .accessPassword = "oldplain"});
    InsertDevice(*host.db, {.mac = "0000000000D2", .ip = "10.0.0.2"});
    auto view = MakeView();
    EXPECT_EQ(view->RowAccess(0).accessPassword, QStringLiteral("oldplain"));

    // Takes the place of the user: it fills in the dialog and accepts it. The cast is unchecked
    // and relies on the password dialog being the only one this command opens.
    invtest::Modal modal([](QDialog *dialog) {
        // Nine characters, within the dialog's limit of twelve, so nothing is cut. The quote
        // checks that the value reaches the table unharmed.
        static_cast<CSetPasswordDlg *>(dialog)->SetFields(QStringLiteral("root"), QStringLiteral("s3cret'pw"));
        return int(QDialog::Accepted);
    });
    invtest::SelectRows(*view, {0, 1});
    view->OnViewMessage(Command(DeviceCmd::SetPassword));
    for (const char *mac : {"0000000000D1", "0000000000D2"}) {
        const QString stored = invtest::DeviceValue(*host.db, mac, QStringLiteral("AccessPassword")).toString();
        EXPECT_NE(stored, QStringLiteral("s3cret'pw"));
        // Compared after deciphering, not with a fixed cipher text, so the test needs to know only
        // the key table and not the stored form.
        EXPECT_EQ(DecryptString(stored, SuiteCipherKeyTable()), QStringLiteral("s3cret'pw"));
        EXPECT_EQ(invtest::DeviceValue(*host.db, mac, QStringLiteral("AccessName")).toString(), QStringLiteral("root"));
    }
    // The records in the list already hold the new access data in plain form, without a refill.
    EXPECT_EQ(view->RowAccess(1).accessName, QStringLiteral("root"));
    EXPECT_EQ(view->RowAccess(1).accessPassword, QStringLiteral("s3cret'pw"));
    // The entry names the devices by MAC but not the password. Its blanks are part of the expected
    // text.
    EXPECT_EQ(host.history, QStringList({"Configure|Set Password for  0000000000D1 0000000000D2 "}));

    // A refill deciphers what was stored.
    view->OnReloadList();
    EXPECT_EQ(view->RowAccess(0).accessPassword, QStringLiteral("s3cret'pw"));
}

TEST_F(GroupViewTest, TelnetAndWebOpenCheckedAddressesThroughTheDesktop)
{
    InsertDevice(*host.db, {.mac = "0000000000E1", .ip = "10.0.0.1"});
    // Not a dotted address: the text after the last number makes the check fail, so this row must
    // never become part of a URL.
    InsertDevice(*host.db, {.mac = "0000000000E2", .ip = "10.0.0.2; rm -rf ~"});
    auto view = MakeView();
    view->show();
    // Made before the commands run, so that the URLs come here and no browser or telnet program is
    // started.
    UrlRecorder desktop;
    invtest::Modal modal;
    invtest::SelectRows(*view, {0, 1});
    view->OnViewMessage(Command(DeviceCmd::Telnet));
    view->OnViewMessage(Command(DeviceCmd::WebManagement));
    // The bad row is reported and passed over; it does not keep the good one from opening. Hence
    // one URL and one message for each command.
    EXPECT_EQ(desktop.urls, QStringList({"telnet://10.0.0.1", "http://10.0.0.1"}));
    EXPECT_EQ(modal.messages, QStringList({Text(InventoryTextId::CannotConnect), Text(InventoryTextId::CannotConnect)}));
    EXPECT_EQ(host.history, QStringList({"Configure|Open telnet ", "Configure|Open web "}));

    // Telnet takes the report list's selection also while the pictures show.
    view->SetViewMode(0);
    desktop.urls.clear();
    // The picture list has no selection of its own here, so a command that asked the shown list
    // would open nothing.
    view->Commands().OpenTelnet();
    EXPECT_EQ(desktop.urls, QStringList({"telnet://10.0.0.1"}));
}

// A drag is first allowed or refused by the view, and the model then packs the ids of the devices.
// The two steps are checked one after the other, without a real mouse drag.
TEST_F(GroupViewTest, DragCarriesTheDeviceIdsAndRefusesOutsideRows)
{
    AddFourDevices();
    auto view = MakeView();
    invtest::Modal modal;
    invtest::SelectRows(*view, {0, 1});
    EXPECT_TRUE(view->OnBeginDrag());
    // This list can name several cells of the same row, whereas the data must hold each device
    // once.
    const QModelIndexList rows = view->ReportList()->selectionModel()->selectedIndexes();
    // mimeData() hands over a new object that the caller has to delete.
    std::unique_ptr<QMimeData> data(view->Model()->mimeData(rows));
    ASSERT_TRUE(data->hasFormat(QLatin1String(kDeviceIdsMimeType)));
    // Each id ends with a line feed, the last one too: ids 1 and 2 would give "1", line feed, "2",
    // line feed.
    EXPECT_EQ(data->data(QLatin1String(kDeviceIdsMimeType)),
              QByteArray::number(ids[0]) + '\n' + QByteArray::number(ids[1]) + '\n');
    EXPECT_EQ(view->Model()->supportedDragActions(), Qt::CopyAction);

    // 2 lies outside the local subnets, 3 is marked: both show picture 2.
    invtest::SelectRows(*view, {0, 2});
    // Row 0 alone could be dragged; together with an outside row the whole drag is refused.
    EXPECT_FALSE(view->OnBeginDrag());
    invtest::SelectRows(*view, {3});
    EXPECT_FALSE(view->OnBeginDrag());
    EXPECT_EQ(modal.messages, QStringList(2, Text(InventoryTextId::CannotConfigure)));
}

TEST_F(GroupViewTest, ContextMenuFollowsTheSelectionAndGuestsGetNothing)
{
    AddFourDevices();
    auto view = MakeView();
    invtest::SelectRows(*view, {1});   // rogue
    // The caller owns the menu, and a null pointer means that there is none to show.
    std::unique_ptr<QMenu> menu(view->BuildContextMenu());
    ASSERT_TRUE(menu);
    QHash<int, QAction *> actions;
    // A std::function, because the lambda has to call itself for the submenus.
    const std::function<void(QMenu *)> collect = [&](QMenu *m) {
        for (QAction *action : m->actions()) {
            if (action->menu())
                collect(action->menu());
            else if (!action->isSeparator())
                actions.insert(action->data().toInt(), action);
        }
    };
    collect(menu.get());
    // Counts different command ids, since the hash keeps one action per id; separators and submenu
    // titles are not included. Adding or removing a command in the menu changes this number.
    EXPECT_EQ(actions.size(), 21);
    // The check mark follows the type 5 and not the picture, which shows this device as inactive.
    EXPECT_TRUE(actions.value(DeviceCmd::SignRogueAp)->isChecked());
    EXPECT_TRUE(actions.value(DeviceCmd::Properties)->isEnabled());

    invtest::SelectRows(*view, {0, 1});
    menu.reset(view->BuildContextMenu());
    // The old menu has just been deleted along with its actions, so the pointers collected from it
    // must not be used any more.
    actions.clear();
    collect(menu.get());
    for (int single : {DeviceCmd::UpdateConfig, DeviceCmd::WebManagement, DeviceCmd::Properties})
        EXPECT_FALSE(actions.value(single)->isEnabled()) << single;
    // Only one of the two selected devices is marked, which is not enough for a check mark.
    EXPECT_FALSE(actions.value(DeviceCmd::SignRogueAp)->isChecked());

    // Lowered while the view exists: the level is asked for at each use, not remembered from the
    // construction.
    host.level = CGroupView::kGuestLevel;
    EXPECT_EQ(view->BuildContextMenu(), nullptr);
    invtest::Modal modal;
    // Rows are still selected, so for another user this would ask for confirmation. For a guest it
    // ends before any question or message.
    view->OnViewMessage(Command(DeviceCmd::Delete));
    view->OnViewMessage(Command(DeviceCmd::SignRogueAp));
    EXPECT_TRUE(modal.messages.isEmpty());
    EXPECT_EQ(view->Model()->Record(0).type, 1);
}

TEST_F(GroupViewTest, TheLastColumnReachesTheListsRightEdge)
{
    AddFourDevices();
    auto view = MakeView();
    QTableView *list = view->ReportList();
    EXPECT_TRUE(list->horizontalHeader()->stretchLastSection());
    for (int width : {1300, 1700}) {
        view->resize(width, 400);
        view->show();
        // Lets the pending resize and layout events run; before that the header would still have
        // its old sizes.
        QCoreApplication::processEvents();
        QHeaderView *header = list->horizontalHeader();
        const int last = DeviceColumn::Result;  // the retries column after it stays hidden
        // The left edge of the last visible column plus its width must give the width of the
        // viewport: no gap is left and nothing is cut off.
        EXPECT_EQ(header->sectionViewportPosition(last) + header->sectionSize(last), list->viewport()->width())
            << "at a width of " << width;
        EXPECT_EQ(list->columnWidth(DeviceColumn::Location), 160) << "the others keep their widths";
    }
}

// What a command writes into the Action and Result columns (a plug-in's
// batch through the view's device list) shows whole: the column widens to
// the text and keeps that width for a shorter one.
TEST_F(GroupViewTest, ACommandsTextWidensItsColumnToShowWhole)
{
    AddFourDevices();
    auto view = MakeView();
    QTableView *list = view->ReportList();
    view->resize(1300, 400);
    view->show();
    // The plug-ins see the view only through this interface, so the texts are written the same way
    // here. The name hides the fixture's host inside this test.
    DeviceListHost *host = view.get();
    const struct
    {
        int column;
        QString text;
    } writes[] = {{DeviceColumn::Action, QStringLiteral("Write Config:1")},
                  {DeviceColumn::Result, QStringLiteral("SNMP request timed out!")},
                  {DeviceColumn::Action, QStringLiteral("Reset")}};
    // The greatest width the Action column has had. Result is left out because, as the last
    // visible column, it is stretched by the window anyway.
    int widest = 0;
    for (const auto &write : writes) {
        host->SetItemText(1, write.column, write.text);
        QCoreApplication::processEvents();
        const QModelIndex index = view->Model()->index(1, write.column);
        // The size hint is the room the delegate needs for the text; a narrower column would
        // shorten it.
        EXPECT_GE(list->columnWidth(write.column), list->sizeHintForIndex(index).width()) << write.text.toStdString();
        if (write.column == DeviceColumn::Action)
            widest = std::max(widest, list->columnWidth(write.column));
    }
    EXPECT_GT(list->columnWidth(DeviceColumn::Action), 80) << "wider than it was made";
    EXPECT_EQ(list->columnWidth(DeviceColumn::Action), widest) << "a shorter text keeps the width";
    EXPECT_EQ(list->columnWidth(DeviceColumn::Location), 160) << "the others keep their widths";
    EXPECT_TRUE(list->isColumnHidden(DeviceColumn::Try));
    const QImage report = view->grab().toImage();
    EXPECT_TRUE(report.save(invtest::OutputFolder() + QStringLiteral("/inventory_report_commands.png")));
}

// Saves a picture of each kind of list for a person to look at; the only thing checked about their
// look is the background colour.
TEST_F(GroupViewTest, ScreenshotsOfTheReportAndThePictures)
{
    const QStringList models = {"TRV-9150", "TRV-6830", "TRX-4873", "TRV-4000"};
    // The index spreads the states over the rows: 3 and 8 are inactive, 7 is of type 5, 0, 3, 6
    // and 9 are managed, and 10 lies outside. Index 10 also shows why the MAC is put in upper
    // case: two hexadecimal digits give 0a, stored as 0A.
    for (int i = 0; i < 12; ++i) {
        InsertDevice(*host.db, {.model = models[i % 4], .mac = QStringLiteral("02004E5600%1").arg(i, 2, 16, QChar('0')).toUpper(),
                                .ip = QStringLiteral("192.168.1.%1").arg(10 + i),
                                .location = QStringLiteral("Building %1, floor %2").arg(i / 4 + 1).arg(i % 4),
                                .firmware = QStringLiteral("v2.10r00%1").arg(i),
                                .active = i % 5 == 3 ? 0 : 1, .type = i == 7 ? 5 : (i % 3 == 0 ? 1 : 0),
                                .outside = i == 10 ? 1 : 0});
    }
    auto view = MakeView();
    view->resize(1000, 420);
    view->show();
    // Gives row 2 a command text and a progress value, so that the picture also shows a row at
    // work.
    view->Model()->SetText(2, DeviceColumn::Action, QStringLiteral("Reset"));
    view->Model()->SetProgress(2, 40);
    const QImage report = view->grab().toImage();
    EXPECT_TRUE(report.save(invtest::OutputFolder() + QStringLiteral("/inventory_report.png")));
    view->SetViewMode(0);
    const QImage pictures = view->grab().toImage();
    EXPECT_TRUE(pictures.save(invtest::OutputFolder() + QStringLiteral("/inventory_pictures.png")));
    // The list background is the view's colour, not white.
    EXPECT_EQ(report.pixelColor(report.width() - 5, report.height() - 5), QColor(153, 202, 211));
}

#include "group_view_test.moc"
