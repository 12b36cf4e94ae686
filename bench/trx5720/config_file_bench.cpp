// The TRX-5720 plug-in's PlugSetConfigFile as the template library runs it:
// one full file (written from a simulated device by PlugGetConfigFile)
// applied to every simulated device from 8 worker threads. Then net-snmp
// sends the same requests to every device, 8 devices at a time: the gets
// (band, automatic channel scan, channel lists) with snmpget and each set
// request the simulator recorded for the first device with snmpset, one
// process per request, in the same order. Figures: both rounds, their
// ratio (goal: the plug-in within 1.5 times the peer's time) and the devices
// that did not take the file (goal: none).
//
// Loopback only, bounded: at most 5000 devices, one round each. Run it in a
// network namespace of its own:
//
//   scripts/in-own-netns build/bench-bin/trx5720_config_bench --devices 1000

#include "common/nv_exception.h"
#include "plugins/shell/plugin_contract.h"
#include "tests/apsim/simulator_process.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kWorkers = 8;
constexpr int kTimeout = 200;   // hundredths of a second
constexpr char kRoot[] = "1.3.6.1.4.1.38517.10.37.36.";
constexpr char kSsid[] = "1.3.6.1.4.1.38517.10.37.36.2.1.3.3.1.1.1.1.1";
constexpr char kBenchSsid[] = "bench-net";

void Report(const char *what, double value, const char *unit)
{
    std::printf("%-58s %12.1f %s\n", what, value, unit);
}

// Runs `work` for every device index on kWorkers threads; the round's time.
qint64 RunOnWorkers(int devices, const std::function<void(int)> &work)
{
    QElapsedTimer clock;
    clock.start();
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&] {
            for (int i = next++; i < devices; i = next++)
                work(i);
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    return clock.elapsed();
}

// Devices whose record holds no set of the bench SSID; the records cleared.
int Missed(apsim::SimulatorProcess &sim, const QStringList &ips)
{
    int missed = 0;
    for (const QString &ip : ips) {
        const QList<apsim::SetRecord> sets = sim.Sets(ip);
        missed += std::none_of(sets.cbegin(), sets.cend(), [](const apsim::SetRecord &s) {
            return s.oid == QLatin1String(kSsid) && s.value == QLatin1String(kBenchSsid);
        });
        sim.ClearSets(ip);
    }
    return missed;
}

bool RunTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--devices"));
    const int devices = std::clamp(at > 0 ? args.value(at + 1).toInt() : 1000, 1, 5000);

    QTemporaryDir home;
    qputenv("AIRWARDEN_HOME", QFile::encodeName(home.path()));
    apsim::SimulatorProcess sim(apsim::SimulatorOptions(devices, {QStringLiteral("TRX-5720")}));
    if (!sim.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.LastError()));
        return 1;
    }
    void *module = dlopen(TRX5720_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    auto setSnmp = reinterpret_cast<PlugSetSnmpParameterFn>(dlsym(module, kPlugSetSnmpParameterName));
    auto getFile = reinterpret_cast<PlugConfigFileFn>(dlsym(module, kPlugGetConfigFileName));
    auto setFile = reinterpret_cast<PlugConfigFileFn>(dlsym(module, kPlugSetConfigFileName));
    if (!setSnmp || !getFile || !setFile)
        return 1;
    setSnmp(0, "public", "private", sim.SnmpPort(), kTimeout);

    QStringList ips;
    for (const apsim::SimulatedDevice &device : sim.Devices())
        ips << device.Ip();
    // The file: the first device's settings with an SSID of the bench's own.
    sim.SetValue(ips[0], QLatin1String(kSsid), u's', QLatin1String(kBenchSsid));
    const QByteArray path = QFile::encodeName(QDir(home.path()).filePath(QStringLiteral("full.dcf")));
    try {
        getFile(ips[0].toLatin1().constData(), path.constData(), 7);
    } catch (const CNVException &e) {
        std::fprintf(stderr, "writing the file: %s\n", qPrintable(e.GetErrorText()));
        return 1;
    }
    sim.ClearSets(ips[0]);

    std::atomic<int> failed{0};
    const qint64 plugIn = RunOnWorkers(int(ips.size()), [&](int i) {
        const QByteArray agent = ips[i].toLatin1();
        try {
            setFile(agent.constData(), path.constData(), 7);
        } catch (const CNVException &) {
            ++failed;
        }
    });
    // The set requests the first device took, as snmpset arguments.
    QMap<int, QStringList> requests;
    for (const apsim::SetRecord &set : sim.Sets(ips[0]))
        requests[set.request] << set.oid << QString(set.type) << set.value;
    const int plugInMissed = Missed(sim, ips);
    std::printf("plug-in: %lld devices, %d threads, %lld set requests each\n", static_cast<long long>(ips.size()),
                kWorkers, static_cast<long long>(requests.size()));
    Report("  calls that failed", failed.load(), "");
    Report("  devices that did not take the file", plugInMissed, "");
    Report("  round", double(plugIn), "ms");

    const QString root = QLatin1String(kRoot);
    const QStringList gets = {root + QStringLiteral("2.1.3.3.1.1.1.24.1"), root + QStringLiteral("2.1.3.3.1.1.1.16.1"),
                              root + QStringLiteral("2.1.3.3.1.1.1.5.1"), root + QStringLiteral("2.1.3.3.1.1.1.4.1")};
    std::atomic<int> toolFailures{0};
    const qint64 peer = RunOnWorkers(int(ips.size()), [&](int i) {
        const QString agent = QStringLiteral("%1:%2").arg(ips[i]).arg(sim.SnmpPort());
        const QStringList common = {QStringLiteral("-v2c"), QStringLiteral("-t"), QString::number(kTimeout / 100),
                                    QStringLiteral("-r"), QStringLiteral("1"), QStringLiteral("-c")};
        // As the plug-in: the band, the scan and the lists, then the sets.
        bool ok = RunTool(QStringLiteral("snmpget"), common + QStringList{QStringLiteral("public"), agent} + gets);
        for (const QStringList &bindings : std::as_const(requests))
            ok = RunTool(QStringLiteral("snmpset"), common + QStringList{QStringLiteral("private"), agent} + bindings)
                 && ok;
        if (!ok)
            ++toolFailures;
    });
    const int peerMissed = Missed(sim, ips);
    std::printf("net-snmp: %lld devices, %d at a time, snmpget + %lld snmpset each\n",
                static_cast<long long>(ips.size()), kWorkers, static_cast<long long>(requests.size()));
    Report("  devices with a failed request", toolFailures.load(), "");
    Report("  devices that did not take the sets", peerMissed, "");
    Report("  round", double(peer), "ms");
    std::printf("%-58s %12.4f x\n", "plug-in round / net-snmp round", peer > 0 ? double(plugIn) / double(peer) : 0.0);
    return failed.load() == 0 && plugInMissed == 0 ? 0 : 2;
}
