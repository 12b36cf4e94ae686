// Figures of the device inventory, each bounded in count and time:
//   discovery  1,000 simulated devices answer a ZEMP discovery; measured
//              from the broadcast until the last row is stored and painted
//              (goal: the discovery time-out plus 1 s). Needs a private
//              network namespace: scripts/in-own-netns build/bench-bin/inventory_bench discovery
//   view       the device view over 10,000 devices: opened (filled and
//              painted; goal < 0.5 s) and sorted by each sortable column
//              (goal < 0.2 s each).
// Without an argument both run.

#include "common/text_cipher.h"
#include "app/core/app_options.h"
#include "app/core/plugin_loader.h"
#include "app/inventory/device_discovery.h"
#include "app/inventory/device_store.h"
#include "app/inventory/device_table_view.h"
#include "app/inventory/group_view.h"
#include "app/inventory/inventory_host.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/profile.h"
#include "tests/apsim/simulator_process.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kDiscoveredDevices = 1000;
constexpr int kListedDevices = 10000;
// Odd, so that Median has a true middle value.
constexpr int kRuns = 3;
constexpr int kDiscoveryTimeoutUnits = 300;   // 3 s, in 10 ms units

// The host the views work against, with its own temporary folder, database and plug-ins. A view
// keeps to the host it was given, so declare the host first and let it outlive the view.
class BenchHost : public CInventoryHost
{
public:
    BenchHost()
    {
        // Set before the connection text is asked for. The variable belongs to the whole process,
        // so each new host replaces the value of the one before.
        qputenv("AIRWARDEN_HOME", m_home.path().toUtf8());
        db.Open(CADODatabase::EmbeddedConnectionText());
        EnsureEmbeddedSchema(db);
        options.discoveryTimeout = kDiscoveryTimeoutUnits;
        // Without retries the discovery has a single time-out to wait for, which is what the goal
        // in RunDiscovery counts on.
        options.discoveryRetry = 0;
    }
    // The queue is ended through a function inside the module, so this must come before dlclose
    // unmaps that code. A host that never loaded the driver skips both.
    ~BenchHost() override
    {
        if (module) {
            reinterpret_cast<CmdQueueExitFn>(dlsym(module, "CmdQueue_Exit"))(queue);
            dlclose(module);
        }
        plugins.Unload();
    }

