/*
 * Pins the stored archive format to fixed byte sequences, so a change to the encoding fails here
 * even when reader and writer still agree with each other. The table tests run a writer call
 * through Written, compare the result with expected hex, and then let a reader take the value back
 * with no bytes left over. Plain values carry no type mark, so reads have to follow the order of
 * the writes. Other tests give the reader hand-built bytes: longer forms that it accepts, and
 * damaged input that has to end in a CArchiveException with a usable offset. Object tags also
 * depend on a running number that reader and writer each keep while they live.
 */
#include "platform/binary_archive.h"

#include "tests/support/test_support.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// fromHex skips characters that are not hex digits, so the tables may put spaces between fields,
// as in "ffff00000100 41".
QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// Gives the callback a fresh writer over an empty array and returns what it wrote. Numbering of
// objects starts again with each call, so tags that refer to one another have to be written within
// one callback.
QByteArray Written(const std::function<void(BinaryArchiveWriter &)> &write)
{
    QByteArray bytes;
    BinaryArchiveWriter writer(&bytes);
    write(writer);
    return bytes;
}

QString Repeat(const QString &piece, int times)
{
    return piece.repeated(times);
}

// Builds a local time; the parts left out default to midnight.
QDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

} // namespace

// The expected bytes follow from the encoding rules (docs/archive.md):
// little-endian numbers, IEEE 754 doubles, the string length forms.
TEST(BinaryArchive, NumbersAreWrittenLittleEndian)
{
    struct Case
    {
        const char *name;
        std::function<void(BinaryArchiveWriter &)> write;
        const char *hex;
    };
    // The negative int shows two's complement: -2 is 0xFFFFFFFE, stored low byte first as fe ff ff
    // ff.
    const Case cases[] = {
        {"byte", [](auto &w) { w.WriteByte(0xAB); }, "ab"},
        {"word", [](auto &w) { w.WriteWord(0x1234); }, "3412"},
        {"dword", [](auto &w) { w.WriteDword(0xDEADBEEF); }, "efbeadde"},
        {"int -2", [](auto &w) { w.WriteInt(-2); }, "feffffff"},
        {"int max", [](auto &w) { w.WriteInt(0x7FFFFFFF); }, "ffffff7f"},
        {"int64", [](auto &w) { w.WriteInt64(0x0102030405060708LL); }, "0807060504030201"},
        // 1.0: exponent 0x3FF, mantissa 0; -2.5: sign, exponent 0x400, mantissa .25.
        {"double 1", [](auto &w) { w.WriteDouble(1.0); }, "000000000000f03f"},
        {"double -2.5", [](auto &w) { w.WriteDouble(-2.5); }, "00000000000004c0"},
    };
    // toHex gives lower-case digits, so the hex in this table has to be lower case too.
    for (const Case &c : cases)
        EXPECT_EQ(Written(c.write).toHex(), QByteArray(c.hex)) << c.name;
}

