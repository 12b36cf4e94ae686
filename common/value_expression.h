#pragma once

#include "common/common_export.h"

#include <QString>

// The evaluators of get and set expressions and of conditions. They work on
// texts in which the request has already put the entries' values in place of
// the "$n" markers. Every value is a text; numbers are read like C's atof;
// "NOW" is the current local date and time as an OLE date. The evaluators
// report nothing: a text that is not a number reads as 0.
//
// Text between a pair of double quotes is data: comparison and logical
// operators and parentheses inside it do not count.

// One comparison: "<>", ">=", "<=", ">", "<" or "=" (the first of these that
// occurs after the first character), comparing the two trimmed, unquoted
// sides as texts in byte order, not as numbers. Without an operator the text
// is true when it is "true" in any letter case.
AWCOMMON_EXPORT bool CompareTypedValues(const QString &text);

// Comparisons joined by "|" (or), "&" (and) and a leading "!" (not), with
// parentheses. "|" binds first and both operators are evaluated from the
// left with short cut.
AWCOMMON_EXPORT bool EvaluateBoolean(const QString &text);

// Sums, differences, products and quotients with parentheses. The text is
// split at the first "+", else the first "-", else the first "*", else the
// first "/", and the right part is evaluated as a whole; so 9-4-1 is
// 9-(4-1) and 8/2/2 is 8/(2/2). The left part of "*" and "/" is a single
// operand (NOW in any letter case), every other operand is NOW only in
// capitals.
AWCOMMON_EXPORT double EvaluateArithmetic(const QString &text);

// Reads a number the way C's atof does, independent of the locale: leading
// blanks, then the longest prefix that is a decimal or hexadecimal floating
// number, "inf" or "nan"; 0 when there is none.
AWCOMMON_EXPORT double AtofText(const QString &text);

// The current local date and time as an OLE date (days since 30 December
// 1899, time of day as the fraction).
AWCOMMON_EXPORT double CurrentOleDate();
