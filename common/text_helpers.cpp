/*
 * Joins paths, reads text files as lines, converts SNMP date values to and from text and octets,
 * and converts OLE dates to and from calendar dates, with atoi-like number scanning beneath.
 * Making an OLE date ends in ComposeOleDate and taking one apart starts in SplitOleDate, so the
 * year range and the rule for days before the epoch sit in that pair. ParseDateTime cuts its text
 * into numbers with AtoiText and passes them to OleDateFromParts. Apart from constants the
 * functions share no state, and failure comes back as false, an invalid result or an empty value.
 */
#include "common/text_helpers.h"

#include <QDate>
#include <QFile>
#include <QTime>

#include <cmath>
#include <limits>

namespace {

// The suite's readers used a 1024-character buffer: 1023 characters and the
// terminating zero.
constexpr int kLinePieceLength = 1023;

constexpr int kSecondsPerDay = 24 * 60 * 60;
constexpr qint64 kMsecsPerDay = qint64(kSecondsPerDay) * 1000;
constexpr int kOleFirstYear = 100;
constexpr int kOleLastYear = 9999;

QDate OleEpoch()
{
    return QDate(1899, 12, 30);
}

// Appends the pieces of one line (its line end included) as fgets would
// return them.
void AppendLinePieces(const QString &line, QStringList *lines)
{
    // The line end counts towards the length: 1023 characters plus "\n" give a full piece and a
    // second one holding only "\n".
    for (qsizetype start = 0; start < line.size(); start += kLinePieceLength)
        lines->append(line.mid(start, kLinePieceLength));
}

// Reads one "%d" the way sscanf does: blanks, an optional sign, at least one
// digit. The value saturates instead of overflowing.
bool ScanInteger(const QString &text, qsizetype *pos, long long *value)
{
    // Works on a copy of the position, so a failed read leaves both `pos` and `value` as they
    // were.
    qsizetype i = *pos;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    long long result = 0;
    constexpr long long kLimit = std::numeric_limits<int>::max();
    // Clamping after each digit keeps the next multiplication within a long long however many
    // digits follow; 99999999999 reads as 2147483647.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        result = std::min(kLimit, result * 10 + (text[i].unicode() - u'0'));
    if (i == firstDigit)
        return false;
    *value = negative ? -result : result;
    *pos = i;
    return true;
}

// Matches text against a pattern in which '#' stands for "%d" and every other
// character must appear as written; true when every field was read (as
// sscanf's count of fields tells; what follows the last field is not looked
// at).
bool ScanPattern(const QString &text, const char *pattern, QList<long long> *fields)
{
    fields->clear();
    qsizetype pos = 0;
    for (const char *p = pattern; *p; ++p) {
        // Only a number field skips leading blanks; the other pattern characters must stand
        // exactly at the current position.
        if (*p == '#') {
            long long value = 0;
            if (!ScanInteger(text, &pos, &value))
                return false;
            fields->append(value);
        } else if (pos < text.size() && text[pos] == QLatin1Char(*p)) {
            ++pos;
        } else {
            return false;
        }
    }
    return true;
}

// Adds the time of day away from zero on both sides of the epoch. 06:00 on 31 December 1899 is
// 1.25, while 06:00 on 29 December 1899 is -1.25, not -0.75.
OleDateResult ComposeOleDate(const QDate &date, qint64 msecsOfDay)
{
    OleDateResult result;
    if (!date.isValid() || date.year() < kOleFirstYear || date.year() > kOleLastYear)
        return result;
    const qint64 days = OleEpoch().daysTo(date);
    const double fraction = double(msecsOfDay) / double(kMsecsPerDay);
    result.date = days >= 0 ? double(days) + fraction : double(days) - fraction;
    result.status = OleDateValid;
    return result;
}

// The calendar date and the second of the day of an OLE date.
bool SplitOleDate(double oleDate, QDate *date, int *secondOfDay)
{
    // Well outside years 100 to 9999; keeps the arithmetic below in range.
    constexpr double kOleLimit = 3.0e6;
    if (!std::isfinite(oleDate) || std::fabs(oleDate) > kOleLimit)
        return false;
    const double whole = std::trunc(oleDate);
    // The absolute value undoes the sign rule of ComposeOleDate: -1.25 splits into day -1 and
    // 0.25, which is 21600 seconds or 06:00.
    const double fraction = std::fabs(oleDate - whole);
    qint64 seconds = std::llround(fraction * kSecondsPerDay);
    QDate day = OleEpoch().addDays(qint64(whole));
    // With 1.999999 the fraction gives 86399.91 seconds, which rounds to 86400, so the result is
    // day 2 at 00:00:00. Without this step the second would lie outside the day.
    if (seconds >= kSecondsPerDay) {
        // Rounded up to the next midnight.
        day = day.addDays(1);
        seconds = 0;
    }
    // Checked after the rounding, since that may have moved the day past the last year.
    if (day.year() < kOleFirstYear || day.year() > kOleLastYear)
        return false;
    *date = day;
    *secondOfDay = int(seconds);
    return true;
}

} // namespace

