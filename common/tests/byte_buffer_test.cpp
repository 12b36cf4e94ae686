/*
 * Checks a byte buffer's sizing, hexadecimal reading and writing, copying and release, and an
 * integer power function. Each test builds its own buffers, so none depends on another.
 */
#include "common/byte_buffer.h"

#include <gtest/gtest.h>

namespace {

TEST(ByteBuffer, SizedBufferHoldsZeroBytes)
{
    const ByteBuffer empty;
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.ToHex(), "");

    const ByteBuffer four(4);
    EXPECT_EQ(four.Length(), 4);
    EXPECT_EQ(four.ToHex(), "00000000");
    // A negative size gives an empty buffer, not an error.
    EXPECT_EQ(ByteBuffer(-3).Length(), 0);
}

struct HexCase
{
    const char *text;
    bool allDigits;
    const char *bytes;  // upper-case hexadecimal of the bytes read
};

// Carries no fixture state; it only gives the parameterised test its case type.
class ByteBufferHexTest : public ::testing::TestWithParam<HexCase>
{
};

TEST_P(ByteBufferHexTest, ReadsPairsOfDigits)
{
    const HexCase &c = GetParam();
    // Starts with nine bytes so that each row also proves that reading replaces the old content
    // and length.
    ByteBuffer buffer(9);
    EXPECT_EQ(buffer.FromHex(QString::fromUtf8(c.text)), c.allDigits) << c.text;
    EXPECT_EQ(buffer.ToHex(), QString::fromUtf8(c.bytes)) << c.text;
}

// A false result still leaves bytes behind: a character that is no digit counts as 0 and keeps its
// place in the pair, so "1 2F" reads as 10 2F.
INSTANTIATE_TEST_SUITE_P(
    Texts, ByteBufferHexTest,
    ::testing::Values(HexCase{"", true, ""},
                      HexCase{"00FF7a", true, "00FF7A"},
                      HexCase{"abcdef0123456789", true, "ABCDEF0123456789"},
                      HexCase{"ABC", true, "AB"},  // a last odd digit is ignored
                      HexCase{"A", true, ""},
                      HexCase{"G1", false, "01"},
                      HexCase{"1 2F", false, "102F"},
                      HexCase{"0x10", false, "0010"}));

TEST(ByteBuffer, AssignmentCopiesTheBytes)
{
    ByteBuffer original;
    ASSERT_TRUE(original.FromHex("0102030405"));
    ByteBuffer copy(2);
    copy = original;
    EXPECT_EQ(copy.ToHex(), "0102030405");
    *copy.At(0) = 0xEE;
    EXPECT_EQ(copy.ToHex(), "EE02030405");
    EXPECT_EQ(original.ToHex(), "0102030405") << "the copy owns its bytes";

    const ByteBuffer &alias = copy;
    // Assigns the buffer to itself through the reference. Releasing the old bytes before copying
    // would lose them.
    copy = alias;
    EXPECT_EQ(copy.ToHex(), "EE02030405");
}

TEST(ByteBuffer, AtCopyFromAndFree)
{
    const quint8 raw[] = {0xDE, 0xAD, 0xBE, 0xEF};
    ByteBuffer buffer;
    buffer.CopyFrom(raw, 4);
    EXPECT_EQ(buffer.Length(), 4);
    EXPECT_EQ(buffer.At(2), buffer.Data() + 2);
    EXPECT_EQ(*buffer.At(3), 0xEF);
    EXPECT_NE(buffer.Data(), raw);

    buffer.Free();
    EXPECT_EQ(buffer.Length(), 0);
    // A null source is accepted with length 0, also right after Free.
    buffer.CopyFrom(nullptr, 0);
    EXPECT_EQ(buffer.Length(), 0);
}

TEST(IntPower, MultipliesExponentTimes)
{
    struct Case
    {
        int base, exponent, result;
    };
    // An exponent of zero or below multiplies nothing and leaves 1, so 5 to the power -1 is 1, as
    // is 0 to the power 0.
    for (const Case &c : {Case{2, 7, 128}, Case{2, 0, 1}, Case{2, 1, 2}, Case{10, 3, 1000},
                          Case{-3, 3, -27}, Case{0, 0, 1}, Case{5, -1, 1}}) {
        EXPECT_EQ(IntPower(c.base, c.exponent), c.result) << c.base << "^" << c.exponent;
    }
}

} // namespace
