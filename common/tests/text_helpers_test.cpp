/*
 * Checks path joining, two forms of date and a line reader with a size limit. DateAndTime is
 * filled from comma-separated text or from octets and can be written back as either, while an OLE
 * date is a number of days that converts to and from slash-separated text and QDateTime. Refused
 * input shows in a return value, a status or an empty result, not in an exception. The file tests
 * write small inputs to a temporary directory and compare the exact pieces that come back.
 */
#include "common/text_helpers.h"

#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PathJoin, JoinsWithExactlyOneSeparator)
{
    EXPECT_EQ(PathJoin("/tmp/boot", "NvSNMP_PP_BootCounter"), "/tmp/boot/NvSNMP_PP_BootCounter");
    EXPECT_EQ(PathJoin("/tmp/boot/", "NvSNMP_PP_BootCounter"), "/tmp/boot/NvSNMP_PP_BootCounter");
    // An empty directory adds no separator; with one, the relative name would turn into a path
    // from the root.
    EXPECT_EQ(PathJoin("", "NvSNMP_PP_BootCounter"), "NvSNMP_PP_BootCounter");
    EXPECT_EQ(PathJoin("/", "x"), "/x");
}

// The shown text can differ from the input, because ToText leaves out the zone and any blanks. For
// a text that does not read, value and shown are not looked at.
struct DateTextCase
{
    const char *text;
    bool reads;
    DateAndTime value;
    const char *shown;
};

class DateAndTimeTextTest : public ::testing::TestWithParam<DateTextCase>
{
};

TEST_P(DateAndTimeTextTest, ReadsTheFirstFormThatMatches)
{
    const DateTextCase &c = GetParam();
    DateAndTime sentinel;
    // No case contains year 1, so a reader that stored fields before it failed would be noticed.
    // "2009-3-14 15:9:26" breaks off only after a complete date.
    sentinel.year = 1;
    DateAndTime value = sentinel;
    EXPECT_EQ(value.FromText(QString::fromUtf8(c.text)), c.reads) << c.text;
    if (!c.reads) {
        EXPECT_EQ(value, sentinel) << "a text that matches no form changes nothing";
        return;
    }
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(value.ToText(), QString::fromUtf8(c.shown));
}

// The form with a zone is tried first and the short form, which sets the zone to +0:0, after it.
// Numbers are not checked against the calendar: 70000 - 65536 gives year 4464 and 300 - 256 gives
// month 44.
INSTANTIATE_TEST_SUITE_P(
    Forms, DateAndTimeTextTest,
    ::testing::Values(
        DateTextCase{"2009-3-14,15:9:26.5,-5:0", true, {2009, 3, 14, 15, 9, 26, 5, '-', 5, 0},
                     "2009-3-14,15:9:26.5"},
        DateTextCase{"2009-3-14,15:9:26.5,+5:30", true, {2009, 3, 14, 15, 9, 26, 5, '+', 5, 30},
                     "2009-3-14,15:9:26.5"},
        DateTextCase{"2009-3-14,15:9:26.5", true, {2009, 3, 14, 15, 9, 26, 5, '+', 0, 0},
                     "2009-3-14,15:9:26.5"},
        // sscanf's "%d" skips blanks; fields are cut to their width.
        DateTextCase{"2009- 3-14,15:9:26.5", true, {2009, 3, 14, 15, 9, 26, 5, '+', 0, 0},
                     "2009-3-14,15:9:26.5"},
        DateTextCase{"70000-300-1,0:0:0.0", true, {quint16(70000), quint8(300), 1, 0, 0, 0, 0, '+', 0, 0},
                     "4464-44-1,0:0:0.0"},
        // A zone that cannot be read falls back on the short form.
        DateTextCase{"2009-3-14,15:9:26.5,x", true, {2009, 3, 14, 15, 9, 26, 5, '+', 0, 0},
                     "2009-3-14,15:9:26.5"},
        DateTextCase{"2009-3-14 15:9:26", false, {}, ""},
        DateTextCase{"", false, {}, ""},
        DateTextCase{"2009-3-14,15:9:", false, {}, ""}));

