// The editor's canvas, device windows, page and device commands offscreen.
#include "app/widgets/canvas_geometry.h"
#include "app/widgets/my_control_bar.h"
#include "app/widgets/tests/control_bar_probe.h"
#include "app/widgets/view_tab_strip.h"
#include "common/controls/modal_seam.h"
#include "platform/app_paths.h"
#include "tests/support/test_support.h"
#include "tools/mapwright/mapwright_canvas_view.h"
#include "tools/mapwright/mapwright_dialogs.h"
#include "tools/mapwright/mapwright_doc.h"
#include "tools/mapwright/mapwright_frame.h"
#include "tools/mapwright/mapwright_workspace.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace mapwright;

namespace {

// Drives the topology editor without a screen and checks what users and saved files would see. The
// first tests work on a bare canvas view over a page the fixture owns; the later ones run a whole
// main frame, whose dialogs are answered by a responder installed for the test's lifetime.
// Commands change the document's pages, the canvas rebuilds its device windows from them, and
// results are read back from widgets, painted pixels or a saved file parsed by a separate Python
// reader. The application object must exist before a widget is made, and the settings path must be
// redirected before a frame or view is used.
const QString kCanvasTopScript = QStringLiteral(AW_SOURCE_DIR "/tools/mapwright/tests/top_file.py");
// Compared with QImage::pixel, which gives an opaque alpha for RGB32 images; qRgb also sets alpha
// to 255, so plain equality works.
const QRgb kCanvasRed = qRgb(255, 0, 0);
const QRgb kCanvasGrid = qRgb(0, 255, 127);

// Safe to call repeatedly in the sense that the application is created once and kept for the rest
// of the process, while the program folder is set again on each call. Tests without a fixture call
// it themselves before they make a widget.
void EnsureCanvasTestApp()
{
    // QApplication takes argc by reference and keeps using argv, so both are static and outlive
    // this call.
    static int argc = 1;
    static char name[] = "mapwright_canvas_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // The platform plugin is chosen inside the QApplication constructor, so the variable has
        // to be set before it; set afterwards it would have no effect.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    // The device pictures of the program folder.
    AppPaths::SetProgramFolder(QStringLiteral(AW_DIST_DIR));
}

// Answers dialogs through `dialogs` (Rejected when unset) and records the
// texts of message boxes.
class CanvasModalAnswers
{
public:
    // Installs a responder that captures this object's address, so the object must stay where it
    // was built: a copy's dialogs and messages would not be the ones consulted. The responder it
    // replaces is kept for the destructor.
    CanvasModalAnswers()
    {
        m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
            // A request without a dialog is a message box. Its text is recorded and Ok returned,
            // so tests can count the messages and read the last one after a refused command.
            if (!request.dialog) {
                messages << request.text;
                return int(QMessageBox::Ok);
            }
            return dialogs ? dialogs(request.dialog) : int(QDialog::Rejected);
        });
    }
    // Puts the earlier responder back. Nested instances therefore have to end in reverse order of
    // creation, which scoped locals and fixture members do.
    ~CanvasModalAnswers() { ModalSeam::SetResponder(m_previous); }

    QStringList messages;
    std::function<int(QDialog *)> dialogs;

private:
    ModalSeam::Responder m_previous;
};

// Grabs the widget into the test output folder as a PNG. The picture is for a person to look at;
// the one thing asserted is that it could be written, and a failure there does not stop the test.
void SaveCanvasPicture(QWidget *widget, const QString &name)
{
    const QString dir = QStringLiteral(AW_TEST_OUTPUT_DIR "/mapwright");
    QDir().mkpath(dir);
    EXPECT_TRUE(widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
}

// The canvas as painted from scroll (0, 0) over the viewport's size.
QImage PaintedCanvas(CMapwrightCanvasView &view)
{
    // RGB32 has no transparency, so a pixel reads back as the exact opaque colour painted. The
    // gray fill beneath differs from the red and the grid colour, so unpainted places cannot be
    // mistaken for lines.
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter p(&image);
    // Calls the paint routine directly instead of grabbing the widget, so the device windows,
    // which are widgets of their own, do not cover the lines being probed.
    view.PaintCanvas(p, QPoint(0, 0), image.size());
    return image;
}

// Adds one for each row whose pixel equals the colour exactly. The column must lie inside the
// image.
int CountInColumn(const QImage &image, int x, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += image.pixel(x, y) == colour;
    return count;
}

// Makes a device that the caller owns until it is moved into a page. Just the layout pixels are
// set, cut to whole numbers; the layout column and row (m_dX, m_dY) keep their defaults until the
// editor derives them.
std::unique_ptr<CTopComponent> Device(int id, const QString &ip, QPointF at, int type = kWirelessAp)
{
    auto c = std::make_unique<CTopComponent>();
    c->m_nId = id;
    c->m_strIp = ip;
    c->m_nType = type;
    c->m_nLayoutX = int(at.x());
    c->m_nLayoutY = int(at.y());
    return c;
}

// Reads a saved file back through the Python script, so a mistake shared by the editor's own
// writer and reader would still show. A script that fails to start, runs past two minutes or exits
// with an error fails the test softly, and output that is not JSON gives an empty object, on which
// the caller's size checks then fail.
QJsonObject ReadWithPython(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral(AW_SYSTEM_PYTHON3), {kCanvasTopScript, QStringLiteral("read"), path});
    EXPECT_TRUE(python.waitForFinished(120000));
    const QByteArray out = python.readAllStandardOutput();
    EXPECT_EQ(python.exitCode(), 0) << out.toStdString();
    return QJsonDocument::fromJson(out).object();
}

// A bare canvas view on a page and document owned by the fixture. The view is declared last, so it
// is destroyed first, while the page and document it points to still exist.
class MapwrightCanvasTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureCanvasTestApp(); }
    void SetUp() override
    {
        // Redirects user settings to this test's temporary folder, so runs neither read nor change
        // a real user's settings. The path counts for QSettings objects made after the call.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        // Height comes first in this initializer: {600, 800} is a canvas 800 wide and 600 high, as
        // the size checks below confirm.
        m_page.m_canvas = CTopCanvas{600, 800};
        m_view.resize(900, 700);
        m_view.LoadPage(&m_page);
    }
    // A picture of `size` written as a BMP file.
    QString Picture(QSize size, const QString &name = QStringLiteral("plan.bmp"))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(qRgb(40, 90, 160));
        const QString path = m_work.filePath(name);
        // BMP is lossless, so a pixel of the loaded picture can be compared with the fill colour
        // exactly.
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

    QTemporaryDir m_work;
    QTemporaryDir m_settings;
    CMapwrightDoc m_doc;
    CTopView m_page;
    CMapwrightCanvasView m_view{&m_doc};
};

// With fit 0 the canvas takes the picture's size, and each display scale then derives the canvas
// from the picture's own size, not from the scale before it. 1000 x 800 at 25 gives 250 x 200, and
// the following 33 still gives 333 x 266.
TEST_F(MapwrightCanvasTest, DisplayScalesStoreCanvasAndModeOfAKnownPicture)
{
    EXPECT_FALSE(m_view.SetDisplayMode(kImage50)) << "no scale without a picture";
    ASSERT_EQ(m_view.LoadBackground(Picture(QSize(1000, 800)), 0), CBackgroundPicture::LoadResult::Loaded);
    EXPECT_EQ(m_page.m_image.m_nMode, kImage100);
    EXPECT_EQ(QSize(m_page.m_canvas.m_nWidth, m_page.m_canvas.m_nHeight), QSize(1000, 800));
    struct Case
    {
        int mode;
        QSize canvas;
    };
    // The 33 scale is a third cut to whole pixels: 1000 / 3 gives 333 and 800 / 3 gives 266, where
    // 33 percent would give 330 and 264. The order matters too: the picture starts at kImage100,
    // so the table must not begin with that mode, or SetDisplayMode would report no change.
    const Case cases[] = {{kImage25, {250, 200}}, {kImage33, {333, 266}}, {kImage50, {500, 400}},
                          {kImage75, {750, 600}}, {kImage100, {1000, 800}},
                          {kImageFullWindow, m_view.viewport()->size()}};
    for (const Case &c : cases) {
        // Cleared on each pass so the check at the end proves that this one scale change marked
        // the document, not an earlier one.
        m_doc.SetModifiedFlag(false);
        EXPECT_TRUE(m_view.SetDisplayMode(c.mode)) << c.mode;
        EXPECT_EQ(m_page.m_image.m_nMode, c.mode);
        EXPECT_EQ(QSize(m_page.m_canvas.m_nWidth, m_page.m_canvas.m_nHeight), c.canvas) << c.mode;
        EXPECT_TRUE(m_doc.IsModified()) << c.mode;
    }
    EXPECT_FALSE(m_view.SetDisplayMode(kImageFullWindow)) << "the same scale again changes nothing";
}

// Fit 1 is the other way round from fit 0: the picture is stretched to the canvas, and the canvas
// keeps its 800 x 600.
TEST_F(MapwrightCanvasTest, StretchedPictureKeepsTheCanvas)
{
    ASSERT_EQ(m_view.LoadBackground(Picture(QSize(100, 50)), 1), CBackgroundPicture::LoadResult::Loaded);
    EXPECT_EQ(m_page.m_image.m_nMode, kImageStretched);
    EXPECT_EQ(QSize(m_page.m_canvas.m_nWidth, m_page.m_canvas.m_nHeight), QSize(800, 600));
    // Stretched over the whole canvas: its colour at the far corner.
    const QImage painted = PaintedCanvas(m_view);
    // The picture is 100 x 50, so its colour at (460, 340) can come from stretching alone. Neither
    // coordinate is a multiple of 50, which keeps the probe off the grid lines.
    EXPECT_EQ(painted.pixel(460, 340), qRgb(40, 90, 160));
}

