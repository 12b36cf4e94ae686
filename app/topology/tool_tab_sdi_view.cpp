/*
 * Shows network topologies as tabs, with a canvas drawing each record in m_topologies, and handles
 * their menus, dialogs and saving. The constructor reads the default file, Rebuild makes the
 * canvases, and BuildAllTopology then replaces the topology with identifier 0 by one built from
 * the database when there is one. Both menus send their choices through RunCommand, which acts on
 * the current tab and sets m_modified when there is something to save. QueryFrameClose reads that
 * flag to decide whether to ask. Canvases hold plain pointers into the records, so a canvas has to
 * be deleted before its record.
 */
#include "app/topology/tool_tab_sdi_view.h"

#include "app/core/airwarden_app.h"
#include "app/core/frame_areas.h"
#include "app/topology/all_topology.h"
#include "app/widgets/canvas_geometry.h"
#include "app/topology/mapwright_view.h"
#include "app/topology/shape_tools.h"
#include "app/topology/topology_dialogs.h"
#include "app/topology/topology_file.h"
#include "app/widgets/view_tab_strip.h"
#include "common/controls/modal_seam.h"
#include "common/network_helpers.h"
#include "platform/app_paths.h"

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr char kViewClass[] = "CToolTabSDIView";
// CreateTopologyMenu gives no menu at this user level.
constexpr int kGuestLevel = 2;
constexpr int kMostInterfaces = 10;   // the first ten interfaces count
constexpr int kNodeMenuMoreInformation = TopologyCmd::MoreInformation;
constexpr int kInsertComponent = 32783;

QString AllDescription()
{
    return QStringLiteral("All devices");
}

// Packs red into the low byte, then green, then blue, the order kept in m_penInfo.color. Red 255,
// green 128, blue 0 gives 255 + 128 * 256 = 33023, or 0x0080FF. Alpha is dropped.
quint32 ColorRef(const QColor &color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

// A free name beside an unreadable file: "<name>.unreadable", then
// "<name>.unreadable-2", ...
QString AsideName(const QString &path)
{
    // QFile::rename does not overwrite an existing file, so the name has to be free for the move
    // to work.
    QString aside = path + QStringLiteral(".unreadable");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable-%1").arg(n);
    return aside;
}

} // namespace

// Leaves the other callbacks empty: without a database callback the "All" topology stays as the
// file gave it, and without a user level callback the topology menu is open to everyone.
CToolTabSDIView::CToolTabSDIView(QWidget *parent, std::function<bool()> isShown)
    : CToolTabSDIView(parent, TopologyViewSetup{std::move(isShown), {}, {}, {}, {}})
{
}

CToolTabSDIView::CToolTabSDIView(QWidget *parent, TopologyViewSetup setup)
    : CViewBase(parent),
      m_setup(std::move(setup)),
      m_pathName(DefaultPathName()),
      m_strip(new CViewTabStrip(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_strip, 1);
    connect(m_strip, &CViewTabStrip::CloseClicked, this, [this] { CloseCurrentTab(); });
    // A missing file is not an error. Rebuild then starts from an empty list and makes the "All"
    // topology itself.
    if (QFileInfo::exists(m_pathName))
        LoadTopologies(m_pathName);
    else
        Rebuild();
    // Comes last because it looks for the tab of the existing "All" topology, which Rebuild has
    // just made.
    BuildAllTopology();
}

// Members such as m_topologies are destroyed before the QWidget base deletes its child widgets.
// Left to Qt's parent clean-up, the canvases would outlive the records they point to.
CToolTabSDIView::~CToolTabSDIView()
{
    // The canvases refer to the records: they go first.
    DeleteCanvases();
}

QString CToolTabSDIView::DefaultPathName()
{
    return QDir(AppPaths::DataFolder()).filePath(QStringLiteral("topology/Topology.top"));
}

