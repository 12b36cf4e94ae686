#include "tools/tablehand/maintenance_dlg.h"

#include "common/controls/modal_seam.h"
#include "common/ipv4_address.h"
#include "db/schema.h"
#include "platform/app_paths.h"
#include "platform/main_instance.h"
#include "tools/tablehand/data_source.h"
#include "tools/tablehand/dump_scan.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr char kMaintenanceServer[] = "127.0.0.1";
constexpr char kMaintenanceUser[] = "root";
constexpr char kMaintenanceDatabase[] = "awd2db";
constexpr char kMaintenanceBackupFile[] = "backup.sql";
constexpr char kMaintenanceScript[] = "db/awd2db.sql";
constexpr char kMaintenanceFilter[] = "Backup Files (*.sql);;All Files (*)";
constexpr char kMaintenanceAboutText[] = "Tablehand\nThe database set-up tool of Airwarden.";
constexpr char kMaintenanceAboutTitle[] = "About Tablehand";
constexpr char kMaintenanceAboutClose[] = "确定";
// The edit fields' length limits.
constexpr int kMaintenanceUserLength = 20;
constexpr int kMaintenancePasswordLength = 20;
constexpr int kMaintenanceDatabaseLength = 16;
constexpr int kMaintenanceFileLength = 256;

QString MaintenanceTr(const char *text)
{
    return QString::fromUtf8(text);
}

QLineEdit *MaintenanceEdit(const QString &name, int maxLength, const QString &text = QString())
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

CMaintenanceDlg::CMaintenanceDlg(const QString &scriptFolder, QWidget *parent)
    : QDialog(parent), m_scriptFolder(scriptFolder), m_tools(ClientToolPaths::Find()),
      m_mainProgramRuns(&MainInstance::IsRunning)
{
    BuildWindow();
    connect(&m_run, &CToolRun::finished, this, &CMaintenanceDlg::OnRunFinished);
    connect(&m_run, &CToolRun::stepStarted, this,
            [this](const QString &program) { m_statusLabel->setText(QStringLiteral("Running %1 ...").arg(program)); });
    ReadStartValues();
}

CMaintenanceDlg::~CMaintenanceDlg()
{
    if (m_scan) {
        m_scan->disconnect(this);
        m_scan->wait();
        delete m_scan;
    }
    if (m_busy)
        QApplication::restoreOverrideCursor();
}

// A run is not left behind half-way: the window closes once it has ended.
void CMaintenanceDlg::reject()
{
    if (!IsBusy() || m_ending)
        QDialog::reject();
}

void CMaintenanceDlg::EndNow()
{
    m_ending = true;
    if (m_scan) {
        m_scan->disconnect(this);
        m_scan->wait();
        delete m_scan;
        m_scan = nullptr;
        SetBusy(false);
    }
    m_run.Stop(QStringLiteral("Stopped by a termination signal."));
    QDialog::reject();
}

