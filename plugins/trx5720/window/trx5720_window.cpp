#include "plugins/trx5720/window/trx5720_window.h"

#include "plugins/shell/model_description.h"
#include "plugins/shell/plugin_app.h"
#include "plugins/shell/plugin_frame.h"
#include "plugins/trx5720/window/bare_pages.h"


namespace Trx5720 {

namespace {

enum Folder { Home, Basic, Advanced, Maintenance, Status, System };

template <class Page> CPluginPage *Make(CPluginFrame &, QWidget *parent, const char *title)
{
    return new Page(QLatin1String(title), parent);
}

// What a row needs beyond its place in the bar and menu.
struct RowOptions
{
    bool refresh = true;
    bool closeGuard = true;
    int menuRank = 0;
    const char *menuTitle = nullptr;
};

template <class Page = CBarePage>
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
        Row(InfoPage, CmdInformation, Home, "Information", "&Information", PageIcon::Information, 1),
        Row(WirelessPage, CmdWireless, Basic, "Wireless", "&Wireless", PageIcon::Wireless, 0),
        Row(LanPage, CmdLan, Basic, "LAN", "&LAN", PageIcon::Lan, 2),
        Row(PerformancePage, CmdPerformance, Advanced, "Performance", "&Performance", PageIcon::Performance, 3),
        Row<CFilterPage>(FilterPage, CmdFilter, Advanced, "Filters", "&Filter", PageIcon::Filter, 4, laterInMenu),
        Row(DhcpServerPage, CmdDhcpServer, Advanced, "DHCP Server", "&DHCP Server", PageIcon::Dhcp, 6),
        Row(MultiSsidPage, CmdMultiSsid, Advanced, "Multi-SSID", "&Multi-SSID", PageIcon::MultiSsid, 7, laterInMenu),
        Row(IntrusionPage, CmdIntrusion, Advanced, "Intrusion", "&Intrusion", PageIcon::RogueAp, 8, laterInMenu),
        Row(VlanPage, CmdVlan, Advanced, "VLAN", "&VLAN", PageIcon::Lan, 9, laterInMenu),
        Row(QosPage, CmdQos, Advanced, "QoS", "&QoS", PageIcon::Performance, 10, laterInMenu),
        Row(SchedulePage, CmdSchedule, Advanced, "Schedule", "&Schedule", PageIcon::Time, 11, laterInMenu),
        Row(AdminPage, CmdAdmin, Maintenance, "Admin", "&Admin", PageIcon::Admin, 12),
        Row(FirmwarePage, CmdFirmware, Maintenance, "Firmware and SSL", "&Firmware and SSL", PageIcon::Firmware, 13),
        Row(ConfigFilePage, CmdConfigFile, Maintenance, "Configuration File", "&Configuration File",
            PageIcon::ConfigFile, 15, noRefresh),
        Row(SntpPage, CmdDateTime, Maintenance, "Date and Time", "&Date and Time", PageIcon::Time, 22,
            {.menuTitle = "SNTP"}),
        Row(DeviceInfoPage, CmdDeviceInfo, Status, "Device Information", "&Device Information", PageIcon::DeviceInfo,
            17, {.menuTitle = "Device Informatoin"}),
        Row(StatsPage, CmdStats, Status, "Stats", "&Stats", PageIcon::Stats, 18,
            {.closeGuard = false, .menuRank = 1}),
        Row(ClientInfoPage, CmdClientInfo, Status, "Client Information", "&Client Information", PageIcon::Clients,
            19),
        Row(WdsInfoPage, CmdWdsInfo, Status, "WDS Information", "&WDS Information", PageIcon::Wds, 20, unguarded),
        Row(LogPage, CmdLog, Status, "Log", "&Log", PageIcon::Log, 21, laterInMenu),
        Row(SystemPage, CmdSystem, System, "System", "&System", PageIcon::System, 14, noRefresh),
        // Made and guarded, but neither bar nor menu shows them.
        Row(GroupingPage, 0, -1, "Grouping", nullptr, PageIcon::Grouping, 5),
        Row(ConsolePage, 0, -1, "Console", nullptr, PageIcon::Console, 16, unguarded),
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
    // The window's size: its dialog template's 512 x 339 units.
    d.frameDialogUnits = QSize(512, 339);
    d.wheelLinePixels = 60;
    d.firstPages = {InfoPage, LanPage};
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
