#pragma once

#include "platform/platform_export.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <QHash>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

class QBuffer;
class QIODevice;

// The binary archives the suite's programs exchange (survey files, the
// topology file), in the byte encoding these files use, so that every program
// of the suite reads what another wrote. docs/archive.md gives every
// encoding byte by byte.

// A failure to read or write an archive: what went wrong and the byte offset
// at which it did. Thrown by value, caught by const reference.
class AWPLATFORM_EXPORT CArchiveException : public std::exception
{
public:
    CArchiveException(const QString &reason, qint64 offset);

    // One sentence for the user: the reason and the offset.
    QString GetErrorText() const { return m_text; }
    QString Reason() const { return m_reason; }
    qint64 Offset() const { return m_offset; }

    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_reason;
    qint64 m_offset = 0;
    QString m_text;
    QByteArray m_utf8;
};

// A date and time as an archive holds it: a status word and the day number
// (days since 1899-12-30 00:00, the time of day as the fraction; before that
// day the fraction still counts forward from midnight, so -1.25 is
// 1899-12-29 06:00). It carries no time zone: it is the writer's wall-clock
// time.
struct AWPLATFORM_EXPORT OleDateTime
{
    enum Status : qint32 { Valid = 0, Invalid = 1, Null = 2 };

    qint32 status = Valid;
    double date = 0;

    // A valid date for the wall-clock date and time of `value` (to the
    // millisecond); an invalid QDateTime gives status Invalid.
    static OleDateTime FromDateTime(const QDateTime &value);
    // The wall-clock date and time in local time; an invalid QDateTime when
    // the status is not Valid or the day number is outside the years 100 to
    // 9999 (or not a number).
    QDateTime ToDateTime() const;

    bool operator==(const OleDateTime &) const = default;
};

// How texts without the wide marker (one byte per character) are read and
// written.
enum class ArchiveNarrowText {
    // Read as Windows-1252; a text of plain ASCII is written narrow, every
    // other text wide (UTF-16), so nothing is lost to a code page.
    Windows1252,
    // Read and written in GBK (the Simplified Chinese code page, where a
    // character takes one or two bytes): every text is written narrow, the
    // length counting bytes. A narrow text that is no GBK, and a character
    // GBK cannot hold, are refused, so a text always reads back to the same
    // bytes.
    Gbk,
};

// One object tag as read: a new object of a class (its body follows), or a
// reference back to an object read earlier (no body follows).
struct AWPLATFORM_EXPORT ArchiveObjectTag
{
    enum Kind { NewObject, BackReference };

    Kind kind = NewObject;
    QString className;
    // NewObject: the index the new object takes (pass it to MapObject once
    // the object exists); BackReference: the index referred to.
    quint32 index = 0;
    // BackReference: what MapObject recorded for that index.
    void *object = nullptr;
};

// Reads an archive from the start of a random-access device (a file, a
// buffer). Every read checks the bytes left first: a file that ends early or
// holds a length longer than the rest of the file throws CArchiveException,
// and nothing is allocated for a length before it is known to fit.
class AWPLATFORM_EXPORT BinaryArchiveReader
{
public:
    // `device` is open for reading and stays owned by the caller; a
    // sequential device (no known size) is refused with CArchiveException.
    explicit BinaryArchiveReader(QIODevice *device);
    explicit BinaryArchiveReader(const QByteArray &bytes);
    ~BinaryArchiveReader();
    BinaryArchiveReader(const BinaryArchiveReader &) = delete;
    BinaryArchiveReader &operator=(const BinaryArchiveReader &) = delete;

    quint8 ReadByte();
    quint16 ReadWord();
    quint32 ReadDword();
    qint32 ReadInt();      // int and LONG: 32 bits, signed
    qint64 ReadInt64();
    double ReadDouble();
    // A text in either form (one byte per character in the writer's code
    // page, read as Windows-1252; or UTF-16 after the wide marker).
    QString ReadString();
    OleDateTime ReadDate();
    // A COUNT: a word, or the word FFFF and a double word.
    quint32 ReadCount();
    // The count of a list whose records take at least `leastRecordBytes`
    // each: a count the bytes left cannot hold is refused before anything
    // is made for it.
    quint32 ReadListCount(qint64 leastRecordBytes);

    void SetNarrowText(ArchiveNarrowText encoding) { m_narrow = encoding; }

