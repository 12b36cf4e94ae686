#include "app/widgets/my_control_bar.h"

#include "app/widgets/color_list_box.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QMenu>
#include <QStyleOptionDockWidget>
#include <QStylePainter>

namespace {

// The menu opened from the keyboard stands this far inside the bar's
// content.
constexpr int kControlBarKeyboardMenuInset = 5;

// The bar's caption: its title as the style draws a docking bar's title,
// without buttons. It takes no mouse event, so the bar drags itself by it
// and floats or docks on a double-click.
class ControlBarCaption : public QWidget
{
public:
    explicit ControlBarCaption(QDockWidget *bar) : QWidget(bar), m_bar(bar)
    {
        connect(bar, &QWidget::windowTitleChanged, this, [this] {
            updateGeometry();
            update();
        });
    }

    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(m_bar->windowTitle()) + 2 * Margin(), TitleHeight()};
    }
    QSize minimumSizeHint() const override { return {0, TitleHeight()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionDockWidget option;
        option.initFrom(this);
        option.rect = rect();
        option.title = m_bar->windowTitle();
        option.closable = false;
        option.floatable = false;
        option.movable = m_bar->features().testFlag(QDockWidget::DockWidgetMovable);
        painter.drawControl(QStyle::CE_DockWidgetTitle, option);
    }

private:
    int Margin() const { return style()->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, m_bar); }
    int TitleHeight() const { return fontMetrics().height() + 2 * Margin(); }

    QDockWidget *m_bar;
};

} // namespace

CMyControlBar::CMyControlBar(const QString &title, QWidget *parent) : QDockWidget(title, parent)
{
    setObjectName(title);
    // Closable keeps the frame's show and hide action working; the caption
    // shows no button for it.
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                | QDockWidget::DockWidgetFloatable);
    setTitleBarWidget(new ControlBarCaption(this));
    setMinimumSize(kMinimumSize, kMinimumSize);
}

void CMyControlBar::EnableMessageList()
{
    m_list = new CColorListBox(this);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_contextMenu)
            m_contextMenu->popup(m_list->viewport()->mapToGlobal(pos));
    });
    m_list->setMinimumSize(kMinimumSize, kMinimumSize);
    setWidget(m_list);
}

void CMyControlBar::CreateView(QWidget *view)
{
    setWidget(view);
}

QWidget *CMyControlBar::GetView() const
{
    return widget();
}

void CMyControlBar::SetContextMenu(QMenu *menu)
{
    m_contextMenu = menu;
}

void CMyControlBar::contextMenuEvent(QContextMenuEvent *event)
{
    // Taken here, so that the frame does not open its menu of bars either.
    event->accept();
    if (!m_contextMenu)
        return;
    const QWidget *content = widget() ? widget() : this;
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                          ? content->mapToGlobal(QPoint(kControlBarKeyboardMenuInset, kControlBarKeyboardMenuInset))
                          : event->globalPos();
    m_contextMenu->popup(at);
}

void CMyControlBar::AddMessage(const QString &text, const QColor &color)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss "));
    AddString(stamp + text, color);
}

void CMyControlBar::AddString(const QString &text, const QColor &color)
{
    if (m_list)
        m_list->AddString(text, color);
}
