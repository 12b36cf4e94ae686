/*
 * Draws one page of a topology document on a scrolling canvas and lets the user drag, place and
 * remove its devices. Each device is a child widget of the viewport pointing to a component the
 * page owns, so a window must go before its component does. Positions are kept in canvas pixels
 * and turned into viewport positions by subtracting the scroll offset. Fill, background picture,
 * grid, border and links are painted by the viewport beneath the device windows. A change to
 * canvas size, scrolling or rulers ends in LayoutRulers and PlaceWindows, which bring rulers and
 * windows back in step.
 */
#include "tools/mapwright/mapwright_canvas_view.h"

#include "app/widgets/canvas_geometry.h"
#include "platform/app_paths.h"
#include "tools/mapwright/mapwright_address.h"
#include "tools/mapwright/mapwright_doc.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace mapwright;

namespace {

const QColor kMapwrightGridColor(0, 255, 127);
const QColor kMapwrightBorderColor(255, 0, 0);
const QColor kMapwrightLinkColor(255, 0, 0);
// Address labels: white on a dark fill (the black the document starts
// with), black on a light one, so they stay readable whatever fill "Set
// Background" chose.
const QColor kMapwrightLabelColor(255, 255, 255);
const QColor kMapwrightLabelOnLightColor(0, 0, 0);
// Fills up to this lightness count as dark.
constexpr int kMapwrightDarkFill = 127;
// The device pictures carry dark captions (the access points' on a white
// card of their own): on a dark fill each stands on a light plate.
const QColor kMapwrightPlateColor(255, 255, 255);
const QColor kMapwrightPlateEdge(190, 200, 210);
constexpr qreal kMapwrightPlateRadius = 3.0;
constexpr int kMapwrightBorderWidth = 4;
// Networks are compared on the first three octets, whatever mask a device really uses.
const QString kMapwrightNetworkMask = QStringLiteral("255.255.255.0");
const QString kMapwrightLoopback = QStringLiteral("127.0.0.1");
const QString kMapwrightGatewayIp = QStringLiteral("192.168.1.1");
const QString kMapwrightUnplacedLabel = QStringLiteral("Right click for menu");
// Where links and labels start on a device's picture.
constexpr int kMapwrightLinkX = 30;
constexpr int kMapwrightBusY = 20;
constexpr int kMapwrightStubY = 10;
constexpr int kMapwrightFirstLabelY = 50;
constexpr int kMapwrightLabelY = 45;
// Vertical step between the buses of successive known networks: with the first bus at y 70, the
// network at index 2 gets y 390.
constexpr int kMapwrightBusSpacing = 160;
constexpr int kMapwrightLabelHeight = 14;
constexpr int kMapwrightLabelWidth = 120;
// A device picture: the links start from its middle (x + 30, y + 20) and
// the labels stand just below it (y + 45).
const QSize kMapwrightDeviceSize(60, 42);

QString MapwrightNetworkOf(const CTopComponent &component)
{
    return NetworkAddressText(component.m_strIp, kMapwrightNetworkMask);
}

// A window stands at the device's stored pixel position. Its layout
// coordinates follow, so the layout formula (left 30 + 100 x, top 50 + 80 y)
// gives that place again.
QPoint MapwrightComponentPos(const CTopComponent &component)
{
    return {component.m_nLayoutX, component.m_nLayoutY};
}

// Pixel position and layout coordinates are written together so they cannot disagree. With the
// layout above, the point (230, 90) gives x (230 - 30) / 100 = 2.0 and y (90 - 50) / 80 = 0.5.
// Dividing as double keeps the fraction of a place between two columns or rows.
void StoreMapwrightComponentPos(CTopComponent &component, QPoint at)
{
    component.m_nLayoutX = at.x();
    component.m_nLayoutY = at.y();
    component.m_dX = (at.x() - CMapwrightCanvasView::kLayoutLeft) / double(CMapwrightCanvasView::kLayoutColumn);
    component.m_dY = (at.y() - CMapwrightCanvasView::kLayoutTop) / double(CMapwrightCanvasView::kLayoutRow);
}

} // namespace

// ---------------------------------------------------------------------------