TEST(DateAndTime, OctetsCarryTheYearHighByteFirst)
{
    DateAndTime value;
    ASSERT_TRUE(value.FromText("2009-3-14,15:9:26.5,-5:30"));
    const QByteArray octets = value.ToOctets();
    // Eleven octets: 07D9 is 2009, then 3, 14, 15, 9, 26 and 5, then 2D for the minus sign, then 5
    // and 30.
    EXPECT_EQ(octets, QByteArray::fromHex("07D9030E0F091A052D051E"));

    DateAndTime back;
    // Octets after the eleventh are ignored, whereas ten are too few and leave the value as it
    // was.
    ASSERT_TRUE(back.FromOctets(octets + "trailing"));
    EXPECT_EQ(back, value);

    DateAndTime untouched = value;
    EXPECT_FALSE(untouched.FromOctets(octets.left(10)));
    EXPECT_EQ(untouched, value);
}

TEST(DateAndTime, SetNowTakesTheLocalTimeWithoutZone)
{
    const QDateTime before = QDateTime::currentDateTime();
    DateAndTime value;
    // Fills these fields with other values first, so the checks at the end show that SetNow resets
    // them.
    value.deciSeconds = 7;
    value.direction = '-';
    value.hoursFromUtc = 3;
    value.SetNow();
    const QDateTime after = QDateTime::currentDateTime();
    const QDateTime read(QDate(value.year, value.month, value.day),
                         QTime(value.hour, value.minutes, value.seconds));
    // The value has whole seconds while "before" also has milliseconds, so it may lie up to a
    // second earlier.
    EXPECT_GE(read, before.addSecs(-1));
    EXPECT_LE(read, after);
    EXPECT_EQ(value.deciSeconds, 0);
    EXPECT_EQ(value.direction, '+');
    EXPECT_EQ(value.hoursFromUtc, 0);
    EXPECT_EQ(value.minutesFromUtc, 0);
}

// The expected date is compared only when the status is valid, so refused texts leave it empty.
struct ParseCase
{
    const char *text;
    int status;
    QDateTime expected;
};

class ParseDateTimeTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseDateTimeTest, ReadsTheSuitesDateText)
{
    const ParseCase &c = GetParam();
    const OleDateResult result = ParseDateTime(QString::fromUtf8(c.text));
    EXPECT_EQ(result.status, c.status) << c.text;
    if (c.status == OleDateValid) {
        EXPECT_EQ(DateTimeFromOleDate(result.date), c.expected) << c.text;
    }
}

// The hour is on the 24-hour clock and the AM or PM after it is optional: "13:45:10 PM" is
// 13:45:10. A day such as February 30 is refused instead of being moved into March, and a
// two-digit year is not expanded.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDateTimeTest,
    ::testing::Values(
        ParseCase{"2008/05/01 13:45:10 PM", OleDateValid, QDateTime(QDate(2008, 5, 1), QTime(13, 45, 10))},
        ParseCase{"2008/05/01 01:02:03", OleDateValid, QDateTime(QDate(2008, 5, 1), QTime(1, 2, 3))},
        ParseCase{"1899/12/30 00:00:00 AM", OleDateValid, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        ParseCase{"1850/01/02 18:00:00 PM", OleDateValid, QDateTime(QDate(1850, 1, 2), QTime(18, 0))},
        ParseCase{"2008/02/30 10:00:00", OleDateInvalid, {}},
        ParseCase{"2008/13/01 10:00:00", OleDateInvalid, {}},
        ParseCase{"2008/05/01 24:00:00", OleDateInvalid, {}},
        ParseCase{"2008/05/01 10:60:00", OleDateInvalid, {}},
        ParseCase{"99/05/01 10:00:00", OleDateInvalid, {}},
        ParseCase{"2008-05-01 10:00:00", OleDateInvalid, {}},
        ParseCase{"2008/05/01T10:00:00", OleDateInvalid, {}},
        ParseCase{"2008/05/01 10:00", OleDateInvalid, {}},
        ParseCase{"", OleDateInvalid, {}}));

