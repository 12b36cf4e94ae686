#include "app/admin/admin_area.h"
#include "app/core/airwarden_app.h"
#include "app/core/main_frame.h"
#include "app/core/termination_signals.h"
#include "app/core/view_registry.h"
#include "app/groups/groups_area.h"
#include "app/inventory/inventory_area.h"
#include "app/monitoring/monitoring_area.h"
#include "app/reports/reports_area.h"
#include "app/topology/tool_tab_sdi_view.h"
#include "common/controls/window_look.h"
#include "common/controls/modal_seam.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDialog>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// --unattended: nobody sits at the screen (scripted runs, tests). Message
// boxes are written to standard error and answered with their first button;
// dialogs are cancelled.
void AnswerUnattended()
{
    ModalSeam::SetResponder([](const ModalSeam::Request &request) {
        if (request.dialog)
            return int(QDialog::Rejected);
        fprintf(stderr, "airwarden: %s\n", qPrintable(request.text));
        for (int button = QMessageBox::FirstButton; button <= QMessageBox::LastButton; button <<= 1) {
            if (request.buttons & button)
                return button;
        }
        return int(QMessageBox::Ok);
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Airwarden"));
    QApplication::setApplicationDisplayName(QStringLiteral("Airwarden"));
    QApplication::setOrganizationName(QStringLiteral("Norvale"));
    QApplication::setApplicationVersion(QStringLiteral(AIRWARDEN_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption unattended(
        QStringLiteral("unattended"),
        QStringLiteral("Write messages to standard error instead of showing them; cancel dialogs."));
    const QCommandLineOption quitWhenShown(
        QStringLiteral("quit-when-shown"),
        QStringLiteral("Print the time (ms since the epoch) the main window is shown, then quit."));
    parser.addOption(unattended);
    parser.addOption(quitWhenShown);
    parser.process(application);
    if (parser.isSet(unattended))
        AnswerUnattended();
    // A device that keeps the window waiting shows the wait cursor.
    BusyCursor::Install();
    // Scrolling a page or dialog never turns the selectors it passes over.
    WheelGuard::Install();
    // A dialog is never narrower than its title.
    TitleFit::Install();

    // Each area registers its views, commands and toolbar before the frame is
    // made (app/core/frame_areas.h).
    RegisterCoreViews(CViewRegistry::Instance());
    RegisterAdminArea();
    RegisterGroupsArea(CViewRegistry::Instance());
    RegisterInventoryArea();
    RegisterMonitoringArea();
    RegisterReportsArea();
    RegisterTopologyArea();

    CAirwardenApp app;
    // A termination signal ends the program as File > Exit does (one that
    // arrives during start-up waits for the event loop); when the
    // frame refuses to close (a view or window still busy), a second signal
    // ends it without asking, still in the shut-down order.
    CTerminationSignals signalsToEnd;
    bool endAsked = false;
    QObject::connect(&signalsToEnd, &CTerminationSignals::Received, &application, [&](int number) {
        CMainFrame *frame = app.MainFrame();
        fprintf(stderr, "airwarden: signal %d, closing\n", number);
        // A firmware upgrade keeps this thread inside its plug-in until it
        // ends: cancelled, it returns and the shut-down follows.
        app.CancelFirmwareUpgrades();
        if (!frame) {
            // Still starting (a login dialog's loop): end once start-up returns.
            endAsked = true;
            QApplication::quit();
            return;
        }
        if (!endAsked && frame->isVisible()) {
            endAsked = true;
            if (frame->close())
                QApplication::quit();
            return;
        }
        QApplication::quit();
    });
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    if (endAsked && !app.MainFrame()) {
        app.ExitInstance();
        return 0;
    }
    if (parser.isSet(quitWhenShown)) {
        QTimer::singleShot(0, &application, [] {
            printf("frame-shown %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            fflush(stdout);
            QApplication::quit();
        });
    }
    const int code = application.exec();
    app.ExitInstance();
    if (app.DeviceJobsLeftRunning()) {
        // A worker is still inside a plug-in: the libraries' destructors
        // must not run under it.
        fflush(nullptr);
        _exit(code);
    }
    return code;
}
