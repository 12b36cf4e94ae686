// The request road: device polls against the access-point simulator, traps
// from net-snmp's snmptrap and from the simulator, and what reaches the
// database, the notices and the frame.
#include "app/core/device_poller.h"
#include "app/core/user_texts.h"
#include "app/core/event_recorder.h"
#include "app/core/frame_notifier.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/trap_events.h"
#include "app_test_support.h"
#include "chimer/note_cmd.h"
#include "chimer/notice_presenter.h"
#include "common/snmp/snmp_request.h"
#include "common/snmp/snmp_session.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "platform/app_paths.h"
#include "tests/apsim/simulator_process.h"

#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <semaphore>

namespace {

// The hardware address of the first interface in the standard interfaces table. A poll compares
// the device's MAC with the one in the inventory, so changing this value makes the simulator look
// like a different device.
constexpr char kIfPhysAddress1[] = "1.3.6.1.2.1.2.2.1.6.1";
// The poll's time-out in the tests: three seconds, so a simulator slowed by a
// busy machine still answers in time (a second and a half was once too short).
constexpr int kCheckActiveTime = 300;

// Binding to port 0 lets the system pick a free port. The socket is closed on return, which
// releases the port for the trap receiver to bind.
quint16 FreeUdpPort()
{
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    return socket.localPort();
}

// Records what the recorder delivers; can hold the recorder up.
class RecordingSink : public CEventSink
{
public:
    // Waits for `hold` before taking the mutex, so a test can still call Batches() while the
    // recorder is held up. One permit is used per batch.
    void Deliver(RecordedBatch &&batch) override
    {
        if (hold)
            hold->acquire();
        QMutexLocker locker(&mutex);
        batches.append(std::move(batch));
    }
    // Hands out a copy, so the caller can walk it while further batches arrive. The methods below
    // go through this one and do not lock themselves, because a QMutex must not be locked twice by
    // one thread.
    QList<RecordedBatch> Batches()
    {
        QMutexLocker locker(&mutex);
        return batches;
    }
    // Joins kind and text, for example "3005 Device: ... SNMP Ping Ok!", so that a single
    // comparison covers both.
    QStringList PollLines()
    {
        QStringList lines;
        for (const RecordedBatch &batch : Batches())
            for (const auto &line : batch.pollLines)
                lines << QStringLiteral("%1 %2").arg(line.kind).arg(line.text);
        return lines;
    }
    QStringList Lines()
    {
        QStringList lines;
        for (const RecordedBatch &batch : Batches())
            for (const auto &line : batch.lines)
                lines << line.text;
        return lines;
    }
    QList<RecordedBatch::StateChange> StateChanges()
    {
        QList<RecordedBatch::StateChange> changes;
        for (const RecordedBatch &batch : Batches())
            changes << batch.stateChanges;
        return changes;
    }
    // Forgets what was delivered but not what is in the database. After it a test sees only the
    // lines of the next pass, while the event rows go on adding up.
    void Clear()
    {
        QMutexLocker locker(&mutex);
        batches.clear();
    }

    // Null means no waiting. It is read without the mutex, so it is set before the recorder starts
    // and reset only when the recorder has nothing left to deliver. The semaphore must outlive
    // every delivery that uses it.
    std::counting_semaphore<1 << 20> *hold = nullptr;
    QMutex mutex;
    QList<RecordedBatch> batches;
};

// Chimer's presenter, recording the sounds played: the notice file gives
// each level its own sound file, so the sound names the level.
class SoundRecorder : public NoticePresenter
{
public:
    void PlaySound(const QString &soundFile) override
    {
        QMutexLocker locker(&mutex);
        sounds << soundFile;
    }
    // Takes the box as shown and never calls the function it is given. Boxes are not recorded,
    // since the tests judge notices by their sounds.
    bool ShowBox(int, const NoticeBox &, std::function<void()>) override { return true; }
    void FoldIntoBox(int, int) override {}
    QStringList Sounds()
    {
        QMutexLocker locker(&mutex);
        return sounds;
    }
    QMutex mutex;
    QStringList sounds;
};

// The index is the event level as stored in EventTable: 0 critical, 1 error, 2 warning, 3 notice.
// The section names in SetUp have the same order and must keep it.
const char *const kLevelSounds[] = {"critical.wav", "error.wav", "warning.wav", "notice.wav"};

// One row of EventInformationTable, as Events() reads it.
struct EventRow
{
    int id = 0;
    QString name;
    QString source;
    QString description;
    QString content;
};

// Fixture for the whole way from the network to the database. SetUp prepares the session, the
// database and the notice file, and each test then starts the parts it needs. StartRecorder has to
// come before StartPoller and StartTraps, because both hand the recorder on by reference. The
// simulator must run before Poll, which asks it for its port.
class RoadTest : public ::testing::Test
{
protected:
    // The notice file is written here because the recorder is given its path when it is created.
    // Every level gets a section such as "[Error]" with PlaySound=1 and SoundFile=error.wav.
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        ASSERT_TRUE(InitSnmpSession(home.Path(), QString()));
        db.Open(CADODatabase::EmbeddedConnectionText());
        EnsureEmbeddedSchema(db);
        QByteArray ini;
        const char *const sections[] = {"Critical", "Error", "Warning", "Notice"};
        for (int level = 0; level < 4; ++level)
            ini += QByteArray("[") + sections[level] + "]\nPlaySound=1\nSoundFile=" + kLevelSounds[level] + "\n";
        QFile file(AppPaths::DataFile(QLatin1String(kNoticeFileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini);
        file.close();
        // The former presenter is kept and put back in TearDown, so that later tests in the same
        // process do not play into this fixture's recorder.
        previousPresenter = SetNoticePresenter(sounds);
    }
    // The order matters: poller and traps hold a reference to the recorder and must be gone before
    // it, or a late reply would reach a destroyed object. The recorder in turn uses the database
    // and the sink, which live on as members until the fixture itself is destroyed. The SNMP
    // session is closed last, after everything that uses it.
    void TearDown() override
    {
        poller.reset();
        traps.reset();
        receiver.reset();
        recorder.reset();
        SetNoticePresenter(previousPresenter);
        ExitSnmpSession();
    }

    // The default limit lies above the 20000 rows of the largest test here, so the notice about
    // the event count appears only where a test sets a limit of its own.
    void StartRecorder(int eventCountNotice = 100000)
    {
        recorder = std::make_unique<CEventRecorder>(
            &db, &sink, CEventRecorder::Config{eventCountNotice, AppPaths::DataFile(QLatin1String(kNoticeFileName))});
    }

    // Devices of the simulator as DeviceTable rows (MAC as twelve hex digits).
    void AddDevicesToInventory(const QList<apsim::SimulatedDevice> &devices, int isActive = 0)
    {
        db.BeginTransaction();
        for (const apsim::SimulatedDevice &device : devices) {
            db.Execute(QStringLiteral("INSERT INTO DeviceTable (ModelName, DeviceName, MacAddress, IPAddress, "
                                      "IsActive, IsNoSubNet) VALUES (?,?,?,?,?,0)"),
                       {device.Model(), device.Value(QStringLiteral("name")), HexMac(device.Mac()),
                        device.Ip(), isActive});
        }
        db.CommitTransaction();
    }
    // Turns "02:4e:56:00:00:01" into "024E56000001", the form the inventory holds.
    static QString HexMac(const QString &mac) { return QString(mac).remove(QLatin1Char(':')).toUpper(); }

    // Each model given gets a plug-in entry without a command function and with the last flag
    // false, which leaves its devices to the poller itself. A model that is not listed has no
    // plug-in and is not polled.
    void StartPoller(const QStringList &models)
    {
        poller = std::make_unique<CDevicePoller>(&db, *recorder, nullptr);
        for (const QString &model : models)
            plugins.insert(model, PollPlugin{kCheckActiveTime, nullptr, false});
    }
    // One pass, waited for until every reply is stored.
    void Poll(int expectedReplies)
    {
        // Replies() counts over the poller's whole life, so the pass is measured from the value
        // before it. A device that times out counts as a reply too, so `expectedReplies` is the
        // number of devices asked, not of those that are up.
        const quint64 before = poller->Replies();
        PollSettings settings{QStringLiteral("public"), QStringLiteral("private"), quint16(sim->SnmpPort())};
        poller->PollDevices(settings, plugins);
        ASSERT_TRUE(poller->WaitPassesSent(10000));
        ASSERT_TRUE(awtest::PumpUntil([&] { return poller->Replies() >= before + quint64(expectedReplies); }, 15000))
            << poller->Replies() - before << " of " << expectedReplies;
        // A reply that was counted may still be on its way through the recorder. Only after this
        // wait are the rows and the sink's batches complete.
        ASSERT_TRUE(recorder->WaitIdle(10000));
    }

    int IsActive(const QString &ip)
    {
        CADORecordset rs(&db);
        rs.Open(QStringLiteral("SELECT IsActive FROM DeviceTable WHERE IPAddress=?"), {ip});
        // Stays -1 when no row has the address, so a wrong address cannot pass for an inactive
        // device.
        int active = -1;
        if (!rs.IsEOF())
            rs.GetFieldValue(0, active);
        return active;
    }
    QList<EventRow> Events()
    {
        QList<EventRow> rows;
        CADORecordset rs(&db);
        // Sorted by ID, that is in the order of storing, so the tests can take last() or a fixed
        // index as the newest event.
        rs.Open(QStringLiteral("SELECT ID, eventName, Source, Description, Content FROM EventInformationTable ORDER BY ID"));
        for (; !rs.IsEOF(); rs.MoveNext()) {
            EventRow row;
            rs.GetFieldValue(0, row.id);
            rs.GetFieldValue(1, row.name);
            rs.GetFieldValue(2, row.source);
            rs.GetFieldValue(3, row.description);
            rs.GetFieldValue(4, row.content);
            rows << row;
        }
        return rows;
    }
    // The text that the event's definition holds, for comparison with the one copied into the
    // stored row. Empty if the event is not defined.
    QString Description(const QString &eventName)
    {
        CADORecordset rs(&db);
        rs.Open(QStringLiteral("SELECT Description FROM EventTable WHERE eventName=?"), {eventName});
        QString text;
        if (!rs.IsEOF())
            rs.GetFieldValue(0, text);
        return text;
    }

    void StartSimulator(int count, const QStringList &models = {QStringLiteral("TRV-4610")})
    {
        sim = std::make_unique<apsim::SimulatorProcess>(apsim::SimulatorOptions(count, models));
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
    }

    // Trap reception on a free port of the namespace.
    void StartTraps()
    {
        // Traps are dropped until SetStarted(true), so it is called before Listen. The port is
        // remembered because Manager() gives it to the senders.
        traps = std::make_unique<CTrapEvents>(*recorder);
        traps->SetStarted(true);
        receiver = std::make_unique<CSnmpRequest>();
        trapPort = FreeUdpPort();
        traps->Listen(*receiver, trapPort);
    }
    // `count` is the total since the recorder was created, not the number of new events. The short
    // WaitIdle inside the condition lets the loop return to the event queue between tries.
    void WaitForEvents(int count)
    {
        ASSERT_TRUE(awtest::PumpUntil([&] {
            recorder->WaitIdle(50);
            return recorder->StoredEvents() >= quint64(count);
        }, 15000)) << recorder->StoredEvents() << " of " << count;
    }
    // Blocks until snmptrap has ended and returns its exit code, with negative values if it could
    // not start or crashed. 0 only means that the trap was sent: traps are not acknowledged, so
    // arrival has to be waited for separately.
    int RunSnmptrap(const QStringList &arguments)
    {
        return QProcess::execute(QStringLiteral("snmptrap"), arguments);
    }
    // The target for the senders. It is valid only after StartTraps has chosen the port.
    QString Manager() const { return QStringLiteral("127.0.0.1:%1").arg(trapPort); }

    awtest::TempHome home;
    CADODatabase db;
    RecordingSink sink;
    std::shared_ptr<SoundRecorder> sounds = std::make_shared<SoundRecorder>();
    std::shared_ptr<NoticePresenter> previousPresenter;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    std::unique_ptr<CEventRecorder> recorder;
    std::unique_ptr<CDevicePoller> poller;
    std::unique_ptr<CTrapEvents> traps;
    std::unique_ptr<CSnmpRequest> receiver;
    PollPluginTable plugins;
    quint16 trapPort = 0;
};

} // namespace

// ---------------------------------------------------------------------------
// Device polling

TEST_F(RoadTest, ADeviceTakenDownGoesInactiveAndComesBack)
{
    StartSimulator(3);
    const auto devices = sim->Devices();
    AddDevicesToInventory(devices);
    StartRecorder();
    StartPoller({QStringLiteral("TRV-4610")});

    // First pass: all three answer; each was inactive, so each is reported.
    Poll(3);
    for (const auto &device : devices)
        EXPECT_EQ(IsActive(device.Ip()), 1) << device.Ip().toStdString();
    EXPECT_EQ(sink.PollLines().size(), 3);
    EXPECT_TRUE(sink.PollLines().contains(QStringLiteral("3005 Device: %1 SNMP Ping Ok!").arg(devices[1].Ip())));
    QList<EventRow> events = Events();
    ASSERT_EQ(events.size(), 3);
    for (const EventRow &row : events) {
        EXPECT_EQ(row.name, QStringLiteral("PollingOk"));
        EXPECT_EQ(row.description, Description(QStringLiteral("PollingOk")));
    }

    // A device that stays active is not reported again.
    sink.Clear();
    // Only a change of state is worth a line and an event. The devices answer again, so the row
    // count stays at 3.
    Poll(3);
    EXPECT_TRUE(sink.PollLines().isEmpty());
    EXPECT_EQ(Events().size(), 3);

    // Down: inactive, "PollingFailed" with its source, an error line.
    ASSERT_TRUE(sim->Down(devices[1].Ip()));
    // Three replies are still expected, because the time-out of the device that is down counts as
    // one.
    Poll(3);
    EXPECT_EQ(IsActive(devices[1].Ip()), 0);
    EXPECT_EQ(IsActive(devices[0].Ip()), 1);
    // The kind 3006 marks an error line and 3005 an information line. The sink was cleared before
    // the second pass, so this is the only line since then.
    EXPECT_EQ(sink.PollLines(), QStringList{QStringLiteral("3006 Device: %1 SNMP Ping TimeOut!").arg(devices[1].Ip())});
    events = Events();
    // The event table is not cleared between the passes, so its size goes 3, 4, 5 and the new row
    // is at index 3 and later at index 4.
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[3].name, QStringLiteral("PollingFailed"));
    EXPECT_EQ(events[3].source, devices[1].Ip());
    ASSERT_EQ(sink.StateChanges().size(), 1);
    EXPECT_EQ(sink.StateChanges()[0].active, 0);

