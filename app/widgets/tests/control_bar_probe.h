#pragma once

// Looks at a docking bar as a user meets it: the buttons its caption shows
// and the menu a right click on its caption opens.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QMenu>
#include <QStringList>
#include <QTimer>

namespace bartest {

// What a right click opened.
struct OpenedMenu
{
    bool opened = false;
    QString firstItem;
};

// Right-clicks the middle of `bar`'s caption. A menu shown with popup(), or
// run with exec() (the frame's menu of bars and toolbars), is caught and
// closed.
inline OpenedMenu RightClickCaption(QDockWidget *bar)
{
    const QPoint at(bar->width() / 2, 4);
    QWidget *target = bar->childAt(at) ? bar->childAt(at) : bar;
    OpenedMenu seen;
    const auto catchMenu = [&seen] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            seen.opened = true;
            seen.firstItem = menu->actions().isEmpty() ? QString() : menu->actions().constFirst()->text();
            menu->close();
        }
    };
    QTimer catcher;
    catcher.setSingleShot(true);
    QObject::connect(&catcher, &QTimer::timeout, catchMenu);
    catcher.start(0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFrom(bar, at), bar->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    catchMenu();
    return seen;
}

// The buttons `bar` shows outside its content (its caption buttons), by
// class name.
inline QStringList CaptionButtons(QDockWidget *bar)
{
    QStringList shown;
    for (QAbstractButton *button : bar->findChildren<QAbstractButton *>()) {
        if (button->isVisibleTo(bar) && !(bar->widget() && bar->widget()->isAncestorOf(button)))
            shown << QString::fromLatin1(button->metaObject()->className());
    }
    return shown;
}

} // namespace bartest
