// The TRX-5720 pages' checks and conversions as tables of cases and the
// edges around them (its address and mask checks are the atoi reading of
// common/ipv4_address, tested there).

#include "plugins/shell/page_helpers.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trx5720/controls/trx_helpers.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using namespace TrxHelpers;

// Tables of inputs go through the pages' conversion and check functions, and each result is
// compared exactly, with the input streamed so that a failing row names itself. A helper that
// reports to the user does so in a message box; AnsweredBoxes collects those texts, so the tests
// can check both the result and how many boxes came up. The tests that expect boxes or build
// widgets call shelltest::App() first. The combo cases run through ExpectFills, which gives each
// case a fresh combo. No test leaves state for another.
TEST(TrxHelpers, MacIncrementsCarryLeftwardsAndStopAtTheTop)
{
    shelltest::App();
    struct Case
    {
        const char *mac;
        int n;
        // The result is in upper case whatever the input's case: 024e56abcdef + 6 gives
        // 024E56ABCDF5. The carry runs past the last byte, F9 + 8 = 101, and from the lower three
        // bytes into the upper three.
        const char *result;
    } const cases[] = {
        {"024E56000001", 1, "024E56000002"},
        {"024E560000F9", 8, "024E56000101"},
        {"024E560000FF", 1, "024E56000100"},
        {"024e56abcdef", 6, "024E56ABCDF5"},
        {"024E56FFFFFF", 1, "024E57000000"},
        {"024E56000000", 15, "024E5600000F"},
        {"024E56000000", 0, "024E56000000"},
    };
    // One collector serves the whole test: it must still be empty after the table, and then holds
    // one text for each of the two overflows.
    shelltest::AnsweredBoxes boxes;
    for (const Case &c : cases)
        EXPECT_EQ(IncrementMac(QLatin1String(c.mac), c.n), QLatin1String(c.result)) << c.mac << " + " << c.n;
    EXPECT_TRUE(boxes.texts.isEmpty());

    // Past the top the sum wraps to zero and the message comes up as well, so a caller gets a
    // usable text even on overflow. FFFFFFFFFFF8 + 8 lands exactly on the first value that no
    // longer fits in twelve digits.
    EXPECT_EQ(IncrementMac(QStringLiteral("FFFFFFFFFFFF"), 1), QStringLiteral("000000000000"));
    EXPECT_EQ(IncrementMac(QStringLiteral("FFFFFFFFFFF8"), 8), QStringLiteral("000000000000"));
    EXPECT_EQ(boxes.texts, (QStringList{QStringLiteral("Invalid MAC!"), QStringLiteral("Invalid MAC!")}));
}

