/*
 * Draws the pictures of the device lists with QPainter and chooses which one a row shows. The
 * choice and the drawing are apart: a row's state and model become a plain index, and Large or
 * Small turns that index into a pixmap. A pixmap is drawn when its index is first asked for and
 * then kept in a mutable hash, so the const getters fill the caches. LargeImageIndex,
 * ActiveModelImage and DrawLarge share one numbering of large pictures, so a change to one of them
 * must be made in all three.
 */
#include "app/models/device_pictures.h"

#include "app/models/device_row_record.h"

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// The frame every large picture carries, and its background.
const QColor kFrameColor(0, 0, 255);
const QColor kGenericColor(0x5f, 0x6b, 0x7a);
const QColor kRogueColor(0xb2, 0x22, 0x22);
const QColor kLedOn(0x2e, 0xcc, 0x40);
const QColor kLedOff(0x55, 0x5b, 0x61);
const QColor kLabelColor(0x20, 0x24, 0x28);

// Colours of the small pictures by index (SmallPicture).
const QColor kSmallColors[] = {
    QColor(0x9a, 0xa0, 0xa6),  // inactive
    QColor(0x1f, 0x6f, 0xd1),  // managed
    QColor(0xe6, 0x7e, 0x22),  // outside, or marked
    QColor(0xd0, 0x31, 0x2d),  // rogue
    QColor(0x2e, 0x9e, 0x44),  // active, not managed
};

// A distinct, calm colour per model position.
QColor ModelColor(int position)
{
    // The hue moves 67 degrees per position and wraps at 360: positions 0, 1, 2 and 3 get 205,
    // 272, 339 and 46. As 67 and 360 share no factor, a hue comes back only after 360 positions.
    constexpr int kHueStep = 67;
    constexpr int kFirstHue = 205;
    return QColor::fromHsv((kFirstHue + position * kHueStep) % 360, 150, 175);
}

QColor Faded(const QColor &color)
{
    const int grey = qGray(color.rgb());
    return QColor(grey, grey, grey).lighter(125);
}

void DrawWaves(QPainter &p, QPointF centre, const QColor &color)
{
    p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int radius : {5, 9}) {
        const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
        // this arc runs from 30 to 150 degrees, above the centre.
        p.drawArc(box, 30 * 16, 120 * 16);
    }
}

void DrawWarning(QPainter &p, QPointF top)
{
    // The point passed in is the tip; the triangle reaches 9 to each side and 15 down from it.
    QPolygonF triangle;
    triangle << top << top + QPointF(9, 15) << top + QPointF(-9, 15);
    p.setPen(QPen(QColor(0x7a, 0x10, 0x10), 1));
    p.setBrush(QColor(0xff, 0xd0, 0x30));
    p.drawPolygon(triangle);
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x7a, 0x10, 0x10));
    p.drawText(QRectF(top.x() - 9, top.y() + 2, 18, 13), Qt::AlignCenter, QStringLiteral("!"));
}

// An access point seen from the front: body, two antennas, a row of lamps
// that are lit while the device answers, and its label underneath.
void DrawAccessPoint(QPainter &p, const QColor &accent, bool active, const QString &label, bool rogue)
{
    const QColor body = active ? accent : Faded(accent);
    p.setRenderHint(QPainter::Antialiasing);

    // The antennas come before the body, which starts at y 37 and so covers their lower ends at y
    // 38.
    p.setPen(QPen(QColor(0x40, 0x44, 0x48), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(26, 38), QPointF(22, 12));
    p.drawLine(QPointF(74, 38), QPointF(78, 12));
    p.setBrush(QColor(0x40, 0x44, 0x48));
    p.drawEllipse(QPointF(22, 12), 2.5, 2.5);
    p.drawEllipse(QPointF(78, 12), 2.5, 2.5);
    if (active)
        DrawWaves(p, QPointF(50, 30), accent);

    // The gradient runs from y 37 to 60, the top and bottom of the body rectangle below; move them
    // together.
    QLinearGradient shade(0, 37, 0, 60);
    shade.setColorAt(0, body.lighter(135));
    shade.setColorAt(1, body.darker(115));
    p.setPen(QPen(body.darker(150), 1));
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(12, 37, 76, 23), 6, 6);

    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(active ? kLedOn : kLedOff);
        p.drawEllipse(QPointF(24 + 9 * i, 48.5), 2.6, 2.6);
    }
    // Drawn after the right antenna, because the sign overlaps it.
    if (rogue)
        DrawWarning(p, QPointF(70, 16));

    QFont font;
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kLabelColor);
    // The label is cut to 94 pixels with an ellipsis, so a long model name stays inside the 96
    // pixel box and off the frame.
    p.drawText(QRectF(2, 61, 96, 13), Qt::AlignCenter,
               QFontMetrics(font).elidedText(label, Qt::ElideRight, 94));
}

