// The TRX-5720 plug-in called as the template library calls it: the
// capabilities and the system commands from several worker threads at once,
// while the host's device polls run on the interface thread, and
// configuration files applied by one thread per device. Built on its
// own (no program library), so that the sanitizer build
// (scripts/variants/trx5720-asan.sh) runs it with the plug-in built there.

#include "common/nv_exception.h"
#include "plugins/shell/plugin_contract.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The workers of the first test command devices 0 to 31 only (8 workers with 4 devices each), so
// 40 leaves devices 32 to 39 that are polled and must receive no set. Keep this above kWorkers *
// 4, or the check for stray commands has nothing to look at.
constexpr int kDevices = 40;
constexpr int kWorkers = 8;
// Each worker takes its four devices in turn, so 25 commands give its first device seven and the
// other three six each.
constexpr int kCommandsPerWorker = 25;
constexpr int kPollRounds = 5;

// Index 0 is 127.1.0.1. The index lands in the last octet, so it has to stay below 255.
QString Ip(int index)
{
    return QStringLiteral("127.1.0.%1").arg(index + 1);
}

// The index plus one as six hex digits behind a fixed prefix: index 9 gives 024E5600000A.
// QString::arg writes hex letters in lower case, hence toUpper.
QByteArray Mac(int index)
{
    return QStringLiteral("024E56%1").arg(index + 1, 6, 16, QLatin1Char('0')).toUpper().toLatin1();
}

// The cast checks nothing: Fn has to match the export's real signature. A name the module lacks
// gives a null pointer, so callers assert on the result before the first call.
template <typename Fn>
Fn Entry(void *module, const char *name)
{
    return reinterpret_cast<Fn>(dlsym(module, name));
}

// What one device's polls carry as their user pointer. The two counters are shared by all slots,
// while the device index tells the callback which address the answer must name.
struct PollSlot
{
    std::atomic<int> *answered;
    std::atomic<int> *wrong;
    int device;
};

// The null test on the header comes before its fields are read. A wrong answer is counted before
// the answer itself, so whoever sees the full number of answers also sees each wrong one among
// them.
void OnPoll(int command, PlugResultHeader *header, int count, PlugResultItem **, void *user)
{
    auto *slot = static_cast<PollSlot *>(user);
    if (command != kPlugCmdPollDevice || !header || header->status != 0 || count != 0
        || QString::fromUtf8(header->agent) != Ip(slot->device))
        ++*slot->wrong;
    ++*slot->answered;
}

