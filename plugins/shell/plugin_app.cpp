#include "plugins/shell/plugin_app.h"

#include "common/controls/window_look.h"
#include "common/controls/modal_seam.h"
#include "common/snmp/snmp_request.h"
#include "plugins/shell/about_dlg.h"
#include "plugins/shell/hidden_dlg.h"
#include "plugins/shell/model_description.h"
#include "plugins/shell/plugin_frame.h"
#include "plugins/shell/plugin_module.h"
#include "plugins/shell/table_walk.h"

#include <QApplication>

namespace {

// Runs the module's start at load and its end at unload.
struct ModuleLifetime
{
    ModuleLifetime() { CPlugInApp::Instance().InitInstance(); }
    ~ModuleLifetime() { CPlugInApp::Instance().ExitInstance(); }
};
ModuleLifetime g_lifetime;

} // namespace

CPlugInApp &CPlugInApp::Instance()
{
    static CPlugInApp app;
    return app;
}

bool CPlugInApp::InitInstance()
{
    QString error;
    if (!QCoreApplication::instance()) {
        error = QStringLiteral("%1: no application object runs; the plug-in needs the host's event loop")
                    .arg(QLatin1String(ThisPluginModel().identity->modelName));
    } else if (PluginModule::StartSession(&error)) {
        m_basicConfig = std::make_unique<CSnmpRequest>(SnmpSessionKind::Plugin);
        m_traffic = std::make_unique<CSnmpRequest>(SnmpSessionKind::Plugin);
        m_errors = std::make_unique<CSnmpRequest>(SnmpSessionKind::Plugin);
        // The window's pages read the device on the interface thread.
        BusyCursor::Install();
        // Scrolling a page never turns the selectors it passes over.
        WheelGuard::Install();
        // A dialog is never narrower than its title.
        TitleFit::Install();
        m_started = true;
        return true;
    }
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        ModalSeam::Error(nullptr, error);
    else
        qWarning("%s", qPrintable(error));
    return false;
}

void CPlugInApp::ExitInstance()
{
    DestroyPluginWindow();
    for (const QPointer<CPluginFrame> &frame : std::as_const(m_frames))
        delete frame.data();
    m_frames.clear();
    // The sessions below wait for their outstanding requests as they close;
    // a walk's reply then finds no walk to go on with.
    PluginTableWalk::Forget();
    m_basicConfig.reset();
    m_traffic.reset();
    m_errors.reset();
    if (m_started)
        PluginModule::EndSession();
    m_started = false;
}

bool CPlugInApp::CreatePluginWindow()
{
    if (!m_started)
        return false;
    // One window at a time: a new one replaces one still open.
    DestroyPluginWindow();
    auto *frame = new CPluginFrame(ThisPluginModel());
    if (!frame->Create()) {
        delete frame;
        return false;
    }
    m_frame = frame;
    m_frames.removeAll(nullptr);
    m_frames.append(frame);
    // A child of the window, so that it goes with the window also when the
    // user closes that.
    m_hiddenDlg = new CHiddenDlg(frame);
    return true;
}

CPluginFrame *CPlugInApp::MainWindow() const
{
    return m_frame;
}

void CPlugInApp::SetAboutBox(CAboutDlg *box)
{
    m_aboutBox = box;
}

int CPlugInApp::DestroyPluginWindow()
{
    if (!m_frame)
        return 1;
    delete m_hiddenDlg.data();
    if (m_aboutBox) {
        // The box's loop runs inside a handler of the frame: the frame goes
        // once that handler has returned.
        m_aboutBox->reject();
        m_frame->deleteLater();
    } else {
        delete m_frame.data();
    }
    return 1;
}
