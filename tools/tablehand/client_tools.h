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

// What the server says of the logged-in account and of a database before a
// run replaces it (the probe, run as the logged-in account): who the
// account is and what its grants are, whether it may drop and make the
// database and define objects as other accounts; whether the database
// exists, its character set and collation, its tables (not views), kept
// tables an older version's unfinished run left (kKeptTablePrefix), how many
// objects it holds, the definers of its views, triggers, routines and
// events, and a digest of its objects by name and definition, which a
// put-back is checked against.
struct DatabaseProbe
{
    QString currentUser;   // CURRENT_USER(): user@host
    QStringList grants;    // SHOW GRANTS, one line each
    bool mayCreate = false;
    bool mayDrop = false;
    bool mayDefineAsOthers = false;
    bool exists = false;
    QString characterSet;
    QString collation;
    int tables = 0;   // tables and views, the kept ones too
    int objects = 0;  // tables, views, routines and events
    int keptTables = 0;
    QString keptDigest;
    QStringList tableNames;   // the tables that are not kept ones
    QString digest;
    struct Defined
    {
        QString object;    // "view v", "trigger t", "procedure p", "function f", "event e"
        QString definer;   // user@host
    };
    QList<Defined> definers;

    // The account's user and host parts.
    QString CurrentUserName() const;
    QString CurrentHost() const;
};
// The client statements (-N -B) whose output ParseProbe reads.
QString ProbeStatement(const QString &database);
std::optional<DatabaseProbe> ParseProbe(const QByteArray &output);
// The statement (-N -B) whose one value is the digest of the database's
// objects, as the probe computes it. With `definerFrom`, the objects
// defined by that account (user@host) count as defined by `definerTo`.
QString DigestStatement(const QString &database, const QString &definerFrom = QString(),
                        const QString &definerTo = QString());

// Whether grants (SHOW GRANTS lines) reach nothing beyond the database:
// only USAGE on *.* and privileges on the database itself, its tables and
// their columns, its routines, written with its exact name (an unescaped
// "_" or "%" is a pattern), without GRANT OPTION, roles or PROXY.
bool GrantsReachOnly(const QStringList &grants, const QString &database);

// The short-lived account a restore loads its file as, when the logged-in
// account reaches beyond the database: "tablehand_" and random hexadecimal,
// the host part of the logged-in account, a random password of 32 letters
// and digits (the system's random source).
struct LoaderAccount
{
    QString user;
    QString host;
    QString password;

    static LoaderAccount Make(const QString &host);
    // As CURRENT_USER() and a DEFINER clause without quotes name it.
    QString Name() const { return user + QLatin1Char('@') + host; }
    // 'user'@'host' for a statement.
    QString Quoted() const;
};
// The hash the server keeps of a password ("*" and the upper-case
// hexadecimal of SHA1(SHA1(password))): the statement that makes the
// account carries it, never the password.
QString PasswordHash(const QString &password);
// Makes the account with every privilege on the one database and nothing
// else (the name's "_" and "%" escaped, so it is no pattern).
QString CreateLoaderStatement(const LoaderAccount &loader, const QString &database);
QString DropLoaderStatement(const QString &user, const QString &host);

// The file of Tablehand's data folder that records a short-lived account
// from before it is made until it is dropped; the recorded accounts.
QString LoaderRecordFolder();
bool RecordLoader(const LoaderAccount &loader, QString *why);
void ForgetLoader(const QString &user);
struct RecordedLoader
{
    QString user;
    QString host;
};
QList<RecordedLoader> RecordedLoaders();

// The safety dump a replace makes of the database before it drops it, and
// beside it what the put-back is checked against (the probe's digest, the
// character set and collation): owner-only files of Tablehand's data folder.
struct SafetyDump
{
    QString database;
    QString dumpFile;
    QString digestFile;
    QString digest;
    QString characterSet;
    QString collation;

    static SafetyDump For(const QString &database);
    bool WriteDigest(QString *why) const;
    bool ReadDigest();
    void Remove() const;
};
// The safety dumps a run that was cut off left.
QList<SafetyDump> LeftSafetyDumps();

