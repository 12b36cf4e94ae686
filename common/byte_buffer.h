#pragma once

#include "common/common_export.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// A length and an owned array of bytes: the binary form of enciphered texts
// and of octet values, read from and written as hexadecimal text.
class AWCOMMON_EXPORT ByteBuffer
{
public:
    ByteBuffer() = default;
    // `length` zero bytes (none for a length below 1).
    explicit ByteBuffer(int length);

    int Length() const { return int(m_bytes.size()); }
    const quint8 *Data() const { return reinterpret_cast<const quint8 *>(m_bytes.constData()); }
    quint8 *Data() { return reinterpret_cast<quint8 *>(m_bytes.data()); }
    QByteArray Bytes() const { return m_bytes; }

    // The address of the byte at `offset`; the caller keeps offset within
    // the length.
    quint8 *At(int offset) { return Data() + offset; }
    const quint8 *At(int offset) const { return Data() + offset; }

    // Two hexadecimal digits per byte, high digit first; "0"-"9", "A"-"F"
    // and "a"-"f" are read, a last odd digit is ignored. A character that is
    // no hexadecimal digit is read as 0 and makes the result false.
    bool FromHex(const QString &text);
    // Upper-case hexadecimal, two digits per byte, no separators.
    QString ToHex() const;

    // The buffer becomes a copy of `length` bytes at `bytes`.
    void CopyFrom(const quint8 *bytes, int length);
    // Length 0, no bytes.
    void Free() { m_bytes.clear(); }

private:
    QByteArray m_bytes;
};

// base multiplied by itself `exponent` times (1 for an exponent of 0 or
// below); the page binder's bit masks.
AWCOMMON_EXPORT int IntPower(int base, int exponent);
