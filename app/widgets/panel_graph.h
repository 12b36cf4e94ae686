#pragma once

#include "app/widgets/graph_geometry.h"

// The frame the time graph and the RSSI graph share: a white panel, a
// vertical caption left of the value axis, the two axes, value ticks and a
// legend box on the right with one row (name and colour) per line or record.

// The font height of the value and category labels.
inline constexpr int kPanelLabelHeight = 12;

struct PanelFrame
{
    int H = 0, W = 0;
    int left = 0;        // the value axis
    int bottom = 0;      // the time or location axis
    int plotHeight = 0;
    int plotWidth = 0;
    int captionHeight = 0;
    int captionWidth = 0; // average character width of the caption font
};

struct PanelLegendRow
{
    QString name;
    QColor colour;
};

// White background, then the plot frame for a vertical caption (its margin
// only when the caption is not empty).
PanelFrame LayOutPanel(QList<GraphShape> &shapes, QSize size, const QString &caption,
                       const MetricsSource &metrics);
// Keeps the frame's figures in a scene's layout (origin, plot size).
void StorePanelFrame(GraphLayout &layout, const PanelFrame &frame);
// The legend box of `width` right of the plot (its right edge at W - 5),
// wider when a name would reach its swatch; the heading's x is left +
// headingOffset - 3 x average width (moved by half the widening). Returns
// its left edge.
int AddPanelLegend(QList<GraphShape> &shapes, const PanelFrame &frame, int width, int headingOffset,
                   const QList<PanelLegendRow> &rows, const MetricsSource &metrics);
// The two axes and the caption.
void AddPanelAxes(QList<GraphShape> &shapes, const PanelFrame &frame, const QString &caption);
// Value ticks 1 .. count with labels first + i x step, and grey grid lines
// when asked. Returns the y of the last tick.
int AddPanelValueTicks(QList<GraphShape> &shapes, const PanelFrame &frame, int count, int first, int step,
                       bool grid);
