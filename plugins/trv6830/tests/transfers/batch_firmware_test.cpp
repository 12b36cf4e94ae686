// The family's batch firmware upgrade against eight simulated devices of the
// build under test (TRV-6830, and TRV-6840 under its own suite name):
// the devices fetch the file from the workstation's FTP server (one-shot
// login) or from a remote server (pyftpdlib in the test's namespace), flash
// it and reboot; each row shows its progress. Devices that refuse the
// flash, do not answer the reboot, do not come back or miss the file show
// their own outcome; a cancel in any phase ends the run with the rows not
// done "Aborted!".

#include "common/text_cipher.h"
#include "platform/ftp_server.h"
#include "platform/profile.h"
#include "plugins/shell/plugin_contract.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trv6830/tests/trv6830_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTimer>

#include <functional>

// The suite's name in this program: each build's program names its own.
#ifndef TRVTEST_BATCH_SUITE
#define TRVTEST_BATCH_SUITE Trv6830Batch
#endif

namespace trvtest {
namespace {

using shelltest::FakeDeviceList;

constexpr char kNewFirmware[] = "v2.40r0007";
constexpr char kRemoteUser[] = "remote-fw";
constexpr char kRemotePassword[] = "remote-pw-31";
// Times in hundredths of a second.
constexpr int kDownload = 300;
constexpr int kFlash = 200;
constexpr int kTolerance = 150;
constexpr int kReboot = 150;
constexpr int kDevices = 8;

quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A model the build does not serve: its rows are passed over. For the
// single-band build, its dual-band sibling.
QString OtherModel()
{
    return SimModel() == QLatin1String("TRV-6840") ? QStringLiteral("TRV-6830") : QStringLiteral("TRV-9150");
}

QString Mac(int index)
{
    return QStringLiteral("024E560000%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

class TRVTEST_BATCH_SUITE : public DeviceTest
{
protected:
    TRVTEST_BATCH_SUITE() : DeviceTest(kDevices) {}

    void ConfigureSimulator() override
    {
        // A build of another profile brings its model file.
        if (!ModelsDir().isEmpty())
            options.extraArguments << QStringLiteral("--models-dir") << ModelsDir();
        ftpPort = FreePort();
        options.ftpPort = ftpPort;
        options.rebootSeconds = 1;
        options.flashSeconds = 0.3;
    }

    void SetUp() override
    {
        DeviceTest::SetUp();
        QByteArray image = QByteArray(kNewFirmware) + '\n';
        image += QByteArray(128 * 1024, '\x5A');
        QDir(ftpRoot.path()).mkpath(QStringLiteral("images"));
        firmware = awtest::WriteFile(ftpRoot, QStringLiteral("images/trv6830-240.tfp"), image);
        for (int i = 0; i < kDevices; ++i)
            before << Firmware(Ip(i));
    }

    void TearDown() override
    {
        server.Stop();
        if (remote.state() != QProcess::NotRunning) {
            remote.kill();
            remote.waitForFinished(5000);
        }
        DeviceTest::TearDown();
    }

    bool StartLentServer()
    {
        server.SetHomeDir(ftpRoot.path());
        server.SetPort(ftpPort);
        server.AddUser(QStringLiteral("standing"), QStringLiteral("standing-pw"));
        return server.Start() != 0;
    }

    int Upgrade(CFTPServer *lent, FakeDeviceList &list)
    {
        const QByteArray path = QFile::encodeName(firmware);
        return Plugin().upgradeFirmware(lent, &list, 0, path.constData(), kDownload, kFlash, kTolerance, kReboot);
    }

    bool Knob(int device, const char *name)
    {
        return sim->Command(QStringLiteral("files %1 knob %2 on").arg(Ip(device), QLatin1String(name)));
    }

    QString Firmware(const QString &ip)
    {
        for (const apsim::SimulatedDevice &device : sim->Devices()) {
            if (device.Ip() == ip)
                return device.Value(QStringLiteral("firmware"));
        }
        return QString();
    }

    // The device's last written value of an object under the private root.
    QString LastSet(int device, const QString &object)
    {
        QString value;
        for (const apsim::SetRecord &set : sim->Sets(Ip(device))) {
            if (set.oid == Trv(object))
                value = set.value;
        }
        return value;
    }

    quint16 ftpPort = 0;
    QTemporaryDir ftpRoot;
    QString firmware;
    QStringList before;
    CFTPServer server;
    QProcess remote;
};

// What each row of the batch ends with.
struct RowCase
{
    const char *knob;       // the device's switch, or null
    bool otherModel;        // the row's model is one the build does not serve
    const char *command;    // the row's command column before the run
    const char *status;     // the final status; "*" any device error text
    bool upgraded;          // the device runs the new image afterwards
};

const RowCase kRows[kDevices] = {
    {nullptr, false, "", "OK", true},
    {"refuse-flash", false, "", "*", false},
    // The reboot's set goes unanswered but the device comes back: upgraded.
    {"silent-reboot", false, "", "OK", true},
    // Flashed and rebooted, but never heard again within the wait.
    {"stay-down", false, "", "No Response!", true},
    {"missing-file", false, "", "*", false},
    {nullptr, false, "", "OK", true},
    {nullptr, true, "", nullptr, false},
    {nullptr, false, "Set IP", nullptr, false},
};

TEST_F(TRVTEST_BATCH_SUITE, EachRowEndsWithItsDevicesOutcome)
{
    ASSERT_TRUE(StartLentServer()) << server.LastError().toStdString();
    shelltest::HostFrame host;
    FakeDeviceList list;
    for (int i = 0; i < kDevices; ++i) {
        const int row = list.AddRow(Ip(i), kRows[i].otherModel ? OtherModel() : SimModel(), Mac(i));
        list.rows[row].cells[6] = QLatin1String(kRows[i].command);
    }
    for (int i = 0; i < kDevices; ++i) {
        if (kRows[i].knob) {
            ASSERT_TRUE(Knob(i, kRows[i].knob)) << kRows[i].knob;
        }
    }
    ASSERT_EQ(Upgrade(&server, list), 0);

    for (int i = 0; i < kDevices; ++i) {
        const RowCase &c = kRows[i];
        SCOPED_TRACE(QStringLiteral("row %1 %2").arg(i).arg(QLatin1String(c.knob ? c.knob : "")).toStdString());
        const QString status = list.ItemText(i, 7);
        if (!c.status) {
            EXPECT_TRUE(list.rows[i].statuses.isEmpty());
            EXPECT_EQ(list.ItemText(i, 6), QLatin1String(c.command));
            EXPECT_EQ(LastSet(i, QStringLiteral("4.3.3.7.0")), QString()) << "nothing sent";
        } else if (QLatin1String(c.status) == QLatin1String("*")) {
            EXPECT_FALSE(status.isEmpty());
            for (const char *other : {"OK", ".....", "..", "No Response!", "Aborted!"})
                EXPECT_NE(status, QLatin1String(other));
        } else {
            EXPECT_EQ(status, QLatin1String(c.status));
        }
        const bool ok = status == QLatin1String("OK");
        EXPECT_EQ(list.ItemText(i, 4) == QLatin1String("UpdatedFW"), ok);
        EXPECT_EQ(host.lines.contains(Mac(i) + QStringLiteral(" Update F/W OK.")), ok);
        if (ok) {
            EXPECT_EQ(list.ItemText(i, 6), QStringLiteral("Update F/W"));
        }
        if (c.knob && QLatin1String(c.knob) == QLatin1String("stay-down"))
            continue;   // not reachable to ask
        EXPECT_EQ(Firmware(Ip(i)), c.upgraded ? QLatin1String(kNewFirmware) : before[i]);
    }
    // The fetch that found no file told the host the device's answer.
    EXPECT_TRUE(std::any_of(host.lines.cbegin(), host.lines.cend(), [](const QString &line) {
        return line.startsWith(QStringLiteral(" Snmp Ack: Firmware update "));
    }));
    // The refused flash stopped the row before its reboot.
    EXPECT_EQ(list.ItemText(1, 6), QStringLiteral("Update F/W:2"));
    EXPECT_EQ(LastSet(1, QStringLiteral("4.3.3.8.0")), QStringLiteral("1"));
    // The devices logged in with the run's one-shot login, gone afterwards.
    const QString login = LastSet(0, QStringLiteral("4.3.3.3.0"));
    EXPECT_FALSE(login.isEmpty());
    EXPECT_NE(login, QStringLiteral("standing"));
    EXPECT_NE(shelltest::CurlFtpFetch(login, LastSet(0, QStringLiteral("4.3.3.4.0")), ftpPort,
                                      QStringLiteral("trv6830-240.tfp")),
              0);
    EXPECT_TRUE(shelltest::StagingLeft().isEmpty());
    EXPECT_EQ(Plugin().upFirCallBack(), 0) << "no batch runs any more";
}

// A cancel in each phase of the run: the rows not done are "Aborted!", none
// reaches "OK" afterwards, and nothing more is asked of the devices.
struct CancelCase
{
    const char *phase;
    // True once the run has reached the phase.
    std::function<bool(const FakeDeviceList &)> reached;
};

TEST_F(TRVTEST_BATCH_SUITE, ACancelInEachPhaseAbortsTheRowsNotDoneAndSendsNothingMore)
{
    ASSERT_TRUE(StartLentServer()) << server.LastError().toStdString();
    const auto commandIs = [](int row, const char *text) {
        return [row, text](const FakeDeviceList &list) { return list.ItemText(row, 6) == QLatin1String(text); };
    };
    const CancelCase cases[] = {
        {"fetch", commandIs(0, "Write Config:1")},
        {"flash", commandIs(2, "Update F/W:2")},
        {"reboot wait", commandIs(2, "Reset")},
        // Device 1 reboots silently: its row turns "....." only when the
        // run waits for the devices to answer again; device 2 never comes
        // back, so that wait lasts.
        {"answer wait",
         [](const FakeDeviceList &list) {
             return list.ItemText(1, 6) == QLatin1String("Reset") && list.ItemText(1, 7) == QLatin1String(".....");
         }},
    };
    for (const CancelCase &c : cases) {
        SCOPED_TRACE(c.phase);
        ASSERT_TRUE(sim->Command(QStringLiteral("files %1 knob silent-reboot on").arg(Ip(1))));
        ASSERT_TRUE(sim->Command(QStringLiteral("files %1 knob stay-down on").arg(Ip(2))));
        shelltest::HostFrame host;
        FakeDeviceList list;
        for (int i = 0; i < 3; ++i)
            list.AddRow(Ip(i), SimModel(), Mac(i));
        for (int i = 0; i < 3; ++i)
            sim->ClearSets(Ip(i));
        int cancelled = -1;
        QStringList atCancel;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (cancelled < 0 && c.reached(list)) {
                for (int i = 0; i < 3; ++i)
                    atCancel << list.ItemText(i, 7);
                cancelled = Plugin().upFirCallBack();
            }
        });
        watch.start(5);
        ASSERT_EQ(Upgrade(&server, list), 0);
        watch.stop();
        ASSERT_EQ(cancelled, 1) << "the phase was reached";
        QList<int> setsAtEnd;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(list.ItemText(i, 7), QStringLiteral("Aborted!")) << i;
            EXPECT_NE(list.ItemText(i, 4), QStringLiteral("UpdatedFW")) << i;
            EXPECT_FALSE(list.rows[i].statuses.contains(QStringLiteral("OK"))) << i;
            setsAtEnd << sim->Sets(Ip(i)).size();
        }
        EXPECT_FALSE(std::any_of(host.lines.cbegin(), host.lines.cend(),
                                 [](const QString &l) { return l.endsWith(QStringLiteral("Update F/W OK.")); }));
        // Nothing is asked of the devices once the run has returned: a step
        // left behind would reach the simulator on loopback within this span.
        awtest::PumpForAbsenceCheck(300);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sim->Sets(Ip(i)).size(), setsAtEnd[i]) << i;
        if (QLatin1String(c.phase) == QLatin1String("fetch")) {
            EXPECT_EQ(LastSet(2, QStringLiteral("4.3.3.7.0")), QString()) << "the last row never fetched";
        }
        EXPECT_TRUE(shelltest::StagingLeft().isEmpty());
        // The devices back for the next case.
        ASSERT_TRUE(sim->Command(QStringLiteral("files %1 knob silent-reboot off").arg(Ip(1))));
        ASSERT_TRUE(sim->Command(QStringLiteral("files %1 knob stay-down off").arg(Ip(2))));
        ASSERT_TRUE(sim->Up(Ip(2)));
        ASSERT_TRUE(WaitFor([this] { return !DeviceValue(Ip(2), Trv(QStringLiteral("4.3.1.0"))).isEmpty(); }, 15000));
    }
}

