#include "plugins/trx5720/window/trx5720_window.h"

#include "plugins/shell/config_file_page.h"
#include "plugins/shell/firmware_page.h"
#include "plugins/shell/log_page.h"
#include "plugins/shell/model_description.h"
#include "plugins/shell/system_page.h"
#include "plugins/shell/plugin_app.h"
#include "plugins/shell/plugin_frame.h"
#include "plugins/shell/plugin_module.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/trx5720/controls/image_button.h"
#include "plugins/trx5720/pages/admin/admin_page.h"
#include "plugins/trx5720/pages/admin/console_page.h"
#include "plugins/trx5720/pages/admin/dhcp_page.h"
#include "plugins/trx5720/pages/apply_step.h"
#include "plugins/trx5720/pages/filters/filter_page.h"
#include "plugins/trx5720/pages/filters/schedule_page.h"
#include "plugins/trx5720/pages/filters/intrusion_page.h"
#include "plugins/trx5720/pages/filters/qos_page.h"
#include "plugins/trx5720/pages/maintenance/date_time_page.h"
#include "plugins/trx5720/pages/maintenance/file_pages.h"
#include "plugins/trx5720/pages/page_sources.h"
#include "plugins/trx5720/pages/settings/device_info_page.h"
#include "plugins/trx5720/pages/settings/info_page.h"
#include "plugins/trx5720/pages/settings/lan_page.h"
#include "plugins/trx5720/pages/settings/list_pages.h"
#include "plugins/trx5720/pages/settings/stats_page.h"
#include "plugins/trx5720/pages/vlan/vlan_page.h"
#include "plugins/trx5720/pages/radio/multi_ssid_page.h"
#include "plugins/trx5720/pages/radio/performance_page.h"
#include "plugins/trx5720/pages/wireless/grouping_page.h"
#include "plugins/trx5720/pages/wireless/wireless_page.h"

#include <QDir>
#include <QFileInfo>

#include <type_traits>


