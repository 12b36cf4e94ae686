// Ending the whole program by a signal while it upgrades the firmware of many
// simulated access points. The upgrade keeps the user-interface thread inside
// the plug-in's command queue, and the progress window asks before it lets
// itself be closed; one device is silent, so the queue waits long for its
// answer when the signal comes. The program must end within a few seconds,
// asking nothing, name the cut upgrade in its log and send nothing more,
// also while another program holds the embedded database locked.

#include "app/core/tests/app_test_support.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "tests/apsim/simulator_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <csignal>

#include <gtest/gtest.h>

namespace {

constexpr int kUpgradeDevices = 40;
// The device that does not answer: the queue waits for it when the signal comes.
constexpr int kUpgradeSilentDevice = 12;
constexpr char kUpgradeModel[] = "TRV-9150";
// The objects the upgrade's queue writes: the FTP transfer (.1 to .7) and
// the upgrade command (.8).
constexpr char kUpgradeQueueObjects[] = "1.3.6.1.4.1.38517.10.37.25.4.3.3.";
// A few seconds, against the half minute the queue would wait for the
// silent device's answer.
constexpr int kUpgradeEndBoundMs = 5000;

class SignalDuringUpgrade : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        ASSERT_TRUE(QFile::link(QStringLiteral(AW_DIST_DIR "/plugins/trv4610.plx"),
                                program.FilePath(QStringLiteral("plugins/trv4610.plx"))));

        apsim::SimulatorOptions options(kUpgradeDevices, {QStringLiteral("TRV-4610")});
        options.rebootSeconds = 2;
        options.flashSeconds = 0.3;
        options.ftpPort = apptest::UseFreeFtpPort();
        sim = std::make_unique<apsim::SimulatorProcess>(options);
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        ASSERT_TRUE(sim->Down(DeviceIp(kUpgradeSilentDevice)));

        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("EnableLog"), 1);
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUser"), QStringLiteral("admin"));
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUserLevel"), 0);
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("SNMPPort"), sim->SnmpPort());
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("SNMPResponseTimeOut"), 1);
        // Seconds: a device's fetch may take half a minute before it counts
        // as silent.
        apptest::WriteOption(QStringLiteral("AdvanceSystem"), QStringLiteral("FWDownloadTime"), 30);
        apptest::WriteOption(QStringLiteral("AdvanceSystem"), QStringLiteral("FWFlashUpdateTime"), 5);
        apptest::WriteOption(QStringLiteral("AdvanceSystem"), QStringLiteral("TimingTolerance"), 1);
        apptest::WriteOption(QStringLiteral("AdvanceSystem"), QStringLiteral("RebootTime"), 3);

        CADODatabase db;
        db.Open(CADODatabase::EmbeddedConnectionText());
        EnsureEmbeddedSchema(db);
        for (const apsim::SimulatedDevice &device : sim->Devices()) {
            db.Execute(QStringLiteral("INSERT INTO DeviceTable (ModelName, MacAddress, IPAddress, NetMask, Location, "
                                      "FirmwareVer, IsActive, type, IsNoSubNet) VALUES (?, ?, ?, ?, ?, ?, 1, 0, 0)"),
                       {QLatin1String(kUpgradeModel), device.Mac().toUpper().remove(QLatin1Char(':')), device.Ip(),
                        QStringLiteral("255.0.0.0"), QStringLiteral("Lab"), device.Value(QStringLiteral("firmware"))});
        }
        QByteArray image = QByteArrayLiteral("v3.30r0002\n");
        image += QByteArray(64 * 1024, '\xA5');
        firmware = awtest::WriteFile(files, QStringLiteral("trv-330.bin"), image);
    }

    void TearDown() override
    {
        if (running.state() != QProcess::NotRunning) {
            running.kill();
            running.waitForFinished(10000);
        }
    }

    QString DeviceIp(int index) const { return sim->Devices().at(index).Ip(); }
    // The queue's sets the device took.
    int QueueSets(int index) const
    {
        const QList<apsim::SetRecord> sets = sim->Sets(DeviceIp(index));
        return int(std::count_if(sets.cbegin(), sets.cend(), [](const apsim::SetRecord &set) {
            return set.oid.startsWith(QLatin1String(kUpgradeQueueObjects));
        }));
    }

    void StartProgram()
    {
        QProcessEnvironment env = apptest::ProgramEnvironment(home.Path());
        env.insert(QStringLiteral("AW_RUNNER_PROGRAM_FOLDER"), program.Path());
        env.insert(QStringLiteral("AW_RUNNER_FIRMWARE"), firmware);
        running.setProcessEnvironment(env);
        running.start(QStringLiteral(AW_UPGRADE_RUNNER), {});
        ASSERT_TRUE(running.waitForStarted(10000));
    }

    // Ends once the process has ended or `ms` have passed; the time taken.
    qint64 WaitForEnd(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        running.waitForFinished(ms);
        return clock.elapsed();
    }

    QStringList Log() const { return apptest::LogLines(home.FilePath(QStringLiteral("log.txt"))); }
    QString CutLine() const
    {
        return QStringLiteral("System|Firmware upgrade of the %1 devices cut by shut-down").arg(QLatin1String(kUpgradeModel));
    }
    // Starts the program and waits until its upgrade waits for the silent
    // device.
    void StartUpgradeUntilTheSilentDevice()
    {
        StartProgram();
        ASSERT_TRUE(awtest::PumpUntil([&] { return QueueSets(kUpgradeSilentDevice - 1) >= 6; }, 60000))
            << running.readAllStandardError().toStdString();
        ASSERT_EQ(running.state(), QProcess::Running);
    }
    // Another program's write transaction on the embedded database: every
    // writer of the program waits for it, until the busy time-out.
    void LockTheDatabase()
    {
        lockHolder.Open(CADODatabase::EmbeddedConnectionText());
        lockHolder.BeginTransaction();
    }

    awtest::TempHome home;
    apptest::NoSessionBus noBus;
    apptest::ProgramFolder program;
    QTemporaryDir files;
    QString firmware;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    QProcess running;
    CADODatabase lockHolder;
};

