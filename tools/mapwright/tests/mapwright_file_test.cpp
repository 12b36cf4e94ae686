/*
 * Checks reading and saving of ".top" files byte by byte, against files a Python script makes and
 * against its reading of what the C++ code wrote. Bytes go through ReadMapwright into a
 * MapwrightContents of nodes and pages, and MapwrightBytes turns that back into bytes;
 * LoadMapwrightFile and SaveMapwrightFile do the same with files on disk. A failed read comes back
 * as an error with a byte offset, while a failed write throws CArchiveException. The suite setup
 * must have run the script before a test asks for a fixture, and the tests share the one temporary
 * folder it fills.
 */
#include "tools/mapwright/mapwright_file.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

using namespace mapwright;

namespace {

// The fixtures are written, and saved files read, by top_file.py: a reader
// and writer of the layout of its own (python3 struct), not the code under
// test.
const QString kTopScript = QStringLiteral(AW_SOURCE_DIR "/tools/mapwright/tests/top_file.py");

// Holds only static members, since googletest builds a new object of this class for each test
// while the fixture folder has to last for the whole suite.
class MapwrightFileTest : public ::testing::Test
{
protected:
    // Runs once before the first test, so Python is started a single time for the fixtures. An
    // ASSERT here returns early and marks the setup as failed.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        QProcess python;
        python.start(QStringLiteral(AW_SYSTEM_PYTHON3), {kTopScript, QStringLiteral("fixtures"), s_dir->path()});
        // The wait is in milliseconds, so two minutes. It also returns false when the interpreter
        // cannot be started, and the exit code means something only once the process has finished.
        ASSERT_TRUE(python.waitForFinished(120000));
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder with the fixtures and "written.top"
        // in it.
        delete s_dir;
        s_dir = nullptr;
    }

