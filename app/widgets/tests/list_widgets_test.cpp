// The shared lists, the menu button and the docking bar, offscreen.

#include "app/core/tests/app_test_support.h"
#include "app/widgets/color_list_box.h"
#include "app/widgets/column_fit.h"
#include "app/widgets/list_ctrl_ex.h"
#include "app/widgets/menu_button.h"
#include "app/widgets/my_control_bar.h"
#include "app/widgets/tree_list_ctrl.h"
#include "app/widgets/tests/control_bar_probe.h"
#include "common/controls/check_list_ctrl.h"
#include "common/controls/list_columns.h"
#include "tests/support/layout_settle.h"
#include "tests/support/list_headers.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScrollBar>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class ListWidgetsTest : public ::testing::Test
{
protected:
    void SetUp() override { apptest::EnsureGuiApp(); }
};

// Rows 0, 1, 2 on the even, odd, even colour, beyond the last column too.
TEST_F(ListWidgetsTest, RowsAreStripedInTheirTwoColours)
{
    CListCtrlEx list;
    list.setHeaderLabels({QStringLiteral("A"), QStringLiteral("B")});
    list.setColumnWidth(0, 60);
    list.setColumnWidth(1, 60);
    list.resize(400, 200);
    for (int i = 0; i < 3; ++i)
        list.AddRow({QString(), QString()});
    list.setCurrentItem(nullptr);
    list.clearSelection();
    list.show();
    QCoreApplication::processEvents();
    const QImage image = list.viewport()->grab().toImage();
    for (int row = 0; row < 3; ++row) {
        const QRect rect = list.visualItemRect(list.topLevelItem(row));
        for (const int x : {30, 90, 300}) {
            EXPECT_EQ(image.pixelColor(x, rect.center().y()), CListCtrlEx::RowColor(row))
                << "row " << row << " x " << x;
        }
    }
    EXPECT_EQ(CListCtrlEx::RowColor(0), QColor(240, 247, 249));
    EXPECT_EQ(CListCtrlEx::RowColor(1), QColor(229, 232, 239));
}

// Values written by heading land under their heading after a drag.
TEST_F(ListWidgetsTest, TextByHeadingFollowsADraggedColumn)
{
    CListCtrlEx list;
    list.setHeaderLabels({QStringLiteral("Time"), QStringLiteral("SSID"), QStringLiteral("RSSI")});
    list.resize(400, 200);
    list.show();
    QHeaderView *header = list.header();
    ASSERT_TRUE(header->sectionsMovable());
    // Drag the RSSI heading onto the first one with the mouse.
    const QPoint from(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
    const QPoint to(5, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(header->viewport(), (from + to) / 2);
    QTest::mouseMove(header->viewport(), to);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, to);
    ASSERT_EQ(header->logicalIndex(0), 2) << "the drag did not move the column";

    const int row = list.AddEmptyRow();
    EXPECT_TRUE(list.SetTextUnderHeading(row, QStringLiteral("RSSI"), QStringLiteral("-60")));
    EXPECT_TRUE(list.SetTextUnderHeading(row, QStringLiteral("SSID"), QStringLiteral("lobby")));
    EXPECT_FALSE(list.SetTextUnderHeading(row, QStringLiteral("rssi"), QStringLiteral("x")));
    EXPECT_EQ(list.ItemText(row, header->logicalIndex(0)), QStringLiteral("-60"));
    EXPECT_EQ(list.TextUnderHeading(row, QStringLiteral("SSID")), QStringLiteral("lobby"));
    EXPECT_EQ(list.ItemText(row, 0), QString());
}

TEST_F(ListWidgetsTest, ColourListIsGreyWhileDisabled)
{
    CColorListBox box;
    box.AddString(QStringLiteral("error"), QColor(255, 0, 0));
    box.AddString(QStringLiteral("info"), QColor(64, 64, 64));
    // Lines arrive with the next turn of the event loop.
    ASSERT_TRUE(awtest::PumpUntil([&] { return box.GetCount() == 2; }, 5000));
    EXPECT_EQ(box.ShownColor(0), QColor(255, 0, 0));
    EXPECT_EQ(box.ShownColor(1), QColor(64, 64, 64));
    box.setEnabled(false);
    EXPECT_EQ(box.ShownColor(0), QColor(128, 128, 128));
    EXPECT_EQ(box.ShownColor(1), QColor(128, 128, 128));
    box.setEnabled(true);
    EXPECT_EQ(box.ShownColor(0), QColor(255, 0, 0));
}

class MenuButtonTest : public ListWidgetsTest
{
protected:
    void SetUp() override
    {
        ListWidgetsTest::SetUp();
        button = std::make_unique<CMenuButton>();
        for (const char *text : {"Export Text", "Export Excel", "Export PDF"})
            button->AddMenuItem(QLatin1String(text));
        button->resize(160, 28);
        button->show();
        button->setFocus();
    }
    // Once the menu is up: runs `act` on it.
    void WhenMenuShown(std::function<void(QMenu *)> act)
    {
        QTimer::singleShot(0, button.get(), [this, act] {
            QMenu *menu = button->Menu();
            if (menu->isVisible())
                act(menu);
            else
                WhenMenuShown(act);
        });
    }
    // Once the menu is up: clicks the entry `text`.
    void ChooseWhenShown(const QString &text)
    {
        WhenMenuShown([text](QMenu *menu) {
            for (QAction *action : menu->actions()) {
                if (action->text() == text)
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            }
        });
    }

    std::unique_ptr<CMenuButton> button;
};

TEST_F(MenuButtonTest, FirstChoiceIsTheCaption)
{
    EXPECT_EQ(button->text(), QStringLiteral("Export Text"));
    EXPECT_EQ(button->GetCurSel(), 0);
    EXPECT_TRUE(button->Menu()->actions()[0]->isChecked());
}

TEST_F(MenuButtonTest, ChoiceByMouseOnTheArrowPart)
{
    QSignalSpy clicks(button.get(), &CMenuButton::Clicked);
    ChooseWhenShown(QStringLiteral("Export PDF"));
    QTest::mouseClick(button.get(), Qt::LeftButton, {}, QPoint(button->width() - 5, button->height() / 2));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 2);
    EXPECT_EQ(button->text(), QStringLiteral("Export PDF"));
    EXPECT_EQ(button->GetCurSel(), 2);
    EXPECT_TRUE(button->Menu()->actions()[2]->isChecked());
    EXPECT_FALSE(button->Menu()->actions()[0]->isChecked());
    // The main part reports the current choice.
    QTest::mouseClick(button.get(), Qt::LeftButton, {}, QPoint(10, button->height() / 2));
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[1][0].toInt(), 2);
}

