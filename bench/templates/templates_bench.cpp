// A template whose file holds settings of every group (system, wireless,
// security), selected by model, run on many simulated TRV-6830 devices the
// way the manager runs it: from Run to the last device's message-bar line,
// with the apply pool's bounded threads. Then the same sets, read back from
// the simulator's record of the first device, sent by net-snmp's snmpset,
// 32 devices at a time, in the same run.
//
// Loopback only, bounded: at most --devices devices (default 1000), one run
// each, and a deadline of 120 s per run. Run it in a network namespace of
// its own:
//
//   scripts/in-own-netns build/bench-bin/templates_bench --devices 1000

#include "db/schema.h"
#include "platform/ado_database.h"
#include "plugins/shell/plugin_contract.h"
#include "platform/message_window.h"
#include "templates/moldwork_state.h"
#include "templates/template_files.h"
#include "templates/template_manager.h"
#include "templates/template_store.h"
#include "tests/apsim/simulator_process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>
#include <dlfcn.h>

namespace {

constexpr int kTimeout = 100;          // hundredths of a second
constexpr int kSetsAtOnce = 32;
constexpr int kDeadlineMs = 120000;

QString Ip(int i)
{
    // The simulator's generated addresses skip host parts 0 and 255.
    int n = 0, b = 0, c = 0;
    for (;;) {
        if (++c == 255) {
            c = 1;
            ++b;
        }
        if (n++ == i)
            break;
    }
    return QStringLiteral("127.1.%1.%2").arg(b).arg(c);
}

void Report(const char *what, double value, const char *unit)
{
    std::printf("%-58s %12.1f %s\n", what, value, unit);
}

int RunSnmpsetRound(const QStringList &ips, int port, const QList<apsim::SetRecord> &sets)
{
    QStringList varbinds;
    for (const apsim::SetRecord &set : sets)
        varbinds << set.oid << QString(set.type) << set.value;
    QElapsedTimer clock;
    clock.start();
    int next = 0, done = 0, failed = 0;
    QList<QProcess *> running;
    while (done < ips.size() && clock.elapsed() < kDeadlineMs) {
        while (running.size() < kSetsAtOnce && next < ips.size()) {
            auto *process = new QProcess;
            process->start(QStringLiteral("snmpset"),
                           QStringList{QStringLiteral("-v2c"), QStringLiteral("-c"), QStringLiteral("private"),
                                       QStringLiteral("-t"), QString::number(kTimeout / 100), QStringLiteral("-Oq"),
                                       QStringLiteral("%1:%2").arg(ips[next]).arg(port)}
                               + varbinds);
            running << process;
            ++next;
        }
        for (int i = running.size() - 1; i >= 0; --i) {
            if (running[i]->state() == QProcess::NotRunning || running[i]->waitForFinished(1)) {
                failed += running[i]->exitCode() != 0;
                delete running.takeAt(i);
                ++done;
            }
        }
    }
    qDeleteAll(running);
    const qint64 end = clock.elapsed();
    std::printf("net-snmp snmpset: %d devices, %d at a time, %lld objects each\n", int(ips.size()), kSetsAtOnce,
                static_cast<long long>(sets.size()));
    Report("  devices done", done, "");
    Report("  snmpset failures", failed, "");
    Report("  run (first snmpset to last exit)", double(end), "ms");
    return int(end);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int devices = 1000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--devices")
            devices = qBound(1, QByteArray(argv[i + 1]).toInt(), 5000);
    }
    QTemporaryDir home;
    qputenv("AIRWARDEN_HOME", QFile::encodeName(home.path()));
    apsim::SimulatorOptions options(devices, {QStringLiteral("TRV-6830")});
    apsim::SimulatorProcess sim(options);
    if (!sim.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.LastError()));
        return 1;
    }
    void *module = dlopen(TRV6830_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    auto setSnmp = reinterpret_cast<PlugSetSnmpParameterFn>(dlsym(module, kPlugSetSnmpParameterName));
    setSnmp(0, "public", "private", sim.SnmpPort(), kTimeout);

    CADODatabase db;
    db.Open(CADODatabase::EmbeddedConnectionText());
    EnsureEmbeddedSchema(db);
    ModuleState().database = &db;
    ModuleState().userLevel = 0;
    ModuleState().pluginModules = {module};
    QStringList ips;
    db.BeginTransaction();
    for (int i = 0; i < devices; ++i) {
        ips << Ip(i);
        db.Execute(QStringLiteral("INSERT INTO DeviceTable (IPAddress, ModelName) VALUES (?, ?)"),
                   {ips.last(), QStringLiteral("TRV-6830")});
    }
    db.CommitTransaction();
    TemplateRecord record;
    record.name = QStringLiteral("every group");
    record.groups = {{QStringLiteral("Model"), QStringLiteral("TRV-6830"), 1}};
    record.configFilePath = TemplateFiles::FreePath(QStringLiteral("bench.cfg"));
    TemplateFiles::WriteLines(record.configFilePath,
                              {QStringLiteral("username=bench"), QStringLiteral("password=bench-pw"),
                               QStringLiteral("80211a_ssid=Bench-A"), QStringLiteral("80211g_ssid=Bench-G"),
                               QStringLiteral("80211g_dtim=2"), QStringLiteral("80211a_passphrase=bench passphrase"),
                               QStringLiteral("80211g_radius_port=1812")});
    TemplateStore(&db).Write(record);

    // The message bar: the last device's line ends the run.
    int lines = 0;
    MessageWindow frame;
    MessageWindow hidden(QStringLiteral("Airwarden"));
    hidden.SetParentWindow(frame.Handle());
    frame.SetHandler([&](const WindowMessage &message) -> qintptr {
        if (message.message == WM_COPYDATA && message.copyData.Text().contains(QLatin1String("Set Apply")))
            ++lines;
        return 0;
    });
    CTemplateManagerDlg manager;
    QElapsedTimer clock;
    clock.start();
    manager.RunTemplate(0);
    while (lines < devices && clock.elapsed() < kDeadlineMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const qint64 lastLine = clock.elapsed();
    manager.Pool()->waitForDone();
    // The jobs' last reports reach the row through the event loop.
    while (manager.Model()->Rows().value(0).Busy() && clock.elapsed() < kDeadlineMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const ManagerRow row = manager.Model()->Rows().value(0);
    std::printf("template library: %d devices, %d worker threads at most\n", devices, CTemplateManagerDlg::kMaxApplyThreads);
    Report("  devices with their \"Set Apply\" line", lines, "");
    Report("  Run to the last device's line", double(lastLine), "ms");
    std::printf("  result: %s\n", qPrintable(row.result));
    const QList<apsim::SetRecord> sets = sim.Sets(ips.first());
    const int snmpset = RunSnmpsetRound(ips, sim.SnmpPort(), sets);
    std::printf("%-58s %12.3f\n", "ratio template library / snmpset", snmpset > 0 ? double(lastLine) / snmpset : 0.0);
    return lines == devices ? 0 : 2;
}
