#include "app/topology/topology_file.h"

#include "platform/app_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

namespace {

// The fixtures, written byte by byte from the file layout by a script of
// their own (not by the code under test).
class TopologyFileTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        QProcess python;
        python.start(QStringLiteral(AW_SYSTEM_PYTHON3),
                     {QStringLiteral(AW_SOURCE_DIR "/app/topology/tests/make_topology_fixtures.py"), s_dir->path()});
        ASSERT_TRUE(python.waitForFinished(60000));
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    static QByteArray Fixture(const char *name)
    {
        QFile file(s_dir->filePath(QString::fromLatin1(name) + QStringLiteral(".top")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    }

    static TopologyList ReadWhole(const QByteArray &bytes)
    {
        TopologyReadResult result = ReadTopologies(bytes);
        EXPECT_FALSE(result.error.has_value()) << (result.error ? result.error->what() : "");
        return std::move(result.topologies);
    }
    static inline QTemporaryDir *s_dir = nullptr;
};

QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

TEST_F(TopologyFileTest, EveryFixtureReadsAndWritesBackIdentical)
{
    struct Case { const char *name; size_t topologies; };
    const Case cases[] = {{"empty", 0}, {"one", 1}, {"two", 2}, {"text254", 1}, {"text255", 1},
                          {"text65534", 1}, {"shared", 1}, {"shapes", 1}};
    for (const Case &c : cases) {
        const QByteArray bytes = Fixture(c.name);
        const TopologyList list = ReadWhole(bytes);
        EXPECT_EQ(list.size(), c.topologies) << c.name;
        EXPECT_EQ(TopologyBytes(list), bytes) << c.name;
    }
}

TEST_F(TopologyFileTest, FixturesReadAsTheyWereWritten)
{
    const TopologyList two = ReadWhole(Fixture("two"));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->m_strTitle, QStringLiteral("All"));
    EXPECT_EQ(two[0]->m_strDescription, QStringLiteral("All devices"));
    EXPECT_EQ(two[0]->m_canvas.m_nHeight, 600);
    EXPECT_EQ(two[0]->m_canvas.m_nWidth, 800);
    ASSERT_EQ(two[0]->m_components.size(), 2u);
    const CTopComponent &first = *two[0]->m_components[0];
    EXPECT_EQ(first.m_nX, 130);
    EXPECT_EQ(first.m_nY, 130);
    EXPECT_EQ(first.m_nUpTime, 3600);
    EXPECT_EQ(first.m_dColumn, 1.0);
    EXPECT_EQ(first.m_strModelName, QStringLiteral("TRV-6830"));
    // The password stays as the device table holds it (enciphered).
    EXPECT_EQ(first.m_strAccessPassword, QStringLiteral("6A3F11"));
    ASSERT_EQ(first.m_stations.size(), 2u);
    EXPECT_EQ(first.m_stations[1]->m_strName, QStringLiteral("Station 2"));
    EXPECT_EQ(first.m_stations[1]->m_nSignal, -58);
    EXPECT_EQ(first.m_stations[1]->m_strAuthentication, QStringLiteral("WPA2-PSK"));
    EXPECT_EQ(two[1]->m_nId, 3);
    EXPECT_EQ(two[1]->m_strTitle, QStringLiteral("Hall"));

    for (int length : {254, 255, 65534}) {
        const QByteArray name = "text" + QByteArray::number(length);
        const TopologyList list = ReadWhole(Fixture(name.constData()));
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->m_strTitle, QString(length, QLatin1Char('x')));
        EXPECT_EQ(list[0]->m_components[0]->m_strRemark, QString(length, QLatin1Char('r')));
    }

    const TopologyList shapes = ReadWhole(Fixture("shapes"));
    ASSERT_EQ(shapes[0]->m_shapes.size(), 4u);
    for (int kind = 0; kind < 4; ++kind) {
        const CDrawRect &shape = *shapes[0]->m_shapes[size_t(kind)];
        EXPECT_EQ(shape.m_nShapeKind, kind);
        EXPECT_EQ(shape.m_bDotted, kind == kShapeLine ? 1 : 0);
        EXPECT_EQ(shape.m_rcBounds, (ShapeBounds{10, 20, 310 + kind, 220}));
        EXPECT_EQ(shape.m_penInfo.color, 0xFFu);
        EXPECT_EQ(shape.m_penInfo.widthX, 2);
    }
}

// A station under two devices is one record: read as one, written once and
// then by its index.
TEST_F(TopologyFileTest, SharedStationIsOneRecord)
{
    const QByteArray bytes = Fixture("shared");
    const TopologyList list = ReadWhole(bytes);
    const auto &nodes = list[0]->m_components;
    ASSERT_EQ(nodes.size(), 2u);
    ASSERT_EQ(nodes[0]->m_stations.size(), 1u);
    ASSERT_EQ(nodes[1]->m_stations.size(), 2u);
    EXPECT_EQ(nodes[0]->m_stations[0].get(), nodes[1]->m_stations[0].get());
    EXPECT_NE(nodes[1]->m_stations[0].get(), nodes[1]->m_stations[1].get());
    EXPECT_EQ(TopologyBytes(list), bytes);
    EXPECT_EQ(bytes.count("Station 1"), 1);
}

