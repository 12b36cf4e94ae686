/*
 * Moves and resizes a page's controls, by plain amounts or against a reference control whose place
 * is first converted through screen coordinates, and reports each move so that a caller can shift
 * or grow other controls to match.
 */
#include "plugins/trx5720/controls/layout_helpers.h"

#include <QWidget>

namespace TrxLayout {

namespace {

// ref's rectangle in the coordinates of ctrl's parent.
QRect InParentOf(const QWidget *ref, const QWidget *ctrl)
{
    const QWidget *parent = ctrl->parentWidget();
    // Going through the screen lets ref sit under another parent; a ctrl without a parent gets
    // ref's own pos() instead.
    const QPoint topLeft = parent ? parent->mapFromGlobal(ref->mapToGlobal(QPoint(0, 0))) : ref->pos();
    return {topLeft, ref->size()};
}

int ScreenTop(const QWidget *w)
{
    return w->mapToGlobal(QPoint(0, 0)).y();
}

} // namespace

int MoveCtrlTopTo(int y, QWidget *ctrl)
{
    // Taken before the move, since afterwards it would be 0; going from 100 up to 66 gives 34.
    const int moved = ctrl->y() - y;
    ctrl->move(ctrl->x(), y);
    return moved;
}

int MoveCtrlLeftTo(int x, QWidget *ctrl)
{
    const int moved = ctrl->x() - x;
    ctrl->move(x, ctrl->y());
    return moved;
}

int AlignCtrlTop(const QWidget *ref, QWidget *ctrl)
{
    return MoveCtrlTopTo(InParentOf(ref, ctrl).top(), ctrl);
}

int AlignCtrlLeft(const QWidget *ref, QWidget *ctrl)
{
    return MoveCtrlLeftTo(InParentOf(ref, ctrl).left(), ctrl);
}

int PlaceCtrlBelow(const QWidget *ref, QWidget *ctrl, int gap)
{
    const QRect r = InParentOf(ref, ctrl);
    // QRect::bottom() is top + height - 1, so the sum is spelled out: 40 + 20 + gap 6 gives 66.
    return MoveCtrlTopTo(r.top() + r.height() + gap, ctrl);
}

int ShiftCtrlUp(QWidget *ctrl, int dy)
{
    ctrl->move(ctrl->x(), ctrl->y() - dy);
    return dy;
}

int ShiftCtrlLeft(QWidget *ctrl, int dx)
{
    ctrl->move(ctrl->x() - dx, ctrl->y());
    return dx;
}

void GrowCtrlHeight(QWidget *ctrl, int dy)
{
    ctrl->resize(ctrl->width(), ctrl->height() + dy);
}

void SetCtrlHeight(QWidget *ctrl, int height)
{
    ctrl->resize(ctrl->width(), height);
}

void GrowCtrlWidth(QWidget *ctrl, int dx)
{
    ctrl->resize(ctrl->width() + dx, ctrl->height());
}

void MatchCtrlWidth(const QWidget *ref, QWidget *ctrl)
{
    ctrl->resize(ref->width(), ctrl->height());
}

int CtrlTopDistance(const QWidget *a, const QWidget *b, bool fromTop)
{
    return ScreenTop(b) - (fromTop ? ScreenTop(a) : ScreenTop(a) + a->height());
}

} // namespace TrxLayout