TEST(TrxHelpers, NumbersTakeTheirBaseFromThePrefixAndTheFallbackOnAnyOtherCharacter)
{
    struct Case
    {
        const char *text;
        // The fallback passed below is -7, a value no valid row gives, so -7 here means the text
        // was refused. An empty text, a bare prefix, a sign, a blank or a digit outside the base
        // each refuse the whole text; nothing is read up to the bad character.
        int expected;
    } const cases[] = {
        {"0x1f", 31},   {"0X1F", 31},  {"0o17", 15},  {"0b101", 5},  {"0d99", 99},  {"42", 42},
        {"007", 7},     {"0b102", -7}, {"0o8", -7},   {"1f", -7},    {"", -7},      {"0x", -7},
        {"-1", -7},     {" 1", -7},    {"1.5", -7},   {"+3", -7},
        // 32 bits, wrapping.
        {"0xFFFFFFFF", -1}, {"4294967296", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseNumber(QLatin1String(c.text), -7), c.expected) << c.text;
}

TEST(TrxHelpers, NetworkAddressesAndDottedNumbers)
{
    // Address and mask are combined part by part: 77 & 0 = 0 in the last part, while 192 & 255
    // leaves 192.
    EXPECT_EQ(NetworkAddressText(QStringLiteral("192.168.10.77"), QStringLiteral("255.255.255.0")),
              QStringLiteral("192.168.10.0"));
    EXPECT_EQ(NetworkAddressText(QStringLiteral("10.1.2.3"), QStringLiteral("255.255.0.0")), QStringLiteral("10.1.0.0"));
    // Parts past eight bits keep their low byte; a part that is no number is 0.
    EXPECT_EQ(NetworkAddressText(QStringLiteral("10.257.2.x"), QStringLiteral("255.255.255.255")),
              QStringLiteral("10.1.2.0"));
    // A missing fourth part counts as 0, so the result still has four parts.
    EXPECT_EQ(NetworkAddressText(QStringLiteral("10.1.2"), QStringLiteral("255.255.255.255")), QStringLiteral("10.1.2.0"));

    EXPECT_EQ(IpTextToNumber(QStringLiteral("1.2.3.4")), (1u << 24) + (2u << 16) + (3u << 8) + 4u);
    // Here a part past 255 is not cut to its low byte as in NetworkAddressText but carries into
    // the part before it: 3 * 256 + 256 = 4 * 256.
    EXPECT_EQ(IpTextToNumber(QStringLiteral("1.2.3.256")), IpTextToNumber(QStringLiteral("1.2.4.0")));
    EXPECT_EQ(IpTextToNumber(QStringLiteral("255.255.255.255")), 0xFFFFFFFFu);
    EXPECT_TRUE(PageHelpers::EqualNoCase(QStringLiteral("Auto"), QStringLiteral("AUTO")));
    // Only case is ignored; a trailing blank still makes the texts differ.
    EXPECT_FALSE(PageHelpers::EqualNoCase(QStringLiteral("Auto"), QStringLiteral("Auto ")));
}

TEST(TrxHelpers, HexKeysAreCheckedAndTurnedIntoCharacters)
{
    shelltest::App();
    // What the shell's key check answers.
    enum KeyCheck { HexUnchanged = 0, HexRefused = 1, HexDigits = 2 };
    struct Case
    {
        const char *text;
        KeyCheck check;
        // The field's text after the check. A refused text is cleared from the field, an accepted
        // or unchanged one stays as typed, its case included.
        const char *left;
    } const cases[] = {
        {"******", HexUnchanged, "******"},
        {"", HexUnchanged, ""},
        {"0123456789abcdefABCDEF", HexDigits, "0123456789abcdefABCDEF"},
        {"12G4", HexRefused, ""},
        {"**12", HexRefused, ""},
        {"12 4", HexRefused, ""},
    };
    for (const Case &c : cases) {
        // A new collector for each row, so the count below starts at zero and belongs to this text
        // alone.
        shelltest::AnsweredBoxes boxes;
        QLineEdit field(QLatin1String(c.text));
        EXPECT_EQ(PageHelpers::CheckHexKeyText(&field), c.check) << c.text;
        EXPECT_EQ(field.text(), QLatin1String(c.left)) << c.text;
        // A refusal brings up exactly one box, the other two answers none. Asterisks count as
        // unchanged in a row of nothing else; mixed with digits, as in "**12", they are refused.
        EXPECT_EQ(boxes.texts.size(), c.check == HexRefused ? 1 : 0) << c.text;
        if (c.check == HexRefused) {
            EXPECT_EQ(boxes.texts.value(0), QStringLiteral("Please input  Hexadecimal digits!"));
        }
    }
    // The conversion counts a character that is no hex digit as 0 and drops
    // an odd last digit.
    struct Conversion
    {
        const char *hex;
        // In "4g41" the g counts as 0, so the pairs are 0x40 and 0x41, "@A". In "4142434" the last
        // 4 has no partner and adds nothing.
        const char *text;
    } const conversions[] = {{"414243", "ABC"}, {"4142434", "ABC"}, {"", ""}, {"6a6B", "jk"}, {"4g41", "@A"}};
    for (const Conversion &c : conversions) {
        // The conversion writes its result over its argument, so each row needs a string of its
        // own.
        QString text = QLatin1String(c.hex);
        HexStringToAscii(text);
        EXPECT_EQ(text, QLatin1String(c.text)) << c.hex;
    }
    QLineEdit key(QStringLiteral("70617373"));
    // The same conversion on a field's text: 70 61 73 73 are the codes of "pass".
    HexTextToAscii(&key);
    EXPECT_EQ(key.text(), QStringLiteral("pass"));
    // The field is expected to read the same after this call, not to go back to 70617373.
    TextToHex(&key);
    EXPECT_EQ(key.text(), QStringLiteral("pass"));
}

// A combo filled from a list: the items, the one selected, whether the
// current text was found.
struct ComboCase
{
    const char *list;
    const char *current;
    QStringList items;
    // The index after sorting, not the place in the device's list; -1 when the current text is
    // empty and nothing is selected.
    int selected;
    // False does not mean that nothing is selected: a rate missing from the list is added and
    // selected, and the answer is still false.
    bool found;
};

using ComboFill = bool (*)(const QString &, QComboBox *, const QString &);

// Fills an empty combo and compares the answer, the items in order and the index, so a row fails
// separately for a wrong order and a wrong selection.
void ExpectFills(ComboFill fill, const ComboCase &c)
{
    QComboBox combo;
    EXPECT_EQ(fill(QLatin1String(c.list), &combo, QLatin1String(c.current)), c.found) << c.list;
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    EXPECT_EQ(items, c.items) << c.list;
    EXPECT_EQ(combo.currentIndex(), c.selected) << c.list;
}

TEST(TrxHelpers, RateListsAreOrderedByNumberWithTheBestRateFirst)
{
    shelltest::App();
    // The order is by value, so 5.5 stands between 2 and 11. "Auto" stands for the best rate: it
    // selects "Best(Up to 54)", which is added at the top with the answer false if the list lacks
    // it.
    const ComboCase cases[] = {
        {"1 2 5.5 11 Best(up to 54)", "Auto", {"Best(Up to 54)", "1", "2", "5.5", "11"}, 0, true},
        {"1 2 5.5 11 Best(up to 54)", "5.5", {"Best(Up to 54)", "1", "2", "5.5", "11"}, 3, true},
        {"54 48 36 24 18 12 9 6", "12", {"6", "9", "12", "18", "24", "36", "48", "54"}, 2, true},
        // A rate the device holds that no item begins with keeps an item of
        // its own, where its number puts it.
        {"11 5.5 2 1", "7", {"1", "2", "5.5", "7", "11"}, 3, false},
        {"1 2 5.5 11", "Auto", {"Best(Up to 54)", "1", "2", "5.5", "11"}, 0, false},
        // The prefix search starts at the second item: "1" finds "11" before
        // going round to "1".
        {"1 11 2", "1", {"1", "2", "11"}, 2, true},
        {"1 2 11", "best", {"best", "1", "2", "11"}, 0, false},
        // A device that offers one rate shows that rate.
        {"54", "54", {"54"}, 0, true},
        {"Auto", "Auto", {"Best(Up to 54)"}, 0, true},
        {"", "1", {"1"}, 0, false},
        {"1 2", "", {"1", "2"}, -1, false},
    };
    for (const ComboCase &c : cases)
        ExpectFills(FillRateCombo, c);
    // At most twenty rates.
    QStringList many;
    // The rates are listed downwards, so the first twenty are 30 to 11, and sorting then puts 11
    // on top. Cutting the sorted list after twenty items would leave 1 to 20 and lose the current
    // rate, 30.
    for (int i = 30; i > 0; --i)
        many << QString::number(i);
    QComboBox combo;
    FillRateCombo(many.join(u' '), &combo, QStringLiteral("30"));
    EXPECT_EQ(combo.count(), 20);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("11"));
    EXPECT_EQ(combo.itemText(19), QStringLiteral("30"));
}

