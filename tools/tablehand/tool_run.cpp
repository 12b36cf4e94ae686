#include "tools/tablehand/tool_run.h"

#include "tools/tablehand/private_file.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Each value of the options between double quotes, where the client reads
// a backslash as an escape.
QByteArray RunQuotedOption(const QString &value)
{
    QByteArray quoted = value.toUtf8();
    quoted.replace('\\', "\\\\");
    quoted.replace('"', "\\\"");
    return '"' + quoted + '"';
}

QByteArray RunOptionText(const ServerAccount &account)
{
    return "[client]\nhost=" + RunQuotedOption(account.server) + "\nuser=" + RunQuotedOption(account.user)
           + "\npassword=" + RunQuotedOption(account.password) + '\n';
}

// Overwrites a text that held a password before it goes.
void RunForget(QByteArray *text)
{
    text->fill('\0');
    text->clear();
}

// The options travel through a pipe the program inherits: written whole
// (far below a pipe's buffer) and closed here before the program starts.
// Returns the pipe's reading end, or -1 with why not.
int RunOptionPipe(const QByteArray &options, QString *why)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        *why = QStringLiteral("No pipe for the tools' options: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
    qsizetype done = 0;
    while (done < options.size()) {
        const ssize_t written = ::write(fds[1], options.constData() + done, size_t(options.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            *why = QStringLiteral("The tools' options cannot be passed: %1")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
            ::close(fds[0]);
            ::close(fds[1]);
            return -1;
        }
        done += written;
    }
    ::close(fds[1]);
    return fds[0];
}

// Sets the process up for the step and starts it: the options' pipe is
// named first on its command line (the tools then read no other options),
// kept open across its exec, and the program is killed when Tablehand ends.
// Returns false with why when it cannot start.
bool RunLaunch(QProcess *process, const ToolStep &step, const QByteArray &options, const QString &output,
               QString *why)
{
    const int pipe = RunOptionPipe(options, why);
    if (pipe < 0)
        return false;
    const pid_t parent = ::getpid();
    process->setProgram(step.program);
    process->setArguments(QStringList{QStringLiteral("--defaults-file=/dev/fd/%1").arg(pipe)} + step.arguments);
    // Only async-signal-safe calls between fork and exec.
    process->setChildProcessModifier([pipe, parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        ::fcntl(pipe, F_SETFD, 0);
    });
    if (!step.inputFile.isEmpty())
        process->setStandardInputFile(step.inputFile);
    else if (step.inputText.isEmpty())
        process->setStandardInputFile(QProcess::nullDevice());
    if (!output.isEmpty())
        process->setStandardOutputFile(output, QIODevice::Truncate);
    process->start(QIODevice::ReadWrite);
    ::close(pipe);   // the program holds its own end now
    if (!step.inputText.isEmpty() && step.inputFile.isEmpty()) {
        process->write(step.inputText);
        process->closeWriteChannel();
    }
    return true;
}

// What a failed program said: the client repeats a failing statement
// before its error line, and the error lines say what went wrong.
QString RunFailureText(QProcess *process, const ToolStep &step, int exitCode, QProcess::ExitStatus status)
{
    const QString errors = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
    static const QRegularExpression errorLine(QStringLiteral("^ERROR"));
    const QStringList errorLines = errors.split(QLatin1Char('\n')).filter(errorLine);
    QString text = errorLines.isEmpty() ? errors : errorLines.join(QLatin1Char('\n'));
    if (text.isEmpty())
        text = QStringLiteral("%1 ended with status %2")
                   .arg(QFileInfo(step.program).fileName())
                   .arg(status == QProcess::NormalExit ? exitCode : -1);
    return text;
}

// Runs the step to its end while the caller waits, at most `waitMs`.
bool RunWait(const ToolStep &step, const QByteArray &options, int waitMs, QString *why)
{
    QProcess process;
    if (!RunLaunch(&process, step, options, QString(), why))
        return false;
    const QString name = QFileInfo(step.program).fileName();
    if (!process.waitForFinished(waitMs)) {
        const bool started = process.error() != QProcess::FailedToStart;
        process.kill();
        process.waitForFinished();
        *why = started ? QStringLiteral("%1 gave no answer within %2 ms").arg(name).arg(waitMs)
                       : QStringLiteral("%1 did not start: %2").arg(step.program, process.errorString());
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *why = RunFailureText(&process, step, process.exitCode(), process.exitStatus());
        return false;
    }
    return true;
}

} // namespace

