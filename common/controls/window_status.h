#pragma once

#include "common/controls/controls_export.h"

#include <functional>

class QObject;
class QStatusBar;
class QString;
class QWidget;

// The status line of a window, as its pages, their binders and the window
// write it. After a failed apply a page reads the device back; the line
// keeps the apply's failure meanwhile, so the lines of that read (a
// "Get OK." among them) never make the failure look like a success.
namespace WindowStatus {

// Writes `text` to `bar` (nothing when `bar` is null) and remembers it as the
// line last written; while the bar keeps a failure, it is only remembered.
AWCONTROLS_EXPORT void Show(QStatusBar *bar, const QString &text);

// Keeps the line last written to `bar` (the apply's failure) until nothing of
// the window holding `page` is busy any more, looked at once the current
// events are handled: the read that follows must have started by then.
// Lines written meanwhile are dropped; at the end the kept line stands
// (shown again if something else wrote the bar). It ends early, leaving the
// line as it is, when `page` is hidden: the user went to another page, whose
// lines are its own. Called while a failure is kept, the line last written
// (a later failure) shows at once and is kept in the earlier one's place.
AWCONTROLS_EXPORT void KeepUntilSettled(QStatusBar *bar, QWidget *page);

// Whether `bar` keeps a failure now.
AWCONTROLS_EXPORT bool IsKept(const QStatusBar *bar);

// Whether a read or write of any page or binder of `window` is under way.
AWCONTROLS_EXPORT bool Busy(const QWidget *window);

// Calls `settled` once, when nothing of `window` is busy, looked at after the
// current events and after every change of a page's or binder's busy state
// (so the failures that end a burst of requests belong to it); never once
// `watcher` is gone.
AWCONTROLS_EXPORT void WhenSettled(QObject *watcher, QWidget *window, std::function<void()> settled);

} // namespace WindowStatus
