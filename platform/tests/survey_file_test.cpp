/*
 * Checks the survey file codec against a separate Python implementation and against bytes worked
 * out by hand. Most tests start from one sample survey, which is either encoded in memory and then
 * damaged, or turned into JSON and exchanged with the Python tool. Loaded surveys are compared as
 * whole values, so the counts in a sample's head must agree with its lists. The remaining tests
 * cover the text encodings, files of no bytes and the locale-dependent time texts.
 */
#include "platform/survey_file.h"

#include "tests/support/test_support.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// The independent reader and writer in Python (struct), run as a process.
QByteArray RunSurveyTool(const QStringList &args, const QByteArray &input = {})
{
    QProcess tool;
    tool.start(QStringLiteral("python3"),
               QStringList{awtest::SourcePath(QStringLiteral("tests/fixtures/survey/survey_tool.py"))} + args);
    EXPECT_TRUE(tool.waitForStarted());
    tool.write(input);
    // Closing the channel gives the tool end of input; without it a tool that reads its input to
    // the end would wait until the timeout.
    tool.closeWriteChannel();
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return tool.readAllStandardOutput();
}

// The member names are the exchange format with the Python tool, so they must match the script.
// The head's record and key counts are left out because the two arrays carry their own lengths.
QJsonObject ToJson(const SurveyContents &c)
{
    QJsonArray records;
    for (const SurveyRecord &r : c.records)
        records.append(QJsonObject{{"key", r.key},         {"mac", r.mac},         {"ssid", r.ssid},
                                   {"channel", r.channel}, {"privacy", r.privacy}, {"rssi", r.rssi},
                                   {"time", r.timeText},   {"band", r.band}});
    return {{"location", c.head.location}, {"description", c.head.description},
            {"interval", c.head.interval}, {"status", c.head.start.status},
            {"date", c.head.start.date},   {"length", c.head.length},
            {"keys", QJsonArray::fromStringList(c.keys)}, {"records", records}};
}

SurveyRecord Record(int n, const QString &ssid = QStringLiteral("office"))
{
    // Pads the number to two digits, so 1 ends the address in "01". The time text below has room
    // for one digit only, so n must stay within 0 to 9.
    const QString mac = QStringLiteral("00:11:22:33:44:%1").arg(n, 2, 10, QLatin1Char('0'));
    return {mac + QStringLiteral(" 11G"), mac, ssid, 6, n % 2, 50 + n, QStringLiteral("2026-03-02T10:00:0%1").arg(n), 0};
}

SurveyContents ThreeScansOfTwo()
{
    SurveyContents c;
    c.head.location = QStringLiteral("LocationA");
    c.head.description = QString();
    c.head.interval = 6;
    c.head.start = OleDateTime::FromDateTime(QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0)));
    // Three scans at an interval of 6 make a length of 18.
    c.head.length = 18;
    c.keys = {Record(1).key, Record(2).key};
    for (int scan = 0; scan < 3; ++scan)
        c.records << Record(1) << Record(2, QStringLiteral("B\u00fcro \u65e5\u672c"));
    // Three scans of two records each give 6. Change this together with the loop, or the head no
    // longer describes the list.
    c.head.recordCount = 6;
    c.head.keyCount = 2;
    return c;
}

QByteArray Bytes(const SurveyContents &c)
{
    QByteArray bytes;
    BinaryArchiveWriter w(&bytes);
    SurveyFile::Write(w, c);
    return bytes;
}

