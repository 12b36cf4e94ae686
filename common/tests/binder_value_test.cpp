/*
 * Checks how a variable's value text turns into octets and back, how a part is cut out of a longer
 * value, and whether a text survives its encoding. Tables of cases run through loops with EXPECT
 * checks, which record a failure and go on, so one bad row does not hide the rows after it.
 * Expected errors go through one helper that compares both the code and the message of the
 * exception. The tests share no state, so they can run in any order.
 */
#include "common/binder_value.h"

#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/snmp_var_list.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace BinderValue;

// One conversion there and back. The two texts differ where encoding normalises the input: "12abc"
// is stored as 12 and comes back as "12".
struct RoundTrip
{
    int syntax;
    const char *text;
    const char *hex;       // the bytes, lower-case hexadecimal
    const char *backText;  // the text the bytes turn back into
};

TEST(BinderValue, TextToBytesAndBack)
{
    const RoundTrip cases[] = {
        {SyntaxBoolean, "true", "01000000", "true"},
        {SyntaxBoolean, "TRUE", "00000000", "false"},  // only "true" is true
        {SyntaxInteger, "-2", "feffffff", "-2"},
        {SyntaxInteger, "12abc", "0c000000", "12"},
        {SyntaxOctetString, "00ff1A", "00ff1a", "00FF1A"},
        {SyntaxOctetString, "a 1b", "0a1b", "0A1B"},   // blanks skipped, odd count
        {SyntaxBitString, "zz", "00", "00"},          // non-digits count as 0
        {SyntaxOpaque, "0102", "0102", "0102"},
        {SyntaxMacAddress, "001122AABBCC", "001122aabbcc", "001122AABBCC"},
        {SyntaxMacAddress, "00:11:22:aa:bb:cc", "001122aabbcc", "001122AABBCC"},   // as its edit shows it
        {SyntaxNull, "anything", "", "(NULL)"},
        {SyntaxObjectId, "1.3.6.1", "01000000030000000600000001000000", "1.3.6.1"},
        {SyntaxIpAddress, "192.168.1.20", "c0a80114", "192.168.1.20"},
        {SyntaxNsapAddress, "10.0.0.300", "0a00002c", "10.0.0.44"},  // low byte of each
        {SyntaxCounter, "4294967295", "ffffffff", "4294967295"},
        {SyntaxGauge, "7", "07000000", "7"},
        {SyntaxUInteger, "-1", "ffffffff", "4294967295"},
        {SyntaxTimeTicks, "100", "64000000", "0:00:01.00"},
        {SyntaxTimeTicks, "8640000", "00d68300", "1 day 0:00:00.00"},
        {SyntaxTimeTicks, "18000001", "81a81201", "2 days, 2:00:00.01"},
        // The value text a read gives goes back as the same time.
        {SyntaxTimeTicks, "1 day 0:00:00.01", "01d68300", "1 day 0:00:00.01"},
        {SyntaxTimeTicks, "497 days, 2:27:52.95", "ffffffff", "497 days, 2:27:52.95"},
        {SyntaxCounter64, "4294967296", "0000000001000000", "4294967296"},
        {SyntaxCounter64, "18446744073709551615", "ffffffffffffffff", "18446744073709551615"},
        {SyntaxDouble, "1.5", "000000000000f83f", "1.500000"},
        {SyntaxDateTime, "2009-3-14,15:9:26.5,-5:0", "07d9030e0f091a052d0500",
         "2009-3-14,15:9:26.5"},
        {SyntaxDisplayString, "Lobby", "4c6f626279", "Lobby"},
        {SyntaxBool8, "true", "01", "true"},
        {SyntaxInt8, "-1", "ff", "-1"},
        {SyntaxUInt8, "-1", "ff", "255"},
        {SyntaxUInt8, "256", "00", "0"},
        {SyntaxBool16, "true", "0001", "true"},
        {SyntaxInt16, "-2", "fffe", "-2"},
        {SyntaxUInt16, "65534", "fffe", "65534"},
    };
    for (const RoundTrip &c : cases) {
        const QByteArray bytes = TextToBytes(c.text, c.syntax);
        EXPECT_EQ(bytes.toHex(), QByteArray(c.hex)) << c.syntax << " " << c.text;
        // Decodes the bytes just produced, not the expected ones, so a wrong encoding can fail
        // both checks of its row.
        EXPECT_EQ(BytesToText(bytes, c.syntax), c.backText) << c.syntax << " " << c.text;
    }
}

