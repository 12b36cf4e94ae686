#include "tools/mapwright/mapwright_icons.h"

#include "tools/mapwright/mapwright_frame.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

// Every picture is drawn on a 32 x 32 grid and scaled to the size asked.
constexpr qreal kIconGrid = 32.0;
const int kIconSizes[] = {16, 24, 32, 48};

const QColor kIconInk(0x2d, 0x3a, 0x4a);
const QColor kIconBlue(0x2f, 0x6f, 0xb5);
const QColor kIconSky(0x9c, 0xc7, 0xee);
const QColor kIconGreen(0x2f, 0x95, 0x4f);
const QColor kIconAmber(0xe9, 0xa2, 0x27);
const QColor kIconPaper(0xfb, 0xfb, 0xf7);
const QColor kIconGrey(0x8a, 0x93, 0x9c);
const QColor kIconRed(0xc9, 0x3b, 0x33);

using IconPainter = std::function<void(QPainter &)>;

QPen IconPen(const QColor &color, qreal width = 2.0)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QIcon DrawnIcon(const IconPainter &paint)
{
    QIcon icon;
    for (int size : kIconSizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(size / kIconGrid, size / kIconGrid);
        paint(p);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void Sheet(QPainter &p, const QRectF &r)
{
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - 7, r.top());
    page.lineTo(r.right(), r.top() + 7);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setPen(IconPen(kIconInk, 1.6));
    p.setBrush(kIconPaper);
    p.drawPath(page);
}

// A filled arrow from `from` to `to`.
void Pointer(QPainter &p, QPointF from, QPointF to, const QColor &color, qreal width = 3.0)
{
    const QLineF shaft(from, to);
    QLineF head = shaft;
    head.setLength(shaft.length() - 5);
    p.setPen(IconPen(color, width));
    p.drawLine(from, head.p2());
    QLineF side(to, from);
    side.setLength(7);
    QPolygonF tip{to};
    for (qreal angle : {-30.0, 30.0}) {
        QLineF wing = side;
        wing.setAngle(side.angle() + angle);
        tip << wing.p2();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(tip);
}

// A device box of the network pictures.
void NodeBox(QPainter &p, const QRectF &r, const QColor &fill)
{
    p.setPen(IconPen(kIconInk, 1.4));
    p.setBrush(fill);
    p.drawRoundedRect(r, 2, 2);
}

void Lens(QPainter &p, QPointF centre, qreal radius)
{
    p.setPen(IconPen(kIconInk, 3.0));
    p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7), centre + QPointF(radius * 0.7 + 8, radius * 0.7 + 8));
    p.setPen(IconPen(kIconInk, 2.0));
    p.setBrush(kIconPaper);
    p.drawEllipse(centre, radius, radius);
}

void Caption(QPainter &p, const QRectF &r, const QString &text, const QColor &color, qreal pixels)
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(int(pixels));
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
}

void PaintOpen(QPainter &p)
{
    p.setPen(IconPen(kIconInk, 1.5));
    p.setBrush(kIconAmber.darker(115));
    p.drawPolygon(QPolygonF{{3, 8}, {12, 8}, {15, 11}, {27, 11}, {27, 26}, {3, 26}});
    p.setBrush(kIconAmber);
    p.drawPolygon(QPolygonF{{3, 26}, {8, 15}, {31, 15}, {27, 26}});
}

void PaintSave(QPainter &p)
{
    p.setPen(IconPen(kIconInk, 1.5));
    p.setBrush(kIconBlue);
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setBrush(kIconPaper);
    p.drawRect(QRectF(8, 4, 16, 10));
    p.setBrush(kIconInk);
    p.drawRect(QRectF(10, 19, 12, 9));
}

void PaintImport(QPainter &p)
{
    Sheet(p, QRectF(11, 3, 18, 26));
    Pointer(p, QPointF(2, 17), QPointF(20, 17), kIconGreen);
}

void PaintScale(QPainter &p, const QString &percent)
{
    Lens(p, QPointF(13, 13), 11);
    Caption(p, QRectF(2, 4, 22, 18), percent, kIconBlue, percent.size() > 2 ? 9 : 12);
}

