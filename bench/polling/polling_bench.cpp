// Figures of the request road, each beside its peer in the same run:
//
//   poll   a poll round over N simulated devices through the device poll's
//          path (CDevicePoller: CSnmpRequest::GetAsync, the callback, the
//          event recorder's database updates), against the same round by
//          net-snmp used directly (one session, one socket); then the round
//          with a fifth of the devices silent.
//   recorder  our part alone: a round's replies and a burst of traps handed
//          straight to the event recorder (no network), so the engine is
//          seen to be the only limit;
//   traps  bursts of SNMPv2c traps from a sender on loopback at rising rates
//          into the trap events (every trap stored as its event row), and the
//          same bursts into snmptrapd logging to a file, with and without its
//          notification log; plus the recorder alone, fed directly.
//
// The simulator runs on a processor of its own, the measured client on the
// others (bench/support/processor_split.h). Loopback only, bounded in count
// and time. Run it in a network namespace of its own (the simulator's
// devices are 127.1.x.y):
//
//   scripts/in-own-netns build/bench-bin/polling_bench all
//   scripts/in-own-netns build/bench-bin/polling_bench poll --devices 1000,10000
//   scripts/in-own-netns build/bench-bin/polling_bench traps --rates 5000,50000 --seconds 2
#include "app/core/device_poller.h"
#include "app/core/event_recorder.h"
#include "app/core/trap_events.h"
#include "bench/polling/trap_sender.h"
#include "bench/support/net_snmp_get_round.h"
#include "bench/support/processor_split.h"
#include "common/snmp/snmp_request.h"
#include "common/snmp/snmp_session.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "tests/apsim/simulator_process.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <unordered_map>

