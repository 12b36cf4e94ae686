/*
 * Builds a plain page with a gradient header that carries a title above an empty body. All the
 * work is in the constructor, and the widgets belong to the Qt parent tree. The label itself holds
 * the title, so Title returns the trimmed text and not the string passed in.
 */
#include "app/core/placeholder_view.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

CPlaceholderView::CPlaceholderView(const QString &className, const QString &title, QWidget *parent)
    : CViewBase(parent), m_className(className), m_title(new QLabel(title.trimmed(), this))
{
    setObjectName(className);
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("viewHeader"));
    header->setStyleSheet(QStringLiteral(
        "#viewHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f4e79, "
        "stop:1 #2f75b5); border-bottom: 1px solid #163a5c; }"));
    // Adding the label to the header's layout makes the header its parent in place of the view.
    m_title->setStyleSheet(QStringLiteral("color: white; font-size: 16pt; font-weight: 600;"));
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 10, 16, 10);
    headerLayout->addWidget(m_title);

    auto *body = new QFrame(this);
    body->setObjectName(QStringLiteral("viewBody"));
    body->setStyleSheet(QStringLiteral("#viewBody { background: #f4f6f9; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    // The stretch of 1 gives the body all spare height, so the header keeps its own.
    layout->addWidget(body, 1);
}

QString CPlaceholderView::Title() const
{
    return m_title->text();
}
