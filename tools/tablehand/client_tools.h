#pragma once

#include "db/schema.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;

// The MariaDB account a run logs in with.
struct ServerAccount
{
    QString server;   // dotted address
    QString user;
    QString password;
};

// The MariaDB client programs, by absolute path (the mariadb names, else the
// older mysql names, from the program search path).
struct ClientToolPaths
{
    QString client;   // mariadb / mysql
    QString dump;     // mariadb-dump / mysqldump

    // Both found, or nothing.
    static std::optional<ClientToolPaths> Find();
};

// The database name as an identifier the tools and the statements can take:
// letters, digits, "_" and "$" (so it never reads as an option and may be
// written between backquotes as it is). Returns why not, or an empty text.
QString DatabaseNameProblem(const QString &name);
// Why a value cannot go into the client option file (a line break or another
// control character), or an empty text. `what` names the field.
QString OptionValueProblem(const QString &what, const QString &value);

// Why the file cannot be a database dump to load: it cannot be read, it is
// empty, or it is no SQL text (a picture chosen by mistake); an empty text
// when it may be one. Whether it loads only the load tells.
QString DumpFileProblem(const QString &path);

// The statement that makes a database in the suite's character set, as the
// README's by-hand steps do; one that exists already is kept.
QString CreateDatabaseStatement(const QString &database);
// What the server says of a database before a run replaces its tables: how
// many tables and views it holds, how many of them are kept tables of a run
// that did not end, digests of the names of its other tables and of the
// kept tables' own names, which a put-back is checked against, and the
// names of its other tables (not views), which a restore must give back.
struct DatabaseProbe
{
    int tables = 0;
    int keptTables = 0;
    QString tablesDigest;
    QString keptDigest;
    QStringList tableNames;
};
// The client statements (-N -B) whose output ParseProbe reads; a database
// that does not exist gives no tables.
QString ProbeStatement(const QString &database);
std::optional<DatabaseProbe> ParseProbe(const QByteArray &output);

// One program run of a tool run: its arguments (after the option file), and
// the files its standard input and output are connected to (empty: none).
// When a step marked undoOnFailure fails, the run's undo steps run. A step
// with a judge fails, though its program succeeded, when the judge finds
// fault with what the program wrote to its standard output (the judge's
// text says why).
struct ToolStep
{
    QString program;
    QStringList arguments;
    QString inputFile;
    QString outputFile;
    bool undoOnFailure = false;
    std::function<QString(const QByteArray &output)> judge = {};
};

// Replaces what a database holds by what an SQL file makes (the creation
// script, a dump), so that a file that does not load, or loads only in part,
// loses nothing: the database is made when it is not there (which also
// proves the account may make it), its tables are renamed aside in one
// atomic step, the file is loaded, and only when the database then holds
// every table of `requiredTables` (the suite's schema, and for a restore the
// tables the database held) are the set-aside tables dropped (they wait
// under their names with kKeptTablePrefix in front). A load that fails, or
// after which a required table is missing (a file cut short, or of another
// database), is undone: what it made is dropped, the set-aside tables get
// their names back, and the undo holds only when the database's tables are
// then those whose names gave `tablesDigest` (the probe's) and none is kept
// aside. The failing check's text names the missing tables.
struct ReplaceSteps
{
    QList<ToolStep> steps;
    QList<ToolStep> undo;
};
ReplaceSteps ReplaceDatabaseSteps(const ClientToolPaths &tools, const QString &database, const QString &file,
                                  const QString &tablesDigest, const QStringList &requiredTables);
// The text of a replace run's check: why the database does not hold every
// table of `required` after loading `file`, given the check's output (the
// names the database holds, one a line, in hexadecimal); empty when it does.
QString MissingTablesProblem(const QString &file, const QStringList &required, const QByteArray &output);
// Puts back the kept tables a run that did not end left in the database:
// the tables under the real names (what that run loaded) are dropped, the
// kept ones get their names back, and the run holds only when the tables
// are then those whose names gave `keptDigest` (the probe's).
QList<ToolStep> PutBackSteps(const ClientToolPaths &tools, const QString &database, const QString &keptDigest);

// Runs tool steps one after the other without blocking the caller's event
// loop. The account travels in an option file of a private folder (the
// folder 0700, the file 0600), named first on every command line and removed
// with its folder when the run ends, so the password is never on a command
// line and not on disk afterwards. Every step's exit status counts: the
// first step that fails, crashes or cannot start ends the run as failed,
// after the undo steps when that step was marked undoOnFailure (they run
// in turn up to the first that fails).
// An output file is written beside its target first and takes its place
// only when the run succeeded, so a failed run leaves the old file alone.
class CToolRun : public QObject
{
    Q_OBJECT
public:
    enum class UndoOutcome { NotRun, Done, Failed };

    explicit CToolRun(QObject *parent = nullptr);
    ~CToolRun() override;

    // Starts the steps; false (with ErrorText) when the option file cannot
    // be written, and then nothing runs.
    bool Start(const ServerAccount &account, const QList<ToolStep> &steps, const QList<ToolStep> &undo = {});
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
    // Ends a run at once: its program is killed and no further step or undo
    // step runs; the option file goes. finished(false) follows.
    void Stop(const QString &why);
    // The option file of the current run (empty when none is on disk).
    QString OptionFilePath() const;

signals:
    // The step that is starting (for a status line).
    void stepStarted(const QString &program);
    void finished(bool succeeded);

private:
    void StartStep();
    void OnStepFinished(int exitCode, QProcess::ExitStatus status);
    void OnStepError(QProcess::ProcessError error);
    void StepFailed();
    void Finish(bool succeeded);
    bool WriteOptionFile(const ServerAccount &account);

    QList<ToolStep> m_steps;
    QList<ToolStep> m_undo;
    int m_current = -1;
    bool m_undoing = false;
    std::unique_ptr<QTemporaryDir> m_privateDir;
    QString m_optionFile;
    QString m_partialOutput;
    QProcess *m_process = nullptr;
    QString m_errorText;
    QString m_failureText;   // the failing step's, while the undo steps run
    QString m_undoErrorText;
    UndoOutcome m_undoOutcome = UndoOutcome::NotRun;
    QByteArray m_output;
    bool m_judged = false;
};
