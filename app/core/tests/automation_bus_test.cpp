/*
 * Runs the program's automation object against a dbus-daemon that each test starts for itself, and
 * calls it from outside through dbus-send and gdbus child processes. The bus's address goes into
 * the environment, where both the code under test and the clients look for it. While a client
 * runs, the test keeps turning its event loop, because the object being called lives in this same
 * process. Calls that arrive end up as window messages in recording views, and who holds the
 * service name is asked of the bus itself.
 */
#include "app/core/airwarden_app.h"

#include "app/core/airwarden_doc.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/view_base.h"
#include "app/core/view_registry.h"
#include "app_test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The automation object on a session bus of the test's own (dbus-daemon),
// called by the bus's command-line clients, as another program would.

namespace {

// A view that records the messages the frame passes on.
class BusRecordingView : public CViewBase
{
public:
    using CViewBase::CViewBase;
    // Keeps one kind of message as "wParam:lParam", so that Apply(-5) reads "1131:-5"; others are
    // answered with 0 and leave no trace.
    qintptr OnViewMessage(const WindowMessage &message) override
    {
        if (message.message == WM_CONFIG_COMMAND)
            configCommands << QStringLiteral("%1:%2").arg(message.wParam).arg(message.lParam);
        return 0;
    }
    QStringList configCommands;
};

// A session bus for the length of a test: dbus-daemon on the socket "bus"
// in a temporary folder, announced in DBUS_SESSION_BUS_ADDRESS. The folder's
// name holds characters that a bus address must escape.
class PrivateSessionBus
{
public:
    PrivateSessionBus() : m_dir(QDir::tempPath() + QStringLiteral("/aw bus,%-XXXXXX"))
    {
        QString escaped = m_dir.filePath(QStringLiteral("bus"));
        // The percent sign goes first: replaced last, it would also change the escapes just
        // written, and a space would end up as %2520 instead of %20.
        escaped.replace(QLatin1Char('%'), QStringLiteral("%25"))
            .replace(QLatin1Char(' '), QStringLiteral("%20"))
            .replace(QLatin1Char(','), QStringLiteral("%2c"));
        // With --nofork the daemon stays the child that m_daemon watches and can end; a daemon
        // that forked away would look finished. --print-address=1 writes the address to standard
        // output, where readLine below picks it up.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                        QStringLiteral("--address=unix:path=") + escaped, QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000)) {
            ADD_FAILURE() << "dbus-daemon does not start (scripts/setup installs it)";
            return;
        }
        // Blocking waits: the fixture's bus comes before the application object.
        QElapsedTimer clock;
        clock.start();
        // Ends at the first whole line, when the daemon exits, or after 10 seconds.
        // waitForReadyRead needs no event loop, and its 100 ms slices let the other two conditions
        // be looked at again.
        while (!m_daemon.canReadLine() && m_daemon.state() == QProcess::Running && clock.elapsed() < 10000)
            m_daemon.waitForReadyRead(100);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (m_address.isEmpty())
            ADD_FAILURE() << "dbus-daemon gave no address: " << m_daemon.readAllStandardError().toStdString();
        m_env = std::make_unique<apptest::ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    }
    ~PrivateSessionBus()
    {
        // A daemon that ignores the polite request for 5 seconds is killed, and the last wait
        // collects it. The members go only after this body, so the socket's folder is removed once
        // the daemon has ended.
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    // False after any failed start, since m_address is then still empty; SetUp relies on this to
    // stop a test before its body.
    bool IsRunning() const { return !m_address.isEmpty() && m_daemon.state() == QProcess::Running; }
    QString Folder() const { return m_dir.path(); }

private:
    // Declared first and so destroyed last: the daemon's socket lies in this folder.
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    std::unique_ptr<apptest::ScopedEnv> m_env;
};

struct ClientRun
{
    // Stays -1 for a client that did not start, crashed or was killed, so a check for 0 fails in
    // all these cases.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a bus client while this process goes on answering the bus.
ClientRun RunClient(const QString &program, const QStringList &arguments)
{
    QProcess client;
    client.start(program, arguments);
    ClientRun run;
    if (!client.waitForStarted(5000)) {
        ADD_FAILURE() << program.toStdString() << " does not start (scripts/setup installs it)";
        return run;
    }
    // A blocking waitForFinished would stop this process from answering, and the client would sit
    // waiting for a reply to its call.
    if (!awtest::PumpUntil([&] { return client.state() == QProcess::NotRunning; }, 30000)) {
        client.kill();
        client.waitForFinished(5000);
        ADD_FAILURE() << program.toStdString() << " did not finish";
    }
    // After a crash or a kill QProcess's exit code means nothing, so it is read only after a
    // normal exit.
    run.exitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    run.out = QString::fromUtf8(client.readAllStandardOutput());
    run.err = QString::fromUtf8(client.readAllStandardError());
    return run;
}

const QString kService = QLatin1String(CAirwardenDoc::kAutomationService);
const QString kPath = QLatin1String(CAirwardenDoc::kAutomationPath);
const QString kInterface = QLatin1String(CAirwardenDoc::kAutomationInterface);

// --print-reply makes dbus-send wait for the answer and print it; without it the tool sends and
// leaves. The path must come before the method, and arguments follow as type:value, such as
// "int16:-5".
ClientRun DbusSend(const QString &destination, const QString &path, const QString &method, const QStringList &args = {})
{
    return RunClient(QStringLiteral("dbus-send"), QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                              QStringLiteral("--dest=") + destination, path, method}
                                                      + args);
}

// Asks the bus daemon's own object, which answers whether or not the automation service is there.
ClientRun BusDaemon(const QString &method, const QString &name)
{
    return DbusSend(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                    QStringLiteral("org.freedesktop.DBus.") + method, {QStringLiteral("string:") + name});
}

// A call that fails prints no "boolean true" and therefore also counts as no owner.
bool NameHasOwner()
{
    return BusDaemon(QStringLiteral("NameHasOwner"), kService).out.contains(QStringLiteral("boolean true"));
}

// Gives the owner's unique connection name, such as ":1.5", or an empty string when nobody holds
// the name, as the bus then answers with an error. Unique names tell two connections apart even
// within one process.
QString NameOwner()
{
    static const QRegularExpression unique(QStringLiteral("string \"(:[0-9.]+)\""));
    return unique.match(BusDaemon(QStringLiteral("GetNameOwner"), kService).out).captured(1);
}

// Unlike dbus-send, gdbus takes its arguments as typed text such as "int16 32767" and prints the
// answer as a tuple, so a single 0 comes back as "(0,)".
ClientRun Gdbus(const QString &method, const QStringList &args = {})
{
    return RunClient(QStringLiteral("gdbus"),
                     QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), kService,
                                 QStringLiteral("--object-path"), kPath, QStringLiteral("--method"),
                                 kInterface + QLatin1Char('.') + method}
                         + args);
}

class AutomationBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        ASSERT_TRUE(bus.IsRunning());
    }

    // The whole program with automatic login, its views recording.
    void StartProgram(CAirwardenApp &app)
    {
        // The recording factories are registered after the core ones and under the same class
        // names; the first test's cast to BusRecordingView depends on their taking the place of
        // the real views.
        RegisterCoreViews(CViewRegistry::Instance());
        for (const ViewTableEntry &entry : ViewTable())
            CViewRegistry::Instance().Register(QLatin1String(entry.className),
                                               [](QWidget *parent) { return new BusRecordingView(parent); });
        apptest::UseFreeFtpPort();
        // Written before InitInstance runs. The log has to be on because the first test searches
        // log.txt for lines about the automation object.
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("EnableLog"), 1);
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUser"), QStringLiteral("admin"));
        // A failure here ends only this helper, not the test that called it.
        ASSERT_TRUE(app.InitInstance()) << modal.Messages().join(QLatin1Char('\n')).toStdString();
    }
    // The registry is a single instance that outlives the test, so the core views are registered
    // again for whatever runs next.
    void TearDown() override { RegisterCoreViews(CViewRegistry::Instance()); }

    awtest::TempHome home;
    apptest::ProgramFolder program;
    apptest::ModalRecorder modal;
    // GoogleTest builds a new fixture for each test, and members are built before SetUp, so the
    // bus address is already in the environment when EnsureGuiApp is called.
    PrivateSessionBus bus;
};

} // namespace

