#pragma once

class QWidget;

// Moves and sizes of a page's controls, in the coordinates of each control's
// parent (a reference control's place is taken into the same coordinates).
// Negative amounts go the other way; nothing checks that the controls share
// a parent. Those that move a control return how far it moved.
namespace TrxLayout {

// Top to `y`, height kept; old top minus y.
int MoveCtrlTopTo(int y, QWidget *ctrl);
// Left to `x`, width kept; old left minus x.
int MoveCtrlLeftTo(int x, QWidget *ctrl);
int AlignCtrlTop(const QWidget *ref, QWidget *ctrl);
int AlignCtrlLeft(const QWidget *ref, QWidget *ctrl);
// Top to ref's bottom plus `gap`.
int PlaceCtrlBelow(const QWidget *ref, QWidget *ctrl, int gap);
// Up (left) by `dy` (`dx`), size kept; returns the amount.
int ShiftCtrlUp(QWidget *ctrl, int dy);
int ShiftCtrlLeft(QWidget *ctrl, int dx);
void GrowCtrlHeight(QWidget *ctrl, int dy);
void SetCtrlHeight(QWidget *ctrl, int height);
void GrowCtrlWidth(QWidget *ctrl, int dx);
// ctrl as wide as ref, its left kept.
void MatchCtrlWidth(const QWidget *ref, QWidget *ctrl);
// On the screen: b's top minus a's top (`fromTop`), else minus a's bottom.
int CtrlTopDistance(const QWidget *a, const QWidget *b, bool fromTop);

} // namespace TrxLayout