// A failed load must change nothing: canvas size, stored path, picture and modified flag are
// checked for both fits, since fit 0 is the one that would resize the canvas. An unreadable format
// and a file that cannot be opened give different results.
TEST_F(MapwrightCanvasTest, UndecodablePictureLeavesCanvasAndPageAsTheyWere)
{
    QFile junk(m_work.filePath(QStringLiteral("junk.jpg")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The name ends in .jpg but the content is 4096 letters, so opening succeeds and it is the
    // decoding that fails.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    for (int fit : {0, 1}) {
        EXPECT_EQ(m_view.LoadBackground(junk.fileName(), fit), CBackgroundPicture::LoadResult::NotDecoded);
        EXPECT_EQ(QSize(m_page.m_canvas.m_nWidth, m_page.m_canvas.m_nHeight), QSize(800, 600));
        EXPECT_TRUE(m_page.m_image.m_strPath.isEmpty());
        EXPECT_TRUE(m_view.Picture().IsEmpty());
        EXPECT_FALSE(m_doc.IsModified());
    }
    EXPECT_EQ(m_view.LoadBackground(m_work.filePath(QStringLiteral("missing.jpg")), 0),
              CBackgroundPicture::LoadResult::NotOpened);
}

// The canvas here is 200 wide and 150 high, much smaller than the 900 x 700 view, so columns 300
// and 450 lie outside it and show that the grid fills the visible area and does not stop at the
// canvas edge.
TEST_F(MapwrightCanvasTest, GridEveryFiftyPixelsCoversTheClientBeyondTheCanvas)
{
    m_page.m_canvas = CTopCanvas{150, 200};
    m_view.UpdateScrollSizes();
    const QImage grid = PaintedCanvas(m_view);
    // A grid column is dotted all the way down; elsewhere only the rows
    // cross a column.
    const int rowsCrossing = grid.height() / kGridStep + 1;
    // Column 200 is left out because the red border runs there. Lines are dotted, so a quarter of
    // the height is asked for instead of the full height.
    for (int x : {50, 100, 300, 450})
        EXPECT_GT(CountInColumn(grid, x, kCanvasGrid), grid.height() / 4) << x;
    // Between two grid columns a pixel can have the grid colour just where a row crosses, one per
    // 50 pixels of height, plus one for the row at the top.
    for (int x : {25, 75, 325})
        EXPECT_LE(CountInColumn(grid, x, kCanvasGrid), rowsCrossing) << x;
    // The red border at the canvas's right edge, down to its bottom only.
    EXPECT_EQ(grid.pixel(200, 100), kCanvasRed);
    EXPECT_NE(grid.pixel(200, 250), kCanvasRed);
    // Turning the grid off changes the page's stored flag, which is part of the file, and so must
    // mark the document modified.
    m_view.ToggleGrid();
    EXPECT_EQ(CountInColumn(PaintedCanvas(m_view), 300, kCanvasGrid), 0);
    EXPECT_EQ(m_page.m_bShowGrid, 0);
    EXPECT_TRUE(m_doc.IsModified());
}

// Traces the red link lines by single pixels as devices are added. The first device at (20, 40)
// puts a bus at y = 60 starting from x = 50. The second at (200, 120) gives a vertical trunk at x
// = 200 + 30 = 230. Later devices hang by stubs at their own x + 30 from the bus of their network.
TEST_F(MapwrightCanvasTest, LinksForNoneOneTwoAndManyDevices)
{
    // Grid off, so only links and border are red or grid-coloured.
    m_page.m_bShowGrid = 0;
    QStringList networks{QStringLiteral("10.1.0.0"), QStringLiteral("10.2.0.0")};
    // The callback captures the list by reference, so clearing the list further down takes effect
    // at the next paint without registering again.
    m_view.SetKnownNetworks([&networks] { return networks; });
    m_view.SetLinksShown(true);
    const auto red = [](const QImage &image, int x, int y) { return image.pixel(x, y) == kCanvasRed; };
    EXPECT_FALSE(red(PaintedCanvas(m_view), 300, 60)) << "no devices, no bus";

    m_page.m_components.push_back(Device(1, QStringLiteral("10.1.0.5"), {20, 40}));
    // Device windows are not made by adding to the page's list, so this has to follow each change
    // of the list before the canvas is painted.
    m_view.CreateComponentWindows();
    QImage one = PaintedCanvas(m_view);
    EXPECT_TRUE(red(one, 300, 60)) << "the first bus at y + 20";
    EXPECT_FALSE(red(one, 40, 60)) << "it starts at x + 30";
    // A single device has no trunk; this is the point that turns red once the second device is
    // there.
    EXPECT_FALSE(red(one, 230, 350));

    m_page.m_components.push_back(Device(2, QStringLiteral("10.2.0.7"), {200, 120}));
    m_view.CreateComponentWindows();
    QImage two = PaintedCanvas(m_view);
    // The trunk at x = 230 is probed at y = 90, between the first bus at 60 and the second
    // device's top at 120, and again at y = 350, well below that device.
    EXPECT_TRUE(red(two, 230, 90)) << "the trunk up to the first bus";
    EXPECT_TRUE(red(two, 230, 350)) << "and down the canvas";

    // Further devices: one on the first network hangs from the first bus,
    // one on the second gets a bus 160 pixels lower.
    m_page.m_components.push_back(Device(3, QStringLiteral("10.1.0.9"), {400, 100}));
    m_page.m_components.push_back(Device(4, QStringLiteral("10.2.0.9"), {500, 260}));
    m_page.m_components.push_back(Device(5, QStringLiteral("10.9.0.9"), {600, 300}));
    m_view.CreateComponentWindows();
    QImage many = PaintedCanvas(m_view);
    // The third device stands at (400, 100), so its stub is at x = 430 and spans y from 60 to 100;
    // 80 is the middle of it.
    EXPECT_TRUE(red(many, 430, 80)) << "third device's stub up to the first bus";
    // The second network's bus lies at 60 + 160 = 220. It begins at the trunk, x = 230, so (480,
    // 220) is red and (200, 220) is not. The fourth device at (500, 260) reaches up to it at x =
    // 530.
    EXPECT_TRUE(red(many, 480, 220)) << "the second network's bus";
    EXPECT_FALSE(red(many, 200, 220)) << "it starts at the trunk";
    EXPECT_TRUE(red(many, 530, 240)) << "fourth device's stub up to its bus";
    EXPECT_FALSE(red(many, 630, 290)) << "a device of no known network hangs from nothing";
    networks.clear();
    EXPECT_FALSE(red(PaintedCanvas(m_view), 480, 220)) << "no known networks, no further buses";
    m_view.SetLinksShown(false);
    EXPECT_FALSE(red(PaintedCanvas(m_view), 300, 60));
}

// Bounds limit the mouse position, not the window's corner. The window then lands at the limited
// position minus the point where it was grabbed, which is why positions 10 pixels outside the
// bounds are expected here.
TEST_F(MapwrightCanvasTest, DragsStayInsideTheirBoundsAndAreStored)
{
    m_page.m_components.push_back(Device(1, QStringLiteral("10.0.0.8"), {300, 300}));
    m_view.CreateComponentWindows();
    m_view.show();
    CComponentWnd *window = m_view.ComponentWindows().first();
    // Before a gateway or local host exists the canvas edges bound a drag.
    EXPECT_EQ(m_view.DragBounds(window->size()), QRect(QPoint(0, 0), QPoint(800 - 37, 600 - 37)));
    // Presses at (10, 10) in the window, moves and releases. Targets are given in view coordinates
    // and lie far outside the bounds, so the offset between view and canvas does not influence the
    // result.
    const auto drag = [&](QPoint to) {
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(10, 10));
        // The move event is built by hand so that it states the left button as held, with no
        // button changing, which is what a drag looks like to the window.
        QMouseEvent move(QEvent::MouseMove, QPointF(window->mapFrom(&m_view, to)),
                         QPointF(window->mapToGlobal(window->mapFrom(&m_view, to))), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(window, &move);
        QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFrom(&m_view, to));
    };
    drag(QPoint(-500, -500));
    // The mouse is limited to (0, 0) and the grab offset (10, 10) is taken off, giving (-10, -10).
    // A negative stored position is therefore valid.
    EXPECT_EQ(window->CanvasPos(), QPoint(-10, -10)) << "the grab point stays on the canvas";
    EXPECT_EQ(m_page.m_components[0]->m_nLayoutX, -10);
    EXPECT_DOUBLE_EQ(m_page.m_components[0]->m_dX, -0.4) << "layout column of (-10 - 30) / 100";
    EXPECT_TRUE(m_doc.IsModified());

    m_page.m_components.push_back(Device(2, QStringLiteral("192.168.1.1"), {100, 40}, kRouter));
    m_page.m_components.push_back(Device(3, QStringLiteral("127.0.0.1"), {20, 30}, kHostPc));
    m_view.CreateComponentWindows();
    // With a gateway and a local host on the page the left and top limits move inwards, to 187 and
    // 80, to keep other devices off them. The right and bottom limits stay at 763 and 563.
    EXPECT_EQ(m_view.DragBounds(window->size()), QRect(QPoint(187, 80), QPoint(763, 563)));
    drag(QPoint(2000, 2000));
    EXPECT_EQ(window->CanvasPos(), QPoint(763 - 10, 563 - 10));
    drag(QPoint(-50, -50));
    EXPECT_EQ(window->CanvasPos(), QPoint(187 - 10, 80 - 10));

    // The gateway and the local host stay where they are.
    for (CComponentWnd *fixed : m_view.ComponentWindows().mid(1)) {
        const QPoint before = fixed->CanvasPos();
        QTest::mousePress(fixed, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(fixed, QPoint(80, 80));
        QTest::mouseRelease(fixed, Qt::LeftButton, {}, QPoint(80, 80));
        EXPECT_EQ(fixed->CanvasPos(), before);
    }
}

// The canvas is 3000 wide and 2000 high so that both scroll bars reach the values set below; a
// scroll bar would cut a value beyond its range. Rulers show canvas coordinates, that is scroll
// position plus mouse position.
TEST_F(MapwrightCanvasTest, RulersFollowScrollAndMouse)
{
    m_page.m_canvas = CTopCanvas{2000, 3000};
    m_view.UpdateScrollSizes();
    m_view.show();
    m_view.horizontalScrollBar()->setValue(700);
    m_view.verticalScrollBar()->setValue(300);
    EXPECT_EQ(m_view.TopRuler()->Scroll(), 700);
    EXPECT_EQ(m_view.LeftRuler()->Scroll(), 300);
    EXPECT_EQ(m_view.TopRuler()->Length(), 3000);
    QTest::mouseMove(m_view.viewport(), QPoint(40, 60));
    // 700 scrolled plus the mouse at 40 gives 740; vertically 300 plus 60 gives 360.
    EXPECT_EQ(m_view.TopRuler()->Mark(), 740);
    EXPECT_EQ(m_view.LeftRuler()->Mark(), 360);
    m_view.ToggleRulers();
    EXPECT_FALSE(m_view.TopRuler()->isVisible());
    EXPECT_EQ(m_page.m_bShowRulers, 0);
}

TEST(MapwrightWorkspace, RebuildHangsNodesUnderTheirParentsAndNamesTheRoot)
{
    EnsureCanvasTestApp();
    NodeList nodes;
    const auto node = [&](int id, int parent, int level, const QString &ip) {
        auto n = std::make_unique<CTopNode>();
        n->m_nId = id;
        n->m_nParentId = parent;
        n->m_nLevel = level;
        n->m_strIp = ip;
        nodes.push_back(std::move(n));
    };
    node(0, 0, 0, QStringLiteral("10.0.0.2"));
    node(1, 0, 1, QStringLiteral("192.168.1.1"));
    node(2, 0, 1, QStringLiteral("10.0.0.9"));
    node(3, 2, 2, QStringLiteral("10.0.1.1"));
    node(4, 77, 2, QStringLiteral("10.0.9.9"));   // no such parent
    CWorkspaceTree tree;
    tree.Rebuild(nodes);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Root"));
    ASSERT_EQ(root->childCount(), 1) << "the gateway's address never hangs below the root";
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("10.0.0.9"));
    ASSERT_EQ(root->child(0)->childCount(), 1);
    EXPECT_EQ(root->child(0)->child(0)->text(0), QStringLiteral("10.0.1.1"));
    EXPECT_EQ(tree.SelectByText(QStringLiteral("10.0.1.1")), root->child(0)->child(0));
    // An empty list must remove the old root as well, leaving no item behind.
    tree.Rebuild({});
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

// An address two items carry: the parent is the one met first depth-first
// from the first top-level item, not the one made first.
TEST(MapwrightWorkspace, ParentAddressTwiceTakesTheItemFirstDepthFirst)
{
    EnsureCanvasTestApp();
    NodeList nodes;
    const auto node = [&](int id, int parent, int level, const char *ip) {
        auto n = std::make_unique<CTopNode>();
        n->m_nId = id;
        n->m_nParentId = parent;
        n->m_nLevel = level;
        n->m_strIp = QString::fromLatin1(ip);
        nodes.push_back(std::move(n));
    };
    node(0, 0, 0, "10.0.0.1");
    node(1, 0, 1, "10.0.0.2");
    node(2, 0, 1, "10.0.0.3");
    node(3, 2, 2, "10.0.0.9");   // made first, under 10.0.0.3
    node(4, 1, 2, "10.0.0.9");   // made second, under 10.0.0.2: first depth-first
    node(5, 3, 3, "10.0.0.50");  // its parent node is 3, found by the address
    node(6, 0, -1, "10.0.0.60"); // below level 0: never shown
    CWorkspaceTree tree;
    tree.Rebuild(nodes);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->childCount(), 2);
    QTreeWidgetItem *second = root->child(0);
    ASSERT_EQ(second->childCount(), 1);
    EXPECT_EQ(second->child(0)->text(0), QStringLiteral("10.0.0.9"));
    ASSERT_EQ(second->child(0)->childCount(), 1);
    EXPECT_EQ(second->child(0)->child(0)->text(0), QStringLiteral("10.0.0.50"));
    // The item made for node 3, the parent by id, stays without children.
    EXPECT_EQ(root->child(1)->child(0)->childCount(), 0);
    EXPECT_FALSE(CWorkspaceTree::FindItemByText(root, QStringLiteral("10.0.0.60")));
}

