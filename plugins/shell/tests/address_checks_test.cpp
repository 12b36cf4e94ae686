// The pages' address checks and the choice of the workstation address a
// device fetches its files from.

#include "plugins/shell/address_checks.h"

#include <gtest/gtest.h>

namespace {

// A text and the verdict expected for it, used by both the address and the mask tests.
struct AddressCase
{
    const char *text;
    bool valid;
};

class IpAddressCheck : public ::testing::TestWithParam<AddressCase> {};

TEST_P(IpAddressCheck, Classifies)
{
    EXPECT_EQ(PluginPages::IsValidIpAddress(QLatin1String(GetParam().text)), GetParam().valid) << GetParam().text;
}

// The first part is refused at 0, 127 and 224 but taken at 1 and 223, and the last part is refused
// at 0 and 255. Zeros in the middle are fine, as in 1.0.0.1. The rest have a part over 255, an
// empty or non-numeric part, or not exactly four parts.
INSTANTIATE_TEST_SUITE_P(Table, IpAddressCheck, ::testing::Values(
    AddressCase{"192.168.1.20", true}, AddressCase{"1.0.0.1", true}, AddressCase{"223.255.255.254", true},
    AddressCase{"0.1.2.3", false}, AddressCase{"224.0.0.1", false}, AddressCase{"127.0.0.1", false},
    AddressCase{"10.0.0.0", false}, AddressCase{"10.0.0.255", false}, AddressCase{"10.256.0.1", false},
    AddressCase{".10.0.1", false}, AddressCase{"10.0.1.", false}, AddressCase{"10.0.1", false},
    AddressCase{"10.0.0.1.5", false}, AddressCase{"10.a.0.1", false}, AddressCase{"", false}));

class SubnetMaskCheck : public ::testing::TestWithParam<AddressCase> {};

TEST_P(SubnetMaskCheck, Classifies)
{
    EXPECT_EQ(PluginPages::IsValidSubnetMask(QLatin1String(GetParam().text)), GetParam().valid) << GetParam().text;
}

// A mask is one run of set bits from the left: 252 is 11111100 and passes, while 1 is 00000001 and
// leaves a gap. No bits set or all 32 set is refused too.
INSTANTIATE_TEST_SUITE_P(Table, SubnetMaskCheck, ::testing::Values(
    AddressCase{"255.255.255.0", true}, AddressCase{"255.0.0.0", true}, AddressCase{"255.255.255.252", true},
    AddressCase{"128.0.0.0", true}, AddressCase{"255.255.255.255", false}, AddressCase{"0.0.0.0", false},
    AddressCase{"255.0.255.0", false}, AddressCase{"255.255.1.0", false}, AddressCase{"255.255.0.1", false},
    AddressCase{"255.255.256.0", false}, AddressCase{"255.255.0", false}));

TEST(SelectLocalServerIp, ChoosesTheLoopbackAddressForALoopbackDevice)
{
    QString address;
    ASSERT_TRUE(PluginPages::SelectLocalServerIpFor(&address, QStringLiteral("127.1.0.9"), QStringLiteral("255.0.0.0")));
    EXPECT_EQ(address, QStringLiteral("127.0.0.1"));
}

} // namespace
