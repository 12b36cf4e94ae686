// The system-log receiver while the database server is away and under large
// datagrams: the holding queue's bounds, datagrams sent to loopback while the
// run's spare MariaDB server is stopped and started again, the byte bound
// measured in the process's own memory, and the drops told in "log.txt" and
// on the message bar.
#include "app/core/action_log.h"
#include "app/core/holding_queue.h"
#include "app/core/syslog_receiver.h"
#include "app_test_support.h"
#include "commit_lost_support.h"
#include "db/tests/schema_test_support.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// The holding queue with a byte bound

struct WeighedItem
{
    int number = 0;
    qsizetype bytes = 0;
};

struct WeighedItemWeight
{
    static qsizetype Of(const WeighedItem &item) { return item.bytes; }
};

using WeighedQueue = CHoldingQueue<WeighedItem, WeighedItemWeight>;

QList<int> TakeNumbers(WeighedQueue &queue, qsizetype count, qsizetype bytes = 0)
{
    std::vector<WeighedItem> items;
    queue.Take(&items, count, bytes);
    QList<int> numbers;
    for (const WeighedItem &item : items)
        numbers << item.number;
    return numbers;
}

} // namespace

// Bounds that always apply: the oldest are kept, the newest beyond either
// bound dropped and counted, what was taken still counts until it is done.
TEST(SysLogHoldingQueueTest, CountAndByteBoundsKeepTheOldest)
{
    const struct
    {
        const char *what;
        qsizetype items;
        qsizetype bytes;
        QList<qsizetype> pushed;   // the weight of items 1, 2, ...
        QList<int> kept;
        quint64 dropped;
    } cases[] = {
        {"within both", 4, 100, {10, 10, 10}, {1, 2, 3}, 0},
        {"the count stops it", 2, 100, {10, 10, 10, 10}, {1, 2}, 2},
        {"the bytes stop it", 10, 25, {10, 10, 10, 10}, {1, 2}, 2},
        {"exactly full", 10, 30, {10, 10, 10}, {1, 2, 3}, 0},
        {"a light one after a heavy one that did not fit", 10, 25, {10, 20, 5}, {1, 3}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WeighedQueue queue({c.items, c.bytes, true});
        int number = 1;
        for (const qsizetype bytes : c.pushed)
            queue.Push({number++, bytes});
        EXPECT_EQ(queue.TakeDropped(), c.dropped);
        EXPECT_LE(queue.WaitingBytes(), c.bytes);
        EXPECT_EQ(TakeNumbers(queue, 100), c.kept);
        // Taken, not yet stored: still counted against the bounds.
        EXPECT_EQ(queue.Waiting(), c.kept.size());
        queue.Done();
        EXPECT_EQ(queue.Waiting(), 0);
        EXPECT_EQ(queue.WaitingBytes(), 0);
    }
}

// A batch goes by count and by bytes; put back, it goes before what came
// meanwhile, and the newest beyond the bytes are dropped.
TEST(SysLogHoldingQueueTest, BatchByBytesAndPutBackBeforeNewerOnes)
{
    WeighedQueue queue({100, 50, true});
    for (int i = 1; i <= 4; ++i)
        queue.Push({i, 10});
    // At most 25 bytes: two items; the first one even when it alone is more.
    EXPECT_EQ(TakeNumbers(queue, 100, 25), (QList<int>{1, 2}));
    queue.Done();
    queue.Push({5, 40});   // 3, 4, 5: 60 bytes would be over the bound
    EXPECT_EQ(queue.TakeDropped(), 1u);
    queue.Push({6, 30});   // fits: 3, 4, 6
    std::vector<WeighedItem> batch;
    queue.Take(&batch, 1, 5);
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0].number, 3);
    queue.Push({7, 0});
    queue.PutBack(batch);
    EXPECT_TRUE(queue.Stopped());
    EXPECT_EQ(TakeNumbers(queue, 100), (QList<int>{3, 4, 6, 7}));
    EXPECT_EQ(queue.WaitingBytes(), 50);
    queue.Done();
    EXPECT_EQ(queue.TakeDropped(), 0u);
}

