// The TRV-6830 plug-in's client poll as the host runs it: PlugGetClinetInfor
// for every simulated device at once (each with 32 stations and a free
// entry), on the user-interface thread, with the plug-in's callbacks there
// too. Figures: every callback's time from its call (goal: within the
// request time-out plus 1 s), the longest the user-interface thread went
// without turning its event loop (goal: never over 50 ms), the round's
// length; then net-snmp's snmpwalk of the same table on every device, 32
// walks at a time, in the same run.
//
// Loopback only, bounded: at most --devices devices, one round each, and a
// deadline of 60 s per round. Run it in a network namespace of its own:
//
//   scripts/in-own-netns build/bench-bin/trv6830_client_bench --devices 1000
//
// Another model's plug-in polls its own simulated devices with the same
// round: --plugin-file FILE, --model (the simulator's model data), --table (the
// client table's OID), --stations (the rows each device reports) and
// --walk-lines (the lines a full walk prints; six columns of the stations
// and a free entry unless told) and --models-dir (the simulator's model files; the TRV-6830's of 32
// stations by default, the simulator's own when given empty):
//
//   ... trv6830_client_bench --plugin-file build/dist/plugins/trv9150.plx --model TRV-4610
//       --table 1.3.6.1.4.1.38517.10.37.25.2.1.3.3.4.2 --stations 3 --walk-lines 21
//       --models-dir ''

#include "plugins/shell/plugin_contract.h"
#include "tests/apsim/simulator_process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTimeout = 100;          // hundredths of a second: the request time-out
constexpr int kWalksAtOnce = 32;
constexpr int kDeadlineMs = 60000;

// What is polled: the plug-in file, the simulated model, its client table
// and the rows each device reports (the TRV-6830's unless told otherwise).
struct PollSubject
{
    QString plugin = QStringLiteral(TRV6830_PLUGIN);
    QString model = QStringLiteral("TRV-6830");
    QString table = QStringLiteral("1.3.6.1.4.1.38517.10.37.32.2.1.3.3.4.2");
    QString modelsDir = QStringLiteral(TRV6830_BENCH_MODELS);
    int stations = 32;
    // The lines a full walk of the table prints: six columns of the
    // stations and a free entry.
    int walkLines = 33 * 6;
};

PollSubject SubjectFrom(const QStringList &args)
{
    PollSubject subject;
    const auto option = [&args](const char *name, QString *value) {
        const qsizetype at = args.indexOf(QLatin1String(name));
        if (at > 0 && at + 1 < args.size())
            *value = args[at + 1];
    };
    option("--plugin-file", &subject.plugin);
    option("--model", &subject.model);
    option("--table", &subject.table);
    option("--models-dir", &subject.modelsDir);
    QString stations;
    option("--stations", &stations);
    if (!stations.isEmpty())
        subject.stations = std::clamp(stations.toInt(), 0, 1000);
    QString walkLines;
    option("--walk-lines", &walkLines);
    subject.walkLines = walkLines.isEmpty() ? (subject.stations + 1) * 6 : std::clamp(walkLines.toInt(), 0, 100000);
    return subject;
}

struct Round
{
    QElapsedTimer clock;
    std::vector<qint64> calledAt;
    std::vector<qint64> answeredAt;
    std::vector<int> rows;
    QHash<QString, int> index;
    int answered = 0;
};

Round *g_round = nullptr;

void OnClients(PlugResultHeader *header, int count, PlugResultItem **, void *user)
{
    const int i = int(reinterpret_cast<intptr_t>(user));
    if (i < 0 || size_t(i) >= g_round->answeredAt.size() || !header)
        return;
    if (g_round->answeredAt[size_t(i)] < 0)
        ++g_round->answered;
    g_round->answeredAt[size_t(i)] = g_round->clock.elapsed();
    g_round->rows[size_t(i)] = count;
}

QString Ip(int i)
{
    // The simulator's generated addresses skip host parts 0 and 255.
    int n = 0;
    int a = 1;
    int b = 0;
    int c = 0;
    for (;;) {
        ++c;
        if (c == 255) {
            c = 1;
            ++b;
        }
        if (n++ == i)
            break;
    }
    return QStringLiteral("127.%1.%2.%3").arg(a).arg(b).arg(c);
}

void Report(const char *what, double value, const char *unit)
{
    std::printf("%-58s %12.1f %s\n", what, value, unit);
}

