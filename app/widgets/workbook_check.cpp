/*
 * Checks a zip archive part by part against the records in its own directory. WorkbookReadsBack
 * maps the file, finds the end-of-directory record near its tail and walks the entries from the
 * offset stored there. For each entry ReadPart fills a ZipPart, InflatePart unpacks its bytes into
 * a fresh PartReader, and Check then compares the totals, so Check must come after the last Add.
 * The first failure ends the walk with its cause in *error, which must not be null.
 */
#include "app/widgets/workbook_check.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <zlib.h>

#include <array>

namespace {

// The zip records read (APPNOTE 4.3): their signatures, fixed sizes and the
// offsets of the fields used.
constexpr quint32 kEndOfDirectorySignature = 0x06054b50;
constexpr quint32 kDirectoryEntrySignature = 0x02014b50;
constexpr quint32 kLocalHeaderSignature = 0x04034b50;
constexpr qint64 kEndOfDirectorySize = 22;
constexpr qint64 kLongestArchiveComment = 0xFFFF;
constexpr qint64 kDirectoryEntrySize = 46;
constexpr qint64 kLocalHeaderSize = 30;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;
constexpr int kInflateChunk = 64 * 1024;

// A view of the mapped file that reads little-endian numbers and refuses
// anything past its end.
class ZipBytes
{
public:
    ZipBytes(const uchar *data, qint64 size) : m_data(data), m_size(size) {}
    qint64 Size() const { return m_size; }
    // Subtracting length from the size, rather than adding it to at, keeps the test free of
    // overflow. U16, U32 and At do no check themselves, so a caller must first know that its range
    // fits.
    bool Has(qint64 at, qint64 length) const { return at >= 0 && length >= 0 && at <= m_size - length; }
    quint16 U16(qint64 at) const { return quint16(m_data[at] | (m_data[at + 1] << 8)); }
    // The bytes 50 4B 01 02 give U16 values 0x4B50 and 0x0201, joined as 0x02014B50, the directory
    // entry signature.
    quint32 U32(qint64 at) const { return quint32(U16(at)) | (quint32(U16(at + 2)) << 16); }
    const uchar *At(qint64 at) const { return m_data + at; }

private:
    const uchar *m_data;
    qint64 m_size;
};

struct ZipPart
{
    QString name;
    quint16 method = 0;
    quint32 crc = 0;
    quint32 packedSize = 0;
    quint32 size = 0;
    qint64 dataAt = 0;
};

bool IsXmlPart(const QString &name)
{
    return name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels"));
}

// Feeds a part's bytes through its checksum, its size and, for an XML part,
// the XML reader.
class PartReader
{
public:
    explicit PartReader(bool xml) : m_xml(xml) {}
    void Add(const char *bytes, qsizetype length)
    {
        m_crc = crc32(m_crc, reinterpret_cast<const Bytef *>(bytes), uInt(length));
        m_size += length;
        if (!m_xml)
            return;
        m_reader.addData(QByteArray(bytes, length));
        // Running out of bytes in mid-document makes readNext return Invalid with a premature-end
        // error, which the next addData lets the reader recover from. That is why errors are
        // judged in Check and not here.
        while (!m_reader.atEnd() && m_reader.readNext() != QXmlStreamReader::Invalid) {
        }
    }
    bool Check(const ZipPart &part, QString *error)
    {
        if (m_crc != part.crc || m_size != part.size) {
            *error = QStringLiteral("%1 does not match its recorded size or checksum").arg(part.name);
            return false;
        }
        if (m_xml && (m_reader.hasError() || !m_reader.atEnd())) {
            *error = QStringLiteral("%1 is not whole XML: %2").arg(part.name, m_reader.errorString());
            return false;
        }
        return true;
    }

private:
    bool m_xml;
    uLong m_crc = crc32(0, nullptr, 0);
    qint64 m_size = 0;
    QXmlStreamReader m_reader;
};

bool InflatePart(const ZipBytes &zip, const ZipPart &part, PartReader &reader, QString *error)
{
    if (!zip.Has(part.dataAt, part.packedSize)) {
        *error = QStringLiteral("%1 runs past the end of the file").arg(part.name);
        return false;
    }
    const char *packed = reinterpret_cast<const char *>(zip.At(part.dataAt));
    if (part.method == kStored) {
        reader.Add(packed, part.packedSize);
        return true;
    }
    z_stream stream{};
    // Negative window bits select raw deflate, since zip parts carry no zlib header or trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        *error = QStringLiteral("%1 cannot be inflated").arg(part.name);
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed));
    stream.avail_in = part.packedSize;
    std::array<char, kInflateChunk> out{};
    int result = Z_OK;
    // Each round yields at most one chunk: a part of 150,000 bytes comes out as 65,536, 65,536 and
    // 18,928.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        result = inflate(&stream, Z_NO_FLUSH);
        reader.Add(out.data(), qsizetype(out.size() - stream.avail_out));
        // A full output buffer may mean more output is still pending inside zlib, so used-up input
        // counts as an early end only when room was left over.
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            result = Z_DATA_ERROR;   // the packed data ended before its stream did
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        *error = QStringLiteral("%1 does not inflate").arg(part.name);
        return false;
    }
    return true;
}

