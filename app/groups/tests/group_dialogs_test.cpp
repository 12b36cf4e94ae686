/*
 * Drives the group dialogs and the tree list they use as a user would: each test fills a database,
 * opens a dialog on a fake host, finds its widgets by object name, clicks, and then compares the
 * lists, the stored rows and the host's log. An Answers object stands in for the user at message
 * boxes and nested dialogs and collects the message texts, so it must exist before the first click
 * that can raise one. Its messages add up over a whole test, and several checks rely on that.
 */
#include "app/groups/create_group_dlg.h"
#include "app/groups/device_pick_dlg.h"
#include "app/groups/group_export_dlg.h"

#include "../../core/tests/app_test_support.h"
#include "app/groups/group_store.h"
#include "app/widgets/tree_list_ctrl.h"
#include "group_test_support.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using namespace groupstest;

namespace {

// Flattens a list to "text:id" strings so that one comparison covers texts, user ids and order. An
// entry without user data would read as id 0, because an empty QVariant converts to 0.
QStringList Entries(const QListWidget *list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << QStringLiteral("%1:%2").arg(list->item(i)->text()).arg(list->item(i)->data(Qt::UserRole).toInt());
    return entries;
}

// Selects by exact text, so "bob" does not pick "bobby" as well. When nothing matches, the list is
// left without a selection and the next button click has nothing to act on.
void Choose(QListWidget *list, const QString &text)
{
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == text) {
            list->setCurrentRow(i);
            list->item(i)->setSelected(true);
        }
    }
}

// The search covers all descendants, so the widgets' object names are part of what these tests
// depend on. EXPECT is used because gtest's ASSERT macros only work in functions returning void; a
// missing child is reported by name and null is returned.
template <typename T>
T *Child(QWidget *parent, const char *name)
{
    T *child = parent->findChild<T *>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// gtest builds a new fixture for every test, so groups, log entries and triggers from one test
// never reach another. The host points into m_data, which is declared first and therefore
// destroyed after it.
class GroupDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt needs the application object before the first widget is constructed.
        apptest::EnsureGuiApp();
        host.db = &m_data.db;
        m_bob = AddUser(m_data.db, QStringLiteral("bob"));
        m_bobby = AddUser(m_data.db, QStringLiteral("bobby"));
    }

    EmbeddedDatabase m_data;
    FakeGroupsHost host;
    int m_bob = 0;
    int m_bobby = 0;
};

} // namespace

