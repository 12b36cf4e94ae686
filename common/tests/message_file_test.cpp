/*
 * Checks how a text file replaces the messages of a table, how a folder of files is spread over
 * the tables, and how placeholders in a text are filled in. The tables are shared by the whole
 * process, so a case loads a file, looks at Count and Text, and leaves the restoring to the
 * fixture. The placeholder cases need neither files nor tables.
 */
#include "common/message_file.h"
#include "common/message_table.h"
#include "common/text_helpers.h"

#include "tests/support/test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds the functions, not the tables, so a table is fetched only when the loop calls its
// function. A test that loads a table not listed here would leave its texts behind for later
// tests.
MessageTable &(*const kAllTables[])() = {
    CommonMessages,   SnmpLayerMessages, StatusLineTemplates, PduErrorMessages,
    SnmpV3Messages,   SnmpUsmMessages,   SnmpClassMessages,
};

// Writes message files into a temporary folder and brings every built-in
// table back afterwards, so no other test sees a loaded file.
class MessageFileTest : public ::testing::Test
{
protected:
    // Runs even when a failed ASSERT leaves the test body early, which a restoring last line in
    // each test would not.
    void TearDown() override
    {
        for (auto table : kAllTables)
            table().RestoreBuiltIn();
    }

    QString Write(const QString &name, const QByteArray &content)
    {
        return awtest::WriteFile(m_dir, name, content);
    }

    QTemporaryDir m_dir;
};

TEST_F(MessageFileTest, NonEmptyLinesReplaceTheTableInOrder)
{
    // Six lines give two messages: lines that are empty or hold only blanks or a tab take no
    // number. The last line has no line end and gets none added.
    const QString path = Write("snmp.msg", "\n   \n  Lire: [ERROR]\r\n\t\n\nEcrire: [ERROR]");
    LoadMessageFile(&StatusLineTemplates(), path);

    ASSERT_EQ(StatusLineTemplates().Count(), 2);
    // Leading blanks and the line end stay part of the text.
    EXPECT_EQ(StatusLineTemplates().Text(0), "  Lire: [ERROR]\n");
    EXPECT_EQ(StatusLineTemplates().Text(1), "Ecrire: [ERROR]");
}

TEST_F(MessageFileTest, MissingOrBlankFileKeepsTheTable)
{
    const QString builtIn = CommonMessages().Text(13);
    LoadMessageFile(&CommonMessages(), m_dir.filePath("common.err"));
    LoadMessageFile(&CommonMessages(), Write("common.err", "\n  \n\t\r\n"));
    LoadMessageFile(&CommonMessages(), Write("empty.err", ""));
    LoadMessageFile(&CommonMessages(), QStringLiteral("/dev/zero"));
    // Each line has five bytes, so the added line lifts the file just over the limit whatever the
    // remainder: a limit of 12 would give 12 / 5 + 1 = 3 lines, or 15 bytes. The lines are good
    // text, so only the size can turn the file down.
    LoadMessageFile(&CommonMessages(), Write("huge.err", QByteArray("text\n").repeated(kMaxTextFileBytes / 5 + 1)));
    EXPECT_EQ(CommonMessages().Count(), 19);
    EXPECT_EQ(CommonMessages().Text(13), builtIn);
}

// A load replaces the table as a whole: no built-in text fills in for a number the file does not
// reach.
TEST_F(MessageFileTest, ShortFileLeavesLaterNumbersEmpty)
{
    LoadMessageFile(&PduErrorMessages(), Write("snmp.err", "(SNMP) Trop grand!\n"));
    EXPECT_EQ(PduErrorMessages().Count(), 1);
    EXPECT_EQ(PduErrorMessages().Text(0), "(SNMP) Trop grand!\n");
    EXPECT_EQ(PduErrorMessages().Text(1), QString());
}

TEST_F(MessageFileTest, LongLineCountsAsSeveralMessages)
{
    // A message holds at most 1023 characters, so 1100 letters split into 1023 and 77, and the
    // line end goes with the second piece. "next" thereby moves from number 1 to number 2.
    const QByteArray longLine(1100, 'm');
    LoadMessageFile(&SnmpUsmMessages(), Write("snmpusm.err", longLine + "\nnext\n"));
    ASSERT_EQ(SnmpUsmMessages().Count(), 3);
    EXPECT_EQ(SnmpUsmMessages().Text(0).size(), 1023);
    EXPECT_EQ(SnmpUsmMessages().Text(1), QString(77, u'm') + "\n");
    EXPECT_EQ(SnmpUsmMessages().Text(2), "next\n");
}

