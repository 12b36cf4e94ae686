// The main window's editing commands: the toolbars, the canvas and page
// commands, the Workspace bar and the component commands.
#include "tools/mapwright/mapwright_frame.h"

#include "app/widgets/my_control_bar.h"
#include "app/widgets/view_tab_strip.h"
#include "common/controls/modal_seam.h"
#include "tools/mapwright/mapwright_address.h"
#include "tools/mapwright/mapwright_canvas_view.h"
#include "tools/mapwright/mapwright_dialogs.h"
#include "tools/mapwright/mapwright_doc.h"
#include "tools/mapwright/mapwright_icons.h"
#include "tools/mapwright/mapwright_model.h"
#include "tools/mapwright/mapwright_workspace.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

using namespace mapwright;

namespace {

const QString kFrameNoPictureText = QStringLiteral("No background picture!");
const QString kFrameNewTopologyLabel = QStringLiteral("New Topology");
const QString kFrameHasChildrenText = QString::fromUtf8("当前节点下面有子节点不能删除！");
const QString kFrameUndecodedText = QStringLiteral("The picture \"%1\" cannot be read; the canvas keeps its size.");
const QString kFrameUnopenedText = QStringLiteral("The file \"%1\" cannot be opened.");
const QString kFrameIgnoredNetwork = QStringLiteral("192.168.1.0");
const QString kFrameNetworkMask = QStringLiteral("255.255.255.0");
const QString kFrameNoPageIdText =
    QStringLiteral("No page can be added: a page of this document already has the highest number a page can take.");
const QString kFrameNoIdText =
    QStringLiteral("No device can be inserted: a device of this page already has the highest number a device can take.");
const QString kFrameNoLevelText =
    QStringLiteral("No device can be inserted below %1: its level %2 is the deepest a device can stand.");
// The tree stands this far inside the Workspace bar.
constexpr int kFrameWorkspaceInset = 10;
// "Move Component To" items carry 2000 + the tab.
constexpr int kFrameMoveToBase = 2000;

// The id serves twice: it is the command in the action table and the mode given to the canvas's
// SetDisplayMode. The toolbars ask for the same commands as kCmdScale25 to kCmdScale100 and
// kCmdFullWindow, so the kImage constants must keep equal values or those buttons find no action.
struct FrameScaleCommand
{
    int id;
    const char *text;
};
constexpr FrameScaleCommand kFrameScaleCommands[] = {
    {kImage25, "&25% Display Scale"}, {kImage33, "&33% Display Scale"}, {kImage50, "&50% Display Scale"},
    {kImage75, "&75% Display Scale"}, {kImage100, "&100% Display Scale"}, {kImageFullWindow, "&Full Window"},
};

// Commands shown in the View menu without a handler, some checked.
struct FrameFixedCommand
{
    int id;
    const char *text;
    bool checked;
};
constexpr FrameFixedCommand kFrameFixedCommands[] = {
    {CMainFrame::kCmdLeft, "Left", false},
    {CMainFrame::kCmdRight, "Right", false},
    {CMainFrame::kCmdTop, "Top", false},
    {CMainFrame::kCmdButton, "Button", true},
};

// The buttons of the three toolbars in order; 0 is a separator.
constexpr int kFrameToolBarSeparator = 0;
// Each id must be in the action table before BuildToolBars runs; the order here is the order on
// screen.
const QList<QList<int>> kFrameToolBars{
    {CMainFrame::kCmdOpen, CMainFrame::kCmdImportData, CMainFrame::kCmdSave, kFrameToolBarSeparator,
     CMainFrame::kCmdScale25, CMainFrame::kCmdScale33, CMainFrame::kCmdScale50, CMainFrame::kCmdScale75,
     CMainFrame::kCmdScale100, kFrameToolBarSeparator, CMainFrame::kCmdFullWindow},
    {CMainFrame::kCmdSystemConfig, CMainFrame::kCmdScan, CMainFrame::kCmdModifyNodeInfo,
     CMainFrame::kCmdDisplayTopology, kFrameToolBarSeparator, CMainFrame::kCmdSpare1, CMainFrame::kCmdSpare2},
    {CMainFrame::kCmdInsertRouter, CMainFrame::kCmdInsertSwitch, CMainFrame::kCmdInsertHostPc,
     CMainFrame::kCmdInsertWirelessAp, CMainFrame::kCmdInsertOtherDevice, CMainFrame::kCmdInsertLine,
     kFrameToolBarSeparator, CMainFrame::kCmdAbout},
};

// The window's right-click menu: commands of the Image Edit and View menus
// under the shorter names this menu gives them.
struct FrameCanvasMenuItem
{
    int id;
    const char *text;
};
// BuildCanvasMenu reads the action of each id, so an entry here needs an AddCommand call that ran
// before it.
constexpr FrameCanvasMenuItem kFrameCanvasMenu[] = {
    {CMainFrame::kCmdLoadBackground, "Load Background"},
    {CMainFrame::kCmdGridLines, "Grid Line"},
    {CMainFrame::kCmdSetCanvas, "Set Canvas"},
    {CMainFrame::kCmdRulers, "Rulers"},
    {CMainFrame::kCmdSetBackground, "Set Background"},
};

struct FrameInsertCommand
{
    int id;
    // The device type the dialog starts with, and the fallback when the dialog gives a negative
    // one.
    int type;
    const char *text;
};
constexpr FrameInsertCommand kFrameInsertCommands[] = {
    {CMainFrame::kCmdInsertRouter, kRouter, "Insert Router"},
    {CMainFrame::kCmdInsertSwitch, kSwitch, "Insert Switch"},
    {CMainFrame::kCmdInsertHostPc, kHostPc, "Insert Host PC"},
    {CMainFrame::kCmdInsertWirelessAp, kWirelessAp, "Insert Wireless AP"},
    {CMainFrame::kCmdInsertOtherDevice, kOtherDevice, "Insert Other Device"},
};

} // namespace