// Moving a node changes its two position numbers in the file and nothing
// else.
TEST_F(TopologyFileTest, MovedNodeChangesOnlyItsPosition)
{
    const QByteArray before = Fixture("two");
    TopologyList list = ReadWhole(before);
    list[1]->m_components[0]->m_nX = 0x01020304;
    list[1]->m_components[0]->m_nY = 0x05060708;
    const QByteArray after = TopologyBytes(list);
    ASSERT_EQ(after.size(), before.size());
    QList<int> changed;
    for (int i = 0; i < before.size(); ++i) {
        if (before[i] != after[i])
            changed << i;
    }
    const int at = after.indexOf(Hex("0403020108070605"));
    ASSERT_GT(at, 0);
    for (int i : changed)
        EXPECT_TRUE(i >= at && i < at + 8) << "byte " << i << " changed";
    EXPECT_EQ(changed.size(), 8);
}

// Records made by the program: an empty list is 00 00; a default topology
// ends with two empty lists; a node made without a device row carries no
// password.
TEST_F(TopologyFileTest, DefaultRecords)
{
    EXPECT_EQ(TopologyBytes({}), Hex("0000"));
    TopologyList list;
    list.push_back(std::make_unique<CTopView>());
    const QByteArray one = TopologyBytes(list);
    EXPECT_TRUE(one.startsWith(Hex("0100ffff00000800") + "CTopView"));
    EXPECT_TRUE(one.endsWith(Hex("00000000")));
    EXPECT_TRUE(list[0]->m_image.m_strPath.endsWith(QStringLiteral("/images/NorvaleLogo.jpg")));
    list.push_back(std::make_unique<CTopView>());
    EXPECT_EQ(TopologyBytes(list).mid(one.size(), 2), Hex("0180"));

    EXPECT_TRUE(CTopComponent().m_strAccessPassword.isEmpty());
    const CDrawRect line(ShapeBounds{1, 2, 3, 4});
    EXPECT_EQ(line.m_bOutline, 1);
    EXPECT_EQ(line.m_penInfo.style, 6);
    EXPECT_EQ(line.m_brushInfo.color, 0xC0C0C0u);
    EXPECT_EQ(line.m_ptCornerX, 16);
    EXPECT_EQ(line.m_bDotted, 0);
    list[0]->m_shapes.push_back(std::make_unique<CDrawRect>(line));
    const QByteArray withShape = TopologyBytes(list);
    const TopologyList back = ReadWhole(withShape);
    EXPECT_EQ(back[0]->m_shapes[0]->m_rcBounds, line.m_rcBounds);
    EXPECT_EQ(TopologyBytes(back), withShape);
}

// Every prefix of a file is refused with the layer's error, and exactly the
// topologies that lie wholly before the cut are kept.
TEST_F(TopologyFileTest, FileCutAtEveryByteIsRefused)
{
    for (const char *name : {"two", "shared", "shapes"}) {
        const QByteArray bytes = Fixture(name);
        TopologyList whole = ReadWhole(bytes);
        // Where each topology ends: the list of the first k written alone
        // (the count takes two bytes either way).
        QList<int> ends;
        {
            TopologyList firsts;
            for (auto &view : whole) {
                firsts.push_back(std::move(view));
                ends << TopologyBytes(firsts).size();
            }
        }
        for (int size = 0; size < bytes.size(); ++size) {
            const TopologyReadResult result = ReadTopologies(bytes.left(size));
            ASSERT_TRUE(result.error.has_value()) << name << " cut at " << size;
            EXPECT_LE(result.error->Offset(), size);
            const auto kept = size_t(std::count_if(ends.begin(), ends.end(), [&](int end) { return end <= size; }));
            EXPECT_EQ(result.topologies.size(), kept) << name << " cut at " << size;
        }
    }
}

// Hostile files: each refused with the layer's error at the byte named.
TEST_F(TopologyFileTest, HostileFilesAreRefused)
{
    const QByteArray one = Fixture("one");
    const QByteArray shared = Fixture("shared");
    // The second device's station list: two entries, the shared station by
    // its index (6), then a new station of the class with index 5.
    const int stationBack = shared.indexOf(Hex("0200" "0600" "0580")) + 2;
    QByteArray unknown = one;
    unknown.replace("CTopView", "CTopVieW");
    QByteArray schema1 = one;
    schema1[4] = 1;
    QByteArray forward = shared;
    forward[stationBack] = 0x30;
    QByteArray otherClass = shared;
    otherClass[stationBack] = 0x04;   // the first device node
    QByteArray hugeCount = Hex("ffffffffffff") + one.mid(2);
    QByteArray hugeInner = one;
    hugeInner.chop(4);
    hugeInner += Hex("fffffeffffff0000");
    QByteArray twiceNode = Fixture("two");
    // The second topology's node refers back to the first topology's first
    // node instead of being a record of its own.
    const int secondNode = twiceNode.lastIndexOf(Hex("0380"));
    twiceNode = twiceNode.left(secondNode) + Hex("0400") + Hex("0000");

    struct Case { const char *name; QByteArray bytes; const char *reason; };
    const Case cases[] = {
        {"unknown class", unknown, "class \"CTopVieW\""},
        {"schema 1", schema1, "schema 1"},
        {"forward reference", forward, "before it was read"},
        {"object of another class", otherClass, "CTopComponent\" where a \"CTopStation"},
        {"count 0xFFFFFFFF", hugeCount, "4294967295 objects"},
        {"inner count 0xFFFFFFFE", hugeInner, "4294967294 objects"},
        {"device node twice", twiceNode, "a second time"},
        {"null object", Hex("01000000"), "empty object"},
    };
    ASSERT_GT(stationBack, 0);
    for (const Case &c : cases) {
        const TopologyReadResult result = ReadTopologies(c.bytes);
        ASSERT_TRUE(result.error.has_value()) << c.name;
        EXPECT_TRUE(result.error->Reason().contains(QString::fromLatin1(c.reason))) << c.name << ": " << result.error->what();
        EXPECT_TRUE(result.error->GetErrorText().contains(QString::number(result.error->Offset()))) << c.name;
    }
}

