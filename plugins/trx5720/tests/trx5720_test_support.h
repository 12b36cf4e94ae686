#pragma once

#include "plugins/shell/tests/plugin_host_support.h"
#include "tests/apsim/simulator_process.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Test support of the TRX-5720 plug-in, for its core's tests and the pages'
// tests that follow: the built plug-in loaded once as a bare host loads it,
// and a fixture of simulated TRX-5720 devices (the test executable runs each
// case in a network namespace of its own).
namespace trxtest {

using plughost::CommandUser;
using plughost::PluginApi;
using plughost::Result;
using plughost::Results;

// The shipped build, or the same model with the survey's and the poll's
// time-outs cut short (tests/short_waits) for the cases that wait them out.
enum class Build { Shipped, ShortWaits };

QString PluginPath(Build build = Build::Shipped);
// Loads the plug-in (the widget application and a data folder first).
const PluginApi &Plugin(Build build = Build::Shipped);

// "1.3.6.1.4.1.38517.10.37.36." + the rest.
QString Trx(const QString &rest);

// Simulated TRX-5720 devices at 127.1.0.1 and on, MAC addresses
// 024E56000001 and on; the plug-in's module settings aim at the first.
class DeviceTest : public ::testing::Test
{
protected:
    explicit DeviceTest(int devices = 2, Build build = Build::Shipped) : m_devices(devices), m_build(build) {}
    void SetUp() override;
    void TearDown() override;
    // Changes `options` before the simulator starts.
    virtual void ConfigureSimulator() {}

    static QString Ip(int index);
    static QString Mac(int index);
    // The module settings: the device, the simulator's port, the
    // communities, the time-out in hundredths.
    void SetSnmp(const QString &agent, int timeout = 100);
    // An object of a device as the simulator holds it ("" when it fails).
    QString DeviceValue(const QString &ip, const QString &oid);
    bool WaitFor(const std::function<bool()> &done, int ms = 10000);
    bool WaitForResults(const Results &results, int n, int ms = 10000);

    // The build the fixture's devices are driven through.
    const PluginApi &Api() const { return Plugin(m_build); }

    std::unique_ptr<apsim::SimulatorProcess> sim;
    apsim::SimulatorOptions options;
    int m_devices;
    Build m_build;
};

} // namespace trxtest
