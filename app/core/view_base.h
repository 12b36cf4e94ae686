#pragma once

#include "platform/message_window.h"

#include <QStringList>
#include <QWidget>

// The base of every view the main frame shows in its centre and of the
// workspace bar's tree. The frame creates a view once, on first use, and
// afterwards only shows and hides it.
class CViewBase : public QWidget
{
    Q_OBJECT
public:
    explicit CViewBase(QWidget *parent = nullptr);

    // After creation, and again each time the frame asks the view to show
    // fresh content (the dashboard and the system-log view on every switch to
    // them).
    virtual void OnInitialUpdate();

    // What the frame passes on: WM_COPYDATA (what was chosen), WM_COMMAND
    // (the views' commands), WM_DEVICE_STATE, WM_NEW_EVENT, WM_VIEW_NOTICE,
    // WM_SYSLOG_ROW, WM_VIEW_SHOWN_AGAIN, WM_CONFIG_COMMAND. Runs on the
    // user-interface thread; pointers in lParam live only during the call.
    virtual qintptr OnViewMessage(const WindowMessage &message);

    // Asked of the current view before the frame closes; false keeps the
    // frame open (a view with unsaved work that the user wants to keep).
    virtual bool QueryFrameClose();
};

// What is chosen in the workspace tree, as the device management view reads
// it: the kind of the chosen item (NavKind), its text, whether it is one of
// the six category items, and under the Group category the group (GroupTable
// GroupID) or group category (bigGroupTable ID) it stands for.
struct WorkspaceSelection
{
    int kind = -1;
    int index = 0;
    QString text;
    bool isCategory = false;
    int groupId = -1;     // a group item: its GroupID; otherwise -1
    int categoryId = -1;  // a group category item (Region, Building, ...): its ID; otherwise -1
};

// The view of the workspace bar: the tree of categories, groups and devices.
// It tells the frame what the user chose by WM_NAV_SELECTION; views that need
// more than the chosen text read CurrentSelection() through
// CMainFrame::Workspace().
class CWorkspaceViewBase : public CViewBase
{
    Q_OBJECT
public:
    using CViewBase::CViewBase;

    // Marks the category item of `kind` (NavKind) as the chosen one without
    // telling the frame again (the frame switched by its menu).
    virtual void DropHighlightCategory(int kind) = 0;

    // The item chosen now; kind -1 when nothing is chosen.
    virtual WorkspaceSelection CurrentSelection() const = 0;

    // The groups or the device lists changed (a group made, renamed or
    // deleted, devices added to or removed from one): rebuild what is shown.
    virtual void Reload() {}

    // The names of the group categories under the group node, in tree
    // order (the reports offer them as group types).
    virtual QStringList GroupCategoryNames() const { return {}; }

    // Carries out a command that another view offers but the tree's area
    // owns (WorkspaceCmd); a tree without it does nothing. Views of one area
    // reach another area's work only this way.
    virtual void RunCommand(int command) { Q_UNUSED(command); }

    // A watch list was made: it becomes the last child of the event branch's
    // root. False when the tree has no event branch.
    virtual bool AddWatchListItem(const QString &name)
    {
        Q_UNUSED(name);
        return false;
    }
    // A watch list was deleted: its item leaves the event branch. False when
    // there was none.
    virtual bool RemoveWatchListItem(const QString &name)
    {
        Q_UNUSED(name);
        return false;
    }
};

// The commands of other views that the workspace tree carries out
// (CWorkspaceViewBase::RunCommand): the device view's Create Group, which
// makes a group in the category the tree points at, and its group export and
// import.
namespace WorkspaceCmd {
inline constexpr int CreateGroup = 32870;
inline constexpr int ExportGroups = 32900;
inline constexpr int ImportGroups = 32901;
} // namespace WorkspaceCmd

// The drag-and-drop format of devices dragged from a device list onto the
// workspace tree: the DeviceTable IDs of the dragged rows, one decimal number
// per line (UTF-8).
inline constexpr char kDeviceIdsMimeType[] = "application/x-airwarden-device-ids";
