/*
 * Checks NvOptionList lookups in both directions on small fixed tables. FindValue and FindLabel
 * give the index of the first match or -1; ValueToLabel and LabelToValue build on the same match
 * and return their input unchanged when there is none. The list's kind decides how values compare:
 * as integers, as whole texts or as prefixes.
 */
#include "common/nv_option_list.h"

#include <gtest/gtest.h>

namespace {

// The value 1 appears twice, to show that the first row wins.
const OptionPair kOnOff[] = {{1, "Enable"}, {0, "Disable"}, {-3, "Minus"}, {1, "Again"}, kOptionEnd};
const OptionPair kModes[] = {{"ap", "Access Point"}, {"wds", "WDS"}, kOptionEnd};
// The longer prefix must come first, as the first match counts: with "0" ahead, "0x1F" would
// become "Oct-x1F".
const OptionPair kHex[] = {{"0x", "Hex-"}, {"0", "Oct-"}, kOptionEnd};
const OptionPair kEmpty[] = {kOptionEnd};

TEST(NvOptionList, EmptyTableGivesEmptyList)
{
    NvOptionList list(kEmpty, NvOptionList::IntegerValues, false);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.FindValue("1"), -1);
    EXPECT_EQ(list.FindLabel("Enable"), -1);
    EXPECT_EQ(list.ValueToLabel("7"), "7");
    EXPECT_EQ(list.LabelToValue("Enable"), "Enable");
    NvOptionList none(nullptr, NvOptionList::TextValues, false);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(NvOptionList, IntegerValuesReadLikeAtoi)
{
    NvOptionList list(kOnOff, NvOptionList::IntegerValues, false);
    // This text matches nothing, although it has no digits and would otherwise read as 0, like
    // "abc" below.
    EXPECT_EQ(list.FindValue("(NULL)"), -1);
    EXPECT_EQ(list.FindValue("abc"), 1);          // no digit reads as 0
    EXPECT_EQ(list.FindValue("  1xyz"), 0);       // first match wins over "Again"
    EXPECT_EQ(list.FindValue("-3"), 2);
    EXPECT_EQ(list.ValueToLabel("0"), "Disable");
    EXPECT_EQ(list.LabelToValue("Minus"), "-3");
    EXPECT_EQ(list.LabelToValue("enable"), "1");  // labels compare without case
    EXPECT_EQ(list.ValueToLabel("9"), "9");
}

TEST(NvOptionList, TextValuesHonourCaseRule)
{
    NvOptionList loose(kModes, NvOptionList::TextValues, false);
    NvOptionList strict(kModes, NvOptionList::TextValues, true);
    EXPECT_EQ(loose.FindLabel("wds"), 1);
    EXPECT_EQ(strict.FindLabel("wds"), -1);
    EXPECT_EQ(loose.ValueToLabel("AP"), "Access Point");
    EXPECT_EQ(strict.ValueToLabel("AP"), "AP");
    EXPECT_EQ(loose.LabelToValue("Access Point"), "ap");
}

TEST(NvOptionList, PrefixListsReplaceOnlyThePrefix)
{
    NvOptionList list(kHex, NvOptionList::TextPrefixes, false);
    EXPECT_EQ(list.ValueToLabel("0x1F"), "Hex-1F");
    EXPECT_EQ(list.LabelToValue("Hex-1F"), "0x1F");
    EXPECT_EQ(list.ValueToLabel("017"), "Oct-17");
    EXPECT_EQ(list.ValueToLabel(""), "");
    // Shorter than the label "Hex-", so it is no match and comes back unchanged.
    EXPECT_EQ(list.LabelToValue("He"), "He");
}

TEST(NvOptionList, UnknownKindFailsEveryLookup)
{
    // A kind outside the known ones is accepted by the constructor, but then nothing matches.
    NvOptionList list(kModes, 7, false);
    EXPECT_EQ(list.FindValue("ap"), -1);
    EXPECT_EQ(list.FindLabel("WDS"), -1);
    EXPECT_EQ(list.ValueToLabel("ap"), "ap");
}

TEST(NvOptionList, AppendTableKeepsOrder)
{
    NvOptionList list(kModes, NvOptionList::TextValues, false);
    // Appending does not look for duplicates: the same two rows follow again, so index 2 repeats
    // index 0.
    list.AppendTable(kModes);
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetAt(2).label, "Access Point");
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace
