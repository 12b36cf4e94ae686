#pragma once

#include "plugins/shell/plugin_contract.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "tests/apsim/simulator_process.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace trvtest {

// The built plug-in, loaded once into this process the way a host loads it
// (dlopen, then its exports by name).
struct PluginApi
{
    void *module = nullptr;
    PlugGetModuleCapsFn getModuleCaps = nullptr;
    PlugSetSnmpParameterFn setSnmpParameter = nullptr;
    PlugInitFn init = nullptr;
    PlugExitFn exit = nullptr;
    PlugShowFn show = nullptr;
    PlugSetAsFn setAsIndividual = nullptr;
    PlugSetAsFn setAsMultiple = nullptr;
    PlugSystemCmdFn systemCmd = nullptr;
    PlugConfigFileFn getConfigFile = nullptr;
    PlugConfigFileFn setConfigFile = nullptr;
    PlugGetInforFn getClients = nullptr;
    PlugGetCountersFn getTraffic = nullptr;
    PlugGetCountersFn getWepErr = nullptr;
    PlugGetInforFn getBasicConfig = nullptr;
    PlugGetSystemInfoFn getSystemInfo = nullptr;
    PlugUpFirCallBackFn upFirCallBack = nullptr;
    PlugUpgradeFirmwareFn upgradeFirmware = nullptr;
    PlugCmdAPIFn cmdApi = nullptr;
};

QString PluginPath();
// Whether the build's firmware queue writes "UpdatedFW" into the host list's
// firmware column on success (an earlier revision leaves the column alone).
bool QueueWritesFirmwareColumn();
// Whether the build's queue keeps the port and communities it was made with
// (else it takes the module's at each device command).
bool QueueKeepsItsStartSettings();
// Loads the plug-in (the widget application and a data folder first).
const PluginApi &Plugin();
// The eighteen export names.
const QStringList &ExportNames();

// One result a host callback received, copied.
struct Result
{
    int command = -1;
    int status = -1;
    QString message;
    QString agent;
    QString text;
    QString model;
    bool textNull = true;
    int count = -1;
    QList<QStringList> rows;       // every word of a row as text, by the row's layout
};

// Collects the results of the callbacks below (the user pointer is a Results*).
struct Results
{
    QList<Result> received;
};
void ClientCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user);
void CounterCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user);
void BasicCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user);
void CommandCallback(int command, PlugResultHeader *header, int count, PlugResultItem **rows, void *user);

// The code of the CNVException the call throws; 0 when it throws none.
int ThrownCode(const std::function<void()> &call);

// The address as PlugSetSnmpParameter takes it (network byte order).
uint32_t NetworkAddress(const QString &dotted);

// A test with simulated devices of the plug-in's model (TRV-4610 unless the
// test program names another) at 127.1.0.1 and on, whose SNMP settings the
// plug-in holds.
class DeviceTest : public ::testing::Test
{
protected:
    explicit DeviceTest(int devices = 2) : m_devices(devices) {}
    void SetUp() override;
    void TearDown() override;
    // Changes `options` before the simulator starts.
    virtual void ConfigureSimulator() {}

    static QString Ip(int index) { return QStringLiteral("127.1.0.%1").arg(index + 1); }
    // The plug-in's module settings: the device the window works on, the
    // simulator's port, its communities, time-out in hundredths.
    void SetSnmp(const QString &agent, int timeout = 100);
    // An object of a device as the simulator holds it ("" when it fails).
    QString DeviceValue(const QString &ip, const QString &oid);
    // The round trip of the plug-in's configuration files
    // (shelltest::RunConfigRoundTrip) on device `device`, the radio keys
    // under `prefixes`.
    void RunConfigRoundTrip(int device, const QStringList &prefixes, quint32 seed);
    bool WaitFor(const std::function<bool()> &done, int ms = 10000);

    std::unique_ptr<apsim::SimulatorProcess> sim;
    apsim::SimulatorOptions options;
    int m_devices;
};

// The model's private MIB root (1.3.6.1.4.1.38517.10.37.25 unless the test
// program names another) + "." + the rest.
QString Trv(const QString &rest);

} // namespace trvtest