// The octets do not say how they were written; the syntax given to the reader decides. Here fffe
// is -2 signed, 65534 unsigned, and true as a boolean, so true is not limited to the value 1.
TEST(BinderValue, SameBytesReadBySignedAndUnsignedSixteenBits)
{
    const QByteArray bytes = TextToBytes("-2", SyntaxInt16);
    EXPECT_EQ(BytesToText(bytes, SyntaxInt16), "-2");
    EXPECT_EQ(BytesToText(bytes, SyntaxUInt16), "65534");
    EXPECT_EQ(BytesToText(bytes, SyntaxBool16), "true");
}

// "(NULL)" encodes to no bytes, and no bytes decode to "(NULL)". A display string differs on the
// way back, because an empty text is a valid value for it.
TEST(BinderValue, NullAndEmptyValues)
{
    const int syntaxes[] = {SyntaxBoolean, SyntaxInteger, SyntaxOctetString, SyntaxIpAddress,
                            SyntaxCounter64, SyntaxDouble, SyntaxDateTime, SyntaxBcdDateTime,
                            SyntaxDisplayString, SyntaxUInt16};
    for (int syntax : syntaxes) {
        EXPECT_TRUE(TextToBytes("(NULL)", syntax).isEmpty()) << syntax;
        const QString empty = BytesToText(QByteArray(), syntax);
        EXPECT_EQ(empty, syntax == SyntaxDisplayString ? "" : "(NULL)") << syntax;
        // An empty source gives an empty part even though offset 3 lies past its end; a source
        // that holds bytes would throw there.
        EXPECT_TRUE(ExtractPart(QByteArray(), 3, syntax).isEmpty()) << syntax;
    }
}

TEST(BinderValue, BcdDateTimeIsAnOleDate)
{
    const QByteArray bytes = TextToBytes("2008/05/01 13:45:10 PM", SyntaxBcdDateTime);
    // ASSERT ends the test on a wrong size, so the decoding below only sees a value of eight
    // bytes. The text uses the 24-hour clock and still carries the PM marker.
    ASSERT_EQ(bytes.size(), 8);
    EXPECT_EQ(BytesToText(bytes, SyntaxBcdDateTime), "2008/05/01 13:45:10 PM");
}

// Runs the call and expects a CNVException with this code, whose error text is the table's message
// for the code. An exception of another type is not caught here and fails the test in GoogleTest
// itself.
void ExpectCode(int code, const std::function<void()> &call, const char *what)
{
    try {
        call();
        // Reached only when the call returned normally. It records the failure without throwing,
        // so the handler below is not entered.
        ADD_FAILURE() << what << ": no exception";
    } catch (const CNVException &e) {
        EXPECT_EQ(e.GetCode(), code) << what;
        EXPECT_EQ(e.GetErrorText(), NvCodeText(code)) << what;
    }
}

