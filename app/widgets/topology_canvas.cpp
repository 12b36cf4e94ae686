/*
 * Draws what surrounds a topology canvas and prepares its pictures. A ruler keeps its length,
 * scroll and mark in canvas pixels; SetExtent and MoveMark store them and ask for a repaint, and
 * paintEvent takes the scroll off to get widget positions. A background picture is decoded once by
 * Load and stretched anew by each Render. ReadKeyedPicture picks a source picture, has
 * LeaveOutMagenta turn its background transparent at full size and scales the result after that.
 * The grid and print functions keep no state and work on what they are handed.
 */
#include "app/widgets/topology_canvas.h"

#include "app/widgets/canvas_geometry.h"

#include <QFile>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

const QRgb kTopoCanvasMagenta = qRgb(255, 0, 255);
// JPEG moves colours a little: what is this near magenta is left out.
constexpr int kTopoCanvasMagentaTolerance = 60;
// How far from the left-out background a pixel may be part picture, part
// magenta (JPEG and the picture's own smoothing blend the two there).
constexpr int kTopoCanvasEdgeReach = 3;
// How far before its tick a ruler's number reaches (its box of 40 pixels,
// 2 pixels off the tick).
constexpr int kTopoCanvasRulerNumberReach = 42;

// Adds up how far the three channels lie from pure magenta. (240, 20, 235) gives 15 + 20 + 20 = 55
// and counts as background; (235, 20, 235) gives 60 and does not.
bool IsTopoCanvasMagenta(QRgb c)
{
    return std::abs(qRed(c) - qRed(kTopoCanvasMagenta)) + qGreen(c) + std::abs(qBlue(c) - qBlue(kTopoCanvasMagenta))
           < kTopoCanvasMagentaTolerance;
}

// An edge pixel, premultiplied, without its magenta part: what red and blue
// have beyond green is magenta.
QRgb WithoutTopoCanvasMagentaPart(QRgb c)
{
    // For (200, 50, 180) the magenta part is 180 - 50 = 130, so alpha becomes 125 and the colour
    // (70, 50, 50). A pixel whose green is not below both red and blue has no such part and stays
    // opaque.
    const int magenta = std::clamp(std::min(qRed(c), qBlue(c)) - qGreen(c), 0, 255);
    const int alpha = 255 - magenta;
    const auto part = [alpha](int value) { return std::clamp(value, 0, alpha); };
    return qRgba(part(qRed(c) - magenta), part(qGreen(c)), part(qBlue(c) - magenta), alpha);
}

} // namespace

// ---------------------------------------------------------------------------

CTopologyRuler::CTopologyRuler(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), m_orientation(orientation)
{
}

void CTopologyRuler::SetExtent(int length, int scroll)
{
    m_length = length;
    m_scroll = scroll;
    update();
}

// The position is in canvas pixels, both ends of the extent included. The mark starts at -1,
// meaning none; once set it can move but not go away.
void CTopologyRuler::MoveMark(int position)
{
    if (position < 0 || position > m_length)
        return;   // beyond the extent the mark stays
    m_mark = position;
    update();
}

void CTopologyRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    const bool horizontal = m_orientation == Qt::Horizontal;
    // Only the ticks in view, and those whose number reaches into it (a
    // number stands before its tick).
    const int along = horizontal ? width() : height();
    const int from = m_scroll;
    // With no scroll and a width of 300, the number of a tick at 300 fills 260 to 297, so that
    // tick is asked for although its line falls outside.
    const int to = m_scroll + along + kTopoCanvasRulerNumberReach;
    for (const RulerTick &tick : RulerTicks(m_length, from, to)) {
        const int at = tick.position - m_scroll;
        if (horizontal) {
            p.drawLine(at, tick.depth, at, kRulerThickness);
            if (tick.number)
                p.drawText(QRect(at - 40, 0, 38, kRulerThickness), Qt::AlignRight | Qt::AlignVCenter, QString::number(tick.number));
        } else {
            p.drawLine(tick.depth, at, kRulerThickness, at);
            if (tick.number) {
                // Read from below, as the ruler runs.
                p.save();
                // After the turn the text's own x axis points up the screen, so its box runs from
                // 2 pixels above the tick to 42 above it.
                p.translate(0, at - 2);
                p.rotate(-90);
                p.drawText(QRect(0, 0, 40, kRulerThickness), Qt::AlignLeft | Qt::AlignVCenter, QString::number(tick.number));
                p.restore();
            }
        }
    }
    if (m_mark >= 0) {
        // XOR with white inverts what lies beneath, so the mark shows on the background and on the
        // black ticks alike. It has to come after them.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(Qt::white);
        const int at = m_mark - m_scroll;
        if (horizontal)
            p.drawLine(at, 0, at, kRulerThickness);
        else
            p.drawLine(0, at, kRulerThickness, at);
    }
}

