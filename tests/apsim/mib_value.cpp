/*
 * Converts values between the text of data files and commands and the raw bytes of an SNMP
 * variable. A type letter selects both the ASN.1 type and the layout of the bytes: a native long
 * for 32-bit numbers, struct counter64, an array of oid, four address bytes or plain octets.
 * ParseValue and ValueText are the two directions and must agree on the layout for each letter, as
 * the bytes carry no mark of their own.
 */
#include "tests/apsim/mib_value.h"

#include <arpa/inet.h>

#include <cstring>
#include <limits>

namespace apsim {

namespace {

// The largest value an unsigned 32-bit SNMP type carries.
constexpr qulonglong kMaxUnsigned32 = 0xFFFFFFFFull;

// Returns false in every case, so a parser can set the message and fail in one statement; error
// may be null.
bool FailMibValue(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool IsTypeLetter(QChar letter)
{
    return QStringLiteral("iucCtaosxn").contains(letter);
}

// Both 's' and 'x' give an octet string and differ only in how the text is written. The default
// covers 'n' but also unknown letters, so a caller that must tell them apart needs IsTypeLetter.
u_char AsnTypeOfLetter(QChar letter)
{
    switch (letter.unicode()) {
    case 'i': return ASN_INTEGER;
    case 'u': return ASN_GAUGE;
    case 'c': return ASN_COUNTER;
    case 'C': return ASN_COUNTER64;
    case 't': return ASN_TIMETICKS;
    case 'a': return ASN_IPADDRESS;
    case 'o': return ASN_OBJECT_ID;
    case 's':
    case 'x': return ASN_OCTET_STR;
    default: return ASN_NULL;
    }
}

MibValue IntegerValue(u_char type, long number)
{
    MibValue value;
    value.type = type;
    value.raw = QByteArray(reinterpret_cast<const char *>(&number), sizeof number);
    return value;
}

long IntegerOf(const MibValue &value)
{
    long number = 0;
    // Bytes of another size, such as an empty or a Counter64 value, read as 0.
    if (value.raw.size() == sizeof number)
        std::memcpy(&number, value.raw.constData(), sizeof number);
    return number;
}

bool ParseOid(const QString &text, std::vector<oid> *name)
{
    name->clear();
    // One leading dot is allowed, so .1.3.6 and 1.3.6 give the same name.
    const QString body = text.startsWith(u'.') ? text.mid(1) : text;
    if (body.isEmpty())
        return false;
    for (const QString &part : body.split(u'.')) {
        bool ok = false;
        const qulonglong number = part.toULongLong(&ok);
        // Also refuses empty parts, as in 1..3. Each part must fit in 32 bits even where oid is a
        // wider type. On failure *name may hold the parts read so far.
        if (!ok || number > kMaxUnsigned32)
            return false;
        name->push_back(static_cast<oid>(number));
    }
    return name->size() <= MAX_OID_LEN;
}

QString OidText(const oid *name, size_t length)
{
    QString text;
    for (size_t i = 0; i < length; ++i) {
        if (i)
            text += u'.';
        text += QString::number(name[i]);
    }
    return text;
}

// Blanks and colons may stand anywhere, so 00:1a 2B gives three bytes. Empty text is valid and
// gives no bytes; on failure *bytes is unchanged.
bool ParseHex(const QString &text, QByteArray *bytes)
{
    QByteArray digits;
    for (QChar c : text) {
        if (c.isSpace() || c == u':')
            continue;
        const bool hexDigit = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')
                              || (c >= u'A' && c <= u'F');
        if (!hexDigit)
            return false;
        digits += c.toLatin1();
    }
    if (digits.size() % 2)
        return false;
    *bytes = QByteArray::fromHex(digits);
    return true;
}

// The type is set and the old bytes are cleared before the text is checked, so *value is changed
// even on failure and must then not be used.
bool ParseValue(QChar letter, const QString &text, MibValue *value, QString *error)
{
    value->type = AsnTypeOfLetter(letter);
    value->raw.clear();
    bool ok = false;
    switch (letter.unicode()) {
    case 'i': {
        // Parsed in 64 bits and then checked, so that 2147483648 is refused and not wrapped to a
        // negative number.
        const qlonglong number = text.toLongLong(&ok);
        if (!ok || number < std::numeric_limits<qint32>::min()
            || number > std::numeric_limits<qint32>::max())
            return FailMibValue(error, QStringLiteral("bad INTEGER %1").arg(text));
        *value = IntegerValue(value->type, static_cast<long>(number));
        return true;
    }
    case 'u':
    case 'c':
    case 't': {
        const qulonglong number = text.toULongLong(&ok);
        if (!ok || number > kMaxUnsigned32)
            return FailMibValue(error, QStringLiteral("bad unsigned value %1").arg(text));
        *value = IntegerValue(value->type, static_cast<long>(number));
        return true;
    }
    case 'C': {
        const qulonglong number = text.toULongLong(&ok);
        if (!ok)
            return FailMibValue(error, QStringLiteral("bad Counter64 %1").arg(text));
        struct counter64 c64;
        // Split into two 32-bit halves: 4294967301 is stored as high 1 and low 5. The mask matters
        // because the fields may be wider than 32 bits.
        c64.high = number >> 32;
        c64.low = number & kMaxUnsigned32;
        value->raw = QByteArray(reinterpret_cast<const char *>(&c64), sizeof c64);
        return true;
    }
    case 'a': {
        in_addr address;
        if (inet_pton(AF_INET, text.toLatin1().constData(), &address) != 1)
            return FailMibValue(error, QStringLiteral("bad IpAddress %1").arg(text));
        // inet_pton leaves the bytes in network order, so they are stored as they are.
        value->raw = QByteArray(reinterpret_cast<const char *>(&address), 4);
        return true;
    }
    case 'o': {
        std::vector<oid> name;
        if (!ParseOid(text, &name))
            return FailMibValue(error, QStringLiteral("bad OBJECT IDENTIFIER %1").arg(text));
        value->raw = QByteArray(reinterpret_cast<const char *>(name.data()),
                                static_cast<int>(name.size() * sizeof(oid)));
        return true;
    }
    case 's':
        value->raw = text.toUtf8();
        return true;
    case 'x':
        if (!ParseHex(text, &value->raw))
            return FailMibValue(error, QStringLiteral("bad hexadecimal octets %1").arg(text));
        return true;
    case 'n':
        return true;
    default:
        return FailMibValue(error, QStringLiteral("unknown type letter %1").arg(letter));
    }
}

// The letter must be the one the value was parsed with, since 's' and 'x' share a type and only
// the letter says whether to print text or hexadecimal digits.
QString ValueText(QChar letter, const MibValue &value)
{
    switch (letter.unicode()) {
    case 'i':
        return QString::number(IntegerOf(value));
    case 'u':
    case 'c':
    case 't':
        // Where long has 32 bits, 4294967295 is stored as -1; the cast and the mask bring back the
        // unsigned number on either width.
        return QString::number(static_cast<unsigned long>(IntegerOf(value)) & kMaxUnsigned32);
    case 'C': {
        // Zeroed first, so bytes of the wrong size print as 0.
        struct counter64 c64 {};
        if (value.raw.size() == sizeof c64)
            std::memcpy(&c64, value.raw.constData(), sizeof c64);
        return QString::number((static_cast<qulonglong>(c64.high) << 32) | c64.low);
    }
    case 'a': {
        char text[INET_ADDRSTRLEN] = {};
        if (value.raw.size() == 4)
            inet_ntop(AF_INET, value.raw.constData(), text, sizeof text);
        return QString::fromLatin1(text);
    }
    case 'o':
        // The bytes are an array of oid, so the number of parts is their size divided by that of
        // one oid.
        return OidText(reinterpret_cast<const oid *>(value.raw.constData()),
                       value.raw.size() / sizeof(oid));
    case 's':
        return QString::fromUtf8(value.raw);
    case 'x':
        return QString::fromLatin1(value.raw.toHex().toUpper());
    default:
        return QString();
    }
}

} // namespace apsim
