// The navigation bar: folders, items, clicks, removal after confirmation.

#include "plugins/shell/navigation_bar.h"
#include "plugins/shell/tests/shell_test_support.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Drives the navigation bar and the check for cut texts with real widgets. The first test fills
// two folders, clicks an entry with a simulated mouse press, reads the signal that follows and
// then removes entries by position. The second lays out five widgets, first with room and then
// squeezed, and compares the names the check reports. Both let the widgets be shown before they
// rely on their geometry.
TEST(NavigationBar, FoldersKeepTheirItemsInOrderAndAClickNamesTheItem)
{
    shelltest::App();
    CNavigationBar bar;
    bar.resize(120, 400);
    // The number returned stands for the folder in the later calls, and also finds its page
    // through widget().
    const int home = bar.AddFolder(QStringLiteral("Home"), 0);
    const int basic = bar.AddFolder(QStringLiteral("Basic"), 7);
    bar.AddItem(home, QStringLiteral("Information"), 0);
    bar.AddItem(basic, QStringLiteral("Wireless"), 0);
    bar.AddItem(basic, QStringLiteral("LAN"), 0);
    bar.show();
    EXPECT_EQ(bar.Items(basic), (QStringList{QStringLiteral("Wireless"), QStringLiteral("LAN")}));
    // The 7 given to AddFolder is the caller's own data and comes back unchanged; it is not the
    // folder's position.
    EXPECT_EQ(bar.FolderData(basic), 7);

    // The spy has to be connected before the click, as it records only signals sent after that.
    QSignalSpy clicked(&bar, &CNavigationBar::ItemClicked);
    bar.SelectFolder(basic);
    auto *list = qobject_cast<QListWidget *>(bar.widget(basic));
    ASSERT_NE(list, nullptr);
    // An item view takes its mouse events on the viewport, and visualItemRect is in the viewport's
    // coordinates. Item 1 is the second one, LAN.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), QStringLiteral("LAN"));

    EXPECT_TRUE(bar.RemoveItem(basic, 0));
    // One entry is left, so position 5 is out of range: the call returns false and leaves the list
    // alone.
    EXPECT_FALSE(bar.RemoveItem(basic, 5));
    EXPECT_EQ(bar.Items(basic), QStringList{QStringLiteral("LAN")});
}

} // namespace

namespace {

// The check the window tests run over every page: a label, a button's
// caption or a box's title narrower than its text is named; the same
// widgets with their room are not, nor is a wrapping label or one hidden.
TEST(CutTexts, NameTheTextsWithoutRoomAndOnlyThose)
{
    shelltest::App();
    QWidget root;
    auto *layout = new QVBoxLayout(&root);
    auto *label = new QLabel(QStringLiteral("Group Key Update Interval"), &root);
    label->setObjectName(QStringLiteral("interval"));
    auto *button = new QPushButton(QStringLiteral("Set as Neighborhood"), &root);
    button->setObjectName(QStringLiteral("neighbour"));
    auto *box = new QGroupBox(QStringLiteral("Secondary accounting server settings"), &root);
    box->setObjectName(QStringLiteral("accounting"));
    auto *wrapped = new QLabel(QStringLiteral("A long text that wraps onto lines of its own"), &root);
    wrapped->setWordWrap(true);
    auto *hidden = new QLabel(QStringLiteral("Hidden and long enough to be cut"), &root);
    for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(button), static_cast<QWidget *>(box),
                       static_cast<QWidget *>(wrapped), static_cast<QWidget *>(hidden)})
        layout->addWidget(w);
    root.show();
    hidden->hide();
    root.resize(600, 300);
    // Lets the layout apply the new size before the texts are measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(shelltest::CutTexts(&root), QStringList());

    // At 40 pixels none of the three named texts fits on its line.
    for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(button), static_cast<QWidget *>(box),
                       static_cast<QWidget *>(wrapped), static_cast<QWidget *>(hidden)})
        w->setFixedWidth(40);
    QCoreApplication::processEvents();
    QStringList named;
    // A report starts with the object's name, up to the first colon. The wrapping and the hidden
    // label were given no name, but a report on either would still add an entry and break the
    // comparison.
    for (const QString &cut : shelltest::CutTexts(&root))
        named << cut.section(u':', 0, 0);
    EXPECT_EQ(named, (QStringList{QStringLiteral("interval"), QStringLiteral("neighbour"),
                                  QStringLiteral("accounting")}));
}

} // namespace