// A batch whose first items were stored goes back without them: what waits,
// and what it weighs, is only what went back.
TEST(SysLogHoldingQueueTest, PartOfABatchPutBackCountsOnlyWhatWentBack)
{
    WeighedQueue queue({100, 1000, true});
    for (int i = 1; i <= 4; ++i)
        queue.Push({i, 10 * i});
    std::vector<WeighedItem> batch;
    queue.Take(&batch, 3);
    queue.Push({5, 50});
    batch.erase(batch.begin());   // item 1 was stored
    queue.PutBack(batch);
    EXPECT_EQ(queue.Waiting(), 4);
    EXPECT_EQ(queue.WaitingBytes(), 20 + 30 + 40 + 50);
    EXPECT_EQ(TakeNumbers(queue, 100), (QList<int>{2, 3, 4, 5}));
    queue.Done();
    EXPECT_EQ(queue.Waiting(), 0);
    EXPECT_EQ(queue.WaitingBytes(), 0);
}

// ---------------------------------------------------------------------------
// The receiver against a MariaDB server: the plumbing the tests share

namespace {

// VmRSS of this process, in bytes.
qint64 ResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("^VmRSS:\\s+(\\d+) kB"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toLongLong() * 1024 : -1;
}

// A datagram that carries its number first in its text, filled up to `size`
// bytes.
QByteArray NumberedDatagram(int number, int size = 0)
{
    QByteArray d = "<134>Dec 14 14:12:06 ap-7 hostapd: " + QByteArray::number(number) + " of the test";
    if (d.size() < size)
        d.append(QByteArray(size - d.size(), 'x'));
    return d;
}

const QString kStopped = QStringLiteral("SysLog server: messages cannot be stored");
const QString kResumed = QStringLiteral("storing messages resumed");
const QRegularExpression kDroppedLine(QStringLiteral("SysLog server: (\\d+) messages were dropped"));

// The messages that lines report as dropped, summed.
quint64 DroppedIn(const QStringList &lines)
{
    quint64 sum = 0;
    for (const QString &line : lines) {
        const QRegularExpressionMatch m = kDroppedLine.match(line);
        if (m.hasMatch())
            sum += m.captured(1).toULongLong();
    }
    return sum;
}

QList<int> Range(int first, int last)
{
    QList<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers << n;
    return numbers;
}

// A receiver on a loopback port storing into `database`, with what it
// announced and said on the bar, and a socket that sends it numbered
// datagrams.
class ReceiverRig
{
public:
    void Start(CADODatabase *database, SysLogLimits limits = SysLogLimits())
    {
        limits.retryFirstMs = 200;
        limits.retryMostMs = 1000;
        m_receiver = std::make_unique<CSysLogReceiver>(
            database,
            [this](int id, int) {
                QMutexLocker locker(&m_mutex);
                m_announced << id;
            },
            [this](const QString &line) {
                QMutexLocker locker(&m_mutex);
                m_barLines << line;
            },
            &m_log, limits);
        for (quint16 port = 21514; port < 21600 && !m_port; ++port) {
            QString error;
            if (m_receiver->Start(port, &error, QStringLiteral("127.0.0.1")))
                m_port = port;
        }
        ASSERT_NE(m_port, 0) << "no free port";
    }

    void Stop() { m_receiver.reset(); }
    CSysLogReceiver &Receiver() { return *m_receiver; }
    quint16 Port() const { return m_port; }

    // Sends datagrams `first` to `last` to loopback, a few at a time, each
    // few read by the receiver before the next go: the socket's buffer never
    // overflows, however slow the machine.
    void Send(int first, int last, int size = 0)
    {
        constexpr int kAtOnce = 50;
        for (int n = first; n <= last; ++n) {
            const QByteArray d = NumberedDatagram(n, size);
            ASSERT_EQ(m_socket.writeDatagram(d, QHostAddress::LocalHost, m_port), d.size());
            if ((n - first + 1) % kAtOnce == 0 || n == last) {
                const quint64 sent = quint64(n - first + 1) + m_sentBefore;
                ASSERT_TRUE(awtest::PumpUntil([&] { return m_receiver->Received() >= sent; }, 30000))
                    << m_receiver->Received() << " of " << sent;
            }
        }
        m_sentBefore += quint64(last - first + 1);
    }