void DrawSmallDevice(QPainter &p, const QColor &color)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color.darker(160), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(8, 3));
    p.setPen(QPen(color.darker(150), 1));
    p.setBrush(color);
    p.drawRoundedRect(QRectF(1.5, 8, 13, 6.5), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(5, 11.25), 1.2, 1.2);
    p.setBrush(color.darker(160));
    p.drawEllipse(QPointF(8, 3), 1.6, 1.6);
}

void DrawSortMark(QPainter &p, bool descending)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF triangle;
    if (descending)
        triangle << QPointF(3, 5) << QPointF(13, 5) << QPointF(8, 11);
    else
        triangle << QPointF(3, 11) << QPointF(13, 11) << QPointF(8, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x50, 0x50, 0x50));
    p.drawPolygon(triangle);
}

} // namespace

int MarkedTypePicture(int type)
{
    if (type & DeviceType::Rogue)
        return SmallPicture::Rogue;
    // The mark outranks the managed bit: type 3 (managed and marked) gives Outside here, while
    // TypePicture gives Managed for it.
    if (type & DeviceType::Marked)
        return SmallPicture::Outside;
    return TypePicture(type);
}

int TypePicture(int type)
{
    if (type & DeviceType::Rogue)
        return SmallPicture::Rogue;
    if (type & DeviceType::Managed)
        return SmallPicture::Managed;
    return SmallPicture::ActiveUnmanaged;
}

int FillRulePicture(const DeviceRowRecord &record)
{
    // Tested first, so a device outside the local subnets shows Outside even when it is inactive
    // or rogue.
    if (record.outside)
        return SmallPicture::Outside;
    if (!record.active)
        return SmallPicture::Inactive;
    return MarkedTypePicture(record.type);
}

CDevicePictures::CDevicePictures(const QStringList &models) : m_models(models)
{
    m_models << QLatin1String(kRogueModel);
    // Inserting a name again replaces its position, so of equal names the last one counts. The
    // rogue entry is appended before this loop and therefore wins over a model of the same name.
    for (int i = 0; i < m_models.size(); ++i)
        m_positions.insert(m_models[i], i);
}

int CDevicePictures::ModelPosition(const QString &model) const
{
    return m_positions.value(model, -1);
}

int CDevicePictures::LargeImageIndex(bool active, int type, const QString &model) const
{
    // The rogue bit overrides the model name. An unknown model gives -1 and falls to the generic
    // pair, 0 or 1.
    const int position = ModelPosition((type & DeviceType::Rogue) ? QLatin1String(kRogueModel) : model);
    // An active device whose model is at position 1 gets 1 + 4 = 5; DrawLarge takes 5 apart again
    // into active (odd) and position 5 / 2 - 1 = 1.
    return (active ? 1 : 0) + (position >= 0 ? 2 * position + 2 : 0);
}

int CDevicePictures::ActiveModelImage(const QString &model) const
{
    const int position = ModelPosition(model);
    return position >= 0 ? 2 * position + 3 : 1;
}

QPixmap CDevicePictures::Large(int index) const
{
    // An index out of range shows the inactive generic picture instead of reaching past the model
    // list in DrawLarge.
    if (index < 0 || index >= LargeCount())
        index = 0;
    auto it = m_large.constFind(index);
    if (it == m_large.constEnd())
        it = m_large.insert(index, DrawLarge(index));
    return *it;
}

QPixmap CDevicePictures::DrawLarge(int index) const
{
    QPixmap pixmap(kLargeWidth, kLargeHeight);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    const bool active = index % 2 == 1;
    // Indexes 0 and 1 both give -1 here, which selects the generic picture.
    const int position = index / 2 - 1;
    if (position < 0) {
        DrawAccessPoint(p, kGenericColor, active, QStringLiteral("AP"), false);
    } else {
        const bool rogue = m_models[position] == QLatin1String(kRogueModel);
        DrawAccessPoint(p, rogue ? kRogueColor : ModelColor(position), active,
                        rogue ? QStringLiteral("Rogue AP") : m_models[position], rogue);
    }
    // Without antialiasing the one-pixel frame stays sharp. The outline of drawRect lies one pixel
    // beyond the given width and height, hence the - 1 on both.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(kFrameColor);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, kLargeWidth - 1, kLargeHeight - 1);
    return pixmap;
}

QPixmap CDevicePictures::Small(int index) const
{
    if (index < 0 || index >= SmallPicture::Count)
        index = SmallPicture::Inactive;
    auto it = m_small.constFind(index);
    if (it != m_small.constEnd())
        return *it;
    QPixmap pixmap(kSmallSize, kSmallSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // The two sort marks must branch off here: kSmallColors has entries for indexes 0 to 4 only,
    // and the marks are 5 and 6.
    if (index == SmallPicture::SortDescending || index == SmallPicture::SortAscending)
        DrawSortMark(p, index == SmallPicture::SortDescending);
    else
        DrawSmallDevice(p, kSmallColors[index]);
    // Painting ends before the pixmap is copied into the cache.
    p.end();
    return *m_small.insert(index, pixmap);
}
