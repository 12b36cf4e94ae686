// Ending the real program while a scheduled template run applies to
// simulated TRV-6830 devices. The devices answer slowly, so the run is
// surely in flight when SIGTERM comes: the program must end with status 0,
// without a crash, after its template workers have ended (the cut run's log
// line comes before "System close", which precedes the plug-ins' unload),
// and say which run was cut and how many devices it reached; the simulator
// confirms that count. The fault showed in some runs only: several rounds.

#include "app_test_support.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "templates/template_files.h"
#include "templates/template_record.h"
#include "templates/template_store.h"
#include "tests/apsim/simulator_process.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

#include <gtest/gtest.h>

namespace {

constexpr int kShutdownDevices = 48;
// Every reply of every device is this late: a device's job takes several
// replies, so a job lasts well beyond the moment the signal is handled.
constexpr int kShutdownReplyDelayMs = 250;
constexpr int kShutdownRounds = 4;
// The scheduled run time lies this far after the program's start.
constexpr int kShutdownLeadSeconds = 5;
const QString kShutdownSsidOid = QStringLiteral("1.3.6.1.4.1.38517.10.37.32.2.1.3.3.1.1.1.2.2");
const QString kShutdownSsid = QStringLiteral("Cut short");

QString ShutdownDeviceIp(int index)
{
    return QStringLiteral("127.1.0.%1").arg(index + 1);
}

class ShutdownDuringApply : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        apptest::UseFreeFtpPort();
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("EnableLog"), 1);
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUser"), QStringLiteral("admin"));
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUserLevel"), 0);
        sim = std::make_unique<apsim::SimulatorProcess>(
            apsim::SimulatorOptions(kShutdownDevices, {QStringLiteral("TRV-6830")}));
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        for (int i = 0; i < kShutdownDevices; ++i)
            ASSERT_TRUE(sim->SetReplyDelay(ShutdownDeviceIp(i), kShutdownReplyDelayMs));
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("SNMPPort"), sim->SnmpPort());
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("SNMPResponseTimeOut"), 3);
        CADODatabase db;
        db.Open(CADODatabase::EmbeddedConnectionText());
        EnsureEmbeddedSchema(db);
        for (int i = 0; i < kShutdownDevices; ++i) {
            db.Execute(QStringLiteral("INSERT INTO DeviceTable (IPAddress, ModelName, Type) VALUES (?, ?, 1)"),
                       {ShutdownDeviceIp(i), QStringLiteral("TRV-6830")});
        }
    }

    // A template for every TRV-6830 of the inventory, to run once at `runTime`.
    static void AddOnceTemplate(const QString &name, const QDateTime &runTime)
    {
        CADODatabase db;
        db.Open(CADODatabase::EmbeddedConnectionText());
        TemplateRecord record;
        record.name = name;
        record.creator = QStringLiteral("admin");
        record.creatTime = QDateTime::currentDateTime().addDays(-1);
        record.runStatus = kRunOnce;
        record.runTime = runTime;
        record.groups = {{QLatin1String(kSortModel), QStringLiteral("TRV-6830"), 1}};
        record.configFilePath = TemplateFiles::FreePath(TemplateFiles::NameFor(QDateTime::currentDateTime()));
        ASSERT_TRUE(TemplateFiles::WriteLines(record.configFilePath, {QStringLiteral("80211g_ssid=") + kShutdownSsid}));
        TemplateStore(&db).Write(record);
    }

    // The devices that were sent the template's setting.
    int DevicesSet()
    {
        int count = 0;
        for (int i = 0; i < kShutdownDevices; ++i) {
            const QList<apsim::SetRecord> sets = sim->Sets(ShutdownDeviceIp(i));
            count += std::any_of(sets.begin(), sets.end(), [](const apsim::SetRecord &set) {
                return set.oid == kShutdownSsidOid && set.value == kShutdownSsid;
            });
        }
        return count;
    }
    bool AnySetArrived()
    {
        for (int i = 0; i < kShutdownDevices; ++i) {
            if (!sim->Sets(ShutdownDeviceIp(i)).isEmpty())
                return true;
        }
        return false;
    }
    void ClearSets()
    {
        for (int i = 0; i < kShutdownDevices; ++i)
            sim->ClearSets(ShutdownDeviceIp(i));
    }

    QStringList Log() const { return apptest::LogLines(home.FilePath(QStringLiteral("log.txt"))); }
    QProcessEnvironment ProgramEnvironment() const { return apptest::ProgramEnvironment(home.Path()); }

    awtest::TempHome home;
    apptest::NoSessionBus noBus;
    std::unique_ptr<apsim::SimulatorProcess> sim;
};

