#include "tools/tablehand/client_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cctype>
#include <cstdio>

namespace {

// The character set and collation of the README's by-hand steps.
constexpr char kToolsCharacterSet[] = "CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci";
constexpr char kToolsOptionFileName[] = "client.cnf";
// What a restore file's first bytes are read for.
constexpr qint64 kToolsDumpHeadBytes = 64 * 1024;
// The client's statement delimiter for a compound statement: text that no
// statement of ours holds.
constexpr char kToolsBlockDelimiter[] = "--delimiter=//";
// Each value of the option file between double quotes, where the client
// reads a backslash as an escape.
QString ToolsQuotedOption(const QString &value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString ToolsFirstFound(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return QFileInfo(path).absoluteFilePath();
    }
    return QString();
}

} // namespace

std::optional<ClientToolPaths> ClientToolPaths::Find()
{
    ClientToolPaths tools{ToolsFirstFound({"mariadb", "mysql"}),
                          ToolsFirstFound({"mariadb-dump", "mysqldump"})};
    if (tools.client.isEmpty() || tools.dump.isEmpty())
        return std::nullopt;
    return tools;
}

QString DatabaseNameProblem(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_$]+$"));
    if (!identifier.match(name).hasMatch())
        return QStringLiteral("The database name \"%1\" may hold only letters, digits, \"_\" and \"$\".")
            .arg(name);
    return QString();
}

QString OptionValueProblem(const QString &what, const QString &value)
{
    for (const QChar c : value) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("The %1 may not hold a line break or another control character.").arg(what);
    }
    return QString();
}

QString DumpFileProblem(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return QStringLiteral("The restore file %1 is empty or cannot be read.").arg(path);
    // A dump escapes the zero byte in its values; pictures and other binary
    // files hold one near their start.
    const QByteArray head = file.read(kToolsDumpHeadBytes);
    QByteArrayView text(head);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    while (!text.isEmpty() && std::isspace(static_cast<unsigned char>(text.front())))
        text = text.sliced(1);
    // SQL text begins with a comment or a statement's first word.
    const bool sqlStart = text.startsWith("--") || text.startsWith("/*") || text.startsWith("#")
                          || (!text.isEmpty() && std::isalpha(static_cast<unsigned char>(text.front())));
    if (head.contains('\0') || !sqlStart)
        return QStringLiteral("The restore file %1 is not a database dump.").arg(path);
    return QString();
}

