#include "tools/tablehand/maintenance_dlg.h"

#include "common/controls/modal_seam.h"
#include "common/ipv4_address.h"
#include "db/schema.h"
#include "platform/app_paths.h"
#include "platform/main_instance.h"
#include "tools/tablehand/data_source.h"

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
#include <QTemporaryDir>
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

bool CMaintenanceDlg::AskReplace(const QString &paragraph)
{
    QString question = MaintenanceTr(MaintenanceText::kReplaceQuestion);
    if (!paragraph.isEmpty())
        question += QStringLiteral("\n\n") + paragraph;
    return ModalSeam::Message(nullptr, ModalSeam::Icon::Question, question, QMessageBox::Yes | QMessageBox::No,
                              MaintenanceTr(MaintenanceText::kTitle))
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
    m_starting = true;
    m_startQueue.clear();
    m_startQueue << [this] {
        m_dropping = RecordedLoaders();
        if (m_dropping.isEmpty())
            return false;
        QStringList drops;
        for (const RecordedLoader &loader : std::as_const(m_dropping))
            drops << DropLoaderStatement(loader.user, loader.host);
        StartRun(Command::DropLoaders, QString(), {{m_tools->client, {QStringLiteral("-e"), drops.join(QStringLiteral("; "))}, {}, {}}});
        return true;
    };
    for (const SafetyDump &safety : LeftSafetyDumps())
        m_startQueue << [this, safety] { return OfferSafetyDump(safety); };
    if (!m_registeredDatabase.isEmpty())
        m_startQueue << [this] {
            StartProbe(ProbeFor::Start, m_registeredDatabase);
            return true;
        };
    ContinueStart();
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
// here (the offer was made).
bool CMaintenanceDlg::OfferLeftSafetyDump(const QString &database)
{
    SafetyDump safety = SafetyDump::For(database);
    if (!QFileInfo::exists(safety.dumpFile) || !safety.ReadDigest())
        return false;
    if (!OfferSafetyDump(safety))
        emit commandFinished();
    return true;
}

// Returns whether the put-back started.
bool CMaintenanceDlg::OfferSafetyDump(const SafetyDump &safety)
{
    const QString question = MaintenanceTr(MaintenanceText::kSafetyQuestion).arg(safety.database, safety.dumpFile);
    if (ModalSeam::Message(nullptr, ModalSeam::Icon::Question, question, QMessageBox::Yes | QMessageBox::No,
                           MaintenanceTr(MaintenanceText::kTitle))
            != QMessageBox::Yes
        || m_ending) {
        m_statusLabel->setText(MaintenanceTr(MaintenanceText::kSafetyDeclined).arg(safety.database, safety.dumpFile));
        return false;
    }
    m_safety = safety;
    StartRun(Command::PutBackDump, safety.database, PutBackDumpSteps(*m_tools, safety, true, true));
    return true;
}

// Update and Restore first ask the server what the database holds: tables
// an older version's unfinished run set aside are offered back before
// anything else, a database that holds tables is asked about, and the
// probe's digest is what a failed load's put-back is checked against.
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
    StartRun(Command::Backup, m_databaseEdit->text(),
             {{m_tools->dump,
               {QStringLiteral("--single-transaction"), QStringLiteral("--routines"), QStringLiteral("--events"),
                m_databaseEdit->text()},
               {},
               target}});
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

// The user's file is read once, off the window's thread: each piece goes
// into a private copy and to the scan, and the load reads the copy, so
// what loads is what was read. The window waits as for a run.
void CMaintenanceDlg::StartScan(const QString &source)
{
    m_restoreSource = source;
    m_runDatabase = m_databaseEdit->text();
    m_statusLabel->setText(QStringLiteral("Reading %1 ...").arg(source));
    m_copyFolder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("tablehand-copy-XXXXXX")));
    if (!m_copyFolder->isValid()) {
        const QString why = QStringLiteral("No private folder for the copy of %1: %2")
                                .arg(source, m_copyFolder->errorString());
        m_copyFolder.reset();
        Refuse(why);
        return;
    }
    QFile::setPermissions(m_copyFolder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_copyFile = m_copyFolder->filePath(QStringLiteral("restore.sql"));
    struct Outcome
    {
        QString problem;
        DumpReach reach;
    };
    auto outcome = std::make_shared<Outcome>();
    const QString database = m_runDatabase;
    const QString copyPath = m_copyFile;
    m_scan = QThread::create([source, database, copyPath, outcome] {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly)) {
            outcome->problem = QStringLiteral("The restore file %1 is empty or cannot be read.").arg(source);
            return;
        }
        QFile copy(copyPath);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            || !copy.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
            outcome->problem = QStringLiteral("The copy of %1 cannot be written: %2").arg(source, copy.errorString());
            return;
        }
        constexpr qint64 kPiece = 1 << 20;
        QByteArray piece(kPiece, Qt::Uninitialized);
        CDumpScanner scanner(database);
        for (;;) {
            const qint64 got = file.read(piece.data(), kPiece);
            if (got < 0) {
                outcome->problem = QStringLiteral("The restore file %1 cannot be read: %2").arg(source, file.errorString());
                return;
            }
            if (got == 0)
                break;
            const QByteArrayView view(piece.constData(), got);
            if (copy.write(view.data(), got) != got) {
                outcome->problem =
                    QStringLiteral("The copy of %1 cannot be written: %2").arg(source, copy.errorString());
                return;
            }
            scanner.Feed(view);
            if (scanner.Found())
                break;
        }
        scanner.Finish();
        if (!copy.flush()) {
            outcome->problem = QStringLiteral("The copy of %1 cannot be written: %2").arg(source, copy.errorString());
            return;
        }
        outcome->reach = scanner.Result();
        outcome->problem = DumpReachProblem(source, outcome->reach);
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
    m_statusLabel->clear();
    if (!problem.isEmpty()) {
        Refuse(problem);
        return;
    }
    m_reach = reach;
    if (m_scanSeam)
        m_scanSeam(m_copyFile, &m_reach);
    StartProbe(ProbeFor::Restore, m_runDatabase);
}

