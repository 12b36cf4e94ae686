// The charts' geometry against worked examples, with fixed font metrics so
// that every figure can be followed by hand: a font of cell height h has an
// average character width h / 2, a widest character of 10 and a height h.
#include "app/widgets/graph_ctrl.h"
#include "app/widgets/rssi_graph.h"
#include "app/widgets/time_graph.h"
#include "app/widgets/tests/graph_test_app.h"
#include "tests/support/test_support.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// The second argument is ignored, so bold and regular text measure alike. The division is whole: a
// height of 12 gives an average width of 6, a height of 11 gives 5.
TextMetrics Fixed(int height, int)
{
    // The last member, the function that measures a whole text, stays empty. The legend test with
    // wide names takes these metrics and fills it in.
    return TextMetrics{height / 2, 10, height, {}};
}

// The charts are tested without being shown: a test fills a control, has a scene built from its
// state at a chosen window size, and looks up the resulting shapes by role. The time and RSSI
// fixtures derive from this one and hide Paint with a version for their own chart type.
class GraphTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureGui(); }

    // The size is the whole window's. In the worked figures below W is the width less 5 and H the
    // height less 20, so 400 x 300 gives W = 395 and H = 280.
    static GraphScene Paint(const CGraphCtrl &ctrl, int width, int height)
    {
        return BuildGraphScene(ctrl.State(), QSize(width, height), Fixed);
    }
    // Points are numbered from 0 by their place in the list. A test that needs a negative or a
    // skipped index has to build its series itself.
    static void AddSeries(CGraphCtrl &ctrl, const QList<int> &values, const QString &label = QString())
    {
        // The points go in before the series is handed over, because a point added later is
        // neither drawn nor counted in the legend.
        auto series = std::make_unique<CGraphSeries>();
        series->SetLabel(label);
        for (int i = 0; i < values.size(); ++i)
            series->AddPoint(i, values[i]);
        // Ownership passes to the control here, so the local pointer is empty afterwards.
        ctrl.AddSeries(std::move(series));
    }
    // The order of the shapes is kept and empty texts stay in the list, so comparing the result
    // checks order, count and blank entries in one go.
    static QStringList Texts(const QList<GraphShape> &shapes)
    {
        QStringList texts;
        for (const GraphShape &s : shapes)
            texts.append(s.text);
        return texts;
    }
    // Picks the shapes that belong to one point index and keeps their order, so that [0] and [1]
    // of the result are the first and second shape drawn for that point.
    static QList<GraphShape> OfIndex(const QList<GraphShape> &shapes, int index)
    {
        QList<GraphShape> found;
        for (const GraphShape &s : shapes)
            if (s.index == index)
                found.append(s);
        return found;
    }
};

// --- value range --------------------------------------------------------

struct RangeCase
{
    // The first three are the arguments of SetYAxisRange, the last is the result expected from it.
    // A result of 0 means the range was refused.
    int minimum, maximum, step, ticks;
};

// The tick count is the range divided by the step, rounded up: 0 to 10 by 3 is 3.33 steps and
// gives 4 ticks, while 5 to 20 by 5 gives exactly 3.
TEST_F(GraphTest, RangeGivesTheTickCountAndRefusesWhatCannotBeDrawn)
{
    const RangeCase cases[] = {
        {0, 10, 2, 5}, {0, 10, 3, 4}, {0, 12, 1, 12}, {5, 20, 5, 3},
        // refused: no step, a negative step, an empty or inverted range
        {0, 10, 0, 0}, {0, 10, -2, 0}, {10, 10, 1, 0}, {20, 10, 1, 0},
    };
    for (const RangeCase &c : cases) {
        // Each case gets a fresh control, so an accepted range cannot carry over into the next
        // case.
        CGraphCtrl ctrl(kBars);
        // A known valid range goes in first. It makes a refusal visible, since the old figures
        // must survive it.
        ctrl.SetYAxisRange(-5, 50, 5);
        EXPECT_EQ(ctrl.SetYAxisRange(c.minimum, c.maximum, c.step), c.ticks)
            << c.minimum << ".." << c.maximum << " step " << c.step;
        // A refused call must change none of the three figures. The earlier range of -5 to 50 by 5
        // has 55 / 5 = 11 ticks.
        if (c.ticks == 0) {
            EXPECT_EQ(ctrl.State().minimum, -5);
            EXPECT_EQ(ctrl.State().maximum, 50);
            EXPECT_EQ(ctrl.State().tickCount, 11);
        }
    }
}

// --- layout, title, legend ------------------------------------------------

TEST_F(GraphTest, TwoDimensionalPlotRunsFromThirtyAboveTheFootToFifty)
{
    // At a height of 300 the foot of the plot lies at 270, 30 above the window's lower edge, and
    // the plot is 220 high, which puts its top at 50.
    CGraphCtrl ctrl(kBars);
    const GraphScene scene = Paint(ctrl, 400, 300);
    EXPECT_EQ(scene.layout.oy, 270);
    EXPECT_EQ(scene.layout.oy - scene.layout.ph, 50);
    const QList<GraphShape> axes = scene.Find(ShapeRole::Axis);
    // The size is asserted rather than expected, because the lines below index into the list and
    // would run past its end if an axis were missing.
    ASSERT_EQ(axes.size(), 2);
    // The value axis is the first of the two and is drawn from the origin upwards. Y grows
    // downwards, so its upper end has the smaller y.
    EXPECT_EQ(axes[0].p(0), QPoint(scene.layout.ox, 270));
    EXPECT_EQ(axes[0].p(1), QPoint(scene.layout.ox, 50));
    EXPECT_EQ(axes[0].penWidth, 2);
}

// A chart with no series still shows its title in all eleven kinds, but has no legend and no bars,
// and it does not count as an unknown kind.
TEST_F(GraphTest, ControlWithoutSeriesDrawsAxesExceptForPies)
{
    for (int kind : {kBars, kLines, kPoints, kBoxWhisker, kStackedBars, kPlainLines, kBars3D, kRibbons3D,
                     kStackedBars3D, kPie, kPie3D}) {
        CGraphCtrl ctrl(kind);
        ctrl.SetTitle(QStringLiteral("Empty"));
        const GraphScene scene = Paint(ctrl, 400, 300);
        // Comparing isEmpty() with this flag tests both directions at once: the two pie kinds must
        // have no axes and the other nine must have some.
        const bool pie = kind == kPie || kind == kPie3D;
        EXPECT_EQ(scene.Find(ShapeRole::Axis).isEmpty(), pie) << kind;
        EXPECT_EQ(scene.Find(ShapeRole::Title).size(), 1) << kind;
        EXPECT_TRUE(scene.Find(ShapeRole::LegendBox).isEmpty()) << kind;
        EXPECT_TRUE(scene.Find(ShapeRole::Bar).isEmpty()) << kind;
        EXPECT_FALSE(scene.unknownKind) << kind;
    }
}

// At height 4 the average width is 2 and 200 letters need 400 pixels, too many for W = 295. At
// height 2 the width is 1 and 200 pixels fit.
TEST_F(GraphTest, LongTitleShrinksByTwosUntilItFits)
{
    CGraphCtrl ctrl(kBars);
    ctrl.SetTitle(QString(200, QLatin1Char('x')));
    EXPECT_EQ(Paint(ctrl, 300, 300).layout.titleFontHeight, 2);
    // The same control gets a shorter title and is back at 12, so the shrunken height of the
    // earlier painting is not kept.
    ctrl.SetTitle(QString(40, QLatin1Char('x')));
    // (12 / 2) x 40 = 240 fits in W = 295.
    EXPECT_EQ(Paint(ctrl, 300, 300).layout.titleFontHeight, 12);
}

// There are three points and labels but only two colours, so the third row has no colour of its
// own.
TEST_F(GraphTest, LegendPairsLabelAndColourByPositionAndIsBlackPastTheColours)
{
    CGraphCtrl ctrl(kBars);
    // The first arguments, 7 and 3, are deliberately neither in order nor equal to the point
    // indexes. The swatches below still come out red and then green, in the order of the calls.
    ctrl.AddColor(7, Qt::red, Qt::red, Qt::red);
    ctrl.AddColor(3, Qt::green, Qt::green, Qt::green);
    for (const char *label : {"one", "two", "three"})
        ctrl.AddXAxisLabel(0, QString::fromLatin1(label));
    AddSeries(ctrl, {1, 2, 3});
    const GraphScene scene = Paint(ctrl, 500, 300);
    const QList<GraphShape> swatches = scene.Find(ShapeRole::LegendSwatch);
    ASSERT_EQ(swatches.size(), 3);
    EXPECT_EQ(swatches[0].brush, QColor(Qt::red));
    EXPECT_EQ(swatches[1].brush, QColor(Qt::green));
    EXPECT_EQ(swatches[2].brush, QColor(Qt::black));
    // right = W - 5 = 490, text width 5 x trunc(12 x 0.66) = 35, left = 430.
    EXPECT_EQ(scene.layout.legendLeft, 430);
    // The box is the longest label plus 25: "three" has 5 letters of 7 pixels, and 35 + 25 = 60.
    EXPECT_EQ(scene.layout.legendWidth, 60);
    // The plot ends 10 pixels before the legend. The 68 on the left is the origin before its
    // shift, 6 x 3 + 50, so the plot is 352 wide.
    EXPECT_EQ(scene.layout.pw, 430 - 68 - 10);
    // top = H / 2 - (18 x 3 + 26) / 2 = 140 - 40; rows from top + 25.
    EXPECT_EQ(scene.Find(ShapeRole::LegendText)[1].p(0), QPoint(435, 100 + 25 + 18));
    // The swatch starts after 10 pixels and the longest label at 6 pixels a letter, at 470. It
    // ends 5 before the box's right edge and is 12 high, from 125 to 137.
    EXPECT_EQ(swatches[0].p(0), QPoint(430 + 10 + 6 * 5, 125));
    EXPECT_EQ(swatches[0].p(1), QPoint(485, 137));
}