TEST_F(AutomationBusTest, TheProgramAnswersApplyAndRefreshOnTheSessionBus)
{
    CAirwardenApp app;
    StartProgram(app);
    ASSERT_NE(app.GetDocument(), nullptr);
    EXPECT_TRUE(app.GetDocument()->IsActiveObjectRegistered());
    EXPECT_FALSE(app.GetDocument()->IsWaitingForName());
    EXPECT_FALSE(apptest::LogLines(home.FilePath(QStringLiteral("log.txt"))).join('\n').contains(QStringLiteral("Automation")));
    EXPECT_TRUE(NameHasOwner());
    auto *view = dynamic_cast<BusRecordingView *>(app.GetCurrentView());
    ASSERT_NE(view, nullptr);

    // The interface as clients see it: Apply takes a 16-bit integer and
    // answers a 32-bit one; Refresh takes and answers nothing.
    const ClientRun introspection =
        DbusSend(kService, kPath, QStringLiteral("org.freedesktop.DBus.Introspectable.Introspect"));
    // The method's element spans several lines, which a plain dot would not cross. The lazy match
    // stops at the first closing tag and so takes in none of the methods after it.
    const QRegularExpression applyMethod(QStringLiteral("<method name=\"Apply\">(.*?)</method>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QString apply = applyMethod.match(introspection.out).captured(1);
    EXPECT_TRUE(introspection.out.contains(QStringLiteral("<interface name=\"") + kInterface + QLatin1Char('"')))
        << introspection.out.toStdString();
    // In D-Bus signatures "n" is a signed 16-bit integer and "i" a signed 32-bit one.
    EXPECT_TRUE(apply.contains(QStringLiteral("type=\"n\" direction=\"in\""))) << apply.toStdString();
    EXPECT_TRUE(apply.contains(QStringLiteral("type=\"i\" direction=\"out\""))) << apply.toStdString();
    // An element without arguments may be written self-closed or as an empty pair of tags; both
    // describe the same method.
    EXPECT_TRUE(introspection.out.contains(QStringLiteral("<method name=\"Refresh\"/>"))
                || introspection.out.contains(QStringLiteral("<method name=\"Refresh\">\n    </method>")))
        << introspection.out.toStdString();

    const ClientRun negative = DbusSend(kService, kPath, kInterface + QStringLiteral(".Apply"), {QStringLiteral("int16:-5")});
    EXPECT_EQ(negative.exitCode, 0) << negative.err.toStdString();
    EXPECT_TRUE(negative.out.contains(QStringLiteral("int32 0"))) << negative.out.toStdString();
    const ClientRun largest = Gdbus(QStringLiteral("Apply"), {QStringLiteral("int16 32767")});
    EXPECT_EQ(largest.exitCode, 0) << largest.err.toStdString();
    EXPECT_EQ(largest.out.trimmed(), QStringLiteral("(0,)"));
    const ClientRun refresh = Gdbus(QStringLiteral("Refresh"));
    EXPECT_EQ(refresh.exitCode, 0) << refresh.err.toStdString();
    EXPECT_EQ(refresh.out.trimmed(), QStringLiteral("()"));
    // A value of another type is not a call of Apply: the view hears nothing.
    const ClientRun wrongType =
        DbusSend(kService, kPath, kInterface + QStringLiteral(".Apply"), {QStringLiteral("int32:70000")});
    // 70000 does not fit in 16 bits; cut down it would become 4464. The list below would show such
    // a call as an extra 1131 entry.
    EXPECT_NE(wrongType.exitCode, 0);

    // Apply's argument travels in lParam with its sign kept; Refresh has its own command and
    // carries 0.
    EXPECT_EQ(view->configCommands,
              (QStringList{QStringLiteral("1131:-5"), QStringLiteral("1131:32767"), QStringLiteral("1132:0")}));

    app.ExitInstance();
    // `app` still exists here, so it is ExitInstance that gives up the name, not a destructor.
    EXPECT_FALSE(NameHasOwner());
}

// Two programs (two installations side by side): the second waits for the
// name and takes it over when the first ends.
TEST_F(AutomationBusTest, ASecondProgramWaitsForTheNameAndTakesItOver)
{
    // Two documents in one process stand in for two programs, since they show up on the bus as
    // different owners.
    CAirwardenDoc first;
    CAirwardenDoc second;
    QString problem;
    ASSERT_TRUE(first.RegisterActiveObject(&problem)) << problem.toStdString();
    EXPECT_FALSE(first.IsWaitingForName());
    // Registering succeeds for the second document as well: queueing for the name is no error, and
    // only IsWaitingForName tells the two states apart.
    ASSERT_TRUE(second.RegisterActiveObject(&problem)) << problem.toStdString();
    EXPECT_TRUE(second.IsWaitingForName());
    const QString firstOwner = NameOwner();
    ASSERT_FALSE(firstOwner.isEmpty());

    first.RevokeActiveObject();
    EXPECT_FALSE(first.IsActiveObjectRegistered());
    // Nothing was called on `second` since the first gave up the name, so a new, non-empty owner
    // shows that the bus passed it on from its queue.
    const QString secondOwner = NameOwner();
    EXPECT_FALSE(secondOwner.isEmpty());
    EXPECT_NE(secondOwner, firstOwner);

    second.RevokeActiveObject();
    EXPECT_FALSE(NameHasOwner());
}

// The frame's close asks the document, which frees the loaded surveys.
TEST_F(AutomationBusTest, ClosingTheFrameFreesTheLoadedSurveys)
{
    CAirwardenApp app;
    StartProgram(app);
    QByteArray bytes;
    {
        // The values must come in the order Serialize reads them, as the counts steer what
        // follows: after 0 samples and 1 location comes exactly one location name.
        BinaryArchiveWriter w(&bytes);
        w.WriteString(QStringLiteral("Hall"));
        w.WriteString(QString());
        w.WriteInt(0);
        w.WriteDate(OleDateTime::FromDateTime(QDateTime::currentDateTime()));
        w.WriteInt(0);
        w.WriteInt(0);   // no samples
        w.WriteInt(1);   // one location
        w.WriteString(QStringLiteral("Stage"));
    }
    BinaryArchiveReader archive(bytes);
    // Without this check the empty list at the end could also mean that nothing had been loaded.
    ASSERT_EQ(app.GetDocument()->Serialize(archive), CAirwardenDoc::SurveyRead::Loaded);
    EXPECT_TRUE(app.MainFrame()->close());
    EXPECT_TRUE(app.GetDocument()->Surveys().isEmpty());
}

// Without an address in the environment, the socket "bus" in the user's
// runtime folder is the session bus.
TEST_F(AutomationBusTest, WithoutAnAddressTheRuntimeFoldersBusServes)
{
    CAirwardenDoc doc;
    QString problem;
    {
        apptest::NoSessionBus noAddress;
        // The test's home holds no socket named "bus", so the fallback finds nothing to connect
        // to.
        apptest::ScopedEnv noSocketThere("XDG_RUNTIME_DIR", QFile::encodeName(home.Path()));
        EXPECT_FALSE(doc.RegisterActiveObject(&problem));
        EXPECT_EQ(problem, QStringLiteral("no session bus"));
    }
    {
        apptest::NoSessionBus noAddress;
        // The folder is handed over unescaped, with its space, comma and percent sign, and
        // registration must still reach the socket. It also shows that the failed attempt before
        // leaves the document able to register.
        apptest::ScopedEnv runtime("XDG_RUNTIME_DIR", QFile::encodeName(bus.Folder()));
        ASSERT_TRUE(doc.RegisterActiveObject(&problem)) << problem.toStdString();
    }
    // Asked outside the block because dbus-send --session needs the bus address that the block
    // hides.
    EXPECT_TRUE(NameHasOwner());
    doc.RevokeActiveObject();
    EXPECT_FALSE(NameHasOwner());
}
