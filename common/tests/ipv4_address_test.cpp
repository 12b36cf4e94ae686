/*
 * Pins down, with tables of literal texts, how each Ipv4Syntax reads dotted addresses and what the
 * host, mask and text functions answer. Parsed folds the success flag and the output of ParseIpv4
 * into one optional, so refusals and values are compared alike, and Ip builds the expected
 * numbers. A table sets the answers for one text side by side and a loop checks each row, with the
 * text in the failure message. The tests share no state, so their order does not matter.
 */
#include "common/ipv4_address.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Address = std::optional<quint32>;

Address Parsed(const QString &text, Ipv4Syntax syntax)
{
    quint32 address = 0;
    if (!ParseIpv4(text, syntax, &address))
        return std::nullopt;
    return address;
}

// Puts the first part in the highest byte, so Ip(10, 1, 2, 3) is 0x0A010203. The parts are
// unsigned, which lets a first part of 128 or more reach the top bit without signed overflow.
// Nothing masks them: a part above 255 would spill into its neighbour.
constexpr quint32 Ip(quint32 a, quint32 b, quint32 c, quint32 d)
{
    return a << 24 | b << 16 | c << 8 | d;
}

} // namespace

// The texts on which the readings part ways.
TEST(Ipv4Address, EachSyntaxTakesItsOwnTexts)
{
    const Address none;
    struct Case
    {
        const char *text;
        Address strict;
        Address field;
        Address resolver;
    };
    const Case cases[] = {
        {"10.0.0.1", Ip(10, 0, 0, 1), Ip(10, 0, 0, 1), Ip(10, 0, 0, 1)},
        {"0.0.0.0", 0u, 0u, 0u},
        {"255.255.255.255", 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"224.0.0.1", Ip(224, 0, 0, 1), Ip(224, 0, 0, 1), Ip(224, 0, 0, 1)},
        // Leading zeros: decimal to the first two, octal to the resolver.
        {"010.1.2.3", Ip(10, 1, 2, 3), Ip(10, 1, 2, 3), Ip(8, 1, 2, 3)},
        {"0010.0.0.1", none, Ip(10, 0, 0, 1), Ip(8, 0, 0, 1)},
        // Blanks: the field reading stops at one, so a leading blank reads 0.
        {" 10.0.0.1", none, Ip(0, 0, 0, 1), Ip(10, 0, 0, 1)},
        {"10.0.0.1 ", none, Ip(10, 0, 0, 1), Ip(10, 0, 0, 1)},
        {"10.1x.2.3", none, Ip(10, 1, 2, 3), none},
        // Out of range and missing numbers.
        {"10.0.0.256", none, none, none},
        {"1000.0.0.1", none, none, none},
        {"10.0.1", none, none, Ip(10, 0, 0, 1)},
        {"10..0.1", none, Ip(10, 0, 0, 1), none},
        {"10.0.0.", none, Ip(10, 0, 0, 0), none},
        {".10.0.0", none, none, none},
        {"10.0.0.1.", none, none, none},
        // The field reading stops at the colon: its first number reads 0.
        {"::ffff:10.0.0.1", none, Ip(0, 0, 0, 1), Ip(10, 0, 0, 1)},
        {"", none, none, none},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parsed(text, Ipv4Syntax::Strict), c.strict);
        EXPECT_EQ(Parsed(text, Ipv4Syntax::Field), c.field);
        EXPECT_EQ(Parsed(text, Ipv4Syntax::Resolver), c.resolver);
    }
}

