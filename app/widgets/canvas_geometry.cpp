/*
 * Works out positions and sizes for the canvas, its rulers, node dragging and the tip from plain
 * numbers, without touching a widget. Grid lines and ruler ticks both start from FirstStepFrom,
 * which jumps straight to the first position in view, and then step forward to the nearer of the
 * view's end and the canvas's end. Results depend on the arguments and the fixed margins alone.
 */
#include "app/widgets/canvas_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kDragLeft = 66;
constexpr int kDragTop = 50;
constexpr int kDragRightBottom = 37;

struct TickPass
{
    int step;
    int depth;
    bool numbered;
};
// The passes overlap: position 100 gets a tick from all three, and the first of them carries the
// number.
constexpr TickPass kTickPasses[] = {{100, 0, true}, {10, 7, false}, {5, 10, false}};

// The first of the steps `origin`, `origin` + `step`, ... that is at or
// after `from` (in 64 bits: near the end of an int the sums would overflow).
qint64 FirstStepFrom(qint64 origin, qint64 step, qint64 from)
{
    if (from <= origin)
        return origin;
    // Rounds the distance up to whole steps: origin 16, step 50 and from 120 give (104 + 49) / 50
    // = 3 steps, so 166.
    return origin + (from - origin + step - 1) / step * step;
}

} // namespace

int RulerOffset(bool showRuler)
{
    return showRuler ? kRulerThickness : 0;
}

QSize CanvasScrollSize(const CTopCanvas &canvas, bool showRuler)
{
    const int offset = RulerOffset(showRuler);
    return {canvas.m_nWidth + offset, canvas.m_nHeight + offset};
}

QList<int> GridLines(int start, int length, int from, int to)
{
    QList<int> lines;
    // `to` is inclusive and the canvas end is not, so one is added to `to` to compare both as
    // exclusive ends.
    const qint64 end = std::min(qint64(start) + length, qint64(to) + 1);
    for (qint64 at = FirstStepFrom(start, kGridStep, from); at < end; at += kGridStep)
        lines << int(at);
    return lines;
}

QList<RulerTick> RulerTicks(int length, int from, int to)
{
    QList<RulerTick> ticks;
    const qint64 last = std::min(length, to);
    for (const TickPass &pass : kTickPasses) {
        // The steps start at pass.step, so position 0 gets no tick.
        for (qint64 at = FirstStepFrom(pass.step, pass.step, from); at <= last; at += pass.step)
            ticks << RulerTick{int(at), pass.depth, pass.numbered ? int(at) : 0};
    }
    return ticks;
}

QPoint ClampDragPoint(QPoint point, const CTopCanvas &canvas)
{
    const int right = qMax(kDragLeft, canvas.m_nWidth - kDragRightBottom);
    const int bottom = qMax(kDragTop, canvas.m_nHeight - kDragRightBottom);
    // The right and bottom limits are exclusive: on a canvas 800 wide `right` is 763 and the
    // largest x is 762.
    return {qBound(kDragLeft, point.x(), right - 1), qBound(kDragTop, point.y(), bottom - 1)};
}

QPoint TipAnchor(const QRect &rect, QPoint pointer)
{
    // QRect::right() and bottom() are one less than start plus size, so the far edges are added up
    // here.
    const int l = rect.left(), t = rect.top(), r = rect.left() + rect.width(), b = rect.top() + rect.height();
    int ax = std::abs(l + (r - l) / 2);
    // With edges 0 and 100, a pointer at 80 gives 80 + 20 / 2 = 90, while one at 50 or less keeps
    // 50.
    if (pointer.x() > ax)
        ax = std::abs(pointer.x() + (r - pointer.x()) / 2);
    int ay = std::abs(t + (b - t) / 2);
    if (pointer.y() > ay)
        ay = std::abs(pointer.y() + (b - pointer.y()) / 2);
    return {ax, ay};
}
