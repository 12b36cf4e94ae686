/*
 * Shows one topology on a scrolling canvas and lets the user move its nodes and edit its line
 * shapes. Nodes and stations are child windows of the viewport, while background, grid, shapes and
 * labels are painted beneath them. Records hold canvas pixels; adding the ruler offset and
 * subtracting the scroll position gives viewport pixels, and that conversion runs through
 * painting, hit tests and dragging. A mouse press goes either to a node window, which reports back
 * to the view, or to the viewport, which passes it to the current shape tool. After the canvas
 * size or the rulers change, UpdateScrollSizes must run to bring scroll ranges, rulers and windows
 * back in step.
 */
#include "app/topology/mapwright_view.h"

#include "app/widgets/canvas_geometry.h"
#include "app/topology/draw_shapes.h"
#include "app/topology/node_pictures.h"
#include "app/topology/shape_tools.h"
#include "app/topology/topology_dialogs.h"
#include "app/topology/topology_texts.h"
#include "app/widgets/topology_canvas.h"
#include "common/controls/modal_seam.h"
#include "platform/app_paths.h"

#include <QBitmap>
#include <QContextMenuEvent>
#include <QDialog>
#include <QImageReader>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QToolTip>

#include <algorithm>

namespace {

const QColor kGridColor(0x00, 0xFF, 0x7F);   // 0x7FFF00 as 0x00BBGGRR
const QColor kHatchColor(0xBF, 0xBF, 0xBF);
const QColor kSelectionColor(255, 0, 0);

// Red sits in the low byte, so 0x7FFF00 gives red 0, green 255 and blue 127. The top byte is
// ignored.
QColor FromColorRef(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The node picture at 100 x 75 with its magenta left out; the error picture
// when the file cannot be read.
QPixmap ReadNodePicture(const QString &path)
{
    return ReadKeyedPicture(path, QSize(kNodeWidth, kNodeHeight), NodePicturePath(kNodeAccessPoint, 1, true, QString()));
}

// Nodes of one model share one picture, read once per canvas build: the
// user may replace the files between builds.
QPixmap LoadNodePicture(const QString &path, QHash<QString, QPixmap> &cache)
{
    auto known = cache.constFind(path);
    if (known == cache.constEnd())
        known = cache.insert(path, ReadNodePicture(path));
    return *known;
}

// Expects a painter already moved to canvas coordinates. It leaves its own pen and brush set, so
// the caller has to save and restore the painter around it.
void PaintShape(QPainter &p, const CDrawRect &shape)
{
    const ShapeBounds &b = shape.m_rcBounds;
    if (shape.m_bOutline) {
        // A stored width of 0 is drawn as 1, because Qt takes a zero-width pen as one device pixel
        // whatever the scale, which would not shrink or grow with a printed page.
        QPen pen(FromColorRef(shape.m_penInfo.color), qMax(1, shape.m_penInfo.widthX));
        pen.setStyle(shape.m_penInfo.style == 2 ? Qt::DotLine : Qt::SolidLine);
        p.setPen(pen);
    } else {
        p.setPen(Qt::NoPen);
    }
    if (shape.m_nShapeKind == kShapeLine) {
        // A line has no inside to fill, so without its outline nothing is drawn. ShowStations
        // relies on this to hide the dotted links.
        if (shape.m_bOutline) {
            const ShapeBounds ends = LineStrokeEnds(shape);
            p.drawLine(ends.left, ends.top, ends.right, ends.bottom);
        }
        return;
    }
    p.setBrush(shape.m_bFill ? QBrush(FromColorRef(shape.m_brushInfo.color)) : QBrush(Qt::NoBrush));
    // The bounds may run right to left or bottom to top, as after dragging a grip past the
    // opposite side, so they are put in order before drawing.
    const QRect rect = QRect(QPoint(b.left, b.top), QPoint(b.right, b.bottom)).normalized();
    if (shape.m_nShapeKind == kShapeEllipse)
        p.drawEllipse(rect);
    else if (shape.m_nShapeKind == kShapeRoundRectangle)
        p.drawRoundedRect(rect, shape.m_ptCornerX / 2.0, shape.m_ptCornerY / 2.0);
    else
        p.drawRect(rect);
}

} // namespace

// ---------------------------------------------------------------------------

CTopComponentCtrl::CTopComponentCtrl(CMapwrightView *canvas, CTopComponent *node, CTopStation *station,
                                     const QPixmap &picture)
    : QWidget(canvas->viewport()), m_canvas(canvas), m_node(node), m_station(station), m_picture(picture)
{
    // One of node and station is set and the other is null; placing, labels and moves test the
    // node first and then use the station without a check. The viewport is the parent, so window
    // positions are viewport pixels and the viewport deletes the window with itself.
    setFixedSize(kNodeWidth, kNodeHeight);
    // Without tracking, Qt sends moves only while a button is down, and the hover tip would not
    // appear.
    setMouseTracking(true);
}

void CTopComponentCtrl::SetSelected(bool selected)
{
    m_selected = selected;
    update();
}

void CTopComponentCtrl::SetPicture(const QPixmap &picture, const QString &file)
{
    m_picture = picture;
    m_pictureFile = file;
    update();
}

QString CTopComponentCtrl::TipText() const
{
    if (m_station)
        return StationTipText(*m_station);
    if (m_node && m_node->m_nKind == kNodeAccessPoint)
        return DeviceTipText(*m_node);
    return {};
}

void CTopComponentCtrl::paintEvent(QPaintEvent *)
{
    if (!m_canvas->IsActive())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
    if (m_selected) {
        p.setPen(QPen(kSelectionColor, 2));
        p.setBrush(Qt::NoBrush);
        // The 2-pixel pen is centred on its path, so a path 1 pixel inside the edge covers the
        // outermost two pixels. On the edge itself half the frame would be clipped.
        p.drawRect(QRectF(1, 1, width() - 2, height() - 2));
    }
}

void CTopComponentCtrl::mousePressEvent(QMouseEvent *event)
{
    if (!m_canvas->IsActive())
        return;
    m_canvas->PressNode(this, event->button(), event->modifiers());
    // A press only arms the drag. m_grab remembers where inside the window the pointer went down,
    // so the picture does not jump under the pointer when the move starts.
    if (event->button() == Qt::LeftButton && m_canvas->IsEditable()) {
        m_armed = true;
        m_grab = event->position().toPoint();
    }
}

void CTopComponentCtrl::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_canvas->IsActive())
        return;
    if (m_armed && (event->buttons() & Qt::LeftButton)) {
        // Set on the first move and not on the press, so a plain click ends without NodeMoved and
        // does not mark the topology modified.
        m_dragging = true;
        // The grab point stays inside the canvas's margins.
        const QPoint pointer = m_canvas->ToCanvas(mapTo(m_canvas->viewport(), event->position().toPoint()));
        // The pointer is clamped first and the grab offset taken off afterwards. With a grab of
        // (30, 20) and a clamped pointer at (200, 150) the window's corner lands at canvas (170,
        // 130).
        const QPoint topLeft = ClampDragPoint(pointer, m_canvas->Topology()->m_canvas) - m_grab;
        // Back from canvas to viewport: with offset 0 and a scroll of (50, 0), canvas (170, 130)
        // becomes (120, 130). Only the window moves here; the record follows on release.
        move(topLeft + QPoint(m_canvas->Offset(), m_canvas->Offset())
             - QPoint(m_canvas->horizontalScrollBar()->value(), m_canvas->verticalScrollBar()->value()));
        return;
    }
    m_canvas->ShowTip(this, m_canvas->ToCanvas(mapTo(m_canvas->viewport(), event->position().toPoint())));
}