    // False when the driver does not open, gives no queue, or no plug-in is recorded. Whatever was
    // loaded by then is still released by the destructor.
    bool LoadDriverAndPlugins()
    {
        const QString driver = QDir(QStringLiteral(AW_DIST_DIR)).filePath(QStringLiteral("driver/libtaskline.so"));
        // RTLD_NOW makes unresolved functions fail here and not at a first call during the
        // measurement.
        module = dlopen(QFile::encodeName(driver).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            return false;
        queue = reinterpret_cast<CmdQueueInitFn>(dlsym(module, "CmdQueue_Init"))("127.0.0.1");
        plugins.LoadPlugins(QStringLiteral(AW_INV_TEST_PLUGIN_DIR), options, Profile(m_home.filePath("options.ini")), {});
        return queue && !plugins.Records().isEmpty();
    }

    const AppOptions &Options() const override { return options; }
    CADODatabase *Database() const override { return const_cast<CADODatabase *>(&db); }
    const CPluginRegistry &Plugins() const override { return plugins; }
    // Both log calls do nothing, so logging adds no time to the figures.
    void AppLog(const QString &, const QString &) override {}
    void WriteLogFile(const QString &, const QString &) override {}
    QString UserName() const override { return QStringLiteral("admin"); }
    int UserLevel() const override { return 0; }
    void *TasklineModule() const override { return module; }
    CDeviceCmdQueue *TasklineQueue() const override { return queue; }
    WorkspaceSelection TreeSelection() const override { return {}; }
    void HighlightGroupCategory() override {}
    QString ZempLocalAddress() const override { return QStringLiteral("127.0.0.1"); }

    AppOptions options;
    CADODatabase db;
    CPluginRegistry plugins;
    // Module and queue stay null until LoadDriverAndPlugins; the view figures never call it and
    // run without them.
    void *module = nullptr;
    CDeviceCmdQueue *queue = nullptr;

private:
    QTemporaryDir m_home;
};

// Takes a copy, so the caller's list keeps its order. Of three values it returns index 1; an even
// count would give the upper of the middle two, and an empty list is not allowed.
double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The result tells whether all devices were found in each run; a missed goal shows only in the
// printed ratio.
int RunDiscovery()
{
    apsim::SimulatorOptions simOptions(kDiscoveredDevices, {QStringLiteral("TRV-6830"), QStringLiteral("TRV-4610")});
    simOptions.zemp = true;
    // One simulator serves all the runs, while each run gets a new host and so starts with an
    // empty device table.
    apsim::SimulatorProcess sim(simOptions);
    if (!sim.Start()) {
        fprintf(stderr, "simulator: %s\n", qPrintable(sim.LastError()));
        return 1;
    }
    QList<double> totals;
    QList<double> lastRows;
    for (int run = 0; run < kRuns; ++run) {
        BenchHost host;
        if (!host.LoadDriverAndPlugins()) {
            fprintf(stderr, "no Taskline driver or test plug-ins (build the tests)\n");
            return 1;
        }
        CGroupView view(host);
        view.resize(1000, 700);
        view.show();
        // The first showing is finished before the clock starts and is not counted.
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        qint64 lastRow = 0;
        // Each insertion overwrites the time, so the last one remains.
        QObject::connect(view.Model(), &QAbstractItemModel::rowsInserted, [&] { lastRow = clock.elapsed(); });
        clock.start();
        // The figures rest on this call returning only when the discovery is over: the total and
        // the row count are taken right after it, with no event loop between.
        view.Discovery().DiscoverDevices();
        // repaint() paints at once, where update() would leave the painting to a later turn of the
        // event loop, outside the time taken.
        view.ReportList()->viewport()->repaint();
        const double total = clock.nsecsElapsed() / 1e6;
        // One device too few or too many ends the whole measurement without figures.
        if (view.Model()->rowCount() != kDiscoveredDevices) {
            fprintf(stderr, "found %d devices\n", view.Model()->rowCount());
            return 1;
        }
        totals << total;
        lastRows << double(lastRow);
    }
    // 300 units of 10 ms plus 1000 ms give 4000 ms; a median of 3600 ms would print a ratio of
    // 0.90.
    const double goal = kDiscoveryTimeoutUnits * 10.0 + 1000.0;
    printf("discovery of %d devices, time-out %d ms: broadcast to the last row stored and painted %.0f ms "
           "(median of %d; last new row in the list at %.0f ms); goal %.0f ms; ratio %.2f\n",
           kDiscoveredDevices, kDiscoveryTimeoutUnits * 10, Median(totals), kRuns, Median(lastRows), goal,
           Median(totals) / goal);
    return 0;
}

void FillTable(CADODatabase &db)
{
    const QStringList models = {"TRV-9150", "TRV-6830", "TRX-4873", "TRV-6840"};
    // One transaction for all rows spares a commit for each of the 10,000 inserts.
    db.BeginTransaction();
    for (int i = 0; i < kListedDevices; ++i) {
        db.Execute(QStringLiteral("INSERT INTO DeviceTable (ModelName, MacAddress, IPAddress, NetMask, Location, "
                                  "FirmwareVer, AccessName, AccessPassword, IsActive, Type, IsNoSubNet) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {models[i % 4], QStringLiteral("024E56%1").arg(i, 6, 16, QLatin1Char('0')).toUpper(),
                    QStringLiteral("10.%1.%2.%3").arg(i / 65536).arg(i / 256 % 256).arg(i % 256),
                    QStringLiteral("255.0.0.0"), QStringLiteral("Building %1 room %2").arg((i * 7919) % 97).arg(i % 13),
                    QStringLiteral("v2.10r%1").arg(i % 50), QStringLiteral("admin"),
                    StoredSecret(QStringLiteral("pw%1").arg(i)), i % 5 ? 1 : 0, i % 7 == 0 ? 1 : 0, 0});
    }
    db.CommitTransaction();
}

int RunView()
{
    BenchHost host;
    host.plugins.LoadPlugins(QStringLiteral(AW_INV_TEST_PLUGIN_DIR), host.options, Profile(QString()), {});
    FillTable(host.db);
    QList<double> opens;
    // One list for each entry of keys; the names printed below follow the same order, so a new key
    // needs a change in all three and in the loops' count of 4.
    QList<QList<double>> sorts(4);
    const int keys[] = {DeviceColumn::IpAddress, DeviceColumn::ModelName, DeviceColumn::Location, CGroupView::kSortByType};
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        // Started before the view is built, so that filling it counts as part of opening.
        clock.start();
        CGroupView view(host);
        view.resize(1000, 700);
        view.show();
        view.repaint();
        opens << clock.nsecsElapsed() / 1e6;
        if (view.Model()->rowCount() != kListedDevices)
            return 1;
        for (int k = 0; k < 4; ++k) {
            // The sorts run one after another on the same view, each starting from the order the
            // last one left.
            clock.restart();
            // The type is sorted through SortBy, the other keys through the handler of a click on
            // their column.
            if (keys[k] == CGroupView::kSortByType)
                view.SortBy(3);
            else
                view.OnColumnClick(keys[k]);
            view.repaint();
            sorts[k] << clock.nsecsElapsed() / 1e6;
        }
    }
    printf("device view, %d devices: opened and painted %.0f ms (median of %d; goal 500 ms; ratio %.2f)\n",
           kListedDevices, Median(opens), kRuns, Median(opens) / 500);
    const char *names[] = {"IP address", "model name", "location", "type"};
    for (int k = 0; k < 4; ++k)
        printf("  sorted by %s: %.1f ms (goal 200 ms; ratio %.2f)\n", names[k], Median(sorts[k]), Median(sorts[k]) / 200);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Must precede the QApplication, which chooses its platform plug-in when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    int result = 0;
    // The results are joined by OR, so a failed view run does not stop the discovery but still
    // makes the exit code 1. An unknown argument runs neither and returns 0.
    if (which.isEmpty() || which == QLatin1String("view"))
        result |= RunView();
    if (which.isEmpty() || which == QLatin1String("discovery"))
        result |= RunDiscovery();
    return result;
}
