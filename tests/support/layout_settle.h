#pragma once

// Widget tests: the places of a window's widgets once its layouts have run
// the passes that showing, hiding, resizing or a change of content asked
// for. A layout pass posts the next one (a group box's rows after the page's
// columns), so a pump for a fixed time is not enough on a busy machine; this
// runs the passes themselves until nothing moves. Header only, so that
// aw_test_support stays free of widgets.

#include <QCoreApplication>
#include <QLayout>
#include <QList>
#include <QRect>
#include <QWidget>

namespace awtest {

// Delivers what is queued (layout requests, resizes, the window system's
// answers, queued signals) and activates the layouts of `widget`'s window
// until two rounds in a row move no widget of it; false when it still moved
// after `rounds` rounds.
inline bool SettleLayouts(QWidget *widget, int rounds = 100)
{
    QWidget *window = widget->window();
    const auto places = [window] {
        QList<QRect> all{window->geometry()};
        const QList<QWidget *> children = window->findChildren<QWidget *>();
        for (const QWidget *child : children)
            all << child->geometry();
        return all;
    };
    QList<QRect> before = places();
    int stillRounds = 0;
    for (int round = 0; round < rounds; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        if (QLayout *layout = window->layout())
            layout->activate();
        const QList<QRect> after = places();
        stillRounds = after == before ? stillRounds + 1 : 0;
        if (stillRounds == 2)
            return true;
        before = after;
    }
    return false;
}

} // namespace awtest
