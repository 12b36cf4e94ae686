#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include "common/config_text.h"
#include "common/snmp_var_list.h"

// Device configuration files (".dcf"): text lines of a key, "=" and a value,
// each ending with CR LF or, as a model writes them, LF alone, in the
// system's 8-bit encoding (the reader takes either). The key is the text
// before the first "=", the value everything after it; neither is trimmed and
// keys are case-sensitive. Lines without "=" (an empty key), empty lines and
// keys nobody asks for are passed over. A file names each key once: a value
// can never hold a line break (it would add lines and keys of its own), and
// a key given twice, a last line without its line end (a file cut short), a
// line that is not UTF-8 or holds NUL make the file unreadable, for every
// model (the rule of `ConfigText::Read`). Only regular files are read. The
// files carry passwords and keys, so they are written readable by their
// owner only.

// Program codes of the configuration-file exports.
namespace ConfigFileCode {
constexpr int WriteFailed = -10000;
constexpr int ReadFailed = -10001;
constexpr int UnknownChannel = -10002;
} // namespace ConfigFileCode

// The text of UnknownChannel.
inline constexpr char kUnknownChannelText[] = "Channel doesn't exists.";

using ConfigLine = QPair<QString, QString>;
using ConfigMap = QMap<QString, QString>;

// The lines of a file with their numbers. Throws CNVException ReadFailed
// with the reason (and the line) when it cannot be read: no regular file (a
// device, a pipe), more than kMaxTextFileBytes, a key given twice, a last
// line not ended, a line that is not UTF-8 or holds NUL.
QList<ConfigText::Line> ReadConfigFileLines(const QString &path);

// The keys and values of a file, read as ReadConfigFileLines reads it.
ConfigMap ReadConfigFile(const QString &path);

// Throws CNVException ReadFailed naming the file, the line, the key and the
// value of a refused value.
// The value itself is left out of the text for a secret.
[[noreturn]] void RefuseConfigValue(const QString &path, const ConfigText::Line &line, const QString &fault,
                                    bool secret = false);

// The line of a key whose value was read from a device. A file holds UTF-8
// text, and a device text in other octets (an 8-bit SSID, one holding NUL)
// would reach it changed: it is refused with its key and octets named
// (CNVException WriteFailed) before any file is written.
ConfigLine DeviceConfigLine(const QString &key, const SnmpVarEntry &entry);

// How the lines of a written file end.
enum class ConfigLineEnd { CrLf, Lf };

// Writes the lines in order into a new file (an old one is replaced only
// once the new one is complete), mode 0600. Throws CNVException WriteFailed
// with the reason; a key that is empty or holds "=", or a key or value that
// holds CR or LF, is refused with its key named, and nothing is written.
void WriteConfigFile(const QString &path, const QList<ConfigLine> &lines,
                     ConfigLineEnd lineEnd = ConfigLineEnd::CrLf);

// The WEP key a device is to get from a file's key value. Template files
// write an ASCII key as the hexadecimal digits of its characters; a device's
// own ASCII keys have 5, 13 or 16 characters. So with the key type ASCII
// (`keyType` the label, in any case, or its number 1) a key of exactly 10,
// 26 or 32 hexadecimal digits is decoded into its characters; every other
// key is returned as it stands.
QString WepKeyForDevice(const QString &key, const QString &keyType);
