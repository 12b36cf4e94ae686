// Tablehand's Backup and Restore of a database with many
// EventInformationTable rows (1,000,000 unless the first argument says
// otherwise), each beside the same client programs run by hand in the same
// run, the hand's command first and Tablehand's second, then the other way
// round. While Tablehand's tools run, a timer asks the window to repaint
// every 50 ms; the paints it got are counted (the window stays live).
//
// Needs the MariaDB server of run-bench.sh (the AW_TEST_MARIADB_* variables).
// Bounded: two rounds of each command, one database.

#include "tools/tablehand/maintenance_dlg.h"

#include "common/controls/modal_seam.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDefaultRows = 1000000;
constexpr int kRepaintMs = 50;
constexpr int kRounds = 2;
const QString kBenchDatabase = QStringLiteral("thbench");

struct Peer
{
    QString socket, user, password;
};

Peer g_peer;

QStringList Account()
{
    return {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-u") + g_peer.user,
            QStringLiteral("-p") + g_peer.password};
}

// A client program run as a user would run it; its seconds.
double RunByHand(const QString &program, const QStringList &arguments, const QString &input = QString(),
                 const QString &output = QString())
{
    QProcess process;
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    QElapsedTimer clock;
    clock.start();
    process.start(program, Account() + arguments);
    process.waitForFinished(-1);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        std::exit(1);
    }
    return seconds;
}

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

struct ToolTiming
{
    double seconds;
    int paints;
};

// Presses the window's button and runs the event loop until the command
// has ended.
ToolTiming RunByTablehand(CMaintenanceDlg &dialog, const char *button)
{
    PaintCounter counter;
    dialog.installEventFilter(&counter);
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &dialog, [&dialog] { dialog.update(); });
    repaint.start(kRepaintMs);
    bool ended = false;
    const auto connection = QObject::connect(&dialog, &CMaintenanceDlg::commandFinished, [&ended] { ended = true; });
    QElapsedTimer clock;
    clock.start();
    dialog.findChild<QPushButton *>(QLatin1String(button))->click();
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = clock.nsecsElapsed() / 1e9;
    QObject::disconnect(connection);
    dialog.removeEventFilter(&counter);
    return {seconds, counter.paints};
}

void Populate(int rows)
{
    RunByHand(QStringLiteral("mariadb"),
              {QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1 CHARACTER SET utf8mb4 "
                                                    "COLLATE utf8mb4_unicode_ci")
                                         .arg(kBenchDatabase)});
    RunByHand(QStringLiteral("mariadb"), {kBenchDatabase},
              QDir(QStringLiteral(AW_DIST_DIR)).filePath(QStringLiteral("db/awd2db.sql")));
    const QString insert = QStringLiteral(
        "INSERT INTO EventInformationTable (eventName, DateTime, Source, Description, ReadFlag, Content) "
        "SELECT ELT(1 + seq % 4, 'Cold Start', 'Link Down', 'Link Up', 'Authentication Failure'), "
        "'2024-01-01' + INTERVAL seq * 30 SECOND, CONCAT('10.0.', seq % 40, '.', seq % 250), "
        "CONCAT('Event number ', seq), seq % 2, CONCAT('The access point reported event ', seq) "
        "FROM seq_1_to_%1").arg(rows);
    const double seconds = RunByHand(QStringLiteral("mariadb"), {QStringLiteral("-e"), insert, kBenchDatabase});
    std::printf("populated %d EventInformationTable rows in %.1f s\n", rows, seconds);
}

void Report(const char *what, double hand, const ToolTiming &tool)
{
    std::printf("%-8s by hand %7.2f s   Tablehand %7.2f s   (%+5.1f %%)   %d paints while it ran\n", what, hand,
                tool.seconds, 100.0 * (tool.seconds - hand) / hand, tool.paints);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : kDefaultRows;
    g_peer = {qEnvironmentVariable("AW_TEST_MARIADB_SOCKET"), qEnvironmentVariable("AW_TEST_MARIADB_USER"),
              qEnvironmentVariable("AW_TEST_MARIADB_PASSWORD")};
    if (g_peer.user.isEmpty() || rows <= 0) {
        std::fprintf(stderr, "usage: unshare -n -- bash bench/tablehand/run-bench.sh [ROWS]\n");
        return 2;
    }
    // Every message box is answered Yes / OK.
    ModalSeam::SetResponder([](const ModalSeam::Request &request) {
        return request.dialog ? int(QDialog::Rejected) : int(request.buttons.testFlag(QMessageBox::Yes)
                                                                  ? QMessageBox::Yes : QMessageBox::Ok);
    });
    QTemporaryDir files;
    qputenv("TMPDIR", QFile::encodeName(files.path()));
    Populate(rows);

    CMaintenanceDlg dialog(QStringLiteral(AW_DIST_DIR));
    dialog.SetMainProgramProbe([] { return false; });
    const auto set = [&dialog](const char *name, const QString &text) {
        dialog.findChild<QLineEdit *>(QLatin1String(name))->setText(text);
    };
    set("serverEdit", QStringLiteral("127.0.0.1"));
    set("userEdit", g_peer.user);
    set("passwordEdit", g_peer.password);
    set("databaseEdit", kBenchDatabase);
    const QString handFile = files.filePath(QStringLiteral("hand.sql"));
    const QString toolFile = files.filePath(QStringLiteral("tablehand.sql"));
    set("backupEdit", toolFile);
    set("restoreEdit", toolFile);
    dialog.show();

    for (int round = 0; round < kRounds; ++round) {
        // The hand's commands as the README's reader would type them.
        const auto handBackup = [&] {
            return RunByHand(QStringLiteral("mariadb-dump"),
                             {QStringLiteral("--single-transaction"), kBenchDatabase}, QString(), handFile);
        };
        const auto handRestore = [&] {
            return RunByHand(QStringLiteral("mariadb"),
                             {QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1 "
                                                                   "CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci")
                                                        .arg(kBenchDatabase)})
                   + RunByHand(QStringLiteral("mariadb"), {kBenchDatabase}, handFile);
        };
        double hand = 0;
        ToolTiming tool{};
        if (round % 2 == 0) {
            hand = handBackup();
            tool = RunByTablehand(dialog, "backupButton");
        } else {
            tool = RunByTablehand(dialog, "backupButton");
            hand = handBackup();
        }
        Report("Backup", hand, tool);
        std::printf("         dump sizes: by hand %lld bytes, Tablehand %lld bytes\n",
                    QFileInfo(handFile).size(), QFileInfo(toolFile).size());
        if (round % 2 == 0) {
            hand = handRestore();
            tool = RunByTablehand(dialog, "restoreButton");
        } else {
            tool = RunByTablehand(dialog, "restoreButton");
            hand = handRestore();
        }
        Report("Restore", hand, tool);
    }
    return 0;
}
