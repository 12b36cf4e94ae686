/*
 * Tests the navigation tree against a real embedded database, with the host, the main frame and
 * the device view replaced by recorders. The fixture fills the database and the host before
 * MakeTree builds a tree from them. A test then chooses items, sends drags or runs commands, and
 * compares the tree's items, the rows in the database and what the recorders noted. Commands work
 * in two steps: ContextMenuFor remembers the clicked item and RunCommand acts on it. Drops are
 * partly handled after the event has returned, so those tests pump events before they look.
 */
#include "app/groups/left_tree_view.h"
#include "tests/moldwork_standin/moldwork_standin.h"

#include "../../core/tests/app_test_support.h"
#include "app/groups/create_group_dlg.h"
#include "app/groups/group_store.h"
#include "app/groups/template_kinds.h"
#include "group_test_support.h"
#include "platform/ado_recordset.h"

#include <QAction>
#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <dlfcn.h>

#include <gtest/gtest.h>

using namespace groupstest;
using Node = CLeftTreeView::Node;

namespace {

// Reads the labels of the direct children in display order. A null parent gives an empty list, the
// same as an item without children.
QStringList Texts(const QTreeWidgetItem *parent)
{
    QStringList texts;
    for (int i = 0; parent && i < parent->childCount(); ++i)
        texts << parent->child(i)->text(0);
    return texts;
}

// Flattens a menu into its command IDs in display order. A submenu is replaced by its own commands
// at the place where it stands, and separators are left out, so one list checks both the content
// and the order of a nested menu.
QList<int> CommandIds(const QMenu *menu)
{
    QList<int> ids;
    for (const QAction *action : menu->actions()) {
        if (action->menu())
            ids << CommandIds(action->menu());
        else if (!action->isSeparator())
            ids << action->data().toInt();
    }
    return ids;
}

// Searches depth first and returns the first action with the ID, or null when neither the menu nor
// a submenu has it. An action that opens a submenu is not compared itself.
QAction *FindAction(const QMenu *menu, int id)
{
    for (QAction *action : menu->actions()) {
        if (action->menu()) {
            // The result is returned only when it is not null; otherwise the search has to go on
            // with the actions after this submenu.
            if (QAction *inner = FindAction(action->menu(), id))
                return inner;
        } else if (action->data().toInt() == id && !action->isSeparator()) {
            // The separator test matters for ID 0, because an action without data also converts to
            // 0.
            return action;
        }
    }
    return nullptr;
}

// The label editor open now, if any (closed ones wait hidden for deletion).
QLineEdit *OpenEditor(QTreeWidget *tree)
{
    for (QLineEdit *editor : tree->findChildren<QLineEdit *>()) {
        // A widget counts as visible only when its parents are shown too, so this works on trees
        // from MakeTree, which calls show.
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// Writes the IDs in the form that a drag of devices carries, one decimal number per line: {3, 7}
// becomes "3\n7\n".
std::unique_ptr<QMimeData> DeviceMime(const QList<int> &ids)
{
    QByteArray lines;
    for (const int id : ids)
        lines += QByteArray::number(id) + '\n';
    auto data = std::make_unique<QMimeData>();
    data->setData(QLatin1String(kDeviceIdsMimeType), lines);
    return data;
}

// GoogleTest makes a new fixture object for each test, so changes to the database or the host do
// not reach the next one. The fixture's members outlive the trees, which are local to the test
// bodies and hold on to the host.
class LeftTreeViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        // The view and the frame recorder are created here and not with the fixture, so that the
        // application object exists first. The recorder also has to be there before a tree is
        // built, or a message sent while building would go unnoticed.
        m_deviceView = std::make_unique<RecordingDeviceView>();
        m_frame = std::make_unique<FrameRecorder>();
        host.db = &m_data.db;
        host.models = {QStringLiteral("TRV-4610"), QStringLiteral("TRX-5720")};
        host.kinds = {QStringLiteral("Template"), QStringLiteral("Kind 1")};
        host.deviceView = m_deviceView.get();
        CADODatabase &db = m_data.db;
        // Only the MAC address is given; the other columns take the defaults of DeviceRow, among
        // them type 0.
        m_a = AddDevice(db, {QStringLiteral("0011223344A1")});
        m_b = AddDevice(db, {QStringLiteral("0011223344B2")});
        m_c = AddDevice(db, {QStringLiteral("0011223344C3")});
        m_mia = AddUser(db, QStringLiteral("mia"));
        // The two groups named Floor differ in category, member and devices, so a lookup by name
        // alone would mix them up. Linking device A here also raises its type from 0 to 1, while B
        // and C stay at 0.
        m_floorRegion = AddGroup(db, QStringLiteral("Floor"), 1, {m_mia}, {m_a});
        m_floorBuilding = AddGroup(db, QStringLiteral("Floor"), 2, {kSharedUserId});
        AddGroup(db, QStringLiteral("Hidden"), 4, {kSharedUserId});
        for (const char *folder : {"Watch A", "Watch B"})
            db.Execute(QStringLiteral("INSERT INTO EventFolderTable (folderName) VALUES (?)"), {QLatin1String(folder)});
    }

    // Gives a tree that is filled, shown and fully expanded. Tests of the initial expansion build
    // the tree themselves, because expandAll would hide the state they look at.
    std::unique_ptr<CLeftTreeView> MakeTree()
    {
        auto tree = std::make_unique<CLeftTreeView>(host);
        tree->OnInitialUpdate();
        tree->resize(280, 640);
        tree->show();
        // Items under a collapsed parent have no rectangle on screen, and SendDrag needs one to
        // aim at.
        tree->Tree()->expandAll();
        return tree;
    }

    // Finds a category by its ID, which stays the same when the category is renamed. Returns null
    // if the tree does not show it.
    QTreeWidgetItem *Category(CLeftTreeView &tree, int id)
    {
        for (QTreeWidgetItem *category : tree.CategoryItems()) {
            if (CLeftTreeView::ItemData(category) == id)
                return category;
        }
        return nullptr;
    }

    // Sends one drag event to the middle of an item, as if the pointer were there. The item has to
    // be laid out and visible. The event goes to the viewport, because that is the widget in which
    // an item view receives drags, and sendEvent returns after it was handled, so the answers can
    // be read from the local event.
    void SendDrag(CLeftTreeView &tree, QTreeWidgetItem *item, const QMimeData *data, QEvent::Type type,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool *accepted = nullptr,
                  Qt::DropAction *action = nullptr)
    {
        QTreeWidget *widget = tree.Tree();
        const QPointF point = widget->visualItemRect(item).center();
        if (type == QEvent::Drop) {
            // A drop reaches the widget that took the drag in.
            SendDrag(tree, item, data, QEvent::DragEnter, modifiers);
            // Both actions are offered, so the choice between moving and copying is left to the
            // tree.
            QDropEvent event(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, modifiers);
            QApplication::sendEvent(widget->viewport(), &event);
            if (accepted)
                *accepted = event.isAccepted();
        } else {
            // One event class serves for entering and moving; the type passed last tells the tree
            // which of the two it is.
            QDragMoveEvent event(point.toPoint(), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, modifiers, type);
            QApplication::sendEvent(widget->viewport(), &event);
            if (accepted)
                *accepted = event.isAccepted();
            // The action is reported for entering and moving only; a drop leaves the caller's
            // variable as it was.
            if (action)
                *action = event.dropAction();
        }
    }

    EmbeddedDatabase m_data;
    FakeGroupsHost host;
    std::unique_ptr<RecordingDeviceView> m_deviceView;
    std::unique_ptr<FrameRecorder> m_frame;
    int m_a = 0;
    int m_b = 0;
    int m_c = 0;
    int m_mia = 0;
    int m_floorRegion = 0;
    int m_floorBuilding = 0;
};

} // namespace