QString MapwrightLocalHostAddress()
{
    char name[128] = {};
    // One byte is held back: the array starts zeroed, so a name cut at 127 characters still ends
    // in a zero.
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    addrinfo hints{};
    // Asking for IPv4 only is what makes the sockaddr_in cast below right.
    hints.ai_family = AF_INET;
    addrinfo *found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return {};
    const auto *address = reinterpret_cast<const sockaddr_in *>(found->ai_addr);
    // The address lies in network byte order, so the first byte is the first number on any
    // machine: the bytes C0 A8 01 05 read 192.168.1.5.
    const auto *bytes = reinterpret_cast<const unsigned char *>(&address->sin_addr);
    const QString text = QStringLiteral("%1.%2.%3.%4").arg(bytes[0]).arg(bytes[1]).arg(bytes[2]).arg(bytes[3]);
    freeaddrinfo(found);
    return text;
}

// Makes the action and files it under its id, where the toolbars, the right-click menu and
// UpdateCommandStates find it. Without a menu the window owns the action, and it shows only where
// something else adds it. An empty handler is allowed and leaves the command disabled.
QAction *CMainFrame::AddCommand(QMenu *menu, int id, const QString &text, std::function<void()> handler)
{
    auto *action = menu ? menu->addAction(text) : new QAction(text, this);
    action->setIcon(MapwrightCommandIcon(id));
    if (handler)
        connect(action, &QAction::triggered, this, std::move(handler));
    else
        action->setEnabled(false);   // no handler: shown disabled
    m_commands.insert(id, action);
    return action;
}

