// Firmware upgrades of simulated TRX-5720 devices through the host's device
// list and the program's FTP server: progress in the list, the host's lines,
// devices that fail in each way, cancel, and the run's staging folder with
// its one-shot login.

#include "platform/ftp_server.h"
#include "platform/transfer_staging.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trx5720/tests/trx5720_test_support.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTimer>

#include <algorithm>

namespace trxtest {
namespace {

using shelltest::FakeDeviceList;
using shelltest::HostFrame;

constexpr char kModel[] = "TRX-4873";
constexpr char kUser[] = "fwuser";
constexpr char kPassword[] = "fw-pass-77";
constexpr char kOldFirmware[] = "v1.00r0011";
constexpr char kNewFirmware[] = "v1.10r0002";
constexpr char kImageName[] = "trx-110.bin";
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

class Trx5720Firmware : public DeviceTest
{
protected:
    Trx5720Firmware() : DeviceTest(3) {}

    void ConfigureSimulator() override
    {
        ftpPort = FreePort();
        options.ftpPort = ftpPort;
    }

    void SetUp() override
    {
        DeviceTest::SetUp();
        // The picked file's folder holds other files the devices must not reach.
        QDir(ftpRoot.path()).mkpath(QStringLiteral("firmware"));
        image = QByteArray(kNewFirmware) + '\n' + QByteArray(128 * 1024, '\x5A');
        firmware = awtest::WriteFile(ftpRoot, QStringLiteral("firmware/") + QLatin1String(kImageName), image);
        awtest::WriteFile(ftpRoot, QStringLiteral("firmware/private.txt"), "not for devices\n");
        server.Initialize();
        server.SetHomeDir(ftpRoot.path());
        server.SetPort(ftpPort);
        server.AddUser(QLatin1String(kUser), QLatin1String(kPassword));
        ASSERT_NE(server.Start(), 0) << server.LastError().toStdString();
    }

    int Upgrade(FakeDeviceList &list, CFTPServer *ftp)
    {
        const QByteArray path = QFile::encodeName(firmware);
        return Plugin().upgradeFirmware(ftp, &list, 0, path.constData(), kDownload, kFlash, kTolerance, kReboot);
    }

    QString Firmware(const QString &ip)
    {
        for (const apsim::SimulatedDevice &device : sim->Devices()) {
            if (device.Ip() == ip)
                return device.Value(QStringLiteral("firmware"));
        }
        return QString();
    }

    // curl as an FTP client of the program's server, connecting from `from`:
    // the output, or "" when it fails.
    QByteArray Curl(const QString &from, const QString &user, const QString &password, const QString &path)
    {
        QProcess curl;
        curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("--max-time"), QStringLiteral("10"),
                                            QStringLiteral("--interface"), from,
                                            QStringLiteral("-u"), user + QLatin1Char(':') + password,
                                            QStringLiteral("ftp://127.0.0.1:%1/%2").arg(ftpPort).arg(path)});
        if (!curl.waitForFinished(15000) || curl.exitCode() != 0)
            return QByteArray();
        return curl.readAllStandardOutput();
    }

