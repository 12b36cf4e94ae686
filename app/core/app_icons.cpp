/*
 * Paints the program's icons with vector shapes and hands them out as QIcon objects. MakeAppIcon
 * looks in a cache first; on a miss it gives DrawnIcon a function that calls Draw, which picks the
 * shapes by kind, and keeps the result for later calls. Coordinates are laid out for a square of
 * 32 by 32 units with y growing downwards. Within an icon the order of calls matters, because
 * later shapes cover earlier ones and the pen and brush stay set until changed.
 */
#include "app/core/app_icons.h"

#include "app/widgets/drawn_icon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace {

// The palette of every icon.
const QColor kBlue(0x2b, 0x6c, 0xb0);
const QColor kDarkBlue(0x1f, 0x3f, 0x66);
const QColor kTeal(0x1a, 0x9c, 0x8c);
const QColor kOrange(0xe8, 0x8a, 0x1a);
const QColor kRed(0xc8, 0x32, 0x32);
const QColor kGreen(0x2e, 0x9b, 0x4a);
const QColor kGrey(0x5f, 0x6b, 0x78);
const QColor kLight(0xf2, 0xf5, 0xf9);

void Tray(QPainter &p, const QColor &color)
{
    p.setPen(IconOutline(color, 2.2));
    // Without this, drawPath would fill the open path as if its top were closed, using whatever
    // brush was set before.
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(5, 19);
    path.lineTo(5, 27);
    path.lineTo(27, 27);
    path.lineTo(27, 19);
    p.drawPath(path);
}

