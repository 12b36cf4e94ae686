#pragma once

#include "app/core/view_base.h"
#include "app/topology/top_records.h"

#include <QList>

#include <functional>

class CADODatabase;
class CMapwrightView;
class CTopComponentCtrl;
class QMenu;
class CViewTabStrip;
class QTabBar;
class QToolButton;

// The topology commands of the canvas's menu and of the node menu.
namespace TopologyCmd {
inline constexpr int LoadBackground = 33412;
inline constexpr int RemoveBackground = 33413;
inline constexpr int Ruler = 33414;
inline constexpr int Grid = 33415;
inline constexpr int TopologySize = 33416;
inline constexpr int LineColor = 33417;
inline constexpr int NewTopology = 33418;
inline constexpr int InsertLine = 33428;
inline constexpr int DeleteLine = 33429;
inline constexpr int DelTopology = 33430;
inline constexpr int ShowStation = 33431;
inline constexpr int LineWidth = 33434;
inline constexpr int ShowLine = 33435;
inline constexpr int Properties = 65535;
inline constexpr int MoreInformation = 32778;
inline constexpr int DeleteComponent = 32781;
// "Copy Component To": 2000 + the target tab (tabs 0 to 100).
inline constexpr int CopyComponentFirst = 2000;
inline constexpr int CopyComponentLast = 2100;
} // namespace TopologyCmd

// What the view reads from outside: the database the "All" topology is
// built from (none: the "All" tab keeps what the file holds), the
// workstation's interface addresses, its name's address, the user's level
// (2, a guest, gets no menu) and whether the frame shows the view now.
struct TopologyViewSetup
{
    std::function<bool()> isShown;
    std::function<CADODatabase *()> database;
    std::function<QStringList()> localAddresses;
    std::function<QString()> resolveHostName;
    std::function<int()> userLevel;
};

// The topology view: the list of topologies, one tab and canvas per
// topology, the first the "All" topology built from the inventory. It loads
// the topology file from the data folder when made and, when the frame
// closes with changes, asks whether to save them.
class CToolTabSDIView : public CViewBase
{
    Q_OBJECT
public:
    // `isShown` tells whether the frame shows this view now (the canvases
    // draw and act only then); empty: always.
    explicit CToolTabSDIView(QWidget *parent = nullptr, std::function<bool()> isShown = {});
    CToolTabSDIView(QWidget *parent, TopologyViewSetup setup);
    ~CToolTabSDIView() override;

    // data folder/topology/Topology.top
    static QString DefaultPathName();
    QString PathName() const { return m_pathName; }
    void SetPathName(const QString &path) { m_pathName = path; }

    // Replaces the list with the file's topologies (those read before an
    // error are kept, the file is moved aside to a name beside it and the
    // error is shown through the modal seam). A file without an "All"
    // topology gets an empty one in front.
    void LoadTopologies(const QString &path);
    // Saves to `path` (".top" appended when the name has none); false, with
    // the error shown, when the file cannot be written.
    bool SaveTopologies(const QString &path);
    // Rebuilds the "All" topology from the database (nothing without one)
    // and lets the user topologies follow its pictures; a failed statement
    // shows its error and what was read is kept.
    void BuildAllTopology();

    const TopologyList &Topologies() const { return m_topologies; }
    CMapwrightView *Canvas(int tab) const;
    CMapwrightView *CurrentCanvas() const;
    // The topology of the selected tab, or nullptr.
    CTopView *CurrentTopology() const;
    QTabBar *Tabs() const;
    // The buttons beside the tabs: first, previous, next, last, close.
    QToolButton *NavigationButton(int index) const;
    bool SelectTab(int tab);
    bool CloseCurrentTab();
    int NextTopologyId() const;
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // Runs a topology command (TopologyCmd) on the current tab.
    void RunCommand(int command);
    // The canvas menu as it would open now, or nullptr for a guest; the
    // caller owns it.
    QMenu *CreateTopologyMenu();
    // The menu of a node window (none for a station); the caller owns it.
    QMenu *CreateNodeMenu(CTopComponentCtrl *ctrl);
    // The node the node menu's commands act on.
    void SetCurrentComponent(CTopComponent *node) { m_curComponent = node; }

    bool QueryFrameClose() override;
    qintptr OnViewMessage(const WindowMessage &message) override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void Rebuild();
    void DeleteCanvases();
    CMapwrightView *AddCanvas(CTopView *topology);
    void CopyComponentsTo(int tab);
    void DeleteTopology();
    void EditProperties();
    void EditCanvasSize();
    void EditLineColor();
    void EditLineWidth();
    void LoadBackground();
    void SyncUserTopologies();
    void ShowNodeMenu(CTopComponentCtrl *ctrl, QPoint global);

    TopologyViewSetup m_setup;
    QString m_pathName;
    TopologyList m_topologies;
    CViewTabStrip *m_strip;   // one canvas per tab
    QList<CMapwrightView *> m_closedCanvases;
    CTopComponent *m_curComponent = nullptr;
    bool m_modified = false;
};

// Registers the topology view with the frame.
void RegisterTopologyArea();
