#pragma once

// What the plug-in window benches share: the plug-in's exports, its frame,
// waiting for its pages to be idle, its menu commands, the peer's snmpget
// and the report line. Loopback only: the device is the simulator's
// first address; every wait is cut at kWaitMs.

#include "common/controls/settings_page.h"
#include "plugins/shell/plugin_contract.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QtEndian>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace windowbench {

inline constexpr char kDevice[] = "127.1.0.1";
inline constexpr int kWaitMs = 10000;

struct Api
{
    PlugSetSnmpParameterFn setSnmp = nullptr;
    PlugInitFn init = nullptr;
    PlugShowFn show = nullptr;
    PlugExitFn exit = nullptr;
    PlugSetAsFn individual = nullptr;
};

inline QMainWindow *Frame()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("pluginFrame") && widget->isVisible())
            return qobject_cast<QMainWindow *>(widget);
    }
    return nullptr;
}

inline bool AnyBusy(QMainWindow *frame)
{
    const QList<CSettingsPage *> pages = frame->findChildren<CSettingsPage *>();
    return std::any_of(pages.begin(), pages.end(), [](CSettingsPage *page) { return page->IsBusy(); });
}

inline bool WaitIdle(QMainWindow *frame)
{
    QElapsedTimer clock;
    clock.start();
    while (AnyBusy(frame) && clock.elapsed() < kWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return !AnyBusy(frame);
}

inline QAction *Command(QMainWindow *frame, const QString &item)
{
    for (QAction *menu : frame->menuBar()->actions()) {
        for (QAction *action : menu->menu() ? menu->menu()->actions() : QList<QAction *>()) {
            if (action->text() == item)
                return action;
        }
    }
    return nullptr;
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double MaxOf(const std::vector<double> &values)
{
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

inline void Report(const char *what, const std::vector<double> &ours, double goal, const std::vector<double> &peer)
{
    const double median = Median(ours);
    const double peerMedian = Median(peer);
    std::printf("%-44s median %7.1f ms  max %7.1f ms  goal %6.0f ms", what, median, MaxOf(ours), goal);
    if (peerMedian > 0)
        std::printf("  snmpget %7.1f ms  ratio %5.2f", peerMedian, median / peerMedian);
    std::printf("\n");
}

// One snmpget process of these objects; its wall time in ms (-1: failed).
inline double SnmpGet(int port, const QStringList &oids)
{
    QProcess get;
    QStringList args{QStringLiteral("-v2c"), QStringLiteral("-c"), QStringLiteral("public"), QStringLiteral("-r"),
                     QStringLiteral("0"), QStringLiteral("%1:%2").arg(QLatin1String(kDevice)).arg(port)};
    args << oids;
    QElapsedTimer clock;
    clock.start();
    get.start(QStringLiteral("snmpget"), args);
    if (!get.waitForFinished(kWaitMs) || get.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

inline QStringList Rooted(const char *root, const QStringList &relative)
{
    QStringList oids;
    for (const QString &oid : relative)
        oids << QLatin1String(root) + oid;
    return oids;
}

// The exports a window bench calls; false when one is missing.
inline bool LoadApi(void *module, Api &api)
{
    api.setSnmp = reinterpret_cast<PlugSetSnmpParameterFn>(dlsym(module, "PlugSetSnmpParameter"));
    api.init = reinterpret_cast<PlugInitFn>(dlsym(module, "PlugInit"));
    api.show = reinterpret_cast<PlugShowFn>(dlsym(module, "PlugShow"));
    api.exit = reinterpret_cast<PlugExitFn>(dlsym(module, "PlugExit"));
    api.individual = reinterpret_cast<PlugSetAsFn>(dlsym(module, "PlugSetAsIndividual"));
    return api.setSnmp && api.init && api.show && api.exit && api.individual;
}

// Bench set-up shared by the page benches: the rounds asked for and the
// plug-in opened and aimed at the simulated device.
// The rounds of "--rounds N" (else `fallback`), within 1 to `most`.
inline int RoundsArgument(const QStringList &args, int fallback, int most)
{
    const int at = int(args.indexOf(QStringLiteral("--rounds")));
    return at > 0 && at + 1 < args.size() ? std::clamp(args.at(at + 1).toInt(), 1, most) : fallback;
}

// Opens the plug-in library, takes its exports and aims it at the device
// (`timeout` hundredths); null when that fails (the reason on stderr).
inline void *OpenPlugin(const char *path, Api &api, int snmpPort, int timeout)
{
    void *module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return nullptr;
    }
    if (!LoadApi(module, api)) {
        dlclose(module);
        return nullptr;
    }
    api.setSnmp(qToBigEndian(QHostAddress(QLatin1String(kDevice)).toIPv4Address()), "public", "private", snmpPort,
                timeout);
    return module;
}

// Opens the plug-in's window as the host does and waits for its first reads;
// null when it did not open or stayed busy.
inline QMainWindow *ShowWindow(const Api &api)
{
    api.init("", 0, 0, nullptr);
    api.individual();
    api.show();
    QMainWindow *frame = Frame();
    return frame && WaitIdle(frame) ? frame : nullptr;
}

} // namespace windowbench
