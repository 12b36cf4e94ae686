// The TRV-4610 plug-in's description: its texts, capabilities and tables for
// the shell's exports, and the page table of its window.

#include "plugins/trv4610/trv4610_model.h"

#include "plugins/shell/model_description.h"
#include "common/controls/notify_combo_box.h"
#include "plugins/shell/plugin_frame.h"
#include "plugins/trv4610/console_page.h"
#include "plugins/trv4610/device_config_file.h"
#include "plugins/trv4610/dhcp_server_page.h"
#include "plugins/trv4610/info_page.h"
#include "plugins/trv4610/lan_page.h"
#include "plugins/trv4610/mib_tables.h"
#include "plugins/trv4610/option_lists.h"
#include "plugins/trv4610/multi_ssid_page.h"
#include "plugins/trv4610/performance_page.h"
#include "plugins/trv4610/settings_pages.h"
#include "plugins/trv4610/wireless_page.h"

#include <QHash>

namespace Trv4610 {

namespace {

constexpr char kModelName[] = "TRV-9150";

template <class Page>
CPluginPage *Make(CPluginFrame &, QWidget *parent)
{
    return new Page(parent);
}

// A refused field of the Wireless page shows with its band.
void PrepareRefusal(CPluginFrame &frame, CPluginPage *page, const PageCheck &check)
{
    auto *wireless = qobject_cast<CWirelessPage *>(page);
    if (wireless && frame.Page(WirelessPage) == page)
        wireless->BandSelector()->setCurrentIndex(wireless->BandOf(check.field));
}

PluginModelDescription Describe()
{
    PluginModelDescription d;
    d.modelName = kModelName;
    d.moduleText = "Airwarden Module v3.20r10 (2008-07-21)";
    d.bands = "11a,11b/g";
    d.sysObjectId = TrvMib::kPrefix;
    d.capability1 = 3;
    d.capability2 = 21;
    // Bit 0 clear: the host polls the devices with its own SNMP session.
    d.capabilityFlags = 2;
    d.versionText = "3.20";
    d.releaseText = "r11";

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
    // Both BSS kinds, every band, every security, refresh.
    d.info.rogueStartValues = {QStringLiteral("3"), QStringLiteral("13"), QStringLiteral("255"), QStringLiteral("1")};
    d.info.rogueSurvey = TrvMib::kRogueSurvey;
    d.info.kickOff = TrvMib::kKickOff;
    d.info.radios = IsDualBand() ? 2 : 1;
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
        {FirmwarePage, CmdFirmware, Tools, "Firmware and SSL", "&Firmware and SSL", true, Make<CFirmwarePage>},
        {ConfigFilePage, CmdConfigFile, Tools, "Configuration File", "&Configuration File", false,
         Make<CConfigFilePage>},
        {SntpPage, CmdSntp, Tools, "SNTP", "&SNTP", true, Make<CSntpPage>},
        {DeviceInfoPage, CmdDeviceInfo, Status, "Device Information", "Device Information", true,
         Make<CDeviceInfoPage>, "Device Informatoin"},
        {IndicationPage, CmdIndication, Status, "Indication", "&Indication", true, Make<CIndicationPage>},
        // The Status menu lists Stats after WDS Information.
        {StatsPage, CmdStats, Status, "Stats", "&Stats", true, Make<CStatsPage>, nullptr, true, true, 1},
        {ClientInfoPage, CmdClientInfo, Status, "Client Information", "&Client Information", true,
         Make<CClientInfoPage>},
        {WdsInfoPage, CmdWdsInfo, Status, "WDS Information", "&WDS Information", true, Make<CWdsInfoPage>},
        {LogPage, CmdLog, Status, "Log", "&Log", true, Make<CLogPage>, nullptr, true, true, 1},
        {SystemPage, CmdSystem, System, "System", "&System", false, Make<CSystemPage>},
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
    };
    d.connectionTest = [](CPluginFrame &frame) { return frame.PageAs<CInfoPage>(InfoPage)->TestConnection(); };
    d.firstPages = {InfoPage, LanPage};
    d.prepareRefusal = PrepareRefusal;
    return d;
}

} // namespace

const char *ModelName()
{
    return kModelName;
}

bool IsDualBand()
{
    return QString::fromLatin1(kModelName).mid(4, 4) == QLatin1String("9150");
}

} // namespace Trv4610

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = Trv4610::Describe();
    return model;
}
