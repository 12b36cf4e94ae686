#pragma once

#include "common/controls/modal_seam.h"
#include "tools/tablehand/client_tools.h"
#include "tools/tablehand/database_account.h"
#include "tools/tablehand/database_probe.h"
#include "tools/tablehand/dump_scan.h"
#include "tools/tablehand/maintenance_text.h"
#include "tools/tablehand/replace_plan.h"
#include "tools/tablehand/tool_run.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CRestoreCopy;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QThread;

// Tablehand's working window: creates the main program's database from the
// suite's creation script and registers the data source through which the
// main program reaches it, backs the database up to a file and restores it.
// The MariaDB client programs do the work (CToolRun): the window stays
// responsive meanwhile, its commands disabled until the run ends. What
// decides whether and how a database is replaced is replace_checks.h's;
// the window asks, runs and tells.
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
    // the database's account it let in is locked again (a few seconds at
    // most), and the safety dump of a replace stays, offered back at the
    // next start. Nothing more is said.
    void EndNow();
    // Tablehand's start, after the log-in: locks the database accounts a
    // run that was cut off left let in (and drops the short-lived accounts
    // an older version's left), offers back the safety dumps such a run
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
    // The account the last restore loaded its file as (user@host): the
    // database's own, or the logged-in one.
    QString LastLoadingAccount() const { return m_lastLoadingAccount; }

signals:
    // A command's run ended and its message was shown.
    void commandFinished();

private:
    // Probe asks the server what the database holds before Update, Restore
    // or at the start; PutBack gives kept tables their names back.
    // PutBackDump gives a database back from a safety dump a cut-off run
    // left; CloseAccounts locks the accounts such a run let in.
    enum class Command { None, Probe, Update, Backup, Restore, PutBack, PutBackDump, CloseAccounts };
    // What a probe was made for.
    enum class ProbeFor { Start, Update, Restore };

    void BuildWindow();
    void ReadStartValues();
    QString FieldsProblem(const QString &database) const;
    bool TakeFields();
    bool AskReplace(const QStringList &paragraphs);
    void StartProbe(ProbeFor purpose, const QString &database);
    void StartScan(const QString &source);
    void OnScanFinished(const QString &problem, const DumpReach &reach);
    void StartRun(Command command, const QString &database, const QList<ToolStep> &steps);
    void StartRun(Command command, const QString &database, const ToolPlan &plan);
    bool StartReplace(Command command, const DatabaseProbe &probe, const QString &file,
                      const std::optional<DatabaseAccount> &loader);
    bool AfterReplaceProbe(const DatabaseProbe &probe);
    void AfterReplace(bool succeeded);
    bool OfferLeftSafetyDump(const QString &database);
    bool OfferSafetyDump(const LeftSafetyDump &left);
    void FinishPutBackDump(bool succeeded);
    void FinishCloseAccounts(bool succeeded);
    bool StartCloseAccounts();
    void ContinueStart();
    void Refuse(const QString &text);
    bool RefuseAfterProbe(const QString &text);
    void OnRunFinished(bool succeeded);
    bool AfterProbe(bool succeeded);
    void ProbeFailed(const QString &why);
    bool OfferPutBack(const DatabaseProbe &probe);
    QString Outcome() const;
    QString FailureText() const;
    QString SafetyKeptText() const;
    void FinishUpdate(bool succeeded);
    void FinishRestore(bool succeeded);
    void FinishPutBack(bool succeeded);
    void SetStatus(const QString &text);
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
    QScrollArea *m_statusArea = nullptr;

    CToolRun m_run;
    Command m_command = Command::None;
    ProbeFor m_probeFor = ProbeFor::Start;
    QString m_runDatabase;
    QString m_restoreSource;
    // The copies of the restore file the scan read, which the load reads,
    // for the command's life.
    std::unique_ptr<CRestoreCopy> m_copy;
    DumpReach m_reach;
    // The replace's database account (when the file loads as it) and its
    // safety dump.
    std::optional<DatabaseAccount> m_loadAs;
    QString m_lastLoadingAccount;
    SafetyDump m_safety;
    QList<DatabaseAccount> m_closing;
    QList<DatabaseAccount> m_dropping;
    // What Tablehand's start still has to do, in turn; each returns whether
    // it started a run.
    QList<std::function<bool()>> m_startQueue;
    bool m_starting = false;
    std::function<void(const QString &, DumpReach *)> m_scanSeam;
    // The restore file's scan and copies, on a thread of its own (a dump
    // may be large).
    QThread *m_scan = nullptr;
    bool m_busy = false;
    bool m_ending = false;
};
