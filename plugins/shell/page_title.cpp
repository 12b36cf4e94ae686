/*
 * Paints a one-line title and tracks the mouse over it. SetTitle measures the name and stores its
 * rectangle, which paintEvent draws in and the mouse handlers test against. The handlers change
 * only the hover and pressed flags and ask for a repaint; paintEvent turns the flags into the
 * frame. Until SetTitle is first called the rectangle is empty, so nothing hovers.
 */
#include "plugins/shell/page_title.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kTitleHeight = 20;
constexpr char kFirstText[] = "my";
const QColor kBackground(58, 110, 165);
constexpr int kFontPixels = 16;
// The name's rectangle: 1 from the edges, 22 wider than the name (text
// margins of 5 and the triangle's 12).
constexpr int kEdge = 1;
constexpr int kExtraWidth = 22;
constexpr int kTextMargin = 5;
constexpr int kTriangleRoom = 12;
constexpr int kLeaveCheckMs = 10;
constexpr int kHoverHeight = 22;

} // namespace

CPageTitle::CPageTitle(QWidget *parent) : QLabel(QLatin1String(kFirstText), parent)
{
    setObjectName(QStringLiteral("pageTitle"));
    setFixedHeight(kTitleHeight);
    setMouseTracking(true);
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPixelSize(kFontPixels);
    m_font.setBold(true);
    m_leaveCheck.setInterval(kLeaveCheckMs);
    // Runs from the start of a hover until the cursor is outside the checked area, which reaches
    // two rows below the 20-pixel banner. This tick is the one place that stops the timer.
    connect(&m_leaveCheck, &QTimer::timeout, this, [this] {
        const QPoint at = mapFromGlobal(QCursor::pos());
        if (!QRect(0, 0, width(), kHoverHeight).contains(at)) {
            m_leaveCheck.stop();
            m_pressed = false;
            SetHover(false);
        }
    });
}

void CPageTitle::SetTitle(const QString &title)
{
    setText(title);
    const int width = QFontMetrics(m_font).horizontalAdvance(title);
    // Both corners are inclusive: a name 60 wide gives (1, 1) to (83, 19) at height 20.
    m_textRect = QRect(QPoint(kEdge, kEdge), QPoint(kEdge + width + kExtraWidth, kEdge + height() - 2));
    update();
}

void CPageTitle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setFont(m_font);
    painter.setPen(Qt::white);
    QRect frame = m_textRect;
    // Keeps the frame's right side visible when the name is wider than the banner.
    frame.setRight(std::min(frame.right(), width() - 1));
    if (m_hover) {
        const QColor topLeft = m_pressed ? Qt::black : Qt::white;
        const QColor bottomRight = m_pressed ? Qt::white : Qt::black;
        painter.setPen(topLeft);
        painter.drawLine(frame.topLeft(), frame.topRight());
        painter.drawLine(frame.topLeft(), frame.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(frame.bottomLeft(), frame.bottomRight());
        painter.drawLine(frame.topRight(), frame.bottomRight());
        painter.setPen(Qt::white);
    }
    QRect textArea = frame.adjusted(kTextMargin, 0, -kTextMargin - kTriangleRoom, 0);
    // In a very narrow banner the text area's width goes negative, hence the floor of 0.
    const QString shown =
        QFontMetrics(m_font).elidedText(text(), Qt::ElideMiddle, std::max(0, textArea.width()));
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    // The triangle just right of the text, pointing down.
    const int r = textArea.right();
    // For the 60-wide name r is 66 and y is 9, so the triangle spans x = 70 to 78 with its tip at
    // (74, 13).
    const int y = textArea.top() + textArea.height() / 2 - 1;
    QPainterPath triangle;
    triangle.moveTo(r + 4, y);
    triangle.lineTo(r + 12, y);
    triangle.lineTo(r + 8, y + 4);
    triangle.closeSubpath();
    painter.fillPath(triangle, Qt::white);
}

void CPageTitle::SetHover(bool hover)
{
    // Mouse moves call this constantly; without a change there is no repaint and no timer restart.
    if (hover == m_hover)
        return;
    m_hover = hover;
    update();
    if (hover)
        m_leaveCheck.start();
}

void CPageTitle::mouseMoveEvent(QMouseEvent *event)
{
    m_pressed = event->buttons() & Qt::LeftButton;
    SetHover(m_textRect.contains(event->position().toPoint()));
}

void CPageTitle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_hover)
        return;
    m_pressed = true;
    update();
}

void CPageTitle::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_hover)
        return;
    const bool inside = m_textRect.contains(event->position().toPoint());
    m_pressed = false;
    SetHover(inside);
    // SetHover does nothing when the mouse is still inside, so the raised frame needs its own
    // repaint.
    update();
}

void CPageTitle::leaveEvent(QEvent *)
{
    m_pressed = false;
    SetHover(false);
}