void Draw(QPainter &p, AppIcon kind)
{
    switch (kind) {
    case AppIcon::Dashboard: {
        p.setPen(IconOutline(kDarkBlue, 2));
        p.setBrush(kLight);
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so 180 *
        // 16 is the upper half. The circle's centre is (16, 19), which the arcs, needle and hub
        // share.
        p.drawPie(QRectF(3, 6, 26, 26), 0, 180 * 16);
        p.setPen(IconOutline(kGreen, 3));
        // Three arcs of 60 degrees fill the half circle from left to right: green 180 to 120,
        // orange 120 to 60, red 60 to 0.
        p.drawArc(QRectF(6, 9, 20, 20), 120 * 16, 60 * 16);
        p.setPen(IconOutline(kOrange, 3));
        p.drawArc(QRectF(6, 9, 20, 20), 60 * 16, 60 * 16);
        p.setPen(IconOutline(kRed, 3));
        p.drawArc(QRectF(6, 9, 20, 20), 0, 60 * 16);
        p.setPen(IconOutline(kDarkBlue, 2.4));
        // 6 across and 8 up gives a length of 10, the radius of the arcs, at about 53 degrees: the
        // needle points into the red part.
        p.drawLine(QPointF(16, 19), QPointF(22, 11));
        p.setBrush(kDarkBlue);
        p.drawEllipse(QPointF(16, 19), 2, 2);
        break;
    }
    case AppIcon::Devices: {
        // An access point: body, two antennas, status lights, radio waves.
        p.setPen(IconOutline(kDarkBlue, 2.2));
        // The antennas end at y 19 and the body starts at 18, so the body, painted afterwards,
        // hides their feet.
        p.drawLine(QPointF(9, 19), QPointF(7, 9));
        p.drawLine(QPointF(23, 19), QPointF(25, 9));
        p.setPen(IconOutline(kDarkBlue, 1.4));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(3, 18, 26, 10), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x7d, 0xe0, 0x8a));
        for (const qreal x : {9.0, 14.0, 19.0})
            p.drawEllipse(QPointF(x, 23), 1.6, 1.6);
        DrawIconWaves(p, QPointF(16, 12), 2, kTeal);
        break;
    }
    case AppIcon::Templates:
        DrawIconSheet(p, QRectF(9, 3, 18, 22), kGrey);
        DrawIconSheet(p, QRectF(5, 7, 18, 22), kDarkBlue);
        DrawIconGear(p, QPointF(19, 21), 8, kOrange);
        break;
    case AppIcon::Fault: {
        QPainterPath triangle;
        triangle.moveTo(16, 3);
        triangle.lineTo(30, 28);
        triangle.lineTo(2, 28);
        triangle.closeSubpath();
        p.setPen(IconOutline(kOrange.darker(140), 1.6));
        p.setBrush(QColor(0xf6, 0xc1, 0x42));
        p.drawPath(triangle);
        p.setPen(IconOutline(kDarkBlue, 3));
        p.drawLine(QPointF(16, 11), QPointF(16, 19));
        p.drawPoint(QPointF(16, 24));
        break;
    }
    case AppIcon::Report: {
        p.setPen(IconOutline(kGrey, 1.6));
        p.drawLine(QPointF(4, 4), QPointF(4, 28));
        p.drawLine(QPointF(4, 28), QPointF(29, 28));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        // Each bar's top and height add up to 27 (16 + 11, 9 + 18, 13 + 14), just above the axis
        // at 28. A new height needs a matching top.
        p.drawRect(QRectF(7, 16, 5, 11));
        p.setBrush(kTeal);
        p.drawRect(QRectF(14, 9, 5, 18));
        p.setBrush(kOrange);
        p.drawRect(QRectF(21, 13, 5, 14));
        break;
    }
    case AppIcon::Tool: {
        p.setPen(IconOutline(kDarkBlue, 1.4));
        p.setBrush(kGrey);
        QPainterPath handle;
        handle.addRoundedRect(QRectF(-2.5, 0, 5, 18), 2, 2);
        // The tool is drawn upright around the origin, head above and handle below, then turned 45
        // degrees clockwise about (16, 16), which puts the head at the upper right. Without
        // restore, the shift and turn would stay on the painter.
        p.save();
        p.translate(16, 16);
        p.rotate(45);
        p.drawPath(handle);
        p.drawEllipse(QPointF(0, -4), 7, 7);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(-2.5, -12, 5, 7));
        p.restore();
        break;
    }
    case AppIcon::Options: {
        for (int i = 0; i < 3; ++i) {
            // Rows lie at 8, 16 and 24. The knob is centred on its line, so the first spans x 17
            // to 23 and y 4 to 12.
            const qreal y = 8 + 8 * i;
            p.setPen(IconOutline(kGrey, 2));
            p.drawLine(QPointF(4, y), QPointF(28, y));
            p.setPen(IconOutline(kDarkBlue, 1.4));
            p.setBrush(i == 1 ? kOrange : kBlue);
            const qreal x = (i == 0) ? 20 : (i == 1 ? 10 : 22);
            p.drawRoundedRect(QRectF(x - 3, y - 4, 6, 8), 1.5, 1.5);
        }
        break;
    }
    case AppIcon::Scan: {
        p.setPen(IconOutline(kTeal, 1.6));
        p.setBrush(QColor(0xe6, 0xf6, 0xf3));
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 8, 8);
        p.drawEllipse(QPointF(16, 16), 3, 3);
        p.setPen(IconOutline(kDarkBlue, 2.2));
        // The hand is about 12.8 long (10 across, 8 up) and so ends at the rim of radius 13.
        p.drawLine(QPointF(16, 16), QPointF(26, 8));
        p.setBrush(kRed);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(10, 21), 2, 2);
        break;
    }
    case AppIcon::About:
        p.setPen(IconOutline(kDarkBlue, 1.6));
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.setPen(IconOutline(Qt::white, 3.2));
        p.drawLine(QPointF(16, 14), QPointF(16, 23));
        p.drawPoint(QPointF(16, 9));
        break;
    case AppIcon::Exit:
        p.setPen(IconOutline(kGrey, 2));
        p.setBrush(kLight);
        p.drawRect(QRectF(5, 4, 14, 24));
        DrawIconArrow(p, QPointF(13, 16), QPointF(29, 16), kRed);
        break;
    case AppIcon::Delete:
        p.setPen(IconOutline(kRed, 4));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
        break;
    case AppIcon::Discover:
        DrawIconWaves(p, QPointF(22, 14), 2, kTeal);
        DrawIconMagnifier(p, QPointF(12, 14), 7, kDarkBlue);
        break;
    case AppIcon::Configure:
        DrawIconGear(p, QPointF(16, 16), 13, kBlue);
        break;
    case AppIcon::ViewMode:
        for (int i = 0; i < 4; ++i) {
            const qreal y = 7 + 6 * i;
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawRect(QRectF(4, y - 2, 4, 4));
            p.setPen(IconOutline(kGrey, 2));
            p.drawLine(QPointF(11, y), QPointF(28, y));
        }
        break;
    case AppIcon::Import:
        Tray(p, kGrey);
        // The arrow's points run down into the tray here, from 3 to 21; Export gives them upwards,
        // from 22 to 4.
        DrawIconArrow(p, QPointF(16, 3), QPointF(16, 21), kGreen);
        break;
    case AppIcon::Export:
        Tray(p, kGrey);
        DrawIconArrow(p, QPointF(16, 22), QPointF(16, 4), kBlue);
        break;
    case AppIcon::Save:
        p.setPen(IconOutline(kDarkBlue, 1.6));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.setBrush(kLight);
        p.drawRect(QRectF(8, 18, 16, 10));
        break;
    case AppIcon::SignUnread:
        p.setPen(IconOutline(kDarkBlue, 1.6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 8, 26, 17));
        p.drawLine(QPointF(3, 8), QPointF(16, 18));
        p.drawLine(QPointF(29, 8), QPointF(16, 18));
        p.setPen(Qt::NoPen);
        p.setBrush(kOrange);
        p.drawEllipse(QPointF(26, 8), 4, 4);
        break;
    case AppIcon::Search:
        DrawIconMagnifier(p, QPointF(13, 13), 8, kDarkBlue);
        break;
    case AppIcon::NoticeSet: {
        QPainterPath bell;
        bell.moveTo(8, 23);
        // The two curves mirror each other about x 16, their x values adding up to 32 (8 and 24,
        // 10 and 22), so a change to one side needs the same on the other.
        bell.cubicTo(10, 20, 8, 7, 16, 6);
        bell.cubicTo(24, 7, 22, 20, 24, 23);
        bell.closeSubpath();
        p.setPen(IconOutline(kOrange.darker(140), 1.6));
        p.setBrush(QColor(0xf6, 0xc1, 0x42));
        p.drawPath(bell);
        p.drawEllipse(QPointF(16, 26), 2.5, 2.5);
        break;
    }
    case AppIcon::WatchList:
        p.setPen(IconOutline(kDarkBlue, 1.8));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3, 9, 26, 14));
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(16, 16), 5, 5);
        p.setBrush(kDarkBlue);
        p.drawEllipse(QPointF(16, 16), 2, 2);
        break;
    case AppIcon::Custom: {
        QPainterPath funnel;
        funnel.moveTo(4, 5);
        funnel.lineTo(28, 5);
        funnel.lineTo(19, 16);
        funnel.lineTo(19, 27);
        funnel.lineTo(13, 24);
        funnel.lineTo(13, 16);
        funnel.closeSubpath();
        p.setPen(IconOutline(kDarkBlue, 1.6));
        p.setBrush(kTeal);
        p.drawPath(funnel);
        break;
    }
    case AppIcon::TrapStart: {
        QPainterPath play;
        play.moveTo(9, 5);
        play.lineTo(27, 16);
        play.lineTo(9, 27);
        play.closeSubpath();
        p.setPen(IconOutline(kGreen.darker(130), 1.6));
        p.setBrush(kGreen);
        p.drawPath(play);
        break;
    }
    case AppIcon::TrapStop:
        p.setPen(IconOutline(kRed.darker(130), 1.6));
        p.setBrush(kRed);
        p.drawRoundedRect(QRectF(7, 7, 18, 18), 2, 2);
        break;
    case AppIcon::Users:
        p.setPen(IconOutline(kDarkBlue, 1.4));
        p.setBrush(kTeal);
        p.drawEllipse(QPointF(21, 10), 4.5, 4.5);
        p.drawChord(QRectF(13, 15, 16, 16), 0, 180 * 16);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(12, 12), 5, 5);
        // Only the upper half of the 18-high box is painted, from y 18 to 27, closed by a flat
        // line; the box itself reaches 36, beyond the square.
        p.drawChord(QRectF(3, 18, 18, 18), 0, 180 * 16);
        break;
    case AppIcon::SystemLog:
        DrawIconSheet(p, QRectF(6, 3, 20, 26), kDarkBlue);
        p.setPen(IconOutline(kGrey, 1.6));
        // The lines fall at 11, 15.5, 20 and 24.5, inside the sheet, which ends at 29.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(10, 11 + 4.5 * i), QPointF(22, 11 + 4.5 * i));
        break;
    case AppIcon::AppLogo:
        p.setPen(Qt::NoPen);
        p.setBrush(kDarkBlue);
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
        DrawIconWaves(p, QPointF(16, 22), 3, Qt::white);
        p.setBrush(kOrange);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(16, 22), 2.5, 2.5);
        break;
    }
}

} // namespace

QIcon MakeAppIcon(AppIcon kind)
{
    // Lives until the process ends and has no lock, so calls belong on one thread. The key is the
    // enum's number.
    static QHash<int, QIcon> cache;
    const auto it = cache.constFind(int(kind));
    if (it != cache.cend())
        return *it;
    // kind is captured by value, so the function stays valid even if it is run after this call has
    // returned.
    const QIcon icon = DrawnIcon([kind](QPainter &p) { Draw(p, kind); });
    cache.insert(int(kind), icon);
    return icon;
}
