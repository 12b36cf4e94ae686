/*
 * Checks IsValidIpAddress against a table of texts, each with the verdict expected.
 */
#include "app/widgets/address_checks.h"

#include <gtest/gtest.h>

TEST(AddressChecks, HostAddressesInDottedForm)
{
    // Several rows sit on either side of a limit: 126 and 128 pass around a refused 127, 223
    // passes and 224 does not, and a last part of 254 passes where 255 fails.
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
