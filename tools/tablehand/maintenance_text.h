/*
 * Holds the maintenance window's sentences as constant character arrays, with %1, %2 and so on
 * where a name, a path or a reason goes. replace_checks.cpp decodes the ones it uses as UTF-8 and
 * fills the places with QString::arg, whose several-argument form gives its first argument to the
 * lowest number. The numbers are thus a contract between a text and its caller: a rewording may
 * move or repeat a place, but swapping two numbers puts the wrong value into the sentence and
 * still compiles.
 */
#pragma once

// The maintenance window's texts, as the user sees them.
namespace MaintenanceText {
inline constexpr char kTitle[] = "MySQL Server Maintenance";
inline constexpr char kNoDatabaseName[] = "Please press the database name!";
// This line names no database and has no place to fill: RestoreQuestion and UpdateQuestion put the
// database and the file into the first paragraph they return.
inline constexpr char kReplaceQuestion[] = "Rebuilder this database will replace old data!, will you do it?";
inline constexpr char kCreateSuccess[] = "Create the database:%1 success";
inline constexpr char kCreateFailure[] = "Create the database:%1 fail! Please check you press parameter, Try again!";
inline constexpr char kBackupSuccess[] = "Backup success!";
inline constexpr char kBackupFailure[] = "Backup faile!";
inline constexpr char kRestoreFailure[] = "Restore fail!";
inline constexpr char kRestoreSuccessRestart[] = "Restore success! Please restart the Airwarden!";
inline constexpr char kRestoreSuccess[] = "Restore success!";
inline constexpr char kNoTools[] = "Please Install MySQL Server5.0";

// The replace question's paragraphs: what is replaced by what, and what a
// file that shows no end, holds no rows or lacks objects means.
inline constexpr char kReplaceRestoreWhat[] =
    "The database %1 is replaced whole by what the file %2 makes: every table, row, view, trigger, routine and "
    "event it holds now goes. Until the new load is whole, a safety copy keeps what it holds now, and a load that "
    "fails puts it back.";
// Filled like kReplaceRestoreWhat, database first and then file; here %2 is the creation script.
inline constexpr char kReplaceUpdateWhat[] =
    "The database %1 is replaced whole by the suite's empty tables from %2: every table, row, view, trigger, "
    "routine and event it holds now goes. Until the new load is whole, a safety copy keeps what it holds now, and "
    "a load that fails puts it back.";
inline constexpr char kNoEndMark[] =
    "The file %1 carries no mark of its end (a dump made with --compact): nothing shows that it is whole.";
// The order is the reverse of kReplaceRestoreWhat's: %1 is the file and %2 the database.
// RestoreQuestion adds this paragraph only when the database holds tables now.
inline constexpr char kNoRows[] =
    "The file %1 holds no rows (as a dump made with --no-data): the tables of %2 come back empty, and every row "
    "they hold now is gone.";
// %2 is a comma-separated list of routines and events. RestoreQuestion leaves views and triggers
// out of it, so their absence from the list does not mean that they stay.
inline constexpr char kObjectsGone[] = "The file does not make these objects of %1, which will be gone: %2.";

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
inline constexpr char kNothingChanged[] = "Nothing was changed.";
// The safety dump a replace that was cut off left.
inline constexpr char kSafetyQuestion[] =
    "A restore or update of the database %1 did not finish. Its safety dump %2 holds the database as it was "
    "before that run; the database now holds what the run loaded, perhaps only a part of it.\n\n"
    "Put back, replacing what the database holds now?";
// %1 stands twice and one argument fills both places, so the caller passes two values, the
// database and the dump's path.
inline constexpr char kSafetyDeclined[] =
    "The safety dump of the database %1 stays at %2; Update and Restore of %1 start once it is put back.";
inline constexpr char kSafetyDone[] = "The database %1 was put back from its safety dump: it is as it was before "
                                      "the run that did not finish.";
// Here %2 is the dump and %3 the reason, while in kSafetyKept %2 is the reason and %3 the dump. A
// call copied from one to the other would print them in each other's place.
inline constexpr char kSafetyFailed[] = "The database %1 could not be put back from its safety dump %2: %3";
inline constexpr char kSafetyKept[] =
    "The database %1 could not be put back as it was (%2). Its safety dump stays at %3; Tablehand offers it back at "
    "its next start.";
inline constexpr char kSafetyUntrusted[] =
    "A restore or update of the database %1 left its safety dump, but Tablehand does not load it: %2\n"
    "Update and Restore of %1 start once the file is Tablehand's own again, or moved away.";
// ReplaceFailureReason puts this in place of the tool's own error when the safety step ran out of
// space or quota; %1 is Tablehand's data folder.
inline constexpr char kDiskFull[] =
    "The disk that holds %1 is full: the safety copy of the database %2 could not be written there. Make room on it, "
    "then try again.";

// Refusals before anything changes.
inline constexpr char kMayNotReplace[] =
    "The account %1 may not drop and create the database %2, which a restore or update does: nothing was changed.";
// %1 carries the kind as well as the name, as the probe gives them: for "view v1" the sentence
// begins "The view v1 of the database".
inline constexpr char kObjectDefiner[] =
    "The %1 of the database %2 is defined by %3, and the account %4 may not define objects as another account: "
    "if the run failed it could not be made again. Nothing was changed.";
// ChooseLoader fills this with the logged-in account, the database, the account it would have
// made, and one of the three kLacks texts as %4. That text ends up in mid-sentence before a full
// stop, so it starts in lower case and carries no stop of its own.
inline constexpr char kCannotConfine[] =
    "The account %1 has rights beyond the database %2, so the file is not loaded as it: a restore loads a file as "
    "an account whose rights reach only %2. Tablehand would load it as the database's own account %3, which it "
    "makes with every right on %2 and no other; but %1 lacks %4.\n"
    "Log in with an account whose rights reach only %2 (made with GRANT ALL ON %2.* TO that account, as \"Using a "
    "MariaDB server\" in the README shows), or with one that may create accounts and grant every right on %2 "
    "(CREATE USER, and ALL PRIVILEGES ON %2.* WITH GRANT OPTION). Nothing was changed.";
// The one kLacks text without a place, so ChooseLoader calls no arg on it; QString::arg warns when
// it finds nothing to replace.
inline constexpr char kLacksCreateUser[] = "the right to create accounts (CREATE USER)";
// The database has to be filled in before this text goes into kCannotConfine: arg with several
// arguments works in one pass, and a %1 still inside an inserted text would be shown as it is.
inline constexpr char kLacksGrant[] = "the grant option for every right on %1 (WITH GRANT OPTION)";
inline constexpr char kLacksBoth[] =
    "the right to create accounts (CREATE USER) and the grant option for every right on %1 (WITH GRANT OPTION)";
// %2 is the first right of PUBLIC found to reach beyond the database, not a list, so after
// revoking it the user may be told of another.
inline constexpr char kPublicReach[] =
    "Every account holds what PUBLIC holds, the one that would load the file too, and PUBLIC holds a right beyond "
    "the database %1: %2\n"
    "A restore loads a file only as an account whose rights reach %1 alone: revoke that right from PUBLIC, then "
    "restore again. Nothing was changed.";
inline constexpr char kRowsWithoutTables[] =
    "The restore file %1 holds rows but not the tables they go into (a dump made with --no-create-info): a restore "
    "replaces the database whole, so its tables would be gone. Make the dump with its tables, as Backup does. "
    "Nothing was changed.";
// %2 is the reason DataFolderRefusal found, placed last on its line because it may be a whole
// sentence with its own full stop.
inline constexpr char kDataFolder[] =
    "Tablehand keeps the safety copy of the database in %1 while it replaces it, and cannot there: %2\n"
    "Nothing was changed.";

// After a restore: the objects the file named another definer for.
inline constexpr char kRedefined[] =
    "These objects of the file named another account as their definer; they now run as %1, whose rights reach only "
    "the database %2: %3.";
} // namespace MaintenanceText