// The end-of-directory record's place, or -1.
qint64 FindEndOfDirectory(const ZipBytes &zip)
{
    // The record is followed by a comment of up to 65,535 bytes, so the search goes back no
    // further than that: in a file of 100,000 bytes, from 99,978 down to 34,443. The file must
    // hold at least 22 bytes.
    const qint64 lowest = qMax<qint64>(0, zip.Size() - kEndOfDirectorySize - kLongestArchiveComment);
    for (qint64 at = zip.Size() - kEndOfDirectorySize; at >= lowest; --at) {
        if (zip.U32(at) == kEndOfDirectorySignature)
            return at;
    }
    return -1;
}

// The part of the directory entry at `at`, or false when the entry or its
// local header is not whole.
bool ReadPart(const ZipBytes &zip, qint64 &at, ZipPart *part)
{
    if (!zip.Has(at, kDirectoryEntrySize) || zip.U32(at) != kDirectoryEntrySignature)
        return false;
    const quint16 nameLength = zip.U16(at + 28);
    // Name, extra field and comment follow the fixed 46 bytes; a 19-byte name alone makes the
    // entry 65 bytes long.
    const qint64 entryLength = kDirectoryEntrySize + nameLength + zip.U16(at + 30) + zip.U16(at + 32);
    if (!zip.Has(at, entryLength))
        return false;
    part->method = zip.U16(at + 10);
    part->crc = zip.U32(at + 16);
    part->packedSize = zip.U32(at + 20);
    part->size = zip.U32(at + 24);
    part->name = QString::fromUtf8(reinterpret_cast<const char *>(zip.At(at + kDirectoryEntrySize)), nameLength);
    const qint64 local = zip.U32(at + 42);
    // Moves the caller's position to the next directory entry.
    at += entryLength;
    if (!zip.Has(local, kLocalHeaderSize) || zip.U32(local) != kLocalHeaderSignature)
        return false;
    // The local header has its own name and extra lengths, and the extra may differ from the
    // directory's, so the data offset is worked out from these. InflatePart checks that the data
    // fits.
    part->dataAt = local + kLocalHeaderSize + zip.U16(local + 26) + zip.U16(local + 28);
    return true;
}

} // namespace

bool WorkbookReadsBack(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // The mapping lasts only while file is open, so zip must not be used beyond this function.
    const uchar *data = file.size() > 0 ? file.map(0, file.size()) : nullptr;
    if (!data) {
        *error = QStringLiteral("the written workbook is empty or cannot be read");
        return false;
    }
    const ZipBytes zip(data, file.size());
    const qint64 end = zip.Size() >= kEndOfDirectorySize ? FindEndOfDirectory(zip) : -1;
    if (end < 0) {
        *error = QStringLiteral("the written workbook has no zip directory");
        return false;
    }
    const int parts = zip.U16(end + 10);
    qint64 at = zip.U32(end + 16);
    for (int i = 0; i < parts; ++i) {
        ZipPart part;
        if (!ReadPart(zip, at, &part)) {
            *error = QStringLiteral("entry %1 of the written workbook's zip directory is not whole").arg(i + 1);
            return false;
        }
        // InflatePart treats whatever is not stored as deflated, so other methods have to be
        // turned away first.
        if (part.method != kStored && part.method != kDeflated) {
            *error = QStringLiteral("%1 is packed in an unknown way (%2)").arg(part.name).arg(part.method);
            return false;
        }
        PartReader reader(IsXmlPart(part.name));
        if (!InflatePart(zip, part, reader, error) || !reader.Check(part, error))
            return false;
    }
    return true;
}
