// The list with a check box per row and one in its header, driven by mouse.
#include "common/controls/check_list_ctrl.h"
#include "controls_test_support.h"

#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

// Every test gets its own shown list of four rows and two columns, with "net" as the SSID in each
// row.
class CheckListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controlstest::App();
        list.InsertColumn(0, QStringLiteral("BSSID"), 140);
        list.InsertColumn(1, QStringLiteral("SSID"), 100);
        for (const char *bssid : {"00A0C9000001", "00A0C9000002", "00A0C9000003", "00A0C9000004"})
            list.AppendRow({QLatin1String(bssid), QStringLiteral("net")});
        list.resize(320, 200);
        list.show();
        // The clicks below depend on real geometry, so a window that never appears ends the test
        // here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    void ClickHeaderBox()
    {
        // Item views take mouse events on their viewport, so the click goes there and not to the
        // header itself.
        QTest::mouseClick(list.CheckHeader()->viewport(), Qt::LeftButton, {},
                          list.CheckHeader()->BoxRect().center());
    }
    // Clicks the check box of a row where the list draws it.
    void ClickRowBox(int row)
    {
        // Asks the style where the check box sits, given the row's rectangle and the features of a
        // cell with a box and text. This avoids fixed pixel positions that would differ between
        // styles.
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.rect = list.visualRect(list.model()->index(row, 0));
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.center());
    }
    QList<int> Ticked() const { return list.CheckedRows(); }

    CCheckListCtrl list;
};

TEST_F(CheckListTest, TheHeaderBoxTicksAndClearsEveryRow)
{
    ClickHeaderBox();
    EXPECT_EQ(Ticked(), (QList<int>{0, 1, 2, 3}));
    EXPECT_TRUE(list.CheckHeader()->IsChecked());
    ClickHeaderBox();
    EXPECT_TRUE(Ticked().isEmpty());
    EXPECT_FALSE(list.CheckHeader()->IsChecked());
}

TEST_F(CheckListTest, RowBoxesTickOneRowEachAndTheHeaderFollowsThem)
{
    QSignalSpy changed(&list, &CNotifyListCtrl::CheckboxChanged);
    ClickRowBox(2);
    EXPECT_EQ(Ticked(), (QList<int>{2}));
    // Asserted rather than expected, since first() on the next line needs a recorded signal.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().first().toInt(), 2);
    EXPECT_FALSE(list.CheckHeader()->IsChecked());
    // Row 2 is already ticked, so these three complete the set of four.
    for (int row : {0, 1, 3})
        ClickRowBox(row);
    EXPECT_TRUE(list.CheckHeader()->IsChecked()) << "every row ticked by hand";
    ClickRowBox(1);
    EXPECT_EQ(Ticked(), (QList<int>{0, 2, 3}));
    EXPECT_FALSE(list.CheckHeader()->IsChecked());
    // Dropping the one clear row leaves every row ticked.
    list.DeleteItem(1);
    // Rows 0, 2 and 3 were ticked; after the deletion they are rows 0 to 2, with no clear row
    // left.
    EXPECT_TRUE(list.CheckHeader()->IsChecked());
    // A new row comes clear.
    list.AppendRow({QStringLiteral("00A0C9000009")});
    EXPECT_FALSE(list.CheckHeader()->IsChecked());
    // Three rows remained, so the appended one has index 3.
    EXPECT_FALSE(list.GetCheckbox(3));
}

TEST_F(CheckListTest, AnEmptyListNeverShowsItsHeaderTicked)
{
    // Ticks all four rows first, so that the deletion has a ticked header to clear.
    ClickHeaderBox();
    list.DeleteAllItems();
    EXPECT_FALSE(list.CheckHeader()->IsChecked());
    ClickHeaderBox();
    EXPECT_FALSE(list.CheckHeader()->IsChecked());
    EXPECT_TRUE(Ticked().isEmpty());
}

TEST(NotifyListChecks, APlainListHasNoBoxesAndIgnoresTicks)
{
    controlstest::App();
    CNotifyListCtrl list;
    list.InsertColumn(0, QStringLiteral("ID"), 60);
    list.AppendRow({QStringLiteral("1")});
    list.SetCheckbox(0, true);
    EXPECT_FALSE(list.GetCheckbox(0));
    // An invalid check state is how a Qt model tells the view to draw no box.
    EXPECT_FALSE(list.model()->data(list.model()->index(0, 0), Qt::CheckStateRole).isValid());
}

} // namespace

namespace {

// A row filter over the rows held: the header box and the ticks act on the
// rows shown only, a row the filter hides loses its tick, and rows appended
// later follow the filter.
TEST_F(CheckListTest, ARowFilterShowsOneTextAndTheBoxesActOnTheRowsShown)
{
    // Rows 1 and 3 become "guest" while 0 and 2 stay "net", so shown and hidden rows alternate.
    list.SetItemText(1, 1, QStringLiteral("guest"));
    list.SetItemText(3, 1, QStringLiteral("guest"));
    ClickRowBox(0);
    list.SetRowFilter(1, QStringLiteral("guest"));
    EXPECT_EQ(list.ShownRowCount(), 2);
    EXPECT_TRUE(list.isRowHidden(0) && !list.isRowHidden(1) && list.isRowHidden(2) && !list.isRowHidden(3));
    EXPECT_FALSE(list.GetCheckbox(0)) << "a hidden row keeps no tick";
    ClickHeaderBox();
    // Ticked rows keep their numbers in the full list: 1 and 3, not 0 and 1 as counted among the
    // shown rows.
    EXPECT_EQ(Ticked(), (QList<int>{1, 3}));
    EXPECT_TRUE(list.CheckHeader()->IsChecked());
    // One new row on each side of the filter: row 4 is hidden and row 5 is shown.
    list.AppendRow({QStringLiteral("00A0C9000005"), QStringLiteral("net")});
    list.AppendRow({QStringLiteral("00A0C9000006"), QStringLiteral("guest")});
    EXPECT_TRUE(list.isRowHidden(4));
    EXPECT_FALSE(list.isRowHidden(5));
    EXPECT_FALSE(list.CheckHeader()->IsChecked()) << "a new row shown comes unticked";
    list.ClearRowFilter();
    EXPECT_EQ(list.ShownRowCount(), 6);
    EXPECT_FALSE(list.isRowHidden(0));
    // Clearing the filter keeps the ticks of rows 1 and 3 but doesn't bring back the one row 0
    // lost when it was hidden.
    EXPECT_EQ(Ticked(), (QList<int>{1, 3}));
}

} // namespace