// Must run after BuildMenus, whose File menu it extends, and before BuildToolBars, which looks up
// the actions made here. The scale, grid and ruler handlers end in UpdateCommandStates: Qt has
// already flipped a checkable action when its handler runs, and the call sets the mark to what the
// canvas really shows, also when there is no canvas.
void CMainFrame::BuildEditCommands()
{
    QMenu *file = menuBar()->actions().first()->menu();
    // The File menu holds eight entries here, the last being Exit, so index 6 is the separator
    // above it. It is taken before the AddCommand calls, which append at the end and would shift
    // the count.
    QAction *beforeExit = file->actions().value(file->actions().size() - 2);
    const QList<QAction *> fileCommands{
        AddCommand(file, kCmdPrint, QStringLiteral("&Print..."), [this] { PrintCanvas(false); }),
        AddCommand(file, kCmdPrintPreview, QStringLiteral("Print Pre&view"), [this] { PrintCanvas(true); }),
        AddCommand(file, kCmdImportData, QStringLiteral("Import Data"),
                   [this] {
                       CSearchModeDlg dialog(this);
                       ModalSeam::Exec(&dialog);
                   }),
        AddCommand(file, kCmdExportData, QStringLiteral("Export Data"), {})};
    fileCommands.first()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // insertAction moves an action that is already in the menu. Each goes before the same
    // separator, so they keep their order: Print, Print Preview, Import Data, Export Data.
    for (QAction *action : fileCommands)
        file->insertAction(beforeExit, action);   // moved before Exit

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    AddCommand(view, kCmdToolbar, QStringLiteral("&Toolbar"), [this] { ToggleToolBars(); })->setCheckable(true);
    AddCommand(view, kCmdStatusBar, QStringLiteral("&Status Bar"), [this] { ToggleStatusBar(); })->setCheckable(true);
    AddCommand(view, kCmdControlBar, QStringLiteral("Control Bar"), [this] { ToggleWorkspace(); })->setCheckable(true);
    view->addSeparator();
    auto *scales = new QActionGroup(this);
    for (const FrameScaleCommand &scale : kFrameScaleCommands) {
        QAction *action = AddCommand(view, scale.id, QString::fromLatin1(scale.text), [this, id = scale.id] {
            if (CMapwrightCanvasView *canvas = ActiveCanvas())
                canvas->SetDisplayMode(id);
            UpdateCommandStates();
        });
        action->setCheckable(true);
        scales->addAction(action);
    }
    view->addSeparator();
    AddCommand(view, kCmdGridLines, QStringLiteral("&Grid Lines"), [this] {
        if (CMapwrightCanvasView *canvas = ActiveCanvas())
            canvas->ToggleGrid();
        UpdateCommandStates();
    })->setCheckable(true);
    AddCommand(view, kCmdRulers, QStringLiteral("Rulers"), [this] {
        if (CMapwrightCanvasView *canvas = ActiveCanvas())
            canvas->ToggleRulers();
        UpdateCommandStates();
    })->setCheckable(true);
    view->addSeparator();
    for (const FrameFixedCommand &fixed : kFrameFixedCommands) {
        QAction *action = AddCommand(view, fixed.id, QString::fromLatin1(fixed.text), {});
        action->setCheckable(fixed.checked);
        action->setChecked(fixed.checked);
    }

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Image Edit"));
    AddCommand(edit, kCmdSystemConfig, QStringLiteral("System Config"), {});
    AddCommand(edit, kCmdScan, QStringLiteral("Scan......"), [this] { Scan(); });
    AddCommand(edit, kCmdModifyNodeInfo, QStringLiteral("Modify Node Info"), {});
    AddCommand(edit, kCmdDisplayTopology, QStringLiteral("Display Topology"), [this] { DisplayTopology(); });
    edit->addSeparator();
    AddCommand(edit, kCmdSetCanvas, QStringLiteral("Set CanVas"), [this] { SetCanvasSize(); });
    AddCommand(edit, kCmdLoadBackground, QStringLiteral("Load Background"), [this] { LoadBackground(); });
    AddCommand(edit, kCmdSetBackground, QStringLiteral("Set Background"), [this] { ChooseBackgroundColor(); });
    edit->addSeparator();
    for (const FrameInsertCommand &insert : kFrameInsertCommands)
        AddCommand(edit, insert.id, QString::fromLatin1(insert.text), [this, type = insert.type] { InsertDevice(type); });
    AddCommand(edit, kCmdInsertLine, QStringLiteral("Insert Line"), {});
    AddCommand(edit, kCmdDeleteLine, QStringLiteral("Delete Line"), {});
    // The network bar's two buttons are in no menu.
    AddCommand(nullptr, kCmdSpare1, QString(), {});
    AddCommand(nullptr, kCmdSpare2, QString(), {});

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    AddCommand(help, kCmdAbout, QStringLiteral("&About Mapwright..."), [this] { ShowAbout(); });

    statusBar()->showMessage(QStringLiteral("Ready"));

    // The Workspace bar at the left, the tree 10 pixels inside it.
    m_workspaceBar = new CMyControlBar(QStringLiteral("Workspace"), this);
    m_workspaceBar->setObjectName(QStringLiteral("Workspace"));
    m_workspaceBar->setAllowedAreas(Qt::LeftDockWidgetArea);
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(kFrameWorkspaceInset, kFrameWorkspaceInset, kFrameWorkspaceInset, kFrameWorkspaceInset);
    m_workspace = new CWorkspaceTree(holder);
    layout->addWidget(m_workspace);
    m_workspaceBar->CreateView(holder);
    addDockWidget(Qt::LeftDockWidgetArea, m_workspaceBar);

    // UpdateCommandStates greys "Delete Topology" by its place, index 1, so it must stay the
    // second item.
    m_tabMenu = new QMenu(this);
    m_tabMenu->addAction(QStringLiteral("Add Topology"), this, &CMainFrame::AddTopology);
    m_tabMenu->addAction(QStringLiteral("Delete Topology"), this, &CMainFrame::DeleteTopology);
    m_tabMenu->addAction(QStringLiteral("Properties"), this, &CMainFrame::EditPageProperties);
    m_tabs->TabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tabs->TabBar(), &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        UpdateCommandStates();
        m_tabMenu->popup(m_tabs->TabBar()->mapToGlobal(at));
    });
    connect(m_doc, &CMapwrightDoc::ModifiedChanged, this, [this] { UpdateCommandStates(); });
    // Comes after the commands it mirrors. The states are set last, when the Workspace bar and the
    // menus they touch exist; the toolbars are still to come, so BuildToolBars repeats the call.
    BuildCanvasMenu();
    UpdateCommandStates();
}

