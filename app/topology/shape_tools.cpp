/*
 * Turns mouse events on the canvas into selecting, moving, resizing and drawing of shapes. A press
 * decides the mode and stores it with the press point and the last points in one state that the
 * tools share; moves act on that mode, and the release ends it. The drawing tool adds a shape of
 * no size, sets the state as if a grip of it had been pressed, and passes the moves and the
 * release to the selection tool. A move or release therefore counts on the press having filled the
 * state.
 */
#include "app/topology/shape_tools.h"

#include "app/topology/draw_shapes.h"
#include "app/topology/mapwright_view.h"

#include <QCursor>

#include <memory>

int g_nShapeTool = kToolSelect;

namespace {

// What the tools share between the events of one press: the modifiers of
// the press, the press point and the last point (viewport), the last point
// in canvas pixels, the mode and the grip being dragged.
struct ToolState
{
    Qt::KeyboardModifiers modifiers;
    QPoint down;
    QPoint last;
    QPoint lastLogical;
    ShapeSelectMode mode = ShapeSelectMode::None;
    int grip = 0;
};

// One state for both tools, because a press handled by the drawing tool is carried on by the
// selection tool.
ToolState &State()
{
    static ToolState state;
    return state;
}

CShapeSelectTool &SelectTool()
{
    static CShapeSelectTool tool;
    return tool;
}

CShapeMakeTool &LineTool()
{
    static CShapeMakeTool tool(kToolLine);
    return tool;
}

ShapeKind KindOfTool(int type)
{
    switch (type) {
    case kToolLine: return kShapeLine;
    case kToolRoundRectangle: return kShapeRoundRectangle;
    case kToolEllipse: return kShapeEllipse;
    default: return kShapeRectangle;
    }
}

void SetCursor(CMapwrightView *canvas, Qt::CursorShape shape)
{
    canvas->viewport()->setCursor(shape);
}

} // namespace

// Looks through the two tools that exist; the rectangle, round rectangle and ellipse types have
// none and give nullptr, which the caller must expect.
CShapeTool *FindShapeTool(int type)
{
    for (CShapeTool *tool : {static_cast<CShapeTool *>(&SelectTool()), static_cast<CShapeTool *>(&LineTool())}) {
        if (tool->Type() == type)
            return tool;
    }
    return nullptr;
}

ShapeSelectMode CurrentShapeSelectMode()
{
    return State().mode;
}

// ---------------------------------------------------------------------------

void CShapeTool::OnLButtonDown(CMapwrightView *, Qt::KeyboardModifiers modifiers, QPoint point)
{
    State().modifiers = modifiers;
    State().down = point;
    State().last = point;
}

void CShapeTool::OnLButtonDblClk(CMapwrightView *, Qt::KeyboardModifiers, QPoint)
{
}

void CShapeTool::OnLButtonUp(CMapwrightView *, Qt::KeyboardModifiers, QPoint point)
{
    // Only the exact press point counts as a click; one pixel of movement leaves the tool as it
    // is.
    if (point == State().down)
        g_nShapeTool = kToolSelect;
}

void CShapeTool::OnMouseMove(CMapwrightView *canvas, Qt::KeyboardModifiers, QPoint point)
{
    State().last = point;
    SetCursor(canvas, Qt::ArrowCursor);
}

void CShapeTool::EditProperties(CMapwrightView *)
{
}

void CShapeTool::Cancel()
{
    g_nShapeTool = kToolSelect;
}

// ---------------------------------------------------------------------------

void CShapeSelectTool::OnLButtonDown(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point)
{
    ToolState &state = State();
    const QPoint logical = canvas->ClientToLogical(point);
    state.mode = ShapeSelectMode::None;
    const QList<CDrawRect *> &selection = canvas->ShapeSelection();
    // Grips are tried before shapes: where a grip lies on its shape, testing the shape first would
    // turn a resize into a move. Grips count only while exactly one shape is selected, and 0 means
    // that none was hit.
    if (selection.size() == 1) {
        if (const int grip = ShapeGripAt(*selection.first(), logical, true)) {
            state.mode = ShapeSelectMode::Size;
            state.grip = grip;
        }
    }
    if (state.mode == ShapeSelectMode::None) {
        if (CDrawRect *shape = canvas->ShapeAt(logical)) {
            state.mode = ShapeSelectMode::Move;
            // A shape that is selected already keeps the whole selection, so a press on one of
            // several moves them together. Shift adds to the selection.
            if (!canvas->IsShapeSelected(shape))
                canvas->SelectShape(shape, modifiers & Qt::ShiftModifier);
            // Control leaves a copy where the selection was.
            if (canvas->IsEditable() && (modifiers & Qt::ControlModifier))
                canvas->DuplicateSelection();
        }
    }
    if (state.mode == ShapeSelectMode::None) {
        // Without Shift, a press on empty canvas clears the selection before the net starts; with
        // Shift the old selection stays.
        if (!(modifiers & Qt::ShiftModifier))
            canvas->SelectShape(nullptr, false);
        state.mode = ShapeSelectMode::Net;
        canvas->SetNetRect(QRect(point, QSize(1, 1)));
    }
    state.lastLogical = logical;
    CShapeTool::OnLButtonDown(canvas, modifiers, point);
}