TEST_F(GroupDialogsTest, CreatingAGroupChecksItsNameInItsCategory)
{
    AddGroup(m_data.db, QStringLiteral("Lab"), 1);
    Answers answers;
    CCreateGroupDlg dialog(host);
    dialog.StartCreate(2, QStringLiteral("Building"), QStringLiteral("admin"));
    EXPECT_EQ(Entries(dialog.AvailableList()),
              (QStringList{QStringLiteral("bob:%1").arg(m_bob), QStringLiteral("bobby:%1").arg(m_bobby),
                           QStringLiteral("Everyone:0")}));
    // A new group starts out shared with everyone; this entry is one of the three members counted
    // after saving.
    EXPECT_EQ(Entries(dialog.SelectedList()), QStringList{QStringLiteral("Everyone:0")});
    EXPECT_FALSE(Child<QDateTimeEdit>(&dialog, "createDateEdit")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(&dialog, "nameEdit")->maxLength(), 40);
    EXPECT_EQ(Child<QLineEdit>(&dialog, "remarkEdit")->maxLength(), 50);

    // Three blanks are not an empty string, yet they are refused as one: the name is trimmed
    // before it is checked. The same dialog goes on being used below, so a refusal leaves it
    // usable.
    Child<QLineEdit>(&dialog, "nameEdit")->setText(QStringLiteral("   "));
    EXPECT_EQ(PressOk(&dialog), QDialog::Rejected);
    EXPECT_EQ(answers.messages, QStringList{QStringLiteral("Group Name is empty. Please input and try again")});

    // bobby first: bob is added too although "bobby" begins with "bob"; each once.
    Choose(dialog.AvailableList(), QStringLiteral("bobby"));
    Child<QPushButton>(&dialog, "addButton")->click();
    Choose(dialog.AvailableList(), QStringLiteral("bob"));
    Child<QPushButton>(&dialog, "addButton")->click();
    Child<QPushButton>(&dialog, "addButton")->click();
    // Entries stay in the order they were added, not in id or name order, and the second click on
    // bob changes nothing.
    EXPECT_EQ(Entries(dialog.SelectedList()),
              (QStringList{QStringLiteral("Everyone:0"), QStringLiteral("bobby:%1").arg(m_bobby),
                           QStringLiteral("bob:%1").arg(m_bob)}));

    // The name of a group in another category is free here.
    const QDateTime opened = QDateTime::currentDateTime().addSecs(-1);
    // The leading blank must not be stored: the lookup, GroupName and the log all expect plain
    // "Lab".
    Child<QLineEdit>(&dialog, "nameEdit")->setText(QStringLiteral(" Lab"));
    Child<QLineEdit>(&dialog, "remarkEdit")->setText(QStringLiteral("2nd floor"));
    ASSERT_EQ(PressOk(&dialog), QDialog::Accepted) << answers.messages.join(QLatin1Char('\n')).toStdString();
    const GroupRecord group = CGroupStore(m_data.db).FindGroup(QStringLiteral("Lab"), 2);
    EXPECT_EQ(group.groupId, dialog.GroupId());
    EXPECT_EQ(dialog.GroupName(), QStringLiteral("Lab"));
    EXPECT_EQ(group.description, QStringLiteral("2nd floor"));
    EXPECT_EQ(group.createBy, QStringLiteral("admin"));
    // The start time was taken one second early, which leaves room for a stored date without
    // fractions: opened at 10:00:05.700, a row dated 10:00:05 is still later than 10:00:04.700.
    EXPECT_GE(group.createDate, opened);
    EXPECT_TRUE(dialog.IsVisibleToUser());
    // Everyone from the start, plus bobby and bob.
    EXPECT_EQ(CGroupStore(m_data.db).Members(group.groupId).size(), 3);
    // A single entry: the refused blank name was not logged.
    EXPECT_EQ(host.log, QStringList{QStringLiteral("Group|Add Group:Building/Lab")});

    CCreateGroupDlg again(host);
    again.StartCreate(2, QStringLiteral("Building"), QStringLiteral("admin"));
    // "lab" collides with the "Lab" just saved in category 2, so names are compared without regard
    // to case.
    Child<QLineEdit>(&again, "nameEdit")->setText(QStringLiteral("lab"));
    EXPECT_EQ(PressOk(&again), QDialog::Rejected);
    // The earlier complaint about the empty name is still in the messages, so this one is counted
    // instead of comparing the whole list.
    EXPECT_EQ(answers.Count(QStringLiteral("This Group already exist. Please choise another  name!")), 1);
}

TEST_F(GroupDialogsTest, UpdatingAGroupReplacesItsRemarkAndMembers)
{
    const int group = AddGroup(m_data.db, QStringLiteral("Lab"), 1, {m_bob, kSharedUserId});
    // The signed-in user is set before the dialog is built, because whom the user may remove
    // depends on who he is.
    host.user = QStringLiteral("bob");
    host.level = 1;
    Answers answers;
    CCreateGroupDlg dialog(host);
    dialog.StartUpdate(group);
    // An update cannot rename the group; only the remark and the members are open to change.
    EXPECT_FALSE(Child<QLineEdit>(&dialog, "nameEdit")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(&dialog, "nameEdit")->text(), QStringLiteral("Lab"));
    EXPECT_EQ(Child<QLineEdit>(&dialog, "remarkEdit")->text(), QStringLiteral("remark of Lab"));
    EXPECT_EQ(Child<QLineEdit>(&dialog, "createByEdit")->text(), QStringLiteral("admin"));
    EXPECT_EQ(Child<QDateTimeEdit>(&dialog, "createDateEdit")->dateTime(), QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
    EXPECT_EQ(Entries(dialog.SelectedList()),
              (QStringList{QStringLiteral("bob:%1").arg(m_bob), QStringLiteral("Everyone:0")}));

    // Bob cannot take himself out; the shared entry goes.
    Choose(dialog.SelectedList(), QStringLiteral("bob"));
    Child<QPushButton>(&dialog, "removeButton")->click();
    Choose(dialog.SelectedList(), QStringLiteral("Everyone"));
    Child<QPushButton>(&dialog, "removeButton")->click();
    Choose(dialog.AvailableList(), QStringLiteral("bobby"));
    Child<QPushButton>(&dialog, "addButton")->click();
    Child<QLineEdit>(&dialog, "remarkEdit")->setText(QStringLiteral("moved"));
    ASSERT_EQ(PressOk(&dialog), QDialog::Accepted);
    // Everyone is gone by now, so the group stays visible to bob only through his own membership.
    EXPECT_TRUE(dialog.IsVisibleToUser());
    // Started with bob and Everyone: bob's removal has no effect, Everyone leaves and bobby joins,
    // which makes two.
    const QList<GroupMember> members = CGroupStore(m_data.db).Members(group);
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members.at(0).userId, m_bob);
    EXPECT_EQ(members.at(1).userId, m_bobby);
    EXPECT_EQ(CGroupStore(m_data.db).FindGroup(group).description, QStringLiteral("moved"));
    // Unlike the entry for a new group, this one carries no category name.
    EXPECT_EQ(host.log, QStringList{QStringLiteral("Group|Update Group:Lab")});
}

