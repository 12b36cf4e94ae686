// The notifying controls, the MAC address field and the address field, as a
// user drives them (key presses and clicks through QTest).
#include "common/controls/mac_edit.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_edit.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/nv_option_list.h"
#include "controls_test_support.h"

#include <QClipboard>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

namespace {

// A shown and focused MAC field for each test. The field is a member, so it is built before SetUp
// runs; the application must already exist by then, which the environment in
// controls_test_support.cpp sees to.
class MacEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controlstest::App();
        edit.show();
        edit.setFocus();
    }
    // Sets the caret, which also drops a selection, and then sends the keys one by one, so each
    // goes through the field's own key handling.
    void TypeAt(int position, const QString &keys)
    {
        edit.setCursorPosition(position);
        QTest::keyClicks(&edit, keys);
    }
    CMacEdit edit;
};

TEST_F(MacEditTest, ANewFieldShowsZerosAndTakesSeventeenCharacters)
{
    EXPECT_EQ(edit.text(), "00:00:00:00:00:00");
    EXPECT_EQ(edit.maxLength(), 17);
    EXPECT_FALSE(edit.isModified());
}

TEST_F(MacEditTest, TypedDigitsOverwriteAndStepOverColons)
{
    struct Case
    {
        int caret;
        QString keys;
        QString text;
        int caretAfter;
    };
    // The caret is an index into the 17 characters, colons included. "5" typed at 2 lands on a
    // colon, so it is written at 3 and the caret ends at 4. "fff" at 15 fills 15 and 16, and the
    // third key finds no place.
    const Case cases[] = {
        {0, "a", "A0:00:00:00:00:00", 1},
        {1, "b", "0B:00:00:00:00:00", 3},    // a colon follows: the caret passes it
        {2, "5", "00:50:00:00:00:00", 4},    // on a colon: the next position is written
        {0, "0011zz22aaBBcc", "00:11:22:AA:BB:CC", 17},   // others dropped, upper case
        {15, "fff", "00:00:00:00:00:FF", 17},   // nothing beyond the end
        {0, "-: g.", "00:00:00:00:00:00", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        // Brings back the zeros and the unmodified state, so a case does not see what the one
        // before typed.
        edit.InitControl();
        TypeAt(c.caret, c.keys);
        EXPECT_EQ(edit.text(), c.text);
        EXPECT_EQ(edit.cursorPosition(), c.caretAfter);
        // Keys that are all dropped, as in the last case, must not mark the field modified.
        EXPECT_EQ(edit.isModified(), c.text != "00:00:00:00:00:00");
    }
}

TEST_F(MacEditTest, DeleteAndBackspaceTurnDigitsIntoZerosAndLeaveColons)
{
    struct Case
    {
        int selectionStart;
        int selectionLength;   // 0: the caret only
        Qt::Key key;
        QString text;
        int caretAfter;
    };
    // A selection of 6 from 1 covers B, a colon, C, D, a colon and E: the four digits become 0,
    // the colons stay, and the caret goes to the selection's start. Backspace at 4 clears the
    // digit at 3 and leaves the caret there.
    const Case cases[] = {
        {0, 0, Qt::Key_Delete, "0B:CD:EF:12:34:56", 1},
        {2, 0, Qt::Key_Delete, "AB:CD:EF:12:34:56", 3},     // a colon stays
        {17, 0, Qt::Key_Delete, "AB:CD:EF:12:34:56", 17},   // nothing at the end
        {4, 0, Qt::Key_Backspace, "AB:0D:EF:12:34:56", 3},
        {3, 0, Qt::Key_Backspace, "AB:CD:EF:12:34:56", 2},  // the colon before stays
        {0, 0, Qt::Key_Backspace, "AB:CD:EF:12:34:56", 0},
        {1, 6, Qt::Key_Delete, "A0:00:0F:12:34:56", 1},
        {0, 17, Qt::Key_Backspace, "00:00:00:00:00:00", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.selectionStart << "+" << c.selectionLength);
        // Reloads the field so that each case starts from AB:CD:EF:12:34:56.
        edit.SetMacText("ABCDEF123456");
        if (c.selectionLength)
            edit.setSelection(c.selectionStart, c.selectionLength);
        else
            edit.setCursorPosition(c.selectionStart);
        QTest::keyClick(&edit, c.key);
        EXPECT_EQ(edit.text(), c.text);
        EXPECT_EQ(edit.cursorPosition(), c.caretAfter);
    }
}

TEST_F(MacEditTest, PasteTypesTheDigitsAndNoOtherEditBreaksTheForm)
{
    QApplication::clipboard()->setText("aa-bb-cc");
    // Position 6 is the first digit of the third pair. The six pasted digits fill pairs three to
    // five, the hyphens are dropped, and the last pair keeps its zeros.
    edit.setCursorPosition(6);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "00:00:AA:BB:CC:00");

    // What the context menu and drops do (plain QLineEdit editing) is refused.
    edit.setSelection(0, 5);
    // On a plain QLineEdit this would remove the five selected characters and shift the rest to
    // the left.
    edit.del();
    edit.insert("xyz");
    EXPECT_EQ(edit.text(), "00:00:AA:BB:CC:00");
    EXPECT_FALSE(edit.acceptDrops());
}