void CMaintenanceDlg::BuildWindow()
{
    setWindowTitle(MaintenanceTr(MaintenanceText::kTitle));
    const QString home = QDir::home().filePath(QLatin1String(kMaintenanceBackupFile));
    m_serverEdit = MaintenanceEdit(QStringLiteral("serverEdit"), 15, QLatin1String(kMaintenanceServer));
    m_userEdit = MaintenanceEdit(QStringLiteral("userEdit"), kMaintenanceUserLength, QLatin1String(kMaintenanceUser));
    m_passwordEdit = MaintenanceEdit(QStringLiteral("passwordEdit"), kMaintenancePasswordLength);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_databaseEdit = MaintenanceEdit(QStringLiteral("databaseEdit"), kMaintenanceDatabaseLength,
                                     QLatin1String(kMaintenanceDatabase));
    m_backupEdit = MaintenanceEdit(QStringLiteral("backupEdit"), kMaintenanceFileLength, home);
    m_restoreEdit = MaintenanceEdit(QStringLiteral("restoreEdit"), kMaintenanceFileLength, home);

    const auto button = [this](const char *name, const char *text, void (CMaintenanceDlg::*slot)(), bool command) {
        auto *b = new QPushButton(QString::fromLatin1(text));
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        if (command)
            m_commandButtons << b;
        return b;
    };

    auto *connectBox = new QGroupBox(QStringLiteral("Connect Parameter"));
    auto *connectForm = new QGridLayout(connectBox);
    connectForm->addWidget(new QLabel(QStringLiteral("Server")), 0, 0);
    connectForm->addWidget(m_serverEdit, 0, 1);
    connectForm->addWidget(new QLabel(QStringLiteral("User")), 1, 0);
    connectForm->addWidget(m_userEdit, 1, 1);
    connectForm->addWidget(new QLabel(QStringLiteral("Password")), 2, 0);
    connectForm->addWidget(m_passwordEdit, 2, 1);
    connectForm->addWidget(new QLabel(QStringLiteral("Database")), 3, 0);
    connectForm->addWidget(m_databaseEdit, 3, 1);
    connectForm->addWidget(button("updateButton", "Update", &CMaintenanceDlg::OnUpdate, true), 0, 2);
    auto *closeButton = new QPushButton(QStringLiteral("Close"));
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    m_commandButtons << closeButton;
    connectForm->addWidget(closeButton, 1, 2);
    connectForm->addWidget(button("aboutButton", "About", &CMaintenanceDlg::OnAbout, false), 3, 2);

    auto *backupBox = new QGroupBox(QStringLiteral("Backup"));
    auto *backupRow = new QHBoxLayout(backupBox);
    backupRow->addWidget(m_backupEdit, 1);
    backupRow->addWidget(button("backupBrowseButton", "Browse", &CMaintenanceDlg::OnBrowseBackup, true));
    backupRow->addWidget(button("backupButton", "Backup", &CMaintenanceDlg::OnBackup, true));

    auto *restoreBox = new QGroupBox(QStringLiteral("Restore"));
    auto *restoreRow = new QHBoxLayout(restoreBox);
    restoreRow->addWidget(m_restoreEdit, 1);
    restoreRow->addWidget(button("restoreBrowseButton", "Browse", &CMaintenanceDlg::OnBrowseRestore, true));
    restoreRow->addWidget(button("restoreButton", "Restore", &CMaintenanceDlg::OnRestore, true));

    m_statusLabel = new QLabel;
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(connectBox);
    layout->addWidget(backupBox);
    layout->addWidget(restoreBox);
    layout->addWidget(m_statusLabel);
    setMinimumWidth(460);
}

// The data source's values when it exists, then whether the tools are there.
void CMaintenanceDlg::ReadStartValues()
{
    DataSourceValues values;
    if (ReadDataSource(&values)) {
        m_serverEdit->setText(values.server);
        m_userEdit->setText(values.user);
        m_passwordEdit->setText(values.password);
        m_databaseEdit->setText(values.database);
        m_registeredDatabase = values.database;
    }
}

QString CMaintenanceDlg::ScriptPath() const
{
    const QString folder = m_scriptFolder.isEmpty() ? AppPaths::ProgramFolder() : m_scriptFolder;
    return QDir(folder).filePath(QLatin1String(kMaintenanceScript));
}

bool CMaintenanceDlg::IsBusy() const
{
    return m_run.IsRunning() || m_scan != nullptr;
}

void CMaintenanceDlg::Tell(const QString &text, ModalSeam::Icon icon)
{
    ModalSeam::Message(nullptr, icon, text, QMessageBox::Ok, MaintenanceTr(MaintenanceText::kTitle));
}

void CMaintenanceDlg::TellDone(const QString &text)
{
    Tell(text, ModalSeam::Icon::Information);
}

void CMaintenanceDlg::TellFailure(const QString &text)
{
    Tell(text, ModalSeam::Icon::Warning);
}

ServerAccount CMaintenanceDlg::Account() const
{
    quint32 address = 0;
    ParseIpv4(m_serverEdit->text(), Ipv4Syntax::Strict, &address);
    return {Ipv4Text(address), m_userEdit->text(), m_passwordEdit->text()};
}

// Why a command cannot send the database name, the server address or the
// account as they stand; empty when it can.
QString CMaintenanceDlg::FieldsProblem(const QString &database) const
{
    QString problem = DatabaseNameProblem(database);
    if (problem.isEmpty() && !ParseIpv4(m_serverEdit->text(), Ipv4Syntax::Strict))
        problem = QStringLiteral("The server \"%1\" is no dotted address.").arg(m_serverEdit->text());
    if (problem.isEmpty())
        problem = OptionValueProblem(QStringLiteral("user"), m_userEdit->text());
    if (problem.isEmpty())
        problem = OptionValueProblem(QStringLiteral("password"), m_passwordEdit->text());
    return problem;
}

