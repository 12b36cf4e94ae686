/*
 * Runs the wait around a settings write and the device's apply that follows it. Begin opens the
 * dialog and disables the window. End either starts the closing delay at once or sends the apply,
 * whose reply arrives in OnDeviceApplied; both ways meet in StartClosing and finish in Close,
 * which gives the window back. Pages get here through a CApplyStepJoin or the hooks from
 * StepWriteHooks.
 */
#include "plugins/trx5720/pages/apply_step.h"

#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "plugins/shell/plugin_page.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/shell/wait_dlg.h"
#include "plugins/trx5720/core/mib_tables.h"
#include "plugins/trx5720/window/trx5720_window.h"

#include <utility>

namespace Trx5720 {

namespace {

constexpr int kClosingDelayMs = 100;
// Hundredths of a second: the device takes its time to apply.
constexpr int kDeviceApplyTimeout = 5000;
constexpr char kApplyValue[] = "1";
constexpr char kPaneText[] = "Apply Settings, Please wait...";
constexpr char kWaitText[] = "Apply Settings, please wait...";

} // namespace

CApplyStep::CApplyStep(QWidget *window, const QString &animation)
    : QObject(window), m_window(window), m_animation(animation)
{
    m_apply = new CPageBinder(window);
    m_apply->SetTable(TrxMib::kSettingApply, SVT_SV, 0);
    connect(m_apply, &CPageBinderBase::Applied, this, &CApplyStep::OnDeviceApplied);
    connect(m_apply, &CPageBinderBase::BusyChanged, this, [this] { emit BusyChanged(IsBusy()); });
    m_closing.setSingleShot(true);
    m_closing.setInterval(kClosingDelayMs);
    connect(&m_closing, &QTimer::timeout, this, &CApplyStep::Close);
}

// The dialog may already have been destroyed with its parent; the QPointer is null then, which
// prevents a second delete.
CApplyStep::~CApplyStep()
{
    if (m_wait)
        delete m_wait;
}

bool CApplyStep::IsBusy() const
{
    return m_apply->IsBusy() || m_closing.isActive();
}

void CApplyStepJoin::Join(CSettingsPage *page, CApplyStep *step, std::function<void()> busyChanged)
{
    // A second call is ignored, so the page is not connected twice and busyChanged runs once for
    // each change.
    if (m_step || !step)
        return;
    m_step = step;
    QObject::connect(step, &CApplyStep::BusyChanged, page, std::move(busyChanged));
}

void CApplyStepJoin::Open(QWidget *page)
{
    if (!m_step)
        return;
    m_step->Begin(page);
    m_opened = true;
}

void CApplyStepJoin::End(bool written, StepDone answered)
{
    if (!m_opened || !m_step) {
        if (answered)
            answered(SnmpResult());
        return;
    }
    // Cleared before End, which may call the answer at once: a page asking Busy from there no
    // longer counts its own write.
    m_opened = false;
    m_step->End(written, std::move(answered));
}

bool CApplyStepJoin::Busy() const
{
    // The first part covers the page's writes, while the step is open but not yet busy; the second
    // covers the apply and the closing delay.
    return m_opened || (m_step && m_step->IsOpen() && m_step->IsBusy());
}

CPluginPage::WriteHooks StepWriteHooks(CApplyStep *step)
{
    // The hooks can outlive the step, so they hold a guarded pointer; with the step gone, a
    // waiting page still gets its answer.
    const QPointer<CApplyStep> held = step;
    return {[held](QWidget *page) {
                if (held)
                    held->Begin(page);
            },
            [held](bool written, StepDone answered) {
                if (held)
                    held->End(written, std::move(answered));
                else if (answered)
                    answered(SnmpResult());
            }};
}

void CApplyStep::Begin(QWidget *page)
{
    if (m_open)
        return;
    m_open = true;
    SendStatusText(QLatin1String(kPaneText));
    // The dialog disables the window it opens over and stays above it.
    m_wait = CWaitDlg::OpenOver(page, QLatin1String(kWaitText), m_animation);
    if (m_window)
        m_window->setEnabled(false);
}

void CApplyStep::End(bool written, StepDone answered)
{
    if (!written) {
        StartClosing();
        if (answered)
            answered(SnmpResult());
        return;
    }
    if (answered)
        m_answered << std::move(answered);
    const CPluginSettings &settings = CPluginSettings::Module();
    ApplyAgentSettings(&m_apply->request, settings.Agent(settings.AgentAddress()));
    m_apply->request.timeout = kDeviceApplyTimeout;
    m_apply->VarList().GetAt(0)->value = QLatin1String(kApplyValue);
    try {
        m_apply->Apply(false, false);
    } catch (const CNVException &e) {
        // Nothing went out, so no reply will end the wait: end it here.
        SendStatusText(e.GetErrorText());
        StartClosing();
        SnmpResult failed;
        // Code 0 stands for success, so a failure that carries 0 is passed on as -1.
        failed.code = e.GetCode() != 0 ? e.GetCode() : -1;
        failed.message = e.GetErrorText();
        TellAnswered(failed);
    }
}

void CApplyStep::OnDeviceApplied(const SnmpResult &result)
{
    SendStatusText(result.message);
    StartClosing();
    TellAnswered(result);
}

void CApplyStep::TellAnswered(const SnmpResult &result)
{
    // The list is emptied first, so an answer that ends another step queues for the next reply. An
    // answer may also delete this object, hence the check before each call.
    const QList<StepDone> waiting = std::exchange(m_answered, {});
    QPointer<CApplyStep> alive(this);
    for (const StepDone &answered : waiting) {
        if (!alive)
            return;
        answered(result);
    }
}

void CApplyStep::StartClosing()
{
    m_closing.start();
    emit BusyChanged(true);
}

void CApplyStep::Close()
{
    m_open = false;
    if (m_window)
        m_window->setEnabled(true);
    if (m_wait) {
        m_wait->close();
        m_wait->deleteLater();
    }
    // A single-shot timer is no longer active when its slot runs, so this reports the binder's
    // state alone.
    emit BusyChanged(IsBusy());
    emit Ended();
}

} // namespace Trx5720