QString CreateDatabaseStatement(const QString &database)
{
    return QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` %2").arg(database, QLatin1String(kToolsCharacterSet));
}

namespace {

// The statements of a replace run, as compound statements of the server:
// each collects the names it works on from information_schema and runs one
// statement over all of them. `database` is a name DatabaseNameProblem
// accepts, so it goes between quotes as it is.
class ReplaceSql
{
public:
    explicit ReplaceSql(const QString &database) : m_database(database) {}

    // Renames every table aside in one RENAME TABLE, which the server does
    // whole or not at all; refuses when tables of an unfinished run are there.
    QString SetAside() const
    {
        return Block(QStringLiteral("IF EXISTS (SELECT 1 %1) THEN %2 END IF; %3")
                         .arg(Tables(true), Refuse(kToolsLeftOverText),
                              RunOver(QStringLiteral("RENAME TABLE"),
                                      QStringLiteral("CONCAT(%1, ' TO ', %2)")
                                          .arg(Quoted(QStringLiteral("TABLE_NAME")),
                                               Quoted(QStringLiteral("CONCAT('%1', TABLE_NAME)")
                                                          .arg(QLatin1String(kKeptTablePrefix)))),
                                      false)));
    }
    // The names of the tables that are not set aside, one a row, in
    // hexadecimal (a name may hold any character).
    QString PresentTables() const
    {
        return QStringLiteral("SELECT HEX(TABLE_NAME) %1").arg(Tables(false));
    }
    QString DropSetAside() const
    {
        return Block(RunOver(QStringLiteral("DROP TABLE"), Quoted(QStringLiteral("TABLE_NAME")), true));
    }
    // Drops what the load made and gives the set-aside tables their names back.
    QString PutBack() const
    {
        return Block(RunOver(QStringLiteral("DROP TABLE"), Quoted(QStringLiteral("TABLE_NAME")), false)
                     + RunOver(QStringLiteral("RENAME TABLE"),
                               QStringLiteral("CONCAT(%1, ' TO ', %2)")
                                   .arg(Quoted(QStringLiteral("TABLE_NAME")),
                                        Quoted(QStringLiteral("SUBSTRING(TABLE_NAME, %1)").arg(PrefixLength() + 1))),
                               true));
    }
    // Fails unless no table is set aside and the names of the others give
    // `digest` (a digest is hexadecimal, so it goes between quotes as it is).
    QString CheckPutBack(const QString &digest) const
    {
        return Block(QStringLiteral("IF EXISTS (SELECT 1 %1) OR (%2) <> '%3' THEN %4 END IF;")
                         .arg(Tables(true), Digest(false), digest, Refuse(kToolsNotBackText)));
    }
    // The probe's one row: tables and views, kept tables, the digests of
    // the other tables' names and of the kept tables' own names, and the
    // other tables' names ("x" and their hexadecimal, parted by zeros).
    QString Probe() const
    {
        return QStringLiteral("SET SESSION group_concat_max_len = 16777216; "
                              "SELECT (SELECT COUNT(*) FROM information_schema.TABLES WHERE BINARY TABLE_SCHEMA = '%1'), "
                              "(SELECT COUNT(*) %2), (%3), (%4), (SELECT CONCAT('x', HEX(COALESCE(GROUP_CONCAT("
                              "TABLE_NAME ORDER BY BINARY TABLE_NAME SEPARATOR '\\0'), ''))) %5)")
            .arg(m_database, Tables(true), Digest(false), Digest(true), Tables(false));
    }

private:
    static constexpr char kToolsLeftOverText[] =
        "The database holds tables set aside by an unfinished run (named ~kept~...): put them back first.";
    static constexpr char kToolsNotBackText[] =
        "The tables of the database are not those it held before the run.";

    static int PrefixLength() { return int(qstrlen(kKeptTablePrefix)); }
    static QString Block(const QString &body)
    {
        return QStringLiteral("BEGIN NOT ATOMIC DECLARE chosen LONGTEXT; "
                              "SET SESSION group_concat_max_len = 16777216; %1 END")
            .arg(body);
    }
    static QString Refuse(const char *text)
    {
        return QStringLiteral("SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '%1';").arg(QLatin1String(text));
    }
    // "FROM ... WHERE" of the database's tables (not views), those set aside
    // or the others.
    QString Tables(bool setAside) const
    {
        return QStringLiteral("FROM information_schema.TABLES WHERE BINARY TABLE_SCHEMA = '%1' "
                              "AND TABLE_TYPE <> 'VIEW' AND BINARY LEFT(TABLE_NAME, %2) %3 '%4'")
            .arg(m_database)
            .arg(PrefixLength())
            .arg(QLatin1String(setAside ? "=" : "<>"), QLatin1String(kKeptTablePrefix));
    }
    // A digest of the names of the tables, set aside (their own names, the
    // prefix taken off) or the others, in one order; that of no table when
    // there is none. The names are parted by a zero, which no name holds.
    QString Digest(bool setAside) const
    {
        const QString name =
            setAside ? QStringLiteral("SUBSTRING(TABLE_NAME, %1)").arg(PrefixLength() + 1) : QStringLiteral("TABLE_NAME");
        return QStringLiteral("SELECT MD5(COALESCE(GROUP_CONCAT(%1 ORDER BY BINARY %1 SEPARATOR '\\0'), '')) %2")
            .arg(name, Tables(setAside));
    }
    // SQL that makes the quoted name of the database's table `name` (an
    // expression over TABLE_NAME).
    QString Quoted(const QString &name) const
    {
        return QStringLiteral("CONCAT('`%1`.`', REPLACE(%2, '`', '``'), '`')").arg(m_database, name);
    }
    // Runs `verb` once over the items of the tables chosen, when there are any.
    QString RunOver(const QString &verb, const QString &item, bool setAside) const
    {
        return QStringLiteral("SELECT GROUP_CONCAT(%1 SEPARATOR ', ') INTO chosen %2; "
                              "IF chosen IS NOT NULL THEN EXECUTE IMMEDIATE CONCAT('%3 ', chosen); END IF; ")
            .arg(item, Tables(setAside), verb);
    }

    QString m_database;
};