// A command refused before anything changed: one box says why.
void CMaintenanceDlg::Refuse(const QString &text)
{
    m_copyFolder.reset();
    m_statusLabel->setText(text);
    TellFailure(text);
    emit commandFinished();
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
    StartRun(command, database, ToolPlan{steps, undo, {}, std::nullopt});
}

void CMaintenanceDlg::StartRun(Command command, const QString &database, const ToolPlan &plan)
{
    if (m_ending)
        return;
    m_command = command;
    m_runDatabase = database;
    m_statusLabel->clear();
    if (!m_run.Start(Account(), plan)) {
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
        AfterReplace(succeeded);
        FinishUpdate(succeeded);
        break;
    case Command::Backup:
        if (succeeded)
            TellDone(MaintenanceTr(MaintenanceText::kBackupSuccess));
        else
            TellFailure(MaintenanceTr(MaintenanceText::kBackupFailure));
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
    case Command::DropLoaders:
        FinishDropLoaders(succeeded);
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

// Why a replace cannot start, or an empty text: the account may not drop
// and make the database, or an object of the database is defined by an
// account the logged-in one may not define objects as (a put-back could
// not make it again).
QString CMaintenanceDlg::ReplaceRefusal(const DatabaseProbe &probe) const
{
    if (!probe.mayCreate || !probe.mayDrop)
        return MaintenanceTr(MaintenanceText::kMayNotReplace).arg(probe.currentUser, m_runDatabase);
    if (!probe.mayDefineAsOthers)
        for (const DatabaseProbe::Defined &object : probe.definers)
            if (object.definer != probe.currentUser)
                return MaintenanceTr(MaintenanceText::kObjectDefiner)
                    .arg(object.object, m_runDatabase, object.definer, probe.currentUser);
    return QString();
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
    const QString refusal = ReplaceRefusal(*probe);
    if (!refusal.isEmpty()) {
        m_copyFolder.reset();
        m_statusLabel->setText(refusal);
        TellFailure(refusal);
        return false;
    }
    if (m_probeFor == ProbeFor::Update) {
        // A database without tables has nothing to lose: no question.
        if (probe->tables > 0 && !AskReplace())
            return false;
        return StartReplace(Command::Update, *probe, ScriptPath(), std::nullopt);
    }
    // A restore loads the file as the logged-in account when its grants
    // reach no further than the database, else as a short-lived account
    // with rights on the database alone.
    std::optional<LoaderAccount> loader;
    if (!GrantsReachOnly(probe->grants, m_runDatabase))
        loader = LoaderAccount::Make(probe->CurrentHost());
    // The file's objects may be defined by the account that restores it (by
    // name or as CURRENT_USER), by no other.
    const QString loaderName = loader ? loader->Name() : probe->currentUser;
    bool namesAccount = false;
    for (const QString &definer : std::as_const(m_reach.definers)) {
        if (loader && definer == probe->currentUser) {
            namesAccount = true;
            continue;
        }
        if (definer != QStringLiteral("CURRENT_USER") && definer != loaderName) {
            const QString text =
                MaintenanceTr(MaintenanceText::kFileDefiner).arg(m_restoreSource, definer, probe->currentUser);
            m_copyFolder.reset();
            m_statusLabel->setText(text);
            TellFailure(text);
            return false;
        }
    }
    // A file that shows no end is never called whole on Tablehand's word.
    if (!AskReplace(m_reach.showsItsEnd ? QString()
                                        : MaintenanceTr(MaintenanceText::kNoEndMark).arg(m_restoreSource))) {
        m_copyFolder.reset();
        return false;
    }
    // The short-lived account may not define objects as the logged-in one:
    // the file names it, and loads as it names CURRENT_USER.
    if (namesAccount)
        return StartDefinerCopy(*probe, *loader);
    return StartReplace(Command::Restore, *probe, m_copyFile, loader);
}

namespace {

// Writes `to` (new, owner-only) as the copy `from` in which the account
// text of every DEFINER clause that names `account` reads CURRENT_USER;
// every other byte as it was. Returns why not, or an empty text.
QString MaintenanceDefinerCopy(const QString &from, const QString &to, const QList<DumpDefinerPlace> &places,
                               const QString &account)
{
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("The copy %1 cannot be read: %2").arg(from, in.errorString());
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !out.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return QStringLiteral("The copy %1 cannot be written: %2").arg(to, out.errorString());
    constexpr qint64 kPiece = 1 << 20;
    const auto copy = [&](qint64 length) {
        while (length > 0) {
            const QByteArray piece = in.read(qMin(length, kPiece));
            if (piece.isEmpty() || out.write(piece) != piece.size())
                return false;
            length -= piece.size();
        }
        return true;
    };
    qint64 at = 0;
    for (const DumpDefinerPlace &place : places) {
        if (place.account != account || place.offset < at)
            continue;
        if (!copy(place.offset - at) || !in.skip(place.length) || out.write("CURRENT_USER") != 12)
            return QStringLiteral("The copy %1 cannot be written: %2").arg(to, out.errorString());
        at = place.offset + place.length;
    }
    while (!in.atEnd()) {
        const QByteArray piece = in.read(kPiece);
        if (piece.isEmpty() || out.write(piece) != piece.size())
            return QStringLiteral("The copy %1 cannot be written: %2").arg(to, out.errorString());
    }
    if (!out.flush())
        return QStringLiteral("The copy %1 cannot be written: %2").arg(to, out.errorString());
    return QString();
}

} // namespace

// The file names the logged-in account as a definer and loads as the
// short-lived account: it loads from a second private copy in which those
// clauses name CURRENT_USER (the loader; its objects are defined again as
// the logged-in account before it goes). Returns whether it started.
bool CMaintenanceDlg::StartDefinerCopy(const DatabaseProbe &probe, const LoaderAccount &loader)
{
    const QString from = m_copyFile;
    const QString to = m_copyFolder->filePath(QStringLiteral("restore-definers.sql"));
    const QList<DumpDefinerPlace> places = m_reach.definerPlaces;
    const QString account = probe.currentUser;
    auto problem = std::make_shared<QString>();
    m_statusLabel->setText(QStringLiteral("Reading %1 ...").arg(m_restoreSource));
    m_scan = QThread::create([from, to, places, account, problem] {
        *problem = MaintenanceDefinerCopy(from, to, places, account);
    });
    connect(m_scan, &QThread::finished, this, [this, probe, loader, to, problem] {
        m_scan->deleteLater();
        m_scan = nullptr;
        SetBusy(false);
        m_statusLabel->clear();
        if (!problem->isEmpty()) {
            Refuse(*problem);
            return;
        }
        if (!StartReplace(Command::Restore, probe, to, loader))
            emit commandFinished();
    });
    SetBusy(true);
    m_scan->start();
    return true;
}

// Starts the replace of the database by `file`. Returns whether it started.
bool CMaintenanceDlg::StartReplace(Command command, const DatabaseProbe &probe, const QString &file,
                                   const std::optional<LoaderAccount> &loader)
{
    const bool restore = command == Command::Restore;
    m_safety = SafetyDump::For(m_runDatabase);
    m_safety.digest = probe.digest;
    m_safety.characterSet = probe.characterSet;
    m_safety.collation = probe.collation;
    QString why;
    // What a put-back is checked against goes to disk before anything
    // changes; the record of the short-lived account before it is made.
    if ((probe.exists && !m_safety.WriteDigest(&why)) || (loader && !RecordLoader(*loader, &why))) {
        m_copyFolder.reset();
        m_safety.Remove();
        m_statusLabel->setText(why);
        TellFailure(why);
        return false;
    }
    m_loader = loader;
    m_lastLoaderUser = loader ? loader->user : QString();
    ReplaceInput in;
    in.database = m_runDatabase;
    in.file = file;
    in.shownFile = restore ? m_restoreSource : file;
    in.probe = probe;
    // A restore gives back every table of the suite's and every table the
    // database holds now, or it is undone.
    in.requiredTables = restore ? ServerSchemaTables() + probe.tableNames : ServerSchemaTables();
    in.loader = loader;
    in.confined = restore;
    in.safety = m_safety;
    StartRun(command, m_runDatabase, ReplaceDatabasePlan(*m_tools, in));
    return true;
}

// After a replace: the short-lived account's record goes once the account
// is dropped (or was never made: the account that could not make it
// cannot have); the safety dump goes unless the put-back failed; the copy
// of the restore file goes.
void CMaintenanceDlg::AfterReplace(bool succeeded)
{
    if (m_loader) {
        const bool neverMade = m_run.FailedTag() == QLatin1String(kLoaderStepTag)
                               && m_run.ErrorText().contains(QStringLiteral("ERROR 1227"));
        if (m_run.AlwaysSucceeded() || neverMade)
            ForgetLoader(m_loader->user);
        m_loader.reset();
    }
    if (succeeded || m_run.Undo() != CToolRun::UndoOutcome::Failed)
        m_safety.Remove();
    m_copyFolder.reset();
}

// The probe could not be made: the command fails as its run would have;
// at the start only the status line says why.
void CMaintenanceDlg::ProbeFailed(const QString &why)
{
    m_copyFolder.reset();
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

// Tables an older version's run that did not end set aside are the
// database as it was before that run: offered back, replacing what that
// run loaded, before anything else runs. Returns whether the put-back
// started.
bool CMaintenanceDlg::OfferPutBack(const DatabaseProbe &probe)
{
    m_copyFolder.reset();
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

// Why the run failed, and what became of the database a failed replace
// had dropped.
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
        text += QLatin1Char('\n') + SafetyKeptText();
        break;
    }
    return text;
}

QString CMaintenanceDlg::SafetyKeptText() const
{
    return MaintenanceTr(MaintenanceText::kSafetyKept).arg(m_runDatabase, m_run.UndoErrorText(), m_safety.dumpFile);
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
    if (!succeeded && m_run.FailedTag() == QLatin1String(kLoaderStepTag)) {
        // Nothing changed: the account that would load could not be made.
        const QString text = MaintenanceTr(MaintenanceText::kNoLoader)
                                 .arg(Account().user, m_runDatabase, m_run.ErrorText());
        m_statusLabel->setText(text);
        TellFailure(text);
    } else if (!succeeded) {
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

// The short-lived accounts a cut-off run left are dropped without a word;
// a failure stays on the status line and the records stay for the next
// start.
void CMaintenanceDlg::FinishDropLoaders(bool succeeded)
{
    if (succeeded)
        for (const RecordedLoader &loader : std::as_const(m_dropping))
            ForgetLoader(loader.user);
    m_dropping.clear();
}

// What a failed replace did is the user's to know in a box of its own, not
// only on the status line: a file that loaded but left tables out (which
// ones, and that the database was put back), and a database that could
// not be put back (where its safety dump is).
void CMaintenanceDlg::TellWhyUndone()
{
    if (m_run.Judged()) {
        QString text = m_run.ErrorText();
        if (m_run.Undo() == CToolRun::UndoOutcome::Done)
            text += QLatin1Char('\n') + MaintenanceTr(MaintenanceText::kPutBackAsItWas);
        TellFailure(text);
    }
    if (m_run.Undo() == CToolRun::UndoOutcome::Failed)
        TellFailure(SafetyKeptText());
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
