#include "plugins/shell/host_window.h"

namespace HostWindow {

WindowHandle Frame()
{
    return MessageWindows::GetParent(MessageWindows::FindWindow(QLatin1String(kHiddenWindowTitle)));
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
    if (const WindowHandle frame = Frame())
        MessageWindows::SendTextLine(frame, kCopyDataInfoLine, text);
}

} // namespace HostWindow
