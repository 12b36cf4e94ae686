/*
 * Writes small variables files into a temporary directory, loads them with
 * CSnmpVarList::LoadFromFile and checks the settings, entries and errors that result. One complete
 * file is read first; the later tests use broken, missing, oversized and odd ones. Failures arrive
 * as CNVException, and ExpectFailure compares code and text with the message table. A failed load
 * is not rolled back: the settings and entries read before the bad line stay in the list, and
 * several tests count on that.
 */
#include "common/variables_file.h"

#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/snmp_var_list.h"
#include "common/text_helpers.h"

#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class VariablesFile : public ::testing::Test
{
protected:
    QString Write(const QString &name, const QByteArray &content)
    {
        return awtest::WriteFile(m_dir, name, content);
    }

    // Loads the file and expects a failure with `code` whose text names the
    // line and the file.
    void ExpectFailure(const QString &path, int code, int lineNo, CSnmpVarList *list)
    {
        try {
            list->LoadFromFile(path);
            // Reached only when the load returns normally. Without it such a load would pass
            // unnoticed, because the checks sit in the handler.
            ADD_FAILURE() << "no exception for " << qPrintable(path);
        } catch (const CNVException &e) {
            EXPECT_EQ(e.GetCode(), code);
            // The expected text is built from the message table with both placeholders filled in,
            // so new wording in the table needs no change here.
            QString expected = NvCodeText(code);
            expected.replace("[LINENO]", QString::number(lineNo));
            expected.replace("[FILENAME]", path);
            EXPECT_EQ(e.GetErrorText(), expected);
            EXPECT_FALSE(e.GetErrorText().contains("[LINENO]"));
            EXPECT_FALSE(e.GetErrorText().contains("[FILENAME]"));
        }
    }

    // The test framework builds a new fixture for each test, so every test has a directory of its
    // own, which is removed with the fixture.
    QTemporaryDir m_dir;
};

TEST_F(VariablesFile, ReadsSettingsAndEntries)
{
    // Each line pairs a value with its label. The Radio entry below names this file by its path in
    // the fifth field.
    const QString labels = Write("radio.opt", "1,Enable\n0,Disable\n");
    // An entry has seven fields: OID, name, syntax, access, option-list file, get expression and
    // set expression. The text also mixes in comments, a blank line, CR LF line ends and blanks
    // around the first entry, none of which may show up in the parsed values.
    const QString path = Write("clients.var",
                               "# the client table\r\n"
                               "Name=Client Table\r\n"
                               "ItemType=mvt_fmv\r\n"
                               "PKeyCount=1\r\n"
                               "\r\n"
                               "; columns\r\n"
                               "  1.3.6.1.4.1.38517.1.2,sysName,displaystr,readwrite,,,  \r\n"
                               "1.3.6.1.4.1.38517.1.3,Hidden,Integer,readonly|hidden,,,\r\n"
                               "1.3.6.1.4.1.38517.1.4,Radio,integer,readwrite," +
                                   labels.toUtf8() +
                                   ",$0*8,$0/8\r\n"
                                   "1.3.6.1.4.1.38517.1.5,Mac,MacAddress,READONLY|WRITEONLY,,,\r\n");
    CSnmpVarList list;
    // This entry is there to show that a load replaces the earlier content and does not append to
    // it.
    list.Add("1.9", "Old", SyntaxInteger, AccessReadOnly);
    list.LoadFromFile(path);

    EXPECT_EQ(list.GetName(), "Client Table");
    // The file spells the type in lower case, so the match ignores case. The keys on the left of
    // "=" do not have this freedom, as the broken files below show.
    EXPECT_EQ(list.GetListType(), MVT_FMV);
    EXPECT_EQ(list.GetKeyCount(), 1);
    ASSERT_EQ(list.GetCount(), 4);  // the old entry is gone

    const SnmpVarEntry *name = list.GetAt(0);
    EXPECT_STREQ(name->oid, "1.3.6.1.4.1.38517.1.2");
    EXPECT_STREQ(name->name, "sysName");
    EXPECT_EQ(name->syntax, SyntaxDisplayString);
    EXPECT_EQ(name->access, AccessReadWrite);
    // Empty fields are stored as null pointers, not as empty strings, so code that uses an entry
    // has to test for null.
    EXPECT_EQ(name->options, nullptr);
    EXPECT_EQ(name->getExpr, nullptr);
    EXPECT_EQ(name->setExpr, nullptr);
    EXPECT_EQ(name->extraText, nullptr);

    // Flags joined by | are combined into one number: readonly|hidden gives 18, and
    // READONLY|WRITEONLY in the last entry equals AccessReadWrite.
    EXPECT_EQ(list.GetAt(1)->access, 18);
    EXPECT_TRUE(list.IsNotDisplayed(1));

    const SnmpVarEntry *radio = list.GetAt(2);
    // ASSERT ends the test here if there is no option list, before the next line would follow a
    // null pointer.
    ASSERT_NE(radio->options, nullptr);
    EXPECT_EQ(radio->options->ValueToLabel("0"), "Disable");
    EXPECT_STREQ(radio->getExpr, "$0*8");
    EXPECT_STREQ(radio->setExpr, "$0/8");
    EXPECT_EQ(list.OwnedOptionListCount(), 1);

    EXPECT_EQ(list.GetAt(3)->syntax, SyntaxMacAddress);
    EXPECT_EQ(list.GetAt(3)->access, AccessReadWrite);

    // A copy keeps its option lists after the loaded list is gone.
    CSnmpVarList copy;
    {
        // The inner block destroys the loaded list before the copy is used. A copy that merely
        // pointed at option lists owned by the other list would then read freed memory.
        CSnmpVarList loaded;
        loaded.LoadFromFile(path);
        copy = loaded;
    }
    EXPECT_EQ(copy.GetAt(2)->options->ValueToLabel("1"), "Enable");
}