// ---------------------------------------------------------------------------

class MapwrightFrameCommandTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureCanvasTestApp(); }
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        // The second argument supplies the local host's address, which makes the result
        // independent of the machine the tests run on.
        m_frame = std::make_unique<CMainFrame>(nullptr, [] { return QStringLiteral("10.0.0.2"); });
        m_frame->resize(1000, 700);
        m_frame->show();
        // Sorts dialogs by type. Fields are written to the dialog before it is accepted, since the
        // command reads them after it returns. A dialog of another type, such as the colour
        // dialog, is rejected, and so is the picture dialog while no path is set.
        m_answers.dialogs = [this](QDialog *dialog) {
            if (auto *insert = qobject_cast<CNewComponentDlg *>(dialog)) {
                insert->added = m_added;
                insert->localIp = m_localIp;
                insert->parentIp = m_parentIp;
                return int(m_confirm ? QDialog::Accepted : QDialog::Rejected);
            }
            if (auto *info = qobject_cast<CTopPageInfoDlg *>(dialog)) {
                // Keeps what the dialog displayed before the label and tooltip are overwritten, so
                // a test can check what the user would have been shown.
                m_shownInfo = {info->canvasSize, info->deviceCount, info->picturePath};
                info->pageLabel = QStringLiteral("Lab");
                info->tooltip = QStringLiteral("Second floor");
                return int(QDialog::Accepted);
            }
            if (auto *size = qobject_cast<CCanvasSizeDlg *>(dialog)) {
                size->width = m_canvasSize.width();
                size->height = m_canvasSize.height();
                return int(QDialog::Accepted);
            }
            if (auto *picture = qobject_cast<CPictureFileDialog *>(dialog); picture && !m_picturePath.isEmpty()) {
                picture->SelectFile(m_picturePath);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };
    }
    // Most commands leave the document modified. The flag is cleared while the frame still exists,
    // so the frame is torn down with an unmodified document.
    void TearDown() override { m_frame->Document()->SetModifiedFlag(false); }

    // A device of the current page at (400, 100) with its windows made,
    // selected as the current one.
    CTopComponent *SelectNewDevice(int id, int level, const QString &ip)
    {
        auto device = Device(id, ip, {400, 100});
        device->m_nLevel = level;
        // The plain pointer is taken before ownership moves into the page. It stays valid for as
        // long as the page keeps the device, even when the list grows.
        CTopComponent *made = device.get();
        m_frame->CurrentPage()->m_components.push_back(std::move(device));
        m_frame->ActivateTopologyPage(0);
        m_frame->SelectComponent(made);
        return made;
    }

    // Inserts under the current device and places it at `at`; false when
    // nothing was pending.
    bool InsertAt(int type, const QString &ip, QPoint at)
    {
        m_localIp = ip;
        if (!m_frame->InsertDevice(type))
            return false;
        CMapwrightCanvasView *canvas = m_frame->ActiveCanvas();
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at);
        return canvas->PendingComponent() == nullptr;
    }

    QTemporaryDir m_work;
    QTemporaryDir m_settings;
    CanvasModalAnswers m_answers;
    std::unique_ptr<CMainFrame> m_frame;
    int m_added = 1;
    bool m_confirm = true;
    QString m_localIp;
    QString m_parentIp = QStringLiteral("192.168.1.1");
    QSize m_canvasSize{640, 480};
    QStringList m_shownInfo;
    QString m_picturePath;
};

// Fixes the state a new document starts in. The commands expected to be disabled here include ones
// that depend on content: the scales become available with a background picture, and Display
// Topology after a scan.
TEST_F(MapwrightFrameCommandTest, NewDocumentIsOnePageAllWithGridRulersAndDisabledCommands)
{
    ASSERT_EQ(m_frame->Tabs()->GetTabCount(), 1);
    const CTopView *page = m_frame->CurrentPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->m_strLabel, QStringLiteral("All"));
    EXPECT_EQ(QSize(page->m_canvas.m_nWidth, page->m_canvas.m_nHeight), QSize(800, 600));
    EXPECT_TRUE(page->m_bShowGrid && page->m_bShowRulers);
    ASSERT_EQ(m_frame->ToolBars().size(), 3);
    QToolBar *files = m_frame->ToolBars().first();
    auto *open = qobject_cast<QToolButton *>(files->widgetForAction(m_frame->CommandAction(CMainFrame::kCmdOpen)));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->popupMode(), QToolButton::MenuButtonPopup);
    ASSERT_TRUE(open->menu());
    EXPECT_EQ(open->menu()->title(), QStringLiteral("Recent File")) << "the arrow drops down the recent files";
    EXPECT_TRUE(files->actions().contains(m_frame->CommandAction(CMainFrame::kCmdSave)));
    for (int id : {int(CMainFrame::kCmdExportData), int(CMainFrame::kCmdSystemConfig), int(CMainFrame::kCmdModifyNodeInfo),
                   int(CMainFrame::kCmdInsertLine), int(CMainFrame::kCmdDeleteLine), int(CMainFrame::kCmdScale25),
                   int(CMainFrame::kCmdFullWindow), int(CMainFrame::kCmdDisplayTopology)})
        EXPECT_FALSE(m_frame->CommandAction(id)->isEnabled()) << id;
    EXPECT_FALSE(m_frame->TabMenu()->actions().at(1)->isEnabled()) << "Delete Topology with one tab";
    EXPECT_EQ(m_frame->LocalHostAddress(), QStringLiteral("10.0.0.2"));
    // Triggers the command twice, so that both directions are checked and the bar is visible again
    // for the picture saved at the end.
    m_frame->CommandAction(CMainFrame::kCmdControlBar)->trigger();
    EXPECT_TRUE(m_frame->WorkspaceBar()->isHidden());
    EXPECT_FALSE(m_frame->CommandAction(CMainFrame::kCmdControlBar)->isChecked());
    m_frame->CommandAction(CMainFrame::kCmdControlBar)->trigger();
    EXPECT_FALSE(m_frame->WorkspaceBar()->isHidden());
    SaveCanvasPicture(m_frame.get(), QStringLiteral("empty_page"));
}

// The Workspace bar: no caption buttons, no menu on a right click (not the
// frame's list of bars and toolbars either), and the tree 10 pixels inside
// its top-left however wide the bar is made.
TEST_F(MapwrightFrameCommandTest, WorkspaceBarHasNoCaptionButtonsNoMenuAndKeepsItsTreeInside)
{
    CMyControlBar *bar = m_frame->WorkspaceBar();
    EXPECT_EQ(bartest::CaptionButtons(bar), QStringList());
    const bartest::OpenedMenu opened = bartest::RightClickCaption(bar);
    EXPECT_FALSE(opened.opened) << opened.firstItem.toStdString();
    // The wide width comes first and the narrow one second, so the tree's position is checked
    // after the bar grows and after it shrinks. Events are processed in between because the layout
    // moves the tree later, not during the resize call.
    for (const int width : {320, 160}) {
        m_frame->resizeDocks({bar}, {width}, Qt::Horizontal);
        QApplication::processEvents();
        EXPECT_EQ(m_frame->Workspace()->mapTo(bar->widget(), QPoint(0, 0)), QPoint(10, 10)) << width;
    }
    SaveCanvasPicture(m_frame.get(), QStringLiteral("workspace_bar"));
}

