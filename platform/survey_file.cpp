/*
 * Turns a site survey into its binary layout and back, and formats the time texts its records
 * carry. Load reads the whole file into memory and runs ReadHead, then ReadBody, over one archive
 * whose position carries on from one to the other; Save runs Write into a buffer and only then
 * touches the disk. Each read step has a write step with the same field order, so the two must
 * change together. Layout errors travel as CArchiveException up to Load and Save, which turn them
 * into a message and false.
 */
#include "platform/survey_file.h"

#include "platform/data_folder_save_file.h"

#include <QFile>
#include <QLocale>

#include <limits>

namespace {

// The least a survey file spends on one key (an empty text's length byte)
// and on one record (four empty texts and four integers): a count that needs
// more than the file has left is refused before reading.
constexpr qint64 kSurveyMinKeyBytes = 1;
constexpr qint64 kSurveyMinRecordBytes = 4 * 1 + 4 * 4;

// Reads a count and refuses it when the bytes left cannot hold that many items plus what was
// promised before. This keeps a damaged count from causing a huge reservation or a long loop.
qint32 ReadSurveyCount(BinaryArchiveReader &archive, const QString &what, qint64 minBytesEach,
                       qint64 bytesAlreadyNeeded)
{
    // Taken before the read, so that an error points at the count itself and not at the byte after
    // it.
    const qint64 at = archive.Position();
    const qint32 count = archive.ReadInt();
    if (count < 0)
        throw CArchiveException(QStringLiteral("The %1 is negative (%2)").arg(what).arg(count), at);
    // minBytesEach makes this a 64-bit product: the largest count, 2147483647, times 20 is
    // 42949672940, which would not fit 32 bits.
    const qint64 needed = bytesAlreadyNeeded + count * minBytesEach;
    if (needed > archive.BytesLeft())
        throw CArchiveException(QStringLiteral("The %1 (%2) needs at least %3 bytes, but only %4 are left in the file")
                                    .arg(what)
                                    .arg(count)
                                    .arg(needed)
                                    .arg(archive.BytesLeft()),
                                at);
    return count;
}

// The time text sits between two integers, so the statements must keep this order, the one
// WriteSurveyRecord uses.
SurveyRecord ReadSurveyRecord(BinaryArchiveReader &archive)
{
    SurveyRecord record;
    record.key = archive.ReadString();
    record.mac = archive.ReadString();
    record.ssid = archive.ReadString();
    record.channel = archive.ReadInt();
    record.privacy = archive.ReadInt();
    record.rssi = archive.ReadInt();
    record.timeText = archive.ReadString();
    record.band = archive.ReadInt();
    return record;
}

void WriteSurveyRecord(BinaryArchiveWriter &archive, const SurveyRecord &record)
{
    archive.WriteWideString(record.key);
    archive.WriteWideString(record.mac);
    archive.WriteWideString(record.ssid);
    archive.WriteInt(record.channel);
    archive.WriteInt(record.privacy);
    archive.WriteInt(record.rssi);
    archive.WriteWideString(record.timeText);
    archive.WriteInt(record.band);
}

// The locale's short forms, widened where they drop something a survey
// needs: a two-digit year (read back as the 1900s) and the seconds.
QString SurveyTimeFormat(const QLocale &locale)
{
    QString date = locale.dateFormat(QLocale::ShortFormat);
    // Without this test a format that already has "yyyy" would have each "yy" in it doubled,
    // giving "yyyyyyyy". As an example, "M/d/yy" and "h:mm AP" end up as "M/d/yyyy h:mm:ss AP".
    if (!date.contains(QLatin1String("yyyy")))
        date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    QString time = locale.timeFormat(QLocale::ShortFormat);
    if (!time.contains(QLatin1Char('s')))
        time.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    return date + QLatin1Char(' ') + time;
}

qint32 SurveyListCount(qsizetype size, const char *what)
{
    // The file stores counts as 32-bit integers, so a longer list is refused before the narrowing
    // below could change its size. The position is 0 because nothing is being read.
    if (size > std::numeric_limits<qint32>::max())
        throw CArchiveException(QStringLiteral("Too many %1 for a survey file (%2)").arg(QLatin1String(what)).arg(size),
                                0);
    return qint32(size);
}

} // namespace