TEST_F(MacEditTest, MacTextGoesInAsPairsAndComesBackWithoutColons)
{
    struct Case
    {
        QString in;
        QString shown;
    };
    const Case cases[] = {
        {"001122AABBCC", "00:11:22:AA:BB:CC"},
        {"001122aabbcc", "00:11:22:AA:BB:CC"},
        {"00:11:22:AA:BB:CC", "00:11:22:AA:BB:CC"},
        {"0011", "00:11:00:00:00:00"},            // too short: the rest is 0
        {"00112233445566778899", "00:11:22:33:44:55"},   // too long: cut at six bytes
        {"", "00:00:00:00:00:00"},                 // no value
        {"(NULL)", "00:00:00:00:00:00"},
    };
    for (const Case &c : cases) {
        edit.SetMacText(c.in);
        EXPECT_EQ(edit.text(), c.shown) << c.in.toStdString();
        // The value read back has twelve digits even when the text put in was shorter, longer or
        // no address at all.
        EXPECT_EQ(edit.GetMacText(), QString(c.shown).remove(':'));
    }
}

TEST(IpAddressCtrl, TypingFillsTheFieldsAndRefusesWhatIsNoAddress)
{
    controlstest::App();
    CNotifyIPAddressCtrl field;
    QSignalSpy changed(&field, &CNotifyIPAddressCtrl::Changed);
    field.show();
    // The fourth digit opens the second field by itself, since 192 has filled the first. "x" is
    // refused, so the third field gets 0, 1 and 5: it shows 015 but reads 15. The fourth field was
    // not reached and reads 0.
    QTest::keyClicks(&field, "19216801x5");
    EXPECT_EQ(field.text(), "192.168.015");
    EXPECT_EQ(field.Address(), "192.168.15.0");
    EXPECT_FALSE(changed.isEmpty());

    field.ClearAddress();
    QTest::keyClicks(&field, "300.1..2.");
    EXPECT_EQ(field.text(), "300.1..2");   // a fifth field is refused
    EXPECT_EQ(field.Address(), "300.1.0.2");   // a blank field reads 0
    EXPECT_FALSE(field.hasAcceptableInput());

    // Forgets the typing above, so the check after the loop sees just what SetAddress causes.
    changed.clear();
    struct Case
    {
        QString in;
        QString text;
        QString address;
    };
    const Case cases[] = {
        {"10.1.2.3", "10.1.2.3", "10.1.2.3"},
        {"0.0.0.0", "0.0.0.0", "0.0.0.0"},
        {"10.1", "10.1", "10.1.0.0"},
        {"(NULL)", "", "0.0.0.0"},
        {"", "", "0.0.0.0"},
        {"1.2.3.256", "", "0.0.0.0"},
        {"host.example", "", "0.0.0.0"},
    };
    for (const Case &c : cases) {
        field.SetAddress(c.in);
        EXPECT_EQ(field.text(), c.text) << c.in.toStdString();
        EXPECT_EQ(field.Address(), c.address) << c.in.toStdString();
        EXPECT_EQ(field.IsBlank(), c.text.isEmpty());
    }
    EXPECT_TRUE(changed.isEmpty()) << "only the user's changes are reported";
}

// A part above 255 is kept as typed, never cut to its first digits: the
// page's address check is the one to refuse it.
TEST(IpAddressCtrl, APartAbove255StaysAsTyped)
{
    controlstest::App();
    const struct
    {
        const char *typed;
        const char *text;
    } cases[] = {
        {"999.1.1.1", "999.1.1.1"},
        {"1.2.3.256", "1.2.3.256"},
        {"10.300.4.5", "10.300.4.5"},
        {"1.2.3.4567", "1.2.3.456"},   // a fourth digit has no field to go to
    };
    for (const auto &c : cases) {
        // A new field for each case, so no digits are left over from the one before.
        CNotifyIPAddressCtrl field;
        field.show();
        QTest::keyClicks(&field, c.typed);
        EXPECT_EQ(field.text(), QLatin1String(c.text)) << c.typed;
        EXPECT_EQ(field.Address(), QLatin1String(c.text)) << c.typed;
        EXPECT_FALSE(field.hasAcceptableInput()) << c.typed;
    }
}

