/*
 * Turns a chart state into a list of positioned shapes and, as a separate step, paints such a list
 * with QPainter. BuildGraphScene runs a ChartBuilder once: background, title, layout, legend,
 * quadrant shift, axes, then the graph. These steps share the layout held in the scene and read
 * what earlier steps stored there, so their order matters. Text is measured through the
 * MetricsSource passed in, so building a scene needs no painter. PaintGraphShapes draws in list
 * order, so a later shape covers an earlier one. The free functions hold shared arithmetic for
 * scales, quartiles, pies and label placing.
 */
#include "app/widgets/graph_geometry.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

const QColor kChartBackground(153, 202, 211);
const QColor kGrey(128, 128, 128);
const QColor kLightGrey(225, 225, 225);
// The pies turn degrees into radians with this factor; label angles use
// the exact one, as do the label angles and the painter.
constexpr double kDegree = 0.017453277777777776;
constexpr double kExactDegree = std::numbers::pi / 180;
// Liberation Sans (and Arial): ascent + descent = 1.117 em. A GDI cell
// height h is a font of h / 1.117 pixels per em.
constexpr double kCellPerEm = 1.117;
// ChartFont also falls back to this cell height when it is asked for height 0.
constexpr int kFontHeight12 = 12;
constexpr int kTitleY = 10;
// Front width of a 3-D bar (kind 30).
constexpr int kBar3DWidth = 18;
// Room between one 3-D bar's side face and the next bar.
constexpr int kBar3DGap = 2;

// A shape filled with `brush` and outlined with a 1-pixel `pen`.
GraphShape MakeFilled(GraphShape::Type type, ShapeRole role, const QList<QPoint> &pts, const QColor &brush,
                      const QColor &pen)
{
    GraphShape s;
    s.type = type;
    s.role = role;
    s.pts = pts;
    s.fill = true;
    s.brush = brush;
    s.penColor = pen;
    return s;
}

} // namespace

GraphShape MakeRect(int l, int t, int r, int b, ShapeRole role, const QColor &brush, const QColor &pen)
{
    return MakeFilled(GraphShape::Rect, role, {QPoint(l, t), QPoint(r, b)}, brush, pen);
}

GraphShape MakeLine(int x1, int y1, int x2, int y2, ShapeRole role, const QColor &pen, int width)
{
    GraphShape s;
    s.type = GraphShape::Line;
    s.role = role;
    s.pts = {QPoint(x1, y1), QPoint(x2, y2)};
    s.penColor = pen;
    s.penWidth = width;
    return s;
}

GraphShape MakeText(int x, int y, const QString &text, ShapeRole role, int height, const QColor &background,
                    int escapement)
{
    GraphShape s;
    s.type = GraphShape::Text;
    s.role = role;
    s.pts = {QPoint(x, y)};
    s.text = text;
    s.fontHeight = height;
    // In tenths of a degree, counterclockwise: 900 makes the text read upward.
    s.escapement = escapement;
    s.textBackground = background;
    return s;
}

namespace {

GraphShape MakePolygon(const QList<QPoint> &pts, ShapeRole role, const QColor &brush,
                       const QColor &pen)
{
    return MakeFilled(GraphShape::Polygon, role, pts, brush, pen);
}

GraphShape MakeEllipse(int l, int t, int r, int b, ShapeRole role, const QColor &brush)
{
    return MakeFilled(GraphShape::Ellipse, role, {QPoint(l, t), QPoint(r, b)}, brush, Qt::black);
}

// Angle of a point seen from a centre, clockwise from three o'clock.
double AngleOf(QPointF centre, QPointF p)
{
    // Screen y grows downward, which is why atan2 gives clockwise angles here: a point straight
    // below the centre is at 90.
    return std::atan2(p.y() - centre.y(), p.x() - centre.x()) / kExactDegree;
}

// A flat pie drawn counterclockwise from one radial point to another; equal
// directions draw the whole ellipse.
GraphShape MakeRadialPie(QRect box, QPoint from, QPoint to, const QColor &colour)
{
    const QPointF c(box.left() + box.width() / 2.0, box.top() + box.height() / 2.0);
    // Four points: the two box corners, then the two radial points. The far corner is written as
    // left + width because QRect::right() is one less than that.
    GraphShape s = MakeFilled(GraphShape::Pie, ShapeRole::Slice,
                              {box.topLeft(), QPoint(box.left() + box.width(), box.top() + box.height()), from, to},
                              colour, colour);
    const double a0 = AngleOf(c, from);
    const double a1 = AngleOf(c, to);
    // Both angles lie within -180 to 180, so adding 720 keeps the fmod argument positive. From 180
    // (left) to 90 (bottom) gives 90, a quarter turn.
    double ccw = std::fmod(a0 - a1 + 720.0, 360.0);
    if (ccw == 0)
        ccw = 360;
    s.startAngle = a0;
    // Shape angles grow clockwise, so a counterclockwise pie has a negative sweep.
    s.sweep = -ccw;
    return s;
}

// Takes its angles directly, in degrees with clockwise positive, so a counterclockwise slice
// passes a negative sweep. It stores just the two box corners and no radial points.
GraphShape MakeEllipsePie(QRect box, double start, double sweep, ShapeRole role, const QColor &colour)
{
    GraphShape s = MakeFilled(GraphShape::Pie, role,
                              {box.topLeft(), QPoint(box.left() + box.width(), box.top() + box.height())}, colour,
                              colour);
    s.startAngle = start;
    s.sweep = sweep;
    s.antialias = true;
    return s;
}

// Builds one chart paint: the steps of the paint in order, each appending
// its shapes.
class ChartBuilder
{
public:
    ChartBuilder(const GraphState &state, QSize size, const MetricsSource &metrics)
        : m_s(state), m_size(size), m_metrics(metrics)
    {
    }

    GraphScene Build();

private:
    TextMetrics Metrics(int height, int weight = 700) const { return m_metrics(height, weight); }
    int SeriesCount() const { return int(m_s.series.size()); }
    int Value(int s, int i) const { return m_s.series[s]->GetValue(i); }

    void Text(int x, int y, const QString &text, ShapeRole role, int height, int weight = 700,
              int escapement = 0, int series = -1, int index = -1);
    // The shape comes by value, so tagging it leaves the caller's copy alone. An index of -1 marks
    // a shape tied to no series or no point.
    void Add(GraphShape s, int series = -1, int index = -1)
    {
        s.series = series;
        s.index = index;
        m_scene.shapes.append(s);
    }

    void LayOut();
    int DrawLegend();
    void QuadrantMode();
    void DrawAxes();
    void DrawAxes2D();
    void DrawAxes3D();
    void DrawGraph();
    void DrawBars();
    void DrawStackedBars();
    void DrawBars3D();
    // `depth` below 0: the chart's depth.
    void AddBlock(int series, int index, QRect front, const QColor &face, const QColor &side, const QColor &top,
                  int depth = -1);
    void DrawBoxes();
    void DrawLines();
    void DrawRibbons();
    void DrawPoints();
    void DrawPies();
    void DrawPie3D(int s, const PieLayout &pie, int u, int lw, int lh);
    void DrawFlatPie(int s, const PieLayout &pie, int u, int lw, int lh);
    void DrawSliceLabels(QList<SliceLabel> labels, int lw, int lh, bool antialias);
    int RotatedLabelRoom() const;
    void CategoryLabel(int series, int x, int row, int height, int uprightWeight);
    int SlotCentre(int s, int w) const;