// A bold name wider than the room counted in letters never runs under its
// swatch: the box widens to the left by what the name lacks, the swatches
// keeping their size and their right edge; a name that fits changes nothing.
TEST_F(GraphTest, LegendWidensSoNoSwatchCoversABoldName)
{
    // Names 8 pixels a character here (the letters' room counts 6): the
    // room before the swatches is 10 + 6 x 9 = 64 from the box's left, and
    // "Unmanaged" needs 5 + 72 + 4 = 81, so 17 more; in letters' widths it
    // fits.
    const auto wide = [](int height, int weight) {
        // Only the measuring of whole texts changes. The average width stays 6, so the room
        // counted in letters is the same as with the fixed metrics while the name itself needs
        // more.
        TextMetrics m = Fixed(height, weight);
        m.advance = [](const QString &text) { return int(text.size()) * 8; };
        return m;
    };
    const struct
    {
        const char *label;
        MetricsSource metrics;
        // The number of pixels by which the box must grow to the left. With the fixed metrics
        // "Unmanaged" needs 5 + 54 + 4 = 63 of the 64 pixels available, so it is 0 there.
        int widened;
    } cases[] = {
        {"Unmanaged", Fixed, 0},
        {"Unmanaged", wide, 17},
        {"AP", wide, 3},   // 5 + 16 + 4 against 10 + 12
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.widened ? " wide" : ""));
        CGraphCtrl ctrl(kPie3D);
        ctrl.AddXAxisLabel(0, QString::fromLatin1(c.label));
        AddSeries(ctrl, {10});
        // The scene is built directly rather than through Paint, because Paint is tied to the
        // fixed metrics and the cases here bring their own.
        const GraphScene scene = BuildGraphScene(ctrl.State(), QSize(500, 300), c.metrics);
        const int letters = int(qstrlen(c.label));
        // The left edge the box would have if the name fitted. For "Unmanaged" that is 490 - 63 -
        // 25 = 402, and the wide metrics move it to 385.
        const int unwidened = 490 - letters * 7 - 25;   // trunc(12 x 0.66) = 7 a letter
        EXPECT_EQ(scene.layout.legendLeft, unwidened - c.widened);
        // value(0) returns an empty shape when the list has none, so a missing legend fails the
        // comparisons below instead of reading past the end of the list.
        const GraphShape name = scene.Find(ShapeRole::LegendText).value(0);
        const GraphShape swatch = scene.Find(ShapeRole::LegendSwatch).value(0);
        // Measured from the unwidened edge on purpose: the swatch must stay where it was while the
        // box grows. For "Unmanaged" it starts at 402 + 10 + 54 = 466 with either metrics.
        EXPECT_EQ(swatch.p(0).x(), unwidened + 10 + 6 * letters);
        EXPECT_EQ(swatch.p(1).x(), 485);
        // The gap of 4 is met exactly when the box has widened: the wide "Unmanaged" starts at 385
        // + 5 = 390 and is 72 long, and 390 + 72 + 4 = 466, the swatch's left edge.
        EXPECT_GE(swatch.p(0).x(), name.p(0).x() + TextWidth(c.metrics(12, 700), QString::fromLatin1(c.label)) + 4);
    }
}

// The heading is the user text numbered 63004: English when no catalogue
// is loaded, the catalogue's under that number when one is.
TEST_F(GraphTest, LegendHeadingIsTheNumberedUserText)
{
    // Builds a new chart on each call, so the second call, made once the catalogue exists, cannot
    // reuse a heading from the first.
    const auto heading = [this] {
        CGraphCtrl ctrl(kBars);
        ctrl.AddXAxisLabel(0, QStringLiteral("a"));
        AddSeries(ctrl, {1});
        return Texts(Paint(ctrl, 500, 300).Find(ShapeRole::LegendHeading));
    };
    EXPECT_EQ(heading(), QStringList{QStringLiteral("Legend")});
    awtest::TestCatalogue catalogue({{"UserText", "Legend", "63004", QStringLiteral("Legende")}});
    EXPECT_EQ(heading(), QStringList{QStringLiteral("Legende")});
}

// The number of rows follows the points, not the labels: five points with three labels give five
// rows, the last two with empty text.
TEST_F(GraphTest, LegendHasAnEntryPerPointEvenWithoutLabels)
{
    CGraphCtrl ctrl(kBars);
    for (const char *label : {"a", "b", "c"})
        ctrl.AddXAxisLabel(0, QString::fromLatin1(label));
    AddSeries(ctrl, {1, 2, 3, 4, 5});
    EXPECT_EQ(Texts(Paint(ctrl, 500, 300).Find(ShapeRole::LegendText)),
              QStringList({"a", "b", "c", "", ""}));

    // Emptied and refilled without labels: the legend stays, with empty texts.
    ctrl.RemoveAll();
    // RemoveAll has dropped the labels "a" to "c", so both new points get rows without text.
    AddSeries(ctrl, {4, 4});
    const GraphScene refilled = Paint(ctrl, 500, 300);
    EXPECT_EQ(refilled.Find(ShapeRole::LegendBox).size(), 1);
    EXPECT_EQ(Texts(refilled.Find(ShapeRole::LegendText)), QStringList({"", ""}));
    // Its width still holds the longest label ever added.
    EXPECT_EQ(refilled.layout.legendWidth, 1 * 7 + 25);
}

// The control takes its point count when the series is added. A point that reaches the series
// afterwards does not raise that count, and neither the bars nor the legend show it.
TEST_F(GraphTest, PointAddedAfterTheSeriesIsNeitherDrawnNorInTheLegend)
{
    CGraphCtrl ctrl(kBars);
    ctrl.AddXAxisLabel(0, QStringLiteral("a"));
    auto series = std::make_unique<CGraphSeries>();
    // A plain pointer kept from before the move. The control owns the series from then on, so the
    // pointer may be used only while the control still holds it.
    CGraphSeries *kept = series.get();
    series->AddPoint(0, 10);
    ctrl.AddSeries(std::move(series));
    kept->AddPoint(1, 20);
    const GraphScene scene = Paint(ctrl, 500, 300);
    EXPECT_EQ(ctrl.State().maxPoints, 1);
    EXPECT_EQ(scene.Find(ShapeRole::Bar).size(), 1);
    EXPECT_EQ(scene.Find(ShapeRole::LegendSwatch).size(), 1);
}

// For this kind a call to AddXAxisLabel does not even set the flag for labels, and adding a series
// brings no legend box either.
TEST_F(GraphTest, PointKindHasNoLegend)
{
    CGraphCtrl ctrl(kPoints);
    ctrl.AddXAxisLabel(0, QStringLiteral("ignored"));
    AddSeries(ctrl, {10});
    EXPECT_FALSE(ctrl.State().labelsAdded);
    EXPECT_TRUE(Paint(ctrl, 400, 300).Find(ShapeRole::LegendBox).isEmpty());
}

// --- axes -----------------------------------------------------------------

TEST_F(GraphTest, ThreeDimensionalAxesTakeTheDepthAndDrawHalfTicks)
{
    // Plot height 200 before the depth: H = 260.
    CGraphCtrl ctrl(kBars3D);
    // Five ticks share the plot height left after the depth is taken off: 200 x 0.1 = 20 for the
    // depth, 180 remain, and 180 / 5 = 36 pixels a tick.
    ctrl.SetYAxisRange(0, 10, 2);
    ctrl.SetDepthRatio(0.1);
    const GraphScene scene = Paint(ctrl, 400, 280);
    const int oy = scene.layout.oy;
    EXPECT_EQ(scene.layout.depth, 20);
    EXPECT_EQ(scene.layout.ph, 180);
    EXPECT_EQ(Texts(scene.Find(ShapeRole::TickLabel)), QStringList({"2", "4", "6", "8", "10"}));
    // Heights above the origin, sorted by pen colour: grey lines belong to the ticks, the lighter
    // ones lie halfway between them, starting 18 above the origin.
    QList<int> grey, light;
    // The conditional picks the list to append to. Subtracting y from the origin turns screen
    // positions, which grow downwards, into heights.
    for (const GraphShape &s : scene.Find(ShapeRole::DepthLine))
        (s.penColor == QColor(128, 128, 128) ? grey : light).append(oy - s.p(0).y());
    EXPECT_EQ(grey, QList<int>({36, 72, 108, 144, 180}));
    EXPECT_EQ(light, QList<int>({18, 54, 90, 126, 162}));
    // With a range that is a whole number of steps, the last tick falls exactly on the top of the
    // plot.
    EXPECT_EQ(scene.layout.lastValueTickY, oy - 180);
}