TEST_F(LeftTreeViewTest, TheTreeNamesAreasModelsCategoriesGroupsAndFolders)
{
    const auto tree = MakeTree();
    QTreeWidgetItem *root = tree->NodeItem(Node::Root);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("All Space"));
    EXPECT_TRUE(root->font(0).bold());
    // Compares the whole list, so a missing, extra or reordered area fails as well as a wrong
    // label.
    EXPECT_EQ(Texts(root), (QStringList{QStringLiteral("General"), QStringLiteral("Group"),
                                        QStringLiteral("MultiConfiguration"), QStringLiteral("Fault Manage"),
                                        QStringLiteral("Tool"), QStringLiteral("Report")}));
    EXPECT_EQ(Texts(tree->NodeItem(Node::Group)), (QStringList{QStringLiteral("Model"), QStringLiteral("Region"),
                                                                QStringLiteral("Building"), QStringLiteral("Department")}));
    EXPECT_EQ(Texts(tree->NodeItem(Node::Model)), host.models);
    // A group of category 4 stands nowhere.
    EXPECT_EQ(Texts(Category(*tree, 1)), QStringList{QStringLiteral("Floor")});
    EXPECT_EQ(Texts(Category(*tree, 2)), QStringList{QStringLiteral("Floor")});
    EXPECT_TRUE(Texts(Category(*tree, 3)).isEmpty());
    // Both groups are labelled Floor, so the parent is checked through the group ID to prove that
    // each stands under its own category.
    EXPECT_EQ(tree->FindGroupItem(m_floorBuilding)->parent(), Category(*tree, 2));
    EXPECT_EQ(Texts(tree->NodeItem(Node::Configuration)), host.kinds);
    QTreeWidgetItem *fault = tree->NodeItem(Node::Fault);
    EXPECT_EQ(Texts(fault), (QStringList{QStringLiteral("StandardTrap"), QStringLiteral("System"),
                                         QStringLiteral("Threshold"), QStringLiteral("Private"),
                                         QStringLiteral("Watch A"), QStringLiteral("Watch B")}));
    // Child 4 is Watch A, the first event folder after the four fixed entries. A folder added
    // later carries the same value 1, so this is not a running number of the folder.
    EXPECT_EQ(CLeftTreeView::ItemData(fault->child(4)), 1);
    EXPECT_EQ(Texts(tree->NodeItem(Node::Tool)), (QStringList{QStringLiteral("Topology"), QStringLiteral("Floorcast")}));
    EXPECT_EQ(Texts(tree->NodeItem(Node::Report)),
              (QStringList{QStringLiteral("Association"), QStringLiteral("Security"), QStringLiteral("Utilization"),
                           QStringLiteral("Channel "), QStringLiteral("Rogue AP"), QStringLiteral("SysLog")}));
    // Built, the tree has told the frame nothing; General is the chosen item.
    EXPECT_TRUE(m_frame->selections.isEmpty());
    // General is current from the start although no selection was sent; the frame has to ask
    // through CurrentSelection to learn it.
    EXPECT_EQ(tree->CurrentSelection().kind, kNavGeneral);
}

TEST_F(LeftTreeViewTest, FreshTreeExpandsTheRootAndTheReports)
{
    // Built without MakeTree, whose expandAll would open the Group node too. The constructor alone
    // has to create the nodes, the expansion and the current item.
    CLeftTreeView tree(host);
    EXPECT_TRUE(tree.NodeItem(Node::Root)->isExpanded());
    EXPECT_TRUE(tree.NodeItem(Node::Report)->isExpanded());
    EXPECT_FALSE(tree.NodeItem(Node::Group)->isExpanded());
    EXPECT_EQ(tree.Tree()->currentItem(), tree.NodeItem(Node::General));
}