    // State and metrics are held by reference, so a builder must not outlive its arguments.
    // BuildGraphScene uses it within a single expression.
    const GraphState &m_s;
    QSize m_size;
    const MetricsSource &m_metrics;
    GraphScene m_scene;
    // Shorthand for the layout inside m_scene. m_scene is declared first so that it exists when
    // this binds. As a reference member it would still point at the source's layout in a copied
    // builder.
    GraphLayout &L = m_scene.layout;
    // The text background colour the device context holds at this point.
    QColor m_textBackground = Qt::white;
};

void ChartBuilder::Text(int x, int y, const QString &text, ShapeRole role, int height,
                        int weight, int escapement, int series, int index)
{
    // Takes the background colour current at this moment, so a step that writes on another ground
    // must set m_textBackground first.
    GraphShape s = MakeText(x, y, text, role, height, m_textBackground, escapement);
    s.fontWeight = weight;
    Add(s, series, index);
}

GraphScene ChartBuilder::Build()
{
    const int cw = m_size.width();
    const int ch = m_size.height();
    Add(MakeRect(0, 0, cw, ch, ShapeRole::Background, kChartBackground));
    // Later steps measure from these reduced sizes, 20 pixels less in height and 5 less in width
    // than the window.
    L.H = ch - 20;
    L.W = cw - 5;

    if (!m_s.title.isEmpty()) {
        const int len = int(m_s.title.size());
        L.titleFontHeight = FitFontHeight(m_s.titleFontSize, len, L.W);
        const int a = Metrics(L.titleFontHeight).averageWidth;
        m_textBackground = kChartBackground;
        // Centred by estimate, half the letters times the average width, then 20 further left. A
        // width of 600, 10 letters and an average of 7 give 300 - 35 - 20 = 245.
        Text(cw / 2 - (len / 2) * a - 20, kTitleY, m_s.title, ShapeRole::Title, L.titleFontHeight);
    }

    // Has to come before the legend, which narrows the plot width set here, and before
    // QuadrantMode, which moves the origin by half of that width and height.
    LayOut();
    if (m_s.labelsAdded && m_s.maxPoints > 0) {
        const int left = DrawLegend();
        // The plot ends 10 pixels left of the legend box, and the shift of ox below makes that 20.
        L.pw = left - L.ox - 10;
    }
    // Must follow the legend, since it halves the final plot width. The other kinds keep the mode
    // the layout starts with.
    if (m_s.kind == kBars)
        QuadrantMode();
    // The origin moves after LayOut and QuadrantMode have used the unshifted values. The plot top,
    // oy - ph, drops by 10. For upright labels in mode 1, oy goes from ch - 70 to ch - 30, so the
    // label row at oy + 8 ends 10 pixels above the window's bottom.
    L.ox -= 10;
    L.oy += 40;
    L.ph += 30;
    if (m_s.kind != kPie && m_s.kind != kPie3D)
        DrawAxes();
    // Several graph steps divide the plot width by the series count, so they must not run without
    // a series.
    if (!m_s.series.empty())
        DrawGraph();
    return m_scene;
}

// Room below the category axis for labels drawn at an angle: the height the
// longest series label takes at that angle, plus the gap above it.
int ChartBuilder::RotatedLabelRoom() const
{
    // Counted in letters and turned into pixels by the average width. CategoryLabel uses the same
    // estimate for its rise, so the two have to change together.
    int longest = 0;
    for (const auto &series : m_s.series)
        longest = std::max(longest, int(series->GetLabel().size()));
    const double a = m_s.labelAngle * kExactDegree;
    const int width = longest * Metrics(m_s.categoryFontHeight).averageWidth;
    // The height of a turned rectangle is |sin| * width + |cos| * height, and the absolute values
    // keep it right past 90 degrees. At 45 degrees, 10 letters of width 6 and a font of 12 give
    // 42.4 + 8.5, cut to 50, so the room is 58.
    const int extent = Trunc(std::abs(std::sin(a)) * width + std::abs(std::cos(a)) * m_s.categoryFontHeight);
    return 8 + std::max(m_s.categoryFontHeight, extent);
}

// The label of a series under its tick at x: upright and centred at angle
// 0; at an angle under 180 it reads upward and ends at the label row, below
// the axis; at 180 or more it reads downward from the row.
void ChartBuilder::CategoryLabel(int series, int x, int row, int height, int uprightWeight)
{
    const QString label = m_s.series[series]->GetLabel();
    const int angle = m_s.labelAngle;
    if (angle == 0) {
        // Centring by 4 pixels a letter, half of an assumed 8: a label of 5 letters starts 20
        // pixels left of the tick.
        Text(x - 4 * int(label.size()), row, label, ShapeRole::CategoryLabel, height, uprightWeight, 0, series);
    } else if (angle < 180) {
        // Text that reads upward starts at its lower end, so the start drops by the height the
        // label climbs. At 90 degrees, 5 letters of width 6 start 30 below the row and end at it.
        const int rise = Trunc(std::sin(angle * kExactDegree) * int(label.size()) * Metrics(height).averageWidth);
        Text(x - 8, row + rise, label, ShapeRole::CategoryLabel, height, 700, angle * 10, series);
    } else {
        Text(x + 2, row, label, ShapeRole::CategoryLabel, height, 700, angle * 10, series);
    }
}

void ChartBuilder::LayOut()
{
    // Pies have no axes, so no room is set aside for tick labels, axis titles or category labels.
    if (m_s.kind == kPie || m_s.kind == kPie3D) {
        L.ox = 5;
        L.pw = L.W - 10;
        L.ph = L.H - 50;
        L.oy = L.H - 5;
        return;
    }
    // The value axis title runs up the side, so it is fitted to the height and not the width. The
    // resulting line height t matters for the points kind alone.
    int h = 16;
    if (L.W > L.H)
        h = FitFontHeight(h, int(m_s.yAxisTitle.size()), L.H);
    const int t = Metrics(h).height;
    const int maxLength = int(QString::number(m_s.maximum).size());
    if (m_s.kind != kPoints) {
        // Half a font height per digit, as the tick labels are placed, plus 50. A font of 12 and a
        // maximum of 100 give 68, or 58 after Build's shift. The label 100 then starts at 58 - 18
        // - 10 = 30, to the right of the axis title at 11.
        L.ox = (m_s.tickLabelFontHeight / 2) * maxLength + 50;
        // With angle 0 the room is 20 (a line of 12 and its gap of 8): H - 50.
        L.oy = m_s.labelAngle == 0 ? L.H - 50 : L.H - 30 - RotatedLabelRoom();
        // Puts the plot top at 40, and at 50 after Build's shift, which leaves the strip above for
        // the chart title at 10.
        L.ph = L.oy - 40;
        L.pw = L.W - L.ox - 5;
    } else {
        L.oy = L.H - t - 15;
        L.ph = L.oy - 40;
        L.ox = m_s.yAxisTitle.isEmpty() ? 5 : t + 15;
        L.pw = L.W - L.ox - 5;
    }
}

int ChartBuilder::DrawLegend()
{
    const int n = m_s.maxPoints;
    const int right = L.W - 5;
    // 18 pixels a row plus 26 for the heading. Three rows make a box 80 high with rows at 25, 43
    // and 61, and the last swatch ends at 73.
    const int boxHeight = 18 * n + 26;
    const int top = L.H / 2 - boxHeight / 2;
    const int bottom = top + boxHeight;
    const int longest = m_s.labels.GetMaxLength();
    // Width from a letter count. For a font of 12 and 10 letters this is 70, and the swatch offset
    // below is also 10 + 60 = 70. The box is then 95 wide and the swatch 20.
    const int textWidth = longest * Trunc(m_s.legendFontSize * 0.66);
    // The swatches start after a room counted in letters; where the names,
    // in their bold font, need more, the box widens to the left so that no
    // swatch covers a name, the swatches keeping their size.
    const int swatchOffset = 10 + (m_s.legendFontSize / 2) * longest;
    const TextMetrics nameFont = Metrics(m_s.legendFontSize, 700);
    int nameWidth = 0;
    for (int i = 0; i < n; ++i)
        nameWidth = std::max(nameWidth, TextWidth(nameFont, m_s.labels.GetLabel(i)));
    constexpr int kNameLeft = 5;
    constexpr int kSwatchGap = 4;
    // Extra width when the measured names reach past the swatch start. With that offset of 70, a
    // name of 75 pixels needs 5 + 75 + 4 - 70 = 14. The left edge moves out by 14 and the swatches
    // stay where they were on the right.
    const int widened = std::max(0, kNameLeft + nameWidth + kSwatchGap - swatchOffset);
    const int left = right - textWidth - 25 - widened;
    L.legendLeft = left;
    L.legendWidth = right - left;

    GraphShape box = MakeRect(left, top, right, bottom, ShapeRole::LegendBox, Qt::white);
    // With no pen the painter draws no outline and applies no inset, so the white fill reaches the
    // edge of the box.
    box.pen = false;
    Add(box);
    // The legend texts stand on the white box. The axis steps set the chart colour again before
    // they write.
    m_textBackground = Qt::white;
    const int a = Metrics(m_s.legendTitleFontSize).averageWidth;
    // Three average letters left of the middle, which centres a heading of about six letters.
    Text(left + L.legendWidth / 2 - 3 * a, top + 3, m_s.legendHeading, ShapeRole::LegendHeading,
         m_s.legendTitleFontSize);
    for (int i = 0; i < n; ++i) {
        const int y = top + 25 + 18 * i;
        Text(left + kNameLeft, y, m_s.labels.GetLabel(i), ShapeRole::LegendText, m_s.legendFontSize, 700, 0, -1, i);
        Add(MakeRect(left + swatchOffset + widened, y, right - 5, y + 12,
                     ShapeRole::LegendSwatch, m_s.Face(i)),
            -1, i);
    }
    return left;
}

void ChartBuilder::QuadrantMode()
{
    // Starting from 0 lets just negative indexes and values count, so data without them gives mode
    // 1.
    int smallestIndex = 0;
    int smallestValue = 0;
    for (const auto &series : m_s.series) {
        if (series->GetPointCount() == 0)
            continue;
        smallestIndex = std::min(smallestIndex, series->GetFirstIndex());
        smallestValue = std::min(smallestValue, series->GetFirstValue());
    }
    const bool leftHalf = smallestIndex < 0;
    const bool lowerHalf = smallestValue < 0;
    // Mode 1 splits no axis, 2 splits the category axis, 3 the value axis and 4 both.
    L.mode = leftHalf ? (lowerHalf ? 4 : 2) : (lowerHalf ? 3 : 1);
    // The origin moves to the middle of the split direction while pw and ph keep their full size.
    // Steps that handle split modes therefore reach half of pw or ph to either side of it.
    if (leftHalf)
        L.ox += L.pw / 2;
    if (lowerHalf)
        L.oy -= L.ph / 2;
}

void ChartBuilder::DrawAxes()
{
    switch (m_s.kind) {
    case kBars: case kLines: case kPoints: case kBoxWhisker: case kStackedBars: case kPlainLines:
        DrawAxes2D();
        break;
    case kBars3D: case kRibbons3D: case kStackedBars3D:
        DrawAxes3D();
        break;
    // Pies do not get here, and an unknown kind goes without axes.
    default:
        break;
    }
}

// Slot centre of series s (from 1) on the category axis of the mode.
int ChartBuilder::SlotCentre(int s, int w) const
{
    const int n = SeriesCount();
    // The origin is at the left end, so slot s runs from (s - 1) * w to s * w. With w = 100 the
    // centres are at 50, 150 and 250.
    if (L.mode == 1 || L.mode == 3)
        return L.ox + s * w - w / 2;
    // The middle series of an odd count is put exactly on the value axis, because integer division
    // can miss it. A pw of 104 and 3 series give w = 34 and 68 - 52 - 17 = -1.
    if (n % 2 == 1 && s == n / 2 + 1)
        return L.ox;
    return L.ox + s * w - L.pw / 2 - w / 2;
}

void ChartBuilder::DrawAxes2D()
{
    // The legend may have left white as the text background, while the axis texts stand on the
    // chart ground.
    m_textBackground = kChartBackground;
    const int ox = L.ox, oy = L.oy, pw = L.pw, ph = L.ph;
    const bool splitValue = L.mode >= 3;
    const bool splitCategory = L.mode == 2 || L.mode == 4;
    // With a split value axis the origin is in the middle, so the line runs half the height each
    // way instead of upward from the origin.
    Add(splitValue ? MakeLine(ox, oy + ph / 2, ox, oy - ph / 2, ShapeRole::Axis, Qt::black, 2)
                   : MakeLine(ox, oy, ox, oy - ph, ShapeRole::Axis, Qt::black, 2));
    Add(splitCategory ? MakeLine(ox - pw / 2, oy, ox + pw / 2, oy, ShapeRole::Axis, Qt::black, 2)
                      : MakeLine(ox, oy, ox + pw, oy, ShapeRole::Axis, Qt::black, 2));

    const int titleLength = int(m_s.yAxisTitle.size());
    int th = m_s.axisTitleFontSize;
    if (L.W > L.H)
        th = FitFontHeight(th, titleLength, L.H);
    const int a = Metrics(th).averageWidth;
    // The title reads upward from its lower end, so it starts half its length below the middle of
    // the axis. That middle is oy itself in the split modes and oy - ph / 2 otherwise.
    const int titleY = splitValue ? oy + (titleLength * a) / 2 : oy + (titleLength * a) / 2 - ph / 2;
    Text(11, titleY, m_s.yAxisTitle, ShapeRole::AxisTitle, th, 700, 900);

    const int tc = m_s.tickCount;
    // The division is done in integers before the cast, so ticks stand a whole number of pixels
    // apart: a ph of 210 and 4 ticks give 50. The 10 keeps the top tick below the end of the axis,
    // and DrawBars takes the same 10 off its scale. tickCount must not be 0.
    const double sp = double((ph - 10) / tc);
    const int fh = m_s.tickLabelFontHeight;
    // With a split category axis the numbers go to its left end, clear of the left-hand groups,
    // while the tick marks stay on the value axis.
    const int column = splitCategory ? ox - pw / 2 : ox;
    // The last call decides lastValueTickY, which DrawPoints reads as the height of the maximum.
    // The order of the calls below therefore matters.
    auto tick = [&](int y, int label) {
        Add(MakeLine(ox - 3, y, ox + 3, y, ShapeRole::Tick));
        const QString text = QString::number(label);
        Text(column - (fh / 2) * int(text.size()) - 10, y - 6, text, ShapeRole::TickLabel, fh);
        L.lastValueTickY = y;
    };
    // Writes the number without a tick mark and leaves lastValueTickY alone.
    auto zero = [&](int x) { Text(x - fh / 2 - 10, oy - 6, QStringLiteral("0"), ShapeRole::TickLabel, fh); };
    switch (L.mode) {
    case 1:
    case 2:
        for (int i = 1; i <= tc; ++i)
            tick(Trunc(oy - i * sp), m_s.minimum + i * m_s.step);
        if (L.mode == 2)
            zero(ox - pw / 2);
        break;
    case 3:
        // Counts down from the maximum, 5 pixels below the upper end. With ph 210, 4 ticks, a
        // range of -20 to 20 and step 10, the labels 20, 10 and 0 fall at oy - 100, oy - 50 and
        // oy.
        for (int k = 0; k <= tc / 2; ++k)
            tick(Trunc(oy - ph / 2 + 5 + k * sp), m_s.maximum - k * m_s.step);
        zero(ox);
        // The lower half counts from the other end so that its last tick carries the minimum. The
        // same numbers give -10 at oy + 50 and -20 at oy + 100.
        for (int k = tc / 2 + 1; k <= tc; ++k)
            tick(Trunc(oy - ph / 2 + 5 + k * sp), m_s.minimum + (tc - k) * m_s.step);
        break;
    case 4:
        // The upper half counts up to the maximum at its top tick, as mode 3
        // labels its upper half.
        for (int i = 1; i <= tc / 2; ++i)
            tick(Trunc(oy - i * sp), m_s.maximum - (tc / 2 - i) * m_s.step);
        zero(ox - pw / 2);
        // The label is (tc - i) steps above the minimum: with 4 ticks, a minimum of -20 and step
        // 10, ticks 3 and 4 read -10 and -20.
        for (int i = tc / 2 + 1; i <= tc; ++i)
            tick(Trunc(oy - ph / 2 + i * sp), m_s.minimum + (tc - i) * m_s.step);
        break;
    }

    const int cf = m_s.categoryFontHeight;
    if (m_s.kind == kPoints) {
        // For points the category axis is a number axis with as many ticks as the value axis. The
        // last tick stays at least 20 pixels short of the end.
        const int cs = (pw - 20) / tc;
        for (int i = 1; i <= tc; ++i) {
            const int x = ox + i * cs;
            Add(MakeLine(x, oy - 3, x, oy + 3, ShapeRole::Tick));
            const QString text = QString::number(i * m_s.step);
            Text(x - (int(text.size()) * Metrics(cf).averageWidth) / 2, oy + 8, text, ShapeRole::CategoryLabel, cf);
            // DrawPoints takes this position as the place of the maximum on the category axis.
            L.lastCategoryTickX = x;
        }
        return;
    }
    const int n = SeriesCount();
    // Guards the division of the width by the series count just below.
    if (n == 0)
        return;
    const int w = pw / n;
    // With a split value axis the labels go below the lower half, since bars may fill the space
    // under the axis. The gap of 8 is the one RotatedLabelRoom counts.
    const int ly = splitValue ? oy + ph / 2 + 8 : oy + 8;
    for (int s = 1; s <= n; ++s) {
        const int x = SlotCentre(s, w);
        Add(MakeLine(x, oy - 3, x, oy + 3, ShapeRole::Tick));
        CategoryLabel(s - 1, x, ly, cf, 700);
        L.lastCategoryTickX = x;
    }
}

void ChartBuilder::DrawAxes3D()
{
    m_textBackground = kChartBackground;
    // The back wall stands d pixels right of and above the front, so depth comes off both width
    // and height. A ph of 200 and a ratio of 0.25 give d = 50 and ph = 150, and the back wall's
    // top stays 200 above the origin.
    const int d = Trunc(L.ph * m_s.depthRatio);
    // Kept for AddBlock, DrawBars3D and DrawRibbons, which is why the axes must be drawn before
    // the graph.
    L.depth = d;
    L.ph -= d;
    L.pw -= d;
    // Copied after the depth has come off; taken earlier, the box would be too large by d.
    const int ox = L.ox, oy = L.oy, pw = L.pw, ph = L.ph;
    // How far ticks and front axes stick out past the corner.
    const int e = Trunc(0.2 * d);
    const ShapeRole axis = ShapeRole::Axis;
    Add(MakeLine(ox + d, oy - d, ox + d, oy - d - ph, axis));
    Add(MakeLine(ox + d, oy - d, ox + d + pw, oy - d, axis));
    Add(MakeLine(ox, oy + e, ox, oy - ph, axis));
    Add(MakeLine(ox - e, oy, ox + pw, oy, axis));
    Add(MakeLine(ox, oy, ox + d, oy - d, axis));
    Add(MakeLine(ox, oy - ph, ox + d, oy - d - ph, axis));
    Add(MakeLine(ox + pw, oy, ox + d + pw, oy - d, axis));
    Add(MakeLine(ox + d, oy - d - ph, ox + d + pw, oy - d - ph, axis));
    Add(MakeLine(ox + d + pw, oy - d - ph, ox + d + pw, oy - d, axis));

    const int titleLength = int(m_s.yAxisTitle.size());
    // The 3-D kinds start from the fixed 12 and not from axisTitleFontSize.
    int th = kFontHeight12;
    if (L.W > L.H)
        th = FitFontHeight(th, titleLength, L.H);
    const int a = Metrics(th).averageWidth;
    Text(10, oy + (titleLength * a) / 2 - ph / 2, m_s.yAxisTitle, ShapeRole::AxisTitle, th, 700, 900);

    const int tc = m_s.tickCount;
    // Spread over the full height, without the 10 pixels the flat axes keep free; the 3-D bars
    // scale to the full height as well.
    const int sp = ph / tc;
    const int fh = m_s.tickLabelFontHeight;
    for (int i = 1; i <= tc; ++i) {
        const int y = oy - i * sp;
        Add(MakeLine(ox - e, y, ox, y, ShapeRole::Tick));
        Add(MakeLine(ox, y, ox + d, y - d, ShapeRole::DepthLine, kGrey));
        const QString text = QString::number(m_s.minimum + i * m_s.step);
        Text(ox - (fh / 2) * int(text.size()) - 10, y - 6, text, ShapeRole::TickLabel, fh);
        L.lastValueTickY = y;
        // A tick halfway below tick i, from two half distances: with sp = 30 and i = 2 this is 30
        // + 15 = 45, one and a half spacings.
        const int ym = oy - Trunc(0.5 * i * sp) - Trunc(0.5 * (i - 1) * sp);
        Add(MakeLine(ox - e, ym, ox, ym, ShapeRole::Tick));
        Add(MakeLine(ox, ym, ox + d, ym - d, ShapeRole::DepthLine, kLightGrey));
    }

    const int n = SeriesCount();
    if (n == 0)
        return;
    const int w = pw / n;
    const int cf = m_s.categoryFontHeight;
    for (int s = 1; s <= n; ++s) {
        // Ticks mark the right edge of the slot here, so the label steps back half a slot to reach
        // its centre.
        const int bx = ox + s * w;
        Add(MakeLine(bx, oy + e, bx, oy, ShapeRole::Tick));
        Add(MakeLine(bx, oy, bx + d, oy - d, ShapeRole::Tick));
        const int x = bx - w / 2;
        // Upright labels of the 3-D kinds are light (weight 100) and 12 high.
        CategoryLabel(s - 1, x, oy + 8, m_s.labelAngle == 0 ? kFontHeight12 : cf, m_s.labelAngle == 0 ? 100 : 700);
        L.lastCategoryTickX = x;
    }
}

void ChartBuilder::DrawGraph()
{
    switch (m_s.kind) {
    case kBars:
        DrawBars();
        break;
    case kStackedBars: case kStackedBars3D: DrawStackedBars(); break;
    case kBars3D: DrawBars3D(); break;
    case kBoxWhisker: DrawBoxes(); break;
    case kLines: case kPlainLines: DrawLines(); break;
    case kRibbons3D: DrawRibbons(); break;
    case kPoints: DrawPoints(); break;
    case kPie: case kPie3D: DrawPies(); break;
    default:
        // Tells the caller through the returned scene that neither axes nor a graph were drawn.
        // The kinds above and those in IsKnownGraphKind have to stay the same.
        m_scene.unknownKind = true;
        break;
    }
}

// Kind 0. In mode 1 values below 0 are skipped and a bar is held at the
// plot height. With negative indexes or values (modes 2 to 4) the groups
// stand on the slot centres of the split axes and every value is drawn,
// measured from the category axis, by one rule: a value above the minimum
// is never flatter than one unit, a value below it goes down; mode 2 has no
// lower half (bars go up to the plot height, none goes down), modes 3 and 4
// hold bars to half the plot height either way.
void ChartBuilder::DrawBars()
{
    // The bar width divides by the number of points, so a chart without points stops here.
    const int n = SeriesCount(), m = m_s.maxPoints;
    if (m == 0)
        return;
    const int w = L.pw / n;
    // The bars of a group share 60% of the slot. With w = 100 and 3 points each bar is 20 wide,
    // and the group of 60 starts 30 left of the centre.
    const int b = Trunc((w * 0.6) / m);
    const int g = m * b;
    // Pixels per unit: a ph of 210 and a range of 0 to 100 give 2, so a value of 35 is 70 high.
    // The maximum must be above the minimum.
    const double q = double(L.ph - 10) / (m_s.maximum - m_s.minimum);
    const bool split = L.mode >= 3;
    const int up = split ? L.ph / 2 : L.ph;
    // The limit is negated in the clamp, which the largest int allows without overflow.
    const int down = L.mode == 1 ? std::numeric_limits<int>::max() : L.mode == 2 ? 0 : L.ph / 2;
    for (int s = 1; s <= n; ++s) {
        const int c = SlotCentre(s, w);
        for (int i = 0; i < m; ++i) {
            const int v = Value(s - 1, i);
            if (L.mode == 1 && v < 0)
                continue;
            const int h = std::clamp(BarHeight(v, m_s.minimum, q), -down, up);
            const int left = c - g / 2 + i * b;
            // Taking the larger and the smaller of h and 0 keeps top above bottom for either sign:
            // h = -30 gives a bar from oy down to oy + 30.
            Add(MakeRect(left, L.oy - std::max(h, 0), left + b, L.oy - std::min(h, 0), ShapeRole::Bar, m_s.Face(i)),
                s - 1, i);
        }
    }
}

// The front, side and top faces of a 3-D bar d deep.
void ChartBuilder::AddBlock(int series, int index, QRect front, const QColor &face, const QColor &side,
                            const QColor &top, int depth)
{
    const int d = depth < 0 ? L.depth : depth;
    // Callers build front from two corner points, so right() and bottom() return those
    // coordinates. A QRect built from a size would give one less.
    const int left = front.left(), right = front.right(), t = front.top(), bottom = front.bottom();
    Add(MakeRect(left, t, right, bottom, ShapeRole::Bar, face, face), series, index);
    // Side and top are the front's edges pushed d right and d up, the direction of the depth lines
    // on the axes.
    Add(MakePolygon({{right, t}, {right, bottom}, {right + d, bottom - d}, {right + d, t - d}}, ShapeRole::BarSide,
                    side, side),
        series, index);
    Add(MakePolygon({{left, t}, {right, t}, {right + d, t - d}, {left + d, t - d}}, ShapeRole::BarTop, top, top),
        series, index);
}

// Kinds 20 and 320: one stack per series, each segment held at the plot
// height by itself.
void ChartBuilder::DrawStackedBars()
{
    const bool solid = m_s.kind == kStackedBars3D;
    const int n = SeriesCount(), m = m_s.maxPoints;
    const int w = L.pw / n;
    const int b = Trunc(w * (solid ? 0.8 : 0.6));
    const double q = double(solid ? L.ph : L.ph - 10) / (m_s.maximum - m_s.minimum);
    for (int s = 1; s <= n; ++s) {
        const int c = L.ox + s * w - w / 2;
        // Subtracting the rounded half keeps the width at exactly b: for b = 15 the stack reaches
        // 7 left and 8 right of the centre.
        const int left = c - b / 2, right = c + b - b / 2;
        int base = L.oy;
        for (int i = 0; i < m; ++i) {
            const int v = Value(s - 1, i);
            if (v < 0)
                continue;
            const int top = base - std::min(L.ph, BarHeight(v, m_s.minimum, q));
            const QColor face = m_s.Face(i);
            if (solid)
                AddBlock(s - 1, i, QRect(QPoint(left, top), QPoint(right, base)), face, Darker(face, 35),
                         Lighter(face, 35));
            else
                Add(MakeRect(left, top, right, base, ShapeRole::Bar, face), s - 1, i);
            // The next segment stands on this one, while a negative value is skipped and leaves
            // the base as it was. With minimum 0 and 2 pixels per unit, 10 and 20 reach 20 and
            // then 60. Going upward also lets a solid block be drawn over the top face below it.
            base = top;
        }
    }
}

// Kind 30: the points of a series side by side, 18 pixels each, every bar's
// side and top faces clear of the next bar. When a series' bars need more
// than its share of the width, bars and depth shrink alike to fit it.
void ChartBuilder::DrawBars3D()
{
    const int n = SeriesCount(), m = m_s.maxPoints;
    const int w = L.pw / n;
    const double q = double(L.ph) / (m_s.maximum - m_s.minimum);
    int bar = kBar3DWidth;
    int depth = L.depth;
    // With w = 90, 3 points and depth 40 the group needs 3 * 60 = 180. The factor 0.5 makes bars
    // of 9 and a depth of 30 - 9 - 2 = 19, so three pitches of 30 fill the 90.
    if (m > 0 && m * (bar + depth + kBar3DGap) > w) {
        const double shrink = double(w) / (m * (bar + depth + kBar3DGap));
        bar = std::max(1, Trunc(bar * shrink));
        // Held at 0 because AddBlock reads a negative depth as the chart's own depth.
        depth = std::max(0, w / m - bar - kBar3DGap);
    }
    const int pitch = bar + depth + kBar3DGap;
    // The last bar's depth and gap are left out, so the front faces are what is centred in the
    // slot.
    const int g = m * pitch - depth - kBar3DGap;
    for (int s = 1; s <= n; ++s) {
        const int c = L.ox + s * w - w / 2;
        for (int i = 0; i < m; ++i) {
            const int v = Value(s - 1, i);
            if (v < 0)
                continue;
            const int left = c - g / 2 + pitch * i;
            const int top = L.oy - std::min(L.ph, BarHeight(v, m_s.minimum, q));
            AddBlock(s - 1, i, QRect(QPoint(left, top), QPoint(left + bar, L.oy)), m_s.Face(i), m_s.Side(i),
                     m_s.Top(i), depth);
        }
    }
}

// Box values stand where the value ticks say: a value v lies (v - minimum)
// / step tick spacings above the origin, so the boxes read on the axis.
void ChartBuilder::DrawBoxes()
{
    const int n = SeriesCount();
    const int w = L.pw / n;
    // Pixels per tick spacing. With ph 210, 4 ticks, minimum 0 and step 10, t is 50 and a value of
    // 25 stands 125 above the origin. Neither step nor tickCount may be 0.
    const double t = double(L.ph - 10) / m_s.tickCount;
    const int b = Trunc(w * 0.8);
    auto y = [&](int v) { return L.oy - Trunc(double(v - m_s.minimum) / m_s.step * t); };
    for (int s = 1; s <= n; ++s) {
        const CGraphSeries &series = *m_s.series[s - 1];
        // A series without points has no figures to draw, but its slot stays empty so the others
        // keep their places.
        if (series.GetPointCount() == 0)
            continue;
        QList<int> values;
        for (int i = 0; i < series.GetPointCount(); ++i)
            values.append(series.GetValue(i));
        const BoxFigures f = BoxAndWhisker(values);
        const int c = L.ox + s * w - w / 2;
        const int left = c - b / 2, right = left + b;
        Add(MakeRect(left, y(f.maximum), right, y(f.maximum) + 3, ShapeRole::BoxPart, Qt::black), s - 1);
        // This cap grows upward from the minimum, so its bottom lies above its top. The painter
        // normalizes rectangles before drawing them.
        Add(MakeRect(left, y(f.minimum), right, y(f.minimum) - 3, ShapeRole::BoxPart, Qt::black), s - 1);
        Add(MakeRect(c - 2, y(f.maximum), c + 2, y(f.minimum) - 3, ShapeRole::BoxPart, Qt::black), s - 1);
        Add(MakeRect(left, y(f.upperQuartile), right, y(f.lowerQuartile), ShapeRole::BoxPart, Qt::black), s - 1);
        // Added last, because the filled black box would cover the red line.
        Add(MakeLine(left, y(f.median), right, y(f.median), ShapeRole::Median, QColor(255, 0, 0)), s - 1);
    }
}

// Kinds 1 and 21. A value above the range is held at the plot height, as
// the bars are.
void ChartBuilder::DrawLines()
{
    const int n = SeriesCount(), m = m_s.maxPoints;
    const bool markers = m_s.kind == kLines;
    const double q = double(markers ? L.ph - 10 : L.ph) / (m_s.maximum - m_s.minimum);
    const int w = L.pw / n;
    // A line follows one point index across the series, so the series loop is the inner one.
    for (int i = 0; i < m; ++i) {
        bool started = false;
        QPoint prev;
        for (int s = 1; s <= n; ++s) {
            const int v = Value(s - 1, i);
            // A negative value draws nothing and leaves prev as it was, so the next segment
            // bridges the gap from the last point drawn.
            if (v < 0)
                continue;
            const int h = std::min(L.ph, BarHeight(v, m_s.minimum, q));
            const QPoint pt(L.ox + s * w - w / 2, L.oy - h);
            if (started) {
                // With markers the segment is shortened by 2 and 3 pixels so that it runs from rim
                // to rim and not through the circles.
                Add(markers ? MakeLine(prev.x() + 2, prev.y() - 1, pt.x() - 3, pt.y() - 1, ShapeRole::Line, m_s.Face(i), 1)
                            : MakeLine(prev.x(), prev.y(), pt.x(), pt.y(), ShapeRole::Line, m_s.Face(i), 2),
                    s - 1, i);
            }
            if (markers)
                Add(MakeEllipse(pt.x() - 3, pt.y() - 3, pt.x() + 3, pt.y() + 3, ShapeRole::Marker, m_s.Face(i)), s - 1, i);
            prev = pt;
            started = true;
        }
    }
}

void ChartBuilder::DrawRibbons()
{
    const int n = SeriesCount(), m = m_s.maxPoints;
    if (m == 0)
        return;
    const double q = double(L.ph) / (m_s.maximum - m_s.minimum);
    const int d = L.depth;
    for (int i = 0; i < m; ++i) {
        // A ribbon gets d / m of the depth, the first one furthest back. With d = 30 and m = 3
        // they lie at 20 to 30, 10 to 20 and 0 to 10, so drawing in index order puts near ribbons
        // over far ones.
        const int o1 = (d / m) * (m - i);
        const int o0 = (d / m) * (m - i - 1);
        // A ribbon starts at the origin, moved by the plot offsets, and not at the first series.
        QPoint prev(L.ox + m_s.plotDx, L.oy - m_s.plotDy);
        for (int s = 1; s <= n; ++s) {
            const int v = Value(s - 1, i);
            if (v < 0)
                continue;
            const int x = L.ox + (L.pw / n + 1) * s;
            const int y = L.oy - std::min(L.ph, BarHeight(v, m_s.minimum, q));
            const int px = prev.x(), py = prev.y();
            Add(MakeLine(px + o1, py - o1, x + o1, y - o1, ShapeRole::Ribbon, Qt::black, 2), s - 1, i);
            Add(MakeLine(px + o0, py - o0, x + o0, y - o0, ShapeRole::Ribbon, Qt::black, 2), s - 1, i);
            Add(MakeLine(px + o0, py - o0, px + o1, py - o1, ShapeRole::Ribbon, Qt::black, 2), s - 1, i);
            Add(MakeLine(x + o0, y - o0, x + o1, y - o1, ShapeRole::Ribbon, Qt::black, 2), s - 1, i);
            const int run = x - px, rise = py - y;
            // Depth runs as far up as it runs right, so a segment with equal run and rise is seen
            // edge-on and its face shrinks to a line.
            if (run == rise) {
                Add(MakeLine(x + o1, y - o1, x + o0, y - o0, ShapeRole::Ribbon, Qt::black, 2), s - 1, i);
            } else {
                // Steeper than the depth direction, the ribbon turns its other side to the viewer
                // and is shaded darker. A run of 40 with a rise of 60 is darkened, and with a rise
                // of 20 lightened.
                const bool steep = (rise > run && run > 0) || (rise < run && run < 0);
                const QColor face = steep ? Darker(m_s.Face(i), 55) : Lighter(m_s.Face(i), 35);
                Add(MakePolygon({{px + o1, py - o1}, {px + o0, py - o0}, {x + o0, y - o0}, {x + o1, y - o1}},
                                ShapeRole::Ribbon, face, Qt::black),
                    s - 1, i);
            }
            prev = QPoint(x, y);
        }
    }
}

void ChartBuilder::DrawPoints()
{
    // Both axes are read as running from 0 to the maximum.
    if (m_s.maximum <= 0)
        return;
    // Relies on the tick positions DrawAxes2D stored. A last tick 400 pixels right of the origin
    // and a maximum of 100 give 4 pixels per unit, so index 25 lands 100 pixels to the right.
    const double sx = double(L.lastCategoryTickX - L.ox) / m_s.maximum;
    const double sy = double(L.oy - L.lastValueTickY) / m_s.maximum;
    for (int s = 0; s < SeriesCount(); ++s) {
        const CGraphSeries &series = *m_s.series[s];
        if (series.GetPointCount() == 0)
            continue;
        const int x = L.ox + Trunc(series.GetFirstIndex() * sx);
        const int y = L.oy - Trunc(series.GetFirstValue() * sy);
        Add(MakeEllipse(x - 3, y - 3, x + 3, y + 3, ShapeRole::Dot, Qt::black), s);
    }
}

void ChartBuilder::DrawPies()
{
    // The labels are written in the chart's 12-pixel font.
    const TextMetrics tm = Metrics(kFontHeight12);
    const int lw = tm.maximumWidth + 10;
    const int lh = tm.height + 6;
    const int n = SeriesCount();
    const PieLayout pie = LayOutPies(m_s.kind, L.pw, L.ph, n, lw);
    L.pieSize = pie.r;
    L.pieCentreY = pie.cy;
    for (int s = 1; s <= n; ++s) {
        // u is the left edge of the pie. One pie is centred in the plot; several are centred in
        // equal shares, moved 15 right. A pw of 600 and 3 pies give centres 100, 300 and 500 from
        // ox, plus 15.
        const int u = n == 1 ? L.ox + L.pw / 2 - pie.r : L.ox + (L.pw / n / 2) * (2 * s - 1) - pie.r + 15;
        if (m_s.kind == kPie)
            DrawFlatPie(s - 1, pie, u, lw, lh);
        else
            DrawPie3D(s - 1, pie, u, lw, lh);
        const QString label = m_s.series[s - 1]->GetLabel();
        const int cx = u + pie.r;
        const int perChar = m_s.kind == kPie ? 4 : 8;
        Text(cx - perChar * int(label.size()), pie.cy + lh + Trunc(1.5 * pie.r) + 15, label,
             ShapeRole::SeriesLabel, kFontHeight12, 700, 0, s - 1);
    }
}

// The total of a pie leaves negative values out, so its slices never cover
// more than a full turn.
int PieTotal(const CGraphSeries &series, int m)
{
    int total = 0;
    for (int i = 0; i < m; ++i)
        total += std::max(0, series.GetValue(i));
    return total;
}

void ChartBuilder::DrawFlatPie(int s, const PieLayout &pie, int u, int lw, int lh)
{
    const CGraphSeries &series = *m_s.series[s];
    const int total = PieTotal(series, m_s.maxPoints);
    // Without a positive value there is nothing to slice, and total could not serve as a divisor.
    // DrawPies still writes the series label.
    if (total <= 0)
        return;
    const int r = pie.r, cy = pie.cy;
    // The corners are set one short so that the QRect is exactly 2 * r wide and high, and
    // MakeRadialPie finds the centre at (u + r, cy).
    const QRect box(QPoint(u, cy - r), QPoint(u + 2 * r - 1, cy + r - 1));
    // Maps 0 to 360, counterclockwise from the leftmost point, onto a diamond around the centre.
    // With r = 90, 45 gives (u + 45, cy + 45) and 180 gives (u + 180, cy). Just the direction
    // counts, as the pie is cut by the ellipse. 360 lies one pixel above the start.
    auto diamond = [&](int angle) {
        const int f = r * angle / 90;
        switch (angle / 90) {
        case 0: return QPoint(u + f, cy + f);
        case 1: return QPoint(u + f, cy + 2 * r - f);
        case 2: return QPoint(u + 4 * r - f, cy + 2 * r - f);
        case 3: return QPoint(u + 4 * r - f, cy + f - 4 * r);
        default: return QPoint(u, cy - 1);
        }
    };
    QList<SliceLabel> labels;
    QPoint prevEnd(u, cy);
    double sum = 0;
    for (int i = 0; i < m_s.maxPoints; ++i) {
        const int v = series.GetValue(i);
        if (v <= 0)
            continue;
        // Ends come from the running sum, so the cuts of single slices do not add up. Values 1 and
        // 3 end at 90 and 360.
        sum += v;
        const int end = Trunc(sum / total * 100 * 360 * 0.01);
        const QPoint endPoint = diamond(end);
        // Point 0 starts where a full turn ends. If it takes the whole pie, both radial points
        // coincide and MakeRadialPie draws the full ellipse.
        const QPoint start = i == 0 ? QPoint(u, cy - 1) : prevEnd;
        GraphShape slice = MakeRadialPie(box, start, endPoint, m_s.Face(i));
        Add(slice, s, i);
        prevEnd = endPoint;

        // A slice that ends the pie has its middle at 360, the leftmost
        // point again: its label goes there, as at 0.
        int mid = Trunc((sum - v / 2) / total * 360);
        // v / 2 is an integer division, so a last slice of value 1 keeps its middle at its own
        // end, which is 360.
        if (mid >= 360)
            mid = 0;
        const int g = r * mid / 90, e = 2 * r - g;
        SliceLabel label;
        label.quarter = mid / 90;
        // The quarters run lower left, lower right, upper right, upper left. In each the leader
        // starts halfway between the centre and the diamond point of the middle angle, and ends r
        // / 2 outside that point both across and down or up.
        switch (label.quarter) {
        case 0:
            label.lineStart = QPoint(u + g + (r - g) / 2, cy + g - g / 2);
            label.lineEnd = QPoint(u + g - r / 2, cy + g + r / 2);
            break;
        case 1:
            label.lineStart = QPoint(u + g - (g - r) / 2, cy + e - e / 2);
            label.lineEnd = QPoint(u + g + r / 2, cy + e + r / 2);
            break;
        case 2:
            label.lineStart = QPoint(u + 4 * r - g - (3 * r - g) / 2, cy + e + (g - 2 * r) / 2);
            label.lineEnd = QPoint(u + 4 * r - g + r / 2, cy + e - r / 2);
            break;
        default:
            label.lineStart = QPoint(u + 4 * r + (g - 3 * r) / 2 - g, cy + g - 4 * r + (4 * r - g) / 2);
            label.lineEnd = QPoint(u + 4 * r - g - r / 2, cy + g - 4 * r - r / 2);
            break;
        }
        // The share is cut to a whole percent, so the labels may sum to less than 100: one part of
        // three shows 33%.
        label.text = QStringLiteral("%1%").arg(Trunc(100.0 * v / total));
        label.textPos = SliceTextPosition(kPie, label.lineEnd, label.quarter, lw, lh);
        labels.append(label);
    }
    // Labels wait until the slices are in the list, so no slice covers a leader or text.
    DrawSliceLabels(labels, lw, lh, false);
}

void ChartBuilder::DrawPie3D(int s, const PieLayout &pie, int u, int lw, int lh)
{
    const CGraphSeries &series = *m_s.series[s];
    const int total = PieTotal(series, m_s.maxPoints);
    if (total <= 0)
        return;
    const int r = pie.r, cy = pie.cy, cx = u + r;
    const int dd = Trunc(r * m_s.depthRatio);
    const double a = r, b = r / 2;
    // An ellipse half as high as wide. 2 * (r / 2) keeps it even around cy for an odd r: r = 75
    // gives a top of cy - 37 and a height of 74.
    const QRect top(u, cy - r / 2, 2 * r, 2 * (r / 2));
    const QRect base = top.translated(0, 4 * dd);
    // Distance from the centre to the rim at an angle: for r = 100 it is 100 at 0 degrees and 50
    // at 90.
    auto rho = [&](double theta) {
        const double c = std::cos(theta), sn = std::sin(theta);
        return 1.0 / std::sqrt(c * c / (a * a) + sn * sn / (b * b));
    };
    // Rim point of the ellipse centred at height y0. Angles start at the left and go through the
    // bottom, hence the minus on the cosine and the plus on the sine.
    auto boundary = [&](int angle, int y0) {
        const double t = angle * kDegree;
        return QPoint(Trunc(cx - rho(t) * std::cos(t)), Trunc(y0 + rho(t) * std::sin(t)));
    };

    // The spans are worked out once because three passes use them: base, walls, then top faces,
    // each drawn over the one before.
    struct Slice { int index, value, start, end; };
    QList<Slice> slices;
    double sum = 0;
    int start = 0;
    for (int i = 0; i < m_s.maxPoints; ++i) {
        const int v = series.GetValue(i);
        if (v <= 0)
            continue;
        sum += v;
        const int end = Trunc(sum / total * 360);
        slices.append({i, v, start, end});
        start = end;
    }
    auto whole = [](const Slice &sl) { return sl.start == 0 && sl.end == 360; };

    // Base, darker by 30; the back half takes the colour of the slice before.
    int prevQuarter = 0;
    QColor prevColour;
    for (const Slice &sl : slices) {
        const int qE = sl.end / 90;
        QColor colour = Darker(m_s.Face(sl.index), 30);
        const QColor own = colour;
        if (prevColour.isValid() && qE >= 2 && prevQuarter >= 2)
            colour = prevColour;
        // 180 - start turns an angle counted from the left into the shapes' clockwise angle from
        // three o'clock, and the negative sweep runs on through the front.
        Add(whole(sl) ? MakeEllipsePie(base, 0, -360, ShapeRole::SliceBase, colour)
                      : MakeEllipsePie(base, 180 - sl.start, sl.start - sl.end, ShapeRole::SliceBase, colour),
            s, sl.index);
        prevQuarter = qE;
        // Keeps the slice's own colour, not the one it was drawn in, so a colour passes on to one
        // neighbour and no further.
        prevColour = own;
    }

    // Walls of the front half, darker by 35.
    QPoint prevBase(u, cy + 4 * dd), prevTop(u, cy);
    prevQuarter = 0;
    for (const Slice &sl : slices) {
        if (sl.index == 0) {
            prevBase.ry() -= 1;
            prevTop.ry() -= 1;
        }
        const int qE = sl.end / 90;
        // The walls show along the front half alone, so an end at 180 or beyond is held at the
        // right tip.
        const QPoint edgeBase = sl.end < 180 ? boundary(sl.end, cy + 4 * dd) : QPoint(u + 2 * r, cy + 4 * dd);
        const QPoint edgeTop = sl.end < 180 ? boundary(sl.end, cy) : QPoint(u + 2 * r, cy);
        // A wall is needed if the slice starts or ends before 180; a slice lying wholly in the
        // back half has none. The quad's lower edge is a straight chord, and the base drawn
        // earlier fills the curve below it.
        if (qE < 2 || prevQuarter < 2) {
            const QColor wall = Darker(m_s.Face(sl.index), 35);
            GraphShape quad = MakePolygon({prevBase, edgeBase, edgeTop, prevTop}, ShapeRole::SliceWall, wall, wall);
            quad.antialias = true;
            Add(quad, s, sl.index);
        }
        prevBase = edgeBase;
        prevTop = edgeTop;
        prevQuarter = qE;
    }

    // Top faces with their rays; the labels after them.
    QList<SliceLabel> labels;
    for (const Slice &sl : slices) {
        const int h = Trunc(double(sl.value) / total * 360) / 2;
        const double mu = (sl.start + h) * kDegree;
        const double p = rho(mu);
        // The red ray runs from the centre to half the rim distance, the green one from there to
        // twice that distance.
        const QPoint p1(Trunc(cx - 0.5 * p * std::cos(mu)), Trunc(cy + 0.5 * p * std::sin(mu)));
        const QPoint p2(Trunc(cx - 2 * p * std::cos(mu)), Trunc(cy + 2 * p * std::sin(mu)));
        GraphShape red = MakeLine(cx, cy, p1.x(), p1.y(), ShapeRole::SliceRay, QColor(255, 0, 0));
        GraphShape green = MakeLine(p1.x(), p1.y(), p2.x(), p2.y(), ShapeRole::SliceRay, QColor(0, 255, 0));
        red.antialias = green.antialias = true;
        Add(red, s, sl.index);
        Add(green, s, sl.index);
        SliceLabel label;
        label.lineStart = p1;
        label.lineEnd = p2;
        label.quarter = (sl.end - h) / 90;
        // This pie shows the value itself, where the flat pie shows a percentage.
        label.text = QString::number(sl.value);
        label.textPos = SliceTextPosition(kPie3D, p2, label.quarter, lw, lh);
        labels.append(label);
        // The face goes in after the slice's own rays and covers their inner part. DrawSliceLabels
        // later draws the stretch from p1 to p2 again on top.
        const QColor face = m_s.Face(sl.index);
        Add(whole(sl) ? MakeEllipsePie(top, 0, -360, ShapeRole::Slice, face)
                      : MakeEllipsePie(top, 180 - sl.start, sl.start - sl.end, ShapeRole::Slice, face),
            s, sl.index);
    }
    DrawSliceLabels(labels, lw, lh, true);
}

void ChartBuilder::DrawSliceLabels(QList<SliceLabel> labels, int lw, int lh, bool antialias)
{
    // Has to run before drawing, as it moves both text and leader ends. It works on this method's
    // own copy of the list.
    PlaceSliceLabels(labels, lw, lh);
    for (const SliceLabel &label : labels) {
        GraphShape line = MakeLine(label.lineStart.x(), label.lineStart.y(), label.lineEnd.x(), label.lineEnd.y(),
                                   ShapeRole::LeaderLine);
        line.antialias = antialias;
        Add(line);
        Text(label.textPos.x(), label.textPos.y(), label.text, ShapeRole::SliceText, kFontHeight12);
    }
}

} // namespace

