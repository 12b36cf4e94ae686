#include "app/core/tests/app_test_support.h"
#include "app/topology/canvas_geometry.h"
#include "app/topology/mapwright_view.h"
#include "app/topology/shape_tools.h"
#include "app/topology/tool_tab_sdi_view.h"
#include "app/topology/topology_dialogs.h"
#include "app/topology/topology_file.h"
#include "app/topology/topology_texts.h"
#include "platform/app_paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(TopologyGeometry, ScrollSizesWithAndWithoutRulers)
{
    struct Case { int width; int height; bool ruler; QSize expected; };
    const Case cases[] = {{800, 600, true, {816, 616}}, {800, 600, false, {800, 600}}, {0, 0, true, {16, 16}},
                          {0, 0, false, {0, 0}}};
    for (const Case &c : cases)
        EXPECT_EQ(CanvasScrollSize(CTopCanvas{c.height, c.width}, c.ruler), c.expected) << c.width << " " << c.ruler;
}

TEST(TopologyGeometry, GridLinesStartAtTheEdgeEvery50Pixels)
{
    struct Case { int start; int length; QList<int> expected; };
    const Case cases[] = {{0, 100, {0, 50}}, {16, 100, {16, 66}}, {16, 101, {16, 66, 116}}, {0, 0, {}}, {0, 1, {0}}};
    for (const Case &c : cases)
        EXPECT_EQ(GridLines(c.start, c.length, 0, c.start + c.length), c.expected) << c.start << "+" << c.length;
}

// Only the lines and ticks in view are made, whatever the canvas's size.
TEST(TopologyGeometry, OnlyTheGridLinesAndRulerTicksInViewAreMade)
{
    struct GridCase { int start; int length; int from; int to; QList<int> expected; };
    const GridCase grids[] = {{16, 1000, 100, 220, {116, 166, 216}}, {16, 1000, 116, 116, {116}},
                              {16, 1000, 1100, 1200, {}}, {16, 1000, 0, 15, {}},
                              {16, kMaxCanvasSide, kMaxCanvasSide - 60, kMaxCanvasSide + 100, {kMaxCanvasSide - 34}}};
    for (const GridCase &c : grids)
        EXPECT_EQ(GridLines(c.start, c.length, c.from, c.to), c.expected) << c.from << "-" << c.to;

    // A window of 800 pixels far along the largest canvas: numbers every
    // 100, tens and fives, nothing outside the window.
    const QList<RulerTick> ticks = RulerTicks(kMaxCanvasSide, 500001, 500800);
    QList<int> numbers;
    int tens = 0, fives = 0;
    for (const RulerTick &t : ticks) {
        EXPECT_GE(t.position, 500001);
        EXPECT_LE(t.position, 500800);
        if (t.number)
            numbers << t.number;
        tens += t.depth == 7;
        fives += t.depth == 10;
    }
    QList<int> expected;
    for (int at = 500100; at <= 500800; at += 100)
        expected << at;
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(tens, 80);
    EXPECT_EQ(fives, 160);
    // The end of the ruler, and a window past it.
    EXPECT_EQ(RulerTicks(kMaxCanvasSide, kMaxCanvasSide, kMaxCanvasSide + 900).size(), 3);
    EXPECT_TRUE(RulerTicks(kMaxCanvasSide, kMaxCanvasSide + 1, kMaxCanvasSide + 900).isEmpty());
    // Near the end of an int nothing overflows into a run of ticks.
    EXPECT_EQ(RulerTicks(2147483647, 2147483600, 2147483647).size(), 1 + 5 + 10);
}

TEST(TopologyGeometry, RulerTicks)
{
    const QList<RulerTick> ticks = RulerTicks(250, 0, 250);
    QList<int> numbers, tens, fives;
    for (const RulerTick &t : ticks) {
        if (t.number)
            numbers << t.number;
        if (t.depth == 7)
            tens << t.position;
        if (t.depth == 10)
            fives << t.position;
        if (t.depth == 0) {
            EXPECT_EQ(t.position % 100, 0);
        }
    }
    EXPECT_EQ(numbers, (QList<int>{100, 200}));
    EXPECT_EQ(tens.size(), 25);
    EXPECT_EQ(tens.last(), 250);
    EXPECT_EQ(fives.size(), 50);
    EXPECT_EQ(fives.first(), 5);
    EXPECT_TRUE(RulerTicks(4, 0, 4).isEmpty());
    EXPECT_EQ(RulerTicks(5, 0, 5), (QList<RulerTick>{{5, 10, 0}}));
}

