// Tablehand's Backup and Restore of a database with many
// EventInformationTable rows (200,000 unless the first argument says
// otherwise) and the objects a real installation may hold beside its
// tables: a view over the events table, a BEFORE INSERT and an AFTER UPDATE
// trigger on it, a procedure, a function and an event (disabled: it never
// runs). The objects are made by the database's owner before the dump, so
// the dump's DEFINER clauses name that account and both loads make them.
// Each command is timed beside the same client programs run by hand in the
// same run, the hand's command first and Tablehand's second, then the
// other way round.
//
// Backup: Tablehand's Backup beside `mariadb-dump --single-transaction
// --routines --events NAME`, the dump Tablehand runs.
//
// Restore: Tablehand's Restore of that dump into the database, which holds
// the same data and objects (so the safety dump costs what it costs a
// user), beside the bare load `mariadb -h 127.0.0.1 -u U -pP NAME < file`,
// logged in as an administrator (every privilege, with GRANT OPTION: the
// file loads as the database's own account tablehand_NAME, let in for the
// run and locked again after it; the bare load keeps the definers the file
// names) and as the account with rights on the database alone (it loads
// the file itself). Tablehand's load reads a copy of the file whose DEFINER
// clauses say CURRENT_USER, so its objects are the loading account's. Each
// run prints both times, the ratio Tablehand/bare and where Tablehand's
// time went, step by step: the read of the file into its copies ("Reading
// ...", off the window's thread), then each tool step by the label CToolRun
// announces by stepStarted (the probe, letting the account in, its rights,
// the safety dump, the drop and create, the load, the tables' check,
// locking the account again); each account's medians follow.
//
// While Tablehand's tools run, a timer asks the window to repaint every
// 50 ms; the paints it got are counted (the window stays live).
//
// Needs the MariaDB server of run-bench.sh (the AW_TEST_MARIADB_* variables;
// the socket's root account makes the two accounts). Bounded: two Backup
// rounds, RESTORE_ROUNDS (second argument, default 6) Restore rounds per
// account, one database.

#include "tools/tablehand/client_tools.h"
#include "tools/tablehand/dump_scan.h"
#include "tools/tablehand/maintenance_dlg.h"
#include "tools/tablehand/restore_copy.h"

#include "common/controls/modal_seam.h"

#include <QApplication>
#include <QChildEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr int kDefaultRows = 200000;
constexpr int kDefaultRestoreRounds = 6;
constexpr int kBackupRounds = 2;
constexpr int kRepaintMs = 50;
const QString kBenchDatabase = QStringLiteral("thbench");

struct Login
{
    const char *what;
    QString user, password;
};

// The account of the peer (every privilege, no GRANT OPTION: populates and
// backs up), and the two the restore logs in with.
Login g_peer{"peer", {}, {}};
const Login kAdmin{"administrator (GRANT OPTION): loads as the database's own account", QStringLiteral("thadmin"),
                   QStringLiteral("th-admin-pw")};
const Login kOwner{"owner of the database alone: loads as itself", QStringLiteral("thowner"),
                   QStringLiteral("th-owner-pw")};

QStringList AccountArguments(const Login &login)
{
    return {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-u") + login.user,
            QStringLiteral("-p") + login.password};
}

// A program run to its end; its seconds. A failure ends the benchmark.
double RunProgram(const QString &program, const QStringList &arguments, const QString &input = QString(),
                  const QString &output = QString(), QByteArray *out = nullptr)
{
    QProcess process;
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        std::exit(1);
    }
    if (out)
        *out = process.readAllStandardOutput();
    return seconds;
}

// A client program run as a user would run it, logged in as `login`.
double RunByHand(const Login &login, const QString &program, const QStringList &arguments,
                 const QString &input = QString(), const QString &output = QString())
{
    return RunProgram(program, AccountArguments(login) + arguments, input, output);
}

QString Query(const Login &login, const QString &statement)
{
    QByteArray out;
    RunProgram(QStringLiteral("mariadb"),
               AccountArguments(login) + QStringList{QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"),
                                                     statement, kBenchDatabase},
               QString(), QString(), &out);
    return QString::fromUtf8(out).trimmed();
}