CToolRun::CToolRun(QObject *parent) : QObject(parent) {}

CToolRun::~CToolRun()
{
    DropProcess();
    RunForget(&m_loginOptions);
    RunForget(&m_loaderOptions);
}

bool CToolRun::IsRunning() const
{
    return m_process != nullptr;
}

void CToolRun::DropProcess()
{
    if (!m_process)
        return;
    m_process->disconnect(this);
    m_process->kill();
    m_process->waitForFinished();
    m_process->deleteLater();
    m_process = nullptr;
}

bool CToolRun::Start(const ServerAccount &account, const QList<ToolStep> &steps, const QList<ToolStep> &undo)
{
    return Start(account, ToolPlan{steps, undo, {}, std::nullopt});
}

bool CToolRun::Start(const ServerAccount &account, const ToolPlan &plan)
{
    m_errorText.clear();
    if (IsRunning() || plan.steps.isEmpty())
        return false;
    m_undoErrorText.clear();
    m_undoOutcome = UndoOutcome::NotRun;
    m_output.clear();
    m_judged = false;
    m_alwaysOk = true;
    m_failedTag.clear();
    m_loginOptions = RunOptionText(account);
    if (plan.loader) {
        // The loader reaches the same server as the account that made it.
        ServerAccount loader = *plan.loader;
        loader.server = account.server;
        m_loaderOptions = RunOptionText(loader);
    }
    m_steps = plan.steps;
    m_undo = plan.undo;
    m_always = plan.always;
    m_undoing = false;
    m_inAlways = false;
    m_current = 0;
    StartStep();
    return true;
}

void CToolRun::StartStep()
{
    const ToolStep &step = m_steps.at(m_current);
    m_process = new QProcess(this);
    QString why;
    QString output;
    if (!step.outputFile.isEmpty()) {
        m_outputFile = std::make_unique<PrivateFile>();
        if (!m_outputFile->Create(QFileInfo(step.outputFile).absolutePath(), &why)) {
            m_outputFile.reset();
            m_errorText = QStringLiteral("%1 cannot be written: %2").arg(step.outputFile, why);
            delete m_process;
            m_process = nullptr;
            StepFailed();
            return;
        }
        output = m_outputFile->Path();
    }
    connect(m_process, &QProcess::finished, this, &CToolRun::OnStepFinished);
    connect(m_process, &QProcess::errorOccurred, this, &CToolRun::OnStepError);
    emit stepStarted(step.label.isEmpty() ? QFileInfo(step.program).fileName() : step.label);
    const QByteArray &options = step.as == StepAccount::Loader ? m_loaderOptions : m_loginOptions;
    if (!RunLaunch(m_process, step, options, output, &why)) {
        m_errorText = why;
        delete m_process;
        m_process = nullptr;
        StepFailed();
    }
}

void CToolRun::OnStepError(QProcess::ProcessError error)
{
    // A crash or a lost pipe ends with finished(); only a start that failed
    // comes here alone.
    if (error != QProcess::FailedToStart)
        return;
    const QString text =
        QStringLiteral("%1 did not start: %2").arg(m_steps.at(m_current).program, m_process->errorString());
    if (!m_inAlways)
        m_errorText = text;
    m_process->deleteLater();
    m_process = nullptr;
    StepFailed();
}

