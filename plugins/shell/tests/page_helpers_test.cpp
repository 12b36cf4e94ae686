// The pages' helpers and filtering edits, as tables of cases.

#include "common/controls/modal_seam.h"
#include "plugins/shell/input_edits.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/wait_dlg.h"
#include "plugins/shell/wireless_keys.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "tests/support/test_support.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace PageHelpers;

namespace {

// Holds the pages' helpers to tables of inputs and expected results: parsing and address sums, key
// texts, selectors, filtering edits, the wait dialog and the wireless security choices. Many
// tables run as parameterised tests, so a failing row is reported by itself. The selector tests
// share ExpectSelector, which takes the fill function as an argument, and later ones read a
// selector back through Items. Where a helper raises a message box, AnsweredBoxes gives the test
// its text.
struct NumberCase
{
    const char *text;
    // Chosen to differ from the number the text could give, so the result shows which way was
    // taken.
    int fallback;
    int expected;
};

class ParseNumberCases : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberCases, ReadsTheRadixPrefixes)
{
    const NumberCase &c = GetParam();
    EXPECT_EQ(ParseNumber(QLatin1String(c.text), c.fallback), c.expected) << c.text;
}

// The prefixes 0x, 0b, 0o and 0d choose base 16, 2, 8 and 10; without one the text is decimal. A
// character that is no digit of the base gives the fallback: 0b102 gives -1, and -5 gives 9, as a
// sign is no digit. An empty text or a bare 0x gives 0 and not the fallback 7.
INSTANTIATE_TEST_SUITE_P(Texts, ParseNumberCases, ::testing::Values(
    NumberCase{"0x1F", -1, 31}, NumberCase{"0X1f", -1, 31}, NumberCase{"0b101", -1, 5},
    NumberCase{"0o17", -1, 15}, NumberCase{"0d19", -1, 19}, NumberCase{"12A", -1, -1},
    NumberCase{"", 7, 0}, NumberCase{"0x", 7, 0}, NumberCase{"0b102", -1, -1},
    NumberCase{"0o8", 3, 3}, NumberCase{"-5", 9, 9}, NumberCase{"64", -1, 64},
    NumberCase{"0xG", 4, 4}, NumberCase{"2147483647", 0, 2147483647}));

struct NetworkCase
{
    const char *ip;
    const char *mask;
    const char *network;
};

class NetworkCases : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(NetworkCases, AndsEachOctet)
{
    const NetworkCase &c = GetParam();
    EXPECT_EQ(NetworkAddressText(QLatin1String(c.ip), QLatin1String(c.mask)), QLatin1String(c.network));
}

// With a last mask octet of 128, host 200 gives 128 and host 50 gives 0, so the two lie in
// different networks. A missing mask counts as all zeros, and an octet that is no number, as the x
// here, counts as 0 while the others are still worked out.
INSTANTIATE_TEST_SUITE_P(Addresses, NetworkCases, ::testing::Values(
    NetworkCase{"10.1.2.3", "255.0.0.0", "10.0.0.0"},
    NetworkCase{"192.168.0.200", "255.255.255.128", "192.168.0.128"},
    NetworkCase{"192.168.0.50", "255.255.255.128", "192.168.0.0"},
    NetworkCase{"172.16.5.9", "", "0.0.0.0"},
    NetworkCase{"10.x.2.3", "255.255.255.255", "10.0.2.3"}));

TEST(IpTextToNumber, PacksTheFirstFieldHighest)
{
    EXPECT_EQ(IpTextToNumber(QStringLiteral("192.168.1.2")), 0xC0A80102u);
    // The fields are added, not masked: 1 * 256 + 256 = 512, which is 0x200, the same number as
    // 0.0.2.0.
    EXPECT_EQ(IpTextToNumber(QStringLiteral("0.0.1.256")), 0x200u) << "a part above 255 spills upwards";
}

struct MacCase
{
    const char *mac;
    int n;
    const char *expected;  // "" when the sum leaves the 48-bit range
};