MetricsSource ScreenMetrics()
{
    return [](int height, int weight) {
        const QFontMetrics fm(ChartFont(height, weight));
        // The metrics object is captured by value, so the advance function keeps working after
        // this call has returned.
        return TextMetrics{fm.averageCharWidth(), fm.maxWidth(), fm.height(),
                           [fm](const QString &text) { return fm.horizontalAdvance(text); }};
    };
}

int TextWidth(const TextMetrics &metrics, const QString &text)
{
    // A source may leave out the advance function; the width is then estimated, so 10 letters with
    // an average of 6 count as 60.
    return metrics.advance ? metrics.advance(text) : int(text.size()) * metrics.averageWidth;
}

QFont ChartFont(int height, int weight)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // A height of 0 asks for the default height, as a window font would.
    const int cell = height > 0 ? height : kFontHeight12;
    // Converts a cell height into pixels per em: 12 / 1.117 = 10.7 becomes 11. Qt needs a pixel
    // size above 0, hence the lower bound.
    font.setPixelSize(std::max(1, int(std::lround(cell / kCellPerEm))));
    font.setWeight(weight >= 700 ? QFont::Bold : weight <= 100 ? QFont::Thin : QFont::Normal);
    return font;
}

int FitFontHeight(int height, int length, int available)
{
    // Takes half the height as the width of a letter and goes down in steps of 2. Height 20 with
    // 30 letters in 200 pixels tries 300, 270, 240 and 210 and stops at 12 with 180. If nothing
    // fits it ends at 1 or 0, and ChartFont reads 0 as its default.
    while (height / 2 > 0 && (height / 2) * length > available)
        height -= 2;
    return std::max(height, 0);
}

