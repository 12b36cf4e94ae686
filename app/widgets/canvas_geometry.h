#pragma once

#include "common/top_canvas.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The canvas's geometry as pure functions, painted by the canvas and the
// rulers.

inline constexpr int kRulerThickness = 16;
inline constexpr int kGridStep = 50;
inline constexpr int kNodeWidth = 100;
inline constexpr int kNodeHeight = 75;

// The shift of the canvas area when the rulers are shown.
int RulerOffset(bool showRuler);
// The scrolled size: the canvas plus the ruler offset on both axes.
QSize CanvasScrollSize(const CTopCanvas &canvas, bool showRuler);
// The positions of grid lines along one axis of the canvas area: from its
// start every 50 pixels while before its end, only those from `from` to `to`
// (what is in view), so a paint costs the same on any canvas.
QList<int> GridLines(int start, int length, int from, int to);

// One tick of a ruler: its position along the ruler, how far from the outer
// edge it starts, and its number (0 for none).
struct RulerTick
{
    int position = 0;
    int depth = 0;
    int number = 0;
    friend bool operator==(const RulerTick &, const RulerTick &) = default;
};
// Ticks every 100 pixels (across the whole ruler, numbered), every 10 (from
// 7 pixels in) and every 5 (from 10 pixels in), up to and including `length`;
// only those at positions from `from` to `to` (what is in view), so a repaint
// costs the same on any canvas.
QList<RulerTick> RulerTicks(int length, int from, int to);

// Where a dragged node's grab point may go: inside the canvas less its
// margins (left 66, top 50, right and bottom 37).
QPoint ClampDragPoint(QPoint point, const CTopCanvas &canvas);
// The tip's anchor over a node window `rect` for the pointer `pointer`
// (canvas coordinates): the middle, or halfway between the pointer and the
// far edge once the pointer has passed the middle.
QPoint TipAnchor(const QRect &rect, QPoint pointer);