TEST(TopologyGeometry, DragPointStaysInsideTheMargins)
{
    const CTopCanvas canvas{600, 800};   // height, width
    struct Case { QPoint in; QPoint out; };
    const Case cases[] = {{{300, 300}, {300, 300}}, {{0, 0}, {66, 50}}, {{-40, 900}, {66, 562}},
                          {{2000, 10}, {762, 50}}, {{66, 50}, {66, 50}}, {{762, 562}, {762, 562}}, {{763, 563}, {762, 562}}};
    for (const Case &c : cases)
        EXPECT_EQ(ClampDragPoint(c.in, canvas), c.out) << c.in.x() << "," << c.in.y();
}

TEST(TopologyGeometry, TipAnchor)
{
    const QRect node(100, 200, 100, 75);   // right 200, bottom 275
    struct Case { QPoint pointer; QPoint anchor; };
    const Case cases[] = {{{110, 210}, {150, 237}}, {{150, 237}, {150, 237}}, {{170, 260}, {185, 267}},
                          {{199, 274}, {199, 274}}};
    for (const Case &c : cases)
        EXPECT_EQ(TipAnchor(node, c.pointer), c.anchor) << c.pointer.x() << "," << c.pointer.y();
}

TEST(TopologyTexts, DeviceTypeTexts)
{
    struct Case { int type; const char *dialog; const char *tip; };
    const Case cases[] = {{0, "Un Manager", "unmanage"}, {1, "Manager", "manage"}, {2, "Un Manager", "unmanage"},
                          {4, "rogue ap", "rogue ap"}, {5, "Un Manager", "unmanage"}};
    for (const Case &c : cases) {
        EXPECT_EQ(DialogDeviceTypeText(c.type), QString::fromLatin1(c.dialog)) << c.type;
        EXPECT_EQ(TipDeviceTypeText(c.type), QString::fromLatin1(c.tip)) << c.type;
    }
}

TEST(TopologyTexts, TipTexts)
{
    CTopComponent node;
    node.m_strModelName = QStringLiteral("TRV-6830");
    node.m_strIp = QStringLiteral("10.0.0.8");
    node.m_strMac = QStringLiteral("0011223344A1");
    node.m_nType = 4;
    node.m_bActive = 0;
    EXPECT_EQ(DeviceTipText(node),
              QStringLiteral("    Device Information\nModule Name:     TRV-6830\nDevice IP:       10.0.0.8\n"
                             "Device MAC:      0011223344A1\nDevice NetMask:  255.255.255.0\nDevice Type:     rogue ap\n"
                             "Online Status:   offline\n\nFirmware Version:  v1.00r01\nAccess Name:     admin"));
    CTopStation station;
    station.m_strName = QStringLiteral("Station 3");
    station.m_nSignal = -61;
    EXPECT_EQ(StationTipText(station),
              QStringLiteral("   Station Information\nConnect AP IP:     192.168.1.1\nStation MAC:     000000000000\n"
                             "Station Band:     802.11b\nAuthentication:     OpenSystem\nStation PSM:     Off\n"
                             "Station SSID:     Norvale\nStation Name:     Station 3\nStation Signal:     -61\n"
                             "Online Status:     online"));
}

