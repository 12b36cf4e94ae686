// The action log viewer over 1,000,000 HistoryTable rows in the embedded
// database (generated once per run into a temporary data folder):
//
//   OpenDialog     the dialog made, shown and painted with its first rows
//   SearchDay      "Search" over one day (about 2,900 rows)
//   SearchMonth    "Search" over one month (about 89,000 rows)
//   ScrollToEnd    the list moved to its last row (the oldest page read)
//   ReadWholeTable every row read into one record set, newest first: what a
//                  list that holds every row at once costs before it shows any
//
// Bounded: fixed iteration counts. QT_QPA_PLATFORM=offscreen is set.

#include "app/admin/history_log_model.h"
#include "app/admin/view_log_dlg.h"
#include "bench/support/gui_db_bench.h"
#include "common/controls/modal_seam.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 1000000;
// One row every 30 seconds from 2024-01-01: the rows span 347 days.
constexpr int kSecondsApart = 30;

CADODatabase *g_db = nullptr;

void Populate(CADODatabase &db)
{
    db.Execute(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO HistoryTable (Category, UserName, DateTime, Action) "
                   "SELECT CASE i % 4 WHEN 0 THEN 'System' WHEN 1 THEN 'LogIn' WHEN 2 THEN 'Group' ELSE 'Configure' END, "
                   "'user' || (i % 7), datetime('2024-01-01', '+' || (i * ?) || ' seconds'), "
                   "'Action number ' || i || ' on device 10.0.' || (i % 40) || '.' || (i % 250) FROM n"),
               {kRows, kSecondsApart});
}

void SetRange(CViewLogDlg &dialog, const QDate &from, const QDate &to)
{
    dialog.findChild<QDateEdit *>(QStringLiteral("fromEdit"))->setDate(from);
    dialog.findChild<QDateEdit *>(QStringLiteral("toEdit"))->setDate(to);
}

// Lets the list lay out and paint what it shows.
void Paint(CViewLogDlg &dialog)
{
    dialog.findChild<QTableView *>()->viewport()->repaint();
    QCoreApplication::processEvents();
}

void OpenDialog(benchmark::State &state)
{
    for (auto _ : state) {
        CViewLogDlg dialog(g_db);
        dialog.show();
        Paint(dialog);
        benchmark::DoNotOptimize(dialog.Model()->TotalCount());
    }
}

void Search(benchmark::State &state, const QDate &from, const QDate &to)
{
    CViewLogDlg dialog(g_db);
    dialog.show();
    Paint(dialog);
    SetRange(dialog, from, to);
    for (auto _ : state) {
        dialog.OnSearch();
        Paint(dialog);
    }
    state.counters["rows"] = dialog.Model()->TotalCount();
}

void SearchDay(benchmark::State &state)
{
    Search(state, QDate(2024, 6, 1), QDate(2024, 6, 1));
}

void SearchMonth(benchmark::State &state)
{
    Search(state, QDate(2024, 6, 1), QDate(2024, 6, 30));
}

void ScrollToEnd(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<CViewLogDlg>(g_db);
        dialog->show();
        Paint(*dialog);
        state.ResumeTiming();
        QTableView *list = dialog->findChild<QTableView *>();
        list->scrollToBottom();
        Paint(*dialog);
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}

void ReadWholeTable(benchmark::State &state)
{
    for (auto _ : state) {
        CADORecordset rs(g_db);
        rs.Open(QStringLiteral("SELECT * FROM HistoryTable ORDER BY 4 DESC"));
        benchmark::DoNotOptimize(rs.GetRecordCount());
    }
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
    g_db = &db;
    printf("HistoryTable: %d rows\n", kRows);
    printf("page query (no range):\n");
    benchsupport::PrintPlan(db, QStringLiteral("SELECT Category, UserName, DateTime, Action FROM HistoryTable WHERE +ID<=? "
                                 "ORDER BY DateTime DESC, ID DESC LIMIT ? OFFSET ?"),
              {kRows, 256, 0});
    printf("page query (a day):\n");
    benchsupport::PrintPlan(db, QStringLiteral("SELECT Category, UserName, DateTime, Action FROM HistoryTable WHERE +ID<=? "
                                 "AND DateTime>=? AND DateTime<? ORDER BY DateTime DESC, ID DESC LIMIT ? OFFSET ?"),
              {kRows, QDateTime(QDate(2024, 6, 1), QTime(0, 0)), QDateTime(QDate(2024, 6, 2), QTime(0, 0)), 256, 0});

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("OpenDialog", OpenDialog)->Iterations(10)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SearchDay", SearchDay)->Iterations(10)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SearchMonth", SearchMonth)->Iterations(10)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ScrollToEnd", ScrollToEnd)->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReadWholeTable", ReadWholeTable)->Iterations(2)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db = nullptr;
    db.Close();
    return 0;
}
