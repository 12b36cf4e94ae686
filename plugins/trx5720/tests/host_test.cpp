// The TRX-5720 plug-in under the main program's own code: the device poll's
// pass (CDevicePoller) asks it with command 2, the client and
// basic-configuration polls (InfoPolls) store what it delivers, in the
// embedded database.

#include "app/core/action_log.h"
#include "app/core/client_poll.h"
#include "app/core/device_poller.h"
#include "app/core/event_recorder.h"
#include "app/core/main_frame_protocol.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "platform/message_window.h"
#include "plugins/trx5720/tests/trx5720_test_support.h"
#include "tests/support/test_support.h"

#include <QHash>
#include <QWidget>

namespace trxtest {
namespace {

using Entry = QHash<QString, QString>;

// Runs the main program's polls against three simulated devices with the plug-in's own API between
// them, and reads the outcome back from the embedded database. The fixture opens that database,
// enters a row for each device, counts the notices sent to the frame and fills the context the
// polls work from. Results come in after a poll has been started, so a test pumps messages until
// every device has reported and only then queries the tables. The pass test also needs an event
// recorder, whose batches are dropped here.
class NullSink : public CEventSink
{
public:
    void Deliver(RecordedBatch &&) override {}
};

class Trx5720Host : public DeviceTest
{
protected:
    // The tests wait for three notices or replies and loop over three devices, so another count
    // here means changing those numbers too.
    Trx5720Host() : DeviceTest(3, Build::ShortWaits) {}

    void SetUp() override
    {
        DeviceTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function; without this check
        // the set-up would go on with no simulator to ask for its port.
        if (HasFatalFailure())
            return;
        db.Open(CADODatabase::EmbeddedConnectionText());
        ASSERT_TRUE(EnsureEmbeddedSchema(db));
        for (int i = 0; i < m_devices; ++i) {
            // The model name is the key under which the pass test enters the plug-in, so the two
            // must agree.
            db.Execute(QStringLiteral("INSERT INTO DeviceTable (ModelName, MacAddress, IPAddress, IsActive, IsNoSubNet) "
                                      "VALUES (?,?,?,1,0)"),
                       {QStringLiteral("TRX-4873"), Mac(i), Ip(i)});
        }
        // Notices are counted by kind, because a test waits for one kind only; text lines are left
        // out. Each message is answered with 0.
        frame.SetHandler([this](const WindowMessage &m) {
            if (m.message == WM_MAINFRAME_NOTICE && m.wParam != kNoticeTextLine)
                ++notices[int(m.wParam)];
            return qintptr(0);
        });
        // The context holds pointers to the fixture's members, so a poll using it must end before
        // the fixture goes.
        context.database = &db;
        context.options.publicString = QStringLiteral("public");
        context.options.privateString = QStringLiteral("private");
        context.options.snmpPort = sim->SnmpPort();
        context.options.snmpResponseTimeOut = 100;
        context.log = &log;
        context.frame = frame.Handle();
        context.plugins = {Api()};
        // As the loader does after loading: no device, the options' settings.
        Api().setSnmpParameter(0, "public", "private", sim->SnmpPort(), 100);
    }

    void TearDown() override
    {
        // The reverse of SetUp: the database is closed before the base class takes down its own
        // part.
        db.Close();
        DeviceTest::TearDown();
    }

    // Reads the first row only and joins its fields with '|'. No row gives an empty string, the
    // same as a single empty or null field.
    QString Field(const QString &sql, const QVariantList &params)
    {
        CADORecordset rs(&db);
        rs.Open(sql, params);
        QStringList fields;
        if (!rs.IsEOF()) {
            for (int i = 0; i < rs.GetFieldCount(); ++i)
                fields << rs.GetFieldValue(i).toString();
        }
        return fields.join(u'|');
    }

