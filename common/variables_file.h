#pragma once

#include "common/common_export.h"

#include <QString>

class CSnmpVarList;

// Variables files: a text file that defines a whole variable list.
//
// Each line is stripped of blanks at both ends; empty lines and lines that
// begin with "#" or ";" are skipped (they still count for line numbers).
// A line with a "=" after its first character is a setting, key before the
// first "=" (exact case), value after it:
//   Name=<text>                         the list's name
//   ItemType=SVT_SV|MVT_SV|MVT_FMV|MVT_UMV  (any case) the list type
//   PKeyCount=<number>                  the key count
// Every other line is an entry of exactly seven comma-separated fields
// (not trimmed):
//   OID,name,syntax,access,option-list file,get expression,set expression
// syntax is a name of VarSyntaxNames, access names of VarAccessNames joined
// by "|" (their bits or-ed; an empty field is 0), the option-list file may be
// empty.

// Removes the list's entries and reads the file into it; entries read before
// an error stay. Throws CNVException with the SNMP layer's text, "[LINENO]"
// and "[FILENAME]" filled in: -501 the file cannot be read (or is larger than
// kMaxTextFileBytes, text_helpers.h), -502 an unknown
// key or an entry without seven fields, -503 an unknown list type, -504 an
// unknown syntax, -505 an unknown access name (an empty one between two "|"
// too); and -18 as the option-list reader throws it when an option-list file
// cannot be read.
AWCOMMON_EXPORT void LoadVariablesFile(CSnmpVarList *list, const QString &path);
