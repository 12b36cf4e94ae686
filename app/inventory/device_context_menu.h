#pragma once

class CGroupView;
class QMenu;

// The device view's context menu: its commands in the order and wording of
// the view's menu resource, each sent back to the view as the command. The
// rogue mark shows the first selected row's; with several rows selected in
// the report list, the commands for one device (Update Config, Web
// Management, Properties) are disabled. A guest gets no menu.
class CDeviceContextMenu
{
public:
    explicit CDeviceContextMenu(CGroupView &view) : m_view(view) {}

    // The menu for the current selection, owned by the caller (the view is its
    // parent); null for a guest.
    QMenu *Build() const;

private:
    CGroupView &m_view;
};