TEST_F(ShutdownDuringApply, SigtermEndsTheProgramAfterItsWorkersAndNamesTheCutRun)
{
    const QRegularExpression cutLine(
        QStringLiteral("^System\\|Template run \"(.+)\" cut by shut-down: (\\d+) of (\\d+) device\\(s\\) reached$"));
    for (int round = 1; round <= kShutdownRounds; ++round) {
        SCOPED_TRACE(round);
        const QString name = QStringLiteral("Night radios %1").arg(round);
        QFile::remove(home.FilePath(QStringLiteral("log.txt")));
        ClearSets();
        AddOnceTemplate(name, QDateTime::currentDateTime().addSecs(kShutdownLeadSeconds));

        QProcess running;
        running.setProcessEnvironment(ProgramEnvironment());
        running.start(QStringLiteral(AW_DIST_DIR "/airwarden"), {QStringLiteral("--unattended")});
        ASSERT_TRUE(running.waitForStarted(10000));
        // The run has begun once the first set reaches a device.
        ASSERT_TRUE(awtest::PumpUntil([&] { return AnySetArrived(); }, (kShutdownLeadSeconds + 20) * 1000))
            << running.readAllStandardError().toStdString() << Log().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(::kill(pid_t(running.processId()), SIGTERM), 0);
        ASSERT_TRUE(running.waitForFinished(60000));
        const QString errors = QString::fromLocal8Bit(running.readAllStandardError());
        EXPECT_EQ(running.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(running.exitCode(), 0) << errors.toStdString();

        const QStringList log = Log();
        const QString joined = log.join(QLatin1Char('\n'));
        const QStringList cut = log.filter(cutLine);
        ASSERT_EQ(cut.size(), 1) << joined.toStdString();
        const QRegularExpressionMatch match = cutLine.match(cut[0]);
        EXPECT_EQ(match.captured(1), name);
        const int reached = match.captured(2).toInt();
        EXPECT_EQ(match.captured(3).toInt(), kShutdownDevices);
        EXPECT_GE(reached, 1);
        EXPECT_LT(reached, kShutdownDevices);
        // Every device the run reached got its setting: the jobs ended before
        // the plug-ins went; no job began after the stop.
        EXPECT_EQ(DevicesSet(), reached);
        EXPECT_TRUE(log.filter(QStringLiteral("still inside a plug-in")).isEmpty()) << joined.toStdString();
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.last(), QStringLiteral("System|System close"));
        EXPECT_LT(log.indexOf(cut[0]), log.indexOf(QStringLiteral("System|System close")));

        CADODatabase db;
        db.Open(CADODatabase::EmbeddedConnectionText());
        const QStringList history = apptest::HistoryRows(db);
        EXPECT_TRUE(history.contains(QStringLiteral("System|admin|") + cut[0].mid(int(strlen("System|")))))
            << history.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(history.last(), QStringLiteral("System|admin|System close"));
    }
}

// A second signal ends the program at once, whatever its end still waits
// for: here the template jobs inside the plug-in, whose devices have fallen
// silent, so that the end waits for their time-outs. (A database another
// program holds locked no longer keeps the end waiting: the first signal
// cuts those waits.)
TEST_F(ShutdownDuringApply, ASecondSignalEndsTheProgramAtOnce)
{
    constexpr int kAtOnceMs = 1500;
    AddOnceTemplate(QStringLiteral("Silent radios"), QDateTime::currentDateTime().addSecs(kShutdownLeadSeconds));
    QProcess running;
    running.setProcessEnvironment(ProgramEnvironment());
    running.start(QStringLiteral(AW_DIST_DIR "/airwarden"), {QStringLiteral("--unattended")});
    ASSERT_TRUE(running.waitForStarted(10000));
    ASSERT_TRUE(awtest::PumpUntil([&] { return AnySetArrived(); }, (kShutdownLeadSeconds + 20) * 1000))
        << running.readAllStandardError().toStdString();
    for (int i = 0; i < kShutdownDevices; ++i)
        ASSERT_TRUE(sim->Down(ShutdownDeviceIp(i)));
    // Replies the devices owed before they went down still come; the end has
    // something to wait for once a job has asked a device that no longer
    // answers.
    ASSERT_TRUE(awtest::PumpUntil([&] { return sim->Counters().value(QStringLiteral("snmp-silent")) > 0; }, 30000))
        << "a job asks a silent device";

    const pid_t program = pid_t(running.processId());
    ASSERT_EQ(::kill(program, SIGTERM), 0);
    QByteArray errors;
    ASSERT_TRUE(awtest::PumpUntil([&] {
        errors += running.readAllStandardError();
        return errors.contains("signal 15, closing");
    }, 10000)) << errors.toStdString();
    running.waitForFinished(kAtOnceMs);
    ASSERT_EQ(running.state(), QProcess::Running) << "the end waits for the template jobs";

    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(::kill(program, SIGTERM), 0);
    ASSERT_TRUE(running.waitForFinished(60000));
    EXPECT_LT(clock.elapsed(), kAtOnceMs) << (errors + running.readAllStandardError()).toStdString();
    // Ended by the signal's own action.
    EXPECT_EQ(running.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(running.exitCode(), SIGTERM);
}

} // namespace