void CTopComponentCtrl::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_canvas->IsActive() || !m_canvas->IsEditable())
        return;
    m_armed = false;
    if (!m_dragging)
        return;
    m_dragging = false;
    // NodeMoved reads the final place from the window itself, so it needs no position from the
    // event.
    m_canvas->NodeMoved(this);
}

void CTopComponentCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_canvas->IsActive() || event->button() != Qt::LeftButton)
        return;
    m_canvas->OpenNodeDialog(this);
}

void CTopComponentCtrl::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_canvas->IsActive())
        return;
    emit m_canvas->NodeMenuRequested(this, event->globalPos());
}

// ---------------------------------------------------------------------------

CMapwrightView::CMapwrightView(CTopView *topology, bool editable, std::function<bool()> isActive, QWidget *parent)
    : QAbstractScrollArea(parent),
      m_topology(topology),
      m_editable(editable),
      m_isActive(std::move(isActive)),
      m_rulerTop(new CTopologyRuler(Qt::Horizontal, this)),
      m_rulerLeft(new CTopologyRuler(Qt::Vertical, this)),
      m_corner(new QWidget(this))
{
    // The view keeps plain pointers to the topology and its nodes, stations and shapes and does
    // not own the topology, which therefore has to outlive it.
    viewport()->setMouseTracking(true);
    SetBackgroundPath(m_topology->m_image.m_strPath);
    CreateNodeWindows();
    // Comes last because it lays out the rulers and places the windows, both of which must exist
    // by then.
    UpdateScrollSizes();
}

int CMapwrightView::Offset() const
{
    return RulerOffset(m_topology->m_bShowRuler != 0);
}

QSize CMapwrightView::ScrollSize() const
{
    return CanvasScrollSize(m_topology->m_canvas, m_topology->m_bShowRuler != 0);
}