// Each item is a stand-in for its command: choosing it triggers the
// command's own action, and it takes over the command's check mark and
// enabled state whenever they change, so the two never disagree.
void CMainFrame::BuildCanvasMenu()
{
    m_canvasMenu = new QMenu(this);
    for (const FrameCanvasMenuItem &entry : kFrameCanvasMenu) {
        QAction *command = m_commands.value(entry.id);
        QAction *item = m_canvasMenu->addAction(QString::fromLatin1(entry.text));
        item->setData(entry.id);
        const auto follow = [item, command] {
            item->setCheckable(command->isCheckable());
            item->setChecked(command->isChecked());
            item->setEnabled(command->isEnabled());
        };
        // changed() tells only of later changes, so the first state is copied by hand.
        follow();
        connect(command, &QAction::changed, item, follow);
        // A click flips the item's own mark first; trigger() then flips the command, and follow
        // copies the command's state back. With the grid off, both marks go on; if the command's
        // handler sets its mark back, the item goes back with it.
        connect(item, &QAction::triggered, command, [command] { command->trigger(); });
    }
}

// A right click that nothing below took: the device windows, the tab strip
// and the Workspace bar keep their own (or none).
void CMainFrame::contextMenuEvent(QContextMenuEvent *event)
{
    // popup() returns at once, so the states have to be right before it.
    UpdateCommandStates();
    m_canvasMenu->popup(event->globalPos());
    event->accept();
}

// Three toolbars side by side: files and scales, the network, the devices.
void CMainFrame::BuildToolBars()
{
    for (const QList<int> &ids : kFrameToolBars) {
        QToolBar *bar = addToolBar(QStringLiteral("Toolbar %1").arg(m_toolBars.size() + 1));
        bar->setObjectName(bar->windowTitle());
        for (int id : ids) {
            if (id == kFrameToolBarSeparator)
                bar->addSeparator();
            else
                bar->addAction(m_commands.value(id));
        }
        m_toolBars << bar;
    }
    // The Open button's arrow drops down the recent files.
    if (auto *open = qobject_cast<QToolButton *>(m_toolBars.first()->widgetForAction(m_commands.value(kCmdOpen)))) {
        open->setMenu(m_recentMenu);
        open->setPopupMode(QToolButton::MenuButtonPopup);
    }
    UpdateCommandStates();
}

// The window opens at its usual size, or wider where the toolbars need it:
// no command hides behind a toolbar's extension arrow.
void CMainFrame::FitToolBars()
{
    // Each bar counts with its preferred width plus one item spacing. Bars of 300, 250 and 350
    // with a spacing of 4 need 912, so the window opens 912 x 600; with a sum of 800 or less it
    // opens 800 x 600.
    int barsWidth = 0;
    for (QToolBar *bar : std::as_const(m_toolBars))
        barsWidth += bar->sizeHint().width() + style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, bar);
    resize(std::max(kInitialWidth, barsWidth), kInitialHeight);
}

void CMainFrame::ToggleToolBars()
{
    // The first bar decides for all of them, which brings bars hidden one by one back in step:
    // with the first shown and the second hidden, one call hides them all.
    const bool show = m_toolBars.first()->isHidden();
    for (QToolBar *bar : std::as_const(m_toolBars))
        bar->setVisible(show);
    UpdateCommandStates();
}

void CMainFrame::ToggleStatusBar()
{
    statusBar()->setVisible(statusBar()->isHidden());
    UpdateCommandStates();
}