// Takes whatever the reader returned, even along with an error, so the topologies that could be
// read are still shown.
void CToolTabSDIView::LoadTopologies(const QString &path)
{
    TopologyReadResult result = LoadTopologyFile(path);
    m_topologies = std::move(result.topologies);
    Rebuild();
    // Cleared after Rebuild, because the new canvases are already connected and a Modified signal
    // during the build would otherwise count as a user's change.
    m_modified = false;
    if (!result.error)
        return;
    // The file is moved aside before a save can replace it; what was read
    // is shown, and counts as a change so that closing asks to save it.
    const QString aside = AsideName(path);
    QString text = result.error->GetErrorText();
    if (QFile::rename(path, aside))
        text += QStringLiteral("\nThe file was kept as \"%1\".").arg(aside);
    else
        text += QStringLiteral("\nThe file could not be moved aside to \"%1\".").arg(aside);
    m_modified = true;
    ModalSeam::Error(this, text);
}

// Writes every topology in the list, including those whose tabs were closed. On failure it reports
// the error and leaves m_pathName and m_modified alone, which QueryFrameClose relies on to notice
// that the save did not happen.
bool CToolTabSDIView::SaveTopologies(const QString &path)
{
    const QString name = TopologyFileName(path);
    // The folder is made first so that a first save has somewhere to write.
    AppPaths::MakeFolder(QFileInfo(name).absolutePath());
    try {
        SaveTopologyFile(name, m_topologies);
    } catch (const CArchiveException &e) {
        ModalSeam::Error(this, e.GetErrorText());
        return false;
    }
    m_pathName = name;
    m_modified = false;
    for (int tab = 0; tab < m_strip->GetTabCount(); ++tab)
        Canvas(tab)->SetModified(false);
    return true;
}

// Appends a tab for a record that stays owned by m_topologies. The caller has to put the record in
// that list and keep it there as long as the canvas lives.
CMapwrightView *CToolTabSDIView::AddCanvas(CTopView *topology)
{
    auto *canvas = new CMapwrightView(topology, topology->m_nId != 0, m_setup.isShown, m_strip);
    connect(canvas, &CMapwrightView::Modified, this, [this] { m_modified = true; });
    connect(canvas, &CMapwrightView::NodeMenuRequested, this, &CToolTabSDIView::ShowNodeMenu);
    m_strip->AddView(topology->m_strTitle, canvas, topology->m_strDescription);
    return canvas;
}

// Makes all tabs anew from m_topologies, with "All" first whatever its place in the list:
// identifiers 3, 0, 5 give tabs 0, 3, 5. Tab numbers therefore must not be used as indexes into
// m_topologies. Topologies whose tabs were closed get a tab again.
void CToolTabSDIView::Rebuild()
{
    DeleteCanvases();
    // The "All" topology is the one with identifier 0, whatever its title;
    // a file without one gets an empty one in front.
    CTopView *all = FindAllTopology(m_topologies);
    if (!all) {
        auto made = std::make_unique<CTopView>();
        made->m_strDescription = AllDescription();
        // The plain pointer stays valid through the insert, since the list moves the unique_ptr
        // and not the record it owns.
        all = made.get();
        m_topologies.insert(m_topologies.begin(), std::move(made));
    }
    AddCanvas(all);
    for (const auto &topology : m_topologies) {
        if (topology.get() != all)
            AddCanvas(topology.get())->SyncNodePictures(all);
    }
    SelectTab(0);
}