TEST_F(MessageFileTest, FolderLoadsEachFileIntoItsTable)
{
    Write("snmpclass.err", "class\n");
    // This file and snmp.msg differ only in their ending but feed different tables. The distinct
    // word in each file exposes tables that were swapped.
    Write("snmp.err", "pdu\n");
    Write("snmp.msg", "get\nset\n");
    Write("nvsnmp.err", "layer\n");
    Write("snmpv3.err", "v3\n");
    Write("snmpusm.err", "usm\n");
    Write("common.err", "common\n");
    LoadMessageFolder(m_dir.path());

    EXPECT_EQ(SnmpClassMessages().Text(0), "class\n");
    EXPECT_EQ(PduErrorMessages().Text(0), "pdu\n");
    EXPECT_EQ(StatusLineTemplates().Text(1), "set\n");
    EXPECT_EQ(SnmpLayerMessages().Text(0), "layer\n");
    EXPECT_EQ(SnmpV3Messages().Text(0), "v3\n");
    EXPECT_EQ(SnmpUsmMessages().Text(0), "usm\n");
    EXPECT_EQ(CommonMessages().Text(0), "common\n");
}

TEST_F(MessageFileTest, LoadedTextsReachTheCodeLookup)
{
    QByteArray content;
    // The empty line before each message must not be counted, or number 14 would be a blank line.
    // NvCodeText drops the sign: -14 finds message 14.
    for (int i = 0; i <= 18; ++i)
        content += "\n(Commun) message " + QByteArray::number(i) + "\n";
    LoadMessageFile(&CommonMessages(), Write("common.err", content));
    EXPECT_EQ(NvCodeText(-14), "(Commun) message 14\n");
}

TEST_F(MessageFileTest, FreeLeavesTheTableEmptyUntilRestored)
{
    FreeMessageTable(&SnmpLayerMessages());
    EXPECT_EQ(SnmpLayerMessages().Count(), 0);
    EXPECT_EQ(SnmpLayerMessages().Text(0), QString());
    SnmpLayerMessages().RestoreBuiltIn();
    EXPECT_EQ(SnmpLayerMessages().Text(0), "(NvSNMP++) Ok!");
}

struct PlaceholderCase
{
    const char *text;
    const char *placeholder;
    const char *value;
    const char *expected;
};

class ReplacePlaceholderTest : public ::testing::TestWithParam<PlaceholderCase>
{
};

TEST_P(ReplacePlaceholderTest, ReplacesEveryOccurrenceOnce)
{
    const PlaceholderCase &c = GetParam();
    EXPECT_EQ(ReplacePlaceholder(QString::fromUtf8(c.text), QString::fromUtf8(c.placeholder),
                                 QString::fromUtf8(c.value)),
              QString::fromUtf8(c.expected));
}

// An inserted value is not searched again, so "x[FILENAME]y" goes in once. The search runs from
// the left without overlap: "aaa" with "aa" gives "b" and the remaining "a". An empty placeholder
// changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReplacePlaceholderTest,
    ::testing::Values(
        PlaceholderCase{"at [TIME] and [TIME].", "[TIME]", "10:01:02 AM", "at 10:01:02 AM and 10:01:02 AM."},
        PlaceholderCase{"[FILENAME] is missing", "[FILENAME]", "/a/b.opt", "/a/b.opt is missing"},
        PlaceholderCase{"file([FILENAME])!", "[FILENAME]", "x[FILENAME]y", "file(x[FILENAME]y)!"},
        PlaceholderCase{"[LEN][LEN]", "[LEN]", "", ""},
        PlaceholderCase{"no placeholder", "[MIN]", "1", "no placeholder"},
        PlaceholderCase{"[MIN", "[MIN]", "1", "[MIN"},
        PlaceholderCase{"aaa", "aa", "b", "ba"},
        PlaceholderCase{"keep", "", "x", "keep"},
        PlaceholderCase{"", "[MAX]", "9", ""}));

} // namespace
