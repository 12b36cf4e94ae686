#pragma once

#include <QString>

// The small address helpers the editor's canvas and frame share, on the
// suite's one dotted-address reader (common/ipv4_address.h).
namespace mapwright {

// Exactly three dots, each part read as the C library's atoi reads it (an
// empty part reads 0): the first 1 to 223, the second and third 0 to 255,
// the last 1 to 254. Loopback passes: the editor draws any host.
bool IsValidIpAddress(const QString &text);

// Each of the four parts of `address` and `mask` read as numbers, their low
// 8 bits joined by AND, written dotted: 172.18.210.35 and 255.255.255.0
// give 172.18.210.0.
QString NetworkAddressText(const QString &address, const QString &mask);

// `value` written in `radix` (2 to 36) as the C library's itoa writes it: a
// minus sign only in radix 10, other radices show the 32-bit pattern.
QString IntToText(int value, int radix);

} // namespace mapwright
