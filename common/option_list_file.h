#pragma once

#include "common/common_export.h"
#include "common/nv_option_list.h"

#include <QString>

// Option-list files and pair-by-pair editing of option lists.
//
// An option-list file is read line by line; each line is stripped of blanks
// at both ends and empty lines are skipped. A line with a "=" (not as its
// first character) is a key=value line: "ValueType=" with "HEAD", "STR" or
// anything else sets the value type to text prefixes, text values or
// integers; "CaseSensitivity=" with "true" or anything else sets the case
// rule. Keys are matched exactly, the words without regard to case; other
// keys are ignored.
// A line without "=" whose first "," is not its first character is a pair:
// the value before the ",", the label after it (blanks around the "," stay).
// Other lines are ignored.

// Replaces the pairs of `list` by those of the file. The value type and case
// rule start from the list's own and change with the file's key=value lines;
// the type in force at the end of the file applies to every pair. Throws
// CNVException -18 (the common message 18 with "[FILENAME]" replaced by the
// path) when the file cannot be opened or read, or is larger than
// kMaxTextFileBytes (text_helpers.h); the list is then unchanged.
AWCOMMON_EXPORT void LoadOptionListFile(NvOptionList *list, const QString &path);

// Appends a pair; the value text becomes an integer (atoi) in integer lists.
AWCOMMON_EXPORT void OptionListAdd(NvOptionList *list, const QString &value, const QString &label);
// Inserts a pair before `position`; a position below 0 or at or beyond the
// count does nothing.
AWCOMMON_EXPORT void OptionListInsert(NvOptionList *list, int position, const QString &value,
                                      const QString &label);
// Removes the pair at `position`; a position out of range does nothing.
AWCOMMON_EXPORT void OptionListRemoveAt(NvOptionList *list, int position);

// The item a combo box filled with the list's labels in list order selects
// for `text`: the pair whose label matches, else the pair whose value
// matches, else -1 (no selection).
AWCOMMON_EXPORT int OptionListComboIndex(const NvOptionList &list, const QString &text);
