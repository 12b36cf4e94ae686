// The tree list offscreen: rows, ticks, keys, mouse, in-place editing and
// drawing.

#include "app/core/tests/app_test_support.h"
#include "app/widgets/tree_list_ctrl.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row as "<level dots><text><box><tick>": the box "+" ticked, "-" not;
// "*" when the item itself is ticked. "..A1a-*" is a level-3 item whose row
// box is clear while the item is ticked.
QStringList Rows(const CTreeListCtrl &list)
{
    QStringList rows;
    for (int row = 0; row < list.GetRowCount(); ++row) {
        const CTreeListItem *item = list.GetRowItem(row);
        rows << QString(item->Level() - 1, QLatin1Char('.')) + item->Info().text
                    + (list.IsRowBoxChecked(item) ? QStringLiteral("+") : QStringLiteral("-"))
                    + (item->Info().checked ? QStringLiteral("*") : QString());
    }
    return rows;
}

// Every item, shown or not, that is ticked.
QStringList Ticked(const CTreeListCtrl &list)
{
    QStringList ticked;
    for (const CTreeListItem *item : list.AllItems()) {
        if (item->Info().checked)
            ticked << item->Info().text;
    }
    return ticked;
}

CTreeListItemInfo Info(const char *text, bool checked = false, QStringList columns = {})
{
    return {QString::fromLatin1(text), columns, checked, -1, {}};
}

// A control with hooks that can refuse, counting what they were asked.
class CHookedTreeList : public CTreeListCtrl
{
public:
    bool allow = true;
    QStringList calls;

protected:
    bool OnBeforeExpand(CTreeListItem *item, int) override { return Note("before expand ", item); }
    bool OnAfterExpand(CTreeListItem *item, int) override { return Note("after expand ", item); }
    bool OnBeforeCollapse(CTreeListItem *item) override { return Note("before collapse ", item); }
    bool OnAfterCollapse(CTreeListItem *item) override { return Note("after collapse ", item); }
    bool OnDeleteKey(CTreeListItem *item, int) override { return Note("delete ", item); }
    bool OnExpandAllKey(CTreeListItem *item, int) override { return Note("expand all ", item); }
    bool OnExpandKey(CTreeListItem *item, int) override { return Note("expand ", item); }
    bool OnCollapseKey(CTreeListItem *item, int) override { return Note("collapse ", item); }

private:
    bool Note(const char *what, const CTreeListItem *item)
    {
        calls << QString::fromLatin1(what) + item->Info().text;
        return allow || QByteArray(what).startsWith("after");
    }
};

class TreeListCtrlTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        list.InsertColumn(QStringLiteral("Name"), 160);
        list.InsertColumn(QStringLiteral("Value"), 90, Qt::AlignRight);
        list.InsertColumn(QStringLiteral("Note"), 90);
        list.SetCheckBoxes(true);
        list.resize(420, 260);
        Fill();
        list.show();
        list.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    }

    void Fill()
    {
        // A (A1 (A1a, A1b), A2), B (B1): filled as the owners fill it, every
        // parent collapsed.
        a = list.InsertRootItem(Info("A"));
        a1 = list.InsertItem(a, Info("A1"), false);
        a1a = list.InsertItem(a1, Info("A1a", false, {QStringLiteral("1")}), false);
        a1b = list.InsertItem(a1, Info("A1b"), false);
        a2 = list.InsertItem(a, Info("A2"), false);
        b = list.InsertRootItem(Info("B"));
        b1 = list.InsertItem(b, Info("B1"), false);
        QApplication::processEvents();
    }

    QPoint TextPoint(const CTreeListItem *item) const
    {
        return list.PartsOfRow(item->Row()).label.center();
    }
    void Click(QPoint point) { QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, point); }
    // As a window system delivers a double click: press, release, double
    // click, release.
    void DoubleClick(QPoint point)
    {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, QPointF(point), list.viewport()->mapToGlobal(QPointF(point)), Qt::LeftButton,
                              down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(list.viewport(), &event);
        }
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(&list, Qt::Key(key), modifiers);
    }

    struct GuiApp
    {
        GuiApp() { apptest::EnsureGuiApp(); }
    } gui;   // before the list
    CHookedTreeList list;
    CTreeListItem *a = nullptr, *a1 = nullptr, *a1a = nullptr, *a1b = nullptr, *a2 = nullptr, *b = nullptr,
                  *b1 = nullptr;
};