class MacCases : public ::testing::TestWithParam<MacCase> {};

TEST_P(MacCases, AddsOnTheWholeAddress)
{
    const MacCase &c = GetParam();
    EXPECT_EQ(IncrementMac(QLatin1String(c.mac), c.n), QLatin1String(c.expected)) << c.mac << " + " << c.n;
}

// The carry runs through the whole address: FC + 8 is 104 in hexadecimal, so the last byte becomes
// 04 and 6D becomes 6E. Digits come back in upper case, and an address written without colons
// stays without them. The last valid sum is FF:FF:FF:FF:FF:FF; one more gives an empty text, as
// does an address of only three bytes.
INSTANTIATE_TEST_SUITE_P(Carries, MacCases, ::testing::Values(
    MacCase{"00:0f:3d:fa:6d:b0", 8, "00:0F:3D:FA:6D:B8"},
    MacCase{"00:0F:3D:FA:6D:B8", 6, "00:0F:3D:FA:6D:BE"},
    MacCase{"00:0f:3d:fa:6d:a9", 8, "00:0F:3D:FA:6D:B1"},
    MacCase{"00:0f:3d:fa:6d:fc", 8, "00:0F:3D:FA:6E:04"},
    MacCase{"00:0f:3d:fa:ff:ff", 1, "00:0F:3D:FB:00:00"},
    MacCase{"00:ff:ff:ff:ff:fa", 6, "01:00:00:00:00:00"},
    MacCase{"00115A0000FF", 1, "00115A000100"},
    MacCase{"ff:ff:ff:ff:ff:fa", 5, "FF:FF:FF:FF:FF:FF"},
    MacCase{"ff:ff:ff:ff:ff:fa", 6, ""},
    MacCase{"00:0f:3d", 1, ""}));

