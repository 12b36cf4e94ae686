/*
 * Tests the survey document: loading survey files, refusing damaged ones, removing surveys and
 * locations, commanding the main frame and registering on the session bus. SurveyFile turns test
 * data into the bytes of a file, and the fixture writes them to a temporary folder and loads them
 * into the document. Messages shown on the way are recorded, so that a test can ask for exactly
 * one or for none. Where neither a file nor a message is wanted, a test calls Serialize directly.
 */
#include "app/core/airwarden_doc.h"

#include "app/core/main_frame_protocol.h"
#include "app_test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A survey file as the scanner writes it: name, description, integer A,
// date, integer B, sample count N, location count M, the M locations, the N
// samples. The counts may be overridden to make malformed files.
struct SurveyFile
{
    QString name = QStringLiteral("Warehouse");
    QString description = QStringLiteral("ground floor");
    qint32 valueA = 3;
    QDateTime date = QDateTime(QDate(2023, 11, 7), QTime(14, 30));
    qint32 valueB = 5;
    QStringList locations;
    QList<SurveySample> samples;
    // When unset, the true size is written. A value here makes the count disagree with the data
    // that follow it.
    std::optional<qint32> sampleCount;
    std::optional<qint32> locationCount;

    // The order of these calls is the file format. Both counts stand before both lists, so a
    // reader has to trust or check a count before it has seen the data.
    QByteArray Bytes() const
    {
        QByteArray bytes;
        BinaryArchiveWriter w(&bytes);
        w.WriteString(name);
        w.WriteString(description);
        w.WriteInt(valueA);
        w.WriteDate(OleDateTime::FromDateTime(date));
        w.WriteInt(valueB);
        // With three samples and no override this writes 3; with an override of -1 it writes -1,
        // and the three samples still follow.
        w.WriteInt(sampleCount.value_or(qint32(samples.size())));
        w.WriteInt(locationCount.value_or(qint32(locations.size())));
        for (const QString &location : locations)
            w.WriteString(location);
        for (const SurveySample &s : samples) {
            w.WriteString(s.location);
            w.WriteString(s.text1);
            w.WriteString(s.text2);
            w.WriteInt(s.value1);
            w.WriteInt(s.value2);
            w.WriteInt(s.value3);
            w.WriteString(s.text3);
            w.WriteInt(s.value4);
        }
        return bytes;
    }
};

// Derives nearly every field from n, so that samples differ and swapped fields show up. n = 3
// gives ap-3, 00:11:22:33:44:03, 3, -43, -95, note 3 and 30.
SurveySample Sample(const QString &location, int n)
{
    return {location, QStringLiteral("ap-%1").arg(n), QStringLiteral("00:11:22:33:44:%1").arg(n, 2, 10, QLatin1Char('0')),
            n, -40 - n, -95, QStringLiteral("note %1").arg(n), n * 10};
}

// Room A holds the first and the third sample. The removal test relies on this: after one removal
// a sample of Room A is still there.
SurveyFile TwoRooms()
{
    SurveyFile file;
    file.locations = {QStringLiteral("Room A"), QStringLiteral("Room B")};
    file.samples = {Sample(QStringLiteral("Room A"), 1), Sample(QStringLiteral("Room B"), 2),
                    Sample(QStringLiteral("Room A"), 3)};
    return file;
}

class AirwardenDocTest : public ::testing::Test
{
protected:
    void SetUp() override { apptest::EnsureGuiApp(); }

    QString Write(const QString &name, const QByteArray &bytes) { return awtest::WriteFile(dir, name, bytes); }
    // Each call overwrites the same survey.stp, so loaded surveys are told apart by the name
    // inside the file and not by the path.
    CAirwardenDoc::SurveyLoad Load(const QByteArray &bytes)
    {
        return doc.LoadSurveyFile(Write(QStringLiteral("survey.stp"), bytes));
    }

    QTemporaryDir dir;
    // Declared before the document, so that it is in place for the document's whole life.
    apptest::ModalRecorder modal;
    CAirwardenDoc doc;
};

} // namespace

