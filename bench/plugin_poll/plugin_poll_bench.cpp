// The device poll through the TRX-5720 plug-in (PlugCmdAPI command 2), as the
// host's poller sends a round: one call per device with its address, the MAC
// text the host stores and an argument of its own, every callback awaited.
// Beside it, in the same run, the same round by net-snmp used directly (one
// session, one socket, snmp_build/snmp_parse, the reply's MAC compared with
// the expected one). Loopback only, bounded in count and time; run it in a
// network namespace of its own (the simulator's devices are 127.1.x.y):
//
//   scripts/in-own-netns build/bench-bin/plugin_poll_bench [--devices 1000,10000] [--runs 3]
#include "bench/support/net_snmp_get_round.h"
#include "bench/support/processor_split.h"
#include "plugins/shell/plugin_contract.h"
#include "tests/apsim/simulator_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// The round's bound: a round not done by then is reported as such.
constexpr int kRoundLimitMs = 60000;

double Seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

struct Round
{
    double seconds = 0;
    int active = 0;     // status 0: the device answered with its MAC address
    int delivered = 0;  // callbacks (ours) or replies (peer)
};

// One device's slot: the callback finds its round through its argument.
struct Slot
{
    Round *round = nullptr;
    int *outstanding = nullptr;
};

void OnPoll(int, PlugResultHeader *header, int, PlugResultItem **, void *user)
{
    auto *slot = static_cast<Slot *>(user);
    ++slot->round->delivered;
    if (header && header->status == 0)
        ++slot->round->active;
    --*slot->outstanding;
}

Round PluginRound(PlugCmdAPIFn cmdApi, const QList<apsim::SimulatedDevice> &devices)
{
    Round round;
    int outstanding = int(devices.size());
    std::vector<Slot> pollSlots(size_t(devices.size()), Slot{&round, &outstanding});
    std::vector<QByteArray> ips;
    std::vector<QByteArray> macs;
    for (const apsim::SimulatedDevice &device : devices) {
        ips.push_back(device.Ip().toLatin1());
        macs.push_back(QString(device.Mac()).remove(QLatin1Char(':')).toLatin1());
    }
    QElapsedTimer timer;
    timer.start();
    for (size_t i = 0; i < pollSlots.size(); ++i) {
        cmdApi(kPlugCmdPollDevice, ips[i].constData(), macs[i].constData(), &pollSlots[i], &OnPoll);
        if (i % 256 == 255)
            QCoreApplication::processEvents();
    }
    while (outstanding > 0 && timer.elapsed() < kRoundLimitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    round.seconds = Seconds(timer);
    return round;
}

// The peer: the same two objects per device, the reply's MAC compared.
Round NetSnmpRound(const QList<apsim::SimulatedDevice> &devices, quint16 port)
{
    static const std::vector<std::vector<oid>> kObjects = {
        {1, 3, 6, 1, 4, 1, 38517, 10, 37, 36, 2, 1, 1, 1, 1, 5, 1},   // MAC
        {1, 3, 6, 1, 4, 1, 38517, 10, 37, 36, 2, 1, 1, 1, 1, 2, 1}};  // IP address
    QStringList addresses;
    QList<QByteArray> macs;
    for (const apsim::SimulatedDevice &device : devices) {
        addresses << device.Ip();
        macs << QByteArray::fromHex(QString(device.Mac()).remove(u':').toLatin1());
    }
    Round round;
    const NetSnmpGetRound peer = RunNetSnmpGetRound(
        addresses, port, kObjects, kRoundLimitMs, [&round, &macs](int device, const netsnmp_pdu *reply) {
            const netsnmp_variable_list *mac = reply->variables;
            if (reply->errstat == 0 && mac && mac->type == ASN_OCTET_STR
                && QByteArray(reinterpret_cast<const char *>(mac->val.string), int(mac->val_len)) == macs[device])
                ++round.active;
        });
    round.delivered = peer.answered;
    round.seconds = peer.seconds;
    return round;
}

QList<int> Numbers(const QString &text)
{
    QList<int> numbers;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts))
        numbers << part.toInt();
    return numbers;
}

} // namespace

int main(int argc, char **argv)
{
    // Before any thread starts: the simulator gets a processor of its own.
    const ProcessorSplit processors = SplitProcessors();
    QCoreApplication app(argc, argv);
    QList<int> counts{1000, 10000};
    int runs = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--devices"))
            counts = Numbers(args[i + 1]);
        else if (args[i] == QLatin1String("--runs"))
            runs = qBound(1, args[i + 1].toInt(), 10);
    }
    // The plug-in keeps its SNMP boot counter in the data folder.
    QTemporaryDir home;
    qputenv("AIRWARDEN_HOME", home.path().toUtf8());
    void *module = dlopen(AW_DIST_DIR "/plugins/trx5720.plx", RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::printf("plug-in: %s\n", dlerror());
        return 1;
    }
    auto caps = reinterpret_cast<PlugGetModuleCapsFn>(dlsym(module, kPlugGetModuleCapsName));
    auto setSnmp = reinterpret_cast<PlugSetSnmpParameterFn>(dlsym(module, kPlugSetSnmpParameterName));
    auto cmdApi = reinterpret_cast<PlugCmdAPIFn>(dlsym(module, kPlugCmdAPIName));
    PlugModuleCaps record{};
    if (!caps || !setSnmp || !cmdApi || caps(&record) != 1) {
        std::printf("plug-in: not started\n");
        return 1;
    }

    std::printf("== Poll round through PlugCmdAPI command 2 (SNMPv2c get of MAC and IP address per device) ==\n");
    std::printf("%-8s %-30s %10s %12s %10s %10s\n", "devices", "round", "seconds", "devices/s", "callbacks", "active");
    for (const int count : counts) {
        apsim::SimulatorOptions options(count, {QStringLiteral("TRX-5720")});
        if (processors.peerCpu >= 0)
            options.extraArguments = {QStringLiteral("--cpu"), QString::number(processors.peerCpu)};
        apsim::SimulatorProcess sim(options);
        if (!sim.Start()) {
            std::printf("simulator: %s\n", qPrintable(sim.LastError()));
            return 1;
        }
        const QList<apsim::SimulatedDevice> devices = sim.Devices();
        setSnmp(0, "public", "private", sim.SnmpPort(), 100);
        auto print = [&](const char *what, const Round &round) {
            std::printf("%-8d %-30s %10.3f %12.0f %10d %10d\n", count, what, round.seconds,
                        count / round.seconds, round.delivered, round.active);
        };
        for (int run = 0; run < runs; ++run) {
            const Round ours = PluginRound(cmdApi, devices);
            print("ours (plug-in)", ours);
            const Round peer = NetSnmpRound(devices, sim.SnmpPort());
            print("net-snmp directly (peer)", peer);
            std::printf("%-8s ratio ours / peer rate: %.2f\n", "", peer.seconds / ours.seconds);
        }
    }
    return 0;
}
