#pragma once

// The contract between the host programs (the main program, the template
// library) and a model plug-in: the records the plug-in fills or hands out,
// the callback types, and the eighteen extern "C" names and signatures by
// which a host binds a plug-in after dlopen. docs/plugins.md describes each
// export.
//
// Failures: the exports that can fail (PlugSystemCmd, PlugGetConfigFile,
// PlugSetConfigFile, PlugCmdAPI, PlugGetSystemInfo, and PlugGetClinetInfor
// when its first request cannot be sent) throw CNVException by value; the
// host catches it by reference. Every module of the suite shares
// libawcommon.so, so the exception has one type in the whole process.
//
// Ownership: texts and records handed to a callback live until the callback
// returns (the host copies what it keeps). The capabilities record and the
// output buffers of PlugGetSystemInfo belong to the caller. The FTP server
// and the host's device list are lent for the length of the call.

#include <cstddef>
#include <cstdint>

class CFTPServer;
class DeviceListHost;

// The module capabilities record. The caller zeroes it; PlugGetModuleCaps
// fills it. Each text is zero-terminated within its 256 bytes.
struct PlugModuleCaps
{
    char modelName[256];      // matched against a device's model; the section of "options.ini"
    char moduleText[256];     // product, version, date
    char bands[256];          // radio bands, comma-separated ("11a,11b/g")
    char sysObjectId[256];    // sysObjectID prefix of the model
    int32_t capability1;
    int32_t capability2;
    int32_t capabilityFlags;  // bit 0: the plug-in answers PlugCmdAPI command 2 (device poll)
    int32_t reserved;         // not written
};

static_assert(sizeof(PlugModuleCaps) == 1040, "the capabilities record is 1040 bytes");
static_assert(offsetof(PlugModuleCaps, modelName) == 0);
static_assert(offsetof(PlugModuleCaps, moduleText) == 256);
static_assert(offsetof(PlugModuleCaps, bands) == 512);
static_assert(offsetof(PlugModuleCaps, sysObjectId) == 768);
static_assert(offsetof(PlugModuleCaps, capability1) == 1024);
static_assert(offsetof(PlugModuleCaps, capability2) == 1028);
static_assert(offsetof(PlugModuleCaps, capabilityFlags) == 1032);
static_assert(offsetof(PlugModuleCaps, reserved) == 1036);

inline constexpr int kPlugCapsTextSize = 256;
// Bit 0 of capabilityFlags.
inline constexpr int32_t kPlugCapsAnswersPoll = 0x1;
// PlugCmdAPI commands.
inline constexpr int kPlugCmdRogueSurvey = 0;
inline constexpr int kPlugCmdDisconnectStation = 1;
inline constexpr int kPlugCmdPollDevice = 2;
// PlugSystemCmd commands.
inline constexpr int kPlugSystemRestart = 1;
inline constexpr int kPlugSystemFactoryReset = 2;
inline constexpr int kPlugSystemRestartToo = 3;
// Group mask of the device configuration file exports.
inline constexpr int kPlugConfigSystem = 1;
inline constexpr int kPlugConfigWireless = 2;
inline constexpr int kPlugConfigSecurity = 4;
// PlugGetSystemInfo's output buffers: the firmware text is cut to leave its
// terminating zero in the buffer; the MAC text is twelve hexadecimal digits
// and a zero.
inline constexpr int kPlugFirmwareBufferSize = 40;
inline constexpr int kPlugMacBufferSize = 13;
// PlugUpgradeFirmware's result when no selected row of the plug-in's model
// took part.
inline constexpr int kPlugNothingQueued = -1;

extern "C" {

// What every asynchronous callback receives first. Texts that an export does
// not fill are null (the host reads a null text as empty).
struct PlugResultHeader
{
    int32_t status;       // 0
    const char *message;  // the SNMP result's text (rogue survey only)
    const char *agent;    // the device's address
    const char *text;     // the text given to PlugGetBasicConfigInfor
    const char *model;    // the plug-in's model text (clients, basic configuration, rogue survey)
};

// One associated station (PlugGetClinetInfor).
struct PlugClientRow
{
    const char *unused0;
    const char *band;            // "802.11a", "802.11b", "802.11g", "802.11n"
    const char *mac;             // twelve hexadecimal digits
    const char *unused3;
    const char *authentication;  // "OpenSystem", ..., "802.1X"
    int32_t signal;              // RSSI
    const char *powerSave;       // "Off", "On"
    const char *ssidIndex;
};

// One radio's counters (PlugGetTrafficInfor: frames, success rate, retry
// rate; PlugGetWepErr: FCS errors, excluded, ICV errors).
struct PlugCounterRow
{
    const char *unused0;
    const char *band;            // "802.11a" or "802.11g"
    const char *empty;           // ""
    const char *address;         // the device's address
    const char *upTime;          // sysUpTime as text
    const char *value1;
    const char *value2;
    const char *value3;
};

// One radio's basic wireless settings (PlugGetBasicConfigInfor).
struct PlugBasicConfigRow
{
    const char *unused0;
    const char *band;                  // "802.11a"; the second radio's wifi-mode label
    int32_t authenticationNumber;      // 1 "Open System" ... 10 "802.1x"
    const char *authentication;
    int32_t apModeNumber;              // 1 "Access Point", 2 "WDS With AP", 3 "WDS"
    const char *apMode;
    const char *ssid;
    const char *channel;
};

// One station a rogue survey found (PlugCmdAPI command 0).
struct PlugRogueRow
{
    const char *type;
    const char *channel;
    const char *bssid;
    const char *security;  // "OFF", "WEP", "WPA-Enterprise", ...
    const char *mode;      // "802.11a", "802.11b", "802.11g", "802.11n"
    const char *ssid;
    const char *rssi;
};

// A row of a result: the layout the export gives.
union PlugResultItem
{
    PlugClientRow client;
    PlugCounterRow counter;
    PlugBasicConfigRow basic;
    PlugRogueRow rogue;
};

// (header, row count, rows, the caller's user data)
typedef void (*PlugResultCallback)(PlugResultHeader *header, int count, PlugResultItem **rows,
                                   void *user);
// (command number, header, row count, rows, the caller's user data)
typedef void (*PlugCmdCallback)(int command, PlugResultHeader *header, int count,
                                PlugResultItem **rows, void *user);

} // extern "C"

