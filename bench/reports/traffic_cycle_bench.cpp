// One traffic cycle of the traffic report over 1,000 simulated dual-band
// access points (TRV-9150, through the TRV-4610 plug-in): from "Start" until
// the 2,000 band rows are stored in TransFrameTable (embedded database) and
// listed, with the longest the window's event loop did not answer (a 5 ms
// timer on its thread). Beside it the peer: the same eight objects of each
// device asked with net-snmp directly (one GET each, sent at once), nothing
// stored.
//
// Loopback only (run it in a namespace of its own: scripts/in-own-netns);
// bounded: --devices N (at most 2,000), --runs R (at most 5), every round
// given up after 60 s. QT_QPA_PLATFORM=offscreen.

#include "app/reports/report_host.h"
#include "app/reports/traffic_report.h"
#include "app/widgets/list_ctrl_ex.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "tests/apsim/simulator_process.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace {

constexpr int kRoundLimitMs = 60000;

class BenchHost : public CReportHost
{
public:
    CADODatabase *Database() const override { return db; }
    int UserLevel() const override { return 0; }
    QString UserName() const override { return QStringLiteral("admin"); }
    QStringList GroupCategoryNames() const override { return {}; }
    QList<PluginExports> Plugins() const override { return plugins; }
    void PostToFrame(quint32) override {}
    void MessageLine(const QString &) override {}
    void EventNotice(int) override {}
    void NewEvent(int, int) override {}
    CADODatabase *db = nullptr;
    QList<PluginExports> plugins;
};

int StoredRows(CADODatabase &db)
{
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM TransFrameTable"));
    return rs.GetFieldValue(0).toInt();
}

struct Round
{
    double seconds = 0;
    int rows = 0;
    qint64 longestPauseMs = 0;
    qint64 startMs = 0;   // "Start" itself: the requests sent
};

Round ReportRound(CReportTrafficFormView &view, CADODatabase &db, int devices)
{
    db.Execute(QStringLiteral("DELETE FROM TransFrameTable"));
    Round round;
    QElapsedTimer pause;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        round.longestPauseMs = std::max(round.longestPauseMs, pause.restart());
    });
    QElapsedTimer timer;
    timer.start();
    pause.start();
    ticker.start();
    view.Start();
    round.startMs = timer.elapsed();
    view.End();   // one pass; its replies are still stored
    while (view.List()->topLevelItemCount() < 2 * devices && timer.elapsed() < kRoundLimitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    round.seconds = double(timer.nsecsElapsed()) / 1e9;
    ticker.stop();
    round.longestPauseMs = std::max(round.longestPauseMs, pause.elapsed());
    round.rows = StoredRows(db);
    return round;
}