void CMapwrightView::UpdateScrollSizes()
{
    const QSize total = ScrollSize();
    const QSize page = viewport()->size();
    // A canvas 1000 wide in a viewport 800 wide gets the range 0 to 200, a page step of 800 and a
    // single step of 80. A canvas that fits gets the range 0 to 0.
    horizontalScrollBar()->setRange(0, qMax(0, total.width() - page.width()));
    verticalScrollBar()->setRange(0, qMax(0, total.height() - page.height()));
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setPageStep(page.height());
    // The floor of 1 keeps the arrows working in a viewport narrower than 10 pixels, where the
    // division gives 0.
    horizontalScrollBar()->setSingleStep(qMax(1, page.width() / 10));
    verticalScrollBar()->setSingleStep(qMax(1, page.height() / 10));
    // Called directly because scrollContentsBy runs only when a scroll value changes, and a new
    // size or offset can leave both values as they were.
    LayoutRulers();
    PlaceNodeWindows();
    viewport()->update();
}

bool CMapwrightView::SetBackgroundPath(const QString &path)
{
    // Only the loaded picture changes here. The path in the topology record is written by
    // SetBackground and ResetBackground.
    if (m_background.Load(path) != CBackgroundPicture::LoadResult::Loaded)
        return false;
    viewport()->update();
    return true;
}

QPoint CMapwrightView::ToCanvas(QPoint viewportPoint) const
{
    // The inverse of LogicalToClient. With a scroll of 100 and an offset of 20, viewport x 50 is
    // canvas x 130.
    return viewportPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value())
           - QPoint(Offset(), Offset());
}

void CMapwrightView::CreateNodeWindows()
{
    QHash<QString, QPixmap> pictures;
    QSet<const void *> shown;
    // Collects the records that already have a window, so the function can be called again after
    // nodes are copied in. Nodes and stations share the set, hence the untyped pointers.
    for (const CTopComponentCtrl *ctrl : std::as_const(m_nodes))
        shown.insert(ctrl->Node() ? static_cast<const void *>(ctrl->Node()) : ctrl->Station());
    for (const auto &node : m_topology->m_components) {
        if (!shown.contains(node.get())) {
            const QString path = NodePicturePath(node->m_nKind, node->m_nType, node->m_bActive != 0, node->m_strModelName);
            m_nodes << new CTopComponentCtrl(this, node.get(), nullptr, LoadNodePicture(path, pictures));
            // The constructor takes no file name, so the same picture is set once more just to
            // record its path for PictureFile.
            m_nodes.last()->SetPicture(m_nodes.last()->Picture(), path);
        }
        // Stations are looked at even when their node already has a window, so a station added to
        // a known node gets one too.
        for (const auto &station : node->m_stations) {
            // A station shared by two devices gets one window.
            if (shown.contains(station.get()))
                continue;
            shown.insert(station.get());
            m_nodes << new CTopComponentCtrl(this, nullptr, station.get(),
                                             LoadNodePicture(NodePicturePath(kNodeStation, 0, true, {}), pictures));
        }
    }
    // Child windows made after their parent is shown stay hidden until told otherwise; this call
    // positions the new ones and shows those in sight.
    PlaceNodeWindows();
}

void CMapwrightView::RemoveNode(CTopComponent *node)
{
    auto &nodes = m_topology->m_components;
    auto it = std::find_if(nodes.begin(), nodes.end(), [node](const auto &n) { return n.get() == node; });
    if (it == nodes.end())
        return;
    // The node is moved out and not destroyed yet, because the loop below still compares its
    // stations. It is freed when the function returns, after the windows pointing at it are gone.
    std::unique_ptr<CTopComponent> taken = std::move(*it);
    nodes.erase(it);
    // A station another node still lists keeps its window.
    QSet<const CTopStation *> kept;
    for (const auto &other : nodes) {
        for (const auto &station : other->m_stations)
            kept.insert(station.get());
    }
    // Runs backwards so that removing an entry does not shift the ones still to be visited.
    for (int i = m_nodes.size() - 1; i >= 0; --i) {
        CTopComponentCtrl *ctrl = m_nodes[i];
        // If A lists stations s1 and s2 and B lists s2, removing A deletes the windows of A and
        // s1, while s2 stays for B.
        const bool own = ctrl->Node() == node
                         || (ctrl->Station() && !kept.contains(ctrl->Station())
                             && std::any_of(taken->m_stations.begin(), taken->m_stations.end(),
                                            [ctrl](const auto &s) { return s.get() == ctrl->Station(); }));
        if (own) {
            m_nodes.removeAt(i);
            // Deleted at once, not through the event loop, so a pointer to this window kept by a
            // caller is invalid on return.
            delete ctrl;
        }
    }
    m_selectedNodes.removeAll(node);
    viewport()->update();
}