// ---------------------------------------------------------------------------

CBackgroundPicture::LoadResult CBackgroundPicture::Load(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return LoadResult::NotOpened;
    QImageReader reader(&file);
    const QImage image = reader.read();
    if (image.isNull())
        return LoadResult::NotDecoded;
    // Picture and path change together and only after decoding has succeeded, so Path() names the
    // file that Image() came from.
    m_image = image;
    m_path = path;
    return LoadResult::Loaded;
}

void CBackgroundPicture::Clear()
{
    m_image = QImage();
    m_path.clear();
}

void CBackgroundPicture::Render(QPainter &p, const QRect &rect) const
{
    if (m_image.isNull() || rect.isEmpty())
        return;
    const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect, m_image);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

// ---------------------------------------------------------------------------

QImage LeaveOutMagenta(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width(), height = image.height();
    // The whole picture is classified before any pixel is written, since the edge test also looks
    // at neighbours to the right and below.
    QList<bool> background(qsizetype(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            background[qsizetype(y) * width + x] = IsTopoCanvasMagenta(image.pixel(x, y));
    }
    // Looks at the 7 by 7 pixels around the point, cut off at the picture's borders: at x = 1 it
    // covers columns 0 to 4.
    const auto nearBackground = [&](int x, int y) {
        for (int v = std::max(0, y - kTopoCanvasEdgeReach); v <= std::min(height - 1, y + kTopoCanvasEdgeReach); ++v) {
            for (int u = std::max(0, x - kTopoCanvasEdgeReach); u <= std::min(width - 1, x + kTopoCanvasEdgeReach); ++u) {
                if (background[qsizetype(v) * width + u])
                    return true;
            }
        }
        return false;
    };
    QImage keyed(image.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb c = image.pixel(x, y);
            if (background[qsizetype(y) * width + x])
                line[x] = qRgba(0, 0, 0, 0);
            else if (nearBackground(x, y))
                line[x] = WithoutTopoCanvasMagentaPart(c);
            else
                line[x] = qPremultiply(c | 0xFF000000u);
        }
    }
    return keyed;
}

QPixmap ReadKeyedPicture(const QString &path, QSize size, const QString &fallbackPath)
{
    QImage image = QImageReader(path).read();
    if (image.isNull())
        image = QImageReader(fallbackPath).read();
    if (image.isNull()) {
        image = QImage(size, QImage::Format_ARGB32);
        image.fill(Qt::gray);
    }
    // The magenta goes before the picture is scaled, and the scaling blends
    // with transparency: smooth edges without a pink seam.
    return QPixmap::fromImage(LeaveOutMagenta(image).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// ---------------------------------------------------------------------------

void PaintCanvasGrid(QPainter &p, const QRect &area, const QRect &visible, const QColor &color)
{
    p.save();
    p.setPen(QPen(color, 1, Qt::DotLine));
    // Only the lines in view, so a paint costs the same on any canvas.
    for (int x : GridLines(area.left(), area.width(), visible.left(), visible.left() + visible.width()))
        p.drawLine(x, area.top(), x, area.top() + area.height());
    for (int y : GridLines(area.top(), area.height(), visible.top(), visible.top() + visible.height()))
        p.drawLine(area.left(), y, area.left() + area.width(), y);
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area.adjusted(0, 0, -1, -1));
    p.restore();
}

bool PrintCanvas(QPagedPaintDevice *printer, QSize total, const std::function<void(QPainter &)> &paint)
{
    QPainter p;
    if (!p.begin(printer))
        return false;
    const QRect page = p.viewport();
    // The tighter side decides: a canvas of 1200 x 400 on a page of 600 x 800 gives 0.5 and 2.0,
    // so 0.5 is used. An empty side counts as 1 pixel, which avoids a division by zero.
    const double scale = qMin(1.0, qMin(double(page.width()) / qMax(1, total.width()),
                                        double(page.height()) / qMax(1, total.height())));
    p.scale(scale, scale);
    paint(p);
    return p.end();
}