// 3-D bars side by side (the security report: one series, a bar per
// radio): each bar's side and top faces end before the next bar begins,
// and the bars stay within the plot, however many there are.
TEST_F(GraphTest, ThreeDimensionalBarsDoNotOverlap)
{
    // The counts run from a single bar, through few enough to keep their full width, to so many
    // that bars and depth have to shrink.
    for (int count : {1, 3, 8, 21, 40}) {
        SCOPED_TRACE(count);
        CGraphCtrl ctrl(kBars3D);
        ctrl.SetDepthRatio(0.1);
        ctrl.SetYAxisRange(0, 12, 1);
        QList<int> values;
        // The values run from 1 to 12 and start again, so each bar has some height and none goes
        // beyond the range set above.
        for (int i = 0; i < count; ++i)
            values.append(1 + i % 12);
        AddSeries(ctrl, values);
        const GraphScene scene = Paint(ctrl, 600, 400);
        const QList<GraphShape> fronts = scene.Find(ShapeRole::Bar);
        const QList<GraphShape> sides = scene.Find(ShapeRole::BarSide);
        ASSERT_EQ(fronts.size(), count);
        ASSERT_EQ(sides.size(), count);
        for (int i = 0; i < count; ++i) {
            // The right edge of a bar is the largest x among the corners of its side face, because
            // the side face leans to the right of the front.
            int sideRight = 0;
            for (const QPoint &corner : sides[i].pts)
                sideRight = std::max(sideRight, corner.x());
            // However many bars there are, a front must keep at least one pixel of width.
            EXPECT_GT(fronts[i].p(1).x(), fronts[i].p(0).x()) << i;
            EXPECT_GE(fronts[i].p(0).x(), scene.layout.ox) << i;
            // The plot's depth is added to the limit, since the side of the last bar may lean out
            // over the front area by that much.
            EXPECT_LE(sideRight, scene.layout.ox + scene.layout.pw + scene.layout.depth) << i;
            // The last bar has no right-hand neighbour to be compared with.
            if (i + 1 < count) {
                EXPECT_LT(sideRight, fronts[i + 1].p(0).x()) << i;
            }
        }
        // A few bars keep their 18 pixels and the chart's full depth.
        if (count <= 8) {
            EXPECT_EQ(fronts[0].p(1).x() - fronts[0].p(0).x(), 18);
            // Corner 3 of the top face lies behind the front's upper left corner, shifted by the
            // depth to the right and by the same amount up.
            EXPECT_EQ(scene.Find(ShapeRole::BarTop).first().pts[3], fronts[0].p(0) + QPoint(scene.layout.depth, -scene.layout.depth));
        }
    }
}

// The last label may lie past the maximum, because the tick count is rounded up: 0 to 10 by 3 has
// four ticks and ends at 12. The minimum itself gets no label, so 5 to 20 by 5 begins at 10.
TEST_F(GraphTest, TickLabelsFollowTheStepPastTheMaximumAndSkipTheOrigin)
{
    struct Case
    {
        int kind, minimum, maximum, step;
        // The expected labels from the lowest tick upwards, without one for the origin.
        QStringList labels;
    };
    const Case cases[] = {
        {kBars3D, 0, 10, 3, {"3", "6", "9", "12"}},
        {kBars, 0, 10, 3, {"3", "6", "9", "12"}},
        {kBars, 5, 20, 5, {"10", "15", "20"}},
    };
    for (const Case &c : cases) {
        CGraphCtrl ctrl(c.kind);
        ctrl.SetYAxisRange(c.minimum, c.maximum, c.step);
        EXPECT_EQ(Texts(Paint(ctrl, 400, 300).Find(ShapeRole::TickLabel)), c.labels) << c.kind;
    }
}

TEST_F(GraphTest, CategoryTicksSitAtTheSlotCentres)
{
    // W = 373, origin x before the shift 6 x 3 + 50 = 68: plot width 300.
    CGraphCtrl ctrl(kBars);
    // Categories come from the series here, not from the points: three series of one point each
    // give three slots of 300 / 3 = 100 pixels, with centres at 50, 150 and 250.
    for (const char *label : {"abc", "de", "f"})
        AddSeries(ctrl, {1}, QString::fromLatin1(label));
    const GraphScene scene = Paint(ctrl, 378, 300);
    ASSERT_EQ(scene.layout.pw, 300);
    const int ox = scene.layout.ox;
    QList<int> ticks;
    // Ticks of the value axis have the same role. The ones wanted here are recognised by their
    // start, 3 pixels above the category axis.
    for (const GraphShape &s : scene.Find(ShapeRole::Tick))
        if (s.p(0).y() == scene.layout.oy - 3)
            ticks.append(s.p(0).x() - ox);
    EXPECT_EQ(ticks, QList<int>({50, 150, 250}));
    const GraphShape label = scene.Find(ShapeRole::CategoryLabel).first();
    // The label of the first slot starts 12 pixels left of its tick and 8 below the axis.
    EXPECT_EQ(label.p(0), QPoint(ox + 50 - 12, scene.layout.oy + 8));
}

TEST_F(GraphTest, RotatedCategoryLabelsHangBelowTheAxis)
{
    struct Case
    {
        // dx is the distance from the tick to the text's starting point. It differs between the
        // angles because the text runs up from that point at 90 and down from it at 270.
        int angle, dx;
    };
    for (const Case c : {Case{90, -8}, Case{270, 2}}) {
        CGraphCtrl ctrl(kBars);
        ctrl.SetXAxisLabelAngle(c.angle);
        AddSeries(ctrl, {1}, QStringLiteral("channel"));
        const GraphScene scene = Paint(ctrl, 400, 300);
        // The category ticks follow those of the value axis, so with one series the last tick is
        // the one its label belongs to.
        const GraphShape tick = scene.Find(ShapeRole::Tick).last();
        const GraphShape label = scene.Find(ShapeRole::CategoryLabel).first();
        // The escapement is given in tenths of a degree, so 90 becomes 900 and 270 becomes 2700.
        EXPECT_EQ(label.escapement, c.angle * 10);
        EXPECT_EQ(label.p(0).x(), tick.p(0).x() + c.dx) << c.angle;
        // The plot makes room for 7 characters of 6 pixels standing upright
        // below the axis: the foot is 8 + 42 pixels above the window's.
        EXPECT_EQ(scene.layout.oy, 300 - 20 - 30 - 50 + 40) << c.angle;
        // Upward text ends at the label row; downward text starts there.
        const int textTop = c.angle < 180 ? label.p(0).y() - 42 : label.p(0).y();
        // The foot of the plot is at 240, so both texts fill the rows from 248 to 290. At 90 the
        // starting point is the lower end, 290, and the 42 pixels of text are taken off to reach
        // the top.
        EXPECT_EQ(textTop, scene.layout.oy + 8) << c.angle;
        EXPECT_LE(scene.layout.oy + 8 + 42, 300);
    }
}

// --- bar kinds ------------------------------------------------------------

TEST_F(GraphTest, GroupedBarsShareTheSlot)
{
    // Plot width 100, one series: the slot is 100 wide.
    CGraphCtrl ctrl(kBars);
    // Three points in one series make three bars side by side. They fill 60 of the slot's 100
    // pixels, 20 each, and the group is centred.
    AddSeries(ctrl, {10, 20, 30});
    const GraphScene scene = Paint(ctrl, 178, 300);
    ASSERT_EQ(scene.layout.pw, 100);
    // The middle of the only slot. Positions are taken relative to it, so a centred group starts
    // at -30.
    const int c = scene.layout.ox + 50;
    QList<int> lefts, widths;
    for (const GraphShape &bar : scene.Find(ShapeRole::Bar)) {
        lefts.append(bar.p(0).x() - c);
        widths.append(bar.p(1).x() - bar.p(0).x());
    }
    EXPECT_EQ(lefts, QList<int>({-30, -10, 10}));
    EXPECT_EQ(widths, QList<int>({20, 20, 20}));
}