// The command of each button of a toolbar in order, 0 for a separator.
QList<int> ToolBarCommands(const CMainFrame &frame, QToolBar *bar)
{
    QHash<QAction *, int> commands;
    for (int id = 1; id <= 0xFFFF; ++id) {
        if (QAction *action = frame.CommandAction(id))
            commands.insert(action, id);
    }
    QList<int> ids;
    for (QAction *action : bar->actions())
        ids << (action->isSeparator() ? 0 : commands.value(action, -1));
    return ids;
}

// Whether an icon draws anything at toolbar size.
bool IconDrawsSomething(const QIcon &icon)
{
    const QImage image = icon.pixmap(16, 16).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

TEST_F(MapwrightFrameCommandTest, ToolbarsHoldTheirButtonsInOrderEachWithAPicture)
{
    ASSERT_EQ(m_frame->ToolBars().size(), 3);
    // One row per toolbar in display order. The comparison is of whole lists, so a button added,
    // removed or moved, or a separator shifted, fails here and the row has to change with it.
    const QList<QList<int>> expected{
        {57601, 32787, 57603, 0, 32773, 32774, 32775, 32776, 32777, 0, 32772},
        {31110, 31112, 31111, 31113, 0, 32784, 32785},
        {32791, 32792, 32794, 32793, 32795, 32806, 0, 57664}};
    // Collected over the three toolbars together, so a button may not share its picture with one
    // on another bar either.
    QList<QImage> pictures;
    for (int bar = 0; bar < 3; ++bar) {
        QToolBar *toolBar = m_frame->ToolBars()[bar];
        EXPECT_EQ(ToolBarCommands(*m_frame, toolBar), expected[bar]) << "toolbar " << bar + 1;
        for (QAction *action : toolBar->actions()) {
            if (action->isSeparator())
                continue;
            EXPECT_TRUE(IconDrawsSomething(action->icon())) << action->toolTip().toStdString();
            const QImage picture = action->icon().pixmap(16, 16).toImage();
            EXPECT_FALSE(pictures.contains(picture)) << action->toolTip().toStdString() << ": a picture of its own";
            pictures << picture;
        }
    }
    // No handler: shown disabled; About works.
    for (int id : {31110, 31111, 32784, 32785, 32806})
        EXPECT_FALSE(m_frame->CommandAction(id)->isEnabled()) << id;
    EXPECT_TRUE(m_frame->CommandAction(CMainFrame::kCmdAbout)->isEnabled());
    EXPECT_TRUE(m_frame->CommandAction(CMainFrame::kCmdScan)->isEnabled());
}

// The four place commands exist in the View menu but cannot be chosen, and one of them carries the
// check mark. The menu is found through the action's parent, so the actions must be created as
// children of that menu.
TEST_F(MapwrightFrameCommandTest, ViewMenuShowsTheBarPlacesDisabledWithButtonChecked)
{
    struct Case { int id; const char *text; bool checked; };
    const Case cases[] = {{32771, "Left", false}, {32779, "Right", false}, {32780, "Top", false}, {32782, "Button", true}};
    for (const Case &c : cases) {
        QAction *action = m_frame->CommandAction(c.id);
        ASSERT_TRUE(action) << c.text;
        EXPECT_EQ(action->text(), QString::fromLatin1(c.text));
        EXPECT_FALSE(action->isEnabled()) << c.text;
        EXPECT_EQ(action->isChecked(), c.checked) << c.text;
        ASSERT_TRUE(action->parent());
        EXPECT_EQ(qobject_cast<QMenu *>(action->parent())->title(), QStringLiteral("&View")) << c.text;
    }
    // Toolbar and status bar toggle as Control Bar does.
    QAction *toolbar = m_frame->CommandAction(CMainFrame::kCmdToolbar);
    QAction *status = m_frame->CommandAction(CMainFrame::kCmdStatusBar);
    EXPECT_TRUE(toolbar->isChecked() && status->isChecked());
    toolbar->trigger();
    status->trigger();
    // One command hides the three toolbars together. isHidden reports the bar's own state, whether
    // or not the window around it is on screen.
    for (QToolBar *bar : m_frame->ToolBars())
        EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(m_frame->statusBar()->isHidden());
    EXPECT_FALSE(toolbar->isChecked() || status->isChecked());
    toolbar->trigger();
    status->trigger();
    EXPECT_FALSE(m_frame->ToolBars().last()->isHidden());
    EXPECT_FALSE(m_frame->statusBar()->isHidden());
    EXPECT_EQ(m_frame->CommandAction(CMainFrame::kCmdSave)->text(), QStringLiteral("&Save..."));
}

// The window as it first opens: every toolbar button on screen, none
// behind a toolbar's extension arrow.
TEST(MapwrightLooks, MainWindowOpensShowingEveryCommand)
{
    EnsureCanvasTestApp();
    CMainFrame frame(nullptr, [] { return QStringLiteral("10.0.0.2"); });
    frame.show();
    // Lets the pending layout happen; before that the buttons do not yet have their final places.
    QApplication::processEvents();
    EXPECT_GE(frame.width(), CMainFrame::kInitialWidth);
    EXPECT_EQ(frame.height(), CMainFrame::kInitialHeight);
    for (QToolBar *bar : frame.ToolBars()) {
        for (QAction *action : bar->actions()) {
            QWidget *button = bar->widgetForAction(action);
            ASSERT_TRUE(button);
            EXPECT_TRUE(button->isVisible()) << bar->windowTitle().toStdString() << ": " << action->toolTip().toStdString();
            // The button's geometry is relative to its toolbar, hence the comparison with the
            // toolbar's own rectangle. A button cut off at the edge fails even if it counts as
            // visible.
            EXPECT_TRUE(bar->rect().contains(button->geometry())) << action->toolTip().toStdString();
        }
    }
    SaveCanvasPicture(&frame, QStringLiteral("main_window"));
}

// The lightness spread in `area` of `image`: the lightest pixel's against
// the darkest's, and the middle lightness.
struct LightnessSpread
{
    // Starting values are the opposite extremes, so the first pixel replaces both.
    int darkest = 255;
    int lightest = 0;
    int median = 0;
};

// Reads every pixel of the area, edges included, so the area must lie inside the image. For an
// even number of pixels the median is the upper of the two middle values, and for an empty area it
// is 0.
LightnessSpread SpreadIn(const QImage &image, const QRect &area)
{
    LightnessSpread spread;
    QList<int> values;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int lightness = QColor(image.pixel(x, y)).lightness();
            spread.darkest = std::min(spread.darkest, lightness);
            spread.lightest = std::max(spread.lightest, lightness);
            values << lightness;
        }
    }
    std::sort(values.begin(), values.end());
    spread.median = values.value(values.size() / 2);
    return spread;
}

// The host's and the gateway's pictures carry dark captions, and the first
// device has its address below it: on the black the document starts with
// and on a white fill, both stand out from what is behind them.
TEST(MapwrightLooks, DeviceCaptionsAndLabelsStayReadableOnTheFill)
{
    EnsureCanvasTestApp();
    for (const QColor fill : {QColor(Qt::black), QColor(Qt::white)}) {
        CMapwrightDoc doc;
        doc.SetBackgroundColor(fill);
        CTopView page;
        page.m_canvas = CTopCanvas{400, 500};
        page.m_bShowGrid = 0;
        page.m_components.push_back(Device(1, QStringLiteral("10.0.0.2"), {60, 60}, kHostPc));
        page.m_components.push_back(Device(2, QStringLiteral("192.168.1.1"), {260, 60}, kRouter));
        CMapwrightCanvasView view(&doc);
        view.resize(600, 500);
        view.LoadPage(&page);
        view.SetLinksShown(true);
        view.show();
        QApplication::processEvents();
        const QImage shown = view.viewport()->grab().toImage();
        SaveCanvasPicture(&view, QStringLiteral("captions_on_%1").arg(fill.name().mid(1)));
        for (CComponentWnd *window : view.ComponentWindows()) {
            // The caption: the picture's lowest rows.
            const QRect geometry = window->geometry();
            // Counts 12 rows up from the bottom: bottom - 11 to bottom, both included.
            const QRect caption(geometry.left(), geometry.bottom() - 11, geometry.width(), 12);
            const LightnessSpread spread = SpreadIn(shown, caption);
            // Because the median has to exceed the darkest pixel by 120, a caption drawn straight
            // on the black fill would fail. With ink at a lightness of 20, the ground behind it
            // must reach at least 140.
            EXPECT_GE(std::abs(spread.median - spread.darkest), 120)
                << fill.name().toStdString() << " " << window->Component()->m_strIp.toStdString() << ": the caption's ink "
                << spread.darkest << " on " << spread.median;
        }
        const QPoint first = view.ComponentWindows().first()->geometry().topLeft();
        // A strip 80 wide and 14 high, starting 50 pixels below the top of the first device's
        // window, where its address is drawn on the canvas.
        const LightnessSpread label = SpreadIn(shown, QRect(first + QPoint(0, 50), QSize(80, 14)));
        // Taking the larger distance covers both fills: on black, lightness 0, some pixel must
        // reach 200; on white, lightness 255, some pixel must go down to 55.
        EXPECT_GE(std::max(std::abs(label.lightest - fill.lightness()), std::abs(label.darkest - fill.lightness())), 200)
            << fill.name().toStdString() << ": the address label";
    }
}