// The restore's two accounts, made through the server's socket as root.
void MakeAccounts()
{
    const QString statements =
        QStringLiteral("DROP USER IF EXISTS thadmin@'127.0.0.1', thowner@'127.0.0.1'; "
                       "CREATE USER thadmin@'127.0.0.1' IDENTIFIED BY '%1'; "
                       "GRANT ALL PRIVILEGES ON *.* TO thadmin@'127.0.0.1' WITH GRANT OPTION; "
                       "CREATE USER thowner@'127.0.0.1' IDENTIFIED BY '%2'; "
                       "GRANT ALL PRIVILEGES ON `%3`.* TO thowner@'127.0.0.1'")
            .arg(kAdmin.password, kOwner.password, kBenchDatabase);
    RunProgram(QStringLiteral("mariadb"),
               {QStringLiteral("--no-defaults"),
                QStringLiteral("--socket=") + qEnvironmentVariable("AW_TEST_MARIADB_SOCKET"), QStringLiteral("-uroot"),
                QStringLiteral("-e"), statements});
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

// What a tool step of Tablehand's run is, by the label CToolRun announces
// for it (replace_plan.cpp and maintenance_dlg.cpp name them); a step of
// another label is named by its own words.
QString StepName(const QString &label)
{
    static const std::pair<const char *, const char *> kSteps[] = {
        {"Asking the server about ", "probe"},
        {"Letting the account ", "let in"},
        {"Checking the rights of the account ", "rights"},
        {"Making the safety copy of ", "safety dump"},
        {"Emptying the database ", "drop/create"},
        {"Loading ", "load"},
        {"Checking the tables of ", "check"},
        {"Locking the account ", "lock"},
        {"Putting the database ", "put back"},
    };
    for (const auto &[start, name] : kSteps)
        if (label.startsWith(QLatin1String(start)))
            return QLatin1String(name);
    return label.isEmpty() ? QStringLiteral("other") : label;
}

// The steps of one Tablehand command, as CToolRun announces them: the
// window's run is found as the parent of the first program it makes (a
// child event every object of the application thread passes through the
// application's event filters).
class StepClock : public QObject
{
public:
    struct Mark
    {
        QString step;
        double at;
    };

    void Begin()
    {
        m_marks.clear();
        m_clock.start();
    }
    double Now() const { return m_clock.nsecsElapsed() / 1e9; }
    void Note(const QString &step) { m_marks.push_back({step, Now()}); }
    void ForgetFirst()
    {
        if (!m_marks.empty())
            m_marks.erase(m_marks.begin());
    }
    // The seconds of each named step (steps of one name add up), the last
    // ending at `end`.
    std::map<QString, double> Split(double end) const
    {
        std::map<QString, double> split;
        for (size_t i = 0; i < m_marks.size(); ++i)
            split[m_marks[i].step] += (i + 1 < m_marks.size() ? m_marks[i + 1].at : end) - m_marks[i].at;
        return split;
    }
    QStringList Order() const
    {
        QStringList order;
        for (const auto &mark : m_marks)
            if (!order.contains(mark.step))
                order << mark.step;
        return order;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && !m_run) {
            if (auto *run = qobject_cast<CToolRun *>(watched)) {
                m_run = run;
                connect(run, &CToolRun::stepStarted, this,
                        [this](const QString &label) { Note(StepName(label)); }, Qt::DirectConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<CToolRun> m_run;
    QElapsedTimer m_clock;
    std::vector<Mark> m_marks;
};

StepClock *g_steps = nullptr;
// What Tablehand said last in a box that was no question, and whether it
// was a failure.
QString g_lastMessage;
bool g_failed = false;

struct ToolTiming
{
    double seconds;
    int paints;
    std::map<QString, double> split;
};

// Presses the window's button and runs the event loop until the command
// has ended. A command that says it failed ends the benchmark.
ToolTiming RunByTablehand(CMaintenanceDlg &dialog, const char *button)
{
    PaintCounter counter;
    dialog.installEventFilter(&counter);
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &dialog, [&dialog] { dialog.update(); });
    repaint.start(kRepaintMs);
    bool ended = false;
    const auto connection = QObject::connect(&dialog, &CMaintenanceDlg::commandFinished, [&ended] { ended = true; });
    g_failed = false;
    g_lastMessage.clear();
    g_steps->Begin();
    // A restore reads its file first, off the window's thread, saying
    // "Reading ...": the copy and the scan at once, then the copy whose
    // DEFINER clauses name CURRENT_USER (the file's first look and the
    // thread's start count with it); then the tool steps follow.
    g_steps->Note(QStringLiteral("scan+copy"));
    dialog.findChild<QPushButton *>(QLatin1String(button))->click();
    if (!dialog.findChild<QLabel *>(QStringLiteral("statusLabel"))->text().startsWith(QLatin1String("Reading ")))
        g_steps->ForgetFirst();
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = g_steps->Now();
    QObject::disconnect(connection);
    dialog.removeEventFilter(&counter);
    if (g_failed) {
        std::fprintf(stderr, "Tablehand's %s failed: %s\n", button, qPrintable(g_lastMessage));
        std::exit(1);
    }
    return {seconds, counter.paints, g_steps->Split(seconds)};
}

// A view over the events table, a trigger before each insert into it and
// one after each update of it, a procedure, a function and an event that
// never runs (DISABLE), as an installation's own additions may be.
const QString kObjects = QStringLiteral(
    "CREATE VIEW UnreadEventView AS SELECT ID, eventName, DateTime, Source, Description "
    "FROM EventInformationTable WHERE ReadFlag = 0; "
    "CREATE TRIGGER EventInformationBeforeInsert BEFORE INSERT ON EventInformationTable FOR EACH ROW "
    "SET NEW.DateTime = IFNULL(NEW.DateTime, NOW()); "
    "CREATE TRIGGER EventInformationAfterUpdate AFTER UPDATE ON EventInformationTable FOR EACH ROW "
    "SET @EventsMarkedRead = IFNULL(@EventsMarkedRead, 0) + (NEW.ReadFlag <> OLD.ReadFlag); "
    "CREATE PROCEDURE MarkEventsRead(IN upTo DATETIME) MODIFIES SQL DATA "
    "UPDATE EventInformationTable SET ReadFlag = 1 WHERE ReadFlag = 0 AND DateTime <= upTo; "
    "CREATE FUNCTION UnreadEventCount() RETURNS INT READS SQL DATA "
    "RETURN (SELECT COUNT(*) FROM EventInformationTable WHERE ReadFlag = 0); "
    "CREATE EVENT PurgeOldEvents ON SCHEDULE EVERY 1 DAY DISABLE "
    "DO DELETE FROM EventInformationTable WHERE DateTime < NOW() - INTERVAL 365 DAY");
constexpr int kObjectsMade = 6;
// The definers of the database's objects, one a line: "user@host kind name".
const QString kObjectDefiners = QStringLiteral(
    "SELECT CONCAT(DEFINER, ' view ', TABLE_NAME) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = DATABASE() "
    "UNION ALL SELECT CONCAT(DEFINER, ' trigger ', TRIGGER_NAME) FROM information_schema.TRIGGERS "
    "WHERE TRIGGER_SCHEMA = DATABASE() "
    "UNION ALL SELECT CONCAT(DEFINER, ' ', LOWER(ROUTINE_TYPE), ' ', ROUTINE_NAME) FROM information_schema.ROUTINES "
    "WHERE ROUTINE_SCHEMA = DATABASE() "
    "UNION ALL SELECT CONCAT(DEFINER, ' event ', EVENT_NAME) FROM information_schema.EVENTS "
    "WHERE EVENT_SCHEMA = DATABASE()");
const QString kObjectCount = QStringLiteral("SELECT COUNT(*) FROM (%1) AS objects").arg(kObjectDefiners);

// The accounts that define the database's objects, each with how many.
QString DefinersText(const Login &login)
{
    std::map<QString, int> definers;
    for (const QString &line : Query(login, kObjectDefiners).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        ++definers[line.section(QLatin1Char(' '), 0, 0)];
    QStringList parts;
    for (const auto &[definer, count] : definers)
        parts << QStringLiteral("%1 (%2)").arg(definer).arg(count);
    return parts.join(QStringLiteral(", "));
}

void Populate(int rows)
{
    RunByHand(g_peer, QStringLiteral("mariadb"),
              {QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1 CHARACTER SET utf8mb4 "
                                                    "COLLATE utf8mb4_unicode_ci")
                                         .arg(kBenchDatabase)});
    RunByHand(g_peer, QStringLiteral("mariadb"), {kBenchDatabase},
              QDir(QStringLiteral(AW_DIST_DIR)).filePath(QStringLiteral("db/awd2db.sql")));
    // Events as the trap receiver writes them: names from the suite's
    // event table, a few hundred access points, a description and a
    // content of a trap's length.
    const QString insert = QStringLiteral(
        "INSERT INTO EventInformationTable (eventName, DateTime, Source, Description, ReadFlag, Content) "
        "SELECT ELT(1 + seq % 6, 'Cold Start', 'Link Down', 'Link Up', 'Authentication Failure', "
        "'Rogue AP Detected', 'Station Associated'), "
        "'2024-01-01' + INTERVAL seq * 30 SECOND, CONCAT('10.0.', seq % 40, '.', 1 + seq % 250), "
        "CONCAT('AP-', LPAD(seq % 400, 3, '0'), ' reported event ', seq), seq % 2, "
        "CONCAT('Trap from 10.0.', seq % 40, '.', 1 + seq % 250, ' uptime ', seq * 37, "
        "' bssid 00:1A:2B:', LPAD(HEX(seq % 256), 2, '0'), ':', LPAD(HEX(seq DIV 256 % 256), 2, '0'), ':3C "
        "ifIndex ', 1 + seq % 8, ' ssid Office-', seq % 12) "
        "FROM seq_1_to_%1").arg(rows);
    const double seconds = RunByHand(g_peer, QStringLiteral("mariadb"), {QStringLiteral("-e"), insert, kBenchDatabase});
    // The objects, made by the database's owner: the dump names it in their
    // DEFINER clauses, which both accounts' bare loads may keep.
    RunByHand(kOwner, QStringLiteral("mariadb"), {QStringLiteral("-e"), kObjects, kBenchDatabase});
    std::printf("populated %d EventInformationTable rows in %.1f s; %s objects beside them\n", rows, seconds,
                qPrintable(Query(kOwner, kObjectCount)));
}

void Report(const char *what, double hand, const ToolTiming &tool)
{
    std::printf("%-8s by hand %7.2f s   Tablehand %7.2f s   (ratio %.2f)   %d paints while it ran\n", what, hand,
                tool.seconds, tool.seconds / hand, tool.paints);
}

QString SplitText(const std::map<QString, double> &split, const QStringList &order)
{
    QStringList parts;
    for (const QString &step : order) {
        const auto it = split.find(step);
        if (it != split.end())
            parts << QStringLiteral("%1 %2").arg(step).arg(it->second, 0, 'f', 2);
    }
    return parts.join(QStringLiteral(", "));
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString LoadText()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("?");
}

// The restore's first step alone, on the window's thread: the scan of the
// file in pieces of 1 MiB, the copy of it, and the read Tablehand makes of
// it (CRestoreCopy: the copy and the scan at once, then the copy whose
// DEFINER clauses name CURRENT_USER).
void ScanAndCopyAlone(const QString &file, const QString &copyPath)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        std::exit(1);
    QByteArray piece(1 << 20, Qt::Uninitialized);
    QElapsedTimer clock;
    clock.start();
    CDumpScanner scanner(kBenchDatabase);
    for (qint64 got; (got = in.read(piece.data(), piece.size())) > 0;)
        scanner.Feed(QByteArrayView(piece.constData(), got));
    scanner.Finish();
    const double scan = clock.nsecsElapsed() / 1e9;
    in.seek(0);
    QFile copy(copyPath);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::exit(1);
    clock.restart();
    for (qint64 got; (got = in.read(piece.data(), piece.size())) > 0;)
        copy.write(piece.constData(), got);
    copy.flush();
    const double copied = clock.nsecsElapsed() / 1e9;
    copy.remove();
    const double megabytes = in.size() / 1e6;
    const DumpReach reach = scanner.Result();
    std::printf("the file's %.1f MB alone: scan %.2f s (%.0f MB/s, %s), copy %.2f s (%.0f MB/s)\n", megabytes, scan,
                megabytes / scan, reach.showsItsEnd ? "shows its end" : "does NOT show its end", copied,
                megabytes / copied);
    DumpReach read;
    clock.restart();
    {
        CRestoreCopy restoreCopy;
        const QString problem = restoreCopy.Make(file, kBenchDatabase, &read);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "the restore's read of the file failed: %s\n", qPrintable(problem));
            std::exit(1);
        }
    }
    const double whole = clock.nsecsElapsed() / 1e9;
    std::printf("the restore's read of it: %.2f s (%.0f MB/s), %lld DEFINER clauses (%s) made CURRENT_USER; "
                "objects made: %lld\n",
                whole, megabytes / whole, qint64(read.definerPlaces.size()),
                qPrintable(read.definers.join(QStringLiteral(", "))), qint64(read.objects.size()));
}