void CMapwrightView::SyncNodePictures(const CTopView *all)
{
    // The "All" topology is the source of the types and pictures, so its own view has nothing to
    // take over.
    if (!all || all == m_topology)
        return;
    QHash<QString, const CTopComponent *> byMac;
    for (const auto &node : all->m_components) {
        // When two nodes carry the same MAC address the first one listed counts.
        if (!byMac.contains(node->m_strMac))
            byMac.insert(node->m_strMac, node.get());
    }
    QHash<QString, QPixmap> pictures;
    for (CTopComponentCtrl *ctrl : std::as_const(m_nodes)) {
        CTopComponent *node = ctrl->Node();
        if (!node)
            continue;
        const CTopComponent *known = byMac.value(node->m_strMac);
        // The type is written into this topology's record, without marking it modified. A node not
        // found keeps its recorded type and only its picture changes.
        if (known)
            node->m_nType = known->m_nType;
        const QString path = known ? NodePicturePath(known->m_nKind, known->m_nType, known->m_bActive != 0,
                                                     known->m_strModelName)
                                   : AppPaths::ProgramFile(QStringLiteral("images/") + ErrorPictureName());
        ctrl->SetPicture(LoadNodePicture(path, pictures), path);
    }
}

bool CMapwrightView::HasStations() const
{
    return std::any_of(m_nodes.begin(), m_nodes.end(), [](const CTopComponentCtrl *c) { return c->Station(); });
}

bool CMapwrightView::SetBackground(int fit, const QString &path)
{
    // The size check needs the new picture's size, so the picture is loaded first and this copy
    // puts the old one back when the size is refused.
    const CBackgroundPicture previous = m_background;
    SetBackgroundPath(path);
    CTopCanvas &canvas = m_topology->m_canvas;
    const QSize picture = m_background.Size();
    // Only fit 0 enlarges the canvas. A canvas of 1000 x 600 with a picture of 800 x 900 becomes
    // 1000 x 900, each side taken on its own.
    const bool grows = fit == 0 && !m_background.IsEmpty();
    if (grows && !IsCanvasSizeAllowed(std::max(canvas.m_nWidth, picture.width()),
                                      std::max(canvas.m_nHeight, picture.height()))) {
        m_background = previous;
        viewport()->update();
        return false;
    }
    // The record is touched only past the size check, so a refused picture leaves path, fit and
    // canvas as they were.
    m_topology->m_image.m_strPath = path;
    m_topology->m_image.m_nFit = fit;
    if (grows) {
        canvas.m_nWidth = std::max(canvas.m_nWidth, picture.width());
        canvas.m_nHeight = std::max(canvas.m_nHeight, picture.height());
    }
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    UpdateScrollSizes();
    return true;
}

void CMapwrightView::ResetBackground()
{
    const QString logo = DefaultTopologyPicture();
    SetBackgroundPath(logo);
    m_topology->m_image.m_strPath = logo;
    m_topology->m_image.m_nFit = 0;
    // Here the canvas can shrink, down to the layout's size.
    const QSize picture = m_background.Size();
    // With a layout of 900 x 500 and a logo of 600 x 700 the canvas becomes 900 x 700, so nodes
    // placed by the layout stay on it.
    SetCanvasSize(std::max(m_sizeLayout.width(), picture.width()), std::max(m_sizeLayout.height(), picture.height()));
}

bool CMapwrightView::SetCanvasSize(int width, int height)
{
    // Only the size itself is tested. The lower limit given by LayoutSize is not applied here, so
    // a caller that needs it must compare first.
    if (!IsCanvasSizeAllowed(width, height))
        return false;
    m_topology->m_canvas.m_nWidth = width;
    m_topology->m_canvas.m_nHeight = height;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    UpdateScrollSizes();
    return true;
}

void CMapwrightView::ShowRulers(bool show)
{
    m_topology->m_bShowRuler = show ? 1 : 0;
    // The rulers change the offset, which moves every window and alters the scroll size, so a
    // repaint alone would not do as it does for the grid.
    UpdateScrollSizes();
}

void CMapwrightView::ShowGrid(bool show)
{
    m_topology->m_bShowGrid = show ? 1 : 0;
    viewport()->update();
}

void CMapwrightView::ShowLines(bool show)
{
    m_showLines = show;
    // PaintShapeMarks draws grips for the selection without looking at m_showLines, so grips would
    // otherwise float over hidden shapes.
    if (!show)
        SelectShape(nullptr, false);
    viewport()->update();
}

void CMapwrightView::ShowStations(bool show)
{
    m_showStations = show;
    if (m_topology->m_components.empty())
        return;
    PlaceNodeWindows();
    // The dotted station links go with the stations.
    for (const auto &shape : m_topology->m_shapes) {
        // The outline flag belongs to the shape record, so hiding the links changes the topology's
        // data and not just this view's state.
        if (shape->m_bDotted)
            shape->m_bOutline = show ? 1 : 0;
    }
    viewport()->update();
}