TEST(BinderValue, ShortValuesAndUnknownSyntaxesFail)
{
    // Three bytes are fewer than each fixed-width syntax below needs, and fewer than the four of a
    // single object identifier number.
    const QByteArray three = QByteArray::fromHex("010203");
    ExpectCode(NvCode::SnmpBadAssocValue, [&] { BytesToText(three, SyntaxInteger); }, "int");
    ExpectCode(NvCode::SnmpBadAssocValue, [&] { BytesToText(three, SyntaxIpAddress); }, "ip");
    ExpectCode(NvCode::SnmpBadAssocValue, [&] { BytesToText(three, SyntaxObjectId); }, "oid");
    ExpectCode(NvCode::SnmpBadAssocValue, [&] { BytesToText(three, SyntaxDateTime); }, "date");
    ExpectCode(NvCode::SnmpBadAssocValue, [&] { BytesToText(three, SyntaxMacAddress); }, "mac");
    // 7, 199 and 0 are not VarSyntax codes. All three functions must reject such a code instead of
    // falling back to a default format.
    ExpectCode(NvCode::SnmpBadSyntax, [&] { TextToBytes("1", 7); }, "to bytes");
    ExpectCode(NvCode::SnmpBadSyntax, [&] { BytesToText(three, 199); }, "to text");
    ExpectCode(NvCode::SnmpBadSyntax, [&] { ExtractPart(three, 0, 0); }, "extract");
    // Longer values are read from their start.
    EXPECT_EQ(BytesToText(QByteArray::fromHex("0a0b0c0d0e"), SyntaxIpAddress), "10.11.12.13");
    // Seven bytes hold one whole four-byte number; the three left over are dropped, not reported.
    // Fewer than four bytes, as above, are an error.
    EXPECT_EQ(BytesToText(QByteArray::fromHex("01000000020000"), SyntaxObjectId), "1");
    EXPECT_EQ(BytesToText(QByteArray::fromHex("01"), SyntaxOctetString), "01");
}

struct PartCase
{
    const char *sourceHex;
    int offset;
    int syntax;
    // An empty string is a different expectation from null: the cut succeeds and yields no bytes.
    const char *partHex;  // null: the part reaches past the end
};

TEST(BinderValue, ExtractPartCutsTheSyntaxWidth)
{
    // A fixed-width part fits when offset plus width does not exceed the size: on 10 bytes an
    // address fits at 6 (6 + 4 = 10) but not at 7. Open-ended syntaxes run to the end, so offset
    // 10 gives an empty part and only 11 fails. A date needs 11 bytes, hence the longer source in
    // the last row.
    const PartCase cases[] = {
        {"00112233445566778899", 4, SyntaxDouble, nullptr},  // 4 + 8 > 10
        {"00112233445566778899", 2, SyntaxDouble, "2233445566778899"},
        {"00112233445566778899", 1, SyntaxUInt16, "1122"},
        {"00112233445566778899", 9, SyntaxBool8, "99"},
        {"00112233445566778899", 10, SyntaxBool8, nullptr},
        {"00112233445566778899", 7, SyntaxIpAddress, nullptr},
        {"00112233445566778899", 6, SyntaxIpAddress, "66778899"},
        {"00112233445566778899", 8, SyntaxOctetString, "8899"},  // to the end
        {"00112233445566778899", 10, SyntaxDisplayString, ""},
        {"00112233445566778899", 11, SyntaxOctetString, nullptr},
        {"00112233445566778899", -1, SyntaxBool8, nullptr},
        {"00112233445566778899", 3, SyntaxNull, ""},
        {"00112233445566778899", 0, SyntaxDateTime, nullptr},
        {"0011223344556677889900", 0, SyntaxDateTime, "0011223344556677889900"},
    };
    for (const PartCase &c : cases) {
        const QByteArray source = QByteArray::fromHex(c.sourceHex);
        if (!c.partHex) {
            ExpectCode(NvCode::SnmpAssocIndexRange, [&] { ExtractPart(source, c.offset, c.syntax); },
                       c.sourceHex);
            continue;
        }
        EXPECT_EQ(ExtractPart(source, c.offset, c.syntax).toHex(), QByteArray(c.partHex))
            << c.offset << " " << c.syntax;
    }
}

