/*
 * Runs ReplayFile::Read and CReplaySource on pcap captures made for each test. A test describes
 * its scans as JSON, Capture pipes that to a Python script and returns the path of the file
 * written, and Read turns the file into one BssList per dump with a note beside each. Two tests
 * pass those lists on to a CReplaySource, which answers StartScan later through ScanFinished, so
 * they wait on a signal spy before starting the next scan.
 */
#include "tools/probewave/engine/replay_source.h"

#include "tests/support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Signal strength is in hundredths of a dBm, so the default -5000 is -50 dBm. There is no "mhz"
// key here; a test that cares about the frequency adds it.
QJsonObject ReplayBss(const QString &mac, const QString &ssid, int mbm = -5000)
{
    return {{"bssid", mac}, {"ssid", ssid}, {"mbm", mbm}, {"rates", QJsonArray{2, 4, 11, 22, 36}}};
}

class ReplayTest : public ::testing::Test
{
protected:
    // QSignalSpy::wait runs an event loop, which needs a Qt application object.
    void SetUp() override { awtest::EnsureApp(); }

    // Writes a capture with the Python writer (struct).
    QString Capture(const QJsonObject &spec)
    {
        // The counter gives scan1.pcap, scan2.pcap and so on, so a second capture in one test does
        // not overwrite the first.
        const QString path = dir.filePath(QStringLiteral("scan%1.pcap").arg(++count));
        QProcess writer;
        writer.start(QStringLiteral("python3"),
                     {awtest::SourcePath(QStringLiteral("tools/probewave/tests/make_capture.py")), path});
        // These checks are EXPECT, not ASSERT, because gtest's ASSERT macros return without a
        // value and this method returns a path.
        EXPECT_TRUE(writer.waitForStarted());
        writer.write(QJsonDocument(spec).toJson());
        // Closing the pipe marks the end of the JSON; a script reading to the end of its input
        // would otherwise wait until the timeout.
        writer.closeWriteChannel();
        EXPECT_TRUE(writer.waitForFinished(60000));
        EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
        return path;
    }

    // Keeps order and duplicates, which the test of a merged dump relies on.
    static QStringList Ssids(const BssList &scan)
    {
        QStringList ssids;
        for (const BssEntry &e : scan)
            ssids << QString::fromLatin1(e.ssid);
        return ssids;
    }

    QTemporaryDir dir;
    int count = 0;
};

// "b" is in two neighbouring scans, so a merge of the first two shows up as a repeated name, and
// "a" returns with a weaker signal, so its two sightings can be told apart.
const QJsonArray kThreeScans{QJsonArray{ReplayBss("00:11:22:33:44:01", "a"), ReplayBss("00:11:22:33:44:02", "b")},
                             QJsonArray{ReplayBss("00:11:22:33:44:02", "b")},
                             QJsonArray{ReplayBss("00:11:22:33:44:01", "a", -7000),
                                        ReplayBss("00:11:22:33:44:03", "c")}};

// Each dump is one scan, in file order, whether a packet holds one message
// or a whole dump; the event and the request between them add nothing.
TEST_F(ReplayTest, ReadsEachDumpAsOneScan)
{
    for (const bool packed : {false, true}) {
        QList<BssList> scans;
        QString problem;
        ASSERT_TRUE(ReplayFile::Read(Capture({{"scans", kThreeScans}, {"packed", packed}}), &scans, &problem))
            << problem.toStdString();
        ASSERT_EQ(scans.size(), 3) << packed;
        EXPECT_EQ(Ssids(scans[0]), QStringList({"a", "b"}));
        EXPECT_EQ(Ssids(scans[1]), QStringList({"b"}));
        EXPECT_EQ(Ssids(scans[2]), QStringList({"a", "c"}));
        // -7000 hundredths of a dBm come out as -70 dBm.
        EXPECT_EQ(scans[2][0].rssi, -70);
        EXPECT_EQ(scans[2][1].bssid[5], 3);
    }
}

// A capture stopped before the last dump's end still gives that dump; a
// dump without its end in the middle runs into the next one.
TEST_F(ReplayTest, ADumpWithoutItsEndAtTheEndOfTheFileCounts)
{
    QList<BssList> scans;
    QString problem;
    // One flag per scan, in order: here only the third dump lacks its end message.
    ASSERT_TRUE(ReplayFile::Read(Capture({{"scans", kThreeScans}, {"done", QJsonArray{true, true, false}}}), &scans,
                                 &problem));
    ASSERT_EQ(scans.size(), 3);
    EXPECT_EQ(Ssids(scans[2]), QStringList({"a", "c"}));

    ASSERT_TRUE(ReplayFile::Read(Capture({{"scans", kThreeScans}, {"done", QJsonArray{false, true, true}}}), &scans,
                                 &problem));
    // The list still held three scans from the read above, so a size of 2 also shows that Read
    // replaces the contents and does not append.
    ASSERT_EQ(scans.size(), 2);
    EXPECT_EQ(Ssids(scans[0]), QStringList({"a", "b", "b"}));
}