TEST(HexText, EveryByteRoundTripsAsTwoLowerCaseDigits)
{
    shelltest::App();
    for (int byte = 0; byte < 256; ++byte) {
        // A byte the text holds as itself (ASCII), or inside a character.
        const QString text = byte < 128 ? QString(QChar(byte)) : QString(QChar(0x100 + byte));
        QLineEdit edit(text);
        // Both helpers change the edit's text in place, so the digits read here are also the input
        // of the way back below.
        TextToHexInWnd(&edit);
        const QString hex = edit.text();
        EXPECT_EQ(hex.size() % 2, 0) << byte;
        EXPECT_EQ(hex, hex.toLower()) << byte;
        // Only an ASCII character has its exact digits checked, padded to two: byte 10 gives 0a.
        // For the characters beyond, the test asks just for an even count, lower case and the same
        // text after the way back.
        if (byte < 128) {
            EXPECT_EQ(hex, QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'))) << byte;
        }
        HexToTextInWnd(&edit);
        EXPECT_EQ(edit.text(), text) << byte;
    }
}

TEST(HexText, HasNoLengthLimitAndDropsALastOddDigit)
{
    // Makes 400 digits, enough to show a fixed buffer or a cut on either way.
    const QString long_(200, QLatin1Char('k'));
    EXPECT_EQ(HexToText(TextToHex(long_)), long_);
    EXPECT_EQ(TextToHex(QStringLiteral("AB")), QStringLiteral("4142"));
    // 41 gives A and 42 gives B; the lone 4 has no partner and is dropped.
    EXPECT_EQ(HexToText(QStringLiteral("41424")), QStringLiteral("AB"));
}

struct KeyCase
{
    const char *text;
    // 0 for an empty text or one of asterisks alone, 2 for hexadecimal digits alone, 1 for a
    // refused text.
    int expected;
    bool refused;
};

class HexKeyCases : public ::testing::TestWithParam<KeyCase> {};

TEST_P(HexKeyCases, TellsMaskedHexAndRefused)
{
    shelltest::App();
    const KeyCase &c = GetParam();
    // Made before the check runs, so that a box it raises is recorded.
    shelltest::AnsweredBoxes boxes;
    QLineEdit edit(QLatin1String(c.text));
    EXPECT_EQ(CheckHexKeyText(&edit), c.expected);
    EXPECT_EQ(boxes.texts, c.refused ? QStringList{QStringLiteral("Please input  Hexadecimal digits!")} : QStringList{});
    // A refused text is cleared from the edit; an accepted one stays exactly as it was, letter
    // case included.
    EXPECT_EQ(edit.text(), c.refused ? QString() : QLatin1String(c.text));
}

// A mask counts only when it is whole: in **1 the user has typed into the asterisks, so the text
// is neither a kept key nor a new one and is refused. The 59 digits show that this check sets no
// key length.
INSTANTIATE_TEST_SUITE_P(Keys, HexKeyCases, ::testing::Values(
    KeyCase{"", 0, false}, KeyCase{"*****", 0, false}, KeyCase{"0123456789abcdefABCDEF", 2, false},
    KeyCase{"12345678901234567890123456789012345678901234567890123456789", 2, false},
    KeyCase{"12G4", 1, true}, KeyCase{"**1", 1, true}, KeyCase{"*x", 1, true}));

// A selector filled from a device's list: its items, the one selected and
// whether the list named the device's value.
struct SelectorCase
{
    const char *list;
    const char *current;
    QStringList items;
    // The index after filling, or -1 when no value was read and nothing may be selected.
    int selected;
    // What the fill function returns: false also when the value got an item of its own and is
    // selected.
    bool listed;
};

void ExpectSelector(bool (*fill)(const QString &, QComboBox *, const QString &), const SelectorCase &c)
{
    QComboBox combo;
    // An item from an earlier filling, which the fill function has to clear away.
    combo.addItem(QStringLiteral("left from before"));
    EXPECT_EQ(fill(QLatin1String(c.list), &combo, QLatin1String(c.current)), c.listed) << c.list << " / " << c.current;
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    EXPECT_EQ(items, c.items) << c.list << " / " << c.current;
    EXPECT_EQ(combo.currentIndex(), c.selected) << c.list << " / " << c.current;
}

// Rates sort by value with "Auto" first; a rate the device holds that its
// list lacks keeps an item of its own where its value puts it, selected.
TEST(RateCombo, SortsByValueAndKeepsTheDevicesRate)
{
    shelltest::App();
    // Order goes by number, not by text, which would put 11 before 6. For 5.5 the list gains an
    // item between Auto and 6 Mb, index 1, and the result is false because the list itself lacked
    // it. A missing Auto is added in front in the same way.
    const SelectorCase cases[] = {
        {"54 Auto 6 11", "11", {"Auto", "6 Mb", "11 Mb", "54 Mb"}, 2, true},
        {"54 Auto 6 11", "Auto", {"Auto", "6 Mb", "11 Mb", "54 Mb"}, 0, true},
        {"54 Auto 6 11", "5.5", {"Auto", "5.5 Mb", "6 Mb", "11 Mb", "54 Mb"}, 1, false},
        {"54 6 11", "Auto", {"Auto", "6 Mb", "11 Mb", "54 Mb"}, 0, false},
        {"6 11", "300", {"6 Mb", "11 Mb", "300 Mb"}, 2, false},
        // Nothing read: no choice to show or to send.
        {"6 11", "", {"6 Mb", "11 Mb"}, -1, false},
        {"", "11", {"11 Mb"}, 0, false},
    };
    for (const SelectorCase &c : cases)
        ExpectSelector(FillRateCombo, c);

    // More than twenty rates are all kept.
    QStringList many;
    // Counts down, so that 1 Mb as the first item shows the sorting.
    for (int i = 30; i > 0; --i)
        many << QString::number(i);
    QComboBox combo;
    EXPECT_TRUE(FillRateCombo(many.join(QLatin1Char(' ')), &combo, QStringLiteral("25")));
    EXPECT_EQ(combo.count(), 30);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("1 Mb"));
    // Turns an item's label back into the device's form; Auto carries no unit and passes
    // unchanged.
    EXPECT_EQ(RateWithoutMb(QStringLiteral("11 Mb")), QStringLiteral("11"));
    EXPECT_EQ(RateWithoutMb(QStringLiteral("Auto")), QStringLiteral("Auto"));
}

