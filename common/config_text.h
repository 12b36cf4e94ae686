#pragma once

#include "common/common_export.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class NvOptionList;

// Configuration texts: the "key=value" lines of the device configuration
// files and of the templates that become them. One reader rule serves every
// model and the template import, so a text one of them takes every other
// takes too, and a refused text sends nothing to a device.
namespace ConfigText {

// One line with a key: the text before the first "=" and the text after it
// (neither trimmed), and its number counted from 1.
struct Line
{
    QString key;
    QString value;
    int number = 0;
};

// The lines of a whole text, or the first fault and the line it is on.
struct Reading
{
    QList<Line> lines;
    QString fault;
    int faultLine = 0;
    bool ok() const { return fault.isEmpty(); }
};

// Why the bytes of one line (its line end left off) cannot be a line of a
// configuration text: not UTF-8 (an 8-bit "é" would reach the device as
// U+FFFD), or holding NUL. Empty when they can.
AWCOMMON_EXPORT QString LineBytesFault(const QByteArray &bytes);

// The text of a last line without its line end. Such a line may be cut
// short, and a cut value (a password above all) must never be sent.
AWCOMMON_EXPORT QString UnendedLineFault();

// The text of a key given a second time.
AWCOMMON_EXPORT QString RepeatedKeyFault(const QString &key, int firstLine);

// Reads a whole text: lines end with LF, a CR before it is dropped; lines
// without "=" or with an empty key are passed over. Refused, with the line:
// bytes that are not UTF-8 or NUL, a key given a second time, a last line
// without its line end.
AWCOMMON_EXPORT Reading Read(const QByteArray &content);

// The values a key's object can hold.
enum class ValueKind {
    Free,        // anything; the model has a rule of its own (a channel, a clamped number)
    Label,       // one of its list's labels, or a whole number of 32 bits (a device value)
    Signed32,    // a whole number of 32 bits
    Unsigned32,  // a whole number from 0 to 2^32 - 1
    Ipv4,        // a dotted IPv4 address
    Mac,         // six octets as twelve hexadecimal digits
};

struct ValueRule
{
    ValueKind kind = ValueKind::Free;
    const NvOptionList *labels = nullptr;   // ValueKind::Label
    // The range of a whole number (Signed32, Unsigned32) where the page that
    // sets the key's object has one; none while low > high (the kind's own
    // range holds then).
    qint64 low = 1;
    qint64 high = 0;
    // The length of a text (Free) where its page limits it (maxLength < 0:
    // no limit), in the octets it goes to the device as (its UTF-8), as the
    // device counts it; an empty text is no text unless the page requires
    // one.
    int minLength = 0;
    int maxLength = -1;
    bool required = false;
    // A password or key: a refusal never repeats the value.
    bool secret = false;
};

// The rules of a file's keys: one rule a key, and rows of keys made of a
// prefix and a row number from 1 (a MAC list's rows).
class AWCOMMON_EXPORT RuleTable
{
public:
    void Set(const QString &key, const ValueRule &rule) { m_keys.insert(key, rule); }
    void AddRows(const QString &prefix, const ValueRule &rule) { m_rows.append({prefix, rule}); }
    // The key's rule; a key of no rule is Free.
    ValueRule Of(const QString &key) const;

private:
    QHash<QString, ValueRule> m_keys;
    QList<QPair<QString, ValueRule>> m_rows;
};

// Why `value` does not fit the rule ("it takes ..."); empty when it does.
// Whatever the rule, a control character (a CR or TAB inside the value, say)
// is refused: no page takes one, and a file could not carry it back. An
// empty value is no value: the models leave such a number, label or address
// out, so only a MAC row (which names an address or nothing) and a text its
// page requires refuse it.
AWCOMMON_EXPORT QString ValueFault(const ValueRule &rule, const QString &value);

// The message of a refused value: the line, the key and the value (its
// control characters written as \r, \t or \xNN; a long one cut to its
// first characters, with its length), or without the value for a secret.
AWCOMMON_EXPORT QString RefusedValueText(const Line &line, const QString &fault, bool secret = false);
// The same without the line: "\"key\" cannot be \"value\": fault" (the
// template import names the line its own way).
AWCOMMON_EXPORT QString RefusedValueWords(const QString &key, const QString &value, const QString &fault,
                                          bool secret = false);

// The most characters of a value a refusal repeats; a longer value shows
// that many, then "..." and its length in bytes.
inline constexpr int kRefusedValueShown = 64;

// The value as a message shows it: control characters written as \r, \n,
// \t or \xNN, so that the message stays one readable line.
AWCOMMON_EXPORT QString ShownValue(const QString &value);

} // namespace ConfigText
