#pragma once

#include "tools/tablehand/database_account.h"
#include "tools/tablehand/database_probe.h"
#include "tools/tablehand/dump_scan.h"

#include <QString>
#include <QStringList>

#include <optional>

// What decides whether and how Update and Restore replace a database, from
// what the server said (the probe) and what the scan read, all before the
// question; and the texts that tell the user. Nothing here runs a program.

// Why the replace cannot start (empty when it can): the account may not
// drop and make the database, or an object of the database is defined by an
// account the logged-in one may not define objects as (a put-back could not
// make it again).
QString ReplaceRefusal(const DatabaseProbe &probe, const QString &database);

// Who loads a restore's file: the logged-in account when its rights (with
// PUBLIC's) reach only the database, else the database's own account, which
// the logged-in one must be able to make and grant every right on the
// database; or why no account may (PUBLIC's rights reach further, or the
// logged-in account can neither confine the load nor make the account).
struct LoadChoice
{
    std::optional<DatabaseAccount> account;   // none: the logged-in account loads the file
    QString refusal;
};
LoadChoice ChooseLoader(const DatabaseProbe &probe, const QString &database);

// Why Tablehand's data folder cannot hold a replace's safety copy and
// records (not the user's own, open to others, not writable); empty when
// it can.
QString DataFolderRefusal();

// Why the file cannot replace the database on what the scan read (rows
// without the tables they go into); empty when it may.
QString FileRefusal(const QString &file, const DumpReach &reach);

// The question's paragraphs after its first line: which database is
// replaced by which file, whole, behind a safety copy; a file that shows no
// end, holds no rows, or lacks routines and events the database holds.
QStringList RestoreQuestion(const QString &database, const QString &file, const DumpReach &reach,
                            const DatabaseProbe &probe);
QStringList UpdateQuestion(const QString &database, const QString &script);

// Whether the load reads a copy in which every DEFINER clause that names an
// account says CURRENT_USER (the account that loads it).
bool DefinersToRewrite(const DumpReach &reach);
// After a restore: the objects whose DEFINER clause named another account
// than `loader` (user@host), and who they run as now; empty when none.
QString RedefinedNote(const DumpReach &reach, const QString &loader, const QString &database);

// Why a replace's run failed, as the failure box says it: the tool's
// error, or a full disk under the safety copy said in a user's words.
QString ReplaceFailureReason(const QString &errorText, const QString &failedTag, const QString &database);
// Whether the run failed before it touched the database.
bool FailedBeforeChange(const QString &failedTag);
