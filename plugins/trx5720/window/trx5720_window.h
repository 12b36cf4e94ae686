#pragma once

#include <QString>

class CPluginFrame;
class CPageTitle;
struct PluginModelDescription;

// The TRX-5720 plug-in window: its page table (the one place a page is
// named: bar and menu entries, the page class, whether navigation refreshes
// it and whether the close guard asks it), its folders and menus, and what
// the pages reach of the window while it is open.
namespace Trx5720 {

// The pages, as the page table knows them.
enum PageId {
    InfoPage,
    WirelessPage,
    LanPage,
    PerformancePage,
    FilterPage,
    GroupingPage,
    DhcpServerPage,
    MultiSsidPage,
    IntrusionPage,
    VlanPage,
    QosPage,
    SchedulePage,
    AdminPage,
    FirmwarePage,
    SystemPage,
    ConfigFilePage,
    ConsolePage,
    DeviceInfoPage,
    StatsPage,
    ClientInfoPage,
    WdsInfoPage,
    LogPage,
    SntpPage,
};

// The menu commands of the pages.
enum PageCommand {
    CmdWireless = 32771,
    CmdLan = 32772,
    CmdPerformance = 32773,
    CmdFilter = 32774,
    CmdDhcpServer = 32777,
    CmdMultiSsid = 32778,
    CmdIntrusion = 32779,
    CmdAdmin = 32780,
    CmdDeviceInfo = 32781,
    CmdStats = 32782,
    CmdClientInfo = 32783,
    CmdLog = 32784,
    CmdInformation = 32788,
    CmdFirmware = 32789,
    CmdConfigFile = 32790,
    CmdDateTime = 32791,
    CmdWdsInfo = 32792,
    CmdSystem = 32795,
    CmdVlan = 32798,
    CmdQos = 32799,
    CmdSchedule = 32800,
};

// Fills the window part of the description: folders, page table, menus,
// size, bar colour, the pages read as the window shows.
void DescribeWindow(PluginModelDescription &d);

// The open window, or null.
CPluginFrame *Window();
// The banner above the pages, or null without a window.
CPageTitle *Banner();
// Takes the DHCP Server item off the bar and its command off the menu (a
// device without a DHCP server); the page stays made.
void RemoveDhcpServerItem();
// The text into the window's status pane, its first `length` characters
// when `length` is not negative; nothing without a window. Any thread.
void SendStatusText(const QString &text, int length = -1);

} // namespace Trx5720
