// The dashboard over 10,000 DeviceTable rows of 50 models and 5,000
// TempStationTable rows in the embedded database (generated once per run
// into a temporary data folder):
//
//   FullRefresh     the four pies emptied and refilled and the station list
//                   refilled, then the form painted (what coming on screen
//                   costs after its delete)
//   NoticeRefill    a poll's notice taken in: the station list and the
//                   station pie refilled, the form painted
//   GroupedCounts   the four grouped counts alone, through the database layer
//
// Then, in the same run and on the same file, the sqlite3 command-line tool
// runs the same four counts ten times in one process (".timer on"); the
// median of its per-round sums is printed beside the figures.
//
// Bounded: fixed iteration counts. QT_QPA_PLATFORM=offscreen is set.

#include "app/monitoring/dashboard_data.h"
#include "app/monitoring/general_form.h"
#include "bench/support/gui_db_bench.h"
#include "bench/support/monitoring_bench_host.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kDevices = 10000;
constexpr int kModels = 50;
constexpr int kStations = 5000;
constexpr int kCliRounds = 10;

CADODatabase *g_db = nullptr;
CGeneralForm *g_form = nullptr;

const char *const kCounts[] = {DashboardSql::kAccessPointCounts, DashboardSql::kStationBandCounts,
                               DashboardSql::kModelCounts, DashboardSql::kModelCounts};

void PopulateDevices(CADODatabase &db)
{
    db.Execute(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO DeviceTable (ModelName, MacAddress, IPAddress, Type, IsActive) "
                   "SELECT 'TRV-' || (1000 + i % ?), printf('024E56%06X', i), "
                   "'10.' || (i / 65536) || '.' || ((i / 256) % 256) || '.' || (i % 256), "
                   "CASE i % 5 WHEN 0 THEN 0 WHEN 1 THEN 1 WHEN 2 THEN 2 WHEN 3 THEN 4 ELSE 16 END, 1 FROM n"),
               {kDevices, kModels});
}

void PopulateStations(CADODatabase &db)
{
    db.Execute(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO TempStationTable (MacAddress, APipAddress, STBand, Authentication, `Signal`, SSID, PowerSM) "
                   "SELECT printf('00115A%06X', i) || 'TRV-' || (1000 + i % ?), "
                   "'10.0.' || ((i / 256) % 40) || '.' || (i % 256), "
                   "CASE i % 3 WHEN 0 THEN '802.11a' WHEN 1 THEN '802.11g' ELSE '802.11n' END, "
                   "'WPA2-PSK', -30 - i % 60, 'Office' || (i % 4), 'Off' FROM n"),
               {kStations, kModels});
}

void Paint()
{
    g_form->repaint();
    QCoreApplication::processEvents();
}

void FullRefresh(benchmark::State &state)
{
    for (auto _ : state) {
        g_form->RefreshAll();
        Paint();
    }
    state.counters["rows"] = g_form->StationModel()->rowCount();
}

void NoticeRefill(benchmark::State &state)
{
    WindowMessage notice;
    notice.message = WM_VIEW_NOTICE;
    notice.wParam = 1;
    for (auto _ : state) {
        g_form->OnViewMessage(notice);
        Paint();
    }
    state.counters["rows"] = g_form->StationModel()->rowCount();
}

void GroupedCounts(benchmark::State &state)
{
    for (auto _ : state) {
        int groups = 0;
        for (const char *sql : kCounts) {
            CADORecordset rs(g_db);
            rs.Open(QLatin1String(sql));
            for (; !rs.IsEOF(); rs.MoveNext())
                ++groups;
        }
        benchmark::DoNotOptimize(groups);
    }
}

// The sqlite3 tool's median time per round of the four counts, in ms; -1
// when it could not be run.
double SqliteCliMedianMs(const QString &file)
{
    QByteArray script = ".timer on\n.output /dev/null\n";
    for (int round = 0; round < kCliRounds; ++round) {
        for (const char *sql : kCounts)
            script += QByteArray(sql) + ";\n";
    }
    QProcess cli;
    cli.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file});
    if (!cli.waitForStarted(5000))
        return -1;
    cli.write(script);
    cli.closeWriteChannel();
    if (!cli.waitForFinished(60000))
        return -1;
    const QString out = QString::fromLocal8Bit(cli.readAllStandardOutput() + cli.readAllStandardError());
    QList<double> runs;
    const QRegularExpression real(QStringLiteral("Run Time: real ([0-9.]+)"));
    for (auto it = real.globalMatch(out); it.hasNext();)
        runs << it.next().captured(1).toDouble() * 1000.0;
    if (runs.size() != kCliRounds * int(std::size(kCounts)))
        return -1;
    QList<double> rounds;
    for (int r = 0; r < kCliRounds; ++r) {
        double sum = 0;
        for (int q = 0; q < int(std::size(kCounts)); ++q)
            sum += runs[r * int(std::size(kCounts)) + q];
        rounds << sum;
    }
    std::sort(rounds.begin(), rounds.end());
    return (rounds[kCliRounds / 2 - 1] + rounds[kCliRounds / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    benchsupport::PrepareOffscreen();
    QApplication app(argc, argv);
    benchsupport::ReportUnexpectedBoxes();
    QTemporaryDir home;
    CADODatabase db;
    benchsupport::OpenEmbeddedDatabase(home, db);
    PopulateDevices(db);
    g_db = &db;
    printf("DeviceTable: %d rows of %d models; TempStationTable: %d rows\n", kDevices, kModels, kStations);
    for (const char *sql : {DashboardSql::kAccessPointCounts, DashboardSql::kStationBandCounts,
                            DashboardSql::kModelCounts, DashboardSql::kStationRows}) {
        printf("%s:\n", sql);
        benchsupport::PrintPlan(db, QLatin1String(sql), {});
    }

    benchsupport::MonitoringBenchHost host;
    host.db = &db;
    CGeneralForm form(host);
    form.resize(1000, 700);
    form.OnInitialUpdate();
    form.show();  // no frame: the delete runs, no poll is asked
    QCoreApplication::processEvents();
    g_form = &form;

    benchmark::Initialize(&argc, argv);
    // The stations after coming on screen, which empties their table.
    PopulateStations(db);
    benchmark::RegisterBenchmark("FullRefresh", FullRefresh)->Iterations(20)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("NoticeRefill", NoticeRefill)->Iterations(20)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GroupedCounts", GroupedCounts)->Iterations(20)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const QString file = CADODatabase::EmbeddedConnectionText().section(QLatin1String("Data Source="), 1);
    const double cli = SqliteCliMedianMs(file);
    if (cli < 0)
        printf("sqlite3 command-line tool: could not be run\n");
    else
        printf("sqlite3 command-line tool, the same four counts: %.2f ms per round (median of %d)\n", cli, kCliRounds);
    g_form = nullptr;
    g_db = nullptr;
    return 0;
}
