// A batch firmware run of the TRV-6830 plug-in over many simulated devices
// with a 16 MB image, as the host's dialog starts it: PlugUpgradeFirmware
// over the program's FTP server and a device list of every device, while a
// host window repaints every 20 ms. Reported:
//   - the run beside what the devices and the host's times prescribe (each
//     download until its device answered, one after the other; the wait for
//     the last flash answer; the reboot pause; the wait until every device
//     answered again); goal: the run within that plus 10 %;
//   - the longest gap between two repaints of the host window (goal: under
//     100 ms);
//   - the download phase beside curl fetching the same file from the same
//     server as many times, one after the other.
//
// Loopback only, bounded: at most 200 devices, one run. Run it in a network
// namespace of its own:
//
//   scripts/in-own-netns build/bench-bin/trv6830_firmware_bench [--devices 100]

#include "bench/support/timed_device_list.h"
#include "platform/ftp_server.h"
#include "platform/transfer_staging.h"
#include "plugins/shell/plugin_contract.h"
#include "tests/apsim/simulator_process.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

// Host times, hundredths of a second.
constexpr int kDownload = 1000;
constexpr int kFlash = 100;
constexpr int kTolerance = 300;
constexpr int kReboot = 150;
constexpr qint64 kImageBytes = 16 * 1024 * 1024;

void Report(const char *what, double value, const char *unit)
{
    std::printf("%-62s %12.1f %s\n", what, value, unit);
}


// The host's window: repainted every 20 ms; the longest gap between two
// paints is what the user would see as a stall.
class RepaintProbe : public QWidget
{
public:
    RepaintProbe()
    {
        resize(320, 200);
        m_clock.start();
        connect(&m_tick, &QTimer::timeout, this, [this] { repaint(); });
        m_tick.start(20);
    }
    qint64 LongestGap() const { return m_longest; }
    void Reset()
    {
        m_last = -1;
        m_longest = 0;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), (m_clock.elapsed() / 100) % 2 ? Qt::white : Qt::lightGray);
        const qint64 now = m_clock.elapsed();
        if (m_last >= 0)
            m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

