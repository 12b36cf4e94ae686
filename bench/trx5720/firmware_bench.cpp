// A firmware run of the TRX-5720 plug-in over many simulated devices with
// short host times, as the host's dialog starts it: PlugUpgradeFirmware over
// the program's FTP server and a device list of every device. The run's
// time is split into what the devices and the host's times prescribe (each
// transfer until its device answers, one after the other; the wait for the
// last flash answer; the reboot pause) and what is left: the runner's own
// share (goal: under 1 s for the whole run).
//
// Loopback only, bounded: at most 1000 devices, one run. Run it in a network
// namespace of its own:
//
//   scripts/in-own-netns build/bench-bin/trx5720_firmware_bench --devices 200

#include "bench/support/timed_device_list.h"
#include "platform/ftp_server.h"
#include "plugins/shell/plugin_contract.h"
#include "tests/apsim/simulator_process.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kStatusColumn = TimedDeviceList::kStatusColumn;
// Host times, hundredths of a second.
constexpr int kDownload = 200;
constexpr int kFlash = 100;
constexpr int kTolerance = 50;
constexpr int kReboot = 100;

void Report(const char *what, double value, const char *unit)
{
    std::printf("%-58s %12.1f %s\n", what, value, unit);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--devices"));
    const int devices = std::clamp(at > 0 ? args.value(at + 1).toInt() : 200, 1, 1000);

    QTemporaryDir home;
    qputenv("AIRWARDEN_HOME", QFile::encodeName(home.path()));
    const quint16 ftpPort = FreeTcpPort();
    const std::unique_ptr<apsim::SimulatorProcess> simulator =
        StartFirmwareSimulator(devices, QStringLiteral("TRX-5720"), ftpPort);
    if (!simulator)
        return 1;
    apsim::SimulatorProcess &sim = *simulator;
    const PlugUpgradeFirmwareFn upgrade = LoadUpgradeFirmware(TRX5720_PLUGIN, sim.SnmpPort());
    if (!upgrade)
        return 1;

    QDir(home.path()).mkpath(QStringLiteral("firmware"));
    const QString firmware = QDir(home.path()).filePath(QStringLiteral("firmware/trx-110.bin"));
    QFile image(firmware);
    if (!image.open(QIODevice::WriteOnly))
        return 1;
    image.write(QByteArray("v1.10r0002\n") + QByteArray(64 * 1024, '\x5A'));
    image.close();
    CFTPServer server;
    if (!StartBenchFtpServer(server, home.path(), ftpPort))
        return 1;

    QStringList ips;
    for (const apsim::SimulatedDevice &device : sim.Devices())
        ips << device.Ip();
    TimedDeviceList list(ips, QStringLiteral("TRX-4873"));
    const QByteArray path = QFile::encodeName(firmware);
    const qint64 start = list.clock.elapsed();
    upgrade(&server, &list, 0, path.constData(), kDownload, kFlash, kTolerance, kReboot);
    const qint64 total = list.clock.elapsed() - start;

    const QString sent = QStringLiteral("..");
    const QString ready = QStringLiteral(".....");
    int ok = 0;
    qint64 transfers = 0;
    qint64 lastFlashSent = 0;
    qint64 lastFlashAnswer = 0;
    for (int row = 0; row < list.RowCount(); ++row) {
        ok += list.ItemText(row, kStatusColumn) == QLatin1String("OK");
        // ready, sent, answered (the transfer), sent, answered (the flash)...
        const qint64 transferSent = list.At(row, sent, 0);
        const qint64 transferAnswer = list.At(row, ready, 1);
        if (transferSent >= 0 && transferAnswer >= transferSent)
            transfers += transferAnswer - transferSent;
        lastFlashSent = std::max(lastFlashSent, list.At(row, sent, 1));
        lastFlashAnswer = std::max(lastFlashAnswer, list.At(row, ready, 2));
    }
    const qint64 flashTail = std::max<qint64>(0, lastFlashAnswer - lastFlashSent);
    const qint64 prescribed = transfers + flashTail + kReboot * 10;
    std::printf("firmware run: %lld devices; host times download %d, flash %d, tolerance %d, reboot %d (1/100 s)\n",
                static_cast<long long>(ips.size()), kDownload, kFlash, kTolerance, kReboot);
    Report("  devices upgraded (OK)", ok, "");
    Report("  run", double(total), "ms");
    Report("  transfers until each device answered (one after the other)", double(transfers), "ms");
    Report("  wait for the last flash answer", double(flashTail), "ms");
    Report("  reboot pause", kReboot * 10.0, "ms");
    Report("  the runner's own share (run - the above)", double(total - prescribed), "ms");
    return ok == ips.size() ? 0 : 2;
}
