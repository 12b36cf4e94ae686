#include "tools/tablehand/tablehand_app.h"

#include "common/controls/modal_seam.h"
#include "common/controls/window_look.h"
#include "common/login_check.h"
#include "platform/ado_database.h"
#include "platform/app_paths.h"
#include "platform/profile.h"
#include "platform/termination_signals.h"
#include "tools/tablehand/data_source.h"
#include "tools/tablehand/login_dlg.h"
#include "tools/tablehand/maintenance_dlg.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>

#include <cstdio>

namespace {

// The main program's file, beside Tablehand in an installation.
constexpr char kTablehandMainProgram[] = "airwarden";

// The start's boxes each say why Tablehand cannot go on.
void TablehandTell(const QString &text)
{
    ModalSeam::Message(nullptr, ModalSeam::Icon::Warning, text, QMessageBox::Ok,
                       QLatin1String(TablehandText::kProgramTitle));
}

constexpr int kTablehandEndTickMs = 50;

// What a termination signal does to Tablehand: every box from then on is
// answered without being shown, with the choice that changes nothing; the
// box or dialog open is cancelled, a tick at a time, until none is left;
// the maintenance window stops its run and closes. Run then begins no
// further step. The previous responder is back when the object goes.
class TablehandEnd : public QObject
{
public:
    explicit TablehandEnd(CTerminationSignals *signalsToEnd)
    {
        m_ticker.setInterval(kTablehandEndTickMs);
        connect(&m_ticker, &QTimer::timeout, this, [] { ModalSeam::CancelTopWindow(); });
        connect(signalsToEnd, &CTerminationSignals::Received, this, &TablehandEnd::Begin);
    }
    ~TablehandEnd() override
    {
        if (m_begun)
            ModalSeam::SetResponder(m_previous);
    }

    bool HasBegun() const { return m_begun; }
    void SetWindow(CMaintenanceDlg *window) { m_window = window; }

private:
    void Begin(int signalNumber)
    {
        if (m_begun)
            return;
        m_begun = true;
        fprintf(stderr, "tablehand: signal %d, closing\n", signalNumber);
        m_previous = ModalSeam::SetResponder(ModalSeam::AnswerWhileEnding);
        ModalSeam::CancelTopWindow();
        if (m_window)
            m_window->EndNow();
        m_ticker.start();
    }

    bool m_begun = false;
    QTimer m_ticker;
    QPointer<CMaintenanceDlg> m_window;
    ModalSeam::Responder m_previous;
};

// Gives each message box of the program room for its title as it shows,
// before the box fixes its size.
class MessageBoxTitleFilter : public QObject
{
public:
    explicit MessageBoxTitleFilter(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *box = qobject_cast<QMessageBox *>(watched))
                CTablehandApp::GiveTitleRoom(box);
        return false;
    }
};

} // namespace

CTablehandApp::CTablehandApp(const QString &scriptFolder) : m_scriptFolder(scriptFolder)
{
    // A wheel turn over a box the user is not in leaves its value alone.
    WheelGuard::Install();
    // Titles shown whole: the dialogs' and the message boxes'.
    TitleFit::Install();
    static QPointer<MessageBoxTitleFilter> boxes;
    if (QCoreApplication *application = QCoreApplication::instance(); application && !boxes) {
        boxes = new MessageBoxTitleFilter(application);
        application->installEventFilter(boxes);
    }
}

// A message box is as wide as its text needs, and a title that does not fit
// the bar is cut by the window manager ("MySQL ... enance"): a row of the
// title bar's width below the box's contents keeps the box wide enough.
void CTablehandApp::GiveTitleRoom(QMessageBox *box)
{
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid || box->property(kTitleRoomProperty).toBool())
        return;
    box->setProperty(kTitleRoomProperty, true);
    const QMargins margins = grid->contentsMargins();
    const int width = TitleFit::TitleBarWidth(box) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

bool CTablehandApp::SuiteInstalled()
{
    if (QFileInfo::exists(Profile::DefaultFilePath()))
        return true;
    const QFileInfo program(AppPaths::ProgramFile(QLatin1String(kTablehandMainProgram)));
    return program.isFile() && program.isExecutable();
}

CTablehandApp::~CTablehandApp() = default;

QString CTablehandApp::ConnectionText()
{
    return QStringLiteral("dsn=") + QLatin1String(kDataSourceName);
}

bool CTablehandApp::Start()
{
    if (!SuiteInstalled()) {
        TablehandTell(QLatin1String(TablehandText::kNoSuite));
        return false;
    }
    m_database = std::make_unique<CADODatabase>();
    try {
        m_database->Open(ConnectionText());
    } catch (const CADOException &e) {
        TablehandTell(e.GetErrorText());
        m_database.reset();
        return false;
    }
    bool lost = false;
    m_adminPassword = ReadLoginPassword(Profile::Application(), &lost);
    if (lost) {
        TablehandTell(QLatin1String(TablehandText::kPasswordLost));
        m_database.reset();
        return false;
    }
    return true;
}

int CTablehandApp::Run()
{
    // A termination signal ends Tablehand whatever is open, its start-up
    // questions too (the log-in, the offer to put set-aside tables back):
    // nothing further is asked, run or written.
    CTerminationSignals signalsToEnd;
    TablehandEnd end(&signalsToEnd);
    if (!Start())
        return 1;
    CTablehandLoginDlg login(m_database.get(), m_adminPassword);
    if (ModalSeam::Exec(&login) != QDialog::Accepted || end.HasBegun())
        return 0;
    CMaintenanceDlg maintenance(m_scriptFolder);
    end.SetWindow(&maintenance);
    if (!maintenance.HasTools())
        TablehandTell(QString::fromUtf8(MaintenanceText::kNoTools));
    if (end.HasBegun())
        return 0;
    // Tables a restore or update that did not end left aside are offered
    // back as the window opens.
    maintenance.CheckKeptTables();
    ModalSeam::Exec(&maintenance);
    return 0;
}
