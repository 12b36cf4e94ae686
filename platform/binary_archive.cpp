/*
 * Turns numbers, texts, dates, counts and object tags into the little-endian bytes of an archive
 * and back, and saves finished archives to disk. On the reading side the calls end in one function
 * that compares the wanted size with the bytes left; on the writing side they end in one that
 * throws on a short write. Reader and writer each number classes and objects as they meet them, so
 * tags must be read in the order they were written and the two numberings must advance in step.
 * The narrow text setting is not stored by this code, so both sides must be given the same one.
 * Errors leave as CArchiveException with a byte offset.
 */
#include "platform/binary_archive.h"

#include "platform/data_folder_save_file.h"

#include <QBuffer>
#include <QDate>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTime>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstring>

namespace {

// String lengths: one byte below kByteLengthEscape; else the escape and a
// word below kWordLengthEscape (kWideMarker in that word announces a UTF-16
// text whose length follows afresh); else the escapes and a double word
// below kDwordLengthEscape; else the escapes and a quad word.
constexpr quint8 kByteLengthEscape = 0xFF;
// As a word after the byte escape this value can't also be a narrow length: 65534 characters have
// to go out in the double word form.
constexpr quint16 kWideMarker = 0xFFFE;
constexpr quint16 kWordLengthEscape = 0xFFFF;
constexpr quint32 kDwordLengthEscape = 0xFFFFFFFF;

// Object tags: a word; kNewClassTag announces a class (schema, name length,
// name follow), kClassTag plus an index names a class announced earlier, a
// value below kBigObjectTag refers back to an object, kBigObjectTag is
// followed by a double word holding a class (kBigClassTag plus an index) or
// an object index that does not fit in 15 bits. Indices count classes and
// objects together from 1.
constexpr quint16 kNullTag = 0;
// The largest 15-bit value, given up as an index so that it can announce the double word form; the
// short form ends at 32766.
constexpr quint16 kBigObjectTag = 0x7FFF;
constexpr quint16 kClassTag = 0x8000;
constexpr quint16 kNewClassTag = 0xFFFF;
constexpr quint32 kBigClassTag = 0x80000000;
// Keeps each index clear of the kBigClassTag bit, so a double word tag can hold the class flag and
// the index together.
constexpr quint32 kMaxIndex = 0x3FFFFFFE;
constexpr quint16 kCountEscape = 0xFFFF;
constexpr int kMaxClassNameLength = 64;

// Day 0 of the date encoding, and the range of day numbers a reader accepts
// (1 January 100 to the end of 31 December 9999).
QDate DayZero()
{
    return QDate(1899, 12, 30);
}
constexpr double kMinDay = -657434.0;
// Exclusive: 31 December 9999 is day 2958465, and any time on that day is a fraction below this
// bound.
constexpr double kEndDay = 2958466.0;
constexpr qint64 kMsPerDay = 24LL * 60 * 60 * 1000;

// Windows-1252 at 0x80 to 0x9F, where it differs from Latin-1; its five
// unassigned bytes read as the control characters of the same number, so
// that no byte of a stored text is lost.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// One byte gives one character, so the result is sized up front. Byte 0x80 becomes U+20AC from the
// table, while 0xE9 is outside it and becomes U+00E9 unchanged.
QString FromCp1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        // char may be signed; without the cast 0x80 would be negative, miss the range test and
        // widen to a wrong character.
        const auto b = static_cast<quint8>(c);
        *out++ = QChar(b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

// Copies code units as they are, surrogates included, without checking that they pair up. The
// caller passes an even number of bytes.
QString FromUtf16Le(const QByteArray &bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        *out++ = QChar(qFromLittleEndian<quint16>(bytes.constData() + i));
    return text;
}

// The GBK code page (ICU's name); its decoder and encoder keep no state
// between texts.
constexpr char kGbkCodec[] = "GBK";

// `bytes` as GBK; nothing when they are no GBK or would not encode back to
// the same bytes (so a file reads and saves unchanged). GBK keeps ASCII as
// it is: such texts (addresses, masks, versions) need no converter.
std::optional<QString> FromGbk(const QByteArray &bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    // A fresh stateless converter takes each text as complete in itself, so nothing of one text
    // can carry over into the next.
    QStringDecoder decoder(kGbkCodec, QStringConverter::Flag::Stateless);
    // The conversion runs when the result is assigned to a QString. Holding it with auto would put
    // it off, and hasError would then be asked too early.
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    QStringEncoder encoder(kGbkCodec, QStringConverter::Flag::Stateless);
    // Decoding without error isn't enough: two byte sequences may decode to one character, and
    // only one of them would come back on saving.
    const QByteArray again = encoder(text);
    if (encoder.hasError() || again != bytes)
        return std::nullopt;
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

// Low byte first whatever the host's order: the word 0x1234 becomes the bytes 34 12.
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
    // Whole days by calendar date, negative before day zero; the time of day is handled apart from
    // it.
    const qint64 days = value.date().toJulianDay() - DayZero().toJulianDay();
    // Noon on 1899-12-31 is day 1 with fraction 0.5, stored as 1.5. For 1899-12-28 18:00 the day
    // is -2 and the fraction 0.75, stored as -2.75, since the sign belongs to the day alone.
    const double fraction = double(value.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    // Before day zero the fraction still counts forward from midnight.
    return {Valid, days >= 0 ? double(days) + fraction : double(days) - fraction};
}

QDateTime OleDateTime::ToDateTime() const
{
    // The day number comes unchecked from the file, so it is tested before the conversion to an
    // integer below; a NaN would pass both range comparisons.
    if (status != Valid || !std::isfinite(date) || date < kMinDay || date >= kEndDay)
        return {};
    double whole = 0;
    // modf cuts toward zero, which undoes the encoding on both sides of day zero: -2.75 gives day
    // -2 and fraction 0.75, that is 1899-12-28 18:00. Using floor would give day -3.
    const double fraction = std::fabs(std::modf(date, &whole));
    qint64 days = qint64(whole);
    // A double seldom holds a fraction of a day exactly, so cutting instead of rounding could lose
    // a millisecond.
    qint64 ms = std::llround(fraction * double(kMsPerDay));
    // A fraction of 0.9999999999 rounds to 86400000 ms, which is no time of day. Adding a day is
    // right before day zero too, because the fraction counts forward there as well.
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
    // The checks against the bytes left depend on the device's size, which a sequential device
    // can't give.
    if (m_device->isSequential())
        throw CArchiveException(QStringLiteral("The archive's source has no known size"), 0);
}

// m_buffer is declared before m_device in the class and so is built first; swapping the two
// members would take the pointer from a buffer not yet made.
BinaryArchiveReader::BinaryArchiveReader(const QByteArray &bytes)
    : m_buffer(std::make_unique<QBuffer>()), m_device(m_buffer.get())
{
    m_buffer->setData(bytes);
    m_buffer->open(QIODevice::ReadOnly);
}

// Defined here, where QBuffer is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
BinaryArchiveReader::~BinaryArchiveReader() = default;

qint64 BinaryArchiveReader::Position() const
{
    return m_device->pos();
}

// Asks the device afresh on each call; a position beyond the end counts as nothing left, not as a
// negative number.
qint64 BinaryArchiveReader::BytesLeft() const
{
    return qMax<qint64>(0, m_device->size() - m_device->pos());
}

// The single way to the device for all typed reads. The offset is taken before reading, so an
// error points at the start of the value that failed.
QByteArray BinaryArchiveReader::ReadBytes(qint64 count)
{
    const qint64 at = Position();
    const qint64 left = BytesLeft();
    if (count > left)
        throw CArchiveException(
            QStringLiteral("The file ends early: %1 more bytes were expected, %2 are left").arg(count).arg(left), at);
    // The device can still deliver less than its size promised, for example on a disk error;
    // callers index into the result and rely on the full count.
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

// The bits are carried over unchanged, so NaN and infinity come through; users of the value must
// expect them, as ToDateTime does.
double BinaryArchiveReader::ReadDouble()
{
    const quint64 bits = qFromLittleEndian<quint64>(ReadBytes(8).constData());
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reads the prefix only and leaves the position at the first byte of text. The bytes 05 mean 5
// narrow characters, FF 2C 01 mean 300, and FF FE FF 03 mean 3 wide ones. The result is not yet
// compared with the rest of the file; ReadString does that.
quint64 BinaryArchiveReader::ReadStringLength(bool *wide)
{
    *wide = false;
    quint8 byteLength = ReadByte();
    if (byteLength < kByteLengthEscape)
        return byteLength;
    quint16 wordLength = ReadWord();
    if (wordLength == kWideMarker) {
        *wide = true;
        // After the marker the length starts again at its byte form. The marker isn't tested for
        // twice: a second FFFE here is the plain length 65534.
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
    // A negative quad word turns into a huge unsigned length, which ReadString then refuses.
    return static_cast<quint64>(ReadInt64());
}

QString BinaryArchiveReader::ReadString()
{
    const qint64 at = Position();
    bool wide = false;
    const quint64 length = ReadStringLength(&wide);
    // The check below divides the bytes left instead of multiplying the length: a damaged length
    // of 2^63 times 2 would wrap to 0 and pass.
    const quint64 charSize = wide ? 2 : 1;
    // Checked before anything is allocated: a damaged length may claim
    // gigabytes.
    if (length > quint64(BytesLeft()) / charSize)
        throw CArchiveException(QStringLiteral("A text of %1 characters is longer than the %2 bytes left in the file")
                                    .arg(length)
                                    .arg(BytesLeft()),
                                at);
    const QByteArray bytes = ReadBytes(qint64(length * charSize));
    if (wide)
        return FromUtf16Le(bytes);
    if (m_narrow == ArchiveNarrowText::Windows1252)
        return FromCp1252(bytes);
    // The length counted bytes here, so the text may have fewer characters than that. Bytes that
    // would not save back unchanged are refused as well.
    const std::optional<QString> text = FromGbk(bytes);
    if (!text)
        throw CArchiveException(QStringLiteral("A text of %1 bytes is no GBK text").arg(length), at);
    return *text;
}

// Takes 12 bytes, status then day number, and judges neither; nonsense values show up only as an
// invalid result of ToDateTime.
OleDateTime BinaryArchiveReader::ReadDate()
{
    OleDateTime value;
    value.status = ReadInt();
    value.date = ReadDouble();
    return value;
}

quint32 BinaryArchiveReader::ReadCount()
{
    const quint16 count = ReadWord();
    return count < kCountEscape ? count : ReadDword();
}

// The product is formed in 64 bits. In 32 bits a damaged count of 0x40000000 with records of 4
// bytes would come to 0 and be accepted.
quint32 BinaryArchiveReader::ReadListCount(qint64 leastRecordBytes)
{
    const qint64 at = Position();
    const quint32 count = ReadCount();
    if (qint64(count) * leastRecordBytes > BytesLeft())
        throw CArchiveException(
            QStringLiteral("A list of %1 objects is longer than the %2 bytes left in the file").arg(count).arg(BytesLeft()),
            at);
    return count;
}

quint32 BinaryArchiveReader::ReadOwnedObjectTag(const QString &className, quint16 schema)
{
    const qint64 at = Position();
    const ArchiveObjectTag tag = ReadObjectTag(className, schema);
    if (tag.kind != ArchiveObjectTag::NewObject)
        throw CArchiveException(
            QStringLiteral("The file refers to the %1 of object %2 a second time").arg(className).arg(tag.index), at);
    return tag.index;
}

// Gives the number the next entry will have, but does not add it; the caller must push exactly one
// entry before asking again. The list starts with the null entry, so the first number is 1.
quint32 BinaryArchiveReader::TakeIndex(qint64 at)
{
    if (m_loaded.size() > kMaxIndex)
        throw CArchiveException(QStringLiteral("The archive holds more objects than it can number"), at);
    return quint32(m_loaded.size());
}

// Example: the first object of a class is announced with FFFF, the class taking index 1 and the
// object 2. A second object comes as tag 8001 and takes 3; a later tag 0002 refers back to the
// first. Every check comes before an entry is added, so numbering stays in step with the writer.
ArchiveObjectTag BinaryArchiveReader::ReadObjectTag(const QString &className, quint16 schema)
{
    const qint64 at = Position();
    const quint16 tag = ReadWord();
    quint32 classIndex = 0;
    if (tag == kNewClassTag) {
        const quint16 classSchema = ReadWord();
        const quint16 nameLength = ReadWord();
        if (nameLength == 0 || nameLength > kMaxClassNameLength || nameLength > BytesLeft())
            throw CArchiveException(QStringLiteral("A class name of %1 bytes cannot be right").arg(nameLength), at);
        const QString name = QString::fromLatin1(ReadBytes(nameLength));
        if (name != className)
            throw CArchiveException(
                QStringLiteral("The archive holds an object of class \"%1\" where a \"%2\" belongs").arg(name, className),
                at);
        if (classSchema != schema)
            throw CArchiveException(
                QStringLiteral("The class \"%1\" has schema %2; this program reads schema %3").arg(name).arg(classSchema).arg(schema),
                at);
        // The class takes its number before its object does, the same order as in WriteObjectTag;
        // swapping them would shift the indices that follow.
        classIndex = TakeIndex(at);
        m_loaded.push_back(LoadedEntry{true, name, classSchema, 0, nullptr});
    } else {
        quint32 value = tag;
        if (tag == kBigObjectTag)
            value = ReadDword();
        // The class flag is the top bit of whichever form was read: bit 31 of the double word, or
        // bit 15 of the word.
        const bool isClassTag = tag == kBigObjectTag ? (value & kBigClassTag) != 0 : (tag & kClassTag) != 0;
        const quint32 index = tag == kBigObjectTag ? (value & ~kBigClassTag) : (isClassTag ? tag & ~kClassTag : tag);
        // Only the object form of index 0 is caught here. A class tag with index 0 goes on to the
        // kind check, where entry 0 is no class and the tag is refused.
        if (!isClassTag && index == kNullTag)
            throw CArchiveException(QStringLiteral("The archive holds an empty object where a \"%1\" belongs").arg(className), at);
        if (index >= m_loaded.size())
            throw CArchiveException(QStringLiteral("The archive refers to object %1 before it was read").arg(index), at);
        // This reference points into m_loaded and may dangle once an entry is pushed, so only the
        // number classIndex leaves the branch.
        const LoadedEntry &entry = m_loaded[index];
        if (entry.isClass != isClassTag)
            throw CArchiveException(
                (isClassTag ? QStringLiteral("The archive names object %1 as a class")
                            : QStringLiteral("The archive refers to class %1 as an object"))
                    .arg(index),
                at);
        // An object's entry holds no name of its own; it is reached through the index of its
        // class.
        const QString &name = isClassTag ? entry.className : m_loaded[entry.classIndex].className;
        if (name != className)
            throw CArchiveException(
                QStringLiteral("The archive holds an object of class \"%1\" where a \"%2\" belongs").arg(name, className),
                at);
        if (!isClassTag)
            return {ArchiveObjectTag::BackReference, name, index, entry.object};
        classIndex = index;
    }
    const quint32 index = TakeIndex(at);
    m_loaded.push_back(LoadedEntry{false, QString(), 0, classIndex, nullptr});
    return {ArchiveObjectTag::NewObject, className, index, nullptr};
}

// Until this call a back reference to the index yields a null pointer, so an object whose body may
// refer to it has to be recorded before that body is read. An index that is unknown or belongs to
// a class is ignored without an error.
void BinaryArchiveReader::MapObject(quint32 index, void *object)
{
    if (index < m_loaded.size() && !m_loaded[index].isClass)
        m_loaded[index].object = object;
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
    // Append starts at the end of the array, so bytes already there are kept and error offsets
    // count from the start of the array.
    m_buffer->open(QIODevice::WriteOnly | QIODevice::Append);
}

BinaryArchiveWriter::~BinaryArchiveWriter() = default;

// A device that takes only part of the bytes counts as failed; the part already taken isn't
// withdrawn.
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
    // Length 254 is the single byte FE; 255 would read as the escape and becomes FF FF 00.
    if (length < kByteLengthEscape) {
        WriteByte(quint8(length));
        return;
    }
    WriteByte(kByteLengthEscape);
    // The bound is the marker, not the word escape: 65533 goes out as FF FD FF, but 65534 as FF FF
    // FF FE FF 00 00, since a word FFFE would make the reader take the text as wide.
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
    if (m_narrow == ArchiveNarrowText::Gbk) {
        // Encoded in full before the length is written, so a refused text adds nothing to the
        // archive.
        const std::optional<QByteArray> bytes = ToGbk(text);
        if (!bytes)
            throw CArchiveException(QStringLiteral("The text \"%1\" holds a character the GBK code page cannot hold").arg(text),
                                    m_device->pos());
        WriteStringLength(quint64(bytes->size()));
        WriteBytes(*bytes);
        return;
    }
    if (IsAscii(text)) {
        WriteStringLength(quint64(text.size()));
        WriteBytes(text.toLatin1());
        return;
    }
    WriteWideString(text);
}

// The length counts UTF-16 units, so a character outside the basic plane counts as 2. The text "é"
// becomes FF FE FF 01 E9 00, and an empty one FF FE FF 00.
void BinaryArchiveWriter::WriteWideString(const QString &text)
{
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

// 65534 still fits the word; 65535 equals the escape and takes six bytes, FF FF FF FF 00 00.
void BinaryArchiveWriter::WriteCount(quint32 count)
{
    if (count < kCountEscape) {
        WriteWord(quint16(count));
        return;
    }
    WriteWord(kCountEscape);
    WriteDword(count);
}

void BinaryArchiveWriter::WriteIndexTag(quint32 index, bool isClass)
{
    // Index 5 is written as 0005 for an object and 8005 for a class. Index 32767 must take the
    // long form: as an object it would equal kBigObjectTag, and with the class bit set it would
    // equal kNewClassTag.
    if (index < kBigObjectTag) {
        WriteWord(quint16(isClass ? kClassTag | index : index));
        return;
    }
    WriteWord(kBigObjectTag);
    WriteDword(isClass ? kBigClassTag | index : index);
}

// Objects are told apart by address alone, so each must stay alive until the archive is finished;
// another one made later at a freed address would be written as a back reference. A null pointer
// is numbered like any other address and doesn't produce the null tag.
bool BinaryArchiveWriter::WriteObjectTag(const void *object, const QString &className, quint16 schema)
{
    const auto known = m_objectIndices.constFind(object);
    if (known != m_objectIndices.constEnd()) {
        WriteIndexTag(*known, false);
        return false;
    }
    // Leaves room for two numbers, since a first object of a class uses one for the class and one
    // for itself.
    if (m_nextIndex + 1 > kMaxIndex)
        throw CArchiveException(QStringLiteral("The archive cannot number more objects"), m_device->pos());
    const auto classIndex = m_classIndices.constFind(className);
    if (classIndex != m_classIndices.constEnd()) {
        WriteIndexTag(*classIndex, true);
    } else {
        // ReadObjectTag accepts names of 1 to 64 bytes only, so a class name must stay within that
        // to be readable.
        const QByteArray name = className.toLatin1();
        WriteWord(kNewClassTag);
        WriteWord(schema);
        WriteWord(quint16(name.size()));
        WriteBytes(name);
        m_classIndices.insert(className, m_nextIndex++);
    }
    // Recorded before the caller writes the body, so a body that leads back to this object gets a
    // reference and not an endless repetition.
    m_objectIndices.insert(object, m_nextIndex++);
    return true;
}

// ---------------------------------------------------------------------------

void SaveArchiveFile(const QString &path, const QByteArray &bytes)
{
    // In the data folder the file is the owner's only from its creation.
    CDataFolderSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw CArchiveException(QStringLiteral("The file \"%1\" cannot be written: %2").arg(path, file.errorString()), 0);
    // A write cut short by the file system (a full disk, a file size limit)
    // can count as done: the file's size on disk is checked before the
    // rename.
    const qint64 written = file.write(bytes);
    // The order matters: flush pushes buffered bytes out before the size is compared, and commit
    // comes last so that any earlier failure skips it. A failed write may return -1, which the
    // offset reports as 0.
    if (written != bytes.size() || !file.flush() || file.size() != bytes.size() || !file.commit())
        throw CArchiveException(QStringLiteral("The file \"%1\" cannot be written: %2").arg(path, file.errorString()),
                                qMax<qint64>(0, written));
}

// WriteString relies on this for its refusals. Bytes that FromGbk can't decode give an empty
// optional, which compares unequal to the text, so they are refused together with substituted
// characters.
std::optional<QByteArray> ToGbk(const QString &text)
{
    if (IsAscii(text))
        return text.toLatin1();
    QStringEncoder encoder(kGbkCodec, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder(text);
    // The converter may put a substitute where GBK has no character: only
    // bytes that read back to the text count.
    if (encoder.hasError() || FromGbk(bytes) != text)
        return std::nullopt;
    return bytes;
}
