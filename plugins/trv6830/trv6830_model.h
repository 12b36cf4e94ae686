#pragma once

struct DeviceFilePages;
struct ModelIdentity;
struct PluginModelDescription;

// The description of a build of the TRV-6830 sources: the shell's exports
// over the identity's texts and capabilities, the information reads over the
// MIB tables made from its root, the configuration file, and the window.
namespace Trv6830 {

// Menu commands of the window.
enum Command {
    CmdWireless = 32771,
    CmdLan = 32772,
    CmdPerformance = 32773,
    CmdFilter = 32774,
    CmdGrouping = 32775,
    CmdDhcpServer = 32777,
    CmdMultiSsid = 32778,
    CmdRogueAp = 32779,
    CmdAdmin = 32780,
    CmdDeviceInfo = 32781,
    CmdStats = 32782,
    CmdClientInfo = 32783,
    CmdLog = 32784,
    CmdAbout = 32785,
    CmdClose = 32786,
    CmdInformation = 32788,
    CmdFirmware = 32789,
    CmdConfigFile = 32790,
    CmdSntp = 32791,
    CmdWdsInfo = 32792,
    CmdSystem = 32795,
};

// The window's pages (CPluginFrame::Page).
enum Page {
    InfoPage,
    WirelessPage,
    LanPage,
    PerformancePage,
    FilterPage,
    GroupingPage,
    DhcpServerPage,
    MultiSsidPage,
    RogueApPage,
    AdminPage,
    FirmwarePage,
    ConfigFilePage,
    SntpPage,
    DeviceInfoPage,
    StatsPage,
    ClientInfoPage,
    WdsInfoPage,
    LogPage,
    SystemPage,
    ConsolePage,
};

// The objects and waits of the System, Firmware and SSL and Configuration
// File pages: under the identity's MIB root, with its waits.
const DeviceFilePages &FilePages();

// Made once per build, by its profile file's ThisPluginModel(), over the
// build's identity (which must outlive it).
PluginModelDescription Describe(const ModelIdentity &identity);

} // namespace Trv6830
