/*
 * Turns an identity record and the MIB tables into the description that the plug-in's window works
 * from. Describe() fills in the table entries and the model's switches, then AddPages() adds
 * folders, page rows and callbacks. No page is made here: a row carries only a factory, and
 * pagesMade links the pages once they exist. Pages made through MakeFilePage share the one record
 * that FilePages() builds. Row choices follow the record passed in, while FilePages() and
 * pagesMade read ThisModelIdentity(), so both must be the same record.
 */
#include "plugins/trv6830/trv6830_model.h"

#include "plugins/shell/config_file_page.h"
#include "plugins/shell/console_page.h"
#include "plugins/shell/firmware_page.h"
#include "plugins/shell/log_page.h"
#include "plugins/shell/model_description.h"
#include "plugins/shell/system_page.h"
#include "plugins/shell/wlan_partition_page.h"
#include "common/controls/notify_combo_box.h"
#include "plugins/trv6830/device_config_file.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/pages/admin_page.h"
#include "plugins/trv6830/pages/device_info_page.h"
#include "plugins/trv6830/pages/dhcp_server_page.h"
#include "plugins/trv6830/pages/filter_page.h"
#include "plugins/trv6830/pages/info_page.h"
#include "plugins/trv6830/pages/lan_page.h"
#include "plugins/trv6830/wireless/performance_page.h"
#include "plugins/trv6830/wireless/wireless_page.h"
#include "plugins/trv6830/pages/sntp_page.h"
#include "plugins/trv6830/pages/station_pages.h"
#include "plugins/trv6830/pages/stats_page.h"
#include "plugins/trv6830/pages/traffic_stats_page.h"
#include "plugins/trv6830/wireless/multi_ssid_page.h"
#include "plugins/trv6830/wireless/grouping_page.h"
#include "plugins/trv6830/wireless/rogue_ap_page.h"
#include "plugins/shell/plugin_frame.h"

#include "common/controls/notify_ip_address_ctrl.h"

#include <QHash>
#include <QPointer>

#include <algorithm>