TEST(OleDate, KnownValuesAndTheirText)
{
    // Day 0 is 1899/12/30, so 1900/01/01 is day 2, and six hours add a quarter of a day.
    EXPECT_DOUBLE_EQ(OleDateFromParts(1899, 12, 30, 0, 0, 0).date, 0.0);
    EXPECT_DOUBLE_EQ(OleDateFromParts(1900, 1, 1, 6, 0, 0).date, 2.25);
    // Before the epoch the fraction still counts forward from midnight.
    EXPECT_DOUBLE_EQ(OleDateFromParts(1899, 12, 29, 6, 0, 0).date, -1.25);
    EXPECT_EQ(DateTimeFromOleDate(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));

    const OleDateResult may = OleDateFromParts(2008, 5, 1, 13, 45, 10);
    ASSERT_EQ(may.status, OleDateValid);
    EXPECT_EQ(OleDateToText(may.date), "2008/05/01 13:45:10 PM");
    EXPECT_EQ(OleDateToText(OleDateFromParts(2008, 5, 1, 9, 5, 0).date), "2008/05/01 09:05:00 AM");
    // The text the suite shows reads back to the same date.
    EXPECT_DOUBLE_EQ(ParseDateTime(OleDateToText(may.date)).date, may.date);
}

TEST(OleDate, RoundsToTheSecondAndRejectsOutOfRange)
{
    // The time is 0.2 seconds before midnight, so rounding to the nearest second has to carry into
    // the next day.
    const double almostMidnight = 39569.0 + (86400.0 - 0.2) / 86400.0;  // 2008/05/01 23:59:59.8
    EXPECT_EQ(DateTimeFromOleDate(almostMidnight), QDateTime(QDate(2008, 5, 2), QTime(0, 0)));
    // A number of days beyond the range, or one that is not a number, gives an invalid QDateTime,
    // and the text form of such a date is empty.
    EXPECT_FALSE(DateTimeFromOleDate(1.0e9).isValid());
    EXPECT_FALSE(DateTimeFromOleDate(std::nan("")).isValid());
    EXPECT_TRUE(OleDateToText(-1.0e7).isEmpty());
    EXPECT_EQ(OleDateFromDateTime(QDateTime()).status, OleDateInvalid);
    const QDateTime noon(QDate(2020, 2, 29), QTime(12, 0));
    EXPECT_EQ(DateTimeFromOleDate(OleDateFromDateTime(noon).date), noon);
}

TEST(ReadTextFileLines, KeepsLineEndsAndSplitsLongLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Pieces hold at most 1023 characters, so 1500 come back as 1023 and then 477 with the line
    // end.
    const QByteArray longLine(1500, 'x');
    file.write("first\r\n  \nsecond" "\n" + longLine + "\nlast");
    file.close();

    QStringList lines;
    ASSERT_TRUE(ReadTextFileLines(path, &lines));
    // The carriage return of the first line is dropped, a line of blanks is kept as it is, and the
    // last line gets no line end because the file has none there.
    const QStringList expected{"first\n", "  \n", "second\n", QString(1023, u'x'),
                               QString(477, u'x') + "\n", "last"};
    EXPECT_EQ(lines, expected);

    EXPECT_FALSE(ReadTextFileLines(dir.filePath("missing.txt"), &lines));
}

// A file the suite reads whole is refused beyond a limit, and a device that
// never ends (a setting naming /dev/zero) is refused instead of read forever.
TEST(ReadTextFileLines, RefusesFilesOverTheLimitAndEndlessDevices)
{
    QTemporaryDir dir;
    // Sixteen bytes with the line end. The file below reaches the limit exactly only while
    // kMaxTextFileBytes is a multiple of 16.
    const QByteArray line = "0123456789abcde\n";
    const QString atLimit = awtest::WriteFile(dir, "at-limit.txt", line.repeated(kMaxTextFileBytes / line.size()));
    QStringList lines;
    ASSERT_TRUE(ReadTextFileLines(atLimit, &lines));
    EXPECT_EQ(lines.size(), kMaxTextFileBytes / line.size());
    EXPECT_EQ(lines.last(), QString::fromLatin1(line));

    // One byte more than the limit is enough for a refusal.
    const QString overLimit = awtest::WriteFile(dir, "over-limit.txt", QByteArray(kMaxTextFileBytes + 1, 'x'));
    EXPECT_FALSE(ReadTextFileLines(overLimit, &lines));
    // Such a device has no file size that could be compared with the limit beforehand, so a size
    // check alone would not stop the read.
    EXPECT_FALSE(ReadTextFileLines(QStringLiteral("/dev/zero"), &lines));
}

} // namespace