// A data folder with a topology file of two topologies: "All" and a user
// topology, each with a host, two access points (one with a station) and a
// dotted link.
class TopologyViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        AppPaths::SetProgramFolder(QStringLiteral(AW_DIST_DIR));
        m_home = std::make_unique<apptest::ScopedEnv>("AIRWARDEN_HOME", m_data.path().toUtf8());
        ASSERT_TRUE(QDir().mkpath(m_data.filePath(QStringLiteral("topology"))));
        TopologyList list;
        for (int id : {0, 5}) {
            auto view = std::make_unique<CTopView>();
            view->m_nId = id;
            view->m_strTitle = id ? QStringLiteral("Hall") : QStringLiteral("All");
            view->m_canvas = CTopCanvas{500, 700};
            auto host = std::make_unique<CTopComponent>();
            host->m_nKind = kNodeHost;
            host->m_nX = 30;
            host->m_nY = 50;
            view->m_components.push_back(std::move(host));
            for (int i = 0; i < 2; ++i) {
                auto ap = std::make_unique<CTopComponent>();
                ap->m_strModelName = i ? QStringLiteral("TRV-9150") : QStringLiteral("TRV-6830");
                ap->m_nType = i ? 4 : 1;
                ap->m_strMac = QStringLiteral("00112233440%1").arg(i);
                ap->m_nX = 130 + 200 * i;
                ap->m_nY = 200;
                if (i == 0) {
                    auto station = std::make_shared<CTopStation>();
                    station->m_nX = 130;
                    station->m_nY = 360;
                    station->m_strName = QStringLiteral("Station 1");
                    ap->m_stations.push_back(station);
                }
                view->m_components.push_back(std::move(ap));
            }
            auto link = std::make_unique<CDrawRect>(ShapeBounds{180, 275, 180, 360});
            link->m_nShapeKind = kShapeLine;
            link->m_bDotted = 1;
            view->m_shapes.push_back(std::move(link));
            auto line = std::make_unique<CDrawRect>(ShapeBounds{80, 125, 380, 200});
            line->m_nShapeKind = kShapeLine;
            view->m_shapes.push_back(std::move(line));
            list.push_back(std::move(view));
        }
        SaveTopologyFile(Path(), list);
    }

    QString Path() const { return m_data.filePath(QStringLiteral("topology/Topology.top")); }
    QByteArray FileBytes() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void Send(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, modifiers);
        QApplication::sendEvent(w, &event);
    }
    // A drag from `from` to `to` (points of the window where the drag
    // starts): each event carries the point relative to the window where it
    // is then, as the mouse's would.
    static void Drag(QWidget *w, QPoint from, QPoint to)
    {
        QWidget *parent = w->parentWidget();
        const QPoint start = w->mapTo(parent, from);
        const QPoint end = w->mapTo(parent, to);
        Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (const QPoint &at : {start + (end - start) / 2, end})
            Send(w, QEvent::MouseMove, w->mapFrom(parent, at), Qt::NoButton, Qt::LeftButton);
        Send(w, QEvent::MouseButtonRelease, w->mapFrom(parent, end), Qt::LeftButton, Qt::NoButton);
    }

    QTemporaryDir m_data;
    std::unique_ptr<apptest::ScopedEnv> m_home;
};

TEST_F(TopologyViewTest, LoadsTheFileFromTheDataFolderOneTabPerTopology)
{
    CToolTabSDIView view;
    EXPECT_EQ(view.PathName(), Path());
    ASSERT_EQ(view.Topologies().size(), 2u);
    ASSERT_EQ(view.Tabs()->count(), 2);
    EXPECT_EQ(view.Tabs()->tabText(1), QStringLiteral("Hall"));
    CMapwrightView *canvas = view.Canvas(1);
    // Host, two access points, one station.
    EXPECT_EQ(canvas->NodeWindows().size(), 4);
    EXPECT_FALSE(view.Canvas(0)->IsEditable());
    EXPECT_TRUE(canvas->IsEditable());
}

// The topology file holds the devices' addresses and the site's plan: the
// folder and the file a first save makes are the owner's only from their
// creation.
TEST_F(TopologyViewTest, TheFirstSaveMakesTheFolderAndTheFileOwnerOnly)
{
    awtest::UsualUmask umask;
    CToolTabSDIView view;
    ASSERT_TRUE(QDir(m_data.filePath(QStringLiteral("topology"))).removeRecursively());
    ASSERT_TRUE(view.SaveTopologies(CToolTabSDIView::DefaultPathName()));
    EXPECT_EQ(awtest::ModeBits(m_data.filePath(QStringLiteral("topology"))), 0700);
    EXPECT_EQ(awtest::ModeBits(Path()), 0600);
    EXPECT_EQ(LoadTopologyFile(Path()).topologies.size(), 2u);
}