    static QStringList StagingFolders()
    {
        return QDir(CTransferStaging::Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    quint16 ftpPort = 0;
    QTemporaryDir ftpRoot;
    QString firmware;
    QByteArray image;
    CFTPServer server;
};

TEST_F(Trx5720Firmware, GoodSilentAndRefusingDevicesFromAStagedCopyOnly)
{
    HostFrame host;
    FakeDeviceList list;
    // Row 0 does not answer; row 2 logs in to FTP with a wrong password.
    for (int i = 0; i < 3; ++i)
        list.AddRow(Ip(i), QLatin1String(kModel), Mac(i));
    const int otherModel = list.AddRow(QStringLiteral("127.1.0.9"), QStringLiteral("TRV-9150"));
    const int notSelected =
        list.AddRow(QStringLiteral("127.1.0.8"), QLatin1String(kModel), QString(), QStringLiteral("255.0.0.0"), false);
    ASSERT_TRUE(sim->Down(Ip(0)));
    ASSERT_TRUE(sim->Command(QStringLiteral("files %1 knob refuse-login on").arg(Ip(2))));

    // While the run goes on, what the devices' login reaches.
    QString login;
    QString password;
    QByteArray fetched;
    QByteArray listing;
    QByteArray outside;
    QByteArray elsewhere;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!login.isEmpty())
            return;
        login = DeviceValue(Ip(1), Trx(QStringLiteral("4.3.3.2.0")));
        password = DeviceValue(Ip(1), Trx(QStringLiteral("4.3.3.3.0")));
        if (login.isEmpty())
            return;
        // The device's own address, as the device would.
        fetched = Curl(Ip(1), login, password, QLatin1String(kImageName));
        listing = Curl(Ip(1), login, password, QString());
        outside = Curl(Ip(1), login, password, QStringLiteral("../firmware/private.txt"))
                  + Curl(Ip(1), login, password, QStringLiteral("private.txt"));
        // The login crossed the network in the clear: no other host may use it.
        elsewhere = Curl(QStringLiteral("127.0.0.2"), login, password, QLatin1String(kImageName));
    });
    probe.start(50);

    ASSERT_EQ(Upgrade(list, &server), 0);
    probe.stop();

    EXPECT_EQ(list.ItemText(0, 7), QStringLiteral("No Response!")) << "the first row times out like any other";
    EXPECT_EQ(list.ItemText(1, 7), QStringLiteral("OK"));
    EXPECT_EQ(list.ItemText(1, 6), QStringLiteral("Update F/W"));
    EXPECT_EQ(list.ItemText(1, 4), QStringLiteral("UpdatedFW"));
    EXPECT_EQ(list.rows[1].statuses,
              (QStringList{QStringLiteral("....."), QStringLiteral(".."), QStringLiteral("....."), QStringLiteral(".."),
                           QStringLiteral("....."), QStringLiteral(".."), QStringLiteral("....."), QStringLiteral("OK")}));
    EXPECT_EQ(Firmware(Ip(1)), QLatin1String(kNewFirmware));
    // The refusing device's answer shows on its row, and the host is told.
    EXPECT_EQ(list.ItemText(2, 6), QStringLiteral("Write Config:1"));
    EXPECT_FALSE(QStringList({QStringLiteral("OK"), QStringLiteral(".."), QStringLiteral(".....")})
                     .contains(list.ItemText(2, 7)))
        << list.ItemText(2, 7).toStdString();
    EXPECT_EQ(Firmware(Ip(2)), QLatin1String(kOldFirmware));
    EXPECT_EQ(Firmware(Ip(0)), QLatin1String(kOldFirmware));
    EXPECT_TRUE(host.lines.contains(Mac(1) + QStringLiteral(" Update F/W OK."))) << host.lines.join(u'|').toStdString();
    EXPECT_TRUE(std::any_of(host.lines.cbegin(), host.lines.cend(), [](const QString &l) {
        return l.startsWith(QStringLiteral(" Snmp Ack: Firmware update "));
    }));
    EXPECT_TRUE(list.rows[otherModel].statuses.isEmpty());
    EXPECT_TRUE(list.rows[notSelected].statuses.isEmpty());

    // The devices had a login of their own that reached the image and nothing else.
    EXPECT_NE(login, QLatin1String(kUser));
    EXPECT_EQ(DeviceValue(Ip(1), Trx(QStringLiteral("4.3.3.4.0"))), QLatin1String(kImageName));
    EXPECT_EQ(fetched, image);
    EXPECT_TRUE(listing.contains(kImageName)) << listing.toStdString();
    EXPECT_FALSE(listing.contains("private.txt")) << listing.toStdString();
    EXPECT_TRUE(outside.isEmpty()) << outside.toStdString();
    EXPECT_TRUE(elsewhere.isEmpty());
    // After the run: no folder, no login.
    EXPECT_TRUE(StagingFolders().isEmpty()) << StagingFolders().join(u' ').toStdString();
    EXPECT_TRUE(Curl(Ip(1), login, password, QLatin1String(kImageName)).isEmpty());
    EXPECT_EQ(Plugin().upFirCallBack(), 0) << "no queue runs any more";
}

TEST_F(Trx5720Firmware, CancelDuringTheTransferWaitAbortsTheRowsNotDone)
{
    FakeDeviceList list;
    for (int i = 0; i < 2; ++i)
        list.AddRow(Ip(i), QLatin1String(kModel), Mac(i));
    // The first device keeps the transfer waiting.
    ASSERT_TRUE(sim->Down(Ip(0)));
    int cancelled = -1;
    QTimer::singleShot(150, [&] { cancelled = Plugin().upFirCallBack(); });
    ASSERT_EQ(Upgrade(list, &server), 0);
    EXPECT_EQ(cancelled, 1);
    for (int row : {0, 1})
        EXPECT_EQ(list.ItemText(row, 7), QStringLiteral("Aborted!")) << row;
    EXPECT_EQ(Firmware(Ip(1)), QLatin1String(kOldFirmware)) << "the second device was never told";
    EXPECT_TRUE(StagingFolders().isEmpty());
}

