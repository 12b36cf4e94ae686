// One paint of the dashboard's chart kind, a 3-D pie of 43 slices with its
// title, legend and value labels, in a 560 x 420 control (goal: under 10 ms):
//
//   PaintPie3D43     the control painted into an image (geometry and drawing)
//   ScenePie3D43     the geometry alone
//   BarePies43       the floor: QPainter filling the same 86 anti-aliased
//                    ellipse segments (base and top) with nothing else
//
// Bounded: fixed iteration counts. QT_QPA_PLATFORM=offscreen is set.

#include "app/widgets/graph_ctrl.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSlices = 43;
const QSize kSize(560, 420);

std::unique_ptr<CGraphCtrl> MakePie()
{
    auto ctrl = std::make_unique<CGraphCtrl>(kPie3D);
    ctrl->resize(kSize);
    ctrl->SetTitle(QStringLiteral("Device Model"));
    ctrl->SetDepthRatio(0.1);
    auto series = std::make_unique<CGraphSeries>();
    for (int i = 0; i < kSlices; ++i) {
        const QColor c = QColor::fromHsv((i * 67) % 360, 160 + (i % 3) * 30, 230 - (i % 4) * 30).toRgb();
        ctrl->AddColor(i, c, c, c);
        ctrl->AddXAxisLabel(i, QStringLiteral("TRV-%1").arg(4600 + i));
        series->AddPoint(i, 1 + (i * 7) % 13);
    }
    ctrl->AddSeries(std::move(series));
    return ctrl;
}

void PaintPie3D43(benchmark::State &state)
{
    auto ctrl = MakePie();
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        ctrl->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void ScenePie3D43(benchmark::State &state)
{
    auto ctrl = MakePie();
    for (auto _ : state)
        benchmark::DoNotOptimize(ctrl->Scene().shapes.size());
}

void BarePies43(benchmark::State &state)
{
    auto ctrl = MakePie();
    QList<GraphShape> pies;
    for (const GraphShape &s : ctrl->Scene().shapes)
        if (s.type == GraphShape::Pie)
            pies.append(s);
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const GraphShape &s : pies) {
            painter.setPen(s.penColor);
            painter.setBrush(s.brush);
            painter.drawPie(QRectF(QPointF(s.p(0)), QPointF(s.p(1))), int(-s.startAngle * 16), int(-s.sweep * 16));
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("PaintPie3D43", PaintPie3D43)->Iterations(200)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ScenePie3D43", ScenePie3D43)->Iterations(200)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BarePies43", BarePies43)->Iterations(200)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