// A network on a frequency no channel has is left out of its scan alone:
// the file still reads, the scan's note names the network, and the source
// hands the note out with the scan.
TEST_F(ReplayTest, ANetworkOnAFrequencyNoChannelHasIsLeftOutOfItsScanAndNamed)
{
    QJsonObject wrapped = ReplayBss("00:11:22:33:44:09", "wrapped");
    // In kHz this is 4294968000, just past the 32-bit limit of 4294967295; wrapped arithmetic
    // would give 704.
    wrapped["mhz"] = 4294968;
    QJsonObject low = ReplayBss("00:11:22:33:44:08", "low");
    // Channel 1 is centred on 2412 MHz, so this lies 10 MHz below the lowest channel of the band.
    low["mhz"] = 2402;
    const QJsonArray scans{QJsonArray{ReplayBss("00:11:22:33:44:01", "a"), wrapped, ReplayBss("00:11:22:33:44:02", "b")},
                           QJsonArray{low}, QJsonArray{ReplayBss("00:11:22:33:44:01", "a")}};
    QList<BssList> read;
    QStringList notes;
    QString problem;
    const QString path = Capture({{"scans", scans}});
    ASSERT_TRUE(ReplayFile::Read(path, &read, &problem, &notes)) << problem.toStdString();
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(Ssids(read[0]), QStringList({"a", "b"}));
    // A scan that loses its only network stays in the list as an empty one, so scans and notes
    // keep matching by index.
    EXPECT_EQ(Ssids(read[1]), QStringList());
    EXPECT_EQ(Ssids(read[2]), QStringList({"a"}));
    ASSERT_EQ(notes.size(), 3);
    EXPECT_TRUE(notes[0].contains(QStringLiteral("00:11:22:33:44:09"))) << notes[0].toStdString();
    EXPECT_TRUE(notes[0].contains(QStringLiteral("4294968 MHz"))) << notes[0].toStdString();
    EXPECT_TRUE(notes[1].contains(QStringLiteral("00:11:22:33:44:08"))) << notes[1].toStdString();
    EXPECT_TRUE(notes[2].isEmpty()) << notes[2].toStdString();

    CReplaySource source(path, read, notes);
    QSignalSpy finished(&source, &IScanSource::ScanFinished);
    // Relies on the source starting at its first scan. Each round waits for its signal, since a
    // busy source refuses another start.
    for (const QString &note : std::as_const(notes)) {
        ASSERT_TRUE(source.StartScan(QString::fromLatin1(CReplaySource::kAdapterName)));
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_EQ(finished.last().at(1).toString(), note);
    }
}

TEST_F(ReplayTest, RefusesWhatIsNoNetlinkCapture)
{
    // The one empty scan is a marker: a size still 1 after the refusal shows that Read neither
    // cleared the list nor added to it.
    QList<BssList> scans{BssList{}};
    QString problem;
    const QString ethernet = Capture({{"scans", kThreeScans}, {"linktype", 1}});
    EXPECT_FALSE(ReplayFile::Read(ethernet, &scans, &problem));
    EXPECT_TRUE(problem.contains(ethernet)) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QStringLiteral("link type is 1, not NETLINK (253)"))) << problem.toStdString();
    EXPECT_EQ(scans.size(), 1);

    const QString good = Capture({{"scans", kThreeScans}});
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    // Five bytes short, the last packet has less data than its record header states. Unlike a
    // missing end message, this is refused.
    const QString cut = awtest::WriteFile(dir, QStringLiteral("cut.pcap"), whole.left(whole.size() - 5));
    EXPECT_FALSE(ReplayFile::Read(cut, &scans, &problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("claims"))) << problem.toStdString();
    // Forty bytes are more than the 24-byte pcap file header, so the refusal comes from the
    // content, not from a short file.
    const QString text = awtest::WriteFile(dir, QStringLiteral("notes.pcap"), QByteArray(40, 'x'));
    EXPECT_FALSE(ReplayFile::Read(text, &scans, &problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("no pcap file"))) << problem.toStdString();
    EXPECT_FALSE(ReplayFile::Read(dir.filePath(QStringLiteral("missing.pcap")), &scans, &problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("cannot be opened"))) << problem.toStdString();
}

// The source hands the scans out in turn, later, one at a time, and starts
// again at the first after the last.
TEST_F(ReplayTest, TheSourceCyclesThroughTheScans)
{
    QList<BssList> scans;
    QString problem;
    ASSERT_TRUE(ReplayFile::Read(Capture({{"scans", kThreeScans}}), &scans, &problem));
    // No x.pcap is written; the scans come from the list alone.
    CReplaySource source(QStringLiteral("x.pcap"), scans);
    EXPECT_TRUE(source.Unavailable().isEmpty());
    ASSERT_EQ(source.Adapters().size(), 1);
    QSignalSpy finished(&source, &IScanSource::ScanFinished);
    QList<QStringList> seen;
    // Four starts over three scans, so the last one has to come round to the first.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(source.StartScan(source.Adapters().first().serviceName));
        EXPECT_TRUE(source.Busy());
        // A refused start must not use up a scan either, or the order in seen would skip one.
        EXPECT_FALSE(source.StartScan(source.Adapters().first().serviceName));
        EXPECT_EQ(finished.size(), i);   // not from within StartScan
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_FALSE(source.Busy());
        seen << Ssids(finished.last().at(0).value<BssList>());
    }
    EXPECT_EQ(seen, (QList<QStringList>{{"a", "b"}, {"b"}, {"a", "c"}, {"a", "b"}}));

    CReplaySource empty(QStringLiteral("none.pcap"), {});
    EXPECT_TRUE(empty.Unavailable().contains(QStringLiteral("none.pcap")));
    EXPECT_FALSE(empty.StartScan(QStringLiteral("replay")));
}

} // namespace
