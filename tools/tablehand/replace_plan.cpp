/*
 * Turns the replacing of a database into lists of client steps for a runner, and keeps the two
 * files that let a broken-off run be put right later. ReplaceDatabasePlan orders the main steps,
 * and those from the drop on carry undoOnFailure, which points at the undo list PutBackDumpSteps
 * makes. Steps that must read output carry a judge, a function that returns a problem text or an
 * empty one. SafetyDump ties the paths of the dump and its digest file to the database name, so
 * LeftSafetyDumps can find them again from the folder alone.
 */
#include "tools/tablehand/replace_plan.h"

#include "tools/tablehand/private_file.h"
#include "tools/tablehand/schema_sql.h"
#include "tools/tablehand/server_grants.h"
#include "tools/tablehand/sql_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

// SafetyDump::For writes names with this prefix and LeftSafetyDumps searches by it, so a changed
// prefix would leave dumps of an earlier run unfound.
constexpr char kPlanSafetyPrefix[] = "put-back-";
constexpr char kPlanNotBackText[] = "The objects of the database are not those it held before the run.";
// The character set and collation of a database made new.
constexpr char kPlanCharacterSet[] = "utf8mb4";
constexpr char kPlanCollation[] = "utf8mb4_unicode_ci";

// The statement that makes the database again as it was made; names that
// are not plain (a digest file changed by hand) give the suite's own.
QString PlanRemake(const QString &database, const QString &characterSet, const QString &collation)
{
    // Both names are taken or neither: "latin1" beside a collation that is not plain gives utf8mb4
    // with utf8mb4_unicode_ci, since a collation belongs to one character set and the server
    // refuses a mixed pair.
    const bool plain = SqlText::IsPlainName(characterSet) && SqlText::IsPlainName(collation);
    return QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1 CHARACTER SET %2 COLLATE %3")
        .arg(SqlText::Name(database), SqlText::Name(plain ? characterSet : QLatin1String(kPlanCharacterSet)),
             SqlText::Name(plain ? collation : QLatin1String(kPlanCollation)));
}

// The client's options for loading a file that is not the suite's own: no
// client command reaches the workstation's files or programs, no local
// file is sent, and the file reads as utf8mb4 until it says otherwise.
QStringList PlanConfinedLoad(const QString &database)
{
    return {QStringLiteral("--sandbox"), QStringLiteral("--default-character-set=utf8mb4"),
            QStringLiteral("--local-infile=0"), database};
}

ToolStep PlanClient(const ClientToolPaths &tools, const QStringList &arguments, const QString &label)
{
    ToolStep step{tools.client, arguments};
    step.label = label;
    return step;
}

ToolStep PlanQuery(const ClientToolPaths &tools, const QString &statement, const QString &label)
{
    // -B prints one row a line and -N leaves out the column names, so a judge gets rows and no
    // heading to skip.
    return PlanClient(tools, {QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), statement}, label);
}

// Lets the database's account in and checks, as it, that what it holds
// (PUBLIC's grants with its own) reaches only the database; then the
// account is locked again, last, whatever the outcome.
void PlanAccountSteps(const ClientToolPaths &tools, const ReplaceInput &in, ToolPlan *plan)
{
    // The loader is read without a test, so the caller must have checked that it is set.
    const DatabaseAccount &account = in.loader->account;
    ToolStep open = PlanClient(tools, {}, QStringLiteral("Letting the account %1 in for the load ...").arg(account.Name()));
    // The statements hold the password, so they go in as input text and not among the arguments,
    // which other processes can list.
    open.inputText = account.OpenStatements(in.database, in.loader->password);
    open.tag = QLatin1String(kStepAccount);
    ToolStep check = PlanQuery(tools, ShowGrantsStatement(),
                               QStringLiteral("Checking the rights of the account %1 ...").arg(account.Name()));
    // SHOW GRANTS without an account reports on the session's own; run as the logged-in account it
    // would judge the wrong rights.
    check.as = StepAccount::Loader;
    check.tag = QLatin1String(kStepAccount);
    const QString database = in.database;
    const QString name = account.Name();
    // The judge runs after this function has returned, so it holds copies of the two names and no
    // reference to `in`.
    check.judge = [database, name](const QByteArray &output) {
        QStringList lines;
        for (const QByteArray &line : output.split('\n'))
            if (!line.isEmpty())
                lines << BatchField(line);
        const QString beyond = FirstGrantBeyond(lines, database);
        // No lines at all is a refusal too: FirstGrantBeyond finds nothing wrong in an empty list,
        // and silence must not pass for proof.
        if (beyond.isEmpty() && !lines.isEmpty())
            return QString();
        return QStringLiteral("The account %1, which loads the file, holds a right beyond the database %2: %3\n"
                              "It must have rights on %2 alone: revoke that right, then restore again.")
            .arg(name, database, beyond.isEmpty() ? QStringLiteral("(no grant shown)") : beyond);
    };
    // These come first in the plan and without undoOnFailure, as nothing in the database has
    // changed yet when one of them fails.
    plan->steps << open << check;
    plan->always << PlanClient(tools, {QStringLiteral("-e"), account.CloseStatement()},
                               QStringLiteral("Locking the account %1 again ...").arg(account.Name()));
    plan->loader = ServerAccount{QString(), account.user, in.loader->password};
}

} // namespace

