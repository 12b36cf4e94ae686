#pragma once

#include <QPoint>
#include <Qt>

class CMapwrightView;

// The canvas's mouse tools. The canvas hands its left-button and mouse-move
// events to the tool whose type `g_nShapeTool` holds, and sets it back to the
// selection tool after every button release. Points are the canvas's
// viewport (client) points; the tools convert them to canvas pixels.

enum ShapeToolType {
    kToolSelect = 0,
    kToolLine = 1,
    kToolRectangle = 2,
    kToolRoundRectangle = 3,
    kToolEllipse = 4,
};

// The type of the current tool ("Insert Line" sets kToolLine).
extern int g_nShapeTool;

class CShapeTool
{
public:
    explicit CShapeTool(int type) : m_type(type) {}
    virtual ~CShapeTool() = default;
    int Type() const { return m_type; }

    // The base press remembers the modifiers and the point; the base release
    // goes back to the selection tool after a click without movement.
    virtual void OnLButtonDown(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point);
    virtual void OnLButtonDblClk(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point);
    virtual void OnLButtonUp(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point);
    virtual void OnMouseMove(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point);
    virtual void EditProperties(CMapwrightView *canvas);
    virtual void Cancel();

private:
    int m_type;
};

// Selects shapes (a click, or a net dragged over empty canvas), moves the
// selection (not on the first topology; Control leaves a copy behind) and
// drags a grip of the one selected shape.
class CShapeSelectTool : public CShapeTool
{
public:
    CShapeSelectTool() : CShapeTool(kToolSelect) {}
    void OnLButtonDown(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point) override;
    void OnLButtonDblClk(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point) override;
    void OnLButtonUp(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point) override;
    void OnMouseMove(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point) override;
    void EditProperties(CMapwrightView *canvas) override;
};

// Makes a shape of its kind at the press and sizes it while the button is
// held; a click without movement makes nothing and selects instead.
class CShapeMakeTool : public CShapeTool
{
public:
    explicit CShapeMakeTool(int type) : CShapeTool(type) {}
    void OnLButtonDown(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point) override;
    void OnLButtonDblClk(CMapwrightView *, Qt::KeyboardModifiers, QPoint) override {}
    void OnLButtonUp(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point) override;
    void OnMouseMove(CMapwrightView *canvas, Qt::KeyboardModifiers modifiers, QPoint point) override;
    void EditProperties(CMapwrightView *) override {}
};

// The tool of that type (the selection tool and the line tool exist), or
// nullptr.
CShapeTool *FindShapeTool(int type);

// What a press started: nothing, a net, a move or a grip drag.
enum class ShapeSelectMode { None, Net, Move, Size };
ShapeSelectMode CurrentShapeSelectMode();