// A file written byte by byte from the layout, every field different.
TEST_F(AirwardenDocTest, ReadsEveryFieldOfTheLayout)
{
    // Written by hand and not through SurveyFile, because a mistake shared by the archive's writer
    // and reader would cancel out there. Integers take four bytes, lowest first, so 07000000 is 7
    // and feffffff is -2.
    const QByteArray bytes = QByteArray::fromHex(
        "025331"            // name "S1"
        "00"                // description ""
        "07000000"          // A = 7
        "00000000"          // date: status valid,
        "000000000000f83f"  //   day 1.5 (1899-12-31 12:00)
        "09000000"          // B = 9
        "01000000"          // N = 1
        "02000000"          // M = 2
        "014c"              // location "L"
        "fffeff02e900e900"  // location "éé" (wide)
        "014c"              // sample: location "L",
        "0174"              //   "t",
        "00"                //   "",
        "01000000"          //   1,
        "feffffff"          //   -2,
        "03000000"          //   3,
        "0178"              //   "x",
        "04000000");        //   4
    ASSERT_EQ(Load(bytes), CAirwardenDoc::SurveyLoad::Loaded) << modal.Messages().join('\n').toStdString();
    ASSERT_EQ(doc.Surveys().size(), 1);
    const LoadedSurvey &survey = doc.Surveys().first();
    EXPECT_EQ(survey.name, QStringLiteral("S1"));
    EXPECT_EQ(survey.description, QString());
    EXPECT_EQ(survey.valueA, 7);
    // OLE dates count days from 1899-12-30, so day 1.5 is noon on the 31st.
    EXPECT_EQ(survey.date.ToDateTime(), QDateTime(QDate(1899, 12, 31), QTime(12, 0)));
    EXPECT_EQ(survey.locations, (QStringList{QStringLiteral("L"), QStringLiteral("\u00e9\u00e9")}));
    ASSERT_EQ(survey.samples.size(), 1);
    EXPECT_EQ(survey.samples[0], (SurveySample{QStringLiteral("L"), QStringLiteral("t"), QString(), 1, -2, 3,
                                               QStringLiteral("x"), 4}));
    // The second integer is checked through the header of the last survey read.
    EXPECT_EQ(doc.LastHeader().valueB, 9);
    EXPECT_EQ(doc.LastHeader().name, QStringLiteral("S1"));
    EXPECT_TRUE(modal.Messages().isEmpty());
}

TEST_F(AirwardenDocTest, SurveysWithAndWithoutLocationsAndSamples)
{
    SurveyFile noLocations;
    noLocations.name = QStringLiteral("No locations");
    // A sample may name no location, or one that the survey's list lacks; both must come back
    // unchanged.
    noLocations.samples = {Sample(QString(), 1), Sample(QStringLiteral("unlisted"), 2)};
    SurveyFile empty;
    empty.name = QStringLiteral("Empty");
    SurveyFile wide = TwoRooms();
    wide.name = QStringLiteral("Lager \u00fcber der K\u00fcche \u2013 2. OG");
    // A location and a sample outside Latin-1 as well, so that such text is tried in the lists and
    // not only in the name.
    wide.locations << QStringLiteral("\u6771\u4eac");
    wide.samples << Sample(QStringLiteral("\u6771\u4eac"), 4);
    SurveyFile longTexts = TwoRooms();
    longTexts.name = QStringLiteral("Long");
    // 70000 characters are more than a 16-bit length can express (65535), so this text needs the
    // longest form of the length.
    longTexts.description = QString(70000, QLatin1Char('d'));

    // The names must all differ, as a repeated one would be answered with AlreadyLoaded.
    const QList<SurveyFile> files = {TwoRooms(), noLocations, empty, wide, longTexts};
    // The document is not emptied between files, so the surveys pile up and their order can be
    // checked at the end.
    for (const SurveyFile &file : files) {
        ASSERT_EQ(Load(file.Bytes()), CAirwardenDoc::SurveyLoad::Loaded) << file.name.toStdString();
        const LoadedSurvey *survey = doc.FindSurvey(file.name);
        ASSERT_NE(survey, nullptr) << file.name.toStdString();
        EXPECT_EQ(survey->description, file.description);
        EXPECT_EQ(survey->valueA, file.valueA);
        EXPECT_EQ(survey->date.ToDateTime(), file.date);
        EXPECT_EQ(survey->locations, file.locations) << file.name.toStdString();
        EXPECT_EQ(survey->samples, file.samples) << file.name.toStdString();
    }
    ASSERT_EQ(doc.Surveys().size(), files.size());
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(doc.Surveys()[i].name, files[i].name) << "load order";
    EXPECT_TRUE(modal.Messages().isEmpty()) << modal.Messages().join('\n').toStdString();
}