// The plot is 180 high after the depth, so with a maximum of 10 a unit is 18 pixels. With a
// maximum of 1000 a unit is 0.18 pixels and is cut to 0.
TEST_F(GraphTest, ThreeDimensionalBarHeights)
{
    struct Case
    {
        int maximum, value;
        int height; // -1: not drawn
    };
    const Case cases[] = {
        {10, 1, 18},   // scale 18
        {10, 0, 0},    // front face without height
        {10, -1, -1},  // below 0: skipped
        {10, 15, 180}, // above the range: the plot height
        {1000, 1, 0},  // one unit less than a pixel stays flat
    };
    for (const Case &c : cases) {
        CGraphCtrl ctrl(kBars3D);
        ctrl.SetDepthRatio(0.1);
        // A tenth of the maximum as the step gives ten ticks for both ranges, 1 for the small one
        // and 100 for the large one.
        ctrl.SetYAxisRange(0, c.maximum, c.maximum / 10);
        AddSeries(ctrl, {c.value});
        const GraphScene scene = Paint(ctrl, 400, 280);
        ASSERT_EQ(scene.layout.ph, 180);
        const QList<GraphShape> bars = scene.Find(ShapeRole::Bar);
        // A skipped value must leave no face behind. The checks after this need a bar to index, so
        // the case ends here.
        if (c.height < 0) {
            EXPECT_TRUE(bars.isEmpty());
            EXPECT_TRUE(scene.Find(ShapeRole::BarTop).isEmpty());
            continue;
        }
        ASSERT_EQ(bars.size(), 1);
        EXPECT_EQ(bars[0].p(1).y() - bars[0].p(0).y(), c.height) << c.value << " of " << c.maximum;
        // The top face is the parallelogram d = 20 deep above the front.
        const GraphShape top = scene.Find(ShapeRole::BarTop).first();
        // This holds for a bar without height too: its top face is still drawn, directly behind
        // the flat front.
        EXPECT_EQ(top.pts[3], bars[0].p(0) + QPoint(20, -20));
    }
}

// Kind 0 with a negative first index or value splits its axes (400 x 300:
// plot width 322, plot height 220 after the shift, scale 2.1).
TEST_F(GraphTest, QuadrantModesSplitTheAxesAndMeasureBarsFromTheCategoryAxis)
{
    // The first point alone selects the mode: a negative value gives 3, a negative index 2, and
    // both together 4. In the last case a later value of -10 does not open a lower half.
    struct Case
    {
        int mode;
        QList<CGraphPoint> points;
        QStringList labels;
        // One height for each of the indexes 0, 1 and 2. In modes 2 and 4 the point at -1 gets no
        // bar, and index 2, which has no point, gives a flat one. In mode 4 that is 30 x 2.1 = 63,
        // then -200 cut to -110, then 0.
        QList<int> heights; // up is positive
    };
    const Case cases[] = {
        {3, {{0, -20}, {1, 50}, {2, 80}},
         {"100", "90", "80", "70", "60", "50", "0", "40", "30", "20", "10", "0"},
         {-42, 105, 110}}, // limited to half the plot either way
        {4, {{-1, -5}, {0, 30}, {1, -200}},
         {"60", "70", "80", "90", "100", "0", "40", "30", "20", "10", "0"},
         {63, -110, 0}},
        {2, {{-1, 30}, {0, -10}, {1, 200}},
         {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "0"},
         {0, 220, 0}}, // no lower half: nothing goes down
    };
    for (const Case &c : cases) {
        CGraphCtrl ctrl(kBars);
        // The series is built by hand because the helper numbers its points from 0 and could not
        // produce the index -1.
        auto series = std::make_unique<CGraphSeries>();
        for (const CGraphPoint &p : c.points)
            series->AddPoint(p.index, p.value);
        ctrl.AddSeries(std::move(series));
        const GraphScene scene = Paint(ctrl, 400, 300);
        ASSERT_EQ(scene.layout.mode, c.mode);
        // A negative first index moves the value axis to the middle of the plot, 322 / 2 = 161
        // pixels to the right.
        EXPECT_EQ(scene.layout.ox, c.mode == 3 ? 58 : 58 + 161) << c.mode;
        // A negative first value lifts the category axis by 95 pixels to make room for bars that
        // point down.
        EXPECT_EQ(scene.layout.oy, c.mode == 2 ? 270 : 270 - 95) << c.mode;
        EXPECT_EQ(Texts(scene.Find(ShapeRole::TickLabel)), c.labels) << c.mode;
        QList<int> heights;
        for (const GraphShape &bar : scene.Find(ShapeRole::Bar)) {
            // A bar points down when it starts at the axis and ends below it. A flat bar on the
            // axis also starts there, so the second test is needed to count it as 0.
            const bool down = bar.p(0).y() == scene.layout.oy && bar.p(1).y() > scene.layout.oy;
            heights.append(down ? bar.p(0).y() - bar.p(1).y() : scene.layout.oy - bar.p(0).y());
        }
        EXPECT_EQ(heights, c.heights) << c.mode;
        // A single series is the middle one: its group is centred on the value axis.
        if (c.mode != 3) {
            // The slot of a single series is the whole plot, 322 wide. Its group takes 0.6 of
            // that, 193 pixels, and starts half of it, 96, to the left of the axis.
            EXPECT_EQ(scene.Find(ShapeRole::Bar).first().p(0).x(), scene.layout.ox - 96);
        }
    }
}

// A negative value is left out of the stack: the bar of 20 stands directly on the bar of 10 as
// though the -5 were not there.
TEST_F(GraphTest, StackedBarsRestOnEachOther)
{
    CGraphCtrl ctrl(kStackedBars);
    ctrl.SetYAxisRange(0, 100, 10);
    AddSeries(ctrl, {10, -5, 20});
    const GraphScene scene = Paint(ctrl, 400, 300);
    const QList<GraphShape> bars = scene.Find(ShapeRole::Bar);
    ASSERT_EQ(bars.size(), 2);
    EXPECT_EQ(bars[0].p(1).y(), scene.layout.oy);
    EXPECT_EQ(bars[1].p(1).y(), bars[0].p(0).y());
    // The second bar keeps the index of its point, 2, and not its place in the stack, 1.
    EXPECT_EQ(bars[1].index, 2);
}

// The side is the face colour less 35 in each channel and the top the same plus 35, both held to 0
// to 255: 20 - 35 becomes 0, and 240 + 35 becomes 255.
TEST_F(GraphTest, StackedThreeDimensionalBarsShadeTheirFaces)
{
    CGraphCtrl ctrl(kStackedBars3D);
    ctrl.AddColor(0, QColor(100, 20, 240), Qt::white, Qt::white);
    AddSeries(ctrl, {50});
    const GraphScene scene = Paint(ctrl, 400, 300);
    EXPECT_EQ(scene.Find(ShapeRole::BarSide).first().brush, QColor(65, 0, 205));
    EXPECT_EQ(scene.Find(ShapeRole::BarTop).first().brush, QColor(135, 55, 255));
}

// The values are sorted and halves cut to whole numbers. For 1 to 8 the median is (4 + 5) / 2 = 4
// and the quartiles are the medians of 1 to 4 and 5 to 8, so 2 and 6. With an odd count the middle
// value belongs to neither half: 1, 3, 5 has the quartiles 1 and 5.
TEST_F(GraphTest, BoxFiguresAreIntegerMediansOfTheHalves)
{
    struct Case
    {
        QList<int> values;
        BoxFigures f;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 4, 6, 8}},
        {{5, 1, 3}, {1, 1, 3, 5, 5}},
        {{4, -3, 9, 9}, {0, 2, 6, 9, 9}}, // below 0 counts as 0
        {{7}, {7, 7, 7, 7, 7}},
    };
    for (const Case &c : cases) {
        const BoxFigures f = BoxAndWhisker(c.values);
        // Going through lists compares the five figures in one step, from the smallest to the
        // largest.
        EXPECT_EQ(QList<int>({f.minimum, f.lowerQuartile, f.median, f.upperQuartile, f.maximum}),
                  QList<int>({c.f.minimum, c.f.lowerQuartile, c.f.median, c.f.upperQuartile, c.f.maximum}));
    }
}

TEST_F(GraphTest, BoxesStandWhereTheValueTicksSayTheirValuesAre)
{
    // Range 20 to 120 in steps of 20: the tick of 60 is the second one.
    CGraphCtrl ctrl(kBoxWhisker);
    // A minimum other than 0 is the point of this test: a box measured from 0 instead of from 20
    // would miss the tick of its own value.
    ctrl.SetYAxisRange(20, 120, 20);
    AddSeries(ctrl, {40, 60, 80});
    const GraphScene scene = Paint(ctrl, 400, 300);
    const QList<GraphShape> ticks = scene.Find(ShapeRole::TickLabel);
    ASSERT_EQ(ticks[1].text, QStringLiteral("60"));
    // The label's position is its upper edge, and the text is 12 high and centred on its tick, so
    // the tick lies 6 further down.
    const int tickOf60 = ticks[1].p(0).y() + 6;
    EXPECT_EQ(scene.Find(ShapeRole::Median).first().p(0).y(), tickOf60);
}

// --- line and point kinds --------------------------------------------------