// The tab strip's close button removes the view but not the page, unlike Delete Topology, which
// removes the page from the document. Both clicks mark the document, even the first one, which
// removes nothing.
TEST_F(MapwrightFrameCommandTest, CloseButtonMarksModifiedAndKeepsThePageAndAPendingDevice)
{
    QToolButton *close = m_frame->Tabs()->NavigationButton(CViewTabStrip::CloseButton);
    close->click();
    EXPECT_EQ(m_frame->Tabs()->GetTabCount(), 1) << "the last tab stays";
    EXPECT_TRUE(m_frame->Document()->IsModified()) << "marked all the same";
    m_frame->AddTopology();
    m_localIp = QStringLiteral("10.0.0.5");
    ASSERT_TRUE(m_frame->InsertDevice(kRouter));   // waits on the new page
    // Cleared after the setup so the later check proves that the second click set the flag.
    m_frame->Document()->SetModifiedFlag(false);
    close->click();
    EXPECT_EQ(m_frame->Tabs()->GetTabCount(), 1);
    EXPECT_EQ(m_frame->Document()->Pages().size(), 2u) << "the page stays in the file";
    EXPECT_TRUE(m_frame->Document()->IsModified());
    // The device was still waiting for its place on the view just closed. The frame's current
    // component must not be left pointing into something destroyed with that view.
    EXPECT_EQ(m_frame->CurrentComponent()->m_strIp, QStringLiteral("10.0.0.5")) << "still readable after its view went";
}