TEST_F(AirwardenDocTest, TheSameSurveyTwiceIsKeptOnce)
{
    SurveyFile first = TwoRooms();
    ASSERT_EQ(Load(first.Bytes()), CAirwardenDoc::SurveyLoad::Loaded);
    // The description, the second integer and the samples differ while the name stays, so the
    // survey must be recognised in spite of those changes.
    SurveyFile again = TwoRooms();
    again.description = QStringLiteral("another description");
    again.valueB = 77;
    again.samples.clear();
    EXPECT_EQ(Load(again.Bytes()), CAirwardenDoc::SurveyLoad::AlreadyLoaded);
    ASSERT_EQ(doc.Surveys().size(), 1);
    EXPECT_EQ(doc.Surveys()[0].description, first.description);
    EXPECT_EQ(doc.Surveys()[0].samples.size(), 3);
    // Still 5 and not 77: a repeated survey does not replace the last header either.
    EXPECT_EQ(doc.LastHeader().valueB, first.valueB);
    // A repeat is not a failure, so nothing is shown to the user.
    EXPECT_TRUE(modal.Messages().isEmpty());
}

// A truncated or malformed file is refused with a message naming the file
// and the fault; the surveys loaded before stay as they were.
TEST_F(AirwardenDocTest, DamagedFilesAreRefusedWholeAndTheDocumentStaysAsItWas)
{
    // A good survey goes in first, so that there is something a failed load could spoil.
    ASSERT_EQ(Load(TwoRooms().Bytes()), CAirwardenDoc::SurveyLoad::Loaded);
    const QList<SurveySample> samplesBefore = doc.Surveys()[0].samples;

    SurveyFile base = TwoRooms();
    // Not the name of the loaded survey, or a case might end as a repeat before its damage is
    // noticed.
    base.name = QStringLiteral("Second");
    struct Case
    {
        const char *name;
        QByteArray bytes;
        // A piece of the text the message must contain. An empty one matches whatever the message
        // says, for the case whose exact fault does not matter.
        const char *reason;
    };
    SurveyFile negativeSamples = base, negativeLocations = base, tooManySamples = base, tooManyLocations = base;
    negativeSamples.sampleCount = -1;
    negativeLocations.locationCount = -5;
    // Three samples follow, so 4 is a believable count that fails only when the data run out. The
    // expected reason is therefore the early end and not the count.
    tooManySamples.sampleCount = 4;
    // No file this small can hold so many locations. The expected message names the count, so it
    // is refused for its size and not at the end of the data.
    tooManyLocations.locationCount = 1000000000;
    SurveyFile hugeSamples = base;
    hugeSamples.sampleCount = 0x7FFFFFFF;
    QByteArray longText = base.Bytes();
    // The name is the first field and "Second" needs a single length byte, so position 0 is that
    // byte. The seven bytes put in its place give the length in its long form.
    longText.replace(0, 1, QByteArray::fromHex("ffffffffffff7f"));   // a name length of 2^31 - 1
    const Case cases[] = {
        {"negative sample count", negativeSamples.Bytes(), "The sample count is negative (-1)"},
        {"negative location count", negativeLocations.Bytes(), "The location count is negative (-5)"},
        {"one sample more than the file holds", tooManySamples.Bytes(), "The file ends early"},
        {"a location count larger than the file", tooManyLocations.Bytes(), "The location count (1000000000)"},
        {"a sample count larger than the file", hugeSamples.Bytes(), "The sample count (2147483647)"},
        {"a text longer than the file", longText, "A text of 2147483647 characters"},
        {"not a survey file", QByteArray("#!/bin/sh\necho hello\n"), ""},
        {"empty file", QByteArray(), "The file ends early"},
    };
    for (const Case &c : cases) {
        // Messages add up over the cases, so each case is measured against the count before it and
        // must add exactly one.
        const int before = int(modal.Messages().size());
        const QString path = Write(QStringLiteral("bad.stp"), c.bytes);
        EXPECT_EQ(doc.LoadSurveyFile(path), CAirwardenDoc::SurveyLoad::Failed) << c.name;
        ASSERT_EQ(modal.Messages().size(), before + 1) << c.name;
        const QString message = modal.Messages().last();
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.reason))) << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Nothing of it was loaded"))) << message.toStdString();
    }
    ASSERT_EQ(doc.Surveys().size(), 1);
    EXPECT_EQ(doc.Surveys()[0].samples, samplesBefore);
    // Several of the bad files begin with a readable header named "Second", which must not have
    // replaced the first survey's.
    EXPECT_EQ(doc.LastHeader().name, TwoRooms().name);
}

