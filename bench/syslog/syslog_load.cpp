// The system-log receiver under load, beside rsyslogd (imudp, writing a
// file) in the same run, and the system log report over a large table:
//
//   load   the sustained loss-free rate of both: a ladder of rates, each sent
//          for a fixed time (default 10 s) to both at once by two paced
//          senders (sendmmsg, one per target); after each step the rows the
//          receiver stored and the lines rsyslogd wrote are counted. A
//          target's sustained loss-free rate is the highest step that it
//          took whole, every step below it taken whole too. Prints both and
//          their ratio (receiver / rsyslogd).
//   open   the system log report over 1,000,000 rows: reload and first
//          paint, and the scroll to the bottom
//
// rsyslogd runs with its own configuration, work folder and pid file in a
// temporary folder. Loopback only, and only inside a private network
// namespace (it refuses to run where another interface is up):
//
//   scripts/in-own-netns build/bench-bin/syslog_load [load|open|all] [seconds per step] [highest rate]
//
// Bounded: at most 12 steps up to the highest rate (default 400,000 a
// second), 60 s a step at most; one table of 1,000,000 rows.
// QT_QPA_PLATFORM=offscreen.

#include "app/core/syslog_receiver.h"
#include "app/reports/report_host.h"
#include "app/reports/syslog_report.h"
#include "bench/support/gui_db_bench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTableView>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <tuple>
#include <vector>

namespace {

constexpr int kTableRows = 1000000;
constexpr int kLadder[] = {20000, 40000, 60000, 80000, 100000, 125000, 150000, 175000, 200000, 250000, 300000, 400000};
constexpr int kDefaultSeconds = 10;
constexpr int kMostSeconds = 60;
constexpr int kDefaultHighestRate = 400000;
// Datagrams per sendmmsg(2); a step sends them in slices of a millisecond.
constexpr int kSendBatch = 64;
// A target has taken in what it will once its count stays put this long.
constexpr int kSettleMs = 1500;
constexpr int kMostDrainMs = 120000;

class BenchHost : public CReportHost
{
public:
    CADODatabase *Database() const override { return db; }
    int UserLevel() const override { return 0; }
    QString UserName() const override { return QStringLiteral("admin"); }
    QStringList GroupCategoryNames() const override { return {}; }
    QList<PluginExports> Plugins() const override { return {}; }
    void PostToFrame(quint32) override {}
    int SysLogCountNotice() const override { return kTableRows * 2; }
    void MessageLine(const QString &) override {}
    CADODatabase *db = nullptr;
};

quint16 FreeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

qint64 CountLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 lines = 0;
    while (!file.atEnd())
        lines += file.read(1 << 20).count('\n');
    return lines;
}

// Only loopback exists (a fresh network namespace): the load goes nowhere
// else. if_nameindex(3) lists the calling process's namespace, which
// /sys/class/net need not.
bool InPrivateNamespace()
{
    struct if_nameindex *names = if_nameindex();
    if (!names)
        return false;
    bool onlyLoopback = true;
    for (const struct if_nameindex *n = names; n->if_index != 0; ++n)
        onlyLoopback = onlyLoopback && strcmp(n->if_name, "lo") == 0;
    if_freenameindex(names);
    return onlyLoopback;
}

// Sends `rate` datagrams a second for `seconds` to 127.0.0.1:`port`, paced
// per millisecond; returns how many it sent.
qint64 SendPaced(quint16 port, int rate, int seconds, int step)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int size = 4 * 1024 * 1024;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<std::array<char, 160>> texts(kSendBatch);
    std::vector<iovec> vectors(kSendBatch);
    std::vector<mmsghdr> headers(kSendBatch);
    const qint64 total = qint64(rate) * seconds;
    qint64 sent = 0;
    const auto start = std::chrono::steady_clock::now();
    while (sent < total) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const qint64 due = std::min<qint64>(total, qint64(elapsed * rate) + 1);
        if (sent >= due) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        const int n = int(std::min<qint64>(kSendBatch, due - sent));
        for (int i = 0; i < n; ++i) {
            const qint64 number = sent + i;
            const int length = snprintf(texts[i].data(), texts[i].size(),
                                        "<134>Dec 14 14:12:06 ap-%d hostapd[7]: wlan0: step %d message %lld of the load",
                                        int(number % 50), step, (long long)number);
            vectors[i] = {texts[i].data(), size_t(length)};
            headers[i] = mmsghdr{};
            headers[i].msg_hdr.msg_name = &to;
            headers[i].msg_hdr.msg_namelen = sizeof to;
            headers[i].msg_hdr.msg_iov = &vectors[i];
            headers[i].msg_hdr.msg_iovlen = 1;
        }
        const int done = sendmmsg(fd, headers.data(), unsigned(n), 0);
        if (done > 0)
            sent += done;
    }
    close(fd);
    return sent;
}

