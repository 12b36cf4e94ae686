/*
 * Answers where a shape's grips are, what a point or rectangle touches, and how a drag or the
 * properties sheet changes the record. The functions keep no state and work on the shape passed
 * in. Bounds stay as recorded and may be reversed, with left greater than right, because a line's
 * direction lies in them; code that needs an ordered box sorts the edges itself. Drawing, hit
 * testing, dragging and cursor choice share one grip numbering, so a change to it has to be made
 * in all of them.
 */
#include "app/topology/draw_shapes.h"

#include <QPainterPath>

namespace {

// Three pixels on each side of the center one make the grip 7 wide.
constexpr int kGripHalf = 3;
constexpr int kLineBand = 5;

// QRect's second corner is inclusive, hence the - 1: edges 10 and 30 give a last pixel of 29 and a
// width of 20.
QRect Normalised(const ShapeBounds &b)
{
    return QRect(QPoint(qMin(b.left, b.right), qMin(b.top, b.bottom)),
                 QPoint(qMax(b.left, b.right) - 1, qMax(b.top, b.bottom) - 1));
}

// Intersection of two rectangles given as half-open boxes [l, r) x [t, b).
bool Intersects(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2)
{
    return qMax(l1, l2) < qMin(r1, r2) && qMax(t1, t2) < qMin(b1, b2);
}

} // namespace

int ShapeGripCount(const CDrawRect &shape)
{
    if (shape.m_nShapeKind == kShapeLine)
        return 2;
    return shape.m_nShapeKind == kShapeRoundRectangle ? 9 : 8;
}

// Grips 1 to 8 follow the recorded edges, not the visible ones. Once a shape has been dragged past
// its opposite edge, grip 1 is still at left/top, even if that is now the lower right.
QPoint ShapeGripPoint(const CDrawRect &shape, int grip)
{
    const ShapeBounds &b = shape.m_rcBounds;
    if (shape.m_nShapeKind == kShapeLine && grip == 2)
        grip = 5;
    if (shape.m_nShapeKind == kShapeRoundRectangle && grip == 9) {
        // Unlike the other grips this one uses the sorted edges, so it stays at the visible bottom
        // right. With right at 100 and a corner width of 20 it sits at x 90.
        const int right = qMax(b.left, b.right), bottom = qMax(b.top, b.bottom);
        return {right - shape.m_ptCornerX / 2, bottom - shape.m_ptCornerY / 2};
    }
    const int midX = b.left + (b.right - b.left) / 2;
    const int midY = b.top + (b.bottom - b.top) / 2;
    switch (grip) {
    case 2: return {midX, b.top};
    case 3: return {b.right, b.top};
    case 4: return {b.right, midY};
    case 5: return {b.right, b.bottom};
    case 6: return {midX, b.bottom};
    case 7: return {b.left, b.bottom};
    case 8: return {b.left, midY};
    default: return {b.left, b.top};
    }
}

int ShapeGripAt(const CDrawRect &shape, QPoint p, bool selected)
{
    if (!selected) {
        const ShapeBounds &b = shape.m_rcBounds;
        return b.left <= p.x() && p.x() < b.right && b.top < p.y() && p.y() <= b.bottom ? 1 : 0;
    }
    // Grips are tried in rising order, so on a shape small enough for the squares to overlap the
    // lowest number wins. A grip at (50, 50) takes x 47 to 53 and y 48 to 54.
    for (int grip = 1; grip <= ShapeGripCount(shape); ++grip) {
        const QPoint g = ShapeGripPoint(shape, grip);
        if (g.x() - kGripHalf <= p.x() && p.x() < g.x() + kGripHalf + 1 && g.y() - kGripHalf < p.y()
            && p.y() <= g.y() + kGripHalf + 1)
            return grip;
    }
    return 0;
}

// Works in two steps: a cheap test of the boxes rules out most misses, then the exact outline is
// tested where the box alone is not enough.
bool ShapeOverlaps(const CDrawRect &shape, const QRect &rect)
{
    const ShapeBounds &b = shape.m_rcBounds;
    const QRect r = rect.normalized();
    const int l = qMin(b.left, b.right), t = qMin(b.top, b.bottom), rr = qMax(b.left, b.right), bb = qMax(b.top, b.bottom);
    // A line's bounds may be one pixel thin: the band decides.
    if (shape.m_nShapeKind != kShapeLine
        && !Intersects(l, t, rr, bb, r.left(), r.top(), r.left() + r.width(), r.top() + r.height()))
        return false;
    // A rectangle fills its box, so the test above has already settled it.
    if (shape.m_nShapeKind == kShapeRectangle)
        return true;
    QPainterPath region;
    if (shape.m_nShapeKind == kShapeLine) {
        // The band around the line, as wide on each side as the pen's half
        // width plus a few pixels, so a thin line is easy to hit.
        QPainterPath line;
        line.moveTo(b.left, b.top);
        line.lineTo(b.right, b.bottom);
        QPainterPathStroker band;
        // Halving before doubling keeps the band an even width: pens of 1 and 2 both give 6, three
        // pixels on each side.
        band.setWidth(2 * ((qMax(shape.m_penInfo.widthX, shape.m_penInfo.widthY) + kLineBand) / 2));
        // Flat ends stop the band at the line's ends, so a point just beyond an end does not count
        // as a hit.
        band.setCapStyle(Qt::FlatCap);
        region = band.createStroke(line);
    } else if (shape.m_nShapeKind == kShapeEllipse) {
        region.addEllipse(QRectF(l, t, rr - l, bb - t));
    } else {
        // The corner fields hold full widths and heights, while Qt wants radii, so they are
        // halved.
        region.addRoundedRect(QRectF(l, t, rr - l, bb - t), shape.m_ptCornerX / 2.0, shape.m_ptCornerY / 2.0);
    }
    // Parts of the stroked outline may overlap. The default odd-even rule would count such places
    // as outside.
    region.setFillRule(Qt::WindingFill);
    return region.intersects(QRectF(r.left(), r.top(), r.width(), r.height()));
}