// Every prefix of a survey file is refused, and none leaves a survey behind.
TEST_F(AirwardenDocTest, EveryTruncationOfASurveyIsRefused)
{
    SurveyFile file = TwoRooms();
    // A text outside ASCII, so that some of the cuts fall inside one.
    file.locations << QStringLiteral("K\u00fcche");
    const QByteArray whole = file.Bytes();
    // Starts with no bytes at all and stops one byte short of the whole, so cuts fall between
    // fields as well as inside them.
    for (int size = 0; size < whole.size(); ++size) {
        // Reading the archive directly shows the exception itself, which LoadSurveyFile turns into
        // a message and Failed.
        BinaryArchiveReader archive(whole.left(size));
        EXPECT_THROW(doc.Serialize(archive), CArchiveException) << size;
        EXPECT_TRUE(doc.Surveys().isEmpty()) << size;
    }
    // The uncut bytes load, which proves that the refusals came from the cuts and not from the
    // data.
    BinaryArchiveReader archive(whole);
    EXPECT_EQ(doc.Serialize(archive), CAirwardenDoc::SurveyRead::Loaded);
}

TEST_F(AirwardenDocTest, AFileThatCannotBeOpenedIsReported)
{
    // Nothing creates this file, so opening it is what fails.
    const QString path = dir.filePath(QStringLiteral("missing.stp"));
    EXPECT_EQ(doc.LoadSurveyFile(path), CAirwardenDoc::SurveyLoad::Failed);
    ASSERT_EQ(modal.Messages().size(), 1);
    EXPECT_TRUE(modal.Messages()[0].contains(path));
}

