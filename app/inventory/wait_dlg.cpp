/*
 * Shows a progress window whose status bar is refreshed once a second, and leads the Cancel
 * button, closing the window and Escape into RequestCancel. That asks the user, and on Yes tells
 * the owner through the function and the flag it was given, then hides the window.
 */
#include "app/inventory/wait_dlg.h"

#include "app/inventory/inventory_texts.h"
#include "common/controls/modal_seam.h"
#include "ui_wait_dlg.h"

#include <QCloseEvent>

namespace {

constexpr int kTickMs = 1000;
constexpr char kCancelling[] = "Doing cancel this opetion,Please wait for...";

} // namespace

CWaitDlg::CWaitDlg(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::CWaitDlg>())
{
    m_ui->setupUi(this);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CWaitDlg::RequestCancel);
    connect(&m_ticker, &QTimer::timeout, this, &CWaitDlg::UpdateElapsed);
}

CWaitDlg::~CWaitDlg()
{
    m_ticker.stop();
}

void CWaitDlg::SetLabel(const QString &text)
{
    m_ui->label->setText(text);
}

QString CWaitDlg::Label() const
{
    return m_ui->label->text();
}

void CWaitDlg::Start()
{
    m_clock.start();
    // Fills the status bar at once, since the first tick comes a second later.
    UpdateElapsed();
    m_ticker.start(kTickMs);
    setWindowModality(Qt::ApplicationModal);
    show();
}

QString CWaitDlg::ElapsedText() const
{
    // Before Start the clock is invalid and counts as 0; 3725 seconds give 01:02:05.
    const qint64 seconds = m_clock.isValid() ? m_clock.elapsed() / 1000 : 0;
    return QString::asprintf("Elapsed Time\t\t%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60),
                             int(seconds % 60));
}

void CWaitDlg::UpdateElapsed()
{
    m_ui->statusBar->showMessage(ElapsedText());
}

void CWaitDlg::RequestCancel()
{
    if (m_cancelled)
        return;
    if (!ModalSeam::AskYesNo(this, InventoryText(InventoryTextId::CancelOperation)))
        return;
    m_cancelled = true;
    SetLabel(QLatin1String(kCancelling));
    if (m_cancel)
        m_cancel();
    if (m_cancelFlag)
        *m_cancelFlag = 1;
    m_ticker.stop();
    hide();
}

void CWaitDlg::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open when the user answers No; on Yes RequestCancel
    // hides it.
    event->ignore();
    RequestCancel();
}

void CWaitDlg::reject()
{
    RequestCancel();
}