SafetyDump SafetyDump::For(const QString &database)
{
    // Its folder is there, owner-only, before the dump is written into it.
    MakeOwnFolder(TablehandDataFolder());
    const QDir folder(TablehandDataFolder());
    // The name and the two paths are set here; digest, character set and collation stay empty
    // until ReadDigest or the caller fills them in.
    SafetyDump safety;
    safety.database = database;
    // For a database "shop" the pair is put-back-shop.sql and put-back-shop.digest.
    safety.dumpFile = folder.filePath(QLatin1String(kPlanSafetyPrefix) + database + QStringLiteral(".sql"));
    safety.digestFile = folder.filePath(QLatin1String(kPlanSafetyPrefix) + database + QStringLiteral(".digest"));
    return safety;
}

bool SafetyDump::WriteDigest(QString *why) const
{
    // Three lines: digest, character set, collation. For a database that did not exist the last
    // two are empty but still written, because ReadDigest counts lines.
    return WritePrivateFile(digestFile,
                            (digest + QLatin1Char('\n') + characterSet + QLatin1Char('\n') + collation + QLatin1Char('\n'))
                                .toUtf8(),
                            why);
}

bool SafetyDump::ReadDigest(QString *why)
{
    // The folder is judged before the files, since whoever can write in it can exchange them. The
    // first problem ends the read before the digest file is opened.
    for (const QString &path : {QFileInfo(digestFile).path(), dumpFile, digestFile}) {
        *why = path == QFileInfo(digestFile).path() ? UntrustedFolderProblem(path) : UntrustedFileProblem(path);
        if (!why->isEmpty())
            return false;
    }
    QFile file(digestFile);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("%1 cannot be read: %2").arg(digestFile, file.errorString());
        return false;
    }
    // Lower-case hexadecimal, as the server's MD5() gives it; the put-back compares the text
    // exactly, so another spelling could not match.
    static const QRegularExpression md5(QStringLiteral("^[0-9a-f]{32}$"));
    // The read is bounded, as the form is three short lines. value() gives an empty text for a
    // line that is not there, which is why the number of lines is tested below.
    const QStringList lines = QString::fromUtf8(file.read(4096)).split(QLatin1Char('\n'));
    digest = lines.value(0);
    characterSet = lines.value(1);
    collation = lines.value(2);
    // A database that did not exist has no character set; one that did has
    // plain names.
    const bool names = (characterSet.isEmpty() && collation.isEmpty())
                       || (SqlText::IsPlainName(characterSet) && SqlText::IsPlainName(collation));
    // The fields are already overwritten at this point, so after a false result they must not be
    // used.
    if (lines.size() < 3 || !md5.match(digest).hasMatch() || !names) {
        *why = QStringLiteral("%1 does not say what the database held in the form Tablehand writes it.").arg(digestFile);
        return false;
    }
    why->clear();
    return true;
}

void SafetyDump::Remove() const
{
    // The dump goes first: LeftSafetyDumps lists .sql files, so a stop between the two removals
    // leaves a digest file that no longer counts as a left dump.
    QFile::remove(dumpFile);
    QFile::remove(digestFile);
}

QList<LeftSafetyDump> LeftSafetyDumps()
{
    QList<LeftSafetyDump> left;
    // With QDir::System a broken link or a pipe under such a name is listed as well and reaches
    // ReadDigest, instead of being passed over in silence.
    const QDir folder(TablehandDataFolder());
    for (const QString &name :
         folder.entryList({QLatin1String(kPlanSafetyPrefix) + QStringLiteral("*.sql")}, QDir::Files | QDir::System,
                          QDir::Name)) {
        // Takes off the prefix and the four characters of ".sql": "put-back-shop.sql" gives
        // "shop".
        const QString database = name.mid(qstrlen(kPlanSafetyPrefix)).chopped(4);
        if (!DatabaseNameProblem(database).isEmpty())
            continue;
        LeftSafetyDump entry{SafetyDump::For(database), QString()};
        // An entry that cannot be read back stays in the list with its problem, so the caller can
        // still tell the user about it.
        entry.safety.ReadDigest(&entry.problem);
        left << entry;
    }
    return left;
}

QString MissingTablesProblem(const QString &file, const QStringList &required, const QByteArray &output)
{
    // Names arrive in hexadecimal, so a line break inside one cannot split it: 6F7264657273 is
    // "orders".
    QSet<QString> present;
    for (const QByteArray &line : output.split('\n'))
        if (!line.trimmed().isEmpty())
            present.insert(QString::fromUtf8(QByteArray::fromHex(line.trimmed())));
    // Tested before the required names, so a file that makes no table fails even when `required`
    // is empty.
    if (present.isEmpty())
        return QStringLiteral("The file %1 made no table in the database.").arg(file);
    // A name that stands twice in `required` is reported and counted once.
    QStringList missing;
    for (const QString &table : required)
        if (!present.contains(table) && !missing.contains(table))
            missing << table;
    if (missing.isEmpty())
        return QString();
    return QStringLiteral("The file %1 did not make %2 table(s) the database must hold: %3.")
        .arg(file, QString::number(missing.size()), missing.join(QStringLiteral(", ")));
}