int TickCount(int minimum, int maximum, int step)
{
    const int span = maximum - minimum;
    const int count = span / step;
    // Rounds up so that the ticks cover the whole range: a span of 95 with step 10 needs 10 ticks,
    // not 9. step must not be 0.
    return step * count < span ? count + 1 : count;
}

QColor Darker(const QColor &c, int amount)
{
    // Channels are held at 0 one by one, so the hue can shift: (20, 100, 200) less 35 gives (0,
    // 65, 165).
    return QColor(std::max(0, c.red() - amount), std::max(0, c.green() - amount), std::max(0, c.blue() - amount));
}

QColor Lighter(const QColor &c, int amount)
{
    return QColor(std::min(255, c.red() + amount), std::min(255, c.green() + amount),
                  std::min(255, c.blue() + amount));
}

// Height in pixels above the minimum: 30 with minimum 10 and scale 2.5 gives 50. A value below the
// minimum gives a negative height, which DrawBars uses for bars that go down.
int BarHeight(int value, int minimum, double scale)
{
    int h = Trunc((value - minimum) * scale);
    if (value - minimum > 0 && h < 1)
        h = Trunc(scale);
    return h;
}

namespace {
// Mean of two sorted values, in integers.
int Mean(int x, int y)
{
    // Adding half the difference avoids the overflow x + y could have. The values are sorted and
    // not negative here, so the difference fits; 3 and 6 give 4.
    return x + (y - x) / 2;
}
// Median of count values starting at from. The list must already be sorted, and the same function
// serves the whole list and either half.
int MedianOf(const QList<int> &a, int from, int count)
{
    if (count <= 0)
        return 0;
    return count % 2 ? a[from + count / 2] : Mean(a[from + count / 2 - 1], a[from + count / 2]);
}
} // namespace