int RunPlugInRound(PlugGetInforFn getClients, const QStringList &ips, int stations)
{
    Round round;
    g_round = &round;
    const size_t n = size_t(ips.size());
    round.calledAt.assign(n, -1);
    round.answeredAt.assign(n, -1);
    round.rows.assign(n, -1);

    // The event loop's pulse: the longest gap between two turns.
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer pulse;
    pulse.setInterval(5);
    QObject::connect(&pulse, &QTimer::timeout, [&] {
        const qint64 now = round.clock.elapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    round.clock.start();
    pulse.start();
    qint64 longestCall = 0;
    // The host's client poll asks every device in one loop, as here.
    for (size_t i = 0; i < n; ++i) {
        const QByteArray ip = ips[int(i)].toLatin1();
        round.calledAt[i] = round.clock.elapsed();
        getClients(ip.constData(), &OnClients, nullptr, reinterpret_cast<void *>(intptr_t(i)));
        longestCall = std::max(longestCall, round.clock.elapsed() - round.calledAt[i]);
    }
    const qint64 calls = round.clock.elapsed();
    // From here on the replies: the pulse measures the plug-in's part.
    lastTick = calls;
    while (round.answered < int(n) && round.clock.elapsed() < kDeadlineMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const qint64 end = round.clock.elapsed();
    pulse.stop();

    qint64 worst = 0;
    int late = 0;
    int wrongCount = 0;
    for (size_t i = 0; i < n; ++i) {
        if (round.answeredAt[i] < 0)
            continue;
        const qint64 latency = round.answeredAt[i] - round.calledAt[i];
        worst = std::max(worst, latency);
        late += latency > kTimeout * 10 + 1000;
        wrongCount += round.rows[i] != stations;
    }
    std::printf("plug-in: %zu devices, %d stations each, all in flight\n", n, stations);
    Report("  callbacks received", round.answered, "");
    Report("  callbacks later than time-out + 1 s", late, "");
    Report("  callbacks without every station's row", wrongCount, "");
    Report("  slowest callback after its call", double(worst), "ms");
    Report("  round (first call to last callback)", double(end), "ms");
    Report("  longest PlugGetClinetInfor call", double(longestCall), "ms");
    Report("  the host's loop of calls, all devices", double(calls), "ms");
    Report("  longest user-interface thread stall while replies come", double(longestGap), "ms");
    g_round = nullptr;
    return int(end);
}

int RunSnmpwalkRound(const QStringList &ips, int port, const PollSubject &subject)
{
    QElapsedTimer clock;
    clock.start();
    int next = 0;
    int done = 0;
    int failed = 0;
    QList<QProcess *> running;
    while (done < ips.size() && clock.elapsed() < kDeadlineMs * 5) {
        while (running.size() < kWalksAtOnce && next < ips.size()) {
            auto *walk = new QProcess;
            walk->start(QStringLiteral("snmpwalk"),
                        {QStringLiteral("-v2c"), QStringLiteral("-c"), QStringLiteral("public"), QStringLiteral("-Oqn"),
                         QStringLiteral("-t"), QString::number(kTimeout / 100), QStringLiteral("%1:%2").arg(ips[next]).arg(port),
                         subject.table});
            running << walk;
            ++next;
        }
        for (qsizetype i = running.size() - 1; i >= 0; --i) {
            QProcess *walk = running[i];
            if (walk->state() != QProcess::NotRunning && !walk->waitForFinished(1))
                continue;
            const int lines = walk->readAllStandardOutput().count('\n');
            failed += walk->exitCode() != 0 || lines != subject.walkLines;
            running.removeAt(i);
            delete walk;
            ++done;
        }
    }
    qDeleteAll(running);
    const qint64 end = clock.elapsed();
    std::printf("snmpwalk: %lld devices, %d at a time\n", static_cast<long long>(ips.size()), kWalksAtOnce);
    Report("  walks ended", done, "");
    Report("  walks failed or short", failed, "");
    Report("  round", double(end), "ms");
    return int(end);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--devices"));
    const int devices = std::clamp(at > 0 ? args.value(at + 1).toInt() : 1000, 1, 5000);

    QTemporaryDir home;
    qputenv("AIRWARDEN_HOME", QFile::encodeName(home.path()));
    const PollSubject subject = SubjectFrom(args);
    apsim::SimulatorOptions options(devices, {subject.model});
    if (!subject.modelsDir.isEmpty())
        options.extraArguments << QStringLiteral("--models-dir") << subject.modelsDir;
    apsim::SimulatorProcess sim(options);
    if (!sim.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.LastError()));
        return 1;
    }
    void *module = dlopen(QFile::encodeName(subject.plugin).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    auto setSnmp = reinterpret_cast<PlugSetSnmpParameterFn>(dlsym(module, kPlugSetSnmpParameterName));
    auto getClients = reinterpret_cast<PlugGetInforFn>(dlsym(module, kPlugGetClinetInforName));
    if (!setSnmp || !getClients)
        return 1;
    setSnmp(0, "public", "private", sim.SnmpPort(), kTimeout);

    QStringList ips;
    for (int i = 0; i < devices; ++i)
        ips << Ip(i);
    const int plugIn = RunPlugInRound(getClients, ips, subject.stations);
    const int walks = RunSnmpwalkRound(ips, sim.SnmpPort(), subject);
    Report("snmpwalk round / plug-in round", plugIn > 0 ? double(walks) / plugIn : 0, "x");
    return 0;
}
