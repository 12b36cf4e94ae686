#pragma once

#include "common/common_export.h"

#include <QString>
#include <QtGlobal>

#include <array>

// Dotted IPv4 texts as the suite reads them. Several readings are in use,
// and a text that one of them takes another may refuse, so every caller
// names the reading it applies.
enum class Ipv4Syntax {
    // Exactly four parts of one to three digits 0-9, each 0 to 255, nothing
    // else: "10.0.0.1", "010.000.0.1"; not " 10.0.0.1", "10.0.1", "1.2.3.4.".
    Strict,
    // The address fields of the dialogs: exactly three dots, the first
    // neither the first character nor the last; each part's leading decimal
    // number, reading stops at the first character that is no digit, and an
    // empty part reads 0 ("10..5." reads 10.0.5.0, "10.1x.2.3" 10.1.2.3).
    Field,
    // The Field shape, each part read as the C library's atoi reads it:
    // blanks before the number and a sign are taken (" 12.1.1.1" reads
    // 12.1.1.1, "+1.2.3.4" 1.2.3.4), an empty part reads 0, and a negative
    // part reads above 255, so that no address or mask check takes it.
    AtoiField,
    // The first four parts' leading decimal numbers whatever the text's
    // shape: missing parts and empty ones read 0, parts beyond the fourth are
    // ignored. Always succeeds; for arithmetic on texts the system gave.
    Loose,
    // The resolver's reading (QHostAddress): blanks around, shorthand forms
    // ("10.1" is 10.0.0.1), octal and hexadecimal parts ("010" is 8), and an
    // IPv4-mapped IPv6 address ("::ffff:10.0.0.1").
    Resolver,
};

// The four numbers of `text` as `syntax` reads them, first the most
// significant; a Field, AtoiField or Loose number may lie above 255 (up to
// 24 bits and one digit more). False when the text has not the syntax's form.
AWCOMMON_EXPORT bool ReadIpv4Numbers(const QString &text, Ipv4Syntax syntax,
                                     std::array<quint32, 4> *numbers);

// The address of `text`, the first number in the most significant byte;
// false (and *address untouched) unless the text has the syntax's form and
// every number is 0 to 255.
AWCOMMON_EXPORT bool ParseIpv4(const QString &text, Ipv4Syntax syntax, quint32 *address = nullptr);

// Dotted text of an address whose first number is the most significant byte.
AWCOMMON_EXPORT QString Ipv4Text(quint32 address);

// Whether `text` is an address a device may take: the first number 1 to 223
// but not 127 (no loopback, multicast or reserved network), the second and
// third 0 to 255, the last 1 to 254 (no network or broadcast address).
AWCOMMON_EXPORT bool IsIpv4HostAddress(const QString &text, Ipv4Syntax syntax);

// What a subnet mask must be beyond its form: four numbers, the first 1 to
// 255, the others 0 to 255, none of them 1, the 32 bits a run of ones from
// the top followed only by zeros, and at least one zero.
enum class Ipv4MaskRule {
    Contiguous,        // so 128.0.0.0 and 255.255.255.254 pass
    TopTwoBitsSet,     // and the two highest bits set: 128.0.0.0 fails
};

AWCOMMON_EXPORT bool IsIpv4SubnetMask(const QString &text, Ipv4Syntax syntax, Ipv4MaskRule rule);

// The address checks of the device settings pages (the model plug-ins' pages
// and the template editor's): every part digits (Ipv4Syntax::Strict); an
// address a device may take (IsIpv4HostAddress), a mask whose ones need only
// be contiguous (Ipv4MaskRule::Contiguous). The program's own dialogs keep
// their stricter mask rule (common/controls/address_checks.h).
AWCOMMON_EXPORT bool IsPageHostAddress(const QString &text);
AWCOMMON_EXPORT bool IsPageSubnetMask(const QString &text);
