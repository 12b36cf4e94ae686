// The TRV-4610 plug-in's description: its texts, capabilities and tables for
// the shell's exports, and the page table of its window.

#include "plugins/trv4610/trv4610_model.h"

#include "plugins/shell/log_page.h"
#include "plugins/shell/model_description.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "plugins/shell/plugin_frame.h"
#include "plugins/trv4610/device_config_file.h"
#include "plugins/shell/config_file_page.h"
#include "plugins/shell/console_page.h"
#include "plugins/trv4610/pages/device_info_page.h"
#include "plugins/trv4610/pages/dhcp_server_page.h"
#include "plugins/shell/firmware_page.h"
#include "plugins/trv4610/pages/grouping_page.h"
#include "plugins/trv4610/pages/info_page.h"
#include "plugins/trv4610/pages/lan_page.h"
#include "plugins/trv4610/mib_tables.h"
#include "plugins/trv4610/option_lists.h"
#include "plugins/trv4610/pages/multi_ssid_page.h"
#include "plugins/trv4610/pages/performance_page.h"
#include "plugins/trv4610/pages/rogue_ap_page.h"
#include "plugins/trv4610/pages/admin_page.h"
#include "plugins/trv4610/pages/settings_pages.h"
#include "plugins/trv4610/pages/sntp_page.h"
#include "plugins/trv4610/pages/stats_page.h"
#include "plugins/trv4610/pages/status_pages.h"
#include "plugins/shell/system_page.h"
#include "plugins/shell/wlan_partition_page.h"
#include "plugins/trv4610/pages/wireless_page.h"

#include <QCheckBox>
#include <QHash>
#include <QPointer>