namespace {

// The unit is 10 ms, so each use converts: times 10 gives milliseconds (2 tries are 2 * 100 * 10 =
// 2000 ms for the peer), divided by 100.0 gives seconds (2 * 100 / 100.0 = 2.0 s in the silent
// round's line).
constexpr int kCheckActiveTime = 100;   // 10 ms: 1 s per try, as the options give it

// Reads the timer without stopping it, so two calls in one printout differ slightly.
double Seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Binding to port 0 lets the kernel choose. The socket closes on return, which frees the port for
// the receiver to bind; nothing reserves it in between, so callers start their receiver straight
// away.
quint16 FreeUdpPort()
{
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    return socket.localPort();
}

// Keeps this thread's Qt events moving while another process works. processEvents returns at once
// when nothing is pending, so the 1 ms sleep keeps the wait from taking a whole processor from
// what is being measured.
void Pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// Counts what the recorder hands on.
class CountingSink : public CEventSink
{
public:
    // Only reads the batch. Dropped lines are added to the delivered ones so that the total covers
    // both. Database errors go to stderr, away from the result tables on stdout.
    void Deliver(RecordedBatch &&batch) override
    {
        lines += batch.lines.size() + batch.droppedLines;
        stateChanges += batch.stateChanges.size();
        if (!batch.databaseError.isEmpty())
            std::fprintf(stderr, "database error: %s\n", qPrintable(batch.databaseError));
    }
    // Atomic, so the totals can be read while a batch is being delivered on another thread.
    std::atomic<long long> lines{0};
    std::atomic<long long> stateChanges{0};
};

// A data folder with the embedded database, as the program has it.
struct Home
{
    // The folder has to be in the environment before the session and the database are set up.
    // Users declare a Home ahead of the recorder and poller that hold a pointer to its db, so that
    // it is destroyed after them.
    Home()
    {
        qputenv("AIRWARDEN_HOME", dir.path().toUtf8());
        InitSnmpSession(dir.path(), QString());
        db.Open(CADODatabase::EmbeddedConnectionText());
        EnsureEmbeddedSchema(db);
    }
    // The body runs before the members are destroyed, so the SNMP session ends while the folder
    // still exists.
    ~Home() { ExitSnmpSession(); }
    // Declared before db on purpose: members are destroyed in reverse order, so the database
    // object goes first and the folder is removed after it.
    QTemporaryDir dir;
    CADODatabase db;
};

// Takes the first column of the first row, so the query must yield a single number, as SELECT
// COUNT(*) does.
int CountRows(CADODatabase &db, const QString &sql)
{
    CADORecordset rs(&db);
    rs.Open(sql);
    int count = 0;
    rs.GetFieldValue(0, count);
    return count;
}

// ---------------------------------------------------------------------------
// The peer of the poll round: net-snmp's library, one session, one socket,
// every get encoded by snmp_build and every reply read by snmp_parse.
struct PeerRound
{
    double seconds = 0;
    int answered = 0;
    // Printed in the "inactive" column of the poll table, where our rounds show rows with
    // IsActive=0.
    int timedOut = 0;
};

// Asks for seven objects per device, the number the poll table's heading names, and copies over
// the shared helper's figures. No reply handler is passed, so here a reply is counted without its
// values being compared. timeoutMs is in milliseconds.
PeerRound NetSnmpRound(const QList<apsim::SimulatedDevice> &devices, quint16 port, int timeoutMs)
{
    static const std::vector<std::vector<oid>> kObjects = {
        {1, 3, 6, 1, 2, 1, 1, 1, 0}, {1, 3, 6, 1, 2, 1, 1, 2, 0}, {1, 3, 6, 1, 2, 1, 1, 3, 0},
        {1, 3, 6, 1, 2, 1, 1, 4, 0}, {1, 3, 6, 1, 2, 1, 1, 5, 0}, {1, 3, 6, 1, 2, 1, 1, 6, 0},
        {1, 3, 6, 1, 2, 1, 2, 2, 1, 6, 1},
    };
    QStringList addresses;
    for (const apsim::SimulatedDevice &device : devices)
        addresses << device.Ip();
    const NetSnmpGetRound peer = RunNetSnmpGetRound(addresses, port, kObjects, timeoutMs);
    PeerRound round;
    round.seconds = peer.seconds;
    round.answered = peer.answered;
    round.timedOut = peer.timedOut;
    return round;
}

// ---------------------------------------------------------------------------
// Poll rounds through the device poll's path.

struct OurRound
{
    double seconds = 0;
    double answeringStored = 0;   // every answering device's update stored
    // Rows of DeviceTable with IsActive=0 once the round is stored.
    int inactive = 0;
};

// Runs one round and times it twice: when the answering devices are stored, and when the whole
// round is. With 1000 devices of which 200 are silent, answering is 800: the first time is taken
// once 800 further replies are counted and the recorder is idle, the second once all 1000 are
// counted and stored. Callers pass answering equal to devices when none is silent.
OurRound PollRound(Home &home, CDevicePoller &poller, CEventRecorder &recorder, quint16 port,
                   int devices, int answering)
{
    PollPluginTable plugins;
    // The key must equal the ModelName that BenchPoll simulates and inserts.
    plugins.insert(QStringLiteral("TRV-4610"), PollPlugin{kCheckActiveTime, nullptr, false});
    // Replies() runs on across rounds of the same poller, so each round is measured from its own
    // starting value.
    const quint64 before = poller.Replies();
    OurRound round;
    QElapsedTimer timer;
    timer.start();
    poller.PollDevices(PollSettings{QStringLiteral("public"), QStringLiteral("private"), port}, plugins);
    bool answeringDone = false;
    // The target is the full device count, silent ones included, so a round with silent devices
    // lasts until their time-outs are counted too. The 120 s bound ends a round that never gets
    // there.
    while (poller.Replies() < before + quint64(devices) && timer.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        // The reply count is tested first, so the recorder is asked only when enough replies are
        // in. WaitIdle(0) merely looks; a longer wait here would hold up the event loop that the
        // rest of the round needs.
        if (!answeringDone && poller.Replies() >= before + quint64(answering) && recorder.WaitIdle(0)) {
            answeringDone = true;
            round.answeringStored = Seconds(timer);
        }
        QThread::usleep(200);
    }
    // A counted reply may still be queued for the database. Draining the recorder before reading
    // the clock puts the storing into the round's time and makes the row count below final.
    recorder.WaitIdle(60000);
    round.seconds = Seconds(timer);
    // The loop can end on the last reply before it has seen the recorder idle; the full time then
    // stands for both figures.
    if (!answeringDone)
        round.answeringStored = round.seconds;
    round.inactive = CountRows(home.db, QStringLiteral("SELECT COUNT(*) FROM DeviceTable WHERE IsActive=0"));
    return round;
}

// Each device count gets its own data folder, simulator, recorder and poller. The order of the
// rounds matters: each one starts from the IsActive values the previous one left behind.
void BenchPoll(const QList<int> &counts, const ProcessorSplit &processors)
{
    std::printf("\n== Poll round (SNMPv2c get of 7 objects per device; check-active time %d ms, retries 1) ==\n",
                kCheckActiveTime * 10);
    std::printf("%-8s %-38s %10s %12s %10s\n", "devices", "round", "seconds", "devices/s", "inactive");
    for (const int count : counts) {
        Home home;
        apsim::SimulatorOptions options(count, {QStringLiteral("TRV-4610")});
        // A negative peerCpu means no processor was set aside, and the simulator then starts
        // without being pinned.
        if (processors.peerCpu >= 0)
            options.extraArguments = {QStringLiteral("--cpu"), QString::number(processors.peerCpu)};
        apsim::SimulatorProcess sim(options);
        if (!sim.Start()) {
            std::printf("simulator: %s\n", qPrintable(sim.LastError()));
            return;
        }
        const QList<apsim::SimulatedDevice> devices = sim.Devices();
        // One transaction for all the inserts spares a commit per row. The rows start with
        // IsActive=0, so the first round has a change to store for every device that answers. The
        // MAC is stored without colons, the same form the recorder is handed further down.
        home.db.BeginTransaction();
        for (const apsim::SimulatedDevice &device : devices)
            home.db.Execute(QStringLiteral("INSERT INTO DeviceTable (ModelName, MacAddress, IPAddress, IsActive, IsNoSubNet) "
                                           "VALUES (?,?,?,0,0)"),
                            {device.Model(), QString(device.Mac()).remove(QLatin1Char(':')), device.Ip()});
        home.db.CommitTransaction();

        CountingSink sink;
        CEventRecorder recorder(&home.db, &sink, {1000000000, QString()});
        CDevicePoller poller(&home.db, recorder, nullptr);
        // The rate divides the full count by the time, also for the rounds with silent devices:
        // 10000 devices in 2.5 s print as 4000.
        auto print = [&](const char *what, double seconds, int inactive) {
            std::printf("%-8d %-38s %10.3f %12.0f %10d\n", count, what, seconds, count / seconds, inactive);
        };
        const OurRound first = PollRound(home, poller, recorder, sim.SnmpPort(), count, count);
        print("ours, every device changes", first.seconds, first.inactive);
        // The first round left the answering devices active, so this one finds no state to change.
        // Its time also serves as the sending time in the silent round's last line.
        const OurRound steady = PollRound(home, poller, recorder, sim.SnmpPort(), count, count);
        print("ours, no device changes", steady.seconds, steady.inactive);
        // The peer waits 2000 ms in one go, as long as our two tries of 1 s together.
        const PeerRound peer = NetSnmpRound(devices, sim.SnmpPort(), 2 * kCheckActiveTime * 10);
        print("net-snmp directly (peer)", peer.seconds, peer.timedOut);
        // The count cancels out, leaving peer seconds over ours: 4 s for ours and 2 s for the peer
        // give 0.50. The test keeps a zero time out of the division.
        if (first.seconds > 0 && peer.seconds > 0)
            std::printf("%-8s ratio ours (every device changes) / peer rate: %.2f\n", "",
                        (count / first.seconds) / (count / peer.seconds));

        // Our part alone: the same replies handed straight to the recorder
        // (the database updates of a round, without the SNMP engine).
        home.db.Execute(QStringLiteral("UPDATE DeviceTable SET IsActive=0"));
        // The reset above makes the first pass change every row again; the second submits the same
        // outcomes to rows that are already active. WaitIdle is inside the timed part because
        // Submit alone does not show that the updates are stored.
        for (int pass = 0; pass < 2; ++pass) {
            QElapsedTimer timer;
            timer.start();
            for (const apsim::SimulatedDevice &device : devices)
                recorder.Submit(PollOutcome{device.Ip(), QString(device.Mac()).remove(QLatin1Char(':')), 0, true});
            recorder.WaitIdle(120000);
            print(pass == 0 ? "recorder alone, every device changes" : "recorder alone, no device changes",
                  Seconds(timer), CountRows(home.db, QStringLiteral("SELECT COUNT(*) FROM DeviceTable WHERE IsActive=0")));
        }

        // A fifth silent.
        int silent = 0;
        // Takes devices 0, 5, 10 and so on, which rounds up: 12 devices give 3 silent ones. Later
        // figures use this counted number, not count / 5.
        for (int i = 0; i < devices.size(); i += 5, ++silent)
            sim.Down(devices[i].Ip());
        // All devices are still awaited; only the second number leaves out the silent ones.
        const OurRound quiet = PollRound(home, poller, recorder, sim.SnmpPort(), count, count - silent);
        // The answering part is printed with a fixed 0, since the inactive rows are counted only
        // at the end of the round.
        print("ours, a fifth silent: answering", quiet.answeringStored, 0);
        print("ours, a fifth silent: round end", quiet.seconds, quiet.inactive);
        const PeerRound peerQuiet = NetSnmpRound(devices, sim.SnmpPort(), 2 * kCheckActiveTime * 10);
        print("net-snmp, a fifth silent (1 try)", peerQuiet.seconds, peerQuiet.timedOut);
        // Near 1.00 means the round cost little beyond the unavoidable wait. With a time-out of
        // 2.0 s, a steady round of 0.5 s and a quiet round of 2.6 s it is 2.6 / 2.5 = 1.04.
        std::printf("%-8s silent %d, marked inactive %d; time-out of a silent device %.1f s "
                    "(2 tries); round end / (time-out + sending) %.2f\n",
                    "", silent, quiet.inactive, 2 * kCheckActiveTime / 100.0,
                    quiet.seconds / (2 * kCheckActiveTime / 100.0 + steady.seconds));
        // Must step through the same devices as the loop that took them down.
        for (int i = 0; i < devices.size(); i += 5)
            sim.Up(devices[i].Ip());
    }
}

// ---------------------------------------------------------------------------
// Trap intake.

struct IntakeResult
{
    long long sent = 0;
    long long received = 0;
    // How long the sending took; the wait for the receiver to drain is not in it.
    double seconds = 0;
};

// Sends one burst to our receiver and counts what was stored. SendTraps blocks and nothing here
// runs the Qt event loop, so the figure relies on the listener taking traps in on a thread other
// than this one. The objects are declared from database to receiver, so the receiver is destroyed
// first and the database last.
IntakeResult OursIntake(int rate, double seconds)
{
    Home home;
    CountingSink sink;
    CEventRecorder recorder(&home.db, &sink, {1000000000, QString()});
    CTrapEvents traps(recorder);
    traps.SetStarted(true);
    CSnmpRequest receiver;
    const quint16 port = FreeUdpPort();
    // Listening has to begin before the burst, or the first traps would reach a port nobody holds
    // and count as lost.
    traps.Listen(receiver, port);
    IntakeResult result;
    const trapbench::SendResult sent = trapbench::SendTraps("127.0.0.1", port, rate, seconds);
    result.sent = sent.sent;
    QElapsedTimer settle;
    settle.start();
    // No real count is -1, so a first look that finds 0 stored does not pass for "nothing more
    // arrived".
    long long last = -1;
    // Until nothing more arrives for half a second.
    while (settle.elapsed() < 60000) {
        // Drained before the pause and again after it, so a backlog in the recorder is not
        // mistaken for the end of the arrivals.
        recorder.WaitIdle(60000);
        QThread::msleep(500);   // what the listener still holds arrives meanwhile
        recorder.WaitIdle(60000);
        // Ends when all is stored or when two looks agree: with 10000 sent and 9000 seen twice,
        // the missing 1000 are taken as lost.
        const long long stored = (long long)recorder.StoredEvents();
        if (stored == last || stored >= result.sent)
            break;
        last = stored;
    }
    recorder.WaitIdle(60000);
    result.received = (long long)recorder.StoredEvents();
    // Checks the recorder's own counter against the rows really in the table. A difference is
    // printed, while the result keeps the counter.
    const int rows = CountRows(home.db, QStringLiteral("SELECT COUNT(*) FROM EventInformationTable"));
    if (rows != result.received)
        std::printf("rows %d != stored %lld\n", rows, result.received);
    result.seconds = sent.seconds;
    return result;
}

// Runs the same burst against a snmptrapd of its own, with its configuration and log in a
// temporary folder, and counts the traps from the log. Without the notification log the daemon is
// spared from keeping each trap in memory as well.
IntakeResult SnmptrapdIntake(int rate, double seconds, bool notificationLog)
{
    IntakeResult result;
    QTemporaryDir dir;
    const QString conf = dir.filePath(QStringLiteral("snmptrapd.conf"));
    QFile file(conf);
    file.open(QIODevice::WriteOnly);
    // Without this, snmptrapd does not process traps from a community it has no access rule for.
    file.write("disableAuthorization yes\n");
    if (!notificationLog)
        file.write("doNotRetainNotificationLogs yes\n");
    file.close();
    const QString log = dir.filePath(QStringLiteral("traps.log"));
    const quint16 port = FreeUdpPort();
    QProcess daemon;
    // -f keeps the daemon in the foreground as a child that can be ended below, -C with -c reads
    // only this configuration, and -M /dev/null keeps it from loading MIB files. The -F format
    // starts each trap with "T ", which the counting below searches for.
    daemon.start(QStringLiteral("snmptrapd"),
                 {QStringLiteral("-f"), QStringLiteral("-C"), QStringLiteral("-c"), conf, QStringLiteral("-Lf"), log,
                  QStringLiteral("-F"), QStringLiteral("T %B %N %W\n"), QStringLiteral("-M"), QStringLiteral("/dev/null"),
                  QStringLiteral("127.0.0.1:%1").arg(port)});
    if (!daemon.waitForStarted(5000))
        return result;
    // waitForStarted reports only that the process runs, not that it has opened its port; the
    // pause gives it time to do so.
    Pump(700);
    const trapbench::SendResult sent = trapbench::SendTraps("127.0.0.1", port, rate, seconds);
    result.sent = sent.sent;
    result.seconds = sent.seconds;
    // Reads the whole log anew on each call. A log that cannot be opened counts as 0 traps, and
    // the LL suffix gives both returns the one type the lambda needs.
    auto count = [&] {
        QFile in(log);
        if (!in.open(QIODevice::ReadOnly))
            return 0LL;
        return (long long)in.readAll().count("T ");
    };
    long long last = -1;
    // At most 120 looks half a second apart, so 60 s, the same bound as for our receiver. It ends
    // early when the count stands still or has reached the number sent.
    for (int i = 0; i < 120; ++i) {
        Pump(500);
        const long long now = count();
        if (now == last || now >= result.sent)
            break;
        last = now;
    }
    result.received = count();
    daemon.terminate();
    daemon.waitForFinished(5000);
    return result;
}

// Each rate is run three times in turn: ours, then snmptrapd without and with its notification
// log. The summary compares our best loss-free rate with the better of the two daemon set-ups.
void BenchTraps(const QList<int> &rates, double seconds, double longSeconds)
{
    std::printf("\n== Trap intake (SNMPv2c linkDown, 4 bindings, loopback) ==\n");
    std::printf("%-8s %-6s %-32s %10s %10s %8s\n", "rate/s", "secs", "receiver", "sent", "stored", "lost %");
    auto row = [](int rate, double secs, const char *who, const IntakeResult &r) {
        // 10000 sent and 9900 received print as 1.00; with nothing sent the loss is given as 0 to
        // avoid dividing by zero.
        std::printf("%-8d %-6.1f %-32s %10lld %10lld %8.2f\n", rate, secs, who, r.sent, r.received,
                    r.sent ? 100.0 * double(r.sent - r.received) / double(r.sent) : 0.0);
        // A full run takes long, so each row is pushed out as soon as it is known, also when the
        // output goes to a file.
        std::fflush(stdout);
    };
    // Each holds the last rate tried without loss, so it is the highest only if the rates are
    // given in rising order, as the default list is. 0 means none was free of loss.
    int oursLossFree = 0, daemonLossFree = 0, daemonLogLossFree = 0;
    // snmptrapd's least loss, for a run in which it lost traps at every rate.
    double daemonLeastLoss = 100.0;
    int daemonLeastLossRate = 0;
    const auto lossPercent = [](const IntakeResult &r) {
        return r.sent ? 100.0 * double(r.sent - r.received) / double(r.sent) : 0.0;
    };
    for (const int rate : rates) {
        // Only the rate of exactly 50000 gets the longer burst.
        const double secs = rate == 50000 ? longSeconds : seconds;
        const IntakeResult ours = OursIntake(rate, secs);
        row(rate, secs, "ours (stored as event rows)", ours);
        const IntakeResult daemon = SnmptrapdIntake(rate, secs, false);
        row(rate, secs, "snmptrapd -Lf, no notif. log", daemon);
        const IntakeResult daemonLog = SnmptrapdIntake(rate, secs, true);
        row(rate, secs, "snmptrapd -Lf, notif. log", daemonLog);
        if (ours.received == ours.sent)
            oursLossFree = rate;
        if (daemon.received == daemon.sent)
            daemonLossFree = rate;
        if (daemonLog.received == daemonLog.sent)
            daemonLogLossFree = rate;
        for (const IntakeResult *peer : {&daemon, &daemonLog}) {
            // Strictly less, so on a tie the rate tried earlier stays.
            if (lossPercent(*peer) < daemonLeastLoss) {
                daemonLeastLoss = lossPercent(*peer);
                daemonLeastLossRate = rate;
            }
        }
    }
    // With ours at 100000/s and snmptrapd at 20000/s and 50000/s the ratio is 100000 / 50000 =
    // 2.00. At 0 there is nothing to divide by, and the least loss is printed in its place.
    const int better = std::max(daemonLossFree, daemonLogLossFree);
    std::printf("highest loss-free rate: ours %d/s, snmptrapd %d/s (no log) %d/s (log)", oursLossFree,
                daemonLossFree, daemonLogLossFree);
    if (better > 0)
        std::printf("; ratio %.2f\n", double(oursLossFree) / better);
    else
        std::printf("; no ratio: snmptrapd lost traps at every rate tried, least %.2f %% at %d/s\n",
                    daemonLeastLoss, daemonLeastLossRate);

}

// Our part alone, without the network: a round's replies of `count` devices
// and a burst of traps handed straight to the recorder.
void BenchRecorder(int count, int traps)
{
    std::printf("\n== The recorder alone (database updates and event rows, no network) ==\n");
    Home home;
    home.db.BeginTransaction();
    QList<PollOutcome> replies;
    for (int i = 0; i < count; ++i) {
        // The running number fills six hex digits: i = 0 gives 024E56000001, i = 9999 gives
        // 024E56002710. The upper case applies to the hex letters, which arg() writes in lower
        // case.
        const QString mac = QStringLiteral("024E56%1").arg(i + 1, 6, 16, QLatin1Char('0')).toUpper();
        const QString ip = QStringLiteral("127.1.%1.%2").arg((i + 1) / 254).arg((i + 1) % 254 + 1);
        home.db.Execute(QStringLiteral("INSERT INTO DeviceTable (ModelName, MacAddress, IPAddress, IsActive, IsNoSubNet) "
                                       "VALUES ('TRV-4610',?,?,0,0)"),
                        {mac, ip});
        // Built from the same address and MAC as the row, and ahead of the timing, so that the
        // passes below measure only the recorder.
        replies.append(PollOutcome{ip, mac, 0, true});
    }
    home.db.CommitTransaction();
    CountingSink sink;
    CEventRecorder recorder(&home.db, &sink, {1000000000, QString()});
    // The rows were inserted with IsActive=0, so the first pass changes each of them and the
    // second finds them already active.
    for (int pass = 0; pass < 2; ++pass) {
        QElapsedTimer timer;
        timer.start();
        for (const PollOutcome &reply : std::as_const(replies))
            recorder.Submit(reply);
        recorder.WaitIdle(120000);
        std::printf("%d replies, %s: %.3f s = %.0f devices/s\n", count,
                    pass == 0 ? "every device changes" : "no device changes", Seconds(timer),
                    count / Seconds(timer));
    }
    // The same four bindings that the trap sender encodes: up time, trap OID, interface index and
    // interface name. One trap is submitted over and over, so building it stays out of the timing.
    TrapOutcome trap;
    trap.senderAddress = QStringLiteral("127.1.0.9/161");
    trap.trapOid = QStringLiteral("1.3.6.1.6.3.1.1.5.3");
    trap.version = 1;
    trap.bindings = {{QStringLiteral("1.3.6.1.2.1.1.3.0"), QStringLiteral("TimeTicks"), QStringLiteral("0:00:01.00")},
                     {QStringLiteral("1.3.6.1.6.3.1.1.4.1.0"), QStringLiteral("Oid"), trap.trapOid},
                     {QStringLiteral("1.3.6.1.2.1.2.2.1.1.1"), QStringLiteral("Int"), QStringLiteral("7")},
                     {QStringLiteral("1.3.6.1.2.1.2.2.1.2.1"), QStringLiteral("Hex"), QStringLiteral("eth0 radio uplink")}};
    // The counter already includes the batches of the replies above; subtracting this value leaves
    // those of the traps.
    const quint64 batches = recorder.Batches();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < traps; ++i)
        recorder.Submit(trap);
    recorder.WaitIdle(600000);
    std::printf("%d traps stored in %.2f s = %.0f traps/s (%llu transactions)\n", traps, Seconds(timer),
                traps / Seconds(timer), (unsigned long long)(recorder.Batches() - batches));
}

