#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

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

// The statement that makes a database in the suite's character set, as the
// README's by-hand steps do; one that exists already is kept.
QString CreateDatabaseStatement(const QString &database);
// Drops the database (when it exists) and makes it again, empty.
QString RecreateDatabaseStatement(const QString &database);

// One program run of a tool run: its arguments (after the option file), and
// the files its standard input and output are connected to (empty: none).
struct ToolStep
{
    QString program;
    QStringList arguments;
    QString inputFile;
    QString outputFile;
};

// Runs tool steps one after the other without blocking the caller's event
// loop. The account travels in an option file of a private folder (the
// folder 0700, the file 0600), named first on every command line and removed
// with its folder when the run ends, so the password is never on a command
// line and not on disk afterwards. Every step's exit status counts: the
// first step that fails, crashes or cannot start ends the run as failed.
// An output file is written beside its target first and takes its place
// only when the run succeeded, so a failed run leaves the old file alone.
class CToolRun : public QObject
{
    Q_OBJECT
public:
    explicit CToolRun(QObject *parent = nullptr);
    ~CToolRun() override;

    // Starts the steps; false (with ErrorText) when the option file cannot
    // be written, and then nothing runs.
    bool Start(const ServerAccount &account, const QList<ToolStep> &steps);
    bool IsRunning() const;
    // What the failing step wrote to its error output, or why it did not run.
    QString ErrorText() const { return m_errorText; }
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
    void Finish(bool succeeded);
    bool WriteOptionFile(const ServerAccount &account);

    QList<ToolStep> m_steps;
    int m_current = -1;
    std::unique_ptr<QTemporaryDir> m_privateDir;
    QString m_optionFile;
    QString m_partialOutput;
    QProcess *m_process = nullptr;
    QString m_errorText;
};
