// What simulated devices do when a set triggers an action of their model:
// reboot, factory reset, and the firmware upgrade (an FTP fetch from the
// workstation's server, a flash, the reboot into the new firmware), with the
// replies of the fetch and the flash held back until they have ended.

#include "platform/ftp_server.h"
#include "tests/apsim/model_template.h"
#include "tests/apsim/tests/apsim_test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>

#include <thread>

namespace {

using namespace apsimtest;

// The prefix ends in a dot, so the text given to Trv() must start with a number: "4.3.3.9.0"
// becomes 1.3.6.1.4.1.38517.10.37.25.4.3.3.9.0.
const QString kPrivate = QStringLiteral("1.3.6.1.4.1.38517.10.37.25.");
QString Trv(const char *rest) { return kPrivate + QLatin1String(rest); }

TEST(ApsimActions, ActionLinesNameObjectsKindsAndParameters)
{
    // The two object lines get the indexes 0 and 1, and the checks below count on that order: the
    // parameter file=1.3.6.1.4.1.9.2.0 is stored as 1, and ActionFor(0, ...) asks about
    // 1.3.6.1.4.1.9.1.0.
    const QString header = QStringLiteral("model T\nmodel-name T\nsysobjectid 1.3.6.1.4.1.9\n"
                                          "1.3.6.1.4.1.9.1.0 i rw 0\n1.3.6.1.4.1.9.2.0 s rw x\n");
    QString error;
    auto model = apsim::ModelTemplate::Parse(
        header + QStringLiteral("action 1.3.6.1.4.1.9.1.0 2 ftp-get file=1.3.6.1.4.1.9.2.0\n"), &error);
    ASSERT_TRUE(model) << error.toStdString();
    ASSERT_EQ(model->Actions().size(), 1u);
    const apsim::ModelAction &action = model->Actions()[0];
    EXPECT_EQ(action.kind, apsim::ActionKind::FtpGet);
    EXPECT_TRUE(action.Deferred());
    EXPECT_EQ(action.params.value(QStringLiteral("file")), 1);
    // An action belongs to an object and one value of it: writing 2 finds the action, writing 1 to
    // the same object finds none.
    EXPECT_EQ(model->ActionFor(0, apsim::IntegerValue(ASN_INTEGER, 2)), &action);
    EXPECT_EQ(model->ActionFor(0, apsim::IntegerValue(ASN_INTEGER, 1)), nullptr);

    // Every line is appended to the header that parsed above, so the action line alone can be the
    // cause of a failure. The fault is a fragment of the message, not its whole text.
    const struct
    {
        const char *line;
        const char *fault;
    } broken[] = {
        {"action 1.3.6.1.4.1.9.1.0 2 explode", "bad action value or kind"},
        {"action 1.3.6.1.4.1.9.7.0 1 reboot", "which is no object"},
        {"action 1.3.6.1.4.1.9.1.0 1 ftp-get file=1.3.6.1.4.1.9.8.0", "names no object"},
        {"action 1.3.6.1.4.1.9.1.0", "an action line is"},
    };
    for (const auto &b : broken) {
        // Cleared so that the message of the previous line cannot satisfy the check of this one.
        error.clear();
        EXPECT_FALSE(apsim::ModelTemplate::Parse(header + QLatin1String(b.line), &error)) << b.line;
        EXPECT_TRUE(error.contains(QLatin1String(b.fault))) << error.toStdString();
    }
}

// Listening on port 0 lets the system pick an unused port. The probe closes when the function
// returns, which releases the number for the FTP server to bind.
quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Runs two simulated devices in a process of their own and the FTP server inside the test process.
// The port has to be known before either starts, since the simulator takes it as an option and the
// server binds it afterwards.
class ApsimFirmware : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApp();
        ftpPort = FreePort();
        apsim::SimulatorOptions options(2, {QStringLiteral("TRV-4610")});
        options.ftpPort = ftpPort;
        options.flashSeconds = 0.5;
        options.rebootSeconds = 1;
        sim = std::make_unique<apsim::SimulatorProcess>(options);
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        // The first line is the version the device reports once it has flashed the image. It has
        // 11 bytes with its newline, so the file is 11 + 100000 = 100011 bytes long, the size the
        // fetch status is checked against.
        awtest::WriteFile(root, QStringLiteral("fw.bin"), QByteArray("v9.99r0001\n") + QByteArray(100000, 'z'));
        server.SetHomeDir(root.path());
        server.SetPort(ftpPort);
        server.AddUser(QStringLiteral("device"), QStringLiteral("device-pass"));
        // The simulated devices fetch from their own addresses, as real ones do.
        FtpLoginAccess devices;
        devices.clients = {QHostAddress(QStringLiteral("127.1.0.1")), QHostAddress(QStringLiteral("127.1.0.2"))};
        server.SetUserAccess(QStringLiteral("device"), devices);
        ASSERT_NE(server.Start("127.0.0.1"), 0) << server.LastError().toStdString();
    }

    // A set run on a thread of its own while this thread serves FTP.
    ToolResult Set(const QStringList &bindings, int timeoutSeconds = 10)
    {
        // No retries, because a second copy of the set would reach the device while the first
        // still waits for its action. The timeout has to outlast the action, as the reply comes
        // after it.
        QStringList args = {QStringLiteral("-v"), QStringLiteral("2c"), QStringLiteral("-c"), QStringLiteral("private"),
                            QStringLiteral("-On"), QStringLiteral("-r"), QStringLiteral("0"), QStringLiteral("-t"),
                            QString::number(timeoutSeconds),
                            QStringLiteral("127.1.0.1:%1").arg(sim->SnmpPort())};
        args << bindings;
        ToolResult result;
        std::atomic<bool> done{false};
        // The reply to a fetch depends on the FTP server, which needs this thread's event loop.
        // Waiting for snmpset here would stall the transfer and with it the reply, so the tool
        // runs on a second thread while this one pumps events.
        std::thread tool([&] {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("MIBS"), QString());
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral("snmpset"), args);
            process.waitForFinished(60000);
            result.exitCode = process.exitCode();
            result.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
            result.err = QString::fromUtf8(process.readAllStandardError()).trimmed();
            done = true;
        });
        // The process wait ends after 60 s at the latest, inside the 70 s of the pump. The lambda
        // refers to locals of this function, so the join has to come before the return, and result
        // is read after it.
        PumpUntil([&] { return done.load(); }, 70000);
        tool.join();
        return result;
    }

    QStringList FetchBindings(const char *file)
    {
        // Five bindings of one request, each as OID, type and value: server address, user,
        // password, file name, and last the value 2 that starts the fetch. The FTP port is not
        // among them; the simulator has it from its options.
        return {Trv("4.3.3.1.0"), QStringLiteral("a"), QStringLiteral("127.0.0.1"),
                Trv("4.3.3.3.0"), QStringLiteral("s"), QStringLiteral("device"),
                Trv("4.3.3.4.0"), QStringLiteral("s"), QStringLiteral("device-pass"),
                Trv("4.3.3.5.0"), QStringLiteral("s"), QLatin1String(file),
                Trv("4.3.3.7.0"), QStringLiteral("i"), QStringLiteral("2")};
    }

    QString Status()
    {
        // Read over the control channel, so the status can be checked without a further SNMP
        // request to the device.
        QChar type;
        QString value;
        sim->GetValue(QStringLiteral("127.1.0.1"), Trv("4.3.3.9.0"), &type, &value);
        return value;
    }

    // Members are destroyed in reverse order: the server goes before the directory it serves, and
    // the simulator after both.
    quint16 ftpPort = 0;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    QTemporaryDir root;
    CFTPServer server;
};

