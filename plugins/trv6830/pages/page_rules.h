#pragma once

#include "plugins/shell/access_list_page.h"

#include <QList>
#include <QString>

// The address and MAC rules of this family's pages, where they differ from
// the shell's (plugins/shell/address_checks.h, page_helpers.h): a part of an
// address is read as a number the way the device's own forms read it (an
// empty or non-numeric part counts 0), a mask needs its two top bits, and
// the radios' MAC addresses count on digit by digit in the text.
namespace Trv6830Rules {

// Exactly three dots, the first neither the first nor the last character;
// first part 1 to 223 but not 127, second and third 0 to 255, last 1 to 254.
bool IsValidIpAddress(const QString &text);

// The three-dot rule; first part 1 to 255, the others 0 to 255; the 32 bits
// a run of ones from the top followed only by zeros, with the second-highest
// bit set and the lowest clear (192.0.0.0 to 255.255.255.254).
bool IsValidSubnetMask(const QString &text);

// The hexadecimal text plus n, counted from its last digit: each digit that
// changes is written in lower case, the others stay as they are. A carry
// out of the first digit gives "000000000000" and sets *overflow. An empty
// text stays empty.
QString AddToMac(const QString &mac, int n, bool *overflow);

// The single-band build's wireless MAC from the Ethernet MAC text
// ("00:AB:CD:EF:01:23"): "04", then the text's third character and `digit`,
// then the text from its fifth character on ("04:1B:CD:EF:01:23" for digit
// 1). Characters are replaced, nothing is counted: no carry, no refusal. A
// short text gives what its characters make ("" gives "04" and the digit
// is lost with the missing third character).
QString MacWithDigit(const QString &mac, QChar digit);

// Twelve hexadecimal digits as six octets joined by colons
// ("00:AB:CD:EF:01:23"); any other text as it is.
QString MacWithColons(const QString &mac);

// A radio's MAC access list is the shell's access list of MAC addresses:
// its rows ("000000000000": a free row) and what adding one comes to.
using MacListRow = AccessListRow;
using MacListAdd = AccessListAdd;

// The shell's checks of an address typed for a radio's list (twelve
// hexadecimal digits), in this order: the length, all zeros, an address the
// list holds already in any letter case, then a list without a free row.
// Passed, the address goes into the first free row, top to bottom.
MacListAdd PlanMacListAdd(const QList<MacListRow> &rows, const QString &mac);

} // namespace Trv6830Rules