// A host list shown in a window of its own, which the test may destroy.
class WindowedDeviceList : public FakeDeviceList
{
public:
    QObject *ListWindow() override { return window; }
    QPointer<QObject> window = new QObject;
};

// The host list's window is destroyed while the batch runs (the host's
// display went away): the queue stops at once, asks the devices nothing
// more and writes nothing more into the list.
TEST_F(TRVTEST_BATCH_SUITE, AQueueWhoseListWindowIsGoneStopsAtOnce)
{
    ASSERT_TRUE(StartLentServer()) << server.LastError().toStdString();
    shelltest::HostFrame host;
    WindowedDeviceList list;
    for (int i = 0; i < 4; ++i)
        list.AddRow(Ip(i), SimModel(), Mac(i));
    QList<FakeDeviceList::Row> rowsAtGone;
    QElapsedTimer sinceGone;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The second device has been told to fetch its file.
        if (list.window && list.ItemText(1, 6) == QLatin1String("Write Config:1")) {
            rowsAtGone = list.rows;
            delete list.window;
            sinceGone.start();
        }
    });
    watch.start(5);
    ASSERT_EQ(Upgrade(&server, list), 0);
    const qint64 returnedAfter = sinceGone.isValid() ? sinceGone.elapsed() : -1;
    watch.stop();
    ASSERT_TRUE(list.window.isNull()) << "the run reached the second device";
    EXPECT_LT(returnedAfter, 1000) << "the run returns at once";
    QList<int> setsAtReturn;
    for (int i = 0; i < 4; ++i)
        setsAtReturn << sim->Sets(Ip(i)).size();
    awtest::PumpForAbsenceCheck(300);   // as above: nothing after the return
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.rows[i].cells, rowsAtGone[i].cells) << i;
        EXPECT_EQ(list.rows[i].statuses, rowsAtGone[i].statuses) << i;
        EXPECT_EQ(sim->Sets(Ip(i)).size(), setsAtReturn[i]) << i;
    }
    // The second device was never told to flash, the later ones nothing.
    EXPECT_EQ(LastSet(1, QStringLiteral("4.3.3.8.0")), QString());
    for (int i : {2, 3})
        EXPECT_TRUE(sim->Sets(Ip(i)).isEmpty()) << i;
    EXPECT_TRUE(shelltest::StagingLeft().isEmpty());
    EXPECT_EQ(Plugin().upFirCallBack(), 0) << "no batch runs any more";
}

