/*
 * Loads one built plug-in into the test process and runs it against simulated devices. Plugin()
 * opens the library and binds its exports; DeviceTest then starts a simulator for the test and
 * hands the plug-in the address, port and communities to reach it. Results come back through the
 * callbacks, which turn the plug-in's rows into text and append them to the Results the test
 * passed as user pointer. The functions that describe the build under test are compiled here by
 * default, and a program for another build supplies its own at link time.
 */
#include "plugins/trv4610/tests/trv4610_test_support.h"

#include "common/nv_exception.h"
#include "tests/support/test_support.h"

#include <QHostAddress>
#include <QTemporaryDir>
#include <QtEndian>

#include <dlfcn.h>

namespace trvtest {

// The plug-in, the exports its build leaves out (blank-separated names), the
// simulated model and its private MIB root. A test program of another build
// of the family names its own in a file of its own (TRVTEST_BUILD_OF_PROGRAM),
// so that its programs share this one.
#ifdef TRVTEST_BUILD_OF_PROGRAM
QString AbsentExports();
QString SimModel();
QString MibRoot();
#else
QString PluginPath()
{
    return QStringLiteral(AW_DIST_DIR "/plugins/trv4610.plx");
}

static QString AbsentExports()
{
    return QString();
}

bool QueueWritesFirmwareColumn()
{
    return true;
}

bool QueueKeepsItsStartSettings()
{
    return false;
}

static QString SimModel()
{
    return QStringLiteral("TRV-4610");
}

static QString MibRoot()
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25");
}
#endif

namespace {

template <typename Fn>
Fn Bind(void *module, const char *name)
{
    auto fn = reinterpret_cast<Fn>(dlsym(module, name));
    // A name listed as absent may come back null in silence. Any other null fails the test but
    // does not stop the binding, so the field stays null and the remaining exports are still
    // looked up.
    if (!AbsentExports().split(QLatin1Char(' ')).contains(QLatin1String(name))) {
        EXPECT_NE(fn, nullptr) << name;
    }
    return fn;
}

QString Text(const char *text)
{
    // A null pointer becomes an empty string, so rows can be compared without null checks.
    return QString::fromUtf8(text ? text : "");
}

Result HeaderOf(PlugResultHeader *header, int count)
{
    Result r;
    r.count = count;
    // Without a header only the count is known, and status keeps its -1, which a test can tell
    // from a reported 0.
    if (!header)
        return r;
    r.status = header->status;
    r.message = Text(header->message);
    r.agent = Text(header->agent);
    r.text = Text(header->text);
    // Text() makes a null and an empty text look alike, so the difference is kept here.
    r.textNull = header->text == nullptr;
    r.model = Text(header->model);
    return r;
}

} // namespace

const QStringList &ExportNames()
{
    return shelltest::ExportNames();
}

const PluginApi &Plugin()
{
    static PluginApi api;
    // The module handle marks a finished load. After a failed dlopen it is still null, so the next
    // call tries again.
    if (api.module)
        return api;
    shelltest::App();
    // The plug-in keeps its SNMP boot counter in the data folder.
    static awtest::TempHome home;
    // RTLD_NOW makes an unresolved symbol fail here and not at the first call into the library.
    // RTLD_LOCAL keeps the export names out of the global scope, which matters when a second build
    // with the same names is loaded into the process.
    api.module = dlopen(QFile::encodeName(PluginPath()).constData(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(api.module, nullptr) << dlerror();
    if (!api.module)
        return api;
    // Bind() casts without a check, so the function type and the name must be paired by hand; a
    // wrong pair still compiles and is called with the wrong signature.
    api.getModuleCaps = Bind<PlugGetModuleCapsFn>(api.module, kPlugGetModuleCapsName);
    api.setSnmpParameter = Bind<PlugSetSnmpParameterFn>(api.module, kPlugSetSnmpParameterName);
    api.init = Bind<PlugInitFn>(api.module, kPlugInitName);
    api.exit = Bind<PlugExitFn>(api.module, kPlugExitName);
    api.show = Bind<PlugShowFn>(api.module, kPlugShowName);
    api.setAsIndividual = Bind<PlugSetAsFn>(api.module, kPlugSetAsIndividualName);
    api.setAsMultiple = Bind<PlugSetAsFn>(api.module, kPlugSetAsMultipleName);
    api.systemCmd = Bind<PlugSystemCmdFn>(api.module, kPlugSystemCmdName);
    api.getConfigFile = Bind<PlugConfigFileFn>(api.module, kPlugGetConfigFileName);
    api.setConfigFile = Bind<PlugConfigFileFn>(api.module, kPlugSetConfigFileName);
    api.getClients = Bind<PlugGetInforFn>(api.module, kPlugGetClinetInforName);
    api.getTraffic = Bind<PlugGetCountersFn>(api.module, kPlugGetTrafficInforName);
    api.getWepErr = Bind<PlugGetCountersFn>(api.module, kPlugGetWepErrName);
    api.getBasicConfig = Bind<PlugGetInforFn>(api.module, kPlugGetBasicConfigInforName);
    api.getSystemInfo = Bind<PlugGetSystemInfoFn>(api.module, kPlugGetSystemInfoName);
    api.upFirCallBack = Bind<PlugUpFirCallBackFn>(api.module, kPlugUpFirCallBackName);
    api.upgradeFirmware = Bind<PlugUpgradeFirmwareFn>(api.module, kPlugUpgradeFirmwareName);
    api.cmdApi = Bind<PlugCmdAPIFn>(api.module, kPlugCmdAPIName);
    return api;
}

void ClientCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user)
{
    Result r = HeaderOf(header, count);
    for (int i = 0; i < count; ++i) {
        const PlugClientRow &c = rows[i]->client;
        // Tests address the words by position, so the order is part of the contract: in this row 1
        // is the MAC and 3 the signal.
        r.rows << QStringList{Text(c.band), Text(c.mac), Text(c.authentication), QString::number(c.signal),
                              Text(c.powerSave), Text(c.ssidIndex)};
    }
    static_cast<Results *>(user)->received << r;
}

void CounterCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user)
{
    Result r = HeaderOf(header, count);
    for (int i = 0; i < count; ++i) {
        const PlugCounterRow &c = rows[i]->counter;
        r.rows << QStringList{Text(c.band), Text(c.empty), Text(c.address), Text(c.upTime),
                              Text(c.value1), Text(c.value2), Text(c.value3)};
    }
    static_cast<Results *>(user)->received << r;
}

void BasicCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user)
{
    Result r = HeaderOf(header, count);
    for (int i = 0; i < count; ++i) {
        const PlugBasicConfigRow &b = rows[i]->basic;
        r.rows << QStringList{Text(b.band), QString::number(b.authenticationNumber), Text(b.authentication),
                              QString::number(b.apModeNumber), Text(b.apMode), Text(b.ssid), Text(b.channel)};
    }
    static_cast<Results *>(user)->received << r;
}

void CommandCallback(int command, PlugResultHeader *header, int count, PlugResultItem **rows, void *user)
{
    Result r = HeaderOf(header, count);
    // The other callbacks are given no command and leave this at -1.
    r.command = command;
    for (int i = 0; i < count; ++i) {
        const PlugRogueRow &g = rows[i]->rogue;
        r.rows << QStringList{Text(g.type), Text(g.channel), Text(g.bssid), Text(g.security), Text(g.mode),
                              Text(g.ssid), Text(g.rssi)};
    }
    static_cast<Results *>(user)->received << r;
}

int ThrownCode(const std::function<void()> &call)
{
    // Other exception types pass through to the test framework, which reports them as a failure.
    try {
        call();
    } catch (const CNVException &e) {
        return e.GetCode();
    }
    return 0;
}

uint32_t NetworkAddress(const QString &dotted)
{
    return qToBigEndian(QHostAddress(dotted).toIPv4Address());
}

QString Trv(const QString &rest)
{
    // An empty rest gives the root with its final dot, which tests use as a prefix to strip.
    return MibRoot() + u'.' + rest;
}

void DeviceTest::SetUp()
{
    ASSERT_NE(Plugin().module, nullptr);
    // The options are built afresh for each test and then offered to ConfigureSimulator(); the
    // process takes them at construction, so a later change to them comes too late.
    options = apsim::SimulatorOptions(m_devices, {SimModel()});
    options.rebootSeconds = 3;
    options.flashSeconds = 0.3;
    ConfigureSimulator();
    sim = std::make_unique<apsim::SimulatorProcess>(options);
    ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
    // This has to follow Start(), as it asks the running simulator for its port. The plug-in
    // outlives the test, so each test must replace the settings left by the one before.
    SetSnmp(Ip(0));
}

void DeviceTest::TearDown()
{
    // Also correct when SetUp() stopped before the simulator was made, since resetting an empty
    // pointer does nothing.
    sim.reset();
}

void DeviceTest::SetSnmp(const QString &agent, int timeout)
{
    Plugin().setSnmpParameter(NetworkAddress(agent), "public", "private", sim->SnmpPort(), timeout);
}

void DeviceTest::RunConfigRoundTrip(int device, const QStringList &prefixes, quint32 seed)
{
    QTemporaryDir dir;
    const QString ip = Ip(device);
    shelltest::RunConfigRoundTrip({prefixes, ip, Plugin().setConfigFile, Plugin().getConfigFile,
                                   [this, ip] { return sim->Sets(ip).size(); }},
                                  40, seed, dir.path());
}

QString DeviceTest::DeviceValue(const QString &ip, const QString &oid)
{
    QChar type;
    QString value;
    // A failed read and a value that is truly empty look the same to the caller.
    return sim->GetValue(ip, oid, &type, &value) ? value : QString();
}

bool DeviceTest::WaitFor(const std::function<bool()> &done, int ms)
{
    return awtest::PumpUntil(done, ms);
}

} // namespace trvtest
