// The TRV-6840 window beside the TRV-6830 window in one run, each against a
// simulated device of its model on loopback: PlugShow to both first-refresh
// pages (Information, then LAN) shown. The TRV-6840 sends no connection test
// before them and reads no AP modes, so it must be no slower than the
// TRV-6830, and under 0.5 s.
//
// Loopback only, bounded: --rounds rounds (default 20, at most 200) per
// build, the builds taking turns, every wait cut at 10 s. Run it in a
// network namespace of its own:
//
//   scripts/in-own-netns build/bench-bin/trv6840_first_refresh_bench [--rounds 20]

#include "bench/support/plugin_window_bench.h"
#include "tests/apsim/simulator_process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QtEndian>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace windowbench;

namespace {

constexpr int kFirstRefreshTimeout = 50;  // hundredths: the request time-out handed to the plug-ins
constexpr double kFirstRefreshGoalMs = 500;

// One build with its simulated device.
struct FirstRefreshBuild
{
    FirstRefreshBuild(const char *buildName, const char *pluginPath, const QString &deviceAddress)
        : name(buildName), plugin(pluginPath), address(deviceAddress)
    {
    }

    const char *name;
    const char *plugin;
    QString address;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    void *module = nullptr;
    Api api;
    std::vector<double> shown;
};

bool StartBuild(FirstRefreshBuild &build, const QString &model, const QString &modelsDir)
{
    apsim::SimulatorOptions options(1, {model});
    options.firstAddress = build.address;
    if (!modelsDir.isEmpty())
        options.extraArguments << QStringLiteral("--models-dir") << modelsDir;
    build.sim = std::make_unique<apsim::SimulatorProcess>(options);
    if (!build.sim->Start()) {
        std::fprintf(stderr, "simulator %s: %s\n", build.name, qPrintable(build.sim->LastError()));
        return false;
    }
    build.module = dlopen(build.plugin, RTLD_NOW | RTLD_LOCAL);
    if (!build.module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return false;
    }
    return LoadApi(build.module, build.api);
}

// PlugShow until the Information and LAN pages hold the device's values.
bool ShowOnce(FirstRefreshBuild &build)
{
    build.api.setSnmp(qToBigEndian(QHostAddress(build.address).toIPv4Address()), "public", "private",
                      build.sim->SnmpPort(), kFirstRefreshTimeout);
    build.api.init("", 0, 0, nullptr);
    build.api.individual();
    QElapsedTimer clock;
    clock.start();
    build.api.show();
    QMainWindow *frame = Frame();
    if (!frame || !WaitIdle(frame))
        return false;
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    auto *model = frame->findChild<QLabel *>(QStringLiteral("Model Name"));
    auto *lanPage = frame->findChild<QWidget *>(QStringLiteral("LAN"));
    const bool filled = model && !model->text().isEmpty() && lanPage;
    build.api.exit();
    QCoreApplication::processEvents();
    build.shown.push_back(ms);
    return filled;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = windowbench::RoundsArgument(app.arguments(), 20, 200);

    QTemporaryDir home;
    qputenv("AIRWARDEN_HOME", home.path().toUtf8());
    FirstRefreshBuild builds[] = {
        {"TRV-6830", TRV6830_PLUGIN, QStringLiteral("127.1.0.1")},
        {"TRV-6840", TRV6840_PLUGIN, QStringLiteral("127.1.1.1")},
    };
    if (!StartBuild(builds[0], QStringLiteral("TRV-6830"), QString())
        || !StartBuild(builds[1], QStringLiteral("TRV-6840"), QStringLiteral(TRV6840_BENCH_MODELS)))
        return 1;
    for (int round = 0; round < rounds; ++round) {
        for (FirstRefreshBuild &build : builds) {
            if (!ShowOnce(build)) {
                std::fprintf(stderr, "%s: the first refresh did not complete\n", build.name);
                return 1;
            }
        }
    }

    std::printf("PlugShow to Information and LAN shown, one simulated device each on loopback, %d rounds\n", rounds);
    Report("TRV-6840", builds[1].shown, kFirstRefreshGoalMs, builds[0].shown);
    Report("TRV-6830", builds[0].shown, kFirstRefreshGoalMs, {});
    std::printf("TRV-6840 / TRV-6830 median ratio %.2f\n", Median(builds[1].shown) / Median(builds[0].shown));
    for (FirstRefreshBuild &build : builds)
        dlclose(build.module);
    return 0;
}