TEST(TopologyFileName, TopAppendedWhenTheLastElementHasNoDot)
{
    struct Case { const char *chosen; const char *expected; };
    const Case cases[] = {{"/d/net", "/d/net.top"}, {"/d/net.bak", "/d/net.bak"}, {"/d.x/net", "/d.x/net.top"},
                          {"net.", "net."}, {"Topology.top", "Topology.top"}};
    for (const Case &c : cases)
        EXPECT_EQ(TopologyFileName(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.expected)) << c.chosen;
}

TopologyList SampleList(int topologies)
{
    TopologyList list;
    for (int i = 0; i < topologies; ++i) {
        auto view = std::make_unique<CTopView>();
        view->m_nId = i;
        view->m_components.push_back(std::make_unique<CTopComponent>());
        list.push_back(std::move(view));
    }
    return list;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(TopologySave, ShorterListOverALongerFileLeavesExactlyTheNewArchive)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Topology.top"));
    SaveTopologyFile(path, SampleList(3));
    SaveTopologyFile(path, SampleList(1));
    EXPECT_EQ(FileBytes(path), TopologyBytes(SampleList(1)));
    const TopologyReadResult back = LoadTopologyFile(path);
    EXPECT_FALSE(back.error.has_value());
    EXPECT_EQ(back.topologies.size(), 1u);
    // No temporary file stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Topology.top")});
}

// A save that fails leaves the old file as it was.
TEST(TopologySave, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Topology.top"));
    SaveTopologyFile(path, SampleList(1));
    const QByteArray old = FileBytes(path);

    // The folder cannot take files: a path under a regular file, and a
    // read-only file system (which stops root too).
    for (const QString &bad : {path + QStringLiteral("/Topology.top"), QStringLiteral("/proc/Topology.top")})
        EXPECT_THROW(SaveTopologyFile(bad, SampleList(2)), CArchiveException) << bad.toStdString();

    // A full disk: the file size limit lets the temporary file take only a
    // few bytes.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    tiny.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    bool threw = false;
    try {
        SaveTopologyFile(path, SampleList(5));
    } catch (const CArchiveException &) {
        threw = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(threw);
    EXPECT_EQ(FileBytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Topology.top")});

    const TopologyReadResult missing = LoadTopologyFile(dir.filePath(QStringLiteral("none.top")));
    ASSERT_TRUE(missing.error.has_value());
    EXPECT_EQ(missing.error->Offset(), 0);
}

// A canvas is read up to the largest size; a larger or negative one (a file
// made elsewhere, or damaged) refuses the topology before it is drawn.
TEST(TopologyCanvasSize, ReaderRefusesACanvasBeyondTheLargest)
{
    struct Case { int width; int height; bool read; };
    const Case cases[] = {{kMaxCanvasSide, kMaxCanvasSide, true}, {0, 0, true},
                          {kMaxCanvasSide + 1, 600, false}, {800, kMaxCanvasSide + 1, false},
                          {100000000, 100000000, false}, {2147483647, 2147483647, false},
                          {-1, 600, false}};
    for (const Case &c : cases) {
        TopologyList list = SampleList(2);
        list[1]->m_canvas = CTopCanvas{c.height, c.width};
        const TopologyReadResult result = ReadTopologies(TopologyBytes(list));
        EXPECT_EQ(!result.error.has_value(), c.read) << c.width << " x " << c.height;
        if (c.read) {
            ASSERT_EQ(result.topologies.size(), 2u);
            EXPECT_EQ(result.topologies[1]->m_canvas.m_nWidth, c.width);
            EXPECT_EQ(result.topologies[1]->m_canvas.m_nHeight, c.height);
            continue;
        }
        ASSERT_TRUE(result.error.has_value());
        EXPECT_TRUE(result.error->Reason().contains(QStringLiteral("canvas size %1 x %2").arg(c.width).arg(c.height)))
            << result.error->what();
        // The topology before it is kept.
        EXPECT_EQ(result.topologies.size(), 1u);
    }
}

} // namespace
