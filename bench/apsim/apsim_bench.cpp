// Figures of the access-point simulator (docs/simulator.md):
//  - BringUp: the simulator program starts 10,000 devices (its own start-up
//    time, from process start to "ready", is the counter startup_ms);
//  - SnmpGets: SNMPv2c gets per second that one simulator process, on a
//    processor of its own, answers for 10,000 devices; the load comes from
//    this process, kept to the other processors, with a bounded window of
//    requests (bench/support/processor_split.h);
//  - ResponderGet: the cost of one get inside the SNMP agent, no sockets.
// Run inside a network namespace with loopback up (scripts/in-own-netns).

#include "bench/support/processor_split.h"
#include "tests/apsim/device_registry.h"
#include "tests/apsim/request_builder.h"
#include "tests/apsim/simulator_process.h"
#include "tests/apsim/snmp_responder.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int kDevices = 10000;
constexpr quint32 kFirstAddress = 0x7F010001;  // 127.1.0.1
constexpr int kWindow = 256;          // requests in flight
constexpr int kBatch = 64;            // datagrams per sendmmsg / recvmmsg
constexpr auto kRunTime = std::chrono::seconds(2);
constexpr auto kStallTime = std::chrono::milliseconds(200);

// An SNMPv2c get of sysObjectID.0, encoded by net-snmp.
QByteArray EncodedGet()
{
    return apsim::EncodeV2cGet({1, 3, 6, 1, 2, 1, 1, 2, 0});
}

// The addresses the simulator gives its devices: last byte 1 to 254.
std::vector<quint32> DeviceAddresses(int count)
{
    std::vector<quint32> addresses;
    for (quint32 ip = kFirstAddress; int(addresses.size()) < count; ++ip) {
        if ((ip & 0xFF) != 0 && (ip & 0xFF) != 0xFF)
            addresses.push_back(ip);
    }
    return addresses;
}

// Chosen in main before any thread starts.
ProcessorSplit g_processors;

apsim::SimulatorOptions TenThousand()
{
    apsim::SimulatorOptions options(kDevices);
    if (g_processors.peerCpu >= 0)
        options.extraArguments = {"--cpu", QString::number(g_processors.peerCpu)};
    return options;
}

void BringUp(benchmark::State &state)
{
    int startupMs = 0;
    for (auto _ : state) {
        apsim::SimulatorProcess sim(TenThousand());
        if (!sim.Start()) {
            state.SkipWithError(sim.LastError().toStdString().c_str());
            return;
        }
        startupMs = sim.StartupMs();
        state.PauseTiming();
        sim.Stop();
        state.ResumeTiming();
    }
    state.counters["startup_ms"] = startupMs;
    state.counters["devices"] = kDevices;
}
BENCHMARK(BringUp)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sends gets to the devices in turn and reads the replies, keeping at most
// kWindow requests in flight, for kRunTime. Returns the replies read.
quint64 RunLoad(int fd, int port, const QByteArray &request, const std::vector<quint32> &addresses,
                quint64 *lost)
{
    std::vector<sockaddr_in> targets(addresses.size());
    for (size_t i = 0; i < addresses.size(); ++i) {
        targets[i] = sockaddr_in{};
        targets[i].sin_family = AF_INET;
        targets[i].sin_port = htons(quint16(port));
        targets[i].sin_addr.s_addr = htonl(addresses[i]);
    }
    QByteArray payload = request;
    iovec requestVector{payload.data(), size_t(payload.size())};
    static char replies[kBatch][2048];
    iovec replyVectors[kBatch];
    mmsghdr in[kBatch];
    mmsghdr out[kBatch];
    for (int i = 0; i < kBatch; ++i)
        replyVectors[i] = iovec{replies[i], sizeof replies[i]};

    size_t next = 0;
    int inFlight = 0;
    quint64 answered = 0;
    const auto end = std::chrono::steady_clock::now() + kRunTime;
    auto lastReply = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
        const int room = std::min(kWindow - inFlight, kBatch);
        if (room > 0) {
            std::memset(out, 0, sizeof(mmsghdr) * size_t(room));
            for (int i = 0; i < room; ++i) {
                out[i].msg_hdr.msg_iov = &requestVector;
                out[i].msg_hdr.msg_iovlen = 1;
                out[i].msg_hdr.msg_name = &targets[next];
                out[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
                next = (next + 1) % targets.size();
            }
            const int sent = sendmmsg(fd, out, unsigned(room), MSG_DONTWAIT);
            if (sent > 0)
                inFlight += sent;
        }
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, 1) <= 0) {
            if (std::chrono::steady_clock::now() - lastReply > kStallTime) {
                *lost += quint64(inFlight);
                inFlight = 0;
                lastReply = std::chrono::steady_clock::now();
            }
            continue;
        }
        std::memset(in, 0, sizeof in);
        for (int i = 0; i < kBatch; ++i) {
            in[i].msg_hdr.msg_iov = &replyVectors[i];
            in[i].msg_hdr.msg_iovlen = 1;
        }
        const int got = recvmmsg(fd, in, kBatch, MSG_DONTWAIT, nullptr);
        if (got > 0) {
            answered += quint64(got);
            inFlight = std::max(0, inFlight - got);
            lastReply = std::chrono::steady_clock::now();
        }
    }
    return answered;
}

void SnmpGets(benchmark::State &state)
{
    apsim::SimulatorProcess sim(TenThousand());
    if (!sim.Start()) {
        state.SkipWithError(sim.LastError().toStdString().c_str());
        return;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    const int bufferBytes = 4 * 1024 * 1024;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
    const QByteArray request = EncodedGet();
    const auto addresses = DeviceAddresses(kDevices);
    quint64 answered = 0;
    quint64 lost = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        answered += RunLoad(fd, sim.SnmpPort(), request, addresses, &lost);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        seconds += elapsed.count();
        state.SetIterationTime(elapsed.count());
    }
    close(fd);
    const auto counters = sim.Counters();
    state.counters["gets_per_second"] = double(answered) / seconds;
    state.counters["answered"] = double(answered);
    state.counters["lost"] = double(lost);
    state.counters["simulator_answered"] = double(counters.value("snmp-answered"));
}
BENCHMARK(SnmpGets)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

void ResponderGet(benchmark::State &state)
{
    apsim::ModelCatalog catalog;
    QString error;
    if (!catalog.LoadFolder(APSIM_MODELS_DIR, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    apsim::DeviceRegistry registry(catalog);
    apsim::DeviceSpec spec;
    registry.Defaults("TRV-4610", kFirstAddress, &spec, &error);
    apsim::SimDevice *device = registry.Add(spec, &error);
    apsim::SnmpResponder responder;
    const QByteArray request = EncodedGet();
    QByteArray reply;
    for (auto _ : state) {
        responder.Handle(*device, reinterpret_cast<const u_char *>(request.constData()),
                         size_t(request.size()), &reply);
        benchmark::DoNotOptimize(reply.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ResponderGet);

} // namespace

int main(int argc, char **argv)
{
    // The simulator gets a processor of its own, this process (the load) the others.
    g_processors = SplitProcessors();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
