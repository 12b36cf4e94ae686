// The TRX-5720 window against one simulated device on loopback, as the host
// opens it: PlugShow to the Information page filled (every page made on
// the way), a page switch with its read (Device Information, LAN) and the
// Stats page's WLAN counters. Beside them, net-snmp's snmpget of the same
// objects (a process per get: what a script would pay). The same rounds as
// the TRV-6830's window bench, so the two models' figures sit side by side.
//
// Loopback only, bounded: --rounds rounds (default 20, at most 200) of each
// figure, every wait cut at 10 s. Run it in a network namespace of its own:
//
//   scripts/in-own-netns build/bench-bin/trx5720_window_bench [--rounds 20]

#include "bench/support/plugin_window_bench.h"
#include "tests/apsim/simulator_process.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace windowbench;

namespace {

constexpr char kRoot[] = "1.3.6.1.4.1.38517.10.37.36.";
constexpr int kTimeout = 50;  // hundredths: the request time-out handed to the plug-in

QStringList Rooted(const QStringList &relative)
{
    return windowbench::Rooted(kRoot, relative);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = windowbench::RoundsArgument(app.arguments(), 20, 200);

    QTemporaryDir home;
    qputenv("AIRWARDEN_HOME", home.path().toUtf8());
    apsim::SimulatorOptions options(1, {QStringLiteral("TRX-5720")});
    options.firstAddress = QLatin1String(kDevice);
    apsim::SimulatorProcess sim(options);
    if (!sim.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.LastError()));
        return 1;
    }
    void *module = dlopen(TRX5720_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    Api api;
    if (!LoadApi(module, api))
        return 1;
    api.setSnmp(qToBigEndian(QHostAddress(QLatin1String(kDevice)).toIPv4Address()), "public", "private",
                sim.SnmpPort(), kTimeout);

    std::vector<double> show, switchPage, stats;
    std::vector<double> peerInfo, peerSwitch, peerStats;
    QElapsedTimer clock;
    for (int round = 0; round < rounds; ++round) {
        api.init("", 0, 0, nullptr);
        api.individual();
        clock.start();
        api.show();
        QMainWindow *frame = Frame();
        if (!frame || !WaitIdle(frame))
            return 1;
        const bool filled = !frame->findChild<QLabel *>(QStringLiteral("systemTime"))->text().isEmpty();
        show.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!filled)
            return 1;
        for (const char *item : {"&Device Information", "&LAN"}) {
            clock.start();
            Command(frame, QLatin1String(item))->trigger();
            WaitIdle(frame);
            switchPage.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        clock.start();
        Command(frame, QStringLiteral("&Stats"))->trigger();
        WaitIdle(frame);
        stats.push_back(double(clock.nsecsElapsed()) / 1e6);
        api.exit();
        QCoreApplication::processEvents();
    }

    // The peer: the same objects with snmpget.
    QStringList counters;
    for (const int column : {3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16})
        counters << QStringLiteral("5.2.2.1.1.1.%1.1").arg(column);
    const QStringList info = QStringList{QStringLiteral("1.3.6.1.2.1.1.3.0"), QStringLiteral("1.3.6.1.2.1.1.5.0"),
                                         QStringLiteral("1.3.6.1.2.1.1.6.0")}
                             + Rooted({QStringLiteral("4.8.4.0"), QStringLiteral("5.1.1.0"),
                                       QStringLiteral("2.1.1.1.1.2.1"), QStringLiteral("2.1.3.3.1.1.1.18.1"),
                                       QStringLiteral("2.1.1.1.1.5.1"), QStringLiteral("3.3.1.1.1.1")});
    const QStringList device = Rooted({QStringLiteral("5.1.4.1.1.1.1"), QStringLiteral("5.1.4.1.1.2.1"),
                                       QStringLiteral("5.1.4.1.1.3.1"), QStringLiteral("5.1.4.1.1.4.1"),
                                       QStringLiteral("5.1.4.1.1.5.1"), QStringLiteral("5.1.1.0")});
    for (int round = 0; round < rounds; ++round) {
        peerInfo.push_back(SnmpGet(sim.SnmpPort(), info));
        peerSwitch.push_back(SnmpGet(sim.SnmpPort(), device));
        peerStats.push_back(SnmpGet(sim.SnmpPort(), Rooted(counters)));
    }

    std::printf("TRX-5720 window, one simulated device on loopback, %d rounds\n", rounds);
    Report("PlugShow to the Information page filled", show, 300, peerInfo);
    Report("page switch with its read", switchPage, 200, peerSwitch);
    Report("Stats page, 11 WLAN counters", stats, 100, peerStats);
    dlclose(module);
    return 0;
}