// A compound statement holds semicolons: the client takes the whole text as
// one statement.
ToolStep ToolsBlockStep(const ClientToolPaths &tools, const QString &text, bool undoOnFailure = false)
{
    return ToolStep{tools.client, {QLatin1String(kToolsBlockDelimiter), QStringLiteral("-e"), text}, {}, {},
                    undoOnFailure};
}

} // namespace

QString ProbeStatement(const QString &database)
{
    return ReplaceSql(database).Probe();
}

std::optional<DatabaseProbe> ParseProbe(const QByteArray &output)
{
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{32}$"));
    const QList<QByteArray> fields = output.trimmed().split('\t');
    if (fields.size() != 5 || !fields.at(4).startsWith('x'))
        return std::nullopt;
    DatabaseProbe probe;
    bool tablesOk = false, keptOk = false;
    probe.tables = fields.at(0).toInt(&tablesOk);
    probe.keptTables = fields.at(1).toInt(&keptOk);
    probe.tablesDigest = QString::fromLatin1(fields.at(2));
    probe.keptDigest = QString::fromLatin1(fields.at(3));
    if (!tablesOk || !keptOk || !digest.match(probe.tablesDigest).hasMatch()
        || !digest.match(probe.keptDigest).hasMatch())
        return std::nullopt;
    for (const QByteArray &name : QByteArray::fromHex(fields.at(4).mid(1)).split('\0'))
        if (!name.isEmpty())
            probe.tableNames << QString::fromUtf8(name);
    return probe;
}

QString MissingTablesProblem(const QString &file, const QStringList &required, const QByteArray &output)
{
    QSet<QString> present;
    for (const QByteArray &line : output.split('\n'))
        if (!line.trimmed().isEmpty())
            present.insert(QString::fromUtf8(QByteArray::fromHex(line.trimmed())));
    if (present.isEmpty())
        return QStringLiteral("The file %1 made no table in the database.").arg(file);
    QStringList missing;
    for (const QString &table : required)
        if (!present.contains(table) && !missing.contains(table))
            missing << table;
    if (missing.isEmpty())
        return QString();
    return QStringLiteral("The file %1 did not make %2 table(s) the database must hold: %3.")
        .arg(file)
        .arg(missing.size())
        .arg(missing.join(QStringLiteral(", ")));
}

ReplaceSteps ReplaceDatabaseSteps(const ClientToolPaths &tools, const QString &database, const QString &file,
                                  const QString &tablesDigest, const QStringList &requiredTables)
{
    const ReplaceSql sql(database);
    ReplaceSteps run;
    ToolStep check{tools.client,
                   {QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), sql.PresentTables()},
                   {},
                   {},
                   true};
    check.judge = [file, requiredTables](const QByteArray &output) {
        return MissingTablesProblem(file, requiredTables, output);
    };
    run.steps = {
        {tools.client, {QStringLiteral("-e"), CreateDatabaseStatement(database)}, {}, {}},
        ToolsBlockStep(tools, sql.SetAside()),
        {tools.client, {database}, file, {}, true},
        check,
        ToolsBlockStep(tools, sql.DropSetAside()),
    };
    // "Put back as it was" holds only once the tables are seen back.
    run.undo = {ToolsBlockStep(tools, sql.PutBack()), ToolsBlockStep(tools, sql.CheckPutBack(tablesDigest))};
    return run;
}

