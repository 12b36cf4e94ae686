// A model plug-in for the inventory's tests: its capabilities name one of
// the simulated models, and, when it is given the model's private MIB, it
// reads a device's firmware, MAC address and net mask over SNMP the way the
// model plug-ins do for the SNMP discovery.

#include "plugins/shell/plugin_contract.h"

#ifdef TEST_PRIVATE_MIB
#include "common/snmp/snmp_request.h"

#include <arpa/inet.h>
#endif

#include <algorithm>
#include <cstring>
#include <string>

#define AW_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct SnmpParameters
{
    std::string readCommunity;
    std::string writeCommunity;
    int port = 161;
    int timeout = 100;
};
SnmpParameters g_snmp;

} // namespace

AW_PLUGIN_EXPORT int PlugGetModuleCaps(PlugModuleCaps *caps)
{
    strcpy(caps->modelName, TEST_MODEL);
    strcpy(caps->moduleText, "Inventory test module (" TEST_MODEL ")");
    strcpy(caps->bands, "11a,11b/g");
    strcpy(caps->sysObjectId, TEST_SYS_OBJECT_ID);
    caps->capability1 = 3;
    caps->capability2 = 21;
    caps->capabilityFlags = 0;
    return 1;
}

AW_PLUGIN_EXPORT int PlugSetSnmpParameter(uint32_t, const char *readCommunity, const char *writeCommunity,
                                          int port, int timeout)
{
    g_snmp.readCommunity = readCommunity;
    g_snmp.writeCommunity = writeCommunity;
    g_snmp.port = port;
    g_snmp.timeout = timeout;
    return 0;
}

#ifdef TEST_PRIVATE_MIB
// Firmware, MAC address and net mask from the model's private MIB; a failed
// read reaches the caller as CNVException.
AW_PLUGIN_EXPORT int PlugGetSystemInfo(const char *agent, char *firmware, char *mac, uint32_t *mask)
{
    const QString prefix = QStringLiteral(TEST_PRIVATE_MIB);
    CSnmpRequest request;
    request.SetDefaults();
    request.agentAddress = QString::fromUtf8(agent);
    request.port = quint16(g_snmp.port);
    request.readCommunity = QString::fromStdString(g_snmp.readCommunity);
    request.writeCommunity = QString::fromStdString(g_snmp.writeCommunity);
    request.timeout = g_snmp.timeout;
    request.varList.Add(prefix + QStringLiteral(".1.9"), QStringLiteral("Firmware Version"),
                        SyntaxDisplayString, AccessReadOnly);
    request.varList.Add(prefix + QStringLiteral(".2.1.1.1.1.5"), QStringLiteral("MAC Address"),
                        SyntaxMacAddress, AccessReadOnly);
    request.varList.Add(prefix + QStringLiteral(".2.1.1.1.1.3"), QStringLiteral("Subnet Mask"),
                        SyntaxIpAddress, AccessReadOnly);
    request.Get(true);
    const QByteArray firmwareText = request.varList.GetAt(0)->value.toUtf8();
    const QByteArray macText = request.varList.GetAt(1)->value.toLatin1();
    memcpy(firmware, firmwareText.constData(), std::min<size_t>(size_t(firmwareText.size()), 40));
    memcpy(mac, macText.constData(), std::min<size_t>(size_t(macText.size()), 12));
    in_addr address{};
    inet_pton(AF_INET, request.varList.GetAt(2)->value.toLatin1().constData(), &address);
    *mask = address.s_addr;
    return 0;
}
#endif