TEST_F(GraphTest, LinesWithMarkersJoinTheSeries)
{
    // ph = 110: one pixel per unit of 0..100.
    CGraphCtrl ctrl(kLines);
    // Each series has one point. The line runs from series to series at the same point index, not
    // along the points of one series.
    AddSeries(ctrl, {10});
    AddSeries(ctrl, {20});
    const GraphScene scene = Paint(ctrl, 400, 190);
    ASSERT_EQ(scene.layout.ph, 110);
    const int oy = scene.layout.oy;
    const QList<GraphShape> markers = scene.Find(ShapeRole::Marker);
    ASSERT_EQ(markers.size(), 2);
    // A marker is stored by its upper left corner, and its centre lies 3 pixels further right and
    // down.
    const QPoint a = markers[0].p(0) + QPoint(3, 3), b = markers[1].p(0) + QPoint(3, 3);
    EXPECT_EQ(a.y(), oy - 10);
    EXPECT_EQ(b.y(), oy - 20);
    const QList<GraphShape> lines = scene.Find(ShapeRole::Line);
    ASSERT_EQ(lines.size(), 1);
    // The line leaves from 2 pixels right of the first centre and ends 3 pixels left of the
    // second, so it runs between the markers and not from centre to centre.
    EXPECT_EQ(lines[0].p(0), a + QPoint(2, -1));
    EXPECT_EQ(lines[0].p(1), b + QPoint(-3, -1));
}

// The negative value of the first series has no place to start from, so the line begins at the
// second series. Three series then give one line instead of two.
TEST_F(GraphTest, LineStartsAtTheFirstSeriesWithADrawableValue)
{
    for (int kind : {kLines, kPlainLines}) {
        CGraphCtrl ctrl(kind);
        AddSeries(ctrl, {-5});
        AddSeries(ctrl, {20});
        AddSeries(ctrl, {30});
        const GraphScene scene = Paint(ctrl, 400, 300);
        const QList<GraphShape> lines = scene.Find(ShapeRole::Line);
        ASSERT_EQ(lines.size(), 1) << kind;
        // A line carries the number of the series it ends at, here the third one.
        EXPECT_EQ(lines[0].series, 2);
        // Only the kind with markers draws them, and only for the two values that are not
        // negative.
        EXPECT_EQ(scene.Find(ShapeRole::Marker).size(), kind == kLines ? 2 : 0);
    }
}

// A value of 400 in a range that ends at 100 is held at the top edge of the plot, and its line
// ends there.
TEST_F(GraphTest, LinesStayInsideThePlotAboveTheRange)
{
    CGraphCtrl ctrl(kPlainLines);
    AddSeries(ctrl, {50});
    AddSeries(ctrl, {400});
    const GraphScene scene = Paint(ctrl, 400, 300);
    EXPECT_EQ(scene.Find(ShapeRole::Line).first().p(1).y(), scene.layout.oy - scene.layout.ph);
}

// The two points share the depth of 20 between them: index 0 takes the rear half, from 20 to 10,
// and index 1 the front half, from 10 to 0. Each step of depth moves a shape equally far right and
// up.
TEST_F(GraphTest, RibbonsLieDeeperForLowerIndexes)
{
    CGraphCtrl ctrl(kRibbons3D);
    ctrl.SetDepthRatio(0.1);
    AddSeries(ctrl, {5, 5});
    const GraphScene scene = Paint(ctrl, 400, 280);
    ASSERT_EQ(scene.layout.depth, 20);
    const QPoint o(scene.layout.ox, scene.layout.oy);
    const QList<GraphShape> back = OfIndex(scene.Find(ShapeRole::Ribbon), 0);
    const QList<GraphShape> front = OfIndex(scene.Find(ShapeRole::Ribbon), 1);
    EXPECT_EQ(back[0].p(0), o + QPoint(20, -20));
    EXPECT_EQ(back[1].p(0), o + QPoint(10, -10));
    EXPECT_EQ(front[0].p(0), o + QPoint(10, -10));
    EXPECT_EQ(front[1].p(0), o);
}

TEST_F(GraphTest, PointKindPlacesTheFirstPointOnBothAxes)
{
    // Last ticks 200 right of and 180 above the origin.
    CGraphCtrl ctrl(kPoints);
    auto series = std::make_unique<CGraphSeries>();
    series->AddPoint(5, 50);
    series->AddPoint(9, 90);
    ctrl.AddSeries(std::move(series));
    // This series has no points and adds no dot; it only raises the number of series on the
    // category axis.
    ctrl.AddSeries(std::make_unique<CGraphSeries>());
    const GraphScene scene = Paint(ctrl, 235, 251);
    const QPoint o(scene.layout.ox, scene.layout.oy);
    ASSERT_EQ(scene.layout.lastCategoryTickX - o.x(), 200);
    ASSERT_EQ(o.y() - scene.layout.lastValueTickY, 180);
    const QList<GraphShape> dots = scene.Find(ShapeRole::Dot);
    // The series has two points, but only its first is placed, and the empty series gives nothing.
    ASSERT_EQ(dots.size(), 1);
    // The index is measured along the horizontal axis and the value along the vertical one, each
    // as a part of 100: 5 x 200 / 100 = 10 and 50 x 180 / 100 = 90. Adding 3 gives the centre of
    // the dot.
    EXPECT_EQ(dots[0].p(0) + QPoint(3, 3), o + QPoint(10, -90));
}

// --- pie kinds --------------------------------------------------------------

TEST_F(GraphTest, ThreeDimensionalPieLayout)
{
    // pw = 400, ph = 300, widest character 10: lw = 20, r = 110.
    CGraphCtrl ctrl(kPie3D);
    ctrl.SetDepthRatio(0.1);
    AddSeries(ctrl, {5});
    const GraphScene scene = Paint(ctrl, 415, 340);
    ASSERT_EQ(scene.layout.pw, 400);
    ASSERT_EQ(scene.layout.ph, 300);
    EXPECT_EQ(scene.layout.pieSize, 110);
    const GraphShape top = scene.Find(ShapeRole::Slice).first();
    const GraphShape base = scene.Find(ShapeRole::SliceBase).first();
    // The top is an ellipse half as high as it is wide, 2 x 110 by 110. The base below has the
    // same left edge and lies 44 pixels lower.
    EXPECT_EQ(top.p(1) - top.p(0), QPoint(220, 110));
    EXPECT_EQ(top.sweep, -360);
    EXPECT_EQ(base.p(0) - top.p(0), QPoint(0, 44));
    EXPECT_TRUE(top.antialias);
}

// The radii follow from the smaller of pw / n and ph, less three label widths, divided by 3, with
// 30 more for the 3-D kind. For the last row that is 300 / 2 = 150, and (150 - 42) / 3 = 36. The
// centre lies 30 below half the height, so 500 gives 280.
TEST_F(GraphTest, PieLayoutTable)
{
    struct Case
    {
        int kind, pw, ph, n, lw, r, cy;
    };
    const Case cases[] = {
        {kPie3D, 400, 300, 1, 20, 110, 180},
        {kPie, 400, 300, 1, 20, 80, 180},
        {kPie3D, 800, 300, 4, 20, 35, 180}, // 300 / 4 = 75: (75 - 60) / 3 + 30
        {kPie, 300, 500, 2, 14, 36, 280},
    };
    for (const Case &c : cases) {
        const PieLayout pie = LayOutPies(c.kind, c.pw, c.ph, c.n, c.lw);
        EXPECT_EQ(pie.r, c.r) << c.kind << " " << c.pw;
        EXPECT_EQ(pie.cy, c.cy);
    }
}

// The angles are running sums over the positive values only. For 0, 3, -6, 1 the total is 4, and
// the result has two entries, 270 and 360. Zero and negative values get no entry, so the result
// may be shorter than the input.
TEST_F(GraphTest, SliceEndAnglesLeaveNegativeValuesOut)
{
    struct Case
    {
        int kind;
        QList<int> values, ends;
    };
    const Case cases[] = {
        {kPie3D, {1, 1, 2}, {90, 180, 360}},
        {kPie, {1, 3}, {90, 360}},
        {kPie3D, {2, -1, 2}, {180, 360}},
        {kPie, {0, 3, -6, 1}, {270, 360}},
        {kPie3D, {3, 1}, {270, 360}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SliceEndAngles(c.kind, c.values), c.ends) << c.kind;
}

TEST_F(GraphTest, ThreeDimensionalPieWallsBaseAndTexts)
{
    CGraphCtrl ctrl(kPie3D);
    ctrl.SetDepthRatio(0.1);
    const QColor colours[] = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 80, 200)};
    // The first argument is 0 for all three colours; slices take them by the order of the calls.
    for (const QColor &c : colours)
        ctrl.AddColor(0, c, c, c);
    AddSeries(ctrl, {1, 1, 2});
    const GraphScene scene = Paint(ctrl, 415, 340);
    QList<int> walls;
    for (const GraphShape &s : scene.Find(ShapeRole::SliceWall))
        walls.append(s.index);
    // The slices end at 90, 180 and 360. The first two cover the near half of the pie, where the
    // wall can be seen, and the third lies at the back and gets none.
    EXPECT_EQ(walls, QList<int>({0, 1}));
    const QList<GraphShape> base = scene.Find(ShapeRole::SliceBase);
    ASSERT_EQ(base.size(), 3);
    EXPECT_EQ(base[0].brush, Darker(colours[0], 30));
    // The last base shape spans the half turn from 0 and has the darkened colour of the second
    // slice, not that of the third.
    EXPECT_EQ(base[2].brush, Darker(colours[1], 30));
    EXPECT_EQ(base[2].startAngle, 0);
    EXPECT_EQ(base[2].sweep, -180);
    EXPECT_EQ(Texts(scene.Find(ShapeRole::SliceText)), QStringList({"1", "1", "2"}));
    // The walls are darker by 35; the tops are the face colours.
    EXPECT_EQ(scene.Find(ShapeRole::SliceWall)[1].brush, Darker(colours[1], 35));
    EXPECT_EQ(scene.Find(ShapeRole::Slice)[2].brush, colours[2]);
    // The rays come before the top face of their slice, so it covers them.
    int rays = 0;
    // The shapes are listed in drawing order, so counting the rays up to the slice's top shows
    // whether both came first. Rays drawn later would leave the count short.
    for (const GraphShape &s : scene.shapes) {
        if (s.role == ShapeRole::SliceRay && s.index == 0)
            ++rays;
        if (s.role == ShapeRole::Slice && s.index == 0) {
            EXPECT_EQ(rays, 2);
        }
    }
}

