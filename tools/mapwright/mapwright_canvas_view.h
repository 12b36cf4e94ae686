#pragma once

#include "app/widgets/topology_canvas.h"
#include "tools/mapwright/mapwright_model.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QStringList>

#include <functional>
#include <memory>

class CMapwrightCanvasView;
class CMapwrightDoc;
class QPagedPaintDevice;

// One device on the canvas: its picture (magenta left out), dragged with
// the left button inside the bounds the canvas gives, its menu and its
// double click reported to the canvas.
class CComponentWnd : public QWidget
{
    Q_OBJECT
public:
    CComponentWnd(CMapwrightCanvasView *canvas, mapwright::CTopComponent *component, const QPixmap &picture);

    mapwright::CTopComponent *Component() const { return m_component; }
    // The top-left corner in canvas pixels (what labels and links start
    // from).
    QPoint CanvasPos() const { return m_pos; }
    void SetCanvasPos(QPoint pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    CMapwrightCanvasView *m_canvas;
    mapwright::CTopComponent *m_component;
    QPixmap m_picture;
    QPoint m_pos;
    QPoint m_down;
    bool m_pressed = false;
    bool m_dragging = false;
};

// The scrolling canvas of one topology page: the document's fill colour,
// the background picture at its display scale, the 50-pixel grid, the red
// border, and once the topology is displayed the address labels and links
// between the devices; the device windows; the two rulers in the margins
// (a fixed 2 x 2 grid with the corner). It edits the page it shows.
class CMapwrightCanvasView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int kDefaultCanvasWidth = 800;
    static constexpr int kDefaultCanvasHeight = 600;
    // A dragged device stays this far inside the right and bottom edges,
    // right of the gateway and below the local host.
    static constexpr int kDragEdgeMargin = 37;
    static constexpr int kDragGatewayReach = 87;
    static constexpr int kDragLocalHostReach = 50;
    // The layout of Display Topology: a device at column x and row y stands
    // at left 30 + 100 x, top 50 + 80 y.
    static constexpr int kLayoutLeft = 30;
    static constexpr int kLayoutTop = 50;
    static constexpr int kLayoutColumn = 100;
    static constexpr int kLayoutRow = 80;

    explicit CMapwrightCanvasView(CMapwrightDoc *doc, QWidget *parent = nullptr);

    // Shows `page` (and edits it): flags, canvas, picture and the windows
    // of its devices.
    void LoadPage(mapwright::CTopView *page);
    mapwright::CTopView *Page() const { return m_page; }
    // The label the tab shows.
    QString Label() const;

    // Display scales: the mode of the page's picture (ImageMode).
    int DisplayMode() const { return m_page ? m_page->m_image.m_nMode : mapwright::kImage100; }
    // The rectangle the mode gives the picture: the client for Full Window,
    // else the picture's size scaled; 0 x 0 without a picture.
    QSize PictureRect(int mode) const;
    // Changes the display scale (only with a picture): the canvas takes the
    // picture's rectangle at that scale; the document is marked modified.
    bool SetDisplayMode(int mode);
    void ToggleGrid();
    void ToggleRulers();
    bool RulersShown() const { return m_page && m_page->m_bShowRulers; }
    // Loads a background picture with the fit choice (0 the canvas takes the
    // picture's size, 1 the picture is stretched over the canvas). An
    // unreadable or undecodable file changes nothing; the reason comes back.
    CBackgroundPicture::LoadResult LoadBackground(const QString &path, int fit);
    const CBackgroundPicture &Picture() const { return m_picture; }
    // The canvas size, changed by "Set CanVas" (the picture then stretched).
    void SetCanvas(const CTopCanvas &canvas);

    // Address labels and links between the devices.
    bool LinksShown() const { return m_showLinks; }
    void SetLinksShown(bool shown);
    // The known networks the links group devices by, and the local host's
    // address (a Host PC with it, or 127.0.0.1, stays where it is put).
    void SetKnownNetworks(std::function<QStringList()> networks) { m_knownNetworks = std::move(networks); }
    void SetLocalHostAddress(const QString &address) { m_localHost = address; }

    // A device waiting to be placed by the next left-button release on the
    // canvas (the view owns it until then).
    void SetPendingComponent(std::unique_ptr<mapwright::CTopComponent> component);
    const mapwright::CTopComponent *PendingComponent() const { return m_pending.get(); }
    void CancelPending() { m_pending.reset(); }
    // Places the pending device with its top-left at the canvas point
    // (clamped into the canvas); false without one.
    bool PlacePending(QPoint canvasPoint);

    // Windows for the page's devices that have none (copies, a new page).
    void CreateComponentWindows();
    // The window of a device and the device's removal from the page.
    CComponentWnd *WindowOf(const mapwright::CTopComponent *component) const;
    void RemoveComponent(mapwright::CTopComponent *component);
    QList<CComponentWnd *> ComponentWindows() const { return m_windows; }
    // Whether the device cannot be dragged (the gateway and the local host).
    bool IsFixed(const mapwright::CTopComponent *component) const;
    // Where a dragged device's top-left may go.
    QRect DragBounds(QSize windowSize) const;
    // A window was dropped: its place goes to the device's position fields.
    void ComponentMoved(CComponentWnd *window);
    void ComponentMenu(CComponentWnd *window, QPoint global) { emit ComponentMenuRequested(window->Component(), global); }
    void ComponentActivated(CComponentWnd *window) { emit ComponentDoubleClicked(window->Component()); }

    // The canvas point of a viewport point, and the reverse.
    QPoint ToCanvas(QPoint viewportPoint) const;
    QPoint ToViewport(QPoint canvasPoint) const;
    // The document's fill colour (black without a document).
    QColor FillColor() const;
    // Paints the canvas as seen from `scroll` in `client` (printing too).
    void PaintCanvas(QPainter &painter, QPoint scroll, QSize client);
    bool Print(QPagedPaintDevice *printer);
    void UpdateScrollSizes();
    CTopologyRuler *TopRuler() const { return m_rulerTop; }
    CTopologyRuler *LeftRuler() const { return m_rulerLeft; }

    // The device picture of a type, from the program folder's images.
    static QString DevicePicturePath(int type);

signals:
    void ComponentPlaced(mapwright::CTopComponent *component);
    void ComponentMenuRequested(mapwright::CTopComponent *component, QPoint global);
    void ComponentDoubleClicked(mapwright::CTopComponent *component);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void PaintLinks(QPainter &painter);
    void PlaceWindows();
    void LayoutRulers();
    void MarkModified();
    const CTopCanvas &Canvas() const;

    CMapwrightDoc *m_doc;
    mapwright::CTopView *m_page = nullptr;
    CBackgroundPicture m_picture;
    QList<CComponentWnd *> m_windows;
    std::unique_ptr<mapwright::CTopComponent> m_pending;
    bool m_showLinks = false;
    std::function<QStringList()> m_knownNetworks;
    QString m_localHost;
    CTopologyRuler *m_rulerTop;
    CTopologyRuler *m_rulerLeft;
    QWidget *m_corner;
};
