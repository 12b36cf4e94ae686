// The system-log receiver under load, beside rsyslogd (imudp, writing a
// file) fed the same datagrams in the same run:
//
//   load   10,000 messages a second for 5 seconds from one loopback sender,
//          each message sent to both; afterwards the rows stored and the
//          lines rsyslogd wrote are counted (no loss is the goal)
//   open   the system log report over 1,000,000 rows: reload and first
//          paint, and the scroll to the bottom
//
// Bounded: 50,000 messages, one table of 1,000,000 rows. Loopback only;
// QT_QPA_PLATFORM=offscreen. Usage: syslog_load [load|open|all]

#include "app/core/syslog_receiver.h"
#include "app/reports/report_host.h"
#include "app/reports/syslog_report.h"
#include "bench/support/gui_db_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTableView>
#include <QUdpSocket>

#include <atomic>
#include <cstdio>

namespace {

constexpr int kRate = 10000;
constexpr int kSeconds = 5;
constexpr int kTableRows = 1000000;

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

int CountLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count('\n'));
}

void Load(CADODatabase &db, const QTemporaryDir &home)
{
    std::atomic<int> announced{0};
    CSysLogReceiver receiver(&db, [&](int, int) { ++announced; }, [](const QString &line) {
        fprintf(stderr, "%s\n", qPrintable(line));
    });
    const quint16 ourPort = FreeUdpPort();
    QString error;
    if (!receiver.Start(ourPort, &error, QStringLiteral("127.0.0.1"))) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return;
    }

    const QString rsyslogd = QStringLiteral("/usr/sbin/rsyslogd");
    const quint16 theirPort = FreeUdpPort();
    const QString outFile = home.filePath(QStringLiteral("rsyslog.out"));
    QProcess daemon;
    if (QFile::exists(rsyslogd)) {
        QFile conf(home.filePath(QStringLiteral("rsyslog.conf")));
        conf.open(QIODevice::WriteOnly);
        conf.write(QStringLiteral("global(workDirectory=\"%1\")\n"
                                  "module(load=\"imudp\")\n"
                                  "input(type=\"imudp\" address=\"127.0.0.1\" port=\"%2\" rcvbufSize=\"16m\")\n"
                                  "*.* action(type=\"omfile\" file=\"%3\")\n")
                       .arg(home.path())
                       .arg(theirPort)
                       .arg(outFile)
                       .toUtf8());
        conf.close();
        daemon.start(rsyslogd, {QStringLiteral("-n"), QStringLiteral("-f"), conf.fileName(), QStringLiteral("-i"),
                                home.filePath(QStringLiteral("rsyslogd.pid"))});
        daemon.waitForStarted(5000);
        // Its input is up once a probe lands in the file.
        QUdpSocket probe;
        for (int i = 0; i < 100 && CountLines(outFile) == 0; ++i) {
            probe.writeDatagram("<13>Dec 14 14:12:06 bench probe: up", QHostAddress::LocalHost, theirPort);
            QThread::msleep(50);
        }
    } else {
        fprintf(stderr, "rsyslogd is not installed: only the receiver is measured\n");
    }
    const int rsyslogBefore = CountLines(outFile);

    QUdpSocket socket;
    const int total = kRate * kSeconds;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < total; ++i) {
        // Paced: message i leaves at i / kRate seconds.
        while (clock.nsecsElapsed() < qint64(i) * 1000000000 / kRate)
            QThread::usleep(50);
        const QByteArray d = QStringLiteral("<134>Dec 14 14:12:06 ap-%1 hostapd[7]: wlan0: message %2 of the load")
                                 .arg(i % 50)
                                 .arg(i)
                                 .toUtf8();
        socket.writeDatagram(d, QHostAddress::LocalHost, ourPort);
        socket.writeDatagram(d, QHostAddress::LocalHost, theirPort);
    }
    const double sendSeconds = clock.nsecsElapsed() / 1e9;
    QElapsedTimer drain;
    drain.start();
    while (receiver.Stored() < quint64(total) && drain.elapsed() < 30000)
        QThread::msleep(20);
    receiver.WaitIdle(30000);
    const double storeSeconds = clock.nsecsElapsed() / 1e9;
    for (int i = 0; i < 100 && CountLines(outFile) - rsyslogBefore < total; ++i)
        QThread::msleep(50);
    const int rsyslogLines = CountLines(outFile) - rsyslogBefore;
    daemon.terminate();
    daemon.waitForFinished(5000);

    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM SysLogTable"));
    int rows = 0;
    rs.GetFieldValue(0, rows);
    printf("load: %d messages sent in %.2f s (%.0f/s)\n", total, sendSeconds, total / sendSeconds);
    printf("  receiver: %d rows stored, %d announced, %llu lost, all stored after %.2f s\n", rows,
           int(announced), (unsigned long long)receiver.Lost(), storeSeconds);
    printf("  rsyslogd: %d lines written\n", rsyslogLines);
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
    QTemporaryDir home;
    CADODatabase db;
    benchsupport::OpenEmbeddedDatabase(home, db);
    if (what == QLatin1String("load") || what == QLatin1String("all"))
        Load(db, home);
    if (what == QLatin1String("open") || what == QLatin1String("all"))
        Open(db);
    return 0;
}