TEST_F(GraphTest, FlatPieGivesPercentages)
{
    CGraphCtrl ctrl(kPie);
    AddSeries(ctrl, {1, 3});
    const GraphScene scene = Paint(ctrl, 415, 340);
    EXPECT_EQ(Texts(scene.Find(ShapeRole::SliceText)), QStringList({"25%", "75%"}));
    const QList<GraphShape> slices = scene.Find(ShapeRole::Slice);
    ASSERT_EQ(slices.size(), 2);
    // From just above the leftmost point, counterclockwise to the lowest.
    EXPECT_NEAR(slices[0].sweep, -90, 1.0);
    // The two sweeps are a quarter and three quarters of the turn, matching 25% and 75%. A degree
    // either way is allowed.
    EXPECT_NEAR(slices[1].sweep, -270, 1.0);
}

// The total is 4 and not 3, so each positive value is half of the pie. The negative value gets no
// text at all.
TEST_F(GraphTest, PiePercentagesCountOnlyPositiveValues)
{
    CGraphCtrl ctrl(kPie);
    AddSeries(ctrl, {2, -1, 2});
    EXPECT_EQ(Texts(Paint(ctrl, 415, 340).Find(ShapeRole::SliceText)), QStringList({"50%", "50%"}));
}

TEST_F(GraphTest, FlatSliceEndingThePieIsLabelledBesideIt)
{
    // One value: its middle angle is 360, the leftmost point. r = 80,
    // u = -5 + 200 - 80 = 115, cy = 180.
    CGraphCtrl ctrl(kPie);
    AddSeries(ctrl, {1});
    const GraphScene scene = Paint(ctrl, 415, 340);
    // The line starts half a radius right of the circle's left edge, at 115 + 40, and ends 40
    // pixels left of that edge and 40 below the centre.
    const GraphShape line = scene.Find(ShapeRole::LeaderLine).first();
    EXPECT_EQ(line.p(0), QPoint(155, 180));
    EXPECT_EQ(line.p(1), QPoint(75, 220));
    // The text ends where the line ends: it starts one label width, 20 pixels, to the left of 75.
    EXPECT_EQ(scene.Find(ShapeRole::SliceText).first().p(0), QPoint(55, 220));
    EXPECT_EQ(scene.Find(ShapeRole::Slice).first().sweep, -360);
}

// Neither 0 nor -4 adds to the total, so there is nothing to divide the circle by. The label of
// the series is drawn all the same.
TEST_F(GraphTest, PieOfNothingDrawsOnlyItsLabel)
{
    CGraphCtrl ctrl(kPie3D);
    AddSeries(ctrl, {0, -4}, QStringLiteral("Empty"));
    const GraphScene scene = Paint(ctrl, 415, 340);
    EXPECT_TRUE(scene.Find(ShapeRole::Slice).isEmpty());
    EXPECT_EQ(Texts(scene.Find(ShapeRole::SeriesLabel)), QStringList({"Empty"}));
}

// A label overlaps another when it lies strictly inside a line height and a label width of it. It
// is then moved to one line, 18 pixels, from the label it hits: to 118 in quarter 0 and to 82 in
// quarter 3.
TEST_F(GraphTest, OverlappingSliceLabelsMoveByALine)
{
    const int lw = 20, lh = 18;
    struct Case
    {
        QPoint second;
        int quarter;
        int expectedY;
    };
    const Case cases[] = {
        {{110, 100 + lh - 1}, 0, 100 + lh}, // overlaps: down by a line below the first
        {{110, 100 + lh - 1}, 3, 100 - lh}, // upper quarters move up
        {{100 + lw, 105}, 0, 105},          // touching edges do not overlap
        {{100, 105}, 1, 105},               // same x: not strictly inside
    };
    for (const Case &c : cases) {
        QList<SliceLabel> labels(2);
        labels[0].textPos = QPoint(100, 100);
        labels[0].lineEnd = QPoint(120, 100);
        labels[1].textPos = c.second;
        labels[1].lineEnd = c.second + QPoint(lw, 0);
        labels[1].quarter = c.quarter;
        PlaceSliceLabels(labels, lw, lh);
        EXPECT_EQ(labels[1].textPos.y(), c.expectedY) << c.second.x() << "," << c.second.y();
        // The end of the leader line must follow its text, or the line would point at the place
        // the label has left.
        EXPECT_EQ(labels[1].lineEnd.y(), c.expectedY);
    }
    // A third label pushed past the second starts the comparison again.
    QList<SliceLabel> three(3);
    three[0].textPos = QPoint(100, 100);
    three[1].textPos = QPoint(100, 110);
    three[2].textPos = QPoint(105, 101);
    PlaceSliceLabels(three, lw, lh);
    // The third label first hits the one at 100 and goes to 118, which lies within the second, at
    // 110. It then goes to 110 + 18 = 128, which is clear of both. The first two share an x and
    // stay where they are.
    EXPECT_EQ(three[2].textPos.y(), 128);
}

// The kind is judged only once there is something to draw: the same control reports nothing while
// it is empty. With a series it is reported and gets no axes either.
TEST_F(GraphTest, UnknownKindIsReportedWhileSeriesExist)
{
    CGraphCtrl ctrl(7);
    EXPECT_FALSE(Paint(ctrl, 300, 300).unknownKind);
    AddSeries(ctrl, {1});
    const GraphScene scene = Paint(ctrl, 300, 300);
    EXPECT_TRUE(scene.unknownKind);
    EXPECT_TRUE(scene.Find(ShapeRole::Axis).isEmpty());
}

// --- time graph -------------------------------------------------------------

class TimeGraphTest : public GraphTest
{
protected:
    static QDateTime At(int h, int m, int s) { return QDateTime(QDate(2026, 3, 1), QTime(h, m, s)); }
    // Series and samples take their times as ISO text, while the time range takes a QDateTime.
    // Both come from the same date here, so they can be compared.
    static QString Text(int h, int m, int s) { return At(h, m, s).toString(Qt::ISODate); }
    // Hides the version of the base fixture, because the time graph has its own scene builder.
    static GraphScene Paint(const CTimeGraph &graph, int width = 600, int height = 300)
    {
        return BuildTimeGraphScene(graph.State(), QSize(width, height), Fixed);
    }
};

// The step count is rounded up as in the other charts: 100 / 30 gives 4. Refused calls leave the
// count, and the missing time range, as they were.
TEST_F(TimeGraphTest, RangeAndTimeLimitsAreRefused)
{
    CTimeGraph graph;
    EXPECT_TRUE(graph.SetYAxisRange(0, 100, 30));
    EXPECT_EQ(graph.State().stepCount, 4);
    EXPECT_FALSE(graph.SetYAxisRange(0, 100, 0));
    EXPECT_FALSE(graph.SetYAxisRange(50, 50, 5));
    EXPECT_EQ(graph.State().stepCount, 4);

    EXPECT_FALSE(graph.SetTimeRange(At(10, 0, 0), 0, 600));
    // Each unit of the axis is divided into ten ticks of whole seconds, so a unit of 9 seconds is
    // too short and one of 10, with ticks of 1 second, is the shortest that passes.
    EXPECT_FALSE(graph.SetTimeRange(At(10, 0, 0), 12, 9));
    EXPECT_FALSE(graph.State().HasTimeRange());
    EXPECT_TRUE(graph.SetTimeRange(At(10, 0, 0), 12, 10));
    EXPECT_EQ(graph.State().tickSeconds, 1);
}

