#pragma once

#include "common/common_export.h"

#include <QString>

class MessageTable;

// Message files: a text file whose non-empty lines replace the texts of one
// message table (an installation's translation of the built-in texts).

// Replaces the table's texts by the file's lines when the file yields at
// least one. Lines that are empty or hold only blanks are skipped and do not
// count; every other line is stored as read, leading blanks and line end
// included. A missing or empty file, or one larger than kMaxTextFileBytes
// (text_helpers.h), leaves the table as it is.
AWCOMMON_EXPORT void LoadMessageFile(MessageTable *table, const QString &path);

// Loads the seven message files of a folder into their tables, in the order
// "snmpclass.err", "snmp.err", "snmp.msg", "nvsnmp.err", "snmpv3.err",
// "snmpusm.err", "common.err".
AWCOMMON_EXPORT void LoadMessageFolder(const QString &folder);

// Every occurrence of placeholder in text replaced by value. The scan goes on
// after each inserted value, so a value holding the placeholder is not
// replaced again. An empty placeholder leaves the text as it is.
AWCOMMON_EXPORT QString ReplacePlaceholder(const QString &text, const QString &placeholder,
                                           const QString &value);

// Leaves the table without texts (every lookup yields an empty text).
AWCOMMON_EXPORT void FreeMessageTable(MessageTable *table);
