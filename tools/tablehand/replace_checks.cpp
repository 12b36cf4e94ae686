/*
 * Turns what the probe learned from the server and what the scan read in the file into decisions
 * and user texts. For these the convention is that an empty string or list means nothing stands in
 * the way or nothing needs saying. ReplaceRefusal, ChooseLoader, DataFolderRefusal and FileRefusal
 * can each stop a replace; RestoreQuestion and UpdateQuestion word what the user is asked;
 * RedefinedNote and the two functions on failures serve the time after the run. No state is kept
 * between calls, but DataFolderRefusal may create the data folder.
 */
#include "tools/tablehand/replace_checks.h"

#include "tools/tablehand/maintenance_text.h"
#include "tools/tablehand/private_file.h"
#include "tools/tablehand/replace_plan.h"
#include "tools/tablehand/server_grants.h"

#include <QFileInfo>

#include <unistd.h>

namespace {

QString ChecksText(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

QString ReplaceRefusal(const DatabaseProbe &probe, const QString &database)
{
    if (!probe.mayCreate || !probe.mayDrop)
        return ChecksText(MaintenanceText::kMayNotReplace).arg(probe.currentUser, database);
    // With the right to define objects as others, no definer matters. Without it the first object
    // of another definer ends the search: an account a@localhost is refused over a view defined by
    // b@localhost, and further objects are not named.
    if (!probe.mayDefineAsOthers)
        for (const DatabaseProbe::Defined &object : probe.definers)
            if (object.definer != probe.currentUser)
                return ChecksText(MaintenanceText::kObjectDefiner)
                    .arg(object.object, database, object.definer, probe.currentUser);
    return QString();
}

LoadChoice ChooseLoader(const DatabaseProbe &probe, const QString &database)
{
    LoadChoice choice;
    // PUBLIC comes first because its rights also apply to an account made just for the load, so
    // neither of the choices below could confine the file.
    const QString publicBeyond = FirstGrantBeyond(PublicGrants(probe.grants), database);
    if (!publicBeyond.isEmpty()) {
        choice.refusal = ChecksText(MaintenanceText::kPublicReach).arg(database, publicBeyond);
        return choice;
    }
    // Returns with account and refusal both unset, which means that the logged-in account loads
    // the file. On the other paths exactly one of the two is set.
    if (GrantsReachOnly(OwnGrants(probe.grants), database))
        return choice;
    // Built ahead of the rights check because the refusal below names this account too.
    const DatabaseAccount account = DatabaseAccount::For(database, probe.CurrentHost());
    if (probe.mayCreateUser && probe.mayGrantAll) {
        choice.account = account;
        return choice;
    }
    // At least one of the two rights is missing here. With mayCreateUser true and mayGrantAll
    // false both conditions fail and the last text, on the grant option, is chosen.
    const QString lacks = !probe.mayCreateUser && !probe.mayGrantAll ? ChecksText(MaintenanceText::kLacksBoth).arg(database)
                          : !probe.mayCreateUser                     ? ChecksText(MaintenanceText::kLacksCreateUser)
                                                                     : ChecksText(MaintenanceText::kLacksGrant).arg(database);
    choice.refusal = ChecksText(MaintenanceText::kCannotConfine).arg(probe.currentUser, database, account.Name(), lacks);
    return choice;
}

QString DataFolderRefusal()
{
    const QString folder = TablehandDataFolder();
    QString problem = MakeOwnFolder(folder);
    // Making a file in a folder takes both write and search permission. MakeOwnFolder's check asks
    // what others may do, so a folder of the user's own with mode 0500 raises no problem there and
    // is caught here.
    if (problem.isEmpty() && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        problem = QStringLiteral("%1 cannot be written.").arg(folder);
    return problem.isEmpty() ? QString() : ChecksText(MaintenanceText::kDataFolder).arg(folder, problem);
}

QString FileRefusal(const QString &file, const DumpReach &reach)
{
    // A file with neither rows nor tables passes; RestoreQuestion then warns about the missing
    // rows if the database holds tables.
    if (reach.holdsRows && !reach.MakesTables())
        return ChecksText(MaintenanceText::kRowsWithoutTables).arg(file);
    return QString();
}

QStringList RestoreQuestion(const QString &database, const QString &file, const DumpReach &reach,
                            const DatabaseProbe &probe)
{
    QStringList paragraphs{ChecksText(MaintenanceText::kReplaceRestoreWhat).arg(database, file)};
    if (!reach.showsItsEnd)
        paragraphs << ChecksText(MaintenanceText::kNoEndMark).arg(file);
    if (!reach.holdsRows && probe.tables > 0)
        paragraphs << ChecksText(MaintenanceText::kNoRows).arg(file, database);
    // The routines and events of the database the file does not make again.
    QStringList gone;
    for (const DatabaseProbe::Defined &held : probe.definers) {
        // The probe gives kind and name in one string, split at the first blank so that a name may
        // hold blanks: "view my cards" becomes "view" and "my cards".
        const qsizetype blank = held.object.indexOf(QLatin1Char(' '));
        const DumpObject object{held.object.left(blank), held.object.mid(blank + 1)};
        if (object.kind == QLatin1String("view") || object.kind == QLatin1String("trigger"))
            continue;
        bool made = false;
        // Kinds must match exactly, names without regard to case, as MariaDB treats the names of
        // routines and events: "Refresh" in the file stands for "refresh" in the database.
        for (const DumpObject &in : reach.objects)
            made = made || (in.kind == object.kind && in.name.compare(object.name, Qt::CaseInsensitive) == 0);
        if (!made)
            gone << held.object;
    }
    if (!gone.isEmpty())
        paragraphs << ChecksText(MaintenanceText::kObjectsGone).arg(database, gone.join(QStringLiteral(", ")));
    return paragraphs;
}

QStringList UpdateQuestion(const QString &database, const QString &script)
{
    return {ChecksText(MaintenanceText::kReplaceUpdateWhat).arg(database, script)};
}

bool DefinersToRewrite(const DumpReach &reach)
{
    for (const DumpDefinerPlace &place : reach.definerPlaces)
        if (place.account != QLatin1String("CURRENT_USER"))
            return true;
    return false;
}

QString RedefinedNote(const DumpReach &reach, const QString &loader, const QString &database)
{
    QStringList objects;
    for (const DumpDefinerPlace &place : reach.definerPlaces) {
        if (place.account == QLatin1String("CURRENT_USER") || place.account == loader)
            continue;
        const QString item = QStringLiteral("%1 (%2)").arg(
            place.object.isEmpty() ? QStringLiteral("an object") : place.object, place.account);
        // An entry is listed once, in the order of the file. Clauses without an object name share
        // the words "an object", so two of them naming the same account make a single entry.
        if (!objects.contains(item))
            objects << item;
    }
    if (objects.isEmpty())
        return QString();
    return ChecksText(MaintenanceText::kRedefined).arg(loader, database, objects.join(QStringLiteral(", ")));
}

QString ReplaceFailureReason(const QString &errorText, const QString &failedTag, const QString &database)
{
    // mariadb-dump says "Got errno 28 on write" (ENOSPC), or 122 (EDQUOT).
    if (failedTag == QLatin1String(kStepSafety)
        && (errorText.contains(QStringLiteral("errno 28")) || errorText.contains(QStringLiteral("errno 122"))
            || errorText.contains(QStringLiteral("No space left"))))
        return ChecksText(MaintenanceText::kDiskFull).arg(TablehandDataFolder(), database);
    // For a step other than the safety dump the tool's words go through unchanged, even when they
    // speak of a full disk, because kDiskFull names the data folder and the safety copy.
    return errorText;
}

bool FailedBeforeChange(const QString &failedTag)
{
    // Another tag gives false, so the database counts as touched. A new step that runs ahead of
    // the first change has to be added here.
    return failedTag == QLatin1String(kStepAccount) || failedTag == QLatin1String(kStepSafety);
}