TEST(Trx5720Threads, WorkersAskCapsAndSendSystemCommandsWhilePollsRun)
{
    shelltest::App();
    awtest::TempHome home;
    // RTLD_NOW resolves the plug-in's functions at load, so a missing one fails here with
    // dlerror's text and not in the middle of a worker's call.
    void *module = dlopen(AW_DIST_DIR "/plugins/trx5720.plx", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto caps = Entry<PlugGetModuleCapsFn>(module, kPlugGetModuleCapsName);
    const auto setSnmp = Entry<PlugSetSnmpParameterFn>(module, kPlugSetSnmpParameterName);
    const auto systemCmd = Entry<PlugSystemCmdFn>(module, kPlugSystemCmdName);
    const auto cmdApi = Entry<PlugCmdAPIFn>(module, kPlugCmdAPIName);
    ASSERT_TRUE(caps && setSnmp && systemCmd && cmdApi);

    apsim::SimulatorProcess sim(apsim::SimulatorOptions(kDevices, {QStringLiteral("TRX-5720")}));
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    // The settings are made once, before any worker starts. toIPv4Address gives host byte order
    // and the export takes network order; the last argument is the time-out in hundredths, so one
    // second.
    setSnmp(qToBigEndian(QHostAddress(Ip(0)).toIPv4Address()), "public", "private", sim.SnmpPort(), 100);

    std::atomic<int> capsFailures{0};
    std::atomic<int> commandFailures{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        // The worker number is captured by value because the loop moves on while the thread runs;
        // the counters and entry points are shared by reference.
        workers.emplace_back([&, w] {
            for (int i = 0; i < kCommandsPerWorker; ++i) {
                // A fresh zeroed record each time, so a field the plug-in left unwritten cannot
                // pass on the values of the call before.
                PlugModuleCaps record{};
                if (caps(&record) != 1 || std::strcmp(record.modelName, "TRX-4873") != 0
                    || record.capabilityFlags != 5)
                    ++capsFailures;
                // Worker w keeps to devices w * 4 to w * 4 + 3, so no two workers command the same
                // device: worker 7 has 28 to 31. The polls still reach these devices at the same
                // time.
                const QByteArray agent = Ip(w * 4 + i % 4).toUtf8();
                // A CNVException has to be caught inside the thread: an exception that leaves a
                // std::thread function ends the whole process.
                try {
                    // Command 3: the settings apply, which changes nothing else on the device.
                    systemCmd(agent.constData(), 3);
                } catch (const CNVException &) {
                    ++commandFailures;
                }
            }
        });
    }
    std::atomic<int> answered{0};
    std::atomic<int> wrong{0};
    // Filled completely before the first address is handed out, since push_back may move the
    // elements and leave an earlier pointer dangling.
    std::vector<PollSlot> pollSlots;
    for (int d = 0; d < kDevices; ++d)
        pollSlots.push_back({&answered, &wrong, d});
    // Rounds count from 1 because the answers are never reset: the targets are 40, 80 and so on to
    // 200. A round begins only when the one before is fully answered.
    for (int round = 1; round <= kPollRounds; ++round) {
        for (int d = 0; d < kDevices; ++d) {
            const QByteArray ip = Ip(d).toUtf8();
            const QByteArray mac = Mac(d);
            cmdApi(kPlugCmdPollDevice, ip.constData(), mac.constData(), &pollSlots[size_t(d)], &OnPoll);
        }
        ASSERT_TRUE(awtest::PumpUntil([&] { return answered.load() >= round * kDevices; }, 30000));
    }
    // The simulator's records are read only after the join, when no more commands can arrive.
    for (std::thread &worker : workers)
        worker.join();
    EXPECT_EQ(capsFailures.load(), 0);
    EXPECT_EQ(commandFailures.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
    // Every apply reached the device it was sent to, and only those.
    int applies = 0;
    for (int d = 0; d < kDevices; ++d) {
        const QList<apsim::SetRecord> sets = sim.Sets(Ip(d));
        for (const apsim::SetRecord &set : sets)
            EXPECT_EQ(set.oid, QStringLiteral("1.3.6.1.4.1.38517.10.37.36.4.2.3.0"));
        applies += int(sets.size());
        // True on both sides for devices 32 to 39, false on both for 0 to 31.
        EXPECT_EQ(sets.isEmpty(), d >= kWorkers * 4) << d;
    }
    // 8 * 25 = 200: a lost apply makes the sum smaller, a repeated one larger.
    EXPECT_EQ(applies, kWorkers * kCommandsPerWorker);
}

TEST(Trx5720Threads, EightThreadsApplyEightFilesToEightDevicesAtOnce)
{
    shelltest::App();
    awtest::TempHome home;
    void *module = dlopen(AW_DIST_DIR "/plugins/trx5720.plx", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto setSnmp = Entry<PlugSetSnmpParameterFn>(module, kPlugSetSnmpParameterName);
    const auto setConfig = Entry<PlugConfigFileFn>(module, kPlugSetConfigFileName);
    ASSERT_TRUE(setSnmp && setConfig);

    apsim::SimulatorProcess sim(apsim::SimulatorOptions(kWorkers, {QStringLiteral("TRX-5720")}));
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    setSnmp(qToBigEndian(QHostAddress(Ip(0)).toIPv4Address()), "public", "private", sim.SnmpPort(), 100);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each device its own SSID, beacon interval and first WEP key.
    std::vector<QByteArray> paths;
    for (int d = 0; d < kWorkers; ++d) {
        const QString path = dir.filePath(QStringLiteral("device%1.dcf").arg(d));
        // The QFile goes out of scope at the end of each turn, which flushes and closes it before
        // any worker opens the path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("username=user%1\r\n80211g_ssid=net-%1\r\n80211g_channel=%2\r\n"
                                  "80211g_beacon_interval=%3\r\n80211g_active_key_index=First\r\n"
                                  "80211g_keytype=ASCII\r\n80211g_key1=3%1\r\n")
                       .arg(d)
                       .arg(d + 1)
                       .arg(100 + d)
                       .toLatin1());
        paths.push_back(QFile::encodeName(path));
    }
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int d = 0; d < kWorkers; ++d) {
        // Each thread has its own device and file; the plug-in and its settings are what they
        // share.
        workers.emplace_back([&, d] {
            const QByteArray agent = Ip(d).toUtf8();
            try {
                setConfig(agent.constData(), paths[size_t(d)].constData(), 7);
            } catch (const CNVException &) {
                ++failures;
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    EXPECT_EQ(failures.load(), 0);
    const QString root = QStringLiteral("1.3.6.1.4.1.38517.10.37.36.");
    for (int d = 0; d < kWorkers; ++d) {
        // Keyed by the object identifier without the common root. Insert replaces, so the last
        // value set for an object is the one compared.
        QHash<QString, QString> taken;
        for (const apsim::SetRecord &set : sim.Sets(Ip(d)))
            taken.insert(set.oid.mid(root.size()), set.value);
        // Each value depends on d, so one taken from another thread's file shows as a mismatch. An
        // object that was never set reads as an empty string and fails too.
        EXPECT_EQ(taken.value(QStringLiteral("4.1.1.1.2.1")), QStringLiteral("user%1").arg(d)) << d;
        EXPECT_EQ(taken.value(QStringLiteral("2.1.3.3.1.1.1.1.1")), QStringLiteral("net-%1").arg(d)) << d;
        EXPECT_EQ(taken.value(QStringLiteral("2.1.3.3.1.1.1.3.1")), QString::number(d + 1)) << d;
        EXPECT_EQ(taken.value(QStringLiteral("2.1.3.3.1.1.1.10.1")), QString::number(100 + d)) << d;
        // The file's key line for device 2 is 32 and the device is sent 2: the leading 3 is not
        // part of the key.
        EXPECT_EQ(taken.value(QStringLiteral("2.1.3.3.2.2.1.3.1")), QString::number(d)) << d;
        EXPECT_EQ(taken.value(QStringLiteral("2.1.3.3.2.2.1.2.1")), QStringLiteral("1")) << d;
    }
}

} // namespace