CComponentWnd::CComponentWnd(CMapwrightCanvasView *canvas, CTopComponent *component, const QPixmap &picture)
    : QWidget(canvas->viewport()), m_canvas(canvas), m_component(component), m_picture(picture)
{
    // The widget is exactly as large as its picture, and the translucent background lets the
    // canvas show through wherever the picture is transparent. The stored position is only noted
    // here; SetCanvasPos moves the widget.
    setFixedSize(picture.size());
    setAttribute(Qt::WA_TranslucentBackground);
    m_pos = MapwrightComponentPos(*component);
}

// m_pos holds the canvas position, which scrolling leaves alone, and the widget's own place is
// derived from it: canvas x 400 with the view scrolled by 150 puts the widget at viewport x 250.
void CComponentWnd::SetCanvasPos(QPoint pos)
{
    m_pos = pos;
    move(m_canvas->ToViewport(pos));
}

void CComponentWnd::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_canvas->FillColor().lightness() <= kMapwrightDarkFill) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(kMapwrightPlateEdge);
        p.setBrush(kMapwrightPlateColor);
        // The half-pixel inset puts the centre of the one-pixel outline on the middle of the edge
        // pixels; without it half the line would fall outside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kMapwrightPlateRadius, kMapwrightPlateRadius);
    }
    p.drawPixmap(0, 0, m_picture);
}

void CComponentWnd::mousePressEvent(QMouseEvent *event)
{
    // A fixed device ignores the press, so the moves that follow find m_pressed false and do
    // nothing. Its double click and menu still work.
    if (event->button() != Qt::LeftButton || m_canvas->IsFixed(m_component))
        return;
    m_pressed = true;
    // The grab point inside the widget, subtracted from the cursor's canvas point on each move so
    // the picture does not jump to the cursor.
    m_down = event->position().toPoint();
}

void CComponentWnd::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    // Qt cannot confine the cursor: the cursor's canvas point is clamped to
    // the drag bounds instead, which keeps the grab point where it was.
    const QPoint cursor = m_canvas->ToCanvas(mapTo(m_canvas->viewport(), event->position().toPoint()));
    const QRect bounds = m_canvas->DragBounds(size());
    // std::clamp needs low bounds no greater than the high ones, which DragBounds guarantees. With
    // a right bound of 460, a cursor at 500 and a grab point of 20, the window's left edge lands
    // at 440.
    const QPoint clamped(std::clamp(cursor.x(), bounds.left(), bounds.right()),
                         std::clamp(cursor.y(), bounds.top(), bounds.bottom()));
    m_dragging = true;
    SetCanvasPos(clamped - m_down);
}

void CComponentWnd::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
    // A click without movement ends here, so it neither rewrites the stored position nor marks the
    // document modified.
    if (!m_dragging)
        return;
    m_dragging = false;
    m_canvas->ComponentMoved(this);
}

void CComponentWnd::mouseDoubleClickEvent(QMouseEvent *)
{
    // Qt's default handler would treat the second press as an ordinary press; this override does
    // not, so a double click starts no drag.
    m_canvas->ComponentActivated(this);
}

void CComponentWnd::contextMenuEvent(QContextMenuEvent *event)
{
    m_canvas->ComponentMenu(this, event->globalPos());
}

// ---------------------------------------------------------------------------

CMapwrightCanvasView::CMapwrightCanvasView(CMapwrightDoc *doc, QWidget *parent)
    : QAbstractScrollArea(parent),
      m_doc(doc),
      m_rulerTop(new CTopologyRuler(Qt::Horizontal, this)),
      m_rulerLeft(new CTopologyRuler(Qt::Vertical, this)),
      m_corner(new QWidget(this))
{
    // Without tracking, move events come only while a button is held, and the ruler marks would
    // not follow a free cursor.
    viewport()->setMouseTracking(true);
    m_corner->setAutoFillBackground(true);
    LayoutRulers();
}

QString CMapwrightCanvasView::DevicePicturePath(int type)
{
    // The suite's own device pictures; a switch draws as a router and any
    // other device as a station.
    static const QHash<int, QString> names{{kHostPc, QStringLiteral("PC(SERVER).jpg")},
                                           {kRouter, QStringLiteral("Router.jpg")},
                                           {kWirelessAp, QStringLiteral("TRV-91501.jpg")},
                                           {kSwitch, QStringLiteral("Router.jpg")},
                                           {kOtherDevice, QStringLiteral("station(notebook).jpg")}};
    // A type missing from the table gets the picture of kOtherDevice instead of an empty file
    // name.
    return AppPaths::ProgramFile(QStringLiteral("images/") + names.value(type, names.value(kOtherDevice)));
}

