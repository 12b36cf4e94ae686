/*
 * Renders a painting function into an icon at several pixel sizes and supplies the shapes such
 * functions are put together from. DrawnIcon sets up a scaled painter for each size and runs the
 * same function on it, so the shapes work in grid units and need not know the pixel size. The
 * shape functions set the pen and brush they need and do not restore them, so a caller must set
 * its own again before drawing further.
 */
#include "app/widgets/drawn_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace {

// Every picture is drawn on this grid and scaled to the size asked.
constexpr qreal kIconGridSide = 32.0;
const int kIconRenderSizes[] = {16, 24, 32, 48};
// The glass of a magnifier.
const QColor kIconLensColor(0xf2, 0xf5, 0xf9);

} // namespace

QIcon DrawnIcon(const IconPainter &paint)
{
    QIcon icon;
    for (const int size : kIconRenderSizes) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined content, so it is cleared before anything is drawn.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // At size 16 the factor is 0.5, so a pen 2.0 wide comes out one pixel wide.
        p.scale(size / kIconGridSide, size / kIconGridSide);
        paint(p);
        // Painting has to end before the pixmap is handed over, because a pixmap being painted on
        // must not be copied.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPen IconOutline(const QColor &color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawIconWaves(QPainter &p, QPointF centre, int count, const QColor &color)
{
    p.setPen(IconOutline(color, 1.8));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= count; ++i) {
        const qreal r = 4.0 * i;
        // Angles count in sixteenths of a degree, anticlockwise from three o'clock: each arc spans
        // 45 to 135 degrees, the top quarter of its circle.
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
}

void DrawIconMagnifier(QPainter &p, QPointF centre, qreal radius, const QColor &color)
{
    p.setPen(IconOutline(color, 2.5));
    p.setBrush(kIconLensColor);
    p.drawEllipse(centre, radius, radius);
    // Puts the handle's start just outside the lens: for radius 8, d is 5.76 and the start lies
    // about 8.15 from the centre.
    const qreal d = radius * 0.72;
    p.drawLine(centre + QPointF(d, d), centre + QPointF(d + 7, d + 7));
}

void DrawIconSheet(QPainter &p, QRectF r, const QColor &color)
{
    QPainterPath path;
    path.moveTo(r.topLeft());
    // The cut takes 6 units off both sides, so the rectangle must be larger than that.
    path.lineTo(r.right() - 6, r.top());
    path.lineTo(r.right(), r.top() + 6);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(IconOutline(color, 1.6));
    p.setBrush(Qt::white);
    p.drawPath(path);
}

void DrawIconGear(QPainter &p, QPointF c, qreal r, const QColor &color)
{
    QPainterPath path;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        // Sixteen points half a tooth apart; even ones are tips at `r`, odd ones valleys, at 7.2
        // for a radius of 10.
        const qreal angle = M_PI * i / teeth;
        const qreal radius = (i % 2 == 0) ? r : r * 0.72;
        const QPointF pt(c.x() + radius * qCos(angle), c.y() + radius * qSin(angle));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    p.setPen(IconOutline(color.darker(130), 1.2));
    p.setBrush(color);
    p.drawPath(path);
    // The pen stays, so the hub gets the same dark outline; it comes last because it covers the
    // body.
    p.setBrush(Qt::white);
    p.drawEllipse(c, r * 0.3, r * 0.3);
}

void DrawIconArrow(QPainter &p, QPointF from, QPointF to, const QColor &color)
{
    p.setPen(IconOutline(color, 2.6));
    p.drawLine(from, to);
    // Runs from head to tail, so its angle is the way the barbs point. QLineF measures angles with
    // y upwards while the painter's y grows downwards, hence the minus before the sine. An arrow
    // to the right gives 180 degrees and barbs ending about 5 units back and 3.4 above and below.
    const QLineF line(to, from);
    const qreal angle = qDegreesToRadians(line.angle());
    const qreal head = 6;
    const QPointF a = to + QPointF(head * qCos(angle + 0.6), -head * qSin(angle + 0.6));
    const QPointF b = to + QPointF(head * qCos(angle - 0.6), -head * qSin(angle - 0.6));
    p.drawLine(to, a);
    p.drawLine(to, b);
}