// Derives the states below from the view, page and bars as they are now and remembers nothing, so
// code that changes one of them has to call it afterwards. setChecked and setEnabled do not emit
// triggered(), so no command handler runs from here. It is also called while the window is being
// built, hence the tests for a missing canvas, page, bar or menu.
void CMainFrame::UpdateCommandStates()
{
    CMapwrightCanvasView *canvas = ActiveCanvas();
    const bool picture = canvas && !canvas->Picture().IsEmpty();
    for (const FrameScaleCommand &scale : kFrameScaleCommands) {
        QAction *action = m_commands.value(scale.id);
        // The scales can be chosen only with a background picture loaded; the mark follows the
        // canvas's mode either way.
        action->setEnabled(picture);
        action->setChecked(canvas && canvas->DisplayMode() == scale.id);
    }
    mapwright::CTopView *page = CurrentPage();
    m_commands.value(kCmdGridLines)->setChecked(page && page->m_bShowGrid);
    m_commands.value(kCmdRulers)->setChecked(page && page->m_bShowRulers);
    // isHidden() asks about the bar itself; isVisible() would also be false while the window is
    // not shown.
    m_commands.value(kCmdControlBar)->setChecked(m_workspaceBar && !m_workspaceBar->isHidden());
    m_commands.value(kCmdToolbar)->setChecked(!m_toolBars.isEmpty() && !m_toolBars.first()->isHidden());
    m_commands.value(kCmdStatusBar)->setChecked(!statusBar()->isHidden());
    m_commands.value(kCmdDisplayTopology)->setEnabled(!m_doc->Nodes().empty());
    if (m_tabMenu)
        m_tabMenu->actions().at(1)->setEnabled(m_tabs->GetTabCount() >= 2);
}

CMapwrightCanvasView *CMainFrame::ActiveCanvas() const
{
    return qobject_cast<CMapwrightCanvasView *>(m_tabs->ActiveView());
}

mapwright::CTopView *CMainFrame::CurrentPage() const
{
    CMapwrightCanvasView *canvas = ActiveCanvas();
    return canvas ? canvas->Page() : nullptr;
}

void CMainFrame::ToggleWorkspace()
{
    m_workspaceBar->setVisible(m_workspaceBar->isHidden());
    UpdateCommandStates();
}

void CMainFrame::LearnNetworks(const CTopView &page)
{
    for (const auto &component : page.m_components) {
        const QString network = NetworkAddressText(component->m_strIp, kFrameNetworkMask);
        if (network != kFrameIgnoredNetwork && !m_networks.contains(network))
            m_networks << network;
    }
}

void CMainFrame::ActivateTopologyPage(int tab)
{
    auto *canvas = qobject_cast<CMapwrightCanvasView *>(m_tabs->View(tab));
    if (!canvas || !canvas->Page())
        return;
    // Device windows are asked for here, when the page comes to the front, which is also the point
    // where a device copied in by CopyCurrentComponentTo gets its window.
    if (!canvas->Page()->m_components.empty()) {
        canvas->CreateComponentWindows();
        canvas->SetLinksShown(true);
        LearnNetworks(*canvas->Page());
    }
    canvas->UpdateScrollSizes();
    UpdateCommandStates();
}

void CMainFrame::AddTopology()
{
    CMapwrightCanvasView *current = ActiveCanvas();
    const std::optional<int> id = m_doc->NextPageId();
    if (!id) {
        ModalSeam::Error(this, kFrameNoPageIdText);
        return;
    }
    auto page = std::make_unique<CTopView>();
    // A canvas of its own: "Set CanVas" on one page leaves the other alone.
    page->m_canvas = current && current->Page() ? current->Page()->m_canvas
                                                : CTopCanvas{CMapwrightCanvasView::kDefaultCanvasHeight,
                                                             CMapwrightCanvasView::kDefaultCanvasWidth};
    page->m_strLabel = kFrameNewTopologyLabel;
    page->m_nId = *id;
    // The plain pointer is taken before the move. It stays good as the list grows, because the
    // list moves the unique_ptrs and not the pages.
    CTopView *added = page.get();
    m_doc->Contents().pages.push_back(std::move(page));
    CMapwrightCanvasView *view = NewCanvasView();
    // The page is loaded before the tab is added: when the new tab becomes the shown one,
    // ActivateTopologyPage does nothing for a view without a page.
    view->LoadPage(added);
    m_tabs->AddView(added->m_strLabel, view, added->m_strToolTip);
    m_doc->SetModifiedFlag(true);
}

