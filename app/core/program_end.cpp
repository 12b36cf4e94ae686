#include "app/core/program_end.h"

#include "app/core/airwarden_app.h"
#include "app/widgets/wait_dlg.h"
#include "common/controls/modal_seam.h"
#include "common/process_ending.h"
#include "platform/ado_database.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QThread>

#include <cstdio>

namespace {

constexpr int kEndTickMs = 50;

// The answer that changes nothing, given without showing anything.
int AnswerWhileEnding(const ModalSeam::Request &request)
{
    if (request.dialog)
        return int(QDialog::Rejected);
    fprintf(stderr, "airwarden: %s\n", qPrintable(request.text));
    for (const QMessageBox::StandardButton button : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok}) {
        if (request.buttons & button)
            return int(button);
    }
    for (int button = QMessageBox::FirstButton; button <= QMessageBox::LastButton; button <<= 1) {
        if (request.buttons & button)
            return button;
    }
    return int(QMessageBox::NoButton);
}

} // namespace

CProgramEnd::CProgramEnd(CAirwardenApp &app, QObject *parent)
    : QObject(parent), m_app(app)
{
    m_ticker.setInterval(kEndTickMs);
    connect(&m_ticker, &QTimer::timeout, this, &CProgramEnd::Tick);
}

void CProgramEnd::Begin()
{
    if (m_begun)
        return;
    m_begun = true;
    ProcessEnding::Begin();
    CADODatabase::EndLockWaits();
    ModalSeam::SetResponder(AnswerWhileEnding);
    // An upgrade keeps this thread inside its plug-in until it ends:
    // cancelled, its call returns.
    m_app.CancelFirmwareUpgrades();
    m_ticker.start();
    Tick();
}

void CProgramEnd::Tick()
{
    CWaitDlg::CancelEvery();
    if (m_mainLoop && QThread::currentThread()->loopLevel() <= 1) {
        m_ticker.stop();
        QCoreApplication::exit(0);
        return;
    }
    // A dialog or menu still open keeps its own event loop: cancelled, its
    // caller goes on to its end.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
}
