// Firmware upgrades of several simulated TRV-4610 devices through the
// workstation's FTP server: the devices fetch the file, flash it and reboot;
// the host's list shows each device's progress.

#include "common/text_cipher.h"
#include "platform/ftp_server.h"
#include "platform/message_window.h"
#include "platform/profile.h"
#include "plugins/shell/tests/remote_ftp_peer.h"
#include "plugins/trv4610/tests/trv4610_test_support.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QTimer>

namespace trvtest {
namespace {

using shelltest::FakeDeviceList;

constexpr char kUser[] = "fwuser";
constexpr char kFirmwarePassword[] = "fw-pass-77";
constexpr char kNewFirmware[] = "v3.30r0002";
// Times in hundredths of a second.
constexpr int kDownload = 300;
constexpr int kFlash = 200;
constexpr int kTolerance = 100;
constexpr int kReboot = 150;

quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The host's main frame and its hidden window, collecting the message-bar lines.
struct HostFrame
{
    HostFrame() : hidden(QStringLiteral("Airwarden"))
    {
        hidden.SetParentWindow(frame.Handle());
        frame.SetHandler([this](const WindowMessage &m) {
            if (m.message == WM_COPYDATA)
                lines << m.copyData.Text();
            return qintptr(0);
        });
    }
    MessageWindow frame;
    MessageWindow hidden;
    QStringList lines;
};

class Trv4610Firmware : public DeviceTest
{
protected:
    Trv4610Firmware() : DeviceTest(3) {}

    void ConfigureSimulator() override
    {
        ftpPort = FreePort();
        options.ftpPort = ftpPort;
    }

    void SetUp() override
    {
        DeviceTest::SetUp();
        QDir(ftpRoot.path()).mkpath(QStringLiteral("firmware"));
        QByteArray image = QByteArray(kNewFirmware) + '\n';
        image += QByteArray(256 * 1024, '\xA5');
        firmware = awtest::WriteFile(ftpRoot, QStringLiteral("firmware/trv-330.bin"), image);
        server.Initialize();
        server.SetHomeDir(ftpRoot.path());
        server.SetPort(ftpPort);
        server.AddUser(QLatin1String(kUser), QLatin1String(kFirmwarePassword));
        ASSERT_NE(server.Start(), 0) << server.LastError().toStdString();
    }

    int Upgrade(FakeDeviceList &list, const QString &file = QString())
    {
        const QByteArray path = QFile::encodeName(file.isEmpty() ? firmware : file);
        return Plugin().upgradeFirmware(&server, &list, 0, path.constData(), kDownload, kFlash, kTolerance, kReboot);
    }

    QString Firmware(const QString &ip)
    {
        for (const apsim::SimulatedDevice &device : sim->Devices()) {
            if (device.Ip() == ip)
                return device.Value(QStringLiteral("firmware"));
        }
        return QString();
    }