TEST_F(ApsimFirmware, FetchesFlashesAndRebootsIntoTheNewFirmware)
{
    // The three sets build on each other: the flash needs the fetched image, and the reboot starts
    // the flashed one.
    ToolResult fetch = Set(FetchBindings("fw.bin"));
    ASSERT_EQ(fetch.exitCode, 0) << fetch.err.toStdString();
    EXPECT_EQ(Status(), QStringLiteral("fetched 100011 bytes"));

    QElapsedTimer clock;
    // Started before the set, so the measured time includes the whole flash of 500 ms; the limit
    // of 450 leaves some room for timer tolerance.
    clock.start();
    ToolResult flash = Set({Trv("4.3.3.8.0"), QStringLiteral("i"), QStringLiteral("1")});
    ASSERT_EQ(flash.exitCode, 0) << flash.err.toStdString();
    EXPECT_GE(clock.elapsed(), 450) << "the reply waits for the flash";
    EXPECT_EQ(Status(), QStringLiteral("flashed v9.99r0001"));
    EXPECT_EQ(DeviceAt(sim->Devices(), QStringLiteral("127.1.0.1")).Value(QStringLiteral("firmware")),
              QStringLiteral("v3.20r0010")) << "the old firmware runs until the reboot";

    // The object that took 1 for the flash takes 4 for the reboot. This reply arrives before the
    // silence begins, hence the exit code 0.
    ToolResult reboot = Set({Trv("4.3.3.8.0"), QStringLiteral("i"), QStringLiteral("4")});
    ASSERT_EQ(reboot.exitCode, 0) << reboot.err.toStdString();
    // One try of one second, sent straight after the reboot was acknowledged, so that it falls
    // into the configured silence of one second.
    const ToolResult silent = RunTool(QStringLiteral("snmpget"),
        SnmpArgs(QStringLiteral("2c"), QStringLiteral("public"), QStringLiteral("127.1.0.1"), sim->SnmpPort())
            << QStringLiteral("1.3.6.1.2.1.1.3.0"));
    EXPECT_NE(silent.exitCode, 0) << "a rebooting device is silent";
    EXPECT_EQ(DeviceAt(sim->Devices(), QStringLiteral("127.1.0.1")).Value(QStringLiteral("firmware")),
              QStringLiteral("v9.99r0001"));
    // The second device was never addressed and must keep its firmware: images and versions belong
    // to one device.
    EXPECT_EQ(DeviceAt(sim->Devices(), QStringLiteral("127.1.0.2")).Value(QStringLiteral("firmware")),
              QStringLiteral("v3.20r0010"));
}

