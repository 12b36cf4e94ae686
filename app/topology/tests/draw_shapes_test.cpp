/*
 * Checks the functions that work on a CDrawRect: where its grips lie, what a point or rectangle
 * hits, how a drag, a new weight or the dotted style changes it, and which bytes a line takes in a
 * topology archive. Shapes are built in memory and handed straight to the functions, without a
 * view or window. Where a function changes its shape, each table row builds a new one, so no row
 * depends on the row before.
 */
#include "app/topology/draw_shapes.h"
#include "app/topology/topology_file.h"

#include <gtest/gtest.h>

namespace {

// Sets only the bounds and the kind. The rest keeps its defaults, and later expectations lean on
// them, such as pen style 6.
CDrawRect Shape(int kind, ShapeBounds bounds)
{
    CDrawRect shape(bounds);
    shape.m_nShapeKind = kind;
    return shape;
}

TEST(DrawShapes, GripsByKind)
{
    // The expected middles fit left + (right - left) / 2: 10 + 11 / 2 = 15. For the reversed box
    // at the end, 21 + (-11) / 2 = 16, where (21 + 10) / 2 would give 15.
    const ShapeBounds odd{10, 20, 21, 35};   // middles truncate: 15, 27
    struct Case { int kind; int grip; QPoint expected; };
    // Grips 1 to 8 run clockwise from the first corner, and a line has only its two ends. A number
    // the kind does not have, such as 0, or 9 on a rectangle or ellipse, falls back to grip 1's
    // point.
    const Case cases[] = {
        {kShapeRectangle, 1, {10, 20}}, {kShapeRectangle, 2, {15, 20}}, {kShapeRectangle, 3, {21, 20}},
        {kShapeRectangle, 4, {21, 27}}, {kShapeRectangle, 5, {21, 35}}, {kShapeRectangle, 6, {15, 35}},
        {kShapeRectangle, 7, {10, 35}}, {kShapeRectangle, 8, {10, 27}}, {kShapeRectangle, 0, {10, 20}},
        {kShapeRectangle, 9, {10, 20}}, {kShapeLine, 1, {10, 20}}, {kShapeLine, 2, {21, 35}},
        {kShapeRoundRectangle, 9, {21 - 8, 35 - 8}}, {kShapeEllipse, 9, {10, 20}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShapeGripPoint(Shape(c.kind, odd), c.grip), c.expected) << c.kind << "/" << c.grip;
    EXPECT_EQ(ShapeGripCount(Shape(kShapeLine, odd)), 2);
    EXPECT_EQ(ShapeGripCount(Shape(kShapeRoundRectangle, odd)), 9);
    EXPECT_EQ(ShapeGripCount(Shape(kShapeEllipse, odd)), 8);
    // A line drawn right to left: its middle truncates toward zero.
    EXPECT_EQ(ShapeGripPoint(Shape(kShapeRectangle, {21, 35, 10, 20}), 2), QPoint(16, 35));
}

TEST(DrawShapes, GripAtEdges)
{
    const CDrawRect box = Shape(kShapeRectangle, {100, 100, 200, 150});
    struct Case { QPoint at; bool selected; int expected; };
    // Unselected, a hit anywhere in the box answers 1; selected, only the grips answer, so the
    // centre (150, 125) gives 0. Around grip 1 at (100, 100) the square takes x from 97 to 103 but
    // y from 98 to 104, which is why (97, 98) hits and (97, 97) does not.
    const Case cases[] = {
        // Unselected: left <= x < right, top < y <= bottom.
        {{100, 101}, false, 1}, {{199, 150}, false, 1}, {{200, 120}, false, 0}, {{150, 100}, false, 0},
        {{99, 120}, false, 0}, {{150, 151}, false, 0},
        // Selected: the 7 x 7 square around each grip, same edge rule.
        {{97, 98}, true, 1}, {{103, 103}, true, 1}, {{104, 103}, true, 0}, {{97, 97}, true, 0},
        {{200, 150}, true, 5}, {{150, 125}, true, 0}, {{203, 125}, true, 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShapeGripAt(box, c.at, c.selected), c.expected) << c.at.x() << "," << c.at.y() << " " << c.selected;
}

TEST(DrawShapes, LinesOverlapWithinTheirBand)
{
    const CDrawRect diagonal = Shape(kShapeLine, {0, 0, 100, 100});
    const CDrawRect vertical = Shape(kShapeLine, {50, 0, 50, 100});
    struct Case { const CDrawRect *shape; QRect rect; bool expected; };
    // The bounding box alone does not decide for a line: (90, 10) lies inside the diagonal's box
    // yet misses. The upright line has a box of no width and is still hit one pixel to the side,
    // but not beyond its end at y = 120.
    const Case cases[] = {
        {&diagonal, QRect(50, 50, 1, 1), true}, {&diagonal, QRect(52, 50, 1, 1), true},
        {&diagonal, QRect(60, 50, 1, 1), false}, {&diagonal, QRect(90, 10, 1, 1), false},
        {&vertical, QRect(51, 40, 1, 1), true}, {&vertical, QRect(56, 40, 1, 1), false},
        {&vertical, QRect(50, 120, 1, 1), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShapeOverlaps(*c.shape, c.rect), c.expected) << c.rect.x() << "," << c.rect.y();
    EXPECT_TRUE(ShapeOverlaps(Shape(kShapeRectangle, {0, 0, 10, 10}), QRect(9, 9, 1, 1)));
    // The curve counts, not the box: at (1, 1) the two squared terms are about 0.96 each, and
    // their sum of 1.92 is over 1, so the point is outside.
    EXPECT_FALSE(ShapeOverlaps(Shape(kShapeEllipse, {0, 0, 100, 100}), QRect(1, 1, 1, 1)));
    EXPECT_TRUE(ShapeOverlaps(Shape(kShapeEllipse, {0, 0, 100, 100}), QRect(50, 50, 1, 1)));
}

TEST(DrawShapes, DraggingAGrip)
{
    struct Case { int kind; int grip; ShapeBounds expected; };
    const ShapeBounds start{10, 20, 110, 220};
    const QPoint to(55, 66);
    // Corner grips move two sides, edge grips one: grip 2 takes only the y of (55, 66). The
    // unknown grip 12 acts as grip 1.
    const Case cases[] = {
        {kShapeRectangle, 1, {55, 66, 110, 220}}, {kShapeRectangle, 2, {10, 66, 110, 220}},
        {kShapeRectangle, 3, {10, 66, 55, 220}}, {kShapeRectangle, 4, {10, 20, 55, 220}},
        {kShapeRectangle, 5, {10, 20, 55, 66}}, {kShapeRectangle, 6, {10, 20, 110, 66}},
        {kShapeRectangle, 7, {55, 20, 110, 66}}, {kShapeRectangle, 8, {55, 20, 110, 220}},
        {kShapeRectangle, 12, {55, 66, 110, 220}}, {kShapeLine, 2, {10, 20, 55, 66}},
    };
    for (const Case &c : cases) {
        CDrawRect shape = Shape(c.kind, start);
        DragShapeGrip(shape, c.grip, to);
        EXPECT_EQ(shape.m_rcBounds, c.expected) << c.kind << "/" << c.grip;
    }
    // Grip 9 changes the corner size and leaves the bounds alone. In x the pointer is 10 from the
    // right side, giving 2 * 10 = 20. In y it is at 100, above the box's middle at 120, and the
    // corner height becomes 2 instead of 2 * 120.
    CDrawRect round = Shape(kShapeRoundRectangle, start);
    DragShapeGrip(round, 9, QPoint(100, 100));
    EXPECT_EQ(round.m_ptCornerX, 20);
    EXPECT_EQ(round.m_ptCornerY, 2);
    EXPECT_EQ(round.m_rcBounds, start);
}

// The record of a drawn line as the file stores it (60 bytes of body).
TEST(DrawShapes, DrawnLineRecord)
{
    TopologyList list;
    list.push_back(std::make_unique<CTopView>());
    list[0]->m_shapes.push_back(std::make_unique<CDrawRect>(MakeLine({30, 40}, {300, 200}, 0x0000FF00)));
    const QByteArray bytes = TopologyBytes(list);
    // The record opens with a new-class mark, schema 0 and the name length 9, all little-endian
    // words.
    const QByteArray tag = QByteArray::fromHex("ffff00000900") + "CDrawRect";
    const int at = bytes.indexOf(tag);
    // indexOf gives -1 when the tag is absent, and the comparison would then start at an unrelated
    // byte. The mid call below has no length, so it also proves that nothing follows the shape's
    // record.
    ASSERT_GT(at, 0);
    EXPECT_EQ(bytes.mid(at + tag.size()),
              QByteArray::fromHex("1e000000" "28000000" "2c010000" "c8000000" "0100"
                                  "06000000" "01000000" "01000000" "00ff0000" "0100"
                                  "00000000" "c0c0c000" "00000000" "0300" "0000" "10000000" "10000000"));
}

TEST(DrawShapes, GripCursors)
{
    const ShapeBounds b{10, 20, 60, 80};
    struct Case { int kind; int grip; Qt::CursorShape cursor; };
    // Opposite grips share a cursor, as 1 and 5 do. Grip 9 has its own only on a round rectangle;
    // on a plain one it shows grip 1's.
    const Case cases[] = {
        {kShapeRectangle, 1, Qt::SizeFDiagCursor}, {kShapeRectangle, 2, Qt::SizeVerCursor},
        {kShapeRectangle, 3, Qt::SizeBDiagCursor}, {kShapeRectangle, 4, Qt::SizeHorCursor},
        {kShapeRectangle, 5, Qt::SizeFDiagCursor}, {kShapeRectangle, 6, Qt::SizeVerCursor},
        {kShapeRectangle, 7, Qt::SizeBDiagCursor}, {kShapeRectangle, 8, Qt::SizeHorCursor},
        {kShapeRectangle, 9, Qt::SizeFDiagCursor}, {kShapeLine, 2, Qt::SizeFDiagCursor},
        {kShapeRoundRectangle, 9, Qt::SizeAllCursor}, {kShapeRoundRectangle, 6, Qt::SizeVerCursor},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShapeGripCursor(Shape(c.kind, b), c.grip), c.cursor) << c.kind << "/" << c.grip;
}

// The properties sheet opens at the pen width (0 without an outline); OK
// with 0 switches the outline off and keeps the width.
TEST(DrawShapes, OutlineWeight)
{
    struct Case { int outline; int width; int shown; int chosen; int outlineAfter; int widthAfter; };
    // The fourth row shows the way back: choosing 9 for a shape without an outline switches the
    // outline on and sets the width.
    const Case cases[] = {{1, 4, 4, 4, 1, 4}, {1, 4, 4, 0, 0, 4}, {0, 4, 0, 0, 0, 4}, {0, 4, 0, 9, 1, 9},
                          {1, 1, 1, 10, 1, 10}};
    for (const Case &c : cases) {
        CDrawRect shape = Shape(kShapeLine, {0, 0, 10, 10});
        shape.m_bOutline = c.outline;
        shape.m_penInfo.widthX = shape.m_penInfo.widthY = c.width;
        EXPECT_EQ(ShapeWeight(shape), c.shown);
        ApplyShapeWeight(shape, c.chosen);
        EXPECT_EQ(shape.m_bOutline, c.outlineAfter) << c.outline << c.width << c.chosen;
        EXPECT_EQ(shape.m_penInfo.widthX, c.widthAfter);
        EXPECT_EQ(shape.m_penInfo.widthY, c.widthAfter);
    }
}

// A line's stroke is pulled in by its pen width, differently by direction.
TEST(DrawShapes, LineStrokeEnds)
{
    struct Case { ShapeBounds bounds; int width; ShapeBounds drawn; };
    // With width 1 the start moves by (1, 1), while the end keeps x = 50 and rises by 2. In the
    // upright row the x values part to 2 and -1, so even a line of equal x is drawn with different
    // ones.
    const Case cases[] = {
        {{10, 10, 50, 30}, 1, {11, 11, 50, 28}},    // down and right
        {{50, 30, 10, 10}, 4, {47, 28, 12, 12}},    // up and left
        {{0, 0, 0, 20}, 3, {2, 2, -1, 17}},         // upright: both ends count as "left <= right"
        {{5, 5, 25, 5}, 2, {6, 6, 24, 3}},          // level
    };
    for (const Case &c : cases) {
        CDrawRect line = Shape(kShapeLine, c.bounds);
        line.m_penInfo.widthX = line.m_penInfo.widthY = c.width;
        const ShapeBounds drawn = LineStrokeEnds(line);
        EXPECT_EQ(drawn, c.drawn) << c.bounds.left << "," << c.bounds.top << " width " << c.width << ": "
                                  << drawn.left << "," << drawn.top << "," << drawn.right << "," << drawn.bottom;
    }
}

// A dotted shape's pen takes the dotted style once and keeps it; a solid
// shape's pen is left alone.
TEST(DrawShapes, DottedShapesKeepTheDottedPen)
{
    CDrawRect dotted = Shape(kShapeLine, {0, 0, 10, 10});
    dotted.m_bDotted = 1;
    // The result tells whether the pen was changed, so the second call returns false although the
    // style is still 2.
    EXPECT_TRUE(TakeDottedPen(dotted));
    EXPECT_EQ(dotted.m_penInfo.style, 2);
    EXPECT_FALSE(TakeDottedPen(dotted));
    EXPECT_EQ(dotted.m_penInfo.style, 2);

    CDrawRect solid = Shape(kShapeLine, {0, 0, 10, 10});
    EXPECT_FALSE(TakeDottedPen(solid));
    EXPECT_EQ(solid.m_penInfo.style, 6);
}

} // namespace
