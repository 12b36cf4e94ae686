// Figures of the SNMP layer beside net-snmp used directly, side by side in
// one run (loopback only, every part bounded in count and time):
//  - poll rounds: 10,000 simulated devices (apsim), one SNMPv2c get of five
//    objects each, all in flight at once, through CSnmpAsyncRequest,
//    CSnmpRequest::GetAsync with one request object, and net-snmp with one
//    session and one socket: devices/s and CPU time, medians of 5 rounds;
//  - the same with every fifth device silent: round time against the
//    time-out, latency of the answering devices;
//  - trap intake: bursts of SNMPv2c traps at rising rates from a sender
//    process into CSnmpRequest::ListenTraps and into snmptrapd (with and
//    without its notification log): the loss-free rate of each.
// Run it in a private network namespace:
//   scripts/in-own-netns build/bench-bin/snmp_bench [--rounds N] [--devices N]
//                 [--client 0|1|2] [--no-polls] [--no-silent] [--no-traps] [--no-trapd]

#include "bench_support.h"
#include "poll_bench.h"
#include "trap_bench.h"

#include "common/snmp/snmp_session.h"
#include "tests/apsim/simulator_process.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <map>

using namespace snmpbench;

namespace {

constexpr int kDevices = 10000;
constexpr int kRounds = 5;
// RunRounds hands this to each round, warm-up included. A full run with three clients and five
// rounds is 3 x (1 + 5) = 18 rounds per table.
constexpr double kRoundLimitSeconds = 30;
constexpr quint32 kFirstAddress = 0x7F010001;   // 127.1.0.1, the simulator's first device
// ReportSilent spells this out as "every fifth device" in its heading, so the two must change
// together.
constexpr int kSilentEvery = 5;
// The receivers of RunTraps stay alive side by side until it returns, so each one needs a port of
// its own.
constexpr quint16 kLayerTrapPort = 16262;
constexpr quint16 kTrapdPort = 16263;
constexpr quint16 kTrapdQuietPort = 16264;

// Flushed after each line: with the output going to a pipe or a file, finished rows are there even
// when a later part is cut short.
void Print(const QString &line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// The addresses the simulator gives its devices: host parts .0 and .255
// are skipped.
QStringList DeviceAddresses(int count)
{
    QStringList addresses;
    for (quint32 ip = kFirstAddress; addresses.size() < count; ++ip) {
        if ((ip & 0xFF) == 0 || (ip & 0xFF) == 0xFF)
            continue;
        addresses << QStringLiteral("%1.%2.%3.%4")
                         .arg(ip >> 24).arg((ip >> 16) & 0xFF).arg((ip >> 8) & 0xFF).arg(ip & 0xFF);
    }
    return addresses;
}

// The position here is the number that --client takes, and also the order of the table rows. Not
// const, because main cuts it down to one entry for that option, which it must do before the first
// RunRounds.
std::vector<PollClient> kClients = {PollClient::AsyncRequest, PollClient::Request,
                                    PollClient::NetSnmp};

// Rounds of every client in turn (so that load from elsewhere hits them
// alike), after one round each to warm up.
std::map<PollClient, std::vector<RoundFigures>> RunRounds(const QStringList &addresses,
                                                          const PollSettings &settings, int rounds)
{
    // The results of the warm-up rounds are dropped, so they never enter a median.
    for (PollClient client : kClients)
        RunPollRound(client, addresses, settings, kRoundLimitSeconds);
    std::map<PollClient, std::vector<RoundFigures>> all;
    for (int r = 0; r < rounds; ++r) {
        for (PollClient client : kClients)
            all[client].push_back(RunPollRound(client, addresses, settings, kRoundLimitSeconds));
    }
    return all;
}

// Takes the median of one field over the rounds. Each column is worked out for itself, so the
// values in one table row may come from different rounds.
template <typename Field>
double MedianOf(const std::vector<RoundFigures> &rounds, Field field)
{
    std::vector<double> values;
    for (const RoundFigures &f : rounds)
        values.push_back(field(f));
    return Median(values);
}

void ReportAllAnswering(const std::map<PollClient, std::vector<RoundFigures>> &all, int devices)
{
    // Counts the devices asked, not those that answered: 10,000 devices in 0.5 s make 20,000/s
    // even if some failed. Read it together with the "answered" and "other" columns.
    auto rate = [devices](const RoundFigures &f) { return f.seconds > 0 ? devices / f.seconds : 0; };
    // Stays 0 when --client leaves net-snmp out. The comparison column then shows 0 instead of
    // dividing by zero.
    const double peer = all.count(PollClient::NetSnmp) ? MedianOf(all.at(PollClient::NetSnmp), rate) : 0;
    Print(QStringLiteral("\n### Poll round, %1 devices, all answering (medians of %2 rounds)\n")
              .arg(devices).arg(all.begin()->second.size()));
    Print(QStringLiteral("| client | devices/s | vs net-snmp | round s | sending s | CPU s | answered | other | latency p50 ms | p99 ms |"));
    Print(QStringLiteral("|---|---|---|---|---|---|---|---|---|---|"));
    for (PollClient client : kClients) {
        const auto &rounds = all.at(client);
        const double devicesPerSecond = MedianOf(rounds, rate);
        // All ten texts go into one arg call, which fills the place markers in a single pass and
        // reads %10 as marker ten, not as %1 followed by a 0. "Other" here is failed plus timed
        // out, since no device is meant to be silent.
        Print(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 |")
                  .arg(ClientName(client), Number(devicesPerSecond),
                       Number(peer > 0 ? devicesPerSecond / peer : 0, 2) + QStringLiteral(" x"),
                       Number(MedianOf(rounds, [](const RoundFigures &f) { return f.seconds; }), 3),
                       Number(MedianOf(rounds, [](const RoundFigures &f) { return f.sendSeconds; }), 3),
                       Number(MedianOf(rounds, [](const RoundFigures &f) { return f.cpuSeconds; }), 3),
                       Number(MedianOf(rounds, [](const RoundFigures &f) { return double(f.answered); })),
                       Number(MedianOf(rounds, [](const RoundFigures &f) { return double(f.failed + f.timedOut); })),
                       Number(MedianOf(rounds, [](const RoundFigures &f) { return f.latencyP50Ms; }), 1),
                       Number(MedianOf(rounds, [](const RoundFigures &f) { return f.latencyP99Ms; }), 1)));
    }
}

void ReportSilent(const std::map<PollClient, std::vector<RoundFigures>> &all,
                  const PollSettings &settings)
{
    // The first try counts as well as the retries, and the setting is in hundredths of a second: 1
    // retry at 200 gives 2 x 200 / 100.0 = 4 s. Dividing by 100.0 keeps fractions such as 1.5 s.
    const double timeout = (settings.retries + 1) * settings.timeoutHundredths / 100.0;
    Print(QStringLiteral("\n### Poll round, every fifth device silent (time-out %1 s = %2 tries x %3 s; medians)\n")
              .arg(Number(timeout, 1)).arg(settings.retries + 1).arg(Number(settings.timeoutHundredths / 100.0, 1)));
    auto roundSeconds = [](const RoundFigures &f) { return f.seconds; };
    const double peer = all.count(PollClient::NetSnmp) ? MedianOf(all.at(PollClient::NetSnmp), roundSeconds) : 0;
    Print(QStringLiteral("| client | round s | vs net-snmp | round / time-out | sending s | answered | timed out | other | answering p50 ms | p99 ms | max ms | CPU s |"));
    Print(QStringLiteral("|---|---|---|---|---|---|---|---|---|---|---|---|"));
    for (PollClient client : kClients) {
        const auto &rounds = all.at(client);
        // Unlike the first table, this one compares times, so a lower ratio to net-snmp is better.
        // A "round / time-out" near 1 means that the silent devices were waited for in parallel:
        // 4.2 s against a time-out of 4 s gives 1.05.
        const double seconds = MedianOf(rounds, roundSeconds);
        Print(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 | %11 | %12 |")
                  .arg(ClientName(client), Number(seconds, 3),
                       Number(peer > 0 ? seconds / peer : 0, 2) + QStringLiteral(" x"),
                       Number(seconds / timeout, 3),
                       Number(MedianOf(rounds, [](const RoundFigures &f) { return f.sendSeconds; }), 3),
                       Number(MedianOf(rounds, [](const RoundFigures &f) { return double(f.answered); })),
                       Number(MedianOf(rounds, [](const RoundFigures &f) { return double(f.timedOut); })),
                       Number(MedianOf(rounds, [](const RoundFigures &f) { return double(f.failed); })),
                       Number(MedianOf(rounds, [](const RoundFigures &f) { return f.latencyP50Ms; }), 1),
                       Number(MedianOf(rounds, [](const RoundFigures &f) { return f.latencyP99Ms; }), 1),
                       Number(MedianOf(rounds, [](const RoundFigures &f) { return f.latencyMaxMs; }), 1),
                       Number(MedianOf(rounds, [](const RoundFigures &f) { return f.cpuSeconds; }), 3)));
    }
}

// Runs both poll tables against one simulator. The result is false only when the simulator does
// not start; devices that fail to answer show up in the tables, not in the exit code.
bool RunPolls(int devices, int rounds, bool silent)
{
    apsim::SimulatorProcess simulator(apsim::SimulatorOptions(devices, {QStringLiteral("TRV-4610")}));
    if (!simulator.Start()) {
        Print(QStringLiteral("the simulator did not start: ") + simulator.LastError());
        return false;
    }
    const QStringList addresses = DeviceAddresses(devices);
    PollSettings settings;
    settings.port = quint16(simulator.SnmpPort());
    ReportAllAnswering(RunRounds(addresses, settings, rounds), devices);
    if (!silent)
        return true;
    for (int i = kSilentEvery - 1; i < addresses.size(); i += kSilentEvery)
        simulator.Down(addresses[i]);
    ReportSilent(RunRounds(addresses, settings, rounds), settings);
    return true;
}

void RunTraps(bool withTrapd)
{
    // 1,000 and 2,000 a second first: snmptrapd may lose traps even at 5,000
    // on a busy machine.
    const std::vector<Burst> bursts = {{1000, 2},   {2000, 2},   {5000, 2},   {10000, 2},
                                       {20000, 2},  {50000, 5},  {100000, 2}, {150000, 2},
                                       {200000, 2}};
    // One column of the trap table. The figures stay empty when the receiver cannot start or never
    // counts a trap, and are shorter than the burst list when RunBursts stops early.
    struct Series
    {
        std::unique_ptr<TrapReceiver> receiver;
        quint16 port;
        std::vector<BurstFigures> figures;
    };
    std::vector<Series> all;
    // The loss-free summary at the end picks the entries by index: 0 is the layer, 1 snmptrapd
    // with its notification log, 2 without it. Keep this order.
    all.push_back({LayerReceiver(), kLayerTrapPort, {}});
    if (withTrapd) {
        all.push_back({TrapdReceiver(true), kTrapdPort, {}});
        all.push_back({TrapdReceiver(false), kTrapdQuietPort, {}});
    }
    for (Series &series : all) {
        QString error;
        // A receiver that cannot start costs only its own column; the others are still measured,
        // one after another, so that their bursts do not overlap.
        if (!series.receiver->Start(series.port, &error)) {
            Print(series.receiver->Name() + QStringLiteral(": ") + error);
            continue;
        }
        series.figures = RunBursts(*series.receiver, series.port, bursts, 2);
    }

    Print(QStringLiteral("\n### Trap intake: SNMPv2c traps received / sent per burst\n"));
    QString header = QStringLiteral("| rate /s | seconds |");
    QString rule = QStringLiteral("|---|---|");
    for (const Series &series : all) {
        header += QStringLiteral(" %1 |").arg(series.receiver->Name());
        rule += QStringLiteral("---|");
    }
    Print(header);
    Print(rule);
    // A row can use the same index for the burst and for its figures because RunBursts adds one
    // result per burst in order and can only leave some off at the end.
    for (size_t b = 0; b < bursts.size(); ++b) {
        QString line = QStringLiteral("| %1 | %2 |").arg(bursts[b].rate).arg(bursts[b].seconds);
        for (const Series &series : all) {
            if (b < series.figures.size()) {
                const BurstFigures &f = series.figures[b];
                // The difference is unsigned and is taken only when fewer arrived than were sent:
                // 9,990 of 10,000 prints "9990 / 10000 (lost 10)".
                line += QStringLiteral(" %1 / %2%3 |").arg(f.received).arg(f.sent)
                            .arg(f.received < f.sent ? QStringLiteral(" (lost %1)").arg(f.sent - f.received)
                                                     : QString());
            } else {
                line += QStringLiteral(" (not run) |");
            }
        }
        Print(line);
    }
    // The summary below reads entries 1 and 2, which exist only with snmptrapd.
    if (!withTrapd)
        return;
    const int layerRate = LossFreeRate(all[0].figures);
    // The layer is held against the better of the two snmptrapd set-ups: 100,000/s against 5,000
    // and 10,000 gives a ratio of 10.0.
    const int trapdRate = std::max(LossFreeRate(all[1].figures), LossFreeRate(all[2].figures));
    Print(QStringLiteral("\nLoss-free rate: ListenTraps %1/s; snmptrapd %2/s, without its notification log %3/s; "
                         "ratio to the better snmptrapd %4 x")
              .arg(layerRate).arg(LossFreeRate(all[1].figures)).arg(LossFreeRate(all[2].figures))
              .arg(Number(trapdRate > 0 ? double(layerRate) / trapdRate : 0, 1)));
}

int IntOption(int argc, char **argv, const char *name, int fallback)
{
    // Stops one short of the end so that a value always follows the name; an option given last
    // without a value yields the fallback. The first match wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    }
    return fallback;
}

bool Flag(int argc, char **argv, const char *name)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // The role in which SendBurst starts this program again, for example "--send-traps 16262 1000
    // 2". It is handled before the application object and the SNMP session exist, as the sender
    // sets up net-snmp for itself in EncodedTrap.
    if (argc == 5 && std::strcmp(argv[1], "--send-traps") == 0)
        return SendTrapsMain(quint16(std::atoi(argv[2])), std::atoi(argv[3]), std::atof(argv[4]));
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    InitSnmpSession(home.path(), QString());
    bool ok = true;
    // --client N: only that client (0 CSnmpAsyncRequest, 1 CSnmpRequest, 2
    // net-snmp), for profiling.
    const int only = IntOption(argc, argv, "--client", -1);
    // A number outside the list, like the fallback -1, leaves all clients in.
    if (only >= 0 && only < int(kClients.size()))
        kClients = {kClients[size_t(only)]};
    // The trap part runs even after this one has failed; the failure is kept for the exit code.
    if (!Flag(argc, argv, "--no-polls"))
        ok = RunPolls(IntOption(argc, argv, "--devices", kDevices), IntOption(argc, argv, "--rounds", kRounds),
                      !Flag(argc, argv, "--no-silent"));
    if (!Flag(argc, argv, "--no-traps"))
        RunTraps(!Flag(argc, argv, "--no-trapd"));
    ExitSnmpSession();
    return ok ? 0 : 1;
}