    // Up again: active, "PollingOk".
    sink.Clear();
    ASSERT_TRUE(sim->Up(devices[1].Ip()));
    Poll(3);
    EXPECT_EQ(IsActive(devices[1].Ip()), 1);
    EXPECT_EQ(sink.PollLines(), QStringList{QStringLiteral("3005 Device: %1 SNMP Ping Ok!").arg(devices[1].Ip())});
    events = Events();
    ASSERT_EQ(events.size(), 5);
    EXPECT_EQ(events[4].name, QStringLiteral("PollingOk"));
    // The newest system event is announced with its ID.
    int lastSystem = 0;
    // A batch without a system event carries the ID 0, which must not overwrite the last one seen.
    // The result is the newest ID among the batches since the last Clear().
    for (const RecordedBatch &batch : sink.Batches())
        lastSystem = batch.lastSystemEventId ? batch.lastSystemEventId : lastSystem;
    EXPECT_EQ(lastSystem, events[4].id);
}

// Another device answers at the address: it is the wrong device, reported
// as a time-out, but as an information line because the read succeeded.
TEST_F(RoadTest, ADeviceWhoseMacChangedIsReportedInactiveWithAnInformationLine)
{
    StartSimulator(2);
    const auto devices = sim->Devices();
    // Both devices start active, so the unchanged one gives no line and no event. What remains to
    // be seen belongs to the changed device alone.
    AddDevicesToInventory(devices, 1);
    StartRecorder();
    StartPoller({QStringLiteral("TRV-4610")});
    // The type letter x stands for a hex string as in the net-snmp tools, so the twelve digits
    // become the six bytes of a MAC.
    ASSERT_TRUE(sim->SetValue(devices[0].Ip(), QLatin1String(kIfPhysAddress1), QLatin1Char('x'),
                              QStringLiteral("001122334455")));
    Poll(2);
    EXPECT_EQ(IsActive(devices[0].Ip()), 0);
    EXPECT_EQ(IsActive(devices[1].Ip()), 1);
    // The wording is that of a time-out but the kind is 3005, where a device that really does not
    // answer gives 3006.
    EXPECT_EQ(sink.PollLines(), QStringList{QStringLiteral("3005 Device: %1 SNMP Ping TimeOut!").arg(devices[0].Ip())});
    const QList<EventRow> events = Events();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].name, QStringLiteral("PollingFailed"));
}

