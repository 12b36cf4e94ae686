/*
 * Ends the program from inside nested event loops: Begin switches dialogs and waits to ending mode
 * once, then Tick repeats, cancelling the top window until the loops above the main one have
 * unwound.
 */
#include "app/core/program_end.h"

#include "app/core/airwarden_app.h"
#include "app/widgets/wait_dlg.h"
#include "common/controls/modal_seam.h"
#include "common/process_ending.h"
#include "platform/ado_database.h"

#include <QCoreApplication>
#include <QDialog>
#include <QThread>

namespace {

constexpr int kEndTickMs = 50;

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
    ModalSeam::SetResponder(ModalSeam::AnswerWhileEnding);
    // An upgrade keeps this thread inside its plug-in until it ends:
    // cancelled, its call returns.
    m_app.CancelFirmwareUpgrades();
    m_ticker.start();
    Tick();
}

void CProgramEnd::Tick()
{
    CWaitDlg::CancelEvery();
    // A dialog over the main loop gives level 2, so it is cancelled first. During start-up a
    // dialog's own loop is level 1, hence the flag.
    if (m_mainLoop && QThread::currentThread()->loopLevel() <= 1) {
        m_ticker.stop();
        QCoreApplication::exit(0);
        return;
    }
    ModalSeam::CancelTopWindow();
}
