// Start-up time of the main program: from just before the process is started
// to the moment its main window has been shown (the program prints that time
// with --quit-when-shown), with automatic login and the embedded database.
// Two data folders side by side: a fresh one, and one whose database holds
// 10,000 devices and 1,000,000 events (generated once per run into a
// temporary folder). Bounded: a fixed number of runs, each with a time limit.
//
//   startup_bench [runs]       (default 10; QT_QPA_PLATFORM=offscreen is set)

#include "db/schema.h"
#include "platform/ado_database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kDevices = 10000;
constexpr int kEvents = 1000000;
constexpr int kRunTimeoutMs = 30000;

void WriteProfile(const QString &home)
{
    QFile profile(QDir(home).filePath(QStringLiteral("Airwarden.conf")));
    profile.open(QIODevice::WriteOnly);
    profile.write("[Option]\nEnableLog=1\nDefaultUser=admin\n");
}

// Fills the embedded database of `home` in a few statements.
void Populate(const QString &home)
{
    qputenv("AIRWARDEN_HOME", QFile::encodeName(home));
    CADODatabase db;
    db.Open(CADODatabase::EmbeddedConnectionText());
    EnsureEmbeddedSchema(db);
    db.Execute(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO DeviceTable (ModelName, DeviceName, MacAddress, IPAddress, NetMask, "
                   "Location, FirmwareVer, IsActive, type) "
                   "SELECT 'TRV-4610', 'ap-' || i, printf('0011%08X', i), "
                   "'10.' || (i / 65536) || '.' || ((i / 256) % 256) || '.' || (i % 256), "
                   "'255.0.0.0', 'Floor ' || (i % 40), '3.20', i % 2, 1 FROM n"),
               {kDevices});
    db.Execute(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO EventInformationTable (eventName, DateTime, Source, Description, ReadFlag) "
                   "SELECT CASE i % 3 WHEN 0 THEN 'PollingOk' WHEN 1 THEN 'PollingFailed' ELSE 'ColdStart' END, "
                   "datetime('2024-01-01', '+' || i || ' seconds'), "
                   "'10.0.' || ((i / 256) % 40) || '.' || (i % 256), 'Device event ' || i, i % 2 FROM n"),
               {kEvents});
    db.Close();
}

// Milliseconds from process start to the main window shown, or -1.
qint64 MeasureOnce(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("AIRWARDEN_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(env);
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    program.start(QStringLiteral(AW_DIST_DIR "/airwarden"),
                  {QStringLiteral("--unattended"), QStringLiteral("--quit-when-shown")});
    if (!program.waitForFinished(kRunTimeoutMs)) {
        program.kill();
        program.waitForFinished();
        return -1;
    }
    const QByteArray out = program.readAllStandardOutput();
    const qsizetype at = out.indexOf("frame-shown ");
    if (program.exitCode() != 0 || at < 0) {
        fprintf(stderr, "run failed: %s\n", program.readAllStandardError().constData());
        return -1;
    }
    return out.mid(at + 12).trimmed().toLongLong() - started;
}

struct Figures
{
    qint64 median = -1;
    qint64 best = -1;
    qint64 worst = -1;
};

Figures Measure(const QString &home, int runs)
{
    QList<qint64> times;
    MeasureOnce(home);   // warms the file cache and the database file
    for (int i = 0; i < runs; ++i) {
        const qint64 ms = MeasureOnce(home);
        if (ms < 0)
            return {};
        times << ms;
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.first(), times.last()};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qBound(1, atoi(argv[1]), 50) : 10;
    QTemporaryDir loaded;
    QTemporaryDir fresh;
    WriteProfile(loaded.path());
    WriteProfile(fresh.path());

    QElapsedTimer clock;
    clock.start();
    Populate(loaded.path());
    printf("database: %d devices, %d events, generated in %lld ms (%lld MB)\n", kDevices, kEvents,
           clock.elapsed(),
           QFileInfo(QDir(loaded.path()).filePath(QStringLiteral("AWDDb.sqlite"))).size() / (1024 * 1024));

    const Figures big = Measure(loaded.path(), runs);
    const Figures empty = Measure(fresh.path(), runs);
    if (big.median < 0 || empty.median < 0) {
        fprintf(stderr, "the program did not start\n");
        return 1;
    }
    printf("start-up to main window, %d runs each (median / best / worst):\n", runs);
    printf("  loaded database: %lld / %lld / %lld ms\n", big.median, big.best, big.worst);
    printf("  fresh database:  %lld / %lld / %lld ms\n", empty.median, empty.best, empty.worst);
    printf("  ratio loaded / fresh (median): %.2f\n", double(big.median) / double(empty.median));
    printf("  goal: under 1000 ms: %s\n", big.median < 1000 ? "met" : "NOT met");
    return 0;
}