bool CMainFrame::DeleteTopology()
{
    CTopView *page = CurrentPage();
    if (m_tabs->GetTabCount() < 2 || !page)
        return false;
    // The view goes first: its device windows point into the page.
    DropPending(ActiveCanvas());
    delete m_tabs->TakeActiveView();
    // Must come before the erase: afterwards the page's devices are gone and m_current could no
    // longer be looked up among them. A current device on another page is kept.
    if (std::any_of(page->m_components.begin(), page->m_components.end(),
                    [this](const auto &c) { return c.get() == m_current; }))
        ResetCurrentComponent();
    auto &pages = m_doc->Contents().pages;
    // Erasing the unique_ptr destroys the page and its devices, so no use of page may follow.
    pages.erase(std::remove_if(pages.begin(), pages.end(), [page](const auto &p) { return p.get() == page; }),
                pages.end());
    m_doc->SetModifiedFlag(true);
    UpdateCommandStates();
    return true;
}

bool CMainFrame::EditPageProperties()
{
    CMapwrightCanvasView *canvas = ActiveCanvas();
    CTopView *page = CurrentPage();
    if (!page)
        return false;
    CTopPageInfoDlg dialog(this);
    dialog.canvasSize = QStringLiteral("%1 * %2").arg(page->m_canvas.m_nWidth).arg(page->m_canvas.m_nHeight);
    dialog.deviceCount = QString::number(page->m_components.size());
    dialog.picturePath = canvas->Picture().IsEmpty() ? kFrameNoPictureText : canvas->Picture().Path();
    dialog.pageLabel = page->m_strLabel;
    dialog.tooltip = page->m_strToolTip;
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    // The dialog worked on its own fields, so Cancel has left the page untouched. After OK the new
    // texts go to both the page and the tab, which has to be told separately.
    page->m_strLabel = dialog.pageLabel;
    page->m_strToolTip = dialog.tooltip;
    m_tabs->SetTabLabel(m_tabs->CurrentTab(), page->m_strLabel);
    m_tabs->SetTabToolTip(m_tabs->CurrentTab(), page->m_strToolTip);
    m_doc->SetModifiedFlag(true);
    return true;
}

bool CMainFrame::SetCanvasSize()
{
    CMapwrightCanvasView *canvas = ActiveCanvas();
    if (!canvas || !canvas->Page())
        return false;
    CCanvasSizeDlg dialog(this);
    dialog.height = canvas->Page()->m_canvas.m_nHeight;
    dialog.width = canvas->Page()->m_canvas.m_nWidth;
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    // The size is refused before the page sees it: after the message the old canvas stays.
    if (!IsCanvasSizeAllowed(dialog.width, dialog.height)) {
        ModalSeam::Error(this, QStringLiteral("A canvas of %1 * %2 pixels cannot be made: each side is 0 to %3.")
                                   .arg(dialog.width)
                                   .arg(dialog.height)
                                   .arg(kMaxCanvasSide));
        return false;
    }
    canvas->SetCanvas(CTopCanvas{dialog.height, dialog.width});
    UpdateCommandStates();
    return true;
}

void CMainFrame::LoadBackground()
{
    CMapwrightCanvasView *canvas = ActiveCanvas();
    if (!canvas)
        return;
    CPictureFileDialog dialog(this);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted || dialog.PathName().isEmpty())
        return;
    const QString path = dialog.PathName();
    if (MapwrightTextRefused(this, QStringLiteral("picture path"), path))
        return;
    switch (canvas->LoadBackground(path, dialog.Fit())) {
    case CBackgroundPicture::LoadResult::Loaded:
        break;
    case CBackgroundPicture::LoadResult::NotOpened:
        ModalSeam::Error(this, kFrameUnopenedText.arg(path));
        break;
    case CBackgroundPicture::LoadResult::NotDecoded:
        ModalSeam::Error(this, kFrameUndecodedText.arg(path));
        break;
    }
    // Runs after a failure too: the scale commands depend on whether the canvas has a picture now.
    UpdateCommandStates();
}

void CMainFrame::ChooseBackgroundColor()
{
    QColorDialog dialog(Qt::black, this);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;
    // The colour is the window's, never stored: nothing is modified.
    m_doc->SetBackgroundColor(dialog.selectedColor());
    // A scroll area paints on its viewport, so that is what must be repainted.
    if (CMapwrightCanvasView *canvas = ActiveCanvas())
        canvas->viewport()->update();
}

