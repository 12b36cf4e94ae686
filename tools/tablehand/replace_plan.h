#pragma once

#include "tools/tablehand/client_tools.h"
#include "tools/tablehand/database_account.h"
#include "tools/tablehand/database_probe.h"
#include "tools/tablehand/tool_run.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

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
    // Reads the digest file back: false, with why, when the files are not
    // Tablehand's own (another user's, open to others, links) or the file
    // does not say what a put-back needs in the form it is written.
    bool ReadDigest(QString *why);
    void Remove() const;
};
// The safety dumps a run that was cut off left, each with why it cannot be
// loaded (empty when it can).
struct LeftSafetyDump
{
    SafetyDump safety;
    QString problem;
};
QList<LeftSafetyDump> LeftSafetyDumps();

// The tags of a replace's steps, which tell the caller where a failed run
// stopped: before the database was touched (the account's steps, the
// safety dump) or after.
inline constexpr char kStepAccount[] = "account";
inline constexpr char kStepSafety[] = "safety";
inline constexpr char kStepLoad[] = "load";

// The account a restore's file loads as when it is not the logged-in one:
// the database's own, let in for the run with `password`.
struct LoaderChoice
{
    DatabaseAccount account;
    QString password;
};

// What a replace needs: the database and the file to load (for a restore
// the private copy of the user's file, `shownFile` its name for messages),
// the probe, the tables that must be there afterwards, and the database's
// account when the file loads as it (else the load runs as the logged-in
// account). `confined`: the load runs with the client's sandbox, no local
// files, utf8mb4 (a restore file; the suite's own script loads plainly).
struct ReplaceInput
{
    QString database;
    QString file;
    QString shownFile;
    DatabaseProbe probe;
    QStringList requiredTables;
    std::optional<LoaderChoice> loader;
    bool confined = true;
    SafetyDump safety;
};
// Replaces the database whole by what the file makes, so that a file that
// does not load, or loads only in part, loses nothing: [let the database's
// account in and check as it that its rights reach only the database] ->
// the safety dump of the database (when it exists and holds anything) ->
// drop it -> make it again with its character set and collation -> load the
// file -> check that the database holds every table of requiredTables. A
// failure from the drop on is undone: the database dropped and made again,
// the safety dump loaded, and the undo holds only when the server's digest
// of its objects is then the probe's. The database's account is locked
// again last, whatever the outcome.
ToolPlan ReplaceDatabasePlan(const ClientToolPaths &tools, const ReplaceInput &in);
// The steps that give the database back from a safety dump and check it
// (a replace's undo, and the offer at the next start); a database that did
// not exist (no digest file's character set) is dropped.
QList<ToolStep> PutBackDumpSteps(const ClientToolPaths &tools, const SafetyDump &safety, bool existed, bool hasDump);
// The text of a replace run's check: why the database does not hold every
// table of `required` after loading `file`, given the check's output (the
// names the database holds, one a line, in hexadecimal); empty when it does.
QString MissingTablesProblem(const QString &file, const QStringList &required, const QByteArray &output);
// Puts back the kept tables an older version's run that did not end left in
// the database: the tables under the real names (what that run loaded) are
// dropped, the kept ones get their names back, and the run holds only when
// the tables are then those whose names gave `keptDigest` (the probe's).
QList<ToolStep> PutBackSteps(const ClientToolPaths &tools, const QString &database, const QString &keptDigest);