// Channels and other lists: the items in order, split at blanks (a blank
// after a blank starts the next item); a value no item names keeps an item
// of its own after them.
TEST(ListCombo, SelectsTheCurrentItemOrKeepsTheDevicesValue)
{
    shelltest::App();
    // In the row with two blanks the first ends the 1 and the second opens the next item, which is
    // a blank and a 6; the current value matches only with that blank. Blanks at either end of a
    // list make no empty items. The comparison minds letter case, so shared is added behind
    // Shared.
    const SelectorCase cases[] = {
        {"1 6 11", "6", {"1", "6", "11"}, 1, true},
        {" 36 40 44 ", "44", {"36", "40", "44"}, 2, true},
        {"42 50 58", "36", {"42", "50", "58", "36"}, 3, false},
        {"36 40 44", "149", {"36", "40", "44", "149"}, 3, false},
        {"1  6 11", " 6", {"1", " 6", "11"}, 1, true},
        {"Open Shared", "shared", {"Open", "Shared", "shared"}, 2, false},
        {"1 6 11", "", {"1", "6", "11"}, -1, false},
        {"", "6", {"6"}, 0, false},
        {"", "", {}, -1, false},
    };
    for (const SelectorCase &c : cases)
        ExpectSelector(FillComboFromList, c);
}

// The value a selector kept goes back as it was read; the user's choice of
// a listed item replaces it.
TEST(ListCombo, TheChoiceTakenIsTheKeptValueUntilTheUserChoosesAnother)
{
    shelltest::App();
    QComboBox channel;
    QLineEdit holder(QStringLiteral("149"));
    // The list lacks 149, so it becomes the fourth item and is selected; taking the choice then
    // writes back the value the holder already had.
    FillComboFromList(QStringLiteral("36 40 44"), &channel, holder.text());
    TakeChoice(&channel, &holder);
    EXPECT_EQ(holder.text(), QStringLiteral("149"));
    // Index 1 is the listed 40, which now replaces the kept 149.
    channel.setCurrentIndex(1);
    TakeChoice(&channel, &holder);
    EXPECT_EQ(holder.text(), QStringLiteral("40"));

    QComboBox rate;
    QLineEdit rateHolder(QStringLiteral("5.5"));
    FillRateCombo(QStringLiteral("Auto 6 11"), &rate, rateHolder.text());
    TakeChoice(&rate, &rateHolder);
    // The selector shows 5.5 Mb, but the holder takes the rate without its unit, as it was read.
    EXPECT_EQ(rateHolder.text(), QStringLiteral("5.5"));
}

TEST(NumberEdit, LimitsClampsAndFilters)
{
    shelltest::App();
    shelltest::AnsweredBoxes boxes;
    QWidget window;
    auto *edit = new CNumberEdit(&window);
    int left = 0;
    edit->SetKillFocusCallback([&] { ++left; });
    ASSERT_TRUE(edit->SetRange(1, 3600, true));
    // The keys hold five nines; the minus and the x are dropped, and the upper bound 3600 leaves
    // room for four characters, so the fifth nine is dropped too.
    QTest::keyClicks(edit, QStringLiteral("9-9x999"));
    EXPECT_EQ(edit->text(), QStringLiteral("9999")) << "four characters, digits only";
    // Leaving the field.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    // Sent straight to the edit, so the test needs no window that really has the focus. Leaving
    // clamps 9999 to 3600 and runs the callback once.
    QCoreApplication::sendEvent(edit, &leave);
    EXPECT_EQ(edit->text(), QStringLiteral("3600"));
    EXPECT_EQ(left, 1);
    edit->setText(QStringLiteral("0"));
    edit->ClampValue();
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    edit->setText(QStringLiteral("12"));
    edit->ClampValue();
    EXPECT_EQ(edit->text(), QStringLiteral("12")) << "a value inside the range stays as typed";

    // A start above the end is refused with a box and a false result.
    EXPECT_FALSE(edit->SetRange(5, 4, false));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The Start number must less lan End number!")});

    CNumberEdit signedEdit;
    signedEdit.SetRange(-20, 20, false);
    // With a lower bound below zero the minus is accepted as the first character.
    QTest::keyClicks(&signedEdit, QStringLiteral("-15"));
    EXPECT_EQ(signedEdit.text(), QStringLiteral("-15"));
}

