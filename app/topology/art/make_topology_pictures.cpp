// Draws the topology view's node pictures and background logo as JPEG files
// into a folder: `make_topology_pictures FOLDER`. The results are committed
// under app/topology/images; run it again only to change the artwork. Node
// pictures are 100 x 75 on magenta, which the node windows leave out.
#include "app/models/device_pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

const QColor kMagenta(255, 0, 255);
constexpr int kWidth = 100;
constexpr int kHeight = 75;

// A new QImage has undefined pixels, so the fill is required and not just a background color.
// RGB32 has no transparency, and neither has JPEG, which is why a fill color has to mark the empty
// area.
QImage Blank(int width = kWidth, int height = kHeight, const QColor &fill = kMagenta)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Writes in the bottom 15 rows, y 60 to 74, so a drawing should end above 60. It changes the
// painter's pen and font and does not restore them, so it is called last. The pixel size keeps the
// text independent of the screen's resolution.
void Label(QPainter &p, const QString &text)
{
    p.setPen(QColor(0x20, 0x24, 0x28));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, kHeight - 15, kWidth, 15), Qt::AlignCenter, text);
}

// All parts are centered on x 50: the screen spans 22 to 78, the neck 44 to 56 and the foot 32 to
// 68. They stack at y 44 and 50, so moving one part means moving its neighbors.
QImage HostPc()
{
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x34, 0x3a), 2));
    p.setBrush(QColor(0x9f, 0xb8, 0xd6));
    p.drawRoundedRect(QRectF(22, 6, 56, 38), 3, 3);
    p.setBrush(QColor(0x60, 0x66, 0x70));
    p.drawRect(QRectF(44, 44, 12, 6));
    p.drawRect(QRectF(32, 50, 36, 5));
    Label(p, QStringLiteral("PC"));
    return image;
}

// The cross is centered on the ellipse's middle: 18 + 64 / 2 = 50 and 14 + 34 / 2 = 31.
QImage Router()
{
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1c, 0x3d, 0x5a), 2));
    p.setBrush(QColor(0x3a, 0x7c, 0xb8));
    p.drawEllipse(QRectF(18, 14, 64, 34));
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(34, 31), QPointF(66, 31));
    p.drawLine(QPointF(50, 20), QPointF(50, 42));
    Label(p, QStringLiteral("Router"));
    return image;
}

QImage Station()
{
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x34, 0x3a), 2));
    p.setBrush(QColor(0xb9, 0xd7, 0xa8));
    p.drawRect(QRectF(28, 12, 44, 28));
    // The base widens from the screen's lower edge (28 to 72 at y 40) to 20 to 80 at y 48. Closing
    // the path makes the pen draw its left side as well.
    QPainterPath base;
    base.moveTo(20, 48);
    base.lineTo(80, 48);
    base.lineTo(72, 40);
    base.lineTo(28, 40);
    base.closeSubpath();
    p.setBrush(QColor(0x70, 0x76, 0x80));
    p.drawPath(base);
    Label(p, QStringLiteral("Station"));
    return image;
}

QImage ErrorPicture()
{
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8a, 0x10, 0x10), 3));
    p.setBrush(QColor(0xf4, 0xd0, 0xd0));
    p.drawEllipse(QRectF(30, 6, 40, 40));
    // The cross ends 12 pixels from the center (50, 26) on each axis, about 17 along the diagonal,
    // so it stays inside the circle's radius of 20.
    p.drawLine(QPointF(38, 14), QPointF(62, 38));
    p.drawLine(QPointF(62, 14), QPointF(38, 38));
    Label(p, QStringLiteral("Unknown"));
    return image;
}

QImage Logo()
{
    // Has its own size and a white ground, since it is a background and not a node picture.
    QImage image = Blank(320, 120, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0xf0, 0xf8));
    p.drawRoundedRect(QRectF(8, 8, 304, 104), 12, 12);
    p.setPen(QPen(QColor(0x1f, 0x6f, 0xd1), 4, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. Each
    // arc runs from 30 to 150 degrees, so it is centered on the top. All three share the center
    // (60, 60) and reach right to about x 95, just short of the text at 100.
    for (int r : {14, 26, 38})
        p.drawArc(QRectF(60 - r, 60 - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(40);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x1f, 0x3f, 0x6f));
    p.drawText(QRect(100, 30, 210, 60), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Norvale"));
    return image;
}

// A picture of the device lists on magenta.
QImage FromDevicePicture(const QPixmap &picture)
{
    QImage image = Blank();
    QPainter p(&image);
    // Drawn unscaled from the top-left corner: a smaller picture leaves magenta around it, a
    // larger one is cut off at 100 x 75.
    p.drawPixmap(0, 0, picture);
    return image;
}

} // namespace

// Draws all pictures in memory first, then writes them. Returns 0 when all are written, 1 when one
// cannot be written and 2 for a wrong command line.
int main(int argc, char **argv)
{
    // Has to come before the QGuiApplication, which picks its platform plugin when constructed.
    // Offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must exist before any fonts or pixmaps are used. It also takes the options Qt knows out of
    // argc and argv, so the count below covers only what is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_topology_pictures FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QStringList models = {QStringLiteral("TRV-9150"), QStringLiteral("TRV-6830"), QStringLiteral("TRV-6840"),
                                QStringLiteral("TRX-4873")};
    const CDevicePictures pictures(models);
    QList<std::pair<QString, QImage>> files = {
        {QStringLiteral("NorvaleLogo.jpg"), Logo()},
        {QStringLiteral("PC(SERVER).jpg"), HostPc()},
        {QStringLiteral("Router.jpg"), Router()},
        {QStringLiteral("station(notebook).jpg"), Station()},
        {QStringLiteral("errorap.jpg"), ErrorPicture()},
        {QStringLiteral("Rogue AP.jpg"), FromDevicePicture(pictures.Large(pictures.LargeImageIndex(false, 4, {})))},
        {QStringLiteral("Rogue AP(r).jpg"), FromDevicePicture(pictures.Large(pictures.LargeImageIndex(true, 4, {})))},
    };
    // Two files per model, with the digit set directly after the model name. With the seven fixed
    // ones, four models give 15 files.
    for (const QString &model : models) {
        files.append({model + QStringLiteral("0.jpg"), FromDevicePicture(pictures.Large(pictures.LargeImageIndex(false, 1, model)))});
        files.append({model + QStringLiteral("1.jpg"), FromDevicePicture(pictures.Large(pictures.LargeImageIndex(true, 1, model)))});
    }
    // Stops at the first failure and leaves the files already written in place. The folder is not
    // created here, so a missing one ends up in this branch.
    for (const auto &[name, image] : files) {
        if (!image.save(folder.filePath(name), "JPEG", 92)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
