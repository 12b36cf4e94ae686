// One traffic cycle of the traffic report over 1,000 simulated dual-band
// access points (TRV-9150, through the TRV-4610 plug-in): from "Start" until
// the 2,000 band rows are stored in TransFrameTable (embedded database) and
// listed, with the longest the window's event loop did not answer (a 5 ms
// timer on its thread). Beside it the peer: the same eight objects of each
// device asked with net-snmp directly (one GET each, sent at once), nothing
// stored.
//
// Loopback only (run it in a namespace of its own: scripts/in-own-netns);
// bounded: --devices N (at most 2,000), --runs R (at most 5), every round
// given up after 60 s. QT_QPA_PLATFORM=offscreen.

#include "app/reports/report_host.h"
#include "app/reports/traffic_report.h"
#include "app/widgets/list_ctrl_ex.h"
#include "bench/support/net_snmp_get_round.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "tests/apsim/simulator_process.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kRoundLimitMs = 60000;

class BenchHost : public CReportHost
{
public:
    CADODatabase *Database() const override { return db; }
    int UserLevel() const override { return 0; }
    QString UserName() const override { return QStringLiteral("admin"); }
    QStringList GroupCategoryNames() const override { return {}; }
    QList<PluginExports> Plugins() const override { return plugins; }
    void PostToFrame(quint32) override {}
    void MessageLine(const QString &) override {}
    void EventNotice(int) override {}
    void NewEvent(int, int) override {}
    CADODatabase *db = nullptr;
    QList<PluginExports> plugins;
};

int StoredRows(CADODatabase &db)
{
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM TransFrameTable"));
    return rs.GetFieldValue(0).toInt();
}

struct Round
{
    double seconds = 0;
    int rows = 0;
    qint64 longestPauseMs = 0;
    qint64 startMs = 0;   // "Start" itself: the requests sent
};

Round ReportRound(CReportTrafficFormView &view, CADODatabase &db, int devices)
{
    db.Execute(QStringLiteral("DELETE FROM TransFrameTable"));
    Round round;
    QElapsedTimer pause;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        round.longestPauseMs = std::max(round.longestPauseMs, pause.restart());
    });
    QElapsedTimer timer;
    timer.start();
    pause.start();
    ticker.start();
    view.Start();
    round.startMs = timer.elapsed();
    view.End();   // one pass; its replies are still stored
    while (view.List()->topLevelItemCount() < 2 * devices && timer.elapsed() < kRoundLimitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    round.seconds = double(timer.nsecsElapsed()) / 1e9;
    ticker.stop();
    round.longestPauseMs = std::max(round.longestPauseMs, pause.elapsed());
    round.rows = StoredRows(db);
    return round;
}

// The traffic objects of the TRV-4610 family: address, up time, then frames,
// success and retry rate of both radios.
Round NetSnmpRound(const QList<apsim::SimulatedDevice> &devices, quint16 port)
{
    static const std::vector<oid> kPrefix = {1, 3, 6, 1, 4, 1, 38517, 10, 37, 25};
    static const std::vector<std::vector<oid>> kTails = {
        {2, 1, 1, 1, 1, 2, 1}, {1, 3, 0}, {5, 2, 2, 1, 1, 1, 8, 1}, {5, 2, 2, 1, 1, 1, 2, 1},
        {5, 2, 2, 1, 1, 1, 3, 1}, {5, 2, 2, 1, 1, 1, 8, 2}, {5, 2, 2, 1, 1, 1, 2, 2}, {5, 2, 2, 1, 1, 1, 3, 2}};
    std::vector<std::vector<oid>> objects;
    for (const std::vector<oid> &tail : kTails) {
        objects.push_back(kPrefix);
        objects.back().insert(objects.back().end(), tail.begin(), tail.end());
    }
    QStringList addresses;
    for (const apsim::SimulatedDevice &device : devices)
        addresses << device.Ip();
    Round round;
    const NetSnmpGetRound peer = RunNetSnmpGetRound(addresses, port, objects, kRoundLimitMs,
                                                    [&round](int, const netsnmp_pdu *reply) {
                                                        if (reply->errstat == 0)
                                                            round.rows += 2;
                                                    });
    round.seconds = peer.seconds;
    return round;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int count = 1000;
    int runs = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--devices"))
            count = qBound(1, args[i + 1].toInt(), 2000);
        else if (args[i] == QLatin1String("--runs"))
            runs = qBound(1, args[i + 1].toInt(), 5);
    }
    QTemporaryDir home;
    qputenv("AIRWARDEN_HOME", home.path().toUtf8());
    void *module = dlopen(AW_DIST_DIR "/plugins/trv4610.plx", RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::printf("plug-in: %s\n", dlerror());
        return 1;
    }
    BenchHost host;
    host.plugins = {ResolvePluginExports(module)};
    const auto setSnmp = host.plugins[0].setSnmpParameter;
    apsim::SimulatorOptions options(count, {QStringLiteral("TRV-4610")});
    apsim::SimulatorProcess sim(options);
    if (!setSnmp || !sim.Start()) {
        std::printf("simulator: %s\n", qPrintable(sim.LastError()));
        return 1;
    }
    setSnmp(0, "public", "private", sim.SnmpPort(), 300);
    CADODatabase db;
    db.Open(CADODatabase::EmbeddedConnectionText());
    if (!EnsureEmbeddedSchema(db)) {
        std::printf("database: no schema\n");
        return 1;
    }
    host.db = &db;
    const QList<apsim::SimulatedDevice> devices = sim.Devices();
    QStringList addresses;
    for (const apsim::SimulatedDevice &device : devices)
        addresses << device.Ip();
    CReportTrafficFormView view(host);
    view.OnInitialUpdate();
    view.ThresholdCheck()->setChecked(true);
    view.SetDevices(addresses, QStringList(addresses.size(), QStringLiteral("TRV-9150")));
    view.resize(1000, 700);
    view.show();

    std::printf("== One traffic cycle over %d dual-band devices (loopback) ==\n", int(devices.size()));
    std::printf("%-34s %10s %8s %14s %10s\n", "round", "seconds", "rows", "longest pause", "Start");
    for (int run = 0; run < runs; ++run) {
        const Round ours = ReportRound(view, db, int(devices.size()));
        std::printf("%-34s %10.3f %8d %11lld ms %7lld ms\n", "ours: asked, stored, listed", ours.seconds, ours.rows,
                    ours.longestPauseMs, ours.startMs);
        const Round peer = NetSnmpRound(devices, sim.SnmpPort());
        std::printf("%-34s %10.3f %8d\n", "net-snmp get only (peer)", peer.seconds, peer.rows);
        std::printf("%-34s %10.2f\n", "ratio ours / peer time", ours.seconds / peer.seconds);
    }
    return 0;
}
