#pragma once

#include "common/controls/controls_export.h"

#include <QString>

// The dotted IPv4 checks of the address fields of the program's dialogs and
// the plug-ins' settings pages. Each part is read as a decimal number up to
// its first character that is no digit (an empty part reads 0), the reading
// the address fields share (Ipv4Syntax::Field of common/ipv4_address.h).

// Whether the text is a usable host address: exactly three dots, the first
// neither the first character nor the last; the first number 1 to 223 but not
// 127 (no loopback, multicast or reserved network), the second and third 0 to
// 255, the last 1 to 254 (no network or broadcast address).
AWCONTROLS_EXPORT bool IsValidIpAddress(const QString &text);

// Whether the text is a subnet mask: three dots as above, the first number 1
// to 255 and the others 0 to 255, none of them 1, and the 32 bits a run of
// ones from the top followed only by zeros, with the two highest bits set and
// the lowest clear. So 255.255.255.0 and 192.0.0.0 pass; 128.0.0.0,
// 255.255.255.255 and 255.0.255.0 fail.
AWCONTROLS_EXPORT bool IsValidSubnetMask(const QString &text);