// A title and a series are not enough. Without a time range only the background is drawn, not even
// the title.
TEST_F(TimeGraphTest, NothingIsDrawnBeforeATimeRange)
{
    CTimeGraph graph;
    graph.SetTitle(QStringLiteral("Survey"));
    graph.AddSeries(0, QStringLiteral("AP"), Qt::red, Text(10, 0, 0));
    const GraphScene scene = Paint(graph);
    ASSERT_EQ(scene.shapes.size(), 1);
    EXPECT_EQ(scene.shapes[0].role, ShapeRole::Background);
}

TEST_F(TimeGraphTest, SamplesGoToTheFirstSeriesOfTheNameAndStopAtTheSlots)
{
    CTimeGraph graph;
    graph.AddSeries(0, QStringLiteral("AP"), Qt::red, Text(10, 0, 0));
    graph.AddSeries(0, QStringLiteral("AP"), Qt::blue, Text(10, 0, 0));
    // Names are compared with regard to case, so "ap" finds no series, and the refused sample uses
    // up no slot.
    EXPECT_FALSE(graph.AddSample(0, QStringLiteral("ap"), 5, Text(10, 0, 1), 0));
    // Fills all the slots of the first series. The assertion stops at the first refusal, so a
    // limit that is too low is reported with its position.
    for (int i = 0; i < CTimeGraph::kMaxAddedSamples; ++i)
        ASSERT_TRUE(graph.AddSample(0, QStringLiteral("AP"), i, Text(10, 0, 1), 0)) << i;
    EXPECT_FALSE(graph.AddSample(0, QStringLiteral("AP"), 1, Text(10, 0, 1), 0));
    EXPECT_EQ(graph.State().series[0]->Count(), 1023);
    // Samples are numbered from 1, so the last index equals the count. The second series of the
    // same name has received none of them.
    EXPECT_EQ(graph.State().series[0]->samples.last().index, 1023);
    EXPECT_EQ(graph.State().series[1]->Count(), 0);
}

TEST_F(TimeGraphTest, ValueTicksAndTheFootLabel)
{
    // H = 280, caption height 16: left = 5 x 8 + 0 + 5 = 45, bottom = 249,
    // plot height 209: unit (209 - 10) / 4 = 49.
    CTimeGraph graph;
    graph.SetYAxisRange(0, 100, 30);
    graph.SetTimeRange(At(10, 0, 0), 12, 60);
    const GraphScene scene = Paint(graph);
    EXPECT_EQ(scene.layout.ox, 45);
    EXPECT_EQ(scene.layout.oy, 249);
    const QList<GraphShape> labels = scene.Find(ShapeRole::TickLabel);
    // The label of the origin comes after the others. The highest one is 120, because four steps
    // of 30 pass the maximum of 100.
    EXPECT_EQ(Texts(labels), QStringList({"30", "60", "90", "120", "0"}));
    // The second tick lies 2 x 49 = 98 above the foot, and the text starts half its height of 12
    // above the tick.
    EXPECT_EQ(labels[1].p(0).y(), 249 - 98 - 6);
    EXPECT_EQ(labels[4].p(0), QPoint(45 - 16, 249 - 6));
    EXPECT_EQ(scene.Find(ShapeRole::Grid).size(), 4);
    // Without series there is no legend and the plot takes the whole width.
    EXPECT_TRUE(scene.Find(ShapeRole::LegendBox).isEmpty());
    EXPECT_EQ(scene.layout.pw, 595 - 45 - 10);
}

TEST_F(TimeGraphTest, ClockLabelsFromTheFirstFullMinute)
{
    // Ticks of 6 seconds; the start at 10:00:30 puts the first label at
    // tick (60 - 30) / 6 + 1 = 6, which ends at 10:01:06, then every ten.
    CTimeGraph graph;
    // Three units of 60 seconds make 30 ticks. The labels fall on ticks 6, 16 and 26.
    graph.SetTimeRange(At(10, 0, 30), 3, 60);
    const GraphScene scene = Paint(graph);
    EXPECT_EQ(Texts(scene.Find(ShapeRole::CategoryLabel)), QStringList({"10:01", "10:02", "10:03"}));
    // Ticks with a label are longer and start 6 pixels above the axis. Each comparison adds 1 or
    // 0, so the sum counts them.
    int longTicks = 0;
    for (const GraphShape &t : scene.Find(ShapeRole::Tick))
        longTicks += t.p(0).y() == scene.layout.oy - 6;
    EXPECT_EQ(longTicks, 3);
}

// From a start on the whole minute the count of ticks reaches ten one tick
// before the first label's tick (10:01:06): the minute is labelled once.
TEST_F(TimeGraphTest, AStartOnTheWholeMinuteLabelsEachMinuteOnce)
{
    CTimeGraph graph;
    // Four minutes are 40 ticks. The first label is at tick 60 / 6 + 1 = 11, followed by 21 and
    // 31, and the next would be at 41, past the end.
    graph.SetTimeRange(At(10, 0, 0), 4, 60);
    const GraphScene scene = Paint(graph);
    const QList<GraphShape> labels = scene.Find(ShapeRole::CategoryLabel);
    EXPECT_EQ(Texts(labels), QStringList({"10:01", "10:02", "10:03"}));
    for (qsizetype i = 1; i < labels.size(); ++i)
        EXPECT_GT(labels[i].p(0).x() - labels[i - 1].p(0).x(), 5 * 5) << i;   // wider than a label
}