void CMapwrightView::PlaceNodeWindows()
{
    const QPoint shift = QPoint(Offset(), Offset()) - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // Only the windows in sight are shown: Qt's painting of a window looks
    // at all its shown siblings, which with thousands of nodes would make
    // every paint slow.
    const QRect sight = viewport()->rect();
    for (CTopComponentCtrl *ctrl : m_nodes) {
        // Positions are worked out afresh from the records and not by shifting windows, so
        // repeated scrolling cannot build up an error.
        const QPoint at = ctrl->Node() ? QPoint(ctrl->Node()->m_nX, ctrl->Node()->m_nY)
                                       : QPoint(ctrl->Station()->m_nX, ctrl->Station()->m_nY);
        ctrl->move(at + shift);
        const bool shown = (!ctrl->Station() || m_showStations) && sight.intersects(ctrl->geometry());
        // True when the window's state differs from the wanted one. isHidden is asked and not
        // isVisible, because isVisible is also false while the view itself is not on screen yet.
        if (ctrl->isHidden() == shown)
            ctrl->setVisible(shown);
    }
}

void CMapwrightView::LayoutRulers()
{
    const bool show = m_topology->m_bShowRuler != 0;
    m_rulerTop->setVisible(show);
    m_rulerLeft->setVisible(show);
    m_corner->setVisible(show);
    // The viewport keeps its full area and the rulers lie over its edges. That is why canvas
    // content is pushed in by Offset.
    setViewportMargins(0, 0, 0, 0);
    if (!show)
        return;
    // The rulers are children of the view, as the viewport is, so its geometry is in the
    // coordinates they need.
    const QRect area = viewport()->geometry();
    m_rulerTop->setGeometry(area.left() + kRulerThickness, area.top(), area.width() - kRulerThickness, kRulerThickness);
    m_rulerLeft->setGeometry(area.left(), area.top() + kRulerThickness, kRulerThickness, area.height() - kRulerThickness);
    m_corner->setGeometry(area.left(), area.top(), kRulerThickness, kRulerThickness);
    m_rulerTop->SetExtent(m_topology->m_canvas.m_nWidth, horizontalScrollBar()->value());
    m_rulerLeft->SetExtent(m_topology->m_canvas.m_nHeight, verticalScrollBar()->value());
    // Rulers and viewport are siblings, so raising them keeps node windows scrolled to the edge
    // underneath.
    m_rulerTop->raise();
    m_rulerLeft->raise();
    m_corner->raise();
}

// Paints from the scroll and size it is given and does not read the scroll bars, which lets Print
// ask for the whole canvas at once.
void CMapwrightView::PaintCanvas(QPainter &p, QPoint scroll, QSize clientSize)
{
    const int offset = Offset();
    const CTopCanvas &canvas = m_topology->m_canvas;
    const QSize total = ScrollSize();
    p.translate(-scroll);
    // Background, and the hatch outside the scroll size.
    const QRect client(0, 0, qMax(clientSize.width() + scroll.x(), total.width()),
                       qMax(clientSize.height() + scroll.y(), total.height()));
    p.fillRect(client, Qt::white);
    // A pattern brush leaves the gaps between its lines unpainted, so the white fill has to come
    // first.
    p.fillRect(client, QBrush(kHatchColor, Qt::DiagCrossPattern));
    p.fillRect(QRect(QPoint(0, 0), total), Qt::white);
    const QRect area(offset, offset, canvas.m_nWidth, canvas.m_nHeight);
    m_background.Render(p, area);
    if (m_topology->m_bShowGrid)
        PaintCanvasGrid(p, area, QRect(scroll, clientSize), kGridColor);
    // Only what meets the visible part is painted.
    const QRect visible(scroll, clientSize);
    p.save();
    p.translate(offset, offset);
    // The extra 8 pixels on each side catch strokes that reach past a shape's bounds.
    const QRect visibleInCanvas = visible.translated(-offset, -offset).adjusted(-8, -8, 8, 8);
    for (const auto &shape : m_topology->m_shapes) {
        if (!m_showLines)
            break;
        const ShapeBounds &b = shape->m_rcBounds;
        // The added pixel keeps thin shapes: bounds with left 5 and right 4 make a rectangle 0
        // wide, which would meet nothing and never be drawn.
        if (QRect(QPoint(b.left, b.top), QPoint(b.right, b.bottom)).normalized().adjusted(0, 0, 1, 1).intersects(visibleInCanvas)) {
            // Drawing a dotted shape gives its pen the dotted style, which
            // the file keeps when it is next saved.
            TakeDottedPen(*shape);
            PaintShape(p, *shape);
        }
    }
    // Drops the shift by the offset along with the shapes' pens and brushes, so the code below
    // adds the offset itself.
    p.restore();
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(offset + canvas.m_nWidth, 0, offset + canvas.m_nWidth, offset + canvas.m_nHeight);
    p.drawLine(offset + canvas.m_nWidth, offset + canvas.m_nHeight, 0, offset + canvas.m_nHeight);
    // Labels: each node's address under its picture, the host's every
    // address one per 15-pixel line when the workstation's are known.
    p.setPen(Qt::black);
    for (const CTopComponentCtrl *ctrl : m_nodes) {
        if (ctrl->Station() && !m_showStations)
            continue;
        QStringList lines{ctrl->Node() ? ctrl->Node()->m_strIp : ctrl->Station()->m_strName};
        if (ctrl->Node() && ctrl->Node()->m_nKind == kNodeHost && !m_hostAddresses.isEmpty())
            lines = m_hostAddresses;
        const QPoint at = ctrl->Node() ? QPoint(ctrl->Node()->m_nX, ctrl->Node()->m_nY)
                                       : QPoint(ctrl->Station()->m_nX, ctrl->Station()->m_nY);
        for (int j = 0; j < lines.size(); ++j) {
            // The box is 20 pixels wider than the picture on each side for long text. With offset
            // 0, a node at (200, 100) has its first line at x 180, y 175 and its second at y 190.
            const QRect box(at.x() + offset - 20, at.y() + offset + kNodeHeight + 15 * j, kNodeWidth + 40, 14);
            if (box.intersects(visible))
                p.drawText(box, Qt::AlignCenter, lines[j]);
        }
    }
}

