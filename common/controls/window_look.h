#pragma once

#include "common/controls/controls_export.h"

class QPainter;
class QStyleOptionViewItem;
class QWidget;

// How the program's and the plug-ins' windows present themselves beyond their
// own contents: the wait cursor and where a window opens; and the progress
// cell the job lists share.

// The wait cursor while the user-interface thread waits on a device: a
// synchronous SNMP exchange on that thread that lasts longer than half a
// second shows Qt::WaitCursor until it ends. Waits on other threads change
// nothing.
namespace BusyCursor {

inline constexpr int kDelayMs = 500;

// Watches the synchronous exchanges of the process; safe to call again.
AWCONTROLS_EXPORT void Install();

// A wait of the caller's own (not an SNMP exchange) on the user-interface
// thread: the wait cursor for the guard's life. Nests with other overrides.
class AWCONTROLS_EXPORT Guard
{
public:
    Guard();
    ~Guard();
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;

private:
    bool m_set;
};

} // namespace BusyCursor

// The mouse wheel over a page: a selector, spin box or slider (a scroll
// bar aside) takes the wheel only while it has the keyboard focus; without
// it the wheel scrolls the nearest scroll area around it (the page host),
// so that scrolling a page never changes a setting on the way. The controls
// no longer take the focus from the wheel (Qt::StrongFocus): a click or the
// Tab key gives it.
namespace WheelGuard {

// Guards every widget of the application, those made before included;
// safe to call again (the program and each plug-in call it).
AWCONTROLS_EXPORT void Install();
// Whether a wheel turn over `widget` changes a value.
AWCONTROLS_EXPORT bool TakesWheelForValue(const QWidget *widget);

} // namespace WheelGuard

// Dialog titles shown whole: a dialog narrower than its title bar needs
// (its title, the application's name the platform adds after it, and the
// bar's buttons) is widened to fit as it shows or its title changes. Message
// boxes size themselves, and a dialog of fixed width keeps its width.
namespace TitleFit {

// Fits every dialog of the application from now on; safe to call again
// (the program and each plug-in call it).
AWCONTROLS_EXPORT void Install();
// The width the title bar of `window` needs to show its whole title.
AWCONTROLS_EXPORT int TitleBarWidth(const QWidget *window);
// Widens `window` to TitleBarWidth, or to what its layout needs if more,
// where it is narrower (a window of fixed width aside).
AWCONTROLS_EXPORT void Fit(QWidget *window);

} // namespace TitleFit

// One field column for the forms inside a widget (a page, a radio's panel):
// the labels of each form widen so that every form's fields start at the
// same distance from the widget's left edge, however deep a form sits in
// its group boxes. Kept as rows and sections show and hide; only the labels
// shown count. Where a widget and one inside it both ask, the outer one's
// column holds for both, and the inner one (the contents of a scroll area,
// whose changes reach no layout outside) passes its changes on.
namespace FormColumns {

AWCONTROLS_EXPORT void Align(QWidget *root);

} // namespace FormColumns

// Window placement shared by the program and the plug-ins.
namespace WindowPlacement {

// Moves `window` (a top-level window not yet shown, or shown) so that its
// centre lies on the centre of `over`'s window; with no `over`, on the
// application's active window other than `window`, else on its screen.
AWCONTROLS_EXPORT void CentreOver(QWidget *window, QWidget *over = nullptr);

} // namespace WindowPlacement

// A list cell that shows a job's progress: a bar of `percent` (0 to 100) with
// its "N%" text, drawn by the view's style inside the cell.
AWCONTROLS_EXPORT void DrawProgressCell(QPainter *painter, const QStyleOptionViewItem &option, int percent);
