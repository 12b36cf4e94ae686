// Each chart kind and both graphs painted offscreen with the real fonts:
// the picture is saved (test-output/charts/*.png, to be looked at) and
// checked where the geometry says the data lie.
#include "app/widgets/graph_ctrl.h"
#include "app/widgets/rssi_graph.h"
#include "app/widgets/time_graph.h"
#include "app/widgets/tests/graph_test_app.h"

#include "common/controls/modal_seam.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Paints the chart widgets without showing them and compares the pixels with what the test data
// should give. Each painting test sizes a widget, fills it with fixed numbers and hands it to one
// helper that renders it, saves the picture and returns the image. The checks then either count
// the pixels of an exact colour or read the pixel where the widget's own scene places a shape.
// Because colours are compared exactly, the painter and the tests have to agree on each shade to
// the last bit. One test paints only to learn when a message box comes up.
const QColor kColours[] = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 80, 200),
                           QColor(230, 180, 20)};

QImage Grab(QWidget &widget, const QString &name)
{
    // RGB32 pixels are opaque, as is QColor::rgb(), so the two can be compared as plain numbers,
    // alpha included.
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR "/charts");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    return image;
}

// Counts exact matches only. Blended pixels along smoothed edges do not count, so callers ask for
// a minimum and not for an exact area.
int CountColour(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour.rgb();
    return n;
}

// Midpoint of the first two points, so the shape needs at least two. Corners (10, 20) and (30, 50)
// give (20, 35).
QPoint Inside(const GraphShape &shape)
{
    return (shape.p(0) + shape.p(1)) / 2;
}

class GraphRenderTest : public ::testing::Test
{
protected:
    // Fonts and widgets need the application object first. Later calls find it already there and
    // do nothing.
    void SetUp() override { EnsureGui(); }
};

TEST_F(GraphRenderTest, ArialIsTheMetricCompatibleLiberationSans)
{
    // QFontInfo tells which font was really matched, not which was asked for, so a machine without
    // this font fails here with a clear cause.
    const QFontInfo info(ChartFont(16));
    EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(info.bold());
}

struct KindCase
{
    int kind;
    // Names the saved picture as well as the failure, so two cases with one name would overwrite
    // each other's PNG.
    const char *name;
    // The colour the data show in (the face colour, or its shade).
    QColor (*shown)(const QColor &);
};

QColor Same(const QColor &c) { return c; }
// The count is exact, so this must yield the very shade the ribbons are painted in.
QColor Ribbon(const QColor &c) { return Lighter(c, 35); }

TEST_F(GraphRenderTest, EveryKindDrawsItsDataInItsColours)
{
    const KindCase cases[] = {
        {kBars, "kind0_bars", Same}, {kLines, "kind1_lines", Same}, {kPie, "kind2_pie", Same},
        {kStackedBars, "kind20_stacked", Same}, {kPlainLines, "kind21_lines", Same},
        {kBars3D, "kind30_bars3d", Same}, {kRibbons3D, "kind31_ribbons", Ribbon},
        {kPie3D, "kind32_pie3d", Same}, {kStackedBars3D, "kind320_stacked3d", Same},
    };
    for (const KindCase &c : cases) {
        CGraphCtrl ctrl(c.kind);
        ctrl.resize(520, 360);
        ctrl.SetTitle(QStringLiteral("Stations per band"));
        ctrl.SetYAxisTitle(QStringLiteral("Stations"));
        ctrl.SetDepthRatio(0.1);
        ctrl.SetYAxisRange(0, 40, 5);
        const char *labels[] = {"11a", "11b", "11g", "11n"};
        for (int i = 0; i < 4; ++i) {
            // Colours go by point index, not by series, which is why the bar check below looks
            // them up with bar.index.
            ctrl.AddColor(i, kColours[i], Lighter(kColours[i], 40), Darker(kColours[i], 40));
            ctrl.AddXAxisLabel(i, QString::fromLatin1(labels[i]));
        }
        const int values[3][4] = {{12, 5, 20, 8}, {6, 14, 9, 3}, {18, 7, 4, 11}};
        for (int s = 0; s < 3; ++s) {
            // The control takes the series over by move, so it is filled first; the pointer is
            // empty after AddSeries.
            auto series = std::make_unique<CGraphSeries>();
            series->SetLabel(QStringLiteral("AP-%1").arg(s + 1));
            for (int i = 0; i < 4; ++i)
                series->AddPoint(i, values[s][i]);
            ctrl.AddSeries(std::move(series));
        }
        const QImage image = Grab(ctrl, QString::fromLatin1(c.name));
        EXPECT_EQ(image.pixelColor(1, 1), QColor(153, 202, 211)) << c.name;
        for (int i = 0; i < 4; ++i)
            EXPECT_GT(CountColour(image, c.shown(kColours[i])), 20) << c.name << " colour " << i;
        // Where the geometry puts a bar, the picture has its colour.
        const GraphScene scene = ctrl.Scene();
        for (const GraphShape &bar : scene.Find(ShapeRole::Bar)) {
            // A bar of 4 pixels or less has its middle within 2 pixels of an edge, where an
            // outline could be read instead of the face.
            if (bar.p(1).y() - bar.p(0).y() > 4) {
                EXPECT_EQ(image.pixelColor(Inside(bar)), kColours[bar.index]) << c.name;
            }
        }
    }
}

