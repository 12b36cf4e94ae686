#pragma once

// The contract between the host programs and a model plug-in: the records the
// plug-in fills and the extern "C" names and signatures by which the host
// binds it after dlopen.

#include <cstddef>
#include <cstdint>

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

// The header and rows a plug-in hands to the host's callbacks (valid during
// the callback only).
struct PlugResultHeader;
struct PlugResultItem;

extern "C" {
// (command number, header, row count, rows, the caller's user data)
typedef void (*PlugCmdCallback)(int command, PlugResultHeader *header, int count,
                                PlugResultItem **rows, void *user);
}

// Export names.
inline constexpr char kPlugGetModuleCapsName[] = "PlugGetModuleCaps";
inline constexpr char kPlugSetSnmpParameterName[] = "PlugSetSnmpParameter";
inline constexpr char kPlugCmdAPIName[] = "PlugCmdAPI";

// PlugGetModuleCaps (caps) -> 1.
using PlugGetModuleCapsFn = int (*)(PlugModuleCaps *caps);
// PlugSetSnmpParameter (IPv4 address in network byte order, 0 for none; read
// community; write community; agent port; time-out in hundredths of a
// second) -> 0.
using PlugSetSnmpParameterFn = int (*)(uint32_t address, const char *readCommunity,
                                       const char *writeCommunity, int port, int timeout);
// PlugCmdAPI (command, agent address text, a word the plug-in does not read
// (the host passes a count or the device's MAC text), argument, callback) -> 0.
using PlugCmdAPIFn = int (*)(int command, const char *agent, const void *word, void *argument,
                             PlugCmdCallback callback);