// Checks what a command sends: the database name, the server address and
// the account. Says what is wrong and returns
// false; nothing reaches the server then.
bool CMaintenanceDlg::TakeFields()
{
    const QString database = m_databaseEdit->text();
    if (database.isEmpty()) {
        TellFailure(MaintenanceTr(MaintenanceText::kNoDatabaseName));
        return false;
    }
    const QString problem = FieldsProblem(database);
    if (!problem.isEmpty()) {
        TellFailure(problem);
        return false;
    }
    if (!m_tools) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, MaintenanceTr(MaintenanceText::kNoTools));
        return false;
    }
    return true;
}

bool CMaintenanceDlg::AskReplace()
{
    return ModalSeam::Message(nullptr, ModalSeam::Icon::Question, MaintenanceTr(MaintenanceText::kReplaceQuestion),
                              QMessageBox::Yes | QMessageBox::No, MaintenanceTr(MaintenanceText::kTitle))
           == QMessageBox::Yes;
}

void CMaintenanceDlg::CheckKeptTables()
{
    if (IsBusy() || !m_tools || m_registeredDatabase.isEmpty() || !FieldsProblem(m_registeredDatabase).isEmpty())
        return;
    StartProbe(ProbeFor::Start, m_registeredDatabase);
}

// Update and Restore first ask the server what the database holds: tables a
// run that did not end set aside are offered back before anything else, a
// database that holds tables is asked about, and the probe's digest is what
// a failed load's undo is checked against.
void CMaintenanceDlg::OnUpdate()
{
    if (IsBusy() || !TakeFields())
        return;
    const QString database = m_databaseEdit->text();
    const QString script = ScriptPath();
    if (!QFileInfo(script).isReadable()) {
        m_statusLabel->setText(QStringLiteral("The creation script %1 cannot be read.").arg(script));
        TellFailure(MaintenanceTr(MaintenanceText::kCreateFailure).arg(database));
        return;
    }
    StartProbe(ProbeFor::Update, database);
}

void CMaintenanceDlg::OnBackup()
{
    if (IsBusy() || !TakeFields())
        return;
    const QString target = m_backupEdit->text();
    StartRun(Command::Backup, m_databaseEdit->text(),
             {{m_tools->dump, {QStringLiteral("--single-transaction"), m_databaseEdit->text()}, {}, target}});
}

void CMaintenanceDlg::OnRestore()
{
    if (IsBusy() || !TakeFields())
        return;
    const QString source = m_restoreEdit->text();
    // A file that cannot be a dump is refused before anything is asked.
    const QString problem = DumpFileProblem(source);
    if (!problem.isEmpty()) {
        TellFailure(problem);
        return;
    }
    StartScan(source);
}

// The whole file is read for statements that reach beyond the database
// named here, off the window's thread; the window waits as for a run.
void CMaintenanceDlg::StartScan(const QString &source)
{
    m_restoreSource = source;
    m_runDatabase = m_databaseEdit->text();
    m_statusLabel->setText(QStringLiteral("Reading %1 ...").arg(source));
    auto problem = std::make_shared<QString>();
    const QString database = m_runDatabase;
    m_scan = QThread::create([source, database, problem] {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly)) {
            *problem = QStringLiteral("The restore file %1 is empty or cannot be read.").arg(source);
            return;
        }
        *problem = DumpReachProblem(source, ScanDump(&file, database));
    });
    connect(m_scan, &QThread::finished, this, [this, problem] {
        m_scan->deleteLater();
        m_scan = nullptr;
        OnScanFinished(*problem);
    });
    SetBusy(true);
    m_scan->start();
}

void CMaintenanceDlg::OnScanFinished(const QString &problem)
{
    SetBusy(false);
    m_statusLabel->clear();
    if (!problem.isEmpty()) {
        m_statusLabel->setText(problem);
        TellFailure(problem);
        emit commandFinished();
        return;
    }
    StartProbe(ProbeFor::Restore, m_runDatabase);
}

void CMaintenanceDlg::StartProbe(ProbeFor purpose, const QString &database)
{
    m_probeFor = purpose;
    StartRun(Command::Probe, database,
             {{m_tools->client,
               {QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), ProbeStatement(database)},
               {},
               {}}});
}

