#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The format of a value spread over several edits (CPageBinder::BindFormat):
// the value's text with a conversion where each edit's part stands. A "%"
// followed by one of the letters of "shiufn" is a conversion; every other
// character, a lone "%" too, stands for itself.
//
//   s  any text (may be empty)
//   h  hexadecimal digits
//   i  a signed decimal number that fits 32 bits
//   u  an unsigned decimal number that fits 32 bits
//   f  a decimal number, with an optional sign and fraction
//   n  a number: decimal, or hexadecimal after "0x" ("010" is ten: a
//      leading zero does not make it octal)
//
// Over octets (an octet string, bit string, opaque value or MAC address)
// "h" and "s" take whole octets, two hexadecimal digits each, so that parts
// side by side ("%h%h") share the octets out between them. A blank or a
// colon between two parts ("%h:%h", a MAC address's "%h:%h:%h:%h:%h:%h")
// is where a plain field of octets takes one between two pairs: the
// octets' text has none, so the parts share the octets out as side by side.
class BinderFormat
{
public:
    explicit BinderFormat(const QString &format);

    // How many parts (conversions) the format has.
    int PartCount() const { return int(m_conversions.size()); }
    // The conversion letter of part `part`.
    QChar Conversion(int part) const { return m_conversions.at(part); }

    // The parts of `text`, the value text of an entry of `syntax`, or none
    // when the text does not have the format's shape. Of several readings
    // the one that gives the earlier parts the least text of another
    // conversion's kind is taken: of "AABBCC" over octets "%h%h" gives
    // "AABB" and "CC".
    std::optional<QStringList> Split(const QString &text, int syntax) const;
    // The value's text of an entry of `syntax` made of `parts`, one per
    // conversion (over octets without the separators between parts, which
    // the octets' text does not hold).
    QString Join(const QStringList &parts, int syntax) const;
    // Whether `part` is a text that conversion `conversion` stands for.
    static bool Fits(QChar conversion, const QString &part);
    // What a conversion stands for, for messages ("an unsigned number").
    static QString Describe(QChar conversion);

    // The text the format splits for a value text of `syntax`: the value
    // text itself; for time ticks their count of hundredths.
    static QString Source(const QString &valueText, int syntax);
    // What an edit shows of a part of the source: the part itself; for "%h"
    // over a number, the number in hexadecimal digits.
    static QString Shown(QChar conversion, const QString &part, int syntax);
    // A part the user typed, carried into the value text of an entry of
    // `syntax` by its conversion: over a number "%i", "%u" and "%n" give the
    // decimal number ("0x20" gives "32"), "%h" reads hexadecimal digits and
    // "%f" a whole number; over octets "%h" and "%s" take octets in each
    // form a plain field of octets takes them (BinderValue::Holds: pairs
    // side by side or with a blank or colon between two, none at all) and
    // give them as upper-case hexadecimal digits; over a text the part
    // stays as typed. `refusal` says why a part cannot be carried (a
    // fraction for a whole number, a number beyond the syntax's range, an
    // odd count of hexadecimal digits, other separators between octets, a
    // number over octets); the text is then empty.
    struct Carried
    {
        QString text;
        QString refusal;
    };
    static Carried Carry(QChar conversion, const QString &part, int syntax);

private:
    // Literal `index` as the value text of an entry of `syntax` holds it.
    QString ValueLiteral(int index, int syntax) const;

    // The literal texts: m_literals[i] comes before part i, the last after
    // the last part.
    QStringList m_literals;
    QList<QChar> m_conversions;
};