bool CMapwrightView::Print(QPagedPaintDevice *printer)
{
    const QSize total = ScrollSize();
    return PrintCanvas(printer, total, [&](QPainter &p) {
        PaintCanvas(p, QPoint(0, 0), total);
        // The node windows are drawn where they stand on the canvas.
        for (CTopComponentCtrl *ctrl : m_nodes) {
            // Window positions already contain the offset but have the scroll taken off. Adding it
            // back matches the canvas painted at scroll (0, 0).
            const QPoint at = ctrl->pos() + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
            // Without DrawWindowBackground the left-out parts of a picture stay transparent and
            // the canvas shows through on paper.
            ctrl->render(&p, at, QRegion(), QWidget::DrawChildren);
        }
    });
}

void CMapwrightView::paintEvent(QPaintEvent *)
{
    if (!IsActive())
        return;
    // Starts a new count for InvalidateShape, which may ask for single areas again.
    m_invalidatedAreas = 0;
    QPainter p(viewport());
    PaintCanvas(p, QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewport()->size());
    PaintShapeMarks(p);
}

// The grips of the selected shapes (inverted 7 x 7 squares) and the net.
// Only on the screen: a printed page shows neither.
void CMapwrightView::PaintShapeMarks(QPainter &p)
{
    // PaintCanvas leaves the painter shifted by the scroll position, while grips and net are given
    // in viewport points.
    p.resetTransform();
    p.save();
    // This mode inverts the pixels below and ignores the brush colour, so grips show on any
    // background. Two grips on the same spot cancel each other.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const CDrawRect *shape : m_selection) {
        for (int grip = 1; grip <= ShapeGripCount(*shape); ++grip) {
            const QPoint at = LogicalToClient(ShapeGripPoint(*shape, grip));
            // Centred on the point: a grip at (50, 50) covers 47 to 53 both ways.
            p.fillRect(QRect(at - QPoint(3, 3), QSize(7, 7)), Qt::black);
        }
    }
    p.restore();
    if (!m_netRect.isEmpty()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // A 1-pixel outline reaches one pixel past the rectangle's right and bottom, so it is
        // shrunk to stay inside the net.
        p.drawRect(m_netRect.adjusted(0, 0, -1, -1));
    }
}

QPoint CMapwrightView::LogicalToClient(QPoint logical) const
{
    return logical - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()) + QPoint(Offset(), Offset());
}

CDrawRect *CMapwrightView::ShapeAt(QPoint logical) const
{
    const auto &shapes = m_topology->m_shapes;
    // Shapes are painted in list order, so searching from the end finds the topmost first.
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        if (ShapeOverlaps(**it, QRect(logical, QSize(1, 1))))
            return it->get();
    }
    return nullptr;
}

void CMapwrightView::SelectShape(CDrawRect *shape, bool add)
{
    if (!add) {
        // Shapes losing their selection must be repainted to erase their grips, and their areas
        // are known only while they are still in the list.
        for (const CDrawRect *selected : std::as_const(m_selection))
            InvalidateShape(selected);
        m_selection.clear();
    }
    if (shape && !m_selection.contains(shape)) {
        m_selection << shape;
        InvalidateShape(shape);
    }
}

void CMapwrightView::DeselectShape(CDrawRect *shape)
{
    if (!m_selection.contains(shape))
        return;
    InvalidateShape(shape);
    m_selection.removeAll(shape);
}

