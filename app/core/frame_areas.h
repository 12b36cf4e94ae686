#pragma once

#include "app/core/view_registry.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QWidget;

// A command of an area's toolbar menu: its id and its text (marked with
// QT_TRANSLATE_NOOP("CMainFrame", ...); the frame translates it).
struct AreaMenuCommand
{
    int id;
    const char *text;
};

// A button of an area's toolbar. Without menu items it sends its command;
// with them it drops the menu down, and a click on the button itself runs
// its own command only when `clickRuns` is set.
struct AreaToolButton
{
    int id;
    const char *text;
    int icon = -1;                  // an AppIcon, or -1 for none
    QList<AreaMenuCommand> menu = {};
    bool clickRuns = false;
    bool separatorBefore = false;
};

// One area's part of the main program, registered with the frame at start-up
// (CFrameAreas::Register) before the frame is made. The area owns its command
// ids; nothing of it is named in a core header.
struct FrameArea
{
    using DialogRunner = std::function<int(QWidget *parent)>;

    // Names the area; a second registration under the same name replaces the
    // first (tests register stand-ins).
    QString name;
    // Its views by class name (the names of the view table replace the core's
    // placeholders).
    QList<std::pair<QString, CViewRegistry::Factory>> views;
    // The commands the frame passes on to the current view (WM_COMMAND):
    // inclusive ranges of ids.
    QList<std::pair<int, int>> viewCommands;
    // The toolbar shown while the workspace tree's category `toolBarCategory`
    // (a NavKind) is chosen, in this order; only the group, template and fault
    // categories have one.
    int toolBarCategory = -1;
    QList<AreaToolButton> toolBar;
    // Dialogs the frame opens by command (CMainFrame::RegisterDialog).
    QList<std::pair<int, DialogRunner>> dialogs;
};

// The areas registered with the frame. Register() hands the views to
// CViewRegistry::Instance() and the dialogs to CMainFrame::RegisterDialog at
// once; the frame reads the toolbars when it makes them and asks here which
// commands are the views'.
class CFrameAreas
{
public:
    static CFrameAreas &Instance();

    void Register(FrameArea area);
    // Forgets every area (its views and dialogs stay registered).
    void Clear();

    const QList<FrameArea> &Areas() const { return m_areas; }
    // Whether an area's view answers the command.
    bool IsViewCommand(int id) const;
    // The buttons of the category's toolbar, of every area that has one for
    // it, in the order the areas registered.
    QList<AreaToolButton> ToolBar(int category) const;

private:
    QList<FrameArea> m_areas;
};