class SurveyFileTest : public ::testing::Test
{
protected:
    QString Path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// What the codec writes, the Python reader reads field for field, and the
// reverse; a file the Python writer made comes back byte for byte.
TEST_F(SurveyFileTest, TheIndependentReaderAndWriterAgree)
{
    SurveyContents longText = ThreeScansOfTwo();
    // 300 characters do not fit a one-byte length, so this case exercises the longer length form.
    longText.head.location = QString(300, QLatin1Char('L'));
    SurveyContents noSelection = ThreeScansOfTwo();
    noSelection.keys.clear();
    noSelection.head.keyCount = 0;
    SurveyContents empty;
    const struct
    {
        const char *name;
        SurveyContents contents;
    } cases[] = {{"three scans of two", ThreeScansOfTwo()}, {"300-character location", longText},
                 {"no selection", noSelection}, {"nothing", empty}};
    for (const auto &c : cases) {
        const QString path = Path(QStringLiteral("ours.stp"));
        QString problem;
        ASSERT_TRUE(SurveyFile::Save(path, c.contents, &problem)) << problem.toStdString();
        // JSON objects compare by name, so the order in which the tool prints its members does not
        // matter.
        const QJsonObject read = QJsonDocument::fromJson(RunSurveyTool({QStringLiteral("read"), path})).object();
        EXPECT_EQ(read, ToJson(c.contents)) << c.name;

        const QString theirs = Path(QStringLiteral("theirs.stp"));
        RunSurveyTool({QStringLiteral("write"), theirs}, QJsonDocument(ToJson(c.contents)).toJson());
        SurveyContents loaded;
        // Files of no bytes are not allowed here, yet the "nothing" case loads: an empty survey
        // still has its head and two zero counts, 36 bytes in all.
        ASSERT_TRUE(SurveyFile::Load(theirs, false, &loaded, &problem)) << c.name << problem.toStdString();
        EXPECT_EQ(loaded, c.contents) << c.name;
        QFile written(theirs);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // Encoding the loaded survey again also catches bytes that a lenient reader would have
        // skipped without storing them.
        EXPECT_EQ(written.readAll(), Bytes(loaded)) << c.name;
    }
}

// Texts are always wide, with the shortest length form.
TEST_F(SurveyFileTest, TextsAreWideWithTheirLengthForms)
{
    SurveyContents c;
    c.head.location = QString(300, QLatin1Char('x'));
    const QByteArray bytes = Bytes(c);
    // Three marker bytes, then ff to say that a two-byte length follows, then 2c01, which is
    // 0x012c or 300 with the low byte first.
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("fffeffff2c01"));
    // The location takes 6 bytes of prefix and 300 characters of two bytes each, so the
    // description starts at 606. Its length 0 fits the single byte after the marker.
    EXPECT_EQ(bytes.mid(6 + 600, 4), QByteArray::fromHex("fffeff00"));   // the empty description
    // interval, date (status, day number), length, N, K
    EXPECT_EQ(bytes.size(), 6 + 600 + 4 + 4 + 4 + 8 + 4 + 4 + 4);
}

// 8-bit texts (no wide marker) are read too, in the Western code page.
TEST_F(SurveyFileTest, EightBitTextsAreRead)
{
    QJsonObject narrow = ToJson(ThreeScansOfTwo());
    QJsonArray records = narrow.value("records").toArray();
    QJsonObject first = records.at(0).toObject();
    // The euro sign exists in Windows-1252 but not in Latin-1, so reading the text as Latin-1
    // would fail the comparison below.
    first.insert("ssid", QStringLiteral("caf\u00e9 \u20ac"));
    records.replace(0, first);
    records.removeAt(1);   // its SSID has no 8-bit form
    // Each removal shifts the rest down by one. The second station's records were at 1, 3 and 5,
    // so after the first removal they sit at 2 and 4, and after this one the last is at 3.
    records.removeAt(2);
    records.removeAt(3);
    narrow.insert("records", records);
    narrow.insert("narrow", true);
    const QString path = Path(QStringLiteral("narrow.stp"));
    RunSurveyTool({QStringLiteral("write"), path}, QJsonDocument(narrow).toJson());
    SurveyContents loaded;
    QString problem;
    ASSERT_TRUE(SurveyFile::Load(path, false, &loaded, &problem)) << problem.toStdString();
    ASSERT_EQ(loaded.records.size(), 3);
    EXPECT_EQ(loaded.records[0].ssid, QStringLiteral("caf\u00e9 \u20ac"));
    // Both keys stay although the second station has no records left: the key list is stored in
    // its own right, not derived from the records.
    EXPECT_EQ(loaded.keys, ThreeScansOfTwo().keys);
    EXPECT_EQ(loaded.head.location, QStringLiteral("LocationA"));
}