// Waits until `count` gives `expected`, or has stayed put for kSettleMs.
qint64 Settle(const std::function<qint64()> &count, qint64 expected)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = count();
    QElapsedTimer still;
    still.start();
    while (last < expected && still.elapsed() < kSettleMs && clock.elapsed() < kMostDrainMs) {
        QThread::msleep(100);
        const qint64 now = count();
        if (now != last)
            still.restart();
        last = now;
    }
    return last;
}

class Rsyslogd
{
public:
    bool Start(const QTemporaryDir &home, quint16 port)
    {
        const QString program = QStringLiteral("/usr/sbin/rsyslogd");
        if (!QFile::exists(program))
            return false;
        m_out = home.filePath(QStringLiteral("rsyslog.out"));
        QDir(home.path()).mkpath(QStringLiteral("rsyslog-work"));
        QFile conf(home.filePath(QStringLiteral("rsyslog.conf")));
        conf.open(QIODevice::WriteOnly);
        // The same socket buffer as the receiver's.
        conf.write(QStringLiteral("global(workDirectory=\"%1\")\n"
                                  "module(load=\"imudp\")\n"
                                  "input(type=\"imudp\" address=\"127.0.0.1\" port=\"%2\" rcvbufSize=\"16m\")\n"
                                  "*.* action(type=\"omfile\" file=\"%3\")\n")
                       .arg(home.filePath(QStringLiteral("rsyslog-work")))
                       .arg(port)
                       .arg(m_out)
                       .toUtf8());
        conf.close();
        m_process.start(program, {QStringLiteral("-n"), QStringLiteral("-f"), conf.fileName(), QStringLiteral("-i"),
                                  home.filePath(QStringLiteral("rsyslogd.pid"))});
        if (!m_process.waitForStarted(5000))
            return false;
        // Its input is up once a probe lands in the file.
        QUdpSocket probe;
        for (int i = 0; i < 100 && Lines() == 0; ++i) {
            probe.writeDatagram("<13>Dec 14 14:12:06 bench probe: up", QHostAddress::LocalHost, port);
            QThread::msleep(50);
        }
        return Lines() > 0;
    }
    ~Rsyslogd()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    qint64 Lines() const { return CountLines(m_out); }

private:
    QString m_out;
    QProcess m_process;
};

// One target's way up the ladder.
struct Ladder
{
    const char *name;
    int lossFree = 0;     // the highest rate taken whole, every one below too
    bool failed = false;
};