TEST_F(AirwardenDocTest, RemovingSurveysAndLocations)
{
    // The same rooms and samples under another name, so that a removal reaching into the wrong
    // survey would be noticed.
    SurveyFile other = TwoRooms();
    other.name = QStringLiteral("Other");
    ASSERT_EQ(Load(TwoRooms().Bytes()), CAirwardenDoc::SurveyLoad::Loaded);
    ASSERT_EQ(Load(other.Bytes()), CAirwardenDoc::SurveyLoad::Loaded);
    const QString warehouse = TwoRooms().name;

    // One location removes the first sample of that location; later ones stay.
    EXPECT_TRUE(doc.RemoveSitePlanLocation(warehouse, QStringLiteral("Room A")));
    const LoadedSurvey *survey = doc.FindSurvey(warehouse);
    ASSERT_NE(survey, nullptr);
    EXPECT_EQ(survey->locations, QStringList{QStringLiteral("Room B")});
    EXPECT_EQ(survey->samples, (QList<SurveySample>{Sample(QStringLiteral("Room B"), 2), Sample(QStringLiteral("Room A"), 3)}));
    // Room A has already left the list of locations, but a sample still carries it. That is enough
    // for the call to find something and return true.
    EXPECT_TRUE(doc.RemoveSitePlanLocation(warehouse, QStringLiteral("Room A")));
    EXPECT_EQ(doc.FindSurvey(warehouse)->samples, QList<SurveySample>{Sample(QStringLiteral("Room B"), 2)});
    // Nothing left of that location, and names that match nothing.
    EXPECT_FALSE(doc.RemoveSitePlanLocation(warehouse, QStringLiteral("Room A")));
    EXPECT_FALSE(doc.RemoveSitePlanLocation(QStringLiteral("nobody"), QStringLiteral("Room B")));
    EXPECT_EQ(doc.FindSurvey(warehouse)->samples.size(), 1);
    // The other survey of the same rooms is untouched.
    EXPECT_EQ(doc.FindSurvey(QStringLiteral("Other"))->samples.size(), 3);

    EXPECT_TRUE(doc.RemoveSitePlan(warehouse));
    EXPECT_FALSE(doc.RemoveSitePlan(warehouse));
    ASSERT_EQ(doc.Surveys().size(), 1);
    EXPECT_EQ(doc.Surveys()[0].name, QStringLiteral("Other"));
    // Removed, it can be loaded again.
    EXPECT_EQ(Load(TwoRooms().Bytes()), CAirwardenDoc::SurveyLoad::Loaded);

    // Besides giving its answer, this empties the document, which holds two surveys here: "Other"
    // and the one just loaded again.
    EXPECT_TRUE(doc.CanCloseFrame());
    EXPECT_TRUE(doc.Surveys().isEmpty());
}

// Apply and Refresh reach the main frame (the parent of the window
// "Airwarden") as WM_CONFIG_COMMAND; the value is sign-extended.
TEST_F(AirwardenDocTest, ApplyAndRefreshSendTheConfigCommandToTheFrame)
{
    EXPECT_EQ(doc.Apply(1), 0);   // no frame: nothing to reach, still 0
    doc.Refresh();

    QList<WindowMessage> received;
    MessageWindow frame;
    frame.SetHandler([&](const WindowMessage &m) {
        received << m;
        // A value that differs from the 0 expected of Apply, which shows that the frame's answer
        // is not passed on.
        return qintptr(99);
    });
    MessageWindow hidden{QLatin1String(kMessageWindowTitle)};
    // The command goes to the parent of the window found by its title, so the handler sits on the
    // frame and the hidden window needs none.
    hidden.SetParentWindow(frame.Handle());

    EXPECT_EQ(doc.Apply(-5), 0);
    EXPECT_EQ(doc.Apply(32767), 0);
    EXPECT_EQ(doc.Apply(-32768), 0);
    doc.Refresh();
    struct Expected
    {
        quintptr wParam;
        qintptr lParam;
    };
    // The ends of the 16-bit range and a small negative number. Without sign extension -5 would
    // arrive as 65531 and -32768 as 32768.
    const Expected expected[] = {{1131, -5}, {1131, 32767}, {1131, -32768}, {1132, 0}};
    // Four and not six: the first Apply and Refresh ran before there was a frame to receive them.
    ASSERT_EQ(received.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(received[i].message, quint32(WM_USER + 102)) << i;
        EXPECT_EQ(received[i].wParam, expected[i].wParam) << i;
        EXPECT_EQ(received[i].lParam, expected[i].lParam) << i;
    }
}

TEST_F(AirwardenDocTest, WithoutASessionBusNothingIsRegistered)
{
    apptest::NoSessionBus noBus;
    QString problem;
    EXPECT_FALSE(doc.RegisterActiveObject(&problem));
    EXPECT_EQ(problem, QStringLiteral("no session bus"));
    EXPECT_FALSE(doc.IsActiveObjectRegistered());

    // Here an address is set, but no socket exists at that path, so it is the attempt to connect
    // that fails.
    apptest::ScopedEnv unreachable("DBUS_SESSION_BUS_ADDRESS",
                                   QFile::encodeName(QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("none"))));
    EXPECT_FALSE(doc.RegisterActiveObject(&problem));
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_FALSE(doc.IsActiveObjectRegistered());
}