// One program run of a tool run: its arguments (after the option file), and
// the files its standard input and output are connected to (empty: none).
// When a step marked undoOnFailure fails, the run's undo steps run. A step
// with a judge fails, though its program succeeded, when the judge finds
// fault with what the program wrote to its standard output (the judge's
// text says why). A step runs as the logged-in account or as the loader,
// each with its own option file; its tag names it (FailedTag). A step with
// feedsNext makes the next step's standard input from what it wrote to its
// standard output (a file of the run's private folder, owner-only), or
// says why it cannot (the run fails then as by a judge).
enum class StepAccount { Login, Loader };
struct ToolStep
{
    QString program;
    QStringList arguments;
    QString inputFile;
    QString outputFile;
    bool undoOnFailure = false;
    std::function<QString(const QByteArray &output)> judge = {};
    StepAccount as = StepAccount::Login;
    QString tag = {};
    std::function<QString(const QByteArray &output, QByteArray *nextInput)> feedsNext = {};
};

// What a run does: its steps, the undo steps a failing step marked
// undoOnFailure starts, the steps that run last whatever the outcome (not
// after Stop), and the loader's account when a step runs as it.
struct ToolPlan
{
    QList<ToolStep> steps;
    QList<ToolStep> undo;
    QList<ToolStep> always;
    std::optional<ServerAccount> loader;
};

// What a replace needs: the database and the file to load (for a restore
// the private copy of the user's file, `shownFile` its name for messages),
// the probe, the tables that must be there afterwards, and the short-lived
// account when the file loads as one (else the load runs as the logged-in
// account). `confined`: the load runs with the client's sandbox, no local
// files, utf8mb4 (a restore file; the suite's own script loads plainly).
struct ReplaceInput
{
    QString database;
    QString file;
    QString shownFile;
    DatabaseProbe probe;
    QStringList requiredTables;
    std::optional<LoaderAccount> loader;
    bool confined = true;
    SafetyDump safety;
};
// Replaces the database whole by what the file makes, so that a file that
// does not load, or loads only in part, loses nothing: [make the short-lived
// account] -> the safety dump of the database (when it exists and holds
// anything) -> drop it -> make it again with its character set and
// collation -> load the file -> check that the database holds every table
// of requiredTables. A failure from the drop on is undone: the database
// dropped and made again, the safety dump loaded, and the undo holds only
// when the server's digest of its objects is then the probe's. The
// short-lived account is dropped last in every outcome.
ToolPlan ReplaceDatabasePlan(const ClientToolPaths &tools, const ReplaceInput &in);
// The steps that give the database back from a safety dump and check it
// (a replace's undo, and the offer at the next start); a database that did
// not exist (no digest file's character set) is dropped.
QList<ToolStep> PutBackDumpSteps(const ClientToolPaths &tools, const SafetyDump &safety, bool existed, bool hasDump);
inline constexpr char kLoaderStepTag[] = "loader";
// The text of a replace run's check: why the database does not hold every
// table of `required` after loading `file`, given the check's output (the
// names the database holds, one a line, in hexadecimal); empty when it does.
QString MissingTablesProblem(const QString &file, const QStringList &required, const QByteArray &output);
// Puts back the kept tables an older version's run that did not end left in
// the database: the tables under the real names (what that run loaded) are
// dropped, the kept ones get their names back, and the run holds only when
// the tables are then those whose names gave `keptDigest` (the probe's).
QList<ToolStep> PutBackSteps(const ClientToolPaths &tools, const QString &database, const QString &keptDigest);

// Runs tool steps one after the other without blocking the caller's event
// loop. The account (and the loader's) travels in an option file of a
// private folder (the folder 0700, each file 0600), named first on every
// command line and removed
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
    bool WriteOptionFile(const ServerAccount &account, const QString &name, QString *path);
    void RunAlways(bool succeeded);
    QString FeedNext(const QByteArray &output);

    QList<ToolStep> m_steps;
    QList<ToolStep> m_undo;
    QList<ToolStep> m_always;
    int m_current = -1;
    int m_fed = 0;
    bool m_undoing = false;
    bool m_inAlways = false;
    bool m_alwaysOk = true;
    bool m_pendingResult = false;
    QString m_failedTag;
    std::unique_ptr<QTemporaryDir> m_privateDir;
    QString m_optionFile;
    QString m_loaderOptionFile;
    QString m_partialOutput;
    QProcess *m_process = nullptr;
    QString m_errorText;
    QString m_failureText;   // the failing step's, while the undo steps run
    QString m_undoErrorText;
    UndoOutcome m_undoOutcome = UndoOutcome::NotRun;
    QByteArray m_output;
    bool m_judged = false;
};