// The records the frame's view switch reads (kind/index/name/isCategory).
TEST_F(LeftTreeViewTest, EachKindOfItemSendsTheSelectionTheViewSwitchExpects)
{
    const auto tree = MakeTree();
    // Each row holds an item, the record expected for it and the two IDs that CurrentSelection
    // adds. The index depends on the kind of item: a category or group gives the category ID, so
    // Floor under Building is "1/2/Floor/0". Template kinds, fault entries, tools and reports give
    // their position, so Watch B as child 5 is "3/5". A model gives 0 wherever it stands and is
    // told apart by its name. -1 marks an ID that does not apply.
    const struct
    {
        const char *what;
        QTreeWidgetItem *item;
        const char *record;
        int groupId;
        int categoryId;
    } cases[] = {
        {"General", tree->NodeItem(Node::General), "0/-1/General/1", -1, -1},
        {"Group", tree->NodeItem(Node::Group), "1/-1/Group/1", -1, -1},
        {"Configuration", tree->NodeItem(Node::Configuration), "2/-1/MultiConfiguration/1", -1, -1},
        {"Fault", tree->NodeItem(Node::Fault), "3/-1/Fault Manage/1", -1, -1},
        {"Tool", tree->NodeItem(Node::Tool), "5/-1/Tool/1", -1, -1},
        {"Report", tree->NodeItem(Node::Report), "4/-1/Report/1", -1, -1},
        {"Model node", tree->NodeItem(Node::Model), "1/0/Model/0", -1, -1},
        {"model", tree->NodeItem(Node::Model)->child(1), "1/0/TRX-5720/0", -1, -1},
        {"category", Category(*tree, 2), "1/2/Building/0", -1, 2},
        {"group of Building", tree->FindGroupItem(m_floorBuilding), "1/2/Floor/0", m_floorBuilding, -1},
        {"group of Region", tree->FindGroupItem(m_floorRegion), "1/1/Floor/0", m_floorRegion, -1},
        {"template kind", tree->NodeItem(Node::Configuration)->child(1), "2/1/Kind 1/0", -1, -1},
        {"fault item", tree->NodeItem(Node::Fault)->child(1), "3/1/System/0", -1, -1},
        {"event folder", tree->NodeItem(Node::Fault)->child(5), "3/5/Watch B/0", -1, -1},
        {"second tool", tree->NodeItem(Node::Tool)->child(1), "5/1/Floorcast/0", -1, -1},
        {"first report", tree->NodeItem(Node::Report)->child(0), "4/0/Association/0", -1, -1},
        {"last report", tree->NodeItem(Node::Report)->child(5), "4/5/SysLog/0", -1, -1},
    };
    // A new tree already has General as its current item, and setting the current item again
    // signals no change. Starting from the root makes the first case a real change.
    tree->Tree()->setCurrentItem(tree->NodeItem(Node::Root));
    for (const auto &c : cases) {
        ASSERT_NE(c.item, nullptr) << c.what;
        const qsizetype before = m_frame->selections.size();
        tree->Tree()->setCurrentItem(c.item);
        // Stops the test if no message came, since last() below needs a list that is not empty.
        // Exactly one new record also rules out a message sent twice.
        ASSERT_EQ(m_frame->selections.size(), before + 1) << c.what;
        EXPECT_EQ(m_frame->selections.last(), QLatin1String(c.record)) << c.what;
        // The frame can learn the selection by message or by asking the tree, and both ways have
        // to give the same record.
        const WorkspaceSelection selection = tree->CurrentSelection();
        EXPECT_EQ(QStringLiteral("%1/%2/%3/%4")
                      .arg(selection.kind)
                      .arg(selection.index)
                      .arg(selection.text)
                      .arg(int(selection.isCategory)),
                  QLatin1String(c.record))
            << c.what;
        EXPECT_EQ(selection.groupId, c.groupId) << c.what;
        EXPECT_EQ(selection.categoryId, c.categoryId) << c.what;
    }
    // Choosing the chosen item again, or the root, tells the frame nothing.
    tree->Tree()->setCurrentItem(tree->Tree()->currentItem());
    tree->Tree()->setCurrentItem(tree->NodeItem(Node::Root));
    // The count is still that of the cases, one message each, so neither the repeated choice nor
    // the root added one.
    EXPECT_EQ(m_frame->selections.size(), qsizetype(std::size(cases)));
    // Kind -1 says that no area is chosen, which is how the root is reported.
    EXPECT_EQ(tree->CurrentSelection().kind, -1);
}

TEST_F(LeftTreeViewTest, TheFramesMenuMarksItsAreaWithoutBeingToldAgain)
{
    const auto tree = MakeTree();
    // The frame has switched already when it calls this, so the tree moves its mark silently. A
    // selection message here would send the frame's own choice back to it.
    tree->DropHighlightCategory(kNavFault);
    EXPECT_EQ(tree->Tree()->currentItem(), tree->NodeItem(Node::Fault));
    EXPECT_TRUE(m_frame->selections.isEmpty());
    EXPECT_TRUE(tree->CurrentSelection().isCategory);
    EXPECT_EQ(tree->CurrentSelection().kind, kNavFault);
}

TEST_F(LeftTreeViewTest, UsersSeeTheirOwnAndTheSharedGroupsOnce)
{
    // Mia belongs to this group twice, by her own entry and by the shared one, so it matches two
    // member rows but may be listed once only.
    AddGroup(m_data.db, QStringLiteral("Both"), 3, {m_mia, kSharedUserId});
    host.user = QStringLiteral("mia");
    host.level = 1;
    {
        // The user and level are set before the tree is built from them. The block removes this
        // tree before the next user's is made.
        CLeftTreeView tree(host);
        EXPECT_EQ(Texts(Category(tree, 1)), QStringList{QStringLiteral("Floor")});
        EXPECT_EQ(Texts(Category(tree, 2)), QStringList{QStringLiteral("Floor")});
        EXPECT_EQ(Texts(Category(tree, 3)), QStringList{QStringLiteral("Both")});
    }
    host.user = QStringLiteral("guest");
    host.level = 2;
    CLeftTreeView tree(host);
    EXPECT_TRUE(Texts(Category(tree, 1)).isEmpty());
    // The guest has no entry of their own, so just the shared group in Building remains; Floor in
    // Region belongs to Mia.
    EXPECT_EQ(Texts(Category(tree, 2)), QStringList{QStringLiteral("Floor")});
}

