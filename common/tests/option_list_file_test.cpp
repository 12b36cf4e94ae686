/*
 * Checks how option list files become the pairs and rules of an NvOptionList, and how lists are
 * edited afterwards. A file case writes its text into a temporary folder, loads it and compares
 * the result as "value|label" texts. A load that fails must throw a CNVException and leave the
 * earlier pairs in place. The error text comes from the common message table, which outlives a
 * single case, so the fixture restores it after each one. The editing cases need no file and use
 * no fixture.
 */
#include "common/option_list_file.h"

#include "common/message_file.h"
#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/text_helpers.h"

#include "tests/support/test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The pairs of a list as "value|label" texts.
QStringList Pairs(const NvOptionList &list)
{
    QStringList pairs;
    // ValueText gives the value as the list's kind reads it, so the text "b" in an integer list
    // shows up as 0.
    for (int i = 0; i < list.GetCount(); ++i)
        pairs.append(list.ValueText(i) + u'|' + list.GetAt(i).label);
    return pairs;
}

class OptionListFileTest : public ::testing::Test
{
protected:
    // One case loads its own message table; without this step, later cases that check the built-in
    // error text would see the wrong one.
    void TearDown() override { CommonMessages().RestoreBuiltIn(); }

    QString Write(const QString &name, const QByteArray &content)
    {
        return awtest::WriteFile(m_dir, name, content);
    }

    QTemporaryDir m_dir;
};

// One file and the list it must give. gtest builds the test name from `name`, so it must be unique
// and made of letters and digits.
struct FileCase
{
    const char *name;
    QByteArray content;
    int kind;
    bool caseSensitive;
    QStringList pairs;
};

class OptionListFileLinesTest : public OptionListFileTest,
                                public ::testing::WithParamInterface<FileCase>
{
};

TEST_P(OptionListFileLinesTest, BuildsTheList)
{
    const FileCase &c = GetParam();
    NvOptionList list;
    LoadOptionListFile(&list, Write("list.opt", c.content));
    EXPECT_EQ(list.GetKind(), c.kind);
    EXPECT_EQ(list.IsCaseSensitive(), c.caseSensitive);
    EXPECT_EQ(Pairs(list), c.pairs);
}

// A line is trimmed at both ends and split at its first comma: "  1, Enabled  " gives the value 1
// and the label " Enabled", blank kept, and "1,a, b" gives the label "a, b". A line with an equals
// sign makes no pair, so "1,a=b" is dropped. Keys must match exactly, blanks and case included,
// while their values ignore case: "ValueType=head" works, "valuetype=STR" does nothing.
INSTANTIATE_TEST_SUITE_P(
    Files, OptionListFileLinesTest,
    ::testing::Values(
        FileCase{"TextList", "ValueType=STR\nCaseSensitivity=TRUE\na,Alpha\nb,Beta\n",
                 NvOptionList::TextValues, true, {"a|Alpha", "b|Beta"}},
        FileCase{"LabelKeepsLeadingBlank", "  1, Enabled  \r\n\t0,Disabled\r\n",
                 NvOptionList::IntegerValues, false, {"1| Enabled", "0|Disabled"}},
        FileCase{"BlankBeforeCommaStays", "ValueType=str\nx ,Ex\n", NvOptionList::TextValues, false,
                 {"x |Ex"}},
        FileCase{"HeadWordAnyCase", "ValueType=head\nCaseSensitivity=no\n11a,802.11a\n",
                 NvOptionList::TextPrefixes, false, {"11a|802.11a"}},
        FileCase{"IgnoredLines",
                 "\n   \n=STR\n,Label\n=a,b\n1,a=b\nnothing here\nOther=1\n2,Two\n",
                 NvOptionList::IntegerValues, false, {"2|Two"}},
        FileCase{"KeyWithBlankNotRecognised", "ValueType =STR\nvaluetype=STR\nb,Beta\n",
                 NvOptionList::IntegerValues, false, {"0|Beta"}},
        FileCase{"IntegerValuesAsAtoi", "-5,Minus\n 7x,Seven\n0x10,Hex\n",
                 NvOptionList::IntegerValues, false, {"-5|Minus", "7|Seven", "0|Hex"}},
        FileCase{"LabelWithComma", "1,a, b\n", NvOptionList::IntegerValues, false, {"1|a, b"}},
        // The value type in force at the end applies to every pair.
        FileCase{"ValueTypeAfterPairs", "7,Seven\nValueType=STR\nx,Ex\n", NvOptionList::TextValues,
                 false, {"7|Seven", "x|Ex"}},
        FileCase{"Empty", "", NvOptionList::IntegerValues, false, {}}),
    [](const ::testing::TestParamInfo<FileCase> &info) { return std::string(info.param.name); });

TEST_F(OptionListFileTest, LoadedListsLookUpValuesAndLabels)
{
    NvOptionList text;
    LoadOptionListFile(&text, Write("text.opt", "ValueType=STR\nCaseSensitivity=true\na,Alpha\n"));
    EXPECT_EQ(text.ValueToLabel("a"), "Alpha");
    EXPECT_EQ(text.ValueToLabel("A"), "A") << "case-sensitive list";
    EXPECT_EQ(text.LabelToValue("Alpha"), "a");

    NvOptionList head;
    // A HEAD list matches the start of the value and keeps the rest: in "11a-turbo" the head "11a"
    // turns into "802.11a" and "-turbo" stays.
    LoadOptionListFile(&head, Write("head.opt", "ValueType=HEAD\n11a,802.11a\n"));
    EXPECT_EQ(head.ValueToLabel("11a-turbo"), "802.11a-turbo");
}