void Load(CADODatabase &db, const QTemporaryDir &home, int seconds, int highest)
{
    if (!InPrivateNamespace()) {
        fprintf(stderr, "load: run it in a private network namespace (scripts/in-own-netns); "
                        "an interface other than loopback exists\n");
        return;
    }
    std::atomic<quint64> announced{0};
    CSysLogReceiver receiver(&db, [&](int, int) { ++announced; }, [](const QString &line) {
        fprintf(stderr, "  receiver: %s\n", qPrintable(line));
    });
    const quint16 ourPort = FreeUdpPort();
    QString error;
    if (!receiver.Start(ourPort, &error, QStringLiteral("127.0.0.1"))) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return;
    }
    const quint16 theirPort = FreeUdpPort();
    Rsyslogd rsyslogd;
    const bool withRsyslogd = rsyslogd.Start(home, theirPort);
    if (!withRsyslogd)
        fprintf(stderr, "rsyslogd is not installed or did not start: only the receiver is measured\n");

    printf("load: %d s a step, both targets fed at once (embedded database)\n", seconds);
    printf("  %8s  %22s  %22s\n", "rate/s", "receiver stored (lost)", "rsyslogd written (lost)");
    Ladder ours{"receiver"}, theirs{"rsyslogd"};
    int step = 0;
    for (const int rate : kLadder) {
        if (rate > highest || (ours.failed && (theirs.failed || !withRsyslogd)))
            break;
        ++step;
        db.Execute(QStringLiteral("DELETE FROM SysLogTable"));
        const quint64 storedBefore = receiver.Stored();
        const qint64 linesBefore = withRsyslogd ? rsyslogd.Lines() : 0;
        qint64 sentOurs = 0, sentTheirs = 0;
        std::thread a([&] { sentOurs = SendPaced(ourPort, rate, seconds, step); });
        std::thread b([&] {
            if (withRsyslogd)
                sentTheirs = SendPaced(theirPort, rate, seconds, step);
        });
        a.join();
        b.join();
        const qint64 stored =
            Settle([&] { return qint64(receiver.Stored() - storedBefore); }, sentOurs);
        receiver.WaitIdle(kMostDrainMs);
        const qint64 written =
            withRsyslogd ? Settle([&] { return rsyslogd.Lines() - linesBefore; }, sentTheirs) : 0;
        printf("  %8d  %12lld (%7lld)  %12lld (%7lld)\n", rate, (long long)stored, (long long)(sentOurs - stored),
               (long long)written, (long long)(sentTheirs - written));
        fflush(stdout);
        for (auto [ladder, sent, got] : {std::tuple{&ours, sentOurs, stored}, std::tuple{&theirs, sentTheirs, written}}) {
            if (ladder->failed || sent == 0)
                continue;
            if (got >= sent)
                ladder->lossFree = rate;
            else
                ladder->failed = true;
        }
    }
    printf("  receiver: %llu lost in all (counted by the receiver), %llu rows announced\n",
           (unsigned long long)receiver.Lost(), (unsigned long long)announced);
    printf("sustained loss-free: receiver %d/s, rsyslogd %d/s", ours.lossFree, theirs.lossFree);
    if (theirs.lossFree > 0)
        printf(", ratio %.2f", double(ours.lossFree) / theirs.lossFree);
    if (!ours.failed || !theirs.failed)
        printf(" (the ladder ended before %s lost any)",
               !ours.failed && !theirs.failed ? "either" : (!ours.failed ? "the receiver" : "rsyslogd"));
    printf("\n");
}

void Open(CADODatabase &db)
{
    db.Execute(QStringLiteral("DELETE FROM SysLogTable"));
    db.Execute(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO SysLogTable (Facility, Priority, Sender, HostName, timestamp, Tag, Message) "
                   "SELECT 16 + i % 8, i % 8, '10.0.' || (i % 40) || '.1', 'ap-' || (i % 40), "
                   "datetime('2026-01-01', '+' || i || ' seconds'), 'hostapd', "
                   "'wlan0: station ' || printf('%012X', i) || ' associated' FROM n"),
               {kTableRows});
    BenchHost host;
    host.db = &db;
    CReportSysLogView view(host);
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    view.Reload();
    view.List()->viewport()->repaint();
    const double openMs = clock.nsecsElapsed() / 1e6;
    clock.restart();
    view.List()->scrollToBottom();
    view.List()->viewport()->repaint();
    const double bottomMs = clock.nsecsElapsed() / 1e6;
    printf("open: %d rows listed, reload and paint %.1f ms, scroll to the bottom and paint %.1f ms\n",
           view.Model()->rowCount(), openMs, bottomMs);
}

} // namespace

int main(int argc, char **argv)
{
    benchsupport::PrepareOffscreen();
    QApplication app(argc, argv);
    benchsupport::ReportUnexpectedBoxes();
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("all");
    const int seconds = qBound(1, argc > 2 ? atoi(argv[2]) : kDefaultSeconds, kMostSeconds);
    const int highest = argc > 3 ? atoi(argv[3]) : kDefaultHighestRate;
    QTemporaryDir home;
    CADODatabase db;
    benchsupport::OpenEmbeddedDatabase(home, db);
    if (what == QLatin1String("load") || what == QLatin1String("all"))
        Load(db, home, seconds, highest);
    if (what == QLatin1String("open") || what == QLatin1String("all"))
        Open(db);
    return 0;
}
