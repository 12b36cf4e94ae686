// A model plug-in for the host's loader tests. One source, several plug-ins:
// the definitions given to each build pick its model, its bands and the
// fault it has. TEST_PLUGIN_ALL_EXPORTS adds the other entries of the
// contract, each of which records its own name (TestPluginLastCall);
// TEST_PLUGIN_NO_SHOW then leaves PlugShow out.

#include "plugins/shell/plugin_contract.h"

#include <cstdio>
#include <cstring>

#define AW_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct SnmpParameters
{
    uint32_t address = 0xFFFFFFFF;
    char readCommunity[64] = {};
    char writeCommunity[64] = {};
    int port = -1;
    int timeout = -1;
    int calls = 0;
};
SnmpParameters g_snmp;
// The name of the contract entry called last.
const char *g_lastCall = "";

} // namespace

#ifndef TEST_PLUGIN_NO_CAPS
AW_PLUGIN_EXPORT int PlugGetModuleCaps(PlugModuleCaps *caps)
{
    g_lastCall = "PlugGetModuleCaps";
#if defined(TEST_PLUGIN_NOT_STARTED)
    // A plug-in whose start failed answers 0 and fills nothing.
    (void)caps;
    return 0;
#endif
#if defined(TEST_PLUGIN_UNTERMINATED)
    memset(caps->modelName, 'M', sizeof caps->modelName);
#elif defined(TEST_PLUGIN_OVERRUN)
    strcpy(caps->modelName, TEST_PLUGIN_MODEL);
    memset(reinterpret_cast<char *>(caps) + sizeof(PlugModuleCaps), 0x5A, 16);
#else
    strcpy(caps->modelName, TEST_PLUGIN_MODEL);
#endif
    strcpy(caps->moduleText, "Test Module v1.0 (" TEST_PLUGIN_MODEL ")");
    strcpy(caps->bands, TEST_PLUGIN_BANDS);
    strcpy(caps->sysObjectId, "1.3.6.1.4.1.38517.99");
    caps->capability1 = 3;
    caps->capability2 = 21;
    caps->capabilityFlags = TEST_PLUGIN_FLAGS;
    return 1;
}
#endif

#ifndef TEST_PLUGIN_NO_SNMP_PARAMETER
AW_PLUGIN_EXPORT int PlugSetSnmpParameter(uint32_t address, const char *readCommunity,
                                          const char *writeCommunity, int port, int timeout)
{
    g_lastCall = "PlugSetSnmpParameter";
    g_snmp.address = address;
    snprintf(g_snmp.readCommunity, sizeof g_snmp.readCommunity, "%s", readCommunity);
    snprintf(g_snmp.writeCommunity, sizeof g_snmp.writeCommunity, "%s", writeCommunity);
    g_snmp.port = port;
    g_snmp.timeout = timeout;
    ++g_snmp.calls;
    return 0;
}

AW_PLUGIN_EXPORT int PlugCmdAPI(int, const char *, const void *, void *, PlugCmdCallback)
{
    g_lastCall = "PlugCmdAPI";
    return 0;
}
#endif

// What the host handed PlugSetSnmpParameter last, as
// "calls address read write port timeout".
AW_PLUGIN_EXPORT void TestPluginSnmpParameters(char *out, int size)
{
    snprintf(out, size_t(size), "%d %u %s %s %d %d", g_snmp.calls, g_snmp.address,
             g_snmp.readCommunity, g_snmp.writeCommunity, g_snmp.port, g_snmp.timeout);
}

// The contract entry called last ("" before any).
AW_PLUGIN_EXPORT const char *TestPluginLastCall()
{
    return g_lastCall;
}

#ifdef TEST_PLUGIN_ALL_EXPORTS
#define TEST_ENTRY(name, result, params) \
    AW_PLUGIN_EXPORT int name params    \
    {                                    \
        g_lastCall = #name;              \
        return result;                   \
    }

TEST_ENTRY(PlugInit, 0, (const char *, int, int, CFTPServer *))
TEST_ENTRY(PlugExit, 1, ())
#ifndef TEST_PLUGIN_NO_SHOW
TEST_ENTRY(PlugShow, 0, ())
#endif
TEST_ENTRY(PlugSetAsIndividual, 0, ())
TEST_ENTRY(PlugSetAsMultiple, 0, ())
TEST_ENTRY(PlugSystemCmd, 0, (const char *, int))
TEST_ENTRY(PlugGetConfigFile, 0, (const char *, const char *, int))
TEST_ENTRY(PlugSetConfigFile, 0, (const char *, const char *, int))
TEST_ENTRY(PlugGetClinetInfor, 0, (const char *, PlugResultCallback, const char *, void *))
TEST_ENTRY(PlugGetBasicConfigInfor, 0, (const char *, PlugResultCallback, const char *, void *))
TEST_ENTRY(PlugGetTrafficInfor, 0, (const char *, PlugResultCallback, intptr_t, void *))
TEST_ENTRY(PlugGetWepErr, 0, (const char *, PlugResultCallback, intptr_t, void *))
TEST_ENTRY(PlugGetSystemInfo, 0, (const char *, char *, char *, uint32_t *))
TEST_ENTRY(PlugUpgradeFirmware, 0, (CFTPServer *, DeviceListHost *, int, const char *, int, int, int, int))
TEST_ENTRY(PlugUpFirCallBack, 0, ())
#endif