TEST(NotifyComboBox, ReportsTheUsersChoiceButNotTheProgramsSelection)
{
    controlstest::App();
    // The value 7 stands at index 2, so a mix-up of values and indexes shows in the cases below.
    const OptionPair pairs[] = {{0, "Disable"}, {1, "Enable"}, {7, "Seven"}, kOptionEnd};
    const NvOptionList list(pairs);
    CNotifyComboBox combo;
    FillCombo(list, &combo);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), "Seven");

    QSignalSpy chosen(&combo, &CNotifyComboBox::SelectionChanged);
    const struct
    {
        QString text;
        // An entry is found by its text in any case of letters or by its number: "enable" gives 1
        // and "7" gives 2. A value the list lacks, such as "5", leaves nothing selected (-1).
        int index;
    } cases[] = {{"Enable", 1}, {"7", 2}, {"enable", 1}, {"0", 0}, {"5", -1}, {"(NULL)", -1}};
    for (const auto &c : cases) {
        SelectInCombo(list, &combo, c.text);
        EXPECT_EQ(combo.currentIndex(), c.index) << c.text.toStdString();
    }
    EXPECT_TRUE(chosen.isEmpty());

    combo.show();
    combo.setFocus();
    // The last case left no selection, so the key needs a known start. Down then moves from 0 to
    // 1, and the single report shows that this call was not reported itself.
    combo.setCurrentIndex(0);
    QTest::keyClick(&combo, Qt::Key_Down);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 1);
}

TEST(NotifyEdit, ReportsEveryChangeOfItsText)
{
    controlstest::App();
    CNotifyEdit edit;
    QSignalSpy changed(&edit, &CNotifyEdit::Changed);
    edit.setText("device");
    // A text set by the program is reported too but does not count as modified; the two keys typed
    // later bring the total from 1 to 3.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_FALSE(edit.isModified());
    edit.show();
    QTest::keyClicks(&edit, "ab");
    EXPECT_EQ(changed.size(), 3);
    EXPECT_TRUE(edit.isModified());
}

TEST(NotifyListCtrl, KeepsShownTextsApartFromTheValuesAndReportsClicks)
{
    controlstest::App();
    CNotifyListCtrl list;
    list.resize(400, 200);
    list.InsertColumn(0, "key", 0);   // hidden
    list.InsertColumn(1, "Name", 120);
    list.InsertColumn(2, "Address", 160, Qt::AlignRight);
    EXPECT_EQ(list.ColumnCount(), 3);
    EXPECT_TRUE(list.isColumnHidden(0));
    // The made widths, the last column's as far as the list leaves it room
    // once it shows (ListWidgetsTest.TheSharedListsHeadersSpanTheList).
    EXPECT_EQ(list.columnWidth(1), 120);
    EXPECT_EQ(list.ColumnTitle(1), "Name");

    // The rows have two texts for three columns; the column left out reads as an empty text below.
    for (int i = 0; i < 3; ++i)
        list.AppendRow({QString::number(10 + i), QStringLiteral("row %1").arg(i)});
    list.SetItemText(1, 2, "10.0.0.1");
    list.SetItemText(2, 1, "3");
    // Changes the value behind the cell and leaves the shown "3" alone. A cell that was given just
    // a text, like row 1 column 2, returns that text as its value.
    list.SetItemValue(2, 1, "12");
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.ItemText(1, 2), "10.0.0.1");
    EXPECT_EQ(list.ItemValue(1, 2), "10.0.0.1");
    EXPECT_EQ(list.ItemText(2, 1), "3");
    EXPECT_EQ(list.ItemValue(2, 1), "12");
    EXPECT_EQ(list.ItemText(0, 2), "");
    EXPECT_EQ(list.SelectedRow(), -1);

    QSignalSpy clicked(&list, &CNotifyListCtrl::Clicked);
    list.show();
    // The widths and the cell's rectangle below depend on the layout of the shown window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.columnWidth(1), 120);
    EXPECT_EQ(list.columnWidth(2), list.viewport()->width() - 120);
    const QRect cell = list.visualRect(list.model()->index(1, 1));
    // Item views get their mouse events on the viewport, and visualRect() is in viewport
    // coordinates.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 1);
    EXPECT_EQ(list.SelectedRow(), 1);

    // Unlike the combo box's selection by the program, this one is reported as a click.
    list.SelectItem(2);
    EXPECT_EQ(list.SelectedRow(), 2);
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked[1][0].toInt(), 2);

    // The rows below move up, so the one with key 11 becomes row 0.
    list.DeleteItem(0);
    EXPECT_EQ(list.ItemText(0, 0), "11");
    list.DeleteAllItems();
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.SelectedRow(), -1);
    // Column numbers shift as well: with the hidden key column gone, "Name" is column 0.
    list.DeleteColumn(0);
    EXPECT_EQ(list.ColumnTitle(0), "Name");
}

} // namespace
