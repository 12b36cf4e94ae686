/*
 * Runs the whole application once with the groups area registered and follows a choice in the
 * navigation tree through the frame to the device management view. A prepared home, program
 * folder, options and database come first, because InitInstance reads them. The tree is then
 * driven directly, and a recording view put in place of the real one shows which messages arrive.
 */
#include "app/groups/groups_area.h"
#include "tests/moldwork_standin/moldwork_standin.h"

#include "../../core/tests/app_test_support.h"
#include "app/core/airwarden_app.h"
#include "app/core/view_registry.h"
#include "app/core/view_switcher.h"
#include "app/groups/left_tree_view.h"
#include "common/text_cipher.h"
#include "db/schema.h"
#include "group_test_support.h"

#include <QFile>
#include <QMimeData>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace groupstest;

namespace {

// The device management view as the frame makes it: it records what it is told.
class RecordingGroupView : public CViewBase
{
public:
    using CViewBase::CViewBase;
    qintptr OnViewMessage(const WindowMessage &message) override
    {
        // Keeps the number and the text of the copied data together, so choosing the group Floor
        // is recorded as "4005:Floor".
        if (message.message == WM_COPYDATA)
            selections << QStringLiteral("%1:%2").arg(message.copyData.dwData).arg(message.copyData.Text());
        // The comparison adds 1 for a refill message and 0 for another one.
        refills += message.message == WM_REFILL_DEVICE_LISTS;
        return 0;
    }
    QStringList selections;
    int refills = 0;
};

} // namespace

// The program with the groups area: the frame's workspace is the navigation
// tree, which reads the application's database, plug-ins and template library
// and reaches the frame's device management view.
TEST(GroupsAreaTest, TheProgramShowsTheNavigationTree)
{
    apptest::EnsureGuiApp();
    awtest::TempHome home;
    apptest::ProgramFolder program;
    apptest::UseFreeFtpPort();
    ASSERT_TRUE(QFile::copy(QStringLiteral(AW_TEST_MOLDWORK), program.FilePath(QStringLiteral("libmoldwork.so"))));
    // 25 kinds, one index without a kind.
    qputenv(kStandinKindCountVariable, "25");
    qputenv(kStandinMissingKindVariable, "3");
    apptest::WriteOption(QStringLiteral("Database"), QStringLiteral("LoginPassword"),
                         EncryptString(QStringLiteral("pw"), SuiteCipherKeyTable()));
    apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("EnableLog"), 1);
    apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUser"), QStringLiteral("admin"));
    int device = 0;
    int group = 0;
    {
        // The inner block ends this connection object before the application opens the same
        // embedded database; only the two IDs outlive it.
        CADODatabase db;
        db.Open(CADODatabase::EmbeddedConnectionText());
        EnsureEmbeddedSchema(db);
        device = AddDevice(db, {QStringLiteral("0011223344A1")});
        group = AddGroup(db, QStringLiteral("Floor"), 2);
    }

    RegisterCoreViews(CViewRegistry::Instance());
    // Registered under the name the frame asks for, so that CurrentView can be cast to the
    // recorder below. All registrations come before InitInstance, which creates the workspace.
    CViewRegistry::Instance().Register(QStringLiteral("CGroupView"),
                                       [](QWidget *parent) { return new RecordingGroupView(parent); });
    RegisterGroupsArea(CViewRegistry::Instance());
    Answers answers;
    CAirwardenApp app;
    ASSERT_TRUE(app.InitInstance()) << answers.messages.join(QLatin1Char('\n')).toStdString();
    auto *tree = qobject_cast<CLeftTreeView *>(app.MainFrame()->Workspace());
    ASSERT_NE(tree, nullptr);
    // 25 kinds less the one missing index leave 24 children.
    EXPECT_EQ(tree->NodeItem(CLeftTreeView::Node::Configuration)->childCount(), 24);
    QTreeWidgetItem *floor = tree->FindGroupItem(group);
    ASSERT_NE(floor, nullptr);

    tree->Tree()->setCurrentItem(floor);
    EXPECT_EQ(app.MainFrame()->CurrentViewName(), QStringLiteral("CGroupView"));
    auto *view = dynamic_cast<RecordingGroupView *>(app.MainFrame()->CurrentView());
    ASSERT_NE(view, nullptr);
    // The whole list is compared, so a second message for the same choice would fail here.
    EXPECT_EQ(view->selections, QStringList{QStringLiteral("4005:Floor")});

    // Called directly, without a drag, so the refill and the new link can be checked at once.
    tree->DropDevices(floor, {device});
    EXPECT_EQ(view->refills, 1);
    EXPECT_EQ(GroupDevices(*app.Database(), group), QList<int>{device});
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join(QLatin1Char('\n')).toStdString();
    SavePicture(app.MainFrame(), QStringLiteral("frame_with_tree"));
    app.ExitInstance();

    // The other tests of this program build their trees themselves.
    RegisterCoreViews(CViewRegistry::Instance());
}