private:
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = -1;
    qint64 m_longest = 0;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--devices"));
    const int devices = std::clamp(at > 0 ? args.value(at + 1).toInt() : 100, 1, 200);

    QTemporaryDir home;
    qputenv("AIRWARDEN_HOME", QFile::encodeName(home.path()));
    const quint16 ftpPort = FreeTcpPort();
    const std::unique_ptr<apsim::SimulatorProcess> simulator =
        StartFirmwareSimulator(devices, QStringLiteral("TRV-6830"), ftpPort);
    if (!simulator)
        return 1;
    apsim::SimulatorProcess &sim = *simulator;
    const PlugUpgradeFirmwareFn upgrade = LoadUpgradeFirmware(TRV6830_PLUGIN, sim.SnmpPort());
    if (!upgrade)
        return 1;

    QDir(home.path()).mkpath(QStringLiteral("firmware"));
    const QString firmware = QDir(home.path()).filePath(QStringLiteral("firmware/trv6830-250.tfp"));
    {
        QFile image(firmware);
        if (!image.open(QIODevice::WriteOnly))
            return 1;
        const QByteArray head("v2.50r0001\n");
        image.write(head);
        image.write(QByteArray(int(kImageBytes - head.size()), '\x5A'));
    }
    CFTPServer server;
    if (!StartBenchFtpServer(server, home.path(), ftpPort))
        return 1;

    // The peer: curl fetching the same file from the same server, once per
    // device, one after the other, through a one-shot login of its own.
    CTransferStaging staging(&server);
    QString error;
    // curl plays one device, from the workstation's loopback.
    staging.AllowDevice(QStringLiteral("127.0.0.1"));
    if (!staging.Open(&error) || !staging.PlaceCopy(firmware, &error)) {
        std::fprintf(stderr, "staging: %s\n", qPrintable(error));
        return 1;
    }
    const QString url = QStringLiteral("ftp://127.0.0.1:%1/trv6830-250.tfp").arg(ftpPort);
    QElapsedTimer curlClock;
    curlClock.start();
    int curlOk = 0;
    for (int i = 0; i < devices; ++i) {
        QProcess curl;
        curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                            QStringLiteral("--max-time"), QStringLiteral("30"), QStringLiteral("-u"),
                                            staging.User() + QLatin1Char(':') + staging.Password(), url});
        // The server answers on this thread: keep its events turning (the
        // end may be seen by either).
        curl.waitForStarted(5000);
        while (curl.state() != QProcess::NotRunning) {
            curl.waitForFinished(5);
            QCoreApplication::processEvents();
        }
        curlOk += curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
    }
    const qint64 curlTotal = curlClock.elapsed();

    RepaintProbe window;
    window.show();
    QStringList ips;
    for (const apsim::SimulatedDevice &device : sim.Devices())
        ips << device.Ip();
    TimedDeviceList list(ips, QStringLiteral("TRV-6830"));
    const QByteArray path = QFile::encodeName(firmware);
    window.Reset();
    const qint64 start = list.clock.elapsed();
    upgrade(&server, &list, 0, path.constData(), kDownload, kFlash, kTolerance, kReboot);
    const qint64 total = list.clock.elapsed() - start;
    const qint64 longestGap = window.LongestGap();

    const QString sent = QStringLiteral("..");
    const QString ready = QStringLiteral(".....");
    const QString ok = QStringLiteral("OK");
    int upgraded = 0;
    qint64 transfers = 0;
    qint64 lastFlashSent = 0;
    qint64 lastFlashAnswer = 0;
    qint64 lastReady = 0;
    qint64 lastOk = 0;
    for (int row = 0; row < list.RowCount(); ++row) {
        upgraded += list.ItemText(row, TimedDeviceList::kStatusColumn) == ok;
        // ready, sent, answered (the download), sent, answered (the flash),
        // sent, answered (the reboot), OK once it answers again.
        const qint64 transferSent = list.At(row, sent, 0);
        const qint64 transferAnswer = list.At(row, ready, 1);
        if (transferSent >= 0 && transferAnswer >= transferSent)
            transfers += transferAnswer - transferSent;
        lastFlashSent = std::max(lastFlashSent, list.At(row, sent, 1));
        lastFlashAnswer = std::max(lastFlashAnswer, list.At(row, ready, 2));
        lastReady = std::max(lastReady, list.At(row, ready, 3));
        lastOk = std::max(lastOk, list.At(row, ok, 0));
    }
    const qint64 flashTail = std::max<qint64>(0, lastFlashAnswer - lastFlashSent);
    // From the last reboot answer to the last device found back; the reboot
    // pause is part of it.
    const qint64 comeBack = std::max<qint64>(kReboot * 10, lastOk - std::max(lastReady, lastFlashAnswer));
    const qint64 prescribed = transfers + flashTail + comeBack;
    std::printf("TRV-6830 batch firmware: %lld devices, %lld MB image; host times download %d, flash %d, "
                "tolerance %d, reboot %d (1/100 s)\n",
                static_cast<long long>(ips.size()), static_cast<long long>(kImageBytes >> 20), kDownload, kFlash,
                kTolerance, kReboot);
    Report("  devices upgraded (OK)", upgraded, "");
    Report("  run", double(total), "ms");
    Report("  downloads until each device answered (one after the other)", double(transfers), "ms");
    Report("  wait for the last flash answer", double(flashTail), "ms");
    Report("  reboot pause and the wait until the devices answered again", double(comeBack), "ms");
    Report("  prescribed (the three above)", double(prescribed), "ms");
    Report("  run / prescribed (goal: at most 1.10)", prescribed > 0 ? double(total) / double(prescribed) : 0.0, "");
    Report("  longest gap between two repaints of the host window (goal < 100)", double(longestGap), "ms");
    Report("  curl: the same file fetched as many times, one after the other", double(curlTotal), "ms");
    Report("  curl fetches that succeeded", curlOk, "");
    Report("  download phase / curl", curlTotal > 0 ? double(transfers) / double(curlTotal) : 0.0, "");
    return upgraded == ips.size() && curlOk == devices ? 0 : 2;
}
