/*
 * Paints the navigation pictures in code. PageIconImage has Draw paint each id twice: a rounded
 * tile in TileColor's hue, then the white strokes of Sign, which shares a few shapes through
 * Waves, Person and Lines. Coordinates lie in a 32 by 32 square that Draw's pixel ratio maps to
 * real pixels, so one set of numbers serves both sizes. Nothing is cached; each call paints anew.
 */
#include "plugins/shell/page_icons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>

namespace {

// The tile colour of a sign: one hue per kind of page.
QColor TileColor(PageIcon id)
{
    // There is no default label, so a compiler that checks enum switches can report a new id left
    // out here. Ids that break out get the grey below.
    switch (id) {
    case PageIcon::Information: case PageIcon::DeviceInfo: return QColor(40, 120, 200);
    case PageIcon::Wireless: case PageIcon::MultiSsid: case PageIcon::Wds: return QColor(30, 150, 120);
    case PageIcon::Lan: case PageIcon::Dhcp: case PageIcon::Grouping: return QColor(90, 110, 190);
    case PageIcon::Performance: case PageIcon::Stats: return QColor(220, 130, 30);
    case PageIcon::Filter: case PageIcon::RogueAp: return QColor(200, 60, 60);
    case PageIcon::Admin: case PageIcon::Firmware: case PageIcon::ConfigFile: return QColor(120, 90, 160);
    case PageIcon::Time: case PageIcon::Indication: case PageIcon::Log: return QColor(70, 140, 60);
    case PageIcon::Clients: return QColor(180, 90, 140);
    case PageIcon::System: case PageIcon::Console: case PageIcon::Count: break;
    }
    return QColor(90, 90, 100);
}

// Radio waves rising from a point.
void Waves(QPainter &p, QPointF origin, int arcs)
{
    p.drawEllipse(origin, 1.5, 1.5);
    for (int i = 1; i <= arcs; ++i) {
        const qreal r = 4.0 * i;
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so 45 plus
        // a span of 90 centres the arc above the origin. Three arcs from (16, 24) have radii 4, 8
        // and 12; the largest peaks at y = 12.
        p.drawArc(QRectF(origin.x() - r, origin.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
}

// The shoulders are the upper half of a circle. With the head at (11, 11) and scale 0.9 they run
// from x = 5.6 to 16.4 and peak at y = 14.6.
void Person(QPainter &p, QPointF head, qreal scale)
{
    p.drawEllipse(head, 3 * scale, 3 * scale);
    p.drawArc(QRectF(head.x() - 6 * scale, head.y() + 4 * scale, 12 * scale, 12 * scale), 0, 180 * 16);
}

// The x range is fixed to fit inside the Log sheet (8 to 24). Four lines from 10 fall at y = 10,
// 14, 18 and 22, above the sheet's lower edge at 27.
void Lines(QPainter &p, qreal top, int count)
{
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(10, top + 4 * i), QPointF(22, top + 4 * i));
}

// Expects a painter in 32-unit coordinates with the tile already painted. Pen, brush and font are
// not restored afterwards, since Draw paints nothing more; within a case, a changed pen or brush
// holds for every later shape.
void Sign(QPainter &p, PageIcon id)
{
    const QPen thin(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(thin);
    // Draw leaves the tile's brush set; without this, closed shapes would be filled with it.
    p.setBrush(Qt::NoBrush);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(18);
    switch (id) {
    case PageIcon::Information:
        p.setFont(font);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("i"));
        p.drawEllipse(QPointF(16, 16), 10, 10);
        break;
    case PageIcon::Wireless:
        Waves(p, QPointF(16, 24), 3);
        break;
    case PageIcon::Lan:
        p.drawRect(QRectF(12, 6, 8, 6));
        p.drawLine(QPointF(16, 12), QPointF(16, 18));
        p.drawLine(QPointF(8, 18), QPointF(24, 18));
        for (qreal x : {8.0, 24.0}) {
            p.drawLine(QPointF(x, 18), QPointF(x, 21));
            p.drawRect(QRectF(x - 3, 21, 6, 5));
        }
        break;
    case PageIcon::Performance: {
        // The dial has radius 10 round (16, 19); the needle starts at that centre and, about 9.2
        // long, ends just inside it.
        p.drawArc(QRectF(6, 9, 20, 20), 0, 180 * 16);
        p.drawLine(QPointF(16, 19), QPointF(22, 12));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 19), 1.5, 1.5);
        break;
    }
    case PageIcon::Filter:
        p.drawPolygon(QPolygonF({{7, 8}, {25, 8}, {18, 17}, {18, 25}, {14, 23}, {14, 17}}));
        break;
    case PageIcon::Grouping:
        p.drawRect(QRectF(7, 7, 8, 8));
        p.drawRect(QRectF(17, 7, 8, 8));
        p.drawRect(QRectF(7, 17, 8, 8));
        // Set only now, so that the first three squares stay outlines and the fourth is solid.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(17, 17, 8, 8));
        break;
    case PageIcon::Dhcp:
        p.drawRect(QRectF(7, 6, 10, 20));
        p.drawLine(QPointF(9, 10), QPointF(15, 10));
        p.drawLine(QPointF(9, 14), QPointF(15, 14));
        p.drawLine(QPointF(17, 16), QPointF(25, 16));
        p.drawLine(QPointF(22, 13), QPointF(25, 16));
        p.drawLine(QPointF(22, 19), QPointF(25, 16));
        break;
    case PageIcon::MultiSsid:
        Waves(p, QPointF(11, 25), 2);
        Waves(p, QPointF(22, 17), 2);
        break;
    case PageIcon::RogueAp:
        Waves(p, QPointF(16, 24), 2);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        break;
    case PageIcon::Admin: {
        // A key.
        p.drawEllipse(QPointF(11, 16), 4.5, 4.5);
        p.drawLine(QPointF(15.5, 16), QPointF(26, 16));
        p.drawLine(QPointF(22, 16), QPointF(22, 20));
        p.drawLine(QPointF(25, 16), QPointF(25, 19));
        break;
    }
    case PageIcon::Firmware:
        // A chip with an arrow into it.
        p.drawRect(QRectF(10, 14, 12, 10));
        for (qreal x : {12.0, 16.0, 20.0})
            p.drawLine(QPointF(x, 24), QPointF(x, 27));
        p.drawLine(QPointF(16, 4), QPointF(16, 11));
        p.drawLine(QPointF(13, 8), QPointF(16, 11));
        p.drawLine(QPointF(19, 8), QPointF(16, 11));
        break;
    case PageIcon::ConfigFile:
        p.drawPolygon(QPolygonF({{9, 5}, {19, 5}, {24, 10}, {24, 27}, {9, 27}}));
        p.drawLine(QPointF(12, 15), QPointF(21, 15));
        p.drawLine(QPointF(12, 19), QPointF(21, 19));
        p.drawLine(QPointF(12, 23), QPointF(18, 23));
        break;
    case PageIcon::Time:
        p.drawEllipse(QPointF(16, 16), 10, 10);
        p.drawLine(QPointF(16, 16), QPointF(16, 9));
        p.drawLine(QPointF(16, 16), QPointF(21, 19));
        break;
    case PageIcon::DeviceInfo:
        // The access point: a box with its aerials.
        p.drawRoundedRect(QRectF(6, 17, 20, 8), 2, 2);
        p.drawLine(QPointF(10, 17), QPointF(8, 7));
        p.drawLine(QPointF(22, 17), QPointF(24, 7));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(11, 21), 1.2, 1.2);
        p.drawEllipse(QPointF(15, 21), 1.2, 1.2);
        break;
    case PageIcon::Indication:
        // A lamp with its rays.
        p.drawEllipse(QPointF(16, 17), 5, 5);
        for (int i = 0; i < 8; ++i) {
            // Eight rays, 45 degrees apart, run from 7.5 to 10 units out, which leaves a gap round
            // the lamp's radius of 5.
            const qreal a = i * M_PI / 4;
            p.drawLine(QPointF(16 + 7.5 * std::cos(a), 17 + 7.5 * std::sin(a)),
                       QPointF(16 + 10 * std::cos(a), 17 + 10 * std::sin(a)));
        }
        break;
    case PageIcon::Stats:
        p.setBrush(Qt::white);
        // Top plus height is 26 for all three bars, so they stand on one base line.
        p.drawRect(QRectF(7, 18, 4, 8));
        p.drawRect(QRectF(14, 11, 4, 15));
        p.drawRect(QRectF(21, 6, 4, 20));
        break;
    case PageIcon::Clients:
        Person(p, QPointF(11, 11), 0.9);
        Person(p, QPointF(21, 11), 0.9);
        break;
    case PageIcon::Wds:
        Waves(p, QPointF(8, 24), 2);
        Waves(p, QPointF(24, 24), 2);
        p.drawLine(QPointF(12, 10), QPointF(20, 10));
        break;
    case PageIcon::Log:
        p.drawRect(QRectF(8, 5, 16, 22));
        Lines(p, 10, 4);
        break;
    case PageIcon::System: {
        // A cog.
        p.drawEllipse(QPointF(16, 16), 3, 3);
        p.drawEllipse(QPointF(16, 16), 7.5, 7.5);
        for (int i = 0; i < 8; ++i) {
            // The teeth start at 7.5, on the outer circle itself, so they join it.
            const qreal a = i * M_PI / 4;
            p.drawLine(QPointF(16 + 7.5 * std::cos(a), 16 + 7.5 * std::sin(a)),
                       QPointF(16 + 10.5 * std::cos(a), 16 + 10.5 * std::sin(a)));
        }
        break;
    }
    case PageIcon::Console:
        p.drawRect(QRectF(5, 7, 22, 18));
        p.drawLine(QPointF(9, 12), QPointF(13, 15));
        p.drawLine(QPointF(13, 15), QPointF(9, 18));
        p.drawLine(QPointF(15, 19), QPointF(21, 19));
        break;
    case PageIcon::Count:
        break;
    }
}