namespace Trv6830 {

namespace {

// Factory for pages that need only a parent. The frame goes unused, but keeping it in the
// signature lets every row store the same kind of function pointer.
template <class Page>
CPluginPage *Make(CPluginFrame &, QWidget *parent)
{
    return new Page(parent);
}

// Same signature as Make, for pages whose constructor also takes the shared file settings.
// FilePages() is called when the page is made, not when the row is written.
template <class Page>
CPluginPage *MakeFilePage(CPluginFrame &, QWidget *parent)
{
    return new Page(FilePages(), parent);
}

// Builds the full table first and then adjusts it for the model, so the steps depend on their
// order: rows are removed or inserted before the loop that gives each one its icon and prompt.
// Stats keeps one id and command on every model; only its factory changes with trafficStatsHost.
// As an example of the ranks, Filter stands before DHCP Server on the bar, but its kLater moves it
// below DHCP Server in the Advanced menu.
void AddPages(PluginModelDescription &d, const ModelIdentity &identity)
{
    d.folders = {
        {"Home", 0, "&Home"},   {"Basic", 1, "&Basic"},   {"Advanced", 2, "&Advanced"},
        {"Tools", 3, "&Tools"}, {"Status", 4, "&Status"}, {"System", 5, "&System"},
    };
    // These values must match the numbers given to the folders above, since the page rows name
    // their folder by them: Tools is 3 in both places.
    enum Folder { Home, Basic, Advanced, Tools, Status, System };
    // The menus list some items in another order than the bar: a rank
    // moves an item down its menu.
    constexpr int kLater = 1;
    // id, command, folder, bar item (title), menu item, refresh on show, factory, then the exceptions.
    d.pages = {
        {InfoPage, CmdInformation, Home, "Information", "&Information", true, Make<CInfoPage>},
        {WirelessPage, CmdWireless, Basic, "Wireless", "&Wireless", true, Make<CWirelessPage>},
        {LanPage, CmdLan, Basic, "LAN", "&LAN", true, Make<CLanPage>},
        {PerformancePage, CmdPerformance, Advanced, "Performance", "&Performance", true, Make<CPerformancePage>},
        {FilterPage, CmdFilter, Advanced, "Filter", "&Filter", true, Make<CFilterPage>, nullptr, true, true, kLater},
        {GroupingPage, CmdGrouping, Advanced, "Grouping", "&Grouping", true, Make<CGroupingPage>, nullptr, true,
         /*menuEnabled*/ false, kLater},
        {DhcpServerPage, CmdDhcpServer, Advanced, "DHCP Server", "&DHCP Server", true, Make<CDhcpServerPage>},
        {MultiSsidPage, CmdMultiSsid, Advanced, "Multi-SSID", "&Multi-SSID", true, Make<CMultiSsidPage>, nullptr, true,
         true, kLater},
        {RogueApPage, CmdRogueAp, Advanced, "Rogue AP", "&Rogue AP", true, Make<CRogueApPage>, nullptr, true, true,
         kLater},
        {AdminPage, CmdAdmin, Tools, "Admin", "&Admin", true, Make<CAdminPage>},
        {FirmwarePage, CmdFirmware, Tools, "Firmware and SSL", "&Firmware and SSL", true, MakeFilePage<CFirmwarePage>},
        {ConfigFilePage, CmdConfigFile, Tools, "Configuration File", "&Configuration File", false, MakeFilePage<CConfigFilePage>},
        {SntpPage, CmdSntp, Tools, "SNTP", "&SNTP", true, Make<CSntpPage>},
        {DeviceInfoPage, CmdDeviceInfo, Status, "Device Information", "&Device Information", true,
         Make<CDeviceInfoPage>, "Device Informatoin"},
        {StatsPage, CmdStats, Status, "Stats", "&Stats", true,
         identity.trafficStatsHost ? Make<CTrafficStatsPage> : Make<CStatsPage>, nullptr, true, true, kLater},
        {ClientInfoPage, CmdClientInfo, Status, "Client Information", "&Client Information", true,
         Make<CClientInfoPage>},
        {WdsInfoPage, CmdWdsInfo, Status, "WDS Information", "&WDS Information", true, Make<CWdsInfoPage>},
        {LogPage, CmdLog, Status, "Log", "&Log", true, MakeFilePage<CLogPage>, nullptr, true, true, kLater},
        {SystemPage, CmdSystem, System, "System", "&System", false, MakeFilePage<CSystemPage>},
    };
    // Dropping the row, not just hiding it, means the page is never made. Code that looks pages up
    // by id must therefore not count on WdsInfoPage.
    if (!identity.wdsInformationPage)
        d.pages.removeIf([](const PluginPageRow &row) { return row.id == WdsInfoPage; });
    // The console page, where the model has it, is made after the
    // Configuration File page and stays hidden: no bar item, no menu item.
    if (identity.hiddenConsolePage) {
        // The ConfigFilePage row has to stay in the table, because its position is used below as
        // the insertion point.
        const auto configFile = std::find_if(d.pages.begin(), d.pages.end(),
                                             [](const PluginPageRow &row) { return row.id == ConfigFilePage; });
        d.pages.insert(configFile + 1, {ConsolePage, 0, -1, "Misc.", nullptr, false, Make<CConsolePage>});
    }
    // Looked up by page id, so entries for a page this model lacks do no harm.
    const QHash<int, PageIcon> icons = {
        {InfoPage, PageIcon::Information},   {WirelessPage, PageIcon::Wireless},
        {LanPage, PageIcon::Lan},             {PerformancePage, PageIcon::Performance},
        {FilterPage, PageIcon::Filter},       {GroupingPage, PageIcon::Grouping},
        {DhcpServerPage, PageIcon::Dhcp},     {MultiSsidPage, PageIcon::MultiSsid},
        {RogueApPage, PageIcon::RogueAp},     {AdminPage, PageIcon::Admin},
        {FirmwarePage, PageIcon::Firmware},   {ConfigFilePage, PageIcon::ConfigFile},
        {SntpPage, PageIcon::Time},           {DeviceInfoPage, PageIcon::DeviceInfo},
        {StatsPage, PageIcon::Stats},         {ClientInfoPage, PageIcon::Clients},
        {WdsInfoPage, PageIcon::Wds},         {LogPage, PageIcon::Log},
        {SystemPage, PageIcon::System},       {ConsolePage, PageIcon::Console},
    };
    // The prompts the status bar shows while a menu item is highlighted;
    // the other items have none.
    const QHash<int, const char *> prompts = {
        {WirelessPage, "Wireless page"},
        {LanPage, "Lan page"},
        {PerformancePage, "Performance page"},
        {DhcpServerPage, "DHCP Server settings"},
        {FilterPage, "Filter page settings"},
        {GroupingPage, "Grouping page settings"},
        {MultiSsidPage, "Multi-SSID page settings"},
        {RogueApPage, "Rogue AP page settings"},
        {AdminPage, "Administrator settings"},
        {DeviceInfoPage, "Device information"},
        {ClientInfoPage, "Client information"},
        {StatsPage, "Stats information"},
        {LogPage, "Log settings"},
    };
    for (PluginPageRow &row : d.pages) {
        // Each row above has its own icon; Information is the fallback for a page added without an
        // entry.
        row.icon = icons.value(row.id, PageIcon::Information);
        // An id with no entry, such as FirmwarePage, yields a null pointer, which stands for no
        // prompt.
        row.menuPrompt = prompts.value(row.id);
    }
    // Runs after the pages are made, because they hold pointers to one another and none could be
    // passed to a constructor. The pages looked up here come from rows that every model keeps; a
    // row made optional later would need its links here made conditional too. The lambda captures
    // nothing, so it doesn't depend on the identity reference still being valid.
    d.pagesMade = [](CPluginFrame &frame) {
        auto *info = frame.PageAs<CInfoPage>(InfoPage);
        auto *performance = frame.PageAs<CPerformancePage>(PerformancePage);
        auto *wireless = frame.PageAs<CWirelessPage>(WirelessPage);
        // Info, Wireless and Performance each receive the other two. The argument order differs
        // from call to call, so check it when adding a page.
        info->SetPages(performance, wireless);
        wireless->SetPages(info, performance);
        performance->SetPages(info, wireless);
        auto *multiSsid = frame.PageAs<CMultiSsidPage>(MultiSsidPage);
        multiSsid->SetPages(wireless, info, performance);
        // Completes the link in the other direction: Multi-SSID already knows Wireless from the
        // call above.
        wireless->SetMultiSsidPage(multiSsid);
        frame.PageAs<CDeviceInfoPage>(DeviceInfoPage)->SetPerformancePage(performance);
        frame.PageAs<CGroupingPage>(GroupingPage)->SetWirelessPage(wireless);
        // The connection between the radios' stations is offered while both
        // are access points, as the Wireless page reads them.
        frame.PageAs<CFilterPage>(FilterPage)->Partition()->SetBothApSource([wireless] {
            // Reloads the modes on each query, so the selectors are current before their indexes
            // are compared. Index 0 is access point, and both radios must be at it: 0 and 1 gives
            // false. The captured plain pointer requires the Wireless page to outlive these
            // queries.
            wireless->LoadApMode();
            return wireless->ApModeSelector(0)->currentIndex() == 0 && wireless->ApModeSelector(1)->currentIndex() == 0;
        });
        // The dynamic pool must not cover the address the LAN page shows.
        QPointer<CLanPage> lan(frame.PageAs<CLanPage>(LanPage));
        frame.PageAs<CDhcpServerPage>(DhcpServerPage)->SetSystemAddressSource([lan] {
            // The QPointer becomes null when the LAN page is destroyed, so a late query gets an
            // empty string instead of reading a deleted page.
            return lan ? lan->Address() : QString();
        });
        // Every page asks the device for its description before anything else.
        if (ThisModelIdentity().pagesTestConnection)
            CPluginPage::SetModelConnectionTest(CInfoPage::ProbeDevice);
    };
    // A model without the test reads its first pages at once.
    if (identity.pagesTestConnection)
        d.connectionTest = [](CPluginFrame &frame) { return frame.PageAs<CInfoPage>(InfoPage)->TestConnection(); };
    // Both rows are present on every model, whatever the identity flags say.
    d.firstPages = {InfoPage, LanPage};
}

} // namespace

// Built on the first call and kept for the life of the program, so callers may hold the reference.
// Values taken from the tables and the identity record, including the animation path, are fixed at
// that moment.
const DeviceFilePages &FilePages()
{
    static const DeviceFilePages pages = [] {
        const Trv6830Mib::Tables &mib = Trv6830Mib::Get();
        DeviceFilePages p;
        p.ftpTransfer = mib.ftpTransfer;
        p.upgradeCommand = mib.upgradeCommand;
        p.systemCommand = mib.systemCommand;
        p.discard = mib.discard;
        p.firmwareVersion = mib.firmwareVersion;
        p.logFetch = mib.logFetch;
        p.logClear = mib.logClear;
        p.logSettings = mib.logSettings;
        p.smtp = mib.smtp;
        p.logLineCount = true;
        // Order matters here: whatever this call sets replaces the values above, and the
        // assignments below replace whatever it sets.
        ThisModelIdentity().FillWaits(p);
        const ModelIdentity &identity = ThisModelIdentity();
        // One flag drives the file naming. With configFileLocalAlways set, remoteDownloadName is
        // false, remoteBareName is true and both filter lists are filled; without it,
        // remoteDownloadName is true and the other three keep their defaults.
        p.remoteDownloadName = !identity.configFileLocalAlways;
        if (identity.configFileLocalAlways) {
            p.remoteBareName = true;
            p.updateFilters = {QStringLiteral("Configuration Files (*.dcf)"), QStringLiteral("All Files (*.*)")};
            // Same patterns and order as the update filters; only the spacing before the bracket
            // differs.
            p.downloadFilters = {QStringLiteral("Configuration Files(*.dcf)"), QStringLiteral("All Files(*.*)")};
        }
        p.connectingText = "Connect to Server,Please Wait...";
        p.rebootingText = "Device is rebooting,Please Wait...";
        p.animation = WaitAnimation();
        return p;
    }();
    return pages;
}

// Called with the record of the model to describe; the result is returned by value, and its
// callbacks hold no reference to locals of this function.
PluginModelDescription Describe(const ModelIdentity &identity)
{
    PluginModelDescription d;
    // Only the address is kept, so the record must outlive the description; a temporary must not
    // be passed.
    d.identity = &identity;

    const Trv6830Mib::Tables &mib = Trv6830Mib::Get();
    d.systemCommand = mib.systemCommand;
    d.systemInfo = mib.systemInfo;
    d.queueVariables.ftpTransfer = mib.ftpTransfer;
    d.queueVariables.upgradeCommand = mib.upgradeCommand;
    // The firmware version entry doubles as the probe, the same entry that FilePages() hands to
    // the file pages.
    d.queueVariables.probe = mib.firmwareVersion;
    // Command 3 follows a template's apply; the model does nothing for it.
    d.restartOnCommand3 = false;
    d.info.clientRefresh = mib.clientRefresh;
    d.info.clientTable = mib.clientTable;
    d.info.trafficCounters = mib.trafficCounters;
    d.info.errorCounters = mib.errorCounters;
    d.info.basicConfig = mib.basicConfig;
    // Stores an address, not a result: nothing is looked up while the description is being built.
    d.info.basicAuthentication = &Trv6830Lists::Query::BasicDot11Authentication;
    d.info.basicApMode = &Trv6830Lists::Query::BasicApMode;
    d.info.rogueStart = mib.rogueStart;
    d.info.rogueSurvey = mib.rogueSurvey;
    d.info.kickOff = mib.kickOff;
    // A survey the device does not start ends without a word to the host.
    d.info.answerFailedSurvey = false;
    // Reading and writing the configuration file are handed over as a pair of callbacks, and
    // neither runs here.
    d.getConfigFile = Trv6830Config::GetDeviceConfigFile;
    d.setConfigFile = Trv6830Config::SetDeviceConfigFile;

    // The window: the bar's folders and their menus, the pages, Close at
    // the end of the first menu and About under Help.
    AddPages(d, identity);
    d.closeCommand = CmdClose;
    d.aboutCommand = CmdAbout;
    d.aboutPrompt = "Display program information, version number and copyright";
    d.barBackground = QColor(58, 110, 165);
    return d;
}

} // namespace Trv6830
