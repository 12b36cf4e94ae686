#pragma once

#include "common/controls/modal_seam.h"
#include "tools/tablehand/client_tools.h"
#include "tools/tablehand/dump_scan.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTemporaryDir;
class QThread;

// The dialog texts the user sees.
namespace MaintenanceText {
inline constexpr char kTitle[] = "MySQL Server Maintenance";
inline constexpr char kNoDatabaseName[] = "Please press the database name!";
inline constexpr char kReplaceQuestion[] = "Rebuilder this database will replace old data!, will you do it?";
inline constexpr char kCreateSuccess[] = "Create the database:%1 success";
inline constexpr char kCreateFailure[] = "Create the database:%1 fail! Please check you press parameter, Try again!";
inline constexpr char kBackupSuccess[] = "Backup success!";
inline constexpr char kBackupFailure[] = "Backup faile!";
inline constexpr char kRestoreFailure[] = "Restore fail!";
inline constexpr char kRestoreSuccessRestart[] = "Restore success! Please restart the Airwarden!";
inline constexpr char kRestoreSuccess[] = "Restore success!";
inline constexpr char kNoTools[] = "Please Install MySQL Server5.0";
// Tables an older version's run that did not end left set aside.
inline constexpr char kKeptQuestion[] =
    "The database %1 holds %2 table(s) set aside by a restore or update that did not finish (named ~kept~NAME). "
    "The tables under their own names hold what that run loaded, perhaps only a part of it.\n\n"
    "Put the set-aside tables back, replacing the tables there now?";
inline constexpr char kKeptDeclined[] =
    "The set-aside tables stay in the database %1; Update and Restore start once they are put back.";
inline constexpr char kPutBackDone[] =
    "The set-aside tables of the database %1 have their names back: it is as it was before the run that did not "
    "finish.";
inline constexpr char kPutBackFailed[] = "The set-aside tables of the database %1 could not be put back: %2";
inline constexpr char kPutBackAsItWas[] = "The database was put back as it was.";
// The safety dump a replace that was cut off left.
inline constexpr char kSafetyQuestion[] =
    "A restore or update of the database %1 did not finish. Its safety dump %2 holds the database as it was "
    "before that run; the database now holds what the run loaded, perhaps only a part of it.\n\n"
    "Put back, replacing what the database holds now?";
inline constexpr char kSafetyDeclined[] =
    "The safety dump of the database %1 stays at %2; Update and Restore of %1 start once it is put back.";
inline constexpr char kSafetyDone[] = "The database %1 was put back from its safety dump: it is as it was before "
                                      "the run that did not finish.";
inline constexpr char kSafetyFailed[] = "The database %1 could not be put back from its safety dump %2: %3";
inline constexpr char kSafetyKept[] =
    "The database %1 could not be put back as it was (%2). Its safety dump stays at %3; Tablehand offers it back at "
    "its next start.";
inline constexpr char kNoEndMark[] =
    "The file %1 carries no mark of its end (a dump made with --compact): nothing shows that it is whole.";
// Refusals before anything changes.
inline constexpr char kMayNotReplace[] =
    "The account %1 may not drop and create the database %2, which a restore or update does: nothing was changed.";
inline constexpr char kObjectDefiner[] =
    "The %1 of the database %2 is defined by %3, and the account %4 may not define objects as another account: "
    "if the run failed it could not be made again. Nothing was changed.";
inline constexpr char kFileDefiner[] =
    "The restore file %1 defines objects as the account %2 (DEFINER=): a restore makes the objects of a file "
    "defined by the account that restores it (%3), and by no other. Such objects are made by that account itself "
    "or by hand. Nothing was changed.";
inline constexpr char kNoLoader[] =
    "The account %1 has rights beyond the database %2, and the short-lived account that would load the file with "
    "rights on %2 alone could not be made: %3\nLog in with an account whose rights reach only the database %2 (as "
    "the README's GRANT ALL ON %2.* account), or with one that may create accounts and grant on %2. Nothing was "
    "changed.";
} // namespace MaintenanceText

// Tablehand's working window: creates the main program's database from the
// suite's creation script and registers the data source through which the
// main program reaches it, backs the database up to a file and restores it.
// The MariaDB client programs do the work (CToolRun): the window stays
// responsive meanwhile, its commands disabled until the run ends.
class CMaintenanceDlg : public QDialog
{
    Q_OBJECT
public:
    // scriptFolder: the folder that holds "db/awd2db.sql" (the command
    // line's); empty for the program folder.
    explicit CMaintenanceDlg(const QString &scriptFolder, QWidget *parent = nullptr);
    ~CMaintenanceDlg() override;

    void OnUpdate();
    void OnBackup();
    void OnRestore();
    void OnBrowseBackup();
    void OnBrowseRestore();
    void OnAbout();
    void reject() override;
    // A termination signal: the window closes now. A scan of a restore file
    // is waited for (it only reads); a run's tool is stopped where it is,
    // and the safety dump of a replace stays, offered back at the next
    // start, as does the record of a short-lived account, dropped then.
    // Nothing more is said.
    void EndNow();
    // Tablehand's start, after the log-in: drops the short-lived accounts a
    // run that was cut off left, offers back the safety dumps such a run
    // left, and asks the server whether the registered database holds
    // tables an older version's unfinished run set aside, offering them
    // back. Nothing is said when there are none or the server cannot be
    // asked. commandFinished follows the last of them.
    void CheckKeptTables();