// Builds a new "All" topology from the database rows and swaps it in for the old one, record and
// canvas, on the same tab. Without a database it changes nothing. A read error is shown only at
// the end, after the rows that did arrive have been used.
void CToolTabSDIView::BuildAllTopology()
{
    CADODatabase *db = m_setup.database ? m_setup.database() : nullptr;
    if (!db)
        return;
    AllTopologyRows rows = ReadAllTopologyRows(*db);
    // Copied now because rows is moved into the builder below, while the message is needed after
    // that.
    const QString error = rows.error;
    QStringList deviceIps;
    for (const auto &device : rows.devices)
        deviceIps << device->m_strIp;
    QStringList interfaces;
    if (m_setup.localAddresses)
        interfaces = m_setup.localAddresses();
    else
        GetLocalAddresses(&interfaces);
    interfaces = interfaces.mid(0, kMostInterfaces);
    // The candidate addresses serve twice: with the device addresses they settle which one stands
    // for this host, and later they are handed to the new canvas.
    const QStringList candidates = HostCandidateAddresses(interfaces);
    const QString hostIp = ChooseHostAddress(candidates, deviceIps,
                                             m_setup.resolveHostName ? m_setup.resolveHostName
                                                                     : std::function<QString()>(ResolveLocalHostName));

    CTopView *old = FindAllTopology(m_topologies);
    int tab = 0;
    // The loop has no upper bound. It ends because the "All" topology always has a tab: Rebuild
    // makes one and CloseCurrentTab refuses to close it.
    while (Canvas(tab)->Topology() != old)
        ++tab;
    CMapwrightView *oldCanvas = Canvas(tab);
    // The old layout size is the lower limit for the new one, so a rebuild with fewer devices does
    // not shrink the canvas.
    const QSize least = oldCanvas->LayoutSize();
    std::unique_ptr<CTopView> built = ::BuildAllTopology(std::move(rows), hostIp, least, RulerOffset(true));
    CTopView *all = built.get();
    const QSize layout(all->m_canvas.m_nWidth, all->m_canvas.m_nHeight);
    // The old canvas goes before the new one is made: removing thousands of
    // node windows while the new ones' events wait would cost time for each
    // pair. The new canvas takes its place, then the old records go.
    auto *placeholder = new QWidget;
    // ReplaceView hands back the view that was there, and deleting it is up to this code. Until
    // the second ReplaceView, Canvas(tab) gives null for this tab.
    delete m_strip->ReplaceView(tab, placeholder);
    // AddCanvas cannot be used here because it appends a tab. The two connections below repeat the
    // ones it makes, so a change to either place belongs in both.
    auto *canvas = new CMapwrightView(all, false, m_setup.isShown, m_strip);
    connect(canvas, &CMapwrightView::Modified, this, [this] { m_modified = true; });
    connect(canvas, &CMapwrightView::NodeMenuRequested, this, &CToolTabSDIView::ShowNodeMenu);
    // Takes the larger of each side: an old 800 x 600 and a built 1000 x 500 give 1000 x 600.
    canvas->SetLayoutSize(least.expandedTo(layout));
    canvas->SetHostAddresses(candidates);
    delete m_strip->ReplaceView(tab, canvas);
    m_strip->SetTabLabel(tab, all->m_strTitle);
    m_strip->SetTabToolTip(tab, all->m_strDescription);
    for (auto &topology : m_topologies) {
        // The assignment frees the old record. By now the old canvas is gone, so nothing on the
        // strip still points to it.
        if (topology.get() == old)
            topology = std::move(built);
    }
    // Has to follow the swap, because it looks up the "All" topology in the list and must find the
    // new one.
    SyncUserTopologies();
    if (!error.isEmpty())
        ModalSeam::Error(this, error);
}

void CToolTabSDIView::SyncUserTopologies()
{
    const CTopView *all = FindAllTopology(m_topologies);
    for (int tab = 0; tab < m_strip->GetTabCount(); ++tab)
        Canvas(tab)->SyncNodePictures(all);
}

QTabBar *CToolTabSDIView::Tabs() const
{
    return m_strip->TabBar();
}

QToolButton *CToolTabSDIView::NavigationButton(int index) const
{
    return m_strip->NavigationButton(index);
}

