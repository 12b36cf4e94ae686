// The event view over 1,000,000 EventInformationTable rows in the embedded
// database (generated once per run into a temporary data folder):
//
//   RootFirstScreen  the event branch's root chosen: counted, first page read
//                    and painted
//   KindFolder       the "System" folder (a quarter of the rows)
//   WatchList        a watch list of 40 devices and one event name
//   SearchDay        "Search" over one day (about 2,900 rows)
//   ScrollDeep       the root's list scrolled down through 20,000 rows (offered
//                    a page at a time) and painted there
//
// Then, outside Google Benchmark, the live load: a writer thread with its own
// connection stores 1,000 events a second for 10 seconds (ten a batch, one
// batch every 10 ms, as the recorder commits them) and announces them as the
// frame does, once per turn of the window's event loop; the view takes them in while a 5 ms timer on the window's thread measures
// the longest the event loop did not answer. Every stored event must appear.
//
// Bounded: fixed iteration counts and a 10 s load. QT_QPA_PLATFORM=offscreen.

#include "app/core/user_texts.h"
#include "app/core/view_base.h"
#include "app/models/event_list_model.h"
#include "app/monitoring/event_view.h"
#include "app/monitoring/monitoring_host.h"
#include "app/monitoring/watch_list_store.h"
#include "bench/support/gui_db_bench.h"
#include "bench/support/monitoring_bench_host.h"
#include "common/controls/modal_seam.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

constexpr int kRows = 1000000;
// One event every 30 seconds from 2024-01-01: the rows span 347 days.
constexpr int kSecondsApart = 30;
constexpr int kLoadSeconds = 10;
constexpr int kBatchesPerSecond = 100;
constexpr int kBatchSize = 10;

benchsupport::MonitoringBenchHost g_host;
CEventView *g_view = nullptr;

void Populate(CADODatabase &db)
{
    db.Execute(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO EventInformationTable (eventName, DateTime, Source, Description, ReadFlag, Content) "
                   "SELECT CASE i % 8 WHEN 0 THEN 'LinkUp' WHEN 1 THEN 'LinkDown(snmpv2)' WHEN 2 THEN 'PollingOk' "
                   "WHEN 3 THEN 'PollingFailed' WHEN 4 THEN 'TransmitThreshold' WHEN 5 THEN 'ColdStart' "
                   "WHEN 6 THEN 'AuthenticationFailure' ELSE 'WarmStart(snmpv2)' END, "
                   "datetime('2024-01-01', '+' || (i * ?) || ' seconds'), "
                   "'10.0.' || (i % 40) || '.' || (i % 250), 'Event number ' || i, i % 2, "
                   "CASE WHEN i % 8 IN (2, 3, 4) THEN '' ELSE "
                   "'Oid:1.3.6.1.6.3.1.1.5.4|Enterprise:1.3.6.1.4.1.99|Version: SNMPv2c|count:1|ifIndex.1 = ' || i || '@' END "
                   "FROM n"),
               {kRows, kSecondsApart});
    QStringList devices;
    for (int i = 0; i < 40; ++i)
        devices << QStringLiteral("10.0.%1.%1").arg(i);
    CWatchListStore(db).Create(QStringLiteral("bench watch"), QDateTime::currentDateTime(), devices,
                               {QStringLiteral("PollingFailed")});
}

void Paint()
{
    g_view->List()->viewport()->repaint();
    QCoreApplication::processEvents();
}

void Show(benchmark::State &state, const QString &item)
{
    for (auto _ : state) {
        g_view->ReloadFor(item);
        Paint();
    }
    state.counters["rows"] = g_view->Model()->TotalCount();
}

void RootFirstScreen(benchmark::State &state)
{
    Show(state, UserText(UserTextId::FaultManage));
}

void KindFolder(benchmark::State &state)
{
    Show(state, QStringLiteral("System"));
}

void WatchList(benchmark::State &state)
{
    Show(state, QStringLiteral("bench watch"));
}

void SearchDay(benchmark::State &state)
{
    EventFilter filter;
    filter.scope = EventFilter::Scope::Search;
    filter.from = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
    filter.until = filter.from.addDays(1);
    for (auto _ : state) {
        g_view->Model()->Load(filter);
        Paint();
    }
    state.counters["rows"] = g_view->Model()->TotalCount();
}