TEST_F(LeftTreeViewTest, RightClicksOpenTheMenuOfTheItem)
{
    const auto tree = MakeTree();
    // The call also notes the item as the right-clicked one, which RunCommand uses later, even
    // when the returned menu is thrown away.
    const auto category = tree->ContextMenuFor(Category(*tree, 1));
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(tree->RightClickedItem(), Category(*tree, 1));
    // Categories and groups have the same four commands in their menus, but enable opposite pairs:
    // create and rename for a category, update and delete for a group.
    EXPECT_TRUE(FindAction(category.get(), CLeftTreeView::CreateGroup)->isEnabled());
    EXPECT_TRUE(FindAction(category.get(), CLeftTreeView::Rename)->isEnabled());
    EXPECT_FALSE(FindAction(category.get(), CLeftTreeView::UpdateGroup)->isEnabled());
    EXPECT_FALSE(FindAction(category.get(), CLeftTreeView::DeleteGroup)->isEnabled());

    const auto group = tree->ContextMenuFor(tree->FindGroupItem(m_floorRegion));
    EXPECT_FALSE(FindAction(group.get(), CLeftTreeView::CreateGroup)->isEnabled());
    EXPECT_FALSE(FindAction(group.get(), CLeftTreeView::Rename)->isEnabled());
    EXPECT_TRUE(FindAction(group.get(), CLeftTreeView::UpdateGroup)->isEnabled());
    EXPECT_TRUE(FindAction(group.get(), CLeftTreeView::DeleteGroup)->isEnabled());

    // The area menus go to the frame, which passes them to its current view.
    const auto devices = tree->ContextMenuFor(tree->NodeItem(Node::Group));
    EXPECT_EQ(CommandIds(devices.get()),
              (QList<int>{32876, 32874, 32865, 32880, 32852, 32856, 32857, 32881, 32882, 32883, 32884, 32885, 32887,
                          32886, 32890, 32891, 32892, 32893, 32894, 32895, 32853, CLeftTreeView::ExportGroups,
                          CLeftTreeView::ImportGroups}));
    // Triggered without opening the menu. The ID has to arrive at the frame as a WM_COMMAND, which
    // the recorder adds to its list.
    FindAction(devices.get(), 32852)->trigger();
    const auto templates = tree->ContextMenuFor(tree->NodeItem(Node::Configuration));
    EXPECT_EQ(CommandIds(templates.get()), (QList<int>{400, 402}));
    FindAction(templates.get(), 402)->trigger();
    const auto events = tree->ContextMenuFor(tree->NodeItem(Node::Fault));
    EXPECT_EQ(CommandIds(events.get()), (QList<int>{503, 504, 505, 506, 507, 508, 500, 501, 502}));
    // The two triggered commands and nothing else: building the menus sends the frame no command.
    EXPECT_EQ(m_frame->commands, (QList<int>{32852, 402}));

    // Single models have no menu, and a click beside the items, passed as null, gives none either.
    EXPECT_EQ(tree->ContextMenuFor(tree->NodeItem(Node::Model)->child(0)), nullptr);
    EXPECT_EQ(tree->ContextMenuFor(nullptr), nullptr);
}

TEST_F(LeftTreeViewTest, AGuestChangesNothingButStillSwitchesViews)
{
    host.level = 2;
    const auto tree = MakeTree();
    // Level 2 gets no menu at all on these nodes, rather than one with disabled entries.
    for (const Node node : {Node::Group, Node::Configuration, Node::Fault})
        EXPECT_EQ(tree->ContextMenuFor(tree->NodeItem(node)), nullptr);
    EXPECT_EQ(tree->ContextMenuFor(Category(*tree, 2)), nullptr);
    // No renaming by key, no devices taken.
    EXPECT_FALSE(Category(*tree, 2)->flags() & Qt::ItemIsEditable);
    const auto mime = DeviceMime({m_c});
    // Starts with the value that would fail the check, so the refusal has to come from the event.
    bool accepted = true;
    SendDrag(*tree, tree->FindGroupItem(m_floorBuilding), mime.get(), QEvent::DragEnter, Qt::NoModifier, &accepted);
    EXPECT_FALSE(accepted);
    // Skips the drag and calls the drop itself, to show that the level is checked there as well
    // and not just when a drag enters.
    tree->DropDevices(tree->FindGroupItem(m_floorBuilding), {m_c});
    EXPECT_TRUE(GroupDevices(m_data.db, m_floorBuilding).isEmpty());
    tree->Tree()->setCurrentItem(tree->FindGroupItem(m_floorBuilding));
    // The full list has one entry, so the refused actions before it sent no selection.
    EXPECT_EQ(m_frame->selections, QStringList{QStringLiteral("1/2/Floor/0")});
}

TEST_F(LeftTreeViewTest, GroupsAreMadeChangedAndDeletedByTheirOwnId)
{
    const auto tree = MakeTree();
    // Answers each dialog that a command opens. A dialog of another type is rejected, so it cannot
    // hold up the test.
    Answers answers([](QDialog *dialog) {
        auto *group = qobject_cast<CCreateGroupDlg *>(dialog);
        if (!group)
            return int(QDialog::Rejected);
        // The name can be edited for a new group but not for an existing one, so the same handler
        // serves create and update. The leading spaces have to be trimmed: the group is looked up
        // as "Floor" below, and the name must count as taken in Building.
        if (group->findChild<QLineEdit *>(QStringLiteral("nameEdit"))->isEnabled())
            group->findChild<QLineEdit *>(QStringLiteral("nameEdit"))->setText(QStringLiteral("  Floor"));
        group->findChild<QLineEdit *>(QStringLiteral("remarkEdit"))->setText(QStringLiteral("changed"));
        return PressOk(group);
    });
    CGroupStore store(m_data.db);

    // "Floor" exists in Building already; in Department it is new.
    tree->ContextMenuFor(Category(*tree, 2));
    // Works on the category noted by the ContextMenuFor call just before. Without that call the
    // command would use whatever item was clicked last.
    tree->RunCommand(CLeftTreeView::CreateGroup);
    EXPECT_EQ(answers.Count(QStringLiteral("This Group already exist. Please choise another  name!")), 1);
    EXPECT_EQ(Texts(Category(*tree, 2)).size(), 1);
    tree->ContextMenuFor(Category(*tree, 3));
    tree->RunCommand(CLeftTreeView::CreateGroup);
    const GroupRecord made = store.FindGroup(QStringLiteral("Floor"), 3);
    // A search without a match gives the ID -1, so a valid ID shows that the group was stored.
    ASSERT_GE(made.groupId, 0);
    EXPECT_EQ(tree->FindGroupItem(made.groupId)->parent(), Category(*tree, 3));
    EXPECT_EQ(made.createBy, QStringLiteral("admin"));
    EXPECT_EQ(made.description, QStringLiteral("changed"));

    // Update the Building group: the Region group of the same name keeps its remark.
    tree->ContextMenuFor(tree->FindGroupItem(m_floorBuilding));
    tree->RunCommand(CLeftTreeView::UpdateGroup);
    EXPECT_EQ(store.FindGroup(m_floorBuilding).description, QStringLiteral("changed"));
    EXPECT_EQ(store.FindGroup(m_floorRegion).description, QStringLiteral("remark of Floor"));

    // Delete the Region group (answered No first): the others stay.
    answers.answer = QMessageBox::No;
    tree->ContextMenuFor(tree->FindGroupItem(m_floorRegion));
    tree->RunCommand(CLeftTreeView::DeleteGroup);
    EXPECT_NE(tree->FindGroupItem(m_floorRegion), nullptr);
    answers.answer = QMessageBox::Yes;
    tree->ContextMenuFor(tree->FindGroupItem(m_floorRegion));
    tree->RunCommand(CLeftTreeView::DeleteGroup);
    EXPECT_EQ(tree->FindGroupItem(m_floorRegion), nullptr);
    EXPECT_EQ(store.FindGroup(m_floorRegion).groupId, -1);
    EXPECT_NE(tree->FindGroupItem(m_floorBuilding), nullptr);
    EXPECT_EQ(store.FindGroup(m_floorBuilding).name, QStringLiteral("Floor"));
    // Device A was marked managed when the fixture linked it, 0 to 1. Region was its only group,
    // so deleting that group has to take the mark away again.
    EXPECT_EQ(DeviceType(m_data.db, m_a), 0);
    EXPECT_EQ(answers.Count(QStringLiteral("Are you sure you want to delete this group?")), 2);
    // Three entries for six commands' worth of clicks would be wrong to expect otherwise: the
    // creation refused for its name and the deletion answered No write nothing to the log.
    EXPECT_EQ(host.log, (QStringList{QStringLiteral("Group|Add Group:Department/Floor"),
                                     QStringLiteral("Group|Update Group:Floor"),
                                     QStringLiteral("Group|Delete Group:Region/Floor")}));
}

