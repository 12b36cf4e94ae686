/*
 * Looks the host's frame up afresh on every call and sends it messages, so a host that starts or
 * ends between two calls is noticed.
 */
#include "plugins/shell/host_window.h"

#include <QWidget>

namespace HostWindow {

WindowHandle Frame()
{
    return MessageWindows::GetParent(MessageWindows::FindWindow(QLatin1String(kHiddenWindowTitle)));
}

QWidget *FrameWidget()
{
    // The cast gives null both for a missing owner and for one that is no widget.
    return qobject_cast<QWidget *>(MessageWindows::OwnerOf(Frame()));
}

bool SetFrameEnabled(bool enabled)
{
    const WindowHandle frame = Frame();
    if (!frame)
        return false;
    MessageWindows::SendMessage(frame, WM_ENABLE, enabled ? 1 : 0);
    return true;
}

bool SendApply()
{
    const WindowHandle frame = Frame();
    if (!frame)
        return false;
    MessageWindows::SendMessage(frame, WM_CONFIG_COMMAND, kApplyCommand, kApplyValue);
    return true;
}

void SendInfoLine(const QString &text)
{
    // Without a host the text is dropped silently.
    if (const WindowHandle frame = Frame())
        MessageWindows::SendTextLine(frame, kCopyDataInfoLine, text);
}

} // namespace HostWindow