// What is not polled: a device outside the local subnets, a model without a
// plug-in, and a model whose plug-in polls its devices itself.
TEST_F(RoadTest, OnlyDevicesOfTheOwnPollerAreAskedByIt)
{
    StartSimulator(4);
    const auto devices = sim->Devices();
    AddDevicesToInventory(devices);
    // Each device gets a different fate: 0 lies outside the subnets, 1 has a model without a
    // plug-in, 2 has a plug-in that polls by itself, and 3 is left unchanged as the only one the
    // poller should ask.
    db.Execute(QStringLiteral("UPDATE DeviceTable SET IsNoSubNet=1 WHERE IPAddress=?"), {devices[0].Ip()});
    db.Execute(QStringLiteral("UPDATE DeviceTable SET ModelName='TRX-9999' WHERE IPAddress=?"), {devices[1].Ip()});
    db.Execute(QStringLiteral("UPDATE DeviceTable SET ModelName='TRV-POLLS' WHERE IPAddress=?"), {devices[2].Ip()});
    StartRecorder();
    StartPoller({QStringLiteral("TRV-4610")});
    // Static, so that the command function below can count without capturing anything. It is set
    // to 0 again because a static keeps its value if the test is repeated in one process.
    static std::atomic<int> pluginCalls{0};
    pluginCalls = 0;
    plugins.insert(QStringLiteral("TRV-POLLS"),
                   PollPlugin{kCheckActiveTime,
                              [](int, const char *, const void *, void *, PlugCmdCallback) {
                                  ++pluginCalls;
                                  return 0;
                              },
                              true});
    // One reply is expected, from device 3. The request handed to the plug-in is counted in
    // PluginRequests() and not in RequestsSent().
    Poll(1);
    EXPECT_EQ(poller->RequestsSent(), 1u);
    EXPECT_EQ(poller->PluginRequests(), 1u);
    EXPECT_EQ(IsActive(devices[3].Ip()), 1);
    // Device 2 stays inactive as well: its plug-in was asked but never calls back with a result.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(IsActive(devices[i].Ip()), 0) << i;
}

// PollingOk set to ignore: the device still becomes active and its line is
// written, but no notice is given and no event stored. PollingFailed gives
// the notice of the level its event setting holds: Error here, in place of
// the Critical a new database gives it, so the sound shows the level read.
TEST_F(RoadTest, IgnoredEventsStillUpdateTheDeviceAndNoticesFollowTheLevel)
{
    StartSimulator(1);
    const auto devices = sim->Devices();
    AddDevicesToInventory(devices);
    // Both settings are changed before the recorder is created.
    db.Execute(QStringLiteral("UPDATE EventTable SET Status=1 WHERE eventName='PollingOk'"));
    db.Execute(QStringLiteral("UPDATE EventTable SET EventLevel=1 WHERE eventName='PollingFailed'"));
    StartRecorder();
    StartPoller({QStringLiteral("TRV-4610")});
    Poll(1);
    EXPECT_EQ(IsActive(devices[0].Ip()), 1);
    EXPECT_EQ(sink.PollLines().size(), 1);
    EXPECT_TRUE(Events().isEmpty());
    EXPECT_TRUE(sounds->Sounds().isEmpty());

    ASSERT_TRUE(sim->Down(devices[0].Ip()));
    Poll(1);
    // One row only, since the ignored PollingOk of the first pass left none.
    ASSERT_EQ(Events().size(), 1);
    // Sounds are played on the user-interface thread.
    EXPECT_TRUE(awtest::PumpUntil([&] { return !sounds->Sounds().isEmpty(); }, 5000));
    EXPECT_EQ(sounds->Sounds(), QStringList{QLatin1String(kLevelSounds[1])});
}

TEST(PollDecisionTest, StatusAndMacDecideTheState)
{
    // With status 0 the MAC decides, compared without regard to case. With -405 the device is
    // inactive even if the MAC text matches. With -412 a MAC that was read leaves the state open,
    // while an empty one makes the device inactive.
    const struct
    {
        int status;
        const char *read;
        const char *expected;
        int state;   // 1 active, 0 inactive, -1 no decision
    } cases[] = {
        {0, "024E56000001", "024E56000001", 1},
        {0, "024e56000001", "024E56000001", 1},
        {0, "001122334455", "024E56000001", 0},
        {-405, "", "024E56000001", 0},
        {-405, "024E56000001", "024E56000001", 0},
        {-412, "024E56000001", "024E56000001", -1},
        {-412, "", "024E56000001", 0},
    };
    for (const auto &c : cases) {
        // DecideState returns an empty optional where nothing is to be changed. It is mapped to -1
        // here so that the table can hold all three outcomes as numbers.
        const auto state = CDevicePoller::DecideState(c.status, QLatin1String(c.read), QLatin1String(c.expected));
        EXPECT_EQ(state ? int(*state) : -1, c.state) << c.status << " " << c.read;
    }
}

// ---------------------------------------------------------------------------
// Trap events