void SetField(CMaintenanceDlg &dialog, const char *name, const QString &text)
{
    dialog.findChild<QLineEdit *>(QLatin1String(name))->setText(text);
}

void BackupRounds(CMaintenanceDlg &dialog, const QString &handFile)
{
    SetField(dialog, "userEdit", g_peer.user);
    SetField(dialog, "passwordEdit", g_peer.password);
    for (int round = 0; round < kBackupRounds; ++round) {
        const auto hand = [&] {
            return RunByHand(g_peer, QStringLiteral("mariadb-dump"),
                             {QStringLiteral("--single-transaction"), QStringLiteral("--routines"),
                              QStringLiteral("--events"), kBenchDatabase},
                             QString(), handFile);
        };
        double seconds = 0;
        ToolTiming tool{};
        if (round % 2 == 0) {
            seconds = hand();
            tool = RunByTablehand(dialog, "backupButton");
        } else {
            tool = RunByTablehand(dialog, "backupButton");
            seconds = hand();
        }
        Report("Backup", seconds, tool);
    }
}

// The restore of `file` by Tablehand's window, logged in as `login`, beside
// the bare load, in both orders; the medians.
void RestoreRounds(CMaintenanceDlg &dialog, const Login &login, const QString &file, int rows, int rounds)
{
    std::printf("\nRestore, logged in as the %s (load %s)\n", login.what, qPrintable(LoadText()));
    SetField(dialog, "userEdit", login.user);
    SetField(dialog, "passwordEdit", login.password);
    SetField(dialog, "restoreEdit", file);
    const auto bare = [&] { return RunByHand(login, QStringLiteral("mariadb"), {kBenchDatabase}, file); };
    // Both loads give back every row and every object.
    const auto whole = [&] {
        const QString count = Query(login, QStringLiteral("SELECT COUNT(*) FROM EventInformationTable"));
        if (count != QString::number(rows)) {
            std::fprintf(stderr, "the database holds %s rows, not %d\n", qPrintable(count), rows);
            std::exit(1);
        }
        const QString objects = Query(login, kObjectCount);
        if (objects != QString::number(kObjectsMade)) {
            std::fprintf(stderr, "the database holds %s objects, not %d\n", qPrintable(objects), kObjectsMade);
            std::exit(1);
        }
    };
    // An account of the database alone may replace it only while it
    // defines every object the database holds: after Tablehand's load as
    // the database's own account the objects are that account's, and a
    // bare load (untimed) gives them back the file's definer.
    const QString definers = DefinersText(login);
    std::printf("  the objects' definers: %s\n", qPrintable(definers));
    if (&login == &kOwner && definers != QStringLiteral("%1@127.0.0.1 (%2)").arg(login.user).arg(kObjectsMade)) {
        bare();
        std::printf("  after an untimed bare load: %s\n", qPrintable(DefinersText(login)));
    }
    std::vector<double> bareTimes, toolTimes, ratios;
    std::map<QString, std::vector<double>> steps;
    QStringList order;
    QString toolDefiners;
    const auto byTablehand = [&] {
        const ToolTiming tool = RunByTablehand(dialog, "restoreButton");
        whole();
        toolDefiners = DefinersText(login);
        return tool;
    };
    for (int round = 0; round < rounds; ++round) {
        double hand = 0;
        ToolTiming tool{};
        if (round % 2 == 0) {
            hand = bare();
            whole();
            tool = byTablehand();
        } else {
            tool = byTablehand();
            hand = bare();
            whole();
        }
        order = g_steps->Order();
        std::printf("  %-14s bare %6.2f s   Tablehand %6.2f s   ratio %.2f   %d paints\n",
                    round % 2 == 0 ? "bare first" : "Tablehand first", hand, tool.seconds, tool.seconds / hand,
                    tool.paints);
        std::printf("    split: %s\n", qPrintable(SplitText(tool.split, order)));
        if (round < 2)
            std::printf("    Tablehand's load left the objects' definers: %s\n", qPrintable(toolDefiners));
        bareTimes.push_back(hand);
        toolTimes.push_back(tool.seconds);
        ratios.push_back(tool.seconds / hand);
        for (const QString &step : order)
            steps[step].push_back(tool.split.count(step) ? tool.split.at(step) : 0.0);
    }
    std::map<QString, double> medians;
    for (const auto &[step, times] : steps)
        medians[step] = Median(times);
    const double bareMedian = Median(bareTimes), toolMedian = Median(toolTimes);
    std::printf("  medians: bare %.2f s   Tablehand %.2f s   ratio %.2f (median of the runs' ratios %.2f)   "
                "load %s\n",
                bareMedian, toolMedian, toolMedian / bareMedian, Median(ratios), qPrintable(LoadText()));
    std::printf("  median split: %s\n", qPrintable(SplitText(medians, order)));
    double safety = 0;
    for (const auto &[step, seconds] : medians)
        if (step != QLatin1String("load"))
            safety += seconds;
    std::printf("  beside the load (%.2f s): %.2f s, %.0f %% of the bare load\n",
                medians.count(QStringLiteral("load")) ? medians.at(QStringLiteral("load")) : 0.0, safety,
                100.0 * safety / bareMedian);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : kDefaultRows;
    const int restoreRounds = argc > 2 ? std::atoi(argv[2]) : kDefaultRestoreRounds;
    g_peer.user = qEnvironmentVariable("AW_TEST_MARIADB_USER");
    g_peer.password = qEnvironmentVariable("AW_TEST_MARIADB_PASSWORD");
    if (g_peer.user.isEmpty() || rows <= 0 || restoreRounds <= 0) {
        std::fprintf(stderr, "usage: unshare -n -- bash bench/tablehand/run-bench.sh [ROWS [RESTORE_ROUNDS]]\n");
        return 2;
    }
    // The replace question is answered Yes; any other question No (the
    // offer of a safety dump a run left would be one); a warning is a
    // failure.
    ModalSeam::SetResponder([](const ModalSeam::Request &request) {
        if (request.dialog)
            return int(QDialog::Rejected);
        if (request.buttons.testFlag(QMessageBox::Yes)) {
            if (request.text.startsWith(QString::fromUtf8(MaintenanceText::kReplaceQuestion)))
                return int(QMessageBox::Yes);
            g_failed = true;
            g_lastMessage = request.text;
            return int(QMessageBox::No);
        }
        g_lastMessage = request.text;
        if (request.icon != ModalSeam::Icon::Information)
            g_failed = true;
        return int(QMessageBox::Ok);
    });
    QTemporaryDir files;
    qputenv("TMPDIR", QFile::encodeName(files.path()));
    // The safety dump and the account records go into a data folder of the run.
    qputenv("AIRWARDEN_HOME", QFile::encodeName(files.filePath(QStringLiteral("data"))));
    StepClock steps;
    g_steps = &steps;
    app.installEventFilter(&steps);

    std::printf("%d processors; load %s\n", QThread::idealThreadCount(), qPrintable(LoadText()));
    MakeAccounts();
    Populate(rows);

    CMaintenanceDlg dialog(QStringLiteral(AW_DIST_DIR));
    dialog.SetMainProgramProbe([] { return false; });
    SetField(dialog, "serverEdit", QStringLiteral("127.0.0.1"));
    SetField(dialog, "databaseEdit", kBenchDatabase);
    const QString handFile = files.filePath(QStringLiteral("hand.sql"));
    const QString toolFile = files.filePath(QStringLiteral("tablehand.sql"));
    SetField(dialog, "backupEdit", toolFile);
    dialog.show();

    BackupRounds(dialog, handFile);
    std::printf("         dump sizes: by hand %lld bytes, Tablehand %lld bytes\n", QFileInfo(handFile).size(),
                QFileInfo(toolFile).size());
    // Both restores load Tablehand's own backup.
    ScanAndCopyAlone(toolFile, files.filePath(QStringLiteral("copy.sql")));
    RestoreRounds(dialog, kAdmin, toolFile, rows, restoreRounds);
    RestoreRounds(dialog, kOwner, toolFile, rows, restoreRounds);
    return 0;
}