TEST_F(GraphRenderTest, BoxesAndPointsAreBlackWithARedMedian)
{
    for (int kind : {kBoxWhisker, kPoints}) {
        CGraphCtrl ctrl(kind);
        ctrl.resize(420, 320);
        ctrl.SetYAxisRange(0, 10, 1);
        ctrl.SetYAxisTitle(QStringLiteral("Value"));
        for (int s = 0; s < 3; ++s) {
            auto series = std::make_unique<CGraphSeries>();
            series->SetLabel(QStringLiteral("S%1").arg(s));
            // Kind 3 takes the first point as (x, y).
            if (kind == kPoints)
                series->AddPoint(2 + 3 * s, 3 + 2 * s);
            // The remainder keeps the values within 0 to 9, inside the axis: series 1 gets 3, 5,
            // 7, 9, 1, 3. For kPoints these follow the real point and must add no dots, hence
            // three dots in the end and not 21.
            for (int i = 0; i < 6; ++i)
                series->AddPoint(i, (s + 2 + i * (s + 1)) % 10);
            ctrl.AddSeries(std::move(series));
        }
        const QImage image = Grab(ctrl, kind == kPoints ? QStringLiteral("kind3_points") : QStringLiteral("kind4_boxes"));
        const GraphScene scene = ctrl.Scene();
        if (kind == kBoxWhisker) {
            EXPECT_GT(CountColour(image, QColor(255, 0, 0)), 10);
        } else {
            const QList<GraphShape> dots = scene.Find(ShapeRole::Dot);
            ASSERT_EQ(dots.size(), 3);
            for (const GraphShape &dot : dots)
                EXPECT_EQ(image.pixelColor(Inside(dot)), QColor(Qt::black));
        }
    }
}

TEST_F(GraphRenderTest, DashboardPieOfFortyThreeSlices)
{
    CGraphCtrl ctrl(kPie3D);
    ctrl.resize(560, 420);
    ctrl.SetTitle(QStringLiteral("Device Model"));
    ctrl.SetDepthRatio(0.1);
    auto series = std::make_unique<CGraphSeries>();
    for (int i = 0; i < 43; ++i) {
        // 67 and 360 share no factor, so the 43 hues all differ and a slice can be told by its
        // colour.
        const QColor c = QColor::fromHsv((i * 67) % 360, 160 + (i % 3) * 30, 230 - (i % 4) * 30);
        ctrl.AddColor(i, c, c, c);
        ctrl.AddXAxisLabel(i, QStringLiteral("M%1").arg(i));
        // Values run from 1 to 13, so no slice is empty. For slice 11, 77 % 13 is 12, which gives
        // 13.
        series->AddPoint(i, 1 + (i * 7) % 13);
    }
    ctrl.AddSeries(std::move(series));
    const QImage image = Grab(ctrl, QStringLiteral("kind32_pie3d_43"));
    EXPECT_EQ(ctrl.Scene().Find(ShapeRole::Slice).size(), 43);
    EXPECT_EQ(ctrl.Scene().Find(ShapeRole::SliceText).size(), 43);
    // Slice 11 is one of the largest (13).
    EXPECT_GT(CountColour(image, ctrl.GetFaceColor(11)), 20);
}