void CMapwrightView::SelectShapesIn(const QRect &client, bool add)
{
    // Nothing is zoomed, so moving the corner is enough and the size carries over.
    const QRect logical(ClientToLogical(client.topLeft()), client.size());
    if (!add)
        SelectShape(nullptr, false);
    for (const auto &shape : m_topology->m_shapes) {
        if (ShapeOverlaps(*shape, logical))
            SelectShape(shape.get(), true);
    }
}

void CMapwrightView::DuplicateSelection()
{
    for (const CDrawRect *shape : std::as_const(m_selection))
        m_topology->m_shapes.push_back(std::make_unique<CDrawRect>(*shape));
    MarkModified();
}

CDrawRect *CMapwrightView::AddShape(std::unique_ptr<CDrawRect> shape)
{
    CDrawRect *added = shape.get();
    m_topology->m_shapes.push_back(std::move(shape));
    InvalidateShape(added);
    return added;
}

void CMapwrightView::RemoveShape(CDrawRect *shape)
{
    // Has to come before the erase, which deletes the shape and with it the bounds to repaint.
    InvalidateShape(shape);
    m_selection.removeAll(shape);
    auto &shapes = m_topology->m_shapes;
    shapes.erase(std::remove_if(shapes.begin(), shapes.end(), [shape](const auto &s) { return s.get() == shape; }),
                 shapes.end());
}

void CMapwrightView::SetShapeBounds(CDrawRect *shape, const ShapeBounds &bounds)
{
    if (shape->m_rcBounds == bounds)
        return;
    // Invalidated twice: the first call clears the old place, the second draws the new one.
    InvalidateShape(shape);
    shape->m_rcBounds = bounds;
    InvalidateShape(shape);
    MarkModified();
}

void CMapwrightView::DragShape(CDrawRect *shape, int grip, QPoint logical)
{
    // The grip is dragged on a copy, because SetShapeBounds compares old with new bounds. Changed
    // in place they would be equal, with no repaint and no modified mark.
    CDrawRect dragged = *shape;
    DragShapeGrip(dragged, grip, logical);
    // SetShapeBounds handles bounds only, so a drag that changes just the corner rounding is
    // stored and announced here.
    if (dragged.m_ptCornerX != shape->m_ptCornerX || dragged.m_ptCornerY != shape->m_ptCornerY) {
        shape->m_ptCornerX = dragged.m_ptCornerX;
        shape->m_ptCornerY = dragged.m_ptCornerY;
        InvalidateShape(shape);
        MarkModified();
    }
    SetShapeBounds(shape, dragged.m_rcBounds);
}

bool CMapwrightView::EditShapeProperties(CDrawRect *shape)
{
    // The sheet receives only the weight, so cancelling leaves the shape untouched.
    CShapePropertiesDlg sheet(ShapeWeight(*shape), 0, this);
    if (ModalSeam::Exec(&sheet) != QDialog::Accepted)
        return false;
    ApplyShapeWeight(*shape, sheet.Weight());
    InvalidateShape(shape);
    MarkModified();
    return true;
}

void CMapwrightView::InvalidateShape(const CDrawRect *shape)
{
    // Past a few dozen areas before the next paint (a large selection
    // moved), the whole viewport is cheaper than a region of many parts.
    constexpr int kMostAreas = 64;
    if (m_invalidatedAreas > kMostAreas)
        return;
    // The first 64 calls each add an area, the 65th updates the whole viewport, and later ones
    // return at once until paintEvent resets the count.
    if (++m_invalidatedAreas > kMostAreas) {
        viewport()->update();
        return;
    }
    const ShapeBounds &b = shape->m_rcBounds;
    QRect area = QRect(LogicalToClient(QPoint(b.left, b.top)), LogicalToClient(QPoint(b.right, b.bottom))).normalized();
    // Room for the pen, the grips and a dotted outline.
    const int pen = qMax(shape->m_penInfo.widthX, shape->m_penInfo.widthY);
    // Grips reach 3 pixels past a corner and the stroke past the bounds. A pen of 2 widens the
    // area by 6 on the left and 7 on the other sides.
    area.adjust(-4 - pen, -5 - pen, 5 + pen, 5 + pen);
    viewport()->update(area);
}

void CMapwrightView::SetNetRect(const QRect &client)
{
    if (client == m_netRect)
        return;
    // The net's old place is updated before the new one is stored, or its last outline would stay
    // on the screen.
    viewport()->update(m_netRect.adjusted(-1, -1, 1, 1));
    m_netRect = client;
    viewport()->update(m_netRect.adjusted(-1, -1, 1, 1));
}

void CMapwrightView::MarkModified()
{
    m_modified = true;
    // Sent on each change, even when the topology is already marked modified.
    emit Modified();
}

void CMapwrightView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollSizes();
}

void CMapwrightView::scrollContentsBy(int, int)
{
    // The scroll distances are not needed, because rulers and windows are placed from the current
    // scroll values.
    LayoutRulers();
    PlaceNodeWindows();
    viewport()->update();
}

