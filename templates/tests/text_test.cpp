// The template library's text functions and its hexadecimal edit.

#include "templates/template_text.h"
#include "templates/tests/moldwork_test_support.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace TemplateText;

TEST(TemplateText, KeyAndValueSplitAtTheFirstEqualsSignAndAreTrimmed)
{
    struct Case { const char *line, *key, *value; };
    // Only the first equals sign divides, so "a=b=c" gives "a" and "b=c". Without one the key is
    // empty and the whole trimmed line is the value, the same key that "=value" gives.
    const Case cases[] = {
        {"  ssid =  Office Net  ", "ssid", "Office Net"},
        {"a=b=c", "a", "b=c"},
        {"no equals here ", "", "no equals here"},
        {"=value", "", "value"},
        {"key=", "key", ""},
        {"\tkey\t=\tv\t", "key", "v"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KeyOf(QString::fromUtf8(c.line)), QString::fromUtf8(c.key)) << c.line;
        EXPECT_EQ(ValueOf(QString::fromUtf8(c.line)), QString::fromUtf8(c.value)) << c.line;
    }
}

TEST(TemplateText, ParseNumberReadsItsPrefixesAndGivesTheFallbackForOtherText)
{
    struct Case { const char *text; qint32 expected; };
    // A leading zero alone does not mean octal: "017" is 17, while "0o17" is 8 + 7 = 15. Empty
    // text and a bare "0x" give 0, not the fallback of -7. A sign, a space or a digit outside the
    // base gives the fallback. 4294967297 is 2^32 + 1, so 1 is left of it.
    const Case cases[] = {
        {"0x1F", 31}, {"0X1f", 31}, {"0b101", 5}, {"017", 17}, {"0o17", 15}, {"0d99", 99},
        {"", 0}, {"0x", 0}, {"12a", -7}, {"-5", -7}, {"0b102", -7}, {"0o8", -7}, {" 5", -7},
        {"4294967297", 1},   // wraps at 32 bits
        {"0xFFFFFFFF", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseNumber(QString::fromUtf8(c.text), -7), c.expected) << c.text;
}

TEST(TemplateText, HexTextsConvertBothWays)
{
    EXPECT_EQ(TextToHex(QStringLiteral("AB")), QStringLiteral("4142"));
    // Each character takes two digits, so the leading zero has to stay.
    EXPECT_EQ(TextToHex(QStringLiteral("\t")), QStringLiteral("09"));
    // The character's code is written as one octet, not as its two octets in UTF-8.
    EXPECT_EQ(TextToHex(QString(QChar(0xFF))), QStringLiteral("ff"));
    // A digit left over at the end is dropped: "41" is A and the last 4 has no partner.
    EXPECT_EQ(HexTextToAscii(QStringLiteral("414")), QStringLiteral("A"));
    EXPECT_EQ(HexTextToAscii(QStringLiteral("4a4B")), QStringLiteral("JK"));
    // A character that is no digit counts as 0.
    EXPECT_EQ(HexTextToAscii(QStringLiteral("4G")), QStringLiteral("@"));
    // A control character and one above 0x7F must survive the way there and back; both codes fit
    // in two digits.
    const QString key = QStringLiteral("k3y\x01\xfe");
    EXPECT_EQ(HexTextToAscii(TextToHex(key)), key);
}

TEST(TemplateText, FileNamePartTakesTheTextAfterTheLastSlashOfEitherKind)
{
    EXPECT_EQ(FileNamePart(QStringLiteral("C:\\Prog\\Templates\\a.cfg")), QStringLiteral("a.cfg"));
    EXPECT_EQ(FileNamePart(QStringLiteral("/home/x/Templates/b.cfg")), QStringLiteral("b.cfg"));
    // The backslash comes after the slash here, so the later of the two decides.
    EXPECT_EQ(FileNamePart(QStringLiteral("x/..\\c.cfg")), QStringLiteral("c.cfg"));
    EXPECT_EQ(FileNamePart(QStringLiteral("plain")), QStringLiteral("plain"));
    // A path that ends in a slash has an empty file name, which callers must expect.
    EXPECT_EQ(FileNamePart(QStringLiteral("ends/")), QString());
}

TEST(TemplateText, CheckHexDigitsAcceptsMasksAndDigitsAndEmptiesAnythingElse)
{
    moldworktest::EnsureGuiApp();
    struct Case { const char *text; int result; const char *left; };
    // Asterisks alone and empty text both count as masked. A mixture such as "**12" is refused,
    // and a refusal clears the edit.
    const Case cases[] = {
        {"****", HexMasked, "****"}, {"", HexMasked, ""}, {"09afAF", HexDigits, "09afAF"},
        {"12G4", HexRefused, ""}, {"**12", HexRefused, ""},
    };
    for (const Case &c : cases) {
        // A recorder for each case keeps the message of one case out of the next.
        moldworktest::Answers answers;
        QLineEdit edit;
        edit.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(CheckHexDigits(&edit), c.result) << c.text;
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.left)) << c.text;
        EXPECT_EQ(answers.Texts(), c.result == HexRefused ? QStringList{QStringLiteral("Please input Hexadecimal digits!")}
                                                          : QStringList())
            << c.text;
    }
}

TEST(TemplateText, HexEditTakesOnlyHexadecimalDigitsFromTheKeyboard)
{
    moldworktest::EnsureGuiApp();
    CHexEdit edit;
    // Of the ten keys, G, the colon, the minus, Z and the space are dropped; the others keep their
    // case.
    QTest::keyClicks(&edit, QStringLiteral("0aG:-fZ9 B"));
    EXPECT_EQ(edit.text(), QStringLiteral("0af9B"));
    // Backspace is no digit either but must get through, or the text could not be corrected.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("0af9"));
}

} // namespace