// Gives a default size while no page is loaded, so the scrolling and painting code needs no null
// check. The fallback is static because a reference to it is returned.
const CTopCanvas &CMapwrightCanvasView::Canvas() const
{
    static const CTopCanvas kNoPageCanvas{kDefaultCanvasHeight, kDefaultCanvasWidth};
    return m_page ? m_page->m_canvas : kNoPageCanvas;
}

QString CMapwrightCanvasView::Label() const
{
    return m_page ? m_page->m_strLabel : kMapwrightUnplacedLabel;
}

// Switches to another page, or to none when `page` is null. The old windows go first because they
// point into the old page's components, and a device still waiting to be placed is dropped.
// Windows are created before UpdateScrollSizes, which positions them for the new scroll offset.
void CMapwrightCanvasView::LoadPage(CTopView *page)
{
    qDeleteAll(m_windows);
    m_windows.clear();
    m_pending.reset();
    m_page = page;
    m_picture.Clear();
    if (m_page && !m_page->m_image.m_strPath.isEmpty())
        m_picture.Load(m_page->m_image.m_strPath);
    CreateComponentWindows();
    UpdateScrollSizes();
}

// The size the canvas takes in a display mode; empty without a picture. An 800 x 600 picture gives
// 266 x 200 at kImage33 and 600 x 450 at kImage75. Modes not listed give the picture's full size.
QSize CMapwrightCanvasView::PictureRect(int mode) const
{
    if (m_picture.IsEmpty())
        return {0, 0};
    const QSize size = m_picture.Size();
    switch (mode) {
    case kImageFullWindow:
        return viewport()->size();
    case kImage25:
        return size / 4;
    case kImage33:
        return {size.width() / 3, size.height() / 3};
    case kImage50:
        return size / 2;
    case kImage75:
        // Multiplying first matters: in integers 3 / 4 would be 0.
        return {size.width() * 3 / 4, size.height() * 3 / 4};
    default:
        return size;
    }
}

// Returns false and changes nothing without a page or picture, or when the mode is already set.
// The canvas itself is resized to the picture's size in that mode. For kImageFullWindow this is
// the viewport's size at this moment; resizing the view later does not change the canvas again.
bool CMapwrightCanvasView::SetDisplayMode(int mode)
{
    if (!m_page || m_picture.IsEmpty() || mode == DisplayMode())
        return false;
    m_page->m_image.m_nMode = mode;
    const QSize rect = PictureRect(mode);
    m_page->m_canvas.m_nWidth = rect.width();
    m_page->m_canvas.m_nHeight = rect.height();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    UpdateScrollSizes();
    MarkModified();
    return true;
}

void CMapwrightCanvasView::ToggleGrid()
{
    if (!m_page)
        return;
    // The flag belongs to the page, so toggling it counts as a change to the document.
    m_page->m_bShowGrid = m_page->m_bShowGrid ? 0 : 1;
    viewport()->update();
    MarkModified();
}

void CMapwrightCanvasView::ToggleRulers()
{
    if (!m_page)
        return;
    m_page->m_bShowRulers = m_page->m_bShowRulers ? 0 : 1;
    // A plain repaint would not do: the rulers take their space from the viewport, so margins,
    // ranges and device windows all have to follow.
    UpdateScrollSizes();
    MarkModified();
}

// Replaces the page's background picture. With `fit` 0 the canvas takes the picture's size; with
// any other value the canvas keeps its size and the picture is stretched over it.
CBackgroundPicture::LoadResult CMapwrightCanvasView::LoadBackground(const QString &path, int fit)
{
    if (!m_page)
        return CBackgroundPicture::LoadResult::NotOpened;
    // Loaded into a local first, so a failure leaves the current picture and the page as they
    // were.
    CBackgroundPicture loaded;
    const auto result = loaded.Load(path);
    if (result != CBackgroundPicture::LoadResult::Loaded)
        return result;   // the canvas keeps its size and the page its picture
    const QSize size = loaded.Size();
    // Checked before anything is assigned, so a picture whose size the canvas may not take is
    // refused without a trace. When stretching, the picture's size does not matter.
    if (fit == 0 && !IsCanvasSizeAllowed(size.width(), size.height()))
        return CBackgroundPicture::LoadResult::NotDecoded;
    m_picture = loaded;
    m_page->m_image.m_strPath = path;
    m_page->m_image.m_nMode = fit == 0 ? kImage100 : kImageStretched;
    if (fit == 0) {
        m_page->m_canvas.m_nWidth = size.width();
        m_page->m_canvas.m_nHeight = size.height();
    }
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    UpdateScrollSizes();
    MarkModified();
    return result;
}