TEST_F(Trx5720Firmware, ARowNoLocalAddressFacesShowsInvalidIp)
{
    FakeDeviceList list;
    // No interface of this namespace is in the device's network and there
    // is no default route: the server's "0.0.0.0" must not reach the device.
    list.AddRow(QStringLiteral("10.77.0.5"), QLatin1String(kModel), Mac(0), QStringLiteral("255.255.255.0"));
    list.AddRow(Ip(1), QLatin1String(kModel), Mac(1));
    ASSERT_EQ(server.GetIpAddress(), QStringLiteral("0.0.0.0"));
    ASSERT_EQ(Upgrade(list, &server), 0);
    EXPECT_EQ(list.ItemText(0, 7), QStringLiteral("Invalid IP!"));
    EXPECT_EQ(list.ItemText(1, 7), QStringLiteral("OK"));
    EXPECT_EQ(DeviceValue(Ip(1), Trx(QStringLiteral("4.3.3.1.0"))), QStringLiteral("127.0.0.1"));
}

// A workstation on two networks, its FTP server listening on every address
// ("0.0.0.0") and its default route on the other network: the device is
// told the address this workstation has on the device's own network.
class Trx5720FirmwareTwoNetworks : public Trx5720Firmware
{
protected:
    Trx5720FirmwareTwoNetworks() { m_devices = 1; }

    static constexpr char kDevice[] = "10.66.0.20";

    void ConfigureSimulator() override
    {
        Trx5720Firmware::ConfigureSimulator();
        ASSERT_TRUE(shelltest::AddEthernetInterface(QStringLiteral("awt1"), {QStringLiteral("10.66.0.9/16")}));
        ASSERT_TRUE(shelltest::AddEthernetInterface(QStringLiteral("awt2"), {QStringLiteral("10.88.0.5/16")}));
        ASSERT_TRUE(shelltest::AddDefaultRoute(QStringLiteral("10.88.0.1"), QStringLiteral("awt2")));
        // The simulated device's own address, alone in a network of its own.
        ASSERT_TRUE(shelltest::AddEthernetInterface(QStringLiteral("awt3"), {QStringLiteral("10.66.0.20/32")}));
        options.firstAddress = QLatin1String(kDevice);
    }
};

TEST_F(Trx5720FirmwareTwoNetworks, TheDeviceIsToldTheAddressOnItsOwnNetwork)
{
    FakeDeviceList list;
    list.AddRow(QLatin1String(kDevice), QLatin1String(kModel), Mac(0), QStringLiteral("255.255.0.0"));
    ASSERT_EQ(server.GetIpAddress(), QStringLiteral("0.0.0.0"));
    ASSERT_EQ(Upgrade(list, &server), 0);
    EXPECT_EQ(DeviceValue(QLatin1String(kDevice), Trx(QStringLiteral("4.3.3.1.0"))), QStringLiteral("10.66.0.9"))
        << "neither 0.0.0.0 nor the default route's network";
    EXPECT_EQ(list.ItemText(0, 7), QStringLiteral("OK"));
    EXPECT_EQ(Firmware(QLatin1String(kDevice)), QLatin1String(kNewFirmware));
}

TEST_F(Trx5720Firmware, WithoutAnEligibleRowNothingIsQueued)
{
    FakeDeviceList list;
    list.AddRow(Ip(0), QStringLiteral("TRV-9150"));
    const int busy = list.AddRow(Ip(1), QLatin1String(kModel));
    list.rows[busy].cells[6] = QStringLiteral("Set IP");
    list.AddRow(Ip(2), QLatin1String(kModel), QString(), QStringLiteral("255.0.0.0"), false);
    EXPECT_EQ(Upgrade(list, &server), -1);
    EXPECT_EQ(Plugin().upFirCallBack(), 0);
    for (const auto &row : std::as_const(list.rows))
        EXPECT_TRUE(row.statuses.isEmpty());
}

} // namespace
} // namespace trxtest
