#pragma once

#include "common/controls/modal_seam.h"
#include "tools/tablehand/client_tools.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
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
// Tables a run that did not end left set aside.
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
    // and tables a replace had set aside stay kept under their set-aside
    // names, offered back at the next start. Nothing more is said.
    void EndNow();
    // Asks the server whether the registered database holds tables a run
    // that did not end set aside, and offers to put them back (Tablehand's
    // start, after the log-in). Nothing is said when there are none or the
    // server cannot be asked.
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

signals:
    // A command's run ended and its message was shown.
    void commandFinished();

private:
    // Probe asks the server what the database holds before Update, Restore
    // or at the start; PutBack gives kept tables their names back.
    enum class Command { None, Probe, Update, Backup, Restore, PutBack };
    // What a probe was made for.
    enum class ProbeFor { Start, Update, Restore };

    void BuildWindow();
    void ReadStartValues();
    QString FieldsProblem(const QString &database) const;
    bool TakeFields();
    bool AskReplace();
    void StartProbe(ProbeFor purpose, const QString &database);
    void StartScan(const QString &source);
    void OnScanFinished(const QString &problem);
    void StartRun(Command command, const QString &database, const QList<ToolStep> &steps,
                  const QList<ToolStep> &undo = {});
    void OnRunFinished(bool succeeded);
    bool AfterProbe(bool succeeded);
    void ProbeFailed(const QString &why);
    bool OfferPutBack(const DatabaseProbe &probe);
    QString FailureText() const;
    QString KeptTablesText() const;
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
    // The restore file's scan, on a thread of its own (a dump may be large).
    QThread *m_scan = nullptr;
    bool m_busy = false;
    bool m_ending = false;
};
