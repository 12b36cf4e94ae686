#include "tools/tablehand/client_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// The character set and collation of the README's by-hand steps.
constexpr char kToolsCharacterSet[] = "CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci";
constexpr char kToolsOptionFileName[] = "client.cnf";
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

QString CreateDatabaseStatement(const QString &database)
{
    return QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` %2").arg(database, QLatin1String(kToolsCharacterSet));
}

QString RecreateDatabaseStatement(const QString &database)
{
    return QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` %2")
        .arg(database, QLatin1String(kToolsCharacterSet));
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

bool CToolRun::Start(const ServerAccount &account, const QList<ToolStep> &steps)
{
    m_errorText.clear();
    if (IsRunning() || steps.isEmpty())
        return false;
    if (!WriteOptionFile(account)) {
        m_privateDir.reset();
        return false;
    }
    m_steps = steps;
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
            Finish(false);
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
    Finish(false);
}

void CToolRun::OnStepFinished(int exitCode, QProcess::ExitStatus status)
{
    const bool ok = status == QProcess::NormalExit && exitCode == 0;
    if (!ok) {
        m_errorText = QString::fromLocal8Bit(m_process->readAllStandardError()).trimmed();
        if (m_errorText.isEmpty())
            m_errorText = QStringLiteral("%1 ended with status %2")
                              .arg(QFileInfo(m_steps.at(m_current).program).fileName())
                              .arg(status == QProcess::NormalExit ? exitCode : -1);
    }
    m_process->deleteLater();
    m_process = nullptr;
    if (ok && !m_partialOutput.isEmpty()) {
        const QString target = m_steps.at(m_current).outputFile;
        // rename(2) replaces the old file in one step.
        if (std::rename(QFile::encodeName(m_partialOutput).constData(), QFile::encodeName(target).constData()) != 0) {
            m_errorText = QStringLiteral("%1 cannot be replaced").arg(target);
            Finish(false);
            return;
        }
        m_partialOutput.clear();
    }
    if (!ok || ++m_current == m_steps.size()) {
        Finish(ok);
        return;
    }
    StartStep();
}

void CToolRun::Finish(bool succeeded)
{
    if (!m_partialOutput.isEmpty()) {
        QFile::remove(m_partialOutput);
        m_partialOutput.clear();
    }
    m_optionFile.clear();
    m_privateDir.reset();   // the option file goes with its folder
    m_steps.clear();
    m_current = -1;
    emit finished(succeeded);
}
