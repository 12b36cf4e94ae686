#pragma once

#include "app/widgets/graph_records.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// The geometry of the charts, computed apart from any painting: the chart
// control and the time and RSSI graphs turn their data into a list of
// shapes in window coordinates, and one paint routine draws the list. All
// arithmetic is the charts' own: integer divisions truncate toward zero and
// doubles become integers by truncation, so a layout is the same on every
// screen for the same font metrics.

// What a shape is for; lets callers (and tests) find the parts of a chart.
enum class ShapeRole {
    Background, Title, LegendBox, LegendHeading, LegendText, LegendSwatch,
    Axis, Tick, TickLabel, AxisTitle, CategoryLabel, Grid, DepthLine,
    Bar, BarSide, BarTop, BoxPart, Median, Line, Marker, Ribbon, Dot,
    Slice, SliceBase, SliceWall, SliceRay, LeaderLine, SliceText, SeriesLabel
};

struct GraphShape
{
    enum Type { Rect, Polygon, Line, Ellipse, Pie, Text };
    Type type = Rect;
    ShapeRole role = ShapeRole::Background;
    // Rect and Ellipse: the box as (left, top) and (right, bottom), right and
    // bottom outside it as in a window rectangle. Line: the two ends.
    // Polygon: its corners. Pie: the box, then (for the flat pie) the two
    // radial points it was given. Text: the top-left corner of the text.
    QList<QPoint> pts;
    bool pen = true;          // false: no outline
    QColor penColor = Qt::black;
    int penWidth = 1;
    bool fill = false;
    QColor brush = Qt::white;
    // Pie: start angle and sweep in degrees, clockwise from three o'clock
    // (y grows downward); a negative sweep runs counterclockwise. A full
    // ellipse is a sweep of -360.
    double startAngle = 0;
    double sweep = 0;
    bool antialias = false;
    // Text.
    QString text;
    int fontHeight = 12;      // cell height in pixels
    int fontWeight = 700;     // 100 light ... 700 bold
    int escapement = 0;       // tenths of a degree, counterclockwise
    QColor textColor = Qt::black;
    bool opaque = true;       // background filled behind the text
    QColor textBackground = Qt::white;
    // The series and the category index the shape belongs to (-1: none).
    int series = -1;
    int index = -1;

    QPoint p(int i) const { return pts.value(i); }
};

// Font metrics the geometry needs, for the charts' "Arial" at a cell
// height and weight: average and maximum character width, text height, and
// the width a text takes (empty: its length times the average width).
struct TextMetrics
{
    int averageWidth = 0;
    int maximumWidth = 0;
    int height = 0;
    std::function<int(const QString &)> advance;
};
using MetricsSource = std::function<TextMetrics(int height, int weight)>;

// The width `text` takes in the font of `metrics`.
int TextWidth(const TextMetrics &metrics, const QString &text);

// Metrics of the real font (QFontMetrics of ChartFont).
MetricsSource ScreenMetrics();
// "Arial" (Liberation Sans on Linux, metric-compatible) at a cell height.
QFont ChartFont(int height, int weight = 700);

// Font fitting: lowers `height` by 2 while (height / 2) x length exceeds
// the available room; never below 0.
int FitFontHeight(int height, int length, int available);

// Tick count of a value range: (maximum - minimum) / step, plus one when
// the steps fall short of the maximum. The caller keeps step > 0.
int TickCount(int minimum, int maximum, int step);

// Colour shades of the 3-D faces: each channel moved by `amount`, kept
// within 0..255.
QColor Darker(const QColor &c, int amount);
QColor Lighter(const QColor &c, int amount);

// Height of a value above the base line (bars: a value above the minimum
// is never flatter than one unit of the scale).
int BarHeight(int value, int minimum, double scale);

// Kind 4's five figures of a series (values below 0 count as 0).
struct BoxFigures
{
    int minimum = 0, lowerQuartile = 0, median = 0, upperQuartile = 0, maximum = 0;
};
BoxFigures BoxAndWhisker(QList<int> values);

// The pies' layout: the pie size r (radius of kind 2, half width of kind 32)
// and the vertical centre, from the plot size, pie count and label width.
struct PieLayout
{
    int r = 0;
    int cy = 0;
};
PieLayout LayOutPies(int kind, int plotWidth, int plotHeight, int pieCount, int labelWidth);
// End angles of the drawn slices (values above 0) of one pie, in degrees.
QList<int> SliceEndAngles(int kind, const QList<int> &values);

// A slice label: its leader line, text position and quarter.
struct SliceLabel
{
    QPoint lineStart;
    QPoint lineEnd;
    QPoint textPos;
    int quarter = 0;
    QString text;
};
// The text position of a label from its leader line's end and quarter.
QPoint SliceTextPosition(int kind, const QPoint &lineEnd, int quarter, int labelWidth, int lineHeight);
// Moves labels that overlap an earlier one by a line, in list order.
void PlaceSliceLabels(QList<SliceLabel> &labels, int labelWidth, int lineHeight);

// The values a chart paint computes and that the kinds share.
struct GraphLayout
{
    int H = 0, W = 0;
    int ox = 0, oy = 0, pw = 0, ph = 0;
    int legendLeft = -1;
    int legendWidth = 0;
    int depth = 0;
    int lastValueTickY = 0;
    int lastCategoryTickX = 0;
    int mode = 1;
    int titleFontHeight = 0;
    int pieSize = 0;
    int pieCentreY = 0;
};

struct GraphScene
{
    GraphLayout layout;
    QList<GraphShape> shapes;
    // The graph kind has no drawing while series exist.
    bool unknownKind = false;

    QList<GraphShape> Find(ShapeRole role) const;
};

// Graph kinds.
enum GraphKind {
    kBars = 0, kLines = 1, kPie = 2, kPoints = 3, kBoxWhisker = 4,
    kStackedBars = 20, kPlainLines = 21, kBars3D = 30, kRibbons3D = 31,
    kPie3D = 32, kStackedBars3D = 320
};
bool IsKnownGraphKind(int kind);

// The chart control's whole paint for a client area of `size`.
GraphScene BuildGraphScene(const GraphState &state, QSize size, const MetricsSource &metrics);

// Shapes in window coordinates: a filled rectangle with a 1-pixel outline,
// a line, a text (bold unless changed, opaque on `background`).
GraphShape MakeRect(int l, int t, int r, int b, ShapeRole role, const QColor &brush,
                    const QColor &pen = Qt::black);
GraphShape MakeLine(int x1, int y1, int x2, int y2, ShapeRole role, const QColor &pen = Qt::black,
                    int width = 1);
GraphShape MakeText(int x, int y, const QString &text, ShapeRole role, int height,
                    const QColor &background = Qt::white, int escapement = 0);

// A figure cut to a whole pixel, toward zero.
inline int Trunc(double v)
{
    return int(v);
}

// Draws shapes in list order.
void PaintGraphShapes(QPainter &painter, const QList<GraphShape> &shapes);
