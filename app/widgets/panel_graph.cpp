/*
 * Lays out the parts two graphs have in common, as shapes appended to the caller's list.
 * LayOutPanel comes first and fixes the plot rectangle in a PanelFrame, which the other functions
 * read. AddPanelLegend returns its left edge so that the caller can narrow plotWidth before the
 * axes and ticks are added. Coordinates are pixels with y growing downwards, so a higher value has
 * a smaller y.
 */
#include "app/widgets/panel_graph.h"

#include <algorithm>

namespace {
constexpr int kCaptionHeight = 16;
constexpr int kLegendNameHeight = 11;
constexpr int kLegendRow = 18;
// A legend row: the name from 5 pixels in, the swatch from 100 (further in
// a widened box) to 5 before the right edge, at least 6 pixels between the
// two.
constexpr int kLegendNameX = 5;
constexpr int kLegendSwatchX = 100;
constexpr int kLegendSwatchGap = 6;
constexpr int kLabelDigits = 5;
constexpr int kCaptionX = 2;
} // namespace

PanelFrame LayOutPanel(QList<GraphShape> &shapes, QSize size, const QString &caption,
                       const MetricsSource &metrics)
{
    shapes.append(MakeRect(0, 0, size.width(), size.height(), ShapeRole::Background, Qt::white));
    PanelFrame f;
    f.H = size.height() - 20;
    f.W = size.width() - 5;
    f.captionHeight = kCaptionHeight;
    // The caption runs vertically, so its length is limited by the panel's height; the font is
    // fitted to it when the panel is wider than tall.
    if (f.W > f.H)
        f.captionHeight = FitFontHeight(f.captionHeight, int(caption.size()), f.H);
    const TextMetrics tm = metrics(f.captionHeight, 700);
    f.captionWidth = tm.averageWidth;
    const int margin = caption.isEmpty() ? 0 : tm.height + 10;
    // Left of the axis there is room for five digits, the caption and 5 pixels. With an average
    // width of 7 and a text height of 16 that is 35 + 26 + 5 = 66. Without a caption its 26 pixels
    // are dropped.
    f.left = kLabelDigits * tm.averageWidth + margin + 5;
    f.bottom = f.H - tm.height - 15;
    // This puts the plot's top at y 40 whatever the panel's size.
    f.plotHeight = f.bottom - 40;
    f.plotWidth = f.W - f.left - 10;
    return f;
}

void StorePanelFrame(GraphLayout &layout, const PanelFrame &f)
{
    layout.H = f.H;
    layout.W = f.W;
    layout.ox = f.left;
    layout.oy = f.bottom;
    layout.pw = f.plotWidth;
    layout.ph = f.plotHeight;
}

int AddPanelLegend(QList<GraphShape> &shapes, const PanelFrame &frame, int width, int headingOffset,
                   const QList<PanelLegendRow> &rows, const MetricsSource &metrics)
{
    // The box widens until the longest name ends before the swatches, the
    // heading staying in its middle and the swatches keeping their size.
    const TextMetrics nameFont = metrics(kLegendNameHeight, 700);
    int longest = 0;
    for (const PanelLegendRow &row : rows)
        longest = std::max(longest, TextWidth(nameFont, row.name));
    // Names up to 89 pixels need no widening (5 + 89 + 6 = 100). A name of 110 gives 21, so a box
    // of 115 becomes 136 wide and its heading moves by 10.
    const int widened = std::max(0, kLegendNameX + longest + kLegendSwatchGap - kLegendSwatchX);
    width += widened;
    headingOffset += widened / 2;

    const int right = frame.W - 5;
    const int left = right - width;
    // The 26 pixels hold the heading and the margin, as rows start 25 below the top. Three rows
    // make 80, and the box is centred on the panel's height.
    const int height = int(rows.size()) * kLegendRow + 26;
    const int top = frame.H / 2 - height / 2;
    shapes.append(MakeRect(left, top, right, top + height, ShapeRole::LegendBox, Qt::white));
    const int a = metrics(kCaptionHeight, 700).averageWidth;
    // "Legend" has six letters, so starting three average widths to the left centres it on
    // headingOffset.
    shapes.append(MakeText(left + headingOffset - 3 * a, top + 3, QStringLiteral("Legend"),
                           ShapeRole::LegendHeading, kCaptionHeight));
    for (int i = 0; i < rows.size(); ++i) {
        const int y = top + 25 + kLegendRow * i;
        GraphShape name = MakeText(left + kLegendNameX, y, rows[i].name, ShapeRole::LegendText, kLegendNameHeight);
        name.index = i;
        shapes.append(name);
        // The left edge moved out by the widening, and adding it back here leaves the swatches
        // where they were.
        GraphShape swatch = MakeRect(left + kLegendSwatchX + widened, y, frame.W - 10, y + 12,
                                     ShapeRole::LegendSwatch, rows[i].colour);
        swatch.index = i;
        shapes.append(swatch);
    }
    return left;
}

void AddPanelAxes(QList<GraphShape> &shapes, const PanelFrame &f, const QString &caption)
{
    shapes.append(MakeLine(f.left, f.bottom, f.left, f.bottom - f.plotHeight, ShapeRole::Axis, Qt::black, 2));
    shapes.append(MakeLine(f.left, f.bottom, f.left + f.plotWidth, f.bottom, ShapeRole::Axis, Qt::black, 2));
    // The text starts below the axis middle by half its estimated length, so that it is centred
    // when read upwards: 4 characters of width 7 start 14 pixels lower.
    shapes.append(MakeText(kCaptionX, f.bottom - f.plotHeight / 2 + (int(caption.size()) * f.captionWidth) / 2,
                           caption, ShapeRole::AxisTitle, f.captionHeight, Qt::white, 900));
}

int AddPanelValueTicks(QList<GraphShape> &shapes, const PanelFrame &f, int count, int first, int step,
                       bool grid)
{
    // Ten pixels stay free above the last tick, and whole-pixel division keeps the spacing even: a
    // plot height of 209 with 10 ticks gives 19. A count of 0 avoids the division, and the axis y
    // is returned.
    const int unit = count > 0 ? (f.plotHeight - 10) / count : 0;
    int last = f.bottom;
    for (int i = 1; i <= count; ++i) {
        const int y = f.bottom - i * unit;
        shapes.append(MakeLine(f.left - 3, y, f.left + 3, y, ShapeRole::Tick));
        if (grid)
            shapes.append(MakeLine(f.left, y, f.left + f.plotWidth, y, ShapeRole::Grid, QColor(128, 128, 128)));
        const QString text = QString::number(first + i * step);
        // The label ends about 10 pixels left of the axis, with half the font height taken as a
        // digit's width: "100" starts 3 x 6 + 10 = 28 pixels to the left.
        shapes.append(MakeText(f.left - int(text.size()) * (kPanelLabelHeight / 2) - 10, y - 6, text,
                               ShapeRole::TickLabel, kPanelLabelHeight));
        last = y;
    }
    return last;
}
