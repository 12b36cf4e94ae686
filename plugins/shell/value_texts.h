#pragma once

#include <QString>

// The widget-free conversions of the texts device pages show and send:
// numbers with radix prefixes, and texts as hexadecimal digits. The page
// tools (page_helpers.h) and the radio rules both build on them, so the
// rules need nothing of the widget toolbox.
namespace ValueTexts {

// The value of a digit 0-9 or A-F (upper case only); -1 for any other.
int HexDigitValue(QChar c);

// The text's value: a prefix 0x, 0o, 0b or 0d (any case) picks base 16, 8, 2
// or 10 (10 without one); any character that is no digit of the base gives
// `fallback`; an empty number is 0.
int ParseNumber(const QString &text, int fallback);

// Each byte of the text (UTF-8) as two lower-case hex digits.
QString TextToHex(const QString &text);
// Pairs of hex digits back into text; a digit that is none counts 0, a last
// odd digit is dropped.
QString HexToText(const QString &hex);

} // namespace ValueTexts
