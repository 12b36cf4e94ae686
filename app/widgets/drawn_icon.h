#pragma once

#include <QColor>
#include <QIcon>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

// Icons drawn with QPainter on a 32 x 32 grid and rendered at 16, 24, 32
// and 48 pixels: sharp at any size, no image files. The main program's
// icons and the topology editor's toolbar pictures share the painting and
// these pieces.
using IconPainter = std::function<void(QPainter &)>;
QIcon DrawnIcon(const IconPainter &paint);

// The round-capped, round-joined pen every drawn icon outlines with.
QPen IconOutline(const QColor &color, qreal width = 2.0);
// `count` arcs over `centre`, 4 pixels apart: a radio's waves.
void DrawIconWaves(QPainter &p, QPointF centre, int count, const QColor &color);
// A magnifying glass: its lens at `centre`, the handle to the lower right.
void DrawIconMagnifier(QPainter &p, QPointF centre, qreal radius, const QColor &color);
// A white sheet with its top right corner folded.
void DrawIconSheet(QPainter &p, QRectF r, const QColor &color);
// A gear of eight teeth with a white hub.
void DrawIconGear(QPainter &p, QPointF c, qreal r, const QColor &color);
// A line from `from` with an open head at `to`.
void DrawIconArrow(QPainter &p, QPointF from, QPointF to, const QColor &color);
