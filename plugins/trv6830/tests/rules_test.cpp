// The family's own address and MAC rules as tables.

#include "plugins/trv6830/pages/page_rules.h"

#include <gtest/gtest.h>

namespace {

struct TextCase
{
    const char *text;
    bool valid;
};

TEST(Trv6830Rules, IpAddresses)
{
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
        bool overflow;
    };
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
        bool overflow = false;
        EXPECT_EQ(Trv6830Rules::AddToMac(QLatin1String(c.mac), c.n, &overflow), QLatin1String(c.sum)) << c.mac;
        EXPECT_EQ(overflow, c.overflow) << c.mac;
    }
}

} // namespace