void CMapwrightCanvasView::SetCanvas(const CTopCanvas &canvas)
{
    if (!m_page)
        return;
    m_page->m_canvas = canvas;
    // A percentage mode would no longer agree with the canvas size just set, so a page with a
    // picture switches to stretching.
    if (!m_page->m_image.m_strPath.isEmpty())
        m_page->m_image.m_nMode = kImageStretched;
    UpdateScrollSizes();
    MarkModified();
}

// Whether links show is a state of this view and not of the page, so the document is not marked
// modified.
void CMapwrightCanvasView::SetLinksShown(bool shown)
{
    m_showLinks = shown;
    viewport()->update();
}

// Takes ownership of the device that the next left click on the canvas will place. A device
// already waiting is destroyed, and a null pointer cancels the placement.
void CMapwrightCanvasView::SetPendingComponent(std::unique_ptr<CTopComponent> component)
{
    m_pending = std::move(component);
}

// Moves the waiting device into the page at `canvasPoint`; false when nothing waits or no page is
// loaded.
bool CMapwrightCanvasView::PlacePending(QPoint canvasPoint)
{
    if (!m_pending || !m_page)
        return false;
    const CTopCanvas &canvas = Canvas();
    // Keeps the device's corner on the canvas: on one 1000 wide, x 1200 becomes 999. The inner
    // maximum keeps the clamp's range valid when the canvas has no width or height.
    const QPoint at(std::clamp(canvasPoint.x(), 0, std::max(0, canvas.m_nWidth - 1)),
                    std::clamp(canvasPoint.y(), 0, std::max(0, canvas.m_nHeight - 1)));
    StoreMapwrightComponentPos(*m_pending, at);
    // Taken before the move below empties m_pending. It stays valid afterwards, because the list
    // takes over the pointer and not a copy of the component.
    CTopComponent *placed = m_pending.get();
    m_page->m_components.push_back(std::move(m_pending));
    CreateComponentWindows();
    m_showLinks = true;
    viewport()->update();
    MarkModified();
    // Sent last, so a receiver finds the device in the page with its window already made.
    emit ComponentPlaced(placed);
    return true;
}

// Makes windows just for the components that have none yet, so it serves both a fresh page and a
// single added device.
void CMapwrightCanvasView::CreateComponentWindows()
{
    if (!m_page)
        return;
    QHash<int, QPixmap> pictures;
    for (const auto &component : m_page->m_components) {
        if (WindowOf(component.get()))
            continue;
        // Pictures are kept by type during this call, so thirty stations read their file once.
        auto known = pictures.constFind(component->m_nType);
        if (known == pictures.constEnd()) {
            known = pictures.insert(component->m_nType,
                                    ReadKeyedPicture(DevicePicturePath(component->m_nType), kMapwrightDeviceSize,
                                                     DevicePicturePath(kOtherDevice)));
        }
        // The viewport is the Qt parent, while m_windows is the list used to find and delete the
        // windows. A child added to a visible parent stays hidden until show() is called.
        auto *window = new CComponentWnd(this, component.get(), *known);
        m_windows << window;
        window->SetCanvasPos(MapwrightComponentPos(*component));
        window->show();
    }
}

// Matches by address of the component, not by its contents, so two devices with equal data keep
// separate windows. Null when the component has no window.
CComponentWnd *CMapwrightCanvasView::WindowOf(const CTopComponent *component) const
{
    const auto found = std::find_if(m_windows.begin(), m_windows.end(),
                                    [component](const CComponentWnd *w) { return w->Component() == component; });
    return found == m_windows.end() ? nullptr : *found;
}

