// The association report over 1,000,000 StationTable rows in the embedded
// database (generated once per run into a temporary data folder), one day
// of which holds 20,000 rows:
//
//   SearchOneDay   "Search" over that day: the query, both lists filled and
//                  the station list painted
//   ShellOneDay    the sqlite3 shell running the same statement on the same
//                  file (a process per run, its output thrown away)
//   ExportText     the 20,000 rows written as a text file
//
// During one more export a 5 ms timer on the window's thread measures the
// longest the event loop did not answer; it is printed after the figures.
//
// Bounded: fixed iteration counts. QT_QPA_PLATFORM=offscreen.

#include "app/reports/association_report.h"
#include "app/reports/report_host.h"
#include "app/widgets/list_ctrl_ex.h"
#include "bench/support/gui_db_bench.h"
#include "db/schema.h"
#include "platform/ado_database.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kRows = 1000000;
constexpr int kDayRows = 20000;
const QDate kDay(2024, 6, 1);

class BenchHost : public CReportHost
{
public:
    CADODatabase *Database() const override { return db; }
    int UserLevel() const override { return 0; }
    QString UserName() const override { return QStringLiteral("admin"); }
    QStringList GroupCategoryNames() const override { return {}; }
    QList<PluginExports> Plugins() const override { return {}; }
    void PostToFrame(quint32) override {}
    CADODatabase *db = nullptr;
};

BenchHost g_host;
CReportAssociateForm *g_form = nullptr;
QString g_file;
QString g_exportPath;

// 20,000 rows on the chosen day (one every 4 seconds), the rest one every
// 31 seconds from a year before it.
void Populate(CADODatabase &db)
{
    db.Execute(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO StationTable (MacAddress, APipAddress, STBand, Authentication, Signal, PowerSM, "
                   "SSID, IsActive, DateTime) "
                   "SELECT printf('00A0C9%06X', i) || 'TRV-9150', '10.0.' || (i % 40) || '.1', "
                   "CASE i % 3 WHEN 0 THEN '802.11a' WHEN 1 THEN '802.11b' ELSE '802.11g' END, 'WPA-PSK', "
                   "-(i % 90), CASE i % 2 WHEN 0 THEN 'Off' ELSE 'On' END, 'ssid' || (i % 8), 1, "
                   "CASE WHEN i <= ? THEN datetime('2024-06-01', '+' || ((i - 1) * 4) || ' seconds') "
                   "ELSE datetime('2023-06-01', '+' || (i * 31) || ' seconds') END FROM n"),
               {kRows, kDayRows});
}

// The exported file is not handed to a desktop program.
class OpenSink : public QObject
{
    Q_OBJECT
public slots:
    void Open(const QUrl &) {}
};

void SearchOneDay(benchmark::State &state)
{
    g_form->FromEdit()->setDateTime(QDateTime(kDay, QTime(0, 0)));
    g_form->ToEdit()->setDateTime(QDateTime(kDay, QTime(23, 59, 59)));
    for (auto _ : state) {
        g_form->Search();
        g_form->StationList()->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = g_form->StationList()->topLevelItemCount();
}

void ShellOneDay(benchmark::State &state)
{
    const QString sql = QStringLiteral("SELECT DateTime, SSID, MacAddress, STBand, Authentication, Signal, PowerSM "
                                       "FROM StationTable WHERE DateTime>='2024-06-01 00:00:00' AND "
                                       "DateTime<='2024-06-01 23:59:59' ORDER BY DateTime DESC;");
    for (auto _ : state) {
        QProcess shell;
        shell.setStandardOutputFile(QProcess::nullDevice());
        shell.start(QStringLiteral("sqlite3"), {g_file, sql});
        shell.waitForFinished(60000);
        if (shell.exitCode() != 0)
            state.SkipWithError("sqlite3 failed");
    }
}

void ExportText(benchmark::State &state)
{
    for (auto _ : state) {
        if (!g_form->Export(0))
            state.SkipWithError("the export failed");
    }
}

// The longest pause of the event loop while one export runs, and the
// export's own time.
std::pair<qint64, qint64> LongestGapDuringExport()
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    ticker.start(5);
    qint64 exportTime = -1;
    qint64 exportEnd = -1;
    QTimer::singleShot(20, &ticker, [&] {
        QElapsedTimer own;
        own.start();
        g_form->Export(0);
        exportTime = own.elapsed();
        exportEnd = clock.elapsed();
    });
    // Until the first tick after the export: that tick measures the pause
    // the export itself made.
    while (exportEnd < 0 || last < exportEnd)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return {longest, exportTime};
}

} // namespace

int main(int argc, char **argv)
{
    benchsupport::PrepareOffscreen();
    QTemporaryDir home;
    qputenv("AIRWARDEN_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    benchsupport::ReportUnexpectedBoxes();
    g_exportPath = home.filePath(QStringLiteral("stations.txt"));
    ModalSeam::SetResponder([](const ModalSeam::Request &request) {
        if (auto *chooser = qobject_cast<QFileDialog *>(request.dialog)) {
            chooser->selectFile(g_exportPath);
            return int(QDialog::Accepted);
        }
        fprintf(stderr, "unexpected message: %s\n", qPrintable(request.text));
        return int(QMessageBox::Ok);
    });
    OpenSink sink;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "Open");
    CADODatabase db;
    db.Open(CADODatabase::EmbeddedConnectionText());
    if (!EnsureEmbeddedSchema(db))
        return 1;
    g_file = home.filePath(QStringLiteral("AWDDb.sqlite"));
    QElapsedTimer fill;
    fill.start();
    Populate(db);
    printf("populated %d rows in %lld ms\n", kRows, fill.elapsed());
    benchsupport::PrintPlan(db,
                            QStringLiteral("SELECT DateTime, SSID, MacAddress, STBand, Authentication, `Signal`, PowerSM "
                                           "FROM StationTable WHERE DateTime>=? AND DateTime<=? ORDER BY DateTime DESC"),
                            {QStringLiteral("2024-06-01 00:00:00"), QStringLiteral("2024-06-01 23:59:59")});
    g_host.db = &db;
    CReportAssociateForm form(g_host);
    g_form = &form;
    form.OnInitialUpdate();
    form.resize(1000, 700);
    form.show();

    benchmark::RegisterBenchmark("SearchOneDay", SearchOneDay)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("ShellOneDay", ShellOneDay)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("ExportText", ExportText)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto [gap, exportTime] = LongestGapDuringExport();
    printf("one more export of %d rows: %lld ms; longest event-loop pause meanwhile: %lld ms\n",
           form.ExportList()->topLevelItemCount(), exportTime, gap);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    return 0;
}

#include "association_report_bench.moc"
