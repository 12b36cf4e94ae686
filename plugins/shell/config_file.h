#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// Device configuration files (".dcf"): text lines of a key, "=" and a value,
// each ending with CR LF or, as a model writes them, LF alone, in the
// system's 8-bit encoding (the reader takes either). The key is the text
// before the first "=", the value everything after it; neither is trimmed and
// keys are case-sensitive. Lines without "=" (an empty key), empty lines and
// keys nobody asks for are passed over. A file names each key once: a value
// can never hold a line break (it would add lines and keys of its own), and
// a key given twice, or a last line without its line end (a file cut short),
// makes the file unreadable. Only regular files are read. The files carry
// passwords and keys, so they are written readable by their owner only.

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

// How strictly a reader takes a file's lines.
enum class ConfigReadRules {
    Strict,     // a key given twice or a last line not ended is refused
    LastWins,   // a key given twice keeps its last value; an unended last line counts
};

// The keys and values of a file. Throws CNVException ReadFailed with the
// reason when it cannot be read: no regular file (a device, a pipe), more
// than kMaxTextFileBytes, and with the strict rules a key given twice or a
// last line not ended.
ConfigMap ReadConfigFile(const QString &path, ConfigReadRules rules = ConfigReadRules::Strict);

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
