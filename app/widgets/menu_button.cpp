/*
 * Keeps a button's caption, its menu's check mark and m_current in step by sending each change
 * through SelectItem. A choice is known by its action's position in the menu, which both the
 * menu's handlers and callers pass as the index.
 */
#include "app/widgets/menu_button.h"

#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>

CMenuButton::CMenuButton(QWidget *parent)
    : QToolButton(parent), m_menu(new QMenu(this)), m_choices(new QActionGroup(this))
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setPopupMode(QToolButton::MenuButtonPopup);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_choices->setExclusive(true);
    // QToolButton's own click (the main part, Space) reports the current choice.
    connect(this, &QToolButton::clicked, this, [this] { emit Clicked(m_current); });
}

int CMenuButton::AddMenuItem(const QString &text)
{
    QAction *action = m_menu->addAction(text);
    action->setCheckable(true);
    m_choices->addAction(action);
    // The position counts all the menu's actions, so one added directly through Menu() shifts the
    // indexes that follow.
    const int index = int(m_menu->actions().size()) - 1;
    connect(action, &QAction::triggered, this, [this, index] {
        SelectItem(index);
        emit Clicked(m_current);
    });
    if (index == 0) {
        setMenu(m_menu);
        SelectItem(0);
    }
    return index;
}

void CMenuButton::SelectItem(int index)
{
    const QList<QAction *> actions = m_menu->actions();
    // An action without text, such as a plain separator, is refused like an index out of range.
    if (index < 0 || index >= actions.size() || actions[index]->text().isEmpty())
        return;
    // setChecked does not emit triggered, so selecting from code reports no click.
    actions[index]->setChecked(true);
    setText(actions[index]->text());
    m_current = index;
}

void CMenuButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier) && m_current >= 0) {
        showMenu();
        return;
    }
    QToolButton::keyPressEvent(event);
}