QList<ToolStep> PutBackSteps(const ClientToolPaths &tools, const QString &database, const QString &keptDigest)
{
    const ReplaceSql sql(database);
    return {ToolsBlockStep(tools, sql.PutBack()), ToolsBlockStep(tools, sql.CheckPutBack(keptDigest))};
}

CToolRun::CToolRun(QObject *parent) : QObject(parent) {}

CToolRun::~CToolRun()
{
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished();
    }
    if (!m_partialOutput.isEmpty())
        QFile::remove(m_partialOutput);
}

bool CToolRun::IsRunning() const
{
    return m_process != nullptr;
}

QString CToolRun::OptionFilePath() const
{
    return m_optionFile;
}

bool CToolRun::WriteOptionFile(const ServerAccount &account)
{
    m_privateDir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("tablehand-XXXXXX")));
    if (!m_privateDir->isValid()) {
        m_errorText = QStringLiteral("No private folder for the tools' options: ") + m_privateDir->errorString();
        return false;
    }
    QFile::setPermissions(m_privateDir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path = m_privateDir->filePath(QLatin1String(kToolsOptionFileName));
    QFile file(path);
    // The file exists, owner-only, before a byte of the password is in it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
        m_errorText = QStringLiteral("The tools' option file cannot be written: ") + file.errorString();
        return false;
    }
    const QString text = QStringLiteral("[client]\nhost=%1\nuser=%2\npassword=%3\n")
                             .arg(ToolsQuotedOption(account.server), ToolsQuotedOption(account.user),
                                  ToolsQuotedOption(account.password));
    if (file.write(text.toUtf8()) < 0 || !file.flush()) {
        m_errorText = QStringLiteral("The tools' option file cannot be written: ") + file.errorString();
        return false;
    }
    m_optionFile = path;
    return true;
}

bool CToolRun::Start(const ServerAccount &account, const QList<ToolStep> &steps, const QList<ToolStep> &undo)
{
    m_errorText.clear();
    if (IsRunning() || steps.isEmpty())
        return false;
    m_undoErrorText.clear();
    m_undoOutcome = UndoOutcome::NotRun;
    m_output.clear();
    m_judged = false;
    if (!WriteOptionFile(account)) {
        m_privateDir.reset();
        return false;
    }
    m_steps = steps;
    m_undo = undo;
    m_undoing = false;
    m_current = 0;
    StartStep();
    return true;
}

void CToolRun::StartStep()
{
    const ToolStep &step = m_steps.at(m_current);
    m_process = new QProcess(this);
    m_process->setProgram(step.program);
    // The option file must come first: the tools read nothing else then.
    m_process->setArguments(QStringList{QStringLiteral("--defaults-file=") + m_optionFile} + step.arguments);
    m_process->setStandardInputFile(step.inputFile.isEmpty() ? QProcess::nullDevice() : step.inputFile);
    if (!step.outputFile.isEmpty()) {
        QTemporaryFile partial(step.outputFile + QStringLiteral(".partial-XXXXXX"));
        partial.setAutoRemove(false);
        if (!partial.open()) {
            m_errorText = QStringLiteral("%1 cannot be written: %2").arg(step.outputFile, partial.errorString());
            delete m_process;
            m_process = nullptr;
            StepFailed();
            return;
        }
        m_partialOutput = partial.fileName();
        m_process->setStandardOutputFile(m_partialOutput, QIODevice::Truncate);
    }
    connect(m_process, &QProcess::finished, this, &CToolRun::OnStepFinished);
    connect(m_process, &QProcess::errorOccurred, this, &CToolRun::OnStepError);
    emit stepStarted(QFileInfo(step.program).fileName());
    m_process->start(QIODevice::ReadOnly);
}