TEST_F(RoadTest, TrapsBecomeEventRowsWithTheirNamesSourcesAndDetails)
{
    StartSimulator(1);
    const QString ap = sim->Devices()[0].Ip();
    // An enterprise event defined by its OID (the trap OID without its last
    // component).
    db.Execute(QStringLiteral("INSERT INTO EventTable (eventName, EventType, OID, Description, EventLevel, Status) "
                              "VALUES ('RadioFailure', 3, '1.3.6.1.4.1.38517.10.37.25.0', 'Radio failed', 2, 0)"));
    // The definition above is keyed without the trap's number: the simulator's specific trap 7
    // arrives as 1.3.6.1.4.1.38517.10.37.25.0.7, and cutting off the last component gives the key
    // ending in 25.0.
    StartRecorder();
    StartTraps();

    // Each row sends one trap and names the event expected for it. A v1 trap is stored under its
    // v2 OID: generic trap 0 becomes 1.3.6.1.6.3.1.1.5.1, and a specific one becomes enterprise,
    // 0, number. A v2c trap carries its up-time and trap OID as bindings, so with none of its own
    // it shows count:2, where the v1 trap shows count:0. Only the start of the detail text is
    // compared.
    const struct
    {
        const char *what;
        std::function<bool()> send;
        const char *name;
        QString source;
        const char *detailStart;
    } cases[] = {
        {"snmptrap v1 coldStart",
         [&] { return RunSnmptrap({"-v1", "-c", "public", Manager(), "1.3.6.1.4.1.38517", "127.0.0.1", "0", "0", ""}) == 0; },
         "ColdStart", QStringLiteral("127.0.0.1"), "Oid:1.3.6.1.6.3.1.1.5.1|Enterprise:1.3.6.1.4.1.38517|Version: SNMPv1|count:0|"},
        {"snmptrap v2c coldStart",
         [&] { return RunSnmptrap({"-v2c", "-c", "public", Manager(), "", "1.3.6.1.6.3.1.1.5.1"}) == 0; },
         "ColdStart(snmpv2)", QStringLiteral("127.0.0.1"), "Oid:1.3.6.1.6.3.1.1.5.1|Enterprise:|Version: SNMPv2c|count:2|"},
        {"simulator v2c egpNeighborLoss (no v2 row: its standard name)",
         [&] { return sim->SendTrap(ap, "v2c", Manager(), "egpNeighborLoss"); },
         "EgpNeighborLoss", ap, "Oid:1.3.6.1.6.3.1.1.5.6|"},
        {"simulator v1 linkDown",
         [&] { return sim->SendTrap(ap, "v1", Manager(), "linkDown", {"1.3.6.1.2.1.2.2.1.1.1", "i", "1"}); },
         "LinkDown", ap, "Oid:1.3.6.1.6.3.1.1.5.3|Enterprise:1.3.6.1.4.1.38517.10.37.25|Version: SNMPv1|count:1|    Oid:1.3.6.1.2.1.2.2.1.1.1 ( Int ):1@"},
        {"simulator v1 enterprise specific",
         [&] { return sim->SendTrap(ap, "v1", Manager(), "specific:7"); },
         "RadioFailure", ap, "Oid:1.3.6.1.4.1.38517.10.37.25.0.7|"},
        {"simulator v2c enterprise specific",
         [&] { return sim->SendTrap(ap, "v2c", Manager(), "specific:7"); },
         "RadioFailure", ap, "Oid:1.3.6.1.4.1.38517.10.37.25.0.7|Enterprise:1.3.6.1.4.1.38517.10.37.25|Version: SNMPv2c|count:3|"},
        {"snmptrap v2c unknown enterprise",
         [&] { return RunSnmptrap({"-v2c", "-c", "public", Manager(), "", "1.3.6.1.4.1.99999.1.2"}) == 0; },
         "Unknow Trap", QStringLiteral("127.0.0.1"), "Oid:1.3.6.1.4.1.99999.1.2|"},
    };
    int expected = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.send());
        // The traps are sent one at a time and each is waited for, so the last row surely belongs
        // to the current case.
        WaitForEvents(++expected);
        const QList<EventRow> events = Events();
        ASSERT_EQ(events.size(), expected);
        const EventRow &row = events.last();
        EXPECT_EQ(row.name, QLatin1String(c.name));
        EXPECT_EQ(row.source, c.source);
        EXPECT_TRUE(row.content.startsWith(QLatin1String(c.detailStart))) << row.content.toStdString();
        // An unknown trap has no row in EventTable, so there is no description to copy and the
        // column stays empty.
        EXPECT_EQ(row.description, QLatin1String(c.name) == QLatin1String(kUnknownTrapName)
                                       ? QString()
                                       : Description(QLatin1String(c.name)));
    }
    // The message bar's block of the last trap, and its level's notice.
    const QStringList lines = sink.Lines();
    // Matched by its start only, because the rest of the heading names the sender.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &l) {
        return l.startsWith(QLatin1String("Receive Trap Event: RadioFailure from : "));
    }));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Bind VarList begin")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  Ver: SNMPv2c")));
    // Waits for 6 sounds from 7 traps, one fewer than were sent. The outcome of the wait is not
    // checked here, as the two expectations below decide.
    awtest::PumpUntil([&] { return sounds->Sounds().size() >= int(std::size(cases)) - 1; }, 5000);
    EXPECT_TRUE(sounds->Sounds().contains(QLatin1String(kLevelSounds[2])));   // RadioFailure: Warning
    EXPECT_TRUE(sounds->Sounds().contains(QLatin1String(kLevelSounds[1])));   // LinkDown: Error
}