// A legend name never runs under its swatch: the box keeps 116 pixels while
// the names fit before the swatches, and widens for a longer one, its
// heading in the middle. The RSSI graph's legend is the same.
TEST_F(TimeGraphTest, TheLegendWidensSoNoSwatchCoversAName)
{
    // Names of the legend font (11) are 5 pixels a character here; the
    // long one overruns the place of the swatches (100 in) by 5 + 105 + 6
    // - 100 = 16 pixels.
    const struct
    {
        const char *name;
        int widened;
    } cases[] = {
        {"AP-1", 0},
        {"00:11:22:33:44:55 11G", 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CTimeGraph graph;
        graph.SetTimeRange(At(10, 0, 0), 12, 60);
        graph.AddSeries(0, QString::fromLatin1(c.name), Qt::red, Text(10, 0, 0));
        CRssiGraph bars;
        // Without a location the RSSI graph draws no legend, so one is needed before the record's
        // row can appear.
        bars.AddLocation(QStringLiteral("Hall"));
        bars.AddRecord(QString::fromLatin1(c.name), Qt::red);
        // Both charts are held to the same checks. They differ only in the width of the box, 116
        // and 115, and in the place of the heading, 58 and 57 from its left edge.
        const struct
        {
            GraphScene scene;
            int width;   // of the box and of the heading's offset, unwidened
            int headingOffset;
        } graphs[] = {{Paint(graph), 116, 58}, {BuildRssiGraphScene(bars.State(), QSize(600, 300), Fixed), 115, 57}};
        for (const auto &g : graphs) {
            const GraphShape box = g.scene.Find(ShapeRole::LegendBox).value(0);
            const GraphShape heading = g.scene.Find(ShapeRole::LegendHeading).value(0);
            const GraphShape name = g.scene.Find(ShapeRole::LegendText).value(0);
            const GraphShape swatch = g.scene.Find(ShapeRole::LegendSwatch).value(0);
            // The right edge is fixed at 590, so growth goes to the left. In the time graph the
            // box starts at 474 for the short name and at 458 for the long one.
            const int left = 595 - 5 - g.width - c.widened;
            EXPECT_EQ(box.p(0).x(), left);
            EXPECT_EQ(box.p(1).x(), 595 - 5);
            // The heading's centre moves by half of what the box gained. The 3 x 8 is half the
            // width of "Legend", six letters of 8 pixels.
            EXPECT_EQ(heading.p(0).x(), left + g.headingOffset + c.widened / 2 - 3 * 8);
            EXPECT_EQ(name.p(0).x(), left + 5);
            // The left edge has moved by the same amount, so adding it back leaves the swatch
            // where it stood: 574 in the time graph for both names.
            EXPECT_EQ(swatch.p(0).x(), left + 100 + c.widened);
            EXPECT_GE(swatch.p(0).x(), name.p(0).x() + int(qstrlen(c.name)) * 5 + 6);
            EXPECT_EQ(swatch.p(1).x(), 595 - 10);
        }
    }
}

TEST_F(TimeGraphTest, LateSampleLeavesAGapBridgedFromThePreviousTick)
{
    // Legend on: plot width 474 - 45 - 10 = 419, tick (409 / 12) x 0.1 = 3.4.
    CTimeGraph graph;
    graph.SetTimeRange(At(10, 0, 0), 12, 60);
    graph.AddSeries(0, QStringLiteral("AP-1"), Qt::red, Text(10, 0, 0));
    graph.AddSeries(0, QStringLiteral("AP-2"), Qt::blue, Text(10, 0, 0));
    // A tick is 6 seconds, so the sample at 3 seconds belongs to tick 1 and the one at 20 seconds
    // to tick 4, which covers 18 to 24.
    graph.AddSample(0, QStringLiteral("AP-1"), 50, Text(10, 0, 3), 0);
    graph.AddSample(0, QStringLiteral("AP-1"), 60, Text(10, 0, 20), 0);
    const GraphScene scene = Paint(graph);
    ASSERT_EQ(scene.layout.pw, 419);
    // The plot is 209 high and keeps 10 pixels free at the top, so 199 pixels stand for 100 units.
    // A value of 50 is 99 pixels high after cutting.
    const double scale = 199.0 / 100;
    const int bottom = scene.layout.oy;
    // The middle of tick i, cut to a whole pixel: 46 for tick 1, 53 for tick 3 and 56 for tick 4.
    auto x = [](int i) { return int(i * 3.4 - 1.7 + 45); };
    const QList<GraphShape> lines = scene.Find(ShapeRole::Line);
    ASSERT_EQ(lines.size(), 2);
    // The first sample has no predecessor, so its line comes in level from the value axis.
    EXPECT_EQ(lines[0].p(0), QPoint(45, bottom - int(50 * scale)));
    EXPECT_EQ(lines[0].p(1), QPoint(x(1), bottom - int(50 * scale)));
    // Ticks 2 and 3 come before 10:00:20 by more than a tick: empty.
    EXPECT_EQ(lines[1].p(0), QPoint(x(3), bottom - int(50 * scale)));
    EXPECT_EQ(lines[1].p(1), QPoint(x(4), bottom - int(60 * scale)));
    EXPECT_EQ(lines[1].penColor, QColor(Qt::red));
    // The series without samples has its legend row all the same.
    EXPECT_EQ(Texts(scene.Find(ShapeRole::LegendText)), QStringList({"AP-1", "AP-2"}));
}

TEST_F(TimeGraphTest, LongTitleShrinks)
{
    CTimeGraph graph;
    graph.SetTimeRange(At(10, 0, 0), 12, 60);
    graph.SetTitle(QString(100, QLatin1Char('t')));
    // At height 12 the title would need 6 x 100 = 600 pixels, more than the 595 there are. At
    // height 10 it needs 500 and fits.
    EXPECT_EQ(Paint(graph).layout.titleFontHeight, 10);
}

// --- RSSI graph ---------------------------------------------------------------

class RssiGraphTest : public GraphTest
{
protected:
    // Hides the version of the base fixture, because the RSSI graph has its own scene builder.
    static GraphScene Paint(const CRssiGraph &graph, int width = 600, int height = 300)
    {
        return BuildRssiGraphScene(graph.State(), QSize(width, height), Fixed);
    }
};

TEST_F(RssiGraphTest, WithoutLocationsOnlyTheValueAxis)
{
    CRssiGraph graph;
    const GraphScene scene = Paint(graph);
    EXPECT_TRUE(scene.Find(ShapeRole::LegendBox).isEmpty());
    EXPECT_TRUE(scene.Find(ShapeRole::Bar).isEmpty());
    EXPECT_EQ(Texts(scene.Find(ShapeRole::TickLabel)),
              QStringList({"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}));
    EXPECT_TRUE(scene.Find(ShapeRole::Grid).isEmpty());
    // With no legend the plot reaches to 10 pixels before the right edge of the drawing area,
    // which is 600 - 5 = 595.
    EXPECT_EQ(scene.layout.pw, 595 - scene.layout.ox - 10);
}

// The legend depends on the locations and its rows on the records: two locations and no record
// give the box and its heading, but no bars. The locations are still named on the axis.
TEST_F(RssiGraphTest, LocationsWithoutRecordsGiveAnEmptyLegend)
{
    CRssiGraph graph;
    graph.AddLocation(QStringLiteral("Hall"));
    graph.AddLocation(QStringLiteral("Lab"));
    const GraphScene scene = Paint(graph);
    EXPECT_EQ(scene.Find(ShapeRole::LegendBox).size(), 1);
    EXPECT_EQ(scene.Find(ShapeRole::LegendHeading).size(), 1);
    EXPECT_EQ(Texts(scene.Find(ShapeRole::CategoryLabel)), QStringList({"Hall", "Lab"}));
    EXPECT_TRUE(scene.Find(ShapeRole::Bar).isEmpty());
}

TEST_F(RssiGraphTest, BarHeights)
{
    struct Case
    {
        // The scale is the plot height less 10, divided by 100, and heights are cut to whole
        // pixels. A value of 1 is thus 0.9 pixels, drawn as 0, in the lower window and 1.1, drawn
        // as 1, in the higher one.
        int windowHeight, value, height; // -1: no bar
    };
    const Case cases[] = {
        {191, 1, 0},     // plot 100: scale 0.9
        {211, 1, 1},     // plot 120: scale 1.1
        {191, 150, 100}, // above 100: the whole plot
        {191, -3, -1},   // negative: no bar
        {191, 0, 0},
    };
    for (const Case &c : cases) {
        CRssiGraph graph;
        graph.AddLocation(QStringLiteral("Hall"));
        graph.AddRecord(QStringLiteral("AP"), Qt::red);
        ASSERT_TRUE(graph.SetRecordValue(QStringLiteral("Hall"), QStringLiteral("AP"), c.value));
        const GraphScene scene = Paint(graph, 600, c.windowHeight);
        const QList<GraphShape> bars = scene.Find(ShapeRole::Bar);
        // A negative value leaves no bar at all, unlike 0, which gives one without height. With no
        // bar to index, the case ends here.
        if (c.height < 0) {
            EXPECT_TRUE(bars.isEmpty());
            continue;
        }
        ASSERT_EQ(bars.size(), 1) << c.value;
        EXPECT_EQ(bars[0].p(1).y() - bars[0].p(0).y(), c.height) << c.value << " in " << c.windowHeight;
        EXPECT_EQ(bars[0].p(1).y(), scene.layout.oy);
    }
}

// Two locations share the name "Hall", and records and locations are added in mixed order. An
// unknown location or a name that differs in case is refused.
TEST_F(RssiGraphTest, ValuesGoToTheFirstLocationAndRecordOfTheirNames)
{
    CRssiGraph graph;
    graph.AddLocation(QStringLiteral("Hall"));
    graph.AddRecord(QStringLiteral("AP-1"), Qt::red);
    graph.AddRecord(QStringLiteral("AP-2"), Qt::blue);
    graph.AddLocation(QStringLiteral("Lab"));
    graph.AddLocation(QStringLiteral("Hall"));
    EXPECT_FALSE(graph.SetRecordValue(QStringLiteral("Roof"), QStringLiteral("AP-1"), 40));
    EXPECT_FALSE(graph.SetRecordValue(QStringLiteral("Hall"), QStringLiteral("ap-1"), 40));
    EXPECT_TRUE(graph.SetRecordValue(QStringLiteral("Hall"), QStringLiteral("AP-1"), 40));
    EXPECT_TRUE(graph.SetRecordValue(QStringLiteral("Lab"), QStringLiteral("AP-2"), 70));
    const RssiRecord &first = *graph.State().records[0];
    EXPECT_EQ(first.ValueAt(0), 40);
    // The second "Hall" is location 2. It keeps 0, because the value went to the first one.
    EXPECT_EQ(first.ValueAt(2), 0);
    const GraphScene scene = Paint(graph);
    // Three groups of two bars; g = plot width / 3, bar width g x 0.6 / 2.
    const QList<GraphShape> bars = scene.Find(ShapeRole::Bar);
    // Three locations with two records each give six bars, since a value that was never set counts
    // as 0 and still has its bar.
    ASSERT_EQ(bars.size(), 6);
    const int g = scene.layout.pw / 3;
    // The bars of a group share 0.6 of its width, which leaves the rest as space between the
    // groups.
    const int b = int(g * 0.6 / 2);
    // The group's middle is half its width before its end at g. With two bars the first starts one
    // bar width to the left of that middle.
    EXPECT_EQ(bars[0].p(0).x(), g + scene.layout.ox - g / 2 - b);
    // Bars come location by location, with the records in order inside each. The fourth bar is
    // therefore "AP-2" in "Lab", the one set to 70.
    EXPECT_EQ(bars[3].brush, QColor(Qt::blue));
    EXPECT_LT(bars[3].p(0).y(), bars[3].p(1).y());
}

// The record exists before any location does, so its values have to keep up with 120 locations
// added later. Two of them, far from the start and set out of order, must read back as set.
TEST_F(RssiGraphTest, EveryLocationKeepsItsValue)
{
    CRssiGraph graph;
    graph.AddRecord(QStringLiteral("AP"), Qt::red);
    for (int i = 0; i < 120; ++i)
        graph.AddLocation(QStringLiteral("L%1").arg(i));
    ASSERT_TRUE(graph.SetRecordValue(QStringLiteral("L100"), QStringLiteral("AP"), 77));
    ASSERT_TRUE(graph.SetRecordValue(QStringLiteral("L89"), QStringLiteral("AP"), 55));
    EXPECT_EQ(graph.State().records[0]->ValueAt(100), 77);
    EXPECT_EQ(graph.State().records[0]->ValueAt(89), 55);
    // The last location was never given a value and reads as 0.
    EXPECT_EQ(graph.State().records[0]->ValueAt(119), 0);
}

} // namespace