void CMapwrightCanvasView::RemoveComponent(CTopComponent *component)
{
    // The window goes first because it points to the component. Erasing the list entry then
    // destroys the component, so the caller's pointer is no longer usable after this call.
    if (CComponentWnd *window = WindowOf(component)) {
        m_windows.removeOne(window);
        delete window;
    }
    if (!m_page)
        return;
    auto &list = m_page->m_components;
    list.erase(std::remove_if(list.begin(), list.end(), [component](const auto &c) { return c.get() == component; }),
               list.end());
    viewport()->update();
}

bool CMapwrightCanvasView::IsFixed(const CTopComponent *component) const
{
    const bool gateway = component->m_nType == kRouter && component->m_strIp == kMapwrightGatewayIp;
    // The emptiness test keeps a PC without an address from matching a local host that is not set.
    const bool localHost = component->m_nType == kHostPc
                           && (component->m_strIp == kMapwrightLoopback
                               || (!m_localHost.isEmpty() && component->m_strIp == m_localHost));
    return gateway || localHost;
}

QRect CMapwrightCanvasView::DragBounds(QSize) const
{
    // Right of the gateway and below the local host when they are on the
    // page; the canvas edge while they are not.
    int left = 0, top = 0;
    for (const CComponentWnd *window : m_windows) {
        const CTopComponent *c = window->Component();
        if (!IsFixed(c))
            continue;
        // A fixed device is either a router or a PC, so the else branch is the local host. Should
        // several qualify, the one reaching furthest sets the limit.
        if (c->m_nType == kRouter)
            left = std::max(left, window->CanvasPos().x() + kDragGatewayReach);
        else
            top = std::max(top, window->CanvasPos().y() + kDragLocalHostReach);
    }
    const CTopCanvas &canvas = Canvas();
    // On a canvas too small for the margin the range shrinks to a single point instead of turning
    // inside out, which std::clamp does not allow.
    const int right = std::max(left, canvas.m_nWidth - kDragEdgeMargin);
    const int bottom = std::max(top, canvas.m_nHeight - kDragEdgeMargin);
    // Built from two corners so that right() and bottom() return exactly these values; QRect made
    // from a width and height would give one less.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void CMapwrightCanvasView::ComponentMoved(CComponentWnd *window)
{
    // The file keeps where the user put it.
    StoreMapwrightComponentPos(*window->Component(), window->CanvasPos());
    // Links and labels are painted by the viewport and not by the device window, so they need a
    // repaint to reach the new place.
    viewport()->update();
    MarkModified();
}

// ToCanvas and ToViewport are inverses: scrolled by (100, 40), viewport point (20, 10) is canvas
// point (120, 50).
QPoint CMapwrightCanvasView::ToCanvas(QPoint viewportPoint) const
{
    return viewportPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QPoint CMapwrightCanvasView::ToViewport(QPoint canvasPoint) const
{
    return canvasPoint - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// Recomputes everything that depends on the canvas or viewport size. A canvas 2000 wide in a
// viewport of 800 scrolls from 0 to 1200; a smaller canvas does not scroll. Ranges are set first
// because that can pull the scroll value back, and the rulers and windows below read that value.
void CMapwrightCanvasView::UpdateScrollSizes()
{
    const CTopCanvas &canvas = Canvas();
    const QSize page = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, canvas.m_nWidth - page.width()));
    verticalScrollBar()->setRange(0, std::max(0, canvas.m_nHeight - page.height()));
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setPageStep(page.height());
    horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 10));
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 10));
    LayoutRulers();
    PlaceWindows();
    viewport()->update();
}

void CMapwrightCanvasView::PlaceWindows()
{
    // The canvas positions stay the same; setting them again recomputes the viewport positions
    // from the current scroll offset.
    for (CComponentWnd *window : m_windows)
        window->SetCanvasPos(window->CanvasPos());
}