QPixmap Draw(PageIcon id, int scale)
{
    QPixmap pixmap(kPageIconSide * scale, kPageIconSide * scale);
    // At scale 2 the pixmap has 64 pixels a side, yet the painter still works in 32 units. The
    // ratio has to be set before the painter opens on the pixmap.
    pixmap.setDevicePixelRatio(scale);
    // A new pixmap's contents are undefined; clearing them keeps the area outside the rounded
    // corners see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 160), 1));
    painter.setBrush(TileColor(id));
    // With a pen 1 wide, the border covers 1 to 2 and 30 to 31, whole pixels at scale 1.
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
    Sign(painter, id);
    return pixmap;
}

} // namespace

QIcon PageIconImage(PageIcon id)
{
    // An id cast from an integer may lie outside the enum; it gets a null icon, as does Count.
    if (id < PageIcon::Information || id >= PageIcon::Count)
        return QIcon();
    QIcon icon;
    icon.addPixmap(Draw(id, 1));
    icon.addPixmap(Draw(id, 2));
    return icon;
}

QList<QIcon> PageIconImages()
{
    QList<QIcon> icons;
    // Relies on the ids running from 0 without gaps, with Count last.
    for (int i = 0; i < int(PageIcon::Count); ++i)
        icons << PageIconImage(PageIcon(i));
    return icons;
}