TEST_F(ApsimFirmware, AFailedFetchOrAFlashWithoutImageAnswersAnError)
{
    // This has to come first, while the device has no image. The failure reaches the client as an
    // error status because the reply is held back until the action has ended.
    ToolResult flash = Set({Trv("4.3.3.8.0"), QStringLiteral("i"), QStringLiteral("1")});
    EXPECT_NE(flash.exitCode, 0);
    EXPECT_TRUE(flash.err.contains(QStringLiteral("genError"))) << flash.err.toStdString();
    EXPECT_EQ(Status(), QStringLiteral("flash failed: no firmware fetched"));

    ToolResult fetch = Set(FetchBindings("missing.bin"));
    EXPECT_NE(fetch.exitCode, 0);
    EXPECT_TRUE(fetch.err.contains(QStringLiteral("genError"))) << fetch.err.toStdString();
    EXPECT_TRUE(Status().startsWith(QStringLiteral("fetch failed:"))) << Status().toStdString();
}

TEST_F(ApsimFirmware, FactoryResetForgetsWhatWasWritten)
{
    ASSERT_EQ(Set({Trv("4.4.3.0"), QStringLiteral("i"), QStringLiteral("5")}).exitCode, 0);
    // The first set moves the object to 5, the second triggers the reset. Reading 2 afterwards
    // shows that the written value was dropped.
    ASSERT_EQ(Set({Trv("4.2.2.0"), QStringLiteral("i"), QStringLiteral("1")}).exitCode, 0);
    QChar type;
    QString value;
    ASSERT_TRUE(sim->GetValue(QStringLiteral("127.1.0.1"), Trv("4.4.3.0"), &type, &value));
    EXPECT_EQ(value, QStringLiteral("2"));
}

} // namespace
