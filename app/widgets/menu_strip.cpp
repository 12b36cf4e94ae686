/*
 * Paints a row of titles and runs the popup menu of the one clicked. Mouse moves record which
 * title is hot, a press sinks its frame, and a release inside it opens the menu and emits the
 * chosen command. The hot rectangle and menu id carry this state from one handler to the next, and
 * painting reads it. A timer ends the hover once the pointer has left the strip.
 */
#include "app/widgets/menu_strip.h"

#include "app/widgets/graph_geometry.h"

#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace {

constexpr int kStripFontHeight = 16;
constexpr int kStripFontWeight = 700;
// A title's text sits 5 pixels in from its rectangle's left and keeps 7
// clear on the right, where the triangle goes.
constexpr int kTitleShift = 5;
constexpr int kTitleNarrowing = 12;
constexpr int kTriangleWidth = 8;
constexpr int kTriangleHeight = 4;
const QString kStripEllipsis = QStringLiteral("...");

// A frame one pixel wide: the top and left lines in `topLeft`, the right
// and bottom lines in `bottomRight`.
void DrawEdge(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    // The top and left lines stop one pixel short, so the top right and bottom left corners take
    // the bottomRight colour.
    painter.fillRect(QRect(r.x(), r.y(), r.width() - 1, 1), topLeft);
    painter.fillRect(QRect(r.x(), r.y(), 1, r.height() - 1), topLeft);
    painter.fillRect(QRect(r.x() + r.width() - 1, r.y(), 1, r.height()), bottomRight);
    painter.fillRect(QRect(r.x(), r.y() + r.height() - 1, r.width(), 1), bottomRight);
}

QRect TitleTextRect(const QRect &item)
{
    return QRect(item.x() + kTitleShift, item.y(), item.width() - kTitleNarrowing, item.height());
}

} // namespace

CMenuStrip::CMenuStrip(QWidget *parent)
    : QWidget(parent), m_font(ChartFont(kStripFontHeight, kStripFontWeight))
{
    // The strip paints every pixel itself: no erase before a paint, so the
    // hover frame moves without flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held and no title would light up
    // on hover.
    setMouseTracking(true);
    m_hoverTimer.setInterval(kHoverCheckMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, &CMenuStrip::CheckHover);
}

void CMenuStrip::AddItem(const MenuStripItem &item)
{
    m_items.append(item);
    update();
}

QString CMenuStrip::ShortenedTitle(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // A path gives up its leading folders before its last part.
    const qsizetype cut = std::max(text.lastIndexOf(u'\\'), text.lastIndexOf(u'/'));
    // For "C:\data\logs\a.txt" the cut is 12, so the tries run from "C:\data\log...\a.txt" down to
    // "...\a.txt". A separator at position 0 has nothing before it to give up.
    if (cut > 0) {
        const QString tail = kStripEllipsis + text.mid(cut);
        for (qsizetype keep = cut - 1; keep >= 0; --keep) {
            const QString shortened = text.left(keep) + tail;
            if (metrics.horizontalAdvance(shortened) <= width)
                return shortened;
        }
    }
    // Starts again from the whole text, now dropping characters from its end.
    for (qsizetype keep = text.size() - 1; keep > 0; --keep) {
        const QString shortened = text.left(keep) + kStripEllipsis;
        if (metrics.horizontalAdvance(shortened) <= width)
            return shortened;
    }
    // Returned even when the dots themselves are wider than the space.
    return kStripEllipsis;
}

void CMenuStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setFont(m_font);
    if (m_hot) {
        QRect frame = m_hotRect;
        // Keeps the right line inside the widget: in a strip 200 wide it is drawn at 198 at most.
        frame.setRight(std::min(frame.right(), width() - 2));
        const bool sunken = m_pressed;
        DrawEdge(painter, frame, sunken ? Qt::black : Qt::white, sunken ? Qt::white : Qt::black);
    }
    const QFontMetrics metrics(m_font);
    painter.setPen(Qt::white);
    for (const MenuStripItem &item : std::as_const(m_items)) {
        const QRect text = TitleTextRect(item.rect);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         ShortenedTitle(item.text, metrics, text.width()));
        if (item.menuId != m_lastMenu)
            continue;
        // For a title at x 0, 100 wide and 20 high, the text starts at 5 and is 88 wide, so the
        // triangle spans 87 to 95 with its tip at y 13.
        const int right = text.x() + text.width() + 2;
        const int y = text.y() + text.height() / 2 - 1;
        const QPoint corners[] = {{right - kTriangleWidth, y},
                                  {right, y},
                                  {right - kTriangleWidth / 2, y + kTriangleHeight}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPolygon(corners, 3);
        // The next title's text is drawn with this pen, which the triangle had switched off.
        painter.setPen(Qt::white);
    }
}

void CMenuStrip::mouseMoveEvent(QMouseEvent *event)
{
    // Taken from the buttons held now, so dragging onto another title with the left button down
    // sinks that one, and releasing there opens its menu.
    m_pressed = event->buttons().testFlag(Qt::LeftButton);
    const bool wasHot = m_hot;
    const QRect wasRect = m_hotRect;
    m_hot = false;
    const QPoint at = event->position().toPoint();
    for (const MenuStripItem &item : std::as_const(m_items)) {
        // Stored before the hit test, so after a miss these hold the last title's values; they
        // mean something only while m_hot is true.
        m_hotRect = item.rect;
        m_hotMenu = item.menuId;
        if (item.rect.contains(at)) {
            m_hot = true;
            break;
        }
    }
    // Repainted when the hover begins or ends, and when it moves from one
    // title straight onto the next.
    if (m_hot != wasHot || (m_hot && m_hotRect != wasRect)) {
        update();
        m_hoverTimer.start();
    }
    event->accept();
}

void CMenuStrip::CheckHover()
{
    // The cursor is polled because a pointer that has left the widget sends it no more moves. The
    // timer runs on while the pointer is within the band, even between titles.
    QRect band = rect();
    band.setHeight(kHoverBandHeight);
    if (band.contains(mapFromGlobal(QCursor::pos())))
        return;
    m_hoverTimer.stop();
    m_hot = false;
    m_pressed = false;
    update();
}

void CMenuStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_hot) {
        m_pressed = true;
        update();
    }
    event->accept();
}

void CMenuStrip::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_hot || !m_pressed)
        return;
    // Letting go outside the hot title clears the hover and opens nothing.
    m_hot = m_hotRect.contains(event->position().toPoint());
    m_pressed = false;
    update();
    if (m_hot)
        OpenHotMenu();
}

void CMenuStrip::OpenHotMenu()
{
    // exec runs its own event loop, in which the strip or the menu may be destroyed; the guarded
    // pointers turn null then, and deleting a null menu does nothing.
    const QPointer<CMenuStrip> alive(this);
    const QPointer<QMenu> menu = m_menuSource ? m_menuSource(m_hotMenu, this) : nullptr;
    int command = 0;
    if (menu) {
        const QAction *chosen = menu->exec(mapToGlobal(QPoint(m_hotRect.x(), m_hotRect.y() + m_hotRect.height())));
        // The command is read before the menu is deleted, since the action may go with it. It
        // stays 0 when there is no menu or nothing was chosen.
        if (chosen)
            command = chosen->data().toInt();
        delete menu.data();
    }
    if (!alive)
        return;
    emit Command(command);
    // A slot connected to Command may have deleted the strip.
    if (!alive)
        return;
    // The triangle moves here even when the menu was dismissed, and only after the Command slots
    // called directly have returned.
    m_lastMenu = m_hotMenu;
    update();
}