void CMapwrightCanvasView::LayoutRulers()
{
    const bool show = RulersShown();
    const int margin = show ? kRulerThickness : 0;
    // The margins free a strip above and to the left of the viewport for the rulers, which are
    // children of the scroll area. A changed margin resizes the viewport, and resizeEvent then
    // runs UpdateScrollSizes with the new size.
    setViewportMargins(margin, margin, 0, 0);
    m_rulerTop->setVisible(show);
    m_rulerLeft->setVisible(show);
    m_corner->setVisible(show);
    if (!show)
        return;
    // Read after the margins are set, since they move the viewport; the rulers and the corner
    // square are placed against its outer edges.
    const QRect area = viewport()->geometry();
    m_rulerTop->setGeometry(area.left(), area.top() - kRulerThickness, area.width(), kRulerThickness);
    m_rulerLeft->setGeometry(area.left() - kRulerThickness, area.top(), kRulerThickness, area.height());
    m_corner->setGeometry(area.left() - kRulerThickness, area.top() - kRulerThickness, kRulerThickness, kRulerThickness);
    // The rulers run over the canvas, at least over the screen's size.
    const CTopCanvas &canvas = Canvas();
    m_rulerTop->SetExtent(std::max(canvas.m_nWidth, area.width()), horizontalScrollBar()->value());
    m_rulerLeft->SetExtent(std::max(canvas.m_nHeight, area.height()), verticalScrollBar()->value());
}

void CMapwrightCanvasView::MarkModified()
{
    // A view without a document can still be edited; there is just nothing to mark.
    if (m_doc)
        m_doc->SetModifiedFlag(true);
}

QColor CMapwrightCanvasView::FillColor() const
{
    return m_doc ? m_doc->BackgroundColor() : QColor(Qt::black);
}

// Shared by the screen and the printer. After the translation everything is drawn in canvas
// coordinates. Later steps cover earlier ones: fill, picture, grid, border, links.
void CMapwrightCanvasView::PaintCanvas(QPainter &p, QPoint scroll, QSize client)
{
    const CTopCanvas &canvas = Canvas();
    p.save();
    p.translate(-scroll);
    const QRect canvasRect(0, 0, canvas.m_nWidth, canvas.m_nHeight);
    // The fill reaches past a canvas smaller than the view: with a canvas 500 wide, a client of
    // 800 and no scrolling it is 800 wide, while the picture keeps to the 500.
    const QRect filled(0, 0, std::max(canvas.m_nWidth, client.width() + scroll.x()),
                       std::max(canvas.m_nHeight, client.height() + scroll.y()));
    p.fillRect(filled, FillColor());
    m_picture.Render(p, canvasRect);
    if (m_page && m_page->m_bShowGrid)
        PaintCanvasGrid(p, filled, QRect(scroll, client), kMapwrightGridColor);
    p.setPen(QPen(kMapwrightBorderColor, kMapwrightBorderWidth));
    // Only the right and bottom edges are drawn, from the top right corner round to the bottom
    // left.
    p.drawPolyline(QList<QPoint>{{canvas.m_nWidth, 0}, {canvas.m_nWidth, canvas.m_nHeight}, {0, canvas.m_nHeight}});
    if (m_showLinks)
        PaintLinks(p);
    p.restore();
}

