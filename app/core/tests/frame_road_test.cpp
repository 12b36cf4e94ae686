// The request road through the main frame itself: the trap listener the frame
// starts on UDP 162 at start-up, Trap Stop, and a device poll asked for with
// WM_USER+206, down to the notices the current view receives and the lines of
// the message bar. Each case runs in a network namespace of its own (port 162).
#include "app/core/action_log.h"
#include "app/core/app_options.h"
#include "app/core/main_frame.h"
#include "app/core/plugin_loader.h"
#include "app/core/polling_service.h"
#include "app/core/view_base.h"
#include "app/core/view_registry.h"
#include "app/widgets/color_list_box.h"
#include "app/widgets/my_control_bar.h"
#include "app_test_support.h"
#include "common/snmp/snmp_session.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "platform/profile.h"
#include "tests/apsim/simulator_process.h"

#include <QProcess>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The dashboard, recording what the frame passes on.
class RecordingView : public CViewBase
{
public:
    using CViewBase::CViewBase;
    // Left empty, so notices holds only what arrives through OnViewMessage.
    void OnInitialUpdate() override {}
    qintptr OnViewMessage(const WindowMessage &message) override
    {
        // Other messages are dropped, which lets the cases compare notices with exact lists. A
        // line is the offset from WM_USER, then wParam, then lParam: a new event with wParam 1 for
        // row 5 becomes "103:1:5".
        if (message.message == WM_NEW_EVENT || message.message == WM_DEVICE_STATE)
            notices << QStringLiteral("%1:%2:%3").arg(message.message - WM_USER).arg(message.wParam).arg(message.lParam);
        return 0;
    }
    bool QueryFrameClose() override { return true; }
    QStringList notices;
};

class RoadHost : public CFrameHost
{
public:
    const AppOptions &Options() const override { return options; }
    void ReloadOptions() override {}
    // The interface asks for a mutable pointer from a const method, while the database is a plain
    // member here, hence the cast. The pointer is good only as long as the host lives.
    CADODatabase *Database() const override { return const_cast<CADODatabase *>(&db); }
    CActionLog &Log() override { return log; }
    QString UserName() const override { return QStringLiteral("admin"); }
    int UserLevel() const override { return 0; }
    QString ProgramFolder() const override { return programFolder; }
    // Ignored, because the fixture gets its view pointer from the factory it registers in SetUp.
    void SetCurrentView(CViewBase *) override {}
    const CPluginRegistry *PluginRegistry() const override { return &plugins; }

    AppOptions options;
    CADODatabase db;
    CActionLog log;
    CPluginRegistry plugins;
    QString programFolder;
};

