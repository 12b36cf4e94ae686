#include "app/widgets/my_control_bar.h"

#include "app/widgets/color_list_box.h"

#include <QDateTime>
#include <QMenu>

CMyControlBar::CMyControlBar(const QString &title, QWidget *parent) : QDockWidget(title, parent)
{
    setObjectName(title);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                | QDockWidget::DockWidgetFloatable);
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