void CMainFrame::PrintCanvas(bool preview)
{
    CMapwrightCanvasView *canvas = ActiveCanvas();
    if (!canvas)
        return;
    // Declared before the dialogs, which keep a pointer to it, so that it outlives them.
    QPrinter printer;
    if (preview) {
        QPrintPreviewDialog dialog(&printer, this);
        // The preview asks for a drawing whenever it needs one, possibly several times, so Print
        // runs from the signal rather than once after the dialog.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, canvas, [canvas](QPrinter *p) { canvas->Print(p); });
        ModalSeam::Exec(&dialog);
        return;
    }
    QPrintDialog dialog(&printer, this);
    if (ModalSeam::Exec(&dialog) == QDialog::Accepted)
        canvas->Print(&printer);
}

// ---------------------------------------------------------------------------

void CMainFrame::DropPending(CMapwrightCanvasView *canvas)
{
    if (!canvas || !canvas->PendingComponent())
        return;
    // The current device stays usable after its placement was given up.
    if (m_current == canvas->PendingComponent()) {
        // The copy is made first, because CancelPending gives up the device that m_current points
        // to. m_defaultComponent owns the copy from then on.
        m_defaultComponent = std::make_unique<CTopComponent>(*m_current);
        m_current = m_defaultComponent.get();
    }
    canvas->CancelPending();
}

// Makes a fresh device rather than going back to the held one, which DropPending may have
// overwritten with a copy of a given-up device. The old m_current is not read, so its device may
// already be destroyed.
void CMainFrame::ResetCurrentComponent()
{
    m_defaultComponent = std::make_unique<CTopComponent>();
    m_current = m_defaultComponent.get();
}

void CMainFrame::SelectComponent(CTopComponent *component)
{
    // Null selects the default device, so m_current is not left null.
    m_current = component ? component : m_defaultComponent.get();
    if (m_workspace)
        m_workspace->SelectByText(m_current->m_strIp);
}

std::optional<int> CMainFrame::NextComponentId() const
{
    const CTopView *page = CurrentPage();
    if (!page)
        return std::nullopt;
    // Starting at 0 makes the first id 1, also when a page holds only negative ids. Gaps are not
    // filled: 1, 2 and 7 give 8. The largest int gives nothing, since adding 1 would overflow.
    int highest = 0;
    for (const auto &component : page->m_components)
        highest = std::max(highest, component->m_nId);
    if (highest == std::numeric_limits<int>::max())
        return std::nullopt;
    return highest + 1;
}

bool CMainFrame::HasChildComponent(const CTopComponent *component) const
{
    const CTopView *page = CurrentPage();
    // The device itself is left out by address, so one that carries its own id as its parent does
    // not count as its own child.
    return page && std::any_of(page->m_components.begin(), page->m_components.end(),
                               [component](const auto &c) { return c->m_nParentId == component->m_nId && c.get() != component; });
}

bool CMainFrame::HasChildNode(int id) const
{
    // The nodes belong to the whole document, so this looks beyond the current page.
    const NodeList &nodes = m_doc->Nodes();
    return std::any_of(nodes.begin(), nodes.end(), [id](const auto &n) { return n->m_nParentId == id; });
}

// Whatever can refuse is settled before the device is made, so false adds nothing to the page;
// only a device that was waiting before is given up. On success the current device is copied and
// the copy becomes the current one, so once it is placed the next insert goes below it. With
// current id 3 at level 1 and 7 as the page's highest id, the new device gets id 8, parent 3 and
// level 2.
bool CMainFrame::InsertDevice(int type)
{
    CMapwrightCanvasView *canvas = ActiveCanvas();
    if (!canvas)
        return false;
    DropPending(canvas);
    // A file may carry any number: the new device's id and level must follow
    // the page's and its parent's.
    const std::optional<int> id = NextComponentId();
    // The new level is the parent's plus 1, so a parent at the largest int is refused too.
    if (!id || m_current->m_nLevel == std::numeric_limits<int>::max()) {
        ModalSeam::Error(this, id ? kFrameNoLevelText.arg(m_current->m_strIp).arg(m_current->m_nLevel) : kFrameNoIdText);
        return false;
    }
    CNewComponentDlg dialog(this);
    dialog.localIp = m_current->m_strIp;
    dialog.parentIp = m_current->m_strIp;
    dialog.deviceType = type;
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted || !dialog.added)
        return false;
    if (!IsValidIpAddress(dialog.localIp) || !IsValidIpAddress(dialog.parentIp))
        return false;
    if (MapwrightTextRefused(this, QStringLiteral("Local IP"), dialog.localIp))
        return false;
    // A copy, so fields not set below, such as the description, come from the parent.
    auto component = std::make_unique<CTopComponent>(*m_current);
    component->m_nId = *id;
    // m_current is still the parent in these lines; it may change only after its id and level were
    // read.
    component->m_nParentId = m_current->m_nId;
    component->m_nLevel = m_current->m_nLevel + 1;
    component->m_nType = dialog.deviceType < 0 ? type : dialog.deviceType;
    component->m_strIp = dialog.localIp;
    // Taken before the move, which empties component. From then on the canvas holds the device
    // until it is placed or given up.
    m_current = component.get();
    canvas->SetPendingComponent(std::move(component));
    return true;
}

