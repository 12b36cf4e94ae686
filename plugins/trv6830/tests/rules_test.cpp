// The family's own address and MAC rules as tables.

#include "plugins/trv6830/pages/page_rules.h"

#include <gtest/gtest.h>

namespace {

// Checks the plug-in's address, subnet mask and MAC rules without a device or a window: each test
// walks a table of literal inputs and compares what the rule returns with the expected result. The
// address and mask tests share one row type, while the two MAC tests declare their own because
// they also expect a sum, a message or a row. No state passes between the tests, and a failure
// prints the row's input or label.
struct TextCase
{
    const char *text;
    bool valid;
};

TEST(Trv6830Rules, IpAddresses)
{
    // The first number must lie in 1 to 223 and not be 127, and a last number of 0 or 255 is
    // refused. The table also fixes the lenient side: an empty or non-numeric middle part passes,
    // so a stricter parser would fail here.
    const TextCase cases[] = {
        {"10.0.0.1", true},    {"223.255.255.254", true}, {"1..2.3", true},      {"127.0.0.1", false},
        {"224.0.0.1", false},  {"0.1.2.3", false},        {"10.0.0.0", false},   {"10.0.0.255", false},
        {"10.256.0.1", false}, {"10.0.1", false},         {".10.0.1", false},    {"10.0.0.1.", false},
        {"", false},           {"10.0.0.1.2", false},     {"10.x.0.1", true},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(Trv6830Rules::IsValidIpAddress(QLatin1String(c.text)), c.valid) << c.text;
}

TEST(Trv6830Rules, SubnetMasks)
{
    const TextCase cases[] = {
        {"255.255.255.0", true},  {"255.255.255.254", true}, {"192.0.0.0", true},   {"255.255.255.252", true},
        {"128.0.0.0", false},     {"255.255.255.255", false}, {"255.0.255.0", false}, {"15.0.0.0", false},
        {"0.0.0.0", false},       {"255.255.256.0", false},   {"255.255.0", false},  {"", false},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(Trv6830Rules::IsValidSubnetMask(QLatin1String(c.text)), c.valid) << c.text;
}

TEST(Trv6830Rules, AddToMacCountsDigitByDigit)
{
    struct Case
    {
        const char *mac;
        int n;
        const char *sum;
        // Set when the carry leaves the top digit. The sum is then all zeros rather than the
        // wrapped remainder: FFFFFFFFFFFF plus 8 does not give 000000000007.
        bool overflow;
    };
    // Letter case counts in the comparison: digits the addition changes come out in lower case,
    // the others keep theirs. In ...6DF9 plus 8, 9 becomes 1 with a carry, F becomes 0 with a
    // carry and D becomes e, giving ...6e01.
    const Case cases[] = {
        {"000F3DFA6DB0", 0, "000F3DFA6DB0", false},
        {"000F3DFA6DB0", 8, "000F3DFA6DB8", false},
        {"000F3DFA6DB9", 6, "000F3DFA6DBf", false},
        {"000F3DFA6DF9", 8, "000F3DFA6e01", false},
        {"000F3DFAFFFF", 1, "000F3DFb0000", false},
        {"FFFFFFFFFFFF", 8, "000000000000", true},
        {"FFFFFFFFFFFF", 1, "000000000000", true},
        {"000000000000", 6, "000000000006", false},
        // No fixed limit on n: a sum past one digit carries on.
        {"000000000000", 0x123, "000000000123", false},
        {"", 8, "", false},
    };
    for (const Case &c : cases) {
        // Fresh for each row, so an overflow reported by one case cannot carry into the next.
        bool overflow = false;
        EXPECT_EQ(Trv6830Rules::AddToMac(QLatin1String(c.mac), c.n, &overflow), QLatin1String(c.sum)) << c.mac;
        EXPECT_EQ(overflow, c.overflow) << c.mac;
    }
}

TEST(Trv6830Rules, MacListAdditions)
{
    using Trv6830Rules::MacListRow;
    const QString kFree = QStringLiteral("000000000000");
    // Rows 3 and 5 free; the device's indexes need not start at 1.
    const QList<MacListRow> someFree = {{2, QStringLiteral("00A0C9112233")},
                                        {3, kFree},
                                        {4, QStringLiteral("00a0c9445566")},
                                        {5, kFree}};
    const QList<MacListRow> full = {{1, QStringLiteral("00A0C9112233")}, {2, QStringLiteral("00A0C9445566")}};
    struct Case
    {
        const char *what;
        QList<MacListRow> rows;
        const char *mac;
        // Compared exactly, including the trailing space of the "already exists" text; empty when
        // the addition is accepted.
        const char *message;
        // The device's index of the row to fill, not the position in the list: the first free row
        // below is 3, though it stands second. It is -1 with every refusal.
        int row;
    };
    // The rows also fix the order of the checks: zeros are refused before the search for
    // duplicates, which would otherwise match a free row, and a listed MAC is reported even when
    // the list is full.
    const Case cases[] = {
        {"first free row", someFree, "00A0C9778899", "", 3},
        {"eleven digits", someFree, "00A0C977889", "The length is 12 in MAC Address.", -1},
        {"empty", someFree, "", "The length is 12 in MAC Address.", -1},
        {"zeros", someFree, "000000000000", "Please input a valid MAC Address.", -1},
        {"listed, other case", someFree, "00A0C9445566", "Reject: The MAC already exists ", -1},
        {"listed, lower case typed", someFree, "00a0c9112233", "Reject: The MAC already exists ", -1},
        {"full list", full, "00A0C9778899", "The MAC Address list is full.", -1},
        {"full list, listed", full, "00A0C9112233", "Reject: The MAC already exists ", -1},
        {"empty list", {}, "00A0C9778899", "The MAC Address list is full.", -1},
        {"zeros into a full list", full, "000000000000", "Please input a valid MAC Address.", -1},
    };
    for (const Case &c : cases) {
        const Trv6830Rules::MacListAdd plan = Trv6830Rules::PlanMacListAdd(c.rows, QLatin1String(c.mac));
        EXPECT_EQ(plan.message, QLatin1String(c.message)) << c.what;
        EXPECT_EQ(plan.row, c.row) << c.what;
    }
}

} // namespace