// The traffic objects of the TRV-4610 family: address, up time, then frames,
// success and retry rate of both radios.
Round NetSnmpRound(const QList<apsim::SimulatedDevice> &devices, quint16 port)
{
    static const oid kPrefix[] = {1, 3, 6, 1, 4, 1, 38517, 10, 37, 25};
    static const std::vector<std::vector<oid>> kObjects = {
        {2, 1, 1, 1, 1, 2, 1}, {1, 3, 0}, {5, 2, 2, 1, 1, 1, 8, 1}, {5, 2, 2, 1, 1, 1, 2, 1},
        {5, 2, 2, 1, 1, 1, 3, 1}, {5, 2, 2, 1, 1, 1, 8, 2}, {5, 2, 2, 1, 1, 1, 2, 2}, {5, 2, 2, 1, 1, 1, 3, 2}};
    Round round;
    netsnmp_session session;
    snmp_sess_init(&session);
    session.version = SNMP_VERSION_2c;
    static char community[] = "public";
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    int buffer = 8 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    std::unordered_set<long> pending;
    QElapsedTimer timer;
    timer.start();
    auto readReplies = [&](int waitMs) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0)
            return;
        u_char packet[65536];
        for (;;) {
            const ssize_t n = ::recv(fd, packet, sizeof packet, 0);
            if (n <= 0)
                return;
            netsnmp_pdu *reply = snmp_pdu_create(0);
            if (snmp_parse(nullptr, &session, reply, packet, size_t(n)) == 0 && pending.erase(reply->reqid)
                && reply->errstat == 0)
                round.rows += 2;
            snmp_free_pdu(reply);
        }
    };
    long requestId = 1;
    for (int i = 0; i < devices.size(); ++i) {
        netsnmp_pdu *pdu = snmp_pdu_create(SNMP_MSG_GET);
        pdu->version = SNMP_VERSION_2c;
        pdu->reqid = requestId;
        pdu->community = reinterpret_cast<u_char *>(strdup(community));
        pdu->community_len = std::strlen(community);
        for (const std::vector<oid> &tail : kObjects) {
            std::vector<oid> name(std::begin(kPrefix), std::end(kPrefix));
            name.insert(name.end(), tail.begin(), tail.end());
            snmp_add_null_var(pdu, name.data(), name.size());
        }
        size_t size = 1024, length = 0;
        auto *out = static_cast<u_char *>(malloc(size));
        snmp_build(&out, &size, &length, &session, pdu);   // encoded backwards: the end of the buffer
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        ::inet_pton(AF_INET, devices[i].Ip().toLatin1().constData(), &to.sin_addr);
        while (::sendto(fd, out + size - length, length, 0, reinterpret_cast<sockaddr *>(&to), sizeof to) < 0)
            readReplies(1);
        free(out);
        snmp_free_pdu(pdu);
        pending.insert(requestId++);
        if (i % 64 == 63)
            readReplies(0);
    }
    while (!pending.empty() && timer.elapsed() < kRoundLimitMs)
        readReplies(5);
    round.seconds = double(timer.nsecsElapsed()) / 1e9;
    ::close(fd);
    return round;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int count = 1000;
    int runs = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--devices"))
            count = qBound(1, args[i + 1].toInt(), 2000);
        else if (args[i] == QLatin1String("--runs"))
            runs = qBound(1, args[i + 1].toInt(), 5);
    }
    QTemporaryDir home;
    qputenv("AIRWARDEN_HOME", home.path().toUtf8());
    void *module = dlopen(AW_DIST_DIR "/plugins/trv4610.plx", RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::printf("plug-in: %s\n", dlerror());
        return 1;
    }
    BenchHost host;
    host.plugins = {ResolvePluginExports(module)};
    const auto setSnmp = host.plugins[0].setSnmpParameter;
    apsim::SimulatorOptions options(count, {QStringLiteral("TRV-4610")});
    apsim::SimulatorProcess sim(options);
    if (!setSnmp || !sim.Start()) {
        std::printf("simulator: %s\n", qPrintable(sim.LastError()));
        return 1;
    }
    setSnmp(0, "public", "private", sim.SnmpPort(), 300);
    CADODatabase db;
    db.Open(CADODatabase::EmbeddedConnectionText());
    if (!EnsureEmbeddedSchema(db)) {
        std::printf("database: no schema\n");
        return 1;
    }
    host.db = &db;
    const QList<apsim::SimulatedDevice> devices = sim.Devices();
    QStringList addresses;
    for (const apsim::SimulatedDevice &device : devices)
        addresses << device.Ip();
    CReportTrafficFormView view(host);
    view.OnInitialUpdate();
    view.ThresholdCheck()->setChecked(true);
    view.SetDevices(addresses, QStringList(addresses.size(), QStringLiteral("TRV-9150")));
    view.resize(1000, 700);
    view.show();

    std::printf("== One traffic cycle over %d dual-band devices (loopback) ==\n", int(devices.size()));
    std::printf("%-34s %10s %8s %14s %10s\n", "round", "seconds", "rows", "longest pause", "Start");
    for (int run = 0; run < runs; ++run) {
        const Round ours = ReportRound(view, db, int(devices.size()));
        std::printf("%-34s %10.3f %8d %11lld ms %7lld ms\n", "ours: asked, stored, listed", ours.seconds, ours.rows,
                    ours.longestPauseMs, ours.startMs);
        const Round peer = NetSnmpRound(devices, sim.SnmpPort());
        std::printf("%-34s %10.3f %8d\n", "net-snmp get only (peer)", peer.seconds, peer.rows);
        std::printf("%-34s %10.2f\n", "ratio ours / peer time", ours.seconds / peer.seconds);
    }
    return 0;
}