TEST_F(TreeListCtrlTest, FilledTreeShowsItsRootsCollapsed)
{
    EXPECT_EQ(Rows(list), (QStringList{"A-", "B-"}));
    EXPECT_TRUE(a->IsCollapsed());
    EXPECT_EQ(list.RowOfItem(a1), -1);
    EXPECT_EQ(list.GetRowItem(2), nullptr);
    EXPECT_EQ(list.GetRootItem(1), b);
    EXPECT_EQ(list.GetRootItem(2), nullptr);
    EXPECT_EQ(list.InsertItem(nullptr, Info("orphan")), nullptr);
    EXPECT_EQ(list.AllItems().size(), 7);
    EXPECT_EQ(list.Expand(a, 0), 2);
    EXPECT_EQ(Rows(list), (QStringList{"A-", ".A1-", ".A2-", "B-"}));
    EXPECT_TRUE(a1->IsCollapsed());   // children keep their own state
    EXPECT_EQ(list.RowOfItem(b), 3);
    // A visible child of a shown, expanded parent gets its row at once.
    CTreeListItem *a3 = list.InsertItem(a, Info("A3", true), true);
    EXPECT_EQ(a3->Row(), 3);
    EXPECT_EQ(Rows(list), (QStringList{"A-", ".A1-", ".A2-", ".A3+*", "B-"}));
}