    quint16 ftpPort = 0;
    QTemporaryDir ftpRoot;
    QString firmware;
    CFTPServer server;
};

TEST_F(Trv4610Firmware, UpgradesSeveralDevicesWithProgressAndMarksTheSilentOne)
{
    HostFrame host;
    FakeDeviceList list;
    // The first row's device does not answer: row 0 times out like any other.
    for (int i = 0; i < 3; ++i) {
        list.AddRow(Ip(i), QStringLiteral("TRV-9150"), QStringLiteral("024E5600000%1").arg(i + 1));
        list.rows[i].cells[4] = QStringLiteral("v3.20r0010");
    }
    const int otherModel = list.AddRow(QStringLiteral("127.1.0.9"), QStringLiteral("TRX-4873"));
    const int notSelected = list.AddRow(QStringLiteral("127.1.0.8"), QStringLiteral("TRV-9150"), QString(),
                                        QStringLiteral("255.0.0.0"), false);
    ASSERT_TRUE(sim->Down(Ip(0)));

    ASSERT_EQ(Upgrade(list), 0);

    EXPECT_EQ(list.ItemText(0, 7), QStringLiteral("No Response!"));
    for (int row : {1, 2}) {
        EXPECT_EQ(list.ItemText(row, 7), QStringLiteral("OK")) << row;
        EXPECT_EQ(list.ItemText(row, 6), QStringLiteral("Update F/W"));
        EXPECT_EQ(list.ItemText(row, 4),
                  QueueWritesFirmwareColumn() ? QStringLiteral("UpdatedFW") : QStringLiteral("v3.20r0010"));
        // Progress: ready, sent, answered for the transfer, the flash and the reboot.
        EXPECT_EQ(list.rows[row].statuses,
                  (QStringList{QStringLiteral("....."), QStringLiteral(".."), QStringLiteral("....."),
                               QStringLiteral(".."), QStringLiteral("....."), QStringLiteral(".."),
                               QStringLiteral("....."), QStringLiteral("OK")}))
            << row;
        EXPECT_TRUE(host.lines.contains(QStringLiteral("024E5600000%1 Update F/W OK.").arg(row + 1)));
        // The devices run the fetched firmware after their reboot.
        EXPECT_EQ(Firmware(Ip(row)), QLatin1String(kNewFirmware));
        // The devices log in with the run's one-shot login, not the server's own.
        const QString login = DeviceValue(Ip(row), Trv(QStringLiteral("4.3.3.3.0")));
        EXPECT_FALSE(login.isEmpty());
        EXPECT_NE(login, QLatin1String(kUser));
        EXPECT_EQ(DeviceValue(Ip(row), Trv(QStringLiteral("4.3.3.5.0"))), QStringLiteral("trv-330.bin"));
    }
    EXPECT_EQ(Firmware(Ip(0)), QStringLiteral("v3.20r0010"));
    EXPECT_TRUE(list.rows[otherModel].statuses.isEmpty());
    EXPECT_TRUE(list.rows[notSelected].statuses.isEmpty());
    EXPECT_EQ(Plugin().upFirCallBack(), 0) << "no queue runs any more";
}

TEST_F(Trv4610Firmware, AFetchThatFailsShowsTheDevicesAnswer)
{
    HostFrame host;
    FakeDeviceList list;
    list.AddRow(Ip(1), QStringLiteral("TRV-9150"), QStringLiteral("024E56000002"));
    // The file is not on the server: the device's fetch fails.
    ASSERT_EQ(Upgrade(list, ftpRoot.filePath(QStringLiteral("firmware/missing.bin"))), 0);
    // The device answered the transfer with an error: no later command ran.
    EXPECT_NE(list.ItemText(0, 7), QStringLiteral("OK"));
    EXPECT_TRUE(list.ItemText(0, 7).startsWith(QStringLiteral("(SNMP)"))) << list.ItemText(0, 7).toStdString();
    EXPECT_EQ(list.ItemText(0, 6), QStringLiteral("Write Config:1"));
    EXPECT_TRUE(std::any_of(host.lines.cbegin(), host.lines.cend(),
                            [](const QString &l) { return l.startsWith(QStringLiteral(" Snmp Ack: Firmware update ")); }));
    EXPECT_TRUE(DeviceValue(Ip(1), Trv(QStringLiteral("4.3.3.9.0"))).startsWith(QStringLiteral("fetch failed")));
    EXPECT_EQ(Firmware(Ip(1)), QStringLiteral("v3.20r0010"));
}

// A device that never answers the transfer's settings, under a tolerance
// long enough for the request's own time-out to end first: the row and the
// host's log line show the time-out's text without its "(SNMPClass) " tag.
TEST_F(Trv4610Firmware, ATimedOutTransferShowsItsTextWithoutTheClassTag)
{
    HostFrame host;
    FakeDeviceList list;
    list.AddRow(Ip(0), QStringLiteral("TRV-9150"), QStringLiteral("024E56000001"));
    ASSERT_TRUE(sim->Down(Ip(0)));
    constexpr int kShortDownload = 30;
    constexpr int kLongTolerance = 600;
    const QByteArray path = QFile::encodeName(firmware);
    ASSERT_EQ(Plugin().upgradeFirmware(&server, &list, 0, path.constData(), kShortDownload, kFlash, kLongTolerance,
                                       kReboot),
              0);
    const QString timedOut = QStringLiteral("SNMP request timed out!");
    EXPECT_EQ(list.ItemText(0, 7), timedOut);
    EXPECT_EQ(list.ItemText(0, 6), QStringLiteral("Write Config:1"));
    EXPECT_TRUE(host.lines.contains(QStringLiteral(" Snmp Ack: Firmware update ") + timedOut))
        << host.lines.join(u'|').toStdString();
    for (const QString &line : std::as_const(host.lines))
        EXPECT_FALSE(line.contains(QStringLiteral("(SNMPClass)"))) << line.toStdString();
}

TEST_F(Trv4610Firmware, CancelAbortsTheRowsNotDone)
{
    HostFrame host;
    FakeDeviceList list;
    for (int i = 0; i < 2; ++i)
        list.AddRow(Ip(i), QStringLiteral("TRV-9150"), QStringLiteral("024E5600000%1").arg(i + 1));
    int cancelled = -1;
    QTimer::singleShot(150, [&] { cancelled = Plugin().upFirCallBack(); });
    ASSERT_EQ(Upgrade(list), 0);
    EXPECT_EQ(cancelled, 1);
    for (int row : {0, 1})
        EXPECT_EQ(list.ItemText(row, 7), QStringLiteral("Aborted!")) << row;
    EXPECT_EQ(Firmware(Ip(0)), QStringLiteral("v3.20r0010"));
}

// The host names another port (no device there) once the run has started:
// a queue that keeps the settings it was made with finishes on the old one.
TEST_F(Trv4610Firmware, APortChangedDuringTheRun)
{
    HostFrame host;
    FakeDeviceList list;
    list.AddRow(Ip(1), QStringLiteral("TRV-9150"), QStringLiteral("024E56000002"));
    const int port = sim->SnmpPort();
    QTimer::singleShot(0, [port] { Plugin().setSnmpParameter(0, "public", "private", port + 1, 100); });
    ASSERT_EQ(Upgrade(list), 0);
    EXPECT_EQ(list.ItemText(0, 7) == QLatin1String("OK"), QueueKeepsItsStartSettings()) << list.ItemText(0, 7).toStdString();
    EXPECT_EQ(Firmware(Ip(1)) == QLatin1String(kNewFirmware), QueueKeepsItsStartSettings());
}

TEST_F(Trv4610Firmware, NothingIsQueuedWithoutASelectedFreeRowOfTheModel)
{
    FakeDeviceList list;
    list.AddRow(Ip(0), QStringLiteral("TRX-4873"));
    const int busy = list.AddRow(Ip(1), QStringLiteral("TRV-9150"));
    list.rows[busy].cells[6] = QStringLiteral("Set IP");
    list.AddRow(Ip(2), QStringLiteral("TRV-9150"), QString(), QStringLiteral("255.0.0.0"), false);
    EXPECT_EQ(Upgrade(list), kPlugNothingQueued);
    for (const auto &row : std::as_const(list.rows))
        EXPECT_TRUE(row.statuses.isEmpty());
}

// Without the program's FTP server the run takes the remote server of the
// program's settings, whose password is kept enciphered there; the devices
// fetch the file's bare name from it.
TEST_F(Trv4610Firmware, WithoutTheProgramsServerTheRemoteSettingsServe)
{
    server.Stop();
    shelltest::RemoteFtpPeer remote(QFileInfo(firmware).absolutePath(), QStringLiteral("remote"),
                                    QStringLiteral("remote-pw"));
    remote.SetPort(ftpPort);
    ASSERT_TRUE(remote.Start()) << remote.LastError().toStdString();
    Profile &profile = Profile::Application();
    const QString section = QStringLiteral("AdvanceSystem");
    ASSERT_TRUE(profile.WriteProfileInt(section, QStringLiteral("FtpMethod"), 1));
    ASSERT_TRUE(profile.WriteProfileString(section, QStringLiteral("RemoteFtpIpAddress"), remote.Address()));
    ASSERT_TRUE(profile.WriteProfileString(section, QStringLiteral("FtpUserName"), QStringLiteral("remote")));
    ASSERT_TRUE(profile.WriteProfileString(section, QStringLiteral("FtpPassword"),
                                           EncryptString(QStringLiteral("remote-pw"), SuiteCipherKeyTable())));
    HostFrame host;
    FakeDeviceList list;
    list.AddRow(Ip(1), QStringLiteral("TRV-9150"), QStringLiteral("024E56000002"));
    const QByteArray path = QFile::encodeName(firmware);
    ASSERT_EQ(Plugin().upgradeFirmware(nullptr, &list, 0, path.constData(), kDownload, kFlash, kTolerance, kReboot), 0);
    EXPECT_EQ(list.ItemText(0, 7), QStringLiteral("OK"));
    EXPECT_EQ(Firmware(Ip(1)), QLatin1String(kNewFirmware));
    EXPECT_EQ(DeviceValue(Ip(1), Trv(QStringLiteral("4.3.3.1.0"))), remote.Address());
    EXPECT_EQ(DeviceValue(Ip(1), Trv(QStringLiteral("4.3.3.3.0"))), QStringLiteral("remote"));
    EXPECT_EQ(DeviceValue(Ip(1), Trv(QStringLiteral("4.3.3.4.0"))), QStringLiteral("remote-pw"));
    EXPECT_EQ(DeviceValue(Ip(1), Trv(QStringLiteral("4.3.3.5.0"))), QStringLiteral("trv-330.bin"));
}

} // namespace
} // namespace trvtest
