#pragma once

#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CMapwrightCanvasView;
class CMapwrightDoc;
class CMyControlBar;
class CViewTabStrip;
class CWorkspaceTree;
class QAction;
class QMenu;
class QToolBar;

namespace mapwright {
struct CTopComponent;
struct CTopView;
}

// The editor's main window: the document's pages behind tabs (one view per
// tab, only the shown one attached to the document), the File menu with
// the four most recent files, and files dropped on the window opened.
class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kRecentFileCount = 4;

    // The commands of the menus and toolbars.
    enum Command {
        kCmdNew = 57600,
        kCmdOpen = 57601,
        kCmdSave = 57603,
        kCmdImportData = 32787,
        kCmdExportData = 32788,
        kCmdSystemConfig = 31110,
        kCmdModifyNodeInfo = 31111,
        kCmdScan = 31112,
        kCmdDisplayTopology = 31113,
        kCmdFullWindow = 32772,
        kCmdScale25 = 32773,
        kCmdScale33 = 32774,
        kCmdScale50 = 32775,
        kCmdScale75 = 32776,
        kCmdScale100 = 32777,
        kCmdGridLines = 32910,
        kCmdRulers = 32998,
        kCmdSetCanvas = 32999,
        kCmdLoadBackground = 32900,
        kCmdSetBackground = 33000,
        kCmdInsertRouter = 32791,
        kCmdInsertSwitch = 32792,
        kCmdInsertWirelessAp = 32793,
        kCmdInsertHostPc = 32794,
        kCmdInsertOtherDevice = 32795,
        kCmdInsertLine = 32806,
        kCmdDeleteLine = 32807,
        kCmdControlBar = 32786,
        kCmdToolbar = 59392,
        kCmdStatusBar = 59393,
        // Shown disabled in the View menu, "Button" checked.
        kCmdLeft = 32771,
        kCmdRight = 32779,
        kCmdTop = 32780,
        kCmdButton = 32782,
        // The network bar's two buttons without a text, shown disabled.
        kCmdSpare1 = 32784,
        kCmdSpare2 = 32785,
        kCmdPrint = 57607,
        kCmdPrintPreview = 57609,
        kCmdAbout = 57664,
        kCmdExit = 57665,
    };
    // The size the window opens at, unless its toolbars need more width.
    static constexpr int kInitialWidth = 800;
    static constexpr int kInitialHeight = 600;
    // What tells the local host's address: by default the host name's first
    // IPv4 address (getaddrinfo); tests choose their own.
    using HostAddressResolver = std::function<QString()>;

    explicit CMainFrame(QWidget *parent = nullptr, HostAddressResolver resolveLocalHost = {});
    ~CMainFrame() override;

    CMapwrightDoc *Document() const { return m_doc; }
    CViewTabStrip *Tabs() const { return m_tabs; }
    QAction *CommandAction(int id) const { return m_commands.value(id); }
    QList<QToolBar *> ToolBars() const { return m_toolBars; }
    CMyControlBar *WorkspaceBar() const { return m_workspaceBar; }
    CWorkspaceTree *Workspace() const { return m_workspace; }

    // The shown canvas and the page it shows.
    CMapwrightCanvasView *ActiveCanvas() const;
    mapwright::CTopView *CurrentPage() const;
    QString LocalHostAddress() const { return m_localHost; }
    const QStringList &KnownNetworks() const { return m_networks; }
    bool IsKnownNetwork(const QString &network) const { return m_networks.contains(network); }

    // The tab strip's right-click menu: "Add Topology", "Delete Topology"
    // (greyed with one tab), "Properties".
    QMenu *TabMenu() const { return m_tabMenu; }
    // The window's own right-click menu (the canvas, its rulers, the bars'
    // free places): "Load Background", "Grid Line", "Set Canvas", "Rulers",
    // "Set Background", each item running its command of the main menus and
    // showing that command's check mark and enabled state.
    QMenu *CanvasMenu() const { return m_canvasMenu; }
    // A new page "New Topology" on a copy of the current canvas, behind a
    // new selected tab.
    void AddTopology();
    // The current page, its devices and its tab; false with one tab.
    bool DeleteTopology();
    // The page's title and tool tip through "Properties"; true after OK.
    bool EditPageProperties();
    // "Set CanVas" for the current page; true after OK.
    bool SetCanvasSize();
    // Loads the page's flags, canvas, picture and device windows into the
    // view of the tab, and learns the devices' networks.
    void ActivateTopologyPage(int tab);

    // The device the component commands act on: the last one selected or
    // inserted, else a default one (192.168.1.1, id 0, level 0).
    mapwright::CTopComponent *CurrentComponent() const { return m_current; }
    void SelectComponent(mapwright::CTopComponent *component);
    // The highest device id of the current page + 1; 1 without devices;
    // nothing without a page or when the highest id is the largest an int
    // holds.
    std::optional<int> NextComponentId() const;
    bool HasChildComponent(const mapwright::CTopComponent *component) const;
    bool HasChildNode(int id) const;
    // "Insert ...": the new device dialog under the current device; on
    // success the new device waits on the canvas for the click that places
    // it. False (nothing pending) when the dialog was not confirmed or an
    // address is no valid one.
    bool InsertDevice(int type);
    // "Delete Network Node": refused with the message when the device has
    // children; true when it was deleted.
    bool DeleteCurrentComponent();
    // "More Information......".
    void ShowCurrentComponentInfo();
    // "Move Component To": a copy of the current device on the page of
    // `tab` (not the current tab); true when it was copied.
    bool CopyCurrentComponentTo(int tab);
    // "Scan......": the sample network (the local host, the gateway, four
    // subnets of four access points) in place of the workspace's nodes.
    void Scan();
    // "Display Topology": a device for each workspace node (not the
    // networks) on the current page, if it has none yet; true when made.
    bool DisplayTopology();

    // The menu of a device window (with "Move Component To" when there are
    // other tabs).
    QMenu *ComponentMenu(mapwright::CTopComponent *component);

    // Asks to save changes first; false when the user cancels or the save
    // fails. Then an empty document, or `path` read (an unreadable file is
    // reported with its byte offset and leaves an empty document).
    bool NewDocument();
    bool OpenDocument(const QString &path);
    // Writes the open file (Save As for a document without one); false when
    // nothing was written.
    bool Save();
    bool SaveAs();

    // The recent files, the latest first (at most four), as the settings
    // hold them.
    QStringList RecentFiles() const;
    // "Save changes to <title>?" with Yes, No and Cancel, when modified.
    bool SaveModified();

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    static std::unique_ptr<mapwright::CTopView> NewFirstPage();
    CMapwrightCanvasView *NewCanvasView();
    void BuildMenus();
    void BuildEditCommands();
    void BuildToolBars();
    void BuildCanvasMenu();
    void FitToolBars();
    QAction *AddCommand(QMenu *menu, int id, const QString &text, std::function<void()> handler);
    void UpdateCommandStates();
    void LoadBackground();
    void ChooseBackgroundColor();
    void PrintCanvas(bool preview);
    void ToggleWorkspace();
    void ToggleToolBars();
    void ToggleStatusBar();
    void LearnNetworks(const mapwright::CTopView &page);
    void ResetCurrentComponent();
    void BuildSampleNetwork();
    void DropPending(CMapwrightCanvasView *canvas);
    void RebuildTabs();
    void UpdateTitle();
    void AddRecentFile(const QString &path);
    void FillRecentMenu();
    void ShowAbout();

    CMapwrightDoc *m_doc;
    CViewTabStrip *m_tabs;
    QMenu *m_recentMenu = nullptr;
    // The networks the links group devices by; kept for the whole run.
    QStringList m_networks;
    QString m_localHost;
    QHash<int, QAction *> m_commands;
    QList<QToolBar *> m_toolBars;
    CMyControlBar *m_workspaceBar = nullptr;
    CWorkspaceTree *m_workspace = nullptr;
    QMenu *m_tabMenu = nullptr;
    QMenu *m_canvasMenu = nullptr;
    QMenu *m_componentMenu = nullptr;
    std::unique_ptr<mapwright::CTopComponent> m_defaultComponent;
    mapwright::CTopComponent *m_current = nullptr;
};

// The host name's first IPv4 address, dotted; empty when the name cannot
// be read or has none.
QString MapwrightLocalHostAddress();

// The file a command line names (its first argument after the program), or
// an empty text for a new document.
QString MapwrightCommandLineFile(const QStringList &arguments);
