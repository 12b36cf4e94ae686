/*
 * Makes the settings pages, stacks them under a title strip and runs the multi-device apply.
 * OnInitialUpdate fills the stack, and the order of that filling is the order in which Pages lists
 * them, CheckPages asks them and their keys are collected. An apply goes from the checks to the
 * key list, then to the host, and ends with the frame's deletion.
 */
#include "plugins/trv4610/main_view.h"

#include "common/controls/modal_seam.h"
#include "plugins/shell/host_window.h"
#include "plugins/shell/page_title.h"
#include "plugins/shell/plugin_module.h"
#include "plugins/trv4610/console_page.h"
#include "plugins/trv4610/dhcp_server_page.h"
#include "plugins/trv4610/info_page.h"
#include "plugins/trv4610/lan_page.h"
#include "plugins/trv4610/main_frame.h"
#include "plugins/trv4610/model_text.h"
#include "plugins/trv4610/multi_ssid_page.h"
#include "plugins/trv4610/performance_page.h"
#include "plugins/trv4610/settings_pages.h"
#include "plugins/trv4610/wireless_page.h"

#include <QApplication>
#include <QStackedWidget>
#include <QVBoxLayout>

CMainView::CMainView(CMainFrame *frame, QWidget *parent)
    : QWidget(parent), m_frame(frame), m_title(new CPageTitle(this)), m_pages(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(m_pages, 1);
}

CMainView::~CMainView() = default;

CPluginPage *CMainView::AddPage(CPluginPage *page)
{
    m_pages->addWidget(page);
    return page;
}

void CMainView::OnInitialUpdate()
{
    PluginModule::LoadMessageFiles(QLatin1String(Trv4610::kPluginModelName));
    m_configKeys.clear();
    // The order in which the pages are made.
    m_wireless = new CWirelessPage(this);
    m_wireless->SetView(this);
    AddPage(m_wireless);
    AddPage(m_info = new CInfoPage(this));
    AddPage(m_lan = new CLanPage(this));
    AddPage(m_performance = new CPerformancePage(this));
    AddPage(m_filter = new CFilterPage(this));
    AddPage(m_grouping = new CGroupingPage(this));
    AddPage(m_dhcpServer = new CDhcpServerPage(this));
    AddPage(m_multiSsid = new CMultiSsidPage(this));
    // Has to wait until here: the wireless page is made first, the Multi-SSID page later.
    m_wireless->SetMultiSsidPage(m_multiSsid);
    AddPage(m_rogueAp = new CRogueApPage(this));
    AddPage(m_admin = new CAdminPage(this));
    AddPage(m_firmware = new CFirmwarePage(this));
    AddPage(m_system = new CSystemPage(this));
    AddPage(m_configFile = new CConfigFilePage(this));
    AddPage(m_console = new CConsolePage(this));
    connect(m_console, &CSettingsPage::ApplyRequested, this, &CMainView::ApplyToSelectedDevices);
    AddPage(m_deviceInfo = new CDeviceInfoPage(this));
    AddPage(m_indication = new CIndicationPage(this));
    AddPage(m_stats = new CStatsPage(this));
    AddPage(m_clientInfo = new CClientInfoPage(this));
    AddPage(m_wdsInfo = new CWdsInfoPage(this));
    AddPage(m_log = new CLogPage(this));
    AddPage(m_sntp = new CSntpPage(this));
    ShowPage(m_info);
    m_title->SetTitle(QStringLiteral("Information"));
    // PlugInit showed the wait cursor while the window was made.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void CMainView::RefreshFirstPage()
{
    // A failed test leaves both pages unread and the window open.
    if (!m_info->TestConnection())
        return;
    m_info->Refresh();
    m_lan->Refresh();
}

void CMainView::ShowPage(CPluginPage *page)
{
    if (page)
        m_pages->setCurrentWidget(page);
}

CPluginPage *CMainView::VisiblePage() const
{
    return qobject_cast<CPluginPage *>(m_pages->currentWidget());
}

QList<CPluginPage *> CMainView::Pages() const
{
    QList<CPluginPage *> pages;
    // AddPage puts in plug-in pages only, so the cast does not give null and callers use the
    // entries unchecked.
    for (int i = 0; i < m_pages->count(); ++i)
        pages << qobject_cast<CPluginPage *>(m_pages->widget(i));
    return pages;
}

void CMainView::BuildConfigKeys()
{
    // Cleared first, so a repeated apply does not list the keys twice.
    m_configKeys.clear();
    for (const CPluginPage *page : Pages())
        m_configKeys << page->ConfigKeys();
}

bool CMainView::CheckPages()
{
    for (CPluginPage *page : Pages()) {
        const PageCheck check = page->Check();
        if (check.Passed())
            continue;
        // Only the wireless and LAN pages are brought forward. BandOf's result is added to
        // WirelessA (1), so 0 opens the first band and 1 gives WirelessG (2).
        if (check.bringToFront && page == m_wireless)
            m_frame->ShowPage(CMainFrame::WirelessA + m_wireless->BandOf(check.field));
        else if (check.bringToFront && page == m_lan)
            m_frame->ShowPage(CMainFrame::Lan);
        // Comes after the page change, so the refusal is told with its page already in front.
        page->Refuse(check);
        return false;
    }
    return true;
}

bool CMainView::ApplyToSelectedDevices()
{
    if (!CheckPages())
        return false;
    // Filled before SendApply, so ConfigKeyList is current when the host hears of the apply.
    BuildConfigKeys();
    m_frame->hide();
    if (!HostWindow::Frame()) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, QStringLiteral("Airwarden didn't running"));
        return false;
    }
    // The host takes input again before it hears of the apply: the window
    // that disabled it is going.
    m_frame->RestoreHost();
    HostWindow::SendApply();
    // The apply is started by a signal of the console page, itself inside the frame, so an
    // immediate delete would destroy objects whose code is still running. hide() is no close, so
    // WA_DeleteOnClose does not act and the deletion must be asked for.
    m_frame->deleteLater();
    return true;
}