// The first device's bus across the canvas, the second's trunk down it,
// and one bus per known network the further devices hang from; the first
// device's network hangs from the first bus.
void CMapwrightCanvasView::PaintLinks(QPainter &p)
{
    if (!m_page || m_page->m_components.empty())
        return;
    const auto &list = m_page->m_components;
    const CTopCanvas &canvas = Canvas();
    // During a drag the window is ahead of the component, whose stored position is updated on
    // release, so the window's position is preferred.
    const auto posOf = [this](const CTopComponent &c) {
        const CComponentWnd *window = WindowOf(&c);
        return window ? window->CanvasPos() : MapwrightComponentPos(c);
    };
    const auto label = [&p](QPoint at, const QString &text) {
        p.drawText(QRect(at.x(), at.y(), kMapwrightLabelWidth, kMapwrightLabelHeight), Qt::AlignLeft | Qt::AlignTop, text);
    };
    const QColor labelColor =
        FillColor().lightness() <= kMapwrightDarkFill ? kMapwrightLabelColor : kMapwrightLabelOnLightColor;
    p.setPen(labelColor);
    const QPen linkPen(kMapwrightLinkColor, 1);
    // The order of the list decides the roles: entry 0 carries the first bus and entry 1 the
    // trunk, so reordering the components changes the drawing.
    const QPoint c0 = posOf(*list[0]);
    const QString net0 = MapwrightNetworkOf(*list[0]);
    label(c0 + QPoint(0, kMapwrightFirstLabelY), list[0]->m_strIp);
    p.setPen(linkPen);
    const int firstBus = c0.y() + kMapwrightBusY;
    p.drawLine(c0.x() + kMapwrightLinkX, firstBus, canvas.m_nWidth, firstBus);
    if (list.size() < 2)
        return;
    const QPoint c1 = posOf(*list[1]);
    const QPoint trunkTop(c1.x() + kMapwrightLinkX, c1.y() + kMapwrightStubY);
    // Two lines from the same point: one reaches the first bus whether that lies above or below
    // the second device, the other runs on to the canvas's bottom edge.
    p.drawLine(trunkTop, QPoint(trunkTop.x(), firstBus));
    p.drawLine(trunkTop, QPoint(trunkTop.x(), canvas.m_nHeight));
    // Without the callback there are no known networks, and the drawing stops at the first bus and
    // the trunk.
    const QStringList networks = m_knownNetworks ? m_knownNetworks() : QStringList();
    for (int j = 0; j < networks.size(); ++j) {
        const int busY = firstBus + kMapwrightBusSpacing * j;
        const bool onFirstBus = networks[j] == net0;
        // The first device's bus is already drawn. Any other bus is drawn when its first device
        // turns up, so a known network without devices leaves no line, though its index still
        // takes up a step of the spacing.
        bool busDrawn = onFirstBus;
        for (size_t k = 2; k < list.size(); ++k) {
            // A device whose network is not among the known ones is matched by no pass and gets
            // neither label nor link.
            if (MapwrightNetworkOf(*list[k]) != networks[j])
                continue;
            const int y = onFirstBus ? firstBus : busY;
            if (!busDrawn) {
                p.drawLine(trunkTop.x(), busY, canvas.m_nWidth, busY);
                busDrawn = true;
            }
            const QPoint ck = posOf(*list[k]);
            // Text and lines share the painter's pen, so it is switched for the label and back for
            // the stub and the next bus.
            p.setPen(labelColor);
            label(ck + QPoint(0, kMapwrightLabelY), list[k]->m_strIp);
            p.setPen(linkPen);
            p.drawLine(ck.x() + kMapwrightLinkX, ck.y() + kMapwrightStubY, ck.x() + kMapwrightLinkX, y);
        }
    }
}

bool CMapwrightCanvasView::Print(QPagedPaintDevice *printer)
{
    const CTopCanvas &canvas = Canvas();
    const QSize total(canvas.m_nWidth, canvas.m_nHeight);
    // Prints the whole canvas unscrolled. PaintCanvas does not draw the device windows, so each is
    // rendered on top at its canvas position. Leaving out the window background flag keeps the
    // canvas visible around the pictures.
    return PrintCanvas(printer, total, [&](QPainter &p) {
        PaintCanvas(p, QPoint(0, 0), total);
        for (CComponentWnd *window : m_windows)
            window->render(&p, window->CanvasPos(), QRegion(), QWidget::DrawChildren);
    });
}

void CMapwrightCanvasView::paintEvent(QPaintEvent *)
{
    // In a scroll area paint events are for the viewport, so the painter must open on it and not
    // on this widget.
    QPainter p(viewport());
    PaintCanvas(p, QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewport()->size());
}

void CMapwrightCanvasView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollSizes();
}

void CMapwrightCanvasView::scrollContentsBy(int, int)
{
    // Replaces the base class's handling, so nothing shifts the device windows by itself; they and
    // the rulers are placed again and the viewport is fully repainted.
    LayoutRulers();
    PlaceWindows();
    viewport()->update();
}

void CMapwrightCanvasView::mouseMoveEvent(QMouseEvent *event)
{
    // The rulers are marked in canvas coordinates, so the mark names the right place when the view
    // is scrolled.
    const QPoint at = ToCanvas(event->position().toPoint());
    m_rulerTop->MoveMark(at.x());
    m_rulerLeft->MoveMark(at.y());
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CMapwrightCanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    // Placing empties m_pending, so one click places one device and later clicks do nothing until
    // another is set.
    if (event->button() == Qt::LeftButton && m_pending)
        PlacePending(ToCanvas(event->position().toPoint()));
    QAbstractScrollArea::mouseReleaseEvent(event);
}
