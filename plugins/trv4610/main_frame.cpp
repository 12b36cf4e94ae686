/*
 * Builds and runs the plug-in window: a folder bar and a menu that lead to the same pages, the
 * page host, and a status line fed by messages. Bar items arrive as text and menu actions as
 * command numbers; both are looked up in one table, and Choose then shows the row's page, sets the
 * title and may refresh. Create must run before anything that touches the bar or the view,
 * ShowOverHost after it. The host's frame stays disabled until RestoreHost, which closing,
 * destruction and the multi-device apply all reach.
 */
#include "plugins/trv4610/main_frame.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "plugins/shell/host_window.h"
#include "plugins/shell/navigation_bar.h"
#include "plugins/shell/page_title.h"
#include "plugins/trv4610/about_dlg.h"
#include "plugins/trv4610/console_page.h"
#include "plugins/trv4610/dhcp_server_page.h"
#include "plugins/trv4610/info_page.h"
#include "plugins/trv4610/lan_page.h"
#include "plugins/trv4610/main_view.h"
#include "plugins/trv4610/model_text.h"
#include "plugins/trv4610/multi_ssid_page.h"
#include "plugins/trv4610/performance_page.h"
#include "plugins/trv4610/plug_in_app.h"
#include "plugins/trv4610/settings_pages.h"
#include "plugins/trv4610/wireless_page.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>

