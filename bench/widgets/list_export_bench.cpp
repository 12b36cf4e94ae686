// The list exports over a list of 100,000 rows of six columns (an event
// list's shape: time, name, source, level, detail, state), each run writing
// a new file into a temporary data folder:
//
//   ExportText       the text layout
//   ExportExcel      the workbook through libxlsxwriter
//   ExportPdf        the PDF through QPdfWriter
//   PeerOpenpyxl     the same rows written as a workbook by Python's openpyxl
//                    (write-only mode), process start included
//
// Bounded: fixed iteration counts. QT_QPA_PLATFORM=offscreen is set.

#include "app/widgets/list_export.h"
#include "common/controls/modal_seam.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 6;

QString Cell(int row, int column)
{
    switch (column) {
    case 0: return QStringLiteral("2026-12-14 08:%1:%2").arg(row / 60 % 60, 2, 10, QLatin1Char('0')).arg(row % 60, 2, 10, QLatin1Char('0'));
    case 1: return row % 3 ? QStringLiteral("LinkUp") : QStringLiteral("ColdStart(snmpv2)");
    case 2: return QStringLiteral("10.77.%1.%2").arg(row / 250 % 250).arg(row % 250 + 1);
    case 3: return QStringLiteral("Warning");
    case 4: return QStringLiteral("Oid:1.3.6.1.6.3.1.1.5.4|Enterprise:1.3.6.1.4.1.38517|count:%1|").arg(row);
    default: return row % 2 ? QStringLiteral("Read") : QStringLiteral("UnRead");
    }
}

class EventRows : public QAbstractTableModel
{
public:
    // A valid parent is itself a row, and rows have no children; without the 0 the tree view would
    // find the whole list again below each row.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Cells are built on request and not stored, so the cost of Cell() is part of each
        // export's time.
        return role == Qt::DisplayRole ? QVariant(Cell(index.row(), index.column())) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const kHeadings[kColumns] = {"DateTime", "Name", "Source", "Level", "Detail", "State"};
        // Vertical sections are row numbers and would index far past the six headings, so they are
        // turned away before the lookup.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return QString::fromLatin1(kHeadings[section]);
    }
};

// Takes the exported files in place of the desktop.
class FileSink : public QObject
{
    Q_OBJECT
public slots:
    void Open(const QUrl &) {}
};

// The benchmark functions receive only the State, so the folder and the view reach them through
// these pointers. They point at locals of main, which sets them before the benchmarks run.
QTemporaryDir *g_dir = nullptr;
QTreeView *g_view = nullptr;
// Counts on across all the exports and the peer and is never reset, so no run overwrites the file
// of an earlier one.
int g_file = 0;

// Answers the Save dialog with a new file each time.
void AnswerSaveDialogs()
{
    // Stands in for the user, since nobody can answer a dialog here. A file dialog gets the next
    // name, such as export-1, and is accepted; a request with another kind of dialog is answered
    // with Ok.
    ModalSeam::SetResponder([](const ModalSeam::Request &request) {
        auto *chooser = qobject_cast<QFileDialog *>(request.dialog);
        if (!chooser)
            return int(QMessageBox::Ok);
        chooser->selectFile(g_dir->filePath(QStringLiteral("export-%1").arg(++g_file)));
        return int(QDialog::Accepted);
    });
}

// The export function is a template argument, so the three exporters share one loop and differ
// only in their registration below.
template <bool (*Export)(QTreeView *, const QString &, int, QWidget *)>
void RunExport(benchmark::State &state)
{
    for (auto _ : state) {
        if (!Export(g_view, QStringLiteral("Export Event"), 0, nullptr))
            state.SkipWithError("the export failed");
    }
    // Makes the report count rows: 5 iterations stand for 500,000 items.
    state.SetItemsProcessed(state.iterations() * kRows);
}

void PeerOpenpyxl(benchmark::State &state)
{
    // One arg() call fills only the lowest-numbered marker, %1 in the range, so Python's own %02d
    // and %d formats stay as they are.
    const QString script = QStringLiteral(
        "import sys, openpyxl\n"
        "book = openpyxl.Workbook(write_only=True)\n"
        "sheet = book.create_sheet('Export Event')\n"
        "sheet.append(['DateTime', 'Name', 'Source', 'Level', 'Detail', 'State'])\n"
        "for row in range(%1):\n"
        "    sheet.append(['2026-12-14 08:%02d:%02d' % (row // 60 % 60, row % 60),\n"
        "                  'LinkUp' if row % 3 else 'ColdStart(snmpv2)',\n"
        "                  '10.77.%d.%d' % (row // 250 % 250, row % 250 + 1), 'Warning',\n"
        "                  'Oid:1.3.6.1.6.3.1.1.5.4|Enterprise:1.3.6.1.4.1.38517|count:%d|' % row,\n"
        "                  'Read' if row % 2 else 'UnRead'])\n"
        "book.save(sys.argv[1])\n").arg(kRows);
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral(AW_SYSTEM_PYTHON3),
                     {QStringLiteral("-c"), script, g_dir->filePath(QStringLiteral("peer-%1.xlsx").arg(++g_file))});
        // False after two minutes or when Python could not be started; a missing openpyxl shows as
        // a non-zero exit code.
        if (!python.waitForFinished(120000) || python.exitCode() != 0)
            state.SkipWithError("openpyxl failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(RunExport<ExportListToText>)->Name("ExportText")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RunExport<ExportListToExcel>)->Name("ExportExcel")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RunExport<ExportListToPdf>)->Name("ExportPdf")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PeerOpenpyxl)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("AIRWARDEN_HOME", dir.path().toLocal8Bit());
    g_dir = &dir;
    EventRows rows;
    QTreeView view;
    view.setModel(&rows);
    g_view = &view;
    AnswerSaveDialogs();
    // The exported files are not opened.
    FileSink sink;
    // Qt calls the slot by its name, "Open", so FileSink needs Q_OBJECT and the name here must
    // match the slot's.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "Open");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Taken back while the sink still exists, as the handler must not outlive its receiver.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    return 0;
}

#include "list_export_bench.moc"