// Six rows must be refused and two accepted. Refusals come from a local address ending in 255 or
// 0, a multicast address, a parent address of three parts, a count of 0 and a cancelled dialog.
// None of them may leave a device, a waiting device or a modified flag behind.
TEST_F(MapwrightFrameCommandTest, InsertTableOfAddressesAndConfirmations)
{
    struct Case
    {
        QString localIp;
        QString parentIp;
        int added;
        bool confirm;
        bool inserts;
    };
    const Case cases[] = {
        {QStringLiteral("192.168.0.255"), QStringLiteral("192.168.1.1"), 1, true, false},
        {QStringLiteral("192.168.0.0"), QStringLiteral("192.168.1.1"), 1, true, false},
        {QStringLiteral("224.1.1.1"), QStringLiteral("192.168.1.1"), 1, true, false},
        {QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0"), 1, true, false},
        {QStringLiteral("10.0.0.5"), QStringLiteral("192.168.1.1"), 0, true, false},
        {QStringLiteral("10.0.0.5"), QStringLiteral("192.168.1.1"), 1, false, false},
        {QStringLiteral("127.0.0.1"), QStringLiteral("192.168.1.1"), 1, true, true},
        {QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.1"), 1, true, true},
    };
    int expectedCount = 0;
    for (const Case &c : cases) {
        m_parentIp = c.parentIp;
        m_added = c.added;
        m_confirm = c.confirm;
        m_frame->Document()->SetModifiedFlag(false);
        // Rows after an accepted one click 10 pixels lower, at y = 200 and then 210, so the two
        // devices do not get the same place.
        EXPECT_EQ(InsertAt(kSwitch, c.localIp, QPoint(300, 200 + 10 * expectedCount)), c.inserts) << c.localIp.toStdString();
        expectedCount += c.inserts;
        EXPECT_EQ(int(m_frame->CurrentPage()->m_components.size()), expectedCount);
        EXPECT_EQ(m_frame->Document()->IsModified(), c.inserts);
        EXPECT_FALSE(m_frame->ActiveCanvas()->PendingComponent());
    }
    // Each below the one before: ids, parents and levels follow.
    const auto &list = m_frame->CurrentPage()->m_components;
    EXPECT_EQ(list[0]->m_nId, 1);
    EXPECT_EQ(list[0]->m_nParentId, 0);
    EXPECT_EQ(list[0]->m_nLevel, 1);
    EXPECT_EQ(list[1]->m_nId, 2);
    EXPECT_EQ(list[1]->m_nParentId, 1);
    EXPECT_EQ(list[1]->m_nLevel, 2);
    EXPECT_EQ(list[1]->m_nType, kSwitch);
    EXPECT_EQ(list[1]->m_strIp, QStringLiteral("10.0.0.5"));
    // The address alone does not pin a device; the type has to match as well.
    EXPECT_TRUE(m_frame->ActiveCanvas()->IsFixed(list[0].get()) == false) << "a switch at 127.0.0.1 is no local host";
}

// A new id is the highest on the page plus one, not the current device's plus one: with 12 and 7
// present it is 13. Parent and level come from the current device: parent 7, level 1 + 1 = 2.
TEST_F(MapwrightFrameCommandTest, InsertBelowIdSevenOnAPageWhoseHighestIdIsTwelve)
{
    auto &list = m_frame->CurrentPage()->m_components;
    list.push_back(Device(12, QStringLiteral("10.0.0.12"), {500, 100}));
    SelectNewDevice(7, 1, QStringLiteral("10.0.0.7"));
    ASSERT_TRUE(InsertAt(kRouter, QStringLiteral("10.0.0.20"), QPoint(100, 300)));
    const CTopComponent &added = *list.back();
    EXPECT_EQ(added.m_nId, 13);
    EXPECT_EQ(added.m_nParentId, 7);
    EXPECT_EQ(added.m_nLevel, 2);
    EXPECT_EQ(QPoint(added.m_nLayoutX, added.m_nLayoutY), QPoint(100, 300)) << "placed where the click was";
    // Layout places are the pixel position scaled back: (100 - 30) / 100 = 0.7 across and (300 -
    // 50) / 80 = 3.125 down.
    EXPECT_DOUBLE_EQ(added.m_dX, 0.7);
    EXPECT_DOUBLE_EQ(added.m_dY, 3.125);
    EXPECT_EQ(m_frame->CurrentComponent(), &added);
}

// Numbers a file may carry that leave no next one: the insert or the new
// page is refused with a message before anything is made.
TEST_F(MapwrightFrameCommandTest, NumbersWithoutASuccessorRefuseInsertAndNewPage)
{
    constexpr int kLargest = std::numeric_limits<int>::max();
    const auto &list = m_frame->CurrentPage()->m_components;
    CTopComponent *deep = SelectNewDevice(3, kLargest, QStringLiteral("10.0.0.3"));
    EXPECT_FALSE(InsertAt(kRouter, QStringLiteral("10.0.0.20"), QPoint(100, 300)));
    ASSERT_EQ(m_answers.messages.size(), 1);
    // The message names the device whose level cannot be exceeded, so the user can find it in the
    // file.
    EXPECT_TRUE(m_answers.messages.last().contains(QStringLiteral("10.0.0.3"))) << m_answers.messages.last().toStdString();

    // The level is made harmless again so that the second refusal can come from the id alone.
    deep->m_nLevel = 1;
    deep->m_nId = kLargest;
    EXPECT_FALSE(InsertAt(kRouter, QStringLiteral("10.0.0.20"), QPoint(100, 300)));
    EXPECT_EQ(m_answers.messages.size(), 2);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FALSE(m_frame->ActiveCanvas()->PendingComponent());

    m_frame->CurrentPage()->m_nId = kLargest;
    m_frame->AddTopology();
    EXPECT_EQ(m_frame->Tabs()->GetTabCount(), 1);
    EXPECT_EQ(m_frame->Document()->Pages().size(), 1u);
    EXPECT_EQ(m_answers.messages.size(), 3);
    // The devices were put into the list directly, which does not mark the document, so a set flag
    // would mean that a refused command had changed something.
    EXPECT_FALSE(m_frame->Document()->IsModified());
}

// Load Background opens its dialog in the editor's words alone: its own
// file filters, shown as the list's choices, the every-file one listing
// names without a dot too, and its own fits.
TEST_F(MapwrightFrameCommandTest, LoadBackgroundOffersTheEditorsOwnFiltersAndFits)
{
    for (const char *name : {"plan.jpg", "plan"}) {
        QFile file(m_work.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList filters, fits, choices;
    QMap<QString, QStringList> listed;  // the file names each filter lists
    int asked = 0;
    m_answers.dialogs = [&](QDialog *dialog) {
        auto *picture = qobject_cast<CPictureFileDialog *>(dialog);
        if (!picture)
            return int(QDialog::Rejected);
        ++asked;
        filters = picture->NameFilters();
        fits = picture->FitTexts();
        auto *kinds = picture->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        auto *model = picture->findChild<QFileSystemModel *>();
        // Without the combo box or the file model the handler gives up; the lists then stay empty
        // and the comparisons below fail, instead of a null pointer being used.
        if (!kinds || !model)
            return int(QDialog::Rejected);
        for (int i = 0; i < kinds->count(); ++i)
            choices << kinds->itemText(i);
        picture->Files()->setDirectory(m_work.path());
        const auto names = [&] {
            QStringList shown;
            const QModelIndex folder = model->index(m_work.path());
            for (int row = 0; row < model->rowCount(folder); ++row)
                shown << model->index(row, 0, folder).data().toString();
            return shown;
        };
        // The first filter at the start; the last one chosen as a user
        // chooses it.
        awtest::PumpUntil([&] { return names().contains(QStringLiteral("plan.jpg")); }, 5000);
        listed.insert(kinds->currentText(), names());
        kinds->setFocus();
        // End selects the last entry through the keyboard, so the change of filter goes through
        // the same signals as a user's choice.
        QTest::keyClick(kinds, Qt::Key_End);
        // Waits for the name without a dot, which the first filter hides; its arrival shows that
        // the new filter is in force before the names are collected.
        awtest::PumpUntil([&] { return names().contains(QStringLiteral("plan")); }, 5000);
        listed.insert(kinds->currentText(), names());
        return int(QDialog::Rejected);
    };
    m_frame->CommandAction(CMainFrame::kCmdLoadBackground)->trigger();
    ASSERT_EQ(asked, 1);
    // The texts mean JPEG files, bitmap files, animation files and all files. The two fits below
    // mean adjusting the canvas to the picture and adjusting the picture to the canvas, in the
    // order of the fit values 0 and 1.
    const QStringList own{QString::fromUtf8("JPEG文件 (*.jpg)"), QString::fromUtf8("位图文件 (*.bmp)"),
                          QString::fromUtf8("动画文件 (*.gif)"), QString::fromUtf8("所有文件 (*.*)")};
    EXPECT_EQ(filters, own);
    EXPECT_EQ(choices, own);
    EXPECT_EQ(fits, (QStringList{QString::fromUtf8("调整画布以适应图片"), QString::fromUtf8("调整图片以适应画布")}));
    EXPECT_EQ(listed.value(own.first()), QStringList{QStringLiteral("plan.jpg")});
    QStringList every = listed.value(own.last());
    every.sort();
    EXPECT_EQ(every, (QStringList{QStringLiteral("plan"), QStringLiteral("plan.jpg")}));
    EXPECT_TRUE(m_frame->ActiveCanvas()->Picture().IsEmpty()) << "cancelled: nothing loaded";
}

// Texts a Mapwright file cannot store are refused where they come in, so
// the document stays saveable.
TEST_F(MapwrightFrameCommandTest, AddressAndPicturePathGbkCannotHoldAreRefused)
{
    EXPECT_FALSE(InsertAt(kRouter, QString::fromUtf8("10.0.0.5\u0E01"), QPoint(200, 200)));
    ASSERT_EQ(m_answers.messages.size(), 1);
    EXPECT_TRUE(m_answers.messages.first().contains(QString::fromUtf8("\u0E01")));
    EXPECT_TRUE(m_frame->CurrentPage()->m_components.empty());

    const QString picture = m_work.filePath(QString::fromUtf8("plan \u0E01.bmp"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // The picture itself is valid and can be read, so the path is the sole reason for refusing it.
    ASSERT_TRUE(image.save(picture, "BMP"));
    m_picturePath = picture;
    m_frame->CommandAction(CMainFrame::kCmdLoadBackground)->trigger();
    ASSERT_EQ(m_answers.messages.size(), 2);
    EXPECT_TRUE(m_answers.messages.last().contains(picture)) << m_answers.messages.last().toStdString();
    EXPECT_TRUE(m_frame->ActiveCanvas()->Picture().IsEmpty());
    EXPECT_TRUE(m_frame->CurrentPage()->m_image.m_strPath.isEmpty());
    QString error;
    EXPECT_TRUE(m_frame->Document()->SaveDocument(m_work.filePath(QStringLiteral("kept.top")), &error))
        << error.toStdString();
}

// A node whose layout place lies beyond the largest canvas: Display
// Topology names it and makes no device.
TEST_F(MapwrightFrameCommandTest, DisplayTopologyRefusesANodeBeyondTheLargestCanvas)
{
    auto &nodes = m_frame->Document()->Contents().nodes;
    for (double column : {2.0, 1e300}) {
        auto node = std::make_unique<CTopNode>();
        node->m_nId = int(nodes.size());
        node->m_strIp = QStringLiteral("10.0.0.%1").arg(nodes.size() + 7);
        node->m_dColumn = column;
        nodes.push_back(std::move(node));
    }
    EXPECT_FALSE(m_frame->DisplayTopology());
    ASSERT_EQ(m_answers.messages.size(), 1);
    EXPECT_TRUE(m_answers.messages.first().contains(QStringLiteral("10.0.0.8"))) << m_answers.messages.first().toStdString();
    EXPECT_TRUE(m_frame->CurrentPage()->m_components.empty());
    EXPECT_EQ(m_frame->CurrentPage()->m_canvas.m_nWidth, 800);
    nodes.back()->m_dColumn = -3.0;
    EXPECT_TRUE(m_frame->DisplayTopology()) << "a place left of the canvas is drawn there";
    // 30 + 100 * -3 = -270. A place to the left is accepted; the refusal concerns places beyond
    // the largest canvas.
    EXPECT_EQ(m_frame->CurrentPage()->m_components.back()->m_nLayoutX, -270);
}

// A device can be deleted just when nothing names it as parent, neither a device on the page nor a
// node of the workspace tree. Otherwise the children would be left with a parent id that leads
// nowhere.
TEST_F(MapwrightFrameCommandTest, DeleteRefusedWithChildrenThenLeafDeletedAndCurrentFallsBack)
{
    m_localIp = QStringLiteral("10.0.0.5");
    ASSERT_TRUE(InsertAt(kRouter, QStringLiteral("10.0.0.5"), QPoint(200, 200)));
    CTopComponent *parent = m_frame->CurrentComponent();
    ASSERT_TRUE(InsertAt(kSwitch, QStringLiteral("10.0.0.6"), QPoint(300, 300)));
    CTopComponent *child = m_frame->CurrentComponent();
    m_frame->SelectComponent(parent);
    m_frame->Document()->SetModifiedFlag(false);
    EXPECT_FALSE(m_frame->DeleteCurrentComponent());
    ASSERT_EQ(m_answers.messages.size(), 1);
    // The text says that the current node has child nodes below it and cannot be deleted.
    EXPECT_EQ(m_answers.messages.first(), QString::fromUtf8("当前节点下面有子节点不能删除！"));
    EXPECT_EQ(m_frame->CurrentPage()->m_components.size(), 2u);
    EXPECT_FALSE(m_frame->Document()->IsModified());

    // A workspace node below the device refuses too.
    auto node = std::make_unique<CTopNode>();
    node->m_nId = 9;
    // No device hangs below the child, so this workspace node is the one thing that can cause the
    // refusal.
    node->m_nParentId = child->m_nId;
    m_frame->Document()->Contents().nodes.push_back(std::move(node));
    m_frame->SelectComponent(child);
    EXPECT_FALSE(m_frame->DeleteCurrentComponent());
    m_frame->Document()->Contents().nodes.clear();

    m_frame->SelectComponent(child);
    EXPECT_TRUE(m_frame->DeleteCurrentComponent());
    EXPECT_EQ(m_frame->CurrentPage()->m_components.size(), 1u);
    EXPECT_EQ(m_frame->ActiveCanvas()->ComponentWindows().size(), 1);
    EXPECT_TRUE(m_frame->Document()->IsModified());
    EXPECT_EQ(m_frame->CurrentComponent()->m_nId, 0) << "the default device, never the freed one";
    EXPECT_EQ(m_frame->CurrentComponent()->m_strIp, QStringLiteral("192.168.1.1"));
}

// Follows one document through its life: three pages, a canvas size and label for the third, a
// device copied and dragged, the second page deleted, then saving, checking the file and opening
// it again. Later steps rely on the page indices left by the earlier ones.
TEST_F(MapwrightFrameCommandTest, PagesAddDeletePropertiesCanvasAndCopiesSurviveSaveAndOpen)
{
    ASSERT_TRUE(InsertAt(kWirelessAp, QStringLiteral("10.0.0.5"), QPoint(250, 150)));
    m_frame->AddTopology();
    m_frame->AddTopology();
    ASSERT_EQ(m_frame->Tabs()->GetTabCount(), 3);
    EXPECT_EQ(m_frame->Tabs()->CurrentTab(), 2);
    auto &pages = m_frame->Document()->Contents().pages;
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1]->m_strLabel, QStringLiteral("New Topology"));
    EXPECT_EQ(pages[2]->m_nId, 2);
    // Each page has a canvas of its own.
    m_canvasSize = QSize(640, 480);
    ASSERT_TRUE(m_frame->SetCanvasSize());
    EXPECT_EQ(pages[2]->m_canvas.m_nWidth, 640);
    // The second page keeps the 800 it started with, so the size was not applied to the document
    // as a whole.
    EXPECT_EQ(pages[1]->m_canvas.m_nWidth, 800);
    EXPECT_TRUE(m_frame->TabMenu()->actions().at(1)->isEnabled());

    ASSERT_TRUE(m_frame->EditPageProperties());
    // Width and height, number of devices and the text shown in place of a picture path, as the
    // dialog held them before the handler renamed the page.
    EXPECT_EQ(m_shownInfo, (QStringList{QStringLiteral("640 * 480"), QStringLiteral("0"), QStringLiteral("No background picture!")}));
    EXPECT_EQ(m_frame->Tabs()->TabBar()->tabText(2), QStringLiteral("Lab"));
    EXPECT_EQ(pages[2]->m_strToolTip, QStringLiteral("Second floor"));

    // The device copied twice to the second page; the first keeps it.
    m_frame->Tabs()->SelectView(0);
    m_frame->SelectComponent(pages[0]->m_components.front().get());
    m_frame->Document()->SetModifiedFlag(false);
    EXPECT_FALSE(m_frame->CopyCurrentComponentTo(0)) << "not to its own page";
    EXPECT_TRUE(m_frame->CopyCurrentComponentTo(1));
    EXPECT_TRUE(m_frame->Document()->IsModified());
    EXPECT_TRUE(m_frame->CopyCurrentComponentTo(1));
    // There are three pages, so 3 is one past the last index and must be refused without touching
    // a page.
    EXPECT_FALSE(m_frame->CopyCurrentComponentTo(3));
    EXPECT_EQ(pages[1]->m_components.size(), 2u);
    EXPECT_EQ(pages[0]->m_components.size(), 1u);
    QMenu *menu = m_frame->ComponentMenu(pages[0]->m_components.front().get());
    const QList<QAction *> items = menu->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items.last()->text(), QStringLiteral("Move Component To"));
    // One entry for each page other than the device's own: three pages give two.
    EXPECT_EQ(items.last()->menu()->actions().size(), 2);

    // A dragged device keeps its place in the file.
    CMapwrightCanvasView *canvas = m_frame->ActiveCanvas();
    CComponentWnd *window = canvas->ComponentWindows().first();
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(5, 5));
    // The press was at (5, 5), so moving to (45, 25) shifts the window by (40, 20), from (250,
    // 150) to (290, 170). The window has moved by the time of the release, whose local point must
    // not shift it a second time.
    QMouseEvent move(QEvent::MouseMove, QPointF(45, 25), window->mapToGlobal(QPointF(45, 25)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(window, &move);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(45, 25));
    EXPECT_EQ(window->CanvasPos(), QPoint(290, 170));

    // "Delete Topology" takes the page and its devices.
    m_frame->Tabs()->SelectView(1);
    ASSERT_TRUE(m_frame->DeleteTopology());
    ASSERT_EQ(pages.size(), 2u);
    // The page labelled Lab moves from index 2 to 1; the two copies go with the deleted page,
    // while the original device on the first page stays.
    EXPECT_EQ(pages[1]->m_strLabel, QStringLiteral("Lab"));

    const QString path = m_work.filePath(QStringLiteral("saved.top"));
    QString error;
    ASSERT_TRUE(m_frame->Document()->SaveDocument(path, &error)) << error.toStdString();
    const QJsonObject saved = ReadWithPython(path);
    const QJsonArray savedPages = saved.value(QStringLiteral("pages")).toArray();
    ASSERT_EQ(savedPages.size(), 2);
    const QJsonArray first = savedPages[0].toObject().value(QStringLiteral("components")).toArray();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].toObject().value(QStringLiteral("layoutX")).toInt(), 290);
    EXPECT_EQ(first[0].toObject().value(QStringLiteral("layoutY")).toInt(), 170);
    // The drag has to update the layout place as well as the pixels: (290 - 30) / 100 = 2.6 and
    // (170 - 50) / 80 = 1.5.
    EXPECT_DOUBLE_EQ(first[0].toObject().value(QStringLiteral("x")).toDouble(), 2.6);
    EXPECT_DOUBLE_EQ(first[0].toObject().value(QStringLiteral("y")).toDouble(), 1.5);
    EXPECT_EQ(first[0].toObject().value(QStringLiteral("ipText")).toString(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(savedPages[1].toObject().value(QStringLiteral("canvasWidth")).toInt(), 640);

    ASSERT_TRUE(m_frame->OpenDocument(path));
    ASSERT_EQ(m_frame->Tabs()->GetTabCount(), 2);
    ASSERT_EQ(m_frame->ActiveCanvas()->ComponentWindows().size(), 1);
    EXPECT_EQ(m_frame->ActiveCanvas()->ComponentWindows().first()->CanvasPos(), QPoint(290, 170));
    EXPECT_TRUE(m_frame->IsKnownNetwork(QStringLiteral("10.0.0.0")));
}

// A right click at `at` of `widget`: the context-menu request the platform
// sends for it, passed up the parents as the platform's is.
void RightClick(QWidget *widget, QPoint at)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

// The window's right-click menu opens wherever no other menu does: on the
// canvas, its rulers and the status bar; a device and the tab strip keep
// their own.
TEST_F(MapwrightFrameCommandTest, RightClickOnTheCanvasOpensTheWindowsMenu)
{
    constexpr int kMenuWaitMs = 10000;   // an upper bound, never a pace
    CMapwrightCanvasView *canvas = m_frame->ActiveCanvas();
    SelectNewDevice(3, 1, QStringLiteral("10.0.0.3"));
    QMenu *menu = m_frame->CanvasMenu();
    ASSERT_TRUE(menu);
    QStringList texts;
    for (QAction *item : menu->actions())
        texts << item->text();
    EXPECT_EQ(texts, (QStringList{"Load Background", "Grid Line", "Set Canvas", "Rulers", "Set Background"}));

    const struct
    {
        const char *where;
        QWidget *widget;
        QPoint at;
    } places[] = {
        {"canvas", canvas->viewport(), QPoint(300, 200)},
        {"top ruler", canvas->TopRuler(), QPoint(40, 5)},
        {"status bar", m_frame->statusBar(), QPoint(20, 5)},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.where);
        ASSERT_FALSE(menu->isVisible());
        RightClick(place.widget, place.at);
        ASSERT_TRUE(awtest::PumpUntil([&] { return menu->isVisible(); }, kMenuWaitMs));
        // The menu must have opened at the click, not merely somewhere; both are compared in
        // screen coordinates.
        EXPECT_TRUE(menu->geometry().contains(place.widget->mapToGlobal(place.at)));
        if (place.widget == canvas->viewport()) {
            // The window with the menu over it, as the user sees them.
            QPixmap seen = m_frame->grab();
            // An open menu is a window of its own and is missing from the frame's grab, so it is
            // painted in at its offset from the frame. The painter must finish before the pixmap
            // is saved.
            QPainter painter(&seen);
            painter.drawPixmap(menu->pos() - m_frame->mapToGlobal(QPoint(0, 0)), menu->grab());
            painter.end();
            const QString dir = QStringLiteral(AW_TEST_OUTPUT_DIR "/mapwright");
            QDir().mkpath(dir);
            EXPECT_TRUE(seen.save(dir + QStringLiteral("/canvas_menu.png")));
        }
        menu->hide();
    }
    // A device's right click opens the device's menu, not this one.
    CComponentWnd *device = canvas->ComponentWindows().first();
    RightClick(device, QPoint(10, 10));
    // The device's menu is not known beforehand, so the test waits for whichever popup becomes
    // active and then makes sure that it is a different menu.
    ASSERT_TRUE(awtest::PumpUntil([] { return QApplication::activePopupWidget() != nullptr; }, kMenuWaitMs));
    auto *opened = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(opened);
    EXPECT_NE(opened, menu);
    EXPECT_EQ(opened->actions().value(0)->text(), QStringLiteral("More Information......"));
    opened->hide();
    EXPECT_FALSE(menu->isVisible());
}

// Each item runs the command of the main menus (its action is triggered)
// and shows that command's check mark and enabled state as they change.
TEST_F(MapwrightFrameCommandTest, CanvasMenuItemsRunTheMainMenusCommands)
{
    CMapwrightCanvasView *canvas = m_frame->ActiveCanvas();
    QImage plan(300, 200, QImage::Format_RGB32);
    plan.fill(qRgb(30, 60, 90));
    m_picturePath = m_work.filePath(QStringLiteral("plan.bmp"));
    ASSERT_TRUE(plan.save(m_picturePath, "BMP"));
    const CTopView *page = m_frame->CurrentPage();
    // Finds the mirror by the id stored in it, and gives null when the menu has no such item; the
    // loop below asserts on that before using it.
    const auto item = [this](int id) {
        for (QAction *action : m_frame->CanvasMenu()->actions()) {
            if (action->data().toInt() == id)
                return action;
        }
        return static_cast<QAction *>(nullptr);
    };
    const struct
    {
        int id;
        std::function<bool()> done;   // what the command changed
    } cases[] = {
        {CMainFrame::kCmdGridLines, [&] { return !page->m_bShowGrid; }},
        {CMainFrame::kCmdRulers, [&] { return !page->m_bShowRulers; }},
        {CMainFrame::kCmdSetCanvas,
         [&] { return QSize(page->m_canvas.m_nWidth, page->m_canvas.m_nHeight) == m_canvasSize; }},
        {CMainFrame::kCmdLoadBackground, [&] { return !canvas->Picture().IsEmpty(); }},
        {CMainFrame::kCmdSetBackground, [] { return true; }},   // the colour dialog was cancelled
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        QAction *command = m_frame->CommandAction(c.id);
        QAction *mirror = item(c.id);
        ASSERT_TRUE(command && mirror);
        EXPECT_EQ(mirror->isCheckable(), command->isCheckable());
        EXPECT_EQ(mirror->isChecked(), command->isChecked());
        EXPECT_TRUE(mirror->isEnabled());
        QSignalSpy ran(command, &QAction::triggered);
        mirror->trigger();
        // Exactly one run: 0 would mean an unconnected item, and 2 a command run by both the item
        // and the action it mirrors.
        EXPECT_EQ(ran.size(), 1);
        EXPECT_TRUE(c.done());
        EXPECT_EQ(mirror->isChecked(), command->isChecked());
    }
    // Grid Line and Rulers carry the page's flags (both now off), and
    // follow them back on through the main menu.
    EXPECT_FALSE(item(CMainFrame::kCmdGridLines)->isChecked());
    EXPECT_FALSE(item(CMainFrame::kCmdRulers)->isChecked());
    m_frame->CommandAction(CMainFrame::kCmdGridLines)->trigger();
    m_frame->CommandAction(CMainFrame::kCmdRulers)->trigger();
    EXPECT_TRUE(page->m_bShowGrid && page->m_bShowRulers);
    EXPECT_TRUE(item(CMainFrame::kCmdGridLines)->isChecked());
    EXPECT_TRUE(item(CMainFrame::kCmdRulers)->isChecked());
    // A command that is off is off in this menu, and runs from neither.
    QAction *setCanvas = m_frame->CommandAction(CMainFrame::kCmdSetCanvas);
    setCanvas->setEnabled(false);
    EXPECT_FALSE(item(CMainFrame::kCmdSetCanvas)->isEnabled());
    QSignalSpy ran(setCanvas, &QAction::triggered);
    // Qt ignores trigger on a disabled action, so the mirror has to take over the disabled state
    // for the count below to stay at 0.
    item(CMainFrame::kCmdSetCanvas)->trigger();
    EXPECT_EQ(ran.size(), 0);
    setCanvas->setEnabled(true);
    EXPECT_TRUE(item(CMainFrame::kCmdSetCanvas)->isEnabled());
}

// Combines a scaled background with devices of four types and saves the result as a picture. 1200
// x 900 at half scale makes a canvas of 600 x 450, and the four devices are placed inside it.
TEST_F(MapwrightFrameCommandTest, SampleTopologyWithBackgroundAtHalfScalePicture)
{
    CMapwrightCanvasView *canvas = m_frame->ActiveCanvas();
    QImage plan(1200, 900, QImage::Format_RGB32);
    plan.fill(qRgb(30, 60, 90));
    QPainter p(&plan);
    p.setPen(QPen(Qt::white, 6));
    p.drawRect(100, 100, 1000, 700);
    p.end();
    const QString path = m_work.filePath(QStringLiteral("floor.bmp"));
    ASSERT_TRUE(plan.save(path, "BMP"));
    ASSERT_EQ(canvas->LoadBackground(path, 0), CBackgroundPicture::LoadResult::Loaded);
    ASSERT_TRUE(canvas->SetDisplayMode(kImage50));
    ASSERT_TRUE(InsertAt(kRouter, QStringLiteral("192.168.1.1"), QPoint(20, 20)));
    ASSERT_TRUE(InsertAt(kSwitch, QStringLiteral("10.0.0.3"), QPoint(150, 120)));
    ASSERT_TRUE(InsertAt(kWirelessAp, QStringLiteral("10.0.0.4"), QPoint(300, 250)));
    ASSERT_TRUE(InsertAt(kHostPc, QStringLiteral("10.0.0.2"), QPoint(420, 250)));
    EXPECT_EQ(QSize(m_frame->CurrentPage()->m_canvas.m_nWidth, m_frame->CurrentPage()->m_canvas.m_nHeight), QSize(600, 450));
    // Fixed because it is a router at 192.168.1.1. The last one is fixed because it is a host
    // whose address equals the one the frame was given as its own, 10.0.0.2.
    EXPECT_TRUE(canvas->IsFixed(m_frame->CurrentPage()->m_components.front().get())) << "the gateway";
    EXPECT_TRUE(canvas->IsFixed(m_frame->CurrentPage()->m_components.back().get())) << "the local host";
    EXPECT_TRUE(m_frame->CommandAction(CMainFrame::kCmdScale25)->isEnabled());
    // The scale commands have consecutive ids, so two after the 25 one is the command for the half
    // scale, which must carry the check mark for the mode set above.
    EXPECT_TRUE(m_frame->CommandAction(CMainFrame::kCmdScale25 + 2)->isChecked());
    SaveCanvasPicture(m_frame.get(), QStringLiteral("topology_background_50"));
}

} // namespace

namespace {

// One node of the sample as the Python reader gives it.
struct SampleNodeRow
{
    int id;
    int parentId;
    int level;
    int kind;
    double column;
    double row;
    QString ip;
};

// A key missing from the JSON gives 0 or an empty text instead of an error; the later comparisons
// with expected values have to catch it.
QList<SampleNodeRow> SampleRows(const QJsonArray &nodes)
{
    QList<SampleNodeRow> rows;
    for (const QJsonValue &value : nodes) {
        const QJsonObject n = value.toObject();
        rows.append({n.value(QStringLiteral("id")).toInt(), n.value(QStringLiteral("parentId")).toInt(),
                     n.value(QStringLiteral("level")).toInt(), n.value(QStringLiteral("kind")).toInt(),
                     n.value(QStringLiteral("column")).toDouble(), n.value(QStringLiteral("row")).toDouble(),
                     n.value(QStringLiteral("ipText")).toString()});
    }
    return rows;
}

// What a scan should find for one local address. The two lists at the end have one entry for each
// of the four subnets, 172.18.210 to 172.18.213 in that order, whatever the order of the networks
// list.
struct SampleCase
{
    const char *host;
    QStringList networks;
    int nodeCount;
    int networkNodes;
    // The row of each subnet's access points, and their parent's level.
    QList<double> subnetRows;
    QList<int> subnetLevels;
};

// Names a case by its host in gtest's messages.
void PrintTo(const SampleCase &c, std::ostream *os)
{
    *os << c.host;
}

class MapwrightSampleNetworkTest : public ::testing::TestWithParam<SampleCase>
{
protected:
    static void SetUpTestSuite() { EnsureCanvasTestApp(); }
    void SetUp() override { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path()); }
    QTemporaryDir m_work;
    QTemporaryDir m_settings;
};

// Scans twice, displays the topology, saves, and checks the file against the layout rules. With
// the host outside the subnets there are 1 host, 1 gateway, 4 network nodes and 16 access points,
// 22 in all. With the host inside 172.18.211 that subnet needs no network node, which leaves 21.
TEST_P(MapwrightSampleNetworkTest, ScanAndDisplayTopologyAsTheSavedFileShows)
{
    const SampleCase &c = GetParam();
    // Declared before the frame so that it outlives it; a dialog opened while the frame goes away
    // would still be answered.
    CanvasModalAnswers answers;
    CMainFrame frame(nullptr, [&c] { return QString::fromLatin1(c.host); });
    frame.resize(1000, 700);
    frame.show();
    EXPECT_FALSE(frame.CommandAction(CMainFrame::kCmdDisplayTopology)->isEnabled());
    frame.CommandAction(CMainFrame::kCmdScan)->trigger();
    frame.CommandAction(CMainFrame::kCmdScan)->trigger();   // replaces, never adds
    EXPECT_EQ(frame.KnownNetworks(), c.networks);
    EXPECT_TRUE(frame.Document()->IsModified());
    EXPECT_EQ(frame.Workspace()->topLevelItem(0)->text(0), QStringLiteral("Root"));
    ASSERT_TRUE(frame.CommandAction(CMainFrame::kCmdDisplayTopology)->isEnabled());
    frame.CommandAction(CMainFrame::kCmdDisplayTopology)->trigger();
    // The second attempt must refuse, because the first has already filled the page; otherwise the
    // devices would be there twice.
    EXPECT_FALSE(frame.DisplayTopology()) << "a page with devices stays as it is";

    const QString path = m_work.filePath(QStringLiteral("sample.top"));
    QString error;
    ASSERT_TRUE(frame.Document()->SaveDocument(path, &error)) << error.toStdString();
    const QJsonObject saved = ReadWithPython(path);
    const QList<SampleNodeRow> nodes = SampleRows(saved.value(QStringLiteral("nodes")).toArray());
    ASSERT_EQ(nodes.size(), c.nodeCount);
    for (int i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i].id, i) << "ids unique, in creation order";
    EXPECT_EQ(nodes[0].ip, QString::fromLatin1(c.host));
    EXPECT_EQ(nodes[0].kind, kNodeLocalHost);
    EXPECT_EQ(nodes[1].ip, QStringLiteral("192.168.1.1"));
    EXPECT_EQ(nodes[1].level, 1);
    EXPECT_EQ(QPointF(nodes[1].column, nodes[1].row), QPointF(2.0, 1.0));
    int networkNodes = 0;
    for (int subnet = 0; subnet < 4; ++subnet) {
        const QString prefix = QStringLiteral("172.18.%1.").arg(210 + subnet);
        QList<SampleNodeRow> aps;
        for (const SampleNodeRow &n : nodes) {
            if (n.ip.startsWith(prefix) && n.kind == kNodeAccessPoint)
                aps << n;
        }
        ASSERT_EQ(aps.size(), 4) << subnet;
        for (int i = 0; i < 4; ++i) {
            // Access points are numbered on across the subnets, four in each, starting at 10:
            // subnet index 2 and i = 1 give 172.18.212.19. Their columns are 3.6, 5.2, 6.8 and
            // 8.4.
            EXPECT_EQ(aps[i].ip, prefix + QString::number(10 + 4 * subnet + i));
            EXPECT_DOUBLE_EQ(aps[i].column, 3.6 + 1.6 * i);
            EXPECT_DOUBLE_EQ(aps[i].row, c.subnetRows[subnet]) << subnet;
            EXPECT_EQ(aps[i].level, c.subnetLevels[subnet]) << subnet;
            const auto parent = std::find_if(nodes.begin(), nodes.end(),
                                             [&](const SampleNodeRow &n) { return n.id == aps[i].parentId; });
            ASSERT_NE(parent, nodes.end());
            // Level 1 means the host's own subnet, where access points hang directly under the
            // host. At level 2 they hang under the node that stands for the network, whose address
            // ends in 0.
            EXPECT_EQ(parent->ip, c.subnetLevels[subnet] == 1 ? QString::fromLatin1(c.host) : prefix + QLatin1Char('0'));
        }
    }
    for (const SampleNodeRow &n : nodes)
        networkNodes += n.ip.endsWith(QLatin1String(".0")) && n.kind == kNodeRouter;
    EXPECT_EQ(networkNodes, c.networkNodes);

    // Devices for every node but the networks, at the layout's places; the
    // canvas grown to hold them.
    const QJsonObject page = saved.value(QStringLiteral("pages")).toArray().at(0).toObject();
    const QJsonArray components = page.value(QStringLiteral("components")).toArray();
    // Network nodes exist in the tree alone and get no device: 22 - 4 and 21 - 3 both give 18.
    ASSERT_EQ(components.size(), c.nodeCount - c.networkNodes);
    for (const QJsonValue &value : components) {
        const QJsonObject component = value.toObject();
        const auto node = std::find_if(nodes.begin(), nodes.end(), [&](const SampleNodeRow &n) {
            return n.id == component.value(QStringLiteral("id")).toInt();
        });
        ASSERT_NE(node, nodes.end());
        EXPECT_EQ(component.value(QStringLiteral("type")).toInt(), node->kind);
        // The product is cut to a whole number before the margin is added, the same steps as in
        // the layout. The gateway at column 2, row 1 comes to (230, 130).
        EXPECT_EQ(component.value(QStringLiteral("layoutX")).toInt(), 30 + int(100 * node->column));
        EXPECT_EQ(component.value(QStringLiteral("layoutY")).toInt(), 50 + int(80 * node->row));
        EXPECT_EQ(component.value(QStringLiteral("ipText")).toString(), node->ip);
    }
    EXPECT_EQ(page.value(QStringLiteral("networkCount")).toInt(), c.networks.size());
    const int lastRow = int(c.subnetRows.last());
    // The rightmost column 8.4 puts a device at 30 + 840, and 100 pixels are kept beyond it, so
    // the width is 970 and exceeds the 800 a page starts with.
    EXPECT_EQ(page.value(QStringLiteral("canvasWidth")).toInt(), std::max(800, 30 + 840 + 100));
    // The last subnet has the lowest row in both cases. Row 9 gives 50 + 720 + 100 = 870 and row 7
    // gives 710.
    EXPECT_EQ(page.value(QStringLiteral("canvasHeight")).toInt(), std::max(600, 50 + 80 * lastRow + 100));

    // The gateway and the local host stay where the layout put them.
    CMapwrightCanvasView *canvas = frame.ActiveCanvas();
    ASSERT_EQ(canvas->ComponentWindows().size(), components.size());
    EXPECT_TRUE(canvas->IsFixed(canvas->ComponentWindows().at(1)->Component()));
    EXPECT_EQ(canvas->ComponentWindows().at(1)->CanvasPos(), QPoint(230, 130));
    // Both cases would write to the same file name, so one of them is chosen for the picture.
    if (QByteArray(c.host) == "10.1.2.3")
        SaveCanvasPicture(&frame, QStringLiteral("sample_topology"));
}

// In the second case the host lies inside 172.18.211. Its network is listed first, its access
// points move up to row 1 at level 1, and the other three subnets take rows 3, 5 and 7.
INSTANTIATE_TEST_SUITE_P(
    HostInsideAndOutsideTheSubnets, MapwrightSampleNetworkTest,
    ::testing::Values(
        SampleCase{"10.1.2.3",
                   {QStringLiteral("10.1.2.0"), QStringLiteral("172.18.210.0"), QStringLiteral("172.18.211.0"),
                    QStringLiteral("172.18.212.0"), QStringLiteral("172.18.213.0")},
                   22, 4, {3.0, 5.0, 7.0, 9.0}, {2, 2, 2, 2}},
        SampleCase{"172.18.211.5",
                   {QStringLiteral("172.18.211.0"), QStringLiteral("172.18.210.0"), QStringLiteral("172.18.212.0"),
                    QStringLiteral("172.18.213.0")},
                   21, 3, {3.0, 1.0, 5.0, 7.0}, {2, 1, 2, 2}}),
    [](const ::testing::TestParamInfo<SampleCase> &info) {
        return QString::fromLatin1(info.param.host).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
    });

} // namespace