    bool WaitStored(quint64 count)
    {
        return awtest::PumpUntil([&] { return m_receiver->Stored() >= count && m_receiver->WaitIdle(50); },
                                 60000);
    }

    QList<int> Announced()
    {
        QMutexLocker locker(&m_mutex);
        return m_announced;
    }

    QStringList BarLines()
    {
        QMutexLocker locker(&m_mutex);
        return m_barLines;
    }

    static QStringList LogLines()
    {
        QFile file(CActionLog::LogFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")).filter(QStringLiteral("SysLog server"));
    }

private:
    CActionLog m_log;
    std::unique_ptr<CSysLogReceiver> m_receiver;
    quint16 m_port = 0;
    QUdpSocket m_socket;
    quint64 m_sentBefore = 0;
    QMutex m_mutex;
    QList<int> m_announced;
    QStringList m_barLines;
};

// The numbers the stored rows carry, in the order of their IDs, and the IDs.
QList<int> RowNumbers(CADODatabase &db, QList<int> *ids = nullptr)
{
    QList<int> numbers;
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT ID, Message FROM SysLogTable ORDER BY ID"));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int id = 0;
        QString message;
        rs.GetFieldValue(0, id);
        rs.GetFieldValue(1, message);
        numbers << message.section(QLatin1Char(' '), 0, 0).toInt();
        if (ids)
            *ids << id;
    }
    return numbers;
}

// ---------------------------------------------------------------------------
// Datagrams while the spare MariaDB server is stopped

class SysLogServerAwayTest : public awtest::SpareServerTest
{
protected:
    void SetUp() override
    {
        SpareServerTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        apptest::EnsureGuiApp();
        m_db.Open(QStringLiteral("dsn=") + SpareDsn());
        apptest::LoadServerSchema(m_db);
    }

    void TearDown() override
    {
        m_rig.Stop();
        m_db.Close();
        SpareServerTest::TearDown();
    }

    void Start(SysLogLimits limits = SysLogLimits()) { m_rig.Start(&m_db, limits); }
    void Send(int first, int last, int size = 0) { m_rig.Send(first, last, size); }
    bool WaitStored(quint64 count) { return m_rig.WaitStored(count); }
    CSysLogReceiver &Receiver() { return m_rig.Receiver(); }
    QList<int> StoredNumbers(QList<int> *ids = nullptr) { return RowNumbers(m_db, ids); }
    QStringList BarLines() { return m_rig.BarLines(); }
    static QStringList LogLines() { return ReceiverRig::LogLines(); }

    awtest::TempHome m_home;
    CADODatabase m_db;
    ReceiverRig m_rig;
};

} // namespace

