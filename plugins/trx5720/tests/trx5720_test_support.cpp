/*
 * Loads a plug-in build on first use and runs simulated devices for the tests to drive it against.
 * A successful load is kept for the life of the process and shared by later cases, while each case
 * gets a simulator of its own. SetUp therefore has to aim the shared plug-in at the new
 * simulator's port every time. The waiting helpers pump events until a condition holds or the time
 * runs out.
 */
#include "plugins/trx5720/tests/trx5720_test_support.h"

#include "plugins/shell/tests/shell_test_support.h"
#include "tests/support/test_support.h"

namespace trxtest {

QString PluginPath(Build build)
{
    return build == Build::Shipped ? QStringLiteral(AW_DIST_DIR "/plugins/trx5720.plx")
                                   : QStringLiteral(TRX5720_TEST_PLUGIN_DIR "/trx5720_short_waits.plx");
}

const PluginApi &Plugin(Build build)
{
    static PluginApi apis[2];
    PluginApi &api = apis[build == Build::Shipped ? 0 : 1];
    // A failed load leaves the module null, so the next call tries again.
    if (api.module)
        return api;
    shelltest::App();
    // The plug-in keeps its SNMP boot counter in the data folder.
    static awtest::TempHome home;
    QString error;
    api = plughost::LoadPlugin(PluginPath(build), &error);
    EXPECT_NE(api.module, nullptr) << error.toStdString();
    EXPECT_TRUE(api.missing.isEmpty()) << api.missing.join(u' ').toStdString();
    return api;
}

QString Trx(const QString &rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.36.") + rest;
}

QString DeviceTest::Ip(int index)
{
    return QStringLiteral("127.1.0.%1").arg(index + 1);
}

QString DeviceTest::Mac(int index)
{
    return QStringLiteral("024E56%1").arg(index + 1, 6, 16, QLatin1Char('0')).toUpper();
}

void DeviceTest::SetUp()
{
    ASSERT_NE(Api().module, nullptr);
    options = apsim::SimulatorOptions(m_devices, {QStringLiteral("TRX-5720")});
    options.rebootSeconds = 3;
    // Called between the defaults and the start, so a derived fixture can override either.
    ConfigureSimulator();
    sim = std::make_unique<apsim::SimulatorProcess>(options);
    ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
    SetSnmp(Ip(0));
}

void DeviceTest::TearDown()
{
    sim.reset();
}

void DeviceTest::SetSnmp(const QString &agent, int timeout)
{
    Api().setSnmpParameter(plughost::NetworkAddress(agent), "public", "private", sim->SnmpPort(), timeout);
}

QString DeviceTest::DeviceValue(const QString &ip, const QString &oid)
{
    QChar type;
    QString value;
    return sim->GetValue(ip, oid, &type, &value) ? value : QString();
}

bool DeviceTest::WaitFor(const std::function<bool()> &done, int ms)
{
    return awtest::PumpUntil(done, ms);
}

bool DeviceTest::WaitForResults(const Results &results, int n, int ms)
{
    // Counts everything received so far: a test that reuses one Results object passes the running
    // total.
    return WaitFor([&] { return results.received.size() >= n; }, ms);
}

} // namespace trxtest
