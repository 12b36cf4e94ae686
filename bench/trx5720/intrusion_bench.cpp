// The TRX-5720 window's Intrusion page against one simulated device on
// loopback that sees 500 access points: "Detect" to the list filled (the
// survey set, the walk of the survey table, the rows listed), and a change
// of the type filter over the rows read. Beside it, net-snmp's snmpbulkwalk
// of the same table (a process per walk: what a script would pay).
//
// Loopback only, bounded: --rounds rounds (default 10, at most 100), every
// wait cut at 10 s. Run it in a network namespace of its own:
//
//   scripts/in-own-netns build/bench-bin/trx5720_intrusion_bench [--rounds 10]

#include "bench/support/plugin_window_bench.h"
#include "tests/apsim/simulator_process.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtEndian>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace windowbench;

namespace {

constexpr int kIntrusionBenchTimeout = 100;  // hundredths: the request time-out handed to the plug-in
constexpr int kIntrusionBenchAps = 500;
constexpr char kIntrusionBenchSurvey[] = "1.3.6.1.4.1.38517.10.37.36.3.4.1.8.1";
const char *const kIntrusionBenchTypes[] = {"New", "Valid", "Neighborhood", "Rogue"};

QList<QHash<QString, QString>> SurveyedAps()
{
    QList<QHash<QString, QString>> aps;
    for (int i = 0; i < kIntrusionBenchAps; ++i) {
        aps.append({{QStringLiteral("bssid"), QStringLiteral("00D0C9%1").arg(i, 6, 16, QLatin1Char('0'))},
                    {QStringLiteral("channel"), QString::number(1 + i % 11)},
                    {QStringLiteral("ssid"), QStringLiteral("ap-%1").arg(i)},
                    {QStringLiteral("type"), QLatin1String(kIntrusionBenchTypes[i % 4])}});
    }
    return aps;
}

int ShownRows(const QTableView *list)
{
    int shown = 0;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        shown += list->isRowHidden(row) ? 0 : 1;
    return shown;
}

// One snmpbulkwalk process of the survey table; its wall time in ms and
// the number of objects it printed (-1: failed).
double BulkWalk(int port, int *objects)
{
    QProcess walk;
    walk.start(QStringLiteral("snmpbulkwalk"),
               {QStringLiteral("-v2c"), QStringLiteral("-c"), QStringLiteral("public"), QStringLiteral("-r"),
                QStringLiteral("0"), QStringLiteral("-Cr25"), QStringLiteral("%1:%2").arg(QLatin1String(kDevice)).arg(port),
                QLatin1String(kIntrusionBenchSurvey)});
    QElapsedTimer clock;
    clock.start();
    if (!walk.waitForFinished(kWaitMs) || walk.exitCode() != 0)
        return -1;
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    *objects = int(walk.readAllStandardOutput().count('\n'));
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = RoundsArgument(app.arguments(), 10, 100);
    QTemporaryDir home;
    qputenv("AIRWARDEN_HOME", home.path().toUtf8());
    apsim::SimulatorOptions options(1, {QStringLiteral("TRX-5720")});
    options.firstAddress = QLatin1String(kDevice);
    apsim::SimulatorProcess sim(options);
    if (!sim.Start() || !sim.SetEntries(QLatin1String(kDevice), QStringLiteral("neighbours"), SurveyedAps())) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.LastError()));
        return 1;
    }
    Api api;
    void *module = OpenPlugin(TRX5720_PLUGIN, api, sim.SnmpPort(), kIntrusionBenchTimeout);
    if (!module)
        return 1;
    QMainWindow *frame = ShowWindow(api);
    if (!frame)
        return 1;
    Command(frame, QStringLiteral("&Intrusion"))->trigger();
    WaitIdle(frame);
    auto *detect = frame->findChild<QPushButton *>(QStringLiteral("intrusionDetect"));
    auto *filter = frame->findChild<QComboBox *>(QStringLiteral("intrusionFilter"));
    auto *list = frame->findChild<QTableView *>(QStringLiteral("intrusionList"));
    if (!detect || !filter || !list)
        return 1;

    std::vector<double> listed, filtered, peer;
    std::vector<double> byChoice[5];
    QElapsedTimer clock;
    for (int round = 0; round < rounds; ++round) {
        clock.start();
        detect->click();
        while ((!detect->isEnabled() || list->model()->rowCount() != kIntrusionBenchAps) && clock.elapsed() < kWaitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        listed.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (list->model()->rowCount() != kIntrusionBenchAps) {
            std::fprintf(stderr, "listed %d of %d rows\n", list->model()->rowCount(), kIntrusionBenchAps);
            return 1;
        }
        // Each type, then every row again; the view drawn as the user sees it.
        for (const int choice : {3, 1, 2, 4, 0}) {
            clock.start();
            filter->setCurrentIndex(choice);
            list->viewport()->repaint();
            filtered.push_back(double(clock.nsecsElapsed()) / 1e6);
            byChoice[choice].push_back(filtered.back());
            const int expected = choice == 0 ? kIntrusionBenchAps : kIntrusionBenchAps / 4;
            if (ShownRows(list) != expected) {
                std::fprintf(stderr, "filter %d shows %d rows, not %d\n", choice, ShownRows(list), expected);
                return 1;
            }
        }
        int objects = 0;
        peer.push_back(BulkWalk(sim.SnmpPort(), &objects));
        if (objects < kIntrusionBenchAps * 8) {
            std::fprintf(stderr, "snmpbulkwalk printed %d objects\n", objects);
            return 1;
        }
    }
    api.exit();

    std::printf("TRX-5720 Intrusion page, %d surveyed access points on loopback, %d rounds\n", kIntrusionBenchAps,
                rounds);
    Report("Detect to the list filled", listed, 1000, {});
    std::printf("  snmpbulkwalk of the survey table: median %7.1f ms  ratio %5.2f\n", Median(peer),
                Median(listed) / Median(peer));
    Report("type filter change (drawn)", filtered, 50, {});
    const char *choices[] = {"to All", "to Valid", "to Neighborhood", "to Rogue", "to New"};
    for (int choice = 0; choice < 5; ++choice)
        Report(choices[choice], byChoice[choice], 50, {});
    dlclose(module);
    return 0;
}
