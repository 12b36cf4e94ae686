/*
 * Creates views from factories stored by class name and resolves names through a fixed view table.
 * RegisterCoreViews() fills the registry from that table, and a later Register() under the same
 * name takes over. It must therefore run before the real views are registered, or its placeholders
 * would replace them.
 */
#include "app/core/view_registry.h"

#include "app/core/placeholder_view.h"
#include "app/core/user_texts.h"
#include "app/core/view_base.h"
#include "app/core/workspace_tree.h"

CViewRegistry &CViewRegistry::Instance()
{
    static CViewRegistry registry;
    return registry;
}

void CViewRegistry::Register(const QString &className, Factory factory)
{
    m_factories.insert(className, std::move(factory));
}

bool CViewRegistry::Contains(const QString &className) const
{
    return m_factories.contains(className);
}

CViewBase *CViewRegistry::Create(const QString &className, QWidget *parent) const
{
    const auto it = m_factories.constFind(className);
    return it == m_factories.cend() ? nullptr : (*it)(parent);
}

const QList<ViewTableEntry> &ViewTable()
{
    using namespace UserTextId;
    // An entry may answer to several texts: both Tool and Topology lead to CToolTabSDIView.
    // Numbers are stored instead of strings, so the table stays valid when the language changes.
    static const QList<ViewTableEntry> table = {
        {"CGeneralForm", {General}, General, 2012},
        {"CGroupView", {Group}, Group, 2003},
        {"CConfigView", {MultiConfiguration}, MultiConfiguration, 2011},
        {"CFaultForm", {FaultManage}, FaultManage, 2004},
        {"CReportAssociateForm", {Report, Association}, Association, 2005},
        {"CReportSecurityForm", {Security}, Security, 2006},
        {"CReportTrafficFormView", {Utilization}, Utilization, 2007},
        {"CReportChanForm", {Channel}, Channel, 2013},
        {"CReportRogueAPView", {RogueAp}, RogueAp, 2014},
        {"CToolTabSDIView", {Tool, Topology}, Topology, 2015},
        {"CToolFloorcastView", {Floorcast}, Floorcast, 2016},
        {"CReportSysLogView", {SysLog}, SysLog, 2017},
    };
    return table;
}

// Matches are exact and the first entry wins. In English "Channel" finds nothing, because text
// 62591 ends in a blank.
const ViewTableEntry *FindViewEntry(const QString &name)
{
    for (const ViewTableEntry &entry : ViewTable()) {
        if (name == QLatin1String(entry.className))
            return &entry;
        for (const int id : entry.textIds) {
            if (name == UserText(id))
                return &entry;
        }
    }
    return nullptr;
}

void RegisterCoreViews(CViewRegistry &registry)
{
    for (const ViewTableEntry &entry : ViewTable()) {
        const QString className = QLatin1String(entry.className);
        const int titleId = entry.titleTextId;
        // The name and title number are captured by value, as the factory outlives this loop. The
        // title is looked up when the view is made, in the language then loaded.
        registry.Register(className, [className, titleId](QWidget *parent) {
            return new CPlaceholderView(className, UserText(titleId), parent);
        });
    }
    registry.Register(QLatin1String(kWorkspaceViewClass),
                      [](QWidget *parent) { return new CWorkspaceTree(parent); });
}