// One broken file: the failure code, the line number its message must name, counted from 1, and
// how many entries read before that line remain.
struct BrokenCase
{
    const char *content;
    int code;
    int lineNo;
    int entriesKept;
};

TEST_F(VariablesFile, BrokenFilesNameTheLineAndTheFile)
{
    const BrokenCase cases[] = {
        {"1.3.6.1.4.1.38517.1.2,sysName,displaystr,readwrite,,\n", NvCode::SnmpVarFileFormat, 1, 0},
        {"# comment\n1.1,a,integer,readonly,,,\n1.2,b,integer,readonly,,,,\n",
         NvCode::SnmpVarFileFormat, 3, 1},
        {"Type=SVT_SV\n", NvCode::SnmpVarFileFormat, 1, 0},
        {"name=x\n", NvCode::SnmpVarFileFormat, 1, 0},          // keys compare exactly
        {"ItemType =SVT_SV\n", NvCode::SnmpVarFileFormat, 1, 0},
        {"=x\n", NvCode::SnmpVarFileFormat, 1, 0},              // not a setting, one field
        {"\n\n;\nItemType=TABLE\n", NvCode::SnmpVarFileItemType, 4, 0},
        {"ItemType= SVT_SV\n", NvCode::SnmpVarFileItemType, 1, 0},
        {"1.1,a,integer,readonly,,,\n1.2,b,int,readonly,,,\n", NvCode::SnmpVarFileSyntax, 2, 1},
        {"1.2,b, integer,readonly,,,\n", NvCode::SnmpVarFileSyntax, 1, 0},  // fields are not trimmed
        {"1.2,b,integer,readonly|secret,,,\n", NvCode::SnmpVarFileAccess, 1, 0},
        {"1.2,b,integer,readonly||hidden,,,\n", NvCode::SnmpVarFileAccess, 1, 0},
        {"1.2,b,integer,implied,,,\n", NvCode::SnmpVarFileAccess, 1, 0},
        {",,,,,,,,,,,,,,,,,,,,\n", NvCode::SnmpVarFileFormat, 1, 0},
    };
    for (const BrokenCase &c : cases) {
        // Adds the file content to every failure message in this round, including those raised
        // inside ExpectFailure, which knows only the path.
        SCOPED_TRACE(c.content);
        const QString path = Write("broken.var", c.content);
        CSnmpVarList list;
        ExpectFailure(path, c.code, c.lineNo, &list);
        EXPECT_EQ(list.GetCount(), c.entriesKept);
    }
}

TEST_F(VariablesFile, MissingFilesFail)
{
    CSnmpVarList list;
    list.Add("1.9", "Old", SyntaxInteger, AccessReadOnly);
    const QString missing = m_dir.filePath("missing.var");
    // The line number is 0 because the failure comes before any line is read.
    ExpectFailure(missing, NvCode::SnmpVarFileRead, 0, &list);
    EXPECT_EQ(list.GetCount(), 1);  // nothing read, nothing removed
    // A directory exists but cannot be read as a file, and it gives the same failure as a missing
    // path.
    ExpectFailure(m_dir.path(), NvCode::SnmpVarFileRead, 0, &list);

    // A missing option-list file gives the option-list reader's failure.
    const QString missingOptions = m_dir.filePath("none.opt");
    // The missing option file is named by the second entry, so that the first one can show what
    // remains in the list.
    const QString path = Write("options.var", "1.1,a,integer,readonly,,,\n"
                                              "1.2,b,integer,readwrite," +
                                                  missingOptions.toUtf8() + ",,\n");
    // ExpectFailure does not fit here: the message names the option-list file and not the
    // variables file that was loaded.
    try {
        list.LoadFromFile(path);
        ADD_FAILURE() << "no exception";
    } catch (const CNVException &e) {
        EXPECT_EQ(e.GetCode(), NvCode::OptionFileReadFailed);
        EXPECT_TRUE(e.GetErrorText().contains(missingOptions)) << qPrintable(e.GetErrorText());
    }
    ASSERT_EQ(list.GetCount(), 1);  // the entry before the failing one
    EXPECT_STREQ(list.GetAt(0)->name, "a");
    EXPECT_EQ(list.OwnedOptionListCount(), 0);
}