struct FilterCase
{
    const char *kind;
    const char *typed;
    const char *kept;
};

class FilterCases : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterCases, KeepOnlyTheirCharacters)
{
    shelltest::App();
    const FilterCase &c = GetParam();
    std::unique_ptr<QLineEdit> edit;
    // A kind other than hex or name falls through to the ASCII edit.
    const QByteArray kind(c.kind);
    if (kind == "hex")
        edit = std::make_unique<CHexEdit>();
    else if (kind == "name")
        edit = std::make_unique<CNameEdit>();
    else
        edit = std::make_unique<CAsciiEdit>();
    // Typed or pasted: the text inserted at the caret.
    edit->insert(QString::fromUtf8(c.typed));
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.kept));
}

// The hex edit drops the g, Z, x and the blank. The name edit keeps letters, digits and the marks
// - . @ _ but no blanks. The ASCII edit keeps blanks and drops the accented letter whole, though
// it takes two bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(Edits, FilterCases, ::testing::Values(
    FilterCase{"hex", "0aFgZ9 x", "0aF9"},
    FilterCase{"name", "ap-1.lab@x_y z!#", "ap-1.lab@x_yz"},
    FilterCase{"ascii", "k\xc3\xa9y 1", "ky 1"}));

TEST(WaitDialog, ElapsedTimeRestartsItsHoursEachDay)
{
    EXPECT_EQ(CWaitDlg::ElapsedText(1), QStringLiteral("Elapsed Time\t\t00:00:01"));
    // 3 * 3600 + 62 seconds are three hours, one minute and two seconds.
    EXPECT_EQ(CWaitDlg::ElapsedText(3 * 3600 + 62), QStringLiteral("Elapsed Time\t\t03:01:02"));
    // A full day is taken off, so 86405 seconds show as five; the text has no place for days.
    EXPECT_EQ(CWaitDlg::ElapsedText(24 * 3600 + 5), QStringLiteral("Elapsed Time\t\t00:00:05"));
}

// Each tick shows the whole seconds since the dialog opened: 00:00:01 at
// the first, 00:00:02 at the second, wherever in the system's second the
// dialog opened (a timer that may come a little early showed the second
// before). The dialogs open a twelfth of a second apart, so that their
// ticks fall all over the second.
TEST(WaitDialog, EachTickShowsTheWholeSecondsSinceTheDialogOpened)
{
    constexpr int kDialogs = 12;
    // 1000 / 12 gives 83 ms, so the last dialog opens about 913 ms after the first.
    constexpr int kSpreadMs = 1000 / kDialogs;
    std::vector<std::unique_ptr<CWaitDlg>> dialogs;
    // Sized once and not resized later, because the handlers below hold a reference to it and pick
    // their list by index.
    std::vector<QStringList> shown(kDialogs);
    QElapsedTimer spread;
    spread.start();
    for (int i = 0; i < kDialogs; ++i) {
        // Waits with the event loop running, so the dialogs already open go on ticking meanwhile.
        ASSERT_TRUE(awtest::PumpUntil([&] { return spread.elapsed() >= i * kSpreadMs; }, 5000));
        dialogs.push_back(std::make_unique<CWaitDlg>());
        auto *status = dialogs.back()->findChild<QStatusBar *>(QStringLiteral("waitStatus"));
        ASSERT_NE(status, nullptr);
        // Connected once the dialog is made, so a text set by its constructor is not recorded and
        // the list starts with the first change after it.
        QObject::connect(status, &QStatusBar::messageChanged, status,
                         [&shown, i](const QString &text) { shown[size_t(i)] << text; });
    }
    ASSERT_TRUE(awtest::PumpUntil(
        [&] {
            // Looks at all the dialogs, since those opened last reach their second text last.
            return std::all_of(shown.cbegin(), shown.cend(), [](const QStringList &texts) { return texts.size() >= 2; });
        },
        10000));
    for (int i = 0; i < kDialogs; ++i) {
        // Takes the first two texts alone, as the early dialogs may have ticked again while the
        // late ones caught up.
        EXPECT_EQ(shown[size_t(i)].mid(0, 2), (QStringList{QStringLiteral("Elapsed Time\t\t00:00:01"),
                                                           QStringLiteral("Elapsed Time\t\t00:00:02")}))
            << "dialog " << i;
    }
}