TEST_F(LeftTreeViewTest, TheDeviceViewsCreateGroupGoesWhereTheTreePoints)
{
    const auto tree = MakeTree();
    QStringList names = {QStringLiteral("Lobby"), QStringLiteral("Roof")};
    // Takes the next name for each dialog and rejects when none are left, so a dialog opened once
    // too often cannot take from an empty list.
    Answers answers([&](QDialog *dialog) {
        auto *group = qobject_cast<CCreateGroupDlg *>(dialog);
        if (!group || names.isEmpty())
            return int(QDialog::Rejected);
        group->findChild<QLineEdit *>(QStringLiteral("nameEdit"))->setText(names.takeFirst());
        return PressOk(group);
    });
    CGroupStore store(m_data.db);
    // Reached through the workspace interface, as another area reaches it.
    CWorkspaceViewBase &workspace = *tree;

    // The chosen group's category; the dialog names no creator.
    tree->Tree()->setCurrentItem(tree->FindGroupItem(m_floorBuilding));
    // There is no right click on this way, so the target is the current item: a group stands for
    // its category, here Building with ID 2.
    workspace.RunCommand(WorkspaceCmd::CreateGroup);
    const GroupRecord lobby = store.FindGroup(QStringLiteral("Lobby"), 2);
    ASSERT_GE(lobby.groupId, 0);
    // The category's context menu stores the user's name as creator, while this way leaves it
    // empty.
    EXPECT_EQ(lobby.createBy, QString());
    EXPECT_EQ(tree->FindGroupItem(lobby.groupId)->parent(), Category(*tree, 2));

    // Nothing chosen: the first category.
    tree->Tree()->setCurrentItem(nullptr);
    workspace.RunCommand(WorkspaceCmd::CreateGroup);
    // The first category is read from the tree instead of being written as a number, so the check
    // follows the order in which the tree shows them.
    const int first = CLeftTreeView::ItemData(tree->CategoryItems().constFirst());
    EXPECT_GE(store.FindGroup(QStringLiteral("Roof"), first).groupId, 0);
    // Both names were used, so each command opened its dialog once.
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(LeftTreeViewTest, AGroupDeletedMeanwhileStaysInTheTree)
{
    const auto tree = MakeTree();
    Answers answers;
    // Deleted through a separate store, of which the tree is not told, so its item still carries
    // an ID that the database no longer has.
    CGroupStore(m_data.db).DeleteGroup(m_floorRegion);
    tree->ContextMenuFor(tree->FindGroupItem(m_floorRegion));
    tree->RunCommand(CLeftTreeView::DeleteGroup);
    EXPECT_NE(tree->FindGroupItem(m_floorRegion), nullptr);
    // A deletion that finds no group leaves no log entry.
    EXPECT_TRUE(host.log.isEmpty());
}

TEST_F(LeftTreeViewTest, AManagerWhoLeavesAGroupLosesItsItem)
{
    host.user = QStringLiteral("mia");
    host.level = 1;
    const auto tree = MakeTree();
    // Mia takes the shared entry out of the new group's members: she cannot see it.
    Answers answers([](QDialog *dialog) {
        auto *group = qobject_cast<CCreateGroupDlg *>(dialog);
        if (group->findChild<QLineEdit *>(QStringLiteral("nameEdit"))->isEnabled())
            group->findChild<QLineEdit *>(QStringLiteral("nameEdit"))->setText(QStringLiteral("Private"));
        QListWidget *selected = group->SelectedList();
        // Empties the member list from the top. A click can be refused without changing the count,
        // so the loop ends when Mia is the last one left; otherwise it would try to remove her for
        // ever. With Mia as the sole member, one refused click is enough to reach the break.
        while (selected->count() > 0) {
            selected->setCurrentRow(0);
            group->findChild<QPushButton *>(QStringLiteral("removeButton"))->click();
            if (selected->count() == 1 && selected->item(0)->text() == QStringLiteral("mia"))
                break;
        }
        return PressOk(group);
    });
    tree->ContextMenuFor(Category(*tree, 3));
    tree->RunCommand(CLeftTreeView::CreateGroup);
    // The group is stored although no item appears: the tree shows what the user may see, not what
    // she has just created.
    EXPECT_GE(CGroupStore(m_data.db).FindGroup(QStringLiteral("Private"), 3).groupId, 0);
    EXPECT_TRUE(Texts(Category(*tree, 3)).isEmpty());

    // She cannot remove herself; removing the shared entry from a group she
    // sees only through it takes the group away at once.
    tree->ContextMenuFor(tree->FindGroupItem(m_floorBuilding));
    tree->RunCommand(CLeftTreeView::UpdateGroup);
    // The shared entry was her only link to this group, so the item goes with the update and needs
    // no Reload.
    EXPECT_EQ(tree->FindGroupItem(m_floorBuilding), nullptr);
    tree->ContextMenuFor(tree->FindGroupItem(m_floorRegion));
    tree->RunCommand(CLeftTreeView::UpdateGroup);
    EXPECT_NE(tree->FindGroupItem(m_floorRegion), nullptr);
    // Her own entry in the Region group survived the attempt to remove it, which is why that item
    // is still there.
    EXPECT_EQ(CGroupStore(m_data.db).Members(m_floorRegion).size(), 1);
}

TEST_F(LeftTreeViewTest, CategoriesAreRenamedInPlace)
{
    const auto tree = MakeTree();
    Answers answers;
    QTreeWidgetItem *department = Category(*tree, 3);
    // Renames Department the way a user does: pick the item, run the command, type into the editor
    // and press Return. ASSERT_NE ends just this lambda on failure, not the whole test.
    const auto rename = [&](const QString &text) {
        tree->ContextMenuFor(department);
        tree->RunCommand(CLeftTreeView::Rename);
        QLineEdit *editor = OpenEditor(tree->Tree());
        ASSERT_NE(editor, nullptr);
        // The editor itself limits a name to 50 characters while it is typed.
        EXPECT_EQ(editor->maxLength(), 50);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The name is taken or refused at once; the closed editor goes.
        awtest::DrainEvents();
    };
    rename(QStringLiteral("Building"));
    EXPECT_EQ(answers.Count(QStringLiteral("This Group already exist. Please choise another  name!")), 1);
    // The label has to be back at the old name, although the editor had already held the new one.
    EXPECT_EQ(department->text(0), QStringLiteral("Department"));
    // The editor opens again on the item.
    ASSERT_TRUE(awtest::PumpUntil([&] { return OpenEditor(tree->Tree()) != nullptr; }, 5000));
    // Escape gives up the reopened editor. It has to be gone before the next rename, or OpenEditor
    // could find the old one.
    QTest::keyClick(OpenEditor(tree->Tree()), Qt::Key_Escape);
    awtest::PumpUntil([&] { return OpenEditor(tree->Tree()) == nullptr; }, 5000);
    EXPECT_EQ(OpenEditor(tree->Tree()), nullptr);

    // An empty name gets a message of its own, different from the one for a name in use.
    rename(QString());
    EXPECT_EQ(answers.Count(QStringLiteral("Group Name can not be empty, the operation has been canceled.")), 1);
    EXPECT_EQ(department->text(0), QStringLiteral("Department"));

    rename(QStringLiteral("Abteilung \u00e4"));
    EXPECT_EQ(department->text(0), QStringLiteral("Abteilung \u00e4"));
    // The position counts from 0, so 2 is the third category, Department. Reading it from the
    // store shows that the name, including its umlaut, reached the database and not just the
    // label.
    EXPECT_EQ(CGroupStore(m_data.db).Categories().at(2).name, QStringLiteral("Abteilung \u00e4"));

    // Only categories take a new name.
    tree->ContextMenuFor(tree->FindGroupItem(m_floorRegion));
    tree->RunCommand(CLeftTreeView::Rename);
    // Run on a group, the command does nothing, because groups are changed through their dialog.
    EXPECT_EQ(OpenEditor(tree->Tree()), nullptr);
}

TEST_F(LeftTreeViewTest, DevicesDroppedOnAGroupJoinIt)
{
    const auto tree = MakeTree();
    Answers answers;
    QTreeWidgetItem *building = tree->FindGroupItem(m_floorBuilding);
    const auto mime = DeviceMime({m_a, m_b});

    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
    // Entering is sent first, as in a real drag, and has to be accepted before the moves that
    // follow.
    SendDrag(*tree, building, mime.get(), QEvent::DragEnter, Qt::NoModifier, &accepted, &action);
    EXPECT_TRUE(accepted);
    SendDrag(*tree, building, mime.get(), QEvent::DragMove, Qt::NoModifier, &accepted, &action);
    EXPECT_TRUE(accepted);
    // Without a key the drag is shown as a move, with Ctrl as a copy. The database does not follow
    // that difference: after a plain drop, A is in Building and still in Region.
    EXPECT_EQ(action, Qt::MoveAction);
    // While the pointer is over the group, the tree marks it as the target; the drop has to clear
    // the mark again.
    EXPECT_EQ(tree->DropTarget().data().toString(), QStringLiteral("Floor"));
    SendDrag(*tree, building, mime.get(), QEvent::DragMove, Qt::ControlModifier, &accepted, &action);
    EXPECT_EQ(action, Qt::CopyAction);
    SendDrag(*tree, building, mime.get(), QEvent::Drop, Qt::NoModifier, &accepted);
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(tree->DropTarget().isValid());
    // The devices are added after the drop event has returned, so events are pumped until the
    // refill arrives. Two devices bring one refill, not two.
    ASSERT_TRUE(awtest::PumpUntil([&] { return m_deviceView->refills == 1; }, 5000));
    EXPECT_EQ(GroupDevices(m_data.db, m_floorBuilding), (QList<int>{m_a, m_b}));
    EXPECT_EQ(GroupDevices(m_data.db, m_floorRegion), QList<int>{m_a});
    // B was in no group before, so its type goes from 0 to the managed bit.
    EXPECT_EQ(DeviceType(m_data.db, m_b), kManagedTypeBit);
    EXPECT_TRUE(answers.messages.isEmpty());

    // C joins; B is there already: the drop stops, and the list is not refilled.
    SendDrag(*tree, building, DeviceMime({m_c, m_b, 9999}).get(), QEvent::Drop);
    // The mime data was destroyed at the end of the drop statement, before the events are pumped
    // here. The tree therefore has to copy the IDs during the drop and cannot read the data later.
    awtest::PumpUntil([&] { return !answers.messages.isEmpty(); }, 5000);
    EXPECT_EQ(answers.messages, QStringList{QStringLiteral("This device already exists in this group, add failure!")});
    // The IDs are worked off in order: C is added, B is found to be a member and ends the run, and
    // 9999 is not tried. What was added before the stop stays.
    EXPECT_EQ(GroupDevices(m_data.db, m_floorBuilding), (QList<int>{m_a, m_b, m_c}));
    EXPECT_EQ(m_deviceView->refills, 1);
}

TEST_F(LeftTreeViewTest, OnlyAGroupTakesDevices)
{
    const auto tree = MakeTree();
    Answers answers;
    const auto mime = DeviceMime({m_c});
    const QString refusal = QStringLiteral("The target is not a customgroup. Operation is cancelled!");
    int drops = 0;
    // A category, the Model node, a single model and an area: the drop event reaches each of them,
    // but the devices are refused afterwards.
    for (QTreeWidgetItem *target : {Category(*tree, 2), tree->NodeItem(Node::Model),
                                    tree->NodeItem(Node::Model)->child(0), tree->NodeItem(Node::Report)}) {
        SendDrag(*tree, target, mime.get(), QEvent::Drop);
        // Each drop is worked off after the drag, with its refusal.
        ++drops;
        // Waits for this drop's message before sending the next one, so four targets have to give
        // exactly four refusals.
        awtest::PumpUntil([&] { return answers.Count(refusal) == drops; }, 5000);
    }
    EXPECT_EQ(answers.Count(refusal), 4);
    EXPECT_EQ(DeviceType(m_data.db, m_c), 0);
    EXPECT_EQ(m_deviceView->refills, 0);

    // Other data is not taken at all.
    QMimeData text;
    // Holds a valid device ID, but as plain text. The format decides, so even a group turns it
    // down when the drag enters.
    text.setText(QString::number(m_c));
    bool accepted = true;
    SendDrag(*tree, tree->FindGroupItem(m_floorRegion), &text, QEvent::DragEnter, Qt::NoModifier, &accepted);
    EXPECT_FALSE(accepted);
}

// The event view's watch lists join and leave the Fault node; a name like a
// kind folder's or a group's touches only event folders.
TEST_F(LeftTreeViewTest, WatchListsJoinAndLeaveTheEventBranch)
{
    const auto tree = MakeTree();
    QTreeWidgetItem *fault = tree->NodeItem(Node::Fault);
    // An apostrophe and a sign outside Latin-1 have to come through unchanged in the label.
    const QString odd = QStringLiteral("O'Brien ✓");
    m_frame->selections.clear();
    ASSERT_TRUE(tree->AddWatchListItem(odd));
    ASSERT_TRUE(tree->AddWatchListItem(QStringLiteral("Floor")));
    QStringList names;
    for (int i = 0; i < fault->childCount(); ++i)
        names << fault->child(i)->text(0);
    // New folders go to the end in the order they were added, after the two read from the
    // database.
    EXPECT_EQ(names, (QStringList{"StandardTrap", "System", "Threshold", "Private", "Watch A", "Watch B", odd, "Floor"}));
    EXPECT_EQ(CLeftTreeView::NodeOf(fault->child(6)), Node::EventFolder);
    EXPECT_EQ(CLeftTreeView::ItemData(fault->child(6)), 1);
    EXPECT_TRUE(m_frame->selections.isEmpty());

    // System is one of the fixed entries and not an event folder, so the name is not found and the
    // entry stays.
    EXPECT_FALSE(tree->RemoveWatchListItem(QStringLiteral("System")));
    EXPECT_TRUE(tree->RemoveWatchListItem(QStringLiteral("Floor")));
    EXPECT_TRUE(tree->RemoveWatchListItem(QStringLiteral("Watch A")));
    // The second removal finds nothing and says so with false.
    EXPECT_FALSE(tree->RemoveWatchListItem(QStringLiteral("Watch A")));
    // Four fixed entries and two folders at the start, two added and two removed, leave six.
    EXPECT_EQ(fault->childCount(), 6);
    // Watch B moved up from position 5 to 4 when Watch A went.
    EXPECT_EQ(fault->child(4)->text(0), QStringLiteral("Watch B"));
    // The folder Floor was removed by name, and the group of the same name has to be untouched.
    EXPECT_NE(tree->FindGroupItem(m_floorRegion), nullptr);
}

TEST_F(LeftTreeViewTest, TheMimeDataIsReadLineByLine)
{
    QMimeData data;
    data.setData(QLatin1String(kDeviceIdsMimeType), "12\n\n 7 \r\nx\n-3\n40");
    // Spaces and a carriage return around a number are ignored, so " 7 \r" gives 7. The blank
    // line, "x" and -3 are skipped without ending the reading, and 40 counts although no line
    // break follows it.
    EXPECT_EQ(CLeftTreeView::DeviceIdsFromMime(&data), (QList<int>{12, 7, 40}));
    EXPECT_TRUE(CLeftTreeView::DeviceIdsFromMime(nullptr).isEmpty());
}

TEST_F(LeftTreeViewTest, EveryTemplateKindIsListed)
{
    qputenv(kStandinKindCountVariable, "25");
    qputenv(kStandinMissingKindVariable, "3");
    void *library = dlopen(AW_TEST_MOLDWORK, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    host.kinds = TemplateKindNames(library);
    // 25 kinds, one index without a kind.
    ASSERT_EQ(host.kinds.size(), 24);
    EXPECT_EQ(host.kinds.first(), QStringLiteral("Template"));
    // The gap at index 3 is left out of the list, not filled with a made-up name.
    EXPECT_FALSE(host.kinds.contains(QStringLiteral("Template 3")));
    const auto tree = MakeTree();
    // MakeTree has already called this once. The second call must not append the kinds again,
    // which the comparison of the whole list would show.
    tree->OnInitialUpdate();
    EXPECT_EQ(Texts(tree->NodeItem(Node::Configuration)), host.kinds);
    // Without a library there are no kinds, and the call still returns normally.
    EXPECT_TRUE(TemplateKindNames(nullptr).isEmpty());
    dlclose(library);
}

TEST_F(LeftTreeViewTest, ReloadingKeepsTheChosenGroup)
{
    const auto tree = MakeTree();
    tree->Tree()->setCurrentItem(tree->FindGroupItem(m_floorBuilding));
    // Forgets the message of the choice above, so what is recorded from here on comes from Reload.
    m_frame->selections.clear();
    const int added = AddGroup(m_data.db, QStringLiteral("Annex"), 2);
    tree->Reload();
    // Annex stands after Floor, in the order of creation and not of the alphabet.
    EXPECT_EQ(Texts(Category(*tree, 2)), (QStringList{QStringLiteral("Floor"), QStringLiteral("Annex")}));
    // Reload puts the selection back on the same group ID, and since nothing changed for the
    // frame, it is not told.
    EXPECT_EQ(tree->CurrentSelection().groupId, m_floorBuilding);
    EXPECT_TRUE(Category(*tree, 2)->isExpanded());
    EXPECT_TRUE(m_frame->selections.isEmpty());
    EXPECT_NE(tree->FindGroupItem(added), nullptr);

    // The chosen group is gone: the group area is chosen, and the frame told.
    CGroupStore(m_data.db).DeleteGroup(m_floorBuilding);
    tree->Reload();
    EXPECT_EQ(tree->Tree()->currentItem(), tree->NodeItem(Node::Group));
    // This time the current view would show a group that no longer exists, so the change has to be
    // sent, and sent once.
    EXPECT_EQ(m_frame->selections, QStringList{QStringLiteral("1/-1/Group/1")});
}

TEST_F(LeftTreeViewTest, GroupsGoOutToAFileAndComeBack)
{
    const auto tree = MakeTree();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("normal.xml"));
    Answers answers([&](QDialog *dialog) {
        // The export and import dialogs differ: a file chooser gets the path selected, while a
        // dialog with a path field gets it typed in and its OK button pressed.
        if (auto *chooser = qobject_cast<QFileDialog *>(dialog)) {
            chooser->selectFile(path);
            return int(QDialog::Accepted);
        }
        dialog->findChild<QLineEdit *>(QStringLiteral("pathEdit"))->setText(path);
        return PressOk(dialog);
    });
    tree->ContextMenuFor(tree->NodeItem(Node::Group));
    tree->RunCommand(CLeftTreeView::ExportGroups);
    ASSERT_TRUE(QFile::exists(path)) << answers.messages.join(QLatin1Char('\n')).toStdString();
    // Exit code 0 means that xmllint read the file as well-formed XML. The tool has to be
    // installed, or the call returns a negative value.
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}), 0);

    CGroupStore store(m_data.db);
    // Both groups are removed so that whatever appears after the import has to come from the file.
    store.DeleteGroup(m_floorRegion);
    store.DeleteGroup(m_floorBuilding);
    tree->Reload();
    EXPECT_TRUE(Texts(Category(*tree, 1)).isEmpty());

    tree->RunCommand(CLeftTreeView::ImportGroups);
    // The question before the import is the one message so far, so the export was silent and the
    // import reported no error.
    EXPECT_EQ(answers.messages,
              QStringList{QStringLiteral("Are you sure replace the existed devices  and the existed custom group?")});
    EXPECT_EQ(Texts(Category(*tree, 1)), QStringList{QStringLiteral("Floor")});
    EXPECT_EQ(Texts(Category(*tree, 2)), QStringList{QStringLiteral("Floor")});
    // The old ID went with the deleted group, so the imported one is looked up by name and
    // category.
    const int region = store.FindGroup(QStringLiteral("Floor"), 1).groupId;
    EXPECT_EQ(GroupDevices(m_data.db, region), QList<int>{m_a});
    EXPECT_EQ(m_deviceView->refills, 1);

    // A broken file changes nothing and says why.
    QFile::resize(path, QFile(path).size() / 2);
    // The earlier question is dropped so that the next check sees the messages of the broken
    // import alone. There is one, the refusal: a file that cannot be read is turned down without
    // asking whether to replace the groups.
    answers.messages.clear();
    tree->RunCommand(CLeftTreeView::ImportGroups);
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages.first().contains(QStringLiteral("was not imported; nothing was changed")))
        << answers.messages.first().toStdString();
    EXPECT_EQ(m_deviceView->refills, 1);
}