TEST_F(GraphRenderTest, UnknownKindIsSaidOnceAfterThePaint)
{
    QStringList said;
    // The responder holds a reference to the local list, so the previous one has to be put back
    // before this test returns.
    const ModalSeam::Responder previous = ModalSeam::SetResponder([&](const ModalSeam::Request &r) {
        said.append(r.text);
        return int(QMessageBox::Ok);
    });
    {
        CGraphCtrl ctrl(5);
        ctrl.resize(200, 200);
        ctrl.grab();
        auto series = std::make_unique<CGraphSeries>();
        series->AddPoint(0, 1);
        ctrl.AddSeries(std::move(series));
        ctrl.grab();
        // Two paints have passed, but no events were processed. A modal box opened inside a paint
        // would run its own event loop and could re-enter the painting.
        EXPECT_TRUE(said.isEmpty()) << "said from inside the paint";
        ctrl.grab();
        QCoreApplication::processEvents();
        // Another paint and another round of events after the message was delivered: a control
        // that forgot it had spoken would add a second entry.
        ctrl.grab();
        QCoreApplication::processEvents();
    }
    ModalSeam::SetResponder(previous);
    EXPECT_EQ(said, QStringList({"No graph type to display"}));
}

TEST_F(GraphRenderTest, TimeGraphDrawsItsLines)
{
    CTimeGraph graph;
    graph.resize(640, 320);
    graph.SetTitle(QStringLiteral("Site survey"));
    graph.SetYAxisTitle(QStringLiteral("RSSI"));
    graph.SetYAxisRange(0, 100, 20);
    const QDateTime start(QDate(2026, 3, 1), QTime(9, 58, 40));
    ASSERT_TRUE(graph.SetTimeRange(start, 12, 60));
    for (int s = 0; s < 3; ++s) {
        const QString name = QStringLiteral("AP-%1").arg(s + 1);
        graph.AddSeries(0, name, kColours[s], start.toString(Qt::ISODate));
        // The series stay in separate bands (30 to 46, 50 to 66, 70 to 86), so no line hides
        // another. In the third, samples 41 to 59 are 60 seconds late: sample 59 lies at 414
        // seconds and sample 60 at 360, so time also runs backwards once.
        for (int i = 1; i <= 100; ++i)
            graph.AddSample(0, name, quint32(30 + s * 20 + (i * (s + 3)) % 17),
                            start.addSecs(i * 6 + (s == 2 && i > 40 && i < 60 ? 60 : 0)).toString(Qt::ISODate), 0);
    }
    const QImage image = Grab(graph, QStringLiteral("time_graph"));
    for (int s = 0; s < 3; ++s)
        EXPECT_GT(CountColour(image, kColours[s]), 100) << s;
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
}

TEST_F(GraphRenderTest, RssiGraphDrawsItsBars)
{
    CRssiGraph graph;
    graph.resize(640, 320);
    const char *locations[] = {"Lobby", "Floor 1", "Floor 2", "Roof"};
    // One location comes before the records and three after them, so both orders of adding are
    // covered.
    graph.AddLocation(QString::fromLatin1(locations[0]));
    for (int k = 0; k < 3; ++k)
        graph.AddRecord(QStringLiteral("AP-%1").arg(k + 1), kColours[k]);
    for (int i = 1; i < 4; ++i)
        graph.AddLocation(QString::fromLatin1(locations[i]));
    // Values run from 20 to 83, so each bar is tall enough for its middle to be read. Location 3
    // with record 2 gives 20 + 97 % 70 = 47.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            graph.SetRecordValue(QString::fromLatin1(locations[i]), QStringLiteral("AP-%1").arg(k + 1),
                                 20 + (i * 17 + k * 23) % 70);
    const QImage image = Grab(graph, QStringLiteral("rssi_graph"));
    for (const GraphShape &bar : graph.Scene().Find(ShapeRole::Bar))
        EXPECT_EQ(image.pixelColor(Inside(bar)), kColours[bar.series]);
}

} // namespace
