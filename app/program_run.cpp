#include "app/program_run.h"

#include "app/admin/admin_area.h"
#include "app/core/airwarden_app.h"
#include "app/core/main_frame.h"
#include "app/core/program_end.h"
#include "app/core/view_registry.h"
#include "app/groups/groups_area.h"
#include "app/inventory/inventory_area.h"
#include "app/monitoring/monitoring_area.h"
#include "app/reports/reports_area.h"
#include "app/topology/tool_tab_sdi_view.h"
#include "common/controls/window_look.h"
#include "common/controls/modal_seam.h"
#include "platform/termination_signals.h"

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

void RegisterProgramAreas()
{
    RegisterCoreViews(CViewRegistry::Instance());
    RegisterAdminArea();
    RegisterGroupsArea(CViewRegistry::Instance());
    RegisterInventoryArea();
    RegisterMonitoringArea();
    RegisterReportsArea();
    RegisterTopologyArea();
}

int RunAirwarden(QApplication &application, const std::function<void()> &whenShown)
{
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

    RegisterProgramAreas();

    CAirwardenApp app;
    // A termination signal ends the program within moments and asks
    // nothing (CProgramEnd); one that arrives during start-up ends it once
    // start-up returns. A second signal ends the process at once.
    CTerminationSignals signalsToEnd;
    CProgramEnd end(app);
    QObject::connect(&signalsToEnd, &CTerminationSignals::Received, &application, [&](int number) {
        fprintf(stderr, "airwarden: signal %d, closing\n", number);
        end.Begin();
    });
    if (!app.InitInstance()) {
        app.ExitInstance();
        return end.HasBegun() ? 0 : 1;
    }
    if (end.HasBegun()) {
        app.ExitInstance();
        return 0;
    }
    if (parser.isSet(quitWhenShown)) {
        QTimer::singleShot(0, &application, [] {
            printf("frame-shown %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            fflush(stdout);
            QApplication::quit();
        });
    } else if (whenShown) {
        QTimer::singleShot(0, &application, whenShown);
    }
    end.MainLoopStarts();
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