namespace {

// The window's size: 512 x 339 dialog units of an 8-point dialog font.
constexpr QSize kFrameSize(768, 551);
// One part in seven goes to the bar: 768 / 7 gives 109 pixels, and the view takes the other 659.
constexpr int kBarWidthShare = 7;
constexpr int kIconCount = 11;
// Where DHCP Server stands in kFolders: folder 2 is Advanced, and item 3 follows Performance,
// Filter and Grouping. RemoveDhcpServerItem removes by these numbers, so reordering the bar must
// change them too.
constexpr int kDhcpFolder = 2;
constexpr int kDhcpPosition = 3;
const QColor kBarBackground(58, 110, 165);
constexpr char kBusyMessage[] = "Packet transmiting, Please close window later.";

// The navigation bar: folders with their data values and items.
struct Folder
{
    const char *text;
    // Passed through to AddFolder and not a folder index: Home and Basic both carry 0.
    // SelectFolder is given positions in kFolders.
    int data;
    QList<const char *> items;
};
// The item texts double as keys: ChooseItem compares the clicked text with the item column of
// kChoices, so a text changed here must change there.
const Folder kFolders[] = {
    {"Home", 0, {"Information"}},
    {"Basic", 0, {"Wireless", "LAN"}},
    {"Advanced", 2, {"Performance", "Filter", "Grouping", "DHCP Server", "Multi-SSID", "Rogue AP"}},
    {"Tools", 3, {"Admin", "Firmware and SSL", "Configuration File", "SNTP"}},
    {"Status", 4, {"Device Information", "Indication", "Stats", "Client Information", "WDS Information", "Log"}},
    {"System", 5, {"System"}},
};

// One page as the bar and the menu choose it.
enum class PageId {
    Info, Wireless, Lan, Performance, Filter, Grouping, DhcpServer, MultiSsid, RogueAp, Admin,
    Firmware, ConfigFile, Sntp, DeviceInfo, Indication, Stats, ClientInfo, WdsInfo, Log, System, Console
};

// The eleven icons of the bar, drawn: a tile of its own colour each.
QList<QIcon> BarIcons()
{
    QList<QIcon> icons;
    for (int i = 0; i < kIconCount; ++i) {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Spreads the hues evenly over 360 degrees: icon 0 gets 0, icon 1 gets 32 (360 / 11 cut to
        // a whole number) and icon 10 gets 327.
        painter.setBrush(QColor::fromHsv(i * 360 / kIconCount, 120, 235));
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRoundedRect(QRectF(3, 3, 26, 26), 6, 6);
        icons << QIcon(pixmap);
    }
    return icons;
}

} // namespace

struct CMainFrame::PageChoice
{
    const char *item;       // the bar item
    int command;            // the menu command
    int folder;             // the bar folder the menu selects
    PageId page;
    bool refresh;
    const char *menuTitle;  // the title the menu sets, when it differs from the item
};

namespace {

using Choice = CMainFrame::PageChoice;

// Searched from the top, the first match winning, so item texts and commands must be unique. The
// folder column is a position in kFolders. CmdClose and CmdAbout have no row, as OnCommand deals
// with them itself.
const Choice kChoices[] = {
    {"Information", CMainFrame::CmdInformation, 0, PageId::Info, true, nullptr},
    {"Wireless", CMainFrame::CmdWireless, 1, PageId::Wireless, true, nullptr},
    {"LAN", CMainFrame::CmdLan, 1, PageId::Lan, true, nullptr},
    {"Performance", CMainFrame::CmdPerformance, 2, PageId::Performance, true, nullptr},
    {"Filter", CMainFrame::CmdFilter, 2, PageId::Filter, true, nullptr},
    {"Grouping", CMainFrame::CmdGrouping, 2, PageId::Grouping, true, nullptr},
    {"DHCP Server", CMainFrame::CmdDhcpServer, 2, PageId::DhcpServer, true, nullptr},
    {"Multi-SSID", CMainFrame::CmdMultiSsid, 2, PageId::MultiSsid, true, nullptr},
    {"Rogue AP", CMainFrame::CmdRogueAp, 2, PageId::RogueAp, true, nullptr},
    {"Admin", CMainFrame::CmdAdmin, 3, PageId::Admin, true, nullptr},
    {"Firmware and SSL", CMainFrame::CmdFirmware, 3, PageId::Firmware, true, nullptr},
    {"Configuration File", CMainFrame::CmdConfigFile, 3, PageId::ConfigFile, false, nullptr},
    {"SNTP", CMainFrame::CmdSntp, 3, PageId::Sntp, true, nullptr},
    {"Device Information", CMainFrame::CmdDeviceInfo, 4, PageId::DeviceInfo, true, "Device Informatoin"},
    {"Indication", CMainFrame::CmdIndication, 4, PageId::Indication, true, nullptr},
    {"Stats", CMainFrame::CmdStats, 4, PageId::Stats, true, nullptr},
    {"Client Information", CMainFrame::CmdClientInfo, 4, PageId::ClientInfo, true, nullptr},
    {"WDS Information", CMainFrame::CmdWdsInfo, 4, PageId::WdsInfo, true, nullptr},
    {"Log", CMainFrame::CmdLog, 4, PageId::Log, true, nullptr},
    {"System", CMainFrame::CmdSystem, 5, PageId::System, false, nullptr},
    // No bar item carries this text; the bar knows it all the same.
    {"Misc.", 0, -1, PageId::Console, false, nullptr},
};

// The menu: titles and their commands (0: a separator).
struct MenuItem
{
    const char *text;
    int command;
};
struct Menu
{
    const char *title;
    QList<MenuItem> items;
};
// A null text is what makes a separator; the 0 beside it is not read. Apart from Close and About,
// a command listed here needs a row in kChoices, or choosing it does nothing.
const Menu kMenus[] = {
    {"&Home", {{"&Information", CMainFrame::CmdInformation}, {nullptr, 0}, {"&Close", CMainFrame::CmdClose}}},
    {"&Basic", {{"&Wireless", CMainFrame::CmdWireless}, {"&LAN", CMainFrame::CmdLan}}},
    {"&Advanced",
     {{"&Performance", CMainFrame::CmdPerformance}, {"&Filter", CMainFrame::CmdFilter},
      {"&Grouping", CMainFrame::CmdGrouping}, {"DHCP Server", CMainFrame::CmdDhcpServer},
      {"&Multi-SSID", CMainFrame::CmdMultiSsid}, {"&Rogue AP", CMainFrame::CmdRogueAp}}},
    {"&Tools",
     {{"&Admin", CMainFrame::CmdAdmin}, {"&Firmware and SSL", CMainFrame::CmdFirmware},
      {"&Configuration File", CMainFrame::CmdConfigFile}, {"&SNTP", CMainFrame::CmdSntp}}},
    {"&Status",
     {{"Device Information", CMainFrame::CmdDeviceInfo}, {"&Indication", CMainFrame::CmdIndication},
      {"&Client Information", CMainFrame::CmdClientInfo}, {"&WDS Information", CMainFrame::CmdWdsInfo},
      {"&Stats", CMainFrame::CmdStats}, {"&Log", CMainFrame::CmdLog}}},
    {"&System", {{"&System", CMainFrame::CmdSystem}}},
    {"H&elp", {{"&About", CMainFrame::CmdAbout}}},
};

} // namespace

CMainFrame::CMainFrame(QWidget *parent)
    : QMainWindow(parent),
      // Found by its title as the window itself would be: the model text.
      m_window(std::make_unique<MessageWindow>(QLatin1String(Trv4610::kPluginModelName)))
{
    // An accepted close deletes the object, so the frame must live on the heap and not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // A caption with system menu and minimise box; no sizing, no maximising.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    m_window->SetHandler([this](const WindowMessage &message) { return OnMessage(message); });
}

CMainFrame::~CMainFrame()
{
    RestoreHost();
}

// The order counts: the bar and the view exist before they are filled, and the pages exist only
// after OnInitialUpdate, so the status bar is handed to them last. There is no failure path; the
// result is true.
bool CMainFrame::Create()
{
    setObjectName(QStringLiteral("pluginFrame"));
    statusBar()->setObjectName(QStringLiteral("statusPane"));
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_bar = new CNavigationBar(m_splitter);
    m_view = new CMainView(this, m_splitter);
    m_splitter->addWidget(m_bar);
    m_splitter->addWidget(m_view);
    m_splitter->setChildrenCollapsible(false);
    setCentralWidget(m_splitter);
    setFixedSize(kFrameSize);
    const int barWidth = kFrameSize.width() / kBarWidthShare;
    m_splitter->setSizes({barWidth, kFrameSize.width() - barWidth});
    CreateMenu();
    CreateBar();
    m_view->OnInitialUpdate();
    for (CPluginPage *page : m_view->Pages())
        page->SetStatusBar(statusBar());
    // OnInitialUpdate shows this page without going through Choose, so the current page is set by
    // hand to agree.
    m_current = m_view->InfoPage();
    return true;
}

void CMainFrame::CreateBar()
{
    m_bar->SetIcons(BarIcons());
    m_bar->SetColors(kBarBackground, Qt::white);
    for (const Folder &folder : kFolders) {
        const int index = m_bar->AddFolder(QLatin1String(folder.text), folder.data);
        for (const char *item : folder.items)
            m_bar->AddItem(index, QLatin1String(item), 0);
    }
    m_bar->SelectFolder(0);
    // Connected after the bar is filled, so nothing emitted during the filling can reach
    // ChooseItem while the pages are still missing.
    connect(m_bar, &CNavigationBar::ItemClicked, this, &CMainFrame::ChooseItem);
}

void CMainFrame::CreateMenu()
{
    for (const Menu &menu : kMenus) {
        QMenu *m = menuBar()->addMenu(QLatin1String(menu.title));
        for (const MenuItem &item : menu.items) {
            if (!item.text) {
                m->addSeparator();
                continue;
            }
            QAction *action = m->addAction(QLatin1String(item.text));
            const int command = item.command;
            connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
            m_actions.insert(command, action);
        }
    }
    // Relies on the loop having added Grouping, since value() gives null for an absent command.
    // The bar item is not touched.
    m_actions.value(CmdGrouping)->setEnabled(false);
}

CPluginPage *CMainFrame::CurrentPage() const
{
    return m_current;
}

QAction *CMainFrame::Action(int command) const
{
    return m_actions.value(command);
}

WindowHandle CMainFrame::MessageHandle() const
{
    return m_window ? m_window->Handle() : 0;
}

void CMainFrame::ShowOverHost()
{
    // The result is kept because RestoreHost leaves the host's frame alone when this was false.
    m_hostDisabled = HostWindow::SetFrameEnabled(false);
    show();
    raise();
    activateWindow();
    m_view->RefreshFirstPage();
}

void CMainFrame::RestoreHost()
{
    if (!m_hostDisabled)
        return;
    // Cleared first, so a further call, even one made from within SetFrameEnabled, finds nothing
    // to do.
    m_hostDisabled = false;
    HostWindow::SetFrameEnabled(true);
}

// The page headers are included for this method: converting each page to CPluginPage needs the
// complete types. The pages are null until OnInitialUpdate has run.
CPluginPage *CMainFrame::PageOf(const PageChoice &choice) const
{
    const CMainView &v = *m_view;
    switch (choice.page) {
    case PageId::Info: return v.InfoPage();
    case PageId::Wireless: return v.WirelessPage();
    case PageId::Lan: return v.LanPage();
    case PageId::Performance: return v.PerformancePage();
    case PageId::Filter: return v.FilterPage();
    case PageId::Grouping: return v.GroupingPage();
    case PageId::DhcpServer: return v.DhcpServerPage();
    case PageId::MultiSsid: return v.MultiSsidPage();
    case PageId::RogueAp: return v.RogueApPage();
    case PageId::Admin: return v.AdminPage();
    case PageId::Firmware: return v.FirmwarePage();
    case PageId::ConfigFile: return v.ConfigFilePage();
    case PageId::Sntp: return v.SntpPage();
    case PageId::DeviceInfo: return v.DeviceInfoPage();
    case PageId::Indication: return v.IndicationPage();
    case PageId::Stats: return v.StatsPage();
    case PageId::ClientInfo: return v.ClientInfoPage();
    case PageId::WdsInfo: return v.WdsInfoPage();
    case PageId::Log: return v.LogPage();
    case PageId::System: return v.SystemPage();
    case PageId::Console: return v.ConsolePage();
    }
    return nullptr;
}

// The common path of bar and menu. Example: CmdLan arrives with folder 1, so the bar opens Basic,
// the LAN page is shown and becomes current, the title reads LAN and the page is refreshed.
void CMainFrame::Choose(const PageChoice &choice, const QString &title, bool fromBar)
{
    // A click already comes from the right folder, so only the menu moves the bar; -1 marks the
    // console's row, which has no folder.
    if (!fromBar && choice.folder >= 0)
        m_bar->SelectFolder(choice.folder);
    CPluginPage *page = PageOf(choice);
    if (!page)
        return;
    m_view->ShowPage(page);
    m_current = page;
    m_view->Title()->SetTitle(title);
    if (choice.refresh)
        page->Refresh();
}

void CMainFrame::ChooseItem(const QString &text)
{
    for (const PageChoice &choice : kChoices) {
        if (text == QLatin1String(choice.item)) {
            Choose(choice, text, true);
            return;
        }
    }
    // An item of no page still names the title.
    m_view->Title()->SetTitle(text);
}

void CMainFrame::ChooseCommand(int command)
{
    for (const PageChoice &choice : kChoices) {
        if (choice.command == command) {
            Choose(choice, QLatin1String(choice.menuTitle ? choice.menuTitle : choice.item), false);
            return;
        }
    }
}

void CMainFrame::OnCommand(int command)
{
    switch (command) {
    case CmdClose:
        close();
        return;
    case CmdAbout: {
        CAboutDlg box(this);
        CPlugInApp::Instance().SetAboutBox(&box);
        ModalSeam::Exec(&box);
        // The dialog lives on the stack, so its address must be withdrawn before this block ends.
        CPlugInApp::Instance().SetAboutBox(nullptr);
        return;
    }
    default:
        ChooseCommand(command);
        return;
    }
}

void CMainFrame::ShowPage(int kind)
{
    switch (kind) {
    case WirelessA:
    case WirelessG:
        // The index is the distance from the first kind of the pair: WirelessA (1) gives 0,
        // WirelessG (2) gives 1, so the two must stay consecutive. It is set before ChooseCommand
        // so that the refresh finds the band chosen.
        m_view->WirelessPage()->BandSelector()->setCurrentIndex(kind - WirelessA);
        ChooseCommand(CmdWireless);
        return;
    case Lan:
        ChooseCommand(CmdLan);
        return;
    case PerformanceA:
    case PerformanceG:
        // PerformanceA (4) gives 0 and PerformanceG (5) gives 1.
        m_view->PerformancePage()->BandSelector()->setCurrentIndex(kind - PerformanceA);
        ChooseCommand(CmdPerformance);
        return;
    default:
        return;
    }
}

// Call it once, after Create and with the bar still in its first order: the item goes by position,
// and a second call would pass the same position again. The page itself stays in the view.
void CMainFrame::RemoveDhcpServerItem()
{
    m_bar->RemoveItem(kDhcpFolder, kDhcpPosition);
    // take() drops the entry before the deletion, so Action gives null afterwards and no dead
    // pointer; deleting a QAction also removes it from its menu.
    if (QAction *action = m_actions.take(CmdDhcpServer))
        delete action;
}

bool CMainFrame::IsAnyPageBusy() const
{
    const CMainView &v = *m_view;
    // The DHCP Server and Rogue AP pages and the console are not asked.
    const QList<CPluginPage *> pages = {
        v.InfoPage(), v.WirelessPage(), v.LanPage(), v.PerformancePage(), v.FilterPage(),
        v.GroupingPage(), v.MultiSsidPage(), v.AdminPage(), v.FirmwarePage(), v.ConfigFilePage(),
        v.SntpPage(), v.DeviceInfoPage(), v.IndicationPage(), v.StatsPage(), v.ClientInfoPage(),
        v.WdsInfoPage(), v.LogPage(), v.SystemPage()};
    return std::any_of(pages.cbegin(), pages.cend(), [](const CPluginPage *page) { return page && page->IsBusy(); });
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    if (IsAnyPageBusy()) {
        ModalSeam::Message(this, ModalSeam::Icon::Information, QLatin1String(kBusyMessage));
        event->ignore();
        return;
    }
    // Done while this window still stands, so the host can take activation when it goes.
    RestoreHost();
    event->accept();
}

// Answers 0 to every message. statusBar() makes the bar on first use, so a line that comes before
// Create finds one; the text is shown without a timeout.
qintptr CMainFrame::OnMessage(const WindowMessage &message)
{
    if (message.message == WM_COPYDATA)
        statusBar()->showMessage(message.copyData.Text());
    return 0;
}