// An empty access field names no flag: the entry is there with access 0,
// neither a shown nor a hidden column, and neither readable nor writable.
TEST_F(VariablesFile, AnEmptyAccessFieldIsAccessZero)
{
    CSnmpVarList list;
    // The second line shows that loading goes on normally after an entry with access 0.
    list.LoadFromFile(Write("zero.var", "1.2,b,integer,,,,\n1.3,c,integer,readonly,,,\n"));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)->access, 0);
    EXPECT_FALSE(list.IsDisplayed(0));
    EXPECT_FALSE(list.IsNotDisplayed(0));
    EXPECT_FALSE(list.IsReadable(0));
    EXPECT_FALSE(list.IsWritable(0));
    EXPECT_EQ(list.GetAt(1)->access, AccessReadOnly);
}

// A variables file, or an option-list file it names, that is far too large
// or never ends is refused as unreadable.
TEST_F(VariablesFile, OversizedOrEndlessFilesAreUnreadable)
{
    CSnmpVarList list;
    // /dev/zero delivers zero bytes without end, so a reader that waited for the end of the file
    // would never return.
    ExpectFailure(QStringLiteral("/dev/zero"), NvCode::SnmpVarFileRead, 0, &list);
    // The repeated line is 10 bytes long, so the file exceeds the limit by 1 to 10 bytes; a limit
    // of 1000 would give 101 lines, or 1010 bytes. It holds nothing but comments, which leaves its
    // size as the reason for the refusal.
    const QString huge = Write("huge.var", QByteArray("# padding\n").repeated(kMaxTextFileBytes / 10 + 1));
    ExpectFailure(huge, NvCode::SnmpVarFileRead, 0, &list);

    const QString path = Write("endless.var", "1.1,a,integer,readonly,,,\n1.2,b,integer,readwrite,/dev/zero,,\n");
    try {
        list.LoadFromFile(path);
        ADD_FAILURE() << "no exception";
    } catch (const CNVException &e) {
        EXPECT_EQ(e.GetCode(), NvCode::OptionFileReadFailed);
        EXPECT_TRUE(e.GetErrorText().contains(QLatin1String("/dev/zero"))) << qPrintable(e.GetErrorText());
    }
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.OwnedOptionListCount(), 0);
}

TEST_F(VariablesFile, OddContentNeverReadsPastTheEnd)
{
    // No line end at the end, a long line cut into pieces (each a line of
    // its own), bytes that are not text.
    const QByteArray longLine = "1.3," + QByteArray(1200, 'x') + ",integer,readonly,,,";
    // A code of 0 means that the load must succeed. Uncut, longLine would have its seven fields,
    // so its format failure comes from the cutting. The contents with zero bytes are given an
    // explicit length, because a plain C string would end at the first of them.
    const struct
    {
        QByteArray content;
        int count;
        int code;
    } cases[] = {
        {"", 0, 0},
        {"\n\n   \n#\n;", 0, 0},
        {"1.1,a,integer,readonly,,,", 1, 0},
        {longLine, 0, NvCode::SnmpVarFileFormat},
        {QByteArray("\x00\xff\xfe,\x01", 5), 0, NvCode::SnmpVarFileFormat},
        {QByteArray("1.1,a\x00,integer,readonly,,,", 26), 1, 0},
    };
    for (const auto &c : cases) {
        // The content is shown as hexadecimal digits because some of it is not printable.
        SCOPED_TRACE(c.content.left(40).toHex().constData());
        const QString path = Write("odd.var", c.content);
        CSnmpVarList list;
        try {
            list.LoadFromFile(path);
            // Also catches a load that succeeds although the row expects a failure.
            EXPECT_EQ(c.code, 0);
        } catch (const CNVException &e) {
            EXPECT_EQ(e.GetCode(), c.code);
        }
        EXPECT_EQ(list.GetCount(), c.count);
    }
}

TEST_F(VariablesFile, LinesAreCountedIncludingSkippedOnes)
{
    const QString path = Write("count.var", "# one\n\n; three\n   \nName=x\nBad=1\n");
    CSnmpVarList list;
    ExpectFailure(path, NvCode::SnmpVarFileFormat, 6, &list);
    EXPECT_EQ(list.GetName(), "x");  // settings read before the error stay
}

} // namespace