TEST_F(GroupDialogsTest, ADatabaseFailureClosesTheDialogWithoutAGroup)
{
    Answers answers;
    CCreateGroupDlg dialog(host);
    dialog.StartCreate(1, QStringLiteral("Region"), QStringLiteral("admin"));
    Child<QLineEdit>(&dialog, "nameEdit")->setText(QStringLiteral("Lab"));
    // Only inserts into the member table fail, so the group row itself can still be written first.
    // The preselected Everyone entry guarantees at least one member insert to set the trigger off.
    m_data.db.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON UserToGroupTable "
                                     "BEGIN SELECT RAISE(ABORT, 'members refused'); END"));
    EXPECT_EQ(PressOk(&dialog), QDialog::Rejected);
    // Fatal on a mismatch, because first() below needs a non-empty list.
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages.first().contains(QStringLiteral("members refused")));
    // The group row went with the members: one transaction.
    EXPECT_EQ(CountRows(m_data.db, QStringLiteral("SELECT * FROM GroupTable")), 0);
    EXPECT_TRUE(host.log.isEmpty());
}

TEST_F(GroupDialogsTest, TheExportNeedsAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("groups.xml"));
    // Plays the user in the file chooser: checks how it was set up, picks the path and accepts.
    // The missing-file message does not come through here, or the cast would give null and fail.
    Answers answers([&](QDialog *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        EXPECT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(chooser->defaultSuffix(), QStringLiteral("xml"));
        EXPECT_EQ(chooser->nameFilters(), QStringList{QStringLiteral("XML Files (*.xml)")});
        chooser->selectFile(path);
        return int(QDialog::Accepted);
    });
    CGroupExportDlg dialog;
    EXPECT_TRUE(dialog.ExportSystemGroups());
    EXPECT_TRUE(dialog.ExportCustomGroups());
    EXPECT_EQ(PressOk(&dialog), QDialog::Rejected);
    EXPECT_EQ(answers.messages, QStringList{QStringLiteral("Please select the export file")});
    Child<QPushButton>(&dialog, "browseButton")->click();
    EXPECT_EQ(dialog.Path(), path);
    // One kind of group is enough for the export to be accepted.
    Child<QCheckBox>(&dialog, "systemGroupCheck")->setChecked(false);
    EXPECT_EQ(PressOk(&dialog), QDialog::Accepted);
    EXPECT_FALSE(dialog.ExportSystemGroups());
    SavePicture(&dialog, QStringLiteral("group_export_dlg"));

    // This chooser is only built and inspected, never run.
    const auto open = CGroupExportDlg::MakeOpenChooser(nullptr);
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
}