// Owns everything the frame borrows. The frame is built on a reference to host, so it must go
// before the host, its database and its plug-ins do.
class FrameRoadTest : public ::testing::Test
{
protected:
    // A failed ASSERT in here makes the test framework skip the case body but still run TearDown,
    // which therefore has to cope with a frame that was never made.
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        RegisterCoreViews(CViewRegistry::Instance());
        // Registered after the core views so that it takes the place of their dashboard. The
        // factory captures this fixture, so it must not stay in the registry once the case is
        // over.
        CViewRegistry::Instance().Register(QStringLiteral("CGeneralForm"), [this](QWidget *parent) {
            view = new RecordingView(parent);
            return view;
        });
        ASSERT_TRUE(InitSnmpSession(home.Path(), QString()));
        host.db.Open(CADODatabase::EmbeddedConnectionText());
        EnsureEmbeddedSchema(host.db);
        host.programFolder = program.Path();
        apptest::UseFreeFtpPort();
        // A poll of the model answers within a second, or not at all.
        QFile models(home.FilePath(QStringLiteral("options.ini")));
        ASSERT_TRUE(models.open(QIODevice::WriteOnly));
        models.write("[TRV-OTHER]\nSnmpCheckActiveTime=1\n");
        // Closed before the options and plug-ins are read below; until then the text may still sit
        // in the buffer.
        models.close();
        program.AddTestPlugins({QStringLiteral("f_other")});
        host.options = ReadOptions(Profile(QString()));
        host.plugins.LoadPlugins(program.FilePath(QStringLiteral("plugins")), host.options,
                                 Profile(home.FilePath(QStringLiteral("options.ini"))), {});
        ASSERT_EQ(host.plugins.Records().size(), 1);
    }
    // The order matters: the frame goes while its host and plug-ins still exist, then the plug-ins
    // are unloaded. Registering the core views again removes the factory that points at this
    // fixture, and the SNMP session is closed last.
    void TearDown() override
    {
        frame.reset();
        host.plugins.Unload();
        RegisterCoreViews(CViewRegistry::Instance());
        ExitSnmpSession();
    }
    bool Create()
    {
        frame = std::make_unique<CMainFrame>(host);
        return frame->Create();
    }
    QStringList BarLines()
    {
        // The list takes its lines in batches, so pending ones are brought in before reading;
        // otherwise a line just written could be missed.
        frame->MessageBar()->MessageList()->Model()->Flush();
        return frame->MessageBar()->MessageList()->Lines();
    }
    bool BarHas(const QString &text)
    {
        // Compares line ends because a bar line begins with a time stamp that differs from run to
        // run.
        for (const QString &line : BarLines())
            if (line.endsWith(text))
                return true;
        return false;
    }
    int EventRows()
    {
        CADORecordset rs(&host.db);
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM EventInformationTable"));
        int count = 0;
        rs.GetFieldValue(0, count);
        return count;
    }
    static int SendTrap(const char *oid)
    {
        // Returns the exit code of snmptrap; a negative value means that the tool could not be
        // started or crashed. A v2c trap is not acknowledged, so 0 says it was sent, not that
        // anybody received it.
        return QProcess::execute(QStringLiteral("snmptrap"),
                                 {QStringLiteral("-v2c"), QStringLiteral("-c"), QStringLiteral("public"),
                                  QStringLiteral("127.0.0.1:162"), QString(), QLatin1String(oid)});
    }

    awtest::TempHome home;
    apptest::ProgramFolder program;
    apptest::ModalRecorder modal;
    RoadHost host;
    // Null until the frame asks the factory for its dashboard, hence the null checks in the
    // waiting conditions. The widget belongs to its parent, not to the fixture.
    RecordingView *view = nullptr;
    std::unique_ptr<CMainFrame> frame;
};

} // namespace

TEST_F(FrameRoadTest, TrapsReachTheDatabaseTheBarAndTheViewUntilTrapStop)
{
    ASSERT_TRUE(Create());
    // Start-up posts WM_USER+203: the frame listens on 162.
    ASSERT_TRUE(awtest::PumpUntil([&] { return frame->IsTrapStarted(); }, 10000)) << BarLines().join('\n').toStdString();
    EXPECT_TRUE(BarHas(QStringLiteral("SnmpTrap initializtion success! ")));
    ASSERT_NE(frame->Polling(), nullptr);

    // This is the standard linkUp notification; the one sent after Trap Stop, ending in 5.3, is
    // linkDown.
    ASSERT_EQ(SendTrap("1.3.6.1.6.3.1.1.5.4"), 0);
    ASSERT_TRUE(awtest::PumpUntil([&] { return view && !view->notices.isEmpty(); }, 10000));
    CADORecordset rs(&host.db);
    rs.Open(QStringLiteral("SELECT ID, eventName, Source FROM EventInformationTable"));
    ASSERT_FALSE(rs.IsEOF());
    int id = 0;
    QString name, source;
    rs.GetFieldValue(0, id);
    rs.GetFieldValue(1, name);
    rs.GetFieldValue(2, source);
    EXPECT_EQ(name, QStringLiteral("LinkUp(snmpv2)"));
    EXPECT_EQ(source, QStringLiteral("127.0.0.1"));
    // Exactly one notice, and its lParam is the ID of the stored row, so the view can look the
    // event up.
    EXPECT_EQ(view->notices, QStringList{QStringLiteral("103:1:%1").arg(id)});
    // Waited for separately, as the bar line need not be there yet when the view's notice arrives.
    EXPECT_TRUE(awtest::PumpUntil([&] {
        const QStringList lines = BarLines();
        return std::any_of(lines.begin(), lines.end(), [](const QString &l) {
            return l.contains(QLatin1String("Receive Trap Event: LinkUp(snmpv2) from : 127.0.0.1/"));
        });
    }, 5000));

    // Trap Stop: the next trap leaves nothing.
    frame->Action(Cmd::TrapStop)->trigger();
    EXPECT_FALSE(frame->IsTrapStarted());
    ASSERT_EQ(SendTrap("1.3.6.1.6.3.1.1.5.3"), 0);
    // Counted as dropped in place of being stored.
    ASSERT_TRUE(awtest::PumpUntil([&] { return frame->Polling()->Traps().Dropped() == 1; }, 10000));
    // Handles whatever is still queued, so that a late notice would show up in the counts below.
    awtest::DrainEvents();
    EXPECT_EQ(EventRows(), 1);
    EXPECT_EQ(view->notices.size(), 1);
}