namespace Trx5720 {

namespace {

enum Folder { Home, Basic, Advanced, Maintenance, Status, System };

// A page made with what its constructor takes: its title, the file
// pages' servers, or only its parent.
template <class Page> CPluginPage *Make(CPluginFrame &, QWidget *parent, const char *title)
{
    if constexpr (std::is_constructible_v<Page, QString, QWidget *>)
        return new Page(QLatin1String(title), parent);
    else if constexpr (std::is_constructible_v<Page, const DeviceFilePages &, QWidget *>)
        return new Page(FilePages(), parent);
    else
        return new Page(parent);
}

// What a row needs beyond its place in the bar and menu.
struct RowOptions
{
    bool refresh = true;
    bool closeGuard = true;
    int menuRank = 0;
    const char *menuTitle = nullptr;
    // The page's writes end with the device's apply (the apply step).
    bool deviceApply = false;
};

// The pages whose writes end with the device's apply; the firmware,
// configuration-file and system pages run waits of their own.
QList<int> &DeviceApplyPages()
{
    static QList<int> pages;
    return pages;
}

template <class Page>
PluginPageRow Row(PageId id, int command, int folder, const char *item, const char *menuText, PageIcon icon,
                  int makeRank, RowOptions options = {})
{
    PluginPageRow row{id,
                      command,
                      folder,
                      item,
                      menuText,
                      options.refresh,
                      [item](CPluginFrame &frame, QWidget *parent) { return Make<Page>(frame, parent, item); }};
    row.menuTitle = options.menuTitle;
    row.closeGuard = options.closeGuard;
    row.menuRank = options.menuRank;
    row.icon = icon;
    row.makeRank = makeRank;
    if (options.deviceApply && !DeviceApplyPages().contains(id))
        DeviceApplyPages() << id;
    return row;
}

// The bar's order; the pages are made in the order of the last numbers;
// a menu lists its rank-0 items before its rank-1 items.
QList<PluginPageRow> PageTable()
{
    const RowOptions noRefresh{.refresh = false};
    const RowOptions unguarded{.closeGuard = false};
    const RowOptions laterInMenu{.menuRank = 1};
    QList<PluginPageRow> rows{
        Row<CInfoPage>(InfoPage, CmdInformation, Home, "Information", "&Information", PageIcon::Information, 1),
        Row<CWirelessPage>(WirelessPage, CmdWireless, Basic, "Wireless", "&Wireless", PageIcon::Wireless, 0,
            {.deviceApply = true}),
        Row<CLanPage>(LanPage, CmdLan, Basic, "LAN", "&LAN", PageIcon::Lan, 2, {.deviceApply = true}),
        Row<CPerformancePage>(PerformancePage, CmdPerformance, Advanced, "Performance", "&Performance",
            PageIcon::Performance, 3, {.deviceApply = true}),
        Row<CFilterPage>(FilterPage, CmdFilter, Advanced, "Filters", "&Filter", PageIcon::Filter, 4,
            {.menuRank = 1, .deviceApply = true}),
        Row<CDhcpPage>(DhcpServerPage, CmdDhcpServer, Advanced, "DHCP Server", "&DHCP Server", PageIcon::Dhcp, 6),
        Row<CMultiSsidPage>(MultiSsidPage, CmdMultiSsid, Advanced, "Multi-SSID", "&Multi-SSID", PageIcon::MultiSsid, 7,
            laterInMenu),
        Row<CIntrusionPage>(IntrusionPage, CmdIntrusion, Advanced, "Intrusion", "&Intrusion", PageIcon::RogueAp, 8,
            laterInMenu),
        Row<CVlanPage>(VlanPage, CmdVlan, Advanced, "VLAN", "&VLAN", PageIcon::Lan, 9,
            {.menuRank = 1, .deviceApply = true}),
        Row<CQosPage>(QosPage, CmdQos, Advanced, "QoS", "&QoS", PageIcon::Performance, 10,
            {.menuRank = 1, .deviceApply = true}),
        Row<CSchedulePage>(SchedulePage, CmdSchedule, Advanced, "Schedule", "&Schedule", PageIcon::Time, 11,
            {.menuRank = 1, .deviceApply = true}),
        Row<CAdminPage>(AdminPage, CmdAdmin, Maintenance, "Admin", "&Admin", PageIcon::Admin, 12),
        Row<CFirmwarePage>(FirmwarePage, CmdFirmware, Maintenance, "Firmware and SSL", "&Firmware and SSL", PageIcon::Firmware, 13),
        Row<CConfigFilePage>(ConfigFilePage, CmdConfigFile, Maintenance, "Configuration File", "&Configuration File",
            PageIcon::ConfigFile, 15, noRefresh),
        Row<CDateTimePage>(SntpPage, CmdDateTime, Maintenance, "Date and Time", "&Date and Time", PageIcon::Time, 22,
            {.menuTitle = "SNTP", .deviceApply = true}),
        Row<CDeviceInfoPage>(DeviceInfoPage, CmdDeviceInfo, Status, "Device Information", "&Device Information", PageIcon::DeviceInfo,
            17, {.menuTitle = "Device Informatoin"}),
        Row<CTrafficStatsPage>(StatsPage, CmdStats, Status, "Stats", "&Stats", PageIcon::Stats, 18,
            {.closeGuard = false, .menuRank = 1}),
        Row<CClientInfoPage>(ClientInfoPage, CmdClientInfo, Status, "Client Information", "&Client Information", PageIcon::Clients,
            19),
        Row<CWdsInfoPage>(WdsInfoPage, CmdWdsInfo, Status, "WDS Information", "&WDS Information", PageIcon::Wds, 20, unguarded),
        Row<CLogPage>(LogPage, CmdLog, Status, "Log", "&Log", PageIcon::Log, 21, laterInMenu),
        Row<CSystemPage>(SystemPage, CmdSystem, System, "System", "&System", PageIcon::System, 14, noRefresh),
        // Made and guarded, but neither bar nor menu shows them.
        Row<CGroupingPage>(GroupingPage, 0, -1, "Grouping", nullptr, PageIcon::Grouping, 5),
        Row<CConsolePage>(ConsolePage, 0, -1, "Console", nullptr, PageIcon::Console, 16, unguarded),
    };
    // The menu's Filter command opens the page on its wireless MAC list; the
    // bar item leaves the page's choice as it was.
    for (PluginPageRow &row : rows) {
        if (row.id == FilterPage) {
            row.menuChoice = [](CPluginPage *page) {
                if (auto *filters = qobject_cast<CFilterPage *>(page))
                    filters->SetSelection(CFilterPage::WirelessMacAcl);
            };
        }
    }
    return rows;
}

// The wait dialog's animation, shipped in the model's folder beside the
// plug-in.
QString WaitAnimation()
{
    const QDir plugins = QFileInfo(PluginModule::FilePath()).absoluteDir();
    return plugins.filePath(ThisModelIdentity().FolderName() + QStringLiteral("/res/download.gif"));
}

// Joins the pages that read one another's values, once all are made: each
// value through a source callback of the page that holds it.
void JoinPages(CPluginFrame &frame)
{
    auto *step = new CApplyStep(&frame, WaitAnimation());
    step->setObjectName(QStringLiteral("applyStep"));
    for (const int id : std::as_const(DeviceApplyPages())) {
        if (auto *page = frame.PageAs<CTrxPage>(id))
            page->SetApplyStep(step);
    }
    // Performance: the radio kit's page ends its writes in the same step.
    if (auto *performance = frame.PageAs<CPerformancePage>(PerformancePage))
        performance->SetApplyStep(step);
    // Log settings: the shell's page ends its writes in the same step.
    if (auto *log = frame.PageAs<CLogPage>(LogPage))
        log->SettingsPage()->SetWriteHooks(StepWriteHooks(step));
    auto *sources = new CPageSources(&frame);
    if (QPointer<CInfoPage> info = frame.PageAs<CInfoPage>(InfoPage))
        sources->overWds = [info] { return info ? info->OverWdsMarker() : 0; };
    if (QPointer<CLanPage> lan = frame.PageAs<CLanPage>(LanPage))
        sources->lanAddress = [lan] { return lan ? lan->Address() : QString(); };
    // The DHCP server: its pool writes end in the apply step; its pool
    // checks take the LAN page's address, the device's own before that page
    // has read it.
    if (auto *dhcp = frame.PageAs<CDhcpPage>(DhcpServerPage)) {
        dhcp->SetApplyStep(step);
        dhcp->SetSystemAddressSource([lanSource = QPointer<CPageSources>(sources)] {
            const QString lan = lanSource ? lanSource->LanAddress() : QString();
            return lan.isEmpty() ? CPluginSettings::Module().AgentAddress() : lan;
        });
    }
    // The Admin page: its writes end in the apply step; the VID limit asks
    // the VLAN page's status, the device's when that page has not read it.
    if (auto *admin = frame.PageAs<CAdminPage>(AdminPage)) {
        admin->SetApplyStep(step);
        admin->SetVlanStateSource([vlanSource = QPointer<CPageSources>(sources)] {
            return vlanSource && vlanSource->VlanStatus();
        });
    }
    // The VLAN page: its switch for the Admin and band pages, and the read
    // of it that the wireless page's refresh runs.
    if (QPointer<CVlanPage> vlan = frame.PageAs<CVlanPage>(VlanPage)) {
        sources->vlanStatus = [vlan] { return vlan && vlan->VlanStatus(); };
        sources->loadVlanTable = [vlan] {
            if (vlan)
                vlan->LoadVlanTable();
        };
    }
    // The wireless page's AP mode.
    if (QPointer<CWirelessPage> wireless = frame.PageAs<CWirelessPage>(WirelessPage))
        sources->apModeIndex = [wireless] { return wireless ? wireless->ApModeIndex() : 0; };
    // The performance values: the wireless page's refresh ends with them.
    if (QPointer<CPerformancePage> performance = frame.PageAs<CPerformancePage>(PerformancePage))
        sources->refreshPerformance = [performance] {
            if (performance)
                performance->Refresh();
        };
    // The Multi-SSID state and table: the wireless page reads them, its
    // refresh loads them; the page's writes run under the apply step's wait
    // (the device takes them without its apply).
    if (QPointer<CMultiSsidPage> mssid = frame.PageAs<CMultiSsidPage>(MultiSsidPage)) {
        mssid->SetWriteHooks(StepWriteHooks(step));
        sources->mssidState = [mssid] { return mssid ? mssid->MssidState() : 0; };
        sources->loadMultiSsidForWireless = [mssid] {
            if (mssid)
                mssid->LoadForWireless();
        };
    }
    QPointer<CClientInfoPage> clients = frame.PageAs<CClientInfoPage>(ClientInfoPage);
    if (clients)
        sources->clients = [clients] { return clients ? clients->Stations() : QStringList(); };
    // The status pages read the radio's summary through the device page.
    QPointer<CDeviceInfoPage> device = frame.PageAs<CDeviceInfoPage>(DeviceInfoPage);
    if (!device)
        return;
    if (clients) {
        clients->SetBandSource([device](std::function<void(const QString &)> done) {
            if (device)
                device->LoadWirelessSummary(std::move(done));
            else
                done(QString());
        });
    }
    if (auto *wds = frame.PageAs<CWdsInfoPage>(WdsInfoPage)) {
        wds->SetSummarySource([device](CDeviceInfoPage::SummaryDone done) {
            if (device)
                device->GetWirelessSummary(std::move(done));
            else
                done(QString(), QString(), QString());
        });
    }
}

} // namespace

void DescribeWindow(PluginModelDescription &d)
{
    d.folders = {{"Home", Home, "&Home"},
                 {"Basic", Basic, "&Basic"},
                 {"Advanced", Advanced, "&Advanced"},
                 {"Maintenance", Maintenance, "&Maintenance"},
                 {"Status", Status, "&Status"},
                 {"System", System, "&System"}};
    d.pages = PageTable();
    d.barBackground = QColor(0x3A, 0x6E, 0xA5);
    // Every page's push buttons, the shell's pages' too, are the model's.
    d.makeButton = [](const QString &text, QWidget *parent) -> QPushButton * { return new CImageButton(text, parent); };
    // The window's size: its dialog template's 512 x 339 units.
    d.frameDialogUnits = QSize(512, 339);
    d.wheelLinePixels = 60;
    d.firstPages = {InfoPage, LanPage};
    d.pagesMade = JoinPages;
}

CPluginFrame *Window()
{
    return CPlugInApp::Instance().MainWindow();
}

CPageTitle *Banner()
{
    CPluginFrame *frame = Window();
    return frame ? frame->Title() : nullptr;
}

void RemoveDhcpServerItem()
{
    if (CPluginFrame *frame = Window())
        frame->RemovePageItem(CmdDhcpServer);
}

void SendStatusText(const QString &text, int length)
{
    if (CPluginFrame *frame = Window())
        frame->ShowStatusText(text, length);
}

} // namespace Trx5720