    // Declared before the database, so it is constructed first and destroyed last.
    awtest::TempHome home;
    CADODatabase db;
    CActionLog log;
    MessageWindow frame;
    QHash<int, int> notices;
    PollContext context;
};

TEST_F(Trx5720Host, TheClientPollStoresEachDevicesStations)
{
    // The first station has values to translate, the second only its MAC address. The other
    // devices are given no stations here.
    ASSERT_TRUE(sim->SetEntries(Ip(0), QStringLiteral("clients"),
                                {Entry{{"mac", "00A0C9112233"}, {"band", "3"}, {"authentication", "6"},
                                       {"rssi", "-61"}, {"psm", "1"}, {"ssid-index", "2"}},
                                 Entry{{"mac", "00A0C9445566"}}}));
    InfoPolls::PollClients(context);
    // Each device's stations are stored before its notice.
    ASSERT_TRUE(awtest::PumpUntil([&] { return notices.value(int(kNoticeClients)) >= 3; }, 15000));
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM TempStationTable WHERE APipAddress=?"), {Ip(0)}),
              QStringLiteral("2"));
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM TempStationTable WHERE APipAddress=?"), {Ip(1)}),
              QStringLiteral("0"));
    // ORDER BY ID puts the station stored first on top, the one row Field reads. In it band 3 has
    // become 802.11n, authentication 6 WPA2-Personal and psm 1 On, and the model name follows the
    // MAC address in the same column.
    EXPECT_EQ(Field(QStringLiteral("SELECT MacAddress, STBand, Authentication, `Signal`, PowerSM, SSID FROM "
                                   "TempStationTable WHERE APipAddress=? ORDER BY ID"), {Ip(0)}),
              QStringLiteral("00A0C9112233TRX-4873|802.11n|WPA2-Personal|-61|On|2"));
}

TEST_F(Trx5720Host, TheBasicConfigurationPollStoresEachDevicesSettings)
{
    InfoPolls::PollBasicConfig(context);
    ASSERT_TRUE(awtest::PumpUntil([&] { return notices.value(int(kNoticeBasicConfig)) >= 3; }, 15000));
    // The test sets none of these values; they are the settings the simulated device starts with.
    EXPECT_EQ(Field(QStringLiteral("SELECT sBand, sAuthentication, nAuthentication, sSSID, sChannel, sApMode, nApMode "
                                   "FROM ApBasicConfigTable WHERE MacAddress=?"), {Mac(1)}),
              QStringLiteral("802.11b/g/n|Open System|1|Norvale-TRX|6|1|1"));
}

// The pass asks the plug-in for every device; a device taken down turns
// inactive, and active again once it answers.
TEST_F(Trx5720Host, ThePassPollsThroughThePlugInAndADeviceTakenDownTurnsInactive)
{
    NullSink sink;
    CEventRecorder recorder(&db, &sink, CEventRecorder::Config{100000, QString()});
    QWidget owner;
    CDevicePoller poller(&db, recorder, &owner);
    PollPluginTable plugins;
    plugins.insert(QStringLiteral("TRX-4873"), PollPlugin{100, Api().cmdApi, true});
    const auto pass = [&] {
        // Taken before the pass starts, or replies that come in quickly would be missing from the
        // difference.
        const quint64 before = poller.Replies();
        poller.PollDevices(PollSettings{QStringLiteral("public"), QStringLiteral("private"), quint16(sim->SnmpPort())},
                           plugins);
        // The order matters: first all requests are out, then all replies are in, then the
        // recorder has finished, and only then is IsActive read.
        EXPECT_TRUE(poller.WaitPassesSent(10000));
        // A device that is down counts as a reply too, since the pass after Down waits for three
        // as well.
        EXPECT_TRUE(awtest::PumpUntil([&] { return poller.Replies() >= before + 3; }, 60000));
        EXPECT_TRUE(recorder.WaitIdle(10000));
    };
    const auto active = [&](int i) {
        return Field(QStringLiteral("SELECT IsActive FROM DeviceTable WHERE IPAddress=?"), {Ip(i)});
    };
    // SetUp enters the devices as active, so they are cleared first; a 1 afterwards can only come
    // from the pass.
    db.Execute(QStringLiteral("UPDATE DeviceTable SET IsActive=0"));
    pass();
    // Both counters run on over later passes, so they are checked after the first: three requests
    // went through the plug-in and none by the poller's own way.
    EXPECT_EQ(poller.PluginRequests(), 3u);
    EXPECT_EQ(poller.RequestsSent(), 0u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(active(i), QStringLiteral("1")) << i;
    ASSERT_TRUE(sim->Down(Ip(2)));
    pass();
    EXPECT_EQ(active(2), QStringLiteral("0"));
    EXPECT_EQ(active(1), QStringLiteral("1"));
    ASSERT_TRUE(sim->Up(Ip(2)));
    pass();
    EXPECT_EQ(active(2), QStringLiteral("1"));
}

} // namespace
} // namespace trxtest