BoxFigures BoxAndWhisker(QList<int> values)
{
    BoxFigures f;
    if (values.isEmpty())
        return f;
    // Negative values count as 0, in contrast to the bars and lines, which may leave them out. The
    // list is the function's own copy, so changing and sorting it does not reach the caller.
    for (int &v : values)
        v = std::max(v, 0);
    std::sort(values.begin(), values.end());
    const int k = int(values.size());
    f.minimum = values.first();
    f.maximum = values.last();
    f.median = MedianOf(values, 0, k);
    const int half = k / 2;
    // A single value has no halves, so both quartiles fall on it.
    if (half == 0) {
        f.lowerQuartile = f.upperQuartile = f.median;
        return f;
    }
    // Quartiles are the medians of the two halves, and the middle value of an odd count belongs to
    // neither. For 1, 2, 3, 4, 5 the lower half 1, 2 gives 1 and the upper half 4, 5 gives 4,
    // around a median of 3.
    f.lowerQuartile = MedianOf(values, 0, half);
    f.upperQuartile = MedianOf(values, k - half, half);
    return f;
}

PieLayout LayOutPies(int kind, int plotWidth, int plotHeight, int pieCount, int labelWidth)
{
    const int k = std::min(plotWidth, plotHeight);
    PieLayout pie;
    // A third of what is left of the share after three label widths. A plot of 600 by 400 with one
    // pie and labels 40 wide gives (400 - 120) / 3 = 93, and 123 for the 3-D pie.
    pie.r = (k / std::max(pieCount, 1) - 3 * labelWidth) / 3 + (kind == kPie3D ? 30 : 0);
    pie.cy = (plotHeight + 60) / 2;
    return pie;
}

