#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QPagedPaintDevice;
class QPainter;

// What the topology view and the stand-alone topology editor draw the same
// way: the rulers, the background picture, the magenta-keyed device
// pictures, the grid and the printing of a whole canvas.

// One ruler: ticks every 5, 10 and 100 pixels, numbers every 100, and the
// pointer's mark.
class CTopologyRuler : public QWidget
{
    Q_OBJECT
public:
    CTopologyRuler(Qt::Orientation orientation, QWidget *parent);
    void SetExtent(int length, int scroll);
    void MoveMark(int position);
    int Mark() const { return m_mark; }
    int Length() const { return m_length; }
    int Scroll() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    int m_length = 0;
    int m_scroll = 0;
    int m_mark = -1;
};

// The background picture of a canvas: its path and the decoded picture
// (JPEG, BMP, GIF and whatever else QImageReader reads).
class CBackgroundPicture
{
public:
    enum class LoadResult { Loaded, NotOpened, NotDecoded };

    // A file that cannot be opened or decoded leaves the previous picture
    // and path in place; the result tells which it was.
    LoadResult Load(const QString &path);
    // Nothing (and no picture) for an empty path.
    void Clear();
    bool IsEmpty() const { return m_image.isNull(); }
    const QString &Path() const { return m_path; }
    const QImage &Image() const { return m_image; }
    // The picture's own size in pixels; 0 x 0 without one.
    QSize Size() const { return m_image.isNull() ? QSize(0, 0) : m_image.size(); }
    // Stretched into `rect` (smoothly); nothing without a picture.
    void Render(QPainter &painter, const QRect &rect) const;

private:
    QString m_path;
    QImage m_image;
};

// A device picture with its magenta background left out (JPEG moves the
// colour a little, so near-magenta counts) and the edge pixels freed of
// their magenta part; inner pixels keep their colour.
QImage LeaveOutMagenta(const QImage &source);
// The picture at `size` with its magenta left out; `fallbackPath` when the
// file cannot be read, a grey box when neither can.
QPixmap ReadKeyedPicture(const QString &path, QSize size, const QString &fallbackPath);

// The dotted grid lines every 50 pixels over `area`, only those that meet
// `visible`, and the area's solid outline, in `color`.
void PaintCanvasGrid(QPainter &painter, const QRect &area, const QRect &visible, const QColor &color);

// Prints a canvas of `total` size onto the printer's page, scaled down to
// fit (never up); `paint` draws it at scroll (0, 0). False when the printer
// cannot be drawn on.
bool PrintCanvas(QPagedPaintDevice *printer, QSize total, const std::function<void(QPainter &)> &paint);