struct KeySizeCase
{
    int length;
    bool ascii;
    // The size selected before, which stays when the length names none; -1 stands for no selection
    // and then becomes 0.
    int current;
    int expected;
};

class KeySizeCases : public ::testing::TestWithParam<KeySizeCase> {};

// ASCII lengths 5, 13 and 16 and hexadecimal lengths 10, 26 and 32 give sizes 0, 1 and 2. The form
// decides: 13 ASCII characters give 1, but 13 hexadecimal digits keep the current 2.
TEST_P(KeySizeCases, FollowTheKeyLengthOrKeepTheSelection)
{
    const KeySizeCase &c = GetParam();
    EXPECT_EQ(WepKeySizeOfLength(c.length, c.ascii, c.current), c.expected);
}

// A length of the other key form (13 ASCII characters read as hexadecimal
// digits) names no size.
INSTANTIATE_TEST_SUITE_P(Lengths, KeySizeCases, ::testing::Values(
    KeySizeCase{5, true, 2, 0}, KeySizeCase{13, true, 0, 1}, KeySizeCase{16, true, 0, 2},
    KeySizeCase{10, false, 2, 0}, KeySizeCase{26, false, -1, 1}, KeySizeCase{32, false, 0, 2},
    KeySizeCase{13, false, 2, 2}, KeySizeCase{0, true, 1, 1}, KeySizeCase{7, true, -1, 0}));