// A length below 255 takes one byte. Otherwise FF escapes to a word, and FFFF there escapes to a
// double word. The word FFFE after the first FF marks wide text, and the length then starts afresh
// behind it. For 300 wide characters that gives ff, feff, ff, 2c01, since 300 is 0x012C.
TEST(BinaryArchive, StringLengthFormsAndTheWideMarker)
{
    struct Case
    {
        const char *name;
        QString text;
        QByteArray head;   // the length (and marker) before the characters
        QByteArray body;
    };
    // The sizes sit on both sides of each switch: 254 and 255, then 0xFFFD and 0xFFFE. A text of
    // 0xFFFE characters written with a word length would begin with the same three bytes as the
    // wide marker. Wide lengths count UTF-16 units, not bytes, so one e acute has length 1 and two
    // bytes of body.
    const Case cases[] = {
        {"empty", QString(), Hex("00"), {}},
        {"ascii", QStringLiteral("abc"), Hex("03"), "abc"},
        {"254 chars: the last one-byte length", Repeat(QStringLiteral("x"), 254), Hex("fe"), QByteArray(254, 'x')},
        {"255 chars: escape and a word", Repeat(QStringLiteral("x"), 255), Hex("ffff00"), QByteArray(255, 'x')},
        {"0xFFFD chars: the last word length", Repeat(QStringLiteral("x"), 0xFFFD), Hex("fffdff"),
         QByteArray(0xFFFD, 'x')},
        {"0xFFFE chars: the marker's value takes the dword form", Repeat(QStringLiteral("x"), 0xFFFE),
         Hex("fffffffeff0000"), QByteArray(0xFFFE, 'x')},
        {"70000 chars", Repeat(QStringLiteral("x"), 70000), Hex("ffffff70110100"), QByteArray(70000, 'x')},
        {"e acute: wide", QStringLiteral("\u00e9"), Hex("fffeff01"), Hex("e900")},
        {"euro sign: wide", QStringLiteral("\u20ac"), Hex("fffeff01"), Hex("ac20")},
        {"a surrogate pair counts two", QString::fromUcs4(U"\U0001D11E"), Hex("fffeff02"), Hex("34d81edd")},
        {"300 wide chars", Repeat(QStringLiteral("\u00e4"), 300), Hex("fffeffff2c01"),
         Hex("e400").repeated(300)},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = Written([&](auto &w) { w.WriteString(c.text); });
        EXPECT_EQ(bytes.left(c.head.size()).toHex(), c.head.toHex()) << c.name;
        // Compared inside EXPECT_TRUE, so a mismatch reports the case name and does not print a
        // body of up to 70000 bytes.
        EXPECT_TRUE(bytes.mid(c.head.size()) == c.body) << c.name;
        BinaryArchiveReader reader(bytes);
        EXPECT_EQ(reader.ReadString(), c.text) << c.name;
        // Nothing left over shows that the reader took the length in the same unit as the writer;
        // a wide text counted in bytes would stop at the wrong place.
        EXPECT_EQ(reader.BytesLeft(), 0) << c.name;
    }
}

// Forms other writers produce: narrow texts in Windows-1252, lengths in a
// longer form than needed, the quad-word length.
TEST(BinaryArchive, ReadsEveryLengthFormAndNarrowCodePageTexts)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString text;
    };
    // Each longer length follows the full escapes of the shorter ones: the quad-word form is ff,
    // ffff, ffffffff and then eight bytes holding 3. The reader must not insist on the shortest
    // form. Byte 0x81 has no character in Windows-1252 and is kept as U+0081 instead of being
    // dropped or replaced.
    const Case cases[] = {
        {"narrow euro, e acute, unassigned 0x81", Hex("03") + Hex("80e981"), QStringLiteral("\u20ac\u00e9\u0081")},
        {"narrow curly quotes", Hex("02") + Hex("9394"), QStringLiteral("\u201c\u201d")},
        {"word form for a short text", Hex("ff0300") + "abc", QStringLiteral("abc")},
        {"dword form for a short text", Hex("ffffff03000000") + "abc", QStringLiteral("abc")},
        {"quad-word form", Hex("ffffffffffffff0300000000000000") + "abc", QStringLiteral("abc")},
        {"wide with a word length", Hex("fffeffff0001") + Hex("4100").repeated(256),
         Repeat(QStringLiteral("A"), 256)},
        {"wide with a dword length", Hex("fffeffffffff02000000") + Hex("4100bc00"), QStringLiteral("A\u00bc")},
        {"wide empty", Hex("fffeff00"), QString()},
    };
    for (const Case &c : cases) {
        BinaryArchiveReader reader(c.bytes);
        EXPECT_EQ(reader.ReadString(), c.text) << c.name;
        EXPECT_EQ(reader.BytesLeft(), 0) << c.name;
    }
}

// A date takes twelve bytes: four of status and eight of day number. The evening case is 45352 +
// 18/24 = 45352.75. An invalid QDateTime is written with status 1 and day number 0, and the status
// alone keeps it from being read back as day zero.
TEST(BinaryArchive, DatesAreTheStatusThenTheDayNumber)
{
    struct Case
    {
        const char *name;
        QDateTime value;
        const char *hex;   // status dword, then the double
    };
    // 2024-03-01 is day 45352 (its spreadsheet serial number); 18:00 is .75.
    const Case cases[] = {
        {"day zero", At(1899, 12, 30), "00000000" "0000000000000000"},
        {"noon of day one", At(1899, 12, 31, 12), "00000000" "000000000000f83f"},
        {"an evening in 2024", At(2024, 3, 1, 18), "00000000" "000000001825e640"},
        // Before day zero the fraction counts forward from midnight: -1.25.
        {"the morning before day zero", At(1899, 12, 29, 6), "00000000" "000000000000f4bf"},
        {"not a date: status 1", QDateTime(), "01000000" "0000000000000000"},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = Written([&](auto &w) { w.WriteDate(OleDateTime::FromDateTime(c.value)); });
        EXPECT_EQ(bytes.toHex(), QByteArray(c.hex)) << c.name;
        BinaryArchiveReader reader(bytes);
        EXPECT_EQ(reader.ReadDate().ToDateTime(), c.value) << c.name;
    }
}

