// The topology goals: 2,000 nodes, 2,000 stations and 4,000 lines loaded
// and drawn in under 1 s, a scroll step repainted in under 30 ms, saved in
// under 0.5 s; the "All" topology of 1,000 devices and 5,000 stations read
// from the database, built and drawn in under 1 s. Offscreen; files and the
// embedded database in a temporary folder.
#include "app/topology/mapwright_view.h"
#include "app/topology/tool_tab_sdi_view.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "app/topology/shape_tools.h"
#include "app/topology/topology_file.h"
#include "platform/app_paths.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// BM_MoveAllOneStep and BM_PressAndNetOverAll compare the selection size with kLines, so BigList
// must go on making exactly that many shapes and no shape of another kind.
constexpr int kNodes = 2000;
constexpr int kLines = 4000;

// Builds one topology in memory with the same layout at each call. Views, nodes and lines have a
// single owner and are moved into the list, while stations are shared pointers.
TopologyList BigList()
{
    auto view = std::make_unique<CTopView>();
    view->m_nId = 1;
    // Both sides come to 4200. That holds the whole grid, whose last node (i = 1999) stands at x =
    // 30 + 100 * 39 = 3930 and y = 50 + 80 * 49 = 3970.
    view->m_canvas = CTopCanvas{80 * 50 + 200, 100 * 40 + 200};
    for (int i = 0; i < kNodes; ++i) {
        auto node = std::make_unique<CTopComponent>();
        node->m_strModelName = QStringLiteral("TRV-6830");
        node->m_strIp = QStringLiteral("10.%1.%2.1").arg(i / 250).arg(i % 250);
        node->m_nX = 30 + 100 * (i % 40);
        node->m_nY = 50 + 80 * (i / 40);
        auto station = std::make_shared<CTopStation>();
        station->m_nX = node->m_nX + 10;
        station->m_nY = node->m_nY + 10;
        node->m_stations.push_back(station);
        view->m_components.push_back(std::move(node));
    }
    for (int i = 0; i < kLines; ++i) {
        const auto &a = view->m_components[size_t(i % kNodes)];
        const auto &b = view->m_components[size_t((i * 7 + 1) % kNodes)];
        // The offsets of 50 and 37 are the same at both ends. The second point may lie left of or
        // above the first, so these bounds are a line's two ends and not an ordered rectangle.
        auto line = std::make_unique<CDrawRect>(ShapeBounds{a->m_nX + 50, a->m_nY + 37, b->m_nX + 50, b->m_nY + 37});
        line->m_nShapeKind = kShapeLine;
        line->m_bDotted = i % 2;
        view->m_shapes.push_back(std::move(line));
    }
    TopologyList list;
    list.push_back(std::move(view));
    return list;
}

// dir must stay declared before path, since members are initialised in that order and path is made
// from dir. The file is written in the constructor body, when both exist.
struct Fixture
{
    QTemporaryDir dir;
    QString path;
    Fixture() : path(dir.filePath(QStringLiteral("Topology.top"))) { SaveTopologyFile(path, BigList()); }
};

// The first call writes the file, later calls share it, and the temporary folder lasts until the
// program's statics are destroyed.
Fixture &Files()
{
    static Fixture fixture;
    return fixture;
}