// WM_USER+206: the frame polls at once; the device state reaches the view
// and its line the message bar.
TEST_F(FrameRoadTest, APollAskedForByMessageReportsTheDeviceState)
{
    apsim::SimulatorProcess sim(apsim::SimulatorOptions(2, {QStringLiteral("TRV-4610")}));
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    const auto devices = sim.Devices();
    // Both devices start out as active, and the MAC address is stored without its colons.
    // TRV-OTHER is the section for which SetUp wrote the one-second limit.
    for (const auto &device : devices)
        host.db.Execute(QStringLiteral("INSERT INTO DeviceTable (ModelName, MacAddress, IPAddress, IsActive, IsNoSubNet) "
                                       "VALUES ('TRV-OTHER', ?, ?, 1, 0)"),
                        {QString(device.Mac()).remove(QLatin1Char(':')), device.Ip()});
    // Set after SetUp has read the options and before the frame exists, so the poll goes to the
    // simulator's port.
    host.options.snmpPort = sim.SnmpPort();
    // Only the second device falls silent, so just one of the two differs from its stored state.
    ASSERT_TRUE(sim.Down(devices[1].Ip()));
    ASSERT_TRUE(Create());
    MessageWindows::SendMessage(frame->FrameWindow(), WM_DEVICE_POLL_NOW);
    // Two notices are due for the silent device, its new state and the event about it; they may
    // come in either order, so the checks below search the list.
    ASSERT_TRUE(awtest::PumpUntil([&] { return view && view->notices.size() >= 2; }, 15000))
        << (view ? view->notices.join(' ').toStdString() : "");
    CADORecordset rs(&host.db);
    rs.Open(QStringLiteral("SELECT DeviceID FROM DeviceTable WHERE IPAddress=?"), {devices[1].Ip()});
    int id = 0;
    rs.GetFieldValue(0, id);
    // 100 is WM_DEVICE_STATE, 0 the state of the device that no longer answers, and lParam its
    // DeviceID.
    EXPECT_TRUE(view->notices.contains(QStringLiteral("100:0:%1").arg(id))) << view->notices.join(' ').toStdString();
    EXPECT_TRUE(std::any_of(view->notices.begin(), view->notices.end(),
                            [](const QString &n) { return n.startsWith(QLatin1String("103:2:")); }));
    EXPECT_TRUE(awtest::PumpUntil([&] { return BarHas(QStringLiteral("Device: %1 SNMP Ping TimeOut!").arg(devices[1].Ip())); }, 5000));
    EXPECT_FALSE(BarHas(QStringLiteral("Device: %1 SNMP Ping Ok!").arg(devices[0].Ip())));   // no change, no line
}

// Port 162 held by another program: the frame says so and how to get it,
// and trap reception stays off.
TEST_F(FrameRoadTest, ATrapPortThatCannotBeBoundIsExplained)
{
    // Takes the port before the frame is created and keeps it to the end of the case, so the
    // frame's own bind must fail.
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 162));
    ASSERT_TRUE(Create());
    ASSERT_TRUE(awtest::PumpUntil([&] { return BarHas(QStringLiteral("snmptrapd?); stop it to receive traps here")); }, 10000))
        << BarLines().join('\n').toStdString();
    const QStringList lines = BarLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &l) {
        return l.contains(QLatin1String("Error register for notify ( -4"));
    })) << lines.join('\n').toStdString();
    EXPECT_FALSE(frame->IsTrapStarted());
}
