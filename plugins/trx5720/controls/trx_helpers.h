#pragma once

#include <QString>

class QComboBox;
class QLineEdit;

// Where the TRX-5720 pages' conversions differ from the shell's
// (plugins/shell/page_helpers.h, which they use for the rest: EqualNoCase,
// CheckHexKeyText, the device's subnet mask). Its address and mask checks
// read the dotted parts as the C library's atoi does
// (Ipv4Syntax::AtoiField of common/ipv4_address.h, masks with
// Ipv4MaskRule::TopTwoBitsSet); its edits are the shell's under
// PasteRule::TakenWhole. Message boxes go through ModalSeam.
namespace TrxHelpers {

// Adds `n` (0 to 15) to twelve hex digits, carrying leftwards; a carry out
// of the first digit gives "000000000000" and tells the user "Invalid MAC!".
// Upper case.
QString IncrementMac(const QString &mac, int n);

// A number with an optional base prefix (0x, 0o, 0b, 0d; any case), 32-bit
// wrapping; `fallback` for an empty text or any character that is no digit
// of the base (a sign, a blank and a point among them).
int ParseNumber(const QString &text, int fallback);

// Each dotted part of `address` AND the same part of `mask` (parts read by
// ParseNumber, low eight bits), joined by dots.
QString NetworkAddressText(const QString &address, const QString &mask);

// a.b.c.d as a x 2^24 + b x 2^16 + c x 2^8 + d, each part read as atoi
// reads it, a part above 255 spilling into the part before it.
quint32 IpTextToNumber(const QString &dotted);

// Pairs of hex digits into the characters of those codes, one character a
// pair (the shell's HexToText reads the codes as UTF-8; a character that is
// no hex digit counts 0; an odd last digit is dropped).
void HexStringToAscii(QString &text);
void HexTextToAscii(QLineEdit *field);
// A key field keeps the text the user typed: nothing to convert.
inline void TextToHex(QLineEdit *) {}

// Fills `combo` with the rates of a blank-separated list (at most 20,
// "Best(up to 54)" as "Auto", a last "Auto" shown as "Best(Up to 54)"),
// ordered by their leading numbers, and selects the first whose text begins
// with `current` (case ignored; "Auto" as "Best(Up to 54)"); a rate no item
// begins with keeps an item of its own, as the shell's selectors keep a
// device's value (PageHelpers::SelectOrKeep), and the result is false. A
// list of one rate lists that rate. Lists of other items are the shell's
// (PageHelpers::FillComboFromList).
bool FillRateCombo(const QString &rateList, QComboBox *combo, const QString &current);
// A rate without its " Mb"; "Best(Up to 300)" and "Best(Up to 54)" as "Auto".
QString RateWithoutMb(const QString &text);

// The workstation address a device reaches, for the servers it fetches
// files from: the first local interface in the device's network (the
// shell's pages take the last), else the address on the default gateway's
// network (PluginPages::SelectLocalAdapterAddress). False, leaving `out`,
// when there is none or it is "0.0.0.0".
bool SelectLocalServerIpFor(QString &out, const QString &deviceIp, const QString &deviceMask);
// The same for the window's device (its mask as the LAN page showed it,
// PageHelpers::DeviceSubnetMask) into `field`.
bool SelectLocalServerIp(QLineEdit *field);

// The folder of a file path: the text before the last "/", else all of it.
QString GetFolderPart(const QString &path);

} // namespace TrxHelpers