QString PathJoin(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

bool ReadTextFileLines(const QString &path, QStringList *lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte beyond the limit tells an oversized file without reading it all.
    QByteArray bytes = file.read(kMaxTextFileBytes + 1);
    // A read error also counts as failure, so a partly read file is not returned as if it were
    // whole.
    if (bytes.size() > kMaxTextFileBytes || file.error() != QFileDevice::NoError)
        return false;
    bytes.replace("\r\n", "\n");
    const QString text = QString::fromUtf8(bytes);
    // Cleared only once the read has succeeded; on failure the caller's list keeps its contents.
    lines->clear();
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        // The piece includes its "\n"; a last line without one runs to the end of the text.
        end = end < 0 ? text.size() : end + 1;
        AppendLinePieces(text.mid(start, end - start), lines);
        start = end;
    }
    return true;
}

void DateAndTime::SetNow()
{
    // Date and time come from one reading of the clock, so midnight cannot fall between them.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    year = quint16(date.year());
    month = quint8(date.month());
    day = quint8(date.day());
    hour = quint8(time.hour());
    minutes = quint8(time.minute());
    seconds = quint8(time.second());
    deciSeconds = 0;
    direction = '+';
    hoursFromUtc = 0;
    minutesFromUtc = 0;
}

bool DateAndTime::FromText(const QString &text)
{
    struct Form
    {
        const char *pattern;
        char direction;
    };
    // The short form must come last. ScanPattern ignores what follows the last field, so it would
    // also match a text with a zone and drop that zone.
    static constexpr Form kForms[] = {
        {"#-#-#,#:#:#.#,+#:#", '+'},
        {"#-#-#,#:#:#.#,-#:#", '-'},
        {"#-#-#,#:#:#.#", '+'},
    };
    QList<long long> f;
    for (const Form &form : kForms) {
        if (!ScanPattern(text, form.pattern, &f))
            continue;
        // The fields are stored only after a whole form has matched, which is what keeps the value
        // unchanged on failure.
        f.resize(9, 0);  // the short form: zone 0:0
        year = quint16(f[0]);
        // The cast keeps the low eight bits, so a month of 300 is stored as 44.
        month = quint8(f[1]);
        day = quint8(f[2]);
        hour = quint8(f[3]);
        minutes = quint8(f[4]);
        seconds = quint8(f[5]);
        deciSeconds = quint8(f[6]);
        direction = form.direction;
        hoursFromUtc = quint8(f[7]);
        minutesFromUtc = quint8(f[8]);
        return true;
    }
    return false;
}

// Numbers are written without leading zeros, as in "2024-5-1,9:5:0.0". FromText reads this back
// through its short form, which sets the zone to +0:0.
QString DateAndTime::ToText() const
{
    return QStringLiteral("%1-%2-%3,%4:%5:%6.%7")
        .arg(year)
        .arg(month)
        .arg(day)
        .arg(hour)
        .arg(minutes)
        .arg(seconds)
        .arg(deciSeconds);
}

QByteArray DateAndTime::ToOctets() const
{
    QByteArray octets(kOctetCount, '\0');
    // The year 2024 is 0x07E8 and gives the octets 0x07 and 0xE8.
    octets[0] = char(year >> 8);
    octets[1] = char(year & 0xFF);
    octets[2] = char(month);
    octets[3] = char(day);
    octets[4] = char(hour);
    octets[5] = char(minutes);
    octets[6] = char(seconds);
    octets[7] = char(deciSeconds);
    octets[8] = direction;
    octets[9] = char(hoursFromUtc);
    octets[10] = char(minutesFromUtc);
    return octets;
}

