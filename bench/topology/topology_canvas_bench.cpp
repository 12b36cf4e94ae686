// The topology canvas repainted at the largest canvas size, with both
// rulers, the grid and the logo stretched over the canvas, beside the same
// repaint of an 800 x 600 canvas: the cost follows the window, not the
// canvas. Offscreen; a bounded number of repaints.
#include "app/topology/mapwright_view.h"
#include "platform/app_paths.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRepaints = 40;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 900;

// state.range(0): the canvas side; state.range(1): 1 to repaint at the far
// corner, 0 at the start.
void BM_RepaintCanvas(benchmark::State &state)
{
    CTopView topology;
    const int side = int(state.range(0));
    topology.m_canvas = CTopCanvas{side, side};
    topology.m_bShowRuler = 1;
    topology.m_bShowGrid = 1;
    CMapwrightView canvas(&topology, true, {});
    canvas.resize(kWindowWidth, kWindowHeight);
    canvas.show();
    QApplication::processEvents();
    if (canvas.Background().isNull()) {
        state.SkipWithError("the logo was not found");
        return;
    }
    if (state.range(1)) {
        canvas.horizontalScrollBar()->setValue(canvas.horizontalScrollBar()->maximum());
        canvas.verticalScrollBar()->setValue(canvas.verticalScrollBar()->maximum());
    }
    for (auto _ : state) {
        const QImage image = canvas.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RepaintCanvas)
    ->ArgNames({"side", "far"})
    ->Args({800, 0})
    ->Args({kMaxCanvasSide, 0})
    ->Args({kMaxCanvasSide, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRepaints);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppPaths::SetProgramFolder(QStringLiteral(AW_DIST_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
