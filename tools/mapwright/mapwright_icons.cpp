/*
 * Maps a command number to a toolbar picture by pairing it with a painting routine and handing
 * that routine to DrawnIcon. The routines use fixed grid coordinates and build up each picture
 * back to front, so later shapes cover earlier ones. Pen, brush and font live in the shared
 * QPainter and carry over from one call to the next, so the order of the set calls matters as much
 * as the order of the shapes.
 */
#include "tools/mapwright/mapwright_icons.h"

#include "app/widgets/drawn_icon.h"
#include "tools/mapwright/mapwright_frame.h"

#include <QPainter>

namespace {

// The toolbar pictures' palette; each is drawn on the 32 x 32 grid of
// DrawnIcon.
const QColor kIconInk(0x2d, 0x3a, 0x4a);
const QColor kIconBlue(0x2f, 0x6f, 0xb5);
const QColor kIconSky(0x9c, 0xc7, 0xee);
const QColor kIconGreen(0x2f, 0x95, 0x4f);
const QColor kIconAmber(0xe9, 0xa2, 0x27);
const QColor kIconPaper(0xfb, 0xfb, 0xf7);
const QColor kIconGrey(0x8a, 0x93, 0x9c);
const QColor kIconRed(0xc9, 0x3b, 0x33);

// A filled rectangle in the current pen, its corners rounded by `radius`.
void Panel(QPainter &p, const QColor &fill, const QRectF &r, qreal radius = 0)
{
    // The brush stays set after the call, and the outline comes from whatever pen the caller
    // chose. A radius of 0 gives square corners.
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

// A device box of the network pictures.
void NodeBox(QPainter &p, const QRectF &r, const QColor &fill)
{
    // Replaces the caller's pen, so a routine that draws anything else after a box must set its
    // own pen again.
    p.setPen(IconOutline(kIconInk, 1.4));
    Panel(p, fill, r, 2);
}

// Centres bold text in the rectangle. The size is in pixels rather than points, so it is measured
// in the painter's own units like the shapes around it. The font and pen stay changed afterwards.
void Caption(QPainter &p, const QRectF &r, const QString &text, const QColor &color, int pixels)
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(pixels);
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
}

void PaintOpen(QPainter &p)
{
    p.setPen(IconOutline(kIconInk, 1.5));
    p.setBrush(kIconAmber.darker(115));
    // The darker back of the folder comes first; the front flap then covers its lower part and
    // shares the bottom edge at y = 26.
    p.drawPolygon(QPolygonF{{3, 8}, {12, 8}, {15, 11}, {27, 11}, {27, 26}, {3, 26}});
    p.setBrush(kIconAmber);
    p.drawPolygon(QPolygonF{{3, 26}, {8, 15}, {31, 15}, {27, 26}});
}

void PaintSave(QPainter &p)
{
    p.setPen(IconOutline(kIconInk, 1.5));
    Panel(p, kIconBlue, QRectF(4, 4, 24, 24), 2);
    Panel(p, kIconPaper, QRectF(8, 4, 16, 10));
    // Ends at y = 19 + 9 = 28, flush with the bottom of the blue body (4 + 24).
    Panel(p, kIconInk, QRectF(10, 19, 12, 9));
}

void PaintImport(QPainter &p)
{
    DrawIconSheet(p, QRectF(11, 3, 18, 26), kIconInk);
    // Drawn after the sheet so that the arrow stays visible where it crosses the sheet's left edge
    // at x = 11 and ends inside it.
    DrawIconArrow(p, QPointF(2, 17), QPointF(19, 17), kIconGreen);
}

// A scale: the percentage in a magnifier's lens.
void PaintScale(QPainter &p, const QString &percent)
{
    DrawIconMagnifier(p, QPointF(13, 13), 11, kIconInk);
    // The text box is centred on the lens: 2 + 22 / 2 = 13 and 4 + 18 / 2 = 13. Three characters
    // need the smaller font, so "75" is drawn at 12 pixels and "100" at 9.
    Caption(p, QRectF(2, 4, 22, 18), percent, kIconBlue, percent.size() > 2 ? 9 : 12);
}

void PaintFullWindow(QPainter &p)
{
    p.setPen(IconOutline(kIconInk, 1.5));
    Panel(p, kIconSky, QRectF(10, 10, 12, 12));
    const QPointF centre(16, 16);
    // Each arrow starts 45% of the way from the centre to its corner. For (3, 3) that is 16 - 13 *
    // 0.45 = 10.15, just at the corner of the inner square, which begins at 10.
    for (QPointF corner : {QPointF(3, 3), QPointF(29, 3), QPointF(3, 29), QPointF(29, 29)})
        DrawIconArrow(p, centre + (corner - centre) * 0.45, corner, kIconBlue);
}

void PaintScan(QPainter &p)
{
    p.setPen(IconOutline(kIconGreen, 2.0));
    // The rings are drawn from smallest to largest, so a filled brush would make each one hide
    // those before it.
    p.setBrush(Qt::NoBrush);
    for (qreal r : {5.0, 10.0, 14.0})
        p.drawEllipse(QPointF(16, 16), r, r);
    p.setPen(IconOutline(kIconInk, 2.5));
    p.drawLine(QPointF(16, 16), QPointF(26, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(kIconRed);
    p.drawEllipse(QPointF(21, 20), 2.5, 2.5);
}

void PaintModifyNode(QPainter &p)
{
    NodeBox(p, QRectF(3, 12, 18, 14), kIconSky);
    // A thick amber stroke forms the pencil's body, and the thin ink stroke below continues from
    // its lower end as the point.
    p.setPen(IconOutline(kIconAmber.darker(130), 5.0));
    p.drawLine(QPointF(14, 22), QPointF(27, 6));
    p.setPen(IconOutline(kIconInk, 1.5));
    p.drawLine(QPointF(11, 26), QPointF(14, 22));
}

void PaintDisplayTopology(QPainter &p)
{
    // The connectors go first. They end on the box edges, at y = 11 for the upper box and y = 21
    // for the lower two, so the boxes' outlines finish the joints.
    p.setPen(IconOutline(kIconInk, 1.6));
    p.drawPolyline(QPolygonF{{7, 21}, {7, 17}, {25, 17}, {25, 21}});
    p.drawLine(QPointF(16, 11), QPointF(16, 17));
    NodeBox(p, QRectF(10, 3, 12, 8), kIconBlue);
    NodeBox(p, QRectF(2, 21, 10, 8), kIconSky);
    NodeBox(p, QRectF(20, 21, 10, 8), kIconSky);
}

// The two text-less buttons of the network bar: three linked nodes, the
// second beside the first or below it.
void PaintLinkedNodes(QPainter &p, bool stacked)
{
    const QPointF first(9, 9), second = stacked ? QPointF(9, 23) : QPointF(23, 9), third(23, 23);
    p.setPen(IconOutline(kIconGrey.darker(120), 2.0));
    // The first node is the middle point of the polyline, so both links meet there. The lines run
    // from centre to centre, and the boxes painted next hide the parts inside them.
    p.drawPolyline(QPolygonF{second, first, third});
    for (QPointF at : {first, second, third})
        NodeBox(p, QRectF(at - QPointF(5, 5), QSizeF(10, 10)), kIconGrey);
}

void PaintRouter(QPainter &p)
{
    p.setPen(IconOutline(kIconInk, 1.5));
    Panel(p, kIconBlue, QRectF(3, 12, 26, 10));
    // Still filled with the blue that Panel left in the brush. This ellipse rounds off the bottom
    // of the body, and the lighter one after it, centred on y = 12, covers the body's straight top
    // edge.
    p.drawEllipse(QRectF(3, 17, 26, 10));
    p.setBrush(kIconBlue.lighter(130));
    p.drawEllipse(QRectF(3, 7, 26, 10));
    DrawIconArrow(p, QPointF(7, 12), QPointF(14, 12), kIconPaper);
    DrawIconArrow(p, QPointF(25, 12), QPointF(18, 12), kIconPaper);
}

void PaintSwitch(QPainter &p)
{
    NodeBox(p, QRectF(2, 9, 28, 15), kIconGreen);
    DrawIconArrow(p, QPointF(6, 13), QPointF(26, 13), kIconPaper);
    DrawIconArrow(p, QPointF(26, 20), QPointF(6, 20), kIconPaper);
}

void PaintHostPc(QPainter &p)
{
    p.setPen(IconOutline(kIconInk, 1.5));
    Panel(p, kIconInk, QRectF(3, 4, 26, 18), 2);
    // Inset by 3 on every side of the dark casing, which leaves an even frame around the screen.
    Panel(p, kIconSky, QRectF(6, 7, 20, 12));
    Panel(p, kIconGrey, QRectF(13, 22, 6, 4));
    Panel(p, kIconGrey, QRectF(8, 26, 16, 3), 1);
}

void PaintWirelessAp(QPainter &p)
{
    NodeBox(p, QRectF(4, 20, 24, 8), kIconPaper);
    // NodeBox left a thinner pen. The mast rises from the box's top edge at y = 20 to y = 13, the
    // point the waves are drawn from.
    p.setPen(IconOutline(kIconInk, 2.0));
    p.drawLine(QPointF(16, 20), QPointF(16, 13));
    DrawIconWaves(p, QPointF(16, 13), 2, kIconBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(kIconGreen);
    p.drawEllipse(QPointF(9, 24), 1.6, 1.6);
}

void PaintOtherDevice(QPainter &p)
{
    p.setPen(IconOutline(kIconInk, 1.5));
    Panel(p, kIconInk, QRectF(6, 6, 20, 14), 1.5);
    Panel(p, kIconAmber.lighter(140), QRectF(8, 8, 16, 10));
    p.setBrush(kIconGrey);
    p.drawPolygon(QPolygonF{{6, 21}, {26, 21}, {30, 26}, {2, 26}});
}

void PaintInsertLine(QPainter &p)
{
    p.setPen(IconOutline(kIconInk, 2.5));
    p.drawLine(QPointF(7, 25), QPointF(25, 7));
    p.setPen(IconOutline(kIconInk, 1.4));
    p.setBrush(kIconRed);
    // The discs come after the line and are centred on its ends, so they cover them.
    p.drawEllipse(QPointF(7, 25), 4, 4);
    p.drawEllipse(QPointF(25, 7), 4, 4);
}

void PaintAbout(QPainter &p)
{
    p.setPen(IconOutline(kIconInk, 1.5));
    p.setBrush(kIconBlue);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    // The text box matches the disc's bounds, 16 - 13 = 3 to 16 + 13 = 29, which centres the mark
    // on it.
    Caption(p, QRectF(3, 3, 26, 26), QStringLiteral("?"), kIconPaper, 20);
}

QIcon ScaleIcon(const char *percent)
{
    // The lambda holds its own QString, so painting does not depend on the pointer passed in or on
    // this call still running.
    return DrawnIcon([text = QString::fromLatin1(percent)](QPainter &p) { PaintScale(p, text); });
}

} // namespace

// Plain routines are passed directly; those that need extra arguments are wrapped in a lambda that
// fixes them and leaves only the painter as parameter.
QIcon MapwrightCommandIcon(int command)
{
    using C = CMainFrame;
    switch (command) {
    case C::kCmdOpen: return DrawnIcon(PaintOpen);
    case C::kCmdSave: return DrawnIcon(PaintSave);
    case C::kCmdImportData: return DrawnIcon(PaintImport);
    case C::kCmdScale25: return ScaleIcon("25");
    case C::kCmdScale33: return ScaleIcon("33");
    case C::kCmdScale50: return ScaleIcon("50");
    case C::kCmdScale75: return ScaleIcon("75");
    case C::kCmdScale100: return ScaleIcon("100");
    case C::kCmdFullWindow: return DrawnIcon(PaintFullWindow);
    case C::kCmdSystemConfig: return DrawnIcon([](QPainter &p) { DrawIconGear(p, QPointF(16, 16), 13, kIconGrey); });
    case C::kCmdScan: return DrawnIcon(PaintScan);
    case C::kCmdModifyNodeInfo: return DrawnIcon(PaintModifyNode);
    case C::kCmdDisplayTopology: return DrawnIcon(PaintDisplayTopology);
    case C::kCmdSpare1: return DrawnIcon([](QPainter &p) { PaintLinkedNodes(p, false); });
    case C::kCmdSpare2: return DrawnIcon([](QPainter &p) { PaintLinkedNodes(p, true); });
    case C::kCmdInsertRouter: return DrawnIcon(PaintRouter);
    case C::kCmdInsertSwitch: return DrawnIcon(PaintSwitch);
    case C::kCmdInsertHostPc: return DrawnIcon(PaintHostPc);
    case C::kCmdInsertWirelessAp: return DrawnIcon(PaintWirelessAp);
    case C::kCmdInsertOtherDevice: return DrawnIcon(PaintOtherDevice);
    case C::kCmdInsertLine: return DrawnIcon(PaintInsertLine);
    case C::kCmdAbout: return DrawnIcon(PaintAbout);
    default: return QIcon();
    }
}
