#include "tools/tablehand/tablehand_app.h"

#include "common/controls/modal_seam.h"
#include "common/controls/window_look.h"
#include "common/login_check.h"
#include "platform/ado_database.h"
#include "platform/app_paths.h"
#include "platform/profile.h"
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

namespace {

// The main program's file, beside Tablehand in an installation.
constexpr char kTablehandMainProgram[] = "airwarden";

void TablehandTell(const QString &text)
{
    ModalSeam::Message(nullptr, ModalSeam::Icon::Information, text, QMessageBox::Ok,
                       QLatin1String(TablehandText::kProgramTitle));
}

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
    if (!Start())
        return 1;
    CTablehandLoginDlg login(m_database.get(), m_adminPassword);
    if (ModalSeam::Exec(&login) != QDialog::Accepted)
        return 0;
    CMaintenanceDlg maintenance(m_scriptFolder);
    if (!maintenance.HasTools())
        TablehandTell(QString::fromUtf8(MaintenanceText::kNoTools));
    // Tables a restore or update that did not end left aside are offered
    // back as the window opens.
    maintenance.CheckKeptTables();
    ModalSeam::Exec(&maintenance);
    return 0;
}
