#include "tools/tablehand/maintenance_dlg.h"

#include "common/controls/modal_seam.h"
#include "common/ipv4_address.h"
#include "db/schema.h"
#include "platform/app_paths.h"
#include "platform/main_instance.h"
#include "tools/tablehand/data_source.h"
#include "tools/tablehand/replace_checks.h"
#include "tools/tablehand/restore_copy.h"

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
#include <QScrollArea>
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
// The lines the status room shows before it scrolls.
constexpr int kMaintenanceStatusLines = 4;
// How long a termination signal waits for the database's account to be
// locked again.
constexpr int kMaintenanceEndLockMs = 5000;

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

// A box's text: its first line, then the paragraphs that say more.
QString MaintenanceBox(const QString &first, const QStringList &more)
{
    QStringList parts{first};
    for (const QString &part : more)
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace

CMaintenanceDlg::CMaintenanceDlg(const QString &scriptFolder, QWidget *parent)
    : QDialog(parent), m_scriptFolder(scriptFolder), m_tools(ClientToolPaths::Find()),
      m_mainProgramRuns(&MainInstance::IsRunning), m_run(this)
{
    m_run.setObjectName(QStringLiteral("toolRun"));
    BuildWindow();
    connect(&m_run, &CToolRun::finished, this, &CMaintenanceDlg::OnRunFinished);
    connect(&m_run, &CToolRun::stepStarted, this, &CMaintenanceDlg::SetStatus);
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
    // The run's last steps lock the database's account again before the
    // window goes; a record stays for the next start when they cannot.
    m_run.Stop(QStringLiteral("Stopped by a termination signal."), kMaintenanceEndLockMs);
    if (m_loadAs && m_run.AlwaysSucceeded())
        ForgetOpenAccount(*m_loadAs);
    m_loadAs.reset();
    m_copy.reset();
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

    // The fields keep their height; a long message wraps and scrolls in
    // the room below them.
    for (QGroupBox *box : {connectBox, backupBox, restoreBox})
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_statusLabel = new QLabel;
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_statusArea = new QScrollArea;
    m_statusArea->setObjectName(QStringLiteral("statusArea"));
    m_statusArea->setWidget(m_statusLabel);
    m_statusArea->setWidgetResizable(true);
    m_statusArea->setFrameShape(QFrame::NoFrame);
    m_statusArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_statusArea->setMinimumHeight(kMaintenanceStatusLines * fontMetrics().lineSpacing());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(connectBox);
    layout->addWidget(backupBox);
    layout->addWidget(restoreBox);
    layout->addWidget(m_statusArea, 1);
    setMinimumWidth(460);
}

// The data source's values when it exists.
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

void CMaintenanceDlg::SetStatus(const QString &text)
{
    m_statusLabel->setText(text);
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
// the account. Says what is wrong and returns false; nothing reaches the
// server then.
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

bool CMaintenanceDlg::AskReplace(const QStringList &paragraphs)
{
    return ModalSeam::Message(nullptr, ModalSeam::Icon::Question,
                              MaintenanceBox(MaintenanceTr(MaintenanceText::kReplaceQuestion), paragraphs),
                              QMessageBox::Yes | QMessageBox::No, MaintenanceTr(MaintenanceText::kTitle))
           == QMessageBox::Yes;
}

void CMaintenanceDlg::CheckKeptTables()
{
    if (IsBusy() || !m_tools)
        return;
    // The account fields must be fit to send; the database is the
    // registered one when there is one.
    const QString database = m_registeredDatabase.isEmpty() ? QStringLiteral("x") : m_registeredDatabase;
    if (!FieldsProblem(database).isEmpty())
        return;
    RemoveOldRunFolders();
    m_starting = true;
    m_startQueue.clear();
    m_startQueue << [this] { return StartCloseAccounts(); };
    for (const LeftSafetyDump &left : LeftSafetyDumps())
        m_startQueue << [this, left] { return OfferSafetyDump(left); };
    if (!m_registeredDatabase.isEmpty())
        m_startQueue << [this] {
            StartProbe(ProbeFor::Start, m_registeredDatabase);
            return true;
        };
    ContinueStart();
}

// The database accounts a cut-off run let in are locked again, and the
// short-lived accounts an older version's cut-off run made are dropped,
// without a word; a failure, and a record that is not Tablehand's own,
// stay on the status line (the records stay for the next start).
bool CMaintenanceDlg::StartCloseAccounts()
{
    QStringList problems;
    m_closing = OpenAccounts(&problems);
    m_dropping = LeftShortLivedAccounts(&problems);
    if (!problems.isEmpty())
        SetStatus(problems.join(QLatin1Char('\n')));
    if (m_closing.isEmpty() && m_dropping.isEmpty())
        return false;
    QStringList statements;
    for (const DatabaseAccount &account : std::as_const(m_closing))
        statements << account.CloseStatement();
    for (const DatabaseAccount &account : std::as_const(m_dropping))
        statements << DropAccountStatement(account);
    ToolStep step{m_tools->client, {QStringLiteral("-e"), statements.join(QStringLiteral("; "))}};
    step.label = QStringLiteral("Locking the accounts a run that did not finish let in ...");
    StartRun(Command::CloseAccounts, QString(), QList<ToolStep>{step});
    return true;
}

void CMaintenanceDlg::ContinueStart()
{
    while (!m_startQueue.isEmpty() && !m_ending) {
        if (m_startQueue.takeFirst()())
            return;
    }
    m_startQueue.clear();
    m_starting = false;
    emit commandFinished();
}

// A safety dump a cut-off run left for the database is offered back before
// Update or Restore replaces it again. Returns whether the command ends
// here (the offer was made, or the dump cannot be trusted).
bool CMaintenanceDlg::OfferLeftSafetyDump(const QString &database)
{
    LeftSafetyDump left{SafetyDump::For(database), QString()};
    if (!QFileInfo::exists(left.safety.dumpFile) && !QFileInfo(left.safety.dumpFile).isSymLink())
        return false;
    left.safety.ReadDigest(&left.problem);
    if (!OfferSafetyDump(left))
        emit commandFinished();
    return true;
}

// Returns whether the put-back started. A dump that is not Tablehand's own
// is never loaded: the box says why.
bool CMaintenanceDlg::OfferSafetyDump(const LeftSafetyDump &left)
{
    const SafetyDump &safety = left.safety;
    if (!left.problem.isEmpty()) {
        const QString text = MaintenanceTr(MaintenanceText::kSafetyUntrusted).arg(safety.database, left.problem);
        SetStatus(text);
        TellFailure(text);
        return false;
    }
    const QString question = MaintenanceTr(MaintenanceText::kSafetyQuestion).arg(safety.database, safety.dumpFile);
    if (ModalSeam::Message(nullptr, ModalSeam::Icon::Question, question, QMessageBox::Yes | QMessageBox::No,
                           MaintenanceTr(MaintenanceText::kTitle))
            != QMessageBox::Yes
        || m_ending) {
        SetStatus(MaintenanceTr(MaintenanceText::kSafetyDeclined).arg(safety.database, safety.dumpFile));
        return false;
    }
    m_safety = safety;
    StartRun(Command::PutBackDump, safety.database, PutBackDumpSteps(*m_tools, safety, true, true));
    return true;
}

// Update and Restore first ask the server what the database holds: tables
// an older version's unfinished run set aside are offered back before
// anything else, what stands in the way is said before the question, and
// the probe's digest is what a failed load's put-back is checked against.
void CMaintenanceDlg::OnUpdate()
{
    if (IsBusy() || !TakeFields())
        return;
    const QString database = m_databaseEdit->text();
    const QString script = ScriptPath();
    if (!QFileInfo(script).isReadable()) {
        SetStatus(QStringLiteral("The creation script %1 cannot be read.").arg(script));
        TellFailure(MaintenanceTr(MaintenanceText::kCreateFailure).arg(database));
        return;
    }
    m_runDatabase = database;
    if (OfferLeftSafetyDump(database))
        return;
    StartProbe(ProbeFor::Update, database);
}

void CMaintenanceDlg::OnBackup()
{
    if (IsBusy() || !TakeFields())
        return;
    const QString target = m_backupEdit->text();
    // The whole database: its routines and events with its tables, views
    // and triggers.
    ToolStep dump{m_tools->dump,
                  {QStringLiteral("--single-transaction"), QStringLiteral("--routines"), QStringLiteral("--events"),
                   m_databaseEdit->text()},
                  {},
                  target};
    dump.label = QStringLiteral("Writing the backup %1 ...").arg(target);
    StartRun(Command::Backup, m_databaseEdit->text(), QList<ToolStep>{dump});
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
    m_runDatabase = m_databaseEdit->text();
    if (OfferLeftSafetyDump(m_runDatabase))
        return;
    StartScan(source);
}

// The user's file is read once, off the window's thread, into the copies
// the load reads (CRestoreCopy). The window waits as for a run.
void CMaintenanceDlg::StartScan(const QString &source)
{
    m_restoreSource = source;
    m_runDatabase = m_databaseEdit->text();
    SetStatus(QStringLiteral("Reading %1 ...").arg(source));
    m_copy = std::make_unique<CRestoreCopy>();
    struct Outcome
    {
        QString problem;
        DumpReach reach;
    };
    auto outcome = std::make_shared<Outcome>();
    CRestoreCopy *copy = m_copy.get();
    const QString database = m_runDatabase;
    m_scan = QThread::create([copy, source, database, outcome] {
        outcome->problem = copy->Make(source, database, &outcome->reach);
    });
    connect(m_scan, &QThread::finished, this, [this, outcome] {
        m_scan->deleteLater();
        m_scan = nullptr;
        OnScanFinished(outcome->problem, outcome->reach);
    });
    SetBusy(true);
    m_scan->start();
}

void CMaintenanceDlg::OnScanFinished(const QString &problem, const DumpReach &reach)
{
    SetBusy(false);
    SetStatus(QString());
    if (!problem.isEmpty()) {
        Refuse(problem);
        return;
    }
    m_reach = reach;
    if (m_scanSeam)
        m_scanSeam(m_copy->LoadPath(), &m_reach);
    const QString refusal = FileRefusal(m_restoreSource, m_reach);
    if (!refusal.isEmpty()) {
        Refuse(refusal);
        return;
    }
    StartProbe(ProbeFor::Restore, m_runDatabase);
}

// A command refused before anything changed: one box says why.
void CMaintenanceDlg::Refuse(const QString &text)
{
    RefuseAfterProbe(text);
    emit commandFinished();
}

// The same, where the caller ends the command itself. Returns false: no
// run started.
bool CMaintenanceDlg::RefuseAfterProbe(const QString &text)
{
    m_copy.reset();
    SetStatus(text);
    TellFailure(text);
    return false;
}

void CMaintenanceDlg::StartProbe(ProbeFor purpose, const QString &database)
{
    m_probeFor = purpose;
    ToolStep probe{m_tools->client, {QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"),
                                     ProbeStatement(database)}};
    probe.label = QStringLiteral("Asking the server about the database %1 ...").arg(database);
    StartRun(Command::Probe, database, QList<ToolStep>{probe});
}

void CMaintenanceDlg::StartRun(Command command, const QString &database, const QList<ToolStep> &steps)
{
    StartRun(command, database, ToolPlan{steps, {}, {}, std::nullopt});
}

void CMaintenanceDlg::StartRun(Command command, const QString &database, const ToolPlan &plan)
{
    if (m_ending)
        return;
    m_command = command;
    m_runDatabase = database;
    SetStatus(QString());
    if (!m_run.Start(Account(), plan)) {
        SetStatus(m_run.ErrorText());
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
    SetStatus(succeeded ? QString() : FailureText());
    const Command command = std::exchange(m_command, Command::None);
    switch (command) {
    case Command::Probe:
        if (AfterProbe(succeeded))
            return;   // another run goes on, and ends the command
        break;
    case Command::Update:
        AfterReplace(succeeded);
        FinishUpdate(succeeded);
        break;
    case Command::Backup:
        if (succeeded)
            TellDone(MaintenanceTr(MaintenanceText::kBackupSuccess));
        else
            TellFailure(MaintenanceBox(MaintenanceTr(MaintenanceText::kBackupFailure), {m_run.ErrorText()}));
        break;
    case Command::Restore:
        AfterReplace(succeeded);
        FinishRestore(succeeded);
        break;
    case Command::PutBack:
        FinishPutBack(succeeded);
        break;
    case Command::PutBackDump:
        FinishPutBackDump(succeeded);
        break;
    case Command::CloseAccounts:
        FinishCloseAccounts(succeeded);
        break;
    case Command::None:
        return;
    }
    if (m_starting) {
        ContinueStart();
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
    if (m_probeFor == ProbeFor::Start)
        return false;
    return AfterReplaceProbe(*probe);
}

// Everything that stands in the way of a replace is said before the
// question; the question says what the replace does. Returns whether the
// replace started.
bool CMaintenanceDlg::AfterReplaceProbe(const DatabaseProbe &probe)
{
    QString refusal = ReplaceRefusal(probe, m_runDatabase);
    if (refusal.isEmpty())
        refusal = DataFolderRefusal();
    if (!refusal.isEmpty())
        return RefuseAfterProbe(refusal);
    if (m_probeFor == ProbeFor::Update) {
        // A database without tables has nothing to lose: no question.
        if (probe.tables > 0 && !AskReplace(UpdateQuestion(m_runDatabase, ScriptPath())))
            return false;
        return StartReplace(Command::Update, probe, ScriptPath(), std::nullopt);
    }
    const LoadChoice loader = ChooseLoader(probe, m_runDatabase);
    if (!loader.refusal.isEmpty())
        return RefuseAfterProbe(loader.refusal);
    if (!AskReplace(RestoreQuestion(m_runDatabase, m_restoreSource, m_reach, probe))) {
        m_copy.reset();
        return false;
    }
    return StartReplace(Command::Restore, probe, m_copy->LoadPath(), loader.account);
}

// Starts the replace of the database by `file`. Returns whether it started.
bool CMaintenanceDlg::StartReplace(Command command, const DatabaseProbe &probe, const QString &file,
                                   const std::optional<DatabaseAccount> &loader)
{
    const bool restore = command == Command::Restore;
    m_safety = SafetyDump::For(m_runDatabase);
    m_safety.digest = probe.digest;
    m_safety.characterSet = probe.characterSet;
    m_safety.collation = probe.collation;
    QString why;
    // What a put-back is checked against goes to disk before anything
    // changes; the record of the account let in before it is let in.
    if ((probe.exists && !m_safety.WriteDigest(&why)) || (loader && !RecordOpenAccount(*loader, &why))) {
        m_safety.Remove();
        return RefuseAfterProbe(MaintenanceBox(why, {MaintenanceTr(MaintenanceText::kNothingChanged)}));
    }
    m_loadAs = loader;
    m_lastLoadingAccount = loader ? loader->Name() : probe.currentUser;
    ReplaceInput in;
    in.database = m_runDatabase;
    in.file = file;
    in.shownFile = restore ? m_restoreSource : file;
    in.probe = probe;
    // A restore gives back every table of the suite's and every table the
    // database holds now, or it is undone.
    in.requiredTables = restore ? ServerSchemaTables() + probe.tableNames : ServerSchemaTables();
    if (loader)
        in.loader = LoaderChoice{*loader, RandomPassword()};
    in.confined = restore;
    in.safety = m_safety;
    StartRun(command, m_runDatabase, ReplaceDatabasePlan(*m_tools, in));
    return true;
}

// After a replace: the record of the database's account goes once the
// account is locked again; the safety dump goes unless the put-back
// failed; the copies of the restore file go.
void CMaintenanceDlg::AfterReplace(bool succeeded)
{
    if (m_loadAs) {
        if (m_run.AlwaysSucceeded())
            ForgetOpenAccount(*m_loadAs);
        m_loadAs.reset();
    }
    if (succeeded || m_run.Undo() != CToolRun::UndoOutcome::Failed)
        m_safety.Remove();
    m_copy.reset();
}

// The probe could not be made: the command fails as its run would have;
// at the start only the status line says why.
void CMaintenanceDlg::ProbeFailed(const QString &why)
{
    m_copy.reset();
    SetStatus(why);
    switch (m_probeFor) {
    case ProbeFor::Start:
        break;
    case ProbeFor::Update:
        TellFailure(MaintenanceBox(MaintenanceTr(MaintenanceText::kCreateFailure).arg(m_runDatabase),
                                   {why, MaintenanceTr(MaintenanceText::kNothingChanged)}));
        break;
    case ProbeFor::Restore:
        TellFailure(MaintenanceBox(MaintenanceTr(MaintenanceText::kRestoreFailure),
                                   {why, MaintenanceTr(MaintenanceText::kNothingChanged)}));
        break;
    }
}

// Tables an older version's run that did not end set aside are the
// database as it was before that run: offered back, replacing what that
// run loaded, before anything else runs. Returns whether the put-back
// started.
bool CMaintenanceDlg::OfferPutBack(const DatabaseProbe &probe)
{
    m_copy.reset();
    const QString question = MaintenanceTr(MaintenanceText::kKeptQuestion).arg(m_runDatabase, QString::number(probe.keptTables));
    if (ModalSeam::Message(nullptr, ModalSeam::Icon::Question, question, QMessageBox::Yes | QMessageBox::No,
                           MaintenanceTr(MaintenanceText::kTitle))
            != QMessageBox::Yes
        || m_ending) {
        SetStatus(MaintenanceTr(MaintenanceText::kKeptDeclined).arg(m_runDatabase));
        return false;
    }
    StartRun(Command::PutBack, m_runDatabase, PutBackSteps(*m_tools, m_runDatabase, probe.keptDigest));
    return true;
}

// What became of the database a failed replace would have touched.
QString CMaintenanceDlg::Outcome() const
{
    switch (m_run.Undo()) {
    case CToolRun::UndoOutcome::NotRun:
        return FailedBeforeChange(m_run.FailedTag()) ? MaintenanceTr(MaintenanceText::kNothingChanged) : QString();
    case CToolRun::UndoOutcome::Done:
        return MaintenanceTr(MaintenanceText::kPutBackAsItWas);
    case CToolRun::UndoOutcome::Failed:
        return SafetyKeptText();
    }
    return QString();
}

// Why the run failed, and what became of the database.
QString CMaintenanceDlg::FailureText() const
{
    const QString reason = ReplaceFailureReason(m_run.ErrorText(), m_run.FailedTag(), m_runDatabase);
    const QString outcome = Outcome();
    return outcome.isEmpty() ? reason : reason + QLatin1Char('\n') + outcome;
}

QString CMaintenanceDlg::SafetyKeptText() const
{
    return MaintenanceTr(MaintenanceText::kSafetyKept).arg(m_runDatabase, m_run.UndoErrorText(), m_safety.dumpFile);
}

void CMaintenanceDlg::FinishUpdate(bool succeeded)
{
    if (!succeeded) {
        TellFailure(MaintenanceBox(MaintenanceTr(MaintenanceText::kCreateFailure).arg(m_runDatabase), {FailureText()}));
        return;
    }
    TellDone(MaintenanceTr(MaintenanceText::kCreateSuccess).arg(m_runDatabase));
    const ServerAccount account = Account();
    const QString problem = WriteDataSource({account.server, account.user, account.password, m_runDatabase});
    if (!problem.isEmpty()) {
        SetStatus(problem);
        TellFailure(problem);
        return;
    }
    m_registeredDatabase = m_runDatabase;
}

// One box says how the restore ended: a failure with its reason and what
// became of the database; a success with the objects that now run as
// another account than the file named.
void CMaintenanceDlg::FinishRestore(bool succeeded)
{
    if (!succeeded) {
        TellFailure(MaintenanceBox(MaintenanceTr(MaintenanceText::kRestoreFailure), {FailureText()}));
        return;
    }
    const QString note = RedefinedNote(m_reach, m_lastLoadingAccount, m_runDatabase);
    SetStatus(note);
    const bool restart = m_mainProgramRuns && m_mainProgramRuns();
    TellDone(MaintenanceBox(
        MaintenanceTr(restart ? MaintenanceText::kRestoreSuccessRestart : MaintenanceText::kRestoreSuccess), {note}));
}

void CMaintenanceDlg::FinishPutBack(bool succeeded)
{
    if (succeeded)
        TellDone(MaintenanceTr(MaintenanceText::kPutBackDone).arg(m_runDatabase));
    else
        TellFailure(MaintenanceTr(MaintenanceText::kPutBackFailed).arg(m_runDatabase, m_run.ErrorText()));
}

void CMaintenanceDlg::FinishPutBackDump(bool succeeded)
{
    if (succeeded) {
        m_safety.Remove();
        TellDone(MaintenanceTr(MaintenanceText::kSafetyDone).arg(m_runDatabase));
    } else {
        TellFailure(MaintenanceTr(MaintenanceText::kSafetyFailed).arg(m_runDatabase, m_safety.dumpFile,
                                                                      m_run.ErrorText()));
    }
}

void CMaintenanceDlg::FinishCloseAccounts(bool succeeded)
{
    if (succeeded) {
        for (const DatabaseAccount &account : std::as_const(m_closing))
            ForgetOpenAccount(account);
        for (const DatabaseAccount &account : std::as_const(m_dropping))
            ForgetShortLivedAccount(account);
    }
    m_closing.clear();
    m_dropping.clear();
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
