#pragma once

#include "app/topology/top_records.h"
#include "app/widgets/topology_canvas.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class CMapwrightView;
class QPagedPaintDevice;

// The window of one node on the canvas: its 100 x 75 picture with magenta
// left out, a red frame while selected. It selects its node on a press,
// is dragged on an editable topology (the grab point kept inside the
// canvas's margins), shows the hover tip and opens the information dialog
// on a double-click.
class CTopComponentCtrl : public QWidget
{
    Q_OBJECT
public:
    CTopComponentCtrl(CMapwrightView *canvas, CTopComponent *node, CTopStation *station, const QPixmap &picture);

    CTopComponent *Node() const { return m_node; }
    CTopStation *Station() const { return m_station; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected);
    void SetPicture(const QPixmap &picture, const QString &file = {});
    // The picture file shown (empty when not told).
    QString PictureFile() const { return m_pictureFile; }
    const QPixmap &Picture() const { return m_picture; }
    // The text the hover tip shows (empty for the host and routers).
    QString TipText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    CMapwrightView *m_canvas;
    CTopComponent *m_node;
    CTopStation *m_station;
    QPixmap m_picture;
    QString m_pictureFile;
    bool m_selected = false;
    bool m_armed = false;
    bool m_dragging = false;
    QPoint m_grab;
};

