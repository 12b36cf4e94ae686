#include "tools/tablehand/tablehand_app.h"

#include "common/controls/modal_seam.h"
#include "common/controls/window_look.h"
#include "common/login_check.h"
#include "platform/ado_database.h"
#include "platform/profile.h"
#include "tools/tablehand/data_source.h"
#include "tools/tablehand/login_dlg.h"
#include "tools/tablehand/maintenance_dlg.h"

#include <QFileInfo>

namespace {

void TablehandTell(const QString &text)
{
    ModalSeam::Message(nullptr, ModalSeam::Icon::Information, text, QMessageBox::Ok,
                       QLatin1String(TablehandText::kProgramTitle));
}

} // namespace

CTablehandApp::CTablehandApp(const QString &scriptFolder) : m_scriptFolder(scriptFolder)
{
    // A wheel turn over a box the user is not in leaves its value alone.
    WheelGuard::Install();
}

CTablehandApp::~CTablehandApp() = default;

QString CTablehandApp::ConnectionText()
{
    return QStringLiteral("dsn=") + QLatin1String(kDataSourceName);
}

bool CTablehandApp::Start()
{
    // The suite's profile stands for its installation.
    if (!QFileInfo::exists(Profile::DefaultFilePath())) {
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
    ModalSeam::Exec(&maintenance);
    return 0;
}