QList<int> SliceEndAngles(int kind, const QList<int> &values)
{
    int total = 0;
    for (int v : values)
        total += std::max(v, 0);
    QList<int> ends;
    double sum = 0;
    for (int v : values) {
        // This also protects the division: if total is 0, no value is positive and none gets past
        // here.
        if (v <= 0)
            continue;
        sum += v;
        // Repeats the arithmetic of DrawFlatPie and DrawPie3D, including the order of operations.
        // Rounding before the cut can differ between the two forms, so they have to be kept in
        // step.
        ends.append(kind == kPie ? Trunc(sum / total * 100 * 360 * 0.01) : Trunc(sum / total * 360));
    }
    return ends;
}

QPoint SliceTextPosition(int kind, const QPoint &lineEnd, int quarter, int labelWidth, int lineHeight)
{
    // The text extends away from the pie: to the right of the leader's end in quarters 1 and 2, to
    // the left in 3 and 0, and a line higher in the upper quarters 2 and 3.
    switch (quarter) {
    case 1: return QPoint(lineEnd.x() + 5, lineEnd.y());
    case 2: return QPoint(lineEnd.x() + 5, lineEnd.y() - lineHeight);
    case 3: return QPoint(lineEnd.x() - labelWidth, lineEnd.y() - lineHeight);
    default:
        Q_UNUSED(kind);
        return QPoint(lineEnd.x() - labelWidth, lineEnd.y());
    }
}