void PaintFullWindow(QPainter &p)
{
    p.setPen(IconPen(kIconInk, 1.5));
    p.setBrush(kIconSky);
    p.drawRect(QRectF(9, 10, 14, 12));
    const QPointF centre(16, 16);
    for (QPointF corner : {QPointF(3, 3), QPointF(29, 3), QPointF(3, 29), QPointF(29, 29)})
        Pointer(p, centre + (corner - centre) * 0.35, corner, kIconBlue, 2.0);
}

void PaintSystemConfig(QPainter &p)
{
    QPainterPath wheel;
    const QPointF c(16, 16);
    constexpr int kTeeth = 8;
    for (int i = 0; i < 2 * kTeeth; ++i) {
        QLineF spoke(c, c + QPointF(i % 2 ? 10 : 14, 0));
        spoke.setAngle(360.0 * i / (2 * kTeeth));
        if (i == 0)
            wheel.moveTo(spoke.p2());
        else
            wheel.lineTo(spoke.p2());
    }
    wheel.closeSubpath();
    p.setPen(IconPen(kIconInk, 1.4));
    p.setBrush(kIconGrey);
    p.drawPath(wheel);
    p.setBrush(kIconPaper);
    p.drawEllipse(c, 4.5, 4.5);
}

void PaintScan(QPainter &p)
{
    p.setPen(IconPen(kIconGreen, 2.0));
    p.setBrush(Qt::NoBrush);
    for (qreal r : {5.0, 10.0, 14.0})
        p.drawEllipse(QPointF(16, 16), r, r);
    p.setPen(IconPen(kIconInk, 2.5));
    p.drawLine(QPointF(16, 16), QPointF(26, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(kIconRed);
    p.drawEllipse(QPointF(21, 20), 2.5, 2.5);
}

void PaintModifyNode(QPainter &p)
{
    NodeBox(p, QRectF(3, 12, 18, 14), kIconSky);
    p.setPen(IconPen(kIconAmber.darker(130), 5.0));
    p.drawLine(QPointF(14, 22), QPointF(27, 6));
    p.setPen(IconPen(kIconInk, 1.5));
    p.drawLine(QPointF(11, 26), QPointF(14, 22));
}

void PaintDisplayTopology(QPainter &p)
{
    p.setPen(IconPen(kIconInk, 1.6));
    p.drawLine(QPointF(16, 11), QPointF(16, 17));
    p.drawLine(QPointF(7, 17), QPointF(25, 17));
    p.drawLine(QPointF(7, 17), QPointF(7, 21));
    p.drawLine(QPointF(25, 17), QPointF(25, 21));
    NodeBox(p, QRectF(10, 3, 12, 8), kIconBlue);
    NodeBox(p, QRectF(2, 21, 10, 8), kIconSky);
    NodeBox(p, QRectF(20, 21, 10, 8), kIconSky);
}

// The two spare buttons of the network bar: two linked nodes, side by side
// or one above the other.
void PaintLinkedNodes(QPainter &p, bool stacked)
{
    const QPointF a(9, 9), b = stacked ? QPointF(9, 23) : QPointF(23, 9);
    p.setPen(IconPen(kIconGrey.darker(120), 2.0));
    p.drawLine(a, b);
    p.drawLine(stacked ? QPointF(9, 16) : QPointF(16, 9), QPointF(23, 23));
    for (QPointF at : {a, b, QPointF(23, 23)})
        NodeBox(p, QRectF(at - QPointF(5, 5), QSizeF(10, 10)), kIconGrey);
}

void PaintRouter(QPainter &p)
{
    p.setPen(IconPen(kIconInk, 1.5));
    p.setBrush(kIconBlue);
    p.drawRect(QRectF(3, 12, 26, 10));
    p.drawEllipse(QRectF(3, 17, 26, 10));
    p.setBrush(kIconBlue.lighter(130));
    p.drawEllipse(QRectF(3, 7, 26, 10));
    Pointer(p, QPointF(8, 12), QPointF(15, 12), kIconPaper, 1.8);
    Pointer(p, QPointF(24, 12), QPointF(17, 12), kIconPaper, 1.8);
}

void PaintSwitch(QPainter &p)
{
    NodeBox(p, QRectF(2, 9, 28, 15), kIconGreen);
    Pointer(p, QPointF(6, 14), QPointF(26, 14), kIconPaper, 1.8);
    Pointer(p, QPointF(26, 20), QPointF(6, 20), kIconPaper, 1.8);
}

void PaintHostPc(QPainter &p)
{
    p.setPen(IconPen(kIconInk, 1.5));
    p.setBrush(kIconInk);
    p.drawRoundedRect(QRectF(3, 4, 26, 18), 2, 2);
    p.setBrush(kIconSky);
    p.drawRect(QRectF(6, 7, 20, 12));
    p.setBrush(kIconGrey);
    p.drawRect(QRectF(13, 22, 6, 4));
    p.drawRoundedRect(QRectF(8, 26, 16, 3), 1, 1);
}

void PaintWirelessAp(QPainter &p)
{
    NodeBox(p, QRectF(4, 20, 24, 8), kIconPaper);
    p.setPen(IconPen(kIconInk, 2.0));
    p.drawLine(QPointF(16, 20), QPointF(16, 12));
    p.setPen(IconPen(kIconBlue, 2.0));
    p.setBrush(Qt::NoBrush);
    for (qreal r : {5.0, 10.0})
        p.drawArc(QRectF(16 - r, 12 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kIconGreen);
    p.drawEllipse(QPointF(9, 24), 1.6, 1.6);
}

void PaintOtherDevice(QPainter &p)
{
    p.setPen(IconPen(kIconInk, 1.5));
    p.setBrush(kIconInk);
    p.drawRoundedRect(QRectF(6, 6, 20, 14), 1.5, 1.5);
    p.setBrush(kIconAmber.lighter(140));
    p.drawRect(QRectF(8, 8, 16, 10));
    p.setBrush(kIconGrey);
    p.drawPolygon(QPolygonF{{6, 21}, {26, 21}, {30, 26}, {2, 26}});
}

void PaintInsertLine(QPainter &p)
{
    p.setPen(IconPen(kIconInk, 2.5));
    p.drawLine(QPointF(7, 25), QPointF(25, 7));
    p.setPen(IconPen(kIconInk, 1.4));
    p.setBrush(kIconRed);
    p.drawEllipse(QPointF(7, 25), 4, 4);
    p.drawEllipse(QPointF(25, 7), 4, 4);
}

void PaintAbout(QPainter &p)
{
    p.setPen(IconPen(kIconInk, 1.5));
    p.setBrush(kIconBlue);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    Caption(p, QRectF(3, 3, 26, 26), QStringLiteral("?"), kIconPaper, 20);
}

} // namespace

QIcon MapwrightCommandIcon(int command)
{
    using C = CMainFrame;
    switch (command) {
    case C::kCmdOpen: return DrawnIcon(PaintOpen);
    case C::kCmdSave: return DrawnIcon(PaintSave);
    case C::kCmdImportData: return DrawnIcon(PaintImport);
    case C::kCmdScale25: return DrawnIcon([](QPainter &p) { PaintScale(p, QStringLiteral("25")); });
    case C::kCmdScale33: return DrawnIcon([](QPainter &p) { PaintScale(p, QStringLiteral("33")); });
    case C::kCmdScale50: return DrawnIcon([](QPainter &p) { PaintScale(p, QStringLiteral("50")); });
    case C::kCmdScale75: return DrawnIcon([](QPainter &p) { PaintScale(p, QStringLiteral("75")); });
    case C::kCmdScale100: return DrawnIcon([](QPainter &p) { PaintScale(p, QStringLiteral("100")); });
    case C::kCmdFullWindow: return DrawnIcon(PaintFullWindow);
    case C::kCmdSystemConfig: return DrawnIcon(PaintSystemConfig);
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