TEST_F(GroupDialogsTest, ThePickerReturnsAddressesAndModels)
{
    DeviceRow a{QStringLiteral("0011223344A1")};
    DeviceRow b{QStringLiteral("0011223344B2")};
    b.ip = QStringLiteral("10.0.0.2");
    b.model = QStringLiteral("TRX-5720");
    DeviceRow c{QStringLiteral("0011223344C3")};
    c.ip = QStringLiteral("10.0.0.3");
    const int ia = AddDevice(m_data.db, a);
    const int ib = AddDevice(m_data.db, b);
    const int ic = AddDevice(m_data.db, c);
    // Device B is in both North and Annex, which sets up the duplicate; Other has only bobby as a
    // member, which later hides it from bob.
    AddGroup(m_data.db, QStringLiteral("North"), 1, {m_bob}, {ia, ib});
    AddGroup(m_data.db, QStringLiteral("Annex"), 1, {kSharedUserId}, {ib});
    AddGroup(m_data.db, QStringLiteral("Other"), 2, {m_bobby}, {ic});

    Answers answers;
    CDevicePickDlg flat(host);
    flat.SetMode(QStringLiteral("Select"));
    EXPECT_EQ(flat.windowTitle(), QStringLiteral("Select"));
    ASSERT_EQ(flat.DeviceList()->topLevelItemCount(), 3);
    // The rows are selected last first, yet the results come back in list order.
    flat.DeviceList()->topLevelItem(2)->setSelected(true);
    flat.DeviceList()->topLevelItem(1)->setSelected(true);
    Child<QPushButton>(&flat, "selectButton")->click();
    EXPECT_EQ(flat.IpAddresses(), (QStringList{QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.3")}));
    EXPECT_EQ(flat.ModelNames(), (QStringList{QStringLiteral("TRX-5720"), QStringLiteral("TRV-4610")}));

    // The tree: a ticked category ticks its groups and devices; B (in two
    // groups) comes once; a device ticked alone counts too.
    CDevicePickDlg tree(host);
    Child<QCheckBox>(&tree, "customGroupCheck")->setChecked(true);
    CTreeListCtrl *list = tree.GroupTreeList();
    ASSERT_EQ(list->GetRootCount(), 3);
    EXPECT_EQ(list->GetRootItem(0)->ChildCount(), 2);
    EXPECT_TRUE(list->GetRootItem(0)->Child(0)->IsCollapsed());
    list->SetCheck(list->GetRootItem(0), true);
    list->SetCheck(list->GetRootItem(1)->Child(0)->Child(0), true);
    Child<QPushButton>(&tree, "selectButton")->click();
    // Four device rows are ticked: A and B under North, B again under Annex, and C. That gives
    // three addresses.
    EXPECT_EQ(tree.IpAddresses(),
              (QStringList{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.3")}));
    // Models run parallel to the addresses, so TRV-4610 appears twice: devices are merged, model
    // names are not.
    EXPECT_EQ(tree.ModelNames(),
              (QStringList{QStringLiteral("TRV-4610"), QStringLiteral("TRX-5720"), QStringLiteral("TRV-4610")}));
    // The model is the row's main text; item texts are numbered from 0 after it, starting with the
    // MAC address, and the device id is at 4.
    const CTreeListItemInfo device = list->GetItemInfo(list->GetRootItem(1)->Child(0)->Child(0));
    EXPECT_EQ(device.text, QStringLiteral("TRV-4610"));
    EXPECT_EQ(device.GetItemText(0), QStringLiteral("0011223344C3"));
    EXPECT_EQ(device.GetItemText(3), QStringLiteral("ap"));
    EXPECT_EQ(device.GetItemText(4), QString::number(ic));
    CTreeListItem *firstGroup = list->GetRootItem(0)->Child(0);
    // Expanded first, because the devices of a collapsed group have no row to select. Only North
    // has a second device, so this relies on groups coming in the order they were added, not by
    // name.
    list->Expand(firstGroup, firstGroup->Row());
    list->SelectRow(firstGroup->Child(1)->Row());
    SavePicture(&tree, QStringLiteral("device_pick_dlg"));

    // Bob, a manager, sees his own and the shared groups.
    host.user = QStringLiteral("bob");
    host.level = 1;
    CDevicePickDlg managers(host);
    const CTreeListCtrl *own = managers.GroupTreeList();
    ASSERT_EQ(own->GetRootCount(), 3);
    // North is bob's own and Annex is shared. Other belongs to bobby alone, so the second category
    // stays in the tree without children.
    EXPECT_EQ(own->GetRootItem(0)->ChildCount(), 2);
    EXPECT_EQ(own->GetRootItem(1)->ChildCount(), 0);
    EXPECT_TRUE(answers.messages.isEmpty());
}

// Three devices of one model: the flat list shows which is which.
TEST_F(GroupDialogsTest, ThePickersListTellsDevicesOfOneModelApart)
{
    for (const char *mac : {"0011223344A1", "0011223344B2"}) {
        DeviceRow row{QLatin1String(mac)};
        // The last MAC digit becomes the last address digit: 0011223344B2 gets 10.0.0.2. The model
        // is left at its default and so is the same for both.
        row.ip = QStringLiteral("10.0.0.") + QLatin1String(mac).right(1);
        AddDevice(m_data.db, row);
    }
    Answers answers;
    CDevicePickDlg picker(host);
    picker.SetMode(QStringLiteral("Select"));
    const QTreeWidget *list = picker.DeviceList();
    ASSERT_EQ(list->columnCount(), 4);
    QStringList headings;
    for (int column = 0; column < list->columnCount(); ++column)
        headings << list->headerItem()->text(column);
    EXPECT_EQ(headings, (QStringList{QStringLiteral("Model Name"), QStringLiteral("MAC Address"),
                                     QStringLiteral("IP Address"), QStringLiteral("Netmask")}));
    // A fixed width makes the column check independent of the size hint, and the window must be
    // shown for the header to be laid out.
    picker.resize(680, 420);
    picker.show();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Each address column is on screen beside the model.
    for (int column = 1; column < 4; ++column) {
        EXPECT_FALSE(list->header()->isSectionHidden(column));
        EXPECT_GT(list->header()->sectionSize(column), 0);
        // The position is a column's left edge, so this proves that the column begins inside the
        // view, not that all of it fits.
        EXPECT_LT(list->header()->sectionViewportPosition(column), list->viewport()->width());
    }
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("0011223344B2"));
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("10.0.0.2"));
    SavePicture(&picker, QStringLiteral("device_pick_flat"));
    EXPECT_TRUE(answers.messages.isEmpty());
}

// Runs without the fixture, as the control needs no database, and therefore sets up the
// application itself.
TEST(TreeListCtrlTest, TickingARowTicksEveryDescendant)
{
    apptest::EnsureGuiApp();
    CTreeListCtrl list;
    list.SetHeaderLabels({QStringLiteral("Name"), QStringLiteral("MAC"), QStringLiteral("IP")});
    CTreeListItem *root = list.InsertRootItem({QStringLiteral("Region"), {}, false, -1, {}});
    CTreeListItem *group = list.InsertItem(root, {QStringLiteral("North"), {}, false, -1, {}}, true);
    CTreeListItem *hidden = list.InsertItem(group, {QStringLiteral("ap"), {QStringLiteral("mac"), QStringLiteral("ip")}, false, 1, {}}, false);
    EXPECT_TRUE(list.IsRootItem(root));
    EXPECT_FALSE(list.IsRootItem(group));
    EXPECT_TRUE(list.HasChildren(group));
    EXPECT_FALSE(list.HasChildren(hidden));
    EXPECT_TRUE(group->IsCollapsed());
    // Rows count as shown: the collapsed group's device has none.
    EXPECT_EQ(list.GetRowItem(0), root);
    EXPECT_EQ(list.GetRowItem(1), group);
    EXPECT_EQ(list.GetRowItem(2), nullptr);

    // The tick also reaches the device inside the collapsed group, although it has no row.
    list.SetCheck(root, true);
    EXPECT_TRUE(list.GetCheck(group));
    EXPECT_TRUE(list.GetCheck(hidden));
    // Clearing a tick works downwards too but never upwards: the device loses its tick while the
    // root keeps its own.
    list.SetCheck(group, false);
    EXPECT_FALSE(list.GetCheck(hidden));
    EXPECT_TRUE(list.GetCheck(root));
    const CTreeListItemInfo info = list.GetItemInfo(hidden);
    EXPECT_EQ(info.GetItemText(1), QStringLiteral("ip"));
    // An index past the last text gives an empty string, so callers need not know how many texts a
    // row has.
    EXPECT_EQ(info.GetItemText(5), QString());
    EXPECT_EQ(info.image, 1);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetRootCount(), 0);
    EXPECT_EQ(list.GetRowCount(), 0);
}

// Fills the dialog for a picture only. OK is never pressed, so no group is stored.
TEST_F(GroupDialogsTest, GroupDialogPicture)
{
    Answers answers;
    CCreateGroupDlg dialog(host);
    dialog.StartCreate(1, QStringLiteral("Region"), QStringLiteral("admin"));
    Child<QLineEdit>(&dialog, "nameEdit")->setText(QStringLiteral("North wing"));
    Child<QLineEdit>(&dialog, "remarkEdit")->setText(QStringLiteral("Access points of the north wing"));
    Choose(dialog.AvailableList(), QStringLiteral("bob"));
    Child<QPushButton>(&dialog, "addButton")->click();
    // expandedTo takes the larger value in each direction: a hint of 480 by 400 would give 520 by
    // 400.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(520, 380)));
    SavePicture(&dialog, QStringLiteral("create_group_dlg"));
}
