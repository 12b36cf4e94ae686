// The survey view: a survey file of 100 access points with 1,000 samples
// each read, listed and drawn; goal under 1 s. Offscreen; the file in a
// temporary folder.
#include "app/core/airwarden_doc.h"
#include "app/reports/survey_view.h"
#include "app/widgets/tree_list_ctrl.h"
#include "platform/binary_archive.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kAccessPoints = 100;
constexpr int kSamplesEach = 1000;
// Seconds from one sample round to the next, so the header states a length of 6 x 1,000 = 6,000 s.
constexpr int kInterval = 6;

// Builds the file image in memory, header first, then the access point names, then the samples.
// The archive carries no field names here, so the order and type of the writes are the format, and
// the counts in the header must match the loops below.
QByteArray SurveyBytes()
{
    const QDateTime start(QDate(2026, 3, 2), QTime(9, 0, 0));
    QByteArray bytes;
    BinaryArchiveWriter w(&bytes);
    w.WriteString(QStringLiteral("Warehouse"));
    w.WriteString(QStringLiteral("Every aisle"));
    w.WriteInt(kInterval);
    w.WriteDate(OleDateTime::FromDateTime(start));
    w.WriteInt(kInterval * kSamplesEach);
    w.WriteInt(kAccessPoints * kSamplesEach);
    w.WriteInt(kAccessPoints);
    // The number is written in decimal: access point 7 becomes 02:00:00:00:0:07.
    const auto bssid = [](int ap) { return QStringLiteral("02:00:00:00:%1:%2").arg(ap / 100).arg(ap % 100, 2, 10, QLatin1Char('0')); };
    for (int ap = 0; ap < kAccessPoints; ++ap)
        w.WriteString(bssid(ap) + QStringLiteral(" 11G"));
    // Time is the outer loop, so neighbouring records belong to different access points, and the
    // last round is stamped 5,994 s after the start, at 10:39:54.
    for (int sample = 0; sample < kSamplesEach; ++sample) {
        const QString time = start.addSecs(qint64(sample) * kInterval).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        for (int ap = 0; ap < kAccessPoints; ++ap) {
            w.WriteString(bssid(ap) + QStringLiteral(" 11G"));
            w.WriteString(bssid(ap));
            w.WriteString(QString());
            w.WriteInt(0);
            w.WriteInt(0);
            // Spreads the values over 0 to 100 and repeats them on every run: access point 3 in
            // sample 10 gives (21 + 130) % 101 = 50.
            w.WriteInt((ap * 7 + sample * 13) % 101);
            w.WriteString(time);
            w.WriteInt(0);
        }
    }
    return bytes;
}

void BM_LoadAndShowSurvey(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("warehouse.stp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(SurveyBytes()) < 0) {
        state.SkipWithError("cannot write the survey file");
        return;
    }
    // Closing flushes QFile's buffer, so the view reads a complete file.
    file.close();
    std::unique_ptr<CAirwardenDoc> doc;
    std::unique_ptr<CToolFloorcastView> view;
    for (auto _ : state) {
        state.PauseTiming();
        // The old view goes before the document it was given a pointer to is replaced.
        view.reset();
        doc = std::make_unique<CAirwardenDoc>();
        view = std::make_unique<CToolFloorcastView>(doc.get());
        view->resize(1280, 900);
        view->show();
        // Handles the events of the first showing while the clock is paused.
        QApplication::processEvents();
        state.ResumeTiming();
        if (!view->LoadFile(path))
            state.SkipWithError("the survey was not loaded");
        view->TreeList()->Expand(view->TreeList()->GetRootItem(0), 0);
        // grab() paints at once, without waiting for the event loop, so drawing falls inside the
        // measured time.
        const QImage image = view->grab().toImage();
        benchmark::DoNotOptimize(image.bits());
        // The root row plus one row for each access point, 101 in all.
        if (view->TreeList()->GetRowCount() != 1 + kAccessPoints)
            state.SkipWithError("not every access point is listed");
    }
}
BENCHMARK(BM_LoadAndShowSurvey)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, whose constructor chooses the platform plug-in.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
