// A model plug-in for the dashboard's kick-off tests. One source, three
// plug-ins: the definitions of each build give its model, its bands and its
// capability flags; KICK_PLUGIN_NO_COMMAND leaves PlugCmdAPI out. PlugCmdAPI
// keeps every station it is asked to kick, with the thread that asked, and
// fails with a text in the SNMP layer's form for a MAC that starts "FA11".

#include "common/nv_exception.h"
#include "plugins/shell/plugin_contract.h"

#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#define AW_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex g_lock;
std::string g_calls;
std::thread::id g_lastThread;

} // namespace

AW_PLUGIN_EXPORT int PlugGetModuleCaps(PlugModuleCaps *caps)
{
    std::strcpy(caps->modelName, KICK_PLUGIN_MODEL);
    std::strcpy(caps->moduleText, "Kick Test Module (" KICK_PLUGIN_MODEL ")");
    std::strcpy(caps->bands, KICK_PLUGIN_BANDS);
    std::strcpy(caps->sysObjectId, "1.3.6.1.4.1.38517.98");
    caps->capability1 = 3;
    caps->capability2 = 21;
    caps->capabilityFlags = KICK_PLUGIN_FLAGS;
    return 1;
}

AW_PLUGIN_EXPORT int PlugSetSnmpParameter(uint32_t, const char *, const char *, int, int)
{
    return 0;
}

#ifndef KICK_PLUGIN_NO_COMMAND
AW_PLUGIN_EXPORT int PlugCmdAPI(int command, const char *agent, const void *, void *argument,
                                PlugCmdCallback)
{
    const auto *stations = static_cast<const char *const *>(argument);
    const std::string mac = stations && stations[0] ? stations[0] : "";
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_calls += std::to_string(command) + " " + (agent ? agent : "") + " " + mac + "\n";
        g_lastThread = std::this_thread::get_id();
    }
    if (mac.rfind("FA11", 0) == 0)
        throw CNVException(QStringLiteral("(SNMPClass)Request to %1 timed out(SNMPClass)").arg(QLatin1String(agent)), -405);
    return 0;
}
#endif

// The kicks asked so far, one "command agent mac" line each.
AW_PLUGIN_EXPORT void KickTestCalls(char *out, int size)
{
    std::lock_guard<std::mutex> lock(g_lock);
    std::snprintf(out, size_t(size), "%s", g_calls.c_str());
}

// True when the last kick ran on the calling thread.
AW_PLUGIN_EXPORT int KickTestLastOnThisThread()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_lastThread == std::this_thread::get_id() ? 1 : 0;
}
