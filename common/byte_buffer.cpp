/*
 * Turns hexadecimal text into an owned byte array and back, and computes whole-number powers;
 * FromHex converts the full text even after a bad digit, so its result alone tells whether the
 * bytes match the text.
 */
#include "common/byte_buffer.h"

namespace {

// The value of one hexadecimal digit, -1 for any other character.
int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

ByteBuffer::ByteBuffer(int length)
    : m_bytes(qMax(length, 0), '\0')
{
}

bool ByteBuffer::FromHex(const QString &text)
{
    const qsizetype length = text.size() / 2;
    m_bytes = QByteArray(length, '\0');
    bool allDigits = true;
    for (qsizetype i = 0; i < length; ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        allDigits = allDigits && high >= 0 && low >= 0;
        // qMax keeps the -1 of a bad digit out of the byte: "G5" is stored as 0x05, where OR-ing
        // in -1 would set all eight bits.
        m_bytes[i] = char((qMax(high, 0) << 4) | qMax(low, 0));
    }
    return allDigits;
}

QString ByteBuffer::ToHex() const
{
    return QString::fromLatin1(m_bytes.toHex().toUpper());
}

void ByteBuffer::CopyFrom(const quint8 *bytes, int length)
{
    m_bytes = QByteArray(reinterpret_cast<const char *>(bytes), qMax(length, 0));
}

int IntPower(int base, int exponent)
{
    int result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= base;
    return result;
}
