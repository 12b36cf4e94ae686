// Traps sent with snmptrap to the main frame's listener (UDP 162) appear in
// the event view as they arrive, when the shown item takes them. Each case
// runs in a network namespace of its own (port 162).

#include "app/core/action_log.h"
#include "app/core/app_options.h"
#include "app/core/main_frame.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/polling_service.h"
#include "app/core/tests/app_test_support.h"
#include "app/core/view_registry.h"
#include "app/models/event_list_model.h"
#include "app/monitoring/event_view.h"
#include "app/monitoring/tests/monitoring_test_support.h"
#include "common/snmp/snmp_session.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "platform/profile.h"
#include "tests/support/layout_settle.h"

#include <QAction>
#include <QPixmap>
#include <QProcess>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The host the real main frame runs on in these tests. It answers from public members that the
// fixture fills before the frame is made, and it runs on the database it holds itself.
class RoadHost : public CFrameHost
{
public:
    const AppOptions &Options() const override { return options; }
    void ReloadOptions() override {}
    // The getter is const but callers get a database they can write to, so the const it puts on db
    // is cast away. That is well defined as long as the RoadHost object itself is not const.
    CADODatabase *Database() const override { return const_cast<CADODatabase *>(&db); }
    CActionLog &Log() override { return log; }
    QString UserName() const override { return QStringLiteral("admin"); }
    int UserLevel() const override { return 0; }
    QString ProgramFolder() const override { return programFolder; }
    void SetCurrentView(CViewBase *) override {}

    AppOptions options;
    CADODatabase db;
    CActionLog log;
    QString programFolder;
};

class EventRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        RegisterCoreViews(CViewRegistry::Instance());
        ASSERT_TRUE(InitSnmpSession(home.Path(), QString()));
        host.db.Open(CADODatabase::EmbeddedConnectionText());
        EnsureEmbeddedSchema(host.db);
        host.programFolder = program.Path();
        host.options = ReadOptions(Profile(QString()));
        apptest::UseFreeFtpPort();
        monitoring = std::make_unique<monitoringtest::FakeMonitoringHost>(&host.db);
        // The factory notes the view it makes in the fixture, because the frame gives access to it
        // just as its current view. The lambda captures this, while the registry is a shared
        // instance that lives on after the test.
        CViewRegistry::Instance().Register(QStringLiteral("CFaultForm"), [this](QWidget *parent) {
            view = new CEventView(*monitoring, parent);
            return view;
        });
    }
    void TearDown() override
    {
        // The frame must go first: its view was made on the monitoring host and its listener works
        // with the SNMP session, which is closed below.
        frame.reset();
        RegisterCoreViews(CViewRegistry::Instance());
        ExitSnmpSession();
    }
    static int SendTrap(const char *oid)
    {
        // Waits for snmptrap to end and returns its exit code. A program that cannot be started
        // gives a negative value, so comparing with 0 catches that too. The argument before the
        // OID fills the uptime place and has to stay, or the OID would be read as the uptime.
        return QProcess::execute(QStringLiteral("snmptrap"),
                                 {QStringLiteral("-v2c"), QStringLiteral("-c"), QStringLiteral("public"),
                                  QStringLiteral("127.0.0.1:162"), QString(), QLatin1String(oid)});
    }
    int StoredEvents()
    {
        CADORecordset rs(&host.db);
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM EventInformationTable"));
        return rs.GetFieldValue(0).toInt();
    }
    QString TopName() const
    {
        return view->Model()->index(0, CEventListModel::kName).data().toString();
    }

    awtest::TempHome home;
    apptest::ProgramFolder program;
    apptest::ModalRecorder modal;
    RoadHost host;
    std::unique_ptr<monitoringtest::FakeMonitoringHost> monitoring;
    // Null until the factory has run. The parent widget owns the view, so the pointer dangles once
    // the frame is gone.
    CEventView *view = nullptr;
    std::unique_ptr<CMainFrame> frame;
};

} // namespace

TEST_F(EventRoadTest, TrapsAppearAtTheTopWhileTheShownItemTakesThem)
{
    frame = std::make_unique<CMainFrame>(host);
    ASSERT_TRUE(frame->Create());
    // UDP keeps nothing for a listener that is not there yet, so a trap sent before this point
    // would be lost and the waits below would time out.
    ASSERT_TRUE(awtest::PumpUntil([&] { return frame->IsTrapStarted(); }, 10000));
    frame->Action(Cmd::ViewFault)->trigger();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(frame->CurrentView(), view);
    EXPECT_EQ(view->Model()->rowCount(), 0);

    // The root item: every trap, newest on top.
    ASSERT_EQ(SendTrap("1.3.6.1.6.3.1.1.5.4"), 0);
    ASSERT_TRUE(awtest::PumpUntil([&] { return view->Model()->rowCount() == 1; }, 10000));
    EXPECT_EQ(TopName(), QStringLiteral("LinkUp(snmpv2)"));
    ASSERT_EQ(SendTrap("1.3.6.1.6.3.1.1.5.3"), 0);
    ASSERT_TRUE(awtest::PumpUntil([&] { return view->Model()->rowCount() == 2; }, 10000));
    EXPECT_EQ(TopName(), QStringLiteral("LinkDown(snmpv2)"));
    EXPECT_EQ(view->Model()->index(0, CEventListModel::kSource).data().toString(), QStringLiteral("127.0.0.1"));
    view->resize(900, 300);
    view->show();
    EXPECT_TRUE(awtest::SettleLayouts(view));
    view->grab().save(apptest::OutputFolder() + QStringLiteral("/event_view_traps.png"));

    // The System folder takes no trap: the list stays as it is.
    view->ReloadFor(QStringLiteral("System"));
    ASSERT_EQ(view->Model()->rowCount(), 0);
    // Read before the trap is sent. Read later, the count could already include the flush that
    // carries this event, and the wait below would never end well.
    const int flushes = frame->Polling()->Notifier().Flushes();
    ASSERT_EQ(SendTrap("1.3.6.1.6.3.1.1.5.1"), 0);
    // Two traps were stored above and this one makes three. The table has to be asked, since the
    // list is expected not to move.
    ASSERT_TRUE(awtest::PumpUntil([&] { return StoredEvents() == 3; }, 10000));
    // The view has heard of the new event once the notifier sent what it
    // gathered after the store (nothing else is gathered meanwhile).
    ASSERT_TRUE(awtest::PumpUntil([&] { return frame->Polling()->Notifier().Flushes() > flushes; }, 10000));
    EXPECT_EQ(view->Model()->rowCount(), 0);

    // The standard-trap folder takes it.
    view->ReloadFor(QStringLiteral("StandardTrap"));
    // The reload reads the table, so the trap the System folder passed over now appears beside the
    // two earlier ones.
    EXPECT_EQ(view->Model()->rowCount(), 3);
    ASSERT_EQ(SendTrap("1.3.6.1.6.3.1.1.5.2"), 0);
    ASSERT_TRUE(awtest::PumpUntil([&] { return view->Model()->rowCount() == 4; }, 10000));
    EXPECT_EQ(TopName(), QStringLiteral("WarmStart(snmpv2)"));
    EXPECT_TRUE(modal.Messages().isEmpty()) << modal.Messages().join('\n').toStdString();
}