// Texts from the network go into the database as they came: an apostrophe
// and a 10 kB string are stored intact.
TEST_F(RoadTest, TrapTextsAreStoredIntact)
{
    StartRecorder();
    StartTraps();
    // The text would end an SQL string early if it were pasted into the statement. Found unchanged
    // in the row, it shows that it was treated as a value.
    const QString quoted = QStringLiteral("it's the AP's ' OR '1'='1");
    const QString large = QString(10240, QLatin1Char('x')) + QStringLiteral("'end");
    ASSERT_EQ(RunSnmptrap({"-v2c", "-c", "public", Manager(), "", "1.3.6.1.4.1.99999.1.2",
                           "1.3.6.1.2.1.1.5.0", "s", quoted, "1.3.6.1.2.1.1.6.0", "s", large}),
              0);
    WaitForEvents(1);
    const QList<EventRow> events = Events();
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].content.contains(QStringLiteral("    Oid:1.3.6.1.2.1.1.5.0 ( Hex ):") + quoted + QLatin1Char('@')))
        << events[0].content.left(300).toStdString();
    // The marker @ closes a binding's value. Finding it directly after the 10244 characters shows
    // that nothing was cut off.
    EXPECT_TRUE(events[0].content.contains(large + QLatin1Char('@')));
    // Two bindings that every v2c trap carries plus the two given here.
    EXPECT_TRUE(events[0].content.contains(QStringLiteral("|count:4|")));
}

// "Reach to max" on the trap path follows the limit as the action log does:
// reached once the table holds that many rows, 0 reached by every event; a
// new limit counts from the next trap on.
TEST_F(RoadTest, TheEventCountNoticeFollowsTheLimitAndItsChanges)
{
    const QString reached = UserText(UserTextId::TrapEventCountReached);
    // Sends one trap and waits until `trap` events are stored in total, so the argument is the
    // running number of the trap and must go up by one with each call.
    const auto noticesOfTrap = [&](int trap) {
        ASSERT_EQ(RunSnmptrap({"-v2c", "-c", "public", Manager(), "", "1.3.6.1.6.3.1.1.5.3"}), 0);
        WaitForEvents(trap);
    };
    // Each trap is stored before the next one is sent, so the last batch is the one of the trap
    // just sent.
    const auto lastNotices = [&] { return sink.Batches().last().textNotices; };
    StartRecorder(0);
    StartTraps();
    noticesOfTrap(1);
    EXPECT_EQ(lastNotices(), QStringList{reached}) << "0 is reached by every event";
    // Changed while the recorder is running. The row of the first trap still counts, which makes
    // the next trap the second of three.
    recorder->SetEventCountNotice(3);
    noticesOfTrap(2);
    EXPECT_TRUE(lastNotices().isEmpty()) << "2 rows of 3";
    noticesOfTrap(3);
    EXPECT_EQ(lastNotices(), QStringList{reached}) << "3 rows of 3";
}

TEST_F(RoadTest, TrapStopDropsTrapsAndTrapStartTakesThemAgain)
{
    StartRecorder();
    StartTraps();
    traps->SetStarted(false);
    ASSERT_EQ(RunSnmptrap({"-v2c", "-c", "public", Manager(), "", "1.3.6.1.6.3.1.1.5.3"}), 0);
    // No event will be stored, so the wait is on the number received. Without it the checks for
    // emptiness could pass simply because the trap had not arrived yet.
    ASSERT_TRUE(awtest::PumpUntil([&] { return traps->Received() == 1; }, 10000));
    ASSERT_TRUE(recorder->WaitIdle(5000));
    EXPECT_EQ(traps->Dropped(), 1u);
    EXPECT_TRUE(Events().isEmpty());
    EXPECT_TRUE(sink.Lines().isEmpty());
    EXPECT_TRUE(sounds->Sounds().isEmpty());

    traps->SetStarted(true);
    ASSERT_EQ(RunSnmptrap({"-v2c", "-c", "public", Manager(), "", "1.3.6.1.6.3.1.1.5.3"}), 0);
    WaitForEvents(1);
    // The version 2 name shows that the trap after the restart was processed as usual. It is also
    // the first row, so the dropped trap was not stored later.
    EXPECT_EQ(Events()[0].name, QStringLiteral("LinkDown(snmpv2)"));
}

// A recorder that cannot keep up (its sink held) never holds up the SNMP
// polling thread: every trap is taken in at once, and stored later.
TEST_F(RoadTest, ASlowRecorderNeverBlocksTheTrapCallback)
{
    // Starts with no permits, so the recorder stops at its first delivery. It has to be in place
    // before the recorder is created, whose deliveries read the pointer.
    std::counting_semaphore<1 << 20> hold(0);
    sink.hold = &hold;
    StartRecorder();
    StartTraps();
    constexpr int kTraps = 40;
    for (int i = 0; i < kTraps; ++i)
        ASSERT_EQ(RunSnmptrap({"-v2c", "-c", "public", Manager(), "", "1.3.6.1.6.3.1.1.5.4"}), 0);
    // All 40 must be counted while the recorder still stands at its first batch. If the callback
    // waited for the recorder, the count would stop short and the wait would run out.
    EXPECT_TRUE(awtest::PumpUntil([&] { return traps->Received() == kTraps; }, 15000)) << traps->Received();
    // Far more permits than 40 traps can need in batches, so no later delivery waits again.
    hold.release(1 << 19);
    WaitForEvents(kTraps);
    // The semaphore is a local of this test, whereas the recorder lives until TearDown, so the
    // pointer is taken away before the semaphore goes out of scope.
    sink.hold = nullptr;
}

