#pragma once

// Internal to libawcommon: the small text tests and cutting helpers that go
// with the value expression engine. They are not exported; their names are
// too common to offer to the modules that load the library.

#include <QString>

// The index of `text` in a table of texts that ends with a null or empty
// entry, or -1.
int FindInTable(const char *const *table, const QString &text, bool ignoreCase);

// Every character a digit or ".", with at most one ".".
bool IsNumberText(const QString &text);
// Every character 0-9, A-F or a-f.
bool IsHexText(const QString &text);
// Twelve hexadecimal digits.
bool IsMacText(const QString &text);

// Position of the first character at or after `start` that is one of
// `characters`; 0 when there is none.
int FindOneOf(const QString &text, int start, const QString &characters);
// Position of the last character of the run of `characters` that begins at
// `start`; 0 when the character at `start` is not one of them.
int SpanOf(const QString &text, int start, const QString &characters);
// The text before the first separator; `fallback` when there is none.
QString TextBefore(const QString &text, const QString &separator, const QString &fallback);
// The text after the first separator; `fallback` when there is none.
QString TextAfter(const QString &text, const QString &separator, const QString &fallback);
// The text between the first `opening` and the next `closing` (to the end
// when no closing one follows); `fallback` when there is no opening one.
QString TextBetween(const QString &text, const QString &opening, const QString &closing,
                    const QString &fallback);
// The rest of the text when it is longer than the prefix and starts with it,
// else an empty text.
QString StripPrefix(const QString &text, const QString &prefix);