TEST_F(MenuButtonTest, AltDownOpensTheMenuAndSpaceClicks)
{
    QSignalSpy clicks(button.get(), &CMenuButton::Clicked);
    ChooseWhenShown(QStringLiteral("Export Excel"));
    QTest::keyClick(button.get(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(button->text(), QStringLiteral("Export Excel"));
    QTest::keyClick(button.get(), Qt::Key_Space);
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[1][0].toInt(), 1);
    // A dismissed menu leaves the choice.
    WhenMenuShown([](QMenu *menu) { menu->close(); });
    QTest::keyClick(button.get(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_EQ(button->GetCurSel(), 1);
}

// A message bar with `menu` (one item, "Clear All"), docked at the bottom
// of `frame`.
CMyControlBar *AddMessageBar(QMainWindow &frame, QMenu &menu)
{
    auto *bar = new CMyControlBar(QStringLiteral("MessageBox"), &frame);
    bar->EnableMessageList();
    menu.addAction(QStringLiteral("Clear All"));
    bar->SetContextMenu(&menu);
    frame.addDockWidget(Qt::BottomDockWidgetArea, bar);
    return bar;
}

// The frame's bars have no caption buttons: the caption holds the title
// alone, and the frame's action still hides and shows the bar. A right click
// on a caption opens the bar's own menu when it has one, else no menu at all
// (not the frame's list of bars and toolbars).
TEST_F(ListWidgetsTest, ControlBarsHaveNoCaptionButtonsAndOnlyTheirOwnMenu)
{
    QMainWindow frame;
    frame.setCentralWidget(new QWidget);
    frame.addToolBar(QStringLiteral("Toolbar"))->addAction(QStringLiteral("New"));
    auto *workspace = new CMyControlBar(QStringLiteral("WorkSpace"), &frame);
    workspace->CreateView(new QWidget);
    frame.addDockWidget(Qt::LeftDockWidgetArea, workspace);
    QMenu menu;
    CMyControlBar *messages = AddMessageBar(frame, menu);
    frame.resize(600, 400);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(AW_TEST_OUTPUT_DIR)));
    EXPECT_TRUE(frame.grab().save(QStringLiteral(AW_TEST_OUTPUT_DIR "/control_bars.png")));

    const struct
    {
        CMyControlBar *bar;
        QString menuItem;   // empty: no menu
    } cases[] = {{workspace, QString()}, {messages, QStringLiteral("Clear All")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bar->windowTitle().toStdString());
        EXPECT_EQ(bartest::CaptionButtons(c.bar), QStringList());
        EXPECT_GT(c.bar->titleBarWidget() ? c.bar->titleBarWidget()->height() : 0, 0);

        const bartest::OpenedMenu opened = bartest::RightClickCaption(c.bar);
        EXPECT_EQ(opened.opened, !c.menuItem.isEmpty());
        EXPECT_EQ(opened.firstItem, c.menuItem);

        QAction *toggle = c.bar->toggleViewAction();
        EXPECT_TRUE(toggle->isEnabled());
        toggle->trigger();
        EXPECT_TRUE(c.bar->isHidden());
        toggle->trigger();
        EXPECT_FALSE(c.bar->isHidden());
    }
}

// The message bar: lines in their colour, the menu on a right click, and
// never smaller than 32 pixels however far the user drags.
TEST_F(ListWidgetsTest, MessageBarMenuAndMinimumSize)
{
    QMainWindow frame;
    frame.setCentralWidget(new QWidget);
    QMenu menu;
    CMyControlBar *bar = AddMessageBar(frame, menu);
    frame.resize(600, 400);
    frame.show();
    bar->AddMessage(QStringLiteral("hello"), QColor(CMyControlBar::kErrorColor));
    ASSERT_TRUE(awtest::PumpUntil([&] { return bar->MessageList()->GetCount() == 1; }, 5000));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d hello$"))
                    .match(bar->MessageList()->GetText(0))
                    .hasMatch());
    EXPECT_EQ(bar->MessageList()->ShownColor(0), QColor(255, 0, 0));

    frame.resizeDocks({bar}, {1}, Qt::Vertical);
    QCoreApplication::processEvents();
    EXPECT_GE(bar->height(), CMyControlBar::kMinimumSize);
    EXPECT_GE(bar->MessageList()->height(), CMyControlBar::kMinimumSize);

    QListView *list = bar->MessageList();
    emit list->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(menu.isVisible());
    menu.close();

    // A double-click on the title floats the bar (Qt's dock layout).
    ASSERT_FALSE(bar->isFloating());
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 4));
    EXPECT_TRUE(bar->isFloating());
}

} // namespace