void PlaceSliceLabels(QList<SliceLabel> &labels, int labelWidth, int lineHeight)
{
    // Labels are settled in order, each against those before it; the first one stays where it is.
    for (int j = 1; j < labels.size(); ++j) {
        SliceLabel &l = labels[j];
        // Each move takes the label further in its one direction, past the
        // label it met, so the search ends; the bound only guards that.
        for (int k = 0, moves = 0; k < j && moves <= 4 * int(labels.size()); ++k) {
            const SliceLabel &other = labels[k];
            const bool overlap = other.textPos.x() < l.textPos.x() && l.textPos.x() < other.textPos.x() + labelWidth
                                 && other.textPos.y() < l.textPos.y() && l.textPos.y() < other.textPos.y() + lineHeight;
            if (!overlap)
                continue;
            // Labels of the lower quarters move down and those of the upper quarters up, away from
            // the pie. With a line height of 20, a lower label at 110 that meets one at 100 moves
            // to 120.
            const int shift = l.quarter <= 1 ? lineHeight : -lineHeight;
            l.textPos.setY(other.textPos.y() + shift);
            // The leader's end moves along with the text, so the line still leads to its label.
            l.lineEnd.setY(other.lineEnd.y() + shift);
            // Starts over with the first label, since the new place may meet one that was already
            // passed.
            k = -1;
            ++moves;
        }
    }
}