TEST(TrapNamingTest, StandardTrapsAndEnterpriseKeys)
{
    EventDefinitions events;
    // Fills the definitions by hand: rows in a list, plus two indexes with lower-case keys that
    // hold positions in it. The first row of a name or OID wins. EgpNeighborLoss shares its OID
    // with ColdStart, so only ColdStart is found under that OID and the other can be reached by
    // name alone.
    auto add = [&](const QString &name, const QString &oid) {
        events.rows.append({name, QString(), 3, false});
        if (!events.byName.contains(name.toLower()))
            events.byName.insert(name.toLower(), int(events.rows.size()) - 1);
        if (!oid.isNull() && !events.byOid.contains(oid.toLower()))
            events.byOid.insert(oid.toLower(), int(events.rows.size()) - 1);
    };
    add(QStringLiteral("ColdStart"), QStringLiteral("1.3.6.1.6.3.1.1.5"));
    add(QStringLiteral("ColdStart(snmpv2)"), QStringLiteral("1.3.6.1.6.3.1.1.5.1"));
    add(QStringLiteral("EgpNeighborLoss"), QStringLiteral("1.3.6.1.6.3.1.1.5"));
    add(QStringLiteral("Radio"), QStringLiteral("1.3.6.1.4.1.9.0"));
    // Standard traps are found by name: version 1 prefers the "(snmpv2)" row and falls back to the
    // plain one, as for 5.6. For 5.2 nothing is found, although cutting off the last component
    // would give ColdStart's OID. Enterprise traps are found by that cut OID: 9.0.4 leads to 9.0
    // and so to Radio, 9.1.4 to 9.1, which has no row. Version 3 finds nothing.
    const struct
    {
        const char *oid;
        int version;
        const char *name;   // null: none
    } cases[] = {
        {"1.3.6.1.6.3.1.1.5.1", 0, "ColdStart"},
        {"1.3.6.1.6.3.1.1.5.1", 1, "ColdStart(snmpv2)"},
        {"1.3.6.1.6.3.1.1.5.6", 1, "EgpNeighborLoss"},
        {"1.3.6.1.6.3.1.1.5.2", 0, nullptr},
        {"1.3.6.1.4.1.9.0.4", 0, "Radio"},
        {"1.3.6.1.4.1.9.0.4", 1, "Radio"},
        {"1.3.6.1.4.1.9.0.4", 3, nullptr},
        {"1.3.6.1.4.1.9.1.4", 1, nullptr},
    };
    for (const auto &c : cases) {
        const EventDefinition *row = FindTrapEvent(events, QLatin1String(c.oid), c.version);
        // A null name in the table turns into an empty string, equal to the one used when no row
        // is found.
        EXPECT_EQ(row ? row->name : QString(), QLatin1String(c.name)) << c.oid << " v" << c.version;
    }
}

TEST(TrapNamingTest, PlaceholdersInArgumentsStayText)
{
    // The first argument itself looks like placeholders. If inserted text were scanned again, its
    // %s would swallow the address that belongs to the next place.
    EXPECT_EQ(FormatUserText(62404, {QStringLiteral("%s%d"), QStringLiteral("1.2.3.4/162"), QStringLiteral("1.3")}),
              QStringLiteral("Receive Trap Event: %s%d from : 1.2.3.4/162 Oid :1.3"));
}

// ---------------------------------------------------------------------------
// The frame's notices: gathered per turn of the event loop, never one per
// event; device state changes all delivered, the newest event ID announced.

TEST(FrameNotifierTest, NoticesAreCoalescedPerEventLoopTurn)
{
    apptest::EnsureGuiApp();
    MessageWindow frame;
    QList<QPair<quintptr, MainFrameNotice>> notices;
    int copyLines = 0;
    // The notice is copied out of the pointer while the message is being handled, so the list does
    // not depend on how long the sender keeps it.
    frame.SetHandler([&](const WindowMessage &m) -> qintptr {
        if (m.message == WM_MAINFRAME_NOTICE)
            notices.append({m.wParam, *reinterpret_cast<const MainFrameNotice *>(m.lParam)});
        if (m.message == WM_COPYDATA)
            ++copyLines;
        return 0;
    });
    CFrameNotifier notifier(frame.Handle(), nullptr);
    constexpr int kBatches = 500;
    // The batches come from another thread, as they would from a recorder. Batches 100, 200, 300,
    // 400 and 500 also carry a state change, a poll line and a text notice, which gives five of
    // each.
    QThread *thread = QThread::create([&] {
        for (int i = 1; i <= kBatches; ++i) {
            RecordedBatch batch;
            batch.lastTrapEventId = i;
            if (i % 100 == 0) {
                batch.stateChanges.append({0, i});
                batch.pollLines.append({kCopyDataErrorLine, QStringLiteral("Device: x SNMP Ping TimeOut!")});
                batch.textNotices << QStringLiteral("Event recodes account to max");
            }
            notifier.Deliver(std::move(batch));
        }
    });
    thread->start();
    // Blocks this thread without running its event loop, so the 500 batches pile up and the
    // frame's handler runs only in the pumping below.
    ASSERT_TRUE(thread->wait(10000));
    delete thread;
    // The end is reached when the newest ID, 500, was announced and the five poll lines have
    // arrived. Waiting for a number of notices would not do, since it depends on how the batches
    // were gathered.
    ASSERT_TRUE(awtest::PumpUntil([&] {
        const bool last = std::any_of(notices.begin(), notices.end(), [](const auto &n) {
            return n.first == kNoticeNewEvent && n.second.second == kBatches;
        });
        return last && copyLines == 5;
    }, 5000)) << notices.size();
    int newEvents = 0, states = 0, lines = 0;
    for (const auto &n : notices) {
        newEvents += n.first == kNoticeNewEvent;
        states += n.first == kNoticeDeviceState;
        lines += n.first == kNoticeTextLine;
        if (n.first == kNoticeNewEvent) {
            EXPECT_EQ(n.second.first, kTrapEventKind);
        }
    }
    // State changes must not be merged, because each names a device of its own. For new events the
    // newest ID is enough.
    EXPECT_EQ(states, 5);
    // At most one announcement per flush. The fixed bound after it, fewer than 50 for 500 batches,
    // also fails if the notifier flushed for nearly every batch, which the first comparison would
    // let pass.
    EXPECT_LE(newEvents, notifier.Flushes());
    EXPECT_LT(newEvents, kBatches / 10);
    EXPECT_LE(lines, notifier.Flushes());
}

