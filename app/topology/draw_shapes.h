#pragma once

#include "app/topology/top_records.h"

#include <QPoint>
#include <QRect>
#include <Qt>

// The geometry of a drawn shape: its grips (the points by which it is
// resized), what lies on it, and how dragging a grip changes it. Points are
// canvas pixels.

// 2 for a line, 9 for a rounded rectangle, 8 otherwise.
int ShapeGripCount(const CDrawRect &shape);
// Grips 1 to 8 run clockwise from the top-left corner (middles truncated
// toward zero); a line's grip 2 is its end; a rounded rectangle's grip 9 sits
// half a corner in from the bottom-right. Any other number gives grip 1.
QPoint ShapeGripPoint(const CDrawRect &shape, int grip);
// On a selected shape the first grip whose 7 x 7 square holds the point;
// on another shape 1 when the point is in its bounds; else 0. "In" means
// left <= x < right and top < y <= bottom.
int ShapeGripAt(const CDrawRect &shape, QPoint point, bool selected);
// Whether the shape touches `rect`: the normalised bounds for a rectangle;
// for a line the band around it (half width (pen width + 5) / 2); the
// ellipse or rounded rectangle's own outline area.
bool ShapeOverlaps(const CDrawRect &shape, const QRect &rect);
// The bounds after grip `grip` was dragged to `point` (a line's grip 2 acts
// as grip 5; any unknown grip as grip 1). Grip 9 of a rounded rectangle
// changes its corner instead.
void DragShapeGrip(CDrawRect &shape, int grip, QPoint point);
// The record of a line the line tool draws from `from` to `to` in `color`.
CDrawRect MakeLine(QPoint from, QPoint to, quint32 color);
// The cursor over grip `grip`: 2 and 6 up-down, 3 and 7 the rising
// diagonal, 4 and 8 left-right, others the falling diagonal; a line's grip 2
// as grip 5; a rounded rectangle's grip 9 all ways.
Qt::CursorShape ShapeGripCursor(const CDrawRect &shape, int grip);
// The outline weight the properties sheet opens with: the pen width, 0 when
// the outline is off.
int ShapeWeight(const CDrawRect &shape);
// What OK on the sheet does: weight 0 switches the outline off and keeps the
// pen width; any other weight switches it on at that width.
void ApplyShapeWeight(CDrawRect &shape, int weight);
// Where a line is drawn: its ends pulled in by the pen width so the stroke
// stays within the bounds (integer division truncating toward zero).
ShapeBounds LineStrokeEnds(const CDrawRect &shape);
// A dotted shape's pen takes the dotted style (2) for good, so the file
// keeps it; returns whether the pen changed.
bool TakeDottedPen(CDrawRect &shape);