void CToolRun::OnStepFinished(int exitCode, QProcess::ExitStatus status)
{
    bool ok = status == QProcess::NormalExit && exitCode == 0;
    const ToolStep &step = m_steps.at(m_current);
    if (m_inAlways) {
        // The last steps' own outcome; the run's stays what it was.
        m_process->deleteLater();
        m_process = nullptr;
        if (!ok) {
            StepFailed();
            return;
        }
        if (++m_current < m_steps.size())
            StartStep();
        else
            Finish(m_pendingResult);
        return;
    }
    if (ok && step.judge) {
        const QByteArray output = m_process->readAllStandardOutput();
        const QString fault = step.judge(output);
        if (!fault.isEmpty()) {
            ok = false;
            m_errorText = fault;
            m_judged = !m_undoing;
        } else if (step.outputFile.isEmpty()) {
            m_output = output;
        }
    } else if (!ok) {
        m_errorText = RunFailureText(m_process, step, exitCode, status);
    } else if (step.outputFile.isEmpty()) {
        m_output = m_process->readAllStandardOutput();
    }
    m_process->deleteLater();
    m_process = nullptr;
    if (ok && !PublishOutput())
        ok = false;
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
        RunAlways(false);
        return;
    }
    RunAlways(true);
}

// The output of a step that succeeded takes its target's name.
bool CToolRun::PublishOutput()
{
    if (!m_outputFile)
        return true;
    QString why;
    const bool published = m_outputFile->Publish(m_steps.at(m_current).outputFile, &why);
    m_outputFile.reset();
    if (!published)
        m_errorText = why;
    return published;
}

// The step that failed ends the run, after the undo steps when it asks for
// them. The run's error text stays the failing step's.
void CToolRun::StepFailed()
{
    m_outputFile.reset();
    if (m_inAlways) {
        m_alwaysOk = false;
        if (++m_current < m_steps.size())
            StartStep();
        else
            Finish(m_pendingResult);
        return;
    }
    if (m_undoing) {
        m_undoOutcome = UndoOutcome::Failed;
        m_undoErrorText = m_errorText;
        RunAlways(false);
        return;
    }
    m_failedTag = m_steps.at(m_current).tag;
    if (m_undo.isEmpty() || !m_steps.at(m_current).undoOnFailure) {
        RunAlways(false);
        return;
    }
    m_undoing = true;
    m_failureText = m_errorText;
    m_steps = std::exchange(m_undo, {});
    m_current = 0;
    StartStep();
}

// The steps that run whatever the outcome, then the end.
void CToolRun::RunAlways(bool succeeded)
{
    if (m_undoing)
        m_errorText = m_failureText;
    m_undoing = false;
    if (m_always.isEmpty()) {
        Finish(succeeded);
        return;
    }
    m_pendingResult = succeeded;
    m_inAlways = true;
    m_steps = std::exchange(m_always, {});
    m_current = 0;
    StartStep();
}

void CToolRun::Stop(const QString &why, int lastStepsMs)
{
    if (!m_process)
        return;
    DropProcess();
    m_outputFile.reset();
    m_errorText = why;
    m_undoing = false;
    // The last steps still to run: all of them, or those after the one
    // that was running.
    QList<ToolStep> last = m_inAlways ? m_steps.mid(m_current + 1) : m_always;
    if (m_inAlways)
        last.prepend(m_steps.at(m_current));
    m_alwaysOk = last.isEmpty();
    if (lastStepsMs > 0 && !last.isEmpty()) {
        m_alwaysOk = true;
        for (const ToolStep &step : std::as_const(last)) {
            const QByteArray &options = step.as == StepAccount::Loader ? m_loaderOptions : m_loginOptions;
            QString ignored;
            if (!RunWait(step, options, lastStepsMs, &ignored))
                m_alwaysOk = false;
        }
    }
    m_inAlways = false;
    Finish(false);
}

void CToolRun::Finish(bool succeeded)
{
    m_outputFile.reset();
    if (m_undoing)
        m_errorText = m_failureText;
    RunForget(&m_loginOptions);
    RunForget(&m_loaderOptions);
    m_steps.clear();
    m_undo.clear();
    m_always.clear();
    m_undoing = false;
    m_inAlways = false;
    m_current = -1;
    emit finished(succeeded);
}