TEST_F(SignalDuringUpgrade, TheProgramEndsWithinSecondsAskingNothingAndNamesTheCutUpgrade)
{
    StartProgram();
    // The queue has told the device before the silent one to fetch and flash
    // its firmware: it now waits for the silent one.
    ASSERT_TRUE(awtest::PumpUntil([&] { return QueueSets(kUpgradeSilentDevice - 1) >= 6; }, 60000))
        << running.readAllStandardError().toStdString();
    // A moment more, so that the signal most often finds the queue inside its
    // wait for the silent device's answer (the program shows no mark of that
    // wait from outside). What is checked holds wherever the signal lands in
    // the upgrade: the end within the bound, and the log naming the cut run.
    awtest::PumpForAbsenceCheck(300);
    ASSERT_EQ(running.state(), QProcess::Running);

    ASSERT_EQ(::kill(pid_t(running.processId()), SIGTERM), 0);
    const qint64 took = WaitForEnd(kUpgradeEndBoundMs * 4);
    const QString errors = QString::fromLocal8Bit(running.readAllStandardError());
    ASSERT_EQ(running.state(), QProcess::NotRunning) << "still running; standard error:\n" << errors.toStdString();
    EXPECT_LT(took, kUpgradeEndBoundMs) << errors.toStdString();
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(running.exitCode(), 0) << errors.toStdString();
    // Nothing was asked: not even the question the progress window asks.
    EXPECT_FALSE(errors.contains(QStringLiteral("cancel this opection"))) << errors.toStdString();

    const QStringList log = Log();
    const QString cut = QStringLiteral("System|Firmware upgrade of the %1 devices cut by shut-down")
                            .arg(QLatin1String(kUpgradeModel));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), QStringLiteral("System|System close")) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log.count(cut), 1) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_LT(log.indexOf(cut), log.indexOf(QStringLiteral("System|System close")));
    // No device after the silent one was told anything.
    for (int i = kUpgradeSilentDevice + 1; i < kUpgradeDevices; ++i)
        EXPECT_EQ(QueueSets(i), 0) << DeviceIp(i).toStdString();
}

// The database is locked by another program when the signal comes: the
// action log cannot store the shut-down's lines and the program must not
// wait the busy time-out for each of them. The log names the cut upgrade,
// says what the action log could not store and ends with the close.
TEST_F(SignalDuringUpgrade, UnderALockedDatabaseTheEndTakesSecondsAndTheLogSaysWhatWasNotStored)
{
    StartUpgradeUntilTheSilentDevice();
    LockTheDatabase();
    ASSERT_EQ(::kill(pid_t(running.processId()), SIGTERM), 0);
    const qint64 took = WaitForEnd(kUpgradeEndBoundMs * 8);
    const QString errors = QString::fromLocal8Bit(running.readAllStandardError());
    ASSERT_EQ(running.state(), QProcess::NotRunning) << "still running; standard error:\n" << errors.toStdString();
    EXPECT_LT(took, kUpgradeEndBoundMs) << errors.toStdString();
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(running.exitCode(), 0) << errors.toStdString();

    const QStringList log = Log();
    const QString notStored = QStringLiteral("System|The action log could not store \"%1\"").arg(CutLine().mid(7));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.count(CutLine()), 1) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log.count(notStored), 1) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_LT(log.indexOf(CutLine()), log.indexOf(notStored));
    EXPECT_EQ(log.last(), QStringLiteral("System|System close")) << log.join(QLatin1Char('\n')).toStdString();
    lockHolder.RollbackTransaction();
}

// A second signal ends the process at once, wherever it is: the cut
// upgrade is in the log before the shut-down waits for anything.
TEST_F(SignalDuringUpgrade, ASecondSignalFindsTheCutUpgradeLoggedAlready)
{
    StartUpgradeUntilTheSilentDevice();
    LockTheDatabase();
    ASSERT_EQ(::kill(pid_t(running.processId()), SIGTERM), 0);
    // Well before the busy time-out of one statement (5 s) is over.
    EXPECT_TRUE(awtest::PumpUntil([&] { return Log().contains(CutLine()); }, 3000))
        << Log().join(QLatin1Char('\n')).toStdString();
    if (running.state() == QProcess::Running)
        ::kill(pid_t(running.processId()), SIGTERM);
    WaitForEnd(kUpgradeEndBoundMs * 8);
    ASSERT_EQ(running.state(), QProcess::NotRunning);
    EXPECT_EQ(Log().count(CutLine()), 1) << Log().join(QLatin1Char('\n')).toStdString();
    lockHolder.RollbackTransaction();
}

} // namespace
