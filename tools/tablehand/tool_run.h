#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class PrivateFile;

// The MariaDB account a run logs in with.
struct ServerAccount
{
    QString server;   // dotted address
    QString user;
    QString password;
};

// One program run of a tool run: its arguments (after the account's
// options), what its standard input reads (a file, or bytes of the run's
// own: statements that name a password's hash never stand on a command
// line) and the file its standard output goes to (empty: none). When a
// step marked undoOnFailure fails, the run's undo steps run. A step with a
// judge fails, though its program succeeded, when the judge finds fault with
// what the program wrote to its standard output (the judge's text says
// why). A step runs as the logged-in account or as the loader; its tag
// names it for the caller (FailedTag), its label for the user (the status
// line while it runs).
enum class StepAccount { Login, Loader };
struct ToolStep
{
    QString program = {};
    QStringList arguments = {};
    QString inputFile = {};
    QString outputFile = {};
    bool undoOnFailure = false;
    std::function<QString(const QByteArray &output)> judge = {};
    StepAccount as = StepAccount::Login;
    QString tag = {};
    QString label = {};
    QByteArray inputText = {};
};

// What a run does: its steps, the undo steps a failing step marked
// undoOnFailure starts, the steps that run last whatever the outcome (on a
// stop too, as Stop says), and the loader's account when a step
// runs as it (it reaches the server the logged-in account does).
struct ToolPlan
{
    QList<ToolStep> steps;
    QList<ToolStep> undo;
    QList<ToolStep> always;
    std::optional<ServerAccount> loader;
};

// Runs tool steps one after the other without blocking the caller's event
// loop. The account's options (server, user, password) reach each program
// through a pipe it inherits (--defaults-file=/dev/fd/N, named first on its
// command line), so a password is on no command line and in no file. Each
// program ends with Tablehand (the kernel kills it when Tablehand ends, a
// kill -9 too). Every step's exit status counts: the first step that fails,
// crashes or cannot start ends the run as failed, after the undo steps when
// that step was marked undoOnFailure (they run in turn up to the first that
// fails). An output file is written nameless in its target's folder
// (owner-only) and takes the target's name only when its step succeeded,
// so a failed or cut-off run leaves the old file alone and nothing half
// written behind.
class CToolRun : public QObject
{
    Q_OBJECT
public:
    enum class UndoOutcome { NotRun, Done, Failed };

    explicit CToolRun(QObject *parent = nullptr);
    ~CToolRun() override;

    bool Start(const ServerAccount &account, const QList<ToolStep> &steps, const QList<ToolStep> &undo = {});
    bool Start(const ServerAccount &account, const ToolPlan &plan);
    bool IsRunning() const;
    // What the failing step wrote to its error output (the client's error
    // lines when it wrote some), or why it did not run.
    QString ErrorText() const { return m_errorText; }
    // Whether the last run's undo steps ran, and how they ended; the failing
    // undo step's error text.
    UndoOutcome Undo() const { return m_undoOutcome; }
    QString UndoErrorText() const { return m_undoErrorText; }
    // What the last step that ran without an output file wrote to its
    // standard output.
    QByteArray Output() const { return m_output; }
    // Whether the last run failed because a step's judge found fault with
    // its output (ErrorText is then the judge's text).
    bool Judged() const { return m_judged; }
    // Whether the run's last steps (ToolPlan::always) all succeeded; true
    // when it had none.
    bool AlwaysSucceeded() const { return m_alwaysOk; }
    // The tag of the step that failed the run (empty when none or untagged).
    QString FailedTag() const { return m_failedTag; }
    // Ends a run at once: its program is killed and no further step or undo
    // step runs. The run's last steps (ToolPlan::always) then run while the
    // caller waits, each given at most `lastStepsMs`, when that is above 0:
    // what they undo (an account let in for the run) is not left for
    // later. finished(false) follows.
    void Stop(const QString &why, int lastStepsMs = 0);

signals:
    // The step that is starting: its label, else its program's name.
    void stepStarted(const QString &label);
    void finished(bool succeeded);

private:
    void StartStep();
    void OnStepFinished(int exitCode, QProcess::ExitStatus status);
    void OnStepError(QProcess::ProcessError error);
    void StepFailed();
    void Finish(bool succeeded);
    void RunAlways(bool succeeded);
    bool PublishOutput();
    void DropProcess();

    QList<ToolStep> m_steps;
    QList<ToolStep> m_undo;
    QList<ToolStep> m_always;
    int m_current = -1;
    bool m_undoing = false;
    bool m_inAlways = false;
    bool m_alwaysOk = true;
    bool m_pendingResult = false;
    QString m_failedTag;
    // What the options of each account say, for the run's life only.
    QByteArray m_loginOptions;
    QByteArray m_loaderOptions;
    std::unique_ptr<PrivateFile> m_outputFile;
    QProcess *m_process = nullptr;
    QString m_errorText;
    QString m_failureText;   // the failing step's, while the undo steps run
    QString m_undoErrorText;
    UndoOutcome m_undoOutcome = UndoOutcome::NotRun;
    QByteArray m_output;
    bool m_judged = false;
};