// What a changed value may be: the texts the encoding keeps as they are,
// and those it would wrap, cut, pad or read as 0.
TEST(BinderValue, HoldsOnlyWhatReadsBackTheSame)
{
    struct Case
    {
        int syntax;
        const char *text;
        bool held;
    };
    // Holding does not require the same spelling: "+7" passes although it reads back as "7". What
    // counts is the value, so limits are tested on both sides: "497 days, 2:27:52.96" is one tick
    // more than 32 bits hold. Doubles are shown with six decimals, so 1e-9 would come back as zero
    // and "1.2345678" would lose digits. Octets need whole pairs with one separator between them,
    // which rules out "0 ABC" and a trailing blank.
    const Case cases[] = {
        {SyntaxInteger, "-2147483648", true},  {SyntaxInteger, "2147483648", false},
        {SyntaxInteger, "4294967295", false},  {SyntaxInteger, "0x20", false},
        {SyntaxInteger, "1.5", false},         {SyntaxInteger, "", false},
        {SyntaxInteger, "+7", true},           {SyntaxGauge, "4294967295", true},
        {SyntaxGauge, "-1", false},            {SyntaxCounter, "4294967296", false},
        {SyntaxInt8, "-129", false},           {SyntaxUInt16, "65535", true},
        {SyntaxCounter64, "18446744073709551615", true},
        {SyntaxTimeTicks, "4294967295", true}, {SyntaxTimeTicks, "497 days, 2:27:52.96", false},
        {SyntaxTimeTicks, "0:61:00.00", false},
        // Octets in each form a page shows them: side by side, between
        // blanks (a tool's form), between colons (a MAC edit's); none at all.
        {SyntaxOctetString, "0ABC", true},     {SyntaxOctetString, "ABC", false},
        {SyntaxOctetString, "0A BC", true},    {SyntaxOctetString, "0a:bc:DE", true},
        {SyntaxOctetString, "0A BC:DE", true}, {SyntaxOctetString, "", true},
        {SyntaxOpaque, "", true},              {SyntaxOctetString, "0 ABC", false},
        {SyntaxOctetString, "0A BC ", false},  {SyntaxOctetString, "0A::BC", false},
        {SyntaxOctetString, ":0A", false},     {SyntaxOctetString, "0A-BC", false},
        {SyntaxMacAddress, "001122AABBCC", true}, {SyntaxMacAddress, "001122AABB", false},
        {SyntaxMacAddress, "00:11:22:aa:bb:cc", true}, {SyntaxMacAddress, "00 11 22 AA BB CC", true},
        {SyntaxMacAddress, "00:11:22:AA:BB", false},   {SyntaxMacAddress, "", false},
        {SyntaxIpAddress, "10.0.0.255", true}, {SyntaxIpAddress, "10.0.0.256", false},
        {SyntaxIpAddress, "10.0.0", false},    {SyntaxIpAddress, "10.0.0.010", false},
        {SyntaxObjectId, "1.3.6.1", true},     {SyntaxObjectId, "1.3.4294967296", false},
        {SyntaxDouble, "1.5", true},           {SyntaxDouble, "1e-9", false},
        {SyntaxDouble, "1.2345678", false},    {SyntaxBoolean, "TRUE", false},
        {SyntaxDisplayString, "Lobby 3", true}, {SyntaxInteger, "(NULL)", false},
        {SyntaxNull, "(NULL)", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Holds(c.text, c.syntax), c.held) << c.syntax << " " << c.text;
}

TEST(BinderValue, HexHelpers)
{
    // An odd count of digits is padded in front, so "ABC" reads as 0A BC. ByteBuffer::FromHex
    // differs: it drops the last odd digit and gives AB.
    EXPECT_EQ(HexTextToBytes("ABC").toHex(), "0abc");
    EXPECT_EQ(HexTextToBytes(" 0 1\t2 ").toHex(), "0012");
    EXPECT_EQ(HexTextToBytes("0a:1B:2c").toHex(), "0a1b2c");
    EXPECT_EQ(HexTextToBytes("").size(), 0);
    EXPECT_EQ(BytesToHexText(QByteArray::fromHex("00abff")), "00ABFF");
    EXPECT_EQ(TimeTicksText(0), "0:00:00.00");
    // The largest 32-bit count: 497 days take 4294080000 ticks, and the remaining 887295 are
    // 8872.95 seconds, or 2:27:52.95.
    EXPECT_EQ(TimeTicksText(4294967295u), "497 days, 2:27:52.95");
}

} // namespace
