// The address checks of the program's dialogs and the plug-ins' pages.
#include "common/controls/address_checks.h"

#include <QLatin1String>

#include <gtest/gtest.h>

namespace {

// One table row for the host and mask tests: the text handed to the check and the verdict it must
// return.
struct AddressCase
{
    const char *text;
    bool valid;
};

} // namespace

// The first number must lie in 1 to 223 and not be 127, and the last may be neither 0 nor 255.
TEST(AddressChecks, HostAddresses)
{
    const AddressCase cases[] = {
        {"192.168.1.10", true},   {"10.0.0.1", true},      {"223.255.255.254", true},
        {"126.0.0.1", true},      {"127.0.0.1", false},    {"0.1.2.3", false},
        {"224.0.0.1", false},     {"10.0.0.0", false},     {"10.0.0.255", false},
        {"10.256.0.1", false},    {"10.0.0", false},       {"10.0.0.1.2", false},
        {".10.0.0.1", false},     {"10.0.0.1x", true},     {"", false},
        {"10.0.0.1234567", false},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the streamed text tells which
    // row failed.
    for (const AddressCase &c : cases)
        EXPECT_EQ(IsValidIpAddress(QLatin1String(c.text)), c.valid) << c.text;
}

TEST(AddressChecks, NetMasks)
{
    const AddressCase cases[] = {
        {"255.255.255.0", true},   {"192.0.0.0", true},       {"255.255.255.252", true},
        {"255.0.0.0", true},       {"128.0.0.0", false},      {"255.255.255.255", false},
        {"255.0.255.0", false},    {"0.0.0.0", false},        {"255.255.1.0", false},
        {"255.255.255", false},    {".255.255.0", false},     {"255.254.0.0", true},
    };
    for (const AddressCase &c : cases)
        EXPECT_EQ(IsValidSubnetMask(QLatin1String(c.text)), c.valid) << c.text;
}

TEST(AddressChecks, HostAddressesInDottedForm)
{
    const struct
    {
        const char *text;
        bool valid;
    } cases[] = {
        {"10.0.0.1", true},        {"192.168.1.254", true},   {"126.255.255.254", true},
        {"128.0.0.1", true},       {"223.1.2.3", true},       {"1.0.0.1", true},
        {"127.0.0.1", false},      {"0.1.2.3", false},        {"224.0.0.1", false},
        {"10.0.0.0", false},       {"10.0.0.255", false},     {"10.256.0.1", false},
        {"10.0.256.1", false},     {"10.1.2", false},         {"10.1.2.3.4", false},
        {".10.1.2", false},        {"10.", false},            {"", false},
        {"0.0.0.0", false},        {"10.1.2.3x", true},       // reading stops at the first non-digit
        {"10..2.3", true},         // an empty part reads 0
        {"99999999999.1.1.1", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsValidIpAddress(QString::fromLatin1(c.text)), c.valid) << c.text;
}