void CShapeSelectTool::OnLButtonDblClk(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point)
{
    if (modifiers & Qt::ShiftModifier) {
        if (CDrawRect *shape = canvas->ShapeAt(canvas->ClientToLogical(point)))
            canvas->DeselectShape(shape);
        return;
    }
    if (canvas->ShapeSelection().size() == 1)
        canvas->EditShapeProperties(canvas->ShapeSelection().first());
}

void CShapeSelectTool::OnLButtonUp(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point)
{
    ToolState &state = State();
    if (canvas->HoldsCapture()) {
        if (state.mode == ShapeSelectMode::Net) {
            canvas->SetNetRect(QRect());
            // The net ends at the last move, not at the release point, so it covers what was
            // drawn. Normalizing allows a drag up or to the left.
            canvas->SelectShapesIn(QRect(state.down, state.last).normalized(), true);
        } else if (state.mode != ShapeSelectMode::None) {
            canvas->viewport()->update();
        }
    }
    state.mode = ShapeSelectMode::None;
    CShapeTool::OnLButtonUp(canvas, modifiers, point);
}

void CShapeSelectTool::OnMouseMove(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point)
{
    ToolState &state = State();
    // False when the drawing tool passes its moves on; the cursor then stays the cross which that
    // tool has set.
    const bool selectCurrent = g_nShapeTool == kToolSelect;
    if (!canvas->HoldsCapture()) {
        if (!selectCurrent)
            return;
        const QList<CDrawRect *> &selection = canvas->ShapeSelection();
        if (selection.size() == 1) {
            if (const int grip = ShapeGripAt(*selection.first(), canvas->ClientToLogical(point), true)) {
                SetCursor(canvas, ShapeGripCursor(*selection.first(), grip));
                return;
            }
        }
        CShapeTool::OnMouseMove(canvas, modifiers, point);
        return;
    }
    if (state.mode == ShapeSelectMode::Net) {
        canvas->SetNetRect(QRect(state.down, point).normalized());
        CShapeTool::OnMouseMove(canvas, modifiers, point);
        return;
    }
    const QPoint logical = canvas->ClientToLogical(point);
    // Each move shifts by the step since the previous one: from 100 over 103 to 107 the steps are
    // 3 and 4. That is why lastLogical must be brought up to date at the end.
    const QPoint delta = logical - state.lastLogical;
    // A copy: moving may not change the selection, but the list is the
    // canvas's.
    const QList<CDrawRect *> selection = canvas->ShapeSelection();
    for (CDrawRect *shape : selection) {
        if (state.mode == ShapeSelectMode::Move) {
            // The first topology is built from the network: its shapes stay.
            if (!canvas->IsEditable())
                continue;
            ShapeBounds bounds = shape->m_rcBounds;
            bounds.left += delta.x();
            bounds.right += delta.x();
            bounds.top += delta.y();
            bounds.bottom += delta.y();
            canvas->SetShapeBounds(shape, bounds);
        } else if (state.mode == ShapeSelectMode::Size) {
            canvas->DragShape(shape, state.grip, logical);
        }
    }
    state.lastLogical = logical;
    // Leaves before the base move, which would put the arrow in place of the grip's cursor.
    if (state.mode == ShapeSelectMode::Size && selectCurrent && !selection.isEmpty()) {
        state.last = point;
        SetCursor(canvas, ShapeGripCursor(*selection.first(), state.grip));
        return;
    }
    // Stored here as well, since the base move is not called for the drawing tool.
    state.last = point;
    if (selectCurrent)
        CShapeTool::OnMouseMove(canvas, modifiers, point);
}

void CShapeSelectTool::EditProperties(CMapwrightView *canvas)
{
    if (canvas->ShapeSelection().size() == 1)
        canvas->EditShapeProperties(canvas->ShapeSelection().first());
}

// ---------------------------------------------------------------------------

void CShapeMakeTool::OnLButtonDown(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point)
{
    CShapeTool::OnLButtonDown(canvas, modifiers, point);
    const QPoint logical = canvas->ClientToLogical(point);
    // Both corners start at the press point, so the shape has no size until the mouse moves.
    auto shape = std::make_unique<CDrawRect>(ShapeBounds{logical.x(), logical.y(), logical.x(), logical.y()});
    shape->m_penInfo.color = canvas->LineColor();
    shape->m_nShapeKind = KindOfTool(Type());
    CDrawRect *made = canvas->AddShape(std::move(shape));
    // Replaces the selection, so that the new shape is the only one the resize loop drags.
    canvas->SelectShape(made, false);
    // Moving the mouse drags the first corner; the other stays at the press.
    State().lastLogical = logical;
    State().grip = 1;
    State().mode = ShapeSelectMode::Size;
}

void CShapeMakeTool::OnLButtonUp(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point)
{
    if (point == State().down) {
        // A click makes nothing: the shape goes and the click selects.
        if (!canvas->ShapeSelection().isEmpty())
            canvas->RemoveShape(canvas->ShapeSelection().last());
        State().mode = ShapeSelectMode::None;
        SelectTool().OnLButtonDown(canvas, modifiers, point);
        return;
    }
    canvas->MarkModified();
    SelectTool().OnLButtonUp(canvas, modifiers, point);
}

void CShapeMakeTool::OnMouseMove(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point)
{
    SetCursor(canvas, Qt::CrossCursor);
    SelectTool().OnMouseMove(canvas, modifiers, point);
}