namespace Trv4610 {

namespace {

template <class Page>
CPluginPage *Make(CPluginFrame &, QWidget *parent)
{
    return new Page(parent);
}

template <class Page>
CPluginPage *MakeFilePage(CPluginFrame &, QWidget *parent)
{
    return new Page(FilePages(), parent);
}

// A refused field of the Wireless page shows with its band.
void PrepareRefusal(CPluginFrame &frame, CPluginPage *page, const PageCheck &check)
{
    auto *wireless = qobject_cast<CWirelessPage *>(page);
    if (wireless && frame.Page(WirelessPage) == page)
        wireless->BandSelector()->setCurrentIndex(wireless->BandOf(check.field));
}

} // namespace

PluginModelDescription Describe()
{
    PluginModelDescription d;
    d.identity = &ThisModelIdentity();

    d.systemCommand = TrvMib::kSystemCommand;
    d.systemInfo = TrvMib::kSystemInfo;
    d.queueVariables = {TrvMib::kQueueFtpTransfer, TrvMib::kQueueUpgradeCommand, TrvMib::kQueueSetIp};
    d.info.clientRefresh = TrvMib::kClientRefresh;
    d.info.clientTable = TrvMib::kClientTable;
    d.info.trafficCounters = TrvMib::kTrafficCounters;
    d.info.errorCounters = TrvMib::kErrorCounters;
    d.info.basicConfig = TrvMib::kBasicConfig;
    d.info.basicAuthentication = &TrvLists::Info::Dot11Authentication;
    d.info.basicApMode = &TrvLists::Info::ApModeNumber;
    d.info.rogueStart = TrvMib::kRogueStart;
    d.info.rogueSurvey = TrvMib::kRogueSurvey;
    d.info.kickOff = TrvMib::kKickOff;
    d.getConfigFile = GetDeviceConfigFile;
    d.setConfigFile = SetDeviceConfigFile;

    d.folders = {
        {"Home", 0, "&Home"},   {"Basic", 0, "&Basic"},   {"Advanced", 2, "&Advanced"},
        {"Tools", 3, "&Tools"}, {"Status", 4, "&Status"}, {"System", 5, "&System"},
    };
    enum Folder { Home, Basic, Advanced, Tools, Status, System };
    // id, command, folder, bar item (title), menu item, refresh on show, factory, then the exceptions.
    d.pages = {
        {InfoPage, CmdInformation, Home, "Information", "&Information", true, Make<CInfoPage>},
        {WirelessPage, CmdWireless, Basic, "Wireless", "&Wireless", true, Make<CWirelessPage>},
        {LanPage, CmdLan, Basic, "LAN", "&LAN", true, Make<CLanPage>},
        {PerformancePage, CmdPerformance, Advanced, "Performance", "&Performance", true, Make<CPerformancePage>},
        {FilterPage, CmdFilter, Advanced, "Filter", "&Filter", true, Make<CFilterPage>},
        {GroupingPage, CmdGrouping, Advanced, "Grouping", "&Grouping", true, Make<CGroupingPage>,
         nullptr, true, /*menuEnabled*/ false},
        {DhcpServerPage, CmdDhcpServer, Advanced, "DHCP Server", "DHCP Server", true, Make<CDhcpServerPage>,
         nullptr, /*closeGuard*/ false},
        {MultiSsidPage, CmdMultiSsid, Advanced, "Multi-SSID", "&Multi-SSID", true, Make<CMultiSsidPage>},
        {RogueApPage, CmdRogueAp, Advanced, "Rogue AP", "&Rogue AP", true, Make<CRogueApPage>,
         nullptr, /*closeGuard*/ false},
        {AdminPage, CmdAdmin, Tools, "Admin", "&Admin", true, Make<CAdminPage>},
        {FirmwarePage, CmdFirmware, Tools, "Firmware and SSL", "&Firmware and SSL", true, MakeFilePage<CFirmwarePage>},
        {ConfigFilePage, CmdConfigFile, Tools, "Configuration File", "&Configuration File", false,
         MakeFilePage<CConfigFilePage>},
        {SntpPage, CmdSntp, Tools, "SNTP", "&SNTP", true, Make<CSntpPage>},
        {DeviceInfoPage, CmdDeviceInfo, Status, "Device Information", "Device Information", true,
         Make<CDeviceInfoPage>, "Device Informatoin"},
        {IndicationPage, CmdIndication, Status, "Indication", "&Indication", true, Make<CIndicationPage>},
        // The Status menu lists Stats after WDS Information.
        {StatsPage, CmdStats, Status, "Stats", "&Stats", true, Make<CStatsPage>, nullptr, true, true, 1},
        {ClientInfoPage, CmdClientInfo, Status, "Client Information", "&Client Information", true,
         Make<CClientInfoPage>},
        {WdsInfoPage, CmdWdsInfo, Status, "WDS Information", "&WDS Information", true, Make<CWdsInfoPage>},
        {LogPage, CmdLog, Status, "Log", "&Log", true, MakeFilePage<CLogPage>, nullptr, true, true, 1},
        {SystemPage, CmdSystem, System, "System", "&System", false, MakeFilePage<CSystemPage>},
        // No bar item carries this text; the bar knows it all the same. Its
        // Apply asks the window for the multi-device apply.
        {ConsolePage, 0, -1, "Misc.", nullptr, false, Make<CConsolePage>, nullptr, /*closeGuard*/ false},
    };
    // The bar's pictures.
    const QHash<int, PageIcon> icons = {
        {InfoPage, PageIcon::Information},   {WirelessPage, PageIcon::Wireless},
        {LanPage, PageIcon::Lan},             {PerformancePage, PageIcon::Performance},
        {FilterPage, PageIcon::Filter},       {GroupingPage, PageIcon::Grouping},
        {DhcpServerPage, PageIcon::Dhcp},     {MultiSsidPage, PageIcon::MultiSsid},
        {RogueApPage, PageIcon::RogueAp},     {AdminPage, PageIcon::Admin},
        {FirmwarePage, PageIcon::Firmware},   {ConfigFilePage, PageIcon::ConfigFile},
        {SntpPage, PageIcon::Time},           {DeviceInfoPage, PageIcon::DeviceInfo},
        {IndicationPage, PageIcon::Indication}, {StatsPage, PageIcon::Stats},
        {ClientInfoPage, PageIcon::Clients},  {WdsInfoPage, PageIcon::Wds},
        {LogPage, PageIcon::Log},             {SystemPage, PageIcon::System},
        {ConsolePage, PageIcon::Console},
    };
    for (PluginPageRow &row : d.pages)
        row.icon = icons.value(row.id, PageIcon::Information);
    d.closeCommand = CmdClose;
    d.aboutCommand = CmdAbout;
    d.barBackground = QColor(58, 110, 165);
    d.pagesMade = [](CPluginFrame &frame) {
        frame.PageAs<CWirelessPage>(WirelessPage)->SetMultiSsidPage(frame.PageAs<CMultiSsidPage>(MultiSsidPage));
        frame.PageAs<CWirelessPage>(WirelessPage)->SetInfoPage(frame.PageAs<CInfoPage>(InfoPage));
        // The radio pages read the Wireless page's AP modes and tell each
        // other the radio state.
        auto *performance = frame.PageAs<CPerformancePage>(PerformancePage);
        auto *rogueAp = frame.PageAs<CRogueApPage>(RogueApPage);
        performance->SetWirelessPage(frame.PageAs<CWirelessPage>(WirelessPage));
        frame.PageAs<CWirelessPage>(WirelessPage)->SetPerformancePage(performance);
        performance->SetRogueApPage(rogueAp);
        rogueAp->SetPerformancePage(performance);
        auto *multiSsid = frame.PageAs<CMultiSsidPage>(MultiSsidPage);
        performance->SetMultiSsidPage(multiSsid);
        multiSsid->SetWirelessPage(frame.PageAs<CWirelessPage>(WirelessPage));
        multiSsid->SetInfoPage(frame.PageAs<CInfoPage>(InfoPage));
        multiSsid->SetPerformancePage(performance);
        frame.PageAs<CIndicationPage>(IndicationPage)->SetWirelessPage(frame.PageAs<CWirelessPage>(WirelessPage));
        // With both radios in its band list, the WLAN partition offers the
        // connection between them while both are access points.
        QPointer<CWirelessPage> apModes(frame.PageAs<CWirelessPage>(WirelessPage));
        frame.PageAs<CFilterPage>(FilterPage)->PartitionPage()->SetBothApSource([apModes] {
            return apModes && apModes->LoadApMode() && apModes->ApModeSelector(0)->currentIndex() == 0 &&
                   apModes->ApModeSelector(1)->currentIndex() == 0;
        });
        // The management VLAN needs the Multi-SSID page's VLAN state.
        QPointer<CMultiSsidPage> vlanSource(multiSsid);
        frame.PageAs<CAdminPage>(AdminPage)->SetVlanStateSource(
            [vlanSource] { return vlanSource && vlanSource->VlanBox()->isChecked(); });
        // The dynamic pool must not cover the address the LAN page shows.
        QPointer<CLanPage> lan(frame.PageAs<CLanPage>(LanPage));
        frame.PageAs<CDhcpServerPage>(DhcpServerPage)->SetSystemAddressSource([lan] {
            return lan ? lan->Address() : QString();
        });
        // Every page asks the device for its description before anything else.
        if (ThisModelIdentity().pagesTestConnection)
            CPluginPage::SetModelConnectionTest(CInfoPage::ProbeDevice);
    };
    // The window's first refresh starts with the same test; a revision
    // whose pages run none reads its first pages at once.
    if (ThisModelIdentity().pagesTestConnection)
        d.connectionTest = [](CPluginFrame &frame) { return frame.PageAs<CInfoPage>(InfoPage)->TestConnection(); };
    d.firstPages = {InfoPage, LanPage};
    d.prepareRefusal = PrepareRefusal;
    return d;
}

} // namespace Trv4610