TEST_F(SysLogServerAwayTest, MessagesSentWhileTheServerIsAwayAreStoredOnceInOrderWhenItIsBack)
{
    Start();
    Send(1, 1);
    ASSERT_TRUE(WaitStored(1));

    ASSERT_TRUE(Control("stop"));
    constexpr int kAway = 400;
    Send(2, 1 + kAway);
    // Storing has stopped and everything waits.
    ASSERT_TRUE(awtest::PumpUntil(
        [&] { return Receiver().StoringStopped() && Receiver().Waiting() == kAway; }, 30000))
        << Receiver().Waiting();
    EXPECT_EQ(Receiver().Stored(), 1u);

    ASSERT_TRUE(Control("start"));
    Send(2 + kAway, 2 + kAway);
    ASSERT_TRUE(WaitStored(2 + kAway)) << Receiver().Stored();
    EXPECT_FALSE(Receiver().StoringStopped());

    QList<int> ids;
    EXPECT_EQ(StoredNumbers(&ids), Range(1, 2 + kAway));
    EXPECT_EQ(Receiver().Stored(), quint64(2 + kAway));
    EXPECT_EQ(Receiver().Lost(), 0u);
    EXPECT_EQ(m_rig.Announced(), ids);
    // Stopped and resumed, each told once on the bar and in "log.txt";
    // nothing dropped.
    for (const QStringList &lines : {BarLines(), LogLines()}) {
        EXPECT_EQ(lines.filter(kStopped).size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(lines.filter(kResumed).size(), 1);
        EXPECT_EQ(DroppedIn(lines), 0u);
    }
}

// A steady flow of 1,000 messages a second while the server is stopped and
// started under it: whatever batch was on its way when the server went, each
// message is stored exactly once, in order, and none is lost.
// AW_TEST_SYSLOG_FLOOD sets how many messages are sent (for longer runs by
// hand; the default keeps the test short).
TEST_F(SysLogServerAwayTest, AFlowAcrossAStopAndStartIsStoredExactlyOnce)
{
    constexpr int kPerSecond = 1000;
    const int total = qEnvironmentVariableIntValue("AW_TEST_SYSLOG_FLOOD") > 0
                          ? qEnvironmentVariableIntValue("AW_TEST_SYSLOG_FLOOD")
                          : 4000;
    Start();
    const quint16 port = m_rig.Port();
    std::atomic<int> sent{0};
    // Paced by the clock, not by the receiver: the flow goes on while the
    // server is stopped and started.
    std::thread sender([&] {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const auto begin = std::chrono::steady_clock::now();
        for (int n = 1; n <= total; ++n) {
            std::this_thread::sleep_until(begin + std::chrono::microseconds(qint64(n) * 1000000 / kPerSecond));
            const QByteArray d = NumberedDatagram(n);
            sendto(fd, d.constData(), size_t(d.size()), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
            sent = n;
        }
        close(fd);
    });
    const auto sentAtLeast = [&](int count) {
        return awtest::PumpUntil([&] { return sent >= count; }, 120000);
    };
    // Stopped once a fifth is sent, started again as soon as it is down:
    // the flow goes on around both.
    const bool stopped = sentAtLeast(total / 5) && Control("stop");
    const bool started = stopped && Control("start");
    sender.join();
    ASSERT_TRUE(stopped && started);
    ASSERT_TRUE(awtest::PumpUntil([&] { return Receiver().Received() >= quint64(total); }, 30000))
        << Receiver().Received() << " of " << total;
    ASSERT_TRUE(WaitStored(quint64(total))) << Receiver().Stored();

    QList<int> ids;
    const QList<int> numbers = StoredNumbers(&ids);
    EXPECT_EQ(numbers.size(), total);
    EXPECT_EQ(numbers, Range(1, total));
    EXPECT_EQ(Receiver().Stored(), quint64(total));
    EXPECT_EQ(Receiver().Lost(), 0u);
    EXPECT_EQ(m_rig.Announced(), ids);
    printf("flow across a stop and start: %d messages sent, %lld rows stored\n", total,
           (long long)numbers.size());
}

// Room for five: the oldest five wait and are stored; the rest are dropped,
// and how many is told on the bar and in "log.txt".
TEST_F(SysLogServerAwayTest, BeyondTheCountBoundTheNewestAreDroppedAndReported)
{
    SysLogLimits limits;
    limits.maxWaiting = 5;
    Start(limits);
    ASSERT_TRUE(Control("stop"));
    Send(1, 12);
    ASSERT_TRUE(awtest::PumpUntil([&] { return Receiver().StoringStopped(); }, 30000));
    ASSERT_TRUE(Control("start"));
    ASSERT_TRUE(WaitStored(5)) << Receiver().Stored();

    EXPECT_EQ(StoredNumbers(), Range(1, 5));
    EXPECT_EQ(Receiver().Lost(), 7u);
    EXPECT_EQ(DroppedIn(BarLines()), 7u) << BarLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(DroppedIn(LogLines()), 7u) << LogLines().join(QLatin1Char('\n')).toStdString();
}

// 60,000-byte datagrams, 180 MB of them, while the server is away: the
// process grows by no more than the byte bound (and its slack), the oldest
// wait and are stored in order once it is back, the rest are counted and
// told, and the memory goes back once the queue has drained.
TEST_F(SysLogServerAwayTest, LargeDatagramsStopAtTheByteBoundAndTheMemoryIsGivenBack)
{
    constexpr int kSize = 60000;
    constexpr int kCount = 3000;
    constexpr qint64 kSlack = 48LL * 1024 * 1024;
    const SysLogLimits limits;
    Start(limits);
    ASSERT_TRUE(Control("stop"));
    const qint64 before = ResidentBytes();
    ASSERT_GT(before, 0);

    Send(1, kCount, kSize);
    ASSERT_TRUE(awtest::PumpUntil([&] { return Receiver().StoringStopped(); }, 30000));
    const qint64 held = ResidentBytes();
    const qsizetype waiting = Receiver().Waiting();
    EXPECT_LE(Receiver().WaitingBytes(), limits.maxWaitingBytes);
    EXPECT_GT(Receiver().WaitingBytes(), limits.maxWaitingBytes - 2 * kSize);
    EXPECT_LT(waiting, kCount);
    EXPECT_LE(held - before, limits.maxWaitingBytes + kSlack) << "grew by " << (held - before) / 1048576 << " MB";
    EXPECT_EQ(Receiver().Lost(), quint64(kCount - waiting));

    ASSERT_TRUE(Control("start"));
    ASSERT_TRUE(WaitStored(quint64(waiting))) << Receiver().Stored();
    EXPECT_EQ(StoredNumbers(), Range(1, int(waiting)));
    const quint64 dropped = quint64(kCount - waiting);
    EXPECT_EQ(DroppedIn(BarLines()), dropped) << BarLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(DroppedIn(LogLines()), dropped) << LogLines().join(QLatin1Char('\n')).toStdString();

    const qint64 after = ResidentBytes();
    EXPECT_LE(after - before, kSlack / 2) << "kept " << (after - before) / 1048576 << " MB";
    printf("resident: %lld MB before, %lld MB holding %lld datagrams, %lld MB once drained\n",
           (long long)(before >> 20), (long long)(held >> 20), (long long)waiting, (long long)(after >> 20));
}

// ---------------------------------------------------------------------------
// A COMMIT whose answer never comes

namespace {

using SysLogCommitLostTest = apptest::CommitLostTest;

} // namespace

// The connection breaks at a batch's COMMIT. When the server had committed
// it, the batch is not written again; when it had not, it is written now;
// and when the server stays away a while, the batch waits and the same holds
// once it is back. Either way every message is stored once, in order, and
// announced with its row.
TEST_F(SysLogCommitLostTest, ABatchWhoseCommitWentUnansweredIsStoredOnce)
{
    constexpr int kFirst = 5;
    constexpr int kCount = 40;
    ForEachLostCommit(QStringLiteral("SysLogTable"), [&](const apptest::LostCommit &loss,
                                                         apptest::CommitBreakingRelay &relay, CADODatabase &db) {
        ReceiverRig rig;
        rig.Start(&db);
        // A batch stored the ordinary way first: the break comes in the middle of the run.
        rig.Send(1, kFirst);
        ASSERT_TRUE(rig.WaitStored(kFirst));
        relay.Arm();
        rig.Send(kFirst + 1, kCount);
        ASSERT_TRUE(rig.WaitStored(kCount)) << rig.Receiver().Stored();
        EXPECT_TRUE(rig.Receiver().WaitIdle(1000));

        QList<int> ids;
        EXPECT_EQ(RowNumbers(m_check, &ids), Range(1, kCount));
        EXPECT_EQ(rig.Receiver().Stored(), quint64(kCount));
        EXPECT_EQ(rig.Receiver().Lost(), 0u);
        EXPECT_EQ(rig.Announced(), ids);
        // Waiting for the server is told once, and its return once.
        EXPECT_EQ(rig.BarLines().filter(kStopped).size(), loss.awayMs > 0 ? 1 : 0)
            << rig.BarLines().join(QLatin1Char('\n')).toStdString();
    });
}
