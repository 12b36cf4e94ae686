// A model plug-in for the inventory's tests: its capabilities name one of
// the simulated models, and, when it is given the model's private MIB, it
// reads a device's firmware, MAC address and net mask over SNMP the way the
// model plug-ins do for the SNMP discovery. It records the calls of the
// window and firmware exports (TestPluginCalls), and its firmware upgrade
// marks the selected free rows of its model in the host's list.

#include "plugins/shell/plugin_contract.h"
#include "taskline/device_list_host.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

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

// Every call of the window and firmware exports, one line each.
QStringList g_calls;
std::string g_callText;
// While positive, an upgrade keeps the events turning this long (ms) unless
// PlugUpFirCallBack cancels it.
int g_upgradeWaitMs = 0;
bool g_upgradeCancelled = false;
bool g_upgradeRunning = false;

constexpr int kColumnModel = 1;
constexpr int kColumnCommand = 6;
constexpr int kColumnStatus = 7;

QString Text(const char *text)
{
    return text ? QString::fromUtf8(text) : QStringLiteral("(null)");
}

// An address in network byte order as dotted text.
QString DottedAddress(uint32_t address)
{
    unsigned char bytes[4];
    memcpy(bytes, &address, sizeof bytes);
    return QStringLiteral("%1.%2.%3.%4").arg(bytes[0]).arg(bytes[1]).arg(bytes[2]).arg(bytes[3]);
}

} // namespace

// The calls recorded since the last reset, one per line.
AW_PLUGIN_EXPORT const char *TestPluginCalls()
{
    g_callText = g_calls.join(QLatin1Char('\n')).toStdString();
    return g_callText.c_str();
}

AW_PLUGIN_EXPORT void TestPluginReset(int upgradeWaitMs)
{
    g_calls.clear();
    g_upgradeWaitMs = upgradeWaitMs;
    g_upgradeCancelled = false;
}

AW_PLUGIN_EXPORT int PlugInit(const char *region, int major, int minor, CFTPServer *server)
{
    g_calls << QStringLiteral("Init %1 %2 %3 %4").arg(Text(region)).arg(major).arg(minor)
                   .arg(server ? QStringLiteral("server") : QStringLiteral("none"));
    return 0;
}

AW_PLUGIN_EXPORT int PlugSetAsIndividual()
{
    g_calls << QStringLiteral("SetAsIndividual");
    return 0;
}

AW_PLUGIN_EXPORT int PlugSetAsMultiple()
{
    g_calls << QStringLiteral("SetAsMultiple");
    return 0;
}

AW_PLUGIN_EXPORT int PlugShow()
{
    g_calls << QStringLiteral("Show");
    return 0;
}

AW_PLUGIN_EXPORT int PlugExit()
{
    g_calls << QStringLiteral("Exit");
    return 1;
}

AW_PLUGIN_EXPORT int PlugUpgradeFirmware(CFTPServer *server, DeviceListHost *list, int row, const char *path,
                                         int download, int flash, int tolerance, int reboot)
{
    QStringList taken;
    for (int r = 0; r < list->RowCount(); ++r) {
        if (list->IsRowSelected(r) && list->ItemText(r, kColumnCommand).isEmpty()
            && list->ItemText(r, kColumnModel) == QLatin1String(TEST_MODEL)) {
            list->SetItemText(r, kColumnCommand, QStringLiteral("Update F/W"));
            list->SetItemText(r, kColumnStatus, QStringLiteral(".."));
            taken << QString::number(r);
        }
    }
    g_calls << QStringLiteral("UpgradeFirmware %1 row %2 %3 %4 %5 %6 %7 rows %8")
                   .arg(server ? QStringLiteral("server") : QStringLiteral("none"))
                   .arg(row)
                   .arg(Text(path))
                   .arg(download)
                   .arg(flash)
                   .arg(tolerance)
                   .arg(reboot)
                   .arg(taken.join(QLatin1Char(',')));
    if (taken.isEmpty())
        return kPlugNothingQueued;
    g_upgradeRunning = true;
    QElapsedTimer clock;
    clock.start();
    while (!g_upgradeCancelled && clock.elapsed() < g_upgradeWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    g_upgradeRunning = false;
    for (const QString &r : std::as_const(taken))
        list->SetItemText(r.toInt(), kColumnStatus, g_upgradeCancelled ? QStringLiteral("Aborted!") : QStringLiteral("OK"));
    return 0;
}

AW_PLUGIN_EXPORT int PlugUpFirCallBack()
{
    g_calls << QStringLiteral("UpFirCallBack");
    if (!g_upgradeRunning)
        return 0;
    g_upgradeCancelled = true;
    return 1;
}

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

AW_PLUGIN_EXPORT int PlugSetSnmpParameter(uint32_t address, const char *readCommunity, const char *writeCommunity,
                                          int port, int timeout)
{
    g_calls << QStringLiteral("SetSnmpParameter %1 %2 %3 %4 %5")
                   .arg(DottedAddress(address), Text(readCommunity), Text(writeCommunity))
                   .arg(port)
                   .arg(timeout);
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