// The scrolling drawing surface of one topology: background picture over the
// canvas area, dotted 50-pixel grid and frame, line shapes, node windows and
// labels, the hatch outside, and the rulers with their corner.
class CMapwrightView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // `editable`: nodes may be dragged (every topology but the first).
    // `isActive`: whether the frame shows the topology view now; nothing is
    // drawn or acts otherwise.
    CMapwrightView(CTopView *topology, bool editable, std::function<bool()> isActive, QWidget *parent = nullptr);

    CTopView *Topology() const { return m_topology; }
    bool IsEditable() const { return m_editable; }
    bool IsActive() const { return !m_isActive || m_isActive(); }
    int Offset() const;
    QSize ScrollSize() const;
    void UpdateScrollSizes();

    // Loads the background through QImageReader (JPEG, BMP, GIF); the
    // previous picture stays when the file cannot be read.
    bool SetBackgroundPath(const QString &path);
    const QImage &Background() const { return m_background.Image(); }

    const QList<CTopComponentCtrl *> &NodeWindows() const { return m_nodes; }
    QList<CTopComponent *> SelectedNodes() const { return m_selectedNodes; }
    // The selection rules of a press on a node window.
    void PressNode(CTopComponentCtrl *ctrl, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // A node window was dropped at its new place.
    void NodeMoved(CTopComponentCtrl *ctrl);
    // Whether a node moved since the last save.
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    // The last tip shown, for the tip window.
    QString LastTip() const { return m_lastTip; }
    void ShowTip(CTopComponentCtrl *ctrl, QPoint pointer);
    // Runs the information dialog of a node window through the modal seam.
    void OpenNodeDialog(CTopComponentCtrl *ctrl);
    // Paints the whole canvas at the scroll position into `painter` (also
    // what printing uses).
    void PaintCanvas(QPainter &painter, QPoint scroll, QSize client);
    // Prints the whole canvas onto the printer's page (scaled down to fit);
    // false when the printer cannot be drawn on.
    bool Print(QPagedPaintDevice *printer);
    // The canvas point (scroll-independent) of a viewport point.
    QPoint ToCanvas(QPoint viewportPoint) const;
    void PlaceNodeWindows();

    // Shapes: points in canvas pixels ("logical") and viewport points
    // ("client").
    QPoint ClientToLogical(QPoint client) const { return ToCanvas(client); }
    QPoint LogicalToClient(QPoint logical) const;
    // The last shape (the one drawn on top) that touches the pixel at the
    // point, or nullptr.
    CDrawRect *ShapeAt(QPoint logical) const;
    // Without `add` the selection is emptied first; a shape not selected yet
    // is appended (nullptr appends nothing).
    void SelectShape(CDrawRect *shape, bool add);
    void DeselectShape(CDrawRect *shape);
    // Selects every shape that touches the viewport rectangle.
    void SelectShapesIn(const QRect &client, bool add);
    bool IsShapeSelected(const CDrawRect *shape) const { return m_selection.contains(shape); }
    const QList<CDrawRect *> &ShapeSelection() const { return m_selection; }
    // Appends a copy of every selected shape to the topology; the selection
    // stays on the shapes that were copied.
    void DuplicateSelection();
    CDrawRect *AddShape(std::unique_ptr<CDrawRect> shape);
    // Takes the shape out of the topology and the selection and deletes it.
    void RemoveShape(CDrawRect *shape);
    // New bounds of a shape (nothing when they are the same): repainted and
    // the topology marked changed.
    void SetShapeBounds(CDrawRect *shape, const ShapeBounds &bounds);
    // Drags grip `grip` of the shape to the point (DragShapeGrip), through
    // SetShapeBounds.
    void DragShape(CDrawRect *shape, int grip, QPoint logical);
    // Runs the "Shape Properties" sheet for the shape; true after OK.
    bool EditShapeProperties(CDrawRect *shape);
    void InvalidateShape(const CDrawRect *shape);
    // The colour the line tool gives new lines (0x00BBGGRR).
    quint32 LineColor() const { return m_crLine; }
    void SetLineColor(quint32 color) { m_crLine = color; }
    // The net being dragged, in viewport points; an empty rectangle hides it.
    void SetNetRect(const QRect &client);
    QRect NetRect() const { return m_netRect; }
    // Whether a left press went to the tools and its release has not come yet.
    bool HoldsCapture() const { return m_capture; }
    void MarkModified();

    // The largest size the automatic layout gave this canvas; it only grows
    // and is the least size "Topology Size" accepts.
    QSize LayoutSize() const { return m_sizeLayout; }
    void SetLayoutSize(QSize size) { m_sizeLayout = m_sizeLayout.expandedTo(size); }
    // Makes the picture the topology's background; with fit 0 the canvas
    // grows to the picture's size (never shrinks). False, and nothing
    // changed, when that size would be beyond the largest canvas.
    bool SetBackground(int fit, const QString &path);
    // Back to the logo, the canvas the logo's size but not below the layout
    // size.
    void ResetBackground();
    // False, and the canvas kept, for a size beyond the largest canvas
    // (IsCanvasSizeAllowed).
    bool SetCanvasSize(int width, int height);
    void ShowRulers(bool show);
    void ShowGrid(bool show);
    bool LinesShown() const { return m_showLines; }
    void ShowLines(bool show);
    bool StationsShown() const { return m_showStations; }
    // Shows or hides the station windows, their labels and the dotted links.
    void ShowStations(bool show);
    bool HasStations() const;
    // Windows for the topology's nodes that have none yet (nodes copied in).
    void CreateNodeWindows();
    // Takes the node out of the topology with its windows and stations.
    void RemoveNode(CTopComponent *node);
    // The node windows follow the "All" topology: a node found there by its
    // MAC address takes its type and picture; one not found shows the error
    // picture.
    void SyncNodePictures(const CTopView *all);
    // The workstation's addresses, written under the host node.
    void SetHostAddresses(const QStringList &addresses) { m_hostAddresses = addresses; }
    const QStringList &HostAddresses() const { return m_hostAddresses; }

signals:
    void Modified();
    // The context menu of a node window at a screen point.
    void NodeMenuRequested(CTopComponentCtrl *ctrl, QPoint global);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void PaintShapeMarks(QPainter &painter);
    void LayoutRulers();
    void ClearNodeSelection();

    CTopView *m_topology;
    bool m_editable;
    std::function<bool()> m_isActive;
    CBackgroundPicture m_background;
    QList<CTopComponentCtrl *> m_nodes;
    QList<CTopComponent *> m_selectedNodes;
    CTopologyRuler *m_rulerTop;
    CTopologyRuler *m_rulerLeft;
    QWidget *m_corner;
    bool m_modified = false;
    QString m_lastTip;
    QList<CDrawRect *> m_selection;
    quint32 m_crLine = 0;
    QRect m_netRect;
    bool m_capture = false;
    int m_invalidatedAreas = 0;   // shape areas invalidated since the last paint
    QSize m_sizeLayout{0, 0};
    bool m_showLines = true;
    bool m_showStations = true;
    QStringList m_hostAddresses;
};
