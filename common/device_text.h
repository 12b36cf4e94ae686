#pragma once

#include "common/common_export.h"

#include <QByteArray>
#include <QString>

// Texts as devices hold them: octets, which are not always UTF-8. A device
// may carry an SSID in an 8-bit encoding ("Café" as 43 61 66 E9), pad a name
// with zero octets, or hold a zero octet inside one. Such a text is shown
// readably and kept as its octets beside the text shown, so that a text the
// user did not touch goes back to the device octet for octet, and a text
// the user typed goes as UTF-8.
namespace DeviceText {

// Whether the octets are well-formed UTF-8 (NUL included).
AWCOMMON_EXPORT bool IsUtf8(const QByteArray &octets);

// The octets without the zero octets that pad their end.
AWCOMMON_EXPORT QByteArray Unpadded(const QByteArray &octets);

// The text shown for a device's octets: their text when they are UTF-8, else
// one character per octet (ISO 8859-1), so that every octet shows and none
// becomes U+FFFD. The zero octets that pad the end are not shown; a zero
// octet inside is shown (U+0000), and so is everything after it.
AWCOMMON_EXPORT QString Shown(const QByteArray &octets);

// What is kept beside the text shown for `octets`: the octets themselves
// when the text's UTF-8 is not them (octets that are not UTF-8, or padded),
// else nothing (the text alone gives them back).
AWCOMMON_EXPORT QByteArray Kept(const QByteArray &octets);

// The octets `text` goes to a device as: the kept octets while the text
// still reads as they were shown, else the text's UTF-8.
AWCOMMON_EXPORT QByteArray Octets(const QString &text, const QByteArray &kept);

// Octets written as the hexadecimal pairs a message names them by
// ("43 61 66 E9").
AWCOMMON_EXPORT QString OctetsText(const QByteArray &octets);

// Why the text (with what was kept for it) cannot be written into a UTF-8
// text file as the device holds it: its octets, padding left off, are not
// UTF-8 or hold NUL. Empty when they can.
AWCOMMON_EXPORT QString FileFault(const QString &text, const QByteArray &kept);

} // namespace DeviceText