// Gives null when the tab's view is not a canvas, as with the placeholder used in
// BuildAllTopology.
CMapwrightView *CToolTabSDIView::Canvas(int tab) const
{
    return qobject_cast<CMapwrightView *>(m_strip->View(tab));
}

CMapwrightView *CToolTabSDIView::CurrentCanvas() const
{
    return Canvas(m_strip->CurrentTab());
}

CTopView *CToolTabSDIView::CurrentTopology() const
{
    CMapwrightView *canvas = CurrentCanvas();
    return canvas ? canvas->Topology() : nullptr;
}

bool CToolTabSDIView::SelectTab(int tab)
{
    return m_strip->SelectView(tab);
}

// Takes the current canvas off the strip without deleting it. Returns false and does nothing for
// the "All" tab or when it is the last tab.
bool CToolTabSDIView::CloseCurrentTab()
{
    CMapwrightView *canvas = CurrentCanvas();
    // The "All" tab is never closed; a closed topology stays in the list
    // and is saved with the others, its canvas kept hidden until the list
    // is rebuilt.
    if (m_strip->GetTabCount() <= 1 || !canvas || canvas->Topology()->m_nId == 0)
        return false;
    m_strip->TakeActiveView();
    // The strip no longer holds the canvas, so this view becomes its parent and m_closedCanvases
    // remembers it for DeleteCanvases.
    canvas->setParent(this);
    canvas->hide();
    m_closedCanvases << canvas;
    return true;
}

void CToolTabSDIView::DeleteCanvases()
{
    qDeleteAll(m_closedCanvases);
    m_closedCanvases.clear();
    m_strip->DeleteAllViews();
}

// One more than the highest identifier in the list, so 0, 3 and 1 give 4 and gaps are not filled.
// Closed topologies are still in the list and count too. As Rebuild ensures there is an identifier
// 0, a new topology gets at least 1 and is never taken for "All".
int CToolTabSDIView::NextTopologyId() const
{
    int next = 0;
    for (const auto &topology : m_topologies)
        next = std::max(next, topology->m_nId + 1);
    return next;
}

// When the view is shown again it returns to the "All" tab, which is always tab 0, and reads the
// devices from the database afresh.
qintptr CToolTabSDIView::OnViewMessage(const WindowMessage &message)
{
    if (message.message != WM_VIEW_SHOWN_AGAIN)
        return CViewBase::OnViewMessage(message);
    SelectTab(0);
    BuildAllTopology();
    return 0;
}

