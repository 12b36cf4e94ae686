#pragma once

#include "platform/binary_archive.h"
#include "platform/platform_export.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The survey file (".stp"): one site-survey run as the scanner saves it and
// the main program's survey view reads it. This is the one reader and writer
// of the layout; docs/probewave.md gives it byte by byte.

// One access point heard in one scan, in the order of its fields in the file.
struct AWPLATFORM_EXPORT SurveyRecord
{
    QString key;        // MAC text followed by the band text
    QString mac;        // "00:11:22:33:44:55"
    QString ssid;
    qint32 channel = 0;
    qint32 privacy = 0;   // 1 when the access point asks for encryption
    qint32 rssi = 0;      // the displayed figure, 0 to 100
    QString timeText;     // SurveyTimeText of the scan's time
    qint32 band = 0;      // 0 11g (OFDM), 1 11a, 2 11g (CCK only), 3 11n

    bool operator==(const SurveyRecord &) const = default;
};

// The head of a survey file: what comes before the keys and records.
struct AWPLATFORM_EXPORT SurveyHead
{
    QString location;
    QString description;
    qint32 interval = 0;   // seconds between scans
    OleDateTime start;     // local wall-clock time of the run's start
    qint32 length = 0;     // the run's length in seconds
    qint32 recordCount = 0;
    qint32 keyCount = 0;

    bool operator==(const SurveyHead &) const = default;
};

// A whole survey file. The head's counts follow the lists when written.
struct AWPLATFORM_EXPORT SurveyContents
{
    SurveyHead head;
    QStringList keys;   // the selected access points, in selection order
    QList<SurveyRecord> records;

    bool operator==(const SurveyContents &) const = default;
};

namespace SurveyFile {

// The head with both counts; a negative count, or one that needs more bytes
// than the archive has left, throws CArchiveException before anything is
// read past it.
AWPLATFORM_EXPORT SurveyHead ReadHead(BinaryArchiveReader &archive);
// The keys and records that `head` announces.
AWPLATFORM_EXPORT void ReadBody(BinaryArchiveReader &archive, const SurveyHead &head, QStringList *keys,
                                QList<SurveyRecord> *records);
AWPLATFORM_EXPORT SurveyContents Read(BinaryArchiveReader &archive);
// Texts in the wide form; the counts are taken from the lists.
AWPLATFORM_EXPORT void Write(BinaryArchiveWriter &archive, const SurveyContents &contents);

// Reads the file at `path` whole. A file of no bytes is an empty survey
// (`allowEmpty`) or refused. False with a message naming the file when it
// cannot be opened or read; `contents` is then left as it was.
AWPLATFORM_EXPORT bool Load(const QString &path, bool allowEmpty, SurveyContents *contents, QString *problem);
// Writes the file at `path` (replacing it only once all is written). False
// with a message naming the file when that fails.
AWPLATFORM_EXPORT bool Save(const QString &path, const SurveyContents &contents, QString *problem);

// The record's time text: the user's locale's short date (four-digit year)
// and its time with seconds. ParseTime reads it back (and the ISO form);
// an invalid QDateTime when it is neither.
AWPLATFORM_EXPORT QString FormatTime(const QDateTime &time);
AWPLATFORM_EXPORT QDateTime ParseTime(const QString &text);

} // namespace SurveyFile
