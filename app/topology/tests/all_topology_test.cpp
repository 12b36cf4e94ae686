/*
 * Checks the topology workspace from the layout up to the user's commands. The layout cases pass
 * device and station rows straight to the builder and compare positions and lines with values
 * worked out by hand. The view cases fill a database, build the tool view over it and drive it by
 * commands, tab changes and mouse events. Building a view already reads the data and can raise a
 * message, so the object that answers message boxes and dialogs is set up before a view that may
 * need it.
 */
#include "app/core/tests/app_test_support.h"
#include "app/topology/all_topology.h"
#include "common/network_helpers.h"
#include "app/topology/mapwright_view.h"
#include "app/topology/node_pictures.h"
#include "app/topology/shape_tools.h"
#include "app/topology/tool_tab_sdi_view.h"
#include "app/topology/topology_dialogs.h"
#include "app/topology/topology_file.h"
#include "db/schema.h"
#include "db/tests/schema_test_support.h"
#include "tests/support/run_ip.h"
#include "platform/ado_database.h"
#include "platform/app_paths.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QColorDialog>
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QSet>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using awtest::RunIp;

namespace {

// A device row as the build reads it.
std::unique_ptr<CTopComponent> Device(const QString &ip, const QString &mac, int type = 1, int active = 1)
{
    auto node = std::make_unique<CTopComponent>();
    node->m_strIp = ip;
    node->m_strMac = mac;
    node->m_nType = type;
    node->m_bActive = active;
    // The model is fixed, so an on-line device made here with type 1 shows "TRV-68301.jpg".
    node->m_strModelName = QStringLiteral("TRV-6830");
    return node;
}

// A station row knows its access point only by address; the builder has to find the device that
// goes with it.
std::shared_ptr<CTopStation> Station(const QString &apIp, const QString &mac)
{
    auto station = std::make_shared<CTopStation>();
    station->m_strApIp = apIp;
    station->m_strMac = mac;
    return station;
}

// The position as one value, so that a single comparison covers both coordinates.
QPoint At(const CTopComponent &n)
{
    return {n.m_nX, n.m_nY};
}

QPoint At(const CTopStation &s)
{
    return {s.m_nX, s.m_nY};
}

// What a drawn line is compared by; the color has red in its low byte, and dotted is 0 or 1.
struct Line
{
    ShapeBounds bounds;
    quint32 color;
    int dotted;
};

// Reads the view's shapes in their stored order, which is also the order the expected lists are
// written in. A shape of another kind is reported as a failure but still listed.
QList<Line> Lines(const CTopView &view)
{
    QList<Line> lines;
    for (const auto &shape : view.m_shapes) {
        EXPECT_EQ(shape->m_nShapeKind, kShapeLine);
        lines.append({shape->m_rcBounds, shape->m_penInfo.color, shape->m_bDotted});
    }
    return lines;
}

void ExpectLines(const QList<Line> &got, const QList<Line> &expected)
{
    // Stops at a different count, because the loop below indexes both lists by the same number.
    ASSERT_EQ(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].bounds, expected[i].bounds) << "line " << i << ": " << got[i].bounds.left << ","
                                                      << got[i].bounds.top << " " << got[i].bounds.right << ","
                                                      << got[i].bounds.bottom;
        EXPECT_EQ(got[i].color, expected[i].color) << "line " << i;
        EXPECT_EQ(got[i].dotted, expected[i].dotted) << "line " << i;
    }
}

// Colors hold blue, green and red from the high byte to the low one, so red is 0x0000FF and blue
// 0xFF0000.
constexpr quint32 kRed = 0x0000FF;
constexpr quint32 kBlue = 0xFF0000;
constexpr quint32 kPlain = 0;   // a new shape's pen

// An empty inventory: the host alone at (30, 50), no lines, a canvas of
// 130 x 150.
TEST(AllTopologyLayout, EmptyInventoryIsTheHostAlone)
{
    // The arguments are the inventory rows, the host's address, the least canvas size and the
    // ruler's width. The canvas comes from the host at (30, 50) with 100 pixels added each way,
    // 130 by 150.
    const auto view = BuildAllTopology({}, QStringLiteral("192.168.1.10"), QSize(0, 0), 16);
    EXPECT_EQ(view->m_nId, 0);
    EXPECT_EQ(view->m_strTitle, QStringLiteral("All"));
    EXPECT_EQ(view->m_strDescription, QStringLiteral("All devices"));
    ASSERT_EQ(view->m_components.size(), 1u);
    const CTopComponent &host = *view->m_components[0];
    EXPECT_EQ(host.m_nKind, kNodeHost);
    EXPECT_EQ(host.m_strIp, QStringLiteral("192.168.1.10"));
    EXPECT_EQ(host.m_strModelName, QStringLiteral("AWD2 HOST PC"));
    EXPECT_EQ(host.m_strDeviceName, QStringLiteral("PC"));
    EXPECT_EQ(At(host), QPoint(30, 50));
    EXPECT_TRUE(view->m_shapes.empty());
    EXPECT_EQ(view->m_canvas.m_nWidth, 130);
    EXPECT_EQ(view->m_canvas.m_nHeight, 150);
    // A larger least size (the canvas never shrinks on a rebuild).
    const auto kept = BuildAllTopology({}, QStringLiteral("192.168.1.10"), QSize(900, 700), 16);
    // The least size wins where it is larger than the layout's 130 by 150.
    EXPECT_EQ(kept->m_canvas.m_nWidth, 900);
    EXPECT_EQ(kept->m_canvas.m_nHeight, 700);
}