    bool IsBusy() const;
    // The creation script Update loads.
    QString ScriptPath() const;
    QString RegisteredDatabase() const { return m_registeredDatabase; }
    // Whether the tools were found at start.
    bool HasTools() const { return m_tools.has_value(); }
    // Replaces the search for the tools (tests).
    void SetToolPaths(const std::optional<ClientToolPaths> &tools) { m_tools = tools; }
    // Whether the main program runs (its single-instance lock is held);
    // replaceable for tests.
    void SetMainProgramProbe(std::function<bool()> probe) { m_mainProgramRuns = std::move(probe); }
    // Adds to what the scan of a restore file found (tests: what the scan
    // tells of a file's end and its definers).
    void SetScanSeam(std::function<void(const QString &file, DumpReach *reach)> seam) { m_scanSeam = std::move(seam); }
    // The short-lived account the last restore loaded its file as (empty
    // when it loaded as the logged-in account).
    QString LastLoaderUser() const { return m_lastLoaderUser; }

signals:
    // A command's run ended and its message was shown.
    void commandFinished();

private:
    // Probe asks the server what the database holds before Update, Restore
    // or at the start; PutBack gives kept tables their names back.
    // PutBackDump gives a database back from a safety dump a cut-off run
    // left; DropLoaders drops the short-lived accounts such a run left.
    enum class Command { None, Probe, Update, Backup, Restore, PutBack, PutBackDump, DropLoaders };
    // What a probe was made for.
    enum class ProbeFor { Start, Update, Restore };

    void BuildWindow();
    void ReadStartValues();
    QString FieldsProblem(const QString &database) const;
    bool TakeFields();
    bool AskReplace(const QString &paragraph = QString());
    void StartProbe(ProbeFor purpose, const QString &database);
    void StartScan(const QString &source);
    void OnScanFinished(const QString &problem, const DumpReach &reach);
    bool StartDefinerCopy(const DatabaseProbe &probe, const LoaderAccount &loader);
    void StartRun(Command command, const QString &database, const QList<ToolStep> &steps,
                  const QList<ToolStep> &undo = {});
    void StartRun(Command command, const QString &database, const ToolPlan &plan);
    bool StartReplace(Command command, const DatabaseProbe &probe, const QString &file,
                      const std::optional<LoaderAccount> &loader);
    QString ReplaceRefusal(const DatabaseProbe &probe) const;
    void AfterReplace(bool succeeded);
    bool OfferLeftSafetyDump(const QString &database);
    bool OfferSafetyDump(const SafetyDump &safety);
    void FinishPutBackDump(bool succeeded);
    void FinishDropLoaders(bool succeeded);
    void ContinueStart();
    void Refuse(const QString &text);
    void OnRunFinished(bool succeeded);
    bool AfterProbe(bool succeeded);
    void ProbeFailed(const QString &why);
    bool OfferPutBack(const DatabaseProbe &probe);
    QString FailureText() const;
    QString SafetyKeptText() const;
    void FinishUpdate(bool succeeded);
    void FinishRestore(bool succeeded);
    void FinishPutBack(bool succeeded);
    void TellWhyUndone();
    void SetBusy(bool busy);
    // Every box has the window's title: a success carries the information
    // icon, a failure the warning icon (the questions, the question mark).
    void Tell(const QString &text, ModalSeam::Icon icon);
    void TellDone(const QString &text);
    void TellFailure(const QString &text);
    ServerAccount Account() const;

    QString m_scriptFolder;
    QString m_registeredDatabase;
    std::optional<ClientToolPaths> m_tools;
    std::function<bool()> m_mainProgramRuns;

    QLineEdit *m_serverEdit = nullptr;
    QLineEdit *m_userEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QLineEdit *m_databaseEdit = nullptr;
    QLineEdit *m_backupEdit = nullptr;
    QLineEdit *m_restoreEdit = nullptr;
    QList<QPushButton *> m_commandButtons;
    QLabel *m_statusLabel = nullptr;

    CToolRun m_run;
    Command m_command = Command::None;
    ProbeFor m_probeFor = ProbeFor::Start;
    QString m_runDatabase;
    QString m_restoreSource;
    // The private copy of the restore file the scan read, which the load
    // reads (its folder 0700, the file 0600), for the command's life.
    std::unique_ptr<QTemporaryDir> m_copyFolder;
    QString m_copyFile;
    DumpReach m_reach;
    // The replace's short-lived account and safety dump.
    std::optional<LoaderAccount> m_loader;
    QString m_lastLoaderUser;
    SafetyDump m_safety;
    QList<RecordedLoader> m_dropping;
    // What Tablehand's start still has to do, in turn; each returns whether
    // it started a run.
    QList<std::function<bool()>> m_startQueue;
    bool m_starting = false;
    std::function<void(const QString &, DumpReach *)> m_scanSeam;
    // The restore file's scan, and the copy whose DEFINER clauses name
    // CURRENT_USER, each on a thread of its own (a dump may be large).
    QThread *m_scan = nullptr;
    bool m_busy = false;
    bool m_ending = false;
};