bool IsKnownGraphKind(int kind)
{
    switch (kind) {
    case kBars: case kLines: case kPie: case kPoints: case kBoxWhisker: case kStackedBars:
    case kPlainLines: case kBars3D: case kRibbons3D: case kPie3D: case kStackedBars3D:
        return true;
    default:
        return false;
    }
}

QList<GraphShape> GraphScene::Find(ShapeRole role) const
{
    // The result holds copies in paint order, so changing them does not touch the scene.
    QList<GraphShape> found;
    for (const GraphShape &s : shapes)
        if (s.role == role)
            found.append(s);
    return found;
}

GraphScene BuildGraphScene(const GraphState &state, QSize size, const MetricsSource &metrics)
{
    return ChartBuilder(state, size, metrics).Build();
}

namespace {

// A window rectangle (right and bottom outside) as the painter's box.
QRectF BoxOf(const GraphShape &s)
{
    return QRectF(QPointF(s.p(0)), QPointF(s.p(1)));
}

// The fonts of one paint, made once per height and weight.
class PaintFonts
{
public:
    const QPair<QFont, QFontMetrics> &Get(int height, int weight)
    {
        // Height and weight share one number, 12 and 700 giving 12700. Weights must stay below
        // 1000 or two fonts could get the same key.
        const int key = height * 1000 + weight;
        auto it = m_fonts.find(key);
        if (it == m_fonts.end()) {
            const QFont font = ChartFont(height, weight);
            it = m_fonts.insert(key, qMakePair(font, QFontMetrics(font)));
        }
        // The reference points into the hash and may go stale when a later call inserts another
        // font, so PaintText uses it within one call.
        return *it;
    }

private:
    QHash<int, QPair<QFont, QFontMetrics>> m_fonts;
};

void PaintText(QPainter &painter, const GraphShape &s, PaintFonts &fonts)
{
    const auto &[font, fm] = fonts.Get(s.fontHeight, s.fontWeight);
    painter.setFont(font);
    const QPoint at = s.p(0);
    if (s.escapement) {
        painter.save();
        // Moving the origin first makes the text turn about its top left corner, and it is then
        // drawn at (0, 0).
        painter.translate(at);
        // QPainter turns clockwise for positive angles and escapement counts the other way, so 900
        // becomes -90.
        painter.rotate(-s.escapement / 10.0);
    }
    const QPoint origin = s.escapement ? QPoint() : at;
    if (s.opaque)
        painter.fillRect(QRect(origin, QSize(fm.horizontalAdvance(s.text), fm.height())), s.textBackground);
    painter.setPen(s.textColor);
    // drawText wants the baseline, while the shape gives the top of the text; the ascent bridges
    // the two.
    painter.drawText(origin + QPoint(0, fm.ascent()), s.text);
    if (s.escapement)
        painter.restore();
}

} // namespace

void PaintGraphShapes(QPainter &painter, const QList<GraphShape> &shapes)
{
    PaintFonts fonts;
    for (const GraphShape &s : shapes) {
        painter.setRenderHint(QPainter::Antialiasing, s.antialias);
        if (s.type == GraphShape::Text) {
            if (!s.text.isEmpty())
                PaintText(painter, s, fonts);
            continue;
        }
        QPen pen = s.pen ? QPen(s.penColor, s.penWidth) : QPen(Qt::NoPen);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(s.fill ? QBrush(s.brush) : QBrush(Qt::NoBrush));
        switch (s.type) {
        case GraphShape::Rect: {
            // The outline lies inside the window rectangle, as a 1-pixel
            // frame does: the box shrinks by half a pen.
            const QRectF box = BoxOf(s).normalized();
            // The box has to be normalized before this inset. On an upside-down box, such as the
            // lower cap of a box plot, the inset would enlarge it.
            const qreal inset = s.pen ? s.penWidth / 2.0 : 0;
            painter.drawRect(box.adjusted(inset, inset, -inset, -inset));
            break;
        }
        case GraphShape::Ellipse:
            painter.drawEllipse(BoxOf(s).adjusted(0.5, 0.5, -0.5, -0.5));
            break;
        case GraphShape::Line:
            painter.drawLine(s.p(0), s.p(1));
            break;
        case GraphShape::Polygon:
            painter.drawPolygon(QPolygon(s.pts));
            break;
        case GraphShape::Pie: {
            // Qt counts sixteenths of a degree counterclockwise, the shapes whole degrees
            // clockwise, hence the factor 16 and the minus signs: start 180 and sweep -90 become
            // -2880 and 1440. A full turn is drawn as an ellipse, because a pie would show a
            // radius line.
            const QRectF box = BoxOf(s);
            if (s.sweep <= -360 || s.sweep >= 360)
                painter.drawEllipse(box);
            else
                painter.drawPie(box, int(std::lround(-s.startAngle * 16)), int(std::lround(-s.sweep * 16)));
            break;
        }
        case GraphShape::Text:
            break;
        }
    }
    // Leaves the painter with antialiasing off, whatever it was set to before the call.
    painter.setRenderHint(QPainter::Antialiasing, false);
}