TEST_F(TopologyViewTest, SelectionRules)
{
    CToolTabSDIView view;
    view.resize(800, 600);
    view.show();
    CMapwrightView *canvas = view.Canvas(0);
    CTopComponentCtrl *a = canvas->NodeWindows()[1];
    CTopComponentCtrl *b = canvas->NodeWindows()[3];
    const QPoint in(50, 30);
    Send(a, QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton);
    Send(a, QEvent::MouseButtonRelease, in, Qt::LeftButton, Qt::NoButton);
    Send(b, QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton);
    Send(b, QEvent::MouseButtonRelease, in, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(canvas->SelectedNodes(), (QList<CTopComponent *>{b->Node()}));
    EXPECT_FALSE(a->IsSelected());
    Send(a, QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(canvas->SelectedNodes(), (QList<CTopComponent *>{b->Node(), a->Node()}));
    // A right click on a selected node keeps the selection; on another it
    // selects that one alone.
    Send(a, QEvent::MouseButtonPress, in, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(canvas->SelectedNodes().size(), 2);
    Send(canvas->NodeWindows()[0], QEvent::MouseButtonPress, in, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(canvas->SelectedNodes(), (QList<CTopComponent *>{canvas->NodeWindows()[0]->Node()}));
    // Shift on a selected node takes it out.
    Send(canvas->NodeWindows()[0], QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(canvas->SelectedNodes().isEmpty());
}

TEST_F(TopologyViewTest, NothingActsWhileTheFrameShowsAnotherView)
{
    CToolTabSDIView view(nullptr, [] { return false; });
    view.resize(800, 600);
    view.show();
    view.SelectTab(1);
    CTopComponentCtrl *ap = view.Canvas(1)->NodeWindows()[1];
    const QPoint before = ap->pos();
    Drag(ap, QPoint(50, 30), QPoint(150, 130));
    EXPECT_TRUE(view.Canvas(1)->SelectedNodes().isEmpty());
    EXPECT_EQ(ap->pos(), before);
    EXPECT_FALSE(view.IsModified());
}

TEST_F(TopologyViewTest, DragMovesANodeOnlyOffTheFirstTopologyAndInsideTheMargins)
{
    CToolTabSDIView view;
    view.resize(900, 700);
    view.show();
    CTopComponent *first = view.Topologies()[0]->m_components[1].get();
    Drag(view.Canvas(0)->NodeWindows()[1], QPoint(50, 30), QPoint(150, 80));
    EXPECT_EQ(first->m_nX, 130);
    EXPECT_FALSE(view.IsModified());

    view.SelectTab(1);
    CTopComponentCtrl *ap = view.Canvas(1)->NodeWindows()[1];
    CTopComponent *node = ap->Node();
    Drag(ap, QPoint(50, 30), QPoint(150, 80));
    EXPECT_EQ(node->m_nX, 230);
    EXPECT_EQ(node->m_nY, 250);
    EXPECT_TRUE(view.IsModified());
    // Far past the canvas: the grab point stops at the margins (right
    // 700 - 37, bottom 500 - 37, less one pixel).
    Drag(ap, QPoint(50, 30), QPoint(5000, 5000));
    EXPECT_EQ(node->m_nX, 662 - 50);
    EXPECT_EQ(node->m_nY, 462 - 30);
    Drag(ap, QPoint(50, 30), QPoint(-5000, -5000));
    EXPECT_EQ(node->m_nX, 66 - 50);
    EXPECT_EQ(node->m_nY, 50 - 30);
}

// The newcomer's path: drag on the second tab, close, agree to save, and
// find only the node's position changed in the file; saying no keeps it.
TEST_F(TopologyViewTest, CloseAsksAndSavesTheMove)
{
    const QByteArray before = FileBytes();
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        apptest::ModalAnswers answers;
        answers.answer = answer;
        CToolTabSDIView view;
        view.resize(900, 700);
        view.show();
        EXPECT_TRUE(view.QueryFrameClose());
        EXPECT_TRUE(answers.messages.isEmpty());   // nothing changed: no question
        view.SelectTab(1);
        CTopComponentCtrl *ap = view.Canvas(1)->NodeWindows()[3];
        ASSERT_TRUE(ap->Node());
        Drag(ap, QPoint(50, 30), QPoint(70, 60));
        EXPECT_TRUE(view.QueryFrameClose());
        EXPECT_EQ(answers.messages, QStringList{QStringLiteral("Save changes to Topology.top?")});
        if (answer == QMessageBox::No) {
            EXPECT_EQ(FileBytes(), before);
            continue;
        }
        const QByteArray after = FileBytes();
        ASSERT_EQ(after.size(), before.size());
        int changed = 0;
        for (int i = 0; i < after.size(); ++i)
            changed += after[i] != before[i];
        EXPECT_GE(changed, 1);
        EXPECT_LE(changed, 8);
        const TopologyReadResult back = LoadTopologyFile(Path());
        EXPECT_EQ(back.topologies[1]->m_components[2]->m_nX, 350);
        EXPECT_EQ(back.topologies[1]->m_components[2]->m_nY, 230);
    }
}

// A line drawn with the line tool on the second tab is in the file after
// the close is agreed to.
TEST_F(TopologyViewTest, DrawnLineIsSavedOnClose)
{
    apptest::ModalAnswers answers;
    answers.answer = QMessageBox::Yes;
    {
        CToolTabSDIView view;
        view.resize(900, 700);
        view.show();
        view.SelectTab(1);
        CMapwrightView *canvas = view.Canvas(1);
        canvas->SetLineColor(0x00FF0000);
        g_nShapeTool = kToolLine;
        QWidget *viewport = canvas->viewport();
        const QPoint press = canvas->LogicalToClient({520, 80});
        const QPoint release = canvas->LogicalToClient({640, 300});
        Send(viewport, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        Send(viewport, QEvent::MouseMove, release, Qt::NoButton, Qt::LeftButton);
        Send(viewport, QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(g_nShapeTool, int(kToolSelect));
        EXPECT_TRUE(view.IsModified());
        EXPECT_TRUE(view.QueryFrameClose());
    }
    EXPECT_EQ(answers.messages, QStringList{QStringLiteral("Save changes to Topology.top?")});
    const TopologyReadResult back = LoadTopologyFile(Path());
    ASSERT_EQ(back.topologies.size(), 2u);
    EXPECT_EQ(back.topologies[0]->m_shapes.size(), 2u);
    ASSERT_EQ(back.topologies[1]->m_shapes.size(), 3u);
    const CDrawRect &line = *back.topologies[1]->m_shapes[2];
    EXPECT_EQ(line.m_nShapeKind, kShapeLine);
    EXPECT_EQ(line.m_rcBounds, (ShapeBounds{640, 300, 520, 80}));
    EXPECT_EQ(line.m_penInfo.color, 0x00FF0000u);
}

TEST_F(TopologyViewTest, HoverTipAndDoubleClickDialogs)
{
    apptest::ModalAnswers answers;
    QStringList dialogTypes, stationNames;
    answers.onDialog = [&](QDialog *dialog) {
        if (auto *device = qobject_cast<CDeviceInfoDlg *>(dialog))
            dialogTypes << device->Value(QStringLiteral("Device Type:"));
        if (auto *station = qobject_cast<CStationInfoDlg *>(dialog))
            stationNames << station->Value(QStringLiteral("Station Name:"));
        return int(QDialog::Accepted);
    };
    CToolTabSDIView view;
    view.resize(800, 600);
    view.show();
    CMapwrightView *canvas = view.Canvas(0);
    const auto &nodes = canvas->NodeWindows();
    for (CTopComponentCtrl *ctrl : nodes) {
        Send(ctrl, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
        if (ctrl->Node() && ctrl->Node()->m_nKind == kNodeHost) {
            EXPECT_TRUE(ctrl->TipText().isEmpty());
        }
        Send(ctrl, QEvent::MouseButtonDblClick, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    }
    EXPECT_TRUE(canvas->LastTip().startsWith(QStringLiteral("    Device Information\n")) ||
                canvas->LastTip().startsWith(QStringLiteral("   Station Information\n")));
    // The host opens nothing; a managed access point and a rogue one.
    EXPECT_EQ(dialogTypes, (QStringList{QStringLiteral("Manager"), QStringLiteral("rogue ap")}));
    EXPECT_EQ(stationNames, QStringList{QStringLiteral("Station 1")});
}

TEST_F(TopologyViewTest, BackgroundPictureKeptWhenAFileCannotBeRead)
{
    CToolTabSDIView view;
    CMapwrightView *canvas = view.Canvas(0);
    ASSERT_FALSE(canvas->Background().isNull());
    const QImage logo = canvas->Background();
    QFile broken(m_data.filePath(QStringLiteral("broken.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    for (const QString &path : {broken.fileName(), m_data.filePath(QStringLiteral("missing.gif"))}) {
        EXPECT_FALSE(canvas->SetBackgroundPath(path));
        EXPECT_EQ(canvas->Background(), logo);
    }
    QImage bmp(40, 30, QImage::Format_RGB32);
    bmp.fill(Qt::blue);
    const QString bmpPath = m_data.filePath(QStringLiteral("blue.bmp"));
    ASSERT_TRUE(bmp.save(bmpPath, "BMP"));
    EXPECT_TRUE(canvas->SetBackgroundPath(bmpPath));
    EXPECT_EQ(canvas->Background().size(), QSize(40, 30));
}

// A background smaller than the canvas is scaled smoothly (a black and a
// white pixel become a run of greys between them, not two blocks), and the
// node pictures lose their magenta background without a pink seam.
TEST_F(TopologyViewTest, PicturesAreScaledSmoothlyWithoutAMagentaSeam)
{
    QImage two(2, 1, QImage::Format_RGB32);
    two.setPixel(0, 0, qRgb(0, 0, 0));
    two.setPixel(1, 0, qRgb(255, 255, 255));
    const QString twoPath = m_data.filePath(QStringLiteral("two.bmp"));
    ASSERT_TRUE(two.save(twoPath, "BMP"));
    CTopView bare;
    bare.m_canvas = CTopCanvas{300, 400};
    bare.m_bShowGrid = 0;
    CMapwrightView blank(&bare, true, {});
    ASSERT_TRUE(blank.SetBackgroundPath(twoPath));
    QImage plain(900, 700, QImage::Format_RGB32);
    {
        QPainter p(&plain);
        blank.PaintCanvas(p, QPoint(0, 0), QSize(900, 700));
    }
    QSet<int> greys;
    const int middle = 16 + bare.m_canvas.m_nHeight / 2;
    for (int x = 16; x < 16 + bare.m_canvas.m_nWidth; ++x) {
        const QColor c = plain.pixelColor(x, middle);
        if (c.red() == c.green() && c.green() == c.blue() && c.red() > 20 && c.red() < 235)
            greys.insert(c.red());
    }
    EXPECT_GT(greys.size(), 20);

    CToolTabSDIView view;
    view.resize(760, 560);
    view.show();
    CMapwrightView *canvas = view.Canvas(0);
    ASSERT_FALSE(canvas->NodeWindows().isEmpty());
    // Each picture shown over white: the pink a hard cut leaves around the
    // shapes (over a hundred pixels each on the pictures with a magenta
    // background) is gone but for a stray pixel of JPEG noise.
    constexpr int kStrayPixels = 3;
    int keyedPictures = 0;
    for (const CTopComponentCtrl *node : canvas->NodeWindows()) {
        const QImage picture = node->Picture().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(picture.isNull());
        QImage overWhite(picture.size(), QImage::Format_RGB32);
        overWhite.fill(Qt::white);
        {
            QPainter p(&overWhite);
            p.drawImage(0, 0, picture);
        }
        int seam = 0;
        int clear = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb c = overWhite.pixel(x, y);
                clear += qAlpha(picture.pixel(x, y)) == 0;
                if (qRed(c) > 200 && qBlue(c) > 200 && std::min(qRed(c), qBlue(c)) - qGreen(c) > 60)
                    ++seam;
            }
        }
        EXPECT_LE(seam, kStrayPixels) << node->PictureFile().toStdString();
        keyedPictures += clear > 0;
    }
    EXPECT_GT(keyedPictures, 0);
    const QString folder = apptest::OutputFolder() + QStringLiteral("/topology");
    QDir().mkpath(folder);
    EXPECT_TRUE(view.grab().save(folder + QStringLiteral("/topology_smooth.png")));
}

// The drawn canvas: picture, grid, frame, lines and node windows; saved for
// people to look at, and checked at a few pixels.
TEST_F(TopologyViewTest, Screenshot)
{
    CToolTabSDIView view;
    view.resize(760, 560);
    view.show();
    view.SelectTab(1);
    CMapwrightView *canvas = view.Canvas(1);
    canvas->SetBackgroundPath(QString());   // keeps the logo
    const QImage shot = view.grab().toImage();
    const QString folder = apptest::OutputFolder() + QStringLiteral("/topology");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/topology_view.png")));

    QImage plain(900, 700, QImage::Format_RGB32);
    plain.fill(Qt::black);
    canvas->Topology()->m_image.m_strPath.clear();
    {
        CTopView bare;
        bare.m_canvas = CTopCanvas{300, 400};
        bare.m_image.m_strPath.clear();
        CMapwrightView blank(&bare, true, {});
        blank.SetBackgroundPath(QString());
        QPainter p(&plain);
        blank.PaintCanvas(p, QPoint(0, 0), QSize(900, 700));
    }
    // Inside the area: a grid line 50 pixels in (dotted: one of two
    // neighbouring pixels), the frame at the area's edge, the black edge
    // beyond it, the hatch outside the scroll size.
    const QColor grid(0x00, 0xFF, 0x7F);
    const int off = 16;
    EXPECT_TRUE(plain.pixelColor(off + 50, off + 101) == grid || plain.pixelColor(off + 50, off + 102) == grid);
    EXPECT_EQ(plain.pixelColor(off, off + 150), grid);
    EXPECT_EQ(plain.pixelColor(off + 400, off + 150), QColor(Qt::black));
    EXPECT_NE(plain.pixelColor(off + 600, off + 500), QColor(Qt::black));   // hatch is drawn, not left black
    EXPECT_EQ(plain.pixelColor(off + 25, off + 25), QColor(Qt::white));
}

// Printing paints the canvas onto the page: to a PDF through Qt's print
// support, which then holds the node pictures.
TEST_F(TopologyViewTest, PrintsTheCanvas)
{
    CToolTabSDIView view;
    view.resize(800, 600);
    view.show();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_data.filePath(QStringLiteral("topology.pdf"));
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(view.Canvas(1)->Print(&printer));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The node pictures go in as images.
    EXPECT_TRUE(bytes.contains("/Subtype /Image")) << bytes.size();
}

// Bytes of paint commands that one repaint of the window may record: a few
// hundred ticks and lines, not one per few pixels of the canvas.
constexpr int kMostRecordedPaintBytes = 64 * 1024;

int RecordedPaintBytes(QWidget *widget)
{
    QPicture picture;
    widget->render(&picture);
    return int(picture.size());
}

// The largest canvas, with rulers and grid, repaints at its start and at its
// far corner drawing only what is in view; a larger size is refused by the
// setter and by a picture that would grow the canvas.
TEST_F(TopologyViewTest, LargestCanvasRepaintsWhatIsInViewAndLargerIsRefused)
{
    CTopView topology;
    topology.m_canvas = CTopCanvas{kMaxCanvasSide, kMaxCanvasSide};
    topology.m_bShowRuler = 1;
    topology.m_bShowGrid = 1;
    CMapwrightView canvas(&topology, true, {});
    canvas.resize(800, 600);
    canvas.show();
    QScrollBar *across = canvas.horizontalScrollBar();
    QScrollBar *down = canvas.verticalScrollBar();
    const QSize client = canvas.viewport()->size();
    // The whole canvas can be scrolled to.
    EXPECT_EQ(across->maximum(), kMaxCanvasSide + kRulerThickness - client.width());
    EXPECT_EQ(down->maximum(), kMaxCanvasSide + kRulerThickness - client.height());
    const QList<CTopologyRuler *> rulers = canvas.findChildren<CTopologyRuler *>();
    ASSERT_EQ(rulers.size(), 2);

    for (const QPoint scroll : {QPoint(0, 0), QPoint(across->maximum(), down->maximum())}) {
        across->setValue(scroll.x());
        down->setValue(scroll.y());
        for (CTopologyRuler *ruler : rulers)
            EXPECT_LT(RecordedPaintBytes(ruler), kMostRecordedPaintBytes) << scroll.x();
        QPicture picture;
        {
            QPainter p(&picture);
            canvas.PaintCanvas(p, scroll, client);
        }
        EXPECT_LT(int(picture.size()), kMostRecordedPaintBytes) << scroll.x();
        EXPECT_FALSE(canvas.grab().isNull());
    }
    // At the far corner the top ruler shows the tick of 999,900 where the
    // canvas has it, its number before it.
    CTopologyRuler *top = rulers[0]->width() > rulers[0]->height() ? rulers[0] : rulers[1];
    const QImage ruler = top->grab().toImage();
    const int tick = kMaxCanvasSide - 100 - across->value();
    ASSERT_GT(tick, 40);
    ASSERT_LT(tick, ruler.width());
    EXPECT_EQ(ruler.pixelColor(tick, 1), QColor(Qt::black));
    EXPECT_NE(ruler.pixelColor(tick + 2, 1), QColor(Qt::black));
    int numberPixels = 0;
    for (int x = tick - 40; x < tick - 1; ++x) {
        for (int y = 0; y < kRulerThickness; ++y)
            numberPixels += qGray(ruler.pixel(x, y)) < 100;
    }
    EXPECT_GT(numberPixels, 10);
    const QString folder = apptest::OutputFolder() + QStringLiteral("/topology");
    QDir().mkpath(folder);
    EXPECT_TRUE(canvas.grab().save(folder + QStringLiteral("/largest_canvas_far_corner.png")));

    // The setter refuses a larger size and keeps the canvas.
    struct Case { int width; int height; };
    const Case refused[] = {{kMaxCanvasSide + 1, 600}, {800, kMaxCanvasSide + 1}, {2147483647, 2147483647},
                            {-1, 600}};
    for (const Case &c : refused) {
        EXPECT_FALSE(canvas.SetCanvasSize(c.width, c.height)) << c.width << " x " << c.height;
        EXPECT_EQ(topology.m_canvas.m_nWidth, kMaxCanvasSide) << c.width << " x " << c.height;
        EXPECT_EQ(topology.m_canvas.m_nHeight, kMaxCanvasSide) << c.width << " x " << c.height;
    }
    EXPECT_TRUE(canvas.SetCanvasSize(800, 600));
    EXPECT_EQ(canvas.ScrollSize(), QSize(816, 616));

    // A picture one pixel wider than the largest canvas: growing the canvas
    // to it is refused and the old background stays; stretched over the
    // canvas it is taken.
    QImage wide(kMaxCanvasSide + 1, 2, QImage::Format_Mono);
    wide.fill(1);
    const QString widePath = m_data.filePath(QStringLiteral("wide.bmp"));
    ASSERT_TRUE(wide.save(widePath, "BMP"));
    const QString before = topology.m_image.m_strPath;
    EXPECT_FALSE(canvas.SetBackground(0, widePath));
    EXPECT_EQ(topology.m_canvas.m_nWidth, 800);
    EXPECT_EQ(topology.m_image.m_strPath, before);
    EXPECT_NE(canvas.Background().width(), kMaxCanvasSide + 1);
    EXPECT_TRUE(canvas.SetBackground(1, widePath));
    EXPECT_EQ(topology.m_canvas.m_nWidth, 800);
    EXPECT_EQ(canvas.Background().width(), kMaxCanvasSide + 1);
}

// The dialog takes the largest size and refuses one beyond it, the height
// first, naming the side and the value.
TEST(TopologyDialogs, CanvasSettingRefusesMoreThanTheLargest)
{
    apptest::EnsureGuiApp();
    struct Case { int width; int height; const char *message; };
    const Case cases[] = {
        {kMaxCanvasSide, kMaxCanvasSide, nullptr},
        {kMaxCanvasSide + 1, 300, "The canvas width 1000001 is larger than the largest canvas, 1000000 pixels!"},
        {400, kMaxCanvasSide + 1, "The canvas height 1000001 is larger than the largest canvas, 1000000 pixels!"},
        {100000000, 2147483647, "The canvas height 2147483647 is larger than the largest canvas, 1000000 pixels!"},
        {2147483647, 300, "The canvas width 2147483647 is larger than the largest canvas, 1000000 pixels!"}};
    for (const Case &c : cases) {
        apptest::ModalAnswers answers;
        CCanvasSettingDlg dialog(0, 0, 400, 300);
        dialog.SetValues(c.width, c.height);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, !c.message) << c.width << "x" << c.height;
        const QStringList expected = c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList();
        EXPECT_EQ(answers.messages, expected) << c.width << "x" << c.height;
    }
}

TEST(TopologyDialogs, CanvasSettingRefusesLessThanTheMinimum)
{
    apptest::EnsureGuiApp();
    struct Case { int width; int height; bool accepted; };
    const Case cases[] = {{400, 300, true}, {399, 300, false}, {400, 299, false}, {5000, 4000, true}};
    for (const Case &c : cases) {
        apptest::ModalAnswers answers;
        CCanvasSettingDlg dialog(0, 0, 400, 300);
        dialog.SetValues(c.width, c.height);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.width << "x" << c.height;
        EXPECT_EQ(answers.messages.size(), c.accepted ? 0 : 1);
        if (!c.accepted) {
            EXPECT_EQ(answers.messages.first(), QString::fromLatin1(kCanvasTooSmallText));
        }
    }
    CBackgroundFileDlg files;
    EXPECT_EQ(files.Fit(), 0);
    EXPECT_EQ(files.FitTexts(), (QStringList{QStringLiteral("Adjust the size of the canvas to fit the picture"),
                                            QStringLiteral("Adjust the size of the picture to fit the canvas")}));
    CTopView topology;
    topology.m_canvas = CTopCanvas{300, 400};
    topology.m_image.m_strPath.clear();
    CTopViewInfoDlg info(topology);
    EXPECT_EQ(info.CanvasSizeText(), QStringLiteral("400 * 300"));
    EXPECT_EQ(info.PictureText(), QStringLiteral("No background picture!"));
}

} // namespace
