#pragma once

// Page tests: what a window's status line went through during an apply and
// what stands once the window has settled. Header only, so that
// aw_test_support stays free of widgets.

#include "common/controls/window_status.h"
#include "tests/support/test_support.h"

#include <QStatusBar>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace awtest {

struct ApplyLines
{
    QStringList shown;    // every line the bar showed from the start, in order
    QString settled;      // the line once the window has settled
    bool settledInTime = false;
};

// A line to note while an apply is watched: `note` runs the moment `bar`
// first shows `text` (what had reached the device when the line was told);
// no text, no note.
struct LineNote
{
    QString text;
    std::function<void()> note;
};

// Runs `start` (an apply) and records `bar` until `window` has settled:
// nothing of it busy and no failure kept on the bar any more (waited for up
// to `ms`). `first` runs as its line first shows.
inline ApplyLines WatchApply(QStatusBar *bar, QWidget *window, const std::function<void()> &start,
                             const LineNote &first, int ms = 20000)
{
    ApplyLines lines;
    bool noted = false;
    const QMetaObject::Connection watch =
        QObject::connect(bar, &QStatusBar::messageChanged, bar, [&lines, &first, &noted](const QString &text) {
            lines.shown << text;
            if (!noted && !first.text.isEmpty() && text == first.text && first.note) {
                noted = true;
                first.note();
            }
        });
    start();
    lines.settledInTime =
        PumpUntil([bar, window] { return !WindowStatus::Busy(window) && !WindowStatus::IsKept(bar); }, ms);
    QObject::disconnect(watch);
    lines.settled = bar->currentMessage();
    return lines;
}

inline ApplyLines WatchApply(QStatusBar *bar, QWidget *window, const std::function<void()> &start, int ms = 20000)
{
    return WatchApply(bar, window, start, LineNote(), ms);
}

} // namespace awtest
