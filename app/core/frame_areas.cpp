/*
 * Keeps the registered areas in one process-wide list. Register passes an area's views and dialogs
 * on at once and then stores the area, while IsViewCommand and ToolBar search the stored list each
 * time they are asked.
 */
#include "app/core/frame_areas.h"

#include "app/core/main_frame.h"

CFrameAreas &CFrameAreas::Instance()
{
    static CFrameAreas areas;
    return areas;
}

void CFrameAreas::Register(FrameArea area)
{
    for (const auto &[className, factory] : std::as_const(area.views))
        CViewRegistry::Instance().Register(className, factory);
    for (const auto &[command, runner] : std::as_const(area.dialogs))
        CMainFrame::RegisterDialog(command, runner);
    // A known name is replaced in its old place, so the order in which ToolBar joins the buttons
    // does not change.
    for (FrameArea &known : m_areas) {
        if (known.name == area.name) {
            known = std::move(area);
            return;
        }
    }
    m_areas.append(std::move(area));
}

void CFrameAreas::Clear()
{
    m_areas.clear();
}

bool CFrameAreas::IsViewCommand(int id) const
{
    for (const FrameArea &area : m_areas) {
        for (const auto &[first, last] : area.viewCommands) {
            if (id >= first && id <= last)
                return true;
        }
    }
    return false;
}

QList<AreaToolButton> CFrameAreas::ToolBar(int category) const
{
    QList<AreaToolButton> buttons;
    for (const FrameArea &area : m_areas) {
        if (area.toolBarCategory == category)
            buttons += area.toolBar;
    }
    return buttons;
}