// Empty parts are skipped, so "1000,,5000" gives two numbers. A part that is no number becomes 0.
QList<int> Numbers(const QString &text)
{
    QList<int> out;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << part.toInt();
    return out;
}

} // namespace

// The first argument picks the section and must come before the options: with "--rates 5000"
// alone, "--rates" would be taken as the section's name and nothing would run. No argument at all
// means every section.
int main(int argc, char **argv)
{
    // Before any thread starts: the simulator gets a processor of its own.
    const ProcessorSplit processors = SplitProcessors();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString what = args.value(1, QStringLiteral("all"));
    // indexOf gives -1 for an absent option and 0 is the program's own name, so only positions
    // above 0 count. An option at the very end without a value also gets the fallback.
    auto option = [&](const char *name, const QString &fallback) {
        const int at = args.indexOf(QLatin1String(name));
        return at > 0 ? args.value(at + 1, fallback) : fallback;
    };
    // These sizes have option names of their own, so that in a run of all sections --devices
    // changes only the poll rounds.
    if (what == QLatin1String("recorder") || what == QLatin1String("all"))
        BenchRecorder(option("--devices-alone", QStringLiteral("10000")).toInt(),
                      option("--traps-alone", QStringLiteral("250000")).toInt());
    if (what == QLatin1String("poll") || what == QLatin1String("all"))
        BenchPoll(Numbers(option("--devices", QStringLiteral("1000,10000"))), processors);
    if (what == QLatin1String("traps") || what == QLatin1String("all"))
        BenchTraps(Numbers(option("--rates", QStringLiteral("5000,20000,50000,100000,200000"))),
                   option("--seconds", QStringLiteral("2")).toDouble(),
                   option("--long-seconds", QStringLiteral("5")).toDouble());
    return 0;
}