// The shared lists the program's dialogs and views and the plug-ins' pages
// build on, and a plain tree list given the same last column: the header
// spans the list at any width (the last column shown takes the room the
// others leave, past a hidden last column too); where the list is narrower
// than the columns were made, the last column narrows down to its heading's
// width, so the columns fit the list without a horizontal scroll bar; the
// others keep their widths however the columns were added. Pictures go to
// list_header_*.png.
TEST_F(ListWidgetsTest, TheSharedListsHeadersSpanTheList)
{
    struct ListCase
    {
        const char *name;
        std::function<QAbstractItemView *(const QList<int> &widths)> make;
    };
    const auto names = [](int column) { return QStringLiteral("Column %1").arg(column); };
    const ListCase cases[] = {
        {"report", [&](const QList<int> &widths) {
             auto *list = new CNotifyListCtrl;
             for (int c = 0; c < widths.size(); ++c)
                 list->InsertColumn(c, names(c), widths[c]);
             list->AppendRow({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
             return static_cast<QAbstractItemView *>(list);
         }},
        {"check", [&](const QList<int> &widths) {
             auto *list = new CCheckListCtrl;
             for (int c = 0; c < widths.size(); ++c)
                 list->InsertColumn(c, names(c), widths[c]);
             list->AppendRow({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
             return static_cast<QAbstractItemView *>(list);
         }},
        {"tree", [&](const QList<int> &widths) {
             auto *list = new CTreeListCtrl;
             for (int c = 0; c < widths.size(); ++c)
                 list->InsertColumn(names(c), widths[c]);
             list->InsertRootItem({QStringLiteral("a"), {QStringLiteral("b"), QStringLiteral("c")}, false, -1, {}});
             return static_cast<QAbstractItemView *>(list);
         }},
        {"plain", [&](const QList<int> &widths) {
             auto *list = new QTreeWidget;
             QStringList headings;
             for (int c = 0; c < widths.size(); ++c)
                 headings << names(c);
             list->setHeaderLabels(headings);
             for (int c = 0; c < widths.size(); ++c) {
                 list->setColumnWidth(c, widths[c]);
                 list->setColumnHidden(c, widths[c] == 0);
             }
             ListColumns::LetLastNarrow(list->header());
             new QTreeWidgetItem(list, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
             return static_cast<QAbstractItemView *>(list);
         }},
    };
    // The last column shown.
    const struct
    {
        const char *name;
        QList<int> widths;
        int last;
    } layouts[] = {{"three columns", {80, 70, 260}, 2}, {"last one hidden", {80, 270, 0}, 1}};
    for (const ListCase &c : cases) {
        for (const auto &layout : layouts) {
            SCOPED_TRACE(std::string(c.name) + ", " + layout.name);
            std::unique_ptr<QAbstractItemView> list(c.make(layout.widths));
            QHeaderView *header = awtest::ColumnHeader(list.get());
            ASSERT_NE(header, nullptr);
            const int heading = header->sectionSizeHint(layout.last);
            int others = 0;
            for (int column = 0; column < layout.last; ++column)
                others += layout.widths[column];
            // Wider than the columns were made, a few pixels narrower, so
            // narrow that the last column is down to its heading, and
            // narrower still.
            for (const int width : {640, 400, 300, 250, 150}) {
                list->resize(width, 160);
                list->show();
                ASSERT_TRUE(awtest::SettleLayouts(list.get()));
                int end = 0;
                EXPECT_FALSE(awtest::HeaderStopsShort(list.get(), &end))
                    << width << ": header ends at " << end << " of " << list->viewport()->width();
                EXPECT_GE(header->sectionSize(layout.last), heading) << width;
                for (int column = 0; column < layout.last; ++column)
                    EXPECT_EQ(header->sectionSize(column), layout.widths[column]) << width << ": the others keep theirs";
                // The columns fit wherever the others leave the heading room.
                const bool room = list->viewport()->width() >= others + heading;
                EXPECT_EQ(list->horizontalScrollBar()->isVisible(), !room)
                    << width << ": columns " << header->length() << " in " << list->viewport()->width();
                if (room) {
                    EXPECT_EQ(header->length(), list->viewport()->width()) << width;
                }
            }
            list->resize(420, 160);
            ASSERT_TRUE(awtest::SettleLayouts(list.get()));
            EXPECT_FALSE(awtest::HeaderStopsShort(list.get())) << "wide again";
            EXPECT_TRUE(list->grab().save(QDir(apptest::OutputFolder())
                                              .filePath(QStringLiteral("list_header_%1_%2.png")
                                                            .arg(QLatin1String(c.name), QString::number(layout.last)))));
        }
    }
}

// A list whose texts outgrow their columns: after the fill each column is
// as wide as its longest text and heading, a short column keeps the width
// it was given, and the last one reaches the view's edge.
TEST_F(ListWidgetsTest, FittedColumnsShowTheirTextsWhole)
{
    CListCtrlEx list;
    list.setHeaderLabels({QStringLiteral("MAC Address"), QStringLiteral("Band"), QStringLiteral("Index"),
                          QStringLiteral("Timestamp"), QStringLiteral("Message")});
    const int given[] = {60, 90, 70, 60, 80};
    for (int column = 0; column < 5; ++column)
        list.setColumnWidth(column, given[column]);
    list.resize(760, 200);
    list.show();
    CColumnFit::Attach(&list, list.header());
    list.AddRow({QStringLiteral("00:11:22:33:44:55"), QStringLiteral("g"), QStringLiteral("7"),
                 QStringLiteral("Tuesday, 15 December 2026 08:00:00"), QStringLiteral("short")});
    QCoreApplication::processEvents();
    QHeaderView *header = list.header();
    for (int column : {0, 3}) {
        EXPECT_GE(header->sectionSize(column), static_cast<const QAbstractItemView &>(list).sizeHintForColumn(column)) << column;
        EXPECT_GT(header->sectionSize(column), given[column]) << column;
    }
    EXPECT_EQ(header->sectionSize(1), 90);
    EXPECT_EQ(header->sectionSize(2), 70);
    EXPECT_GE(header->sectionPosition(4) + header->sectionSize(4), list.viewport()->width() - 1);
    EXPECT_TRUE(list.grab().save(QStringLiteral(AW_TEST_OUTPUT_DIR "/fitted_columns.png")));
}