void CMapwrightView::mousePressEvent(QMouseEvent *event)
{
    if (!IsActive())
        return;
    // Any button on the empty canvas clears the node selection, but only the left one goes on to a
    // tool.
    if (!(event->modifiers() & Qt::ShiftModifier))
        ClearNodeSelection();
    if (event->button() != Qt::LeftButton)
        return;
    // Qt grabs the mouse for the viewport until the release.
    m_capture = true;
    // The tool number is global, so a tool picked once serves whichever view is pressed next. A
    // number without a tool does nothing.
    if (CShapeTool *tool = FindShapeTool(g_nShapeTool))
        tool->OnLButtonDown(this, event->modifiers(), event->position().toPoint());
}

void CMapwrightView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!IsActive() || event->button() != Qt::LeftButton)
        return;
    // The tool sees the release while the press still holds the mouse, so
    // that a net selects and a move repaints.
    if (CShapeTool *tool = FindShapeTool(g_nShapeTool))
        tool->OnLButtonUp(this, event->modifiers(), event->position().toPoint());
    m_capture = false;
    SetNetRect(QRect());
    // Each release returns to the selection tool, so a drawing tool lasts for one press and
    // release.
    g_nShapeTool = kToolSelect;
}

void CMapwrightView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!IsActive() || event->button() != Qt::LeftButton)
        return;
    if (CShapeTool *tool = FindShapeTool(g_nShapeTool))
        tool->OnLButtonDblClk(this, event->modifiers(), event->position().toPoint());
}

void CMapwrightView::mouseMoveEvent(QMouseEvent *event)
{
    if (!IsActive())
        return;
    if (CShapeTool *tool = FindShapeTool(g_nShapeTool))
        tool->OnMouseMove(this, event->modifiers(), event->position().toPoint());
    const QPoint at = ToCanvas(event->position().toPoint());
    m_rulerTop->MoveMark(at.x() + horizontalScrollBar()->value());
    m_rulerLeft->MoveMark(at.y() + verticalScrollBar()->value());
}

void CMapwrightView::ClearNodeSelection()
{
    for (CTopComponentCtrl *ctrl : m_nodes)
        ctrl->SetSelected(false);
    m_selectedNodes.clear();
    viewport()->update();
}

void CMapwrightView::PressNode(CTopComponentCtrl *ctrl, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    CTopComponent *node = ctrl->Node();
    if (modifiers & Qt::ShiftModifier) {
        ctrl->SetSelected(!ctrl->IsSelected());
        // A station window can wear the selection frame, but only nodes enter m_selectedNodes.
        if (node) {
            if (ctrl->IsSelected())
                m_selectedNodes << node;
            else
                m_selectedNodes.removeAll(node);
        }
        return;
    }
    if (button == Qt::RightButton && ctrl->IsSelected())
        return;   // a right click keeps a multiple selection
    ClearNodeSelection();
    ctrl->SetSelected(true);
    if (node)
        m_selectedNodes << node;
}

void CMapwrightView::NodeMoved(CTopComponentCtrl *ctrl)
{
    // Undoes the shift of PlaceNodeWindows: a window at (120, 130) with offset 0 and a scroll of
    // (50, 0) is stored as (170, 130).
    const QPoint at = ctrl->pos() - QPoint(Offset(), Offset())
                      + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (CTopComponent *node = ctrl->Node()) {
        node->m_nX = at.x();
        node->m_nY = at.y();
        MarkModified();
    } else if (CTopStation *station = ctrl->Station()) {
        // A station window keeps its new place; no record changes.
        Q_UNUSED(station);
    }
    viewport()->update();
}

void CMapwrightView::ShowTip(CTopComponentCtrl *ctrl, QPoint pointer)
{
    m_lastTip = ctrl->TipText();
    if (m_lastTip.isEmpty())
        return;
    // The anchor is worked out in canvas pixels, as the pointer is given, and turned back to
    // viewport and then screen points afterwards.
    const QRect rect(ctrl->pos() - QPoint(Offset(), Offset())
                         + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                     ctrl->size());
    const QPoint anchor = TipAnchor(rect, pointer) + QPoint(Offset(), Offset())
                          - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QToolTip::showText(viewport()->mapToGlobal(anchor), m_lastTip, viewport());
}

void CMapwrightView::OpenNodeDialog(CTopComponentCtrl *ctrl)
{
    // The host opens no dialog. Routers do, although they show no hover tip.
    if (CTopStation *station = ctrl->Station()) {
        CStationInfoDlg dialog(*station, this);
        ModalSeam::Exec(&dialog);
    } else if (CTopComponent *node = ctrl->Node(); node && node->m_nKind != kNodeHost) {
        CDeviceInfoDlg dialog(*node, this);
        ModalSeam::Exec(&dialog);
    }
}