// Every shortened file and every corrupt count or length is refused with a
// message naming the file; what the caller held stays.
TEST_F(SurveyFileTest, ShortAndCorruptFilesAreRefused)
{
    const QByteArray whole = Bytes(ThreeScansOfTwo());
    SurveyContents held = ThreeScansOfTwo();
    held.head.location = QStringLiteral("held");
    const SurveyContents before = held;
    const QString path = Path(QStringLiteral("bad.stp"));
    // The reason serves both as the label of a failed check and as text the message must contain.
    // Comparing `held` after each load shows that a file failing halfway leaves no partial result
    // behind.
    const auto refused = [&](const QByteArray &bytes, const char *reason) {
        awtest::WriteFile(dir, QStringLiteral("bad.stp"), bytes);
        QString problem;
        EXPECT_FALSE(SurveyFile::Load(path, false, &held, &problem)) << reason;
        EXPECT_TRUE(problem.contains(path)) << problem.toStdString();
        EXPECT_TRUE(problem.contains(QLatin1String(reason))) << problem.toStdString();
        EXPECT_EQ(held, before);
    };
    // Every text contains the empty string, so these cuts check only the refusal, the path in the
    // message and the untouched contents. Size 0 is tested on its own below.
    for (int size = 1; size < whole.size(); ++size)
        refused(whole.left(size), "");
    refused(QByteArray(), "ends early");

    QByteArray hugeCount = whole;
    // "LocationA" takes 4 + 18 = 22 bytes; adding 4, 4, 12 and 4 puts N at byte 46 and K at byte
    // 50.
    const int countAt = (4 + 2 * 9) + 4 + 4 + 12 + 4;   // N: after location, description, interval, date, length
    qToLittleEndian<qint32>(0x7fffffff, hugeCount.data() + countAt);
    refused(hugeCount, "The sample count (2147483647)");
    QByteArray negativeKeys = whole;
    qToLittleEndian<qint32>(-1, negativeKeys.data() + countAt + 4);
    refused(negativeKeys, "The location count is negative (-1)");
    QByteArray longText = whole;
    // Byte 3 is the location's one-byte length, just after the marker. Its replacement steps
    // through the length forms: ff passes on to two bytes, ffff to four, and ffffff7f is the value
    // with the low byte first.
    longText.replace(3, 1, QByteArray::fromHex("ffffffffffff7f"));   // location length 0x7fffffff
    refused(longText, "A text of 2147483647 characters");
}

TEST_F(SurveyFileTest, AFileOfNoBytesIsAnEmptySurveyWhereAllowed)
{
    const QString path = awtest::WriteFile(dir, QStringLiteral("empty.stp"), QByteArray());
    // Starts from a filled survey so that the comparison proves Load resets it and does not merely
    // leave it alone.
    SurveyContents loaded = ThreeScansOfTwo();
    QString problem;
    ASSERT_TRUE(SurveyFile::Load(path, true, &loaded, &problem));
    EXPECT_EQ(loaded, SurveyContents());
    // The flag covers a file that exists and has no bytes; a missing file still fails.
    EXPECT_FALSE(SurveyFile::Load(Path(QStringLiteral("missing.stp")), true, &loaded, &problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("missing.stp"))) << problem.toStdString();
}

// The record's time text keeps the seconds and the full year in every
// locale, and reads back to the same time.
TEST_F(SurveyFileTest, TimeTextsReadBackInEveryLocale)
{
    const QDateTime time(QDate(2026, 12, 15), QTime(16, 5, 42));
    const QLocale::Language languages[] = {QLocale::C, QLocale::English, QLocale::German, QLocale::Japanese,
                                           QLocale::French};
    // A default-constructed QLocale takes the current default, which is put back after the loop so
    // that later tests do not run in French.
    const QLocale previous;
    for (const QLocale::Language language : languages) {
        QLocale::setDefault(QLocale(language));
        const QString text = SurveyFile::FormatTime(time);
        // No other part of this time contains 42, so finding it means the seconds were written.
        EXPECT_TRUE(text.contains(QStringLiteral("42"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("2026"))) << text.toStdString();
        EXPECT_EQ(SurveyFile::ParseTime(text), time) << text.toStdString();
    }
    QLocale::setDefault(previous);
    // The ISO form is read as well; the sample records above carry their times that way.
    EXPECT_EQ(SurveyFile::ParseTime(QStringLiteral("2026-12-15T16:05:42")), time);
    EXPECT_FALSE(SurveyFile::ParseTime(QStringLiteral("yesterday")).isValid());
}

} // namespace