// Returns whether the frame may close. Answering No closes without saving.
bool CToolTabSDIView::QueryFrameClose()
{
    // The save on closing goes to the default file, even if SaveTopologies last wrote to another
    // path, because that is the file the constructor reads.
    m_pathName = DefaultPathName();
    if (!m_modified)
        return true;
    const auto answer = ModalSeam::Message(
        this, ModalSeam::Icon::Question,
        QStringLiteral("Save changes to %1?").arg(QFileInfo(m_pathName).fileName()),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        SaveTopologies(m_pathName);
    // SaveTopologies clears m_modified only on success, so a flag still set after Yes means the
    // save failed, and the frame stays open to keep the changes.
    return !(answer == QMessageBox::Yes && m_modified);
}

// ---------------------------------------------------------------------------
// Commands

QMenu *CToolTabSDIView::CreateTopologyMenu()
{
    if (m_setup.userLevel && m_setup.userLevel() == kGuestLevel)
        return nullptr;
    CMapwrightView *canvas = CurrentCanvas();
    CTopView *topology = CurrentTopology();
    if (!canvas || !topology)
        return nullptr;
    const bool onAll = topology->m_nId == 0;
    auto *menu = new QMenu(this);
    // A checked value of -1 makes a plain entry; 0 or 1 makes a checkable one with that state.
    auto add = [this, menu](int id, const QString &text, bool enabled = true, int checked = -1) {
        QAction *action = menu->addAction(text);
        action->setData(id);
        action->setEnabled(enabled);
        if (checked >= 0) {
            action->setCheckable(true);
            action->setChecked(checked != 0);
        }
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    };
    const bool selection = !canvas->ShapeSelection().isEmpty();
    // Narrower than the test above: at least one selected shape has to be in this topology's own
    // list before Delete Line is offered.
    const bool ownSelection = std::any_of(topology->m_shapes.begin(), topology->m_shapes.end(),
                                          [canvas](const auto &s) { return canvas->IsShapeSelected(s.get()); });
    add(TopologyCmd::LoadBackground, QStringLiteral("Load Background"));
    add(TopologyCmd::RemoveBackground, QStringLiteral("Remove Background"));
    menu->addSeparator();
    add(TopologyCmd::Ruler, QStringLiteral("Ruler"), true, topology->m_bShowRuler != 0);
    add(TopologyCmd::Grid, QStringLiteral("Grid"), true, topology->m_bShowGrid != 0);
    add(TopologyCmd::TopologySize, QStringLiteral("Topology Size"));
    menu->addSeparator();
    // The tool is a global shared by all canvases, so the check mark shows the same state on each
    // user topology.
    add(TopologyCmd::InsertLine, QStringLiteral("Insert Line"), !onAll, g_nShapeTool == kToolLine);
    add(TopologyCmd::DeleteLine, QStringLiteral("Delete Line"), !onAll && ownSelection);
    add(TopologyCmd::LineColor, QStringLiteral("Line Color"), selection);
    add(TopologyCmd::LineWidth, QStringLiteral("Line Width"), selection);
    add(TopologyCmd::ShowLine, canvas->LinesShown() ? QStringLiteral("Hide Line") : QStringLiteral("Show Line"),
        !topology->m_shapes.empty());
    add(TopologyCmd::ShowStation,
        canvas->StationsShown() ? QStringLiteral("Hide Station") : QStringLiteral("Show Station"),
        canvas->HasStations());
    menu->addSeparator();
    add(TopologyCmd::NewTopology, QStringLiteral("New Topology"));
    add(TopologyCmd::DelTopology, QStringLiteral("Del Topology"), m_strip->GetTabCount() >= 2 && !onAll);
    add(TopologyCmd::Properties, QStringLiteral("Properties"));
    return menu;
}

// Also records the clicked node in m_curComponent, which is how RunCommand knows which node More
// Information and Delete Component refer to. The caller deletes the menu.
QMenu *CToolTabSDIView::CreateNodeMenu(CTopComponentCtrl *ctrl)
{
    CMapwrightView *canvas = CurrentCanvas();
    CTopComponent *node = ctrl->Node();
    if (!canvas || !node)
        return nullptr;   // a station has no menu
    m_curComponent = node;
    const bool onAll = canvas->Topology()->m_nId == 0;
    auto *menu = new QMenu(this);
    auto add = [this](QMenu *to, int id, const QString &text, bool enabled) {
        QAction *action = to->addAction(text);
        action->setData(id);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    };
    add(menu, kNodeMenuMoreInformation, QStringLiteral("More Information......"),
        node->m_nKind != kNodeHost && canvas->SelectedNodes().size() <= 1);
    add(menu, kInsertComponent, QStringLiteral("Insert Component"), false);
    add(menu, TopologyCmd::DeleteComponent, QStringLiteral("Delete Component"), !onAll);
    if (onAll && m_strip->GetTabCount() >= 2) {
        menu->addSeparator();
        QMenu *copy = menu->addMenu(QStringLiteral("Copy Component To"));
        // The target tab is carried in the command number: with "All" current and three tabs, the
        // entries are CopyComponentFirst + 1 and + 2. The upper limit keeps the numbers from
        // passing CopyComponentLast, so tabs beyond it are not offered. RunCommand subtracts
        // CopyComponentFirst to get the tab back.
        for (int tab = 0; tab < m_strip->GetTabCount() && tab <= TopologyCmd::CopyComponentLast - TopologyCmd::CopyComponentFirst;
             ++tab) {
            if (tab != m_strip->CurrentTab())
                add(copy, TopologyCmd::CopyComponentFirst + tab, m_strip->TabBar()->tabText(tab), true);
        }
    }
    return menu;
}

void CToolTabSDIView::ShowNodeMenu(CTopComponentCtrl *ctrl, QPoint global)
{
    if (QMenu *menu = CreateNodeMenu(ctrl)) {
        // The chosen command runs inside exec, before the menu is deleted. Delete Component may
        // take the node away there, so ctrl must not be used afterwards.
        menu->exec(global);
        delete menu;
    }
}

void CToolTabSDIView::contextMenuEvent(QContextMenuEvent *event)
{
    if (QMenu *menu = CreateTopologyMenu()) {
        menu->exec(event->globalPos());
        delete menu;
    }
}

// Carries out a command from either menu on the current tab. The cases that call an edit method
// leave setting m_modified to that method, since the user may cancel its dialog.
void CToolTabSDIView::RunCommand(int command)
{
    CMapwrightView *canvas = CurrentCanvas();
    CTopView *topology = CurrentTopology();
    if (!canvas || !topology)
        return;
    const bool onAll = topology->m_nId == 0;
    switch (command) {
    case TopologyCmd::LoadBackground:
        LoadBackground();
        break;
    case TopologyCmd::RemoveBackground:
        canvas->ResetBackground();
        m_modified = true;
        break;
    case TopologyCmd::Ruler:
        canvas->ShowRulers(!topology->m_bShowRuler);
        m_modified = true;
        break;
    case TopologyCmd::Grid:
        canvas->ShowGrid(!topology->m_bShowGrid);
        m_modified = true;
        break;
    case TopologyCmd::TopologySize:
        EditCanvasSize();
        break;
    case TopologyCmd::InsertLine:
        if (!onAll)
            g_nShapeTool = kToolLine;
        break;
    case TopologyCmd::DeleteLine:
        if (!onAll && !canvas->ShapeSelection().isEmpty()) {
            // A deleted line is a change to save like any other.
            const QList<CDrawRect *> selection = canvas->ShapeSelection();
            for (CDrawRect *shape : selection)
                canvas->RemoveShape(shape);
            m_modified = true;
        }
        break;
    case TopologyCmd::LineColor:
        EditLineColor();
        break;
    case TopologyCmd::LineWidth:
        EditLineWidth();
        break;
    case TopologyCmd::ShowLine:
        // Hiding lines or stations is a matter of display only and does not set m_modified, unlike
        // the ruler and the grid, whose state is in the topology record.
        canvas->ShowLines(!canvas->LinesShown());
        break;
    case TopologyCmd::ShowStation:
        canvas->ShowStations(!canvas->StationsShown());
        break;
    case TopologyCmd::NewTopology: {
        auto made = std::make_unique<CTopView>();
        made->m_nId = NextTopologyId();
        // The number is the tab count before the new tab is added: with only "All" open, the title
        // is "New Topology1".
        made->m_strTitle = QStringLiteral("New Topology%1").arg(m_strip->GetTabCount());
        made->m_strDescription.clear();
        CTopView *added = made.get();
        m_topologies.push_back(std::move(made));
        CMapwrightView *fresh = AddCanvas(added);
        SelectTab(m_strip->GetTabCount() - 1);
        fresh->SetBackground(0, DefaultTopologyPicture());
        m_modified = true;
        break;
    }
    case TopologyCmd::DelTopology:
        DeleteTopology();
        break;
    case TopologyCmd::Properties:
        EditProperties();
        break;
    case TopologyCmd::MoreInformation:
        if (m_curComponent && m_curComponent->m_nKind == kNodeAccessPoint) {
            CDeviceInfoDlg dialog(*m_curComponent, this);
            ModalSeam::Exec(&dialog);
        }
        break;
    case TopologyCmd::DeleteComponent: {
        if (!m_curComponent)
            break;
        // The node is looked up by MAC address in the current topology, so a node that is not
        // there leaves everything unchanged.
        const QString mac = m_curComponent->m_strMac;
        auto it = std::find_if(topology->m_components.begin(), topology->m_components.end(),
                               [&mac](const auto &n) { return n->m_strMac == mac; });
        if (it == topology->m_components.end())
            break;
        // The remembered pointer is dropped before the node is removed, so that a later command
        // does not follow it to a record that is gone.
        if (it->get() == m_curComponent)
            m_curComponent = nullptr;
        canvas->RemoveNode(it->get());
        m_modified = true;
        break;
    }
    default:
        if (command >= TopologyCmd::CopyComponentFirst && command <= TopologyCmd::CopyComponentLast)
            CopyComponentsTo(command - TopologyCmd::CopyComponentFirst);
        break;
    }
}

// Copies the selected nodes of the current tab to another tab's topology, with the MAC address
// deciding whether a node is already there. The first such node ends the loop: with A, B and C
// selected and B present, A is copied and C is not.
void CToolTabSDIView::CopyComponentsTo(int tab)
{
    CMapwrightView *source = CurrentCanvas();
    CMapwrightView *target = Canvas(tab);
    if (!source || !target || tab == m_strip->CurrentTab())
        return;
    CTopView *to = target->Topology();
    for (CTopComponent *node : source->SelectedNodes()) {
        m_curComponent = node;
        const bool there = std::any_of(to->m_components.begin(), to->m_components.end(),
                                       [node](const auto &n) { return n->m_strMac == node->m_strMac; });
        if (there) {
            ModalSeam::Information(this, QStringLiteral("The device has been exist!"));
            break;
        }
        auto copy = std::make_unique<CTopComponent>(*node);
        copy->m_stations.clear();   // stations are not copied
        to->m_components.push_back(std::move(copy));
        m_modified = true;
    }
    // Runs even when the loop stopped early, so that nodes copied before that get their windows.
    // The pictures are matched afterwards, when the windows exist.
    target->CreateNodeWindows();
    target->SyncNodePictures(FindAllTopology(m_topologies));
}

// Removes the current topology for good, unlike CloseCurrentTab, which keeps its record.
void CToolTabSDIView::DeleteTopology()
{
    const int tab = m_strip->CurrentTab();
    CMapwrightView *canvas = Canvas(tab);
    // These are the same conditions under which CloseCurrentTab refuses. They must stay in step,
    // or the canvas would be deleted below while still on the strip.
    if (!canvas || m_strip->GetTabCount() < 2 || canvas->Topology()->m_nId == 0)
        return;
    CTopView *topology = canvas->Topology();
    CloseCurrentTab();
    // CloseCurrentTab has just put the canvas in this list. It has to come out before the delete,
    // or DeleteCanvases would delete it a second time.
    m_closedCanvases.removeOne(canvas);
    delete canvas;
    m_topologies.erase(std::find_if(m_topologies.begin(), m_topologies.end(),
                                    [topology](const auto &t) { return t.get() == topology; }));
    m_modified = true;
}

void CToolTabSDIView::EditProperties()
{
    CMapwrightView *canvas = CurrentCanvas();
    CTopView *topology = canvas->Topology();
    CTopViewInfoDlg dialog(*topology, this);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;
    topology->m_strTitle = dialog.Title();
    topology->m_strDescription = dialog.ToolTip();
    // The strip was given its own label and tooltip when the tab was made, so both are set again
    // along with the record.
    m_strip->SetTabLabel(m_strip->CurrentTab(), topology->m_strTitle);
    m_strip->SetTabToolTip(m_strip->CurrentTab(), topology->m_strDescription);
    m_modified = true;
}

void CToolTabSDIView::EditCanvasSize()
{
    CMapwrightView *canvas = CurrentCanvas();
    const CTopCanvas &size = canvas->Topology()->m_canvas;
    CCanvasSettingDlg dialog(size.m_nWidth, size.m_nHeight, canvas->LayoutSize().width(), canvas->LayoutSize().height(),
                             this);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;
    // Only a size that the canvas reports as taken counts as a change to save.
    if (canvas->SetCanvasSize(dialog.Width(), dialog.Height()))
        m_modified = true;
}

void CToolTabSDIView::LoadBackground()
{
    CBackgroundFileDlg dialog(this);
    dialog.SetFit(0);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted || dialog.PathName().isEmpty())
        return;
    // A refused picture brings up a warning with the largest side allowed, and m_modified stays as
    // it was.
    if (!CurrentCanvas()->SetBackground(dialog.Fit(), dialog.PathName())) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning,
                           QString::fromLatin1(kPictureTooLargeText).arg(kMaxCanvasSide));
        return;
    }
    m_modified = true;
}

