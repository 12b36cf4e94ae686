/*
 * Ties the two address field checks to the shared IPv4 helpers with fixed options.
 */
#include "common/controls/address_checks.h"

#include "common/ipv4_address.h"

bool IsValidIpAddress(const QString &text)
{
    return IsIpv4HostAddress(text, Ipv4Syntax::Field);
}

bool IsValidSubnetMask(const QString &text)
{
    return IsIpv4SubnetMask(text, Ipv4Syntax::Field, Ipv4MaskRule::TopTwoBitsSet);
}