// A database whose categories are gone takes no import, and says why.
TEST_F(LeftTreeViewTest, AnImportWithoutCategoriesChangesNothing)
{
    const auto tree = MakeTree();
    // Done after the tree was built, so the categories are still on screen while the table is
    // empty.
    m_data.db.Execute(QStringLiteral("DELETE FROM bigGroupTable"));
    QTemporaryDir dir;
    const QString path = awtest::WriteFile(
        dir, QStringLiteral("normal.xml"),
        "<Root><aCustomGroup><aLab><aMacAddress>0011223344B2</aMacAddress></aLab>"
        "<aNamed Flag=\"2\"><aMacAddress>0011223344C3</aMacAddress></aNamed></aCustomGroup></Root>");
    // Accepts whatever dialog comes, so an import that does not happen was not cancelled here.
    Answers answers([&](QDialog *dialog) {
        if (auto *chooser = qobject_cast<QFileDialog *>(dialog))
            chooser->selectFile(path);
        return int(QDialog::Accepted);
    });
    // Counted before the import and compared afterwards, which also covers groups the tree does
    // not show, such as Hidden.
    const int groups = CountRows(m_data.db, QStringLiteral("SELECT * FROM GroupTable"));
    tree->ContextMenuFor(tree->NodeItem(Node::Group));
    tree->RunCommand(CLeftTreeView::ImportGroups);
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages.first().contains(QStringLiteral("bigGroupTable"))) << answers.messages.first().toStdString();
    EXPECT_EQ(CountRows(m_data.db, QStringLiteral("SELECT * FROM GroupTable")), groups);
    // The one link is device A in Region from the fixture; neither MAC address in the file has
    // added another.
    EXPECT_EQ(CountRows(m_data.db, QStringLiteral("SELECT * FROM DeviceToGroupTable")), 1);
    EXPECT_EQ(m_deviceView->refills, 0);
}

TEST_F(LeftTreeViewTest, Picture)
{
    host.kinds = {QStringLiteral("Template")};
    const auto tree = MakeTree();
    // A group is chosen so that the picture shows a marked item; Report and Tool are folded
    // because MakeTree expanded them. Apart from the saving itself, nothing is checked.
    tree->Tree()->setCurrentItem(tree->FindGroupItem(m_floorBuilding));
    tree->NodeItem(Node::Report)->setExpanded(false);
    tree->NodeItem(Node::Tool)->setExpanded(false);
    SavePicture(tree.get(), QStringLiteral("left_tree_view"));
}