TEST(BinaryArchive, DatesRoundTripAndOddDayNumbersGiveNoDate)
{
    // The values run from the year 100 to the end of 9999 and include times before day zero, where
    // the sign of the day number and the direction of the fraction differ. A millisecond is about
    // 1.157e-8 of a day, which a double cannot hold exactly, so getting the same value back relies
    // on rounding to whole milliseconds.
    for (const QDateTime &value : {At(100, 1, 1), At(1753, 7, 4, 23, 59, 59, 999), At(1899, 12, 29, 23, 59, 59, 500),
                                   At(1970, 1, 1, 0, 0, 0, 1), At(2038, 1, 19, 3, 14, 7), At(9999, 12, 31, 23, 59, 59)}) {
        QByteArray bytes;
        BinaryArchiveWriter(&bytes).WriteDate(OleDateTime::FromDateTime(value));
        BinaryArchiveReader reader(bytes);
        EXPECT_EQ(reader.ReadDate().ToDateTime(), value) << value.toString(Qt::ISODateWithMs).toStdString();
    }
    // A time a hair before midnight rounds to the next day, on both sides of day zero.
    EXPECT_EQ((OleDateTime{OleDateTime::Valid, 5.9999999999}.ToDateTime()), At(1900, 1, 5));
    // The whole part is day -1, 1899-12-29, and the fraction .9999999999 counts forward from its
    // midnight. Rounding therefore carries into day zero, not into day -2.
    EXPECT_EQ((OleDateTime{OleDateTime::Valid, -1.9999999999}.ToDateTime()), At(1899, 12, 30));
    // The first two hold a usable day number, so only the status can turn them away. The others
    // are valid by status but not by number: NaN, a value far beyond any integer type, a day
    // before the year 100, and 2958466, one day past 9999-12-31.
    for (const OleDateTime &odd : {OleDateTime{OleDateTime::Null, 1.0}, OleDateTime{OleDateTime::Invalid, 1.0},
                                   OleDateTime{OleDateTime::Valid, std::nan("")},
                                   OleDateTime{OleDateTime::Valid, 1e300}, OleDateTime{OleDateTime::Valid, -700000.0},
                                   OleDateTime{OleDateTime::Valid, 2958466.0}})
        EXPECT_FALSE(odd.ToDateTime().isValid()) << odd.status << " " << odd.date;
}