    // An object tag (docs/archive.md, "Objects"). The object must be of
    // `className` with schema `schema`: a class announced under another
    // name or schema, a null tag, a reference to an index not read yet, to
    // a class or to an object of another class throws CArchiveException.
    ArchiveObjectTag ReadObjectTag(const QString &className, quint16 schema = 0);
    // Records what a new object's index stands for, so that a later back
    // reference can yield it.
    void MapObject(quint32 index, void *object);
    // The tag of an object that only one owner holds: a new object of
    // `className` (its index returned, its body follows); a back reference
    // is refused like any other damage.
    quint32 ReadOwnedObjectTag(const QString &className, quint16 schema = 0);

    qint64 Position() const;
    qint64 BytesLeft() const;

private:
    QByteArray ReadBytes(qint64 count);
    quint64 ReadStringLength(bool *wide);
    quint32 TakeIndex(qint64 at);

    // What each index of the archive stands for: a class (its name) or an
    // object (its class's index and what MapObject recorded).
    struct LoadedEntry
    {
        bool isClass = false;
        QString className;
        quint16 schema = 0;
        quint32 classIndex = 0;
        void *object = nullptr;
    };

    std::unique_ptr<QBuffer> m_buffer;   // when reading from bytes
    QIODevice *m_device;
    std::vector<LoadedEntry> m_loaded{LoadedEntry{}};   // index 0 is the null tag
    ArchiveNarrowText m_narrow = ArchiveNarrowText::Windows1252;
};

// Writes an archive to a device or into a byte array. Texts of plain ASCII
// are written one byte per character (what any reader of the format reads,
// whatever its code page); every other text in the wide form (UTF-16 after
// the marker), so no character is lost. A device that takes fewer bytes than
// given throws CArchiveException.
class AWPLATFORM_EXPORT BinaryArchiveWriter
{
public:
    explicit BinaryArchiveWriter(QIODevice *device);
    // Appends to `bytes`, which must outlive the writer.
    explicit BinaryArchiveWriter(QByteArray *bytes);
    ~BinaryArchiveWriter();
    BinaryArchiveWriter(const BinaryArchiveWriter &) = delete;
    BinaryArchiveWriter &operator=(const BinaryArchiveWriter &) = delete;

    void WriteByte(quint8 value);
    void WriteWord(quint16 value);
    void WriteDword(quint32 value);
    void WriteInt(qint32 value);
    void WriteInt64(qint64 value);
    void WriteDouble(double value);
    void WriteString(const QString &text);
    // Always the wide form (marker, length, UTF-16), whatever the text holds:
    // for files whose layout fixes wide texts.
    void WriteWideString(const QString &text);
    void WriteDate(const OleDateTime &value);
    void WriteCount(quint32 count);

    void SetNarrowText(ArchiveNarrowText encoding) { m_narrow = encoding; }

    // Writes the tag of `object` of class `className`: on its first
    // appearance the class (announced once per archive) and true, the
    // caller then writes the body; afterwards a back reference to it and
    // false, no body follows.
    bool WriteObjectTag(const void *object, const QString &className, quint16 schema = 0);

private:
    void WriteBytes(const QByteArray &bytes);
    void WriteStringLength(quint64 length);
    void WriteIndexTag(quint32 index, bool isClass);

    std::unique_ptr<QBuffer> m_buffer;   // when writing into bytes
    QIODevice *m_device;
    QHash<QString, quint32> m_classIndices;
    QHash<const void *, quint32> m_objectIndices;
    quint32 m_nextIndex = 1;
    ArchiveNarrowText m_narrow = ArchiveNarrowText::Windows1252;
};

// Writes `bytes` into a temporary file beside `path` and renames it over
// `path`, so a failed save leaves the old file as it was; a new file inside
// the data folder is the owner's only from its creation. Throws
// CArchiveException (at byte 0 when the file cannot be made, else at the
// bytes written).
AWPLATFORM_EXPORT void SaveArchiveFile(const QString &path, const QByteArray &bytes);

// `text` in GBK, the code page of the topology editor's files; nothing when
// GBK cannot hold one of its characters (so a caller can refuse the text
// where it is typed, before a save would).
AWPLATFORM_EXPORT std::optional<QByteArray> ToGbk(const QString &text);