TEST_F(TRVTEST_BATCH_SUITE, NoRowOfTheModelQueuesNothingAndChangesNoCell)
{
    FakeDeviceList list;
    list.AddRow(Ip(0), OtherModel());
    const int busy = list.AddRow(Ip(1), SimModel());
    list.rows[busy].cells[6] = QStringLiteral("Set IP");
    list.AddRow(Ip(2), SimModel(), QString(), QStringLiteral("255.0.0.0"), false);
    EXPECT_EQ(Upgrade(nullptr, list), kPlugNothingQueued);
    for (const auto &row : std::as_const(list.rows))
        EXPECT_TRUE(row.statuses.isEmpty());
    EXPECT_EQ(list.ItemText(busy, 6), QStringLiteral("Set IP"));
}

// Without a lent server the devices fetch from the remote server of the
// options: pyftpdlib on loopback in the test's namespace, with the login the
// options hold (the password stored enciphered).
TEST_F(TRVTEST_BATCH_SUITE, WithoutALentServerTheDevicesFetchFromTheRemoteServer)
{
    // The system's Python, which carries the distribution's pyftpdlib.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty());
    const QString script = QStringLiteral(
        "import sys\n"
        "from pyftpdlib.authorizers import DummyAuthorizer\n"
        "from pyftpdlib.handlers import FTPHandler\n"
        "from pyftpdlib.servers import FTPServer\n"
        "a = DummyAuthorizer()\n"
        "a.add_user(sys.argv[1], sys.argv[2], sys.argv[3], perm='elr')\n"
        "h = FTPHandler\n"
        "h.authorizer = a\n"
        "s = FTPServer(('127.0.0.1', int(sys.argv[4])), h)\n"
        "print('ready', flush=True)\n"
        "s.serve_forever(timeout=0.5)\n");
    remote.setProgram(python);
    remote.setArguments({QStringLiteral("-c"), script, QLatin1String(kRemoteUser), QLatin1String(kRemotePassword),
                         QFileInfo(firmware).absolutePath(), QString::number(ftpPort)});
    remote.start();
    ASSERT_TRUE(remote.waitForStarted(5000));
    ASSERT_TRUE(WaitFor([this] { return remote.canReadLine() || remote.state() == QProcess::NotRunning; }, 10000));
    ASSERT_TRUE(remote.readLine().startsWith("ready")) << remote.readAllStandardError().toStdString();

    Profile &profile = Profile::Application();
    ASSERT_TRUE(profile.WriteProfileInt(QStringLiteral("AdvanceSystem"), QStringLiteral("FtpMethod"), 1));
    ASSERT_TRUE(profile.WriteProfileString(QStringLiteral("AdvanceSystem"), QStringLiteral("RemoteFtpIpAddress"),
                                           QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(profile.WriteProfileString(QStringLiteral("AdvanceSystem"), QStringLiteral("FtpUserName"),
                                           QLatin1String(kRemoteUser)));
    ASSERT_TRUE(profile.WriteProfileString(QStringLiteral("AdvanceSystem"), QStringLiteral("FtpPassword"),
                                           EncryptString(QLatin1String(kRemotePassword), SuiteCipherKeyTable())));

    shelltest::HostFrame host;
    FakeDeviceList list;
    for (int i = 0; i < 3; ++i)
        list.AddRow(Ip(i), SimModel(), Mac(i));
    ASSERT_TRUE(Knob(1, "refuse-login"));
    ASSERT_EQ(Upgrade(nullptr, list), 0);
    for (int i : {0, 2}) {
        EXPECT_EQ(list.ItemText(i, 7), QStringLiteral("OK")) << i;
        EXPECT_EQ(Firmware(Ip(i)), QLatin1String(kNewFirmware)) << i;
        EXPECT_EQ(LastSet(i, QStringLiteral("4.3.3.1.0")), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(LastSet(i, QStringLiteral("4.3.3.3.0")), QLatin1String(kRemoteUser));
        EXPECT_EQ(LastSet(i, QStringLiteral("4.3.3.4.0")), QLatin1String(kRemotePassword));
        EXPECT_EQ(LastSet(i, QStringLiteral("4.3.3.5.0")), QStringLiteral("trv6830-240.tfp"));
    }
    // The refused login fails the fetch, and only that row.
    EXPECT_NE(list.ItemText(1, 7), QStringLiteral("OK"));
    EXPECT_EQ(list.ItemText(1, 6), QStringLiteral("Write Config:1"));
    EXPECT_EQ(Firmware(Ip(1)), before[1]);
}

} // namespace
} // namespace trvtest