void BM_LoadAndDraw(benchmark::State &state)
{
    for (auto _ : state) {
        TopologyReadResult result = LoadTopologyFile(Files().path);
        // The canvas gets a bare pointer while result keeps ownership. Declaring result first
        // means the canvas is destroyed before the topology it shows.
        CMapwrightView canvas(result.topologies[0].get(), true, {});
        canvas.resize(1280, 900);
        canvas.show();
        QImage image(1280, 900, QImage::Format_RGB32);
        QPainter p(&image);
        // Painting straight into the image does the drawing inside the timed iteration, without
        // waiting for the event loop to deliver a paint event.
        canvas.PaintCanvas(p, QPoint(0, 0), image.size());
        p.end();
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_LoadAndDraw)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrollStep(benchmark::State &state)
{
    TopologyReadResult result = LoadTopologyFile(Files().path);
    CMapwrightView canvas(result.topologies[0].get(), true, {});
    canvas.resize(1280, 900);
    canvas.show();
    QImage image(1280, 900, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        // Steps 1 to 39 move down one scroll step each and step 40 wraps to offset 0, so the 40
        // iterations registered below make one full pass.
        canvas.verticalScrollBar()->setValue((++step % 40) * canvas.verticalScrollBar()->singleStep());
        QPainter p(&image);
        canvas.PaintCanvas(p, QPoint(canvas.horizontalScrollBar()->value(), canvas.verticalScrollBar()->value()),
                           image.size());
    }
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_Save(benchmark::State &state)
{
    // The list is built before the loop, so an iteration times only the writing. Each one saves to
    // the same path.
    const TopologyList list = BigList();
    const QString path = Files().dir.filePath(QStringLiteral("Saved.top"));
    for (auto _ : state)
        SaveTopologyFile(path, list);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(5);

// A press on empty canvas with the selection tool: every one of the 4,000
// lines is hit-tested, then the net selects them all at the release.
void BM_PressAndNetOverAll(benchmark::State &state)
{
    TopologyReadResult result = LoadTopologyFile(Files().path);
    CMapwrightView canvas(result.topologies[0].get(), true, {});
    canvas.resize(1280, 900);
    canvas.show();
    // The corner lies outside every shape, as the first line starts at (80, 87). The far point
    // lies beyond the 4200 canvas, so the net between them encloses all the line ends.
    const QPoint corner = canvas.LogicalToClient({-5, -5});
    const QPoint far = canvas.LogicalToClient({6000, 6000});
    // A scroll area takes its mouse input through the viewport, so the events go there. sendEvent
    // returns only after the event is handled, which is why the event can live on the stack.
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &event);
    };
    for (auto _ : state) {
        // The round before ended with every line selected, so the selection is reset before the
        // next press.
        canvas.SelectShape(nullptr, false);
        send(QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
        // A press that lands on a shape would start another mode and time a different path, so the
        // mode is checked before the net is drawn out.
        if (CurrentShapeSelectMode() != ShapeSelectMode::Net)
            state.SkipWithError("the press hit a shape");
        send(QEvent::MouseMove, far, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, far, Qt::LeftButton, Qt::NoButton);
        if (canvas.ShapeSelection().size() != kLines)
            state.SkipWithError("the net missed lines");
    }
}
BENCHMARK(BM_PressAndNetOverAll)->Unit(benchmark::kMillisecond)->Iterations(10);

// All 4,000 lines selected and moved by one mouse step.
void BM_MoveAllOneStep(benchmark::State &state)
{
    TopologyReadResult result = LoadTopologyFile(Files().path);
    CTopView *topology = result.topologies[0].get();
    CMapwrightView canvas(topology, true, {});
    canvas.resize(1280, 900);
    canvas.show();
    canvas.SelectShapesIn(QRect(canvas.LogicalToClient({-5, -5}), QSize(8000, 8000)), false);
    const QPoint on = canvas.LogicalToClient({topology->m_shapes[0]->m_rcBounds.left, topology->m_shapes[0]->m_rcBounds.top});
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &event);
    };
    send(QEvent::MouseButtonPress, on, Qt::LeftButton, Qt::LeftButton);
    if (CurrentShapeSelectMode() != ShapeSelectMode::Move || canvas.ShapeSelection().size() != kLines)
        state.SkipWithError("the press did not start a move of every line");
    int step = 0;
    for (auto _ : state) {
        // Odd steps go to 10 pixels right of the press and even steps go back to it. Every
        // iteration is therefore a real move, and the tenth ends where the release happens.
        send(QEvent::MouseMove, on + QPoint(++step % 2 ? 10 : 0, 0), Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents();   // the repaint
    }
    send(QEvent::MouseButtonRelease, on, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_MoveAllOneStep)->Unit(benchmark::kMillisecond)->Iterations(10);

// The inventory: 1,000 devices in ten /24 networks, five stations each.
constexpr int kDevices = 1000;
// Five for each of the 1,000 devices gives 5,000 station rows, and the window count checked in
// BM_BuildAllAndDraw follows from both constants.
constexpr int kStationsPerDevice = 5;

// Members are destroyed in reverse order, so the database closes before its temporary folder is
// removed.
struct InventoryFolder
{
    QTemporaryDir home;
    CADODatabase db;
};
// Closed by main before the application goes.
std::unique_ptr<InventoryFolder> g_inventory;

// Fills the database at the first call and returns the same one afterwards. The reference is valid
// until main resets g_inventory.
CADODatabase &Inventory()
{
    if (g_inventory)
        return g_inventory->db;
    g_inventory = std::make_unique<InventoryFolder>();
    CADODatabase &db = g_inventory->db;
    // The variable must be set before the database is opened, so that its file lands in the
    // temporary folder.
    qputenv("AIRWARDEN_HOME", g_inventory->home.path().toUtf8());
    db.Open(CADODatabase::EmbeddedConnectionText());
    EnsureEmbeddedSchema(db);
    // One transaction spans all 6,000 inserts, so they are committed once and not row by row.
    db.Execute(QStringLiteral("BEGIN"));
    for (int i = 0; i < kDevices; ++i) {
        const QString ip = QStringLiteral("10.0.%1.%2").arg(i / 100).arg(i % 100 + 2);
        db.Execute(QStringLiteral("INSERT INTO DeviceTable (IPAddress, MacAddress, ModelName, Type, IsActive) "
                                  "VALUES (?, ?, 'TRV-6830', 1, 1)"),
                   {ip, QStringLiteral("0011%1").arg(i, 8, 16, QLatin1Char('0'))});
        for (int s = 0; s < kStationsPerDevice; ++s)
            db.Execute(QStringLiteral("INSERT INTO TempStationTable (MacAddress, APipAddress, `Signal`, IsActive) "
                                      "VALUES (?, ?, -60, 1)"),
                       {QStringLiteral("AA%1%2").arg(i, 8, 16, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0')), ip});
    }
    db.Execute(QStringLiteral("COMMIT"));
    return db;
}

// One showing of the view: the "All" topology read, built with its node
// windows and lines, and the first screen drawn.
void BM_BuildAllAndDraw(benchmark::State &state)
{
    CADODatabase &db = Inventory();
    TopologyViewSetup setup;
    // The view asks for the database through this callback, which captures a reference, so the
    // inventory must outlive the view.
    setup.database = [&db] { return &db; };
    setup.localAddresses = [] { return QStringList{QStringLiteral("10.0.0.1")}; };
    CToolTabSDIView view(nullptr, setup);
    view.resize(1280, 900);
    view.show();
    WindowMessage shown;
    shown.message = WM_VIEW_SHOWN_AGAIN;
    shown.wParam = 1;
    QImage image(1280, 900, QImage::Format_RGB32);
    for (auto _ : state) {
        // Sending the message again in each iteration makes the view read and build the topology
        // anew, so the loop does not just redraw an old one.
        view.OnViewMessage(shown);
        QApplication::processEvents();   // what the event loop does before the paint
        QPainter p(&image);
        view.render(&p);
        p.end();
        // The expected count is 1 + 1000 + 5000 = 6001, one window more than the devices and
        // stations together.
        if (view.Canvas(0)->NodeWindows().size() != 1 + kDevices + kDevices * kStationsPerDevice)
            state.SkipWithError("not every node has its window");
    }
}
BENCHMARK(BM_BuildAllAndDraw)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plug-in while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppPaths::SetProgramFolder(QStringLiteral(AW_DIST_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Left to its own static destructor, the inventory would close only after app, a local of
    // main, is gone.
    g_inventory.reset();
    return 0;
}