namespace SurveyFile {

SurveyHead ReadHead(BinaryArchiveReader &archive)
{
    SurveyHead head;
    head.location = archive.ReadString();
    head.description = archive.ReadString();
    head.interval = archive.ReadInt();
    head.start = archive.ReadDate();
    head.length = archive.ReadInt();
    head.recordCount = ReadSurveyCount(archive, QStringLiteral("sample count"), kSurveyMinRecordBytes, 0);
    // Keys and records share the bytes that are left, so the records' share is added in: 3 records
    // and 2 keys need at least 3 * 20 + 2 = 62 bytes.
    head.keyCount = ReadSurveyCount(archive, QStringLiteral("location count"), kSurveyMinKeyBytes,
                                    head.recordCount * kSurveyMinRecordBytes);
    return head;
}

// Needs the archive where ReadHead left it and the head that call returned. Keys come before
// records, although their counts are stored the other way round. If a read throws, the lists keep
// what was read so far.
void ReadBody(BinaryArchiveReader &archive, const SurveyHead &head, QStringList *keys, QList<SurveyRecord> *records)
{
    keys->clear();
    records->clear();
    for (qint32 i = 0; i < head.keyCount; ++i)
        keys->append(archive.ReadString());
    records->reserve(head.recordCount);   // ReadHead checked it fits the bytes left
    for (qint32 i = 0; i < head.recordCount; ++i)
        records->append(ReadSurveyRecord(archive));
}

SurveyContents Read(BinaryArchiveReader &archive)
{
    SurveyContents contents;
    contents.head = ReadHead(archive);
    ReadBody(archive, contents.head, &contents.keys, &contents.records);
    return contents;
}

void Write(BinaryArchiveWriter &archive, const SurveyContents &contents)
{
    const SurveyHead &head = contents.head;
    archive.WriteWideString(head.location);
    archive.WriteWideString(head.description);
    archive.WriteInt(head.interval);
    archive.WriteDate(head.start);
    archive.WriteInt(head.length);
    // The head's own recordCount and keyCount are ignored, so a caller need not keep them in step
    // with the lists.
    archive.WriteInt(SurveyListCount(contents.records.size(), "records"));
    archive.WriteInt(SurveyListCount(contents.keys.size(), "keys"));
    for (const QString &key : contents.keys)
        archive.WriteWideString(key);
    for (const SurveyRecord &record : contents.records)
        WriteSurveyRecord(archive, record);
}

bool Load(const QString &path, bool allowEmpty, SurveyContents *contents, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("The survey file \"%1\" cannot be opened: %2.").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty() && allowEmpty) {
        *contents = SurveyContents();
        return true;
    }
    try {
        BinaryArchiveReader archive(bytes);
        // Parsed into a local first, so an exception halfway leaves the caller's contents
        // untouched.
        SurveyContents read = Read(archive);
        *contents = std::move(read);
        return true;
    } catch (const CArchiveException &e) {
        *problem = QStringLiteral("The survey file \"%1\" is damaged or not a survey file: %2. "
                                  "Nothing of it was loaded.")
                       .arg(path, e.GetErrorText());
        return false;
    }
}

bool Save(const QString &path, const SurveyContents &contents, QString *problem)
{
    // The layout is built in memory before the file is opened, so a list that is too long fails
    // without touching the disk.
    QByteArray bytes;
    try {
        BinaryArchiveWriter archive(&bytes);
        Write(archive, contents);
    } catch (const CArchiveException &e) {
        *problem = QStringLiteral("The survey file \"%1\" cannot be written: %2.").arg(path, e.Reason());
        return false;
    }
    CDataFolderSaveFile file(path);
    // A short write counts as a failure and skips commit(), which runs only once the whole buffer
    // has been taken.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *problem = QStringLiteral("The survey file \"%1\" cannot be written: %2.").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString FormatTime(const QDateTime &time)
{
    const QLocale locale;
    return locale.toString(time, SurveyTimeFormat(locale));
}

QDateTime ParseTime(const QString &text)
{
    const QLocale locale;
    // Uses the same format as FormatTime, so a text is read back under the locale settings it was
    // written with. Anything else gets one more try as ISO, such as 2024-05-01T13:45:00.
    QDateTime time = locale.toDateTime(text, SurveyTimeFormat(locale));
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    return time;
}

} // namespace SurveyFile