void CMaintenanceDlg::StartRun(Command command, const QString &database, const QList<ToolStep> &steps,
                               const QList<ToolStep> &undo)
{
    if (m_ending)
        return;
    m_command = command;
    m_runDatabase = database;
    m_statusLabel->clear();
    if (!m_run.Start(Account(), steps, undo)) {
        m_statusLabel->setText(m_run.ErrorText());
        OnRunFinished(false);
        return;
    }
    SetBusy(true);
}

void CMaintenanceDlg::SetBusy(bool busy)
{
    m_busy = busy;
    for (QPushButton *b : std::as_const(m_commandButtons))
        b->setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CMaintenanceDlg::OnRunFinished(bool succeeded)
{
    if (m_busy)
        SetBusy(false);
    if (m_ending) {
        m_command = Command::None;
        return;
    }
    m_statusLabel->setText(succeeded ? QString() : FailureText());
    const Command command = std::exchange(m_command, Command::None);
    switch (command) {
    case Command::Probe:
        if (AfterProbe(succeeded))
            return;   // another run goes on, and ends the command
        break;
    case Command::Update:
        FinishUpdate(succeeded);
        break;
    case Command::Backup:
        if (succeeded)
            TellDone(MaintenanceTr(MaintenanceText::kBackupSuccess));
        else
            TellFailure(MaintenanceTr(MaintenanceText::kBackupFailure));
        break;
    case Command::Restore:
        FinishRestore(succeeded);
        break;
    case Command::PutBack:
        FinishPutBack(succeeded);
        break;
    case Command::None:
        return;
    }
    emit commandFinished();
}

// The server said what the database holds. Returns whether a run started.
bool CMaintenanceDlg::AfterProbe(bool succeeded)
{
    const std::optional<DatabaseProbe> probe = succeeded ? ParseProbe(m_run.Output()) : std::nullopt;
    if (!probe) {
        ProbeFailed(succeeded ? QStringLiteral("The server's answer about %1 cannot be read: %2")
                                    .arg(m_runDatabase, QString::fromUtf8(m_run.Output()).trimmed())
                              : FailureText());
        return false;
    }
    if (probe->keptTables > 0)
        return OfferPutBack(*probe);
    switch (m_probeFor) {
    case ProbeFor::Start:
        return false;
    case ProbeFor::Update: {
        // A database without tables has nothing to lose: no question.
        if (probe->tables > 0 && !AskReplace())
            return false;
        const ReplaceSteps run =
            ReplaceDatabaseSteps(*m_tools, m_runDatabase, ScriptPath(), probe->tablesDigest, ServerSchemaTables());
        StartRun(Command::Update, m_runDatabase, run.steps, run.undo);
        return true;
    }
    case ProbeFor::Restore: {
        if (!AskReplace())
            return false;
        // A restore gives back every table of the suite's and every table the
        // database holds now, or it is undone.
        const ReplaceSteps run = ReplaceDatabaseSteps(*m_tools, m_runDatabase, m_restoreSource, probe->tablesDigest,
                                                      ServerSchemaTables() + probe->tableNames);
        StartRun(Command::Restore, m_runDatabase, run.steps, run.undo);
        return true;
    }
    }
    return false;
}

// The probe could not be made: the command fails as its run would have;
// at the start only the status line says why.
void CMaintenanceDlg::ProbeFailed(const QString &why)
{
    m_statusLabel->setText(why);
    switch (m_probeFor) {
    case ProbeFor::Start:
        break;
    case ProbeFor::Update:
        TellFailure(MaintenanceTr(MaintenanceText::kCreateFailure).arg(m_runDatabase));
        break;
    case ProbeFor::Restore:
        TellFailure(MaintenanceTr(MaintenanceText::kRestoreFailure));
        break;
    }
}

// Tables a run that did not end set aside are the database as it was before
// that run: offered back, replacing what that run loaded, before any other
// run may set tables aside. Returns whether the put-back started.
bool CMaintenanceDlg::OfferPutBack(const DatabaseProbe &probe)
{
    const QString question = MaintenanceTr(MaintenanceText::kKeptQuestion).arg(m_runDatabase).arg(probe.keptTables);
    if (ModalSeam::Message(nullptr, ModalSeam::Icon::Question, question, QMessageBox::Yes | QMessageBox::No,
                           MaintenanceTr(MaintenanceText::kTitle))
            != QMessageBox::Yes
        || m_ending) {
        m_statusLabel->setText(MaintenanceTr(MaintenanceText::kKeptDeclined).arg(m_runDatabase));
        return false;
    }
    StartRun(Command::PutBack, m_runDatabase, PutBackSteps(*m_tools, m_runDatabase, probe.keptDigest));
    return true;
}

// Why the run failed, and what became of the tables a failed replace had set
// aside.
QString CMaintenanceDlg::FailureText() const
{
    QString text = m_run.ErrorText();
    switch (m_run.Undo()) {
    case CToolRun::UndoOutcome::NotRun:
        break;
    case CToolRun::UndoOutcome::Done:
        text += QLatin1Char('\n') + MaintenanceTr(MaintenanceText::kPutBackAsItWas);
        break;
    case CToolRun::UndoOutcome::Failed:
        text += QLatin1Char('\n') + KeptTablesText();
        break;
    }
    return text;
}

QString CMaintenanceDlg::KeptTablesText() const
{
    return QStringLiteral("The database %1 could not be put back as it was (%3). The tables it held that did not "
                          "get their names back are kept in it as %2NAME; Tablehand offers to put them back at its "
                          "next start, Update or Restore.")
        .arg(m_runDatabase, QLatin1String(kKeptTablePrefix), m_run.UndoErrorText());
}

void CMaintenanceDlg::FinishUpdate(bool succeeded)
{
    if (!succeeded) {
        TellFailure(MaintenanceTr(MaintenanceText::kCreateFailure).arg(m_runDatabase));
        TellWhyUndone();
        return;
    }
    TellDone(MaintenanceTr(MaintenanceText::kCreateSuccess).arg(m_runDatabase));
    const ServerAccount account = Account();
    const QString problem = WriteDataSource({account.server, account.user, account.password, m_runDatabase});
    if (!problem.isEmpty()) {
        m_statusLabel->setText(problem);
        TellFailure(problem);
        return;
    }
    m_registeredDatabase = m_runDatabase;
}

void CMaintenanceDlg::FinishRestore(bool succeeded)
{
    if (!succeeded) {
        TellFailure(MaintenanceTr(MaintenanceText::kRestoreFailure));
        TellWhyUndone();
    } else if (m_mainProgramRuns && m_mainProgramRuns()) {
        TellDone(MaintenanceTr(MaintenanceText::kRestoreSuccessRestart));
    } else {
        TellDone(MaintenanceTr(MaintenanceText::kRestoreSuccess));
    }
}

void CMaintenanceDlg::FinishPutBack(bool succeeded)
{
    if (succeeded)
        TellDone(MaintenanceTr(MaintenanceText::kPutBackDone).arg(m_runDatabase));
    else
        TellFailure(MaintenanceTr(MaintenanceText::kPutBackFailed).arg(m_runDatabase, m_run.ErrorText()));
}

// What a failed replace did is the user's to know in a box of its own, not
// only on the status line: a file that loaded but left tables out (which
// ones, and that the database was put back), and tables a failed run could
// not put back (where they are).
void CMaintenanceDlg::TellWhyUndone()
{
    if (m_run.Judged()) {
        QString text = m_run.ErrorText();
        if (m_run.Undo() == CToolRun::UndoOutcome::Done)
            text += QLatin1Char('\n') + MaintenanceTr(MaintenanceText::kPutBackAsItWas);
        TellFailure(text);
    }
    if (m_run.Undo() == CToolRun::UndoOutcome::Failed)
        TellFailure(KeptTablesText());
}

void CMaintenanceDlg::OnBrowseBackup()
{
    QFileDialog dialog(this, QStringLiteral("Backup"), m_backupEdit->text(), QLatin1String(kMaintenanceFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("sql"));
    if (ModalSeam::Exec(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_backupEdit->setText(dialog.selectedFiles().first());
}

void CMaintenanceDlg::OnBrowseRestore()
{
    QFileDialog dialog(this, QStringLiteral("Restore"), m_restoreEdit->text(), QLatin1String(kMaintenanceFilter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ModalSeam::Exec(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_restoreEdit->setText(dialog.selectedFiles().first());
}

void CMaintenanceDlg::OnAbout()
{
    QDialog about(this);
    about.setObjectName(QStringLiteral("aboutDialog"));
    about.setWindowTitle(QLatin1String(kMaintenanceAboutTitle));
    auto *layout = new QVBoxLayout(&about);
    layout->addWidget(new QLabel(QLatin1String(kMaintenanceAboutText)));
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(MaintenanceTr(kMaintenanceAboutClose), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(buttons);
    ModalSeam::Exec(&about);
}
