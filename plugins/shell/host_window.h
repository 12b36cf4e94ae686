#pragma once

#include "platform/message_window.h"

#include <QString>

class QWidget;

// The plug-ins' side of the host's window protocol: the host's main frame is
// the parent of its hidden window titled "Airwarden".
namespace HostWindow {

inline constexpr char kHiddenWindowTitle[] = "Airwarden";
// wParam and lParam of the apply message a multi-device apply sends.
inline constexpr quintptr kApplyCommand = 1131;
inline constexpr qintptr kApplyValue = 1;

// The host's main frame, or 0 when no host runs.
WindowHandle Frame();
// The host's main frame as a window on screen, or null when no host runs
// in this process.
QWidget *FrameWidget();
// Lets the host's frame take input again (true) or not (false); false when
// no host runs.
bool SetFrameEnabled(bool enabled);
// Tells the host's current view that a multi-device apply is ready
// (WM_CONFIG_COMMAND, wParam 1131, lParam 1); false when no host runs.
bool SendApply();
// An information line for the host's message bar (WM_COPYDATA 3005).
void SendInfoLine(const QString &text);

} // namespace HostWindow
