// The event recorder while the database server is away: the waiting events'
// bound, traps from net-snmp's snmptrap received while the run's spare
// MariaDB server is stopped, stored once it is back, and a batch whose COMMIT
// answer is lost by a relay that breaks the connection.
#include "app/core/action_log.h"
#include "app/core/event_recorder.h"
#include "app/core/frame_notifier.h"
#include "app/core/trap_events.h"
#include "app_test_support.h"
#include "commit_lost_support.h"
#include "common/snmp/snmp_request.h"
#include "common/snmp/snmp_session.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "platform/message_window.h"

#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace {

TrapOutcome NumberedTrap(int number)
{
    TrapOutcome trap;
    trap.senderAddress = QStringLiteral("127.1.0.9/161");
    trap.trapOid = QStringLiteral("1.3.6.1.6.3.1.1.5.3");
    trap.version = 1;
    trap.bindings = {{QStringLiteral("1.3.6.1.2.1.2.2.1.1.1"), QStringLiteral("Int"), QString::number(number)}};
    return trap;
}

int NumberOf(const RecorderItem &item)
{
    return std::get<TrapOutcome>(item).bindings.value(0).value.toInt();
}

std::vector<RecorderItem> Take(CWaitingEvents &waiting, qsizetype count)
{
    std::vector<RecorderItem> items;
    waiting.Take(&items, count);
    return items;
}

QList<int> Numbers(const std::vector<RecorderItem> &items)
{
    QList<int> numbers;
    for (const RecorderItem &item : items)
        numbers << NumberOf(item);
    return numbers;
}

} // namespace

// ---------------------------------------------------------------------------
// The waiting events, with a small bound