void CToolRun::OnStepError(QProcess::ProcessError error)
{
    // A crash or a lost pipe ends with finished(); only a start that failed
    // comes here alone.
    if (error != QProcess::FailedToStart)
        return;
    m_errorText = QStringLiteral("%1 did not start: %2").arg(m_steps.at(m_current).program, m_process->errorString());
    m_process->deleteLater();
    m_process = nullptr;
    StepFailed();
}

void CToolRun::OnStepFinished(int exitCode, QProcess::ExitStatus status)
{
    bool ok = status == QProcess::NormalExit && exitCode == 0;
    if (ok && m_steps.at(m_current).judge) {
        const QString fault = m_steps.at(m_current).judge(m_process->readAllStandardOutput());
        if (!fault.isEmpty()) {
            ok = false;
            m_errorText = fault;
            m_judged = !m_undoing;
        }
    } else if (!ok) {
        const QString errors = QString::fromLocal8Bit(m_process->readAllStandardError()).trimmed();
        // The client repeats a failing statement before its error line; the
        // error lines say what went wrong.
        const QStringList errorLines = errors.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^ERROR")));
        m_errorText = errorLines.isEmpty() ? errors : errorLines.join(QLatin1Char('\n'));
        if (m_errorText.isEmpty())
            m_errorText = QStringLiteral("%1 ended with status %2")
                              .arg(QFileInfo(m_steps.at(m_current).program).fileName())
                              .arg(status == QProcess::NormalExit ? exitCode : -1);
    } else if (m_steps.at(m_current).outputFile.isEmpty()) {
        m_output = m_process->readAllStandardOutput();
    }
    m_process->deleteLater();
    m_process = nullptr;
    if (ok && !m_partialOutput.isEmpty()) {
        const QString target = m_steps.at(m_current).outputFile;
        // rename(2) replaces the old file in one step.
        if (std::rename(QFile::encodeName(m_partialOutput).constData(), QFile::encodeName(target).constData()) != 0) {
            m_errorText = QStringLiteral("%1 cannot be replaced").arg(target);
            StepFailed();
            return;
        }
        m_partialOutput.clear();
    }
    if (!ok) {
        StepFailed();
        return;
    }
    if (++m_current < m_steps.size()) {
        StartStep();
        return;
    }
    if (m_undoing) {
        m_undoOutcome = UndoOutcome::Done;
        Finish(false);
        return;
    }
    Finish(true);
}

// The step that failed ends the run, after the undo steps when it asks for
// them. The run's error text stays the failing step's.
void CToolRun::StepFailed()
{
    if (!m_partialOutput.isEmpty()) {
        QFile::remove(m_partialOutput);
        m_partialOutput.clear();
    }
    if (m_undoing) {
        m_undoOutcome = UndoOutcome::Failed;
        m_undoErrorText = m_errorText;
        Finish(false);
        return;
    }
    if (m_undo.isEmpty() || !m_steps.at(m_current).undoOnFailure) {
        Finish(false);
        return;
    }
    m_undoing = true;
    m_failureText = m_errorText;
    m_steps = std::exchange(m_undo, {});
    m_current = 0;
    StartStep();
}

void CToolRun::Stop(const QString &why)
{
    if (!m_process)
        return;
    m_process->disconnect(this);
    m_process->kill();
    m_process->waitForFinished();
    m_process->deleteLater();
    m_process = nullptr;
    m_errorText = why;
    m_undoing = false;
    Finish(false);
}

void CToolRun::Finish(bool succeeded)
{
    if (!m_partialOutput.isEmpty()) {
        QFile::remove(m_partialOutput);
        m_partialOutput.clear();
    }
    if (m_undoing)
        m_errorText = m_failureText;
    m_optionFile.clear();
    m_privateDir.reset();   // the option file goes with its folder
    m_steps.clear();
    m_undo.clear();
    m_undoing = false;
    m_current = -1;
    emit finished(succeeded);
}
