// The template library applies files from many threads while the host polls
// on its user-interface thread: sixteen threads, sixteen devices, each
// device gets exactly its own file.

#include "plugins/trv6830/tests/trv6830_test_support.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

namespace trvtest {
namespace {

using namespace trv6830test;

// Threads, devices and files share this one count, and the same index links them: thread n writes
// file n to device n.
constexpr int kDevices = 16;

class Trv6830Threads : public DeviceTest
{
protected:
    Trv6830Threads() : DeviceTest(kDevices) {}
};

// The file of device n: values of every group that name the device.
Lines FileOf(int n)
{
    // The tag makes each text value unique to its device, so a value that strays to another device
    // shows. The channel alternates: odd devices get 40, even ones Auto.
    const QString tag = QStringLiteral("dev%1").arg(n);
    return {
        {QStringLiteral("username"), QStringLiteral("user-") + tag},
        {QStringLiteral("password"), QStringLiteral("pw-") + tag},
        {QStringLiteral("80211a_ssid"), QStringLiteral("A-") + tag},
        {QStringLiteral("80211g_ssid"), QStringLiteral("G-") + tag},
        {QStringLiteral("80211a_channel"), n % 2 ? QStringLiteral("40") : QStringLiteral("Auto")},
        {QStringLiteral("80211g_dtim"), QString::number(n + 1)},
        {QStringLiteral("80211a_passphrase"), QStringLiteral("phrase of ") + tag},
        {QStringLiteral("80211g_radius_port"), QString::number(1800 + n)},
    };
}

// What the device must have taken from FileOf with the same n, and nothing else. The last index is
// the radio, 1 for the 80211a keys and 2 for the 80211g keys; device 3, for example, expects 4 for
// dtim and 1803 for the port. Change both functions together.
QHash<QString, QString> ExpectedSets(int n)
{
    const QString tag = QStringLiteral("dev%1").arg(n);
    QHash<QString, QString> sets = {
        {Trv(QStringLiteral("4.1.1.1.3.1")), QStringLiteral("user-") + tag},
        {Trv(QStringLiteral("4.1.1.1.4.1")), QStringLiteral("pw-") + tag},
        {Trv(QStringLiteral("2.1.3.3.1.1.1.2.1")), QStringLiteral("A-") + tag},
        {Trv(QStringLiteral("2.1.3.3.1.1.1.2.2")), QStringLiteral("G-") + tag},
        {Trv(QStringLiteral("2.1.3.3.1.1.1.19.2")), QString::number(n + 1)},
        {Trv(QStringLiteral("2.1.3.3.2.1.1.5.1")), QStringLiteral("phrase of ") + tag},
        {Trv(QStringLiteral("2.1.3.3.2.1.1.10.2")), QString::number(1800 + n)},
    };
    // A fixed channel takes two sets, the number and a 0 for automatic choice. Auto takes only the
    // 1 and must not write a channel number.
    if (n % 2) {
        sets.insert(Trv(QStringLiteral("2.1.3.3.1.1.1.4.1")), QStringLiteral("40"));
        sets.insert(Trv(QStringLiteral("2.1.3.3.1.1.1.25.1")), QStringLiteral("0"));
    } else {
        sets.insert(Trv(QStringLiteral("2.1.3.3.1.1.1.25.1")), QStringLiteral("1"));
    }
    return sets;
}

TEST_F(Trv6830Threads, SixteenThreadsApplyTheirFilesWhileTheHostPolls)
{
    QTemporaryDir dir;
    for (int n = 0; n < kDevices; ++n)
        WriteLines(dir.filePath(QStringLiteral("dev%1.cfg").arg(n)), FileOf(n), "\r\n");

    std::atomic<int> finished{0};
    // Each code starts at 1, so a thread that never stored a result fails the check for 0. Every
    // thread writes only its own element, and the vector does not grow, so no lock is needed.
    std::vector<int> codes(kDevices, 1);
    std::vector<std::thread> threads;
    for (int n = 0; n < kDevices; ++n) {
        // The index is captured by value because the loop changes it while earlier threads run.
        // Everything else is captured by reference and must outlive the join.
        threads.emplace_back([&, n] {
            const QByteArray ip = Ip(n).toLatin1();
            const QByteArray path = Path(dir.filePath(QStringLiteral("dev%1.cfg").arg(n)));
            codes[size_t(n)] = CodeOf([&] {
                Plugin().setConfigFile(ip.constData(), path.constData(),
                                       kPlugConfigSystem | kPlugConfigWireless | kPlugConfigSecurity);
            });
            // Raised last, after the code is stored, since the polling loop ends on this count.
            ++finished;
        });
    }
    // The user-interface thread polls the devices' clients meanwhile.
    Results polls;
    int asked = 0;
    while (finished.load() < kDevices) {
        Plugin().getClients(Ip(asked % kDevices).toLatin1().constData(), &ClientCallback, nullptr, &polls);
        ++asked;
        // The next poll once this one is answered (or the threads are done).
        awtest::PumpUntil([&] { return polls.received.size() >= asked || finished.load() >= kDevices; }, 20000);
    }
    for (std::thread &thread : threads)
        thread.join();
    // The last poll may still be open, and its callback writes into the local results, so it must
    // be answered before they are destroyed. The threads are joined first: leaving the test on a
    // failed ASSERT with one still joinable would end the program.
    ASSERT_TRUE(WaitFor([&] { return polls.received.size() >= asked; }, 20000));

    for (int n = 0; n < kDevices; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(codes[size_t(n)], 0);
        // Comparing the whole table finds a missing set, a value of another device and a set too
        // many alike.
        QHash<QString, QString> taken = SetValues(sim->Sets(Ip(n)));
        // The polls' refresh objects are the host's, not the file's.
        taken.remove(Trv(QStringLiteral("2.1.3.3.4.1.1.2.1")));
        taken.remove(Trv(QStringLiteral("2.1.3.3.4.1.1.2.2")));
        EXPECT_EQ(taken, ExpectedSets(n));
    }
    for (const Result &r : std::as_const(polls.received))
        EXPECT_EQ(r.count, 3) << r.agent.toStdString();
}

} // namespace
} // namespace trvtest