// ---------------------------------------------------------------------------
// The recorder under a flood: nothing lost, order kept, the bar's lines
// bounded per batch, the newest ID announced.

TEST_F(RoadTest, AFloodOfTrapsIsStoredWholeAndInOrder)
{
    StartRecorder();
    constexpr int kTraps = 20000;
    // The outcomes go straight to Submit, so no datagram can be lost on the way and the numbers
    // depend on the recorder alone. Each trap carries its number i as the value of its binding.
    for (int i = 0; i < kTraps; ++i) {
        TrapOutcome trap;
        trap.senderAddress = QStringLiteral("127.1.0.9/161");
        trap.trapOid = QStringLiteral("1.3.6.1.6.3.1.1.5.3");
        trap.version = 1;
        trap.bindings = {{QStringLiteral("1.3.6.1.2.1.2.2.1.1.1"), QStringLiteral("Int"), QString::number(i)}};
        recorder->Submit(std::move(trap));
    }
    ASSERT_TRUE(recorder->WaitIdle(120000));
    const QList<EventRow> events = Events();
    ASSERT_EQ(events.size(), kTraps);
    for (int i = 0; i < kTraps; ++i) {
        // Row i must end with the value i, which proves both that nothing is lost and that the
        // order is kept. A fatal check is used so that one gap does not produce thousands of
        // failures.
        ASSERT_TRUE(events[i].content.endsWith(QStringLiteral("( Int ):%1@").arg(i))) << i;
        ASSERT_EQ(events[i].name, QStringLiteral("LinkDown(snmpv2)"));
    }
    int lastId = 0;
    long long lines = 0;
    for (const RecordedBatch &batch : sink.Batches()) {
        EXPECT_LE(batch.lines.size(), CEventRecorder::kMaxLinesPerBatch);
        // Lines beyond the limit of a batch are left out but counted, so shown and dropped
        // together must give 6 * 20000 = 120000.
        lines += batch.lines.size() + batch.droppedLines;
        lastId = batch.lastTrapEventId ? batch.lastTrapEventId : lastId;
    }
    EXPECT_EQ(lastId, events.last().id);
    EXPECT_EQ(lines, 6LL * kTraps);   // heading, enterprise, version, begin, the binding, end
}

// A batch that cannot be stored is reported and announces nothing.
TEST_F(RoadTest, ABatchThatCannotBeStoredIsReportedNotAnnounced)
{
    StartRecorder();
    // Renamed after the recorder has started, so its next insert finds no table and fails while
    // the rest of the database still works.
    db.Execute(QStringLiteral("ALTER TABLE EventInformationTable RENAME TO EventInformationTableAway"));
    TrapOutcome trap;
    trap.senderAddress = QStringLiteral("127.1.0.9/161");
    trap.trapOid = QStringLiteral("1.3.6.1.6.3.1.1.5.4");
    trap.version = 1;
    recorder->Submit(trap);
    ASSERT_TRUE(recorder->WaitIdle(10000));
    const QList<RecordedBatch> batches = sink.Batches();
    // The failed batch is still delivered, once, so that its error text reaches the sink. The ID
    // stays 0 and the lines stay empty, since there is no stored row to which they could refer.
    ASSERT_EQ(batches.size(), 1);
    EXPECT_FALSE(batches[0].databaseError.isEmpty());
    EXPECT_EQ(batches[0].lastTrapEventId, 0);
    EXPECT_TRUE(batches[0].lines.isEmpty());
}

// The same for polls: replies are all taken in while the recorder's results
// cannot be delivered.
TEST_F(RoadTest, ASlowRecorderNeverBlocksThePollCallback)
{
    StartSimulator(5);
    AddDevicesToInventory(sim->Devices());
    std::counting_semaphore<1 << 20> hold(0);
    sink.hold = &hold;
    StartRecorder();
    StartPoller({QStringLiteral("TRV-4610")});
    // Calls the poller directly and not through Poll(), which waits for the recorder to become
    // idle, something that cannot happen while the sink is held.
    poller->PollDevices(PollSettings{QStringLiteral("public"), QStringLiteral("private"), quint16(sim->SnmpPort())},
                        plugins);
    EXPECT_TRUE(awtest::PumpUntil([&] { return poller->Replies() == 5; }, 10000)) << poller->Replies();
    // The sink keeps a batch only after it has got a permit, so an empty list shows that the five
    // replies were counted before anything was delivered.
    EXPECT_TRUE(sink.Batches().isEmpty());
    hold.release(1 << 19);
    ASSERT_TRUE(recorder->WaitIdle(10000));
    // All five devices started inactive and answered, so each of them gives one change once the
    // recorder can go on.
    EXPECT_EQ(sink.StateChanges().size(), 5);
    sink.hold = nullptr;
}
