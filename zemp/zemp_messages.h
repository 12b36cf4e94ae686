#pragma once

#include "common/message_table.h"
#include "common/nv_exception.h"
#include "zemp/zemp_export.h"

#include <QString>

// The ZEMP library's message table, "(NvZEMP)": code -(1000 + i) is entry i.
// Entries 25 and 26 carry no code of their own: they are the texts of -1023
// and -1024 when the client cannot set up its notifier or its socket.
ZEMP_EXPORT MessageTable &ZempMessages();

namespace ZempCode {
constexpr int Ok = 0;
constexpr int VarFileRead = -1001;
constexpr int VarFileFormat = -1002;
constexpr int VarFileSyntax = -1003;
constexpr int VarFileAccess = -1004;
constexpr int BadVariableId = -1005;
constexpr int BadCommand = -1006;
constexpr int BadValueType = -1007;
constexpr int SocketNotReady = -1008;
constexpr int SocketIoError = -1009;
constexpr int BadMac = -1010;
constexpr int PasswordError = -1011;
constexpr int NotDone = -1012;
constexpr int BadPacket = -1013;
constexpr int Timeout = -1014;
constexpr int UnknownError = -1015;
constexpr int NotifierFailed = -1023;
constexpr int SocketFailed = -1024;

constexpr int kNotifierFailedText = 25;
constexpr int kSocketFailedText = 26;
} // namespace ZempCode

// The table text of a ZEMP code (0 or -1001 to -1024), empty for any other.
ZEMP_EXPORT QString ZempCodeText(int code);

// A ready exception for a ZEMP code with the text of its table entry.
ZEMP_EXPORT CNVException ZempError(int code);
// A ready exception for `code` carrying the text of entry `textIndex`.
ZEMP_EXPORT CNVException ZempError(int code, int textIndex);