void CToolTabSDIView::EditLineColor()
{
    CMapwrightView *canvas = CurrentCanvas();
    QColorDialog dialog(QColor(Qt::black), this);
    if (ModalSeam::Exec(&dialog) == QDialog::Accepted) {
        const quint32 color = ColorRef(dialog.currentColor());
        for (CDrawRect *shape : canvas->ShapeSelection())
            shape->m_penInfo.color = color;
        // The canvas is given the colour too, apart from the selected shapes, which were set one
        // by one above.
        canvas->SetLineColor(color);
        m_modified = true;
    }
    canvas->viewport()->update();
}

void CToolTabSDIView::EditLineWidth()
{
    CMapwrightView *canvas = CurrentCanvas();
    const QList<CDrawRect *> &selection = canvas->ShapeSelection();
    if (selection.isEmpty())
        return;
    // The sheet starts from the first selected shape's width, raised to at least 1, so a stored
    // width of 0 is shown as 1. On acceptance all selected shapes get the same width.
    CShapePropertiesDlg sheet(std::max(1, selection.front()->m_penInfo.widthX), 1, this);
    if (ModalSeam::Exec(&sheet) != QDialog::Accepted)
        return;
    for (CDrawRect *shape : selection) {
        shape->m_penInfo.widthX = sheet.Weight();
        shape->m_penInfo.widthY = sheet.Weight();
    }
    m_modified = true;
    canvas->viewport()->update();
}

