#pragma once

#include <QString>

// Whether a field's text is a usable host address in dotted IPv4 form:
// exactly three dots, the first neither the first character nor the last;
// the first number 1 to 126 or 128 to 223 (no loopback, multicast or
// reserved network), the second and third 0 to 255, the last 1 to 254 (no
// network or broadcast address). Each part is read as a decimal number up
// to its first character that is no digit (an empty part reads 0).
bool IsValidIpAddress(const QString &text);