TEST(BinaryArchive, NumbersRoundTrip)
{
    QByteArray bytes;
    {
        // The inner block ends the writer before a reader is given the bytes.
        BinaryArchiveWriter w(&bytes);
        w.WriteByte(0);
        w.WriteByte(255);
        w.WriteWord(0xFFFF);
        w.WriteDword(0);
        w.WriteInt(std::numeric_limits<qint32>::min());
        w.WriteInt64(std::numeric_limits<qint64>::min());
        w.WriteDouble(-0.1);
        w.WriteDouble(std::numeric_limits<double>::infinity());
    }
    BinaryArchiveReader r(bytes);
    EXPECT_EQ(r.ReadByte(), 0);
    EXPECT_EQ(r.ReadByte(), 255);
    EXPECT_EQ(r.ReadWord(), 0xFFFF);
    EXPECT_EQ(r.ReadDword(), 0u);
    EXPECT_EQ(r.ReadInt(), std::numeric_limits<qint32>::min());
    EXPECT_EQ(r.ReadInt64(), std::numeric_limits<qint64>::min());
    // Exact comparison is right here: -0.1 has no exact binary form, but the same eight bytes have
    // to give the same double.
    EXPECT_EQ(r.ReadDouble(), -0.1);
    EXPECT_EQ(r.ReadDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(r.BytesLeft(), 0);
}

// Every prefix of a small archive holding each kind of value fails with the
// archive's error, at an offset inside the prefix.
TEST(BinaryArchive, EveryTruncationIsAClearError)
{
    // The three texts cover a one-byte length, a word length and the wide marker, so the cuts
    // below also fall inside escapes and between a length and its characters.
    QByteArray whole;
    {
        BinaryArchiveWriter w(&whole);
        w.WriteByte(7);
        w.WriteWord(8);
        w.WriteDword(9);
        w.WriteInt(-10);
        w.WriteInt64(11);
        w.WriteDouble(12.5);
        w.WriteString(QStringLiteral("narrow"));
        w.WriteString(Repeat(QStringLiteral("y"), 300));
        w.WriteString(QStringLiteral("w\u00efde"));
        w.WriteDate(OleDateTime::FromDateTime(At(2020, 2, 29, 12)));
    }
    // Has to mirror the writes above in kind and order; a read of another width would shift all
    // that follow it.
    const auto readAll = [](BinaryArchiveReader &r) {
        r.ReadByte();
        r.ReadWord();
        r.ReadDword();
        r.ReadInt();
        r.ReadInt64();
        r.ReadDouble();
        r.ReadString();
        r.ReadString();
        r.ReadString();
        r.ReadDate();
    };
    {
        // The whole archive has to read cleanly first, otherwise a failure on a prefix would say
        // nothing about the cut.
        BinaryArchiveReader r(whole);
        ASSERT_NO_THROW(readAll(r));
        ASSERT_EQ(r.BytesLeft(), 0);
    }
    // Starts with the empty prefix and stops one byte short of the whole.
    for (int size = 0; size < whole.size(); ++size) {
        // The shortened array is a temporary that ends with this statement, so the test relies on
        // the reader holding on to the bytes itself.
        BinaryArchiveReader r(whole.left(size));
        try {
            readAll(r);
            ADD_FAILURE() << "a prefix of " << size << " bytes was read whole";
        } catch (const CArchiveException &e) {
            EXPECT_LE(e.Offset(), size) << size;
            // Which reason appears depends on the cut. The numbers take 27 bytes, so a prefix of
            // 30 holds the length 6 and two letters of the first text: the length can be read but
            // claims too much, which gives "A text of". A cut inside a number or a length gives
            // "The file ends early".
            EXPECT_TRUE(e.Reason().startsWith(QStringLiteral("The file ends early"))
                        || e.Reason().startsWith(QStringLiteral("A text of")))
                << size << ": " << e.what();
            EXPECT_TRUE(e.GetErrorText().contains(QString::number(e.Offset()))) << e.what();
        }
    }
}

// Lengths that claim more than the file holds are refused before anything
// is allocated for them: the reason is the length, not a failed read.
TEST(BinaryArchive, HugeLengthsAreRefusedBeforeReading)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // The wide cases guard the doubling from characters to bytes: 0x80000000 characters are 2^32
    // bytes, which is 0 in 32 bits and would pass a check made after the wrap. The quad-word 2^63
    // turns negative when taken as a signed 64-bit number.
    const Case cases[] = {
        {"4 GB narrow", Hex("fffffffeffffff") + "abcd"},
        {"word length past the end", Hex("ff0001") + "abc"},
        {"quad-word length 2^63", Hex("ffffffffffffff0000000000000080") + "abc"},
        {"wide length whose byte count overflows",
         Hex("fffeff") + Hex("ff") + Hex("ffff") + Hex("ffffffff") + Hex("ffffffffffffffff") + "ab"},
        {"wide length of 0x80000000", Hex("fffeff") + Hex("ffffff") + Hex("00000080") + "ab"},
    };
    for (const Case &c : cases) {
        BinaryArchiveReader reader(c.bytes);
        try {
            reader.ReadString();
            ADD_FAILURE() << c.name << " was read";
        } catch (const CArchiveException &e) {
            EXPECT_TRUE(e.Reason().startsWith(QStringLiteral("A text of"))) << c.name << ": " << e.what();
            // The offset is that of the text's first length byte, not the place the reader had
            // reached after taking the length.
            EXPECT_EQ(e.Offset(), 0) << c.name;
        }
    }
}