void DragShapeGrip(CDrawRect &shape, int grip, QPoint p)
{
    if (shape.m_nShapeKind == kShapeLine && grip == 2)
        grip = 5;
    if (shape.m_nShapeKind == kShapeRoundRectangle && grip == 9) {
        const QRect n = Normalised(shape.m_rcBounds);
        const int right = n.left() + n.width(), bottom = n.top() + n.height();
        const int midX = n.left() + n.width() / 2, midY = n.top() + n.height() / 2;
        // Keeps the grip between the middle and one pixel inside the right edge, so the corner is
        // at least 2 wide and no wider than the shape allows.
        const int x = qMax(qMin(p.x(), right - 1), midX);
        const int y = p.y() < bottom - 1 ? bottom - 1 : qMin(p.y(), midY);
        // The grip sits half a corner in, so the distance is doubled, the reverse of
        // ShapeGripPoint: a drag to x 90 with right at 100 gives a corner width of 20.
        shape.m_ptCornerX = 2 * (right - x);
        shape.m_ptCornerY = 2 * (bottom - y);
        return;
    }
    // Edges are set without sorting or limits, so they may cross during a drag. The grip number
    // then still names the same edges, and the drag can go on with it.
    ShapeBounds &b = shape.m_rcBounds;
    switch (grip) {
    case 2: b.top = p.y(); break;
    case 3: b.right = p.x(); b.top = p.y(); break;
    case 4: b.right = p.x(); break;
    case 5: b.right = p.x(); b.bottom = p.y(); break;
    case 6: b.bottom = p.y(); break;
    case 7: b.left = p.x(); b.bottom = p.y(); break;
    case 8: b.left = p.x(); break;
    default: b.left = p.x(); b.top = p.y(); break;
    }
}

// The end points go in unsorted, since the bounds are the only place that tells a rising line from
// a falling one.
CDrawRect MakeLine(QPoint from, QPoint to, quint32 color)
{
    CDrawRect line(ShapeBounds{from.x(), from.y(), to.x(), to.y()});
    line.m_nShapeKind = kShapeLine;
    line.m_penInfo.color = color;
    return line;
}

Qt::CursorShape ShapeGripCursor(const CDrawRect &shape, int grip)
{
    if (shape.m_nShapeKind == kShapeLine && grip == 2)
        grip = 5;
    if (shape.m_nShapeKind == kShapeRoundRectangle && grip == 9)
        return Qt::SizeAllCursor;
    switch (grip) {
    case 2: case 6: return Qt::SizeVerCursor;
    case 3: case 7: return Qt::SizeBDiagCursor;
    case 4: case 8: return Qt::SizeHorCursor;
    default: return Qt::SizeFDiagCursor;
    }
}

// Reading widthX alone is enough for weights set on the sheet, as ApplyShapeWeight sets both
// widths alike.
int ShapeWeight(const CDrawRect &shape)
{
    return shape.m_bOutline ? shape.m_penInfo.widthX : 0;
}

// After weight 0 the old width is still in the pen, but ShapeWeight reports 0 because the outline
// is off.
void ApplyShapeWeight(CDrawRect &shape, int weight)
{
    shape.m_bOutline = weight != 0;
    if (weight != 0) {
        shape.m_penInfo.widthX = weight;
        shape.m_penInfo.widthY = weight;
    }
}

// Works on a copy, so the record keeps its bounds. With a pen of 1, top 87 and bottom 90 both
// become 88, and left 280 and right 277 both become 278: a line recorded three pixels aslant is
// drawn straight.
ShapeBounds LineStrokeEnds(const CDrawRect &shape)
{
    ShapeBounds b = shape.m_rcBounds;
    const int wx = shape.m_penInfo.widthX;
    const int wy = shape.m_penInfo.widthY;
    if (b.top <= b.bottom) {
        b.top += (wy + 1) / 2;
        b.bottom -= (wy + 3) / 2;
    } else {
        b.top -= wy / 2;
        b.bottom += (wy + 1) / 2;
    }
    if (b.left <= b.right) {
        b.left += (wx + 1) / 2;
        b.right -= wx / 2;
    } else {
        b.left -= (wx + 3) / 2;
        b.right += (wx + 1) / 2;
    }
    return b;
}

// Returns true only on the call that changes the style; later calls find it set and return false.
// The style is not put back here when the dotted flag is cleared.
bool TakeDottedPen(CDrawRect &shape)
{
    constexpr int kDotStyle = 2;
    if (!shape.m_bDotted || shape.m_penInfo.style == kDotStyle)
        return false;
    shape.m_penInfo.style = kDotStyle;
    return true;
}
