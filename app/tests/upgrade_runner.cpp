// The whole program in a process of its own for the tests that end it by a
// signal: once its window shows, it starts a firmware upgrade of every
// device its device view lists. The program folder is
// $AW_RUNNER_PROGRAM_FOLDER and every model's firmware file
// $AW_RUNNER_FIRMWARE. Message boxes are shown as the program shows them:
// nobody answers them.

#include "app/core/airwarden_app.h"
#include "app/core/main_frame.h"
#include "app/inventory/device_table_view.h"
#include "app/inventory/group_view.h"
#include "app/inventory/inventory_commands.h"
#include "app/inventory/up_firmware_dlg.h"
#include "app/program_run.h"
#include "app/widgets/list_ctrl_ex.h"
#include "common/controls/modal_seam.h"
#include "platform/app_paths.h"
#include "platform/message_window.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

int AnswerAsTheProgram(const ModalSeam::Request &request, const QString &firmware)
{
    if (!request.dialog) {
        // Said on standard error, so that a test sees which box waits.
        fprintf(stderr, "runner: a message box shows: %s\n", qPrintable(request.text));
        QMessageBox box(QMessageBox::Question, request.title, request.text, request.buttons, request.parent);
        return box.exec();
    }
    auto *dialog = qobject_cast<CUpFirmwareDlg *>(request.dialog);
    if (!dialog)
        return int(QDialog::Rejected);
    for (int row = 0; row < dialog->ModelList()->topLevelItemCount(); ++row)
        dialog->ModelList()->SetItemText(row, CUpFirmwareDlg::kFileColumn, firmware);
    dialog->accept();
    return dialog->result();
}

void StartUpgrade()
{
    CMainFrame *frame = CAirwardenApp::Instance()->MainFrame();
    if (!frame->SwitchView(QStringLiteral("Group"))) {
        fprintf(stderr, "runner: no device view\n");
        return;
    }
    auto *view = qobject_cast<CGroupView *>(frame->CurrentView());
    view->ShowAllDevices();
    view->ReportList()->selectAll();
    printf("upgrading %d devices\n", view->RowCount());
    fflush(stdout);
    MessageWindows::PostMessage(frame->FrameWindow(), WM_COMMAND, quintptr(DeviceCmd::UpgradeFirmware));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    AppPaths::SetProgramFolder(qEnvironmentVariable("AW_RUNNER_PROGRAM_FOLDER"));
    const QString firmware = qEnvironmentVariable("AW_RUNNER_FIRMWARE");
    ModalSeam::SetResponder([firmware](const ModalSeam::Request &request) {
        return AnswerAsTheProgram(request, firmware);
    });
    return RunAirwarden(application, StartUpgrade);
}