// The edge cases of ticking, as a table: what is done, then the rows and the
// ticked items.
TEST_F(TreeListCtrlTest, TicksFollowClicksKeysAndExpansion)
{
    struct Case
    {
        const char *name;
        std::function<void(TreeListCtrlTest &)> act;
        QStringList rows;
        QStringList ticked;
    };
    const Case cases[] = {
        {"a ticked root shows a clear box; its ticked child shows a ticked one",
         [](TreeListCtrlTest &t) {
             CTreeListItem *root = t.list.InsertRootItem(Info("R", true));
             t.list.InsertItem(root, Info("R1", true), false);
             t.list.Expand(root, root->Row());
         },
         {"A-", "B-", "R-*", ".R1+*"}, {"R", "R1"}},
        {"the box of a root ticks every descendant, hidden ones too",
         [](TreeListCtrlTest &t) { t.Click(t.list.PartsOfRow(0).checkBox.center()); },
         {"A+*", "B-"}, {"A", "A1", "A1a", "A1b", "A2"}},
        {"a click on a root's text gives its descendants the root's clear box",
         [](TreeListCtrlTest &t) {
             t.list.SetCheck(t.a1, true);
             t.Click(t.TextPoint(t.a));
         },
         {"A-", "B-"}, {}},
        {"unticking one of two ticked children keeps the parent's box",
         [](TreeListCtrlTest &t) {
             t.list.SetCheck(t.a, true);
             t.list.Expand(t.a, 0);
             t.Click(t.list.PartsOfRow(t.a2->Row()).checkBox.center());
         },
         {"A+", ".A1+*", ".A2-", "B-"}, {"A1", "A1a", "A1b"}},
        {"unticking the last ticked child clears the parent's box",
         [](TreeListCtrlTest &t) {
             t.list.Expand(t.b, 1);
             t.Click(t.list.PartsOfRow(t.b1->Row()).checkBox.center());
             t.Click(t.list.PartsOfRow(t.b1->Row()).checkBox.center());
         },
         {"A-", "B-", ".B1-"}, {}},
        {"ticking a grandchild ticks the boxes of parent and grandparent",
         [](TreeListCtrlTest &t) {
             t.list.ExpandSubtree(t.a);
             t.Click(t.list.PartsOfRow(t.a1b->Row()).checkBox.center());
         },
         {"A+", ".A1+*", "..A1a-", "..A1b+*", ".A2-", "B-"}, {"A1", "A1b"}},
        {"Space ticks the selected row and its item alone",
         [](TreeListCtrlTest &t) {
             t.list.SelectRow(1);
             t.Key(Qt::Key_Space);
         },
         {"A-", "B+*"}, {"B"}},
        {"check children ticks every descendant of a survey-like root",
         [](TreeListCtrlTest &t) {
             t.list.Expand(t.a, 0);
             EXPECT_EQ(t.list.CheckChildren(t.a, 0), 2);
         },
         {"A-", ".A1+*", ".A2+*", "B-"}, {"A1", "A1a", "A1b", "A2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list.DeleteAllItems();
        Fill();
        c.act(*this);
        EXPECT_EQ(Rows(list), c.rows);
        EXPECT_EQ(Ticked(list), c.ticked);
    }
}

TEST_F(TreeListCtrlTest, KeysExpandCollapseAndDelete)
{
    list.SelectRow(0);
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(Rows(list), (QStringList{"A-", ".A1-", ".A2-", "B-"}));
    Key(Qt::Key_Asterisk);   // not the numpad key: nothing
    EXPECT_EQ(list.GetRowCount(), 4);
    Key(Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(Rows(list), (QStringList{"A-", ".A1-", "..A1a-", "..A1b-", ".A2-", "B-"}));
    Key(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(Rows(list), (QStringList{"A-", "B-"}));
    EXPECT_TRUE(a1->IsCollapsed());   // collapsing collapses the shown descendants
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(Rows(list), (QStringList{"A-", ".A1-", ".A2-", "B-"}));

    // Delete: the last row hands the selection to the row above, a middle
    // row to the row that moves up, row 0 to nobody.
    list.SelectRow(3);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Rows(list), (QStringList{"A-", ".A1-", ".A2-"}));
    EXPECT_EQ(list.GetFirstSelectedRow(), 2);
    list.SelectRow(1);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Rows(list), (QStringList{"A-", ".A2-"}));
    EXPECT_EQ(list.GetFirstSelectedRow(), 1);
    EXPECT_EQ(a->ChildCount(), 1);
    list.SelectRow(0);
    Key(Qt::Key_Delete);
    EXPECT_EQ(list.GetRowCount(), 0);
    EXPECT_EQ(list.GetRootCount(), 0);
    EXPECT_EQ(list.GetFirstSelectedRow(), -1);
    EXPECT_EQ(list.calls, (QStringList{"expand A", "expand all A", "collapse A", "expand A", "delete B", "delete A1",
                                       "delete A"}));
}

TEST_F(TreeListCtrlTest, RefusingHooksStopTheKeysAndTheExpandBox)
{
    list.allow = false;
    list.SelectRow(0);
    for (const int key : {Qt::Key_Plus, Qt::Key_Asterisk, Qt::Key_Delete})
        Key(key, Qt::KeypadModifier);
    Click(list.PartsOfRow(0).expandBox.center());
    EXPECT_EQ(Rows(list), (QStringList{"A-", "B-"}));
    EXPECT_EQ(list.calls, (QStringList{"expand A", "expand all A", "delete A", "before expand A"}));
    list.allow = true;
    list.calls.clear();
    Click(list.PartsOfRow(0).expandBox.center());
    Click(list.PartsOfRow(0).expandBox.center());
    EXPECT_EQ(list.calls, (QStringList{"before expand A", "after expand A", "before collapse A", "after collapse A"}));
}

TEST_F(TreeListCtrlTest, ExpandBoxAndDoubleClicks)
{
    // A click on the box expands without selecting the row.
    Click(list.PartsOfRow(0).expandBox.center());
    EXPECT_EQ(Rows(list), (QStringList{"A-", ".A1-", ".A2-", "B-"}));
    EXPECT_EQ(list.GetFirstSelectedRow(), -1);
    // A double click on the box acts twice: collapsed again.
    DoubleClick(list.PartsOfRow(1).expandBox.center());
    EXPECT_EQ(Rows(list), (QStringList{"A-", ".A1-", ".A2-", "B-"}));
    // A double click on a row's text opens or closes the row.
    DoubleClick(TextPoint(b));
    EXPECT_EQ(Rows(list), (QStringList{"A-", ".A1-", ".A2-", "B-", ".B1-"}));
    DoubleClick(TextPoint(a));
    EXPECT_EQ(Rows(list), (QStringList{"A-", "B-", ".B1-"}));
    // Below the last row a click leaves the selection as it was.
    Click(QPoint(50, list.viewport()->height() - 3));
    EXPECT_EQ(list.GetFirstSelectedRow(), 0);
}

TEST_F(TreeListCtrlTest, ArrowsMoveTheFocusColumnWithinTheColumns)
{
    list.SelectRow(0);
    const struct
    {
        int key;
        int column;
    } steps[] = {{Qt::Key_Left, 0}, {Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 2}, {Qt::Key_Left, 1}};
    for (const auto &step : steps) {
        Key(step.key);
        EXPECT_EQ(list.FocusColumn(), step.column);
    }
    EXPECT_EQ(list.GetFirstSelectedRow(), 0);   // the arrows do not move the row
    // A click sets the focus column to the clicked one.
    Click(QPoint(list.columnViewportPosition(2) + 10, TextPoint(b).y()));
    EXPECT_EQ(list.FocusColumn(), 2);
    EXPECT_EQ(list.GetFirstSelectedRow(), 1);
}

// The editor open now (closed ones may wait for their deletion).
QLineEdit *OpenEditor(const CTreeListCtrl &list)
{
    for (QLineEdit *edit : list.viewport()->findChildren<QLineEdit *>(QStringLiteral("inPlaceEdit"))) {
        if (edit->isVisible())
            return edit;
    }
    return nullptr;
}

// Enter edits the focus cell: Enter and leaving store, Esc keeps the old text.
TEST_F(TreeListCtrlTest, InPlaceEditStoresOrCancels)
{
    list.ExpandSubtree(a);
    const int row = a1a->Row();
    struct Case
    {
        int column;
        const char *typed;
        int endKey;   // 0: the editor loses the focus
        const char *column0;
        const char *column1;
    };
    const Case cases[] = {
        {1, "42", Qt::Key_Return, "A1a", "42"},
        {1, "77", Qt::Key_Escape, "A1a", "42"},
        {0, "Lobby", 0, "Lobby", "42"},
        {0, "Hall", Qt::Key_Escape, "Lobby", "42"},
        {2, "far", Qt::Key_Enter, "Lobby", "42"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        list.setFocus();
        list.SelectRow(row);
        while (list.FocusColumn() > c.column)
            Key(Qt::Key_Left);
        while (list.FocusColumn() < c.column)
            Key(Qt::Key_Right);
        Key(Qt::Key_Return);
        QLineEdit *editor = OpenEditor(list);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->cursorPosition(), 0);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        if (c.endKey)
            QTest::keyClick(editor, Qt::Key(c.endKey));
        else
            list.setFocus();   // a click elsewhere
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(a1a->Info().text, QLatin1String(c.column0));
        EXPECT_EQ(a1a->Info().GetItemText(0), QLatin1String(c.column1));
        EXPECT_EQ(list.model()->index(row, 0).data().toString(), QLatin1String(c.column0));
    }
    EXPECT_EQ(a1a->Info().GetItemText(1), QStringLiteral("far"));

    // A long text widens the editor up to the list's edge, not past it (in
    // a middle column: the last one reaches the list's edge already).
    list.SelectRow(row);
    while (list.FocusColumn() > 1)
        Key(Qt::Key_Left);
    ASSERT_EQ(list.FocusColumn(), 1);
    Key(Qt::Key_Return);
    QLineEdit *editor = OpenEditor(list);
    ASSERT_NE(editor, nullptr);
    const int cellWidth = editor->width();
    QTest::keyClicks(editor, QStringLiteral("a rather long note"));
    EXPECT_GT(editor->width(), cellWidth);
    QTest::keyClicks(editor, QString(60, QLatin1Char('w')));
    EXPECT_EQ(editor->geometry().right(), list.viewport()->width() - 1);
    QTest::keyClick(editor, Qt::Key_Escape);
}

TEST(TreeListShortenTest, TextsTooWideEndInDots)
{
    apptest::EnsureGuiApp();
    const QFontMetrics metrics(QApplication::font());
    const int wide = metrics.horizontalAdvance(QStringLiteral("Conference room"));
    const struct
    {
        const char *text;
        int width;
        int margin;
        bool shortened;
    } cases[] = {
        {"", 1, 12, false},
        {"Conference room", wide + 13, 12, false},
        {"Conference room", wide + 12, 12, true},   // extent + margin must stay below the width
        {"Conference room", wide / 2, 4, true},
        {"Conference room", 1, 4, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        const QString text = QString::fromLatin1(c.text);
        const QString shown = CTreeListCtrl::ShortenText(text, c.width, c.margin, metrics);
        if (!c.shortened) {
            EXPECT_EQ(shown, text);
            continue;
        }
        ASSERT_TRUE(shown.endsWith(QStringLiteral("...")));
        const QString kept = shown.chopped(3);
        EXPECT_TRUE(text.startsWith(kept));
        EXPECT_GE(kept.size(), 1);
        // As much as fits, and not one character more.
        if (kept.size() > 1) {
            EXPECT_LT(metrics.horizontalAdvance(shown) + c.margin, c.width);
        }
        if (kept.size() < text.size() - 1) {
            EXPECT_GE(metrics.horizontalAdvance(text.left(kept.size() + 1) + QStringLiteral("...")) + c.margin,
                      c.width);
        }
    }
}

// Dark pixels of a cell's text, as the leftmost and rightmost column.
std::pair<int, int> InkSpan(const QImage &image, const QRect &cell)
{
    int left = -1, right = -1;
    for (int x = cell.left() + 1; x < cell.right() - 1; ++x) {
        for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y) {
            if (qGray(image.pixel(x, y)) < 100) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    }
    return {left, right};
}

// A right-aligned column keeps a short text right and draws a shortened one
// from the left; an item whose picture lies right of column 0 gets no lines.
TEST_F(TreeListCtrlTest, DrawingAlignsShortTextsAndDotsLongOnes)
{
    list.setColumnWidth(0, 100);
    CTreeListItem *deep = list.InsertItem(b1, Info("Deep"), true);
    CTreeListItem *beyond = nullptr;   // level 7: its picture would start right of column 0
    for (int i = 0; i < 5; ++i) {
        beyond = deep;
        deep = list.InsertItem(deep, Info("Deeper"), false);
    }
    list.ExpandSubtree(b);
    CTreeListItem *shortRow = list.InsertRootItem(Info("S", false, {QStringLiteral("7")}));
    CTreeListItem *longRow =
        list.InsertRootItem(Info("L", false, {QStringLiteral("A value far too wide for its cell")}));
    list.clearSelection();
    QApplication::processEvents();
    const QImage image = list.viewport()->grab().toImage();
    const auto cell = [&](const CTreeListItem *item) {
        return list.visualRect(list.model()->index(item->Row(), 1));
    };
    const auto [shortLeft, shortRight] = InkSpan(image, cell(shortRow));
    EXPECT_GT(shortLeft, cell(shortRow).center().x());
    EXPECT_LE(shortRight, cell(shortRow).right() - 6);
    const auto [longLeft, longRight] = InkSpan(image, cell(longRow));
    EXPECT_LE(longLeft, cell(longRow).left() + 8);
    EXPECT_LT(longRight, cell(longRow).right() - 4);

    EXPECT_TRUE(list.PartsOfRow(b1->Row()).drawTree);
    EXPECT_EQ(beyond->Level(), 7);
    EXPECT_FALSE(list.PartsOfRow(beyond->Row()).drawTree);
    EXPECT_TRUE(list.PartsOfRow(beyond->Row()).expandBox.isNull());
    const QRect column0 = list.visualRect(list.model()->index(beyond->Row(), 0));
    for (int x = column0.left(); x < column0.right() - 1; ++x)
        EXPECT_NE(image.pixelColor(x, column0.center().y()), QColor(192, 192, 192)) << x;
}

// A picture of a tree with levels, lines, boxes and ticks for the eye.
TEST_F(TreeListCtrlTest, Picture)
{
    const QIcon folder = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon file = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    list.SetImageList({folder, folder, file});
    list.resize(420, 240);
    list.SetCheck(a1, true);
    list.ExpandSubtree(a);
    list.Expand(b, b->Row());
    list.SelectRow(a1b->Row());
    QApplication::processEvents();
    const QImage image = list.grab().toImage();
    // The expanded root's box: white inside, with a black minus.
    const QRect box = list.PartsOfRow(0).expandBox.translated(list.viewport()->pos());
    EXPECT_EQ(image.pixelColor(box.left() + 2, box.top() + 2), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(box.center().x(), box.center().y()), QColor(Qt::black));
    const QString dir = QStringLiteral(AW_TEST_OUTPUT_DIR "/widgets");
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(dir + QStringLiteral("/tree_list.png")));
}

} // namespace