// Missing parts become 0, a fifth part is dropped and a part counts up to its first non-digit, so
// "300.1x.y.7" gives 300, 1, 0, 7. Reading the numbers checks no range; that is left to ParseIpv4.
TEST(Ipv4Address, LooseReadingFillsMissingPartsAndKeepsLargeNumbers)
{
    struct Case
    {
        const char *text;
        std::array<quint32, 4> numbers;
    };
    const Case cases[] = {
        {"10.1", {10, 1, 0, 0}},
        {"1.2.3.4.5", {1, 2, 3, 4}},
        {"300.1x.y.7", {300, 1, 0, 7}},
        {"", {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        // Starts from nines, which no row expects, so a part left unwritten shows up instead of
        // passing for a 0.
        std::array<quint32, 4> numbers{9, 9, 9, 9};
        EXPECT_TRUE(ReadIpv4Numbers(QString::fromLatin1(c.text), Ipv4Syntax::Loose, &numbers));
        EXPECT_EQ(numbers, c.numbers) << c.text;
    }
    // A number above 255 is no address.
    EXPECT_FALSE(ParseIpv4(QStringLiteral("300.1.0.7"), Ipv4Syntax::Loose));
}

// The rows bound a host address: a first number from 1 to 223 except 127, and a last number that
// is neither 0 nor 255. No mask is passed in, so network and broadcast are judged by the last
// number alone.
TEST(Ipv4Address, HostAddressesUnderBothSyntaxes)
{
    struct Case
    {
        const char *text;
        bool strict;
        bool field;
    };
    const Case cases[] = {
        {"10.0.0.1", true, true},
        {"223.255.255.254", true, true},
        {"1.0.0.1", true, true},
        {"127.0.0.1", false, false},    // loopback
        {"224.0.0.1", false, false},    // multicast
        {"0.0.0.0", false, false},
        {"255.255.255.255", false, false},
        {"10.0.0.0", false, false},     // network
        {"10.0.0.255", false, false},   // broadcast
        {"10.256.0.1", false, false},
        {"10.0.0.01", true, true},
        {"10.0.0.1x", false, true},
        {"10..0.1", false, true},
        {"10.0.1", false, false},
        {"10.0.0.1.", false, false},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(IsIpv4HostAddress(text, Ipv4Syntax::Strict), c.strict) << c.text;
        EXPECT_EQ(IsIpv4HostAddress(text, Ipv4Syntax::Field), c.field) << c.text;
    }
}

TEST(Ipv4Address, SubnetMaskRules)
{
    struct Case
    {
        const char *text;
        bool contiguous;      // strict syntax, contiguous ones
        bool topTwoBits;      // field syntax, the two highest bits set
    };
    const Case cases[] = {
        {"255.255.255.0", true, true},
        {"192.0.0.0", true, true},
        {"255.255.255.254", true, true},
        {"128.0.0.0", true, false},
        {"255.255.255.255", false, false},
        {"255.0.255.0", false, false},
        {"0.0.0.0", false, false},
        {"255.255.255.1", false, false},
        {"255.255.255.0x", false, true},
        {"255.255.255.", false, true},
        {"255.255.256.0", false, false},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(IsIpv4SubnetMask(text, Ipv4Syntax::Strict, Ipv4MaskRule::Contiguous), c.contiguous)
            << c.text;
        EXPECT_EQ(IsIpv4SubnetMask(text, Ipv4Syntax::Field, Ipv4MaskRule::TopTwoBitsSet), c.topTwoBits)
            << c.text;
    }
}

// The field shape with each part read as atoi reads it: blanks and a sign
// before a part's digits are taken, where the field reading stops.
TEST(Ipv4Address, AtoiFieldReadsEachPartAsAtoiReadsIt)
{
    const Address none;
    struct Case
    {
        const char *text;
        Address address;
        bool host;
    };
    // The sign is read before the range is checked: "-0" gives 0 and passes, while "-1" refuses
    // the whole text. The long run of nines must be refused too, not wrapped into a valid byte.
    const Case cases[] = {
        {"192.168.1.1", Ip(192, 168, 1, 1), true},
        {"1.0.0.1", Ip(1, 0, 0, 1), true},
        {"223.255.255.254", Ip(223, 255, 255, 254), true},
        {"127.0.0.1", Ip(127, 0, 0, 1), false},
        {"224.0.0.1", Ip(224, 0, 0, 1), false},
        {"0.1.1.1", Ip(0, 1, 1, 1), false},
        {"10.0.0.0", Ip(10, 0, 0, 0), false},
        {"10.0.0.255", Ip(10, 0, 0, 255), false},
        {"10.256.0.1", none, false},
        // Two dots in a row: an empty part reads 0.
        {"1..2.3", Ip(1, 0, 2, 3), true},
        // A part reads up to its first character that is no digit.
        {"12a.1.1.1", Ip(12, 1, 1, 1), true},
        {" 12.1.1.1", Ip(12, 1, 1, 1), true},
        {"10. 1.	2.3", Ip(10, 1, 2, 3), true},
        {"+1.2.3.4", Ip(1, 2, 3, 4), true},
        {"10.-0.0.1", Ip(10, 0, 0, 1), true},
        {"-1.1.1.1", none, false},
        {"10.1.1.-4", none, false},
        {"10.1.1.99999999999999999999", none, false},
        {".1.1.1", none, false},
        {"1.", none, false},
        {"", none, false},
        {"1.1.1", none, false},
        {"1.1.1.1.1", none, false},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(Parsed(text, Ipv4Syntax::AtoiField), c.address) << c.text;
        EXPECT_EQ(IsIpv4HostAddress(text, Ipv4Syntax::AtoiField), c.host) << c.text;
    }
}

// Masks under the atoi reading need two to thirty-one ones from the top.
TEST(Ipv4Address, AtoiFieldMasksWithTheTopTwoBitsSet)
{
    struct Case
    {
        const char *text;
        bool mask;
    };
    const Case cases[] = {
        {"255.255.255.0", true},    {"255.255.255.252", true},  {"255.255.255.254", true},
        {"192.0.0.0", true},        {"255.255.0.0", true},      {" 255.255.255.0", true},
        {"255.255.255.-0", true},   {"128.0.0.0", false},       {"255.255.255.255", false},
        {"0.0.0.0", false},         {"255.0.255.0", false},     {"255.255.0.255", false},
        {"255.255.256.0", false},   {"255.255.255", false},     {".255.255.0", false},
        {"255.255.-255.0", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsIpv4SubnetMask(QString::fromLatin1(c.text), Ipv4Syntax::AtoiField, Ipv4MaskRule::TopTwoBitsSet),
                  c.mask)
            << c.text;
    }
}

TEST(Ipv4Address, TextOfAnAddress)
{
    EXPECT_EQ(Ipv4Text(Ip(192, 0, 2, 255)), QStringLiteral("192.0.2.255"));
    EXPECT_EQ(Ipv4Text(0), QStringLiteral("0.0.0.0"));
    quint32 back = 0;
    ASSERT_TRUE(ParseIpv4(Ipv4Text(0xFFFFFFFEu), Ipv4Syntax::Strict, &back));
    EXPECT_EQ(back, 0xFFFFFFFEu);
}

// The settings pages' checks: strict digits, device host addresses, masks
// with contiguous ones (the top bit alone passes; the dialogs' rule refuses it).
TEST(Ipv4Address, PageChecksOfAddressesAndMasks)
{
    struct Case
    {
        const char *text;
        bool host;
        bool mask;
    };
    // No text is both host and mask: a contiguous mask of up to 24 ones ends in 0, and a longer
    // one starts with 255, above the 223 a host may start with.
    const Case cases[] = {
        {"192.168.1.10", true, false},
        {"255.255.255.0", false, true},
        {"128.0.0.0", false, true},
        {"128.0.0.1", true, false},
        {"255.255.255.254", false, true},
        {"255.255.255.255", false, false},
        {"255.0.255.0", false, false},
        {"127.0.0.1", false, false},
        {"10.0.0.0", false, false},
        {"10.0.0.255", false, false},
        {"223.1.1.1", true, false},
        {"224.1.1.1", false, false},
        {"10.0.0.1 ", false, false},
        {"10.0.0.x", false, false},
        {"10.0.0", false, false},
        {".10.0.0", false, false},
        {"", false, false},
        {"0.0.0.0", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsPageHostAddress(QString::fromLatin1(c.text)), c.host) << c.text;
        EXPECT_EQ(IsPageSubnetMask(QString::fromLatin1(c.text)), c.mask) << c.text;
    }
}
