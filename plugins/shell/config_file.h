#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// Device configuration files (".dcf"): text lines of a key, "=" and a value,
// each ending with CR LF, in the system's 8-bit encoding. The key is the text
// before the first "=", the value everything after it; neither is trimmed and
// keys are case-sensitive. Lines without "=" (an empty key), empty lines and
// keys nobody asks for are passed over; of a key given twice the last line
// counts. The files carry passwords and keys, so they are written readable
// by their owner only.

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

// The keys and values of a file. Throws CNVException ReadFailed with the
// reason when it cannot be read (a file above kMaxTextFileBytes included).
ConfigMap ReadConfigFile(const QString &path);

// Writes the lines in order into a new file (an old one is replaced only
// once the new one is complete), mode 0600. Throws CNVException WriteFailed
// with the reason.
void WriteConfigFile(const QString &path, const QList<ConfigLine> &lines);
