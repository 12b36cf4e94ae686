// The navigation bar: folders, items, clicks, removal after confirmation.

#include "plugins/shell/navigation_bar.h"
#include "plugins/shell/tests/shell_test_support.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(NavigationBar, FoldersKeepTheirItemsInOrderAndAClickNamesTheItem)
{
    shelltest::App();
    CNavigationBar bar;
    bar.resize(120, 400);
    const int home = bar.AddFolder(QStringLiteral("Home"), 0);
    const int basic = bar.AddFolder(QStringLiteral("Basic"), 7);
    bar.AddItem(home, QStringLiteral("Information"), 0);
    bar.AddItem(basic, QStringLiteral("Wireless"), 0);
    bar.AddItem(basic, QStringLiteral("LAN"), 0);
    bar.show();
    EXPECT_EQ(bar.Items(basic), (QStringList{QStringLiteral("Wireless"), QStringLiteral("LAN")}));
    EXPECT_EQ(bar.FolderData(basic), 7);

    QSignalSpy clicked(&bar, &CNavigationBar::ItemClicked);
    bar.SelectFolder(basic);
    auto *list = qobject_cast<QListWidget *>(bar.widget(basic));
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), QStringLiteral("LAN"));

    EXPECT_TRUE(bar.RemoveItem(basic, 0));
    EXPECT_FALSE(bar.RemoveItem(basic, 5));
    EXPECT_EQ(bar.Items(basic), QStringList{QStringLiteral("LAN")});
}

} // namespace
