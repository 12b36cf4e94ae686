#include "platform/binary_archive.h"

#include <QBuffer>
#include <QDate>
#include <QTime>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// String lengths: one byte below kByteLengthEscape; else the escape and a
// word below kWordLengthEscape (kWideMarker in that word announces a UTF-16
// text whose length follows afresh); else the escapes and a double word
// below kDwordLengthEscape; else the escapes and a quad word.
constexpr quint8 kByteLengthEscape = 0xFF;
constexpr quint16 kWideMarker = 0xFFFE;
constexpr quint16 kWordLengthEscape = 0xFFFF;
constexpr quint32 kDwordLengthEscape = 0xFFFFFFFF;

// Day 0 of the date encoding, and the range of day numbers a reader accepts
// (1 January 100 to the end of 31 December 9999).
QDate DayZero()
{
    return QDate(1899, 12, 30);
}
constexpr double kMinDay = -657434.0;
constexpr double kEndDay = 2958466.0;
constexpr qint64 kMsPerDay = 24LL * 60 * 60 * 1000;

// Windows-1252 at 0x80 to 0x9F, where it differs from Latin-1; its five
// unassigned bytes read as the control characters of the same number, as
// Windows reads them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString FromCp1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<quint8>(c);
        *out++ = QChar(b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

QString FromUtf16Le(const QByteArray &bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        *out++ = QChar(qFromLittleEndian<quint16>(bytes.constData() + i));
    return text;
}

bool IsAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

template <typename T>
QByteArray LittleEndianBytes(T value)
{
    QByteArray bytes(sizeof(T), Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

// ---------------------------------------------------------------------------

CArchiveException::CArchiveException(const QString &reason, qint64 offset)
    : m_reason(reason),
      m_offset(offset),
      m_text(QStringLiteral("%1 (at byte %2)").arg(reason).arg(offset)),
      m_utf8(m_text.toUtf8())
{
}

// ---------------------------------------------------------------------------

OleDateTime OleDateTime::FromDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return {Invalid, 0};
    const qint64 days = value.date().toJulianDay() - DayZero().toJulianDay();
    const double fraction = double(value.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    // Before day zero the fraction still counts forward from midnight.
    return {Valid, days >= 0 ? double(days) + fraction : double(days) - fraction};
}

QDateTime OleDateTime::ToDateTime() const
{
    if (status != Valid || !std::isfinite(date) || date < kMinDay || date >= kEndDay)
        return {};
    double whole = 0;
    const double fraction = std::fabs(std::modf(date, &whole));
    qint64 days = qint64(whole);
    qint64 ms = std::llround(fraction * double(kMsPerDay));
    if (ms >= kMsPerDay) {   // rounded up to the next midnight
        ++days;
        ms -= kMsPerDay;
    }
    return QDateTime(DayZero().addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// ---------------------------------------------------------------------------

BinaryArchiveReader::BinaryArchiveReader(QIODevice *device) : m_device(device)
{
    if (!m_device || !m_device->isReadable())
        throw CArchiveException(QStringLiteral("The archive is not open for reading"), 0);
    if (m_device->isSequential())
        throw CArchiveException(QStringLiteral("The archive's source has no known size"), 0);
}

BinaryArchiveReader::BinaryArchiveReader(const QByteArray &bytes)
    : m_buffer(std::make_unique<QBuffer>()), m_device(m_buffer.get())
{
    m_buffer->setData(bytes);
    m_buffer->open(QIODevice::ReadOnly);
}

BinaryArchiveReader::~BinaryArchiveReader() = default;

qint64 BinaryArchiveReader::Position() const
{
    return m_device->pos();
}

qint64 BinaryArchiveReader::BytesLeft() const
{
    return qMax<qint64>(0, m_device->size() - m_device->pos());
}

QByteArray BinaryArchiveReader::ReadBytes(qint64 count)
{
    const qint64 at = Position();
    const qint64 left = BytesLeft();
    if (count > left)
        throw CArchiveException(
            QStringLiteral("The file ends early: %1 more bytes were expected, %2 are left").arg(count).arg(left), at);
    const QByteArray bytes = m_device->read(count);
    if (bytes.size() != count)
        throw CArchiveException(QStringLiteral("The file cannot be read: %1").arg(m_device->errorString()), at);
    return bytes;
}

quint8 BinaryArchiveReader::ReadByte()
{
    return static_cast<quint8>(ReadBytes(1).at(0));
}

quint16 BinaryArchiveReader::ReadWord()
{
    return qFromLittleEndian<quint16>(ReadBytes(2).constData());
}

quint32 BinaryArchiveReader::ReadDword()
{
    return qFromLittleEndian<quint32>(ReadBytes(4).constData());
}

qint32 BinaryArchiveReader::ReadInt()
{
    return qFromLittleEndian<qint32>(ReadBytes(4).constData());
}

qint64 BinaryArchiveReader::ReadInt64()
{
    return qFromLittleEndian<qint64>(ReadBytes(8).constData());
}

double BinaryArchiveReader::ReadDouble()
{
    const quint64 bits = qFromLittleEndian<quint64>(ReadBytes(8).constData());
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

quint64 BinaryArchiveReader::ReadStringLength(bool *wide)
{
    *wide = false;
    quint8 byteLength = ReadByte();
    if (byteLength < kByteLengthEscape)
        return byteLength;
    quint16 wordLength = ReadWord();
    if (wordLength == kWideMarker) {
        *wide = true;
        byteLength = ReadByte();
        if (byteLength < kByteLengthEscape)
            return byteLength;
        wordLength = ReadWord();
    }
    if (wordLength < kWordLengthEscape)
        return wordLength;
    const quint32 dwordLength = ReadDword();
    if (dwordLength < kDwordLengthEscape)
        return dwordLength;
    return static_cast<quint64>(ReadInt64());
}

QString BinaryArchiveReader::ReadString()
{
    const qint64 at = Position();
    bool wide = false;
    const quint64 length = ReadStringLength(&wide);
    const quint64 charSize = wide ? 2 : 1;
    // Checked before anything is allocated: a damaged length may claim
    // gigabytes.
    if (length > quint64(BytesLeft()) / charSize)
        throw CArchiveException(QStringLiteral("A text of %1 characters is longer than the %2 bytes left in the file")
                                    .arg(length)
                                    .arg(BytesLeft()),
                                at);
    const QByteArray bytes = ReadBytes(qint64(length * charSize));
    return wide ? FromUtf16Le(bytes) : FromCp1252(bytes);
}

OleDateTime BinaryArchiveReader::ReadDate()
{
    OleDateTime value;
    value.status = ReadInt();
    value.date = ReadDouble();
    return value;
}

// ---------------------------------------------------------------------------

BinaryArchiveWriter::BinaryArchiveWriter(QIODevice *device) : m_device(device)
{
    if (!m_device || !m_device->isWritable())
        throw CArchiveException(QStringLiteral("The archive is not open for writing"), 0);
}

BinaryArchiveWriter::BinaryArchiveWriter(QByteArray *bytes)
    : m_buffer(std::make_unique<QBuffer>(bytes)), m_device(m_buffer.get())
{
    m_buffer->open(QIODevice::WriteOnly | QIODevice::Append);
}

BinaryArchiveWriter::~BinaryArchiveWriter() = default;

void BinaryArchiveWriter::WriteBytes(const QByteArray &bytes)
{
    const qint64 at = m_device->pos();
    if (m_device->write(bytes) != bytes.size())
        throw CArchiveException(QStringLiteral("The file cannot be written: %1").arg(m_device->errorString()), at);
}

void BinaryArchiveWriter::WriteByte(quint8 value)
{
    WriteBytes(QByteArray(1, char(value)));
}

void BinaryArchiveWriter::WriteWord(quint16 value)
{
    WriteBytes(LittleEndianBytes(value));
}

void BinaryArchiveWriter::WriteDword(quint32 value)
{
    WriteBytes(LittleEndianBytes(value));
}

void BinaryArchiveWriter::WriteInt(qint32 value)
{
    WriteBytes(LittleEndianBytes(value));
}

void BinaryArchiveWriter::WriteInt64(qint64 value)
{
    WriteBytes(LittleEndianBytes(value));
}

void BinaryArchiveWriter::WriteDouble(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    WriteBytes(LittleEndianBytes(bits));
}

// The shortest form whose range holds the length; a length equal to an
// escape value (or to the wide marker) takes the next longer form.
void BinaryArchiveWriter::WriteStringLength(quint64 length)
{
    if (length < kByteLengthEscape) {
        WriteByte(quint8(length));
        return;
    }
    WriteByte(kByteLengthEscape);
    if (length < kWideMarker) {
        WriteWord(quint16(length));
        return;
    }
    WriteWord(kWordLengthEscape);
    if (length < kDwordLengthEscape) {
        WriteDword(quint32(length));
        return;
    }
    WriteDword(kDwordLengthEscape);
    WriteInt64(qint64(length));
}

void BinaryArchiveWriter::WriteString(const QString &text)
{
    if (IsAscii(text)) {
        WriteStringLength(quint64(text.size()));
        WriteBytes(text.toLatin1());
        return;
    }
    WriteByte(kByteLengthEscape);
    WriteWord(kWideMarker);
    WriteStringLength(quint64(text.size()));
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), bytes.data() + 2 * i);
    WriteBytes(bytes);
}

void BinaryArchiveWriter::WriteDate(const OleDateTime &value)
{
    WriteInt(value.status);
    WriteDouble(value.date);
}