bool DateAndTime::FromOctets(const QByteArray &octets)
{
    if (octets.size() < kOctetCount)
        return false;
    // Going through quint8 stops a char above 0x7F from being sign-extended, which would spoil the
    // high byte when the year is put together.
    const auto octet = [&octets](int i) { return quint8(octets[i]); };
    year = quint16((octet(0) << 8) | octet(1));
    month = octet(2);
    day = octet(3);
    hour = octet(4);
    minutes = octet(5);
    seconds = octet(6);
    deciSeconds = octet(7);
    direction = octets[8];
    hoursFromUtc = octet(9);
    minutesFromUtc = octet(10);
    return true;
}

OleDateResult OleDateFromParts(int year, int month, int day, int hour, int minute, int second)
{
    // Only the time is checked here; a day such as 30 February makes an invalid QDate, which
    // ComposeOleDate turns down.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return OleDateResult();
    const qint64 msecs = (qint64(hour) * 3600 + minute * 60 + second) * 1000;
    return ComposeOleDate(QDate(year, month, day), msecs);
}

OleDateResult OleDateFromDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return OleDateResult();
    // Milliseconds go into the fraction here, though SplitOleDate rounds to whole seconds on the
    // way back.
    return ComposeOleDate(dateTime.date(), dateTime.time().msecsSinceStartOfDay());
}

QDateTime DateTimeFromOleDate(double oleDate)
{
    QDate date;
    int second = 0;
    if (!SplitOleDate(oleDate, &date, &second))
        return QDateTime();
    // SplitOleDate keeps the second below 86400, so addSecs does not wrap past midnight.
    return QDateTime(date, QTime(0, 0).addSecs(second));
}

QString OleDateToText(double oleDate)
{
    QDate date;
    int second = 0;
    if (!SplitOleDate(oleDate, &date, &second))
        return QString();
    const QTime time = QTime(0, 0).addSecs(second);
    // Added by hand because the hour stays on the 24-hour clock: one in the afternoon shows as
    // "13:00:00 PM".
    const QLatin1String ampm(time.hour() < 12 ? "AM" : "PM");
    return date.toString(QStringLiteral("yyyy/MM/dd ")) + time.toString(QStringLiteral("HH:mm:ss "))
           + ampm;
}

// "2024/05/01 13:05:09 PM" is cut into 2024, 5, 1, 13, 5 and "09". A part without digits reads as
// 0, so an empty month or day fails later as an invalid date.
OleDateResult ParseDateTime(const QString &text)
{
    // Each number ends at the next separator, in this order; the second is
    // the two characters after the last one.
    static constexpr char16_t kSeparators[] = {u'/', u'/', u' ', u':', u':'};
    int numbers[6] = {};
    qsizetype start = 0;
    for (int i = 0; i < 5; ++i) {
        const qsizetype end = text.indexOf(QChar(kSeparators[i]), start);
        if (end < 0)
            return OleDateResult();
        numbers[i] = AtoiText(text.mid(start, end - start));
        start = end + 1;
    }
    numbers[5] = AtoiText(text.mid(start, 2));
    return OleDateFromParts(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
}

DecimalText ScanDecimalText(const QString &text)
{
    DecimalText number;
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        number.negative = text[i] == u'-';
        ++i;
    }
    constexpr quint64 kMax = std::numeric_limits<quint64>::max();
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const quint64 digit = text[i].unicode() - u'0';
        // Tests before multiplying, so the product cannot wrap. With 1844674407370955161 read so
        // far, a next digit 5 just reaches the maximum and a 6 overflows.
        if (number.magnitude > (kMax - digit) / 10) {
            number.magnitude = kMax;
            number.overflow = true;
            break;
        }
        number.magnitude = number.magnitude * 10 + digit;
    }
    return number;
}

int AtoiText(const QString &text)
{
    // Out of range, atoi's result is undefined; stop at the int's ends.
    constexpr quint64 kMaxMagnitude = quint64(std::numeric_limits<int>::max());
    const DecimalText number = ScanDecimalText(text);
    // The magnitude is compared before the cast, so the int conversion always fits. 2147483648
    // with a minus sign takes the minimum branch, which is its exact value.
    if (number.negative)
        return number.magnitude > kMaxMagnitude ? std::numeric_limits<int>::min()
                                                : -int(number.magnitude);
    return number.magnitude > kMaxMagnitude ? std::numeric_limits<int>::max()
                                            : int(number.magnitude);
}
