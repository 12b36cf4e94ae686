// The TRV-6830 window against one simulated device on loopback, as the host
// opens it: PlugShow to the Information page filled, a page switch with its
// read (Device Information, LAN), the Stats page's 48 counters, and a page
// switch against a device that has fallen silent (its error within the
// request time-out plus 0.1 s). Beside them, net-snmp's snmpget of the same
// objects (a process per get: what a script would pay).
//
// Loopback only, bounded: --rounds rounds (default 20, at most 200) of each
// figure, every wait cut at 10 s. Run it in a network namespace of its own:
//
//   scripts/in-own-netns build/bench-bin/trv6830_window_bench [--rounds 20]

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

constexpr char kRoot[] = "1.3.6.1.4.1.38517.10.37.32.";
constexpr int kTimeout = 50;  // hundredths: the request time-out handed to the plug-in
// The connection test every page runs first keeps the SNMP layer's default
// request: 1 s and one retry.
constexpr int kConnectionTestMs = 2000;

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
    apsim::SimulatorOptions options(1, {QStringLiteral("TRV-6830")});
    options.firstAddress = QLatin1String(kDevice);
    apsim::SimulatorProcess sim(options);
    if (!sim.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.LastError()));
        return 1;
    }
    void *module = dlopen(TRV6830_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    Api api;
    if (!LoadApi(module, api))
        return 1;
    api.setSnmp(qToBigEndian(QHostAddress(QLatin1String(kDevice)).toIPv4Address()), "public", "private",
                sim.SnmpPort(), kTimeout);

    std::vector<double> show, switchPage, stats, silent;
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
        const bool filled = !frame->findChild<QLabel *>(QStringLiteral("Model Name"))->text().isEmpty();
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
    for (int radio = 1; radio <= 2; ++radio) {
        for (int column = 2; column <= 21; ++column)
            counters << QStringLiteral("5.2.2.1.1.1.%1.%2").arg(column).arg(radio);
    }
    for (int port = 1; port <= 2; ++port) {
        for (int column = 1; column <= 4; ++column)
            counters << QStringLiteral("5.2.1.1.1.1.%1.%2").arg(column).arg(port);
    }
    const QStringList info = QStringList{QStringLiteral("1.3.6.1.2.1.1.1.0")}
                             + Rooted({QStringLiteral("1.8.0"), QStringLiteral("1.11.0"), QStringLiteral("1.3.0"),
                                       QStringLiteral("1.9.0"), QStringLiteral("1.10.0")});
    const QStringList device = Rooted({QStringLiteral("5.1.2.1.1.1.1"), QStringLiteral("5.1.2.1.1.2.1"),
                                       QStringLiteral("5.1.2.1.1.3.1"), QStringLiteral("5.1.2.1.1.4.1"),
                                       QStringLiteral("5.1.2.1.1.5.1"), QStringLiteral("5.1.1.0")});
    for (int round = 0; round < rounds; ++round) {
        peerInfo.push_back(SnmpGet(sim.SnmpPort(), info));
        peerSwitch.push_back(SnmpGet(sim.SnmpPort(), device));
        peerStats.push_back(SnmpGet(sim.SnmpPort(), Rooted(counters)));
    }

    // A device that has fallen silent: a page switch ends with its error.
    api.init("", 0, 0, nullptr);
    api.individual();
    api.show();
    QMainWindow *frame = Frame();
    if (!frame || !WaitIdle(frame))
        return 1;
    sim.Down(QLatin1String(kDevice));
    for (int round = 0; round < std::min(rounds, 5); ++round) {
        clock.start();
        Command(frame, round % 2 ? QStringLiteral("&LAN") : QStringLiteral("&Stats"))->trigger();
        WaitIdle(frame);
        silent.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    api.exit();

    std::printf("TRV-6830 window, one simulated device on loopback, %d rounds\n", rounds);
    Report("PlugShow to the Information page filled", show, 300, peerInfo);
    Report("page switch with its read", switchPage, 200, peerSwitch);
    Report("Stats page, 48 counters", stats, 100, peerStats);
    Report("page switch, silent device", silent, kConnectionTestMs + 100, {});
    dlclose(module);
    return 0;
}