// Export names.
inline constexpr char kPlugInitName[] = "PlugInit";
inline constexpr char kPlugExitName[] = "PlugExit";
inline constexpr char kPlugShowName[] = "PlugShow";
inline constexpr char kPlugSystemCmdName[] = "PlugSystemCmd";
inline constexpr char kPlugSetAsIndividualName[] = "PlugSetAsIndividual";
inline constexpr char kPlugSetAsMultipleName[] = "PlugSetAsMultiple";
inline constexpr char kPlugGetModuleCapsName[] = "PlugGetModuleCaps";
inline constexpr char kPlugSetSnmpParameterName[] = "PlugSetSnmpParameter";
inline constexpr char kPlugCmdAPIName[] = "PlugCmdAPI";
inline constexpr char kPlugGetConfigFileName[] = "PlugGetConfigFile";
inline constexpr char kPlugSetConfigFileName[] = "PlugSetConfigFile";
inline constexpr char kPlugGetClinetInforName[] = "PlugGetClinetInfor";
inline constexpr char kPlugGetTrafficInforName[] = "PlugGetTrafficInfor";
inline constexpr char kPlugGetWepErrName[] = "PlugGetWepErr";
inline constexpr char kPlugGetBasicConfigInforName[] = "PlugGetBasicConfigInfor";
inline constexpr char kPlugGetSystemInfoName[] = "PlugGetSystemInfo";
inline constexpr char kPlugUpFirCallBackName[] = "PlugUpFirCallBack";
inline constexpr char kPlugUpgradeFirmwareName[] = "PlugUpgradeFirmware";

// PlugGetModuleCaps (caps) -> 1; 0 when the module could not start (its SNMP
// session), in which case the host treats it as not loaded.
using PlugGetModuleCapsFn = int (*)(PlugModuleCaps *caps);
// PlugSetSnmpParameter (IPv4 address in network byte order, 0 for none; read
// community; write community; agent port; time-out in hundredths of a
// second) -> 0.
using PlugSetSnmpParameterFn = int (*)(uint32_t address, const char *readCommunity,
                                       const char *writeCommunity, int port, int timeout);
// PlugInit (region code, major version, minor version: not read; the host's
// FTP server or null) -> 0. Creates the plug-in window.
using PlugInitFn = int (*)(const char *region, int major, int minor, CFTPServer *server);
// PlugExit () -> 1. Closes the plug-in window.
using PlugExitFn = int (*)();
// PlugShow () -> 0. Disables the host's frame, shows the window and reads
// its first pages.
using PlugShowFn = int (*)();
// PlugSetAsIndividual, PlugSetAsMultiple () -> 0: one or several devices chosen.
using PlugSetAsFn = int (*)();
// PlugSystemCmd (agent, command 1 or 3 restart, 2 factory reset) -> 0.
using PlugSystemCmdFn = int (*)(const char *agent, int command);
// PlugGetConfigFile / PlugSetConfigFile (agent, file path, group mask) -> 0.
using PlugConfigFileFn = int (*)(const char *agent, const char *path, int groups);
// PlugGetClinetInfor / PlugGetBasicConfigInfor (agent, callback, text, user)
// -> 0. The basic-configuration read hands the text back in the header.
using PlugGetInforFn = int (*)(const char *agent, PlugResultCallback callback, const char *text,
                               void *user);
// PlugGetTrafficInfor / PlugGetWepErr (agent, callback, a word not read,
// user) -> 0.
using PlugGetCountersFn = int (*)(const char *agent, PlugResultCallback callback, intptr_t word,
                                  void *user);
// PlugGetSystemInfo (agent, firmware out, MAC out, subnet mask out in network
// byte order) -> 0. Buffers of kPlugFirmwareBufferSize and kPlugMacBufferSize
// bytes, zeroed by the caller.
using PlugGetSystemInfoFn = int (*)(const char *agent, char *firmware, char *mac, uint32_t *mask);
// PlugUpgradeFirmware (the host's FTP server or null, the host's device list,
// a word not read, firmware file path, download time, flash update time,
// tolerance, reboot time; times in hundredths of a second) -> 0, or
// kPlugNothingQueued. Runs to its end, keeping the caller's events turning.
using PlugUpgradeFirmwareFn = int (*)(CFTPServer *server, DeviceListHost *list, int word,
                                      const char *firmwarePath, int downloadTime,
                                      int flashUpdateTime, int tolerance, int rebootTime);
// PlugUpFirCallBack () -> 1 when a running firmware upgrade was cancelled, 0
// when none runs.
using PlugUpFirCallBackFn = int (*)();
// PlugCmdAPI (command, agent address text, a word the plug-in does not read
// (the host passes a count or the device's MAC text), argument, callback) -> 0.
using PlugCmdAPIFn = int (*)(int command, const char *agent, const void *word, void *argument,
                             PlugCmdCallback callback);