    static QString FixturePath(const char *name)
    {
        return s_dir->filePath(QString::fromLatin1(name) + QStringLiteral(".top"));
    }
    static QByteArray Fixture(const char *name)
    {
        QFile file(FixturePath(name));
        // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in
        // void functions. If the open fails, the caller gets an empty array and the test is
        // already marked as failed.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    }
    static MapwrightContents ReadWhole(const QByteArray &bytes)
    {
        MapwrightReadResult result = ReadMapwright(bytes);
        EXPECT_FALSE(result.error.has_value()) << (result.error ? result.error->what() : "");
        // The contents own their nodes and pages through unique_ptr and cannot be copied.
        // Returning a member of a local is not an implicit move, so std::move is needed here.
        return std::move(result.contents);
    }
    // What the Python reader makes of `bytes`, or a null object when it
    // refuses them.
    static QJsonObject PythonRead(const QByteArray &bytes)
    {
        // Each call reuses this name, so Truncate matters: a shorter file must not keep the tail
        // of a longer one written before it.
        const QString path = s_dir->filePath(QStringLiteral("written.top"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closing flushes the buffered bytes to disk. It has to come before the start of Python,
        // which could otherwise read a file that is not complete.
        file.close();
        QProcess python;
        python.start(QStringLiteral(AW_SYSTEM_PYTHON3), {kTopScript, QStringLiteral("read"), path});
        EXPECT_TRUE(python.waitForFinished(120000));
        // Standard output is taken once into a variable because it is used twice, in the failure
        // message and as the JSON. Output that is no JSON gives an empty object, so later lookups
        // yield defaults and fail their own checks.
        const QByteArray out = python.readAllStandardOutput();
        EXPECT_EQ(python.exitCode(), 0) << out.toStdString() << python.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(out).object();
    }
    static inline QTemporaryDir *s_dir = nullptr;
};

// Makes an ordinary QString from a UTF-8 literal; no GBK bytes arise here. The conversion to GBK
// is part of what MapwrightBytes does when it writes the text.
QString Gbk(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

TEST_F(MapwrightFileTest, EveryPythonFileOpensAndSavesUnchanged)
{
    struct Case { const char *name; size_t nodes; size_t pages; };
    // The text lengths lie on both sides of the points where an MFC archive widens a string's
    // length prefix: 254 still fits one byte, 255 needs a marker and two bytes, 65534 a further
    // four. The 40000 nodes exceed 32767, so a two-byte count taken as signed would come out
    // negative.
    const Case cases[] = {{"empty", 0, 0},     {"new", 0, 1},       {"image", 0, 1},     {"network", 3, 2},
                          {"text254", 0, 1},   {"text255", 0, 1},   {"text65533", 0, 1}, {"text65534", 0, 1},
                          {"gbklong", 0, 1},   {"many", 40000, 1}};
    for (const Case &c : cases) {
        const QByteArray bytes = Fixture(c.name);
        const MapwrightContents contents = ReadWhole(bytes);
        EXPECT_EQ(contents.nodes.size(), c.nodes) << c.name;
        EXPECT_EQ(contents.pages.size(), c.pages) << c.name;
        // Comparing the saved bytes with the input also covers fields that no test looks at by
        // name: a value lost or changed on the way shows up as a difference.
        EXPECT_EQ(MapwrightBytes(contents), bytes) << c.name;
    }
}

TEST_F(MapwrightFileTest, PythonFilesReadIntoTheirFields)
{
    const MapwrightContents net = ReadWhole(Fixture("network"));
    ASSERT_EQ(net.nodes.size(), 3u);
    EXPECT_EQ(net.nodes[0]->m_nKind, kNodeLocalHost);
    EXPECT_EQ(net.nodes[0]->m_strIp, QStringLiteral("172.18.210.35"));
    EXPECT_EQ(net.nodes[0]->m_strLocation, QStringLiteral("Office"));
    EXPECT_EQ(net.nodes[1]->m_dColumn, 1.5);
    EXPECT_EQ(net.nodes[1]->m_dRow, -2.25);
    EXPECT_EQ(net.nodes[2]->m_nParentId, 1);
    EXPECT_EQ(net.nodes[2]->m_strLocation, Gbk("一楼会议室"));
    EXPECT_EQ(net.nodes[2]->m_strVersion, QStringLiteral("V1.0R01"));
    ASSERT_EQ(net.pages.size(), 2u);
    const CTopView &all = *net.pages[0];
    EXPECT_EQ(all.m_nNetworkCount, 2);
    EXPECT_EQ(all.m_canvas.m_nHeight, 700);
    EXPECT_EQ(all.m_canvas.m_nWidth, 900);
    ASSERT_EQ(all.m_components.size(), 2u);
    EXPECT_EQ(all.m_components[1]->m_nLayoutX, 40);
    EXPECT_EQ(all.m_components[1]->m_nLayoutY, 80);
    EXPECT_EQ(all.m_components[1]->m_dY, 200.0);
    EXPECT_EQ(all.m_components[1]->m_strDescription, Gbk("无线接入点（二楼）"));
    EXPECT_EQ(all.m_components[0]->m_strDescription, QStringLiteral("network device for Norvale"));
    EXPECT_EQ(net.pages[1]->m_strLabel, Gbk("一楼会议室"));
    EXPECT_EQ(NextPageId(net.pages), 2);

    const MapwrightContents image = ReadWhole(Fixture("image"));
    // A reference into a page owned by `image`, so `image` has to stay alive as long as `hall` is
    // used.
    const CTopView &hall = *image.pages[0];
    EXPECT_EQ(hall.m_strLabel, QStringLiteral("Hall"));
    EXPECT_EQ(hall.m_strToolTip, QStringLiteral("Ground floor"));
    EXPECT_EQ(hall.m_image.m_strPath, QStringLiteral("/srv/plans/hall.jpg"));
    EXPECT_EQ(hall.m_image.m_nMode, kImageStretched);
    EXPECT_EQ(hall.m_bShowGrid, 0);
    EXPECT_EQ(ReadWhole(Fixture("text65534")).pages[0]->m_strToolTip.size(), 65534);
    // The length prefix counts bytes, not characters: 200 characters of two GBK bytes each make
    // 400 bytes, which is past the one-byte form although 200 alone would fit it.
    EXPECT_EQ(ReadWhole(Fixture("gbklong")).pages[0]->m_strLabel, Gbk("楼").repeated(200));
}

TEST_F(MapwrightFileTest, NewAndEmptyDocumentsAreWhatPythonWrites)
{
    // The smallest document is two counts of two bytes each, nodes and then pages, both zero.
    EXPECT_EQ(MapwrightBytes(MapwrightContents{}), QByteArray::fromHex("00000000"));
    EXPECT_EQ(MapwrightBytes(MapwrightContents{}), Fixture("empty"));
    // A page made with the defaults: label "All", no picture (mode Full
    // Window), canvas 0 by 0.
    MapwrightContents made;
    made.pages.push_back(std::make_unique<CTopView>());
    EXPECT_EQ(MapwrightBytes(made), Fixture("new"));
    EXPECT_EQ(NextPageId(PageList{}), 0);
}

TEST_F(MapwrightFileTest, SavedDocumentReadsBackInPython)
{
    MapwrightContents doc;
    auto node = std::make_unique<CTopNode>();
    node->m_nId = 7;
    // 0.125 is a power of two and exact in binary, so the value can be compared for equality after
    // its trip through the file and JSON. The 1.5 steps of the device x below are exact too.
    node->m_dColumn = 0.125;
    node->m_strLocation = Gbk("二楼");
    doc.nodes.push_back(std::move(node));
    for (int p = 0; p < 2; ++p) {
        auto page = std::make_unique<CTopView>();
        page->m_nId = p;
        page->m_strLabel = p ? Gbk("会议室") : QStringLiteral("All");
        page->m_strToolTip = QString(300, QLatin1Char('z'));
        page->m_image.m_strPath = QStringLiteral("/tmp/plan.bmp");
        page->m_image.m_nMode = kImage50;
        // Height comes first in CTopCanvas, so this is 480 high and 640 wide. Two different
        // numbers make a swap of the two visible.
        page->m_canvas = CTopCanvas{480, 640};
        for (int c = 0; c < 3; ++c) {
            auto component = std::make_unique<CTopComponent>();
            // The ids tell page and position: the last device of the second page gets 10 * 1 + 2 =
            // 12 and x = 1.5 * 2 = 3.0, which the checks at the end look for.
            component->m_nId = 10 * p + c;
            component->m_nType = c;
            component->m_dX = 1.5 * c;
            page->m_components.push_back(std::move(component));
        }
        doc.pages.push_back(std::move(page));
    }
    const QJsonObject read = PythonRead(MapwrightBytes(doc));
    const QJsonArray nodes = read.value(QStringLiteral("nodes")).toArray();
    ASSERT_EQ(nodes.size(), 1);
    EXPECT_EQ(nodes[0][QStringLiteral("id")].toInt(), 7);
    EXPECT_EQ(nodes[0][QStringLiteral("column")].toDouble(), 0.125);
    // GBK bytes of "二楼".
    EXPECT_EQ(nodes[0][QStringLiteral("location")].toString(), QStringLiteral("b6fec2a5"));
    // The test never sets the model, nor the description of a device checked further down, so
    // these two values show that the defaults of the constructed objects reach the file.
    EXPECT_EQ(nodes[0][QStringLiteral("modelText")].toString(), QStringLiteral("Norvale Wireless Access Point"));
    const QJsonArray pages = read.value(QStringLiteral("pages")).toArray();
    ASSERT_EQ(pages.size(), 2);
    const QJsonObject second = pages[1].toObject();
    EXPECT_EQ(second[QStringLiteral("labelText")].toString(), Gbk("会议室"));
    EXPECT_EQ(second[QStringLiteral("tooltipText")].toString().size(), 300);
    EXPECT_EQ(second[QStringLiteral("imageMode")].toInt(), kImage50);
    EXPECT_EQ(second[QStringLiteral("canvasHeight")].toInt(), 480);
    EXPECT_EQ(second[QStringLiteral("canvasWidth")].toInt(), 640);
    const QJsonArray components = second[QStringLiteral("components")].toArray();
    ASSERT_EQ(components.size(), 3);
    EXPECT_EQ(components[2][QStringLiteral("id")].toInt(), 12);
    EXPECT_EQ(components[2][QStringLiteral("type")].toInt(), 2);
    EXPECT_EQ(components[2][QStringLiteral("x")].toDouble(), 3.0);
    EXPECT_EQ(components[2][QStringLiteral("descriptionText")].toString(), QStringLiteral("network device for Norvale"));
}

TEST_F(MapwrightFileTest, TextGbkCannotHoldIsRefusedNotWritten)
{
    MapwrightContents doc;
    doc.pages.push_back(std::make_unique<CTopView>());
    // U+1F600 has no code in GBK. Writing a substitute character would lose the text silently, so
    // the save must throw; FAIL is reached only if it does not.
    doc.pages[0]->m_strLabel = QStringLiteral("Floor \U0001F600");
    try {
        MapwrightBytes(doc);
        FAIL() << "a text GBK cannot hold was written";
    } catch (const CArchiveException &e) {
        EXPECT_TRUE(e.Reason().contains(QStringLiteral("GBK"))) << e.what();
    }
}

TEST_F(MapwrightFileTest, EveryTruncationIsRefusedAtOrBeforeItsEnd)
{
    for (const char *name : {"network", "image", "text255"}) {
        const QByteArray bytes = Fixture(name);
        // Starts at 0, so empty input must be refused as well, and stops one byte short of the
        // whole file, which is valid.
        for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
            const MapwrightReadResult result = ReadMapwright(bytes.left(cut));
            ASSERT_TRUE(result.error.has_value()) << name << " cut at " << cut;
            EXPECT_LE(result.error->Offset(), cut) << name;
            // A cut among the pages of "network" comes after its three nodes were read, yet the
            // result must hold none of them: a failed read gives back no partial document.
            EXPECT_TRUE(result.contents.nodes.empty() && result.contents.pages.empty()) << name;
        }
    }
}

// Damage at a known place in the "image" fixture: the page's class record
// starts at byte 4 (after the two counts' first word), its name at 10.
TEST_F(MapwrightFileTest, CorruptFilesAreRefusedWithTheirOffset)
{
    const QByteArray good = Fixture("image");
    // Counted from the end as 4 + 4 + 2 bytes. This holds because the page is the last thing in
    // the file and has no devices after its component count.
    const qint64 canvasAt = good.size() - 10;   // height, width, component count
    // `at` is where the damage goes and `offset` where the reader must report it. They differ when
    // the reader blames the start of a record: a wrong name at 10 or schema at 6 is reported at 4,
    // a wrong width at the start of the canvas pair.
    struct Case { const char *what; qint64 at; QByteArray bytes; qint64 offset; const char *reason; };
    // The numbers are little-endian: 60ea is 0xEA60 = 60000, and 00ca9a3b is 0x3B9ACA00 =
    // 1000000000. In the tag 0580, which is 0x8005, the high bit marks a reference to a class and
    // the rest is index 5, which nothing in the file has defined by then.
    const Case cases[] = {
        {"another class name", 10, "CTopVieW", 4, "CTopVieW"},
        {"schema 1", 6, QByteArray::fromHex("0100"), 4, "schema 1"},
        {"a null page", 4, QByteArray::fromHex("0000"), 4, "empty object"},
        {"a page counted 60000 times", 2, QByteArray::fromHex("60ea"), 2, "60000"},
        {"a reference to an index not read", 4, QByteArray::fromHex("0580"), 4, "before it was read"},
        {"a canvas higher than the largest", canvasAt, QByteArray::fromHex("00ca9a3b"), canvasAt, "canvas size"},
        {"a negative canvas width", canvasAt + 4, QByteArray::fromHex("ffffffff"), canvasAt, "canvas size"},
        {"a text of 200 bytes at the tooltip", 34, QByteArray::fromHex("c8"), 34, "longer than"},
    };
    for (const Case &c : cases) {
        QByteArray bytes = good;
        // Overwrites as many bytes as it puts in, so the file keeps its length and everything
        // behind the damage stays at its offset.
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        const MapwrightReadResult result = ReadMapwright(bytes);
        ASSERT_TRUE(result.error.has_value()) << c.what;
        EXPECT_EQ(result.error->Offset(), c.offset) << c.what << ": " << result.error->what();
        EXPECT_TRUE(result.error->Reason().contains(QLatin1String(c.reason))) << c.what << ": " << result.error->what();
        EXPECT_TRUE(result.error->GetErrorText().contains(QStringLiteral("at byte %1").arg(c.offset))) << c.what;
    }
}

// Gives the eight bytes of a double as the file stores them, lowest first, whatever the byte order
// of the machine. For 1.0 the bits are 0x3FF0000000000000, so the result is six zero bytes, then
// F0 and 3F.
QByteArray LittleEndianDouble(double value)
{
    QByteArray bytes(sizeof value, '\0');
    const quint64 bits = std::bit_cast<quint64>(value);
    for (int i = 0; i < 8; ++i)
        bytes[i] = char(bits >> (8 * i));
    return bytes;
}

// Files made to hurt: places that are no number are refused at their byte;
// a count the bytes left cannot hold at the count; numbers no device shows
// (levels in the billions, parents in a circle, a tree as deep as it is
// long) read whole and save back unchanged; bytes after the page list are
// left unread.
TEST_F(MapwrightFileTest, HostileFilesAreRefusedAtTheirByteOrReadWhole)
{
    struct Refused { const char *what; QByteArray bytes; qint64 offset; const char *reason; };
    const QByteArray network = Fixture("network");
    const QByteArray image = Fixture("image");
    QByteArray componentPastEnd = Fixture("new");
    componentPastEnd.replace(componentPastEnd.size() - 2, 2, QByteArray::fromHex("0100"));
    // Has to be taken before the padding is added, while the component count is still the last two
    // bytes.
    const qint64 componentCountAt = componentPastEnd.size() - 2;
    componentPastEnd += QByteArray(44, '\0');   // one byte short of the least device
    const Refused refused[] = {
        {"a NaN column", Fixture("nancolumn"), Fixture("nancolumn").indexOf(LittleEndianDouble(std::nan(""))), "finite"},
        {"an infinite row", Fixture("infrow"), Fixture("infrow").indexOf(LittleEndianDouble(-INFINITY)), "finite"},
        {"an infinite device y", Fixture("infy"), Fixture("infy").indexOf(LittleEndianDouble(INFINITY)), "finite"},
        {"20 nodes counted in 741 bytes", QByteArray::fromHex("1400") + network.mid(2), 0, "longer than"},
        {"3 pages counted in 82 bytes", image.left(2) + QByteArray::fromHex("0300") + image.mid(4), 2, "longer than"},
        {"a device counted in 44 bytes", componentPastEnd, componentCountAt, "longer than"},
    };
    for (const Refused &c : refused) {
        // indexOf gives -1 when the fixture does not hold exactly these bytes, for example a NaN
        // with another bit pattern. Stopping here tells that apart from a reader that reports the
        // wrong place.
        ASSERT_GT(c.offset, -1) << c.what;
        const MapwrightReadResult result = ReadMapwright(c.bytes);
        ASSERT_TRUE(result.error.has_value()) << c.what;
        EXPECT_EQ(result.error->Offset(), c.offset) << c.what << ": " << result.error->what();
        EXPECT_TRUE(result.error->Reason().contains(QLatin1String(c.reason))) << c.what << ": " << result.error->what();
        EXPECT_FALSE(result.mainProgramTopology) << c.what;
    }

    struct Read { const char *name; size_t nodes; };
    for (const Read &c : {Read{"levels", 1000}, Read{"cycle", 4}, Read{"chain", 60000}}) {
        const QByteArray bytes = Fixture(c.name);
        const MapwrightContents contents = ReadWhole(bytes);
        EXPECT_EQ(contents.nodes.size(), c.nodes) << c.name;
        EXPECT_EQ(MapwrightBytes(contents), bytes) << c.name << " saves what it opened";
    }
    // Two billion still fits a signed 32-bit integer, whose largest value is 2147483647.
    EXPECT_EQ(ReadWhole(Fixture("levels")).nodes.back()->m_nLevel, 2000000000);

    const MapwrightContents trailing = ReadWhole(network + "trailing bytes \xff\xff");
    EXPECT_EQ(MapwrightBytes(trailing), network) << "the bytes after the page list are left out";
}

// The main program's topology file also ends in ".top": it is told apart
// from damage to one of the editor's own files.
TEST_F(MapwrightFileTest, MainProgramTopologyIsToldApart)
{
    // The main program's own files, as its reader's seeds keep them.
    for (const char *name : {"one", "two", "shapes"}) {
        const MapwrightReadResult result =
            LoadMapwrightFile(QStringLiteral(AW_SOURCE_DIR "/app/topology/fuzz/seeds/%1.top").arg(QLatin1String(name)));
        ASSERT_TRUE(result.error.has_value()) << name;
        EXPECT_TRUE(result.mainProgramTopology) << name;
    }
    QByteArray ownWithoutNodes = Fixture("image");
    // Takes off half of the two-byte component count, so the read fails at the very last field.
    // The file also begins with a node count of zero, and neither may make it pass for the main
    // program's format.
    ownWithoutNodes.truncate(ownWithoutNodes.size() - 1);
    const MapwrightReadResult own = ReadMapwright(ownWithoutNodes);
    ASSERT_TRUE(own.error.has_value());
    EXPECT_FALSE(own.mainProgramTopology) << "an editor's file cut short is damage";
}

TEST_F(MapwrightFileTest, ReferencesToObjectsReadBeforeAreRefused)
{
    // Two pages where the second is a back reference to the first (index
    // 2: class 1, object 2), and a component tag naming the page class.
    // Unread bytes at the end give the counts the room a record takes.
    const QByteArray room(64, '\0');
    // Puts together a node count of 0, a page count of 2, the page of "new" without its own
    // counts, and then the tag 2 where the second page would start. Accepting it would give two
    // owners to one page.
    QByteArray twice = QByteArray::fromHex("0000" "0200") + Fixture("new").mid(4) + QByteArray::fromHex("0200") + room;
    const MapwrightReadResult again = ReadMapwright(twice);
    ASSERT_TRUE(again.error.has_value());
    EXPECT_TRUE(again.error->Reason().contains(QStringLiteral("a second time"))) << again.error->what();

    QByteArray wrongClass = Fixture("new");
    wrongClass.replace(wrongClass.size() - 2, 2, QByteArray::fromHex("0100"));   // one component
    const qint64 tagAt = wrongClass.size();
    // 0180 is 0x8001: the high bit for a class, and index 1, which the page's class took as the
    // first thing numbered in the file. The class is known, but not one that may stand in a
    // component list.
    wrongClass += QByteArray::fromHex("0180") + room;   // of class index 1, CTopView
    const MapwrightReadResult wrong = ReadMapwright(wrongClass);
    ASSERT_TRUE(wrong.error.has_value());
    EXPECT_EQ(wrong.error->Offset(), tagAt);
    EXPECT_TRUE(wrong.error->Reason().contains(QStringLiteral("CTopComponent"))) << wrong.error->what();
}

TEST_F(MapwrightFileTest, NarrowTextThatIsNoGbkIsRefused)
{
    QByteArray bytes = Fixture("image");
    // The label "Hall" (length byte at 35 + 12 tooltip bytes) becomes a lone
    // lead byte and three ASCII bytes.
    const qint64 labelAt = 34 + 1 + 12;
    // Makes sure the label is where the sum puts it, so that a changed fixture fails here and not
    // by damaging some other field.
    ASSERT_EQ(bytes.mid(labelAt, 5), QByteArray("\x04Hall"));
    bytes[labelAt + 1] = char(0x81);
    // 0x81 may start a two-byte GBK character, but 0x7F is never a valid second byte. The length
    // stays 4, so only the decoding can fail, and it is reported at the length byte, not at the
    // bad byte after it.
    bytes[labelAt + 2] = char(0x7F);
    const MapwrightReadResult result = ReadMapwright(bytes);
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(result.error->Offset(), labelAt);
}

TEST_F(MapwrightFileTest, SaveReplacesTheFileWholeAndLoadReadsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.top"));
    // The target already holds the 40000 nodes of "many", far more than the three saved over it.
    // Bytes left from the old file would make the comparison below fail.
    QFile::copy(FixturePath("many"), path);
    const MapwrightReadResult loaded = LoadMapwrightFile(FixturePath("network"));
    ASSERT_FALSE(loaded.error.has_value());
    SaveMapwrightFile(path, loaded.contents);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), Fixture("network"));
    // The folder must list nothing besides the target, so a helper file left behind by the save
    // under a visible name would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("plan.top")});

    // Into a folder that does not exist: refused, nothing made.
    EXPECT_THROW(SaveMapwrightFile(dir.filePath(QStringLiteral("no/plan.top")), loaded.contents), CArchiveException);
    const MapwrightReadResult missing = LoadMapwrightFile(dir.filePath(QStringLiteral("none.top")));
    ASSERT_TRUE(missing.error.has_value());
    // A file that cannot be opened is reported in the result like damage, at offset 0 as no byte
    // was read, so callers of the load have one kind of failure to handle.
    EXPECT_EQ(missing.error->Offset(), 0);
}

} // namespace