// The layout examples, worked out by hand from the constants: origin
// (30, 50), columns of 100 and rows of 80 pixels, columns from 2.0 by 1.1,
// stations 1.5 rows down in the host's network and 1.7 in others, 3.5 rows
// after a network with stations, else 2.0.
TEST(AllTopologyLayout, Examples)
{
    struct Case
    {
        const char *name;
        QStringList devices;                       // addresses, in address order
        QList<std::pair<QString, int>> stations;   // (access point, count)
        // Expected positions without the host, which the layout puts at index 0.
        QList<QPoint> devicesAt;
        // Expected station positions in the order of the rows above, including a station that ends
        // up under no device.
        QList<QPoint> stationsAt;
    };
    // Column 2.0 is x 30 + 200 = 230 and the next, 3.1, is 340; row 1.0 is y 50 + 80 = 130. A
    // station in the host's network is 1.5 rows lower, 130 + 120 = 250. After a network with
    // stations the next one is at row 4.5, y 410, with its stations at 410 + 136 = 546; after one
    // without stations it is at row 3.0, y 290. A station whose access point is not listed stands
    // at (30, 50).
    const Case cases[] = {
        {"two access points without stations", {"192.168.1.20", "192.168.1.21"}, {}, {{230, 130}, {340, 130}}, {}},
        {"an access point with two stations, then another",
         {"192.168.1.20", "192.168.1.21"},
         {{"192.168.1.20", 2}},
         {{230, 130}, {450, 130}},
         {{230, 250}, {340, 250}}},
        {"a second network after one with stations",
         {"192.168.1.20", "192.168.2.7"},
         {{"192.168.1.20", 1}, {"192.168.2.7", 2}},
         {{230, 130}, {230, 410}},
         {{230, 250}, {230, 546}, {340, 546}}},
        {"a second network after one without stations",
         {"192.168.1.20", "192.168.2.7"},
         {},
         {{230, 130}, {230, 290}},
         {}},
        {"a station whose access point is unknown", {"192.168.1.20"}, {{"10.9.9.9", 1}}, {{230, 130}}, {{30, 50}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AllTopologyRows rows;
        // One count runs through devices and stations, so no two rows of a case share a number:
        // two devices end in 01 and 02, and the first station after them in 03.
        int mac = 0;
        for (const QString &ip : c.devices)
            rows.devices.push_back(Device(ip, QStringLiteral("0011223344%1").arg(++mac, 2, 10, QLatin1Char('0'))));
        for (const auto &[ap, count] : c.stations) {
            for (int i = 0; i < count; ++i)
                rows.stations.push_back(Station(ap, QStringLiteral("AA00000000%1").arg(++mac, 2, 10, QLatin1Char('0'))));
        }
        // Shared copies taken before the rows are moved away. A station without a known access
        // point hangs under no node, so this is the only way left to read its position.
        std::vector<std::shared_ptr<CTopStation>> stations = rows.stations;
        const auto view = BuildAllTopology(std::move(rows), QStringLiteral("192.168.1.10"), QSize(0, 0), 16);
        // The host comes on top of the listed devices and holds index 0, hence the + 1 here and
        // below.
        ASSERT_EQ(view->m_components.size(), size_t(c.devices.size()) + 1);
        for (int i = 0; i < c.devicesAt.size(); ++i) {
            EXPECT_EQ(At(*view->m_components[size_t(i) + 1]), c.devicesAt[i]) << i;
            EXPECT_EQ(view->m_components[size_t(i) + 1]->m_nLevel, 1);
        }
        for (int i = 0; i < c.stationsAt.size(); ++i)
            EXPECT_EQ(At(*stations[size_t(i)]), c.stationsAt[i]) << i;
        // Each station hangs under its access point only.
        size_t attached = 0;
        for (const auto &node : view->m_components) {
            for (const auto &station : node->m_stations) {
                EXPECT_EQ(station->m_strApIp, node->m_strIp);
                ++attached;
            }
        }
        size_t known = 0;
        for (const auto &s : stations)
            known += c.devices.contains(s->m_strApIp);
        // The loop has checked that each attached station is under the right address; equal totals
        // add that none was lost on the way.
        EXPECT_EQ(attached, known);
    }
}

// Lines of two networks, with their colours and end points (the ruler's 16
// pixels past the canvas's edge).
TEST(AllTopologyLayout, LinesAndTheirColours)
{
    {
        // Two devices in the host's network and no stations: one bar, a drop for each device, and
        // no trunk.
        AllTopologyRows rows;
        rows.devices.push_back(Device(QStringLiteral("192.168.1.20"), QStringLiteral("001122334401")));
        rows.devices.push_back(Device(QStringLiteral("192.168.1.21"), QStringLiteral("001122334402")));
        const auto view = BuildAllTopology(std::move(rows), QStringLiteral("192.168.1.10"), QSize(0, 0), 16);
        // Canvas 440 x 230: host bar to 456, red drops to the bar.
        EXPECT_EQ(view->m_canvas.m_nWidth, 440);
        EXPECT_EQ(view->m_canvas.m_nHeight, 230);
        // The bar ends at the canvas width plus the ruler, 440 + 16 = 456. A drop hangs at the
        // device's x + 50 and goes from its y + 10 up to the bar: 230 + 50 = 280 and 130 + 10 =
        // 140.
        ExpectLines(Lines(*view), {{{56, 87, 456, 90}, kRed, 0},
                                   {{280, 140, 277, 86}, kRed, 0},
                                   {{390, 140, 387, 86}, kRed, 0}});
    }
    {
        AllTopologyRows rows;
        rows.devices.push_back(Device(QStringLiteral("192.168.1.20"), QStringLiteral("001122334401")));
        rows.devices.push_back(Device(QStringLiteral("192.168.2.7"), QStringLiteral("001122334402")));
        rows.devices.push_back(Device(QStringLiteral("192.168.2.8"), QStringLiteral("001122334403")));
        // The station belongs to the second network. The first has none, so the second starts 2.0
        // rows after it, not 3.5.
        rows.stations.push_back(Station(QStringLiteral("192.168.2.7"), QStringLiteral("AA0000000001")));
        const auto view = BuildAllTopology(std::move(rows), QStringLiteral("192.168.1.10"), QSize(0, 0), 16);
        // Second network at row 3.0 (y 290): devices at x 230 and 340,
        // the station 1.7 rows down (y 426). Canvas 440 x 526.
        EXPECT_EQ(view->m_canvas.m_nWidth, 440);
        EXPECT_EQ(view->m_canvas.m_nHeight, 526);
        // The second network is 160 pixels lower than the first, so its bus is at 87 + 160 = 247
        // and its drops end at 86 + 160 = 246. The trunk runs from the host bar to the canvas
        // height plus the ruler, 526 + 16 = 542. The dotted link goes from the device at 290 + 10
        // to the station at 426 + 20.
        ExpectLines(Lines(*view), {{{56, 87, 456, 90}, kRed, 0},
                                   {{280, 140, 277, 86}, kRed, 0},
                                   {{156, 247, 456, 250}, kBlue, 0},
                                   {{280, 300, 277, 246}, kBlue, 0},
                                   {{390, 300, 387, 246}, kBlue, 0},
                                   {{160, 86, 157, 542}, kPlain, 0},
                                   {{280, 300, 277, 446}, kPlain, 1}});
    }
}

// The choice goes in steps: a single interface is taken as it is, the loopback is dropped from
// several, one that is left is taken, then the /24 networks are compared, and the host name's
// address comes last.
TEST(AllTopologyHost, AddressChoice)
{
    struct Case
    {
        QStringList interfaces;
        QStringList devices;
        // What the host name lookup gives in this case; empty means no answer.
        QString resolved;
        QString expected;
    };
    const Case cases[] = {
        // One interface: its address, whatever it is.
        {{"127.0.0.1"}, {"192.168.1.20"}, "10.1.1.1", "127.0.0.1"},
        // Loopback left out; the one left is taken without a network match.
        {{"127.0.0.1", "10.0.0.5"}, {"192.168.1.20"}, "10.1.1.1", "10.0.0.5"},
        // The first address sharing a /24 with a device.
        {{"127.0.0.1", "10.0.0.5", "192.168.1.10"}, {"192.168.1.20"}, "10.1.1.1", "192.168.1.10"},
        {{"10.0.0.5", "192.168.1.10"}, {"192.168.1.20", "10.0.0.9"}, "", "10.0.0.5"},
        // No match: the host name's address, maybe none.
        {{"10.0.0.5", "192.168.1.10"}, {"172.16.0.2"}, "10.1.1.1", "10.1.1.1"},
        {{"10.0.0.5", "192.168.1.10"}, {}, "", ""},
        {{}, {"172.16.0.2"}, "10.1.1.1", "10.1.1.1"},
    };
    for (const Case &c : cases) {
        // The lookup is passed as a function, so the chooser can leave it uncalled when an
        // interface already fits.
        EXPECT_EQ(ChooseHostAddress(HostCandidateAddresses(c.interfaces), c.devices, [&c] { return c.resolved; }),
                  c.expected)
            << c.interfaces.join(QLatin1Char(' ')).toStdString();
    }
}

// The view over an embedded database in a data folder of its own.
class AllTopologyViewTest : public ::testing::Test
{
protected:
    // Runs before each test, so each starts with an empty inventory and without a topology file.
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        AppPaths::SetProgramFolder(QStringLiteral(AW_DIST_DIR));
        // The views are given no path, so this variable is what leads them to the folder that
        // Path() points into.
        m_home = std::make_unique<apptest::ScopedEnv>("AIRWARDEN_HOME", m_data.path().toUtf8());
        // Made here because SaveUserTopology writes into this folder before a view exists.
        ASSERT_TRUE(QDir().mkpath(m_data.filePath(QStringLiteral("topology"))));
        m_db.Open(CADODatabase::EmbeddedConnectionText());
        ASSERT_TRUE(EnsureEmbeddedSchema(m_db));
        // The tool is a global that outlives a test; one that stopped with the line tool set would
        // otherwise pass it on to the next.
        g_nShapeTool = kToolSelect;
    }

    // A type of 4 makes the row a rogue access point for the pictures; active is 1 or 0 for the
    // on-line state.
    void AddDevice(const QString &ip, const QString &mac, const QString &model, int type, int active)
    {
        m_db.Execute(QStringLiteral("INSERT INTO DeviceTable (IPAddress, MacAddress, ModelName, Type, IsActive) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {ip, mac, model, type, active});
    }
    // The station is tied to its access point by address. Signal and state are the same for each
    // row, since the checks on these stations look at positions and names.
    void AddStation(const QString &apIp, const QString &mac)
    {
        m_db.Execute(QStringLiteral("INSERT INTO TempStationTable (MacAddress, APipAddress, `Signal`, IsActive) "
                                    "VALUES (?, ?, -60, 1)"),
                     {mac, apIp});
    }

    TopologyViewSetup Setup(int userLevel = 0)
    {
        TopologyViewSetup setup;
        // The lambda holds this, so a view made from the setup must go before the fixture does;
        // views local to a test body do.
        setup.database = [this] { return &m_db; };
        setup.localAddresses = [] { return QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("192.168.1.10")}; };
        setup.resolveHostName = [] { return QString(); };
        setup.userLevel = [userLevel] { return userLevel; };
        return setup;
    }

    // The one file that the fixture prepares and that the views load at their start and write when
    // closing is answered with Yes.
    QString Path() const { return m_data.filePath(QStringLiteral("topology/Topology.top")); }

    // A user topology (identifier 3, titled `title`) holding the devices of
    // these MAC addresses.
    void SaveUserTopology(const QString &title, const QStringList &macs)
    {
        TopologyList list;
        // An untitled default topology takes the first place, so the user topology is the second
        // entry; the view fills its first tab from the inventory anyway.
        auto all = std::make_unique<CTopView>();
        list.push_back(std::move(all));
        auto user = std::make_unique<CTopView>();
        user->m_nId = 3;
        user->m_strTitle = title;
        user->m_strDescription = QStringLiteral("Second floor");
        user->m_canvas = CTopCanvas{400, 500};
        int x = 100;
        for (const QString &mac : macs) {
            // The address is the same for each node and differs from the inventory's, so a node
            // can be matched to its device only by MAC address.
            auto node = Device(QStringLiteral("192.168.1.99"), mac, 1, 1);
            // Nodes stand side by side, at x 100, 220 and so on.
            node->m_nX = x;
            node->m_nY = 100;
            x += 120;
            user->m_components.push_back(std::move(node));
        }
        list.push_back(std::move(user));
        SaveTopologyFile(Path(), list);
    }

    // Declared first and so destroyed last: the folder outlives the database and the environment
    // setting that refer to it.
    QTemporaryDir m_data;
    std::unique_ptr<apptest::ScopedEnv> m_home;
    CADODatabase m_db;
};

// The full path that a node's picture should have, under the program folder set in SetUp.
QString Picture(const QString &name)
{
    return AppPaths::ProgramFile(QStringLiteral("images/") + name);
}

// Seeded devices and stations on the first tab; the rebuild at a later
// showing takes in what changed; a user topology follows the pictures.
TEST_F(AllTopologyViewTest, AllTabFromTheInventoryAndItsRebuild)
{
    // The second device has type 4 and is off line, so its picture is "Rogue AP.jpg" and its model
    // plays no part.
    AddDevice(QStringLiteral("192.168.1.20"), QStringLiteral("001122334401"), QStringLiteral("TRV-6830"), 1, 1);
    AddDevice(QStringLiteral("192.168.1.21"), QStringLiteral("001122334402"), QStringLiteral("TRV-4610"), 4, 0);
    AddStation(QStringLiteral("192.168.1.20"), QStringLiteral("AA0000000001"));
    // The first MAC address is in the inventory and the second is not; they lead to the model's
    // picture and the error picture below.
    SaveUserTopology(QStringLiteral("Floor"), {QStringLiteral("001122334401"), QStringLiteral("0011223344FF")});
    apptest::ModalAnswers answers;
    CToolTabSDIView view(nullptr, Setup());
    view.resize(800, 600);
    view.show();
    EXPECT_TRUE(answers.messages.isEmpty());
    ASSERT_EQ(view.Tabs()->count(), 2);
    EXPECT_EQ(view.Tabs()->tabText(0), QStringLiteral("All"));
    EXPECT_EQ(view.Tabs()->tabToolTip(0), QStringLiteral("All devices"));
    CTopView *all = view.Canvas(0)->Topology();
    // The host and two devices; a station is not a component but hangs under its access point.
    ASSERT_EQ(all->m_components.size(), 3u);
    EXPECT_EQ(all->m_components[0]->m_strIp, QStringLiteral("192.168.1.10"));
    // The host's label lists the workstation's addresses but the loopback.
    EXPECT_EQ(view.Canvas(0)->HostAddresses(), QStringList{QStringLiteral("192.168.1.10")});
    EXPECT_EQ(At(*all->m_components[1]), QPoint(230, 130));
    EXPECT_EQ(At(*all->m_components[2]), QPoint(340, 130));
    ASSERT_EQ(all->m_components[1]->m_stations.size(), 1u);
    EXPECT_EQ(all->m_components[1]->m_stations[0]->m_strName, QStringLiteral("Station 1"));
    // Pictures by model and state; a rogue row shows the rogue picture.
    QStringList pictures;
    for (CTopComponentCtrl *ctrl : view.Canvas(0)->NodeWindows())
        pictures << QFileInfo(ctrl->PictureFile()).fileName();
    // Windows come in the order host, first device, its station, second device. The station has no
    // picture file, hence the empty name.
    EXPECT_EQ(pictures, (QStringList{QStringLiteral("PC(SERVER).jpg"), QStringLiteral("TRV-68301.jpg"),
                                     QString(), QStringLiteral("Rogue AP.jpg")}));
    // The user topology: the known device keeps its picture, the one not in
    // the inventory shows the error picture.
    CMapwrightView *floor = view.Canvas(1);
    ASSERT_EQ(floor->NodeWindows().size(), 2);
    EXPECT_EQ(floor->NodeWindows()[0]->PictureFile(), Picture(QStringLiteral("TRV-68301.jpg")));
    EXPECT_EQ(floor->NodeWindows()[1]->PictureFile(), Picture(ErrorPictureName()));

    // The device is deleted and another comes; the next showing rebuilds.
    m_db.Execute(QStringLiteral("DELETE FROM DeviceTable WHERE MacAddress=?"), {QStringLiteral("001122334401")});
    AddDevice(QStringLiteral("192.168.2.5"), QStringLiteral("001122334403"), QStringLiteral("TRV-6830"), 1, 0);
    // The rebuild is started from the user tab, so that the return to the first tab can be seen.
    view.SelectTab(1);
    WindowMessage shown;
    shown.message = WM_VIEW_SHOWN_AGAIN;
    shown.wParam = 1;
    view.OnViewMessage(shown);
    EXPECT_EQ(view.Tabs()->currentIndex(), 0);
    // Fetched again, as the pointer from before the rebuild may no longer be the tab's topology.
    all = view.Canvas(0)->Topology();
    ASSERT_EQ(all->m_components.size(), 3u);
    // The station's access point is deleted, so the first network counts as one without stations
    // and the next is 2.0 rows down: 50 + 3 * 80 = 290, not 410.
    EXPECT_EQ(At(*all->m_components[2]), QPoint(230, 290));
    EXPECT_EQ(floor->NodeWindows()[0]->PictureFile(), Picture(ErrorPictureName()));
    // Taking in the inventory is not a change that the user has to save.
    EXPECT_FALSE(view.IsModified());
    // The canvas never shrinks below what a layout gave.
    EXPECT_GE(view.Canvas(0)->LayoutSize().height(), 390);
}

// The saved file, read by a script of its own from the layout: the "All"
// topology of two networks with its positions, lines and colours.
TEST_F(AllTopologyViewTest, SavedFileHoldsTheLayoutAndLines)
{
    AddDevice(QStringLiteral("192.168.1.20"), QStringLiteral("001122334401"), QStringLiteral("TRV-6830"), 1, 1);
    AddDevice(QStringLiteral("192.168.2.7"), QStringLiteral("001122334402"), QStringLiteral("TRV-6830"), 1, 0);
    AddStation(QStringLiteral("192.168.2.7"), QStringLiteral("AA0000000001"));
    {
        // The file is written and the view gone before the script starts, so only what was saved
        // reaches the check.
        CToolTabSDIView view(nullptr, Setup());
        ASSERT_TRUE(view.SaveTopologies(Path()));
    }
    QProcess python;
    // The script does not use the program's own reader, so an error made the same way in writing
    // and reading would still show.
    python.start(QStringLiteral(AW_SYSTEM_PYTHON3),
                 {QStringLiteral(AW_SOURCE_DIR "/app/topology/tests/read_topology_file.py"), Path()});
    ASSERT_TRUE(python.waitForFinished(30000));
    // The script's error text is shown when it fails; otherwise it prints one JSON array of
    // topologies.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray views = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    ASSERT_EQ(views.size(), 1);
    const QJsonObject all = views[0].toObject();
    EXPECT_EQ(all[QStringLiteral("id")].toInt(), 0);
    EXPECT_EQ(all[QStringLiteral("title")].toString(), QStringLiteral("All"));
    // Second network at row 3.0 (y 290), its station 1.7 rows down (426).
    EXPECT_EQ(all[QStringLiteral("canvas")].toArray(), (QJsonArray{330, 526}));
    // Each node becomes one text: kind, position, address, then the positions of its stations. In
    // the file the host's kind reads 0 and an access point's 2.
    QStringList nodes;
    for (const QJsonValue &n : all[QStringLiteral("nodes")].toArray()) {
        const QJsonObject o = n.toObject();
        QString text = QStringLiteral("%1 %2,%3 %4").arg(o[QStringLiteral("kind")].toInt())
                           .arg(o[QStringLiteral("x")].toInt()).arg(o[QStringLiteral("y")].toInt())
                           .arg(o[QStringLiteral("ip")].toString());
        for (const QJsonValue &st : o[QStringLiteral("stations")].toArray())
            text += QStringLiteral(" station %1,%2").arg(st.toArray()[0].toInt()).arg(st.toArray()[1].toInt());
        nodes << text;
    }
    EXPECT_EQ(nodes, (QStringList{QStringLiteral("0 30,50 192.168.1.10"), QStringLiteral("2 230,130 192.168.1.20"),
                                  QStringLiteral("2 230,290 192.168.2.7 station 230,426")}));
    // Each entry holds left, top, right, bottom, color, the dotted flag and a last number that is
    // the same for the six. The canvas is 230 + 100 = 330 wide, so the bars end at 330 + 16 = 346,
    // and the trunk ends at 526 + 16 = 542.
    const QJsonArray expected{
        QJsonArray{56, 87, 346, 90, 0x0000FF, 0, 3},     // host bar to the canvas's edge and the ruler
        QJsonArray{280, 140, 277, 86, 0x0000FF, 0, 3},   // drop in the host's network
        QJsonArray{156, 247, 346, 250, 0xFF0000, 0, 3},  // bus of the second network
        QJsonArray{280, 300, 277, 246, 0xFF0000, 0, 3},  // its drop
        QJsonArray{160, 86, 157, 542, 0, 0, 3},          // trunk
        QJsonArray{280, 300, 277, 446, 0, 1, 3},         // station link, dotted
    };
    EXPECT_EQ(all[QStringLiteral("lines")].toArray(), expected);
}

// The same inventory on both back ends gives the same "All" topology: the
// statements' spelling (a reserved word quoted) and the order by address.
class AllTopologyBackendTest : public schematest::SchemaDatabaseTest
{
};

TEST_P(AllTopologyBackendTest, LayoutFromTheInventory)
{
    // A back end that was skipped, or a set-up that failed, leaves no database to fill.
    if (IsSkipped() || HasFatalFailure())
        return;
    apptest::EnsureGuiApp();
    AppPaths::SetProgramFolder(QStringLiteral(AW_DIST_DIR));
    // Inserted out of address order; texts compared as texts.
    const char *const rows[][3] = {{"192.168.1.30", "001122334403", "1"},
                                   {"192.168.1.20", "001122334401", "1"},
                                   {"192.168.1.100", "001122334402", "4"}};
    for (const auto &row : rows)
        m_db.Execute(QStringLiteral("INSERT INTO DeviceTable (IPAddress, MacAddress, ModelName, Type, IsActive, "
                                    "DeviceName, Location) VALUES (?, ?, 'TRV-6830', ?, 1, 'Hall AP', 'Hall')"),
                     {QLatin1String(row[0]), QLatin1String(row[1]), QString::fromLatin1(row[2]).toInt()});
    // Fills the columns that AddStation leaves out, so that band, network name and address are
    // checked on their way into the station.
    m_db.Execute(QStringLiteral("INSERT INTO TempStationTable (MacAddress, IpAddress, APipAddress, STBand, `Signal`, "
                                "SSID, IsActive) VALUES ('AA0000000001', '192.168.1.77', '192.168.1.20', '802.11g', "
                                "-61, 'Lab', 1)"));
    // Collects a statement's error as a message, so a spelling that one back end refuses shows up
    // here with its text.
    apptest::ModalAnswers answers;
    TopologyViewSetup setup;
    setup.database = [this] { return &m_db; };
    setup.localAddresses = [] { return QStringList{QStringLiteral("192.168.1.10")}; };
    CToolTabSDIView view(nullptr, setup);
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join(QLatin1Char('\n')).toStdString();
    const CTopView *all = view.Canvas(0)->Topology();
    QStringList nodes;
    for (const auto &node : all->m_components)
        nodes << QStringLiteral("%1 %2,%3 %4 %5").arg(node->m_strIp).arg(node->m_nX).arg(node->m_nY)
                     .arg(node->m_nType).arg(node->m_strLocation);
    // "192.168.1.100" sorts before "192.168.1.20" as a text; the station
    // takes the second column, so the next device starts at 4.2.
    EXPECT_EQ(nodes, (QStringList{QStringLiteral("192.168.1.10 30,50 0 local"),
                                  QStringLiteral("192.168.1.100 230,130 4 Hall"),
                                  QStringLiteral("192.168.1.20 340,130 1 Hall"),
                                  QStringLiteral("192.168.1.30 450,130 1 Hall")}));
    ASSERT_EQ(all->m_components[2]->m_stations.size(), 1u);
    const CTopStation &station = *all->m_components[2]->m_stations[0];
    EXPECT_EQ(QPoint(station.m_nX, station.m_nY), QPoint(340, 250));
    EXPECT_EQ(station.m_nSignal, -61);
    EXPECT_EQ(station.m_strSsid, QStringLiteral("Lab"));
    EXPECT_EQ(station.m_strBand, QStringLiteral("802.11g"));
    EXPECT_EQ(station.m_strIp, QStringLiteral("192.168.1.77"));
    EXPECT_EQ(station.m_strName, QStringLiteral("Station 1"));
}

// Runs the test once for each back end, with the back end's name in the test's own.
INSTANTIATE_TEST_SUITE_P(Backends, AllTopologyBackendTest,
                         ::testing::Values(schematest::Backend::Embedded, schematest::Backend::MariaDb),
                         schematest::BackendName);

// The workspace with the "All" tab and a user topology, saved for people to
// look at; the lines checked at a few pixels.
TEST_F(AllTopologyViewTest, Screenshots)
{
    // The two stations of the first access point take x 230 and 340, so the second access point
    // goes to 450 and the canvas becomes 550 wide. With stations in the first network, the second
    // one is at row 4.5.
    AddDevice(QStringLiteral("192.168.1.20"), QStringLiteral("001122334401"), QStringLiteral("TRV-6830"), 1, 1);
    AddDevice(QStringLiteral("192.168.1.21"), QStringLiteral("001122334402"), QStringLiteral("TRV-4610"), 4, 1);
    AddDevice(QStringLiteral("192.168.2.7"), QStringLiteral("001122334403"), QStringLiteral("TRV-6830"), 1, 0);
    AddStation(QStringLiteral("192.168.1.20"), QStringLiteral("AA0000000001"));
    AddStation(QStringLiteral("192.168.1.20"), QStringLiteral("AA0000000002"));
    AddStation(QStringLiteral("192.168.2.7"), QStringLiteral("AA0000000003"));
    SaveUserTopology(QStringLiteral("Floor"), {QStringLiteral("001122334401"), QStringLiteral("0011223344FF")});
    TopologyViewSetup setup = Setup();
    setup.localAddresses = [] {
        return QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("10.0.0.5"), QStringLiteral("192.168.1.10")};
    };
    CToolTabSDIView view(nullptr, setup);
    view.resize(900, 760);
    view.show();
    const QString folder = apptest::OutputFolder() + QStringLiteral("/topology");
    QDir().mkpath(folder);
    const QImage all = view.grab().toImage();
    EXPECT_TRUE(all.save(folder + QStringLiteral("/all_topology.png")));
    // Canvas points in the view: the strip above, the ruler's 16 pixels.
    CMapwrightView *canvas = view.Canvas(0);
    // LogicalToClient gives the canvas origin within the viewport, and mapTo carries it into the
    // view whose picture was taken.
    const QPoint origin = canvas->viewport()->mapTo(&view, canvas->LogicalToClient({0, 0}));
    // The host bar runs from (56, 87) to the right edge at y 87..90: red
    // half-way; the second network (row 4.5, y 410) has its bus blue at
    // y 367..370.
    auto colorAt = [&](int x, int y) { return all.pixelColor(origin + QPoint(x, y)); };
    // One hit is enough in a band that reaches one pixel past the bar on each side, so a small
    // shift in drawing does not fail the test. At x 500 both bars are still short of their end at
    // 550 + 16 = 566.
    bool red = false, blue = false;
    for (int y = 86; y <= 91; ++y)
        red = red || colorAt(500, y) == QColor(255, 0, 0);
    for (int y = 366; y <= 371; ++y)
        blue = blue || colorAt(500, y) == QColor(0, 0, 255);
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
    view.SelectTab(1);
    EXPECT_TRUE(view.grab().toImage().save(folder + QStringLiteral("/user_topology.png")));
}

// The host address from the workstation's real interfaces: a pair of
// virtual Ethernet interfaces (10.0.0.5/24 and 192.168.1.10/24) in a network
// namespace of the test's own, made by running this test program again
// under `unshare -n`.
constexpr char kOwnNamespaceVariable[] = "AW_TOPOLOGY_OWN_NETNS";

TEST_F(AllTopologyViewTest, HostAddressFromTwoInterfaces)
{
    // The variable is set only for the inner run, which must not start a further one.
    if (qEnvironmentVariableIsSet(kOwnNamespaceVariable))
        GTEST_SKIP() << "the outer run";
    QProcess inner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kOwnNamespaceVariable), QStringLiteral("1"));
    inner.setProcessEnvironment(env);
    // The complaints of unshare go to its error output; merged, they are in the text searched
    // below.
    inner.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same program again, limited by the filter to the one test that sets up
    // interfaces.
    inner.start(QStringLiteral("unshare"),
                {QStringLiteral("-n"), QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=AllTopologyViewTest.HostAddressInOwnNamespace")});
    ASSERT_TRUE(inner.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(inner.readAll());
    // Where the user may not make a network namespace, unshare ends with a message that holds
    // "unshare:", and the test is skipped. Another failure of the inner run still counts.
    if (inner.exitCode() != 0 && output.contains(QStringLiteral("unshare:")))
        GTEST_SKIP() << "no network namespace for this user: " << output.toStdString();
    EXPECT_EQ(inner.exitCode(), 0) << output.toStdString();
    // A skipped inner test also ends with exit code 0, so the line about one passed test is what
    // shows that the check really ran.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST_F(AllTopologyViewTest, HostAddressInOwnNamespace)
{
    // Skipped in a normal run, where the commands below would be aimed at the machine's own
    // interfaces.
    if (!qEnvironmentVariableIsSet(kOwnNamespaceVariable))
        GTEST_SKIP() << "runs in a namespace of its own, started by HostAddressFromTwoInterfaces";
    // A new network namespace has its own loopback, which starts down.
    ASSERT_EQ(RunIp({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")}), 0);
    // A veth pair gives two connected interfaces with one command and needs no hardware.
    ASSERT_EQ(RunIp({QStringLiteral("link"), QStringLiteral("add"), QStringLiteral("awt0"), QStringLiteral("type"),
                     QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"), QStringLiteral("awt1")}),
              0);
    // Each end gets an address in a different /24 network and is then brought up.
    for (const auto &[device, address] : {std::pair{"awt0", "10.0.0.5/24"}, std::pair{"awt1", "192.168.1.10/24"}}) {
        ASSERT_EQ(RunIp({QStringLiteral("addr"), QStringLiteral("add"), QLatin1String(address), QStringLiteral("dev"),
                         QLatin1String(device)}),
                  0);
        ASSERT_EQ(RunIp({QStringLiteral("link"), QStringLiteral("set"), QLatin1String(device), QStringLiteral("up")}), 0);
    }
    QStringList interfaces;
    GetLocalAddresses(&interfaces);
    // The loopback and the two ends of the pair. They are compared as a set because the order of
    // the two ends is left open; only the loopback's first place is fixed.
    ASSERT_EQ(interfaces.size(), 3);
    EXPECT_EQ(interfaces.first(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(QSet<QString>(interfaces.begin(), interfaces.end()),
              (QSet<QString>{QStringLiteral("127.0.0.1"), QStringLiteral("10.0.0.5"), QStringLiteral("192.168.1.10")}));
    TopologyViewSetup setup = Setup();
    setup.localAddresses = {};   // the system's own
    // Devices in both networks: the first interface in the system's order.
    struct Case { QStringList devices; QString host; };
    // With a device in just one network, the interface there is the host. With devices in both,
    // the expected value is the first address after the loopback, taken from the list read above.
    const Case cases[] = {{{QStringLiteral("192.168.1.20")}, QStringLiteral("192.168.1.10")},
                          {{QStringLiteral("10.0.0.9")}, QStringLiteral("10.0.0.5")},
                          {{QStringLiteral("10.0.0.9"), QStringLiteral("192.168.1.20")}, interfaces[1]}};
    for (const Case &c : cases) {
        // The three cases share one database, so the devices of the case before have to go.
        m_db.Execute(QStringLiteral("DELETE FROM DeviceTable"));
        int mac = 0;
        for (const QString &device : c.devices)
            AddDevice(device, QStringLiteral("00112233440%1").arg(++mac), QStringLiteral("TRV-6830"), 1, 1);
        // A new view for each case, since building it is what chooses the host address.
        CToolTabSDIView view(nullptr, setup);
        EXPECT_EQ(view.Canvas(0)->Topology()->m_components[0]->m_strIp, c.host) << c.devices.join(' ').toStdString();
    }
}

// The background, ruler and properties commands on a user topology, each
// with its effect and the modified flag; Cancel changes nothing.
TEST_F(AllTopologyViewTest, BackgroundRulerAndProperties)
{
    apptest::ModalAnswers answers;
    CToolTabSDIView view(nullptr, Setup());
    view.resize(900, 700);
    view.show();
    // The new topology gets a tab of its own and is the current one from here on.
    view.RunCommand(TopologyCmd::NewTopology);
    CMapwrightView *canvas = view.CurrentCanvas();
    CTopView *topology = canvas->Topology();
    // The size is read from the picture itself, so no number here depends on the logo. A picture
    // that cannot be loaded has an empty size and stops the test before that size is compared.
    const QSize logo = QImage(DefaultTopologyPicture()).size();
    ASSERT_FALSE(logo.isEmpty());
    EXPECT_EQ(QSize(topology->m_canvas.m_nWidth, topology->m_canvas.m_nHeight), logo);

    // Larger than the logo in both directions, so that growing to this picture and shrinking back
    // to the logo can each be seen.
    QImage big(logo.width() + 300, logo.height() + 200, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    const QString bigPath = m_data.filePath(QStringLiteral("hall.bmp"));
    ASSERT_TRUE(big.save(bigPath, "BMP"));
    // Plays the user, by type of dialog: it picks the file, or fills in title and description, and
    // accepts. Another dialog is cancelled.
    answers.onDialog = [&bigPath](QDialog *dialog) {
        if (auto *files = qobject_cast<CBackgroundFileDlg *>(dialog)) {
            files->SelectFile(bigPath);
            return int(QDialog::Accepted);
        }
        if (qobject_cast<CTopViewInfoDlg *>(dialog)) {
            // The first line edit takes the title and the second the description; the tab's text
            // and tool tip below depend on that order.
            const QList<QLineEdit *> edits = dialog->findChildren<QLineEdit *>();
            edits.value(0)->setText(QStringLiteral("Lobby"));
            edits.value(1)->setText(QStringLiteral("Ground floor"));
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    // Cleared before each command, so the flag checked afterwards can come only from that command.
    view.SetModified(false);
    view.RunCommand(TopologyCmd::LoadBackground);
    EXPECT_TRUE(view.IsModified());
    EXPECT_EQ(topology->m_image.m_strPath, bigPath);
    EXPECT_EQ(topology->m_image.m_nFit, 0);
    EXPECT_EQ(QSize(topology->m_canvas.m_nWidth, topology->m_canvas.m_nHeight), big.size());
    // Back to the logo: the canvas shrinks to it.
    view.SetModified(false);
    view.RunCommand(TopologyCmd::RemoveBackground);
    EXPECT_TRUE(view.IsModified());
    EXPECT_EQ(topology->m_image.m_strPath, DefaultTopologyPicture());
    EXPECT_EQ(QSize(topology->m_canvas.m_nWidth, topology->m_canvas.m_nHeight), logo);

    view.SetModified(false);
    view.RunCommand(TopologyCmd::Ruler);
    EXPECT_EQ(topology->m_bShowRuler, 0);
    // With the ruler hidden, the canvas no longer keeps room for it.
    EXPECT_EQ(canvas->Offset(), 0);
    EXPECT_TRUE(view.IsModified());

    view.SetModified(false);
    view.RunCommand(TopologyCmd::Properties);
    EXPECT_EQ(topology->m_strTitle, QStringLiteral("Lobby"));
    EXPECT_EQ(view.Tabs()->tabText(1), QStringLiteral("Lobby"));
    EXPECT_EQ(view.Tabs()->tabToolTip(1), QStringLiteral("Ground floor"));
    EXPECT_TRUE(view.IsModified());

    // Cancelled dialogs change nothing.
    answers.onDialog = {};
    view.SetModified(false);
    // With no handler set, each dialog ends as cancelled. Topology Size is included here; its
    // accepted case is checked in another test.
    for (int command : {TopologyCmd::LoadBackground, TopologyCmd::Properties, TopologyCmd::TopologySize})
        view.RunCommand(command);
    EXPECT_FALSE(view.IsModified());
    EXPECT_EQ(topology->m_strTitle, QStringLiteral("Lobby"));
    EXPECT_EQ(topology->m_image.m_strPath, DefaultTopologyPicture());
}

// A statement that fails shows its error and keeps what was read.
TEST_F(AllTopologyViewTest, FailedStatementShowsItsErrorAndKeepsTheDevices)
{
    // The device statement still has its table and the station statement does not, so only the
    // second fails.
    AddDevice(QStringLiteral("192.168.1.20"), QStringLiteral("001122334401"), QStringLiteral("TRV-6830"), 1, 1);
    m_db.Execute(QStringLiteral("DROP TABLE TempStationTable"));
    apptest::ModalAnswers answers;
    CToolTabSDIView view(nullptr, Setup());
    // The failure is told exactly once. The text must name the table, but in upper or lower case,
    // as the database may report it in a spelling of its own.
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages[0].contains(QStringLiteral("tempstationtable"), Qt::CaseInsensitive))
        << answers.messages[0].toStdString();
    // The host and the device that was read before the failure.
    EXPECT_EQ(view.Canvas(0)->Topology()->m_components.size(), 2u);
}

// A user topology titled "All" is a user topology: it has its own tab and
// the inventory's topology stays on the first.
TEST_F(AllTopologyViewTest, UserTopologyTitledAllKeepsItsOwnTab)
{
    AddDevice(QStringLiteral("192.168.1.20"), QStringLiteral("001122334401"), QStringLiteral("TRV-6830"), 1, 1);
    // The same title as the inventory's topology but identifier 3, so a match by title would mix
    // up the two.
    SaveUserTopology(QStringLiteral("All"), {QStringLiteral("001122334401")});
    CToolTabSDIView view(nullptr, Setup());
    ASSERT_EQ(view.Tabs()->count(), 2);
    EXPECT_EQ(view.Canvas(0)->Topology()->m_nId, 0);
    EXPECT_EQ(view.Canvas(0)->Topology()->m_components.size(), 2u);
    EXPECT_EQ(view.Canvas(1)->Topology()->m_nId, 3);
    EXPECT_EQ(view.Tabs()->tabToolTip(1), QStringLiteral("Second floor"));
    // The title does not decide about editing either: the topology with identifier 3 can be
    // edited, the one with 0 cannot.
    EXPECT_TRUE(view.Canvas(1)->IsEditable());
    EXPECT_FALSE(view.Canvas(0)->IsEditable());
}

// No file: one "All" tab whose close button does nothing; navigation and
// closing against deleting.
TEST_F(AllTopologyViewTest, TabsNavigationCloseAndDelete)
{
    // The data folder is new and holds no topology file, so the view starts with the inventory's
    // topology alone.
    CToolTabSDIView view(nullptr, Setup());
    ASSERT_EQ(view.Tabs()->count(), 1);
    QStringList tips;
    for (int i = 0; i < 5; ++i)
        tips << view.NavigationButton(i)->toolTip();
    EXPECT_EQ(tips, (QStringList{QStringLiteral("First"), QStringLiteral("Prev"), QStringLiteral("Next"),
                                 QStringLiteral("Last"), QStringLiteral("Close")}));
    EXPECT_TRUE(view.Tabs()->isMovable());
    // Button 4 is Close, and the only tab is "All", so the click must leave it there.
    view.NavigationButton(4)->click();
    EXPECT_EQ(view.Tabs()->count(), 1);

    // Each new topology gets the next number in its title; the third one also has identifier 3.
    for (int i = 0; i < 3; ++i)
        view.RunCommand(TopologyCmd::NewTopology);
    ASSERT_EQ(view.Tabs()->count(), 4);
    EXPECT_EQ(view.Tabs()->tabText(1), QStringLiteral("New Topology1"));
    EXPECT_EQ(view.Tabs()->tabText(3), QStringLiteral("New Topology3"));
    EXPECT_EQ(view.Canvas(3)->Topology()->m_nId, 3);
    EXPECT_EQ(view.Canvas(3)->Topology()->m_image.m_strPath, Picture(QStringLiteral("NorvaleLogo.jpg")));
    EXPECT_TRUE(view.IsModified());
    // A button to click and the tab that must be current after it.
    struct Step { int button; int tab; };
    // First goes to 0; Prev at the first tab stays there; Next twice leads to 2; Last goes to 3;
    // Next at the last tab stays there; Prev leads to 2. The ends do not wrap round.
    const Step steps[] = {{0, 0}, {1, 0}, {2, 1}, {2, 2}, {3, 3}, {2, 3}, {1, 2}};
    for (const Step &s : steps) {
        view.NavigationButton(s.button)->click();
        EXPECT_EQ(view.Tabs()->currentIndex(), s.tab) << s.button;
        EXPECT_EQ(view.CurrentCanvas(), view.Canvas(s.tab));
    }
    // Close keeps the topology, delete removes it; the file has the three
    // left after the save.
    CTopView *closed = view.CurrentTopology();
    // Tab 2, "New Topology2", is closed but its topology stays in the list, so there are 3 tabs
    // for 4 topologies.
    view.NavigationButton(4)->click();
    EXPECT_EQ(view.Tabs()->count(), 3);
    EXPECT_EQ(view.Topologies().size(), 4u);
    EXPECT_NE(view.CurrentTopology(), closed);
    view.SelectTab(1);
    // Tab 1 is "New Topology1"; deleting it takes away both the tab and the topology.
    view.RunCommand(TopologyCmd::DelTopology);
    EXPECT_EQ(view.Tabs()->count(), 2);
    EXPECT_EQ(view.Topologies().size(), 3u);
    // The "All" tab is neither closed nor deleted, even when moved.
    view.Tabs()->moveTab(0, 1);
    // The "All" tab is now at index 1, so a rule that protects only the first place would let it
    // be closed here.
    view.SelectTab(1);
    EXPECT_EQ(view.CurrentTopology()->m_nId, 0);
    EXPECT_FALSE(view.CloseCurrentTab());
    view.RunCommand(TopologyCmd::DelTopology);
    EXPECT_EQ(view.Tabs()->count(), 2);
    // A name without extension gets ".top".
    ASSERT_TRUE(view.SaveTopologies(m_data.filePath(QStringLiteral("saved"))));
    const TopologyReadResult back = LoadTopologyFile(m_data.filePath(QStringLiteral("saved.top")));
    ASSERT_FALSE(back.error);
    QStringList titles;
    for (const auto &t : back.topologies)
        titles << t->m_strTitle;
    // The file follows the list, not the tabs: the closed "New Topology2" is in it, and "All" is
    // first although its tab was moved.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("All"), QStringLiteral("New Topology2"), QStringLiteral("New Topology3")}));
}

// A file that cannot be read whole: what was read is shown, the file is
// moved aside under a name the message tells, and a save writes a new one.
TEST_F(AllTopologyViewTest, UnreadableFileIsKeptAside)
{
    SaveUserTopology(QStringLiteral("Floor"), {QStringLiteral("001122334401")});
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    // Cut inside the second topology.
    const QByteArray cut = whole.left(whole.size() - 20);
    // Written over in place with the shortened content, as a write that broke off would leave it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(cut);
    file.close();
    apptest::ModalAnswers answers;
    // Answers the question at closing, which leads to the save.
    answers.answer = QMessageBox::Yes;
    {
        CToolTabSDIView view(nullptr, Setup());
        ASSERT_EQ(answers.messages.size(), 1);
        const QString aside = Path() + QStringLiteral(".unreadable");
        EXPECT_TRUE(answers.messages[0].contains(aside)) << answers.messages[0].toStdString();
        // The old path is free now, so the later save cannot overwrite what could not be read.
        EXPECT_FALSE(QFile::exists(Path()));
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), cut);
        EXPECT_EQ(view.Tabs()->count(), 1);   // the "All" topology was read whole
        // After such a load, closing asks and saves although the user changed nothing; that
        // question is the second message.
        EXPECT_TRUE(view.QueryFrameClose());
    }
    EXPECT_EQ(answers.messages.size(), 2);
    EXPECT_FALSE(LoadTopologyFile(Path()).error);
    // A second unreadable file does not replace the first one kept.
    QFile again(Path());
    ASSERT_TRUE(again.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The length is given because the text holds zero bytes, at which a plain string would end.
    again.write("\x01\x00\x00\x00", 4);
    again.close();
    CToolTabSDIView view(nullptr, Setup());
    // The name ".unreadable" is taken by the first file, so the next one gets a number added.
    EXPECT_TRUE(QFile::exists(Path() + QStringLiteral(".unreadable-2")));
}

// Changes made, then the frame shows another view and closes: asked, saved.
TEST_F(AllTopologyViewTest, ChangesAreAskedForWhileAnotherViewIsShown)
{
    apptest::ModalAnswers answers;
    answers.answer = QMessageBox::Yes;
    bool shown = true;
    TopologyViewSetup setup = Setup();
    // The view asks this function whether it is shown; the variable lets the test change the
    // answer after the view is built.
    setup.isShown = [&shown] { return shown; };
    {
        CToolTabSDIView view(nullptr, setup);
        view.RunCommand(TopologyCmd::NewTopology);
        // Hidden only after the change was made; the question at closing must come all the same.
        shown = false;
        EXPECT_TRUE(view.QueryFrameClose());
    }
    EXPECT_EQ(answers.messages, QStringList{QStringLiteral("Save changes to Topology.top?")});
    const TopologyReadResult back = LoadTopologyFile(Path());
    ASSERT_EQ(back.topologies.size(), 2u);
    EXPECT_EQ(back.topologies[1]->m_strTitle, QStringLiteral("New Topology1"));
}

// The menu: its items, their states and texts; none for a guest.
TEST_F(AllTopologyViewTest, TopologyMenu)
{
    AddDevice(QStringLiteral("192.168.1.20"), QStringLiteral("001122334401"), QStringLiteral("TRV-6830"), 1, 1);
    AddStation(QStringLiteral("192.168.1.20"), QStringLiteral("AA0000000001"));
    // Level 2 gets no menu at all, rather than one with its items off.
    CToolTabSDIView guest(nullptr, Setup(2));
    EXPECT_EQ(guest.CreateTopologyMenu(), nullptr);

    CToolTabSDIView view(nullptr, Setup(1));
    // Builds a new menu for each call, so that it shows the states of that moment; the caller owns
    // it, and the pointer deletes it. Each item becomes its text with its states, for example
    // "Grid (on)", and a separator becomes "-".
    auto items = [&view] {
        std::unique_ptr<QMenu> menu(view.CreateTopologyMenu());
        QStringList list;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                list << QStringLiteral("-");
            else
                list << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"))
                            + (a->isChecked() ? QStringLiteral(" (on)") : QString());
        }
        return list.join(QLatin1Char('|'));
    };
    // On the "All" tab lines cannot be inserted and the topology cannot be deleted, but
    // background, ruler, grid and size are open to the user.
    EXPECT_EQ(items(), QStringLiteral("Load Background|Remove Background|-|Ruler (on)|Grid (on)|Topology Size|-|"
                                      "Insert Line (off)|Delete Line (off)|Line Color (off)|Line Width (off)|"
                                      "Hide Line|Hide Station|-|New Topology|Del Topology (off)|Properties"));
    // Both switches are made on the "All" tab, before the new topology's tab takes over.
    view.RunCommand(TopologyCmd::ShowStation);
    view.RunCommand(TopologyCmd::Grid);
    view.RunCommand(TopologyCmd::NewTopology);
    view.RunCommand(TopologyCmd::InsertLine);
    EXPECT_EQ(g_nShapeTool, int(kToolLine));
    // The new tab still has its grid on, so the switch made before did not reach it. Insert Line
    // is checked because the line tool is set.
    EXPECT_EQ(items(), QStringLiteral("Load Background|Remove Background|-|Ruler (on)|Grid (on)|Topology Size|-|"
                                      "Insert Line (on)|Delete Line (off)|Line Color (off)|Line Width (off)|"
                                      "Hide Line (off)|Hide Station (off)|-|New Topology|Del Topology|Properties"));
    view.SelectTab(0);
    // Back on the first tab, its switches are as they were left. The bar after "Grid" makes the
    // text match only without " (on)".
    EXPECT_TRUE(items().contains(QStringLiteral("Grid|")));
    EXPECT_TRUE(items().contains(QStringLiteral("Show Station|")));
    // Put back by hand, since the tool is global and no mouse release ends it here.
    g_nShapeTool = kToolSelect;
}

// Copying nodes from the "All" tab, deleting one, the line commands and the
// canvas size's least values; each with its modified flag.
TEST_F(AllTopologyViewTest, CommandsAndTheModifiedFlag)
{
    for (int i = 1; i <= 3; ++i)
        AddDevice(QStringLiteral("192.168.1.2%1").arg(i), QStringLiteral("00112233440%1").arg(i),
                  QStringLiteral("TRV-6830"), 1, 1);
    AddStation(QStringLiteral("192.168.1.21"), QStringLiteral("AA0000000001"));
    apptest::ModalAnswers answers;
    CToolTabSDIView view(nullptr, Setup());
    view.resize(900, 700);
    view.show();
    view.RunCommand(TopologyCmd::NewTopology);
    // Adding the topology was a change; the save starts the commands below from a workspace that
    // is stored.
    ASSERT_TRUE(view.SaveTopologies(Path()));
    CTopView *target = view.Canvas(1)->Topology();

    // The first device alone, then all three: the first is there already.
    view.SelectTab(0);
    CMapwrightView *all = view.Canvas(0);
    // Sends a press to a node's window, since the copy works on the selection that presses make.
    // The point (50, 30) is in the window's own coordinates.
    auto press = [](CTopComponentCtrl *ctrl, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(50, 30), ctrl->mapToGlobal(QPointF(50, 30)),
                          Qt::LeftButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(ctrl, &event);
    };
    press(all->NodeWindows()[1], Qt::NoModifier);
    // Nodes of the "All" tab can be copied, but components can be neither inserted nor deleted
    // there. The empty text in the list is the separator.
    std::unique_ptr<QMenu> nodeMenu(view.CreateNodeMenu(all->NodeWindows()[1]));
    QStringList texts;
    for (QAction *a : nodeMenu->actions())
        texts << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("More Information......"), QStringLiteral("Insert Component (off)"),
                                  QStringLiteral("Delete Component (off)"), QString(),
                                  QStringLiteral("Copy Component To")}));
    // The number added to CopyComponentFirst is the index of the target tab.
    view.RunCommand(TopologyCmd::CopyComponentFirst + 1);
    EXPECT_TRUE(view.IsModified());
    ASSERT_EQ(target->m_components.size(), 1u);
    // The device has a station on the "All" tab, but the copy leaves it behind.
    EXPECT_TRUE(target->m_components[0]->m_stations.empty());
    // Windows: host, first device, its station, second and third device.
    // The second is copied, the first is there already: the copy stops.
    press(all->NodeWindows()[3], Qt::NoModifier);
    // Shift adds to the selection, which then holds the second, the first and the third device;
    // the copy goes through it in that order.
    press(all->NodeWindows()[1], Qt::ShiftModifier);
    press(all->NodeWindows()[4], Qt::ShiftModifier);
    ASSERT_EQ(all->SelectedNodes().size(), 3);
    view.SetModified(false);
    view.RunCommand(TopologyCmd::CopyComponentFirst + 1);
    EXPECT_EQ(answers.messages, QStringList{QStringLiteral("The device has been exist!")});
    // One device from the first copy and the second device, copied before the stop. The third came
    // after it and is not there.
    ASSERT_EQ(target->m_components.size(), 2u);
    EXPECT_EQ(target->m_components[1]->m_strMac, QStringLiteral("001122334402"));
    EXPECT_EQ(view.Canvas(1)->NodeWindows().size(), 2);
    // Set although the copy stopped, as one device did get in.
    EXPECT_TRUE(view.IsModified());
    // Copying onto the tab itself does nothing.
    view.RunCommand(TopologyCmd::CopyComponentFirst + 0);
    EXPECT_EQ(target->m_components.size(), 2u);

    // Delete Component marks the workspace changed, so closing asks.
    ASSERT_TRUE(view.SaveTopologies(Path()));
    view.SelectTab(1);
    CMapwrightView *user = view.Canvas(1);
    ASSERT_EQ(user->NodeWindows().size(), 2);
    // Set by hand, as no press on the node comes before the command.
    view.SetCurrentComponent(user->NodeWindows()[0]->Node());
    view.RunCommand(TopologyCmd::DeleteComponent);
    ASSERT_EQ(target->m_components.size(), 1u);
    EXPECT_EQ(target->m_components[0]->m_strMac, QStringLiteral("001122334402"));
    EXPECT_EQ(user->NodeWindows().size(), 1);
    EXPECT_TRUE(view.IsModified());
    // Cleared so that the list below holds only the question from closing.
    answers.messages.clear();
    answers.answer = QMessageBox::Yes;
    EXPECT_TRUE(view.QueryFrameClose());
    EXPECT_EQ(answers.messages, QStringList{QStringLiteral("Save changes to Topology.top?")});
    // Read back from the file: the Yes at closing has saved the topology as it was after the
    // deletion.
    EXPECT_EQ(LoadTopologyFile(Path()).topologies[1]->m_components.size(), 1u);

    // Line colour and width over the selected lines; Cancel changes nothing.
    auto line = std::make_unique<CDrawRect>(ShapeBounds{10, 10, 200, 10});
    line->m_nShapeKind = kShapeLine;
    // The canvas takes over the line; the returned pointer may be used only while the line is in
    // the topology.
    CDrawRect *drawn = user->AddShape(std::move(line));
    user->SelectShape(drawn, false);
    // Each type of dialog gets its own value, and both are accepted, so one handler does for the
    // two commands.
    answers.onDialog = [](QDialog *dialog) {
        if (auto *colors = qobject_cast<QColorDialog *>(dialog))
            colors->setCurrentColor(QColor(0x11, 0x22, 0x33));
        if (auto *sheet = qobject_cast<CShapePropertiesDlg *>(dialog))
            sheet->Page()->SetWeight(4);
        return int(QDialog::Accepted);
    };
    view.SetModified(false);
    view.RunCommand(TopologyCmd::LineColor);
    // Red 0x11, green 0x22 and blue 0x33 are stored with red lowest: 0x332211.
    EXPECT_EQ(drawn->m_penInfo.color, 0x332211u);
    // The canvas takes the color as well, and the line tool gives it to the next line it makes.
    EXPECT_EQ(user->LineColor(), 0x332211u);
    EXPECT_TRUE(view.IsModified());
    view.SetModified(false);
    view.RunCommand(TopologyCmd::LineWidth);
    // One weight sets both widths of the pen.
    EXPECT_EQ(drawn->m_penInfo.widthX, 4);
    EXPECT_EQ(drawn->m_penInfo.widthY, 4);
    EXPECT_TRUE(view.IsModified());
    answers.onDialog = {};   // cancel
    view.SetModified(false);
    view.RunCommand(TopologyCmd::LineColor);
    view.RunCommand(TopologyCmd::LineWidth);
    EXPECT_EQ(drawn->m_penInfo.color, 0x332211u);
    EXPECT_FALSE(view.IsModified());
    // Two lines selected, both deleted; a third not selected stays.
    for (int y : {40, 80}) {
        auto more = std::make_unique<CDrawRect>(ShapeBounds{10, y, 200, y});
        more->m_nShapeKind = kShapeLine;
        CDrawRect *added = user->AddShape(std::move(more));
        // Only the line at y 40 joins the one selected before; the line at y 80 is the one that
        // must stay.
        if (y == 40)
            user->SelectShape(added, true);
    }
    ASSERT_EQ(user->ShapeSelection().size(), 2);
    view.RunCommand(TopologyCmd::DeleteLine);
    // The first line is gone with the command, so its pointer must not be used from here on.
    ASSERT_EQ(user->Topology()->m_shapes.size(), 1u);
    EXPECT_EQ(user->Topology()->m_shapes[0]->m_rcBounds.top, 80);
    EXPECT_TRUE(view.IsModified());

    // Topology Size opens at the least size the layout gave on the "All"
    // tab and refuses less.
    view.SelectTab(0);
    QSize least;
    answers.onDialog = [&least](QDialog *dialog) {
        auto *size = qobject_cast<CCanvasSettingDlg *>(dialog);
        if (!size)
            return int(QDialog::Rejected);
        least = QSize(size->Width(), size->Height());
        // One pixel less in width than the least size, which the dialog must refuse.
        size->SetValues(least.width() - 1, least.height());
        size->accept();
        // If the smaller size is accepted after all, the handler leaves with it and the size
        // checks at the end fail.
        if (size->result() == QDialog::Accepted)
            return int(QDialog::Accepted);
        // The second try is larger, 550 + 50 = 600 by 350 + 60 = 410, and must be accepted.
        size->SetValues(least.width() + 50, least.height() + 60);
        size->accept();
        return size->result();
    };
    view.SetModified(false);
    view.RunCommand(TopologyCmd::TopologySize);
    EXPECT_EQ(least, all->LayoutSize());
    // The third device is at x 450 and the station at y 250; 100 pixels more each way make 550 by
    // 350.
    EXPECT_EQ(least, QSize(550, 350));
    EXPECT_EQ(all->Topology()->m_canvas.m_nWidth, 600);
    EXPECT_EQ(all->Topology()->m_canvas.m_nHeight, 410);
    EXPECT_TRUE(view.IsModified());
}

} // namespace