void ScrollDeep(benchmark::State &state)
{
    constexpr int kDepth = 20000;
    for (auto _ : state) {
        state.PauseTiming();
        g_view->ReloadFor(UserText(UserTextId::FaultManage));
        Paint();
        state.ResumeTiming();
        while (g_view->Model()->rowCount() < kDepth) {
            g_view->List()->scrollToBottom();
            Paint();
        }
    }
}

// The live load: returns false when an event went missing.
bool LiveLoad()
{
    g_view->ReloadFor(UserText(UserTextId::FaultManage));
    Paint();
    std::atomic<bool> done{false};
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    qint64 longestInsert = 0;
    int announcements = 0;
    std::atomic<bool> announced{false};
    QPointer<CEventView> view = g_view;
    std::thread writer([&] {
        CADODatabase db;
        db.Open(CADODatabase::EmbeddedConnectionText());
        QElapsedTimer pace;
        pace.start();
        for (int batch = 0; batch < kLoadSeconds * kBatchesPerSecond; ++batch) {
            const qint64 due = qint64(batch) * 1000 / kBatchesPerSecond;
            if (const qint64 wait = due - pace.elapsed(); wait > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            db.BeginTransaction();
            for (int i = 0; i < kBatchSize; ++i)
                db.Execute(QStringLiteral("INSERT INTO EventInformationTable (eventName, DateTime, Source, "
                                          "Description, ReadFlag, Content) VALUES (?, ?, ?, ?, 0, ?)"),
                           {QStringLiteral("LinkUp(snmpv2)"), QDateTime::currentDateTime(),
                            QStringLiteral("127.0.0.1"), QStringLiteral("live"),
                            QStringLiteral("Oid:1.3.6.1.6.3.1.1.5.4|Enterprise:|Version: SNMPv2c|count:0|")});
            db.CommitTransaction();
            if (announced.exchange(true))
                continue;
            QMetaObject::invokeMethod(qApp, [&, view] {
                announced = false;
                if (!view)
                    return;
                QElapsedTimer took;
                took.start();
                view->OnNewEvent();
                longestInsert = std::max(longestInsert, took.elapsed());
                ++announcements;
            }, Qt::QueuedConnection);
        }
        db.Close();
        done = true;
    });
    clock.start();
    ticker.start(5);
    QElapsedTimer total;
    total.start();
    while (!done || announced) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (total.elapsed() > (kLoadSeconds + 20) * 1000)
            break;
    }
    writer.join();
    QCoreApplication::processEvents();
    ticker.stop();
    // The live events stand at the top of the list.
    int added = 0;
    while (added < g_view->Model()->rowCount()
           && g_view->Model()->index(added, CEventListModel::kDescription).data().toString() == QLatin1String("live"))
        ++added;
    printf("LiveLoad: %d events stored in %d s, %d shown, %d announcements; longest event-loop gap %lld ms, "
           "longest insertion %lld ms, whole run %lld ms\n",
           kLoadSeconds * kBatchesPerSecond * kBatchSize, kLoadSeconds, added, announcements, longestGap,
           longestInsert, total.elapsed());
    return added == kLoadSeconds * kBatchesPerSecond * kBatchSize;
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
    Populate(db);
    g_host.db = &db;
    CEventView view(g_host);
    view.resize(1000, 700);
    view.show();
    g_view = &view;
    printf("EventInformationTable: %d rows\n", kRows);
    printf("count (root):\n");
    benchsupport::PrintPlan(db, QStringLiteral("SELECT COUNT(*) FROM EventInformationTable I WHERE I.ID<=? AND I.eventName IN "
                                 "(SELECT eventName FROM EventTable)"),
              {kRows});
    printf("page (root):\n");
    benchsupport::PrintPlan(db, QStringLiteral("SELECT I.ID FROM EventInformationTable I WHERE +I.ID<=? AND +I.eventName IN "
                                 "(SELECT eventName FROM EventTable) ORDER BY I.DateTime DESC, I.ID DESC LIMIT ? OFFSET ?"),
              {kRows, 256, 0});

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("RootFirstScreen", RootFirstScreen)->Iterations(10)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("KindFolder", KindFolder)->Iterations(10)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WatchList", WatchList)->Iterations(10)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SearchDay", SearchDay)->Iterations(10)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ScrollDeep", ScrollDeep)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool complete = LiveLoad();
    g_view = nullptr;
    return complete ? 0 : 1;
}
