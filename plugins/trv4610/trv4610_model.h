#pragma once

#include "plugins/shell/model_identity.h"

struct DeviceFilePages;
struct PluginModelDescription;

// The TRV-4610 plug-in's menu commands and page ids (rows of its page
// table, trv4610_model.cpp) and what its code asks of the model text.
namespace Trv4610 {

// Menu commands.
enum Command {
    CmdWireless = 32771, CmdLan = 32772, CmdPerformance = 32773, CmdFilter = 32774, CmdGrouping = 32775,
    CmdDhcpServer = 32777, CmdMultiSsid = 32778, CmdRogueAp = 32779, CmdAdmin = 32780, CmdDeviceInfo = 32781,
    CmdStats = 32782, CmdClientInfo = 32783, CmdLog = 32784, CmdAbout = 32785, CmdClose = 32786,
    CmdInformation = 32788, CmdFirmware = 32789, CmdConfigFile = 32790, CmdSntp = 32791, CmdWdsInfo = 32792,
    CmdIndication = 32794, CmdSystem = 32795,
};

enum PageId {
    InfoPage, WirelessPage, LanPage, PerformancePage, FilterPage, GroupingPage, DhcpServerPage,
    MultiSsidPage, RogueApPage, AdminPage, FirmwarePage, ConfigFilePage, SntpPage, DeviceInfoPage,
    IndicationPage, StatsPage, ClientInfoPage, WdsInfoPage, LogPage, SystemPage, ConsolePage
};

// The TRV-4610's identity record (trv4610_identity.cpp). The family's code
// is one library; each build links it with the file that defines
// ThisModelIdentity() for its model (this_model.cpp: this record), and code
// that serves two models asks that record, never the model text.
ModelIdentity Trv4610Identity();
// The earlier revision's record (trv9150_identity.cpp), the TRV-9150
// build's.
ModelIdentity Trv9150Identity();

// The model text of this build (the TRV-4610 plug-in reports "TRV-9150",
// and the devices it serves report that name).
const char *ModelName();

// Both radios (802.11a first, 802.11g second) or one: the identity's radios.
bool IsDualBand();

// The objects of the System, Firmware and SSL and Configuration File pages,
// with the identity's waits.
const DeviceFilePages &FilePages();

// The build's description: the identity's texts, the page table.
PluginModelDescription Describe();

} // namespace Trv4610
