#pragma once

#include "common/common_export.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Small text, value and date helpers of the common library.

// Joins a folder and a file name: the name alone when the folder is empty,
// otherwise exactly one '/' between them.
AWCOMMON_EXPORT QString PathJoin(const QString &folder, const QString &name);

// The largest text file the readers of option-list, message and variables
// files take; real ones hold some kilobytes. A larger file, or a device that
// never ends (a path naming /dev/zero), counts as unreadable.
inline constexpr qint64 kMaxTextFileBytes = 4 * 1024 * 1024;

// Reads a text file line by line the way the suite's file readers always
// have (C text mode into a buffer of 1024 characters): "\r\n" becomes "\n",
// every line keeps its line end, and a line longer than 1023 characters comes
// back as several pieces, each a line of its own. The file is UTF-8.
// Returns false when the file cannot be opened or read, or holds more than
// kMaxTextFileBytes.
AWCOMMON_EXPORT bool ReadTextFileLines(const QString &path, QStringList *lines);

// The SNMP DateAndTime value (SMI textual convention), one field per octet
// except the year. On the wire the year is high byte first.
struct AWCOMMON_EXPORT DateAndTime
{
    static constexpr int kOctetCount = 11;

    quint16 year = 0;
    quint8 month = 0;
    quint8 day = 0;
    quint8 hour = 0;
    quint8 minutes = 0;
    quint8 seconds = 0;
    quint8 deciSeconds = 0;
    char direction = '+';          // '+' or '-' from UTC
    quint8 hoursFromUtc = 0;
    quint8 minutesFromUtc = 0;

    // The current local time to the second, zone written as +0:0.
    void SetNow();

    // Reads "y-m-d,h:m:s.d,+h:m", "y-m-d,h:m:s.d,-h:m" or "y-m-d,h:m:s.d"
    // (zone +0:0), the first form whose fields all read. Each field is cut to
    // its width. Returns false, leaving the value unchanged, when no form
    // matches.
    bool FromText(const QString &text);
    // "y-m-d,h:m:s.d" (the zone is not written).
    QString ToText() const;

    // The eleven octets, year in network byte order.
    QByteArray ToOctets() const;
    // Reads the first eleven octets; false (value unchanged) when fewer.
    bool FromOctets(const QByteArray &octets);

    friend bool operator==(const DateAndTime &, const DateAndTime &) = default;
};

// OLE automation dates: days since 30 December 1899 as the whole part, the
// time of day as the fraction (for days before that date the fraction still
// counts forward from midnight). Valid years are 100 to 9999.
enum OleDateStatus {
    OleDateValid = 0,
    OleDateInvalid = 1,
};

struct OleDateResult
{
    double date = 0.0;
    int status = OleDateInvalid;
};

// The OLE date of a calendar date and time (24-hour clock); invalid when a
// field is out of range or the day does not exist.
AWCOMMON_EXPORT OleDateResult OleDateFromParts(int year, int month, int day, int hour, int minute,
                                               int second);
AWCOMMON_EXPORT OleDateResult OleDateFromDateTime(const QDateTime &dateTime);
// The wall-clock date and time of an OLE date, rounded to the second; an
// invalid QDateTime when the value is out of range.
AWCOMMON_EXPORT QDateTime DateTimeFromOleDate(double oleDate);
// "%Y/%m/%d %H:%M:%S %p" (hour on the 24-hour clock followed by AM or PM),
// the form the suite shows OLE dates in and ParseDateTime reads back. Empty
// when the value is out of range.
AWCOMMON_EXPORT QString OleDateToText(double oleDate);

// Reads "year/month/day hour:minute:second" (anything after the two digits of
// the second, such as " PM", is ignored) into an OLE date. A text that lacks
// one of the separators gives an invalid result.
AWCOMMON_EXPORT OleDateResult ParseDateTime(const QString &text);

// A decimal number at the start of a text, read the way the C library's
// atoi/atol/strtoull read it: leading blanks, an optional sign, the digits up
// to the first other character (none: 0). The magnitude stops at the largest
// unsigned 64-bit value, with `overflow` set, instead of wrapping.
struct DecimalText
{
    bool negative = false;
    bool overflow = false;
    quint64 magnitude = 0;
};
AWCOMMON_EXPORT DecimalText ScanDecimalText(const QString &text);

// Reads a decimal integer the way C's atoi does: leading blanks, an optional
// sign, digits up to the first other character; 0 when there is no digit.
AWCOMMON_EXPORT int AtoiText(const QString &text);