TEST(BinaryArchive, ReadsAndWritesFilesAndRefusesWhatItCannotUse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    {
        // Leaving the block closes the file, which flushes it before it is opened again for
        // reading.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        BinaryArchiveWriter w(&file);
        w.WriteString(QStringLiteral("Floor 2 \u00b7 east"));
        w.WriteInt(42);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    BinaryArchiveReader r(&file);
    EXPECT_EQ(r.ReadString(), QStringLiteral("Floor 2 \u00b7 east"));
    EXPECT_EQ(r.ReadInt(), 42);
    // The archive is used up here, so even one more byte has to raise the archive's error and not
    // return a zero.
    EXPECT_THROW(r.ReadByte(), CArchiveException);

    // A device without a known size, or not open the right way.
    class Pipe : public QIODevice
    {
    public:
        // Open for reading already, so being sequential is the one thing left for the reader to
        // refuse.
        Pipe() { open(QIODevice::ReadOnly); }
        bool isSequential() const override { return true; }

    protected:
        qint64 readData(char *, qint64) override { return 0; }
        qint64 writeData(const char *, qint64) override { return -1; }
    } pipe;
    // The braces matter: with round brackets the statement would declare a reference named pipe
    // instead of building a reader.
    EXPECT_THROW(BinaryArchiveReader{&pipe}, CArchiveException);
    QFile closed(path);
    EXPECT_THROW(BinaryArchiveReader{&closed}, CArchiveException);
    // This file is open, but for reading only, so a writer has to refuse it.
    EXPECT_THROW(BinaryArchiveWriter{&file}, CArchiveException);
}

// Counts: a word below FFFF, else FFFF and a double word.
TEST(BinaryArchive, CountForms)
{
    struct Case { quint32 count; const char *hex; };
    // Counts have no wide marker to avoid, so 0xFFFE still fits the word, unlike a string length.
    // 0xFFFF is the escape itself and has to move to the double word.
    const Case cases[] = {
        {0, "0000"}, {1, "0100"}, {0xFFFE, "feff"}, {0xFFFF, "ffffffff0000"}, {0x12345678, "ffff78563412"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Written([&](BinaryArchiveWriter &w) { w.WriteCount(c.count); }), Hex(c.hex)) << c.count;
        BinaryArchiveReader r(Hex(c.hex));
        EXPECT_EQ(r.ReadCount(), c.count) << c.hex;
        EXPECT_EQ(r.BytesLeft(), 0);
    }
}

// Classes and objects share one numbering from 1: the first object of a new
// class announces it (FFFF, schema, name), later objects of the class name
// its index (8000 + i), an object written again is a back reference.
TEST(BinaryArchive, ObjectTagsNumberClassesAndObjectsTogether)
{
    // Only the addresses count, as the identity of three objects; their values are neither written
    // nor read.
    int a = 0, b = 0, c = 0;
    const QByteArray bytes = Written([&](BinaryArchiveWriter &w) {
        // The result is true when the object is new to this archive and false when the tag is a
        // back reference.
        EXPECT_TRUE(w.WriteObjectTag(&a, QStringLiteral("CA")));   // class 1, object 2
        EXPECT_TRUE(w.WriteObjectTag(&b, QStringLiteral("CB")));   // class 3, object 4
        EXPECT_TRUE(w.WriteObjectTag(&c, QStringLiteral("CA")));   // object 5
        EXPECT_FALSE(w.WriteObjectTag(&b, QStringLiteral("CB")));  // back to 4
    });
    // In order: a new class with schema 0 and a two-letter name, the same for the second class,
    // 0x8001 for another object of class 1, and 4 for the object already written.
    EXPECT_EQ(bytes, Hex("ffff0000020043 41" "ffff0000020043 42" "0180" "0400"));

    BinaryArchiveReader r(bytes);
    const ArchiveObjectTag ta = r.ReadObjectTag(QStringLiteral("CA"));
    EXPECT_EQ(ta.kind, ArchiveObjectTag::NewObject);
    EXPECT_EQ(ta.index, 2u);
    // The tag gives only an index. The caller has to register its object under that index before a
    // later back reference can return the pointer, as the last tag below does for b.
    r.MapObject(ta.index, &a);
    const ArchiveObjectTag tb = r.ReadObjectTag(QStringLiteral("CB"));
    EXPECT_EQ(tb.index, 4u);
    r.MapObject(tb.index, &b);
    const ArchiveObjectTag tc = r.ReadObjectTag(QStringLiteral("CA"));
    EXPECT_EQ(tc.kind, ArchiveObjectTag::NewObject);
    EXPECT_EQ(tc.index, 5u);
    const ArchiveObjectTag back = r.ReadObjectTag(QStringLiteral("CB"));
    EXPECT_EQ(back.kind, ArchiveObjectTag::BackReference);
    EXPECT_EQ(back.index, 4u);
    EXPECT_EQ(back.object, &b);
}

// The long forms: 7FFF and a double word for a class (80000000 + i) or an
// object index; read where the short form would have done too.
TEST(BinaryArchive, ObjectTagsInTheLongForm)
{
    int a = 0;
    // Holds class 1 with object 2, then 0x80000001 for a new object of class 1, which becomes
    // object 3, then a plain 2 that refers back to the first object.
    BinaryArchiveReader r(Hex("ffff00000100 41" "ff7f01000080" "ff7f02000000"));
    const ArchiveObjectTag first = r.ReadObjectTag(QStringLiteral("A"));
    r.MapObject(first.index, &a);
    const ArchiveObjectTag second = r.ReadObjectTag(QStringLiteral("A"));
    EXPECT_EQ(second.kind, ArchiveObjectTag::NewObject);
    EXPECT_EQ(second.index, 3u);
    const ArchiveObjectTag back = r.ReadObjectTag(QStringLiteral("A"));
    EXPECT_EQ(back.kind, ArchiveObjectTag::BackReference);
    EXPECT_EQ(back.object, &a);

    // The writer takes the long form once the indices pass 7FFE.
    std::vector<int> objects(0x7FFF);
    QByteArray bytes;
    BinaryArchiveWriter w(&bytes);
    for (int &o : objects)
        w.WriteObjectTag(&o, QStringLiteral("A"));
    w.WriteObjectTag(&objects.back(), QStringLiteral("A"));
    // Object n sits at index n + 2 (class 1); the last is 0x8000.
    EXPECT_EQ(bytes.right(6), Hex("ff7f00800000"));
}

// Every tag the reader must refuse, each at the byte where it starts.
TEST(BinaryArchive, ObjectTagsThatAreRefused)
{
    // tagsBefore is how many good tags come ahead of the bad one; expected is a piece of the
    // error's reason.
    struct Case { const char *name; const char *hex; int tagsBefore; const char *expected; };
    const Case cases[] = {
        {"unknown class", "ffff00000100 42", 0, "class \"B\" where a \"A\""},
        {"schema 1", "ffff01000100 41", 0, "schema 1"},
        {"empty class name", "ffff00000000", 0, "class name of 0"},
        {"class name past the end", "ffff00000900 41", 0, "class name of 9"},
        {"null object", "0000", 0, "empty object"},
        {"forward reference", "ffff00000100 41" "0500", 1, "object 5 before"},
        {"reference to a class", "ffff00000100 41" "0100", 1, "class 1 as an object"},
        {"class tag naming an object", "ffff00000100 41" "0280", 1, "object 2 as a class"},
        {"unknown class index", "0580", 0, "object 5 before"},
        {"long forward reference", "ff7f00010000", 0, "object 256 before"},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = Hex(c.hex);
        BinaryArchiveReader r(bytes);
        for (int i = 0; i < c.tagsBefore; ++i)
            r.ReadObjectTag(QStringLiteral("A"));
        // Taken after the good tags: one full class tag with a one-letter name is 2 + 2 + 2 + 1 =
        // 7 bytes, so in those cases the error has to point at byte 7.
        const qint64 at = r.Position();
        try {
            r.ReadObjectTag(QStringLiteral("A"));
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const CArchiveException &e) {
            EXPECT_EQ(e.Offset(), at) << c.name;
            EXPECT_TRUE(e.Reason().contains(QString::fromLatin1(c.expected))) << c.name << ": " << e.what();
        }
    }

    // A reference to an object of another class.
    BinaryArchiveReader r(Hex("ffff00000100 41" "ffff00000100 42" "0200"));
    r.ReadObjectTag(QStringLiteral("A"));
    r.ReadObjectTag(QStringLiteral("B"));
    EXPECT_THROW(r.ReadObjectTag(QStringLiteral("B")), CArchiveException);
}