// The file has no ValueType or CaseSensitivity line, so the kind and case rule given to the
// constructor stay in force while both old pairs go.
TEST_F(OptionListFileTest, LoadingReplacesThePairsButKeepsTheListsRules)
{
    const OptionPair table[] = {{"x", "Old"}, {"y", "Older"}, kOptionEnd};
    NvOptionList list(table, NvOptionList::TextValues, true);
    LoadOptionListFile(&list, Write("new.opt", "n,New\n"));
    EXPECT_EQ(list.GetKind(), NvOptionList::TextValues);
    EXPECT_TRUE(list.IsCaseSensitive());
    EXPECT_EQ(Pairs(list), QStringList{"n|New"});
}

TEST_F(OptionListFileTest, MissingFileThrowsAndKeepsThePairs)
{
    const OptionPair table[] = {{1, "One"}, kOptionEnd};
    NvOptionList list(table);
    const QString path = m_dir.filePath("missing.opt");
    try {
        LoadOptionListFile(&list, path);
        // Reached when the load returns normally; without it a missing exception would pass
        // unnoticed.
        FAIL() << "no exception";
    } catch (const CNVException &e) {
        EXPECT_EQ(e.GetCode(), -18);
        EXPECT_EQ(e.GetErrorText(), "(NvCommon) Fail to read option data from file(" + path + ")!");
    }
    EXPECT_EQ(Pairs(list), QStringList{"1|One"});
}

TEST_F(OptionListFileTest, ErrorTextComesFromTheLoadedCommonTable)
{
    QByteArray common;
    // Eighteen filler messages, numbered 0 to 17, put the next text at number 18, where the error
    // code -18 finds it.
    for (int i = 0; i < 18; ++i)
        common += "\n(NvCommon) line " + QByteArray::number(i) + "\n";
    common += "[FILENAME]: fichier d'options illisible\n";
    LoadMessageFile(&CommonMessages(), Write("common.err", common));

    NvOptionList list;
    const QString path = m_dir.filePath("absent.opt");
    try {
        LoadOptionListFile(&list, path);
        FAIL() << "no exception";
    } catch (const CNVException &e) {
        EXPECT_EQ(e.GetCode(), -18);
        // The path takes the place of [FILENAME], and the line break at the end of the loaded
        // message stays.
        EXPECT_EQ(e.GetErrorText(), path + ": fichier d'options illisible\n");
    }
}

TEST_F(OptionListFileTest, OversizedFileOrEndlessDeviceThrowsAndKeepsThePairs)
{
    const OptionPair table[] = {{1, "One"}, kOptionEnd};
    NvOptionList list(table);
    // The line is 6 bytes long, so one copy more than the limit divided by 6 is sure to exceed it:
    // a limit of 100 would give 17 copies, or 102 bytes.
    const QString oversized = Write("huge.opt", QByteArray("2,Two\n").repeated(kMaxTextFileBytes / 6 + 1));
    // The device has no end, so the reader must stop at the limit by itself and cannot rely on a
    // size known beforehand.
    for (const QString &path : {oversized, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        try {
            LoadOptionListFile(&list, path);
            // Unlike FAIL, this does not leave the test, so the second path is still tried.
            ADD_FAILURE() << "no exception";
        } catch (const CNVException &e) {
            EXPECT_EQ(e.GetCode(), NvCode::OptionFileReadFailed);
            EXPECT_TRUE(e.GetErrorText().contains(path));
        }
        EXPECT_EQ(Pairs(list), QStringList{"1|One"});
    }
}

TEST_F(OptionListFileTest, FolderInsteadOfFileThrows)
{
    NvOptionList list;
    EXPECT_THROW(LoadOptionListFile(&list, m_dir.path()), CNVException);
}

// Values come in as text and are stored by the list's kind. An insert needs the index of an
// existing pair, so in a list of three, index 3 is refused and adding at the end is left to
// OptionListAdd.
TEST(OptionListEditing, AddInsertAndRemoveKeepTheValueType)
{
    NvOptionList list;
    OptionListAdd(&list, "1", "One");
    OptionListAdd(&list, "3", "Three");
    OptionListInsert(&list, 1, "2", "Two");
    EXPECT_EQ(Pairs(list), (QStringList{"1|One", "2|Two", "3|Three"}));

    // Out of range (the end included) does nothing.
    OptionListInsert(&list, 3, "4", "Four");
    OptionListInsert(&list, -1, "0", "Zero");
    OptionListRemoveAt(&list, 3);
    OptionListRemoveAt(&list, -1);
    EXPECT_EQ(list.GetCount(), 3);

    OptionListRemoveAt(&list, 0);
    EXPECT_EQ(Pairs(list), (QStringList{"2|Two", "3|Three"}));

    // A null table gives an empty list that still has its kind and case rule.
    NvOptionList text(nullptr, NvOptionList::TextValues, true);
    OptionListAdd(&text, "abc", "Letters");
    OptionListInsert(&text, 0, "7", "Seven");
    EXPECT_EQ(Pairs(text), (QStringList{"7|Seven", "abc|Letters"}));
    EXPECT_TRUE(text.IsCaseSensitive());
}

// "2" is both the label of row 0 and the value of row 1, and the label wins, giving 0. "3" is no
// label, so the value search finds row 2. Without a match the result is -1.
TEST(OptionListEditing, ComboIndexPrefersTheLabel)
{
    const OptionPair table[] = {{1, "2"}, {2, "Two"}, {3, "Three"}, kOptionEnd};
    const NvOptionList list(table);
    EXPECT_EQ(OptionListComboIndex(list, "Three"), 2);
    EXPECT_EQ(OptionListComboIndex(list, "2"), 0) << "a label match wins over a value match";
    EXPECT_EQ(OptionListComboIndex(list, "3"), 2);
    EXPECT_EQ(OptionListComboIndex(list, "Four"), -1);
}

} // namespace