bool CMainFrame::DeleteCurrentComponent()
{
    // Children are looked for both among the page's devices and in the workspace nodes; one in
    // either place is enough to refuse.
    if (HasChildComponent(m_current) || HasChildNode(m_current->m_nId)) {
        ModalSeam::Information(this, kFrameHasChildrenText);
        return false;
    }
    CMapwrightCanvasView *canvas = ActiveCanvas();
    CTopView *page = CurrentPage();
    if (!canvas || !page)
        return false;
    // The current device can be the default one or one waiting on the canvas, neither of which is
    // on the page; there is nothing to delete then.
    const auto onPage = std::any_of(page->m_components.begin(), page->m_components.end(),
                                    [this](const auto &c) { return c.get() == m_current; });
    if (!onPage)
        return false;
    // Read now, because the device m_current points to is gone after RemoveComponent.
    const int id = m_current->m_nId, parentId = m_current->m_nParentId;
    canvas->RemoveComponent(m_current);
    // The deleted device is never used again: the default one takes over.
    ResetCurrentComponent();
    NodeList &nodes = m_doc->Contents().nodes;
    // Both numbers have to match, so a node that shares only the id stays. At most one node goes,
    // and the tree is rebuilt only then.
    const auto node = std::find_if(nodes.begin(), nodes.end(),
                                   [&](const auto &n) { return n->m_nId == id && n->m_nParentId == parentId; });
    if (node != nodes.end()) {
        nodes.erase(node);
        m_workspace->Rebuild(nodes);
    }
    canvas->SetLinksShown(true);
    m_doc->SetModifiedFlag(true);
    UpdateCommandStates();
    return true;
}

void CMainFrame::ShowCurrentComponentInfo()
{
    CComponentInfoDlg dialog(this);
    dialog.description = m_current->m_strDescription;
    dialog.address = m_current->m_strIp;
    ModalSeam::Exec(&dialog);
}

bool CMainFrame::CopyCurrentComponentTo(int tab)
{
    if (tab == m_tabs->CurrentTab() || tab < 0 || tab >= m_tabs->GetTabCount())
        return false;
    auto *target = qobject_cast<CMapwrightCanvasView *>(m_tabs->View(tab));
    if (!target || !target->Page())
        return false;
    // The copy keeps its id and parent id, and the original stays where it is. Nothing is shown
    // for it now; that waits until ActivateTopologyPage brings the target page up.
    target->Page()->m_components.push_back(std::make_unique<CTopComponent>(*m_current));
    m_doc->SetModifiedFlag(true);
    return true;
}

// The items act on m_current, not on the argument, so the device is selected first. The previous
// menu is deleted and a new one made on each call, because the tabs it lists may have changed.
QMenu *CMainFrame::ComponentMenu(CTopComponent *component)
{
    SelectComponent(component);
    delete m_componentMenu;
    m_componentMenu = new QMenu(this);
    m_componentMenu->addAction(QStringLiteral("More Information......"), this, &CMainFrame::ShowCurrentComponentInfo);
    m_componentMenu->addAction(QStringLiteral("Insert Network Node"), this, [this] { InsertDevice(kWirelessAp); });
    m_componentMenu->addAction(QStringLiteral("Delete Network Node"), this, &CMainFrame::DeleteCurrentComponent);
    if (m_tabs->GetTabCount() >= 2) {
        m_componentMenu->addSeparator();
        QMenu *moveTo = m_componentMenu->addMenu(QStringLiteral("Move Component To"));
        for (int tab = 0; tab < m_tabs->GetTabCount(); ++tab) {
            if (tab == m_tabs->CurrentTab())
                continue;
            // The tab is captured by value, since the loop counter is gone when the item is
            // chosen. For tab 2 the item's data is 2002.
            QAction *item = moveTo->addAction(m_tabs->TabBar()->tabText(tab), this, [this, tab] { CopyCurrentComponentTo(tab); });
            item->setData(kFrameMoveToBase + tab);
        }
    }
    return m_componentMenu;
}