// Registers the view under the area name "topology", with a factory that makes it on demand. The
// callbacks ask for the application each time they are called, so they follow its current state
// and cope with there being none.
void RegisterTopologyArea()
{
    FrameArea area;
    area.name = QStringLiteral("topology");
    area.views = {{QString::fromLatin1(kViewClass), [](QWidget *parent) -> CViewBase * {
                       TopologyViewSetup setup;
                       setup.isShown = [] {
                           CAirwardenApp *app = CAirwardenApp::Instance();
                           const CViewBase *current = app ? app->GetCurrentView() : nullptr;
                           // Compares class names, so kViewClass has to match the name in the
                           // view's meta-object. If the class is renamed without it, isShown would
                           // always give false.
                           return current && QString::fromLatin1(current->metaObject()->className())
                                                 == QLatin1String(kViewClass);
                       };
                       setup.database = [] {
                           CAirwardenApp *app = CAirwardenApp::Instance();
                           return app ? app->Database() : nullptr;
                       };
                       setup.userLevel = [] {
                           CAirwardenApp *app = CAirwardenApp::Instance();
                           // Without an application the level is 0, which is not kGuestLevel, so
                           // the topology menu stays available.
                           return app ? app->UserLevel() : 0;
                       };
                       return new CToolTabSDIView(parent, std::move(setup));
                   }}};
    CFrameAreas::Instance().Register(std::move(area));
}