TEST(TrxHelpers, RatesLoseTheirUnitAndBestRatesBecomeAuto)
{
    struct Case
    {
        const char *from;
        // The unit goes only with the blank before it, so "1Mb" stays whole. A best rate becomes
        // "Auto" whatever number it names.
        const char *to;
    } const cases[] = {
        {"54 Mb", "54"}, {"5.5 Mb", "5.5"}, {"Best(Up to 300)", "Auto"}, {"Best(Up to 54)", "Auto"},
        {"1Mb", "1Mb"},  {"Auto", "Auto"},   {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RateWithoutMb(QLatin1String(c.from)), QLatin1String(c.to)) << c.from;
}

TEST(TrxHelpers, TheFolderOfAPathEndsBeforeItsLastSlash)
{
    struct Case
    {
        const char *path;
        // A file directly under the root gives an empty folder, while a path without a slash comes
        // back whole. A colon does not separate: "C:plug.plx" is unchanged.
        const char *folder;
    } const cases[] = {
        {"/opt/aw/plugins/trx5720.plx", "/opt/aw/plugins"},
        {"plugins/x/y.plx", "plugins/x"},
        {"/trx5720.plx", ""},
        {"trx5720.plx", "trx5720.plx"},
        {"C:plug.plx", "C:plug.plx"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetFolderPart(QLatin1String(c.path)), QLatin1String(c.folder)) << c.path;
}

} // namespace