QStringList Items(const QComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

TEST(AuthenticationChoices, WdsModesOfferNoEnterpriseKind)
{
    shelltest::App();
    QComboBox combo;
    // The result tells whether the wanted kind is among those offered; if so it is selected.
    EXPECT_TRUE(FillAuthenticationChoices(&combo, false, true, QStringLiteral("802.1x")));
    EXPECT_EQ(combo.count(), 10);
    EXPECT_EQ(combo.currentText(), QStringLiteral("802.1x"));
    EXPECT_FALSE(FillAuthenticationChoices(&combo, false, false, QStringLiteral("802.1x")));
    EXPECT_FALSE(Items(combo).contains(QStringLiteral("802.1x")));
    // The wanted kind is not offered here, so the first item is selected instead of none.
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_FALSE(FillAuthenticationChoices(&combo, true, true, QStringLiteral("WPA2-Enterprise")));
    // With the second argument true, neither 802.1x nor a RADIUS kind may appear, even though the
    // third argument is true as in the first call.
    for (const QString &item : Items(combo))
        EXPECT_FALSE(IsRadiusKind(item) || item == QLatin1String("802.1x")) << item.toStdString();
    EXPECT_TRUE(FillAuthenticationChoices(&combo, true, true, QStringLiteral("WPA2-Personal")));
    EXPECT_EQ(combo.currentText(), QStringLiteral("WPA2-Personal"));
}

struct SecurityCase
{
    bool enterprise;
    bool primary;
    bool encrypted;
    int authenticationIndex;
    const char *authentication;
    const char *chosen;
};

class MultiSsidSecurityCases : public ::testing::TestWithParam<SecurityCase> {};

TEST_P(MultiSsidSecurityCases, ChooseByEntryAndEncryption)
{
    shelltest::App();
    const SecurityCase &c = GetParam();
    QComboBox security;
    // Shows that filling starts from an empty selector: None has to come first below.
    security.addItem(QStringLiteral("left from before"));
    MultiSsidSecurity entry;
    entry.enterprise = c.enterprise;
    entry.primary = c.primary;
    entry.encrypted = c.encrypted;
    entry.authenticationIndex = c.authenticationIndex;
    entry.authentication = QLatin1String(c.authentication);
    FillMultiSsidSecurity(&security, entry);
    EXPECT_EQ(security.currentText(), QLatin1String(c.chosen));
    const QStringList items = Items(security);
    EXPECT_EQ(items.first(), QStringLiteral("None"));
    // The enterprise kinds are offered by the entry's own flag, whatever kind is wanted.
    EXPECT_EQ(items.contains(QStringLiteral("WPA2-Enterprise")), c.enterprise);
    EXPECT_TRUE(items.contains(QStringLiteral("WPA-Auto-Personal")));
}

// A wanted kind that is not offered falls back to None, as WPA2-Enterprise does without the
// enterprise flag. Encryption off also gives None for WPA2-Personal, but a primary entry keeps
// 802.1x without it. For an encrypted primary entry, Open System / Shared Key is shown as Both,
// while an empty authentication gives None even though its index is 1.
INSTANTIATE_TEST_SUITE_P(Entries, MultiSsidSecurityCases, ::testing::Values(
    SecurityCase{false, false, true, 5, "WPA2-Personal", "WPA2-Personal"},
    SecurityCase{false, false, false, 5, "WPA2-Personal", "None"},
    SecurityCase{false, false, true, 9, "802.1x", "None"},
    SecurityCase{false, false, true, 4, "WPA2-Enterprise", "None"},
    SecurityCase{true, false, true, 4, "WPA2-Enterprise", "WPA2-Enterprise"},
    SecurityCase{false, true, false, 9, "802.1x", "802.1x"},
    SecurityCase{false, true, false, 2, "Open System / Shared Key", "None"},
    SecurityCase{true, true, true, 2, "Open System / Shared Key", "Both"},
    SecurityCase{false, true, true, 1, "Shared Key", "Shared Key"},
    SecurityCase{false, true, true, 1, "", "None"}));

struct RadiusCase
{
    const char *authentication;
    bool dynamicWep;
    const char *encryption;
    const char *keyIndex;
    bool expected;
};

class PrimaryRadiusCases : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(PrimaryRadiusCases, EnterpriseOrDot1xWithoutAStaticKeyOfItsOwn)
{
    const RadiusCase &c = GetParam();
    EXPECT_EQ(PrimaryHasRadius(QLatin1String(c.authentication), c.dynamicWep, QLatin1String(c.encryption),
                               QLatin1String(c.keyIndex)),
              c.expected);
}

// The enterprise and EAP kinds have RADIUS whatever the other fields say, and WPA2-Personal has
// none even with dynamic WEP. 802.1x loses it only in the row that joins dynamic WEP off,
// encryption enabled and the key index Second; the rows after it change one of these at a time and
// each gives true again.
INSTANTIATE_TEST_SUITE_P(Primaries, PrimaryRadiusCases, ::testing::Values(
    RadiusCase{"WPA-Enterprise", false, "Enable", "Second", true},
    RadiusCase{"WPA2-EAP", false, "Enable", "Second", true},
    RadiusCase{"WPA2-Personal", true, "Disable", "First", false},
    RadiusCase{"802.1x", false, "Enable", "Second", false},
    RadiusCase{"802.1x", true, "Enable", "Second", true},
    RadiusCase{"802.1x", false, "Disable", "Second", true},
    RadiusCase{"802.1x", false, "Enable", "First", true},
    RadiusCase{"802.1x", false, "Enable", "Fourth", true}));

} // namespace