QList<ToolStep> PutBackDumpSteps(const ClientToolPaths &tools, const SafetyDump &safety, bool existed, bool hasDump)
{
    const QString label = QStringLiteral("Putting the database %1 back as it was ...").arg(safety.database);
    // With nothing to give back, dropping what the run made is the whole put-back, and no digest
    // is checked.
    if (!existed)
        return {PlanClient(tools, {QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS %1")
                                                              .arg(SqlText::Name(safety.database))},
                           label)};
    QList<ToolStep> steps{
        PlanClient(tools, {QStringLiteral("-e"), PlanRemake(safety.database, safety.characterSet, safety.collation)},
                   label)};
    // A database that was there but empty has no dump; making it again is enough, and the digest
    // check below still runs.
    if (hasDump) {
        ToolStep load = PlanClient(tools, PlanConfinedLoad(safety.database), label);
        load.inputFile = safety.dumpFile;
        steps << load;
    }
    // The client's success shows that the statements ran, not that the objects are the same; the
    // digest taken now must equal the one kept from before the run.
    ToolStep check = PlanQuery(tools, DigestStatement(safety.database), label);
    const QString expected = safety.digest;
    check.judge = [expected](const QByteArray &output) {
        return QString::fromLatin1(output.trimmed()) == expected ? QString() : QLatin1String(kPlanNotBackText);
    };
    steps << check;
    return steps;
}

ToolPlan ReplaceDatabasePlan(const ClientToolPaths &tools, const ReplaceInput &in)
{
    ToolPlan plan;
    if (in.loader)
        PlanAccountSteps(tools, in, &plan);
    // An existing database with 0 objects counts as nothing to dump, and the undo is then built
    // without a load.
    const bool hasDump = in.probe.exists && in.probe.objects > 0;
    if (hasDump) {
        // Routines and events are left out of a dump unless asked for, and the drop would then
        // lose them. The single transaction gives transactional tables one consistent state
        // without locking them, and binary values go as hexadecimal so no character set can alter
        // them.
        ToolStep dump{tools.dump,
                      {QStringLiteral("--single-transaction"), QStringLiteral("--routines"), QStringLiteral("--triggers"),
                       QStringLiteral("--events"), QStringLiteral("--hex-blob"), in.database},
                      {},
                      in.safety.dumpFile};
        dump.tag = QLatin1String(kStepSafety);
        dump.label = QStringLiteral("Making the safety copy of the database %1 ...").arg(in.database);
        plan.steps << dump;
    }
    ToolStep remake = PlanClient(
        tools, {QStringLiteral("-e"), PlanRemake(in.database, in.probe.characterSet, in.probe.collation)},
        QStringLiteral("Emptying the database %1 ...").arg(in.database));
    // Set from this step on, as the drop may have worked where the making failed. An earlier
    // failure needs no undo.
    remake.undoOnFailure = true;
    plan.steps << remake;
    const QString shown = in.shownFile.isEmpty() ? in.file : in.shownFile;
    ToolStep load = PlanClient(tools, in.confined ? PlanConfinedLoad(in.database) : QStringList{in.database},
                               QStringLiteral("Loading %1 into the database %2 ...").arg(shown, in.database));
    load.inputFile = in.file;
    load.undoOnFailure = true;
    // The load alone changes account; emptying the database and checking its tables run as the
    // logged-in one.
    load.as = in.loader ? StepAccount::Loader : StepAccount::Login;
    load.tag = QLatin1String(kStepLoad);
    plan.steps << load;
    ToolStep check = PlanQuery(tools, SchemaSql(in.database).PresentTables(),
                               QStringLiteral("Checking the tables of the database %1 ...").arg(in.database));
    check.undoOnFailure = true;
    const QStringList required = in.requiredTables;
    check.judge = [shown, required](const QByteArray &output) { return MissingTablesProblem(shown, required, output); };
    plan.steps << check;
    // Built from in.safety, so the caller must have filled in its digest, character set and
    // collation from the probe before asking for the plan. Writing the digest file is also left to
    // the caller.
    plan.undo = PutBackDumpSteps(tools, in.safety, in.probe.exists, hasDump);
    return plan;
}

QList<ToolStep> PutBackSteps(const ClientToolPaths &tools, const QString &database, const QString &keptDigest)
{
    const SchemaSql sql(database);
    const QString label = QStringLiteral("Putting the set-aside tables of %1 back ...").arg(database);
    // The text is one compound statement with semicolons inside, at which the client would by
    // default cut it. The check is a step of its own after the renames.
    return {PlanClient(tools, {QLatin1String(kClientBlockDelimiter), QStringLiteral("-e"), sql.PutBackKept()}, label),
            PlanClient(tools, {QLatin1String(kClientBlockDelimiter), QStringLiteral("-e"), sql.CheckPutBackKept(keptDigest)},
                       label)};
}