TEST(RecorderWaitingEventsTest, UnboundedWhileStoringRuns)
{
    CWaitingEvents waiting(3);
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(waiting.Push(NumberedTrap(i)));
    EXPECT_EQ(waiting.Waiting(), 10);
    EXPECT_EQ(waiting.TakeDropped(), 0u);
    EXPECT_EQ(Numbers(Take(waiting, 4)), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(waiting.Waiting(), 10);   // the batch counts until it is done
    waiting.Done();
    EXPECT_EQ(waiting.Waiting(), 6);
}

// A batch put back goes before what came meanwhile; beyond the bound the
// newest are dropped, counted, and once storing resumes nothing more is.
TEST(RecorderWaitingEventsTest, WhileStoppedTheOldestWaitAndTheNewestAreDropped)
{
    const struct
    {
        const char *what;
        int before;        // queued before the batch was taken
        int batch;         // taken into the batch that fails
        int meanwhile;     // queued while the batch was tried
        int after;         // queued once storing stopped
        QList<int> kept;   // in order
        quint64 dropped;
    } cases[] = {
        {"room left", 2, 2, 0, 1, {1, 2, 3}, 0},
        {"full by later events", 2, 2, 0, 4, {1, 2, 3, 4}, 2},
        {"over the bound while storing ran", 6, 3, 0, 2, {1, 2, 3, 4}, 4},
        {"the batch alone fills it", 4, 4, 1, 1, {1, 2, 3, 4}, 2},
        {"arrivals during the try count with the batch", 1, 1, 3, 2, {1, 2, 3, 4}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CWaitingEvents waiting(4);
        int next = 1;
        for (int i = 0; i < c.before; ++i)
            ASSERT_TRUE(waiting.Push(NumberedTrap(next++)));
        std::vector<RecorderItem> batch = Take(waiting, c.batch);
        for (int i = 0; i < c.meanwhile; ++i)
            waiting.Push(NumberedTrap(next++));
        waiting.PutBack(batch);
        EXPECT_TRUE(waiting.Stopped());
        EXPECT_LE(waiting.Waiting(), 4);
        for (int i = 0; i < c.after; ++i)
            waiting.Push(NumberedTrap(next++));
        EXPECT_EQ(waiting.TakeDropped(), c.dropped);
        EXPECT_EQ(waiting.TakeDropped(), 0u);   // each drop told once
        EXPECT_EQ(Numbers(Take(waiting, 100)), c.kept);
        waiting.Done();

        waiting.Resume();
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(waiting.Push(NumberedTrap(next++)));
        EXPECT_EQ(waiting.Waiting(), 10);
        EXPECT_EQ(waiting.TakeDropped(), 0u);
    }
}

// ---------------------------------------------------------------------------
// Traps while the spare MariaDB server is stopped

namespace {

// The numbers the stored trap rows carry, in the order of their IDs, and the
// IDs.
QList<int> StoredTrapNumbers(CADODatabase &db, QList<int> *ids = nullptr)
{
    QList<int> numbers;
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT eventName, Content, ID FROM EventInformationTable ORDER BY ID"));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString name, content;
        rs.GetFieldValue(0, name);
        rs.GetFieldValue(1, content);
        EXPECT_EQ(name, QStringLiteral("LinkDown(snmpv2)"));
        const qsizetype at = content.lastIndexOf(QStringLiteral("):"));
        numbers << (at < 0 ? -1 : content.mid(at + 2).chopped(1).toInt());
        if (ids)
            *ids << rs.GetFieldValue(2).toInt();
    }
    return numbers;
}

quint16 FreeUdpPort()
{
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    return socket.localPort();
}

// Keeps a copy of everything and hands it to the program's notifier
// (message bar, "log.txt", the frame's notices) when there is one.
class ForwardingSink : public CEventSink
{
public:
    explicit ForwardingSink(CFrameNotifier *notifier = nullptr) : m_notifier(notifier) {}
    void Deliver(RecordedBatch &&batch) override
    {
        {
            QMutexLocker locker(&m_mutex);
            m_batches.append(batch);
        }
        if (m_notifier)
            m_notifier->Deliver(std::move(batch));
    }
    QList<RecordedBatch> Batches()
    {
        QMutexLocker locker(&m_mutex);
        return m_batches;
    }
    // The message-bar lines that hold `part`.
    int BarLines(const QString &part)
    {
        int count = 0;
        for (const RecordedBatch &batch : Batches())
            for (const auto &line : batch.lines)
                count += line.text.contains(part);
        return count;
    }

private:
    CFrameNotifier *m_notifier;
    QMutex m_mutex;
    QList<RecordedBatch> m_batches;
};

class RecorderServerAwayTest : public awtest::SpareServerTest
{
protected:
    void SetUp() override
    {
        SpareServerTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        apptest::EnsureGuiApp();
        ASSERT_TRUE(InitSnmpSession(m_home.Path(), QString()));
        m_snmp = true;
        m_db.Open(QStringLiteral("dsn=") + SpareDsn());
        apptest::LoadServerSchema(m_db);
        m_frame = std::make_unique<MessageWindow>();
        m_frame->SetHandler([](const WindowMessage &) -> qintptr { return 0; });
        m_notifier = std::make_unique<CFrameNotifier>(m_frame->Handle(), nullptr, &m_log);
        m_sink = std::make_unique<ForwardingSink>(m_notifier.get());
    }

    void TearDown() override
    {
        m_traps.reset();
        m_receiver.reset();
        m_recorder.reset();
        m_sink.reset();
        m_notifier.reset();
        m_frame.reset();
        m_db.Close();
        if (m_snmp)
            ExitSnmpSession();
        SpareServerTest::TearDown();
    }

    void Start(qsizetype maxWaiting)
    {
        CEventRecorder::Config config;
        config.eventCountNotice = 100000;
        config.maxWaiting = maxWaiting;
        config.retryFirstMs = 200;
        config.retryMostMs = 1000;
        m_recorder = std::make_unique<CEventRecorder>(&m_db, m_sink.get(), config);
        m_traps = std::make_unique<CTrapEvents>(*m_recorder);
        m_traps->SetStarted(true);
        m_receiver = std::make_unique<CSnmpRequest>();
        m_trapPort = FreeUdpPort();
        m_traps->Listen(*m_receiver, m_trapPort);
    }

    // A linkDown trap whose one binding carries `number`.
    void SendTrap(int number)
    {
        ASSERT_EQ(QProcess::execute(QStringLiteral("snmptrap"),
                                    {"-v2c", "-c", "public", QStringLiteral("127.0.0.1:%1").arg(m_trapPort), "",
                                     "1.3.6.1.6.3.1.1.5.3", "1.3.6.1.2.1.2.2.1.1.1", "i", QString::number(number)}),
                  0);
    }

    bool Received(int count)
    {
        return awtest::PumpUntil([&] { return m_traps->Received() >= quint64(count); }, 15000);
    }

    QList<int> StoredNumbers() { return StoredTrapNumbers(m_db); }

    // The lines of "log.txt" that hold `part`.
    int LogLines(const QString &part)
    {
        QFile file(CActionLog::LogFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return int(QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")).filter(part).size());
    }

    awtest::TempHome m_home;
    bool m_snmp = false;
    CADODatabase m_db;
    CActionLog m_log;
    apptest::ModalRecorder m_boxes;
    std::unique_ptr<MessageWindow> m_frame;
    std::unique_ptr<CFrameNotifier> m_notifier;
    std::unique_ptr<ForwardingSink> m_sink;
    std::unique_ptr<CEventRecorder> m_recorder;
    std::unique_ptr<CTrapEvents> m_traps;
    std::unique_ptr<CSnmpRequest> m_receiver;
    quint16 m_trapPort = 0;
};

const QString kStopped = QStringLiteral("Events cannot be stored");
const QString kResumed = QStringLiteral("storing events resumed");
const QString kDropped = QStringLiteral("events were dropped");

} // namespace

TEST_F(RecorderServerAwayTest, TrapsReceivedWhileTheServerIsAwayAreStoredOnceInOrderWhenItIsBack)
{
    Start(100000);
    SendTrap(1);
    ASSERT_TRUE(awtest::PumpUntil([&] { return m_recorder->StoredEvents() == 1; }, 15000));

    ASSERT_TRUE(Control("stop"));
    constexpr int kAway = 8;
    for (int i = 2; i < 2 + kAway; ++i)
        SendTrap(i);
    ASSERT_TRUE(Received(1 + kAway)) << m_traps->Received();
    ASSERT_TRUE(awtest::PumpUntil([&] { return m_recorder->StoringStopped() && m_recorder->Waiting() == kAway; },
                                  15000))
        << m_recorder->Waiting();
    // A few more tries while it is away (after 200, 400 and 800 ms): still
    // told once.
    awtest::PumpForAbsenceCheck(1500);
    EXPECT_EQ(m_sink->BarLines(kStopped), 1);
    EXPECT_EQ(m_recorder->StoredEvents(), 1u);

    ASSERT_TRUE(Control("start"));
    SendTrap(2 + kAway);
    // The last trap comes over UDP: the recorder may be idle before it has
    // arrived, so wait for its receipt first.
    ASSERT_TRUE(Received(2 + kAway)) << m_traps->Received();
    ASSERT_TRUE(awtest::PumpUntil(
        [&] { return m_recorder->StoredEvents() == quint64(2 + kAway) && m_recorder->WaitIdle(50); }, 30000))
        << m_recorder->Waiting() << " waiting, " << m_recorder->StoredEvents() << " stored";
    EXPECT_FALSE(m_recorder->StoringStopped());

    QList<int> expected;
    for (int i = 1; i <= 2 + kAway; ++i)
        expected << i;
    EXPECT_EQ(StoredNumbers(), expected);
    EXPECT_EQ(m_recorder->StoredEvents(), quint64(expected.size()));

    // Stopped and resumed, each said once in the bar and in "log.txt"; no
    // error box, nothing dropped. The recorder was idle above: all it said
    // was handed over by then; the notifier's part runs on this thread.
    awtest::DrainEvents();
    EXPECT_EQ(m_sink->BarLines(kStopped), 1);
    EXPECT_EQ(m_sink->BarLines(kResumed), 1);
    EXPECT_EQ(m_sink->BarLines(kDropped), 0);
    EXPECT_EQ(LogLines(kStopped), 1);
    EXPECT_EQ(LogLines(kResumed), 1);
    EXPECT_EQ(LogLines(kDropped), 0);
    EXPECT_TRUE(m_boxes.Messages().isEmpty()) << m_boxes.Messages().join(QLatin1Char('\n')).toStdString();
    for (const RecordedBatch &batch : m_sink->Batches())
        EXPECT_TRUE(batch.databaseError.isEmpty());
}

// With room for three events, the oldest three wait and the rest are
// dropped; how many is said once.
TEST_F(RecorderServerAwayTest, BeyondTheBoundTheNewestTrapsAreDroppedAndCounted)
{
    Start(3);
    ASSERT_TRUE(Control("stop"));
    for (int i = 1; i <= 7; ++i)
        SendTrap(i);
    ASSERT_TRUE(Received(7)) << m_traps->Received();
    ASSERT_TRUE(awtest::PumpUntil([&] { return m_recorder->StoringStopped() && m_recorder->Waiting() == 3; },
                                  15000))
        << m_recorder->Waiting();
    ASSERT_TRUE(Control("start"));
    ASSERT_TRUE(awtest::PumpUntil([&] { return m_recorder->WaitIdle(50); }, 30000)) << m_recorder->Waiting();

    EXPECT_EQ(StoredNumbers(), (QList<int>{1, 2, 3}));
    awtest::DrainEvents();   // idle: everything was handed over
    EXPECT_EQ(m_sink->BarLines(QStringLiteral("4 events were dropped")), 1);
    EXPECT_EQ(LogLines(QStringLiteral("4 events were dropped")), 1);
    EXPECT_EQ(m_sink->BarLines(kStopped), 1);
    EXPECT_EQ(m_sink->BarLines(kResumed), 1);
}

// ---------------------------------------------------------------------------
// A COMMIT whose answer never comes

namespace {

using RecorderCommitLostTest = apptest::CommitLostTest;

// The numbers of the traps whose lines were handed on, in order: each
// trap's binding line ends in its number.
QList<int> HandedOnNumbers(const QList<RecordedBatch> &batches)
{
    const QString bindingLine = QStringLiteral("    Oid:");
    QList<int> numbers;
    for (const RecordedBatch &batch : batches) {
        for (const auto &line : batch.lines) {
            if (line.text.startsWith(bindingLine))
                numbers << line.text.section(QStringLiteral("):"), -1).toInt();
        }
    }
    return numbers;
}

} // namespace

// The connection breaks at a batch's COMMIT. When the server had committed
// it, the batch is not written again; when it had not, it is written now;
// and when the server stays away a while, the batch waits and the same holds
// once it is back. Either way every trap is stored once, in order, its lines
// handed on once, and the newest trap row announced.
TEST_F(RecorderCommitLostTest, ABatchWhoseCommitWentUnansweredIsStoredOnce)
{
    constexpr int kFirst = 5;
    constexpr int kCount = 40;
    QList<int> expected;
    for (int n = 1; n <= kCount; ++n)
        expected << n;
    ForEachLostCommit(QStringLiteral("EventInformationTable"), [&](const apptest::LostCommit &loss,
                                                                   apptest::CommitBreakingRelay &relay,
                                                                   CADODatabase &db) {
        ForwardingSink sink;
        CEventRecorder::Config config;
        config.eventCountNotice = 100000;
        config.retryFirstMs = 200;
        config.retryMostMs = 1000;
        CEventRecorder recorder(&db, &sink, config);
        const auto stored = [&](int count) {
            return awtest::PumpUntil(
                [&] { return recorder.StoredEvents() >= quint64(count) && recorder.WaitIdle(50); }, 60000);
        };
        // A batch stored the ordinary way first: the break comes in the middle of the run.
        for (int n = 1; n <= kFirst; ++n)
            recorder.Submit(NumberedTrap(n));
        ASSERT_TRUE(stored(kFirst));
        relay.Arm();
        for (int n = kFirst + 1; n <= kCount; ++n)
            recorder.Submit(NumberedTrap(n));
        ASSERT_TRUE(stored(kCount)) << recorder.StoredEvents();

        QList<int> ids;
        EXPECT_EQ(StoredTrapNumbers(m_check, &ids), expected);
        EXPECT_EQ(recorder.StoredEvents(), quint64(kCount));
        EXPECT_EQ(HandedOnNumbers(sink.Batches()), expected);
        int lastAnnounced = 0;
        for (const RecordedBatch &batch : sink.Batches()) {
            EXPECT_TRUE(batch.databaseError.isEmpty()) << batch.databaseError.toStdString();
            lastAnnounced = batch.lastTrapEventId ? batch.lastTrapEventId : lastAnnounced;
        }
        EXPECT_EQ(lastAnnounced, ids.value(ids.size() - 1));
        // Waiting for the server is told once, and its return once.
        EXPECT_EQ(sink.BarLines(kStopped), loss.awayMs > 0 ? 1 : 0);
        EXPECT_EQ(sink.BarLines(kResumed), loss.awayMs > 0 ? 1 : 0);
    });
}
